// The model-unit rounding: half up through floor(v + 0.5) with saturation, checked
// against that formula itself at the halves, the int limits and beyond, and over a
// sweep of values of every magnitude.
#include "geometry/ModelRounding.h"
#include "geometry/CosineAngle.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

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

// Inside the int range the helpers give exactly what the plain casts they replaced
// gave: floor(v + 0.5) cast to int, and the cast toward zero.
TEST(ModelRounding, InsideTheIntRangeTheHelpersEqualThePlainCasts)
{
    long checked = 0;
    for (double m = 1e-6; m < 2.1e9; m *= 1.0021) {
        for (double v : {m, -m, std::floor(m) + 0.5, -std::floor(m) - 0.5, std::nextafter(std::floor(m) + 0.5, 0.0),
                         std::nextafter(-std::floor(m) - 0.5, 0.0), std::nextafter(m, 1e300)}) {
            ASSERT_EQ(modelunits::roundHalfUp(v), static_cast<int>(std::floor(v + 0.5))) << v;
            ASSERT_EQ(modelunits::truncate(v), static_cast<int>(v)) << v;
            ++checked;
        }
    }
    for (int i = -1000000; i <= 1000000; ++i) {
        const double v = i * 0.0005;
        ASSERT_EQ(modelunits::roundHalfUp(v), static_cast<int>(std::floor(v + 0.5))) << v;
        ASSERT_EQ(modelunits::truncate(v), static_cast<int>(v)) << v;
        ++checked;
    }
    EXPECT_GT(checked, 2000000);
}

// The angles built from the kernel's pi are the literals stored shapes were computed
// with, to the last bit.
TEST(ModelRounding, AnglesFromTheKernelPiAreTheStoredLiterals)
{
    static_assert(modelunits::kTwoPi == 2 * modelunits::kPi);
    static_assert(modelunits::kHalfPi == modelunits::kPi / 2);
    static_assert(modelunits::kDegree == 0.017453292519943278);
    static_assert(modelunits::kPi / 4 == 0.7853981633974475);
    static_assert(modelunits::kPi / 7 == 0.44879895051282714);
    static_assert(modelunits::kPi / 10 == 0.314159265358979);
    static_assert(modelunits::kPi / 16 == 0.19634954084936188);
    static_assert(5 * modelunits::kDegree == 0.08726646259971639);
    static_assert(70 * modelunits::kDegree == 1.2217304763960295);
    SUCCEED();
}

// Opposite vectors' cosine comes out a hair below -1 (the points do not clamp it), and a
// vector with itself a hair above 1 in integers; both still have an angle.
TEST(ModelRounding, AngleOfACosineRoundedPastOneIsTheStraightAngle)
{
    const double below = Point3d(1, 1, 1).scalar_prod_angle(Point3d(-1, -1, -1));
    ASSERT_LT(below, -1.0);
    EXPECT_EQ(modelunits::angleOfCosine(below), std::acos(-1.0));
    const double above = Point3i(1, 1, 1).scalar_prod_angle(Point3i(1, 1, 1));
    ASSERT_GT(above, 1.0);
    EXPECT_EQ(modelunits::angleOfCosine(above), 0.0);
    EXPECT_EQ(modelunits::angleOfCosine(0.5), std::acos(0.5));
    EXPECT_TRUE(std::isnan(modelunits::angleOfCosine(std::nan(""))));
}

} // namespace
