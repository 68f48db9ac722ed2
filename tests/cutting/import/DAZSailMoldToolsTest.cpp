// The panel mold's hand tools: single folds, Monte-Carlo folds, angle searches, seam
// line-ups and merges, and the gap and distortion measures.
#include "cutting/import/DAZSailMold.h"

#include "DAZSailFixture.h"

#include "support/ScratchFolder.h"

#include "platform/Rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace dazToolsTest {

using dazsailfixture::Line;
using dazsailfixture::Flat;

// Two flat panels lined up from the luff, panel 0 in strip A and panel 1 in strip B.
void TwoPanels(DAZSailMold& mold, int n = 5)
{
    mold.getDAZPanels()->push_back(Flat(200000.0));
    mold.getDAZPanels()->push_back(Flat(200000.0));
    mold.ResetPanels(n, DAZSailMold::luff_alternating);
}

// The generator's next value after the given seed and a number of draws.
int DrawAfter(unsigned seed, int draws)
{
    platform::srand(seed);
    for (int k = 0; k < draws; ++k)
        platform::rand();
    return platform::rand();
}

TEST(DAZSailMoldTools, RotateTriMovesOnlyTheFreeVertexAndAddsTheAngle)
{
    DAZSailMold mold;
    TwoPanels(mold);
    DAZPanel2d* p = mold.getDAZPanels()->at(0);
    const std::vector<Point3d> top = p->GetTopPoly3d()->points, bottom = p->GetBottomPoly3d()->points;
    mold.RotateTri(2, 0, 0.25, true); // even, forward: vertex1 (top 2) about top 1 - bottom 1
    mold.RotateTri(2, 0, 0.25, true);
    EXPECT_DOUBLE_EQ(mold.GetAngle(0, 2), 0.5);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(p->GetEdgePointByIndex(k) != (k < 5 ? top[4 - k] : bottom[k - 5]), k == 2) << k;
    const std::vector<Point3d> after = p->GetTopPoly3d()->points;
    mold.RotateTri(8, 0, 0.3, true);
    mold.RotateTri(0, 2, 0.3, true);
    mold.SetSelectedPanel(5);
    mold.SetSelectedTri(-1);
    mold.RotateSelectedTri(0.1, false); // panel 1, triangle 0: a valid selection
    EXPECT_EQ(p->GetTopPoly3d()->points, after);
    EXPECT_DOUBLE_EQ(mold.GetAngle(1, 0), 0.1);
}

TEST(DAZSailMoldTools, MonteCarloAcceptanceNeverDependsOnParticularDraws)
{
    DAZSailMold mold;
    TwoPanels(mold);
    // Panel 0, triangle 2, backward: the vertex0 slot (top station 1), its partner
    // across seam 0 the same station of panel 1.
    const int t = 2;
    ASSERT_EQ(mold.GetSeamNumber(t, 0), 0);
    DAZPanel2d* p = mold.getDAZPanels()->at(0);
    DAZPanel2d* q = mold.getDAZPanels()->at(1);
    const int partner = q->GetTriStrip()[t].vertex0;
    q->SetEdgePointByIndex(q->GetEdgePointByIndex(partner) + Point3d(0, 5000, 0), partner); // open the gap in depth

    // Find the sign that closes the gap.
    const double closing = [&] {
        DAZSailMold probe;
        TwoPanels(probe);
        DAZPanel2d* pq = probe.getDAZPanels()->at(1);
        pq->SetEdgePointByIndex(pq->GetEdgePointByIndex(partner) + Point3d(0, 5000, 0), partner);
        const double before = (probe.getDAZPanels()->at(0)->GetEdgePointByIndex(p->GetTriStrip()[t].vertex0) -
                               pq->GetEdgePointByIndex(partner)).norm();
        probe.RotateTri(t, 0, 0.05, false);
        const double after = (probe.getDAZPanels()->at(0)->GetEdgePointByIndex(p->GetTriStrip()[t].vertex0) -
                              pq->GetEdgePointByIndex(partner)).norm();
        return after < before ? 0.05 : -0.05;
    }();

    const int firstDraw = DrawAfter(7, 0), secondDraw = DrawAfter(7, 1);
    platform::srand(7);
    EXPECT_TRUE(mold.RotateTriWithMCAcceptance(t, 0, closing, false, 1e9)); // shortens: no draw
    EXPECT_EQ(platform::rand(), firstDraw);
    EXPECT_DOUBLE_EQ(mold.GetAngle(0, t), closing);

    platform::srand(7);
    EXPECT_TRUE(mold.RotateTriWithMCAcceptance(t, 0, -closing, false, 0.0)); // lengthens, beta 0: always
    EXPECT_EQ(platform::rand(), secondDraw);
    EXPECT_TRUE(mold.RotateTriWithMCAcceptance(t, 0, 0.0, false, 1e9)); // an unchanged gap, whatever beta
    const Point3d before = p->GetEdgePointByIndex(p->GetTriStrip()[t].vertex0);
    EXPECT_FALSE(mold.RotateTriWithMCAcceptance(t, 0, -closing, false, 1e9)); // exp(-huge) is below every draw
    EXPECT_EQ(p->GetEdgePointByIndex(p->GetTriStrip()[t].vertex0), before);

    // A constrained move beyond its angle is refused before any draw.
    platform::srand(7);
    EXPECT_FALSE(mold.RotateTriWithMCAcceptanceConstrained(t, 0, 0.9, false, 0.0, 1, 0.5));
    EXPECT_FALSE(mold.RotateTriWithMCAcceptanceConstrained(t, 0, -0.9, false, 0.0, 1, 0.5));
    EXPECT_EQ(platform::rand(), firstDraw);
    EXPECT_FALSE(mold.RotateTriWithMCAcceptance(t, 5, 0.1, true, 0.0));
    EXPECT_FALSE(mold.RotateTriWithMCAcceptance(99, 0, 0.1, true, 0.0));
}

