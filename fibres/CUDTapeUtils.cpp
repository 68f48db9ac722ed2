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
        s = s - x;
        e = e + x;
        mold->EdgeIntersectsXZ(s, e, found);
    }
    if (found.size() < 2)
        return false;
    double tmin = 1000.0;
    double tmax = -1000.0;
    for (const Point2d& p : found) {
        double t = 0.0;
        GeomUtil::FindClosestPointOnLine(s, e, p, t);
        tmin = std::min(tmin, t);
        tmax = std::max(tmax, t);
    }
    const Point2d dir = (e - s) / (e - s).norm();
    const Point2d newStart = s + (e - s) * tmin - dir * margin;
    const Point2d newEnd = s + (e - s) * tmax + dir * margin;
    s = newStart;
    e = newEnd;
    return true;
}
