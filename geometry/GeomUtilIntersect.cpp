// Where a seam, cut line or section crosses a sail edge: polylines against planes,
// segments, infinite lines, rays and other polylines, mostly in the side view (x, z).
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/SegmentPlaneCrossing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

using modelunits::roundHalfUp;

namespace {

// Double segment-plane test: no slack before the segment start, 1e-4 past its end.
constexpr double kPlaneParallel = 1e-8;
constexpr double kPlaneFarSlack = 1e-4;

// Depth probe of the pairs operations: a 20-unit horizontal line in the (y, z) plane.
constexpr double kDepthProbeHalfWidth = 10.0;

// Model units by which the band edges of GetIntersectionSorrel3 are carried past both
// ends (2 m), so that a panel edge beyond the measured line is still found.
constexpr double kBandExtension = 200000.0;

// Lowest parameter along a->b that a farthest-crossing search accepts.
constexpr double kNoParameter = -1000.0;

// A quarter turn clockwise, evaluated through cos and sin as the stored lengths were.
constexpr double kMinusHalfPi = -modelunits::kHalfPi;

// Share of the coordinates' size by which the boxes of two segments may stay apart and
// still be tested for a hit: far above the segment test's parameter slack (1e-8).
constexpr double kHitBoxSlack = 1e-6;

bool IsSegmentHit(int code) { return code == 1 || code == 2; }

// Quadrant filter of the projected line forms: h is kept when it lies on the line
// through a and b on either side of a, as the quadrant codes see it.
bool AcceptedOnLine(const Point2d& a, const Point2d& b, const Point2d& h)
{
    const int q = (a - b).quad();
    return q == (a - h).quad() || q == (h - a).quad();
}

// Depth (y) of the segment p-q at the side-view crossing (hx, hz). A sloping segment
// is met by the horizontal probe in the (y, z) plane. A segment of constant height
// lies along that probe, which then gives no depth of the segment at all, so its
// depth is interpolated along the segment in x instead.
double DepthAtCrossing(const Point3d& p, const Point3d& q, double hx, double hz)
{
    if (p.z == q.z) {
        const double dx = q.x - p.x;
        const double s = dx != 0.0 ? (hx - p.x) / dx : 0.0;
        return p.y + (q.y - p.y) * s;
    }
    Point2d r(0.0, 0.0);
    GeomUtil::LineLineProjectedIntersect(Point2d(p.y, p.z), Point2d(q.y, q.z), Point2d(kDepthProbeHalfWidth, hz),
                                         Point2d(-kDepthProbeHalfWidth, hz), r);
    return r.x;
}

// Scans the segments in order with a plane test and stops at the first hit.
template <class P, class Test>
bool FirstSegmentHit(P* pts, int n, Test test)
{
    if (pts == nullptr || n < 2)
        return false;
    for (int k = 0; k + 1 < n; ++k)
        if (test(pts[k], pts[k + 1]))
            return true;
    return false;
}

// With no crossing on the polyline, the extension of its first segment meets the
// plane; only when that segment is parallel is the last one tried.
template <class P>
bool ProjectedPlaneHit(P* pts, int n, const P& p, const Point3d& normal, P& out)
{
    const bool hit = FirstSegmentHit(pts, n, [&](const P& a, const P& b) {
        return GeomUtil::LinePlaneIntersect(a, b, p, normal, out);
    });
    if (hit || pts == nullptr || n < 2)
        return hit;
    if (GeomUtil::ProjectedLinePlaneIntersect(pts[0], pts[1], p, normal, out))
        return true;
    return GeomUtil::ProjectedLinePlaneIntersect(pts[n - 2], pts[n - 1], p, normal, out);
}

// Walks the segments adding 3D lengths until test reports a hit on one; then adds
// the length from that segment's start to the hit.
template <class P, class Test>
bool FirstHitWithLength(P* pts, int n, P& out, double& len, Test test)
{
    len = 0.0;
    if (pts == nullptr || n < 2)
        return false;
    for (int k = 0; k + 1 < n; ++k) {
        if (test(pts[k], pts[k + 1], out)) {
            len += (Point3d(out) - Point3d(pts[k])).norm();
            return true;
        }
        len += (Point3d(pts[k + 1]) - Point3d(pts[k])).norm();
    }
    return false;
}

// Side-view segment test with the third coordinate interpolated: planar(p) gives the
// 2D point worked in, and the share r of the crossing along the projected segment
// carries every coordinate, each offset rounded half up.
template <class Planar>
bool InterpolatedCrossing(const Point3i& p, const Point3i& q, const Point2d& a, const Point2d& b, Point3i& out,
                          Planar planar)
{
    const Point2d P = planar(p);
    const Point2d Q = planar(q);
    Point2d h(0.0, 0.0);
    if (!IsSegmentHit(GeomUtil::LineLineIntersect(P, Q, a, b, h)))
        return false;
    // A segment running straight across the plane worked in has no projected length;
    // its start is the crossing.
    const double span = (Q - P).norm();
    const double r = span > 0.0 ? (h - P).norm() / span : 0.0;
    out = Point3i(p.x + roundHalfUp((static_cast<double>(q.x) - p.x) * r),
                  p.y + roundHalfUp((static_cast<double>(q.y) - p.y) * r),
                  p.z + roundHalfUp((static_cast<double>(q.z) - p.z) * r));
    return true;
}

// Every (A segment, B segment) pair in that order; store(i, j) tests one pair and
// appends what it finds.
template <class P, class Store>
void ForEachSegmentPair(P* A, int na, P* B, int nb, Store store)
{
    if (A == nullptr || B == nullptr || na < 2 || nb < 2)
        return;
    for (int i = 0; i + 1 < na; ++i)
        for (int j = 0; j + 1 < nb; ++j)
            store(i, j);
}

template <class T>
void Append(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

// ---- Polyline and plane ----

bool GeomUtil::PolylinePlaneIntersect(Point3i* pts, int n, Point2d a, Point2d b, Point3i& out)
{
    // One plane for every segment, formed once.
    Point3i planePoint;
    Point3d normal;
    segmentplanecrossing::SideViewPlane(a, b, planePoint, normal);
    return FirstSegmentHit(pts, n, [&](const Point3i& p, const Point3i& q) {
        return segmentplanecrossing::CrossingIntNormal(p, q, planePoint, normal, out);
    });
}

bool GeomUtil::PolylinePlaneIntersect(Point3d* pts, int n, Point2d a, Point2d b, Point3d& out)
{
    // The x difference of the line is cut to a whole number, as for the stored
    // integer lines this form was written for.
    const Point3d P(a.x, 0.0, a.y);
    const Point3d N(-(b.y - a.y), 0.0, std::trunc(b.x - a.x));
    return FirstSegmentHit(pts, n, [&](const Point3d& p, const Point3d& q) {
        const double d = N.dot(q - p);
        if (std::fabs(d) <= kPlaneParallel)
            return false;
        const double t = N.dot(P - p) / d;
        if (t >= 0.0 && (t <= 1.0 || std::fabs(t - 1.0) <= kPlaneFarSlack)) {
            out = p + (q - p) * t;
            return true;
        }
        return false;
    });
}

bool GeomUtil::PolylinePlaneIntersect(Point3d* pts, int n, Point3d p, Point3d normal, Point3d& out)
{
    return FirstSegmentHit(pts, n, [&](const Point3d& a, const Point3d& b) {
        return LinePlaneIntersect(a, b, p, normal, out);
    });
}

bool GeomUtil::PolylinePlaneIntersect(Point3i* pts, int n, Point3i p, Point3d normal, Point3i& out)
{
    return FirstSegmentHit(pts, n, [&](const Point3i& a, const Point3i& b) {
        return LinePlaneIntersect(a, b, p, normal, out);
    });
}

bool GeomUtil::PolylineProjectedPlaneIntersect(Point3d* pts, int n, Point3d p, Point3d normal, Point3d& out)
{
    return ProjectedPlaneHit(pts, n, p, normal, out);
}

bool GeomUtil::PolylineProjectedPlaneIntersect(Point3i* pts, int n, Point3i p, Point3d normal, Point3i& out)
{
    return ProjectedPlaneHit(pts, n, p, normal, out);
}

bool GeomUtil::PolylinePlaneIntersects(Point3i* pts, int n, Point2d a, Point2d b, std::vector<Point2d>& hits)
{
    if (pts == nullptr || n < 2)
        return false;
    bool any = false;
    for (int k = 0; k + 1 < n; ++k) {
        Point3i out(0, 0, 0);
        if (LinePlaneIntersect(pts[k], pts[k + 1], a, b, out)) {
            hits.push_back(ToPoint2dXZ(out));
            any = true;
        }
    }
    return any;
}

// ---- First crossing with a side-view segment, with the arc length up to it ----

bool GeomUtil::PolylinePlaneIntersect(Point3i* pts, int n, Point3i a, Point3i b, Point3i& out, double& len)
{
    const Point2d A = ToPoint2dXZ(a);
    const Point2d B = ToPoint2dXZ(b);
    return FirstHitWithLength(pts, n, out, len, [&](const Point3i& p, const Point3i& q, Point3i& o) {
        return LinePlaneIntersect(p, q, A, B, o) && inSegment(ToPoint2dXZ(o), A, B);
    });
}

bool GeomUtil::PolylinePlaneIntersect(Point3d* pts, int n, Point3d a, Point3d b, Point3d& out, double& len)
{
    const Point2d A = ToPoint2dXZ(a);
    const Point2d B = ToPoint2dXZ(b);
    return FirstHitWithLength(pts, n, out, len, [&](const Point3d& p, const Point3d& q, Point3d& o) {
        return LinePlaneIntersect(p, q, A, B, o) && inSegment(ToPoint2dXZ(o), A, B);
    });
}

bool GeomUtil::PolylineLineIntersectXZ(Point3i* pts, int n, Point3i a, Point3i b, Point3i& out, double& len)
{
    const Point2d A = ToPoint2dXZ(a);
    const Point2d B = ToPoint2dXZ(b);
    return FirstHitWithLength(pts, n, out, len, [&](const Point3i& p, const Point3i& q, Point3i& o) {
        return InterpolatedCrossing(p, q, A, B, o, [](const Point3i& v) { return ToPoint2dXZ(v); });
    });
}

bool GeomUtil::PolylineLineIntersectYZ(Point3i* pts, int n, Point3i a, Point3i b, Point3i& out, double& len)
{
    const Point2d A(a.y, a.z);
    const Point2d B(b.y, b.z);
    return FirstHitWithLength(pts, n, out, len, [&](const Point3i& p, const Point3i& q, Point3i& o) {
        return InterpolatedCrossing(p, q, A, B, o, [](const Point3i& v) { return Point2d(v.y, v.z); });
    });
}

// ---- 2D polyline and segment ----

bool GeomUtil::PolylineLineIntersect(Point2d* pts, int n, Point2d a, Point2d b, Point2d& out)
{
    return FirstSegmentHit(pts, n, [&](const Point2d& p, const Point2d& q) {
        return IsSegmentHit(LineLineIntersect(p, q, a, b, out));
    });
}

bool GeomUtil::PolylineLineIntersects(Point2d* pts, int n, Point2d a, Point2d b, std::vector<Point2d>& hits)
{
    if (pts == nullptr || n < 2)
        return false;
    bool any = false;
    const double aLoX = std::min(a.x, b.x), aHiX = std::max(a.x, b.x);
    const double aLoY = std::min(a.y, b.y), aHiY = std::max(a.y, b.y);
    const double aSizeX = std::fabs(a.x) + std::fabs(b.x), aSizeY = std::fabs(a.y) + std::fabs(b.y);
    for (int k = 0; k + 1 < n; ++k) {
        const Point2d& p = pts[k];
        const Point2d& q = pts[k + 1];
        // A hit lies on both segments within the test's parameter slack: an edge whose
        // box stays apart from the segment's, by far more than that slack and the
        // rounding, gives none, and the test is spared.
        const double slackX = kHitBoxSlack * (aSizeX + std::fabs(p.x) + std::fabs(q.x));
        const double slackY = kHitBoxSlack * (aSizeY + std::fabs(p.y) + std::fabs(q.y));
        if (std::max(p.x, q.x) + slackX < aLoX || std::min(p.x, q.x) - slackX > aHiX ||
            std::max(p.y, q.y) + slackY < aLoY || std::min(p.y, q.y) - slackY > aHiY)
            continue;
        Point2d h(0.0, 0.0);
        if (IsSegmentHit(LineLineIntersect(p, q, a, b, h))) {
            hits.push_back(h);
            any = true;
        }
    }
    return any;
}

std::vector<Point2d> GeomUtil::PolylineLineIntersect(Point2d* pts, int n, Point2d a, Point2d b)
{
    std::vector<Point2d> hits;
    PolylineLineIntersects(pts, n, a, b, hits);
    if (hits.size() >= 2)
        std::sort(hits.begin(), hits.end(),
                  [&a](const Point2d& p, const Point2d& q) { return (p - a).norm() < (q - a).norm(); });
    return hits;
}

// ---- 2D polyline and infinite line ----

int GeomUtil::PolylineLineProjectedIntersect(Point2d* pts, int n, Point2d a, Point2d b, Point2d& out)
{
    if (pts == nullptr || n < 2)
        return 0;
    for (int k = 0; k + 1 < n; ++k) {
        Point2d h(0.0, 0.0);
        if (LineLineProjectedIntersect(pts[k], pts[k + 1], a, b, h) == 0)
            continue;
        if (!inSegment(h, pts[k], pts[k + 1]) || !AcceptedOnLine(a, b, h))
            continue;
        out = h;
        return 1;
    }
    return 0;
}

int GeomUtil::PolylineLineProjectedIntersect(Point2i* pts, int n, Point2i a, Point2i b, Point2d& out)
{
    if (pts == nullptr || n < 2)
        return 0;
    std::vector<Point2d> d(pts, pts + n);
    return PolylineLineProjectedIntersect(d.data(), n, Point2d(a), Point2d(b), out);
}

bool GeomUtil::PolylineLineProjectedIntersectClosest(Point2d* pts, int n, Point2d a, Point2d b, Point2d& out)
{
    if (pts == nullptr || n < 2)
        return false;
    double best = DBL_MAX;
    bool found = false;
    for (int k = 0; k + 1 < n; ++k) {
        Point2d h(0.0, 0.0);
        if (LineLineProjectedIntersect(pts[k], pts[k + 1], a, b, h) == 0)
            continue;
        if (!inSegment(h, pts[k], pts[k + 1]) || !AcceptedOnLine(a, b, h))
            continue;
        const double dist = (a - h).norm();
        if (dist < best) {
            best = dist;
            out = h;
            found = true;
        }
    }
    return found;
}

// ---- Polyline and polyline ----

std::vector<Point2d> GeomUtil::PolylinePolylineIntersect(Point2d* A, int na, Point2d* B, int nb)
{
    std::vector<Point2d> hits;
    ForEachSegmentPair(A, na, B, nb, [&](int i, int j) {
        Point2d h(0.0, 0.0);
        if (IsSegmentHit(LineLineIntersect(A[i], A[i + 1], B[j], B[j + 1], h)))
            hits.push_back(h);
    });
    return hits;
}

std::vector<Point3d> GeomUtil::PolylinePolylineIntersectXZ(Point3d* A, int na, Point3d* B, int nb)
{
    std::vector<Point3d> hits;
    ForEachSegmentPair(A, na, B, nb, [&](int i, int j) {
        Point2d h(0.0, 0.0);
        if (IsSegmentHit(LineLineIntersect(ToPoint2dXZ(A[i]), ToPoint2dXZ(A[i + 1]), ToPoint2dXZ(B[j]), ToPoint2dXZ(B[j + 1]), h)))
            hits.push_back(Point3d(h.x, 0.0, h.y));
    });
    return hits;
}

std::vector<Point3i> GeomUtil::PolylinePolylineIntersectXZ(Point3i* A, int na, Point3i* B, int nb)
{
    std::vector<Point3i> hits;
    ForEachSegmentPair(A, na, B, nb, [&](int i, int j) {
        Point2i h(0, 0);
        const int code = LineLineIntersect(Point2i(A[i].x, A[i].z), Point2i(A[i + 1].x, A[i + 1].z),
                                           Point2i(B[j].x, B[j].z), Point2i(B[j + 1].x, B[j + 1].z), h);
        if (IsSegmentHit(code))
            hits.push_back(Point3i(h.x, 0, h.y));
    });
    return hits;
}

std::vector<Point3i> GeomUtil::PolylinePolylineIntersect(Point3i* A, int na, Point3i* B, int nb)
{
    std::vector<Point3i> hits;
    ForEachSegmentPair(A, na, B, nb, [&](int i, int j) {
        const Point2i a0(A[i].x, A[i].z);
        const Point2i a1(A[i + 1].x, A[i + 1].z);
        Point2i h(0, 0);
        if (!IsSegmentHit(LineLineIntersect(a0, a1, Point2i(B[j].x, B[j].z), Point2i(B[j + 1].x, B[j + 1].z), h)))
            return;
        Point3i out(0, 0, 0);
        if (!LinePlaneIntersect(A[i], A[i + 1], ToPoint2dXZ(B[j]), ToPoint2dXZ(B[j + 1]), out)) {
            // A's segment lies in the vertical plane of B's (a collinear overlap), or
            // B's segment is a single point in the side view: that plane meets A
            // nowhere in particular. The crossing is then the point of A's segment
            // over the side-view hit, its depth interpolated along the segment.
            const Point2d d = Point2d(a1) - Point2d(a0);
            const double len2 = d.normSquared();
            double s = len2 > 0.0 ? (Point2d(h) - Point2d(a0)).dot(d) / len2 : 0.0;
            s = std::clamp(s, 0.0, 1.0);
            out = Point3i(h.x, A[i].y + roundHalfUp((static_cast<double>(A[i + 1].y) - A[i].y) * s), h.y);
        }
        hits.push_back(out);
    });
    return hits;
}

std::vector<std::pair<Point3i, Point3i>> GeomUtil::PolylinePolylineIntersectXZ_pairs(Point3i* A, int na, Point3i* B,
                                                                                     int nb)
{
    std::vector<std::pair<Point3i, Point3i>> hits;
    ForEachSegmentPair(A, na, B, nb, [&](int i, int j) {
        Point2d h(0.0, 0.0);
        if (!IsSegmentHit(LineLineIntersect(ToPoint2dXZ(A[i]), ToPoint2dXZ(A[i + 1]), ToPoint2dXZ(B[j]), ToPoint2dXZ(B[j + 1]), h)))
            return;
        const double yA = DepthAtCrossing(A[i], A[i + 1], h.x, h.y);
        const double yB = DepthAtCrossing(B[j], B[j + 1], h.x, h.y);
        const int x = roundHalfUp(h.x);
        const int z = roundHalfUp(h.y);
        hits.emplace_back(Point3i(x, roundHalfUp(yA), z), Point3i(x, roundHalfUp(yB), z));
    });
    return hits;
}

std::vector<std::pair<Point3d, Point3d>> GeomUtil::PolylinePolylineIntersectXZ_pairs(Point3d* A, int na, Point3d* B,
                                                                                     int nb)
{
    std::vector<std::pair<Point3d, Point3d>> hits;
    ForEachSegmentPair(A, na, B, nb, [&](int i, int j) {
        Point2d h(0.0, 0.0);
        if (!IsSegmentHit(LineLineIntersect(ToPoint2dXZ(A[i]), ToPoint2dXZ(A[i + 1]), ToPoint2dXZ(B[j]), ToPoint2dXZ(B[j + 1]), h)))
            return;
        const double yA = DepthAtCrossing(A[i], A[i + 1], h.x, h.y);
        const double yB = DepthAtCrossing(B[j], B[j + 1], h.x, h.y);
        hits.emplace_back(Point3d(h.x, yA, h.y), Point3d(h.x, yB, h.y));
    });
    return hits;
}

std::vector<Point2d> GeomUtil::ProjectedPolylinePolylineIntersect(Point2d* A, int na, Point2d* B, int nb)
{
    std::vector<Point2d> hits = PolylinePolylineIntersect(A, na, B, nb);
    if (A == nullptr || B == nullptr || na < 2 || nb < 2)
        return hits;
    Append(hits, RayProjectedPolylineIntersect(A, na, B[1], B[0]));
    Append(hits, RayProjectedPolylineIntersect(A, na, B[nb - 2], B[nb - 1]));
    Append(hits, RayProjectedPolylineIntersect(B, nb, A[1], A[0]));
    Append(hits, RayProjectedPolylineIntersect(B, nb, A[na - 2], A[na - 1]));
    return hits;
}

std::vector<Point3i> GeomUtil::ProjectedPolylinePolylineIntersectXZ(Point3i* A, int na, Point3i* B, int nb)
{
    std::vector<Point3i> hits = PolylinePolylineIntersectXZ(A, na, B, nb);
    if (A == nullptr || B == nullptr || na < 2 || nb < 2)
        return hits;
    Append(hits, RayProjectedPolylineIntersectXZ(A, na, B[1], B[0]));
    Append(hits, RayProjectedPolylineIntersectXZ(A, na, B[nb - 2], B[nb - 1]));
    Append(hits, RayProjectedPolylineIntersectXZ(B, nb, A[1], A[0]));
    Append(hits, RayProjectedPolylineIntersectXZ(B, nb, A[na - 2], A[na - 1]));
    return hits;
}

// ---- Ray and polyline ----

std::vector<Point2d> GeomUtil::RayPolylineIntersect(Point2d* pts, int n, Point2d a, Point2d b)
{
    std::vector<Point2d> hits;
    if (pts == nullptr || n < 2)
        return hits;
    for (int k = 0; k + 1 < n; ++k) {
        const Point2d& p = pts[k];
        const Point2d& q = pts[k + 1];
        Point2d h(0.0, 0.0);
        if (!RayLineProjectedIntersect(a, b, p, q, h))
            continue;
        // Within the segment's box: neither both ends beyond h on one side, in x or in y.
        const bool outsideX = (p.x > h.x && q.x > h.x) || (p.x < h.x && q.x < h.x);
        const bool outsideY = (p.y > h.y && q.y > h.y) || (p.y < h.y && q.y < h.y);
        if (!outsideX && !outsideY)
            hits.push_back(h);
    }
    return hits;
}

std::vector<Point3i> GeomUtil::RayPolylineIntersectXZ(Point3i* pts, int n, Point3i a, Point3i b)
{
    std::vector<Point3i> hits;
    if (pts == nullptr || n < 2)
        return hits;
    for (int k = 0; k + 1 < n; ++k) {
        Point3i h(0, 0, 0);
        if (RayLineIntersectXZ(a, b, pts[k], pts[k + 1], h))
            hits.push_back(h);
    }
    return hits;
}

std::vector<Point2d> GeomUtil::RayProjectedPolylineIntersect(Point2d* pts, int n, Point2d a, Point2d b)
{
    std::vector<Point2d> hits = RayPolylineIntersect(pts, n, a, b);
    if (pts == nullptr || n < 2)
        return hits;
    Point2d h(0.0, 0.0);
    if (RayRayIntersect(a, b, pts[1], pts[0], h))
        hits.push_back(h);
    h = Point2d(0.0, 0.0);
    if (RayRayIntersect(a, b, pts[n - 2], pts[n - 1], h))
        hits.push_back(h);
    return hits;
}

std::vector<Point3i> GeomUtil::RayProjectedPolylineIntersectXZ(Point3i* pts, int n, Point3i a, Point3i b)
{
    std::vector<Point3i> hits = RayPolylineIntersectXZ(pts, n, a, b);
    if (pts == nullptr || n < 2)
        return hits;
    Point3i h(0, 0, 0);
    if (RayRayIntersectXZ(a, b, pts[1], pts[0], h))
        hits.push_back(h);
    h = Point3i(0, 0, 0);
    if (RayRayIntersectXZ(a, b, pts[n - 2], pts[n - 1], h))
        hits.push_back(h);
    return hits;
}

// ---- Farthest crossing ----

bool GeomUtil::GetIntersectionAtMaxT(const Point2d& a, const Point2d& b, const std::vector<Point2d>& poly,
                                     Point2d& out)
{
    if (poly.size() < 2)
        return false;
    const Point2d ab = b - a;
    const double len2 = ab.normSquared();
    double best = kNoParameter;
    bool found = false;
    for (size_t i = 1; i < poly.size(); ++i) {
        Point2d h(0.0, 0.0);
        if (LineLineIntersect(a, b, poly[i - 1], poly[i], h) == 0)
            continue;
        // A zero-length a-b gives no parameter (NaN), which never beats best.
        const double t = (h - a).dot(ab) / len2;
        if (t > best) {
            best = t;
            out = h;
            found = true;
        }
    }
    return found;
}

bool GeomUtil::GetIntersectionSorrel3(Point2d a, Point2d b, Point2d& out, const std::vector<Point2d>& poly, double d)
{
    const Point2d ab = b - a;
    const double len = ab.norm();
    // The band has no direction when a and b coincide.
    if (!(len > 0.0))
        return false;
    const double len2 = ab.normSquared();
    const Point2d u = ab / len;
    const double c = std::cos(kMinusHalfPi);
    const double s = std::sin(kMinusHalfPi);
    const Point2d right(c * u.x - s * u.y, s * u.x + c * u.y);
    const Point2d reach = u * kBandExtension;

    const Point2d leftA = a - right * d - reach;
    const Point2d leftB = b - right * d + reach;
    const Point2d rightA = a + right * d - reach;
    const Point2d rightB = b + right * d + reach;

    double best = kNoParameter;
    bool found = false;
    Point2d h(0.0, 0.0);
    if (GetIntersectionAtMaxT(leftA, leftB, poly, h)) {
        const double Z = (h - a).dot(ab) / len2;
        if (Z > kNoParameter) {
            best = Z;
            out = a * (1.0 - Z) + b * Z;
            found = true;
        }
    }
    if (GetIntersectionAtMaxT(rightA, rightB, poly, h)) {
        const double Z = (h - a).dot(ab) / len2;
        if (best < Z) {
            out = a * (1.0 - Z) + b * Z;
            return true;
        }
    }
    return found;
}
