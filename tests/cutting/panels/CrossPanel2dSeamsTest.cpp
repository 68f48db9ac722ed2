// Cross panel seams: which edge carries the allowance, English seams, excess and
// tabling on the sail's edges, the corners where moved lines meet, the head band closed
// at the top, mid-seam ticks, the mirrored output and the once-per-build rule.
#include "cutting/panels/CrossPanel2d.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using stripfixture::kStep;
using testsupport::AsVector;
using testsupport::Near;

using Line = std::vector<Point2d>;

// The developed strip of 4 x 2 points is the rectangle kStripW x kStripH from the origin.
constexpr double kStripW = 3.0 * kStep;
constexpr double kStripH = stripfixture::kStripTop - stripfixture::kStripBottom;
constexpr double kSeamTol = 0.01;

// A cross panel whose lines a test may shape and whose spinnaker flag it may set.
struct SeamPanel : CrossPanel2d {
    using CrossPanel2d::CrossPanel2d;
    void SetSpinDevelopment(bool on) { spinDevelopment = on; }
    // The edge's cut line replaced as it is, without the cleaning of SetCut.
    void SetCutAsIs(int edge, const Line& line)
    {
        newarray::ReplaceOrNull(cutPoints[edge], cutCount[edge], line);
    }
    Line Cut(int edge) { return Get(&CrossPanel2d::GetCut, edge); }
    Line Seam(int edge) { return Get(&CrossPanel2d::GetSeamPoints, edge); }
    Line Tab(int kind) { return Get(&CrossPanel2d::GetTab, kind); }
    Line Extra(int i)
    {
        int n = 0;
        std::unique_ptr<Point2d[]> line(GetExtraLine(i, n));
        return AsVector(line.get(), n);
    }

private:
    template <class Getter>
    Line Get(Getter getter, int index)
    {
        int n = 0;
        Point2d* line = (this->*getter)(index, n);
        return AsVector(line, n);
    }
};

