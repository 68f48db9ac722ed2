// The two rules by which doubles return to integer model units (1e-5 m): round half
// up, floor(v + 0.5), and truncation toward zero. Which one an operation uses is part
// of its contract. Values beyond the int range saturate instead of wrapping, so an
// out-of-range result is never undefined.
#pragma once

#include <climits>
#include <cmath>
#include <numbers>

namespace modelunits {

inline int saturateToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(v);
}

// floor(v + 0.5): 2.5 becomes 3, -2.5 becomes -2.
inline int roundHalfUp(double v)
{
    const double w = v + 0.5;
    if (w > -2147483648.0 && w < 2147483647.0) {
        const int i = static_cast<int>(w);
        return i - (w < i ? 1 : 0);
    }
    return saturateToInt(std::floor(w));
}

// A whole number held in 64 bits, saturated to the int range: exactly what
// roundHalfUp gives for the same number as a double, with no conversion.
inline int clampToInt(long long v) { return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v)); }

// Toward zero: -2.7 becomes -2.
inline int truncate(double v) { return saturateToInt(v); }

// The value 2*pi to the precision stored shapes were computed with; angles are
// brought into [0, 2*pi) with it, not with the full-precision constant.
inline constexpr double kTwoPi = 6.28318530717958;
// pi/2 as the offsets to the side use it.
inline constexpr double kHalfPi = 1.570796326794895;
inline constexpr double kPi = 3.14159265358979;
// The full-precision pi of the wires' cross-section formulas (area, stiffness, mass per
// metre): their stored results were computed with it, not with kPi.
inline constexpr double kFullPi = std::numbers::pi;
// One degree in radians from that pi: every stored chain, edge curve and sail angle was
// turned with it.
inline constexpr double kDegree = kPi / 180;
// One radian in degrees from the same pi, for angles shown and reported in degrees.
inline constexpr double kDegreesPerRadian = 180 / kPi;

} // namespace modelunits
