// The model-unit rounding: half up through floor(v + 0.5) with saturation, checked
// against that formula itself at the halves, the int limits and beyond, and over a
// sweep of values of every magnitude.
#include "geometry/ModelRounding.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace {

int ByFloor(double v) { return modelunits::saturateToInt(std::floor(v + 0.5)); }

TEST(ModelRounding, RoundHalfUpIsFloorOfVPlusAHalfSaturated)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                            -0.5000000000000001, 1e-300, -1e-300, 2147483646.5, 2147483646.4999998,
                            2147483647.0, 2147483647.5, -2147483648.0, -2147483648.5, -2147483648.6,
                            -2147483647.5, -2147483647.6, 4503599627370495.5, -4503599627370497.0, 1e19, -1e19,
                            DBL_MAX, -DBL_MAX, inf, -inf, std::nan("")};
    for (double v : cases)
        EXPECT_EQ(modelunits::roundHalfUp(v), ByFloor(v)) << v;
    EXPECT_EQ(modelunits::roundHalfUp(-2.5), -2);
    EXPECT_EQ(modelunits::roundHalfUp(2.5), 3);
    EXPECT_EQ(modelunits::roundHalfUp(3e9), INT_MAX);
    EXPECT_EQ(modelunits::roundHalfUp(-3e9), INT_MIN);
    EXPECT_EQ(modelunits::roundHalfUp(std::nan("")), 0);

    // Every magnitude from 1e-3 to 1e12, both signs, on and beside the halves.
    for (double m = 1e-3; m < 1e12; m *= 1.0137) {
        for (double v : {m, -m, std::floor(m) + 0.5, -std::floor(m) - 0.5, std::nextafter(std::floor(m) + 0.5, 0.0),
                         std::nextafter(-std::floor(m) - 0.5, 0.0)})
            ASSERT_EQ(modelunits::roundHalfUp(v), ByFloor(v)) << v;
    }
}

} // namespace
