// The radial panel's seam allowances on hand-made cut lines: which width each edge
// takes, the cut lines laid outside the seams with their corners carried to the
// neighbours, a mirrored copy's seam edge cut back and built again, and the panel
// moved and mirrored as a whole.
#include "cutting/panels/RadialPanel2d.h"

#include "settings/GlobalSettings.h"

#include "support/HandCutRadialPanel.h"
#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using testsupport::Near;
using testsupport::SamePath;
using Width = PanelEnums::EnumSeamWidthAssignment;

namespace {

using Line = std::vector<Point2d>;

// A radial panel whose cut lines, counters, flags and widths a test sets directly.
class RadialSeamPanel : public testsupport::HandCutRadialPanel {
public:
    Line SeamLine(int slot)
    {
        int n = 0;
        Point2d* p = GetSeam(slot, n);
        return p ? Line(p, p + n) : Line{};
    }
    void Radial(int width) { seamData.radialSeam = width; }
    CPanelSeamData& Seams() { return seamData; }
    void Excess(double luffW, double leechW, double footW, double gaffW)
    {
        luffExcess = luffW;
        leechExcess = leechW;
        footExcess = footW;
        gaffExcess = gaffW;
    }
    void Counters(int leftExtra, int rightExtra, int bottomExtra, int luffExtra, int leechExtra)
    {
        nLeftExtra = leftExtra;
        nRightExtra = rightExtra;
        nBottomExtra = bottomExtra;
        nLuffExtra = luffExtra;
        nLeechExtra = leechExtra;
    }
    void SetFlipPanel(bool on) { flipPanel = on; }
    void SetSeamOnTop(bool on) { seamOnTop = on; }
    void SetValidPly(bool on) { validPly = on; }
    void SetSpinnaker(bool on) { spinnakerPanel = on; }
    void SetFlipReference(Point2d p) { flipReference = p; }
    bool LeftSeam() const { return leftSeam; }
    // A detail text and a detail line as the mark builders leave them.
    void Text(Point2d at) { extraTexts.push_back(new extra_text{at, "A"}); }
    void Detail(const Line& l)
    {
        auto* line = new extra_line;
        line->points = l;
        extraLines.push_back(line);
    }
    using RadialPanel2d::build_bottom;
    using RadialPanel2d::build_extra;
    using RadialPanel2d::build_extra2;
    using RadialPanel2d::build_left;
    using RadialPanel2d::build_right;
    using RadialPanel2d::build_top;
    using RadialPanel2d::trim_seam_end;
    using RadialPanel2d::trim_seam_start;
};

// A square gore 1000 on a side: bottom and top left to right, left and right upwards.
void MakeSquare(RadialSeamPanel& p)
{
    p.Cut(RadialPanel2d::BOTTOM, {{0, 0}, {1000, 0}});
    p.Cut(RadialPanel2d::LEFT, {{0, 0}, {0, 500}, {0, 1000}});
    p.Cut(RadialPanel2d::TOP, {{0, 1000}, {1000, 1000}});
    p.Cut(RadialPanel2d::RIGHT, {{1000, 0}, {1000, 500}, {1000, 1000}});
}

} // namespace

