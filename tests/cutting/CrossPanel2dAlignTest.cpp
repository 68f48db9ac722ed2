// The cross panel turned along its material, moved, mirrored and laid beside its
// neighbour, and the lengths of its seam lines by the allowance they carry.
#include "cutting/CrossPanel2d.h"

#include "geometry/ModelRounding.h"
#include "sail/PanelRasterImage.h"

#include "FlatCrossPanel.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using flatcrosspanel::Cut;
using flatcrosspanel::Flat;
using flatcrosspanel::OpenPanel;
using testsupport::Near;

// Ten degrees in radians, about 0.1745, the unit of the angles in these tests. Cut lines and seam
// lines share one numbering: 0 bottom, 1 left, 2 top, 3 right. The flat panel they start from is
// 30000 wide and 20000 high with its lower left corner at the origin.
constexpr double kTen = 10.0 * modelunits::kDegree;

// The direction from the first point to the last, in radians. Points between them have no say, so
// a bent line counts by its ends alone.
double ChordAngle(const std::vector<Point2d>& line)
{
    const Point2d d = line.back() - line.front();
    return std::atan2(d.y, d.x);
}

// A panel whose bottom and top cut lines rise at their own angles.
std::unique_ptr<OpenPanel> Tilted(double bottomAngle, double topAngle)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    const Point2d b0(0.0, 0.0);
    const Point2d t0(0.0, 20000.0);
    int n = 2;
    panel->SetCut(0, new Point2d[2]{b0, b0 + Point2d(30000.0, 0.0).rotate(bottomAngle)}, n);
    panel->SetCut(2, new Point2d[2]{t0, t0 + Point2d(30000.0, 0.0).rotate(topAngle)}, n);
    return panel;
}

TEST(CrossPanel2dAlign, AlignmentTurnsByTheChordItsMaterialRunsAlong)
{
    struct Case {
        PanelEnums::EnumMaterialAlignment_t alignment;
        double bottom, top, expectedTurn;
    };
    // In the first two cases the other edge is tilted by -0.2, so aligning by the wrong one would
    // turn the panel by +0.2 instead of by minus ten degrees.
    const Case cases[] = {
        {PanelEnums::MATERIAL_ALIGNMENT_1, kTen, -0.2, -kTen},
        {PanelEnums::MATERIAL_ALIGNMENT_2, -0.2, kTen, -kTen},
        // Between the two chords' midpoints: here the ends lie 20000 apart above each
        // other, so the mid line runs along the mean of the two rises.
        {PanelEnums::MATERIAL_ALIGNMENT_0, kTen, kTen, -kTen},
    };
    for (const Case& c : cases) {
        std::unique_ptr<OpenPanel> panel = Tilted(c.bottom, c.top);
        panel->SetAlginment(c.alignment);
        // The turn is measured on the bottom line even where the top decides, since the panel
        // turns as one piece. In the second case the bottom goes from -0.2 to about -0.3745.
        const double before = ChordAngle(Cut(*panel, 0));
        panel->DoAlignment();
        EXPECT_NEAR(ChordAngle(Cut(*panel, 0)) - before, c.expectedTurn, 1e-9) << c.alignment;
        // A second run finds nothing left to turn.
        const std::vector<Point2d> once = Cut(*panel, 0);
        panel->DoAlignment();
        EXPECT_TRUE(Near(Cut(*panel, 0).back(), once.back(), 1e-6));
    }
}

TEST(CrossPanel2dAlign, NoAlignmentOnceTheKnockbackWasTrimmed)
{
    std::unique_ptr<OpenPanel> panel = Tilted(kTen, kTen);
    panel->SetAlginment(PanelEnums::MATERIAL_ALIGNMENT_1);
    // Without this flag the same panel would turn by minus ten degrees, as in the first case
    // above.
    panel->SetKnockbackTrimmed(true);
    const std::vector<Point2d> before = Cut(*panel, 0);
    panel->DoAlignment();
    EXPECT_EQ(Cut(*panel, 0), before);
}

