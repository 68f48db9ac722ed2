// Carrying points between the sail and a developed cross panel: sail points into the
// developed strip (and into its mirror image for the other half of a symmetric sail),
// panel points back onto the sail, marks given on the sail's edges, the bow of an edge
// against its chord, and the outlines other output reads.
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "cutting/panels/detail/TriangleCoords.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "sail/details/PanelRasterImage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kMappingBottom = 0;
constexpr int kMappingLeft = 1;
constexpr int kMappingTop = 2;
constexpr int kMappingRight = 3;
constexpr int kMappingEdgeCount = 4;

// The depth line through a sail point reaches 1 m each way to find a triangle's plane.
constexpr double kCrossMappingDepthReach = 100000.0;
constexpr double kCrossMappingParallel = 1e-8;
constexpr double kCrossMappingEndSlack = 1e-4;
// The second depth line is 1000 times the normal's depth component long each way.
constexpr double kSecondReach = 1000.0;
// The first place laid off may lie this far outside its developed triangle (barycentric),
// the turned-back one a little more.
constexpr double kCrossMappingOnSideSlack = 1e-9;
constexpr double kSecondCandidateSlack = 0.001;
// A panel point beside a side edge maps when closer than 1 mm to it.
constexpr double kSideEdgeReach = 100.0;
// A panel point on the bottom or top edge maps when closer than 2 mm to it.
constexpr double kEdgePointReach = 200.0;
constexpr double kHeadSlack = 0.005;
// A luff mark farther than 10 mm from the luff belongs to no panel's luff.
constexpr double kCrossMappingLuffReach = 1000.0;
// A sail point that the strict tests place nowhere maps by its side-view weights into
// the nearest triangle whose side view lies within 1 mm of it.
constexpr double kNearestTriangleReach = 100.0;

using trianglecoords::Barycentric;

// The closed triangle, its sides and corners included, with slack in its barycentric
// coordinates for a place computed onto a side.
bool CrossMappingInsideClosed(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p, double slack = 0.0)
{
    double s = 0.0;
    double t = 0.0;
    return Barycentric(a, b, c, p, s, t) && s >= -slack && t >= -slack && s + t <= 1.0 + slack;
}

Point2d MappingSideView(const Point3d& p)
{
    return Point2d(p.x, p.z);
}

Point3d CrossMappingRound(const Point3d& p)
{
    return Point3d(modelunits::roundHalfUp(p.x), modelunits::roundHalfUp(p.y), modelunits::roundHalfUp(p.z));
}

// p moved by d towards to; p itself when the two coincide.
template <class P>
P MoveTowards(const P& p, const P& to, double d)
{
    const P v = to - p;
    const double len = v.norm();
    return len > 0.0 ? p + v * (d / len) : p;
}

// The cosine rule's angle at corner between the directions to p and to m; 0 when a
// side has no length.
// The vertices a search maps over: the developed strip or its mirror image.
struct CrossMappingStrip {
    const Point3i* points3d;
    const Point2d* points2d;
    const Point3i* tris;
    int numTris;
    // The mirror image: double-precision planes and exact inside tests.
    bool mirrored;
};

bool InsideSideView(const CrossMappingStrip& strip, const Point3d& A, const Point3d& B, const Point3d& C, const Point3d& p)
{
    if (strip.mirrored)
        return GeomUtil::TriangleInsideTest(MappingSideView(A), MappingSideView(B), MappingSideView(C), MappingSideView(p), 0.0);
    // Closed: a point on a column of the strip or on a vertex lies on no triangle's
    // open inside and would map nowhere.
    return CrossMappingInsideClosed(MappingSideView(A), MappingSideView(B), MappingSideView(C), MappingSideView(p));
}

