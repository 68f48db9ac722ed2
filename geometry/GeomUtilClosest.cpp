// Nearest points on polylines for picking, snapping and placing seams, patches and
// fibres on sail edges: the foot of a point on a polyline with its share of the
// length, the distance to a polyline, the pieces of a polyline between two such
// positions or two cutting lines, and the offset that brings a line onto a point set.
#include "geometry/GeomUtil.h"

#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/detail/PolylineWalk.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

using polylinewalk::SegmentLength;

namespace {

// The search for the nearest foot starts from the largest double, which is also the
// distance answered when there is no polyline at all.
constexpr double kNoDistance = DBL_MAX;

// The foot of p on the segment a-b (clamped to it), the unclamped line parameter t and
// the distance from p to the foot. False for a zero-length segment, which has no
// parameter and is never a candidate.
bool SegmentFoot(const Point3i& a, const Point3i& b, const Point3i& p, Point3i& foot, double& t, double& distance)
{
    if (a == b)
        return false;
    foot = GeomUtil::FindClosestPointOnLine(a, b, p, t);
    distance = SegmentLength(p, foot);
    return true;
}

template <class P>
bool DoubleSegmentFoot(const P& a, const P& b, const P& p, P& foot, double& t, double& distance)
{
    const P ab = b - a;
    const double lengthSquared = ab.normSquared();
    if (lengthSquared == 0.0)
        return false;
    t = (p - a).dot(ab) / lengthSquared;
    foot = t < 0.0 ? a : (t > 1.0 ? b : a + ab * t);
    distance = SegmentLength(p, foot);
    return true;
}

bool SegmentFoot(const Point3d& a, const Point3d& b, const Point3d& p, Point3d& foot, double& t, double& distance)
{
    return DoubleSegmentFoot(a, b, p, foot, t, distance);
}

bool SegmentFoot(const Point2d& a, const Point2d& b, const Point2d& p, Point2d& foot, double& t, double& distance)
{
    return DoubleSegmentFoot(a, b, p, foot, t, distance);
}

// Worked in doubles; the foot returned is truncated toward zero.
bool SegmentFoot(const Point2i& a, const Point2i& b, const Point2i& p, Point2i& foot, double& t, double& distance)
{
    Point2d exact;
    if (!DoubleSegmentFoot(Point2d(a), Point2d(b), Point2d(p), exact, t, distance))
        return false;
    foot = Point2i(modelunits::truncate(exact.x), modelunits::truncate(exact.y));
    return true;
}

// The nearest candidate foot over all segments, t accepted within [-tol, 1 + tol];
// strictly nearer only, so the earlier segment wins a tie.
template <class P>
bool NearestFoot(const P* pts, int n, const P& p, double tol, P& foot, int& segment)
{
    if (!pts)
        return false;
    double best = kNoDistance;
    bool found = false;
    for (int k = 0; k + 1 < n; ++k) {
        P candidate;
        double t = 0.0;
        double distance = 0.0;
        if (!SegmentFoot(pts[k], pts[k + 1], p, candidate, t, distance))
            continue;
        if (t < -tol || t > 1.0 + tol || !(distance < best))
            continue;
        best = distance;
        foot = candidate;
        segment = k;
        found = true;
    }
    return found;
}

// The foot's share of the polyline's length.
template <class P>
double FractionAt(const P* pts, int n, int segment, const P& foot)
{
    double before = 0.0;
    for (int k = 0; k < segment; ++k)
        before += SegmentLength(pts[k], pts[k + 1]);
    return (before + SegmentLength(foot, pts[segment])) / GeomUtil::SumLength(const_cast<P*>(pts), n);
}

template <class P>
bool NearestFraction(const P* pts, int n, const P& p, double& frac, P& out)
{
    P foot;
    int segment = 0;
    frac = -1.0;
    out = P();
    if (!NearestFoot(pts, n, p, 0.0, foot, segment))
        return false;
    frac = FractionAt(pts, n, segment, foot);
    out = foot;
    return true;
}

template <class P>
bool NearestPoint(const P* pts, int n, const P& p, P& out, bool useEnds, double tol)
{
    P foot;
    int segment = 0;
    if (NearestFoot(pts, n, p, tol, foot, segment)) {
        out = foot;
        return true;
    }
    if (!useEnds || !pts || n <= 0)
        return false;
    // Equally near ends give the last point.
    out = SegmentLength(p, pts[0]) < SegmentLength(p, pts[n - 1]) ? pts[0] : pts[n - 1];
    return true;
}

// The distance to the nearest point of the polyline: the nearest foot or the nearest
// vertex. The feet alone miss a point off the outer side of a bend, whose perpendicular
// falls beyond both neighbouring segments; the nearer end, or a far segment's foot, is
// then no measure of how near the polyline passes.
template <class P>
double DistanceTo(const P* pts, int n, const P& p)
{
    if (!pts || n <= 0)
        return kNoDistance;
    double best = kNoDistance;
    P foot;
    int segment = 0;
    if (NearestFoot(pts, n, p, 0.0, foot, segment))
        best = SegmentLength(p, foot);
    for (int i = 0; i < n; ++i)
        best = std::min(best, SegmentLength(p, pts[i]));
    return best;
}

template <class P>
P* PartBetweenPositions(P* pts, int n, const P& q1, const P& q2, int& m)
{
    m = 0;
    double f1 = 0.0;
    double f2 = 0.0;
    if (!GeomUtil::FindClosestPointOnPolyLineFraction(pts, n, q1, f1) ||
        !GeomUtil::FindClosestPointOnPolyLineFraction(pts, n, q2, f2))
        return nullptr;
    const double total = GeomUtil::SumLength(pts, n);
    return GeomUtil::GetPointsFromPolyLine(pts, n, f1 * total, f2 * total, m);
}

// The crossing of the polyline's segments, tried in order, with a cutting polyline.
bool FirstCrossingWith(Point2d* pts, int n, Point2d* cut, int nCut, Point2d& x)
{
    for (int i = 0; i + 1 < n; ++i)
        if (GeomUtil::PolylineLineIntersect(cut, nCut, pts[i], pts[i + 1], x))
            return true;
    return false;
}

Point2d TouchingOffset(const Point2d& a, const Point2d& b, const Point2d& q)
{
    const Point2d ab = b - a;
    const double t = (q - a).dot(ab) / ab.normSquared();
    return q - (a + ab * t);
}

template <class P, class SideView>
Point2d NearestOffset(const Point2d& a, const Point2d& b, const P* pts, int n, SideView view)
{
    Point2d best;
    double bestLength = kNoDistance;
    if (!pts)
        return best;
    for (int i = 0; i < n; ++i) {
        const Point2d v = TouchingOffset(a, b, view(pts[i]));
        const double length = v.norm();
        if (length < bestLength) {
            bestLength = length;
            best = v;
        }
    }
    return best;
}

} // namespace

