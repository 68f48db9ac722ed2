// Angles as reports show them. What is stored keeps its own range; only the text a
// person reads is brought into one.
#pragma once

#include <cmath>

namespace modelunits {

// An angle in degrees in (-180, 180]: a twist kept as 354.38 reads -5.62.
inline double halfTurnDegrees(double degrees)
{
    const double a = std::fmod(degrees, 360.0);
    if (a > 180.0)
        return a - 360.0;
    if (a <= -180.0)
        return a + 360.0;
    return a;
}

} // namespace modelunits