// The point of triangle k's plane that the sail point stands for, when the triangle
// takes it. Both depth lines run along the depth alone, so whatever they meet has the
// sail point's own side view: the triangle takes the point exactly when its side view
// holds that, and the lines only choose the point on the plane.
bool OnTriangle(const CrossMappingStrip& strip, int k, const Point3i& p, Point3d& onPlane)
{
    const Point3i& tri = strip.tris[k];
    const Point3d A(strip.points3d[tri.x]);
    const Point3d B(strip.points3d[tri.y]);
    const Point3d C(strip.points3d[tri.z]);
    if (!InsideSideView(strip, A, B, C, Point3d(p)))
        return false;
    const Point3d n = (B - A).cross_prod(C - A).normal();
    const Point3d from(p.x, p.y + kCrossMappingDepthReach, p.z);
    const Point3d dir(0.0, -2.0 * kCrossMappingDepthReach, 0.0);
    const double den = n.dot(dir);
    if (std::fabs(den) > kCrossMappingParallel) {
        const double t = n.dot(A - from) / den;
        if ((t >= 0.0 && t <= 1.0) || std::fabs(t - 1.0) <= kCrossMappingEndSlack) {
            const Point3d onLine = from + dir * t;
            onPlane = strip.mirrored ? onLine : CrossMappingRound(onLine);
            return true;
        }
    }
    // Out of the depth line's reach the triangle takes the point only when the way
    // from it to the origin leaves the triangle's side view once (twice through a
    // corner).
    const Point2d q(p.x, p.z);
    const Point2d origin(0.0, 0.0);
    int crossings = 0;
    for (const auto& [u, v] : {std::pair{A, B}, std::pair{B, C}, std::pair{C, A}}) {
        Point2d hit;
        crossings += GeomUtil::LineLineIntersect(MappingSideView(u), MappingSideView(v), q, origin, hit) != 0 ? 1 : 0;
    }
    if (crossings != 1 && crossings != 2)
        return false;
    const int m = modelunits::roundHalfUp(kSecondReach * n.y);
    if (strip.mirrored) {
        Point3d crossing;
        if (GeomUtil::LinePlaneIntersect(Point3d(p.x, p.y - m, p.z), Point3d(p.x, p.y + m, p.z), A, n, crossing)) {
            onPlane = crossing;
            return true;
        }
    } else {
        Point3i crossing;
        if (GeomUtil::LinePlaneIntersect(Point3i(p.x, p.y - m, p.z), Point3i(p.x, p.y + m, p.z),
                                         strip.points3d[tri.x], n, crossing)) {
            onPlane = Point3d(crossing);
            return true;
        }
    }
    onPlane = Point3d(p);
    return true;
}

// Lays the point found on triangle tri off in the developed triangle, from the corner
// that sees it at the larger angle from the triangle's middle. out receives the first
// place tried whatever the answer.
bool PlaceInTriangle(const CrossMappingStrip& strip, const Point3i& tri, const Point3d& P, Point2d& out)
{
    const Point2d& A2 = strip.points2d[tri.x];
    const Point2d& B2 = strip.points2d[tri.y];
    const Point2d& C2 = strip.points2d[tri.z];
    const trianglecoords::LaidOff places =
        trianglecoords::LayOff(strip.points3d[tri.x], strip.points3d[tri.z], P, A2, B2, C2);
    out = places.first;
    // A sail point on a side or corner of its triangle is laid off onto that side or
    // corner, a rounding away from the closed triangle.
    const bool inside = strip.mirrored ? GeomUtil::TriangleInsideTest(A2, B2, C2, out, 0.0)
                                       : CrossMappingInsideClosed(A2, B2, C2, out, kCrossMappingOnSideSlack);
    if (inside)
        return true;
    const Point2d other = places.turnedBack;
    if (GeomUtil::TriangleInsideTest(A2, B2, C2, other, strip.mirrored ? 0.0 : kSecondCandidateSlack)) {
        out = other;
        return true;
    }
    return false;
}

