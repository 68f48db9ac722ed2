// Cuts across a sun cover on the reference genoa: a leech-and-foot cover from the
// middle of the foot round the clew nearly to the head, and a head-wrapping cover from
// the leech over the head down the luff. Cuts are made from outline points and places
// along the strip, edited, placed at a panel width, and the strip's width measured
// across; and a luff cover on the reference main cut by width.
#include "patches/CUVCover.h"

#include "cutting/panels/UVPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace uvcovercutedit {
namespace {

using EdgeType = EdgeEnum::EdgeType;
using referencedesigns::SailKind;

// The search's steps, opened for the tests.
struct SearchedCover : CUVCover {
    using CUVCover::CUVCover;
    using CUVCover::next_edge;
    using CUVCover::SecantSearch;
};

struct CutGenoa : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> genoa = boat.Sail(SailKind::Genoa);
    // From 60 % along the foot round the clew to 97 % up the leech, its outline turning
    // about 1 m inside the clew.
    SearchedCover cover{EdgeEnum::Foot, EdgeEnum::Leech, genoa.get(), 60.0, 97.0, false, 0.0};

    CutGenoa()
    {
        const Point2d clew = EdgeAt(EdgeEnum::Foot, 100.0);
        cover.GetOutline().GetControlPoints() = {cover.GetOutline().absToRelative(clew + Point2d(-130000.0, 100000.0))};
    }
    Point2d EdgeAt(EdgeType edge, double percent) { return cover.GetOutline().relativeToAbs(percent, edge); }
    Point2d OutlineAt(double percent) { return cover.GetOutline().relativeToAbs(percent, static_cast<EdgeType>(5)); }
};

TEST_F(CutGenoa, ACutFromAnOutlinePointStartsOnTheEdgeFacingIt)
{
    EdgeType edge = EdgeEnum::Midline;
    double position = -1.0;
    ASSERT_TRUE(cover.GetMatchingEdgePointToOutline(10.0, edge, position));
    EXPECT_EQ(edge, EdgeEnum::Foot);
    ASSERT_TRUE(cover.GetMatchingEdgePointToOutline(70.0, edge, position));
    EXPECT_EQ(edge, EdgeEnum::Leech);
    // The outline closes on the leech toward its top: there the strip is narrower.
    EXPECT_NEAR((EdgeAt(edge, position) - OutlineAt(70.0)).norm(), 60000.0, 30000.0);

    cover.SetDeveloped(true);
    cover.AddCut(OutlineAt(70.0) + Point2d(10.0, 0.0));
    ASSERT_EQ(cover.GetCuts().size(), 1u);
    const CUVCover::CutLine cut = cover.GetCuts()[0];
    EXPECT_EQ(cut.edge, EdgeEnum::Leech);
    EXPECT_NEAR(cut.edgePos, position, 0.5);
    EXPECT_NEAR(cut.outlinePos, 70.0, 0.1);
    EXPECT_EQ(cut.outlineEdge, 5);
    EXPECT_TRUE(cover.GetDeveloped());

    cover.DeleteCut(1);
    cover.DeleteCut(-1);
    EXPECT_EQ(cover.GetCuts().size(), 1u);
    cover.DeleteCut(0);
    EXPECT_TRUE(cover.GetCuts().empty());
    EXPECT_TRUE(cover.GetDeveloped());
}

TEST_F(CutGenoa, ACutAtAPlaceAlongTheStripRunsSquareToItsEdge)
{
    CUVCover::CutLine cut;
    for (double t : {0.0, 1.0, -0.5})
        EXPECT_FALSE(cover.GetCutFromParam(t, cut, false)) << t;
    // The leech is the longest run: the places run up it.
    ASSERT_EQ(cover.GetLongestEdge(), EdgeEnum::Leech);
    ASSERT_TRUE(cover.GetCutFromParam(0.5, cut, true));
    EXPECT_EQ(cut.edge, EdgeEnum::Leech);
    EXPECT_NEAR(cut.edgePos, 48.5, 1.0);
    EXPECT_EQ(cut.outlineEdge, 5);
    EXPECT_GT(cut.outlinePos, 30.0);
    EXPECT_LT(cut.outlinePos, 100.0);
    CUVCover::CutLine higher;
    ASSERT_TRUE(cover.GetCutFromParam(0.7, higher, true));
    EXPECT_GT(higher.outlinePos, cut.outlinePos);

    // Beyond the last cut the place is valid, before it not.
    cover.GetCuts().push_back(cut);
    EXPECT_TRUE(cover.GetSearchParamValid(0.7));
    EXPECT_FALSE(cover.GetSearchParamValid(0.3));
    EXPECT_FALSE(cover.GetSearchParamValid(1.0));
}

