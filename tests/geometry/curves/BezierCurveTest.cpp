// The model-unit cubic: sample counts, the freshness of its double copies, the integer
// rules of its constructions, subdivision, length and its dump.
#include "geometry/curves/BezierCurve.h"

#include "support/BezierTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using beziertest::Captured;
using testsupport::AsVector;

// Builds a curve through SetControlPoints, which fills the integer points and refreshes the double
// copies that single-point Evaluate and TangentAt read. The tests rely on this starting state:
// some then write through GetControlPoint, which touches the integers alone, to tell a stale copy
// from a refreshed one. Expected values are worked out by hand, from single-point evaluation or
// from a second curve built here.
BezierCurve Curve(Point3i p0, Point3i p1, Point3i p2, Point3i p3)
{
    BezierCurve c;
    const Point3i p[4] = {p0, p1, p2, p3};
    c.SetControlPoints(p);
    return c;
}

// An arch in the x-z plane.
BezierCurve Arch() { return Curve({0, 0, 0}, {30000, 5000, 10000}, {30000, 5000, 90000}, {0, 0, 100000}); }

TEST(BezierCurveTest, DefaultCurveIsZeroEverywhereAndHasNoLength)
{
    BezierCurve c;
    EXPECT_EQ(c.Evaluate(0.37), Point3i(0, 0, 0));
    EXPECT_EQ(c.TangentAt(0.5), Point3i(0, 0, 0));
    EXPECT_EQ(c.Length(), 0.0);
    EXPECT_EQ(c.Length(0.5), 0.0);
}

TEST(BezierCurveTest, SampleCountRoundsHalfUpWithAtLeastTwoAndEndsAtT1)
{
    BezierCurve c = Arch();
    struct Case {
        double t0, t1, step;
        std::vector<double> params;
    };
    const std::vector<Case> cases = {
        {0.0, 0.03, 0.05, {0.0, 0.03}},
        {0.0, 0.02, 0.05, {0.0, 0.02}},
        // 3.33 steps round to 3: the sample at 0.9 gives way to the point at 1.
        {0.0, 1.0, 0.3, {0.0, 0.3, 0.6, 1.0}},
        // 2.5 steps round up to 3: the last interval is shorter than a step.
        {0.0, 1.0, 0.4, {0.0, 0.4, 0.8, 1.0}},
        {0.2, 0.7, 0.25, {0.2, 0.45, 0.7}},
        // A range of no length still gives its end, not a zero point.
        {0.3, 0.3, 0.05, {0.3, 0.3}},
    };
    for (const Case& k : cases) {
        // The sampled Evaluate hands back a new array that the caller must free, hence the array
        // form of unique_ptr.
        std::unique_ptr<Point3i[]> pts(c.Evaluate(k.t0, k.t1, k.step));
        std::vector<Point3i> expected;
        // Expected points come from single-point evaluation at the listed parameters, so exact
        // equality also shows that both forms of Evaluate agree.
        for (double t : k.params)
            expected.push_back(c.Evaluate(t));
        EXPECT_EQ(BezierCurve::SampleCount(k.t0, k.t1, k.step), static_cast<int>(expected.size()));
        EXPECT_EQ(AsVector(pts, static_cast<int>(expected.size())), expected)
            << k.t0 << ".." << k.t1 << " / " << k.step;
    }
}

// Neither 0.05 nor 0.01 is exact in binary, so a running sum need not arrive at 1. The last sample
// therefore has to be taken at t1 itself, at index 20 for 1/0.05 and index 100 for 1/0.01.
TEST(BezierCurveTest, TwentyAdditionsOfAStepStillEndExactlyOnTheLastControlPoint)
{
    BezierCurve c = Curve({1, 2, 3}, {50001, 20000, 7}, {80000, -3, 60000}, {99999, 7, 100001});
    std::unique_ptr<Point3i[]> pts(c.Evaluate(0.0, 1.0, 0.05));
    EXPECT_EQ(pts[0], Point3i(1, 2, 3));
    EXPECT_EQ(pts[20], Point3i(99999, 7, 100001));
    pts.reset(c.Evaluate(0.0, 1.0, 0.01));
    EXPECT_EQ(pts[100], Point3i(99999, 7, 100001));
}

