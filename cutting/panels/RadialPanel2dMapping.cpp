// Carrying sail geometry into a developed radial panel: sail points into the developed
// strip, whether a point lies inside the runs' outline, and the foot laid out again as
// the sail's side profile.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/panels/detail/TriangleCoords.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>

namespace {

// The depth lines through a sail point reach this far each way to meet a triangle.
constexpr double kFastReach = 10000.0;
constexpr double kFullReach = 100000.0;
constexpr double kMappingParallel = 1e-8;
constexpr double kMappingEndSlack = 1e-4;
// The quick form accepts a place this far outside its developed triangle.
constexpr double kFastSlack = 0.001;
// The side-view ray of the inside test, and the one that lets a triangle the depth line
// misses still take a point below it.
constexpr double kRayEnd = -100000.0;
const Point2d kFallbackRayEnd(0.0, -700000.0);

using trianglecoords::SideView;

using trianglecoords::Barycentric;

// The closed triangle, sides and corners included: a sail point on a row or diagonal
// of the strip, or on a run, lies on no triangle's open inside and would map nowhere.
bool RadialMappingInsideClosed(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p)
{
    double s = 0.0;
    double t = 0.0;
    return Barycentric(a, b, c, p, s, t) && s >= 0.0 && t >= 0.0 && s + t <= 1.0;
}

// The barycentric slack of a place laid off onto a side of its developed triangle.
constexpr double kRadialMappingOnSideSlack = 1e-9;

bool InsideSlack(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p, double slack)
{
    double s = 0.0;
    double t = 0.0;
    return Barycentric(a, b, c, p, s, t) && s > -slack && t > -slack && s + t <= 1.0 + slack;
}

// The angle at corner between the directions to p and to m by the cosine rule; 0 when
// a side has no length.
// Where the vertical line through p, reach each way, meets the triangle's plane,
// rounded to the model unit; false when it runs parallel or ends short of it.
bool DepthHit(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& p, double reach, Point3i& hit)
{
    const Point3d A(a);
    const Point3d n = (Point3d(b) - A).cross_prod(Point3d(c) - A).normal();
    const Point3d from(p.x, p.y + reach, p.z);
    const Point3d dir(0.0, -2.0 * reach, 0.0);
    const double den = n.dot(dir);
    if (std::fabs(den) <= kMappingParallel)
        return false;
    const double t = n.dot(A - from) / den;
    if (!((t >= 0.0 && t <= 1.0) || std::fabs(t - 1.0) <= kMappingEndSlack))
        return false;
    const Point3d on = from + dir * t;
    hit = Point3i(on);
    return true;
}

// Lays P off in the developed triangle from the corner (first or third) that sees it
// at the larger angle from the sail triangle's middle; the turned-back angle is tried
// when the first place falls outside.
bool LayOff(const Point3i* p3, const Point2d* p2, const Point3i& tri, const Point3i& P, double slack,
            double retrySlack, Point2d& out)
{
    const Point2d& T0 = p2[tri.x];
    const Point2d& T1 = p2[tri.y];
    const Point2d& T2 = p2[tri.z];
    const trianglecoords::LaidOff places = trianglecoords::LayOff(p3[tri.x], p3[tri.z], Point3d(P), T0, T1, T2);
    const Point2d& first = places.first;
    if (InsideSlack(T0, T1, T2, first, slack)) {
        out = first;
        return true;
    }
    const Point2d& other = places.turnedBack;
    if (GeomUtil::TriangleInsideTest(T0, T1, T2, other, retrySlack) || InsideSlack(T0, T1, T2, other, slack)) {
        out = other;
        return true;
    }
    return false;
}

int SideCrossings(const Point2d& from, const Point2d& to, const Point3i& a, const Point3i& b, const Point3i& c)
{
    int crossings = 0;
    Point2d hit;
    for (const auto& [u, v] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
        crossings += GeomUtil::LineLineIntersect(SideView(u), SideView(v), from, to, hit) != 0 ? 1 : 0;
    return crossings;
}

// atan of a ratio, 0 for 0 / 0 (a step that does not move).
double RadialMappingAtanOf(double num, double den)
{
    if (num == 0.0 && den == 0.0)
        return 0.0;
    return std::atan(num / den);
}

// The plan length (signed as the step's own atan gives it) and the height of a 3D step,
// each truncated to a whole unit.
Point2d ProfileStep(const Point3i& s)
{
    const double a = RadialMappingAtanOf(s.y, s.x);
    const int h = static_cast<int>(s.y * std::sin(a) + s.x * std::cos(a));
    return Point2d(h, s.z);
}

} // namespace

bool RadialPanel2d::inside_test(Point3i p)
{
    // A point of a run lies on the outline: the ray from a corner crosses both its
    // sides, which the count alone would take for outside.
    auto same = [&](const Point3i& r) { return r.x == p.x && r.z == p.z; };
    if (std::any_of(edge1.begin(), edge1.end(), same) || std::any_of(edge2.begin(), edge2.end(), same))
        return true;
    const Point2d q(p.x, p.z);
    const Point2d far(kRayEnd, kRayEnd);
    int crossings = 0;
    Point2d hit;
    auto count = [&](const Point3i& a, const Point3i& b) {
        crossings += GeomUtil::LineLineIntersect(SideView(a), SideView(b), q, far, hit) != 0 ? 1 : 0;
    };
    for (const std::vector<Point3i>* run : {&edge1, &edge2})
        for (size_t i = 1; i < run->size(); ++i)
            count((*run)[i - 1], (*run)[i]);
    if (!edge1.empty() && !edge2.empty()) {
        count(edge1.front(), edge2.front());
        count(edge1.back(), edge2.back());
    }
    // Three or more crossings (a ray along a side or through a vertex) count as
    // outside.
    return crossings == 1;
}

bool RadialPanel2d::find2d_from_3d_triangle_fast(Point3i p, Point2d& out)
{
    if (points3d == nullptr || points2d == nullptr)
        return false;
    const Point2d q = SideView(p);
    for (const Point3i& tri : tris) {
        const Point3i& a = points3d[tri.x];
        const Point3i& b = points3d[tri.y];
        const Point3i& c = points3d[tri.z];
        if (!RadialMappingInsideClosed(SideView(a), SideView(b), SideView(c), q))
            continue;
        Point3i on = p;
        Point3i hit;
        if (DepthHit(a, b, c, p, kFastReach, hit))
            on = hit;
        return LayOff(points3d, points2d, tri, on, kFastSlack, kFastSlack, out);
    }
    return false;
}

bool RadialPanel2d::find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& triangle)
{
    if (points3d == nullptr || points2d == nullptr)
        return false;
    const Point2d q = SideView(p);
    for (const Point3i& tri : tris) {
        const Point3i& a = points3d[tri.x];
        const Point3i& b = points3d[tri.y];
        const Point3i& c = points3d[tri.z];
        Point3i on = p;
        if (!DepthHit(a, b, c, p, kFullReach, on)) {
            // A triangle standing on edge to the depth line may still hold the point
            // below it: the point is tested as given.
            const int crossings = SideCrossings(q, kFallbackRayEnd, a, b, c);
            if (crossings != 1 && crossings != 2)
                continue;
            on = p;
        }
        if (!RadialMappingInsideClosed(SideView(a), SideView(b), SideView(c), SideView(on)))
            continue;
        // A point on a side shared by two triangles may be laid off just outside the
        // first: the other one takes it.
        if (!LayOff(points3d, points2d, tri, on, kRadialMappingOnSideSlack, 0.0, out))
            continue;
        triangle = tri;
        return true;
    }
    return false;
}