TEST(DAZSailMoldTools, MonteCarloMovesAtTheFootAndHeadUseTheOnePairThereIs)
{
    DAZSailMold mold;
    TwoPanels(mold);
    // Vertex1-slot moves: triangle 0 forward on panel 0 (free vertex on the seam above)
    // and on panel 1 (free vertex on its top edge, the pair below only).
    for (int i : {0, 1}) {
        const double a = mold.GetAngle(i, 0);
        EXPECT_TRUE(mold.RotateTriWithMCAcceptance(0, i, 0.0, true, 1.0)) << i;
        EXPECT_EQ(mold.GetAngle(i, 0), a);
    }
    DAZSailMold single;
    single.getDAZPanels()->push_back(Flat(100000.0));
    single.ResetPanels(4, DAZSailMold::luff_alternating);
    EXPECT_FALSE(single.RotateTriWithMCAcceptance(1, 0, 0.1, true, 0.0)); // vertex0 slot, no neighbour
}

TEST(DAZSailMoldTools, SelectedTriangleSearchesCloseTheGapOrChangeNothing)
{
    DAZSailMold mold;
    TwoPanels(mold);
    DAZPanel2d* q = mold.getDAZPanels()->at(1);
    mold.SetSelectedPanel(0);
    mold.SetSelectedTri(2);
    const int partner = q->GetTriStrip()[2].vertex0;
    q->SetEdgePointByIndex(q->GetEdgePointByIndex(partner) + Point3d(0, 3000, 0), partner);
    const double gap0 = mold.GetErrorByIndex(0, 2, false);
    EXPECT_GT(gap0, 2900.0);
    double a = 0, b = 0;
    const double gap = mold.MatchUpSelectedTri(false, 40, 0.2, -0.2, a, b);
    EXPECT_LT(gap, gap0);
    EXPECT_EQ(mold.GetAngle(0, 2), a);
    EXPECT_EQ(mold.GetAngle(1, 2), b);
    EXPECT_NEAR(mold.GetErrorByIndex(0, 2, false), gap, 1e-9);

    // On the top panel a triangle whose free vertex lies on the top edge has no partner.
    mold.SetSelectedPanel(1);
    mold.SetSelectedTri(1);
    const std::vector<Point3d> top = q->GetTopPoly3d()->points;
    EXPECT_EQ(mold.MatchUpSelectedTri(true, 10, 0.2, -0.2), 0.0);
    EXPECT_EQ(mold.MatchUpSelectedTriConstrained(true, 10, 0.2, 1), 0.0);
    EXPECT_EQ(q->GetTopPoly3d()->points, top);
    EXPECT_EQ(mold.MatchUpSelectedTriConstrainedDiff(true, 10, 0.2, 1), 0.0); // no panel above
    mold.SetSelectedPanel(0);
    EXPECT_EQ(mold.MatchUpSelectedSingleTriConstrained(true, 10, 0.2, 1), 0.0); // no panel below
}

TEST(DAZSailMoldTools, SearchesKeepTheEarliestOfEqualCandidates)
{
    // One grid angle: the first point at lo against the second unrotated. When it
    // is no closer, the unrotated pair stays the best.
    DAZSailMold mold;
    TwoPanels(mold);
    DAZPanel2d* q = mold.getDAZPanels()->at(1);
    mold.SetSelectedPanel(0);
    mold.SetSelectedTri(2);
    const std::vector<Point3d> bottom = q->GetBottomPoly3d()->points;
    double a = 1, b = 1;
    EXPECT_NEAR(mold.MatchUpSelectedTri(false, 1, 0.3, 0.0, a, b), 0.0, 1e-4); // lined up already
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(q->GetBottomPoly3d()->points, bottom);
}

