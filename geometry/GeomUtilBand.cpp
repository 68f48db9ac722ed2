// A band of some width along a line meeting a polygon: where a tape laid along the line
// leaves a panel's outline.
#include "geometry/GeomUtil.h"

bool GeomUtil::GetIntersectionVuvi3(Point2d a, Point2d b, Point2d& out, const std::vector<Point2d>& polygon,
                                    double halfWidth)
{
    const Point2d d = b - a;
    const double length = d.norm();
    const size_t n = polygon.size();
    if (length == 0.0 || n < 2)
        return false;
    const Point2d side = d.perp() * (halfWidth / length);
    bool found = false;
    double farthest = 0.0;
    for (const Point2d& start : {a + side, a - side}) {
        for (size_t i = 0; i < n; ++i) {
            // The polygon is closed whether or not its last point repeats its first.
            const Point2d q = polygon[i];
            const Point2d e = polygon[(i + 1) % n] - q;
            const double denominator = d.perp_dot(e);
            if (denominator == 0.0)
                continue;
            const Point2d w = q - start;
            const double t = w.perp_dot(e) / denominator;
            const double u = w.perp_dot(d) / denominator;
            if (u < 0.0 || u > 1.0 || t <= 0.0)
                continue;
            if (!found || t > farthest) {
                farthest = t;
                found = true;
            }
        }
    }
    if (found)
        out = a + d * farthest;
    return found;
}
