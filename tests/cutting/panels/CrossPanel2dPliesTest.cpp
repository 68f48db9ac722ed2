// Cross panels cut for reinforcement layers: crossings of a patch outline with the cut
// lines, the second ply cut to a patch and to a reef patch's corner, radial children
// taken in as sub-panels, and knockback cut-outs trimmed from the luff side, which ends
// the panel's alignment for good.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "cutting/panels/RadialPanel2d.h"
#include "geometry/NewArray.h"

#include "support/Points.h"

#include "PanelEdges.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::Near;
using Line = std::vector<Point2d>;

using paneledges::kBottom;
using paneledges::kLeft;
using paneledges::kRight;
using paneledges::kTop;
constexpr double kPlyTol = 1e-6;

// A 100 mm x 50 mm panel whose lines a test may shape.
struct PlyPanel : CrossPanel2d {
    PlyPanel()
    {
        Cut(kBottom, {{0, 0}, {5000, 0}, {10000, 0}});
        Cut(kRight, {{10000, 0}, {10000, 5000}});
        Cut(kTop, {{0, 5000}, {10000, 5000}});
        Cut(kLeft, {{0, 0}, {0, 5000}});
    }
    void Cut(int edge, const Line& line) { newarray::ReplaceOrNull(cutPoints[edge], cutCount[edge], line); }
    Line CutLine(int edge) const
    {
        return cutPoints[edge] != nullptr ? Line(cutPoints[edge], cutPoints[edge] + cutCount[edge]) : Line();
    }
    void EdgeLine(const Line& line) { edgeExtraLines.push_back(new extra_line{line}); }
    bool Trimmed() const { return knockbackTrimmed; }
    std::vector<vertical_panel*>& Subs() { return subPanels; }
};

