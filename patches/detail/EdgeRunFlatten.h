// How a patch's run on the sail is laid flat: each segment keeps its length, turned
// into the side view about the x axis (along a luff or leech), about the z axis
// (along the foot or head), or about whichever the run's overall direction calls for.
#pragma once

#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <cmath>

namespace edgerunflatten {

enum class Variant { Vertical, AboutZ, Automatic };

// Turns the run about the x axis through its first point by atan(dy / dz) towards the
// reference point, so a luff or leech curled round a spinnaker lies in one depth.
inline void TurnToDepth(Point3i* pts, int n, const Point3i& reference)
{
    if (pts == nullptr || n < 1 || reference.z == pts[0].z)
        return;
    const Point3i first = pts[0];
    const double a = std::atan(static_cast<double>(reference.y - first.y) / (reference.z - first.z));
    const double c = std::cos(a);
    const double s = std::sin(a);
    for (int i = 0; i < n; ++i) {
        const double y = pts[i].y - first.y;
        const double z = pts[i].z - first.z;
        pts[i].y = first.y + static_cast<int>(y * c - z * s);
        pts[i].z = first.z + static_cast<int>(y * s + z * c);
    }
}

// A new array (the caller's); null for a null or empty run.
inline Point2d* Flatten(const Point3i* pts, int& n, Variant variant)
{
    if (pts == nullptr || n < 1)
        return nullptr;
    switch (variant) {
    case Variant::Vertical:
        return GeomUtil::RotateTo2D(pts, n, true);
    case Variant::AboutZ:
        return GeomUtil::RotateTo2DZ(pts, n);
    default:
        return GeomUtil::RotateTo2D(pts, n);
    }
}

} // namespace edgerunflatten