TEST(BezierCurveTest, ReversedOrEmptyStepRangesGiveTheTwoEnds)
{
    BezierCurve c = Arch();
    for (double step : {0.0, -0.1}) {
        std::unique_ptr<Point3i[]> pts(c.Evaluate(0.0, 1.0, step));
        EXPECT_EQ(AsVector(pts, 2), (std::vector<Point3i>{c.Evaluate(0.0), c.Evaluate(1.0)}));
    }
    // A reversed range keeps the caller's order: the point at 0.8 comes first, then the one at
    // 0.2.
    std::unique_ptr<Point3i[]> pts(c.Evaluate(0.8, 0.2, 0.05));
    EXPECT_EQ(AsVector(pts, 2), (std::vector<Point3i>{c.Evaluate(0.8), c.Evaluate(0.2)}));
    // NaN compares false with everything, so a plain "step <= 0" check would let it through; it
    // must still count as two samples.
    for (double step : {0.0, -0.1, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(BezierCurve::SampleCount(0.0, 1.0, step), 2);
    EXPECT_EQ(BezierCurve::SampleCount(0.8, 0.2, 0.05), 2);
    // About 1e300 steps do not fit an int, so the count stops at INT_MAX. Only the count is
    // requested here, not an array of that size.
    EXPECT_EQ(BezierCurve::SampleCount(0.0, 1.0, 1e-300), INT_MAX);
}

// The operations that change only the integer points leave single-point evaluation on
// the old curve until something refreshes the copies; a sampled Evaluate does.
// Each coordinate of a point is its Bernstein sum rounded half up, floor(v + 0.5), held
// to the int range: halves on both sides of zero, and sums at and beyond the range's
// ends, in every coordinate.
TEST(BezierCurveTest, PointsRoundEachCoordinateHalfUpWithinTheIntRange)
{
    // The pointer to member lets one formula serve x, y and z.
    auto expected = [](const Point3i (&p)[4], double t, int Point3i::*c) {
        const double u = 1.0 - t;
        const double v = u * u * u * (p[0].*c) + 3.0 * u * u * t * (p[1].*c) + 3.0 * u * t * t * (p[2].*c) +
                         t * t * t * (p[3].*c);
        const double w = std::floor(v + 0.5);
        // The limits are compared while the value is still a double, because converting an
        // out-of-range double to int is undefined.
        return w >= INT_MAX ? INT_MAX : (w <= INT_MIN ? INT_MIN : static_cast<int>(w));
    };
    // The first two nets have a single nonzero end, which puts exact halves at t = 0.5. With P3 =
    // (4, -4, 12) the sums are 0.5, -0.5 and 1.5, which round to 1, 0 and 2.
    const Point3i nets[][4] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {4, -4, 12}},
        {{-4, 4, -12}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{INT_MAX, INT_MIN, INT_MAX}, {INT_MAX, INT_MIN, INT_MIN}, {INT_MAX, INT_MIN, INT_MAX}, {INT_MAX, INT_MIN, 0}},
        {{INT_MIN, INT_MAX, 7}, {INT_MAX, INT_MAX, -7}, {INT_MIN, INT_MIN, 5}, {INT_MAX, INT_MIN, -5}},
        {{2147483000, -2147483000, 1}, {2147483647, -2147483647, 3}, {2147483600, -2147483600, 5}, {3, -3, 7}},
        {{1, -1, 0}, {2, -2, 1}, {3, -3, 2}, {5, -5, 3}},
    };
    for (size_t n = 0; n < std::size(nets); ++n) {
        const auto& net = nets[n];
        const BezierCurve c = Curve(net[0], net[1], net[2], net[3]);
        // Sixty-fourths are exact in binary, and so is 1 - t. Each Bernstein term is then a
        // multiple of 2^-18 no larger than 2^31, which a double holds exactly, so the reference
        // has no rounding of its own before the floor.
        for (int k = 0; k <= 64; ++k) {
            const double t = k / 64.0;
            const Point3i q = c.Evaluate(t);
            EXPECT_EQ(q, Point3i(expected(net, t, &Point3i::x), expected(net, t, &Point3i::y),
                                 expected(net, t, &Point3i::z)))
                << "net " << n << " at " << t;
        }
    }
}

