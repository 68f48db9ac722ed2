// The flat panels place sail points in their developed triangles by the same plane
// coordinates: one definition, so the picture, cross and radial panels agree on which
// triangle holds a point.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

namespace trianglecoords {

// (s, t) with p = a + s (b - a) + t (c - a); false for a triangle without area.
inline bool Barycentric(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p, double& s, double& t)
{
    const Point2d e1 = b - a;
    const Point2d e2 = c - a;
    const double det = e1.perp_dot(e2);
    if (det == 0.0)
        return false;
    const Point2d d = p - a;
    s = d.perp_dot(e2) / det;
    t = e1.perp_dot(d) / det;
    return true;
}

// A sail point seen from the side, x forward and z up: the view in which a developed
// strip's triangles are searched.
inline Point2d SideView(const Point3i& p) { return Point2d(p.x, p.z); }

} // namespace trianglecoords