TEST_F(CutGenoa, TheEndsOfACutMoveAlongTheOutlineAndRoundACornerPressedTwice)
{
    cover.GetCuts().push_back(CUVCover::CutLine{50.0, 60.0, EdgeEnum::Leech, 5});
    cover.UpdateCutOutlinePoint(0, OutlineAt(80.0));
    EXPECT_NEAR(cover.GetCuts()[0].outlinePos, 80.0, 0.1);
    cover.UpdateCutEdgePoint(0, EdgeAt(EdgeEnum::Leech, 40.0));
    EXPECT_EQ(cover.GetCuts()[0].edge, EdgeEnum::Leech);
    EXPECT_NEAR(cover.GetCuts()[0].edgePos, 40.0, 0.1);

    // At the top of the luff and pressed beyond it again: onto the head, measured there.
    cover.GetCuts()[0] = CUVCover::CutLine{100.0, 60.0, EdgeEnum::Luff, 5};
    const Point2d top = EdgeAt(EdgeEnum::Luff, 100.0);
    const Point2d beyondTop = top + (top - EdgeAt(EdgeEnum::Luff, 90.0));
    cover.UpdateCutEdgePoint(0, beyondTop);
    EXPECT_EQ(cover.GetCuts()[0].edge, EdgeEnum::Head);
    cover.GetCuts()[0] = CUVCover::CutLine{90.0, 60.0, EdgeEnum::Luff, 5};
    cover.UpdateCutEdgePoint(0, beyondTop);
    EXPECT_EQ(cover.GetCuts()[0].edge, EdgeEnum::Luff);
    EXPECT_EQ(cover.GetCuts()[0].edgePos, 100.0);

    // Out of the list: ignored, the cover not even marked.
    cover.SetDeveloped(true);
    cover.UpdateCutOutlinePoint(3, top);
    cover.UpdateCutEdgePoint(-1, top);
    EXPECT_TRUE(cover.GetDeveloped());
}

TEST_F(CutGenoa, OverTheHeadACutFromTheLeechCanEndAcrossOnTheLuff)
{
    // From 60 % up the leech over the head down to 60 % of the luff, the outline straight.
    CUVCover head(EdgeEnum::Leech, EdgeEnum::Luff, genoa.get(), 60.0, 60.0, false, 0.0);
    ASSERT_EQ(head.GetNumEdges(), 3);
    EXPECT_TRUE(head.IsPartOfCover(EdgeEnum::Luff, 80.0));
    head.GetCuts().push_back(CUVCover::CutLine{80.0, 50.0, EdgeEnum::Leech, 5});
    // Level with 80 % of the luff, well forward of it: off the outline's ends.
    const Point2d forward = EdgeAt(EdgeEnum::Luff, 80.0) + Point2d(-500000.0, 0.0);
    head.UpdateCutOutlinePoint(0, forward);
    EXPECT_EQ(head.GetCuts()[0].outlineEdge, EdgeEnum::Luff);
    EXPECT_NEAR(head.GetCuts()[0].outlinePos, 80.0, 1.0);
    // Below the strip on the luff the far end stays where it was.
    head.UpdateCutOutlinePoint(0, EdgeAt(EdgeEnum::Luff, 30.0) + Point2d(-500000.0, 0.0));
    EXPECT_NEAR(head.GetCuts()[0].outlinePos, 80.0, 1.0);

    // High on the luff, square to it, the outline lies far below: the cut crosses the
    // strip to the leech instead.
    ASSERT_EQ(head.GetLongestEdge(), EdgeEnum::Luff);
    CUVCover::CutLine across;
    ASSERT_TRUE(head.GetCutFromParam(0.5, across, true));
    EXPECT_EQ(across.edge, EdgeEnum::Luff);
    EXPECT_NEAR(across.edgePos, 80.0, 1.0);
    EXPECT_EQ(across.outlineEdge, EdgeEnum::Leech);
    EXPECT_GT(across.outlinePos, 60.0);
    EXPECT_LT(across.outlinePos, 100.0);

    // The leech point level with a luff point, without cuts; along the last cut with one.
    head.GetCuts().clear();
    const double level = head.GetMatchingLeechCutPoint(50.0);
    EXPECT_NEAR(EdgeAt(EdgeEnum::Leech, level).y, EdgeAt(EdgeEnum::Luff, 50.0).y, 1000.0);
    head.GetCuts().push_back(CUVCover::CutLine{70.0, 70.0, EdgeEnum::Leech, EdgeEnum::Luff});
    EXPECT_NEAR(head.GetMatchingLeechCutPoint(70.0), 70.0, 1.0);
}