TEST(BezierCurveTest, IntegerOnlyOperationsLeaveTheDoubleCopiesStale)
{
    struct Case {
        const char* name;
        void (*change)(BezierCurve&);
    };
    const Case cases[] = {
        {"reverse", [](BezierCurve& c) { c.reverse(); }},
        {"straighten", [](BezierCurve& c) { c.straighten(); }},
        {"GetControlPoint", [](BezierCurve& c) { c.GetControlPoint(1) = Point3i(-40000, 0, 0); }},
    };
    for (const Case& k : cases) {
        BezierCurve c = Arch();
        // Both values are taken before the change, while the integer points and the double copies
        // still agree.
        const Point3i before = c.Evaluate(0.25);
        const Point3i tangentBefore = c.TangentAt(0.25);
        k.change(c);
        EXPECT_EQ(c.Evaluate(0.25), before) << k.name;
        EXPECT_EQ(c.TangentAt(0.25), tangentBefore) << k.name;
        // Called for its side effect of refreshing the copies; the samples themselves are not
        // checked.
        std::unique_ptr<Point3i[]> pts(c.Evaluate(0.0, 1.0, 0.05));
        // Each change must really move the point at 0.25, or this check proves nothing. For
        // reverse, x stays 16875 by symmetry while z goes from 18438 to 81563.
        EXPECT_NE(c.Evaluate(0.25), before) << k.name << " after a sampled Evaluate";
    }
}

TEST(BezierCurveTest, ReverseIsSeenBySampledEvaluationAtOnce)
{
    BezierCurve c = Arch();
    std::unique_ptr<Point3i[]> forward(c.Evaluate(0.0, 1.0, 0.05));
    c.reverse();
    std::unique_ptr<Point3i[]> backward(c.Evaluate(0.0, 1.0, 0.05));
    // Accumulated steps are not exact mirrors of each other (0.95 is not 1 - 0.05), so
    // a sample may round the other way.
    EXPECT_EQ(backward[0], forward[20]);
    EXPECT_EQ(backward[20], forward[0]);
    // If each coordinate rounds the other way by one unit, the distance is sqrt(3), about 1.73,
    // which 1.8 just admits.
    for (int i = 0; i < 21; ++i)
        EXPECT_LE(beziertest::Dist(backward[i], forward[20 - i]), 1.8) << i;
}

// Each case produces the same four points by a different route and is compared with a curve built
// directly. The reference midpoint is (500, 0, 1500), so copies left at zero would show.
TEST(BezierCurveTest, SettersConstructionsAndSplitRefreshTheDoubleCopies)
{
    const Point3i moved[4] = {{0, 0, 0}, {0, 0, 1000}, {1000, 0, 2000}, {1000, 0, 3000}};
    struct Case {
        const char* name;
        BezierCurve (*make)(const Point3i*);
    };
    const Case cases[] = {
        {"SetControlPoint",
         [](const Point3i* p) {
             BezierCurve c = Curve(p[0], p[1], p[2], {0, 0, 0});
             // Puts a wrong value in the integer point alone, so the setter that follows has to
             // replace it as well as refresh the copies.
             c.GetControlPoint(3) = Point3i(5, 5, 5);
             c.SetControlPoint(3, p[3]);
             return c;
         }},
        {"SetControlPoints(int*)",
         [](const Point3i* p) {
             BezierCurve c;
             const int v[12] = {p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z,
                                p[2].x, p[2].y, p[2].z, p[3].x, p[3].y, p[3].z};
             c.SetControlPoints(v);
             return c;
         }},
        {"copy from pointer",
         [](const Point3i* p) {
             // Only the integer points of the source are written and its double copies stay zero.
             // The constructor must therefore rebuild the copies from the integers rather than
             // take over the source's.
             BezierCurve source;
             for (int i = 0; i < 4; ++i)
                 source.GetControlPoint(i) = p[i];
             return BezierCurve(&source);
         }},
        {"Split halves",
         [](const Point3i* p) {
             BezierCurve whole = Curve(p[0], p[1], p[2], p[3]);
             BezierCurve left;
             BezierCurve right;
             // At 1.0 the left part is the whole curve, so it can be compared with the reference.
             whole.Split(left, right, 1.0);
             return left;
         }},
    };
    const BezierCurve reference = Curve(moved[0], moved[1], moved[2], moved[3]);
    for (const Case& k : cases) {
        BezierCurve c = k.make(moved);
        EXPECT_EQ(c.Evaluate(0.5), reference.Evaluate(0.5)) << k.name;
    }
    BezierCurve line;
    line.MakeStraightLine({0, 0, 0}, {0, 0, 3000});
    EXPECT_EQ(line.Evaluate(0.5), Point3i(0, 0, 1500));
    BezierCurve tangents;
    tangents.ControlFromTangents(Point3i(0, 0, 0), Point3i(0, 0, 3000), Point3i(0, 0, 3000), Point3i(0, 0, 3000));
    EXPECT_EQ(tangents.Evaluate(0.5), Point3i(0, 0, 1500));
}