// The developed triangles' sides are lengths along the surface, a little longer than
// the sail triangle's chords, so both places laid off from a corner can fall just
// outside a triangle, and a point near a strip column can lie in no triangle's side
// view at all. Such a point is placed by its weights in the side view of the nearest
// triangle (the weights held to the triangle), which keeps it inside the developed
// strip; false when no triangle lies within reach.
bool PlaceInNearestTriangle(const CrossMappingStrip& strip, const Point3i& p, Point2d& out, Point3i& tri)
{
    const Point2d q = trianglecoords::SideView(p);
    double best = kNearestTriangleReach;
    bool found = false;
    for (int k = 0; k < strip.numTris; ++k) {
        const Point3i& t = strip.tris[k];
        const Point2d a = trianglecoords::SideView(strip.points3d[t.x]);
        const Point2d b = trianglecoords::SideView(strip.points3d[t.y]);
        const Point2d c = trianglecoords::SideView(strip.points3d[t.z]);
        double s = 0.0, u = 0.0;
        if (!Barycentric(a, b, c, q, s, u))
            continue;
        // The nearest point of the closed triangle: inside, the point itself; else the
        // nearest point of the nearest side.
        Point2d at = q;
        if (s < 0.0 || u < 0.0 || s + u > 1.0) {
            double nearest = DBL_MAX;
            for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
                const Point2d side = to - from;
                const double len2 = side.dot(side);
                const double f = len2 > 0.0 ? std::clamp((q - from).dot(side) / len2, 0.0, 1.0) : 0.0;
                const Point2d on = from + side * f;
                const double d = (q - on).norm();
                if (d < nearest) {
                    nearest = d;
                    at = on;
                }
            }
            Barycentric(a, b, c, at, s, u);
            s = std::clamp(s, 0.0, 1.0);
            u = std::clamp(u, 0.0, 1.0 - s);
        }
        const double d = (q - at).norm();
        if (d > best || (found && d == best))
            continue;
        best = d;
        found = true;
        const Point2d& A2 = strip.points2d[t.x];
        out = A2 + (strip.points2d[t.y] - A2) * s + (strip.points2d[t.z] - A2) * u;
        tri = t;
        if (d == 0.0)
            break;
    }
    return found;
}

bool MapInto(const CrossMappingStrip& strip, const Point3i& p, Point2d& out, Point3i& tri)
{
    if (strip.points3d == nullptr || strip.points2d == nullptr || strip.tris == nullptr)
        return false;
    for (int k = 0; k < strip.numTris; ++k) {
        Point3d onPlane;
        if (!OnTriangle(strip, k, p, onPlane))
            continue;
        if (!PlaceInTriangle(strip, strip.tris[k], onPlane, out))
            break;
        tri = strip.tris[k];
        return true;
    }
    return PlaceInNearestTriangle(strip, p, out, tri);
}

// X reflected across the line through b running along the unit vector u; in 3D the
// same formula turns X half a turn about that line.
template <class P>
P Reflect(const P& x, const P& b, const P& u)
{
    return b * 2.0 - x + u * (2.0 * (x - b).dot(u));
}

// The side-edge rule: a panel point just outside a developed side edge (side -1 the
// right edge, +1 the left) mapped onto that edge on the sail.
bool BesideSideEdge(const Point2d* e2, const Point3i* e3, int n, int side, const Point2d& q, Point3i& out)
{
    if (e2 == nullptr || e3 == nullptr || n < 2)
        return false;
    if (q.y < e2[0].y || q.y > e2[n - 1].y)
        return false;
    const double cross = (e2[n - 1] - e2[0]).perp_dot(q - e2[0]);
    const int found = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
    if (found != side)
        return false;
    int i = 1;
    while (i < n && q.y > e2[i].y)
        ++i;
    if (i >= n)
        return false;
    if (GeomUtil::LinePointDistance(e2[i - 1], e2[i], q) >= kSideEdgeReach)
        return false;
    const double d = (e2[i] - q).norm();
    out = d == 0.0 ? e3[i] : Point3i(MoveTowards(Point3d(e3[i]), Point3d(e3[i - 1]), d));
    return true;
}