TEST(RadialPanel2dSeamWidths, EdgeFlagsChooseTheWidth)
{
    RadialSeamPanel plain;
    EXPECT_EQ(plain.GetSeamWidthRightType(), PanelEnums::SEAM_WIDTH_RADIAL);
    EXPECT_EQ(plain.GetSeamWidthLeftType(), PanelEnums::SEAM_WIDTH_NONE);
    EXPECT_EQ(plain.GetSeamWidthBottomType(), PanelEnums::SEAM_WIDTH_CROSS_BOTTOM);

    RadialSeamPanel seamOnLeft;
    seamOnLeft.SetLeftSeam(true);
    EXPECT_EQ(seamOnLeft.GetSeamWidthLeftType(), PanelEnums::SEAM_WIDTH_RADIAL);
    EXPECT_EQ(seamOnLeft.GetSeamWidthRightType(), PanelEnums::SEAM_WIDTH_NONE);

    RadialSeamPanel edges;
    edges.SetFoot(true);
    edges.SetLeech(true);
    edges.SetLuff(true);
    edges.Excess(11, 22, 33, 44);
    EXPECT_EQ(edges.GetSeamWidthBottom(), 33.0);
    EXPECT_EQ(edges.GetSeamWidthRight(), 22.0);
    EXPECT_EQ(edges.GetSeamWidthLeft(), 11.0);
    edges.SetGaffLocation(Panel2d::GAFF_ABOVE_THROAT);
    EXPECT_EQ(edges.GetSeamWidthLeft(), 44.0);
    EXPECT_EQ(edges.GetSeamWidthTop(), 44.0);

    // The second extra edge: a luff extension takes the luff excess only when there is one.
    RadialSeamPanel luffExtension;
    luffExtension.Counters(0, 0, 0, 2, 0);
    EXPECT_EQ(luffExtension.GetSeamWidthExtraType2(), PanelEnums::SEAM_WIDTH_NONE);
    luffExtension.Excess(15, 0, 0, 0);
    EXPECT_EQ(luffExtension.GetSeamWidthExtraType2(), PanelEnums::EXCESS_LUFF);
}

TEST(RadialPanel2dSeamWidths, AnAssignmentDecidesEveryEdge)
{
    RadialSeamPanel p;
    p.SetSeamAssignment(RadialPanel2d::BOTTOM, PanelEnums::EXCESS_FOOT);
    EXPECT_EQ(p.GetSeamWidthBottomType(), PanelEnums::EXCESS_FOOT);
    // Edges the assignment leaves out get no seam, whatever the flags say.
    EXPECT_EQ(p.GetSeamWidthRightType(), PanelEnums::SEAM_WIDTH_NONE);
    EXPECT_EQ(p.GetSeamWidthTopType(), PanelEnums::SEAM_WIDTH_NONE);

    // A radial seam assigned to the left lies on the neighbour unless this panel takes it.
    p.SetSeamAssignment(RadialPanel2d::LEFT, PanelEnums::SEAM_WIDTH_RADIAL);
    EXPECT_EQ(p.GetSeamWidthLeftType(), PanelEnums::SEAM_WIDTH_NONE);
    p.SetLeftSeam(true);
    EXPECT_EQ(p.GetSeamWidthLeftType(), PanelEnums::SEAM_WIDTH_RADIAL);

    // The two split-seam codes follow the split-left-seam flag.
    p.SetSeamAssignment(RadialPanel2d::RIGHT, static_cast<Width>(12));
    p.SetSeamAssignment(RadialPanel2d::TOP, static_cast<Width>(13));
    EXPECT_EQ(p.GetSeamWidthRightType(), PanelEnums::SEAM_WIDTH_NONE);
    EXPECT_EQ(p.GetSeamWidthTopType(), PanelEnums::SEAM_WIDTH_VERTICAL);
    p.SetBiSpiltLeftSeam(true);
    EXPECT_EQ(p.GetSeamWidthRightType(), PanelEnums::SEAM_WIDTH_VERTICAL);
    EXPECT_EQ(p.GetSeamWidthTopType(), PanelEnums::SEAM_WIDTH_NONE);
}

