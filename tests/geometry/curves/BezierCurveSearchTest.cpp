// Searches and crossings of the model-unit cubic: the parameter searches with their
// stopping rules, distances straight and over a surface, and plane crossings.
#include "geometry/curves/BezierCurve.h"

#include "support/BezierTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using beziertest::Dist;
using beziertest::ScriptedSurface;
using beziertest::StraightSurface;

BezierCurve SearchCurve(Point3i p0, Point3i p1, Point3i p2, Point3i p3)
{
    BezierCurve c;
    const Point3i p[4] = {p0, p1, p2, p3};
    c.SetControlPoints(p);
    return c;
}

BezierCurve Vertical(int top) { return SearchCurve({0, 0, 0}, {0, 0, top / 3}, {0, 0, 2 * (top / 3)}, {0, 0, top}); }

// A luff-like curve: rising in z, bowing forward in x.
BezierCurve SearchLuff() { return SearchCurve({0, 0, 0}, {8000, 0, 30000}, {6000, 0, 70000}, {1000, 0, 100000}); }

TEST(BezierCurveSearchTest, FindtAtZAtAnEndHeightAnswersWithoutEvaluating)
{
    // Integer points written directly: the double copies are still zero, so any
    // evaluation would see a curve at the origin.
    BezierCurve c;
    c.GetControlPoint(0) = Point3i(0, 0, 100);
    c.GetControlPoint(3) = Point3i(0, 0, 900);
    EXPECT_EQ(c.FindtAtZ(100), 0.0);
    EXPECT_EQ(c.FindtAtZ(900), 1.0);
}

TEST(BezierCurveSearchTest, FindtAtZHitsTheRoundedHeight)
{
    BezierCurve c = SearchLuff();
    for (int z : {1, 12345, 50000, 99000}) {
        const double t = c.FindtAtZ(z);
        EXPECT_EQ(c.Evaluate(t).z, z) << z;
    }
}

TEST(BezierCurveSearchTest, FindtAtZFirstStepIsNotClampedToTheCurve)
{
    // z = 1000(1 - (1 - t)^3): flat at the top, so the heights at 0.999 and 1.049
    // round alike and the unclamped first secant estimate is the answer.
    BezierCurve c = SearchCurve({0, 0, 0}, {0, 0, 1000}, {0, 0, 1000}, {0, 0, 1000});
    EXPECT_DOUBLE_EQ(c.FindtAtZ(999), 0.999 + 0.05);
}

TEST(BezierCurveSearchTest, FindtAtXFindsTheParameterOnFallingAndRisingCurves)
{
    BezierCurve rising = SearchCurve({0, 0, 0}, {300, 0, 500}, {700, 0, 200}, {1000, 0, 900});
    BezierCurve falling = SearchCurve({1000, 0, 0}, {700, 0, 500}, {300, 0, 200}, {0, 0, 900});
    for (int x : {1, 250, 500, 999}) {
        EXPECT_EQ(rising.Evaluate(rising.FindtAtX(x)).x, x) << x;
        EXPECT_EQ(falling.Evaluate(falling.FindtAtX(x)).x, x) << x;
    }
    EXPECT_EQ(falling.FindtAtX(1000), 0.0);
    EXPECT_EQ(falling.FindtAtX(0), 1.0);
}

TEST(BezierCurveSearchTest, FindtAtXEndsWhenTheTargetLiesBeyondTheCurve)
{
    BezierCurve c = SearchCurve({0, 0, 0}, {300, 0, 0}, {600, 0, 0}, {900, 0, 0});
    EXPECT_NEAR(c.FindtAtX(5000), 1.0, 1e-12);
    EXPECT_NEAR(c.FindtAtX(-5000), 0.0, 1e-12);
}

TEST(BezierCurveSearchTest, FindtAtChoosesTheAxisTheCurveRunsAlong)
{
    BezierCurve c = SearchLuff();
    const Point3i p = c.Evaluate(0.3);
    EXPECT_EQ(c.Evaluate(c.FindtAt(p)).z, p.z);
    BezierCurve flat = SearchCurve({0, 0, 0}, {3000, 0, 900}, {6000, 0, 100}, {9000, 0, 1000});
    const Point3i q = flat.Evaluate(0.6);
    EXPECT_EQ(flat.Evaluate(flat.FindtAt(q)).x, q.x);
}

