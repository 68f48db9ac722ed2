// The straight leech: style 0, each span its chord in side view with the inner points
// at thirds truncated toward zero, the chain's depth, the start angle bent only
// without intermediates.
#include "geometry/curves/StraightLeech.h"

#include "geometry/curves/BezierChain.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(StraightLeechTest, EverySpanIsItsChordWithTheChainsDepth)
{
    // x falls by 20001 and 50000: -20001/3 truncates to -6667 (floor gives -6668).
    std::vector<Point3i> pts{Point3i(400000, 0, 0), Point3i(379999, 10000, 300000), Point3i(329999, 15000, 600002)};
    StraightLeech leech(pts.data(), 3);
    EXPECT_EQ(leech.GetStyle(), 0);
    EXPECT_EQ(leech.GetStartTangent().y, 0.98 * std::atan(300000.0 / 10000.0) / LeechCurve::d2r);
    ASSERT_EQ(leech.GetCurve().size(), 2u);
    BezierChain depth(pts.data(), 3);
    auto d = depth.GetCurve().begin();
    int k = 0;
    for (BezierCurve* c : leech.GetCurve()) {
        const Point3i chord = pts[k + 1] - pts[k];
        EXPECT_EQ(c->GetControlPoint(1).x, pts[k].x + chord.x / 3) << k;
        EXPECT_EQ(c->GetControlPoint(1).z, pts[k].z + chord.z / 3) << k;
        EXPECT_EQ(c->GetControlPoint(2).x, pts[k + 1].x - chord.x / 3) << k;
        EXPECT_EQ(c->GetControlPoint(2).z, pts[k + 1].z - chord.z / 3) << k;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c->GetControlPoint(i).y, (*d)->GetControlPoint(i).y) << k;
        ++d;
        ++k;
    }
    EXPECT_EQ(leech.GetCurve().front()->GetControlPoint(1).x, 400000 - 6667);

    std::vector<Point3i> h{Point3i(390000, 5000, 150000)};
    leech.SetIntermediates(h.data(), 1);
    leech.ReBuild();
    EXPECT_EQ(leech.GetCurve().size(), 3u);
    EXPECT_EQ(leech.GetStartTangent().y, std::atan(300000.0 / 10000.0) / LeechCurve::d2r);
    EXPECT_EQ(leech.GetCurve().front()->GetControlPoint(3).z, 150000);

    StraightLeech empty;
    empty.ReBuild();
    EXPECT_TRUE(empty.GetCurve().empty());
}