TEST(DAZSailMoldTools, MeasuresOnFreshFlatPanelsAreZero)
{
    DAZSailMold mold;
    EXPECT_EQ(mold.GetAverageLongEdgeDistortion(), 0.0);
    EXPECT_EQ(mold.GetErrorByQuadIndex(0), 0.0);
    TwoPanels(mold);
    EXPECT_NEAR(mold.GetErrorByQuadIndex(2), 0.0, 1e-4);
    EXPECT_NEAR(mold.GetAverageShortEdgeDistortion(), 0.0, 1e-6);
    EXPECT_NEAR(mold.GetAverageLongEdgeDistortion(), 0.0, 1e-6);
    EXPECT_NEAR(mold.GetAverageHypotnuseEdgeDistortion(), 0.0, 1e-6);
    mold.getDAZPanels()->at(1)->translatePanel(Point3d(0, 0, 100));
    EXPECT_NEAR(mold.GetErrorByQuadIndex(2), 100.0, 1e-4);
    mold.getDAZPanels()->at(0)->SetEdgePointByIndex(Point3d(0, 0, 0), 0); // top station 0 to the tack
    EXPECT_GT(mold.GetAverageLongEdgeDistortion(), 0.0);
}

TEST(DAZSailMoldTools, MergedStraightSeamsStayStraightWithoutDepth)
{
    DAZSailMold mold;
    polyLine3d upper = Line({{0, 0, 100}, {500, 0, 100}, {1000, 0, 100}});
    polyLine3d lower = Line({{1000, 0, 100}, {500, 0, 100}, {0, 0, 100}});
    mold.MergeCurves(&upper, &lower);
    ASSERT_EQ(upper.points.size(), 3u);
    ASSERT_EQ(lower.points.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(upper.points[k].y, 0.0, 1e-6);
        EXPECT_NEAR(upper.points[k].z, 100.0, 1e-9);
        EXPECT_NEAR(upper.points[k].x, 500.0 * k, 1e-6);
        EXPECT_NEAR(lower.points[2 - k].x, 500.0 * k, 1e-6);
    }
    polyLine3d empty;
    mold.MergeCurves(&empty, &lower);
    EXPECT_EQ(lower.points.size(), 3u);
}

TEST(DAZSailMoldTools, SeamBySeamLineUpsJoinEveryPanelOnThePanelBelow)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir.WriteBytes("sail.daz", dazsailfixture::CuttingFile(3, 1.5));
    for (bool straight : {false, true}) {
        DAZSailMold mold;
        ASSERT_TRUE(mold.LoadSimple(path.c_str(), "Velt-Studio"));
        mold.SortPanels();
        if (straight)
            mold.MatchUpPanelEdgesOnStraightLine(20);
        else
            mold.MatchUpPanelEdges(20);
        const auto& p = *mold.getDAZPanels();
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < 20; ++k) {
                const Point3d below = p[s]->GetTopPoly3d()->points[19 - k];
                const Point3d above = p[s + 1]->GetBottomPoly3d()->points[k];
                EXPECT_NEAR((below - above).norm(), 0.0, 1e-6) << straight << " " << s << " " << k;
            }
        EXPECT_LT(mold.GetErrorByQuadIndex(5), 1e-6);
    }
}

TEST(DAZSailMoldTools, TwistSearchPanelByPanelCarriesEachBestTwistUp)
{
    DAZSailMold mold;
    for (double w : {300000.0, 260000.0, 220000.0})
        mold.getDAZPanels()->push_back(Flat(w));
    mold.ResetPanels(8, DAZSailMold::luff_alternating);
    mold.MinimiseOverTheTwist();
    const auto& p = *mold.getDAZPanels();
    // Flat panels are best untwisted: each search closes in on its interval's low end.
    EXPECT_LT(p[0]->GetTopEdgeTwist(), 0.05);
    EXPECT_GE(p[1]->GetBottomEdgeTwist(), 0.0);
    EXPECT_LE(p[1]->GetBottomEdgeTwist(), p[0]->GetTopEdgeTwist() + 0.05);
    for (const DAZPanel2d* q : p)
        EXPECT_TRUE(std::isfinite(q->GetTopEdgeTwist()));
    // A seam is one line: the panel below ends at the twist the panel above starts from,
    // the best one found, whatever the search tried last.
    for (size_t i = 0; i + 1 < p.size(); ++i)
        EXPECT_EQ(p[i]->GetTopEdgeTwist(), p[i + 1]->GetBottomEdgeTwist()) << i;
}

} // namespace dazToolsTest