TEST(RadialPanel2dSeamWidths, TaperEndsAndMirroredPliesSwapSides)
{
    RadialSeamPanel p;
    p.Radial(20);
    p.Seams().radialSeamEnd = 20;
    CPanelSeamTaper taper;
    EXPECT_FALSE(p.GetSeamWidthRightTaperEnd(taper));
    p.Seams().radialSeamEnd = 35;
    ASSERT_TRUE(p.GetSeamWidthRightTaperEnd(taper));
    EXPECT_EQ(taper.width, 35);
    EXPECT_FALSE(p.GetSeamWidthLeftTaperEnd(taper));

    // A second ply of a spinnaker mirrored for the other half takes the left rules on
    // its right, and counts its seams the other way about.
    RadialSeamPanel ply;
    ply.SetValidPly(true);
    ply.SetSpinnaker(true);
    EXPECT_EQ(ply.GetSeamWidthLeftType(), PanelEnums::SEAM_WIDTH_NONE);
    EXPECT_EQ(ply.GetSeamWidthRightType(), PanelEnums::SEAM_WIDTH_RADIAL);
    ply.SetSpinFlip();
    EXPECT_EQ(ply.GetSeamWidthLeftType(), PanelEnums::SEAM_WIDTH_RADIAL);
    EXPECT_EQ(ply.GetSeamWidthRightType(), PanelEnums::SEAM_WIDTH_NONE);

    RadialSeamPanel counted;
    counted.Radial(10);
    MakeSquare(counted);
    counted.build_right();
    EXPECT_DOUBLE_EQ(counted.GetTotalSeamLength(PanelEnums::SEAM_WIDTH_RADIAL), 1000.0);
    counted.SetSpinFlip();
    EXPECT_DOUBLE_EQ(counted.GetTotalSeamLength(PanelEnums::SEAM_WIDTH_RADIAL), 0.0);
}

// Kept as the record has it: a second ply of a mirrored spinnaker half lays its radial
// allowance with the width negated, and the panel's seam record keeps the negated
// width after the seams are built.
TEST(RadialPanel2dSeams, MirroredSpinnakerPlyKeepsItsRadialWidthNegated)
{
    RadialSeamPanel ply;
    ply.SetValidPly(true);
    ply.SetSpinnaker(true);
    ply.SetSpinFlip();
    ply.Radial(20);
    MakeSquare(ply);
    ply.BuildSeams(false);
    EXPECT_EQ(ply.Seams().radialSeam, -20);
    ASSERT_FALSE(ply.SeamLine(RadialPanel2d::LEFT).empty());
    for (const Point2d& q : ply.CutLine(RadialPanel2d::LEFT))
        EXPECT_NEAR(std::fabs(q.x), 20.0, 1e-9);
}

TEST(RadialPanel2dSeams, BottomAllowanceCarriesTheSideEdgesDown)
{
    RadialSeamPanel p;
    p.SetFoot(true);
    p.Excess(0, 0, 20, 0);
    MakeSquare(p);
    p.build_bottom();
    EXPECT_TRUE(SamePath(p.SeamLine(RadialPanel2d::BOTTOM), {{0, 0}, {1000, 0}}));
    EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::BOTTOM), {{0, -20}, {1000, -20}}));
    EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::LEFT).front(), Point2d(0, -20), 1e-9));
    EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::RIGHT).front(), Point2d(1000, -20), 1e-9));
    EXPECT_EQ(p.CutLine(RadialPanel2d::LEFT).size(), 4u);
}

TEST(RadialPanel2dSeams, BottomTooShortForItsAllowanceLetsTheSidesMeet)
{
    RadialSeamPanel p;
    p.SetFoot(true);
    p.Excess(0, 0, 200, 0);
    p.Cut(RadialPanel2d::BOTTOM, {{0, 0}, {100, 0}});
    // The sides close in below the bottom: at the allowance they lie 20 apart, crossed.
    p.Cut(RadialPanel2d::LEFT, {{0, 0}, {-300, 1000}});
    p.Cut(RadialPanel2d::RIGHT, {{100, 0}, {400, 1000}});
    p.build_bottom();
    EXPECT_TRUE(p.CutLine(RadialPanel2d::BOTTOM).empty());
    const Point2d meet(50, -500.0 / 3.0);
    EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::LEFT).front(), meet, 1e-9));
    EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::RIGHT).front(), meet, 1e-9));
}