// A third of each tangent from its end, truncated; ends and tangents at the edges of
// the int range give inner points at those edges, not wrapped round.
TEST(BezierCurveTest, InnerPointsFromTangentsSaturateAtTheIntRange)
{
    BezierCurve c;
    // The arguments are start, end, start tangent, end tangent. The start handle is added and the
    // end handle subtracted: in x, 10 + 30/3 = 20 and 100 - (-6)/3 = 102; in y, 31/3 truncates to
    // 10 and gives -20 + 10 = -10.
    c.ControlFromTangents(Point3i(10, -20, 30), Point3i(100, 0, -50), Point3i(30, 31, -31), Point3i(-6, 7, 8));
    EXPECT_EQ(c.GetControlPoint(1), Point3i(20, -10, 20));
    EXPECT_EQ(c.GetControlPoint(2), Point3i(102, -2, -52));
    // The x of the first inner point would be INT_MAX - 500 plus a third of INT_MAX, so it stops
    // at INT_MAX. The z values stay in range and show that each coordinate saturates by itself.
    c.ControlFromTangents(Point3i(INT_MAX - 500, INT_MIN + 5, 0), Point3i(INT_MIN, INT_MAX, 7),
                          Point3i(INT_MAX, INT_MIN, 9), Point3i(INT_MAX, INT_MIN, 0));
    EXPECT_EQ(c.GetControlPoint(1), Point3i(INT_MAX, INT_MIN, 3));
    EXPECT_EQ(c.GetControlPoint(2), Point3i(INT_MIN, INT_MAX, 7));
}

