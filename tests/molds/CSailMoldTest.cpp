// The mold base: parallel copies on the surface, edge crossings, relative points and
// the answers of a kind that lacks an optional feature.
#include "molds/CSailMold.h"

#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sailmold_test {

using testsupport::TestMold;

// A mold whose depth is a plane rising with x, recording every depth lookup.
class TiltedMold : public TestMold {
public:
    explicit TiltedMold(double slope) : TestMold(100000.0, 200000.0, 20000.0), k(slope) {}
    bool ComputeOffset(Point3d& p) override
    {
        guesses.push_back(p.x);
        p.y = k * p.x;
        return true;
    }
    double k;
    std::vector<double> guesses;
};

// Depths too steep to reach the asked distance within the rounds allowed.
class CliffMold : public TestMold {
public:
    CliffMold() : TestMold(100000.0, 200000.0, 20000.0) {}
    bool ComputeOffset(Point3d& p) override
    {
        ++offsetCalls;
        p.y = 50000.0 + std::fabs(p.x) * 7.0;
        return true;
    }
};

TEST(SailMoldCopyParallel, SecantStepsOnTheSignedDistance)
{
    // y = 0.75 x makes the 3D distance 1.25 times the in-plane one: guesses at 1000,
    // 1000 - 250 / 1 = 750 and 750 + trunc(62.5 / 1.25) = 800, where it is exact.
    TiltedMold mold(0.75);
    Point3d out;
    mold.CopyParallel(Point3d(0, 0, 0), Point3d(0, 0, 100), 1000, out);
    ASSERT_EQ(mold.guesses, (std::vector<double>{1000.0, 750.0, 800.0}));
    EXPECT_NEAR(out.x, 800.0, 1e-9);
    EXPECT_NEAR(out.y, 600.0, 1e-9);
    EXPECT_NEAR(out.z, 0.0, 1e-9);
}

TEST(SailMoldCopyParallel, OppositeSidesWithinTolerance)
{
    TestMold mold(1000000.0, 2000000.0, 200000.0, 80000.0);
    std::vector<Point3d> path;
    for (int i = 0; i < 5; ++i) {
        Point3d p(300000.0, 0.0, 200000.0 + 100000.0 * i);
        mold.ComputeOffset(p);
        path.push_back(p);
    }
    std::vector<Point3d> plus(path.size()), minus(path.size());
    mold.CopyParallel(path.data(), 5, 25000, plus.data());
    mold.CopyParallel(path.data(), 5, -25000, minus.data());
    for (size_t i = 0; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        // Upward travel turned by -90 degrees points aft (+x), the last point included.
        EXPECT_GT(plus[i].x, path[i].x);
        EXPECT_LT(minus[i].x, path[i].x);
        EXPECT_EQ(plus[i].z, path[i].z);
        EXPECT_LE(std::fabs(std::floor((plus[i] - path[i]).norm() + 0.5) - 25000.0), 10.0);
        EXPECT_LE(std::fabs(std::floor((minus[i] - path[i]).norm() + 0.5) - 25000.0), 10.0);
        // The copy lies on the mold.
        EXPECT_NEAR(plus[i].y, mold.Depth(plus[i].x, plus[i].z), 1e-6);
    }
}

TEST(SailMoldCopyParallel, PointsWithoutDirectionStayPut)
{
    TestMold mold(100000.0, 200000.0, 20000.0, 5000.0);
    const Point3d a(1000, 7, 2000), b(1000, 9, 2000), c(1000, 0, 5000);
    struct Case {
        std::vector<Point3d> path;
        int offset;
        std::vector<Point3d> expected;
    };
    Point3d side;
    mold.CopyParallel(b, c, 300, side);
    const std::vector<Case> cases = {
        {{a, c}, 0, {a, c}},             // no offset
        {{a}, 300, {a}},                 // a lone point
        {{a, b, c}, 300, {a, side, side}}, // a's neighbour shares its x and z
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const Case& cs = cases[k];
        std::vector<Point3d> out(cs.path.size());
        mold.CopyParallel(const_cast<Point3d*>(cs.path.data()), static_cast<int>(cs.path.size()), cs.offset, out.data());
        EXPECT_EQ(out[0], cs.expected[0]);
        if (k == 2) {
            EXPECT_EQ(out[1], side);
            EXPECT_GT(out[2].x, c.x); // the last point follows the previous one's direction
        } else if (cs.path.size() > 1) {
            EXPECT_EQ(out[1], cs.expected[1]);
        }
    }
}

