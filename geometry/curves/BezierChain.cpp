// Construction, queries and drawing of the model-unit Bezier chain.
#include "geometry/curves/BezierChain.h"

#include "geometry/detail/ChainTangents.h"
#include "geometry/NewArray.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <vector>

using modelunits::truncate;

namespace {

// The chain bends its end tangents slightly out of the y-z plane: 0.995 of the start
// y-angle, and of the end y-angle while it is more than 10 degrees off the vertical.
constexpr double kYBend = 0.995;
// Parameter of the second point taken to continue a chain beyond its ends.
constexpr double kProjectionStep = 0.1;

} // namespace

BezierChain::BezierChain() = default;

// The points are copied, so the caller keeps its array. The initialiser of numPoints may read
// points because points is declared first; a null copy gives count 0 and a chain without segments.
BezierChain::BezierChain(Point3i* pts, int n)
    : points(chaintangents::CopyPoints(pts, n)), numPoints(points ? n : 0)
{
    ReBuild();
}

BezierChain::BezierChain(Point3i* pts, int n, Point3d startTangent, Point3d endTangent)
    : points(chaintangents::CopyPoints(pts, n)), numPoints(points ? n : 0)
{
    ReBuild(startTangent, endTangent);
}

BezierChain::~BezierChain()
{
    chainsegments::Clear(curves);
    delete[] points;
    delete[] intermediates;
}

int BezierChain::AddPoint(Point3i p, int index) { return chaintangents::InsertPoint(points, numPoints, p, index); }

int BezierChain::PushPoint(Point3i p) { return AddPoint(p, numPoints); }

int BezierChain::SetIntermediates(Point3i* pts, int n)
{
    newarray::ReplaceOrNull(intermediates, numIntermediates, newarray::View(pts, n));
    return n;
}

void BezierChain::ReBuild()
{
    // calc_end_tangents reads points[1] and points[numPoints - 2], so fewer than two points must
    // stop here.
    if (numPoints < 2) {
        chainsegments::Clear(curves);
        return;
    }
    // The order matters: the end angles feed the inner tangents, and those feed the segments.
    calc_end_tangents();
    calc_inter_tangents();
    build_bezier();
}

void BezierChain::ReBuild(Point3d start, Point3d end)
{
    // The angles are stored before the count check, so a chain still too short keeps them. Once it
    // has two points, a ReBuild without arguments replaces them with angles from the end chords.
    startTangent = start;
    endTangent = end;
    if (numPoints < 2) {
        chainsegments::Clear(curves);
        return;
    }
    calc_inter_tangents();
    build_bezier();
}

BezierCurve* BezierChain::GetLast() { return curves.empty() ? nullptr : curves.back(); }

void BezierChain::calc_end_tangents()
{
    // Both chords run in point order, so d leaves the first point and e arrives at the last. With
    // two points they are the same chord.
    const Point3d d = Point3d(points[1] - points[0]);
    const Point3d e = Point3d(points[numPoints - 1] - points[numPoints - 2]);
    chaintangents::EndAngles(d, e, kYBend, kYBend, startTangent, endTangent);
}

void BezierChain::recalc_end_tangents()
{
    if (curves.size() < 3)
        return;
    const Point3d d = Point3d(curves.front()->GetControlPoint(2) - points[0]);
    const Point3d e = Point3d(points[numPoints - 1] - curves.back()->GetControlPoint(1));
    chaintangents::EndAngles(d, e, 1.0, 1.0, startTangent, endTangent);
}

void BezierChain::calc_inter_tangents()
{
    chaintangents::InnerTangents(points, numPoints, startTangent, endTangent, tangents);
}

void BezierChain::v_tangent(const Point3d& startVector, const Point3d& endVector)
{
    chaintangents::SolvePointTangents(points, numPoints, startVector, endVector, tangents);
}

void BezierChain::build_bezier()
{
    // Split heights can add segments, so curves may hold more than numPoints - 1 entries, and
    // entry k need not start at point k.
    chainsegments::BuildSegments(points, numPoints, tangents, intermediates, numIntermediates, curves);
}

void BezierChain::DrawGL(double yScale) { chainsegments::DrawGL(curves, yScale); }

void BezierChain::DrawMesh(MeshWriter& w) { chainsegments::DrawMesh(curves, w); }

void BezierChain::Draw(CDC* dc, ViewAxisType_t axis, int width, int height, Point2i origin, double scale)
{
    chainsegments::DrawView(*this, dc, axis, width, height, origin, scale);
}