bool GeomUtil::FindClosestPointOnPolyLineFraction(Point3i* pts, int n, Point3i p, double& frac, Point3i& out)
{
    return NearestFraction(pts, n, p, frac, out);
}

bool GeomUtil::FindClosestPointOnPolyLineFraction(Point3d* pts, int n, Point3d p, double& frac, Point3d& out)
{
    return NearestFraction(pts, n, p, frac, out);
}

bool GeomUtil::FindClosestPointOnPolyLineFraction(Point2d* pts, int n, Point2d p, double& frac, Point2d& out)
{
    return NearestFraction(pts, n, p, frac, out);
}

bool GeomUtil::FindClosestPointOnPolyLineFraction(Point3i* pts, int n, Point3i p, double& frac)
{
    Point3i out;
    return NearestFraction(pts, n, p, frac, out);
}

bool GeomUtil::FindClosestPointOnPolyLineFraction(Point3d* pts, int n, Point3d p, double& frac)
{
    Point3d out;
    return NearestFraction(pts, n, p, frac, out);
}

bool GeomUtil::FindClosestPointOnPolyLineFraction(Point2d* pts, int n, Point2d p, double& frac)
{
    Point2d out;
    return NearestFraction(pts, n, p, frac, out);
}

bool GeomUtil::FindClosestPointOnPolyLineFraction(Point3i* pts, int n, Point2d q, double& frac, Point3i& out)
{
    if (!pts || n < 1)
        return false;
    // Probe across the polyline's main direction: along x for one running mostly in z.
    const double dx = static_cast<double>(pts[n - 1].x) - pts[0].x;
    const double dz = static_cast<double>(pts[n - 1].z) - pts[0].z;
    const Point2d probe = std::fabs(dx) < std::fabs(dz) ? Point2d(1.0, 0.0) : Point2d(0.0, 1.0);
    Point3i crossing;
    if (!PolylinePlaneIntersect(pts, n, q, q + probe, crossing))
        return false;
    return NearestFraction(pts, n, crossing, frac, out);
}

bool GeomUtil::FindIntersectPointOnPolyLineFraction(Point3i* pts, int n, Point3i p, Point3d normal, double& frac,
                                                    Point3i& out)
{
    Point3i crossing;
    if (!pts || !PolylinePlaneIntersect(pts, n, p, normal, crossing))
        return false;
    return NearestFraction(pts, n, crossing, frac, out);
}

bool GeomUtil::FindClosestPointOnPolyLine(Point3i* pts, int n, Point3i p, Point3i& out, bool useEnds, double tol)
{
    return NearestPoint(pts, n, p, out, useEnds, tol);
}

