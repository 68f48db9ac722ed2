// Fitting the panel mold: seam depths, triangle folds towards them, the average seam
// gap, the twist spread over the seams and the whole fit of a small sail.
#include "cutting/import/DAZSailMold.h"
#include "geometry/ModelRounding.h"

#include "DAZSailFixture.h"

#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace dazfittest {

using dazsailfixture::Line;

// A flat panel whose top edge rises by bulge in its middle.
DAZPanel2d* Panel(double width, double bulge = 0.0, double height = 50000.0)
{
    polyLine3d luff = Line({{0, 0, height}, {0, 0, 0}});
    polyLine3d bottom = Line({{0, 0, 0}, {width / 2, 0, 0}, {width, 0, 0}});
    polyLine3d leech = Line({{width, 0, 0}, {width, 0, height}});
    polyLine3d top;
    // Points run from leech to luff, and k = 5 has the full bulge. At k = 10 the sine may leave a
    // tiny rest instead of zero; added to a height of 50000 it is lost in rounding, so the corner
    // still equals the leech's end, as CreateFromEdges requires.
    for (int k = 10; k >= 0; --k)
        top.points.push_back(Point3d(width * k / 10.0, 0, height + bulge * std::sin(modelunits::kFullPi * k / 10.0)));
    auto* p = new DAZPanel2d;
    EXPECT_TRUE(p->CreateFromEdges(&luff, &bottom, &leech, &top));
    return p;
}

TEST(DAZSailMoldFit, SeamDepthsMeasureTheBulgeOfTheLowerTopEdge)
{
    DAZSailMold mold;
    mold.getDAZPanels()->push_back(Panel(200000.0, 4000.0));
    mold.getDAZPanels()->push_back(Panel(200000.0));
    mold.ResetPanels(41, DAZSailMold::luff_alternating);
    // The caller owns the returned array, hence the unique_ptr. With 41 points a side, index 20 is
    // the middle of the seam and 0 and 40 are its ends.
    std::unique_ptr<double[]> d(mold.GetMergedCurvesDepths(0));
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d[0], 0.0, 1e-6);
    EXPECT_NEAR(d[20], 4000.0, 20.0);
    EXPECT_NEAR(d[40], 0.0, 1e-6);
    // A seam lies between a panel and the one above it, so two panels have just seam 0.
    EXPECT_EQ(mold.GetMergedCurvesDepths(1), nullptr);
    EXPECT_EQ(mold.GetMergedCurvesDepths(-1), nullptr);
    polyLine3d empty;
    EXPECT_EQ(mold.GetMergedCurvesDepths(&empty, mold.getDAZPanels()->at(0)->GetTopPoly3d()), nullptr);
}

TEST(DAZSailMoldFit, FoldReachesItsTargetAndNeverTakesTheTriangleToItsLimit)
{
    DAZSailMold mold;
    mold.getDAZPanels()->push_back(Panel(200000.0));
    mold.ResetPanels(5, DAZSailMold::luff_alternating);
    DAZPanel2d* p = mold.getDAZPanels()->at(0);
    // Triangle 0 of strip A: free vertex top 1, hinge the luff rung.
    const double left = mold.RotateTriToDepthValue(true, 3000.0, 0, 0, 1.2);
    EXPECT_LE(std::fabs(left), 0.1);
    EXPECT_NEAR(p->GetEdgePointByIndex(1).y, 3000.0, 0.1);
    EXPECT_NE(mold.GetAngle(0, 0), 0.0);
    EXPECT_NEAR(p->GetEdgePointByIndex(6).y, p->GetEdgePointByIndex(1).y * p->GetEdgePointByIndex(6).x /
                                                  p->GetEdgePointByIndex(1).x, 1e-6); // carried rigidly

    // The angle is preset close to the limit of 0.7 and the target is far beyond the panel's
    // width, so the fold would pass the limit if nothing held it. Triangle 3 repeats this with the
    // signs reversed.
    p->GetTriStrip()[2].angle = 0.65;
    mold.RotateTriToDepthValue(true, 1e7, 2, 0, 0.7);
    EXPECT_LT(std::fabs(mold.GetAngle(0, 2)), 0.7);
    p->GetTriStrip()[3].angle = -0.65;
    mold.RotateTriToDepthValue(true, -1e7, 3, 0, 0.7);
    EXPECT_LT(std::fabs(mold.GetAngle(0, 3)), 0.7);

    const std::vector<Point3d> before = p->GetTopPoly3d()->points;
    // Five points a side give triangles 0 to 7, and panel 0 is the sole one. An index out of range
    // returns 0 and must leave the points as the folds above left them.
    EXPECT_EQ(mold.RotateTriToDepthValue(true, 5.0, 8, 0, 1.2), 0.0);
    EXPECT_EQ(mold.RotateTriToDepthValue(true, 5.0, 0, 1, 1.2), 0.0);
    EXPECT_EQ(mold.RotateTriToDepthValue(true, 5.0, -1, 0, 1.2), 0.0);
    EXPECT_EQ(p->GetTopPoly3d()->points, before);
}

