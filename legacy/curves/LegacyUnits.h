// The older design program's units and markers. Its literals are kept as that program
// wrote them, not the full-precision or model-unit forms of geometry/ModelRounding.h,
// because the stored designs were computed with them.
#pragma once

#include <climits>

namespace legacyunits {

// Model units (1e-5 m) per inch, the legacy length unit.
inline constexpr double kModelUnitsPerInch = 2540.0000025908002;
// Degrees per radian: stored angles are degrees, computed ones radians.
inline constexpr double kDegreesPerRadian = 57.29577951308;
inline constexpr double kQuarterTurn = 1.5707963267949;
inline constexpr double kFullTurn = 6.2831853071796;
// A size or value that is not set, tested by exact comparison.
inline constexpr double kNotSet = 1e-7;
// Coordinates at or beyond this magnitude are invalid; guarded measures answer with it.
inline constexpr double kInvalidCoordinate = 3.3e38;

inline bool IsSet(double v) { return v != kNotSet; }

// Toward zero, as the older program's conversion did: a value that is not finite or
// lies outside the int range gives INT_MIN (its "indefinite" integer), never undefined
// behaviour. Every double-to-int step of the legacy model goes through here.
inline int TruncateToInt(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace legacyunits
