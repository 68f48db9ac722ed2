// The user's limits on a colour scale, shared by the result plots and their legends so
// that a plot and its legend always show the same range.
#pragma once

#include "geometry/Point2d.h"

namespace colourrange {

// range.x is the user minimum, range.y the user maximum. The maximum applies when it
// lies above the scale's minimum, the minimum when it lies inside the scale; both
// compare with the scale's minimum as it was given.
inline void ApplyUserRange(const Point2d& range, double& lo, double& hi)
{
    const double given = lo;
    if (given < range.y && range.y < hi)
        hi = range.y;
    if (given < range.x && hi > range.x)
        lo = range.x;
}

} // namespace colourrange
