// Plane box: bounds of point lists, containment, overlap and segment tests.
#include "geometry/Box2d.h"

#include <algorithm>

namespace {

// Side of p relative to the directed line a->b with no tolerance: 1 left, -1 right,
// 0 on the line or at either end.
int SideOfLine(const Point2d& p, const Point2d& a, const Point2d& b)
{
    if (p == b || p == a)
        return 0;
    // Cross product of b - a with p - a: for a = (0, 0), b = (1, 0) and p = (0, 1) it is 1, so p
    // lies left.
    const double v = (p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x);
    if (v > 0.0)
        return 1;
    if (v < 0.0)
        return -1;
    return 0;
}

} // namespace

Box2d::Box2d(double left, double bottom, double right, double top)
    : left(left), bottom(bottom), right(right), top(top)
{
}

Box2d::Box2d(const Point3d* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return;
    // The edges start at the first point because their zero defaults would pull the origin into
    // the bounds.
    left = right = pts[0].x;
    bottom = top = pts[0].z;
    for (int i = 1; i < n; ++i) {
        left = std::min(left, pts[i].x);
        right = std::max(right, pts[i].x);
        bottom = std::min(bottom, pts[i].z);
        top = std::max(top, pts[i].z);
    }
}

Box2d::Box2d(const Point2d* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return;
    left = right = pts[0].x;
    bottom = top = pts[0].y;
    for (int i = 1; i < n; ++i) {
        left = std::min(left, pts[i].x);
        right = std::max(right, pts[i].x);
        bottom = std::min(bottom, pts[i].y);
        top = std::max(top, pts[i].y);
    }
}

Box2d::Box2d(const Point3d& a, const Point3d& b, const Point3d& c)
{
    const Point3d pts[3] = {a, b, c};
    *this = Box2d(pts, 3);
}

Box2d::Box2d(const Point2d& a, const Point2d& b, const Point2d& c)
{
    const Point2d pts[3] = {a, b, c};
    *this = Box2d(pts, 3);
}

// The corners must be named rightly, as each edge looks only at its own two: bl.x = tl.x = 5 with
// br.x = tr.x = 0 gives left 5 and right 0, a box that holds no point.
Box2d::Box2d(const Point3d& bl, const Point3d& br, const Point3d& tl, const Point3d& tr)
    : left(std::min(bl.x, tl.x)), bottom(std::min(bl.z, br.z)), right(std::max(br.x, tr.x)),
      top(std::max(tl.z, tr.z))
{
}

bool Box2d::PointInside(const Point2d& p) const
{
    return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
}

bool Box2d::PointInside(const Point3d& p) const
{
    return left <= p.x && p.x <= right && bottom <= p.z && p.z <= top;
}

bool Box2d::SegmentIntersect(const Point3d& a, const Point3d& b) const
{
    // The corner test below sees an endless line, so segments wholly beyond one side must go
    // first: for the box 0 to 1, the segment (2, 2) to (3, 3) lies on a line through two corners
    // yet never reaches it.
    if ((a.x > right && b.x > right) || (a.x < left && b.x < left) || (a.z > top && b.z > top) ||
        (a.z < bottom && b.z < bottom))
        return false;
    if (PointInside(a) || PointInside(b))
        return true;
    // The line through the ends separates the corners exactly when it crosses the box.
    const Point2d A = ToPoint2dXZ(a);
    const Point2d B = ToPoint2dXZ(b);
    const int s0 = SideOfLine(Point2d(left, bottom), A, B);
    const int s1 = SideOfLine(Point2d(right, bottom), A, B);
    const int s2 = SideOfLine(Point2d(left, top), A, B);
    const int s3 = SideOfLine(Point2d(right, top), A, B);
    // A line that only touches a corner counts as meeting the box: from (-1, 1) to (1, -1) past
    // the box 0 to 1, the bottom left corner gives 0 and the others 1.
    return !(s0 == s1 && s1 == s2 && s2 == s3);
}

bool Box2d::OverlapTest(const Box2d& o) const
{
    return right >= o.left && o.right >= left && top >= o.bottom && o.top >= bottom;
}

Box2d Box2d::operator*(const Box2d& o) const
{
    // A default box is not neutral here: joined with (2, 3, 5, 7) it gives (0, 0, 5, 7). The
    // result's id is -1, whatever the operands hold.
    return Box2d(std::min(left, o.left), std::min(bottom, o.bottom), std::max(right, o.right),
                 std::max(top, o.top));
}