TEST(CrossPanel2dPlies, CrossingsCloserThanATenthOfAMillimetreCountOnce)
{
    PlyPanel p;
    // The outline meets the bottom's first segment at x = 4997 and its second at 5002.
    Line outline{{4997, -100}, {4997, 100}, {5002, 100}, {5002, -100}};
    std::vector<CrossPanel2d::EdgeInter> hits;
    p.DoEdgePointsIntersection(kBottom, outline.data(), int(outline.size()), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(Near(hits[0].point, Point2d(4997, 0), kPlyTol));
    EXPECT_EQ(hits[0].edge, kBottom);
    // Further along the same line they count again.
    Line far{{8000, -100}, {8000, 100}};
    p.DoEdgePointsIntersection(kBottom, far.data(), 2, hits);
    EXPECT_EQ(hits.size(), 2u);
}

TEST(CrossPanel2dPlies, SecondPlyCutToAPatchAcrossBottomAndTop)
{
    // The patch covers the panel from x = 6000 rightwards: the left line falls away and
    // takes the outline's part, running up.
    PlyPanel p;
    Line outline{{6000, -1000}, {6000, 6000}, {12000, 6000}, {12000, -1000}, {6000, -1000}};
    EXPECT_TRUE(p.MakeSecondPlyPatch(outline.data(), int(outline.size()), Point2d(), false));
    EXPECT_TRUE(Near(p.CutLine(kLeft), Line{{6000, 0}, {6000, 5000}}, kPlyTol));
    EXPECT_TRUE(Near(p.CutLine(kBottom), Line{{6000, 0}, {10000, 0}}, kPlyTol));
    EXPECT_TRUE(Near(p.CutLine(kTop), Line{{6000, 5000}, {10000, 5000}}, kPlyTol));
    EXPECT_TRUE(Near(p.CutLine(kRight), Line{{10000, 0}, {10000, 5000}}, kPlyTol));
}

TEST(CrossPanel2dPlies, PanelMissingThePatchIsLeftAloneUnlessItLiesWhollyInside)
{
    // No crossing: the bottom's ends lie right of (below) the line from the outline's
    // second to its second-last point.
    Line outline{{0, 30000}, {-20000, 10000}, {30000, 10000}, {0, -30000}};
    for (const bool wholeInside : {false, true}) {
        SCOPED_TRACE(wholeInside);
        PlyPanel p;
        const Line bottom = p.CutLine(kBottom);
        EXPECT_EQ(p.MakeSecondPlyPatch(outline.data(), int(outline.size()), Point2d(), wholeInside), wholeInside);
        EXPECT_TRUE(Near(p.CutLine(kBottom), bottom, kPlyTol));
    }
}

TEST(CrossPanel2dPlies, ReefPlySplitsTheOutlineAtItsCorner)
{
    // The reef patch covers the panel's upper left up to x = 8000 and down to y = 2000;
    // its corner (8000, 2000) lies between the crossings with the top and the left.
    PlyPanel p;
    Line outline{{8000, 6000}, {8000, 2000}, {-1000, 2000}, {-1000, 6000}, {8000, 6000}};
    EXPECT_TRUE(p.MakeSecondPlyReefPatch(outline.data(), int(outline.size()), Point2d(), Point2d(8000, 2000), true));
    EXPECT_TRUE(Near(p.CutLine(kRight), Line{{8000, 2000}, {8000, 5000}}, kPlyTol));
    EXPECT_TRUE(Near(p.CutLine(kBottom), Line{{0, 2000}, {8000, 2000}}, kPlyTol));
    EXPECT_TRUE(Near(p.CutLine(kLeft), Line{{0, 2000}, {0, 5000}}, kPlyTol));
    EXPECT_TRUE(Near(p.CutLine(kTop), Line{{0, 5000}, {8000, 5000}}, kPlyTol));

    // Crossing only once: nothing changes.
    PlyPanel once;
    Line edge{{5000, -1000}, {5000, 1000}};
    EXPECT_FALSE(once.MakeSecondPlyReefPatch(edge.data(), 2, Point2d(), Point2d(5000, 0), true));
    EXPECT_EQ(once.CutLine(kBottom).size(), 3u);
}

TEST(CrossPanel2dPlies, RadialChildBecomesASubPanelOfCopies)
{
    PlyPanel p;
    RadialPanel2d child;
    const Line bottom{{0, 0}, {3000, 0}};
    const Line extra{{0, 0}, {0, 100}};
    child.SetCut(kBottom, newarray::Copy(bottom), 2);
    child.SetCut(4, newarray::Copy(extra), 2);
    p.AddCutChildPanel(&child);
    ASSERT_EQ(p.GetNumSubPanels(), 1);
    CrossPanel2d::vertical_panel* sub = p.Subs()[0];
    EXPECT_TRUE(Near(Line(sub->cutPoints[kBottom], sub->cutPoints[kBottom] + sub->cutCount[kBottom]), bottom, 0.0));
    EXPECT_EQ(sub->cutCount[4], 2);
    EXPECT_EQ(sub->cutCount[kTop], 0);
    int n = 0;
    EXPECT_NE(child.GetCut(kBottom, n), sub->cutPoints[kBottom]) << "a copy: the child stays the caller's";
}

TEST(CrossPanel2dPlies, KnockbackTrimEndsAlignmentForGood)
{
    PlyPanel p;
    p.SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(1));
    // Turned first: the trim sets the panel square before it cuts.
    p.RotatePanel(0.1);
    p.EdgeLine({{1000, -500}, {1000, 5500}});
    p.TrimKnockbackCutout(-1, true, false);
    EXPECT_TRUE(p.Trimmed());
    const Line bottom = p.CutLine(kBottom);
    ASSERT_GE(bottom.size(), 2u);
    EXPECT_NEAR(bottom.front().y, bottom.back().y, 1e-6) << "aligned, and the bottom back in its place";
    // Turned afterwards, the panel is no longer set square by the alignment step.
    p.RotatePanel(0.2);
    const Line turned = p.CutLine(kBottom);
    p.DoAlignment();
    EXPECT_TRUE(Near(p.CutLine(kBottom), turned, 0.0));
}

TEST(CrossPanel2dPlies, KnockbackTrimWithoutAlignmentNeedsEdgeLines)
{
    PlyPanel p;
    p.SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(1));
    p.RotatePanel(0.2);
    const Line bottom = p.CutLine(kBottom);
    p.TrimKnockbackCutoutNoAlignment(-1);
    EXPECT_TRUE(Near(p.CutLine(kBottom), bottom, 0.0));
    p.EdgeLine({{1000, -500}, {1000, 5500}});
    p.TrimKnockbackCutoutNoAlignment(-1);
    EXPECT_FALSE(p.Trimmed());
    p.DoAlignment();
    const Line aligned = p.CutLine(kBottom);
    EXPECT_NEAR(aligned.front().y, aligned.back().y, 1e-6) << "alignment still runs";
}

} // namespace