// The place of a mark at sail point p along an edge given on the sail (3D) and developed
// (2D), both of n points: point i is the first from the second on whose key reaches p's,
// and the mark lies the 3D distance from it back towards point i - 1.
template <class Key>
bool MarkAlong(const Point3i* e3, const Point2d* e2, int n, const Point3i& p, Key key, Point2d& out, int& index)
{
    if (e3 == nullptr || e2 == nullptr || n < 2)
        return false;
    int i = 1;
    while (i < n && key(e3[i]) < key(p))
        ++i;
    if (i >= n)
        return false;
    const double d = (Point3d(e3[i]) - Point3d(p)).norm();
    out = d == 0.0 ? e2[i] : MoveTowards(e2[i], e2[i - 1], d);
    index = i;
    return true;
}

int Height(const Point3i& p)
{
    return p.z;
}

// The largest distance of an inner point from the chord segment, with its point.
double DeepestInner(const Point2d* line, int n, int& deepest)
{
    double depth = 0.0;
    deepest = -1;
    for (int i = 1; i + 1 < n; ++i) {
        const double d = GeomUtil::LinePointDistance(line[0], line[n - 1], line[i]);
        if (deepest < 0 || d > depth) {
            depth = d;
            deepest = i;
        }
    }
    return depth;
}

} // namespace

void CrossPanel2d::DropMirrorCaches()
{
    delete[] mirrorPoints3d;
    delete[] mirrorPoints2d;
    mirrorPoints3d = nullptr;
    mirrorPoints2d = nullptr;
}

bool CrossPanel2d::BuildMirrorCaches()
{
    if (mirrorPoints3d != nullptr && mirrorPoints2d != nullptr)
        return true;
    DropMirrorCaches();
    const int end = numTris / 2 * 2;
    if (end <= 0 || tris3d == nullptr || points3d == nullptr || points2d == nullptr || pointCount <= 0)
        return false;
    const Point3i& edge = tris3d[end - 1];
    const Point3d a3(points3d[edge.x]);
    const Point3d b3(points3d[edge.y]);
    const Point2d a2 = points2d[edge.x];
    const Point2d b2 = points2d[edge.y];
    const double len3 = (b3 - a3).norm();
    const double len2 = (b2 - a2).norm();
    const Point3d u3 = len3 > 0.0 ? (b3 - a3) / len3 : Point3d();
    const Point2d u2 = len2 > 0.0 ? (b2 - a2) / len2 : Point2d();
    mirrorPoints3d = new Point3i[static_cast<size_t>(pointCount)];
    mirrorPoints2d = new Point2d[static_cast<size_t>(pointCount)];
    for (int i = 0; i < pointCount; ++i) {
        mirrorPoints3d[i] = Point3i(Reflect(Point3d(points3d[i]), b3, u3));
        mirrorPoints2d[i] = Reflect(points2d[i], b2, u2);
    }
    return true;
}

bool CrossPanel2d::find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri)
{
    return MapInto(CrossMappingStrip{points3d, points2d, tris3d, numTris, false}, p, out, tri);
}

bool CrossPanel2d::find2d_from_3d_triangle(Point3i p, Point2d& out)
{
    Point3i tri;
    if (find2d_from_3d_triangle(p, out, tri))
        return true;
    return spinDevelopment && find2d_from_3d_triangle_mirrored(p, out, tri);
}

bool CrossPanel2d::find2d_from_3d_triangle_mirrored(Point3i p, Point2d& out, Point3i& tri)
{
    if (!BuildMirrorCaches())
        return false;
    return MapInto(CrossMappingStrip{mirrorPoints3d, mirrorPoints2d, tris3d, numTris, true}, p, out, tri);
}

bool CrossPanel2d::find2d_from_3d_triangle_mirrored(Point3i p, Point2d& out)
{
    Point3i tri;
    return find2d_from_3d_triangle(p, out, tri) || find2d_from_3d_triangle_mirrored(p, out, tri);
}

