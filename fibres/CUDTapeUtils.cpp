// Trimming a tape band to the mold.
#include "fibres/CUDTapeUtils.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "molds/CSailMold.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool CUDTapeUtils::FindPathEnds(Point2d& s, Point2d& e, CSailMold* mold, double r, int margin)
{
    const Point2d d = e - s;
    const double length = d.norm();
    // A line without direction cannot be extended or measured along.
    if (!mold || length == 0.0)
        return false;
    const Point2d x = d * (std::trunc(mold->GetLuffLength()) / length);
    // The line the crossings are measured along: s-e itself, or extended by x when it
    // is searched with no width. s and e change only once something is found.
    Point2d from = s;
    Point2d to = e;
    std::vector<Point2d> found;
    if (r != 0.0) {
        const double q = r + 10.0;
        const Point2d right = Point2d(d.y, -d.x) / length;
        const Point2d r1 = s + right * q - x;
        const Point2d r2 = e + right * q + x;
        const Point2d l1 = s - right * q - x;
        const Point2d l2 = e - right * q + x;
        mold->EdgeIntersectsXZ(r1, r2, found);
        mold->EdgeIntersectsXZ(l1, l2, found);
        for (const Point3d& c : {mold->GetTack(), mold->GetClew(), mold->GetHeadAft(), mold->GetHeadFwd()}) {
            const Point2d corner(c.x, c.z);
            if (GeomUtil::IsPointBetween(corner, r1, r2, l1, l2))
                found.push_back(corner);
        }
    } else {
        from = s - x;
        to = e + x;
        mold->EdgeIntersectsXZ(from, to, found);
    }
    if (found.size() < 2)
        return false;
    double tmin = 1000.0;
    double tmax = -1000.0;
    for (const Point2d& p : found) {
        double t = 0.0;
        GeomUtil::FindClosestPointOnLine(from, to, p, t);
        tmin = std::min(tmin, t);
        tmax = std::max(tmax, t);
    }
    const Point2d dir = (to - from) / (to - from).norm();
    s = from + (to - from) * tmin - dir * margin;
    e = from + (to - from) * tmax + dir * margin;
    return true;
}
