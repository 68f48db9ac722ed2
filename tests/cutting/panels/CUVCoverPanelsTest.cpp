// A sun cover's panels on the reference main: the strip from 20 % up the luff round
// the foot to 30 % up the leech, cut across and built into developed panels that know
// which of their edges lie on the sail's edges and the inner outline; and a ply cover
// whose panels are plies of the sail's developed panels.
#include "patches/CUVCover.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/UVPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using referencedesigns::SailKind;
using EdgeType = EdgeEnum::EdgeType;

struct CoveredPanelMain {
    zonebands::PatternedSail s{SailKind::Main};
    CUVCover* cover = new CUVCover;

    explicit CoveredPanelMain(EdgeType src = EdgeEnum::Luff, double srcPos = 20.0, EdgeType dest = EdgeEnum::Leech,
                         double destPos = 30.0)
    {
        cover->SetSailData(s.sail.get());
        cover->GetOutline().SetEnds(src, srcPos, dest, destPos);
        s.sail->GetUVCovers().push_back(cover);
    }
    // A cut from a foot position to an outline position.
    void CutFoot(double footPos, double outlinePos)
    {
        cover->GetCuts().push_back(CUVCover::CutLine{footPos, outlinePos, EdgeEnum::Foot, 5});
    }
    Point3i FootPoint(double percent)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> pts(s.sail->GetMeasure().GetEdgePoints(EdgeEnum::Foot, 0.0, percent, n));
        return pts[n - 1];
    }
};

struct Roles {
    int luff, leech, foot, head, outline;
    bool onLuff, onLeech, onFoot, onHead;
};

void ExpectRoles(UVPanel2d& p, const Roles& r, const char* which)
{
    EXPECT_EQ(p.GetLuffEdge(), r.luff) << which;
    EXPECT_EQ(p.GetLeechEdge(), r.leech) << which;
    EXPECT_EQ(p.GetFootEdge(), r.foot) << which;
    EXPECT_EQ(p.GetHeadEdge(), r.head) << which;
    EXPECT_EQ(p.GetOutlineEdge(), r.outline) << which;
    EXPECT_EQ(p.GetLuff(), r.onLuff) << which;
    EXPECT_EQ(p.GetLeech(), r.onLeech) << which;
    EXPECT_EQ(p.GetFoot(), r.onFoot) << which;
    EXPECT_EQ(p.GetHead(), r.onHead) << which;
}

// Every built panel is developed into closed cut lines.
void ExpectCutOut(UVPanel2d& p, const char* which)
{
    int n = 0;
    EXPECT_NE(p.GetCut(RadialPanel2d::LEFT, n), nullptr) << which;
    EXPECT_GT(n, 1) << which;
    EXPECT_GT(p.GetArea(), 0.0) << which;
}

TEST(CUVCoverPanelsTest, ACoverWithoutCutsFromLuffToLeechIsOnePanelRoundTheFoot)
{
    CoveredPanelMain m;
    ASSERT_EQ(m.cover->GetNumEdges(), 3);
    m.cover->BuildPanels();
    ASSERT_EQ(m.cover->GetPanels().size(), 1u);
    EXPECT_TRUE(m.cover->GetDeveloped());
    UVPanel2d& p = *m.cover->GetPanels()[0];
    // The luff on edge 1, the leech on 3, the foot along the bottom, the outline on 4.
    ExpectRoles(p, {1, 3, 0, -1, 4, true, true, true, false}, "only");
    ExpectCutOut(p, "only");
}

TEST(CUVCoverPanelsTest, CutsAreSortedAlongTheStripAndEachPanelKnowsItsEdges)
{
    CoveredPanelMain m;
    m.CutFoot(70.0, 65.0);
    m.CutFoot(30.0, 35.0);
    m.cover->GetAlignments() = {2};
    m.cover->BuildPanels();
    const std::vector<CUVCover::CutLine>& cuts = m.cover->GetCuts();
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[0].edgePos, 30.0);
    EXPECT_LT(cuts[0].sortKey, cuts[1].sortKey);
    ASSERT_EQ(m.cover->GetPanels().size(), 3u);
    // From the luff round the tack to the first cut; along the foot; from the foot
    // round the clew to the leech.
    ExpectRoles(*m.cover->GetPanels()[0], {3, -1, 4, -1, 1, true, false, true, false}, "first");
    ExpectRoles(*m.cover->GetPanels()[1], {-1, -1, 3, -1, 1, false, false, true, false}, "middle");
    ExpectRoles(*m.cover->GetPanels()[2], {-1, 3, 4, -1, 1, false, true, true, false}, "last");
    for (UVPanel2d* p : m.cover->GetPanels()) {
        ExpectCutOut(*p, "panel");
        // The alignments follow the panel count, new ones taking the last.
        EXPECT_EQ(p->GetAlignment(), 2);
    }
    EXPECT_EQ(m.cover->GetAlignments(), (std::vector<int>{2, 2, 2}));
    // Trial panels leave the list alone.
    EXPECT_GT(m.cover->GetPanelWidth(1), 0);
    EXPECT_GT(m.cover->GetPanelLength(1), 0);
    EXPECT_EQ(m.cover->GetPanelWidth(3), 0);
    EXPECT_EQ(m.cover->BuildPanel(-1), nullptr);
    EXPECT_EQ(m.cover->GetPanels().size(), 3u);
}