TEST(CrossPanel2dAlign, ATaperedSeamAlignsByItsLineBeforeTheSeam)
{
    std::unique_ptr<OpenPanel> panel = Tilted(kTen, 0.0);
    panel->SetAlginment(PanelEnums::MATERIAL_ALIGNMENT_1);
    // The line before the seam lies flat; the tapered cut line rises.
    panel->SetPreSeam(0, {Point2d(0.0, 0.0), Point2d(30000.0, 0.0)});
    // A width above zero is what switches the taper on. The span from 0.0 to 1.0 covers the whole
    // edge.
    panel->SeamData().bottomTaper.width = 500;
    panel->SeamData().bottomTaper.start = 0.0;
    panel->SeamData().bottomTaper.end = 1.0;
    const std::vector<Point2d> before = Cut(*panel, 0);
    panel->DoAlignment();
    // The line before the seam has an angle of 0, so there is nothing to turn, although the cut
    // line itself still rises by ten degrees.
    EXPECT_EQ(Cut(*panel, 0), before);
    // Without the taper the cut line decides.
    panel->SeamData().bottomTaper.width = 0;
    // The line before the seam is still set, so the width alone decides which line is used.
    panel->DoAlignment();
    EXPECT_NEAR(ChordAngle(Cut(*panel, 0)), 0.0, 1e-9);
}

TEST(CrossPanel2dAlign, TurnsAndMovesCarryEveryLineAndPicture)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    // One item of each kind the panel carries is added, so that a kind left out of a turn or a
    // move would keep its old place and fail its check below.
    panel->SetSeamLine(0, {Point2d(0.0, 0.0), Point2d(30000.0, 0.0)});
    panel->SetTab(Panel2d::FOOT, {Point2d(0.0, 100.0), Point2d(30000.0, 100.0)});
    panel->AddDetailLine(Point2d(1000.0, 1000.0), Point2d(2000.0, 1000.0));
    panel->AddDetailText(Point2d(1500.0, 1500.0), "R1");
    auto* image = new PanelRasterImage(2, 2, Point2d(1.0, 1.0), "sun.png");
    image->SetValidPoint(0, 0, Point2d(1000.0, 2000.0));
    panel->AddPanelRasterImage(image);

    // Turning by 0 or moving by (0, 0) changes nothing.
    const std::vector<Point2d> developed = panel->Developed();
    panel->RotatePanel(0.0);
    panel->TranslatePanel(Point2d(0.0, 0.0));
    EXPECT_EQ(panel->Developed(), developed);

    const double a = 0.3;
    const Point2d d(500.0, -700.0);
    panel->RotatePanel(a);
    panel->TranslatePanel(d);
    // The expected place of a point: turned about the origin, then shifted. The order matters,
    // because shifting first would turn the shift as well.
    const auto moved = [&](Point2d p) { return p.rotate(a) + d; };
    EXPECT_TRUE(Near(Cut(*panel, 2).back(), moved(Point2d(30000.0, 20000.0)), 1e-6));
    int n = 0;
    EXPECT_TRUE(Near(panel->GetSeamPoints(0, n)[1], moved(Point2d(30000.0, 0.0)), 1e-6));
    // The array returned here is the caller's to free, unlike the seam points above, which are
    // read in place. The call also sets n, which the next line needs for the last point.
    std::unique_ptr<Point2d[]> right(panel->GetRight2d(n));
    EXPECT_TRUE(Near(right[n - 1], moved(Point2d(30000.0, 20000.0)), 1e-6));
    EXPECT_TRUE(Near(panel->Developed()[1], moved(Point2d(10000.0, 0.0)), 1e-6));
    std::unique_ptr<Point2d[]> detail(panel->GetExtraLine(0, n));
    EXPECT_TRUE(Near(detail[1], moved(Point2d(2000.0, 1000.0)), 1e-6));
    EXPECT_TRUE(Near(panel->GetExtraText(0).position, moved(Point2d(1500.0, 1500.0)), 1e-6));
    Point2d cell;
    // The cell is filled only when the call succeeds, so a failure has to stop the test before the
    // point is compared.
    ASSERT_TRUE(panel->Images()[0]->GetValidPoint2d(0, 0, cell));
    EXPECT_TRUE(Near(cell, moved(Point2d(1000.0, 2000.0)), 1e-6));
}