TEST(SailMoldCopyParallel, KeepsTheLastGuessAfterFifteenRounds)
{
    CliffMold mold;
    Point3d out(-1, -1, -1);
    mold.CopyParallel(Point3d(0, 0, 1000), Point3d(0, 0, 2000), 100, out);
    EXPECT_LE(mold.offsetCalls, 16);
    EXPECT_NEAR(out.z, 1000.0, 1e-9);
    EXPECT_EQ(out.y, 50000.0 + std::fabs(out.x) * 7.0); // a point the mold placed
}

TEST(SailMoldTest, RelativePointsDropTheDepth)
{
    TestMold mold(100000.0, 200000.0, 20000.0);
    const Point3d rel(0.25, 0.5, 0.75);
    const Point3d model = mold.ScalePoint(rel);
    EXPECT_EQ(model, Point3d(25000.0, 0.5, 150000.0));
    EXPECT_EQ(mold.ScalePointInv(model), Point3d(0.25, 0.0, 0.75));
}

TEST(SailMoldTest, EdgeCrossings)
{
    TestMold mold(100000.0, 200000.0, 20000.0);
    Point3d out(1, 2, 3);
    // A horizontal line at mid height crosses the leech at its middle and the luff at 0.
    ASSERT_TRUE(mold.LeechIntersectXZ(Point3d(0, 0, 100000), Point3d(200000, 0, 100000), out));
    EXPECT_NEAR(out.x, mold.LeechX(100000.0), 2.0);
    EXPECT_NEAR(out.z, 100000.0, 1e-6);
    ASSERT_TRUE(mold.LuffIntersectXZ(Point3d(-50000, 0, 50000), Point3d(200000, 0, 50000), out));
    EXPECT_NEAR(out.x, 0.0, 1e-6);
    // A line above the head misses the leech, and out keeps its value.
    out = Point3d(1, 2, 3);
    EXPECT_FALSE(mold.LeechIntersectXZ(Point3d(0, 0, 300000), Point3d(200000, 0, 300000), out));
    EXPECT_EQ(out, Point3d(1, 2, 3));
}

TEST(SailMoldTest, OptionalFeaturesAndReefForms)
{
    TestMold mold(100000.0, 200000.0, 20000.0);
    CSailMold& base = mold;
    Point3i a(1, 2, 3), b(4, 5, 6);
    EXPECT_FALSE(base.GetBattenPoints(0, a, b));
    EXPECT_EQ(a, Point3i(1, 2, 3));
    EXPECT_EQ(base.ComputeArea(), 0.0);
    for (EdgeEnum::EdgeType e : {EdgeEnum::Foot, EdgeEnum::Luff, EdgeEnum::Midline})
        EXPECT_EQ(base.CSailMold::GetTranslateToTouchingOffset(Point2d(0, 0), Point2d(1, 1), e), Point2d(0, 0));
    std::vector<Point2d> hits;
    base.CSailMold::EdgeIntersectsXZ(Point2d(-1, 5), Point2d(1e6, 5), hits); // the default, not the test mold's
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(base.GetMoldType(), CSailMold::mold_surface);
    EXPECT_TRUE(base.GetMoldValid());
    mold.MarkInvalid();
    EXPECT_FALSE(base.GetMoldValid());

    double luff5 = -1, leech5 = -1, luff4 = -1;
    Point3i l5, r5, l4, r4;
    ASSERT_TRUE(base.GetReefPoints(0, luff5, leech5, l5, r5));
    ASSERT_TRUE(base.GetReefPoints(0, luff4, l4, r4));
    EXPECT_EQ(luff4, luff5);
    EXPECT_EQ(l4, l5);
    EXPECT_EQ(r4, r5);
    EXPECT_FALSE(base.GetReefPoints(1, luff4, l4, r4));
}

} // namespace sailmold_test