Point2d CrossPanel2d::find2d_dir_from_3d_mirrored(Point3d dir, Point3i tri)
{
    if (!BuildMirrorCaches())
        return Point2d(0.0, 0.0);
    return DirectionInto2d(mirrorPoints3d, mirrorPoints2d, pointCount, dir, tri);
}

bool CrossPanel2d::find3d_from_2d_triangle(Point2d q, Point3i& out, Point3i& tri)
{
    for (int k = 0; tris3d != nullptr && points2d != nullptr && k < numTris; ++k) {
        const Point3i& t = tris3d[k];
        double s = 0.0;
        double v = 0.0;
        // Closed, as the way in: a point on a column of the strip maps too.
        if (!Barycentric(points2d[t.x], points2d[t.y], points2d[t.z], q, s, v) || !(s >= 0.0 && v >= 0.0 && s + v <= 1.0))
            continue;
        const Point3d A(points3d[t.x]);
        const Point3d B(points3d[t.y]);
        const Point3d C(points3d[t.z]);
        out = Point3i(CrossMappingRound(A + (B - A) * s + (C - A) * v));
        tri = t;
        return true;
    }
    return BesideSideEdge(right2d, right3d, numRight, -1, q, out) ||
           BesideSideEdge(left2d, left3d, numLeft, 1, q, out);
}

bool CrossPanel2d::find3d_from_2d_foot_point(Point2d q, Point3i& out)
{
    if (points3d == nullptr || points2d == nullptr || tris3d == nullptr || numTris < 2)
        return false;
    // Every segment is tried: a later one that also takes the point gives the answer.
    bool any = false;
    const int bands = numTris / 2;
    for (int i = 1; i <= bands - 1; ++i)
        any = EdgeSegmentPoint(q, tris3d[2 * i - 2].x, tris3d[2 * i].x, 0.0, out) || any;
    any = EdgeSegmentPoint(q, tris3d[2 * bands - 2].x, tris3d[numTris - 1].x, 0.0, out) || any;
    return any;
}

bool CrossPanel2d::find3d_from_2d_head_point(Point2d q, Point3i& out)
{
    if (points3d == nullptr || points2d == nullptr || tris3d == nullptr || numTris < 2 || pointCount < 2)
        return false;
    for (int i = 1; i <= numTris / 2 - 1; ++i) {
        if (EdgeSegmentPoint(q, tris3d[2 * i - 2].z, tris3d[2 * i].z, kHeadSlack, out))
            return true;
    }
    return EdgeSegmentPoint(q, pointCount - 2, pointCount - 1, kHeadSlack, out);
}

bool CrossPanel2d::EdgeSegmentPoint(Point2d q, int from, int to, double slack, Point3i& out) const
{
    const Point2d P = points2d[from];
    const Point2d Q = points2d[to];
    const double len2 = (Q - P).normSquared();
    if (len2 == 0.0)
        return false;
    const double t = (q - P).dot(Q - P) / len2;
    const Point2d closest = P + (Q - P) * std::clamp(t, 0.0, 1.0);
    if (!((closest - q).norm() < kEdgePointReach) || t < -slack || t > 1.0 + slack)
        return false;
    const Point3d P3(points3d[from]);
    out = Point3i(CrossMappingRound(P3 + (Point3d(points3d[to]) - P3) * t));
    return true;
}

bool CrossPanel2d::GetLeechMarkPoint(Point3i p, Point2d& out)
{
    if (!leech || right3d == nullptr || numRight < 2 || p.z < right3d[0].z || p.z > right3d[numRight - 1].z)
        return false;
    int i = 0;
    return MarkAlong(right3d, right2d, numRight, p, Height, out, i);
}

