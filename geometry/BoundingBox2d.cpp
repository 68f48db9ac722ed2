// Plane box of doubles: bounds, containment, overlap and growth.
#include "geometry/BoundingBox2d.h"

#include <algorithm>

// Keeps a plane box as its min and max corners. The list constructor seeds both from the first
// point and then grows over the rest, so the origin enters only if the points reach it.
BoundingBox2d::BoundingBox2d(const Point2d* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return;
    min = max = pts[0];
    ExpandTo(pts + 1, n - 1);
}

bool BoundingBox2d::PointInside(const Point2d& p) const
{
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

bool BoundingBox2d::BoxOverlap(const BoundingBox2d& o) const
{
    return o.max.x >= min.x && max.x >= o.min.x && o.max.y >= min.y && max.y >= o.min.y;
}

void BoundingBox2d::ExpandTo(const Point2d& p)
{
    min = Point2d::min(min, p);
    max = Point2d::max(max, p);
}

void BoundingBox2d::ExpandTo(const Point2d* pts, int n)
{
    if (pts == nullptr)
        return;
    for (int i = 0; i < n; ++i)
        ExpandTo(pts[i]);
}

void BoundingBox2d::Pad(int d)
{
    // A negative d shrinks the box, and past half its width min passes max and no point tests
    // inside.
    const double pad = d;
    min = min - Point2d(pad, pad);
    max = max + Point2d(pad, pad);
}
