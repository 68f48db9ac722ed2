// A sail point carried into a developed triangle by its barycentric weights in the
// triangle's side view (x, z): the plain mapping the benches set beside the panels' own.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

namespace sideview {

// False when the side view of triangle t (indices into the sail and flat points) does
// not hold q or has no area.
inline bool CarryInto(const Point2d& q, const Point3i& t, const Point3i* p3, const Point2d* p2, Point2d& out)
{
    const Point2d a(p3[t.x].x, p3[t.x].z);
    const Point2d e1 = Point2d(p3[t.y].x, p3[t.y].z) - a;
    const Point2d e2 = Point2d(p3[t.z].x, p3[t.z].z) - a;
    const double det = e1.perp_dot(e2);
    if (det == 0.0)
        return false;
    const double s = (q - a).perp_dot(e2) / det;
    const double u = e1.perp_dot(q - a) / det;
    if (s < 0.0 || u < 0.0 || s + u > 1.0)
        return false;
    const Point2d& A = p2[t.x];
    out = A + (p2[t.y] - A) * s + (p2[t.z] - A) * u;
    return true;
}

} // namespace sideview
