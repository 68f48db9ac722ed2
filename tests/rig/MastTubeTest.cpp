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

namespace {

// The same line, rake and heights set by hand: a tube with no index, whose height
// queries walk the whole line from the foot.
MastTube UnindexedCopyOfTube(const MastTube& tube)
{
    MastTube plain;
    plain.points = tube.points;
    plain.rake = tube.rake;
    plain.mastHeight = tube.mastHeight;
    plain.boomHeight = tube.boomHeight;
    return plain;
}

// Heights at which the indexed tube's answer differs from the walk's: every whole unit
// within 64 of each point's place along the raked axis (the cut through a point, on
// either side of it, and past a segment's end within the crossing test's slack), a
// coarse sweep, and heights below and above the line.
std::vector<int> TubeHeightsAnsweredOtherwiseThanByTheWalk(const MastTube& tube, bool fromBoom)
{
    const MastTube plain = UnindexedCopyOfTube(tube);
    const double t = tube.RakeAngle();
    std::vector<int> heights = {-1000000, -1, 0, 1, 3000000, 9000000};
    for (int h = -20000; h < 4200000; h += 997)
        heights.push_back(h);
    for (const Point3i& p : tube.points) {
        const int w = static_cast<int>(std::lround(p.x * std::sin(t) + p.z * std::cos(t)));
        for (int d = -64; d <= 64; ++d)
            heights.push_back(w + d - (fromBoom ? tube.boomHeight : 0));
    }
    std::vector<int> wrong;
    for (int h : heights)
        if (tube.GetPointAtHeight(h, fromBoom) != plain.GetPointAtHeight(h, fromBoom))
            wrong.push_back(h);
    return wrong;
}

} // namespace

TEST(MastTubeTest, HeightQueriesFindTheCrossingTheWalkFromTheFootFinds)
{
    struct Case {
        const char* name;
        std::vector<Point3i> points;
        int rake;
        int boomHeight;
    } cases[] = {
        {"bent and raked",
         {Point3i(0, 0, 0), Point3i(1200, 0, 100003), Point3i(3100, 40, 250000), Point3i(5200, 90, 433333),
          Point3i(6100, 120, 700001), Point3i(4500, 60, 1100000), Point3i(-800, 0, 1600007), Point3i(-4000, 0, 2000000)},
         123457, 0},
        {"raked forward", {Point3i(0, 0, 0), Point3i(900, 0, 700000), Point3i(2500, 0, 1400000), Point3i(0, 0, 2000000)},
         -200003, 0},
        // Up, far back down, and up again in short steps: the first crossing from the
        // foot is not the one a search of the points' heights would find.
        {"not rising",
         {Point3i(0, 0, 0), Point3i(1000, 0, 1000000), Point3i(3000, 0, 100000), Point3i(2000, 0, 110000),
          Point3i(1000, 0, 120000), Point3i(500, 0, 130000), Point3i(0, 0, 140000), Point3i(100, 0, 140000),
          Point3i(0, 0, 2000000)},
         77777, 0},
        // A 40 m segment: the crossing test accepts a meeting 40 units past its end, on
        // the segment's line, where the next segment turns away.
        {"long segment then a kink", {Point3i(0, 0, 0), Point3i(0, 0, 4000000), Point3i(300000, 0, 4100000)}, 0, 0},
        {"long raked segment then a kink", {Point3i(0, 0, 0), Point3i(0, 0, 4000000), Point3i(-300000, 0, 4100000)},
         250000, 0},
        // Far out to the side of the axis: the cut's whole-unit ends tilt it most there.
        {"wide excursion",
         {Point3i(0, 0, 0), Point3i(900000, 0, 300000), Point3i(-900000, 0, 600000), Point3i(0, 0, 2000000)}, 313131,
         0},
        {"from the boom", {Point3i(0, 0, 0), Point3i(2000, 0, 500000), Point3i(0, 0, 1000000)}, 99999, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MastTube tube;
        tube.mastHeight = 2000000;
        tube.rake = c.rake;
        tube.boomHeight = c.boomHeight;
        tube.curveFromBoom = c.boomHeight > 0;
        tube.points = c.points;
        tube.ApplyBoomOffsetAndRake();
        for (bool fromBoom : {false, true}) {
            const std::vector<int> wrong = TubeHeightsAnsweredOtherwiseThanByTheWalk(tube, fromBoom);
            EXPECT_TRUE(wrong.empty()) << wrong.size() << " heights differ, the first " << wrong.front();
        }
    }
}

TEST(MastTubeTest, AHeightQueryAfterTheLineOrRakeIsWrittenAnswersForTheLineAsItNowIs)
{
    // Up 1 m, out 10 m to the side and back: turned by the rake, the side point rises
    // far above where it stood when the tube was made.
    const std::vector<Point3i> line = {Point3i(0, 0, 0), Point3i(1000000, 0, 100000), Point3i(0, 0, 200000),
                                       Point3i(0, 0, 2000000)};
    // 958851 in 2000000 is a rake of half a radian.
    struct Case {
        const char* name;
        int rake;
        int mastHeight;
        void (*write)(MastTube&);
    } cases[] = {
        {"a point moved", 958851, 2000000, [](MastTube& t) { t.points[2] = Point3i(0, 0, 1900000); }},
        {"a point added", 958851, 2000000,
         [](MastTube& t) { t.points.insert(t.points.begin() + 1, Point3i(0, 0, 1800000)); }},
        {"the rake set", 0, 2000000, [](MastTube& t) { t.rake = 958851; }},
        {"the mast height set", 958851, 2000000000, [](MastTube& t) { t.mastHeight = 2000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MastTube tube;
        tube.mastHeight = c.mastHeight;
        tube.rake = c.rake;
        tube.points = line;
        tube.ApplyBoomOffsetAndRake();
        c.write(tube);
        for (int h : {300000, 400000, 500000, 1000000, 1850000})
            EXPECT_EQ(tube.GetPointAtHeight(h, false), UnindexedCopyOfTube(tube).GetPointAtHeight(h, false))
                << "at " << h;
    }
}
