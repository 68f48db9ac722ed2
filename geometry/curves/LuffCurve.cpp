// Construction, queries and drawing of the luff curve base.
#include "geometry/curves/LuffCurve.h"

#include "geometry/detail/ChainSegments.h"
#include "geometry/detail/ChainTangents.h"
#include "geometry/NewArray.h"
#include "geometry/ModelRounding.h"
#include "platform/GdiPlus.h"

#include <cmath>
#include <vector>

using modelunits::truncate;

namespace {

// The luff bends only its start tangent out of the y-z plane, by 0.999 of the angle.
constexpr double kStartYBend = 0.999;
// Start value of the smallest turned x: far beyond any sail.
constexpr int kNoMinimum = 10000000;

} // namespace

// Builds and queries a smooth chain of cubic segments through the luff points. ReBuild runs from
// end angles to inner tangents to segments, and the constructor that takes points does this at
// once. Later changes to the points or split heights reach the segments at the next ReBuild.
// Queries, cuts and drawings read the segments, some of them together with the points, so both
// should belong to the same build.
LuffCurve::LuffCurve() = default;

// numPoints tests points, which works because points is declared first in the class and is
// therefore initialised first; swapping the declarations would read an unset pointer.
LuffCurve::LuffCurve(Point3i* pts, int n)
    : points(chaintangents::CopyPoints(pts, n)), numPoints(points ? n : 0)
{
    // A derived kind's override cannot run while this base is being constructed, so a kind with
    // its own ReBuild has to call it from its own constructor.
    LuffCurve::ReBuild();
}

LuffCurve::~LuffCurve()
{
    chainsegments::Clear(curves);
    delete[] points;
    delete[] intermediates;
}

int LuffCurve::SetSplitPoint(Point3i) { return 0; }

Point3i* LuffCurve::GetPointsFromThroat(int, double, int& n)
{
    n = 0;
    return nullptr;
}

void LuffCurve::ReBuild()
{
    if (numPoints < 2) {
        // One point or none makes no chain, and the segments of an earlier build must not outlive
        // their points.
        chainsegments::Clear(curves);
        return;
    }
    // Each step feeds the next: the end tangents bound the inner ones, and build_bezier reads the
    // finished tangents matrix.
    calc_end_tangents();
    calc_inter_tangents();
    build_bezier();
}

void LuffCurve::DrawMesh(MeshWriter& w) { chainsegments::DrawMesh(curves, w); }

int LuffCurve::AddPoint(Point3i p, int index) { return chaintangents::InsertPoint(points, numPoints, p, index); }

int LuffCurve::PushPoint(Point3i p) { return AddPoint(p, numPoints); }

int LuffCurve::SetIntermediates(Point3i* pts, int n)
{
    newarray::ReplaceOrNull(intermediates, numIntermediates, newarray::View(pts, n));
    return n;
}

BezierCurve* LuffCurve::GetLast() { return curves.empty() ? nullptr : curves.back(); }

void LuffCurve::calc_end_tangents()
{
    // The end angles come from the first and the last chord, which need two points; ReBuild checks
    // that before calling.
    const Point3d d = Point3d(points[1] - points[0]);
    const Point3d e = Point3d(points[numPoints - 1] - points[numPoints - 2]);
    chaintangents::EndAngles(d, e, kStartYBend, 1.0, startTangent, endTangent);
}

void LuffCurve::calc_inter_tangents()
{
    chaintangents::InnerTangents(points, numPoints, startTangent, endTangent, tangents);
}

// An alternative to calc_inter_tangents that writes the same matrix from the caller's end vectors
// and leaves startTangent and endTangent alone.
void LuffCurve::v_tangent(const Point3d& startVector, const Point3d& endVector)
{
    chaintangents::SolvePointTangents(points, numPoints, startVector, endVector, tangents);
}

void LuffCurve::build_bezier()
{
    chainsegments::BuildSegments(points, numPoints, tangents, intermediates, numIntermediates, curves);
}