bool GeomUtil::FindClosestPointOnPolyLine(Point3d* pts, int n, Point3d p, Point3d& out, bool useEnds)
{
    return NearestPoint(pts, n, p, out, useEnds, 0.0);
}

bool GeomUtil::FindClosestPointOnPolyLine(Point2d* pts, int n, Point2d p, Point2d& out, bool useEnds)
{
    return NearestPoint(pts, n, p, out, useEnds, 0.0);
}

bool GeomUtil::FindClosestPointOnPolyLine(Point2i* pts, int n, Point2i p, Point2i& out, bool useEnds)
{
    return NearestPoint(pts, n, p, out, useEnds, 0.0);
}

double GeomUtil::FindDistanceToPolyLine(Point3i* pts, int n, Point3i p) { return DistanceTo(pts, n, p); }
double GeomUtil::FindDistanceToPolyLine(Point2d* pts, int n, Point2d p) { return DistanceTo(pts, n, p); }
double GeomUtil::FindDistanceToPolyLine(Point2i* pts, int n, Point2i p) { return DistanceTo(pts, n, p); }

Point2d* GeomUtil::GetPointsFromPolyLineByPositions(Point2d* pts, int n, Point2d q, int& m)
{
    m = 0;
    double f = 0.0;
    if (!FindClosestPointOnPolyLineFraction(pts, n, q, f))
        return nullptr;
    return GetPointsFromPolyLine(pts, n, 0.0, f * SumLength(pts, n), m);
}

Point2d* GeomUtil::GetPointsFromPolyLineByPositions(Point2d* pts, int n, Point2d q1, Point2d q2, int& m)
{
    return PartBetweenPositions(pts, n, q1, q2, m);
}

Point3i* GeomUtil::GetPointsFromPolyLineByPositions(Point3i* pts, int n, Point3i q1, Point3i q2, int& m)
{
    return PartBetweenPositions(pts, n, q1, q2, m);
}

Point3d* GeomUtil::GetPointsFromPolyLineByPositions(Point3d* pts, int n, Point3d q1, Point3d q2, int& m)
{
    return PartBetweenPositions(pts, n, q1, q2, m);
}

Point2d* GeomUtil::GetSegmentPointsPlanes(Point2d* pts, int n, Point2d a1, Point2d a2, Point2d b1, Point2d b2,
                                          int& m)
{
    m = 0;
    if (!pts || n < 2)
        return nullptr;
    Point2d x1;
    int i = 0;
    while (i < n - 1 && LineLineIntersect(pts[i], pts[i + 1], a1, a2, x1) == 0)
        ++i;
    // A polyline that never meets the first line has no part to give.
    if (i == n - 1)
        return nullptr;

    std::vector<Point2d> out{x1};
    Point2d x2;
    bool second = false;
    for (;;) {
        second = LineLineIntersect(pts[i], pts[i + 1], b1, b2, x2) != 0;
        if (second || i >= n - 2)
            break;
        out.push_back(pts[i + 1]);
        ++i;
    }
    if (!second || x2 == x1)
        return nullptr;
    out.push_back(x2);
    return newarray::Copy(out, m);
}

Point2d* GeomUtil::GetSegmentPointsPlanes(Point2d* pts, int n, Point2d* cutA, int nA, Point2d* cutB, int nB, int& m,
                                          bool extend)
{
    m = 0;
    if (!pts || n < 1)
        return nullptr;
    Point2d x1 = pts[0];
    if (cutA && !FirstCrossingWith(pts, n, cutA, nA, x1))
        return nullptr;
    Point2d x2 = pts[n - 1];
    const bool hasX2 = !cutB || n <= 1 || FirstCrossingWith(pts, n, cutB, nB, x2);

    std::unique_ptr<Point2d[]> part(hasX2 ? GetPointsFromPolyLineByPositions(pts, n, x1, x2, m) : nullptr);
    if (!extend || (part && m > 0) || !cutB || n < 2)
        return part.release();

    // The polyline stops short of cutB: carry its last segment on to the cut.
    Point2d y;
    if (!PolylineLineProjectedIntersect(cutB, nB, pts[n - 2], pts[n - 1], y))
        return part.release();
    int k = 0;
    std::unique_ptr<Point2d[]> upToEnd(GetPointsFromPolyLineByPositions(pts, n, x1, pts[n - 1], k));
    std::vector<Point2d> out(upToEnd.get(), upToEnd.get() + k);
    out.push_back(y);
    return newarray::Copy(out, m);
}

Point2d GeomUtil::TranslateToTouching(Point2d a, Point2d b, Point3i* pts, int n)
{
    return NearestOffset(a, b, pts, n, [](const Point3i& p) { return ToPoint2dXZ(p); });
}

Point2d GeomUtil::TranslateToTouching(Point2d a, Point2d b, Point2d* pts, int n)
{
    return NearestOffset(a, b, pts, n, [](const Point2d& p) { return p; });
}
