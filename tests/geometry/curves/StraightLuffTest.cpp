// The straight luff: each span its chord in side view with the inner points at thirds
// truncated toward zero, the depth of a chain through points and battens, and the
// smooth luff until the first rebuild.
#include "geometry/curves/StraightLuff.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/SimpleLuffCurve.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

BezierCurve* StraightSegment(std::list<BezierCurve*>& list, int k)
{
    auto it = list.begin();
    std::advance(it, k);
    return *it;
}

} // namespace

TEST(StraightLuffTest, EverySpanIsItsChordWithInnerPointsAtThirdsTruncatedTowardZero)
{
    // Chords of -10 and +20 in x: -10/3 truncates to -3 (floor would give -4).
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(-10, 3000, 300001), Point3i(10, 5000, 600000)};
    StraightLuff luff(pts.data(), 3);
    luff.ReBuild();
    ASSERT_EQ(luff.GetCurve().size(), 2u);
    for (int k = 0; k < 2; ++k) {
        BezierCurve* c = StraightSegment(luff.GetCurve(), k);
        const Point3i d = pts[k + 1] - pts[k];
        EXPECT_EQ(c->GetControlPoint(1).x, pts[k].x + d.x / 3) << k;
        EXPECT_EQ(c->GetControlPoint(1).z, pts[k].z + d.z / 3) << k;
        EXPECT_EQ(c->GetControlPoint(2).x, pts[k + 1].x - d.x / 3) << k;
        EXPECT_EQ(c->GetControlPoint(2).z, pts[k + 1].z - d.z / 3) << k;
    }
    EXPECT_EQ(StraightSegment(luff.GetCurve(), 0)->GetControlPoint(1).x, -3);
    EXPECT_EQ(StraightSegment(luff.GetCurve(), 0)->GetControlPoint(1).z, 100000);
}

TEST(StraightLuffTest, DepthComesFromTheChainThroughPointsAndSplits)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(-20000, 30000, 300000), Point3i(-30000, 45000, 600000)};
    std::vector<Point3i> h{Point3i(-12000, 20000, 200000), Point3i(-26000, 40000, 450000)};
    StraightLuff luff(pts.data(), 3);
    luff.SetIntermediates(h.data(), 2);
    luff.ReBuild();
    ASSERT_EQ(luff.GetCurve().size(), 4u);
    std::vector<Point3i> path{pts[0], h[0], pts[1], h[1], pts[2]};
    BezierChain depth(path.data(), 5);
    auto d = depth.GetCurve().begin();
    for (BezierCurve* piece : luff.GetCurve()) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(piece->GetControlPoint(i).y, (*d)->GetControlPoint(i).y);
        ++d;
    }
}

TEST(StraightLuffTest, IsTheSmoothLuffUntilTheFirstRebuild)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(-20000, 30000, 300000), Point3i(-30000, 45000, 600000)};
    StraightLuff straight(pts.data(), 3);
    SimpleLuffCurve smooth(pts.data(), 3);
    BezierCurve* built = StraightSegment(straight.GetCurve(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(built->GetControlPoint(i), StraightSegment(smooth.GetCurve(), 1)->GetControlPoint(i));
    StraightLuff copy(straight);
    copy.ReBuild();
    EXPECT_EQ(StraightSegment(copy.GetCurve(), 1)->GetControlPoint(1).x, -20000 - 10000 / 3);
    // The original is untouched by its copy's rebuild.
    EXPECT_EQ(built->GetControlPoint(1), StraightSegment(smooth.GetCurve(), 1)->GetControlPoint(1));
}
