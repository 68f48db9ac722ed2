// The leech curve base: split heights, tangents, queries and drawing.
#include "geometry/curves/LeechCurve.h"

#include "geometry/detail/ChainSegments.h"
#include "geometry/detail/ChainTangents.h"
#include "geometry/NewArray.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/GdiPlus.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

using modelunits::truncate;

namespace {

// A leech without sections bends its start tangent out of the y-z plane by 0.98 of
// the angle; with sections it keeps the angle.
constexpr double kStartYBendWithoutSections = 0.98;
// Parameter of the second point taken to continue the leech beyond its ends.
constexpr double kProjectionStep = 0.1;

} // namespace

// Keeps the leech points, the heights that split them and the chain of cubic segments built from
// both. A derived ReBuild turns points into end angles, then tangents, then segments, mostly by
// way of build_profiled. Adding a point or a split height changes just the arrays, so ReBuild must
// run before the segments show the change. Height queries, cuts, lengths and drawings then work on
// the finished segments, and the height queries fall back to the points where no segment answers.
LeechCurve::LeechCurve(LeechStyle_t style) : style(style) {}

LeechCurve::LeechCurve(LeechStyle_t style, const Point3i* pts, int n) : style(style)
{
    // The count follows the copy, so numPoints stays 0 when no array came back. ReBuild is pure
    // virtual in this class, so the segments cannot be built from this constructor.
    points = chaintangents::CopyPoints(pts, n);
    numPoints = points ? n : 0;
}

LeechCurve::~LeechCurve()
{
    delete[] intermediates;
    // The list holds plain pointers and would free no segment by itself, so Clear gets it before
    // it goes out of scope.
    chainsegments::Clear(curves);
    delete[] points;
}

int LeechCurve::AddItermediate(Point3i p)
{
    return chaintangents::InsertPoint(intermediates, numIntermediates, p, numIntermediates);
}

void LeechCurve::ReBuild(Point3i, Point3i) { ReBuild(); }

int LeechCurve::SetIntermediates(Point3i* pts, int n)
{
    newarray::ReplaceOrNull(intermediates, numIntermediates, newarray::View(pts, n));
    // The upper bound is inclusive: three heights are sorted over 0 to 2. None or one needs no
    // sorting.
    if (numIntermediates > 1)
        Point3i::quicksortZ(intermediates, 0, numIntermediates - 1);
    return n;
}

int LeechCurve::PushPoint(Point3i p) { return AddPoint(p, numPoints); }

int LeechCurve::AddPoint(Point3i p, int index) { return chaintangents::InsertPoint(points, numPoints, p, index); }

BezierCurve* LeechCurve::GetLast() { return curves.empty() ? nullptr : curves.back(); }

void LeechCurve::calc_tangent_matrix()
{
    // The end angles read points[1] and points[numPoints - 2]. With fewer than two points the
    // tangents of the last build stay as they were.
    if (numPoints < 2)
        return;
    // The inner tangents take startTangent and endTangent as input, so the end angles must come
    // first.
    calc_end_tangents();
    calc_inter_tangents();
}

void LeechCurve::build_profiled(edgespans::SpanShape shape)
{
    if (numPoints < 2) {
        // Without this the queries would go on answering from the segments of the earlier, longer
        // point list.
        chainsegments::Clear(curves);
        return;
    }
    calc_tangent_matrix();
    edgespans::BuildProfiledSpans(points, numPoints, tangents, intermediates, numIntermediates, curves, shape);
}

void LeechCurve::calc_end_tangents()
{
    // d is the first chord and e the last; with two points both are the same chord.
    const Point3d d = Point3d(points[1] - points[0]);
    const Point3d e = Point3d(points[numPoints - 1] - points[numPoints - 2]);
    // The factor depends on the count at build time, so adding the first section changes the start
    // angle at the next rebuild even when no point has moved.
    const double startBend = numIntermediates == 0 ? kStartYBendWithoutSections : 1.0;
    chaintangents::EndAngles(d, e, startBend, 1.0, startTangent, endTangent);
}

void LeechCurve::calc_inter_tangents()
{
    chaintangents::InnerTangents(points, numPoints, startTangent, endTangent, tangents);
}

// Fills the same tangents matrix as calc_inter_tangents, but from end vectors the caller supplies;
// startTangent and endTangent are not updated.
void LeechCurve::v_tangent(const Point3d& startVector, const Point3d& endVector)
{
    chaintangents::SolvePointTangents(points, numPoints, startVector, endVector, tangents);
}

BezierCurve* LeechCurve::segment_holding(double z) const
{
    for (BezierCurve* segment : curves)
        if (segment->GetControlPoint(0).z <= z && z <= segment->GetControlPoint(3).z)
            return segment;
    return nullptr;
}

Point3i LeechCurve::beyond_ends(double z) const
{
    if (numPoints < 1)
        return Point3i(0, 0, 0);
    if (z < points[0].z)
        return Point3i(points[0].x, points[0].y, points[0].z + 1);
    // A height between clew and head that no segment holds also ends here, for instance before the
    // segments are built.
    return points[numPoints - 1];
}

Point3i LeechCurve::GetPointAtZ(double z)
{
    // The segment is chosen by the full z but solved at the truncated one: 120.7 is looked up at
    // 120.
    if (BezierCurve* segment = segment_holding(z))
        return segment->Evaluate(segment->FindtAtZ(truncate(z)));
    return beyond_ends(z);
}

