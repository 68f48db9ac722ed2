// The water-surface noise grid: its size, its clock-seeded values from the platform's
// 15-bit sequence, the cosine reading and the out-of-range error.
#include "geometry/NoiseFunction.h"
#include "platform/Rand.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Builds a grid within one second of the clock, so that its seed is known.
template <class Make>
auto WithKnownSeed(Make make, unsigned& seed)
{
    for (;;) {
        const std::time_t before = std::time(nullptr);
        auto made = make();
        if (std::time(nullptr) == before) {
            seed = static_cast<unsigned>(before);
            return made;
        }
    }
}

std::string ErrorOf(const NoiseFunction& f, double x, double y)
{
    try {
        f.GetInterpolatedNoise(x, y);
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(NoiseFunctionTest, GridHoldsClockSeededValuesOfThePlatformSequence)
{
    unsigned seed = 0;
    const NoiseFunction f = WithKnownSeed([] { return NoiseFunction(0.05, 2.0, Point2d(19.0, 38.0)); }, seed);
    ASSERT_EQ(f.GetGridSize(), 20);
    ASSERT_EQ(f.GetValues().size(), 400u);
    platform::srand(seed);
    for (double v : f.GetValues())
        ASSERT_EQ(v, platform::rand() / 32767.0);
}

TEST(NoiseFunctionTest, TwoGridsOfOneSecondHoldTheSameValues)
{
    unsigned seed = 0;
    const auto pair = WithKnownSeed(
        [] { return std::make_pair(NoiseFunction(0.1, 1.0, Point2d(1, 1)), NoiseFunction(0.1, 1.0, Point2d(1, 1))); },
        seed);
    EXPECT_EQ(pair.first.GetValues(), pair.second.GetValues());
}

TEST(NoiseFunctionTest, NodesGiveAmplitudeTimesTheirValueAndMidpointsTheMean)
{
    // 20 values a side over 19 x 38: nodes one unit apart in x, two in y.
    const NoiseFunction f(0.05, 2.0, Point2d(19.0, 38.0));
    const auto& v = f.GetValues();
    EXPECT_DOUBLE_EQ(f.GetInterpolatedNoise(3.0, 8.0), 2.0 * v[3 + 20 * 4]);
    EXPECT_DOUBLE_EQ(f.GetInterpolatedNoise(0.0, 0.0), 2.0 * v[0]);
    // Half-way, the cosine weight is one half.
    EXPECT_NEAR(f.GetInterpolatedNoise(3.5, 8.0), v[3 + 20 * 4] + v[4 + 20 * 4], 1e-12);
    EXPECT_NEAR(f.GetInterpolatedNoise(3.0, 9.0), v[3 + 20 * 4] + v[3 + 20 * 5], 1e-12);
}

TEST(NoiseFunctionTest, ReadingOutsideTheGridThrowsTheVectorSubscriptError)
{
    const NoiseFunction f(0.05, 1.0, Point2d(19.0, 38.0));
    EXPECT_EQ(ErrorOf(f, 0.0, 38.0), "invalid vector<T> subscript");
    EXPECT_EQ(ErrorOf(f, 0.0, 40.0), "invalid vector<T> subscript");
    EXPECT_EQ(ErrorOf(f, 0.0, -3.0), "invalid vector<T> subscript");
    EXPECT_EQ(ErrorOf(f, std::numeric_limits<double>::quiet_NaN(), 1.0), "invalid vector<T> subscript");
    EXPECT_EQ(ErrorOf(f, 1e300, 1.0), "invalid vector<T> subscript");
    EXPECT_EQ(ErrorOf(f, 18.5, 37.0), "no error");

    // A cell size of zero makes no grid at all.
    const NoiseFunction empty(0.0, 1.0, Point2d(1.0, 1.0));
    EXPECT_EQ(empty.GetGridSize(), 0);
    EXPECT_EQ(ErrorOf(empty, 0.0, 0.0), "invalid vector<T> subscript");
}