void RadialPanel2d::UpdateFoot(CBasicSail* sail, Point2d start)
{
    const int n1 = static_cast<int>(edge1.size());
    if (sail == nullptr || !GetFoot() || nBottom <= 0 || sail->GetSailType() == CBasicSail::Spinnaker)
        return;
    const int e = n1 + nBottom - 1;
    if (points3d == nullptr || points2d == nullptr || e >= pointCount)
        return;
    const Point2d chord = ProfileStep(points3d[e] - points3d[n1]);
    const double slope = RadialMappingAtanOf(chord.y, chord.x);
    const double phi = RadialMappingAtanOf(points2d[e].y - points2d[n1].y, points2d[e].x - points2d[n1].x);
    const double rot = slope - phi;
    points2d[n1] = start;
    const Point2d old = points2d[e];
    for (int i = 1; i < nBottom; ++i)
        points2d[n1 + i] = points2d[n1 + i - 1] + ProfileStep(points3d[n1 + i] - points3d[n1 + i - 1]).rotate(-rot);
    footShift = points2d[e] - old;
}

void RadialPanel2d::GetFootPoint(int which, Point2d& point)
{
    if (!GetFoot() || nBottom <= 0)
        return;
    if (which != 0)
        point = footShift;
    else if (points2d != nullptr && static_cast<int>(edge1.size()) < pointCount)
        point = points2d[edge1.size()];
}
