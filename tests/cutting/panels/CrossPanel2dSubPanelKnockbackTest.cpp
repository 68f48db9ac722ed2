// Knockback cut-outs trimmed from a sub-panel: its edge detail lines joined into
// chains, the chain of the given number cut into the lines, the region behind every
// other chain removed, and the bottom-left corner closed first.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using testsupport::AsVector;
using testsupport::Near;
using Line = std::vector<Point2d>;
using SubPanel = CrossPanel2d::vertical_panel;

constexpr double kSide = 10000.0;

// A square sub-panel 0 .. kSide with its four cut lines, edges running bottom to top
// and left to right.
struct Square : SubPanel {
    Square()
    {
        Edge(0, {{0, 0}, {kSide, 0}});
        Edge(3, {{kSide, 0}, {kSide, kSide}});
        Edge(2, {{0, kSide}, {kSide, kSide}});
        Edge(1, {{0, 0}, {0, kSide}});
    }
    void Edge(int e, Line line) { set_edge(e, line.data(), static_cast<int>(line.size())); }
    void EdgeLine(Line points)
    {
        auto* record = new Panel2d::extra_line;
        record->points = std::move(points);
        edgeExtraLines.push_back(record);
    }
    void Detail(Line points)
    {
        auto* record = new Panel2d::extra_line;
        record->points = std::move(points);
        extraLines.push_back(record);
    }
    Line Cut(int e) const { return AsVector(cutPoints[e], cutCount[e]); }
    // The corner cut-out across the tack, given in two pieces that meet end to start.
    void TackCutOut()
    {
        EdgeLine({{2000, 0}, {1000, 1000}});
        EdgeLine({{1000, 1000}, {0, 2000}});
    }
};

TEST(SubPanelKnockback, WithoutEdgeDetailLinesNothingChangesNotEvenTheCorner)
{
    Square s;
    s.Edge(0, {{0.5, 0}, {kSide, 0}});
    s.trim_knockback_cutout(0);
    EXPECT_TRUE(Near(s.Cut(0), Line{{0.5, 0}, {kSide, 0}}, 0.0));
}

TEST(SubPanelKnockback, TheChainOfTheIndexIsCutIntoTheLinesWithItsJointTwice)
{
    Square s;
    s.TackCutOut();
    s.trim_knockback_cutout(0);
    // The bottom follows the chain from the left edge; the chain brought its joint in
    // twice, as both pieces hold it.
    const Line bottom = s.Cut(0);
    EXPECT_EQ(std::count(bottom.begin(), bottom.end(), Point2d(1000, 1000)), 2);
    EXPECT_TRUE(Near(bottom.back(), Point2d(kSide, 0), 1e-6));
}

TEST(SubPanelKnockback, EveryOtherChainRemovesTheRegionBehindIt)
{
    // Chain 0 is the tack cut-out; the third line meets neither piece and becomes chain
    // 1, below the panel, where it neither cuts a line nor reaches into the outline.
    // Past the last chain (index 5) no chain cuts.
    for (int index : {1, 5}) {
        Square s;
        s.TackCutOut();
        s.EdgeLine({{-5000, -5000}, {15000, -5000}});
        s.Detail({{300, 300}, {600, 600}});
        s.Detail({{5000, 3000}, {6000, 3000}});
        s.trim_knockback_cutout(index);
        // The first cut line changed follows the cut-out; the left is cut back.
        const Line bottom = s.Cut(0);
        ASSERT_FALSE(bottom.empty()) << index;
        EXPECT_TRUE(Near(bottom.front(), Point2d(0, 2000), 1e-6)) << index;
        EXPECT_NE(std::find(bottom.begin(), bottom.end(), Point2d(2000, 0)), bottom.end()) << index;
        EXPECT_TRUE(Near(bottom.back(), Point2d(kSide, 0), 1e-6)) << index;
        EXPECT_TRUE(Near(s.Cut(1), Line{{0, 2000}, {0, kSide}}, 1e-6)) << index;
        // The detail line inside the removed corner is gone, the other stays.
        ASSERT_EQ(s.extraLines.size(), 1u) << index;
        EXPECT_TRUE(Near(s.extraLines[0]->points, Line{{5000, 3000}, {6000, 3000}}, 0.0));
        // The edge detail lines stay as they were given.
        EXPECT_TRUE(Near(s.edgeExtraLines[0]->points, Line{{2000, 0}, {1000, 1000}}, 0.0));
    }
}

TEST(SubPanelKnockback, AChainWhoseRegionMissesTheOutlineChangesNothing)
{
    Square s;
    s.EdgeLine({{-5000, -5000}, {15000, -5000}});
    s.EdgeLine({{-6000, -6000}, {-6000, -7000}});
    s.trim_knockback_cutout(1);
    EXPECT_TRUE(Near(s.Cut(0), Line{{0, 0}, {kSide, 0}}, 0.0));
    EXPECT_TRUE(Near(s.Cut(1), Line{{0, 0}, {0, kSide}}, 0.0));
}

TEST(SubPanelKnockback, TheBottomLeftCornerIsClosedBeforeTrimming)
{
    struct Case {
        const char* what;
        bool bottom;
        Point2d bottomStart;
        Point2d wantBottomStart;
        Point2d wantRightStart;
    } cases[] = {
        {"bottom 0.5 from the left", true, {0.5, 0}, {0, 0}, {kSide, 0}},
        {"bottom 5 from the left keeps both", true, {5, 0}, {5, 0}, {kSide, 0}},
        {"no bottom", false, {}, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        Square s;
        if (c.bottom)
            s.Edge(0, {c.bottomStart, {kSide, 0}});
        else
            s.Edge(0, {});
        // A chain below the panel, cut into lines it never crosses.
        s.EdgeLine({{-5000, -5000}, {15000, -5000}});
        s.trim_knockback_cutout(0);
        if (c.bottom) {
            EXPECT_TRUE(Near(s.Cut(0).front(), c.wantBottomStart, 0.0)) << c.what;
        }
        EXPECT_TRUE(Near(s.Cut(3).front(), c.wantRightStart, 0.0)) << c.what;
    }
}

} // namespace
