// Knockback regions and their removal from a panel's lines.
#include "cutting/panels/detail/KnockbackCutOut.h"

#include "geometry/GeomUtil.h"

#include <algorithm>

namespace knockbackcutout {

namespace {

// p moved by d away from q.
Point2d AwayFrom(Point2d p, Point2d q, double d)
{
    // Coincident points give no direction, so p then stays where it is.
    const Point2d v = p - q;
    const double len = v.norm();
    return len > 0.0 ? p + v * (d / len) : p;
}

} // namespace

std::vector<Point2d> Region(const std::vector<Point2d>& chain, Point2d r)
{
    const size_t m = chain.size();
    if (m < 2)
        return {};
    const Point2d first = chain.front();
    const Point2d last = chain.back();
    const Point2d chord = last - first;
    // The normal points away from r: r must lie strictly left of the chord to keep it.
    Point2d normal = chord.perp();
    // With first (0, 0), last (10, 0) and r (5, -4) the product is -40, so the normal is turned;
    // an r exactly on the chord turns it too.
    if (!(chord.perp_dot(r - first) > 0.0))
        normal = -normal;
    // Far enough to pass every point of the panel as seen from r.
    const double reach = 1.5 * std::max((r - first).norm(), (r - last).norm());
    // With r 50 and 80 from the ends, reach is 120: a chord of 100 has its normal stretched to
    // 120, one of 125 keeps its own length. A chain whose ends coincide has a zero normal, which
    // is left unscaled.
    const double length = normal.norm();
    if (length < reach && length > 0.0)
        normal = normal * (reach / length);
    const double push = std::max(length, reach);
    std::vector<Point2d> region;
    // Each end is carried on along its own end segment, not along the chord.
    region.push_back(AwayFrom(first, chain[1], push));
    region.insert(region.end(), chain.begin(), chain.end());
    region.push_back(AwayFrom(last, chain[m - 2], push));
    const Point2d regionFirst = region.front();
    const Point2d regionLast = region.back();
    // The far corners go in from the last end back to the first, so the outline runs round without
    // crossing itself. When neither end lies above r, the region closes straight from end to end.
    if (regionFirst.y > r.y || regionLast.y > r.y) {
        region.push_back(regionLast + normal * 2.0);
        region.push_back(regionFirst + normal * 2.0);
    }
    region.push_back(regionFirst);
    return region;
}

bool Subtract(const std::vector<Point2d>& region, const std::vector<Point2d>& perimeter, LineSet cuts,
              LineSet seams, LineSet tabs, std::vector<Panel2d::extra_line*>* extras)
{
    // An empty result returns before any line has been touched.
    const std::vector<Point2d> inside = GeomUtil::GetPolylineCutToPerimeter(region, perimeter);
    if (region.empty() || inside.empty())
        return false;
    bool changed = false;
    bool follow = true;
    for (int i = 0; i < cuts.n; ++i) {
        if (cuts.Has(i) &&
            GeomUtil::GetPolylineSimpleDifference(cuts.lines[i], cuts.counts[i], region, inside, follow)) {
            changed = true;
            // The outline may enter the cut lines just once, so later ones are trimmed without it.
            follow = false;
        }
    }
    // Changes to seams and tabs are not reported in the result.
    for (const LineSet& set : {seams, tabs})
        for (int i = 0; i < set.n; ++i)
            if (set.Has(i))
                GeomUtil::GetPolylineSimpleDifference(set.lines[i], set.counts[i], region, inside, false);
    if (extras == nullptr)
        return changed;
    for (auto it = extras->begin(); it != extras->end();) {
        GeomUtil::GetPolylineSimpleDifference((*it)->points, region, inside, false);
        if ((*it)->points.empty()) {
            // The list holds owning pointers, so the record is freed before its entry goes;
            // pointers to it kept elsewhere become invalid.
            delete *it;
            it = extras->erase(it);
        } else {
            ++it;
        }
    }
    return changed;
}

} // namespace knockbackcutout