TEST(CrossPanel2dAlign, AnEdgeIsTurnedAlongADirectionUnlessItsChordIsVertical)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    // The return value is the turn applied. The bottom chord starts at angle 0 and the direction
    // (1, 1) lies at a quarter of pi, so here the turn equals the target angle.
    const double angle = panel->AlignEdge(Point2d(1.0, 1.0), 0);
    EXPECT_NEAR(angle, modelunits::kFullPi / 4.0, 1e-12);
    EXPECT_NEAR(ChordAngle(Cut(*panel, 0)), modelunits::kFullPi / 4.0, 1e-12);
    // The left cut line stands straight up: no turn, whatever is asked.
    std::unique_ptr<OpenPanel> upright = Flat();
    const std::vector<Point2d> before = Cut(*upright, 0);
    EXPECT_EQ(upright->AlignEdge(Point2d(1.0, 0.0), 1), 0.0);
    EXPECT_EQ(Cut(*upright, 0), before);
    // Edges run from 0 to 3, so 4 names none, and the answer is again a turn of 0.
    EXPECT_EQ(upright->AlignEdge(Point2d(1.0, 0.0), 4), 0.0);
}

TEST(CrossPanel2dAlign, APanelIsLaidOnThePreviousPanelsTop)
{
    std::unique_ptr<OpenPanel> previous = Flat();
    // Both panels are first put at different angles and places, so the match below needs a turn as
    // well as a move.
    previous->RotatePanel(0.2);
    previous->TranslatePanel(Point2d(-4000.0, 9000.0));
    std::unique_ptr<OpenPanel> panel = Flat();
    panel->RotatePanel(-0.5);
    panel->AlignWithPreviousPanel(previous.get());
    const std::vector<Point2d> top = Cut(*previous, 2);
    const std::vector<Point2d> bottom = Cut(*panel, 0);
    // The bottom's first point lands on the first point of the previous top and the two chords run
    // the same way. The far ends are not compared.
    EXPECT_TRUE(Near(bottom.front(), top.front(), 1e-6));
    EXPECT_NEAR(ChordAngle(bottom), ChordAngle(top), 1e-12);
    // With no previous panel, as for the first of a row, the panel stays where it is.
    panel->AlignWithPreviousPanel(nullptr);
    EXPECT_EQ(Cut(*panel, 0), bottom);
}

TEST(CrossPanel2dAlign, SurfacePointsFlipAboutTheFlipOrigin)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    panel->SetFlip(false, Point2d(1000.0, 0.0));
    panel->FlipSurfacePoints2D();
    // The flip gives origin minus x, not twice the origin minus x: 10000 becomes 1000 - 10000 =
    // -9000, and y is kept.
    EXPECT_EQ(panel->Developed()[1], Point2d(1000.0 - 10000.0, 0.0));
    int n = 0;
    std::unique_ptr<Point2d[]> right(panel->GetRight2d(n));
    EXPECT_EQ(right[0], Point2d(1000.0 - 30000.0, 0.0));
    // The cut lines are the output's: they stay.
    EXPECT_EQ(Cut(*panel, 0)[1], Point2d(10000.0, 0.0));
}

TEST(CrossPanel2dAlign, SeamLengthsCountUnderTheAllowanceTheirEdgeCarries)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    panel->SetSeamLine(0, {Point2d(0.0, 0.0), Point2d(30000.0, 0.0)});
    panel->SetSeamLine(1, {Point2d(0.0, 0.0), Point2d(0.0, 20000.0)});
    // The middle point splits the line into 10000 and 20000, so the expected 30000 shows that the
    // segments are added up.
    panel->SetSeamLine(2, {Point2d(0.0, 20000.0), Point2d(10000.0, 20000.0), Point2d(30000.0, 20000.0)});
    // Shorter than the left side on purpose, so that luff (20000) and leech (5000) cannot be mixed
    // up unnoticed.
    panel->SetSeamLine(3, {Point2d(30000.0, 0.0), Point2d(30000.0, 5000.0)});
    EXPECT_EQ(panel->GetSeamLength(2), 30000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_TOP), 30000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM), 30000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_LUFF), 20000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_LEECH), 5000.0);
    // None of the four edges counts as a radial seam, so the total is zero.
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_RADIAL), 0.0);
    // On the head and foot the top and bottom seams are the gaff and foot excess.
    panel->SetHead(true);
    panel->SetFoot(true);
    // The same 30000 has moved to another heading and is not counted under both, which would
    // double it in a sum over the allowances.
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_TOP), 0.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_GAFF), 30000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM), 0.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_FOOT), 30000.0);
}

} // namespace
