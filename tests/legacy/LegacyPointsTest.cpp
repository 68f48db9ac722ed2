// The legacy value types' guarded measures, segment crossing and the draft-warped
// arc's station rules.
#include "legacy/curves/CPlotPnt.h"
#include "legacy/curves/LegacyPoints.h"
#include "platform/InvalidArgException.h"

#include <gtest/gtest.h>

#include <cmath>

// Pins the edge behaviour of the small planar and spatial point types and the free numeric
// functions beside them. Each test builds its own literals and shares no state, so they run in any
// order. Exact comparisons guard results that depend on the precise constant or order of
// additions, while tolerances cover values reached through trigonometry or interpolation.
// Out-of-range input mostly yields a marker, a code or a fallback value; too short an
// interpolation table throws.
TEST(LegacyPointsTest, GuardedMeasuresAnswerInvalidCoordinatesWithTheMarker)
{
    const double marker = 3.3e38;
    const double root = std::sqrt(marker);
    EXPECT_EQ((point2d{3, 4}).Length(), 5);
    EXPECT_EQ((point2d{3.3e38, 0}).Length(), root);
    EXPECT_EQ((point2d{0, -4e38}).Length(), root);
    EXPECT_EQ((point2d{0, 0}).Distance({3.3e38, 0}), marker);
    // An invalid operand makes Distance answer the marker itself, not its root. The root comes
    // back only when both points are valid and the difference overflows the limit, as with 2e38 -
    // (-2e38) = 4e38.
    EXPECT_EQ((point2d{NAN, 0}).Distance({1, 0}), marker);
    // Valid coordinates whose difference is not.
    EXPECT_EQ((point2d{-2e38, 0}).Distance({2e38, 0}), root);
    EXPECT_EQ((point2d{0, 0}).Distance({3, 4}), 5);
}

TEST(LegacyPointsTest, DistanceToLineIsSignedAndFallsBackOnAPoint)
{
    const point2d a{0, 0};
    const point2d b{10, 0};
    EXPECT_EQ((point2d{5, 2}).DistanceToLine(a, b), 2);
    EXPECT_EQ((point2d{5, -2}).DistanceToLine(a, b), -2);
    // With both line points equal there is no direction to measure against, so the plain distance
    // to that point is returned: 3, 4, 5.
    EXPECT_EQ((point2d{3, 4}).DistanceToLine(a, a), 5);
}

TEST(LegacyPointsTest, IsOnSegmentTestsTheSignedDistance)
{
    const point2d a{0, 0};
    const point2d b{100, 0};
    // Kept as the older program has it: far to the right still passes.
    EXPECT_TRUE((point2d{50, -5}).IsOnSegment(a, b));
    EXPECT_FALSE((point2d{50, 0.3}).IsOnSegment(a, b));
    // On the positive side the tolerance lies between 0.2 and 0.3.
    EXPECT_TRUE((point2d{50, 0.2}).IsOnSegment(a, b));
    EXPECT_FALSE((point2d{101, 0}).IsOnSegment(a, b));
    EXPECT_FALSE((point2d{0, 0}).IsOnSegment(a, a));
}