// Sides whose first segments run along the bottom never cross its allowance: the
// allowance keeps its own ends for corners (never the origin, the answer of a crossing
// that was not found).
TEST(RadialPanel2dSeams, AllowanceParallelToItsNeighboursKeepsItsOwnEnds)
{
    RadialSeamPanel p;
    p.SetFoot(true);
    p.Excess(0, 0, 20, 0);
    p.Cut(RadialPanel2d::BOTTOM, {{500, 300}, {1500, 300}});
    p.Cut(RadialPanel2d::LEFT, {{500, 300}, {400, 300}, {400, 1300}});
    p.Cut(RadialPanel2d::RIGHT, {{1500, 300}, {1600, 300}, {1600, 1300}});
    p.build_bottom();
    const Line bottom = p.CutLine(RadialPanel2d::BOTTOM);
    ASSERT_FALSE(bottom.empty());
    EXPECT_TRUE(Near(bottom.front(), Point2d(500, 280), 1e-9));
    EXPECT_TRUE(Near(bottom.back(), Point2d(1500, 280), 1e-9));
    for (int slot : {RadialPanel2d::LEFT, RadialPanel2d::RIGHT})
        for (const Point2d& q : p.CutLine(slot))
            EXPECT_NE(q, Point2d(0, 0)) << "slot " << slot;
}

TEST(RadialPanel2dSeams, TopOffsetsByItsSignedWidthAndClosesTheLeftSide)
{
    struct Case {
        double width;
        Line top;
        bool leftMade;
    } cases[] = {
        // Negative: into the panel; the new top starts 5 above the bottom's start.
        {-15.0, {{0, 5}, {1000, 5}}, true},
        {-19.95, {{0, 0.05}, {1000, 0.05}}, false},
        {10.0, {{0, 30}, {1000, 30}}, true},
    };
    for (const Case& c : cases) {
        RadialSeamPanel p;
        p.SetSeamAssignment(RadialPanel2d::TOP, PanelEnums::EXCESS_GAFF);
        p.Excess(0, 0, 0, c.width);
        p.Cut(RadialPanel2d::BOTTOM, {{0, 0}, {1000, 0}});
        p.Cut(RadialPanel2d::TOP, {{0, 20}, {1000, 20}});
        p.build_top();
        EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::TOP), c.top, 1e-9)) << c.width;
        EXPECT_EQ(p.CutLine(RadialPanel2d::LEFT).size(), c.leftMade ? 2u : 0u) << c.width;
    }
}

TEST(RadialPanel2dSeams, RightAllowanceMeetsBottomAndTop)
{
    RadialSeamPanel p;
    p.Radial(30);
    MakeSquare(p);
    p.build_right();
    EXPECT_TRUE(SamePath(p.SeamLine(RadialPanel2d::RIGHT), {{1000, 0}, {1000, 500}, {1000, 1000}}));
    EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::RIGHT), {{1030, 0}, {1030, 500}, {1030, 1000}}, 1e-9));
    EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::BOTTOM), {{0, 0}, {1000, 0}, {1030, 0}}, 1e-9));
    EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::TOP), {{0, 1000}, {1000, 1000}, {1030, 1000}}, 1e-9));

    // No width: no seam line, the cut line stays the edge.
    RadialSeamPanel none;
    none.SetLeftSeam(true);
    MakeSquare(none);
    none.build_right();
    EXPECT_TRUE(none.SeamLine(RadialPanel2d::RIGHT).empty());
    EXPECT_EQ(none.CutLine(RadialPanel2d::RIGHT).size(), 3u);
}

TEST(RadialPanel2dSeams, LeftAllowanceMeetsBottomAndTopAfterTheTopsOwn)
{
    // The left seam alone: its cut line runs from the bottom's line to the top's.
    RadialSeamPanel alone;
    alone.SetLeftSeam(true);
    alone.Radial(30);
    MakeSquare(alone);
    alone.build_left();
    EXPECT_TRUE(SamePath(alone.CutLine(RadialPanel2d::LEFT), {{-30, 0}, {-30, 1000}}, 1e-9));
    EXPECT_TRUE(Near(alone.CutLine(RadialPanel2d::BOTTOM).front(), Point2d(-30, 0), 1e-9));
    EXPECT_TRUE(Near(alone.CutLine(RadialPanel2d::TOP).front(), Point2d(-30, 1000), 1e-9));

    // After the top's allowance the left edge reaches up to the top's new cut line.
    RadialSeamPanel p;
    p.SetLeftSeam(true);
    p.SetSeamOnTop(true);
    p.Radial(30);
    p.Seams().crossSeamTop = 10;
    MakeSquare(p);
    p.build_top();
    EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::TOP), {{0, 1010}, {1000, 1010}}, 1e-9));
    EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::RIGHT).back(), Point2d(1000, 1010), 1e-9));
    p.build_left();
    EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::LEFT), {{-30, 0}, {-30, 500}, {-30, 1000}, {-30, 1010}}, 1e-9));
    EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::TOP).front(), Point2d(-30, 1010), 1e-9));
}

