// The hollow luff: the smooth luff until the first rebuild, arcs of the given depth on
// the side the sign chooses, smooth spans for a zero or missing hollow, the straight
// limit of a hollow too shallow for model units, the chain's depth, and copies and
// moves of the hollows.
#include "geometry/curves/HollowLuff.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/SimpleLuffCurve.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::vector<Point3i> HollowLuffPoints()
{
    return {Point3i(0, 0, 0), Point3i(-20000, 30000, 300000), Point3i(-30000, 45000, 600000),
            Point3i(-25000, 50000, 900000)};
}

BezierCurve* LuffSegment(std::list<BezierCurve*>& list, int k)
{
    auto it = list.begin();
    std::advance(it, k);
    return *it;
}

// Signed distance of p from the chord a-b in the x-z plane, positive toward +x for a
// chord that rises.
double Offset(const Point3i& p, const Point3i& a, const Point3i& b)
{
    const Point3d u = Point3d(b - a).normal();
    const Point3d side(u.z, 0.0, -u.x);
    return (Point3d(p) - Point3d(a)).dot(side);
}

// Distance of p along the chord a-b in the x-z plane, from a.
double Along(const Point3i& p, const Point3i& a, const Point3i& b)
{
    const Point3d u = Point3d(b - a).normal();
    return (Point3d(p) - Point3d(a)).dot(Point3d(u.x, 0.0, u.z));
}

} // namespace

TEST(HollowLuffTest, IsTheSmoothLuffUntilTheFirstRebuild)
{
    std::vector<Point3i> pts = HollowLuffPoints();
    HollowLuff hollow(pts.data(), 4, {0.05, 0.05, 0.05});
    SimpleLuffCurve smooth(pts.data(), 4);
    ASSERT_EQ(hollow.GetCurve().size(), 3u);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(LuffSegment(hollow.GetCurve(), k)->GetControlPoint(i),
                      LuffSegment(smooth.GetCurve(), k)->GetControlPoint(i));
    hollow.ReBuild();
    EXPECT_NE(LuffSegment(hollow.GetCurve(), 1)->GetControlPoint(1).x, LuffSegment(smooth.GetCurve(), 1)->GetControlPoint(1).x);
}

TEST(HollowLuffTest, ZeroAndMissingHollowsKeepTheSmoothSpanInSideViewWithTheChainsDepth)
{
    std::vector<Point3i> pts = HollowLuffPoints();
    SimpleLuffCurve smooth(pts.data(), 4);
    BezierChain depth(pts.data(), 4);
    for (const std::vector<double>& hollows : {std::vector<double>{0.0, 0.0, 0.0}, std::vector<double>{}}) {
        HollowLuff luff(pts.data(), 4, hollows);
        luff.ReBuild();
        ASSERT_EQ(luff.GetCurve().size(), 3u);
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 4; ++i) {
                const Point3i p = LuffSegment(luff.GetCurve(), k)->GetControlPoint(i);
                const Point3i s = LuffSegment(smooth.GetCurve(), k)->GetControlPoint(i);
                EXPECT_EQ(p.x, s.x) << k << i;
                EXPECT_EQ(p.z, s.z) << k << i;
                EXPECT_EQ(p.y, LuffSegment(depth.GetCurve(), k)->GetControlPoint(i).y) << k << i;
            }
        }
    }
}

TEST(HollowLuffTest, ArcHasTheGivenDepthOnTheSideTheSignChoosesAndMirrorsAcrossTheChord)
{
    struct Case {
        Point3i a, b;
    };
    const Case cases[] = {
        {Point3i(0, 0, 0), Point3i(0, 0, 300000)},
        {Point3i(100000, 0, 0), Point3i(40000, 0, 280000)},
        {Point3i(0, 0, 0), Point3i(90000, 20000, 250000)},
    };
    for (const Case& c : cases) {
        std::vector<Point3i> pts{c.a, c.b};
        HollowLuff out(pts.data(), 2, {0.08});
        HollowLuff in(pts.data(), 2, {-0.08});
        out.ReBuild();
        in.ReBuild();
        BezierCurve* o = out.GetCurve().front();
        BezierCurve* h = in.GetCurve().front();
        const double L = Point3d(c.b - c.a).norm();
        // The middle of the cubic lies on the arc, 0.08 of the chord off it.
        EXPECT_NEAR(Offset(o->Evaluate(0.5), c.a, c.b), 0.08 * L, 0.005 * L) << c.b.x;
        EXPECT_NEAR(Offset(h->Evaluate(0.5), c.a, c.b), -0.08 * L, 0.005 * L) << c.b.x;
        for (int i = 1; i <= 2; ++i) {
            EXPECT_NEAR(Offset(o->GetControlPoint(i), c.a, c.b), -Offset(h->GetControlPoint(i), c.a, c.b), 2.0);
            EXPECT_NEAR(Along(o->GetControlPoint(i), c.a, c.b), Along(h->GetControlPoint(i), c.a, c.b), 2.0);
        }
    }
}

