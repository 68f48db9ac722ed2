// Mast tubes: the lift below the boom, thinning, rake, the point at a height, and the
// secant search the rig's solvers share.
#include "rig/MastTube.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(MastTubeTest, ThinsRakesAndAnswersBelowAndAboveTheLine)
{
    MastTube tube;
    tube.mastHeight = 1000000;
    tube.points = {Point3i(0, 0, 0), Point3i(0, 0, 5), Point3i(0, 0, 500000), Point3i(0, 0, 1000000)};
    tube.ApplyBoomOffsetAndRake();
    ASSERT_EQ(tube.points.size(), 3u); // the point 5 units up is dropped
    EXPECT_EQ(tube.points[2], Point3i(0, 0, 1000000)); // no rake: not turned
    EXPECT_EQ(tube.GetPointAtHeight(-10, false), Point3i(0, 0, 0));
    EXPECT_EQ(tube.GetPointAtHeight(2000000, false), Point3i(0, 0, 1000000));

    MastTube raked;
    raked.mastHeight = 1000000;
    raked.rake = 100000;
    raked.points = {Point3i(0, 0, 0), Point3i(0, 0, 1000000)};
    raked.ApplyBoomOffsetAndRake();
    EXPECT_EQ(raked.points[0], Point3i(0, 0, 0)); // the foot is never turned
    EXPECT_EQ(raked.points[1].x, 100000);
    // From the boom, the height is measured above the boom height.
    raked.boomHeight = 50000;
    EXPECT_EQ(raked.GetPointAtHeight(0, true), raked.GetPointAtHeight(50000, false));
}

TEST(MastTubeTest, ABoomBasedLineIsLiftedAndFilledDownToTheFoot)
{
    MastTube tube;
    tube.mastHeight = 1040000;
    tube.boomHeight = 40000;
    tube.curveFromBoom = true;
    tube.points = {Point3i(0, 0, 0), Point3i(10000, 0, 500000), Point3i(0, 0, 1000000)};
    tube.ApplyBoomOffsetAndRake();
    EXPECT_EQ(tube.points.front(), Point3i(0, 0, 0));
    EXPECT_EQ(tube.points.back().z, 1040000);
    // The straight piece from the foot up to the boom has the first segment's slope
    // (10000 in 500000), so the line is shifted 800 aft.
    EXPECT_EQ(tube.GetPointAtHeight(0, true), Point3i(800, 0, 40000));
}

TEST(MastTubeTest, SecantSearchReportsTheBestResidualAndLeavesTheLastTrial)
{
    std::vector<double> trials;
    auto residual = [&](double x) {
        trials.push_back(x);
        return x * x - 2.0e6; // root near 1414.2
    };
    const double best = SecantResidualSearch(1000.0, residual, 10.0, 20);
    EXPECT_LE(std::fabs(best), 10.0);
    EXPECT_EQ(trials[1], 1010.0); // the second trial is 1.01 x the start
    EXPECT_NEAR(trials.back(), std::sqrt(2.0e6), 0.01);
    // A start already within tolerance still evaluates the second trial.
    trials.clear();
    SecantResidualSearch(std::sqrt(2.0e6), residual, 10.0, 20);
    ASSERT_GE(trials.size(), 2u);
    EXPECT_EQ(trials[1], 1.01 * std::sqrt(2.0e6));
    // A start at or below zero steps by 100 x the tolerance.
    trials.clear();
    SecantResidualSearch(0.0, [&](double x) { trials.push_back(x); return x - 50.0; }, 10.0, 20);
    EXPECT_EQ(trials[1], 1000.0);
}

TEST(MastTubeTest, AFlatOrSinglePointStartIsNotShiftedToTheBoom)
{
    // The first two points share a height: no slope to continue, so no shift (and no
    // division by zero); one point alone is left as it is.
    struct Case {
        std::vector<Point3i> points;
    } cases[] = {
        {{Point3i(0, 0, 0), Point3i(5000, 0, 0), Point3i(0, 0, 1000000)}},
        {{Point3i(0, 0, 0)}},
        {{}},
    };
    for (const Case& c : cases) {
        MastTube tube;
        tube.mastHeight = 1040000;
        tube.boomHeight = 40000;
        tube.curveFromBoom = true;
        tube.points = c.points;
        tube.ApplyBoomOffsetAndRake();
        EXPECT_EQ(tube.points, c.points);
    }
}

#include "geometry/curves/CEditableCurve.h"
#include "geometry/Point2d.h"

TEST(MastTubeTest, OnEqualSampleCountsTheMeanFollowsTheSecondCurveAndTheMediumBendTheMaximum)
{
    Point2d tall[] = {Point2d(0.0, 0.0), Point2d(500000.0, 20000.0), Point2d(1000000.0, 0.0)};
    Point2d short_[] = {Point2d(0.0, 0.0), Point2d(400000.0, 10000.0), Point2d(800000.0, 0.0)};
    CEditableCurve a(tall, 3);
    CEditableCurve b(short_, 3);
    const std::vector<Point3i> mean = GetMastMidBendPoints(&a, &b, nullptr);
    ASSERT_FALSE(mean.empty());
    EXPECT_EQ(mean.back().z, 800000); // the second curve's heights
    const std::vector<Point3i> medium = GetMediumBendPoints(&a, &b);
    ASSERT_FALSE(medium.empty());
    EXPECT_EQ(medium.back().z, 1000000); // the maximum-bend curve's heights
    for (const Point3i& p : medium)
        EXPECT_EQ(p.y, 0);
}

TEST(MastTubeTest, TubesSampleEachCubicAtTwentiethsAndTheMeanAtTenths)
{
    Point2d foreAft[] = {Point2d(0.0, 0.0), Point2d(1000000.0, 30000.0)};
    Point2d lateral[] = {Point2d(0.0, 0.0), Point2d(1000000.0, 0.0)};
    CEditableCurve a(foreAft, 2);
    CEditableCurve l(lateral, 2);
    MastTube tube;
    tube.mastHeight = 1000000;
    tube.BuildFromCurves(&a, &l, 0, 0.05);
    EXPECT_FALSE(tube.dirty);
    EXPECT_EQ(tube.points.size(), 21u); // one cubic: 1 + 1 / 0.05 samples
    EXPECT_EQ(GetMastMidBendPoints(&a, &a, &l).size(), 11u);
}
