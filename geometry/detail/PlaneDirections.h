// The plane direction arithmetic the point kinds share: the polar angle of a
// direction and the side direction of an offset at right angles to a line.
#pragma once

#include "geometry/ModelRounding.h"

#include <cmath>

namespace planedirections {

// The angle of (a, b) from the a axis, brought into [0, 2*pi) with the stored 2*pi.
inline double PolarAngle(double a, double b)
{
    double angle = std::atan2(b, a);
    if (angle < 0.0)
        angle += modelunits::kTwoPi;
    return angle;
}

// The unit of (du, dv) turned a quarter to the right, through the cosine and sine of
// the stored pi/2 (not exactly 0 and -1): the side offsets of stored shapes were made
// with them.
inline void QuarterTurnRight(double du, double dv, double& ru, double& rv)
{
    const double len = std::sqrt(du * du + dv * dv);
    const double ux = du / len;
    const double uv = dv / len;
    const double c = std::cos(-modelunits::kHalfPi);
    const double s = std::sin(-modelunits::kHalfPi);
    ru = c * ux - s * uv;
    rv = s * ux + c * uv;
}

} // namespace planedirections