// Every point of the line at that height, x unchecked.
::testing::AssertionResult AtHeight(const Line& line, double y)
{
    for (const Point2d& p : line) {
        if (std::abs(p.y - y) > kSeamTol)
            return ::testing::AssertionFailure() << "point " << testsupport::Str(p) << " off y " << y;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AtX(const Line& line, double x)
{
    for (const Point2d& p : line) {
        if (std::abs(p.x - x) > kSeamTol)
            return ::testing::AssertionFailure() << "point " << testsupport::Str(p) << " off x " << x;
    }
    return ::testing::AssertionSuccess();
}

struct CrossPanelSeams : stripfixture::PanelSurface {
    GlobalSettings* settings = GetGlobalSettings();
    const bool seamBottom = settings->GetSeamBottom();
    const bool markMid = settings->GetMarkMidSeamPoint();
    const bool flipped = settings->GetFlipped();
    CSailCuttingPattern pattern;
    CPanelSeamData seams;

    CrossPanelSeams()
    {
        Build(0.0);
        settings->SetSeamBottom(true);
        settings->SetMarkMidSeamPoint(false);
        settings->SetFlipped(false);
    }
    ~CrossPanelSeams() override
    {
        settings->SetSeamBottom(seamBottom);
        settings->SetMarkMidSeamPoint(markMid);
        settings->SetFlipped(flipped);
    }
    // The rectangle's developed panel; the settings it reads are those in force now.
    std::unique_ptr<SeamPanel> Panel() { return Strip<SeamPanel>(4); }
};

TEST_F(CrossPanelSeams, CrossSeamGoesToTheBottomOrTheTopAndToBothWithEnglishSeams)
{
    // Bottom and top widths 1001 and 800; English seams fold half under (in whole
    // units), so the seam line lies half a width out and the cut line a whole width
    // beyond it.
    seams.crossSeamBottom = 1001;
    seams.crossSeamTop = 800;
    // On the foot the excess of 2000 goes on once, English seams or not.
    pattern.SetFootExcess(2000);
    struct Case {
        const char* what;
        bool seamBottom;
        bool english;
        bool foot;
        double bottomSeam; // y of the bottom seam line, NAN for none
        double bottomCut;
        double topSeam;
        double topCut;
    };
    const Case cases[] = {
        {"seam at the bottom", true, false, false, 0, -1001, NAN, kStripH},
        {"seam at the top", false, false, false, NAN, 0, kStripH, kStripH + 800},
        {"English seams", true, true, false, -500, -1501, kStripH + 400, kStripH + 1200},
        {"English seams on the foot", true, true, true, 0, -2000, kStripH + 400, kStripH + 1200},
    };
    for (const Case& c : cases) {
        settings->SetSeamBottom(c.seamBottom);
        std::unique_ptr<SeamPanel> panel = Panel();
        panel->SetEnglishSeam(c.english);
        panel->SetFoot(c.foot);
        panel->BuildPlotterOutput(&pattern, seams);
        SCOPED_TRACE(c.what);
        if (std::isnan(c.bottomSeam))
            EXPECT_TRUE(panel->Seam(0).empty());
        else
            EXPECT_TRUE(AtHeight(panel->Seam(0), c.bottomSeam));
        if (std::isnan(c.topSeam))
            EXPECT_TRUE(panel->Seam(2).empty());
        else
            EXPECT_TRUE(AtHeight(panel->Seam(2), c.topSeam));
        const Line bottom = panel->Cut(0);
        const Line top = panel->Cut(2);
        EXPECT_TRUE(AtHeight(bottom, c.bottomCut));
        EXPECT_TRUE(AtHeight(top, c.topCut));
        // The side lines reach the moved corners.
        const Line left = panel->Cut(1);
        ASSERT_FALSE(left.empty());
        EXPECT_TRUE(Near(left.front(), Point2d(0, c.bottomCut), kSeamTol));
        EXPECT_TRUE(Near(left.back(), Point2d(0, c.topCut), kSeamTol));
        EXPECT_TRUE(Near(bottom.front(), Point2d(0, c.bottomCut), kSeamTol));
        EXPECT_TRUE(Near(bottom.back(), Point2d(kStripW, c.bottomCut), kSeamTol));
    }
}

TEST_F(CrossPanelSeams, SailEdgesTakeTheirExcessAndTablingInside)
{
    // A foot panel on the luff and the leech, with "SeamBottom" off: the foot excess
    // still goes to the bottom.
    settings->SetSeamBottom(false);
    pattern.SetFootExcess(2000);
    pattern.SetLuffExcess(1000);
    pattern.SetLeechExcess(1000);
    pattern.SetLuffTabling(500);
    pattern.SetLeechTabling(600);
    pattern.SetFootTabling(700);
    seams.crossSeamTop = 0;
    std::unique_ptr<SeamPanel> panel = Panel();
    panel->SetFoot(true);
    panel->SetLuff(true);
    panel->SetLeech(true);
    panel->BuildPlotterOutput(&pattern, seams);

    EXPECT_TRUE(AtHeight(panel->Cut(0), -2000));
    EXPECT_TRUE(AtHeight(panel->Seam(0), 0));
    const Line left = panel->Cut(1);
    const Line right = panel->Cut(3);
    EXPECT_TRUE(AtX(left, -1000));
    EXPECT_TRUE(AtX(right, kStripW + 1000));
    // The bottom corner: the left line's first moved point becomes the corner, the
    // right line (at the foot) keeps it and takes the corner in front.
    ASSERT_GE(right.size(), 2u);
    EXPECT_TRUE(Near(left.front(), Point2d(-1000, -2000), kSeamTol));
    EXPECT_GT((left[1] - left[0]).norm(), 1000);
    EXPECT_TRUE(Near(right[0], Point2d(kStripW + 1000, -2000), kSeamTol));
    EXPECT_TRUE(Near(right[1], right[0], 1e-6));
    EXPECT_TRUE(Near(right.back(), Point2d(kStripW + 1000, kStripH), kSeamTol));

    // Tabling lines end on the cut lines.
    const Line luffTab = panel->Tab(0);
    ASSERT_GE(luffTab.size(), 2u);
    EXPECT_TRUE(AtX(luffTab, 500));
    EXPECT_TRUE(Near(luffTab.front(), Point2d(500, -2000), kSeamTol));
    EXPECT_TRUE(Near(luffTab.back(), Point2d(500, kStripH), kSeamTol));
    const Line leechTab = panel->Tab(1);
    ASSERT_GE(leechTab.size(), 2u);
    EXPECT_TRUE(AtX(leechTab, kStripW - 600));
    EXPECT_TRUE(Near(leechTab.front(), Point2d(kStripW - 600, -2000), kSeamTol));
    EXPECT_TRUE(Near(leechTab.back(), Point2d(kStripW - 600, kStripH), kSeamTol));
    const Line footTab = panel->Tab(2);
    ASSERT_GE(footTab.size(), 2u);
    EXPECT_TRUE(AtHeight(footTab, 700));
    EXPECT_TRUE(Near(footTab.front(), Point2d(-1000, 700), kSeamTol));
    EXPECT_TRUE(Near(footTab.back(), Point2d(kStripW + 1000, 700), kSeamTol));
    EXPECT_TRUE(panel->Tab(3).empty());

    // Without foot tabling there is no foot tabling line.
    pattern.SetFootTabling(0);
    panel->BuildPlotterOutput(&pattern, seams);
    EXPECT_TRUE(panel->Tab(2).empty());
}

TEST_F(CrossPanelSeams, BiSplitPanelTakesTheVerticalSeamOnItsSplitSide)
{
    seams.verticalSeam = 700;
    std::unique_ptr<SeamPanel> panel = Panel();
    panel->SetBiSplit(true);
    panel->SetBiSpiltLeftSeam(true);
    panel->BuildPlotterOutput(&pattern, seams);
    EXPECT_EQ(panel->GetSeamWidthLeftType(), PanelEnums::SEAM_WIDTH_VERTICAL);
    EXPECT_EQ(panel->GetSeamWidthRightType(), PanelEnums::SEAM_WIDTH_NONE);
    EXPECT_TRUE(AtX(panel->Cut(1), -700));
    EXPECT_TRUE(AtX(panel->Seam(1), 0));
    EXPECT_TRUE(AtX(panel->Cut(3), kStripW));
    EXPECT_TRUE(panel->Seam(3).empty());
}

TEST_F(CrossPanelSeams, TrimLeftSeamGivesTheRightEdgeItsSeamLineBack)
{
    pattern.SetLeechExcess(1000);
    std::unique_ptr<SeamPanel> panel = Panel();
    panel->SetLeech(true);
    panel->BuildPlotterOutput(&pattern, seams);
    const Line seam = panel->Seam(3);
    const Line bottom = panel->Cut(0);
    const Line top = panel->Cut(2);
    ASSERT_TRUE(AtX(panel->Cut(3), kStripW + 1000));
    panel->TrimLeftSeam();
    EXPECT_EQ(panel->Cut(3), seam);
    EXPECT_TRUE(panel->Seam(3).empty());
    // The corners the moved edge added at the ends of the bottom and the top go.
    EXPECT_EQ(panel->Cut(0), Line(bottom.begin(), bottom.end() - 1));
    EXPECT_EQ(panel->Cut(2), Line(top.begin(), top.end() - 1));
    EXPECT_TRUE(Near(panel->Cut(0).back(), Point2d(kStripW, 0), kSeamTol));
}

TEST_F(CrossPanelSeams, SeamsAreBuiltOncePerOutputBuild)
{
    // Flipped output with mid-seam ticks: a second run would move the lines again,
    // mirror them back and add the ticks twice.
    settings->SetFlipped(true);
    settings->SetMarkMidSeamPoint(true);
    seams.crossSeamBottom = 1000;
    std::unique_ptr<SeamPanel> panel = Panel();
    panel->SetEnglishSeam(true);
    panel->BuildPlotterOutput(&pattern, seams);
    const Line cuts[4] = {panel->Cut(0), panel->Cut(1), panel->Cut(2), panel->Cut(3)};
    const Line bottomSeam = panel->Seam(0);
    const int extras = panel->GetNumExtraLines();

    panel->BuildSeams();
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(panel->Cut(e), cuts[e]) << e;
    EXPECT_EQ(panel->Seam(0), bottomSeam);
    EXPECT_EQ(panel->GetNumExtraLines(), extras);

    // A new output build gives the lines again.
    panel->BuildPlotterOutput(&pattern, seams);
    EXPECT_TRUE(Near(panel->Cut(0), cuts[0], 1e-6));
    EXPECT_TRUE(Near(panel->Cut(1), cuts[1], 1e-6));

    // So does a revert to the lines before the seams.
    settings->SetFlipped(false);
    std::unique_ptr<SeamPanel> plain = Panel();
    plain->BuildPlotterOutput(&pattern, seams);
    const Line cut = plain->Cut(0);
    plain->RevertToSimpleOutput();
    plain->BuildSeams();
    EXPECT_TRUE(Near(plain->Cut(0), cut, 1e-6));
}

TEST_F(CrossPanelSeams, MidSeamTicksPointIntoTheMiddlePanel)
{
    settings->SetMarkMidSeamPoint(true);
    std::unique_ptr<SeamPanel> panel = Panel();
    panel->BuildPlotterOutput(&pattern, seams);
    ASSERT_EQ(panel->GetNumExtraLines(), 2);
    EXPECT_TRUE(Near(panel->Extra(0), Line{{kStripW / 2, kStripH}, {kStripW / 2, kStripH - 500}}, kSeamTol));
    EXPECT_TRUE(Near(panel->Extra(1), Line{{kStripW / 2, 0}, {kStripW / 2, 500}}, kSeamTol));

    // A panel on the foot and the head has no seam to mark.
    std::unique_ptr<SeamPanel> single = Panel();
    single->SetFoot(true);
    single->SetHead(true);
    single->BuildPlotterOutput(&pattern, seams);
    EXPECT_EQ(single->GetNumExtraLines(), 0);
}

TEST_F(CrossPanelSeams, SewingMarksSitOnTheSewnLinesTowardsTheAllowance)
{
    const int size = settings->GetSewingMarkSize();
    settings->SetSewingMarkSize(200);
    seams.crossSeamBottom = 1000;
    std::unique_ptr<SeamPanel> panel = Panel();
    panel->SetNumSewingMarks(3);
    panel->BuildPlotterOutput(&pattern, seams);
    settings->SetSewingMarkSize(size);
    // Three along the top edge, into the panel where the seam above lies on it; three
    // along the bottom's seam line, out over its allowance.
    ASSERT_EQ(panel->GetNumExtraLines(), 6);
    for (int i = 0; i < 3; ++i) {
        const double x = kStripW * (i + 1) / 4;
        EXPECT_TRUE(Near(panel->Extra(i), Line{{x, kStripH}, {x, kStripH - 200}}, kSeamTol)) << i;
        EXPECT_TRUE(Near(panel->Extra(3 + i), Line{{x, 0}, {x, -200}}, kSeamTol)) << i;
    }
}

TEST_F(CrossPanelSeams, FlipMirrorsAboutTheBottomsRightEndOrTheSpinnakerCentre)
{
    for (const bool spin : {false, true}) {
        std::unique_ptr<SeamPanel> panel = Panel();
        panel->BuildOutputSimple(&pattern, seams);
        panel->AddDetailLineSimple(Point2d(0, 10), Point2d(kStripW, 10), true);
        panel->SetSpinDevelopment(spin);
        panel->Flip();
        const double origin = spin ? 0.0 : kStripW;
        SCOPED_TRACE(spin ? "spinnaker" : "plain");
        EXPECT_NEAR(panel->GetFlipOrigin().x, origin, kSeamTol);
        const Line bottom = panel->Cut(0);
        ASSERT_EQ(bottom.size(), 4u);
        EXPECT_TRUE(Near(bottom.front(), Point2d(origin, 0), kSeamTol));
        EXPECT_TRUE(Near(bottom.back(), Point2d(origin - kStripW, 0), kSeamTol));
        EXPECT_TRUE(AtX(panel->Cut(1), origin));
        EXPECT_TRUE(Near(panel->Extra(0), Line{{origin, 10}, {origin - kStripW, 10}}, kSeamTol));
    }
}

// The lines of a panel shaped by the test, seams built on them.
struct ShapedPanel {
    std::unique_ptr<SeamPanel> panel;
    ShapedPanel(CrossPanelSeams& t, const Line lines[4])
    {
        panel = t.Panel();
        panel->BuildOutputSimple(&t.pattern, t.seams);
        for (int e = 0; e < 4; ++e)
            panel->SetCutAsIs(e, lines[e]);
    }
};

TEST_F(CrossPanelSeams, HeadBandClosesBetweenItsMovedSides)
{
    // The last band under the gaff: its sides lean in and meet above the top, which
    // gets no allowance and is no longer cut.
    pattern.SetGaffExcess(1000);
    pattern.SetLeechExcess(1000);
    const Line lines[4] = {{{0, 0}, {kStripW / 3, 0}, {2 * kStripW / 3, 0}, {kStripW, 0}},
                           {{0, 0}, {40000, 60000}},
                           {{40000, 60000}, {80000, 60000}},
                           {{kStripW, 0}, {80000, 60000}}};
    ShapedPanel s(*this, lines);
    s.panel->SetGaffLocation(Panel2d::GAFF_HEAD_BAND);
    s.panel->SetHead(true);
    s.panel->SetLeech(true);
    s.panel->BuildSeams();

    // Sides moved 1000 out from lines of slope 3/2 meet at x = 60000.
    const double k = 1000 / std::sqrt(13.0);
    const Point2d top(60000, 90000 + 6.5 * k);
    const Line left = s.panel->Cut(1);
    const Line right = s.panel->Cut(3);
    ASSERT_GE(left.size(), 2u);
    ASSERT_GE(right.size(), 2u);
    EXPECT_TRUE(Near(left.back(), top, 1e-6));
    EXPECT_TRUE(Near(right.back(), top, 1e-6));
    EXPECT_TRUE(Near(left.front(), Point2d(-13 * k / 3, 0), 1e-6));
    EXPECT_TRUE(Near(right.front(), Point2d(kStripW + 13 * k / 3, 0), 1e-6));
    EXPECT_EQ(s.panel->Seam(1), lines[1]);
    EXPECT_EQ(s.panel->Seam(3), lines[3]);
    EXPECT_TRUE(s.panel->Cut(2).empty());
    EXPECT_EQ(s.panel->Seam(2), lines[2]);
    const Line bottom = s.panel->Cut(0);
    EXPECT_TRUE(Near(bottom.front(), left.front(), 1e-6));
    EXPECT_TRUE(Near(bottom.back(), right.front(), 1e-6));
}

TEST_F(CrossPanelSeams, LuffSpanningTheThroatTakesTheLuffExcessBelowAndTheHeadExcessAbove)
{
    pattern.SetLuffExcess(500);
    pattern.SetGaffExcess(1000);
    pattern.SetLuffTabling(300);
    const Line lines[4] = {{{0, 0}, {20000, 0}},
                           {{0, 0}, {0, 10000}, {4000, 16000}},
                           {{4000, 16000}, {20000, 16000}},
                           {{20000, 0}, {20000, 16000}}};
    ShapedPanel s(*this, lines);
    Point3i left3d[3] = {Point3i(0, 0, 0), Point3i(0, 0, 10000), Point3i(4000, 0, 16000)};
    s.panel->SetLeftPoints(left3d, 3);
    s.panel->SetThroatPoint(Point3i(10, 0, 10000));
    s.panel->SetGaffLocation(Panel2d::GAFF_SPANS_THROAT);
    s.panel->SetLuff(true);
    s.panel->BuildSeams();

    // 500 off the luff up to the cut along the gaff, 1000 off the gaff from the luff's
    // line to the top.
    EXPECT_TRUE(Near(s.panel->Cut(1),
                     Line{{-500, 0}, {-500, 10000}, {-500, 11052.78}, {0, 11802.78}, {2798.15, 16000}}, 0.01));
    EXPECT_EQ(s.panel->Seam(1), lines[1]);
    EXPECT_TRUE(Near(s.panel->Cut(0).front(), Point2d(-500, 0), 0.01));
    EXPECT_TRUE(Near(s.panel->Cut(2).front(), Point2d(2798.15, 16000), 0.01));
    // The luff tabling runs below the throat only, from the bottom up to the gaff.
    EXPECT_TRUE(Near(s.panel->Tab(0), Line{{300, 0}, {300, 10450}}, 0.01));
}

TEST_F(CrossPanelSeams, CornersMeetTheNeighbouringLines)
{
    seams.crossSeamBottom = 1000;
    seams.crossSeamTop = 1000;
    struct Case {
        const char* what;
        Line lines[4];
        bool seamBottom;
        Point2d corner; // where the seamed edge's cut line ends
        int neighbour;  // the line that takes the corner, at its front or back
        bool front;
    };
    const Case cases[] = {
        // A right line starting along the bottom never crosses the moved bottom: the
        // corner stays where the edges met.
        {"parallel neighbour",
         {{{0, 0}, {kStripW, 0}}, {{0, 0}, {0, kStripH}}, {{0, kStripH}, {kStripW + 5000, kStripH}}, {{kStripW, 0}, {kStripW + 5000, 0}, {kStripW + 5000, kStripH}}},
         true,
         {kStripW, 0},
         3,
         true},
        // A panel closing in a point on the right: the top ends at the bottom's corner
        // and takes the moved corner at its end.
        {"top closing the panel",
         {{{0, 0}, {kStripW, 0}}, {{0, 0}, {0, kStripH}}, {{0, kStripH}, {kStripW, 0}}, {}},
         true,
         {kStripW * (1 + 1000 / kStripH), -1000},
         2,
         false},
        // The left line's last two points lie 0.36 apart: its direction is taken from
        // the point before them.
        {"short last segment",
         {{{0, 0}, {kStripW, 0}}, {{0, 0}, {0, kStripH / 2}, {0, kStripH}, {0.3, kStripH + 0.2}}, {{0.3, kStripH + 0.2}, {kStripW, kStripH}}, {{kStripW, 0}, {kStripW, kStripH}}},
         false,
         {0.3 + 0.3 * 1000 / (kStripH / 2 + 0.2), kStripH + 1000.2},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->SetSeamBottom(c.seamBottom);
        ShapedPanel s(*this, c.lines);
        s.panel->BuildSeams();
        const int edge = c.seamBottom ? 0 : 2;
        const Line cut = s.panel->Cut(edge);
        ASSERT_FALSE(cut.empty());
        const Point2d end = c.neighbour == 1 ? cut.front() : cut.back();
        EXPECT_TRUE(Near(end, c.corner, 0.01));
        const Line neighbour = s.panel->Cut(c.neighbour);
        ASSERT_FALSE(neighbour.empty());
        EXPECT_TRUE(Near(c.front ? neighbour.front() : neighbour.back(), c.corner, 0.01));
    }
}

} // namespace