TEST(BezierCurveSearchTest, SearchOnXMeetsIntegralTargetsAndStopsNextToOthers)
{
    BezierCurve c = SearchCurve({100, 0, 0}, {400, 0, 300}, {700, 0, 600}, {1000, 0, 900});
    EXPECT_EQ(c.SearchOnX(550).x, 550);
    EXPECT_EQ(c.SearchOnX(100.000005), Point3i(100, 0, 0));
    EXPECT_EQ(c.SearchOnX(5000.0), Point3i(1000, 0, 900));
    EXPECT_EQ(c.SearchOnX(-5000.0), Point3i(100, 0, 0));
    const int x = c.SearchOnX(550.5).x;
    EXPECT_TRUE(x == 550 || x == 551) << x;
}

TEST(BezierCurveSearchTest, FindtAtLengthBisectsOnTheChordLength)
{
    BezierCurve c = SearchCurve({0, 0, 0}, {100000, 0, 0}, {200000, 0, 0}, {300000, 0, 0});
    EXPECT_EQ(c.FindtAtLength(300000), 1.0);
    EXPECT_NEAR(c.FindtAtLength(150000), 0.5, 1e-5);
    const double t0 = c.FindtAtLength(0);
    EXPECT_LT(t0, 1e-5);
    EXPECT_LE(c.LengthQuick(t0), 1.0);
    BezierCurve luff = SearchLuff();
    const double t = luff.FindtAtLength(40000);
    EXPECT_NEAR(luff.LengthQuick(t), 40000.0, 1.0);
}

TEST(BezierCurveSearchTest, StraightDistanceWalksFromTheStart)
{
    BezierCurve c = Vertical(90000);
    EXPECT_EQ(c.FindPointDistance(Point3i(0, 0, 0), 0), Point3i(0, 0, 0));
    const Point3i p = c.FindPointDistance(Point3i(0, 0, 0), 25000);
    EXPECT_NEAR(p.z, 25000, 1);
    BezierCurve luff = SearchLuff();
    const Point3i q = luff.FindPointDistance(Point3i(0, 0, 0), 40000);
    EXPECT_NEAR(Dist(q, Point3i(0, 0, 0)), 40000.0, 1.0);
}

TEST(BezierCurveSearchTest, SurfaceDistanceFindsThePointWithinFiveUnits)
{
    StraightSurface surface;
    BezierCurve c = Vertical(100000);
    Point3i out;
    double t = -1.0;
    const int error = c.FindPointDistance(&surface, Point3i(0, 0, 100000), 30000, out, t);
    EXPECT_LE(std::abs(error), 5);
    EXPECT_NEAR(out.z, 70000, 5);
    EXPECT_EQ(surface.lastCount, 0);
    EXPECT_EQ(surface.lastPower, 1.0);
}

TEST(BezierCurveSearchTest, SurfaceSearchesStopAtTheirIterationLimits)
{
    // Lengths that swing far either side of the target keep t jumping between the
    // ends, so only the step limits end the searches: 20 geodesics for the distance
    // search, 10 rounds of two for the equal-distance point.
    BezierCurve c = Vertical(100000);
    Point3i out;
    double t = 0.0;
    std::vector<int> swing;
    for (int i = 0; i < 40; ++i)
        swing.push_back(i % 2 == 0 ? 1000000 : 0);
    ScriptedSurface alternating(swing);
    c.FindPointDistance(&alternating, Point3i(0, 0, 0), 500000, out, t);
    EXPECT_EQ(alternating.calls, 20u);

    std::vector<int> equiSwing;
    for (int i = 0; i < 40; ++i)
        equiSwing.push_back((i / 2) % 2 == (i % 2) ? 1000000 : 0);
    ScriptedSurface equi(equiSwing);
    c.FindEquiPoint(&equi, Point3i(0, 0, 0), Point3i(0, 0, 100000), out, t);
    EXPECT_EQ(equi.calls, 20u);
}

