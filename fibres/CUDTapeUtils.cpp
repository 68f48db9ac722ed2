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

namespace {
// Edge samples the laying box is taken from, along each of luff, leech and foot.
constexpr int kLayingBoxSamples = 32;
} // namespace

CUDTapeUtils::LayingBox CUDTapeUtils::MoldLayingBox(CSailMold* mold, double halfWidth)
{
    LayingBox box;
    if (!mold)
        return box;
    std::vector<Point3d> outline = {mold->GetTack(), mold->GetClew(), mold->GetHeadAft(), mold->GetHeadFwd()};
    for (int i = 0; i <= kLayingBoxSamples; ++i) {
        const double t = static_cast<double>(i) / kLayingBoxSamples;
        outline.push_back(mold->GetLuffAt(t));
        outline.push_back(mold->GetLeechAt(t));
        outline.push_back(mold->GetFootAt(t));
    }
    box.lo = Point2d(outline.front().x, outline.front().z);
    box.hi = box.lo;
    for (const Point3d& p : outline) {
        // A mold whose edges answer no number bounds nothing.
        if (!std::isfinite(p.x) || !std::isfinite(p.z))
            return LayingBox();
        box.lo = Point2d(std::min(box.lo.x, p.x), std::min(box.lo.y, p.z));
        box.hi = Point2d(std::max(box.hi.x, p.x), std::max(box.hi.y, p.z));
    }
    const double room = std::max(box.hi.x - box.lo.x, box.hi.y - box.lo.y) / 4.0 + std::fabs(halfWidth);
    box.lo = box.lo - Point2d(room, room);
    box.hi = box.hi + Point2d(room, room);
    box.bounded = true;
    return box;
}

bool CUDTapeUtils::LayingBox::Clip(Point2d& s, Point2d& e) const
{
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(e.x) || !std::isfinite(e.y))
        return false;
    if (!bounded)
        return true;
    // The part of s + t (e - s), 0 <= t <= 1, between each pair of the box's sides.
    double t0 = 0.0;
    double t1 = 1.0;
    const Point2d d = e - s;
    const double from[2] = {s.x, s.y};
    const double step[2] = {d.x, d.y};
    const double low[2] = {lo.x, lo.y};
    const double high[2] = {hi.x, hi.y};
    for (int k = 0; k < 2; ++k) {
        if (step[k] == 0.0) {
            if (from[k] < low[k] || from[k] > high[k])
                return false;
            continue;
        }
        double a = (low[k] - from[k]) / step[k];
        double b = (high[k] - from[k]) / step[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1)
        return false;
    // An end inside is kept as it is, not recomputed from the other.
    const Point2d start = t0 > 0.0 ? s + d * t0 : s;
    if (t1 < 1.0)
        e = s + d * t1;
    s = start;
    return true;
}
