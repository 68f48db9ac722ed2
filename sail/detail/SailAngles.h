// Angles of the sail's corner constructions that several of its files take alike.
#pragma once

#include <cmath>

namespace sailangles {

inline double Sq(double v) { return v * v; }

// atan(rise / run), as the stored corners took it (a zero run gives a right angle);
// no line at all lies flat.
inline double SlopeAngle(double rise, double run)
{
    if (run == 0.0 && rise == 0.0)
        return 0.0;
    return std::atan(rise / run);
}

} // namespace sailangles
