// Cuts of a bicubic patch with a plane: one cubic across the patch, or the ordered
// points where the plane meets it, swept along iso-curves and completed with the
// crossings of the patch edges.
#include "geometry/curves/CubicBezierPatch.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/detail/PatchPlaneCut.h"

#include <algorithm>
#include <cmath>

using modelunits::roundHalfUp;

namespace {

// Handle length of the cut curve, as a share of the chord between its ends.
constexpr double kCutHandleShare = 0.35;
// Room for sweep points beyond the step's count.
constexpr int kSweepSurplus = 2;
// Sweeps finer than this many samples are refused.
constexpr int kMaxSweepSamples = 2001;

// The unit of d rounded per component: each of -1, 0 or 1. A zero direction (the planes
// are parallel) gives the zero vector.
Point3i RoundedUnit(const Point3d& d)
{
    const double length = d.norm();
    if (!(length > 0.0) || !std::isfinite(length))
        return Point3i(0, 0, 0);
    return Point3i(roundHalfUp(d.x / length), roundHalfUp(d.y / length), roundHalfUp(d.z / length));
}

// The corner chords left, top, right and bottom that the plane cuts.
template <class Normal>
void CutChords(const Point3i corners[4], const Point3i& p0, const Normal& n, bool cut[4])
{
    // left P00-P30, top P30-P33, right P33-P03, bottom P00-P03
    const Point3i& p00 = corners[0];
    const Point3i& p30 = corners[1];
    const Point3i& p33 = corners[2];
    const Point3i& p03 = corners[3];
    Point3i ignored;
    cut[0] = GeomUtil::LinePlaneIntersect(p00, p30, p0, n, ignored);
    cut[1] = GeomUtil::LinePlaneIntersect(p30, p33, p0, n, ignored);
    cut[2] = GeomUtil::LinePlaneIntersect(p33, p03, p0, n, ignored);
    cut[3] = GeomUtil::LinePlaneIntersect(p00, p03, p0, n, ignored);
}

} // namespace

bool CubicBezierPatch::PlaneIntersect(Point3i p0, Point3i n, BezierCurve& out)
{
    const Point3i corners[4] = {GetControlPoint(0, 0), GetControlPoint(3, 0), GetControlPoint(3, 3),
                                GetControlPoint(0, 3)};
    bool cut[4];
    CutChords(corners, p0, n, cut);

    Point3i crossing[2];
    Point3d normal[2];
    int found = 0;
    for (int edge = 0; edge < 4 && found < 2; ++edge) {
        if (!cut[edge])
            continue;
        BezierCurve* curve = edge == 0 ? GetLeft() : edge == 1 ? GetTop() : edge == 2 ? GetRight() : GetBottom();
        Point3i point;
        double u = 0.0;
        // A chord that is cut while its curve is not (the curve bulges away from the
        // plane) gives no crossing to build on.
        if (!curve->PlaneIntersectPoint(p0, n, point, u))
            continue;
        Point3i alongS;
        Point3i alongT;
        switch (edge) {
        case 0:
            alongT = curve->TangentAt(u);
            alongS = Evaluate_U(u)->TangentAt(0.0);
            break;
        case 1:
            alongS = curve->TangentAt(u);
            alongT = Evaluate_V(u)->TangentAt(1.0);
            break;
        case 2:
            alongT = curve->TangentAt(u);
            alongS = Evaluate_U(u)->TangentAt(1.0);
            break;
        default:
            alongS = curve->TangentAt(u);
            alongT = Evaluate_V(u)->TangentAt(0.0);
            break;
        }
        crossing[found] = point;
        // Tangents some 1e5 units long give normals near 1e10 and meeting lines near
        // 1e15: all formed in doubles, which hold these integer products exactly.
        normal[found] = Point3d(alongS).cross_prod(Point3d(alongT));
        ++found;
    }
    if (found < 2)
        return false;

    const Point3i& a = crossing[0];
    const Point3i& b = crossing[1];
    // Direction of the line where the tangent plane meets the cutting plane.
    const Point3i unitA = RoundedUnit(normal[0].cross_prod(Point3d(n)));
    const Point3i unitB = RoundedUnit(normal[1].cross_prod(Point3d(n)));
    const double handle = kCutHandleShare * Point3d(b - a).norm();
    out.GetControlPoint(0) = a;
    out.GetControlPoint(1) = a - unitA * handle;
    out.GetControlPoint(2) = b + unitB * handle;
    out.GetControlPoint(3) = b;
    return true;
}

int CubicBezierPatch::PlaneIntersections(Point3i p0, Point3i n, double step, Point3i** out)
{
    return PlaneIntersections(p0, Point3d(n), step, out);
}

int CubicBezierPatch::PlaneIntersections(Point3i p0, Point3d n, double step, Point3i** out)
{
    if (!(step > 0.0) || !std::isfinite(step) || out == nullptr)
        return 0;
    const double samples = curvesamples::GridSide(step);
    if (!(samples <= kMaxSweepSamples))
        return 0;

    const Point3i p00 = GetControlPoint(0, 0);
    const Point3i p30 = GetControlPoint(3, 0);
    const Point3i p33 = GetControlPoint(3, 3);
    const Point3i p03 = GetControlPoint(0, 3);
    // left P00-P30, top P30-P33, right P33-P03, bottom P00-P03
    const Point3i chords[4][2] = {{p00, p30}, {p30, p33}, {p33, p03}, {p00, p03}};
    auto isoCrossing = [&](bool tCurves, double w, Point3i& q) {
        BezierCurve* curve = tCurves ? Evaluate_V(w) : Evaluate_U(w);
        double par = 0.0;
        return curve->PlaneIntersectPoint(p0, n, q, par);
    };
    auto edgeCrossing = [&](patchplanecut::Edge edge, Point3i& q) {
        using patchplanecut::Edge;
        BezierCurve* curve = edge == Edge::Bottom  ? GetBottom()
                             : edge == Edge::Right ? GetRight()
                             : edge == Edge::Top   ? GetTop()
                                                   : GetLeft();
        double par = 0.0;
        return curve->PlaneIntersectPoint(p0, n, q, par);
    };
    // A last sweep point that accumulated steps land beyond the count is kept.
    return patchplanecut::IntersectionsToArray(chords, p0, n, step, kSweepSurplus, out, isoCrossing, edgeCrossing);
}
