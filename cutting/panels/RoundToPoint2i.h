// The seam editor's rounding of a pixel offset: each coordinate to the nearest whole
// pixel, halves upwards, (-2.5, 2.5) becoming (-2, 3).
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point2i.h"

inline Point2i RoundToPoint2i(double x, double y)
{
    return Point2i(modelunits::roundHalfUp(x), modelunits::roundHalfUp(y));
}