TEST(LegacyPointsTest, IntersectSegmentsGivesItsCodes)
{
    struct Case {
        const char* name;
        point2d p1, p2, q1, q2;
        int code;
        point2d out;
    };
    // Matches no real crossing in the table, so codes -1 and -2 can be shown to leave the output
    // alone, while codes 0 to 4 write it.
    const point2d untouched{-7, -7};
    const Case cases[] = {
        {"crossing on both", {0, 0}, {4, 2}, {0, 3}, {3, 0}, 4, {2, 1}},
        {"exactly parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, -2, untouched},
        {"collinear", {0, 0}, {1, 0}, {2, 0}, {3, 0}, -2, untouched},
        {"nearly parallel touching at p2", {0, 0}, {1, 0}, {1, 1e-9}, {2, 2e-9}, 0, {1, 0}},
        {"nearly parallel apart", {0, 0}, {1, 0}, {0, 1}, {1, 1.0001}, -1, untouched},
        {"lines cross outside both", {0, 0}, {1, 0}, {5, 1}, {5, 2}, 1, {5, 0}},
        {"on the first only", {0, 0}, {10, 0}, {5, 1}, {5, 2}, 2, {5, 0}},
        {"on the second only", {0, 0}, {1, 0}, {5, -1}, {5, 1}, 3, {5, 0}},
    };
    for (const Case& c : cases) {
        point2d out = untouched;
        EXPECT_EQ(IntersectSegments2d(out, c.p1, c.p2, c.q1, c.q2), c.code) << c.name;
        EXPECT_NEAR(out.x, c.out.x, 1e-12) << c.name;
        EXPECT_NEAR(out.y, c.out.y, 1e-12) << c.name;
    }
}

TEST(LegacyPointsTest, DraftStationsAccumulateInDouble)
{
    double xs[11];
    double ys[11];
    DraftStations(0.4, xs, ys);
    // Adding 0.1 three times gives this value, and ten times falls just short of 1. Computing i /
    // 10.0 instead would break both exact checks.
    EXPECT_EQ(ys[3], 0.30000000000000004);
    EXPECT_EQ(ys[10], 0.9999999999999999);
    // The middle station lands on the draft position, so stations 0 to 5 cover 0 to 0.4 and
    // stations 5 to 10 cover the remaining 0.6.
    EXPECT_NEAR(xs[5], 0.4, 1e-15);
    EXPECT_NEAR(xs[10], 1.0, 1e-15);
    EXPECT_EQ(xs[0], 0);
}

TEST(LegacyPointsTest, SectionEndAnglesOfTheArc)
{
    // A symmetric arc on a unit chord: entry and exit mirror each other.
    double entry = 0;
    double exit = 0;
    SectionEndAngles(0.1, 0.5, entry, exit);
    EXPECT_GT(entry, 0);
    EXPECT_LT(exit, 0);
    // The height at 0.1 and 0.8 of the arc of sagitta 0.1.
    const double r = (0.01 + 0.25) / 0.2;
    const auto height = [&](double x) { return 0.1 - (1 - std::cos(std::asin(std::fabs(0.5 - x) / r))) * r; };
    EXPECT_NEAR(entry, std::atan(height(0.1) / 0.1) * 57.29577951308, 1e-9);
    // The exit slope spans the last 0.2 of the chord but the entry slope only the first 0.1. With
    // r = 1.3 the heights are about 0.0369 and 0.0649, giving roughly 20.3 and -18.0 degrees, so
    // the magnitudes differ even on a symmetric arc.
    EXPECT_NEAR(exit, std::atan(height(0.8) / -0.19999999999999996) * 57.29577951308, 1e-9);
    // No camber: non-finite, no crash.
    SectionEndAngles(0, 0.5, entry, exit);
    EXPECT_FALSE(std::isfinite(entry));
}

TEST(LegacyPointsTest, SmallNumericRules)
{
    EXPECT_NEAR(TriangleAngle(1, 1, 1), std::acos(0.5), 1e-15);
    EXPECT_EQ(TriangleAngle(-1, 1, 1), 0);
    // The first side is the one opposite the angle: (1 + 1 - 9) / 2 = -3.5, which is clamped to -1
    // and gives a straight angle instead of NaN.
    EXPECT_EQ(TriangleAngle(3, 1, 1), std::acos(-1.0)); // clamped cosine
    // The turn is this rounded constant. Exact equality fails if WrapAngle uses a more precise two
    // pi.
    EXPECT_EQ(WrapAngle(7.0), 7.0 - 6.2831853071796);
    EXPECT_EQ(WrapAngle(-1.0), -1.0 + 6.2831853071796);
    EXPECT_EQ(ClampIndex(9, 2, 5), 5);
    EXPECT_EQ(ClampIndex(-1, 2, 5), 2);
    // A camber of 0.1 on a chord of 10 is a sagitta of 1, so the radius is (1 + 25) / 2 = 13.
    EXPECT_NEAR(CamberRadius(0.1, 10), 13, 1e-12);
    const double xs[] = {0, 1, 2, 3, 4};
    const double ys[] = {0, 1, 8, 27, 64};
    EXPECT_NEAR(TableInterpolate(xs, ys, 2.5, 5), 15.625, 1e-12);
    // The 3 is the degree, so four points are used and the cube is met exactly. The first three
    // points alone would give 3.75.
    EXPECT_NEAR(LagrangePolynomial(xs, ys, 3, 1.5), 3.375, 1e-12);
    EXPECT_THROW(TableInterpolate(xs, ys, 1, 3), CInvalidArgException);
}

TEST(LegacyPointsTest, DistanceToSegmentNamesTheNearerEnd)
{
    int end = -1;
    const point3d a{0, 0, 0};
    const point3d b{10, 0, 0};
    EXPECT_EQ((point3d{-3, 4, 0}).DistanceToSegment(a, b, end), 5);
    EXPECT_EQ(end, 0);
    EXPECT_EQ((point3d{13, 4, 0}).DistanceToSegment(a, b, end), 5);
    EXPECT_EQ(end, 1);
    EXPECT_EQ((point3d{4, 2, 0}).DistanceToSegment(a, b, end), 2);
    // The foot at x = 4 is closer to a, yet end is 1: a foot inside the segment does not report 0.
    EXPECT_EQ(end, 1);
    EXPECT_TRUE((point3d{1, 2, 3}).IsNear({1.001, 2, 3}, 0.001));
    EXPECT_FALSE((point3d{1, 2, 3}).IsNear({1.01, 2, 3}, 0.001));
}

TEST(LegacyPointsTest, PlotPointKeepsTheFirstHexDigitOfItsNumber)
{
    const CPlotPnt ten('L', 10, {1, 2}, 2);
    EXPECT_EQ(ten.digit, 'a');
    EXPECT_EQ(ten.code, 'L');
    EXPECT_EQ(ten.flags, 2);
    EXPECT_EQ(ten.value1, 0);
    EXPECT_EQ(CPlotPnt('P', 26, {}, 2).digit, '1'); // "1a"
}
