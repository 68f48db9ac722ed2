// Aligned output of the DXF cutting files: the writer ignores the caller's placement
// and stacks the panels upwards in the order written, each a fixed gap above the
// highest point written before it.
#pragma once

#include "geometry/Point2d.h"

namespace panelstack {

// The offset (model units) of the next panel: gapAbove is the point a gap above the
// highest y written so far, already in model units; a panel reaching below its own
// x axis (yRange.x, its lowest y) is raised by that much.
inline Point2d NextOffset(Point2d gapAbove, Point2d yRange)
{
    if (yRange.x < 0.0)
        gapAbove.y -= yRange.x;
    return gapAbove;
}

} // namespace panelstack