TEST_F(CutGenoa, CutsByWidthMakePanelsOfThatWidthAlongTheOutline)
{
    cover.AddCutsByWidth(0.0);
    EXPECT_TRUE(cover.GetCuts().empty());
    EXPECT_FALSE(cover.GetCutsBuiltByWidth());

    cover.AddCutsByWidth(100000.0);
    EXPECT_TRUE(cover.GetCutsBuiltByWidth());
    EXPECT_EQ(cover.GetCutWidth(), 100000.0);
    EXPECT_TRUE(cover.GetOutlineCopy().empty());
    ASSERT_GT(cover.GetCuts().size(), 5u);
    cover.BuildPanels();
    const std::vector<UVPanel2d*>& panels = cover.GetPanels();
    ASSERT_EQ(panels.size(), cover.GetCuts().size() + 1);
    for (size_t i = 1; i + 1 < panels.size(); ++i)
        EXPECT_NEAR(panels[i]->GetWidth(), 100000.0, 5000.0) << i;
    for (size_t i = 1; i < cover.GetCuts().size(); ++i)
        EXPECT_GT(cover.GetCuts()[i].outlinePos, cover.GetCuts()[i - 1].outlinePos) << i;

    // A width no panel reaches leaves no sliver: no cut at all.
    cover.AddCutsByWidth(1.0e9);
    EXPECT_TRUE(cover.GetCuts().empty());
}

TEST(CUVCoverCutEditMain, ALuffCoverOnTheMainIsCutByWidthAlongTheLuff)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    CUVCover cover(EdgeEnum::Foot, EdgeEnum::Foot, main.get(), 0.0, 0.0, false, 0.0);
    ASSERT_TRUE(cover.GenerateParallel(100000, 100000, EdgeEnum::Luff, false));
    EXPECT_TRUE(cover.GetClockwise());
    EXPECT_EQ(cover.GetLongestEdge(), EdgeEnum::Luff);
    cover.AddCutsByWidth(100000.0);
    cover.BuildPanels();
    const std::vector<UVPanel2d*>& panels = cover.GetPanels();
    ASSERT_GT(panels.size(), 5u);
    for (size_t i = 0; i + 1 < panels.size(); ++i)
        EXPECT_NEAR(panels[i]->GetWidth(), 100000.0, 1000.0) << i;
    EXPECT_LT(panels.back()->GetWidth(), 100000);
    for (const CUVCover::CutLine& cut : cover.GetCuts())
        EXPECT_EQ(cut.edge, EdgeEnum::Luff);
}

// A cover 1 m inside the leech walks up the leech and over the head: the head has its
// run, so the leech is cut into 1 m panels all the way up and, where the head is longer
// than the width (the low-peaked gaff), the outline ends on the head.
// The dhow's leech is cut 1 m apart from the clew up, as the others are.
TEST(CUVCoverCutEditSails, ALeechCoverIsCutByWidthAlongTheLeech)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    struct Case {
        SailKind kind;
        int destEdge;
    };
    const Case cases[] = {{SailKind::Main, EdgeEnum::Luff},
                          {SailKind::Genoa, EdgeEnum::Luff},
                          {SailKind::GaffLow, EdgeEnum::Head},
                          {SailKind::Dhow, EdgeEnum::Luff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(referencedesigns::Name(c.kind));
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        CUVCover cover(EdgeEnum::Foot, EdgeEnum::Foot, sail.get(), 0.0, 0.0, false, 0.0);
        ASSERT_TRUE(cover.GenerateParallel(100000, 100000, EdgeEnum::Leech, false));
        EXPECT_EQ(cover.GetOutline().GetDestEdge(), c.destEdge);
        int n = 0;
        std::unique_ptr<Point3i[]> head(cover.GetEdgePoints(2, n));
        EXPECT_GE(n, 2);

        cover.AddCutsByWidth(100000.0);
        cover.BuildPanels();
        const std::vector<UVPanel2d*>& panels = cover.GetPanels();
        const std::vector<CUVCover::CutLine>& cuts = cover.GetCuts();
        ASSERT_GT(panels.size(), 8u);
        ASSERT_EQ(panels.size(), cuts.size() + 1);
        for (size_t i = 0; i + 1 < panels.size(); ++i)
            EXPECT_NEAR(panels[i]->GetWidth(), 100000.0, 1000.0) << i;
        EXPECT_LT(panels.back()->GetWidth(), 100000);
        for (size_t i = 0; i < cuts.size(); ++i) {
            EXPECT_EQ(cuts[i].edge, EdgeEnum::Leech);
            if (i > 0) {
                EXPECT_GT(cuts[i].edgePos, cuts[i - 1].edgePos);
            }
        }
        EXPECT_GT(cuts.back().edgePos, 90.0);
    }
}