TEST(BezierCurveTest, StraightLinesPlaceTheInnerPointsByTruncatedThirds)
{
    BezierCurve c;
    c.MakeStraightLine({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(c.GetControlPoint(1), Point3i(3, 0, 0));
    // P0 + 2d, not P3 - d (which would be 7).
    EXPECT_EQ(c.GetControlPoint(2), Point3i(6, 0, 0));
    c.MakeStraightLine({0, 0, 0}, {-10, 0, 0});
    EXPECT_EQ(c.GetControlPoint(1), Point3i(-3, 0, 0));
    EXPECT_EQ(c.GetControlPoint(2), Point3i(-6, 0, 0));

    // Moves only the integer end point; straighten then works from the integer ends as they stand.
    // -20/3 truncates to -6, and the second inner point is twice that.
    c.GetControlPoint(3) = Point3i(0, 0, -20);
    c.straighten();
    EXPECT_EQ(c.GetControlPoint(1), Point3i(0, 0, -6));
    EXPECT_EQ(c.GetControlPoint(2), Point3i(0, 0, -12));
}

TEST(BezierCurveTest, TangentsGiveHandlesOfAThirdTruncatedTowardZero)
{
    BezierCurve c;
    c.ControlFromTangents(Point3i(1000, 0, 0), Point3i(5000, 0, 4000), Point3i(300, 0, 0), Point3i(0, 0, 300));
    EXPECT_EQ(c.GetControlPoint(1), Point3i(1100, 0, 0));
    EXPECT_EQ(c.GetControlPoint(2), Point3i(5000, 0, 3900));
    // The flat form has the same order: start, end, start tangent, end tangent. Thirds of -10, 5
    // and 11 truncate to -3, 1 and 3, while those of 2 and -2 vanish, leaving the second inner
    // point on the end.
    const int v[12] = {0, 0, 0, 100, 0, 0, -10, 5, 11, 2, 0, -2};
    c.ControlFromTangents(v);
    EXPECT_EQ(c.GetControlPoint(1), Point3i(-3, 1, 3));
    EXPECT_EQ(c.GetControlPoint(2), Point3i(100, 0, 0));
    // The tangent at the ends is three times the handle.
    c.ControlFromTangents(Point3i(0, 0, 0), Point3i(9000, 0, 9000), Point3i(3000, 0, 0), Point3i(0, 0, 6000));
    EXPECT_EQ(c.TangentAt(0.0), Point3i(3000, 0, 0));
    EXPECT_EQ(c.TangentAt(1.0), Point3i(0, 0, 6000));
}

TEST(BezierCurveTest, SplitAtTheEndsCollapsesOneHalf)
{
    BezierCurve c = Arch();
    BezierCurve left;
    BezierCurve right;
    c.Split(left, right, 0.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(left.GetControlPoint(i), c.GetControlPoint(0));
        EXPECT_EQ(right.GetControlPoint(i), c.GetControlPoint(i));
    }
    // The same two curves are reused, so this split must overwrite all that the first one left in
    // them.
    c.Split(left, right, 1.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(left.GetControlPoint(i), c.GetControlPoint(i));
        EXPECT_EQ(right.GetControlPoint(i), c.GetControlPoint(3));
    }
}

TEST(BezierCurveTest, HalvesShareTheRoundedMiddlePoint)
{
    BezierCurve c = Curve({0, 0, 0}, {1, 0, 3}, {4, 0, 3}, {7, 0, 1});
    BezierCurve left;
    BezierCurve right;
    c.Split(left, right, 0.5);
    // M = (0 + 3 + 12 + 7)/8 = 2.75 and (0 + 9 + 9 + 1)/8 = 2.375.
    EXPECT_EQ(left.GetControlPoint(3), Point3i(3, 0, 2));
    EXPECT_EQ(right.GetControlPoint(0), Point3i(3, 0, 2));
    EXPECT_EQ(left.Evaluate(1.0), Point3i(3, 0, 2));

    BezierCurve l2;
    BezierCurve r2;
    c.split(&l2, &r2);
    // Inner points also round half up from exact averages. On the left, x is 1/2 -> 1 and (0 + 2 +
    // 4)/4 = 1.5 -> 2; on the right, z is (3 + 6 + 1)/4 = 2.5 -> 3 and x is (4 + 7)/2 = 5.5 -> 6.
    const std::vector<Point3i> lp = {{0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}};
    const std::vector<Point3i> rp = {{3, 0, 2}, {4, 0, 3}, {6, 0, 2}, {7, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l2.GetControlPoint(i), lp[i]) << i;
        EXPECT_EQ(r2.GetControlPoint(i), rp[i]) << i;
    }
    // The closed-form halves keep their (zero) double copies.
    EXPECT_EQ(l2.Evaluate(0.5), Point3i(0, 0, 0));
}

// With the inner points at exact thirds the curve runs at constant speed, so the length to t is t
// times 300000.
TEST(BezierCurveTest, StraightCurveLengthsAgree)
{
    BezierCurve c = Curve({0, 0, 0}, {100000, 0, 0}, {200000, 0, 0}, {300000, 0, 0});
    EXPECT_DOUBLE_EQ(c.Length(), 300000.0);
    EXPECT_NEAR(c.Length(1.0), 300000.0, 1e-6);
    EXPECT_NEAR(c.Length(0.5), 150000.0, 1.0);
    EXPECT_NEAR(c.LengthQuick(0.25), 75000.0, 1.0);
}

TEST(BezierCurveTest, LengthToAParameterGrowsFromZeroToTheWholeCurve)
{
    BezierCurve c = Arch();
    double previous = 0.0;
    // The slack in the bound admits the last step near 1, wherever the rounding of repeated 0.1
    // puts it, and still excludes 1.1.
    for (double t = 0.1; t <= 1.0001; t += 0.1) {
        const double l = c.Length(t);
        EXPECT_GT(l, previous) << t;
        previous = l;
    }
    EXPECT_EQ(c.Length(0.0), 0.0);
    // The pieces are rounded to model units and recurse down to chords of a few units,
    // so the sum runs a little above the 100-chord polyline, which cuts inside the
    // curve.
    const double chords = c.Length();
    EXPECT_GE(c.Length(1.0), chords);
    EXPECT_LE(c.Length(1.0), 1.03 * chords);
}

TEST(BezierCurveTest, ShortCurveThatIsNotFlatMeasuresItsChord)
{
    // The handles stand 100 units off a chord of 1 unit: not flat, but too short to
    // split.
    BezierCurve c = Curve({0, 0, 0}, {0, 100, 0}, {1, 100, 0}, {1, 0, 0});
    // The result is the full chord even at t = 0.01; it is not scaled by the parameter.
    for (double t : {0.01, 0.5, 1.0})
        EXPECT_EQ(c.Length(t), 1.0) << t;
}

// The first curve peaks at t = 0.5 with x = 3 * (4000 + 4000)/8 = 3000. The second dips to about
// -2950, so 500 shows that the largest signed x is wanted, not the largest magnitude, and that the
// start point counts.
TEST(BezierCurveTest, MaxDepthIsTheLargestSampledX)
{
    BezierCurve c = Curve({0, 0, 0}, {4000, 0, 1000}, {4000, 0, 3000}, {0, 0, 4000});
    EXPECT_EQ(c.GetMaxDepth(), 3000);
    BezierCurve falling = Curve({500, 0, 0}, {-4000, 0, 1000}, {-4000, 0, 3000}, {-100, 0, 4000});
    EXPECT_EQ(falling.GetMaxDepth(), 500);
}

TEST(BezierCurveTest, FloatArrayHoldsThePointsInOrder)
{
    BezierCurve c = Curve({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 16777217});
    float a[4][3];
    c.putPointsInFloatArray(a);
    EXPECT_EQ(a[0][0], 1.0f);
    EXPECT_EQ(a[1][1], 5.0f);
    EXPECT_EQ(a[2][2], 9.0f);
    // 16777217 is 2^24 + 1, which a float cannot hold; it rounds to the even neighbour 16777216.
    EXPECT_EQ(a[3][2], 16777216.0f);
}

TEST(BezierCurveTest, DumpListsControlPointsWithoutClosingParenthesisThenTheSamples)
{
    BezierCurve c = Curve({0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, -20});
    const std::string text = Captured([&](FILE* f) { c.Dump(f); });
    // The samples are printed from rounded integer points: at u = 0.05 z is -0.0025, which shows
    // as 0.000000. The control point lines have no closing parenthesis, and the test fixes that
    // format.
    const std::string head = "CP0 : (0.000000, 0.000000, 0.000000\n"
                             "CP1 : (1000.000000, 0.000000, 0.000000\n"
                             "CP2 : (2000.000000, 0.000000, 0.000000\n"
                             "CP3 : (3000.000000, 0.000000, -20.000000\n"
                             "u = 0.000000 (0.000000, 0.000000, 0.000000)\n"
                             "u = 0.050000 (150.000000, 0.000000, 0.000000)\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string tail = "u = 1.000000 (3000.000000, 0.000000, -20.000000)\n\n\n";
    // Stops the test if the text is too short, because the unsigned subtraction in the next check
    // would wrap round.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Four control point lines, 21 samples at step 0.05 and two blank lines at the end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 + 21 + 2);
    // A null file must be accepted; returning without a crash is the whole check.
    c.Dump(nullptr);
}

} // namespace
