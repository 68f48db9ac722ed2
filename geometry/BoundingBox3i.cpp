// Model-unit box: bounds, containment, overlap and growth.
#include "geometry/BoundingBox3i.h"

#include <algorithm>

// Keeps a box as its min and max corners, seeded from the first point of a list and then only
// widened by the others. The XZ tests apply the same inclusive comparisons with y left out, so
// they can accept what the full tests refuse.
BoundingBox3i::BoundingBox3i(const Point3i* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return;
    min = max = pts[0];
    ExpandTo(pts + 1, n - 1);
}

bool BoundingBox3i::PointInside(const Point3i& p) const
{
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && min.z <= p.z && p.z <= max.z;
}

bool BoundingBox3i::PointInsideXZ(const Point3i& p) const
{
    return min.x <= p.x && p.x <= max.x && min.z <= p.z && p.z <= max.z;
}

bool BoundingBox3i::BoxOverlap(const BoundingBox3i& o) const
{
    return o.max.x >= min.x && max.x >= o.min.x && o.max.y >= min.y && max.y >= o.min.y &&
           o.max.z >= min.z && max.z >= o.min.z;
}

bool BoundingBox3i::BoxOverlapXZ(const BoundingBox3i& o) const
{
    // Boxes apart only in y, say 0 to 1 and 5 to 6, still overlap here.
    return o.max.x >= min.x && max.x >= o.min.x && o.max.z >= min.z && max.z >= o.min.z;
}

void BoundingBox3i::ExpandTo(const Point3i& p)
{
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    min.z = std::min(min.z, p.z);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
    max.z = std::max(max.z, p.z);
}

void BoundingBox3i::ExpandTo(const Point3i* pts, int n)
{
    if (pts == nullptr)
        return;
    for (int i = 0; i < n; ++i)
        ExpandTo(pts[i]);
}

void BoundingBox3i::Pad(int d)
{
    // With d = -6 a side from 0 to 10 becomes 6 to 4, after which PointInside refuses every point.
    min = min - Point3i(d, d, d);
    max = max + Point3i(d, d, d);
}