TEST(CUVCoverPanelsTest, TwoCutsFromOneSailPointMakeARadialPanelToTheOutline)
{
    CoveredPanelMain m;
    m.CutFoot(50.0, 40.0);
    m.CutFoot(50.0, 60.0);
    std::unique_ptr<UVPanel2d> p(m.cover->BuildPanel(1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetOutlineEdge(), 4);
    int n = 0;
    Point3i* left = p->GetPoints3dEdge1(n);
    ASSERT_GT(n, 1);
    // The left run starts at the cuts' common foot point.
    const Point3i apex = m.FootPoint(50.0);
    EXPECT_LT(std::hypot(left[0].x - apex.x, left[0].z - apex.z), 2000.0);
    ExpectCutOut(*p, "radial");
}

TEST(CUVCoverPanelsTest, SortKeysKeepEqualCutsInOrderAndPutCutsOffTheReferenceEdgesFirst)
{
    CoveredPanelMain m;
    // The foot is the strip's longest run and its only reference edge.
    ASSERT_EQ(m.cover->GetLongestEdge(), EdgeEnum::Foot);
    m.CutFoot(60.0, 55.0);
    m.CutFoot(40.0, 11.0);
    m.CutFoot(40.0, 22.0);
    m.cover->GetCuts().push_back(CUVCover::CutLine{10.0, 5.0, EdgeEnum::Luff, 5});
    m.cover->SortCuts();
    const std::vector<CUVCover::CutLine>& cuts = m.cover->GetCuts();
    EXPECT_EQ(cuts[0].edge, EdgeEnum::Luff);
    EXPECT_EQ(cuts[0].sortKey, -1.0);
    EXPECT_EQ(cuts[1].outlinePos, 11.0);
    EXPECT_EQ(cuts[2].outlinePos, 22.0);
    EXPECT_EQ(cuts[3].edgePos, 60.0);
    EXPECT_NEAR(cuts[3].sortKey, 0.6, 1e-9);
}

// A strip that runs along one edge only touches that edge: the walk round the sail
// is for a strip that leaves its edge and comes back to it.
TEST(CUVCoverPanelsTest, AStripAlongTheLeechOnlyTouchesTheLeech)
{
    CoveredPanelMain m(EdgeEnum::Leech, 10.0, EdgeEnum::Leech, 60.0);
    ASSERT_EQ(m.cover->GetNumEdges(), 1);
    m.cover->BuildPanels();
    ASSERT_EQ(m.cover->GetPanels().size(), 1u);
    ExpectRoles(*m.cover->GetPanels()[0], {-1, 3, -1, -1, -1, false, true, false, false}, "leech strip");
}

// A strip that leaves the leech and comes back to it below goes once round the sail:
// its panel touches every edge.
TEST(CUVCoverPanelsTest, AStripRoundTheSailBackToItsEdgeTouchesEveryEdge)
{
    CoveredPanelMain m(EdgeEnum::Leech, 60.0, EdgeEnum::Leech, 10.0);
    ASSERT_EQ(m.cover->GetNumEdges(), 5);
    m.cover->BuildPanels();
    ASSERT_EQ(m.cover->GetPanels().size(), 1u);
    const UVPanel2d& p = *m.cover->GetPanels()[0];
    EXPECT_TRUE(p.GetLuff());
    EXPECT_TRUE(p.GetLeech());
    EXPECT_TRUE(p.GetFoot());
    EXPECT_TRUE(p.GetHead());
}

} // namespace

namespace {

// The reference main in six cross-cut panels, developed, and labelled as the cutting
// file labels them.
struct PanelledMain : CoveredPanelMain {
    std::vector<Panel2d*> panels;

