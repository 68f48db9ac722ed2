// Boom end, vang and sheet points.
#include "rig/BoomFittings.h"

#include "geometry/ModelRounding.h"

#include <cmath>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {
constexpr double kDegrees = modelunits::kPi / 180.0;
} // namespace

// With both angles 0 the end lies at boom.x + length, level with the underside. A positive
// vertAngle raises it, because v is its negative, and a positive angle swings it towards positive
// y.
Point3i BoomFittings::End() const
{
    const Point3i g(boom.x, boom.y, boom.z + mastBase);
    const double v = -vertAngle * kDegrees;
    const double h = -angle * kDegrees;
    const double dx = length;
    const double dz = -depth;
    const int x1 = truncate(dx * std::cos(v) + dz * std::sin(v));
    const int z1 = truncate(-dx * std::sin(v) + dz * std::cos(v));
    return g + Point3i(truncate(x1 * std::cos(h)), truncate(-x1 * std::sin(h)), z1);
}

Point3i BoomFittings::AlongBoom(bool rotated, double distance) const
{
    // The depth comes off before any turning, so it stays a vertical drop here, whereas End turns
    // it together with the length.
    const Point3i s(boom.x, boom.y, boom.z + mastBase - depth);
    Point3i e = s + Point3i(length, 0, 0);
    if (rotated) {
        const double v = -vertAngle * kDegrees;
        const double h = -angle * kDegrees;
        const int x1 = truncate(length * std::cos(v));
        const int z1 = truncate(-length * std::sin(v));
        e = s + Point3i(truncate(x1 * std::cos(h)), truncate(-x1 * std::sin(h)), z1);
    }
    if (e == s)
        return s;
    return s + (e - s).normal() * distance;
}

Point3i BoomFittings::SheetHull(double sheetOffset, const Point3d& hullOffset) const
{
    const Point3i p = AlongBoom(false, sheetOffset);
    // With p.z at 1000, a hull offset z of 250 gives 750.
    return Point3i(p.x + roundHalfUp(hullOffset.x), p.y + roundHalfUp(hullOffset.y), p.z - roundHalfUp(hullOffset.z));
}