Point3i LuffCurve::GetPointAtZ(double z)
{
    if (numPoints < 1 || curves.empty())
        return Point3i(0, 0, 0);
    // The lower limit comes from the built segments but the upper one from the point array, so a
    // new head point moves the upper limit before the next rebuild.
    if (z < curves.front()->GetControlPoint(0).z || z > points[numPoints - 1].z)
        return Point3i(0, 0, 0);
    double below = curves.front()->GetControlPoint(0).z;
    for (BezierCurve* segment : curves) {
        const double top = segment->GetControlPoint(3).z;
        // Each interval starts at the top of the segment before, so no gap opens between
        // neighbours. With tops at 100 and 250 above a start at 0, height 100 falls to the first
        // segment and 180 to the second.
        if (below <= z && z <= top)
            return segment->Evaluate(segment->FindtAtZ(truncate(z)));
        below = top;
    }
    return Point3i(0, 0, 0);
}

Point3i LuffCurve::GetTangentAt(Point3i p)
{
    if (numPoints < 1)
        return Point3i(0, 0, 0);
    // Just the height of p matters; its x and y are ignored.
    return chainsegments::TangentAtHeight(points, numPoints, curves, p.z);
}

Point3i LuffCurve::GetPointFromTop(int d)
{
    if (numPoints < 1 || curves.empty())
        return Point3i(0, 0, 0);
    BezierCurve* last = curves.back();
    // With the top at 900 and d at 30 the segment is solved at height 870. A larger d does not
    // move on to the segment below.
    return last->Evaluate(last->FindtAtZ(last->GetControlPoint(3).z - d));
}

std::list<BezierCurve*>* LuffCurve::GetCutCurve(Point3i a, Point3i b)
{
    return chainsegments::Cut(curves, a.z, b.z, false);
}

int LuffCurve::GetMinXVal(double angle)
{
    int minimum = kNoMinimum;
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    for (BezierCurve* segment : curves) {
        const std::vector<Point3i> samples = segment->Sample(0.0, 1.0, chainsegments::kDrawStep);
        for (int i = 0; i < chainsegments::kDrawSamples; ++i) {
            // The x of the sample after a turn by the negated angle, which works out as x
            // cos(angle) + z sin(angle).
            const double x = samples[i].x * c - samples[i].z * s;
            if (x < minimum)
                minimum = truncate(x);
        }
    }
    return minimum;
}

void LuffCurve::DrawGL(double yScale) { chainsegments::DrawGL(curves, yScale); }

void LuffCurve::Draw(CDC* dc, ViewAxisType_t axis, int width, int height, Point2i origin, double scale)
{
    chainsegments::DrawView(*this, dc, axis, width, height, origin, scale);
}

void LuffCurve::DrawXY(CDC* dc, int, int, Point2i origin, double scale)
{
    chainsegments::DrawXY(curves, dc, origin, scale);
}

void LuffCurve::DrawYZ(CDC* dc, int, int height, Point2i origin, double scale)
{
    chainsegments::DrawYZ(curves, dc, height, origin, scale);
}

void LuffCurve::DrawXZ(CDC* dc, int, int height, Point2i origin, double scale, bool mirror)
{
    chainsegments::DrawXZ(curves, dc, height, origin, scale, mirror);
}

void LuffCurve::DrawXZ(Gdiplus::Graphics& g, Point2i origin, double scale, Gdiplus::Color colour, bool mirror)
{
    chainsegments::DrawXZ(curves, g, origin, scale, colour, mirror);
}

Point3i* LuffCurve::Evaluate(int* nCurves, int* perCurve, double step)
{
    return newarray::Copy(chainsegments::Evaluate(curves, nCurves, perCurve, step));
}

Point3i* LuffCurve::Evaluate(double, double, double, int&) { return nullptr; }

double LuffCurve::InterpY(double x) { return chainsegments::InterpY(points, numPoints, curves, x); }