TEST(RadialPanel2dSeams, ExtraEdgesContinueTheirSide)
{
    // An extra edge on the right above the right edge, closing at the top.
    RadialSeamPanel right;
    right.Radial(10);
    right.Counters(0, 2, 0, 0, 0);
    right.Cut(RadialPanel2d::RIGHT, {{1000, 0}, {1000, 500}});
    right.Cut(RadialPanel2d::EXTRA, {{1000, 500}, {900, 1000}});
    right.Cut(RadialPanel2d::TOP, {{0, 1000}, {900, 1000}});
    right.build_extra();
    const Line extra = right.CutLine(RadialPanel2d::EXTRA);
    ASSERT_EQ(extra.size(), 2u);
    // It starts on the right edge carried up and ends on the top carried out.
    EXPECT_NEAR(extra[0].x, 1000.0, 1e-9);
    EXPECT_NEAR(extra[1].y, 1000.0, 1e-9);
    EXPECT_GT(extra[1].x, 900.0);
    EXPECT_TRUE(Near(right.CutLine(RadialPanel2d::RIGHT).back(), extra[0], 1e-9));
    EXPECT_TRUE(Near(right.CutLine(RadialPanel2d::TOP).back(), extra[1], 1e-9));

    // A second extra edge without extension points changes nothing.
    RadialSeamPanel plain;
    plain.Excess(10, 10, 0, 0);
    MakeSquare(plain);
    plain.Cut(RadialPanel2d::EXTRA2, {{1000, 0}, {1000, -100}});
    plain.build_extra2();
    EXPECT_TRUE(plain.SeamLine(RadialPanel2d::EXTRA2).empty());
    EXPECT_EQ(plain.CutLine(RadialPanel2d::EXTRA2).size(), 2u);
}

TEST(RadialPanel2dSeams, LeechExtensionTrimsItselfAndItsNeighbours)
{
    RadialSeamPanel p;
    p.Excess(0, 20, 0, 0);
    p.Counters(0, 0, 0, 0, 2);
    p.Cut(RadialPanel2d::BOTTOM, {{0, 0}, {1000, 0}});
    p.Cut(RadialPanel2d::EXTRA2, {{1000, 0}, {1000, 200}});
    p.Cut(RadialPanel2d::RIGHT, {{1000, 200}, {900, 1000}});
    p.build_extra2();
    const Line extension = p.CutLine(RadialPanel2d::EXTRA2);
    ASSERT_EQ(extension.size(), 2u);
    EXPECT_NEAR(extension[0].x, 1020.0, 1e-9);
    EXPECT_NEAR(extension[0].y, 0.0, 1e-9);
    // The bottom's end and the right's start moved onto the new corners, no point added.
    EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::BOTTOM).back(), extension[0], 1e-9));
    EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::RIGHT).front(), extension[1], 1e-9));
    EXPECT_EQ(p.CutLine(RadialPanel2d::RIGHT).size(), 2u);
}