TEST_F(CutGenoa, ATrialReplacesItsCutAndMeasuresThePanelItEnds)
{
    cover.GetReferenceEdges();
    cover.SetSearchState(EdgeEnum::Leech, 0, 0.6, 0.2, 0.0);
    bool valid = false;
    const double error = cover.GetErrorParam(0.3, valid);
    ASSERT_TRUE(valid);
    ASSERT_EQ(cover.GetCuts().size(), 1u);
    EXPECT_GT(cover.GetLastTrialWidth(), 0.0);
    EXPECT_EQ(error, -cover.GetLastTrialWidth());
    const double first = cover.GetCuts()[0].outlinePos;
    cover.GetErrorParam(0.5, valid);
    ASSERT_EQ(cover.GetCuts().size(), 1u);
    EXPECT_GT(cover.GetCuts()[0].outlinePos, first);
    // Outside the limits: the trial cut is taken back and nothing measured.
    EXPECT_EQ(cover.GetErrorParam(0.7, valid), 0.0);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(cover.GetCuts().empty());

    // A search whose every further probe lies past its upper limit stops on its
    // start, and leaves the start's cut: the placement goes on from there.
    cover.SetSearchState(EdgeEnum::Leech, 0, 0.4, 0.4, 0.0);
    EXPECT_EQ(cover.SecantSearch(0.4, 150.0), 0.4);
    ASSERT_EQ(cover.GetCuts().size(), 1u);
    CUVCover::CutLine start;
    ASSERT_TRUE(cover.GetCutFromParam(0.4, start, true));
    EXPECT_EQ(cover.GetCuts()[0].edgePos, start.edgePos);
    EXPECT_EQ(cover.GetCuts()[0].outlinePos, start.outlinePos);
    cover.GetCuts().clear();

    // The run walk needs the search's copy of the outline: outside a search every run
    // is passed over.
    cover.next_edge();
    EXPECT_EQ(cover.GetWalkRun(), cover.GetNumEdges());
}

TEST_F(CutGenoa, TheStripIsAsWideAcrossTheOutlineAsItWasLaid)
{
    CUVCover parallel(EdgeEnum::Foot, EdgeEnum::Foot, genoa.get(), 0.0, 0.0, false, 0.0);
    ASSERT_TRUE(parallel.GenerateParallel(100000, 100000, EdgeEnum::Leech, true));
    const Point2d middle = parallel.GetOutline().relativeToAbs(50.0, static_cast<EdgeType>(5));
    const Point2d tangent = parallel.GetOutline().GetTangentAtPercentage(50.0);
    Point3d hit;
    EXPECT_NEAR(parallel.GetWidthAtOutlinePoint(middle, tangent, hit), 100000.0, 3000.0);
    EXPECT_NEAR(parallel.GetOutline().absToRelative(Point2d(hit.x, hit.z), EdgeEnum::Leech), 50.0, 10.0);
    // Walked the other way the probe looks away from the leech, across to the luff.
    parallel.SetClockwise(true);
    EXPECT_GT(parallel.GetWidthAtOutlinePoint(middle, tangent, hit), 200000.0);
    EXPECT_NEAR(parallel.GetOutline().absToRelative(Point2d(hit.x, hit.z), EdgeEnum::Luff), 50.0, 15.0);
}

} // namespace
} // namespace uvcovercutedit