    PanelledMain()
    {
        CSailZoneContents& contents = s.root.GetZoneData();
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        contents.AddCrossPanels(&s.root, 6, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                PanelEnums::MATERIAL_ALIGNMENT_0);
        contents.DevelopPanels(&s.pattern, s.sail.get(), &s.root, true);
        int counter = 1;
        contents.GetAllPanelsWithLabels(&s.root, panels, counter);
        cover->SetPlyCover(true);
    }
};

// The straight cover from 20 % up the luff to 30 % up the leech lies over the foot
// panel whole and over part of the panel above it.
TEST(CUVCoverPanelsTest, PliesAreMadeOfThePanelsTheCoverLiesOverAndCutToIt)
{
    const testsupport::SettingScope<bool> unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    PanelledMain m;
    ASSERT_EQ(m.panels.size(), 6u);
    int count = 0;
    std::unique_ptr<Point3i[]> inner(m.cover->GetOutlinePoints3d(0.0, 100.0, count));
    ASSERT_GT(count, 1);

    m.cover->BuildSecondPlyPanels(m.panels, true);
    std::vector<UVPanel2d*>& plies = m.cover->GetPanels();
    ASSERT_EQ(plies.size(), 2u);
    EXPECT_EQ(m.cover->GetPlyPanelCount(), 2);
    EXPECT_TRUE(m.cover->GetDeveloped());
    EXPECT_EQ(std::string(plies[0]->GetPanelLabel()), "1");
    EXPECT_EQ(std::string(plies[1]->GetPanelLabel()), "2");
    // Under the cover whole: both runs kept, no outline inside it, kept as inside.
    int bottom = 0;
    int top = 0;
    std::unique_ptr<Point3i[]> footRun(m.panels[0]->Get3dBottomPoints(bottom));
    std::unique_ptr<Point3i[]> topRun(m.panels[0]->Get3dTopPoints(top));
    EXPECT_FALSE(plies[0]->GetPly3dDone());
    EXPECT_EQ(plies[0]->GetPlyEdge1Points3d(), std::vector<Point3i>(footRun.get(), footRun.get() + bottom));
    EXPECT_EQ(plies[0]->GetPlyEdge2Points3d(), std::vector<Point3i>(topRun.get(), topRun.get() + top));
    EXPECT_TRUE(plies[0]->GetPlyOutlinePoints3d().empty());
    // Crossed by the outline: the outline's piece inside it and a run cut short.
    EXPECT_TRUE(plies[1]->GetPly3dDone());
    const std::vector<Point3i> piece = plies[1]->GetPlyOutlinePoints3d();
    ASSERT_GT(piece.size(), 1u);
    for (const Point3i& p : piece)
        EXPECT_LT(GeomUtil::FindDistanceToPolyLine(inner.get(), count, p), 2000.0);
    // Its bottom run lies under the cover, its top run above the outline.
    std::unique_ptr<Point3i[]> secondBottom(m.panels[1]->Get3dBottomPoints(bottom));
    EXPECT_EQ(plies[1]->GetPlyEdge1Points3d(), std::vector<Point3i>(secondBottom.get(), secondBottom.get() + bottom));
    EXPECT_TRUE(plies[1]->GetPlyEdge2Points3d().empty());

    // Cut in the panel's plane: the leech side of the crossed ply ends at the outline.
    m.cover->BuildSecondPlyPanels(m.panels, false);
    ASSERT_EQ(plies.size(), 2u);
    std::unique_ptr<UVPanel2d> whole(m.cover->get_basic_uvpanel(m.panels[1], false));
    int wholeCount = 0;
    int cutCount = 0;
    Point2d* wholeRight = whole->GetCut(RadialPanel2d::RIGHT, wholeCount);
    Point2d* cutRight = plies[1]->GetCut(RadialPanel2d::RIGHT, cutCount);
    ASSERT_GT(wholeCount, 1);
    ASSERT_GT(cutCount, 1);
    EXPECT_LT(cutCount, wholeCount);
    EXPECT_LT(cutRight[cutCount - 1].y, wholeRight[wholeCount - 1].y - 10000.0);
    // The outline starts on the luff, on the ply's left line: that line ends there too
    // (met once, though both outline segments at that point touch it), and the
    // outline's stretch inside the ply is a cut line of its own from there to the
    // leech side's end.
    int leftCount = 0;
    int outlineCount = 0;
    Point2d* cutLeft = plies[1]->GetCut(RadialPanel2d::LEFT, leftCount);
    Point2d* outlineCut = plies[1]->GetCut(RadialPanel2d::EXTRA, outlineCount);
    ASSERT_GT(leftCount, 1);
    ASSERT_GT(outlineCount, 1);
    EXPECT_LT((outlineCut[0] - cutLeft[leftCount - 1]).norm(), 1.0);
    EXPECT_LT((outlineCut[outlineCount - 1] - cutRight[cutCount - 1]).norm(), 1.0);
    EXPECT_TRUE(plies[1]->GetPly3dDone());
}

} // namespace