TEST(BezierCurveSearchTest, EquiPointBetweenSymmetricPointsIsTheMiddle)
{
    StraightSurface surface;
    BezierCurve c = Vertical(100000);
    Point3i out;
    double t = -1.0;
    const int difference = c.FindEquiPoint(&surface, Point3i(20000, 0, 0), Point3i(20000, 0, 100000), out, t);
    EXPECT_EQ(difference, 0);
    EXPECT_EQ(out, Point3i(0, 0, 50000));
    EXPECT_EQ(t, 0.5);
    EXPECT_EQ(surface.calls, 2);
}

TEST(BezierCurveSearchTest, ASurfaceWithoutPatchesHasNoGeodesicAndMeasuresNothing)
{
    SailSurface empty;
    int n = 7;
    EXPECT_EQ(empty.ComputeGeodesic(Point3i(0, 0, 0), Point3i(0, 0, 100), n, 1.0), nullptr);
    EXPECT_EQ(n, 0);
    BezierCurve c = Vertical(100000);
    Point3i out;
    double t = 0.0;
    EXPECT_EQ(c.FindPointDistance(&empty, Point3i(0, 0, 0), 30000, out, t), -30000);
}

TEST(BezierCurveSearchTest, PlaneThroughTheStartGivesTheStart)
{
    BezierCurve c = SearchLuff();
    Point3i out;
    double t = -1.0;
    ASSERT_TRUE(c.PlaneIntersectPoint(Point3i(0, 0, 0), Point3d(0.0, 0.0, 1.0), out, t));
    EXPECT_EQ(out, Point3i(0, 0, 0));
    EXPECT_EQ(t, 0.0);
    ASSERT_TRUE(c.PlaneIntersectPoint(Point3i(0, 0, 100000), Point3i(0, 0, 1), out, t));
    EXPECT_EQ(t, 1.0);
}

TEST(BezierCurveSearchTest, PlaneCrossingLiesOnTheCurveAtItsParameter)
{
    BezierCurve c = SearchLuff();
    Point3i out;
    double t = -1.0;
    ASSERT_TRUE(c.PlaneIntersectPoint(Point3i(0, 0, 41234), Point3d(0.0, 0.0, 1.0), out, t));
    EXPECT_NEAR(out.z, 41234, 2);
    // The crossing lies on the curve; t is the middle of the last bisection piece,
    // which ends once the piece is straight to within a unit.
    EXPECT_LE(Dist(c.Evaluate(c.FindtAtZ(out.z)), out), 3.0);
    EXPECT_NEAR(c.Evaluate(t).z, out.z, 1000);
    // A tilted plane through the same point.
    ASSERT_TRUE(c.PlaneIntersectPoint(Point3i(0, 0, 41234), Point3d(0.2, 0.0, 1.0), out, t));
    EXPECT_NEAR(0.2 * out.x + (out.z - 41234), 0.0, 3.0);
}

TEST(BezierCurveSearchTest, PlaneMissingTheChordMissesEvenWhereTheCurveBulgesThrough)
{
    // The chord runs along z at x = 0; the curve bows out to x = 6000. The plane
    // x = 3000 cuts the curve twice but never its chord.
    BezierCurve c = SearchCurve({0, 0, 0}, {8000, 0, 30000}, {8000, 0, 70000}, {0, 0, 100000});
    Point3i out;
    double t = 0.0;
    EXPECT_FALSE(c.PlaneIntersectPoint(Point3i(3000, 0, 0), Point3d(1.0, 0.0, 0.0), out, t));
    EXPECT_FALSE(c.PlaneIntersectPoint(Point3i(3000, 0, 0), Point3i(1, 0, 0), out));
}

TEST(BezierCurveSearchTest, SegmentCutsAlongItsLineInTheSideView)
{
    BezierCurve c = SearchLuff();
    Point3i out;
    // A short horizontal segment far aft of the curve still cuts it at its height.
    ASSERT_TRUE(c.SegmentIntersectPoint(Point3i(50000, 0, 60000), Point3i(60000, 0, 60000), out));
    EXPECT_NEAR(out.z, 60000, 2);
    EXPECT_LE(Dist(c.Evaluate(c.FindtAtZ(out.z)), out), 4.0);
}

} // namespace
