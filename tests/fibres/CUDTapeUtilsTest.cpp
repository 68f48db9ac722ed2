// Tape bands trimmed to the mold, and the spread of a group's paths across it.
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeUtils.h"

#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cmath>

namespace udtape_utils_test {

using testsupport::TestMold;

TEST(CUDTapeUtilsTest, BandEndsWhereItMeetsTheMold)
{
    TestMold mold(400000, 900000, 100000);
    const double leechAtHalf = mold.GetLeechAt(0.5).x;

    // A line through the middle ends on the luff and the leech, moved out by the margin.
    Point2d s(100000, 450000);
    Point2d e(200000, 450000);
    ASSERT_TRUE(CUDTapeUtils::FindPathEnds(s, e, &mold, 0, 500));
    EXPECT_NEAR(s.x, -500, 1);
    EXPECT_NEAR(e.x, leechAtHalf + 500, 1);

    // Below the foot nothing is met, with or without a width: the ends stay where they
    // were, so that a caller laying from them goes no farther off the mold.
    for (double r : {0.0, 2540.0}) {
        Point2d below(100000, -100000);
        Point2d belowEnd(200000, -100000);
        EXPECT_FALSE(CUDTapeUtils::FindPathEnds(below, belowEnd, &mold, r, 500)) << r;
        EXPECT_EQ(below, Point2d(100000, -100000)) << r;
        EXPECT_EQ(belowEnd, Point2d(200000, -100000)) << r;
    }

    // A band pointing out through the clew ends at the clew: the edge crossings of its
    // side lines lie behind it.
    Point2d in(390000, 10000);
    Point2d out(410000, -10000);
    ASSERT_TRUE(CUDTapeUtils::FindPathEnds(in, out, &mold, 2540, 0));
    EXPECT_NEAR(out.x, 400000, 1);
    EXPECT_NEAR(out.y, 0, 1);

    // A line without direction finds nothing and stays.
    Point2d same(100000, 100000);
    Point2d sameEnd(100000, 100000);
    EXPECT_FALSE(CUDTapeUtils::FindPathEnds(same, sameEnd, &mold, 2540, 0));
    EXPECT_EQ(same, sameEnd);
}

TEST(CUDTapeUtilsTest, RadialEndsFollowTheOutlineOfAPatch)
{
    TestMold mold(400000, 900000, 100000);
    CUDTapeGroup group;
    EXPECT_NEAR(group.FindRadialEndPoint(Point2d(100000, 450000), Point2d(150000, 450000), 0, &mold).x,
                mold.GetLeechAt(0.5).x, 1);
    // Where the line meets nothing, the end comes back as given.
    EXPECT_EQ(group.FindRadialEndPoint(Point2d(100000, -100000), Point2d(150000, -100000), 0, &mold),
              Point2d(150000, -100000));

    group.SetStyle(UDTAPE_RADIAL_PATCH);
    group.GetOutline().UpdateOutlineEllipse(&mold, Point2d(100000, 400000), Point2d(200000, 500000));
    EXPECT_NEAR(group.FindRadialEndPoint(Point2d(120000, 450000), Point2d(150000, 450000), 0, &mold).x, 200000, 1);
}

TEST(CUDTapeUtilsTest, SpreadAndWeightPlaceThePaths)
{
    const struct {
        double spread;
        double weight;
        int i;
        double expected;
    } cases[] = {
        {1, 1, 1, 0.25},
        {1, 1, 2, 0.5},
        {2, 1, 2, 0.25},                          // crowded toward the start
        {-2, 1, 2, 0.75},                         // and toward the end
        {1, 2, 1, 0.5 * std::pow(0.5, 2)},        // toward the middle
        {1, -2, 1, 0.5 * (1 - std::pow(0.5, 2))}, // toward the sides
        {1, 2, 3, 0.5 + 0.5 * (1 - std::pow(0.5, 2))},
        {1, -2, 3, 0.5 + 0.5 * std::pow(0.5, 2)},
        {1, 3, 4, 1.0},
    };
    for (const auto& c : cases) {
        CUDTapeGroup g;
        g.SetNumPaths(5);
        g.SetSpread(c.spread);
        g.SetWeight(c.weight);
        EXPECT_NEAR(g.GetPathSpreadParam(c.i), c.expected, 1e-12) << c.spread << " " << c.weight << " " << c.i;
    }
    CUDTapeGroup single;
    single.SetNumPaths(1);
    EXPECT_EQ(single.GetPathSpreadParam(0), 0.0);
}

} // namespace udtape_utils_test
