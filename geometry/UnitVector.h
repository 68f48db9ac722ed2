// A direction of length one, or the zero vector for a zero one: flat-panel and patch
// constructions take a degenerate edge to give no offset rather than NaN.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

namespace unitvector {

inline Point2d Unit(const Point2d& v)
{
    const double len = v.norm();
    return len > 0.0 ? v / len : Point2d(0.0, 0.0);
}

inline Point3d Unit(const Point3d& v)
{
    const double len = v.norm();
    return len > 0.0 ? v / len : Point3d(0.0, 0.0, 0.0);
}

} // namespace unitvector