TEST(DAZSailMoldFit, AverageSeamGap)
{
    DAZSailMold mold;
    mold.getDAZPanels()->push_back(Panel(200000.0));
    EXPECT_EQ(mold.GetAvgError(), 0.0);
    mold.getDAZPanels()->push_back(Panel(200000.0));
    mold.ResetPanels(6, DAZSailMold::luff_alternating);
    EXPECT_NEAR(mold.GetAvgError(), 0.0, 1e-3);
    // A shift of 30 and 40 in two axes is 50 in all, the same for each point pair, so the average
    // is 50 too.
    mold.getDAZPanels()->at(1)->translatePanel(Point3d(0, 30, 40));
    EXPECT_NEAR(mold.GetAvgError(), 50.0, 1e-3);
}

TEST(DAZSailMoldFit, TwistGrowsFromFootToHead)
{
    DAZSailMold mold;
    for (double w : {300000.0, 250000.0, 200000.0})
        mold.getDAZPanels()->push_back(Panel(w));
    mold.ResetPanels(5, DAZSailMold::luff_alternating);
    const double sum = mold.SetMaxTwist(0.3);
    const auto& p = *mold.getDAZPanels();
    // Of three panels, the top edge of panel i gets 0.3 * (i + 1) / 3. The bottom edge above a
    // seam takes the same value as the top edge below it, so the seam's two sides turn together.
    EXPECT_NEAR(p[0]->GetTopEdgeTwist(), 0.1, 1e-12);
    EXPECT_NEAR(p[1]->GetBottomEdgeTwist(), 0.1, 1e-12);
    EXPECT_NEAR(p[1]->GetTopEdgeTwist(), 0.2, 1e-12);
    EXPECT_NEAR(p[2]->GetBottomEdgeTwist(), 0.2, 1e-12);
    EXPECT_NEAR(p[2]->GetTopEdgeTwist(), 0.3, 1e-12);
    double expected = 0.0;
    for (const DAZPanel2d* q : p) {
        double mean = 0, max = 0;
        q->GetTriangleLongSideError(mean, max);
        expected += mean;
    }
    EXPECT_DOUBLE_EQ(sum, expected);
    EXPECT_GT(sum, 0.0);
    EXPECT_EQ(DAZSailMold().SetMaxTwist(0.3), 0.0);
}

TEST(DAZSailMoldFit, TwistSearchStopsAtAFirstTrialWithinTolerance)
{
    DAZSailMold mold;
    mold.getDAZPanels()->push_back(Panel(200000.0));
    mold.getDAZPanels()->push_back(Panel(200000.0));
    // Without triangles there is no rung to stretch, so the first trial is good enough.
    mold.ResetPanels(5, static_cast<DAZSailMold::enum_order>(9));
    mold.MinimiseOverTheMaxTwist();
    // The topmost edge carries the whole trial value and the seam below it half, as SetMaxTwist
    // shares it over two panels.
    EXPECT_EQ(mold.getDAZPanels()->at(1)->GetTopEdgeTwist(), 0.1333312901041116);
    EXPECT_EQ(mold.getDAZPanels()->at(0)->GetTopEdgeTwist(), 0.1333312901041116 / 2);
}

// The summed rung error of the panels as they stand.
double SummedRungError(DAZSailMold& mold)
{
    // This is the sum that SetMaxTwist returns, taken without changing a twist, so it can measure
    // a mold after its fit.
    double sum = 0.0;
    for (const DAZPanel2d* p : *mold.getDAZPanels()) {
        double mean = 0.0, max = 0.0;
        p->GetTriangleLongSideError(mean, max);
        sum += mean;
    }
    return sum;
}

