// The picture panel's mappings between the sail and its developed triangles, and its
// alignment.
#include "cutting/panels/ImagePanel2d.h"

#include "cutting/panels/detail/TriangleCoords.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"

#include <cmath>

namespace {

// The depth line through a sail point reaches this far each way (10 m) to find the
// triangle's plane.
constexpr double kDepthReach = 1000000.0;
// Compared with a dot product against a vector 2,000,000 units long, so only a unit normal whose
// depth part is at most 5e-15 counts as parallel.
constexpr double kParallel = 1e-8;
// A fraction of that same length: the plane may be met up to 200 units beyond the far end of the
// line.
constexpr double kEndSlack = 1e-4;

using trianglecoords::Barycentric;

using trianglecoords::SideView;

// The angle at corner between the directions to p and to m, by the cosine rule; 0 when
// a side has no length.
double AngleBetween(const Point3d& corner, const Point3d& p, const Point3d& m)
{
    const double toP = (p - corner).norm();
    const double toM = (m - corner).norm();
    if (toP == 0.0 || toM == 0.0)
        return 0.0;
    const double across = (p - m).norm();
    // Sides of 3 and 4 with 5 across give (9 + 16 - 25) / 24 = 0, a right angle.
    const double cosine = (toP * toP + toM * toM - across * across) / (2.0 * toP * toM);
    // Rounding can carry the cosine just past 1 or -1, where acos would give NaN. The result lies
    // between 0 and pi and has no sign, so the caller must choose which way to turn.
    return std::acos(std::max(-1.0, std::min(1.0, cosine)));
}

} // namespace

ImagePanel2d::ImagePanel2d() = default;

ImagePanel2d::ImagePanel2d(Point3i* points, int count, Point3i* tris, int ntris)
    : CrossPanel2d(points, count, tris, ntris)
{
}

ImagePanel2d::~ImagePanel2d() = default;

bool ImagePanel2d::find3d_from_2d_triangle(Point2d p, Point3i& out, Point3i& triangle)
{
    if (tris3d == nullptr || points2d == nullptr)
        return false;
    for (int k = 0; k < numTris; ++k) {
        const Point3i& tri = tris3d[k];
        const Point2d a = points2d[tri.x];
        const Point2d b = points2d[tri.y];
        const Point2d c = points2d[tri.z];
        Point2d outline[4] = {a, b, c, a};
        if (GeomUtil::PointInPerimeter(outline, 4, p) == -1)
            continue;
        double s = 0.0;
        double t = 0.0;
        if (!Barycentric(a, b, c, p, s, t))
            continue;
        const Point3d A(points3d[tri.x]);
        const Point3d B(points3d[tri.y]);
        const Point3d C(points3d[tri.z]);
        // The flat and sail triangles share their indices, so the same s and t serve both: s = 0.5
        // with t = 0 lands midway between A and B.
        out = Point3i(A + (B - A) * s + (C - A) * t);
        triangle = tri;
        return true;
    }
    return false;
}

bool ImagePanel2d::find2d_from_3d_triangle(Point3i p, Point2d& out, double tolerance)
{
    if (tris3d == nullptr || points2d == nullptr)
        return false;
    const Point3i* found = nullptr;
    Point3d onPlane;
    for (int k = 0; k < numTris && found == nullptr; ++k) {
        const Point3i& tri = tris3d[k];
        const Point3d A(points3d[tri.x]);
        const Point3d B(points3d[tri.y]);
        const Point3d C(points3d[tri.z]);
        double s = 0.0;
        double t = 0.0;
        // A point exactly on the A-B or A-C side of the view is not taken by this triangle, while
        // one on B-C is.
        if (!Barycentric(SideView(points3d[tri.x]), SideView(points3d[tri.y]), SideView(points3d[tri.z]),
                         SideView(p), s, t) ||
            !(s > 0.0 && t > 0.0 && s + t <= 1.0))
            continue;
        const Point3d n = (B - A).cross_prod(C - A).normal();
        // The line runs along y alone, so x and z stay those of p; u = 0.5 is p's own depth.
        const Point3d from(p.x, p.y + kDepthReach, p.z);
        const Point3d dir(0.0, -2.0 * kDepthReach, 0.0);
        const double denominator = n.dot(dir);
        if (!(std::fabs(denominator) > kParallel))
            continue;
        const double u = n.dot(A - from) / denominator;
        if (!((u >= 0.0 && u <= 1.0) || std::fabs(u - 1.0) <= kEndSlack))
            continue;
        onPlane = Point3d(Point3i(from + dir * u));
        found = &tri;
    }
    if (found == nullptr)
        return false;

    const Point3d P = onPlane;
    const Point3d A(points3d[found->x]);
    const Point3d C(points3d[found->z]);
    const Point3d M = (A + C) * 0.5;
    const double alphaA = AngleBetween(A, P, M);
    const double alphaC = AngleBetween(C, P, M);
    const Point2d a = points2d[found->x];
    const Point2d b = points2d[found->y];
    const Point2d c = points2d[found->z];
    const Point2d m = (a + c) / 2.0;

    // In the triangle A, C, P the larger angle faces the longer side, so the corner chosen is also
    // the one nearer to P. Equal angles go to C.
    Point2d corner = c;
    double angle = alphaC;
    double distance = (P - C).norm();
    if (std::fabs(alphaA) > std::fabs(alphaC)) {
        corner = a;
        angle = alphaA;
        distance = (P - A).norm();
        // AngleBetween gives no sign, so the first turn is picked by whether the flat triangle is
        // obtuse at this corner; the opposite turn is tried further down if this one misses.
        if ((b - a).dot(c - a) < 0.0)
            angle = -angle;
    } else if ((b - c).dot(a - c) < 0.0) {
        angle = -angle;
    }
    const Point2d towardsMiddle = m - corner;
    const Point2d unit = towardsMiddle.norm() == 0.0 ? towardsMiddle : towardsMiddle / towardsMiddle.norm();
    // The direction of the flat side a-c is turned by the sail angle and followed for the sail
    // distance, which keeps the point as far from the corner as it is on the sail.
    out = corner + unit.rotate(angle) * distance;
    double s = 0.0;
    double t = 0.0;
    if (Barycentric(a, b, c, out, s, t) && s > -tolerance && t > -tolerance && s + t <= 1.0 + tolerance)
        return true;
    const Point2d other = corner + unit.rotate(-angle) * distance;
    if (GeomUtil::TriangleInsideTest(a, b, c, other, tolerance)) {
        out = other;
        return true;
    }
    return false;
}

