// Sub-panel seams: which side of an inner seam carries its allowance, the sail's edges
// with their excess and tabling, corners where the moved lines meet, tapers along the
// cross seams, and corners whose neighbour gives no crossing or no segment; a divided
// panel's seam build and mirror.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/CSailZoneContents.h"
#include "geometry/NewArray.h"
#include "geometry/Point2d.h"

#include "support/Points.h"
#include "support/SettingScope.h"

#include "PanelEdges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsupport::AsVector;
using testsupport::Near;
using testsupport::Within;
using Line = std::vector<Point2d>;
using Sub = CrossPanel2d::vertical_panel;

using paneledges::kBottom;
using paneledges::kLeft;
using paneledges::kRight;
using paneledges::kTop;
constexpr double kSubSeamTol = 1e-6;

// The rectangle kRectW x kRectH away from the origin, so that a corner falling back on (0, 0)
// shows.
constexpr double kRectW = 10000.0;
constexpr double kRectH = 5000.0;
const Point2d O(20000.0, 10000.0);

Point2d Shifted(double x, double y) { return O + Point2d(x, y); }

struct SubPanelSeams : ::testing::Test {
    CSailCuttingPattern pattern;
    CPanelSeamData record;
    std::unique_ptr<Sub> sub = std::make_unique<Sub>();

    SubPanelSeams()
    {
        record.crossSeamBottom = 1000;
        record.crossSeamTop = 800;
        record.radialSeam = 700;
        record.verticalSeam = 600;
        pattern.SetLuffExcess(3000);
        pattern.SetLeechExcess(2500);
        pattern.SetFootExcess(2000);
        pattern.SetGaffExcess(1500);
        sub->seamOnTop = false;
    }

    void Edge(int e, Line line) { sub->set_edge(e, line.data(), static_cast<int>(line.size())); }
    void Rectangle()
    {
        Edge(kBottom, {Shifted(0, 0), Shifted(kRectW / 2, 0), Shifted(kRectW, 0)});
        Edge(kLeft, {Shifted(0, 0), Shifted(0, kRectH)});
        Edge(kTop, {Shifted(0, kRectH), Shifted(kRectW / 2, kRectH), Shifted(kRectW, kRectH)});
        Edge(kRight, {Shifted(kRectW, 0), Shifted(kRectW, kRectH)});
    }
    void Build() { sub->build_seams(&pattern, record); }
    Line Cut(int e) const { return AsVector(sub->cutPoints[e], sub->cutCount[e]); }
    Line Seam(int e) const { return AsVector(sub->seamPoints[e], sub->seamCount[e]); }
    Line Tab(int kind) const { return AsVector(sub->tabPoints[kind], sub->tabCount[kind]); }
};