TEST(HollowLuffTest, HollowTooShallowForModelUnitsGivesTheStraightSpan)
{
    // A 10 m chord with a hollow of 1e-9: the arc's centre would lie 1.25e13 units away.
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(30000, 0, 1000000)};
    for (double hollow : {1e-9, -1e-9}) {
        HollowLuff luff(pts.data(), 2, {hollow});
        luff.ReBuild();
        BezierCurve* c = luff.GetCurve().front();
        EXPECT_EQ(c->GetControlPoint(1).x, 10000);
        EXPECT_EQ(c->GetControlPoint(1).z, 333333);
        EXPECT_EQ(c->GetControlPoint(2).x, 20000);
        EXPECT_EQ(c->GetControlPoint(2).z, 666667);
    }
    // A half circle stays an arc.
    HollowLuff half(pts.data(), 2, {0.5});
    half.ReBuild();
    const double L = Point3d(pts[1]).norm();
    EXPECT_NEAR(Offset(half.GetCurve().front()->Evaluate(0.5), pts[0], pts[1]), 0.5 * L, 0.01 * L);
}

TEST(HollowLuffTest, DepthFollowsTheChainOnlyWhenEveryIntermediateSplits)
{
    std::vector<Point3i> pts = HollowLuffPoints();
    const std::vector<double> hollows{0.03, -0.02, 0.04};
    struct Case {
        Point3i second;
        bool smoothed;
    };
    const Case cases[] = {
        {Point3i(-25000, 40000, 450000), true},
        // At a luff point's height: that split does not happen.
        {Point3i(-25000, 40000, 600000), false},
    };
    for (const Case& c : cases) {
        HollowLuff luff(pts.data(), 4, hollows);
        std::vector<Point3i> h{Point3i(-10000, 20000, 150000), c.second};
        luff.SetIntermediates(h.data(), 2);
        luff.ReBuild();
        std::vector<Point3i> path{pts[0], h[0], pts[1], h[1], pts[2], pts[3]};
        if (c.second.z == pts[2].z)
            path = {pts[0], h[0], pts[1], pts[2], h[1], pts[3]};
        BezierChain depth(path.data(), 6);
        if (c.smoothed) {
            ASSERT_EQ(luff.GetCurve().size(), 5u);
            auto d = depth.GetCurve().begin();
            for (BezierCurve* piece : luff.GetCurve()) {
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(piece->GetControlPoint(i).y, (*d)->GetControlPoint(i).y);
                ++d;
            }
        } else {
            ASSERT_EQ(luff.GetCurve().size(), 4u);
            // The last piece keeps the y of its span as built: from the luff's own
            // tangents, not the chain's.
            BezierCurve* top = luff.GetCurve().back();
            EXPECT_NE(top->GetControlPoint(2).y, depth.GetCurve().back()->GetControlPoint(2).y);
        }
    }
}

TEST(HollowLuffTest, CopiesCopyTheHollowsAndMovesTakeThemOver)
{
    std::vector<Point3i> pts = HollowLuffPoints();
    auto original = std::make_unique<HollowLuff>(pts.data(), 4, std::vector<double>{0.02, 0.03, 0.04});
    original->ReBuild();
    const Point3i b1 = LuffSegment(original->GetCurve(), 1)->GetControlPoint(1);

    HollowLuff copy(*original);
    EXPECT_EQ(copy.GetHollows().size(), 3u);
    EXPECT_EQ(original->GetHollows().size(), 3u);
    HollowLuff moved(std::move(*original));
    EXPECT_EQ(moved.GetHollows().size(), 3u);
    EXPECT_TRUE(original->GetHollows().empty());
    original.reset();

    HollowLuff assigned(pts.data(), 2, {});
    assigned = moved;
    HollowLuff moveAssigned(pts.data(), 2, {});
    moveAssigned = std::move(copy);
    EXPECT_TRUE(copy.GetHollows().empty());
    for (HollowLuff* luff : {&moved, &assigned, &moveAssigned}) {
        EXPECT_EQ(LuffSegment(luff->GetCurve(), 1)->GetControlPoint(1), b1);
        luff->ReBuild();
        EXPECT_EQ(LuffSegment(luff->GetCurve(), 1)->GetControlPoint(1), b1);
    }
}