bool ImagePanel2d::find2d_from_3d_left_simple(Point3i p, Point2d& out)
{
    if (pointCount < 2 || points2d == nullptr)
        return false;
    // With 10 points the left chord joins point 0 to point 5, the first of each half; the right
    // chord below joins 4 to 9, the last of each.
    const int top = pointCount / 2;
    const Point3i& S = points3d[0];
    const Point3i& E = points3d[top];
    if ((p.x == S.x && p.z == S.z) || (p.x == E.x && p.z == E.z) || E.z == S.z)
        return false;
    const Point2d chord = SideView(E) - SideView(S);
    // A point on the chord itself gives 0 and is refused; the right-hand map asks for the opposite
    // sign.
    if (!(chord.perp_dot(SideView(p) - SideView(S)) > 0.0))
        return false;
    // The cast keeps this from being an integer division. With S.z = 0, E.z = 1000 and p.z = 250,
    // f is 0.25 and the result lies a quarter of the way along the flat chord; the sideways
    // distance is dropped.
    const double f = static_cast<double>(p.z - S.z) / (E.z - S.z);
    if (f < 0.0 || f > 1.0)
        return false;
    out = points2d[0] * (1.0 - f) + points2d[top] * f;
    return true;
}

bool ImagePanel2d::find2d_from_3d_right_simple(Point3i p, Point2d& out)
{
    if (pointCount < 2 || points2d == nullptr)
        return false;
    const int bottom = pointCount / 2 - 1;
    const int top = pointCount - 1;
    const Point3i& S = points3d[bottom];
    const Point3i& E = points3d[top];
    if ((p.x == S.x && p.z == S.z) || (p.x == E.x && p.z == E.z) || E.z == S.z)
        return false;
    const Point2d chord = SideView(E) - SideView(S);
    if (!(chord.perp_dot(SideView(p) - SideView(S)) < 0.0))
        return false;
    const double f = static_cast<double>(p.z - S.z) / (E.z - S.z);
    if (f < 0.0 || f > 1.0)
        return false;
    out = points2d[bottom] * (1.0 - f) + points2d[top] * f;
    return true;
}

void ImagePanel2d::Align()
{
    if (pointCount < 2 || points2d == nullptr)
        return;
    const Point2d chord = points2d[pointCount / 2 - 1] - points2d[0];
    // The atan of the ratio stays within a quarter turn, so a chord pointing towards -x is
    // levelled but keeps pointing that way: (-100, -100) turns by 45 degrees, not 225.
    const double theta = chord.x == 0.0 ? 0.0 : std::atan(chord.y / chord.x);
    for (int i = 0; i < pointCount; ++i)
        points2d[i] = points2d[i].rotate(-theta);
    // The edge lines are separate arrays and must turn by the same angle to stay on the points.
    for (int i = 0; left2d != nullptr && i < numLeft; ++i)
        left2d[i] = left2d[i].rotate(-theta);
    for (int i = 0; right2d != nullptr && i < numRight; ++i)
        right2d[i] = right2d[i].rotate(-theta);
}

Point2d ImagePanel2d::GetCentre2d()
{
    if (pointCount < 2 || points2d == nullptr)
        return Point2d(0.0, 0.0);
    const int half = pointCount / 2;
    return (points2d[0] + points2d[half - 1] + points2d[half] + points2d[pointCount - 1]) / 4.0;
}

Point3d ImagePanel2d::get_triangle_normal(Point3i triangle)
{
    const auto inside = [this](int i) { return i >= 0 && i < pointCount; };
    if (points3d == nullptr || !inside(triangle.x) || !inside(triangle.y) || !inside(triangle.z))
        return Point3d(0.0, 0.0, 0.0);
    const Point3d origin(points3d[triangle.x]);
    // The z side comes first in the product, so this normal points opposite to the one worked out
    // in find2d_from_3d_triangle.
    const Point3d normal = (Point3d(points3d[triangle.z]) - origin).cross_prod(Point3d(points3d[triangle.y]) - origin);
    // A triangle without area has no direction to give.
    return normal.norm() == 0.0 ? normal : normal.normal();
}