bool CrossPanel2d::GetLuffMarkPoint(Point3i p, Point2d& out, int offset)
{
    if (!luff || left3d == nullptr || numLeft < 2 || p.z < left3d[0].z || p.z > left3d[numLeft - 1].z)
        return false;
    Point2d found;
    int i = 0;
    if (!MarkAlong(left3d, left2d, numLeft, p, Height, found, i))
        return false;
    if (GeomUtil::LinePointDistance(Point3d(left3d[i - 1]), Point3d(left3d[i]), Point3d(p)) > kCrossMappingLuffReach)
        return false;
    const double d = (Point3d(left3d[i]) - Point3d(p)).norm();
    if (offset >= 1 && d > 0.0) {
        // Moved into the panel, square to the luff.
        const Point2d run = left2d[i - 1] - left2d[i];
        const double len = run.norm();
        const Point2d u = len > 0.0 ? run / len : run;
        found = Point2d(found.x - u.y * offset, found.y + u.x * offset);
    }
    out = found;
    return true;
}

bool CrossPanel2d::GetFootMarkPoint(Point3i p, Point2d& out)
{
    if (!foot)
        return false;
    int n3 = 0;
    int n2 = 0;
    std::unique_ptr<Point3i[]> bottom3d(Get3dBottomPoints(n3));
    std::unique_ptr<Point2d[]> bottom2d(Get2dBottomPoints(n2));
    if (n3 != n2)
        return false;
    int i = 0;
    return MarkAlong(bottom3d.get(), bottom2d.get(), n3, p, [](const Point3i& v) { return v.x; }, out, i);
}

bool CrossPanel2d::GetHeadMarkPoint(Point3i p, Point2d& out)
{
    if (!head)
        return false;
    int n3 = 0;
    int n2 = 0;
    std::unique_ptr<Point3i[]> top3d(Get3dTopPoints(n3));
    std::unique_ptr<Point2d[]> top2d(Get2dTopPoints(n2));
    const int n = std::min(n3, n2);
    if (top3d == nullptr || top2d == nullptr || n < 2)
        return false;
    int i = 1;
    while (i < n && top3d[i].x < p.x)
        ++i;
    if (i >= n)
        return false;
    // Along the head only the run in x counts.
    const double d = static_cast<double>(top3d[i].x) - p.x;
    out = d <= 0.0 ? top2d[i] : MoveTowards(top2d[i], top2d[i - 1], d);
    return true;
}

bool CrossPanel2d::GetLeechMarkPointWithTolerance(Point3i p, Point2d& out, double tol)
{
    if (GetLeechMarkPoint(p, out))
        return true;
    if (!leech || right3d == nullptr || right2d == nullptr || numRight <= 0 ||
        !(std::fabs(static_cast<double>(p.z) - right3d[numRight - 1].z) < tol))
        return false;
    out = right2d[numRight - 1];
    return true;
}

bool CrossPanel2d::GetLuffMarkPointWithTolerance(Point3i p, Point2d& out, double tol)
{
    if (GetLuffMarkPoint(p, out, 0))
        return true;
    if (!luff || left3d == nullptr || left2d == nullptr || numLeft <= 0 ||
        !(std::fabs(static_cast<double>(p.z) - left3d[numLeft - 1].z) < tol))
        return false;
    out = left2d[numLeft - 1];
    return true;
}

double CrossPanel2d::GetEdgeDepth(int edge)
{
    int n = 0;
    const Point2d* line = GetCutPoints(edge, n);
    if (line == nullptr || n <= 2)
        return 0.0;
    int deepest = 0;
    return DeepestInner(line, n, deepest);
}

double CrossPanel2d::GetEdgeDepthSigned(int edge, double& position)
{
    int n = 0;
    const Point2d* line = GetCutPoints(edge, n);
    if (line == nullptr || n <= 2)
        return 0.0;
    int deepest = 0;
    const double depth = DeepestInner(line, n, deepest);
    const Point2d first = line[0];
    const Point2d last = line[n - 1];
    const double chord = (last - first).norm();
    const Point2d& p = line[deepest];
    double t = 0.0;
    if (chord > 0.0)
        t = std::clamp((p - first).dot(last - first) / (chord * chord), 0.0, 1.0);
    position = t;
    const bool left = (last - first).perp_dot(p - first) > 0.0;
    // Bottom and right edges bow outward to the right of their run, top and left to the
    // left: the sign says inward.
    const bool inward = ((edge == kMappingBottom || edge == kMappingRight) && left) || ((edge == kMappingLeft || edge == kMappingTop) && !left);
    return inward ? -depth : depth;
}