TEST(RadialPanel2dSeams, SeamEndTrimsCutAPolylineAtAPoint)
{
    struct Case {
        bool atEnd;
        Line want;
    } cases[] = {
        {true, {{0, 0}, {15, 1}}},
        {false, {{15, 1}, {20, 0}, {30, 0}}},
    };
    for (const Case& c : cases) {
        Point2d pts[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
        int n = 4;
        if (c.atEnd)
            RadialSeamPanel::trim_seam_end(pts, n, Point2d(15, 1));
        else
            RadialSeamPanel::trim_seam_start(pts, n, Point2d(15, 1));
        EXPECT_TRUE(SamePath(Line(pts, pts + n), c.want));
    }
}

TEST(RadialPanel2dTrim, TrimRightBuildsTheRightEdgeAgainFromItsSeam)
{
    RadialSeamPanel built;
    built.Radial(30);
    MakeSquare(built);
    built.build_right();

    // Cut back and built again: the same outline, not corners piling up.
    RadialSeamPanel again;
    again.Radial(30);
    MakeSquare(again);
    again.build_right();
    again.TrimRight();
    for (int slot : {RadialPanel2d::BOTTOM, RadialPanel2d::RIGHT, RadialPanel2d::TOP})
        EXPECT_TRUE(SamePath(again.CutLine(slot), built.CutLine(slot), 1e-9)) << slot;

    // A panel mirrored for output puts the allowance on the other side, and its
    // widths are as they were afterwards.
    RadialSeamPanel mirrored;
    mirrored.Radial(30);
    MakeSquare(mirrored);
    mirrored.build_right();
    mirrored.SetFlipPanel(true);
    mirrored.TrimRight();
    EXPECT_TRUE(SamePath(mirrored.CutLine(RadialPanel2d::RIGHT), {{970, 0}, {970, 500}, {970, 1000}}, 1e-9));
    EXPECT_EQ(mirrored.Seams().radialSeam, 30);

    // Without a seam line the right edge is still built.
    RadialSeamPanel fresh;
    fresh.Radial(30);
    MakeSquare(fresh);
    fresh.TrimRight();
    EXPECT_TRUE(SamePath(fresh.CutLine(RadialPanel2d::RIGHT), built.CutLine(RadialPanel2d::RIGHT), 1e-9));
}

TEST(RadialPanel2dTrim, TrimExtraHandsTheSeamToTheOtherPanel)
{
    RadialSeamPanel p;
    p.Radial(10);
    p.Counters(0, 2, 0, 0, 0);
    p.Cut(RadialPanel2d::RIGHT, {{1000, 0}, {1000, 500}});
    p.Cut(RadialPanel2d::EXTRA, {{1000, 500}, {900, 1000}});
    p.Cut(RadialPanel2d::TOP, {{0, 1000}, {900, 1000}});
    p.build_extra();
    const size_t topCount = p.CutLine(RadialPanel2d::TOP).size();
    p.TrimExtra();
    // The seam now lies on this copy's left, so the extra edge takes none: the old
    // seam line is the cut line and the corners the allowance added are gone.
    EXPECT_TRUE(p.LeftSeam());
    EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::EXTRA), {{1000, 500}, {900, 1000}}));
    EXPECT_EQ(p.CutLine(RadialPanel2d::TOP).size(), topCount - 1);
    EXPECT_EQ(p.CutLine(RadialPanel2d::RIGHT).size(), 2u);

    // A split seam on both sides keeps the panel as it is.
    RadialSeamPanel both;
    both.SetBiSplitSeamBoth(true);
    both.TrimExtra();
    EXPECT_FALSE(both.LeftSeam());
}

TEST(RadialPanel2dMoves, FlipMirrorsAboutTheRightEdgeOrTheFlipReference)
{
    RadialSeamPanel p;
    MakeSquare(p);
    p.Text(Point2d(100, 100));
    p.Detail({{200, 0}, {300, 50}});
    // Not mirrored for output: about the right line's last point.
    EXPECT_EQ(p.Flip(), Point2d(1000, 1000));
    EXPECT_TRUE(p.GetFlipped());
    EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::BOTTOM), {{1000, 0}, {0, 0}}));
    EXPECT_TRUE(SamePath(p.CutLine(RadialPanel2d::RIGHT), {{0, 0}, {0, 500}, {0, 1000}}));
    EXPECT_EQ(p.GetExtraText(0).position, Point2d(900, 100));
    int n = 0;
    std::unique_ptr<Point2d[]> moved(p.GetExtraLine(0, n));
    EXPECT_EQ(moved[1], Point2d(700, 50));
    // The right line now ends at x = 0: a second flip mirrors about x = 0.
    EXPECT_EQ(p.Flip(), Point2d(0, 1000));

    RadialSeamPanel q;
    q.SetFlipPanel(true);
    q.SetFlipReference(Point2d(1000, 0));
    MakeSquare(q);
    q.Flip();
    q.Flip();
    EXPECT_FALSE(q.GetFlipped());
    EXPECT_TRUE(SamePath(q.CutLine(RadialPanel2d::LEFT), {{0, 0}, {0, 500}, {0, 1000}}));
}

