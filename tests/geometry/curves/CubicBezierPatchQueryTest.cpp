// Side-view queries of the bicubic patch: outline and inside test, the flat-faced point
// lookup, the two depth searches, and the areas whole and on one side of a line.
#include "geometry/curves/CubicBezierPatch.h"

#include "support/CubicBezierPatchTestSupport.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace patchtest;

namespace {

// A flat patch from z = 100000 to z = 400000.
CubicBezierPatch RaisedSquare()
{
    Point3d pts[16];
    SquareNet(pts, kSide, 0);
    for (Point3d& p : pts)
        p.z += 100000.0;
    return CubicBezierPatch(pts);
}

} // namespace

TEST(CubicBezierPatchQueryTest, OutlineBoxAndHeightRangeAreBuiltByTheFirstInsideTest)
{
    CubicBezierPatch patch = RaisedSquare();
    EXPECT_EQ(patch.GetMinmax_x(), Point2i(0, 0));
    EXPECT_EQ(patch.GetMinmax_z(), Point2i(0, 0));
    Point3i inside(150000, 0, 250000);
    EXPECT_TRUE(patch.InsideTest(inside));
    EXPECT_EQ(patch.GetMinmax_x(), Point2i(0, 300000));
    EXPECT_EQ(patch.GetMinmax_z(), Point2i(100000, 400000));

    struct Case {
        Point3i p;
        bool inside;
    };
    // The range is 90000 to 440000 (a tenth of each bound); the outline decides within.
    for (const Case& c : {Case{Point3i(150000, 0, 90000), false}, Case{Point3i(150000, 0, 440000), false},
                          Case{Point3i(150000, 0, 95000), false}, Case{Point3i(150000, 0, 100001), true},
                          Case{Point3i(0, 0, 250000), false}, Case{Point3i(299999, 0, 399999), true},
                          Case{Point3i(300001, 0, 250000), false}}) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.z);
        Point3i p = c.p;
        EXPECT_EQ(patch.InsideTest(p), c.inside);
    }
}

TEST(CubicBezierPatchQueryTest, FindPointReadsTheFlatFaceUnderThePoint)
{
    CubicBezierPatch patch = SquarePatch(kSide, 5000);
    const Point3i untouched(-7, -7, -7);
    struct Case {
        Point2d xz;
        bool found;
    };
    // Corners and the bottom, right and top edges lie in no face; points in the first
    // and the last grid column do.
    for (const Case& c : {Case{Point2d(0.0, 0.0), false}, Case{Point2d(300000.0, 300000.0), false},
                          Case{Point2d(150000.0, 0.0), false}, Case{Point2d(300000.0, 150000.0), false},
                          Case{Point2d(150000.0, 300000.0), false}, Case{Point2d(123456.7, 98765.4), true},
                          Case{Point2d(2000.0, 151000.0), true}, Case{Point2d(298000.0, 151000.0), true}}) {
        SCOPED_TRACE(testing::Message() << c.xz.x << ", " << c.xz.y);
        Point3i out = untouched;
        EXPECT_EQ(patch.FindPoint(c.xz, out), c.found);
        if (c.found) {
            EXPECT_NEAR(out.x, std::trunc(c.xz.x), 1);
            EXPECT_EQ(out.y, 5000);
            EXPECT_NEAR(out.z, std::trunc(c.xz.y), 1);
        } else {
            EXPECT_EQ(out, untouched);
        }
    }
}

TEST(CubicBezierPatchQueryTest, FindPointProbeReachesOnlyAMetreFromTheCentrePlane)
{
    CubicBezierPatch patch = SquarePatch(kSide, 150000);
    const Point3i untouched(-7, -7, -7);
    Point3i out = untouched;
    EXPECT_FALSE(patch.FindPoint(Point2d(120000.0, 130000.0), out));
    EXPECT_EQ(out, untouched);
}

TEST(CubicBezierPatchQueryTest, DepthSearchWritesTheDepthByItsDistanceRule)
{
    CubicBezierPatch patch = SquarePatch(kSide, 5000);
    Point3i probe(1, 1, 1);
    patch.InsideTest(probe);
    const Point3d sentinel(7.0, 7.0, 7.0);

    Point3i p(123456, 0, 234567);
    Point3d n = sentinel;
    int dist = -1;
    EXPECT_TRUE(patch.PointAtXZ(p, n, dist));
    EXPECT_EQ(p, Point3i(123456, 5000, 234567));
    EXPECT_EQ(n, sentinel); // the first search leaves the normal alone
    EXPECT_EQ(dist, -1);

    p = Point3i(123456, 0, 234567);
    dist = 0;
    EXPECT_TRUE(patch.PointAtXZ(p, dist));
    EXPECT_EQ(p.y, 0);

    // 40 units beyond the right edge: the parameters stop at the edge, even though the
    // flat patch's continuation holds the point exactly.
    p = Point3i(300040, 0, 150000);
    dist = 100;
    EXPECT_FALSE(patch.PointAtXZ(p, dist));
    EXPECT_EQ(dist, 40);
    EXPECT_EQ(p, Point3i(300040, 5000, 150000));

    p = Point3i(300040, 0, 150000);
    EXPECT_FALSE(patch.PointAtXZ(p));
    EXPECT_EQ(p.y, 5000);
}