void BezierChain::DrawXY(CDC* dc, int, int, Point2i origin, double scale)
{
    chainsegments::DrawXY(curves, dc, origin, scale);
}

void BezierChain::DrawYZ(CDC* dc, int, int height, Point2i origin, double scale)
{
    chainsegments::DrawYZ(curves, dc, height, origin, scale);
}

void BezierChain::DrawXZ(CDC* dc, int, int height, Point2i origin, double scale, bool mirror)
{
    chainsegments::DrawXZ(curves, dc, height, origin, scale, mirror);
}

Point3i* BezierChain::Evaluate(int* nCurves, int* perCurve, double step)
{
    return newarray::Copy(chainsegments::Evaluate(curves, nCurves, perCurve, step));
}

Point3i* BezierChain::Evaluate(double, double, double, int&) { return nullptr; }

double BezierChain::InterpY(double x) { return chainsegments::InterpY(points, numPoints, curves, x); }

Point3i BezierChain::GetPointAtZ(double z) { return chainsegments::PointAtHeight(points, numPoints, curves, z); }

Point3i BezierChain::GetPointAtZProjected(double z)
{
    // Points added without a ReBuild can leave two points but no segments, and front() or back()
    // of an empty list is undefined.
    if (numPoints < 2 || curves.empty())
        return Point3i(0, 0, 0);
    // The comparisons take points[0] as the lower end, so the heights must rise from the first
    // point to the last.
    if (z >= points[0].z && z <= points[numPoints - 1].z)
        return GetPointAtZ(z);
    const bool below = z < points[0].z;
    BezierCurve* segment = below ? curves.front() : curves.back();
    const Point3d a = segment->Evaluate(below ? 0.0 : 1.0);
    // b lies a tenth of the parameter inside the end a, so f is negative beyond that end. With a.z
    // = 1000, b.z = 900 and z = 1100, f is -1; a.x = 200 and b.x = 190 then give x = 210.
    const Point3d b = segment->Evaluate(below ? kProjectionStep : 1.0 - kProjectionStep);
    // A segment without height change near its end gives no direction to follow: the
    // end point is kept instead of dividing by zero.
    const double f = b.z == a.z ? 0.0 : (z - a.z) / (b.z - a.z);
    return Point3i(truncate(a.x + (b.x - a.x) * f), truncate(a.y + (b.y - a.y) * f), truncate(z));
}

Point3i BezierChain::GetTangentAt(Point3i p)
{
    return chainsegments::TangentAtHeight(points, numPoints, curves, p.z);
}

Point3i BezierChain::GetPointDistance(Point3i p, int d)
{
    const Point3d from(p);
    for (BezierCurve* segment : curves) {
        const double toStart = (Point3d(segment->GetControlPoint(0)) - from).norm();
        const double toEnd = (Point3d(segment->GetControlPoint(3)) - from).norm();
        // The distance changes continuously along a segment, so it must pass d between such ends.
        // With d = 500, a segment going from 300 to 700 qualifies; one going from 700 to 300 is
        // passed over.
        if (toStart <= d && d <= toEnd)
            return segment->FindPointDistance(p, d);
    }
    return Point3i(0, 0, 0);
}

std::vector<Point3i> BezierChain::IntersectXZ(BezierCurve c)
{
    const int perSegment = chainsegments::kDrawSamples - 1;
    // Neighbouring segments share a joint, so each adds one point less than its samples, plus one
    // for the very start: with 11 samples, three segments would give 31 points.
    const int count = perSegment * static_cast<int>(curves.size()) + 1;
    std::vector<Point3i> polyline;
    polyline.reserve(count);
    for (BezierCurve* segment : curves) {
        const std::vector<Point3i> samples = segment->Sample(0.0, 1.0, chainsegments::kDrawStep);
        if (polyline.empty())
            polyline.push_back(samples[0]);
        // Starts at 1 because sample 0 repeats the previous segment's end. Sample must return at
        // least kDrawSamples points, so kDrawStep and kDrawSamples have to agree.
        for (int i = 1; i < chainsegments::kDrawSamples; ++i)
            polyline.push_back(samples[i]);
    }
    std::vector<Point3i> other = c.Sample(0.0, 1.0, chainsegments::kDrawStep);
    std::vector<Point3i> hits;
    if (!polyline.empty())
        hits = GeomUtil::PolylinePolylineIntersectXZ(polyline.data(), static_cast<int>(polyline.size()), other.data(),
                                                     chainsegments::kDrawSamples);
    return hits;
}
