// Where a UD-tape group's paths lie: the spread of paths across the group and their
// ends on the mold or outline.
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeUtils.h"

#include <cmath>

double CUDTapeGroup::GetPathSpreadParam(int i) const
{
    if (numPaths < 2)
        return 0.0;
    const double u = static_cast<double>(i) / (numPaths - 1);
    double r = spread > 0.0 ? std::pow(u, spread) : 1.0 - std::pow(1.0 - u, -spread);
    if (r == 0.5)
        return r;
    const double w = std::fabs(weight);
    if (r < 0.5) {
        const double q = 2.0 * r;
        return weight < 0.0 ? 0.5 * (1.0 - std::pow(1.0 - q, w)) : 0.5 * std::pow(q, w);
    }
    const double q = 2.0 * (r - 0.5);
    return weight > 0.0 ? 0.5 + 0.5 * (1.0 - std::pow(1.0 - q, w)) : 0.5 + 0.5 * std::pow(q, w);
}

Point2d CUDTapeGroup::FindRadialEndPoint(Point2d start, Point2d end, int halfWidth, CSailMold* mold) const
{
    if (style == UDTAPE_RADIAL_PATCH)
        outline.FindPathEnds(start, end, halfWidth, 0.0);
    else
        CUDTapeUtils::FindPathEnds(start, end, mold, halfWidth, 0);
    return end;
}
