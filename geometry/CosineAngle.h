// The angle whose cosine was worked out from two vectors' lengths: rounding can carry
// the cosine a hair past 1 or -1 (the points' own cosines are not clamped below), where
// acos has no value.
#pragma once

#include <cmath>

namespace modelunits {

inline double angleOfCosine(double c) { return std::acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c)); }

} // namespace modelunits
