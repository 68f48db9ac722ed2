// Hull pick point: assignment that keeps the radius, and the sphere, cube and ray tests.
#include "geometry/SelectablePoint3i.h"

SelectablePoint3i SelectablePoint3i::operator=(const SelectablePoint3i& o)
{
    point = o.point;
    for (int i = 0; i < 4; ++i)
        flags[i] = o.flags[i];
    data1 = o.data1;
    return *this;
}

SelectablePoint3i SelectablePoint3i::operator=(const Point3i& p)
{
    point = p;
    return *this;
}

bool SelectablePoint3i::pointIntersect(const Point3i& p) const
{
    // In 64 bits and double: a radius or an offset of a few metres squares past 32 bits.
    const long long r2 = static_cast<long long>(radius) * radius;
    const double dx = static_cast<double>(static_cast<long long>(p.x) - point.x);
    const double dy = static_cast<double>(static_cast<long long>(p.y) - point.y);
    const double dz = static_cast<double>(static_cast<long long>(p.z) - point.z);
    return static_cast<double>(r2) > dx * dx + dy * dy + dz * dz;
}

bool SelectablePoint3i::cubePointIntersect(const Point3i& p) const
{
    const long long r = radius;
    auto inside = [r](int c, int centre) {
        return static_cast<long long>(centre) - r < c && c < static_cast<long long>(centre) + r;
    };
    return inside(p.x, point.x) && inside(p.y, point.y) && inside(p.z, point.z);
}

bool SelectablePoint3i::rayIntersection(const Point3d& dir, const Point3d& origin) const
{
    const Point3d v(point - origin);
    const double distance = dir.cross_prod(v).norm() / dir.norm();
    return radius > distance;
}