TEST(RadialPanel2dMoves, WholePanelMovesReachLinesAndTexts)
{
    struct Case {
        const char* name;
        void (*move)(RadialSeamPanel&);
        Point2d corner;
        Point2d text;
    } cases[] = {
        {"translate", [](RadialSeamPanel& p) { p.Translate(Point2d(100, -50)); }, {900, 1050}, {0, 150}},
        {"rotate", [](RadialSeamPanel& p) { p.Rotate(std::numbers::pi / 2, Point2d(0, 0)); }, {-1000, 1000},
         {-100, 100}},
        {"mirror", [](RadialSeamPanel& p) { p.MirrorX(500); }, {0, 1000}, {900, 100}},
        // Only the lines flip: texts stay.
        {"flip x", [](RadialSeamPanel& p) { p.FlipX(); }, {-1000, 1000}, {100, 100}},
    };
    for (const Case& c : cases) {
        RadialSeamPanel p;
        MakeSquare(p);
        p.Text(Point2d(100, 100));
        c.move(p);
        EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::RIGHT).back(), c.corner, 1e-9)) << c.name;
        EXPECT_TRUE(Near(p.GetExtraText(0).position, c.text, 1e-9)) << c.name;
        EXPECT_FALSE(p.GetFlipped()) << c.name;
    }
}

TEST(RadialPanel2dSeams, SewingMarksGoOnTheSewnEdgesOnly)
{
    testsupport::SettingScope<int> size{&GlobalSettings::GetSewingMarkSize, &GlobalSettings::SetSewingMarkSize, 10};
    // One mark per sewn edge: a tick of 10 from the edge's middle.
    const Line right{{1000, 500}, {990, 500}};
    const Line left{{0, 500}, {10, 500}};
    const Line top{{500, 1000}, {500, 990}};
    const Line bottom{{500, 0}, {500, 10}};
    struct Case {
        const char* name;
        bool fan, luff, leech, head, spun;
        int sub;
        std::vector<Line> marks;
    };
    const Case cases[] = {
        {"both sides of a radial panel", false, false, false, false, false, 0, {right, left}},
        {"none on the leech", false, false, true, false, false, 0, {left}},
        {"none on the luff", false, true, false, false, false, 0, {right}},
        {"a spun panel's ticks change sides",
         false, false, false, false, true, 0, {{{1000, 500}, {1010, 500}}, {{0, 500}, {-10, 500}}}},
        {"a fan panel's top only in the first", true, false, false, false, false, 0, {top}},
        {"and its bottom above", true, false, false, false, false, 1, {top, bottom}},
        {"none on the head", true, false, false, true, false, 1, {bottom}},
    };
    for (const Case& c : cases) {
        RadialSeamPanel p;
        MakeSquare(p);
        p.SetNumSewingMarks(1);
        p.SetFanCutRadial(c.fan);
        p.SetLuff(c.luff);
        p.SetLeech(c.leech);
        p.SetHead(c.head);
        p.SetSubPanelNum(c.sub);
        if (c.spun)
            p.SetSpinFlip();
        p.AddSewingMarkDetail();
        ASSERT_EQ(p.GetNumExtraLines(), static_cast<int>(c.marks.size())) << c.name;
        for (int i = 0; i < p.GetNumExtraLines(); ++i) {
            int n = 0;
            std::unique_ptr<Point2d[]> mark(p.GetExtraLine(i, n));
            EXPECT_TRUE(Near(Line(mark.get(), mark.get() + n), c.marks[static_cast<size_t>(i)], 1e-9)) << c.name;
        }
    }
}