Point2d CrossPanel2d::GetEdgeEndTangent(int edge)
{
    if (edge < 0 || edge >= kMappingEdgeCount)
        return Point2d(0.0, 0.0);
    int n = 0;
    const Point2d* line = GetCutPoints(edge, n);
    if (line == nullptr || n <= 2)
        return Point2d(0.0, 0.0);
    const Point2d d = line[n - 1] - line[n - 2];
    const double len = d.norm();
    return len > 0.0 ? d / len : Point2d(0.0, 0.0);
}

void CrossPanel2d::MakeCutFlat(int edge)
{
    StraightenCutLine(edge);
}

std::vector<Point2d> CrossPanel2d::GetPerimeter2DPoints()
{
    std::vector<Point2d> outline;
    int nb = 0;
    int nt = 0;
    std::unique_ptr<Point2d[]> bottom(Get2dBottomPoints(nb));
    std::unique_ptr<Point2d[]> top(Get2dTopPoints(nt));
    for (int i = 0; bottom && i < nb; ++i)
        outline.push_back(bottom[i]);
    for (int i = 1; right2d != nullptr && i < numRight; ++i)
        outline.push_back(right2d[i]);
    for (int i = nt - 2; top && i >= 0; --i)
        outline.push_back(top[i]);
    for (int i = numLeft - 2; left2d != nullptr && i >= 0; --i)
        outline.push_back(left2d[i]);
    return outline;
}

std::vector<Point2d> CrossPanel2d::GetCutPerimeter(bool preSeam, int sub)
{
    if (vertical_panel* piece = GetSubPanel(sub))
        return piece->get_perimeter(preSeam);
    std::vector<Point2d> outline;
    Point2d** lines = preSeam ? preSeamPoints : cutPoints;
    int* counts = preSeam ? preSeamCount : cutCount;
    Panel2d::MakePerimeter(lines, counts, kMappingEdgeCount, outline);
    return outline;
}

std::vector<Point2d> CrossPanel2d::GetCutPerimeterUnFlipped(bool preSeam, int sub)
{
    std::vector<Point2d> outline = GetCutPerimeter(preSeam, sub);
    if (flipOutput) {
        for (Point2d& p : outline)
            p.x = flipOrigin.x - p.x;
    }
    return outline;
}

bool CrossPanel2d::HasPanelRasterImages()
{
    if (subPanels.empty())
        return !rasterImages.empty();
    return std::any_of(subPanels.begin(), subPanels.end(),
                       [](const vertical_panel* piece) { return !piece->rasterImages.empty(); });
}

bool CrossPanel2d::HasPanelRasterImagesSubPanel(int sub)
{
    const vertical_panel* piece = GetSubPanel(sub);
    return piece != nullptr && !piece->rasterImages.empty();
}

PanelRasterImage* CrossPanel2d::FindPanelRasterImage(CString path, int sub)
{
    if (vertical_panel* piece = GetSubPanel(sub))
        return piece->find_raster_image(path);
    for (PanelRasterImage* image : rasterImages) {
        if (image->GetFilePath() == path)
            return image;
    }
    return nullptr;
}

void CrossPanel2d::GetSubPanelBoundingBox(int sub, Point2d& min, Point2d& max)
{
    vertical_panel* piece = GetSubPanel(sub);
    if (piece == nullptr)
        return;
    Point2d lo(DBL_MAX, DBL_MAX);
    Point2d hi(-DBL_MAX, -DBL_MAX);
    piece->get_bounding_box(lo, hi);
    // A sub-panel without lines leaves the caller's box.
    if (lo.x > hi.x)
        return;
    min = lo;
    max = hi;
}