TEST(CubicBezierPatchQueryTest, DepthSearchesFindTheSailPointAndTheSecondGivesNormalAndParameters)
{
    CubicBezierPatch patch = SailPatch();
    Point3i probe(1, 1, 1);
    patch.InsideTest(probe);
    for (const Point2d st : {Point2d(0.3, 0.4), Point2d(0.8, 0.15), Point2d(0.55, 0.9)}) {
        SCOPED_TRACE(testing::Message() << st.x << ", " << st.y);
        const Point3i target = patch.EvaluateP(st.x, st.y);

        Point3i first(target.x, 0, target.z);
        EXPECT_TRUE(patch.PointAtXZ(first));
        EXPECT_NEAR(first.y, target.y, 50);

        Point3i second(target.x, 0, target.z);
        Point3d n;
        int dist = -1;
        double s = -1.0;
        double t = -1.0;
        EXPECT_TRUE(patch.PointAtXZ(second, n, dist, s, t));
        EXPECT_NEAR(second.y, target.y, 50);
        EXPECT_NEAR(s, st.x, 1e-3);
        EXPECT_NEAR(t, st.y, 1e-3);
        EXPECT_NEAR(n.norm(), 1.0, 1e-9);
        const Point3d expected = patch.GetSurfaceNormal(s, t);
        EXPECT_NEAR((n - expected).norm(), 0.0, 1e-12);
    }
}

TEST(CubicBezierPatchQueryTest, DepthSearchGivesUpAfterFiftySteps)
{
    // Rows sheared 60 cm aft each, inner points pushed up and aft by a deep bulge: near
    // the leech the alternating steps creep towards the target.
    const Point3d net[16] = {
        {0, 0, 0},           {90000, 30000, 18000},  {230000, 30000, 36000},  {320000, 0, 54000},
        {60000, 0, 110000},  {210000, 30000, 248000}, {350000, 30000, 266000}, {380000, 0, 164000},
        {120000, 0, 180000}, {270000, 30000, 318000}, {410000, 30000, 336000}, {440000, 0, 234000},
        {180000, 0, 300000}, {270000, 30000, 318000}, {410000, 30000, 336000}, {500000, 0, 354000}};
    CubicBezierPatch patch(net);
    Point3i probe(1, 1, 1);
    patch.InsideTest(probe);

    // Still 15 units off after the 50th step (17 after the 49th, 13 after the 51st).
    Point3i p(401940, 0, 198535);
    int dist = 1000000;
    EXPECT_FALSE(patch.PointAtXZ(p, dist));
    EXPECT_EQ(dist, 15);
    EXPECT_EQ(p, Point3i(401940, 2189, 198535));

    // Close by, the search arrives at its 48th step: more steps than the second variant's
    // limit of 30.
    const Point3i late = patch.EvaluateP(39 / 40.0, 22 / 40.0);
    p = Point3i(late.x, 0, late.z);
    dist = 1000000;
    EXPECT_TRUE(patch.PointAtXZ(p, dist));
    EXPECT_LE(dist, 2);
    EXPECT_NEAR(p.y, late.y, 1);
}

TEST(CubicBezierPatchQueryTest, AreaOfTheSquareIsExactAndStaysExactForAPatchBeyond32Bits)
{
    CubicBezierPatch square = SquarePatch();
    EXPECT_DOUBLE_EQ(square.CalculateArea(0.1), 9e10);
    EXPECT_DOUBLE_EQ(square.CalculateArea(0.05), 9e10);
    // A 10 m square: every triangle of a 0.1 step is 5e9 square units, beyond the
    // 32-bit range.
    CubicBezierPatch large = SquarePatch(1000000);
    EXPECT_DOUBLE_EQ(large.CalculateArea(0.1), 1e12);
    EXPECT_EQ(large.CalculateArea(0.0), 0.0);
}

TEST(CubicBezierPatchQueryTest, AreaBelowCountsCutCellsByHalfAndFlagsAPatchWhollyAbove)
{
    CubicBezierPatch patch = SquarePatch();
    struct Case {
        int z;           // height of the line, drawn towards larger x
        double expected; // in units of one grid cell, 9e8
        bool above;
    };
    // Rows of cells below the line count whole, the row it crosses half; a line on a
    // grid row makes both neighbouring rows half rows.
    for (const Case& c : {Case{1000000, 100.0, false}, Case{-1000000, 0.0, true}, Case{165000, 55.0, false},
                          Case{150000, 50.0, false}}) {
        SCOPED_TRACE(c.z);
        const Point3i a(-1000, 0, c.z);
        const Point3i b(400000, 0, c.z);
        bool above = !c.above;
        EXPECT_NEAR(patch.CalculateAreaBelow(0.1, a, b, above), c.expected * 9e8, 1.0);
        EXPECT_EQ(above, c.above);

        Point3i line[3] = {a, Point3i(200000, 0, c.z), b};
        above = !c.above;
        EXPECT_NEAR(patch.CalculateAreaBelow(0.1, line, 3, above), c.expected * 9e8, 1.0);
        EXPECT_EQ(above, c.above);
    }
}

TEST(CubicBezierPatchQueryTest, AreaLeftCountsTheOtherSide)
{
    CubicBezierPatch patch = SquarePatch();
    const double cell = 9e8;
    EXPECT_NEAR(patch.CalculateAreaLeft(0.1, Point3i(-1000, 0, 165000), Point3i(400000, 0, 165000)), 45.0 * cell, 1.0);
    EXPECT_NEAR(patch.CalculateAreaLeft(0.1, Point3i(-1000, 0, 150000), Point3i(400000, 0, 150000)), 50.0 * cell, 1.0);
    EXPECT_NEAR(patch.CalculateAreaLeft(0.1, Point3i(-1000, 0, -5), Point3i(400000, 0, -5)), 100.0 * cell, 1.0);
    EXPECT_EQ(patch.CalculateAreaLeft(0.1, Point3i(-1000, 0, 400000), Point3i(400000, 0, 400000)), 0.0);
}
