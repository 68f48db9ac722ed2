// The fan of radial seams from one corner of a zone or panel: the corner's angle in the
// side view and where a ray from the corner meets a far edge, as a length along it.
#pragma once

#include "geometry/GeomUtil.h"
#include "geometry/Point3i.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace fanrays {

// Half the height (or width) of the short cap that marks where an edge is measured
// from.
constexpr int kCapHalf = 5;

// The unsigned angle between u and v in the side view (x, z); the cosine is taken as 0
// when either has no length.
inline double AngleXZ(const Point3i& u, const Point3i& v, bool absoluteDot)
{
    const double dot = static_cast<double>(u.x) * v.x + static_cast<double>(u.z) * v.z;
    const double norms = std::hypot(static_cast<double>(u.x), static_cast<double>(u.z)) *
                         std::hypot(static_cast<double>(v.x), static_cast<double>(v.z));
    double cosine = norms == 0.0 ? 0.0 : (absoluteDot ? std::fabs(dot) : dot) / norms;
    // Rounding can carry a parallel pair just past 1.
    cosine = std::clamp(cosine, -1.0, 1.0);
    return std::fabs(std::acos(cosine));
}

// The length along the edge from its first point to where the ray from a to b crosses
// it, the first point marked by a cap across the edge (upright for an edge running
// across, level for a side edge); negative when no part results.
inline double LengthToRay(const std::vector<Point3i>& edge, bool capUpright, const Point3i& a, const Point3i& b)
{
    if (edge.size() < 2)
        return -1.0;
    Point3i low = edge.front(), high = edge.front();
    if (capUpright) {
        low.z -= kCapHalf;
        high.z += kCapHalf;
    } else {
        low.x -= kCapHalf;
        high.x += kCapHalf;
    }
    int m = 0;
    std::unique_ptr<Point3i[]> part(
        GeomUtil::GetPointsFromPolyLine(const_cast<Point3i*>(edge.data()), static_cast<int>(edge.size()), low, high,
                                         a, b, m));
    if (part == nullptr || m <= 0)
        return -1.0;
    return GeomUtil::SumLength(part.get(), m);
}

// The angle step of a fan laid by angle: the first step grown by base to the power of
// how far (as a fraction of the fan's angle) the fan has got.
inline double SeamAngleStep(double step, double base, double exponent)
{
    return step * std::pow(base, exponent);
}

} // namespace fanrays