::testing::AssertionResult AllAt(const Line& line, bool inY, double value)
{
    if (line.empty())
        return ::testing::AssertionFailure() << "no points";
    for (const Point2d& p : line) {
        if (std::abs((inY ? p.y : p.x) - value) > kSubSeamTol)
            return ::testing::AssertionFailure() << testsupport::Str(line) << " off " << value;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SubPanelSeams, InnerSeamAllowanceGoesToOneSideOfTheSeamByTheLeftSeamFlag)
{
    // A middle sub-panel of a vertical division: with the flag set the radial width
    // goes on its left edge (the right edge of its left neighbour stays bare), else on
    // its right edge.
    for (const bool leftSeam : {true, false}) {
        SCOPED_TRACE(leftSeam);
        sub = std::make_unique<Sub>();
        sub->seamOnTop = false;
        sub->leftSeam = leftSeam;
        Rectangle();
        Build();
        EXPECT_EQ(sub->get_left_seam_type(), leftSeam ? PanelEnums::SEAM_WIDTH_RADIAL : PanelEnums::SEAM_WIDTH_NONE);
        EXPECT_EQ(sub->get_right_seam_type(), leftSeam ? PanelEnums::SEAM_WIDTH_NONE : PanelEnums::SEAM_WIDTH_RADIAL);
        EXPECT_TRUE(AllAt(Cut(kLeft), false, O.x - (leftSeam ? 700.0 : 0.0)));
        EXPECT_TRUE(AllAt(Cut(kRight), false, O.x + kRectW + (leftSeam ? 0.0 : 700.0)));
        EXPECT_EQ(Seam(kLeft).empty(), !leftSeam);
        EXPECT_EQ(Seam(kRight).empty(), leftSeam);
        EXPECT_TRUE(AllAt(Seam(leftSeam ? kLeft : kRight), false, O.x + (leftSeam ? 0.0 : kRectW)));
        // The cross seam is the bottom's, once.
        EXPECT_TRUE(AllAt(Cut(kBottom), true, O.y - 1000.0));
        EXPECT_TRUE(sub->seamsBuilt);
    }
}

TEST_F(SubPanelSeams, AllowanceTypesFollowTheFirstRuleThatApplies)
{
    using E = PanelEnums::EnumSeamWidthAssignment;
    struct Case {
        const char* what;
        bool luff, leech, leftSeam, biSplitLeftSeam, biSplit, biRight, leftEnd, rightOnLeech, extra2Right;
        int extraLeft, extraRight;
        bool top;
        E left, right, extra;
    };
    const E none = PanelEnums::SEAM_WIDTH_NONE;
    const E radial = PanelEnums::SEAM_WIDTH_RADIAL;
    const E vertical = PanelEnums::SEAM_WIDTH_VERTICAL;
    const Case cases[] = {
        {"luff edge", true, false, true, false, false, false, false, false, false, 0, 0, true,
         PanelEnums::EXCESS_LUFF, none, none},
        {"luff beside an extra left piece", true, false, true, false, false, false, false, false, false, 1, 0, true,
         radial, none, PanelEnums::EXCESS_LUFF},
        {"leech edge itself", false, true, false, false, false, false, false, true, false, 0, 0, true, none,
         PanelEnums::EXCESS_LEECH, none},
        {"leech line beside a leech piece", false, true, false, false, false, false, false, true, false, 0, 1, true,
         none, PanelEnums::EXCESS_LEECH, radial},
        {"leech extra beside a seam", false, true, false, false, false, false, false, false, false, 0, 1, true,
         none, radial, PanelEnums::EXCESS_LEECH},
        {"bi-split left end without a top", false, false, false, true, true, false, true, false, false, 0, 0, false,
         vertical, radial, none},
        {"bi-split inner piece", false, false, false, false, true, false, false, false, false, 0, 0, true, none,
         vertical, none},
        {"both left-seam flags", false, false, true, true, false, false, false, false, false, 0, 1, true, radial,
         none, none},
        {"bi-right", false, false, false, false, false, true, false, false, false, 0, 0, true, none, radial, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sub s;
        s.luff = c.luff;
        s.leech = c.leech;
        s.leftSeam = c.leftSeam;
        s.biSplitLeftSeam = c.biSplitLeftSeam;
        s.biSplit = c.biSplit;
        s.biRight = c.biRight;
        s.leftEnd = c.leftEnd;
        s.rightOnLeech = c.rightOnLeech;
        s.extra2Right = c.extra2Right;
        s.extraLeft = c.extraLeft;
        s.extraRight = c.extraRight;
        Line top{Shifted(0, kRectH), Shifted(kRectW, kRectH)};
        if (c.top)
            s.set_edge(kTop, top.data(), 2);
        EXPECT_EQ(s.get_left_seam_type(), c.left);
        EXPECT_EQ(s.get_right_seam_type(), c.right);
        EXPECT_EQ(s.get_extra_seam_type(), c.extra);
    }
}

TEST_F(SubPanelSeams, BottomAndTopTakeTheFootAndHeadExcessOrTheCrossSeamOfTheirSide)
{
    struct Case {
        bool foot, head, seamOnTop;
        double bottom; // y of the bottom cut line from the panel's bottom
        double top;
    };
    const Case cases[] = {
        {true, false, true, -2000.0, kRectH + 800.0}, // the foot takes its excess whatever the seam side
        {false, false, true, 0.0, kRectH + 800.0},
        {false, false, false, -1000.0, kRectH},
        {false, true, false, -1000.0, kRectH + 1500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.foot << c.head << c.seamOnTop);
        sub = std::make_unique<Sub>();
        sub->foot = c.foot;
        sub->head = c.head;
        sub->seamOnTop = c.seamOnTop;
        Rectangle();
        Build();
        EXPECT_TRUE(AllAt(Cut(kBottom), true, O.y + c.bottom));
        EXPECT_TRUE(AllAt(Cut(kTop), true, O.y + c.top));
        EXPECT_EQ(Seam(kBottom).empty(), c.bottom == 0.0);
        EXPECT_EQ(Seam(kTop).empty(), c.top == kRectH);
    }
}

TEST_F(SubPanelSeams, SailEdgesCloseTheirCornersAndCarryTablingInside)
{
    pattern.SetLuffTabling(400);
    pattern.SetLeechTabling(300);
    pattern.SetFootTabling(200);
    pattern.SetGaffTabling(100);
    sub->luff = true;
    sub->leech = true;
    sub->rightOnLeech = true;
    sub->foot = true;
    sub->head = true;
    Rectangle();
    Build();
    const double left = -3000.0;
    const double right = kRectW + 2500.0;
    const double bottom = -2000.0;
    const double top = kRectH + 1500.0;
    EXPECT_TRUE(Within(Cut(kBottom).front(), Shifted(left, bottom)));
    EXPECT_TRUE(Within(Cut(kBottom).back(), Shifted(right, bottom)));
    EXPECT_TRUE(Within(Cut(kTop).front(), Shifted(left, top)));
    EXPECT_TRUE(Within(Cut(kTop).back(), Shifted(right, top)));
    for (const int side : {kLeft, kRight}) {
        const double x = side == kLeft ? left : right;
        EXPECT_TRUE(AllAt(Cut(side), false, O.x + x)) << side;
        EXPECT_TRUE(Within(Cut(side).front(), Shifted(x, bottom))) << side;
        EXPECT_TRUE(Within(Cut(side).back(), Shifted(x, top))) << side;
    }
    // Tabling runs along the sewn lines, inside, from cut line to cut line.
    EXPECT_TRUE(Near(Tab(Panel2d::LUFF), Line{Shifted(400, bottom), Shifted(400, 0), Shifted(400, kRectH), Shifted(400, top)}, kSubSeamTol));
    EXPECT_TRUE(Near(Tab(Panel2d::LEECH).front(), Shifted(kRectW - 300, bottom), kSubSeamTol));
    EXPECT_TRUE(Near(Tab(Panel2d::LEECH).back(), Shifted(kRectW - 300, top), kSubSeamTol));
    EXPECT_TRUE(Near(Tab(Panel2d::FOOT), Line{Shifted(left, 200), Shifted(kRectW / 2, 200), Shifted(right, 200)}, kSubSeamTol));
    EXPECT_TRUE(Near(Tab(Panel2d::HEAD), Line{Shifted(left, kRectH - 100), Shifted(kRectW / 2, kRectH - 100), Shifted(right, kRectH - 100)}, kSubSeamTol));
}

TEST_F(SubPanelSeams, TablingOnlyOnFlaggedEdgesWithAWidth)
{
    pattern.SetLuffTabling(400);
    pattern.SetLeechTabling(0);
    pattern.SetFootTabling(200);
    pattern.SetGaffTabling(100);
    sub->luff = true;
    sub->leech = true; // no leech tabling width
    sub->rightOnLeech = true;
    Rectangle();
    Build();
    EXPECT_FALSE(Tab(Panel2d::LUFF).empty());
    EXPECT_TRUE(Tab(Panel2d::LEECH).empty());
    EXPECT_TRUE(Tab(Panel2d::FOOT).empty()); // not at the foot
    EXPECT_TRUE(Tab(Panel2d::HEAD).empty()); // not at the head
}

TEST_F(SubPanelSeams, TapersMoveTheBottomDownAndTheTopUp)
{
    // Each taper grows its allowance along the seam to its width; the cut line stays
    // outside the seam line, below at the bottom and above at the top.
    record.bottomTaper.width = 2000;
    record.topTaper.width = 1600;
    for (const bool seamOnTop : {false, true}) {
        SCOPED_TRACE(seamOnTop);
        sub = std::make_unique<Sub>();
        sub->seamOnTop = seamOnTop;
        Rectangle();
        Build();
        const double outward = seamOnTop ? 1.0 : -1.0;
        const double edge = O.y + (seamOnTop ? kRectH : 0.0);
        const Line cut = Cut(seamOnTop ? kTop : kBottom);
        ASSERT_GE(cut.size(), 2u);
        for (const Point2d& p : cut)
            EXPECT_GT(outward * (p.y - edge), 700.0) << testsupport::Str(p);
        EXPECT_GT(outward * (cut.back().y - cut.front().y), 400.0);
    }
}

TEST_F(SubPanelSeams, RightEdgeLosesRepeatedPointsBeforeItIsSewn)
{
    Edge(kBottom, {Shifted(0, 0), Shifted(kRectW, 0)});
    Edge(kLeft, {Shifted(0, 0), Shifted(0, kRectH)});
    Edge(kTop, {Shifted(0, kRectH), Shifted(kRectW, kRectH)});
    // The second point lies 5 units (0.05 mm) above the first.
    Edge(kRight, {Shifted(kRectW, 0), Shifted(kRectW, 5), Shifted(kRectW, kRectH / 2), Shifted(kRectW, kRectH)});
    Build();
    const Line seam = Seam(kRight);
    ASSERT_GE(seam.size(), 2u);
    for (size_t i = 1; i < seam.size(); ++i)
        EXPECT_GE(testsupport::Dist(seam[i - 1], seam[i]), 10.0) << testsupport::Str(seam);
    EXPECT_TRUE(AllAt(Cut(kRight), false, O.x + kRectW + 700.0));
}

TEST_F(SubPanelSeams, ParallelNeighbourKeepsTheMovedCornerNotTheOrigin)
{
    // The left line starts with a piece along the bottom: the moved bottom does not
    // cross it, and the corner stays where the bottom was moved to.
    Edge(kBottom, {Shifted(0, 0), Shifted(kRectW, 0)});
    Edge(kLeft, {Shifted(0, 0), Shifted(500, 0), Shifted(0, kRectH)});
    Edge(kTop, {Shifted(0, kRectH), Shifted(kRectW, kRectH)});
    Edge(kRight, {Shifted(kRectW, 0), Shifted(kRectW, kRectH)});
    sub->leftSeam = true; // keeps the right edge bare
    record.radialSeam = 0;
    Build();
    EXPECT_TRUE(Within(Cut(kBottom).front(), Shifted(0, -1000)));
    EXPECT_TRUE(Within(Cut(kLeft).front(), Shifted(0, -1000)));
}

TEST_F(SubPanelSeams, NeighbourOfOnePointGivesWayToTheNextInTheCornersList)
{
    // A sub-panel closing in a point on its left: its left edge is that one point, so
    // the bottom's left corner meets the top's first segment instead.
    Edge(kBottom, {Shifted(0, 0), Shifted(kRectW, 0)});
    Edge(kLeft, {Shifted(0, 0)});
    Edge(kTop, {Shifted(0, 0), Shifted(kRectW / 2, kRectH), Shifted(kRectW, kRectH)});
    Edge(kRight, {Shifted(kRectW, 0), Shifted(kRectW, kRectH)});
    sub->leftSeam = true;
    record.radialSeam = 0;
    Build();
    // The top's first segment rises at 45 degrees: the bottom moved 1000 down meets its
    // line 1000 to the left.
    EXPECT_TRUE(Within(Cut(kBottom).front(), Shifted(-1000, -1000), 1e-6));
    EXPECT_EQ(sub->cutCount[kLeft], 1);
}

TEST_F(SubPanelSeams, SubPanelWithoutALeftEdgeGetsOneAcrossItsLeftEnd)
{
    sub->seamOnTop = true;
    Edge(kBottom, {Shifted(0, 0), Shifted(kRectW, 0)});
    Edge(kTop, {Shifted(0, 0), Shifted(kRectW / 2, kRectH), Shifted(kRectW, kRectH)});
    Edge(kRight, {Shifted(kRectW, 0), Shifted(kRectW, kRectH)});
    Build();
    ASSERT_EQ(sub->cutCount[kLeft], 2);
    EXPECT_TRUE(Within(Cut(kLeft).front(), Cut(kBottom).front()));
    EXPECT_TRUE(Within(Cut(kLeft).back(), Cut(kTop).front()));
}

} // namespace

namespace {

// A cross panel holding a hand-made sub-panel.
struct HoldingPanel : CrossPanel2d {
    Sub* Hold()
    {
        auto* s = new Sub();
        subPanels.push_back(s);
        return s;
    }
    void Bottom(Line line) { newarray::ReplaceOrNull(cutPoints[kBottom], cutCount[kBottom], line); }
};

TEST(CrossPanel2dDivided, MirrorTurnsTheSubPanelsAndLeavesThePanelsOwnLines)
{
    HoldingPanel p;
    p.Bottom({{0, 0}, {10000, 0}});
    Sub* s = p.Hold();
    Line bottom{{300, 0}, {4000, 0}};
    s->set_edge(kBottom, bottom.data(), 2);
    p.Flip(Point2d(1000, 0));
    EXPECT_TRUE(Near(AsVector(s->cutPoints[kBottom], 2), Line{{700, 0}, {-3000, 0}}, 0.0));
    EXPECT_TRUE(s->flipped);
    int n = 0;
    EXPECT_TRUE(Near(AsVector(p.GetCut(kBottom, n), 2), Line{{0, 0}, {10000, 0}}, 0.0));
}

} // namespace

namespace {

// A rectangle 100000 x 50000 in a vertical zone holding two straight seams, with seam
// widths: BuildSeams divides it and seams each sub-panel.
struct DividedBand : CrossPanel2d {
    CSailZoneContents zone;
    CSailCuttingPattern pattern;

    DividedBand()
    {
        Line(0, {{0, 0}, {50000, 0}, {100000, 0}});
        Line(1, {{0, 0}, {0, 50000}});
        Line(2, {{0, 50000}, {50000, 50000}, {100000, 50000}});
        Line(3, {{100000, 0}, {100000, 50000}});
        zone.SetStyle(PanelEnums::ZONE_VERTICAL);
        zone.AddCut(CSailRadialCut(30, 30, 0, 0));
        zone.AddCut(CSailRadialCut(70, 70, 0, 0));
        zoneData = &zone;
        cuttingPattern = &pattern;
        seamData = CPanelSeamData(1000, 700, 600);
        seamOnTop = false;
        flipOutput = false;
    }
    void Line(int e, const std::vector<Point2d>& line)
    {
        newarray::ReplaceOrNull(cutPoints[e], cutCount[e], line);
    }
    Sub* Hold()
    {
        auto* s = new Sub();
        subPanels.push_back(s);
        return s;
    }
    const std::vector<Sub*>& Subs() const { return subPanels; }
    std::vector<Point2d> Own(int e) const { return AsVector(cutPoints[e], cutCount[e]); }
};

TEST(CrossPanel2dDivided, SeamsBuiltOnADividedPanelGoToFreshSubPanelsOnce)
{
    // The cross seam goes to the bottom of each sub-panel.
    testsupport::SettingScope<bool> seamBottom{&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom, true};
    DividedBand p;
    p.SetLeftSeam(true);
    p.Hold(); // an old sub-panel: deleted by the division
    p.BuildSeams();
    ASSERT_EQ(p.Subs().size(), 3u);
    // The panel's own lines carry no seams.
    EXPECT_TRUE(Near(p.Own(0), std::vector<Point2d>{{0, 0}, {50000, 0}, {100000, 0}}, 0.0));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Sub* s = p.Subs()[i];
        EXPECT_TRUE(s->seamsBuilt);
        // The cross seam on the bottom, one width down.
        for (int k = 0; k < s->cutCount[0]; ++k)
            EXPECT_NEAR(s->cutPoints[0][k].y, -1000.0, 1e-6);
        // The inner seam's radial width on the left of the sub-panel to its right only.
        EXPECT_EQ(s->seamCount[3], 0);
        if (i > 0) {
            const double seamX = i == 1 ? 30000.0 : 70000.0;
            ASSERT_GT(s->seamCount[1], 0);
            EXPECT_NEAR(s->cutPoints[1][s->cutCount[1] / 2].x, seamX - 700.0, 1e-6);
        }
    }
}

} // namespace
