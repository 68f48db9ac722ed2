// The crossing of a girth line, carried on, with the straight leech through the battens.
#include "sail/detail/StraightLeech.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"

namespace straightleech {

bool Cross(std::span<const Point3i> leech, Point3i p1, Point3i p2, Point3i& out)
{
    // Far enough to reach any leech of a sail from any girth end.
    constexpr double kReach = 1000000.0;
    const Point3i far(Point3d(p2) + (Point3d(p2) - Point3d(p1)).normal() * kReach);
    for (size_t i = 0; i + 1 < leech.size(); ++i) {
        const Point3i& q0 = leech[i];
        const Point3i& q1 = leech[i + 1];
        if (!(q0.z < p2.z && p2.z < q1.z))
            continue;
        const Point3d n = (Point3d(q1) - Point3d(q0)).normal().cross_prod(Point3d(0.0, 1.0, 0.0)).normal();
        Point3i hit;
        if (GeomUtil::LinePlaneIntersect(p1, far, q0, n, hit)) {
            out = hit;
            return true;
        }
    }
    return false;
}

} // namespace straightleech