Point3i LeechCurve::GetPointAtZProjected(double z)
{
    if (BezierCurve* segment = segment_holding(z))
        return segment->Evaluate(segment->FindtAtZ(truncate(z)));
    // front and back need a segment, so the empty chain leaves first.
    if (curves.empty())
        return Point3i(0, 0, 0);
    const Point3i start = curves.front()->Evaluate(0.0);
    Point3i a;
    Point3i b;
    // The line beyond an end runs through the end point and a point a tenth of the parameter
    // inside it: 0 and 0.1 at the bottom, 1 and 0.9 at the top.
    if (z <= start.z) {
        a = start;
        b = curves.front()->Evaluate(kProjectionStep);
    } else {
        a = curves.back()->Evaluate(1.0);
        b = curves.back()->Evaluate(1.0 - kProjectionStep);
    }
    Point3i out;
    // Without a cut at this height the answer is the same as that of GetPointAtZ beyond the ends.
    if (GeomUtil::CutAtZ(a, b, truncate(z), out))
        return out;
    return beyond_ends(z);
}

// This is the member list itself, so the caller must not delete it, unlike the new lists of the
// cut methods.
std::list<BezierCurve*>* LeechCurve::GetSectionlessCurve() { return &curves; }

std::list<BezierCurve*>* LeechCurve::GetCutSectionlessCurve(Point3i a, Point3i b) { return GetCutCurve(a, b, &curves); }

void LeechCurve::DrawGL(double yScale)
{
    const GlobalSettings* settings = GetGlobalSettings();
    int k = 0;
    for (BezierCurve* segment : curves) {
        if (k % 2 == 0) {
            // Without settings an even segment keeps the current GL colour, which from the third
            // segment on may be the green set for the one before.
            if (settings != nullptr) {
                float colour[4];
                settings->Get3DVerticalsColour(colour);
                glColor4fv(colour);
            }
        } else {
            glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        }
        segment->DrawGL(yScale);
        ++k;
    }
}

void LeechCurve::DrawMesh(MeshWriter& w) { chainsegments::DrawMesh(curves, w); }

void LeechCurve::Draw(CDC* dc, ViewAxisType_t axis, int width, int height, Point2i origin, double scale)
{
    chainsegments::DrawView(*this, dc, axis, width, height, origin, scale);
}

void LeechCurve::Draw(CDC*, int, int) {}

void LeechCurve::DrawXZ(CDC* dc, int, int height, Point2i origin, double scale, bool mirror)
{
    chainsegments::DrawXZ(curves, dc, height, origin, scale, mirror);
}

void LeechCurve::DrawXZ(Gdiplus::Graphics& g, Point2i origin, double scale, Gdiplus::Color colour, bool mirror)
{
    chainsegments::DrawXZ(curves, g, origin, scale, colour, mirror);
}

void LeechCurve::DrawXY(CDC*, int, int, Point2i, double) {}

void LeechCurve::DrawYZ(CDC* dc, int, int height, Point2i origin, double scale)
{
    chainsegments::DrawYZ(curves, dc, height, origin, scale);
}

Point3i* LeechCurve::Evaluate(int* nCurves, int* perCurve, double step)
{
    return newarray::Copy(chainsegments::Evaluate(curves, nCurves, perCurve, step));
}

double LeechCurve::InterpY(double x) { return chainsegments::InterpY(points, numPoints, curves, x); }

std::list<BezierCurve*>* LeechCurve::GetCutCurve(Point3i a, Point3i b, std::list<BezierCurve*>* source)
{
    // An empty new list lets the caller release the result in the same way whether or not there
    // was a source.
    if (source == nullptr)
        return new std::list<BezierCurve*>();
    return chainsegments::Cut(*source, a.z, b.z, true);
}

std::list<BezierCurve*>* LeechCurve::GetCutCurve(Point3i a, Point3i b) { return GetCutCurve(a, b, &curves); }

double LeechCurve::GetLength()
{
    double length = 0.0;
    for (BezierCurve* segment : curves)
        length += segment->Length();
    return length;
}

int LeechCurve::GetMaxXVal()
{
    // Starting at 0 sets the floor: a leech lying wholly at negative x gives 0.
    int maximum = 0;
    for (BezierCurve* segment : curves) {
        const std::vector<Point3i> samples = segment->Sample(0.0, 1.0, chainsegments::kDrawStep);
        // The loop relies on Sample giving at least kDrawSamples points for kDrawStep, so the two
        // constants must change together.
        for (int i = 0; i < chainsegments::kDrawSamples; ++i)
            if (samples[i].x > maximum)
                maximum = samples[i].x;
    }
    return maximum;
}

int LeechCurve::GetMaxXVal(double angle)
{
    int maximum = 0;
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    for (BezierCurve* segment : curves) {
        const std::vector<Point3i> samples = segment->Sample(0.0, 1.0, chainsegments::kDrawStep);
        for (int i = 0; i < chainsegments::kDrawSamples; ++i) {
            // With the negated angle this equals x cos(angle) + z sin(angle): at a quarter turn
            // the point x 10, z 200 gives about 200.
            const double x = samples[i].x * c - samples[i].z * s;
            if (x > maximum)
                maximum = truncate(x);
        }
    }
    return maximum;
}