TEST(DAZSailMoldFit, TwistSearchKeepsItsBestTrialAndAStoredMoldItsStoredTwist)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir.WriteBytes("sail.daz", dazsailfixture::CuttingFile(3, 1.5));
    // ASSERT_TRUE returns from the lambda alone, so after a failed load the test itself goes on.
    auto build = [&](DAZSailMold& mold) { ASSERT_TRUE(mold.LoadFromFile(path.c_str(), "Velt-Studio")); };
    DAZSailMold mold;
    build(mold); // fitted afresh, twist search included
    const double kept = mold.getDAZPanels()->back()->GetTopEdgeTwist();
    const double keptError = SummedRungError(mold);
    // The trials the search makes, followed on a twin mold.
    DAZSailMold twin;
    build(twin);
    twin.SetMaxTwist(0.0);
    double err = twin.SetMaxTwist(0.1333312901041116);
    double lo = 0.0, hi = 0.34906585039886556, best = 0.1333312901041116, last = best;
    double leastError = err, least = best;
    // err belongs to the latest trial and not to the best one. The first trial is already made, so
    // at most 14 more follow.
    for (int trials = 1; err > 10.0 && trials < 15; ++trials) {
        // The next trial goes to the wider side of best, but its step is measured from last. At
        // first both are 0.13333, so it is 0.13333 + 0.38196601 * 0.21573 = 0.21573.
        const bool right = hi - best > best - lo;
        const double trial = right ? best + 0.38196601 * (hi - last) : best - 0.38196601 * (last - lo);
        const double e = twin.SetMaxTwist(trial);
        // A trial better than the one before it becomes best and the old best turns into a bound;
        // otherwise the trial itself is the bound.
        if (err > e) {
            (right ? lo : hi) = best;
            best = trial;
        } else {
            (right ? hi : lo) = trial;
        }
        if (e < leastError) {
            leastError = e;
            least = trial;
        }
        last = trial;
        err = e;
    }
    // If the last trial were also the least, the next check could not tell a search that keeps its
    // best trial from one that stops where it ends.
    ASSERT_NE(last, least); // this sail's search ends away from its best trial
    EXPECT_EQ(kept, least);
    EXPECT_NEAR(keptError, leastError, 1e-9 * leastError);

    // A stored mold is read with the twist it was stored with, not fitted again.
    mold.SetMaxTwist(last);
    const std::vector<Point3d> top = mold.getDAZPanels()->back()->GetTopPoly3d()->points;
    DAZSailMold stored;
    testsupport::Load(stored, testsupport::Store(mold));
    EXPECT_EQ(stored.getDAZPanels()->back()->GetTopEdgeTwist(), last);
    EXPECT_EQ(stored.getDAZPanels()->back()->GetTopPoly3d()->points, top);
}

TEST(DAZSailMoldFit, MoldWithoutPanelsIsLeftAlone)
{
    DAZSailMold mold;
    mold.MatchTriangleRotations();
    // The selection stays at 1 here, whereas the fitted sail in the last test ends with panel 0
    // selected.
    EXPECT_EQ(mold.GetSelectedPanel(), 1);
}

TEST(DAZSailMoldFit, StraightIdenticalSeamsFoldNothing)
{
    DAZSailMold mold;
    mold.getDAZPanels()->push_back(Panel(200000.0));
    mold.getDAZPanels()->push_back(Panel(200000.0));
    mold.MatchTriangleRotations();
    for (int i = 0; i < 2; ++i)
        for (int t = 0; t < mold.GetNumTrisPerPanel(); ++t)
            EXPECT_EQ(mold.GetAngle(i, t), 0.0) << i << " " << t;
    EXPECT_NEAR(mold.GetAvgError(), 0.0, 1e-6);
}

TEST(DAZSailMoldFit, BroadseamedSailFitsWithClosedSeamsAndDepth)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir.WriteBytes("sail.daz", dazsailfixture::CuttingFile(3, 1.5));
    DAZSailMold mold;
    ASSERT_TRUE(mold.LoadFromFile(path.c_str(), "Velt-Studio"));
    const auto& p = *mold.getDAZPanels();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_LT(mold.GetAvgError(), 1.0); // each seam's two sides meet
    double deepest = 0.0;
    // Depth is the distance in y from the top edge's left end, taken without its sign so that a
    // fold to either side counts.
    for (const Point3d& q : p[1]->GetTopPoly3d()->points)
        deepest = std::max(deepest, std::fabs(q.y - p[1]->TopLeft().y));
    EXPECT_GT(deepest, 1000.0); // the broadseam became depth
    EXPECT_EQ(mold.GetSelectedPanel(), 0);
    // The flat panels map onto the fitted shape.
    Point3d out;
    // The bottom has eleven points, so index 5 is its middle; 20000 units above it is still well
    // inside a panel 40 inches high.
    const Point2d middle = p[1]->GetBottomPoly2d()->points[5] + Point2d(0, 20000);
    EXPECT_TRUE(p[1]->Find3DPointFrom2DFast(middle, out));
    EXPECT_GT(out.z, p[1]->BottomLeft().z);
}

} // namespace dazfittest
