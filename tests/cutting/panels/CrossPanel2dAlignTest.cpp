// The cross panel turned along its material, moved, mirrored and laid beside its
// neighbour, and the lengths of its seam lines by the allowance they carry.
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"

#include "geometry/ModelRounding.h"
#include "sail/details/PanelRasterImage.h"

#include "FlatCrossPanel.h"
#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using flatcrosspanel::Cut;
using flatcrosspanel::Divided;
using flatcrosspanel::Flat;
using flatcrosspanel::OpenPanel;
using flatcrosspanel::Quad;
using flatcrosspanel::SetEdge;
using flatcrosspanel::SubPanel;
using testsupport::Near;

constexpr double kTen = 10.0 * modelunits::kDegree;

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
    panel->SeamData().bottomTaper.width = 500;
    panel->SeamData().bottomTaper.start = 0.0;
    panel->SeamData().bottomTaper.end = 1.0;
    const std::vector<Point2d> before = Cut(*panel, 0);
    panel->DoAlignment();
    EXPECT_EQ(Cut(*panel, 0), before);
    // Without the taper the cut line decides.
    panel->SeamData().bottomTaper.width = 0;
    panel->DoAlignment();
    EXPECT_NEAR(ChordAngle(Cut(*panel, 0)), 0.0, 1e-9);
}

TEST(CrossPanel2dAlign, TurnsAndMovesCarryEveryLineAndPicture)
{
    std::unique_ptr<OpenPanel> panel = Flat();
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
    const auto moved = [&](Point2d p) { return p.rotate(a) + d; };
    EXPECT_TRUE(Near(Cut(*panel, 2).back(), moved(Point2d(30000.0, 20000.0)), 1e-6));
    int n = 0;
    EXPECT_TRUE(Near(panel->GetSeamPoints(0, n)[1], moved(Point2d(30000.0, 0.0)), 1e-6));
    std::unique_ptr<Point2d[]> right(panel->GetRight2d(n));
    EXPECT_TRUE(Near(right[n - 1], moved(Point2d(30000.0, 20000.0)), 1e-6));
    EXPECT_TRUE(Near(panel->Developed()[1], moved(Point2d(10000.0, 0.0)), 1e-6));
    std::unique_ptr<Point2d[]> detail(panel->GetExtraLine(0, n));
    EXPECT_TRUE(Near(detail[1], moved(Point2d(2000.0, 1000.0)), 1e-6));
    EXPECT_TRUE(Near(panel->GetExtraText(0).position, moved(Point2d(1500.0, 1500.0)), 1e-6));
    Point2d cell;
    ASSERT_TRUE(panel->Images()[0]->GetValidPoint2d(0, 0, cell));
    EXPECT_TRUE(Near(cell, moved(Point2d(1000.0, 2000.0)), 1e-6));
}

TEST(CrossPanel2dAlign, AnEdgeIsTurnedAlongADirectionUnlessItsChordIsVertical)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    const double angle = panel->AlignEdge(Point2d(1.0, 1.0), 0);
    EXPECT_NEAR(angle, modelunits::kFullPi / 4.0, 1e-12);
    EXPECT_NEAR(ChordAngle(Cut(*panel, 0)), modelunits::kFullPi / 4.0, 1e-12);
    // The left cut line stands straight up: no turn, whatever is asked.
    std::unique_ptr<OpenPanel> upright = Flat();
    const std::vector<Point2d> before = Cut(*upright, 0);
    EXPECT_EQ(upright->AlignEdge(Point2d(1.0, 0.0), 1), 0.0);
    EXPECT_EQ(Cut(*upright, 0), before);
    EXPECT_EQ(upright->AlignEdge(Point2d(1.0, 0.0), 4), 0.0);
}

TEST(CrossPanel2dAlign, APanelIsLaidOnThePreviousPanelsTop)
{
    std::unique_ptr<OpenPanel> previous = Flat();
    previous->RotatePanel(0.2);
    previous->TranslatePanel(Point2d(-4000.0, 9000.0));
    std::unique_ptr<OpenPanel> panel = Flat();
    panel->RotatePanel(-0.5);
    panel->AlignWithPreviousPanel(previous.get());
    const std::vector<Point2d> top = Cut(*previous, 2);
    const std::vector<Point2d> bottom = Cut(*panel, 0);
    EXPECT_TRUE(Near(bottom.front(), top.front(), 1e-6));
    EXPECT_NEAR(ChordAngle(bottom), ChordAngle(top), 1e-12);
    panel->AlignWithPreviousPanel(nullptr);
    EXPECT_EQ(Cut(*panel, 0), bottom);
}

TEST(CrossPanel2dAlign, SurfacePointsFlipAboutTheFlipOrigin)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    panel->SetFlip(false, Point2d(1000.0, 0.0));
    panel->FlipSurfacePoints2D();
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
    panel->SetSeamLine(2, {Point2d(0.0, 20000.0), Point2d(10000.0, 20000.0), Point2d(30000.0, 20000.0)});
    panel->SetSeamLine(3, {Point2d(30000.0, 0.0), Point2d(30000.0, 5000.0)});
    EXPECT_EQ(panel->GetSeamLength(2), 30000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_TOP), 30000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM), 30000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_LUFF), 20000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_LEECH), 5000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_RADIAL), 0.0);
    // On the head and foot the top and bottom seams are the gaff and foot excess.
    panel->SetHead(true);
    panel->SetFoot(true);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_TOP), 0.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_GAFF), 30000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM), 0.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_FOOT), 30000.0);
}

// The angle each alignment kind asks of a sub-panel, by its main edge (the longer of top
// and right) and the edge across from it.
TEST(CrossPanel2dAlign, SubPanelAlignmentAngles)
{
    const double upRight = std::atan(10.0);
    const double upLeft = std::atan(-10.0) + modelunits::kPi;
    struct Case {
        const char* name;
        SubPanel* piece;
        int kind;
        double expected;
    };
    // Tall pieces leaning right and left: the right edge is the main one, the left the
    // other; a direction past the vertical to the left keeps its sense.
    const auto leaningRight = [] {
        return Quad(Point2d(0, 0), Point2d(10000, 0), Point2d(12000, 20000), Point2d(2000, 20000));
    };
    const auto leaningLeft = [] {
        return Quad(Point2d(0, 0), Point2d(10000, 0), Point2d(8000, 20000), Point2d(-2000, 20000));
    };
    // A wide piece: the top is the main edge, the bottom (or an extra edge) the other.
    const auto wide = [] {
        return Quad(Point2d(0, 0), Point2d(30000, 3000), Point2d(30000, 8000), Point2d(0, 5000));
    };
    const auto footPiece = [&wide] {
        SubPanel* piece = wide();
        piece->foot = true;
        piece->leftEnd = true;
        return piece;
    };
    SubPanel* shapedFoot = wide();
    shapedFoot->foot = true;
    SetEdge(*shapedFoot, 0, {Point2d(0, 0), Point2d(10000, 500), Point2d(20000, 1500), Point2d(30000, 4000)});
    SubPanel* withExtra = wide();
    SetEdge(*withExtra, SubPanel::EXTRA, {Point2d(0, 0), Point2d(10000, 10000)});
    const double topSlope = std::atan(3000.0 / 30000.0);
    const Case cases[] = {
        {"right kind 1", leaningRight(), 1, upRight},
        {"right kind 2", leaningRight(), 2, upRight},
        {"right kind 0", leaningRight(), 0, upRight},
        {"left kind 1", leaningLeft(), 1, upLeft},
        {"left kind 0", leaningLeft(), 0, upLeft},
        {"wide kind 1", wide(), 1, topSlope},
        {"wide kind 2", wide(), 2, topSlope},
        {"wide kind 0", wide(), 0, topSlope},
        {"extra edge", withExtra, 1, modelunits::kPi / 4.0},
        {"foot and left end", footPiece(), 1, topSlope},
        // From the top's start to the middle of the bottom's start and the top's end.
        {"foot and left end kind 0", footPiece(), 0, std::atan(-1000.0 / 15000.0)},
        {"shaped foot", shapedFoot, 2, std::atan(4000.0 / 30000.0)},
        {"unknown kind", wide(), 3, 0.0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SubPanel> owned(c.piece);
        EXPECT_NEAR(c.piece->get_alignment_angle(c.kind), c.expected, 1e-12) << c.name;
    }
    // A missing edge asks for nothing.
    SubPanel empty;
    EXPECT_EQ(empty.get_alignment_angle(0), 0.0);
}

TEST(CrossPanel2dAlign, EachSubPanelTurnsAlongItsOwnAlignment)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    panel->AddSubPanel(Quad(Point2d(0, 0), Point2d(10000, 0), Point2d(12000, 20000), Point2d(2000, 20000)));
    panel->AddSubPanel(Quad(Point2d(0, 0), Point2d(30000, 3000), Point2d(30000, 8000), Point2d(0, 5000)));
    panel->Piece(0).alignment = PanelEnums::MATERIAL_ALIGNMENT_1;
    panel->Piece(1).alignment = PanelEnums::MATERIAL_ALIGNMENT_2;
    panel->Piece(1).extraLines.push_back(new Panel2d::extra_line{{Point2d(100, 100), Point2d(200, 100)}});
    const std::vector<Point2d> before = Cut(*panel, 0);
    panel->DoAlignment();
    const auto chord = [&](int i, int e) {
        SubPanel& piece = panel->Piece(i);
        return piece.cutPoints[e][piece.cutCount[e] - 1] - piece.cutPoints[e][0];
    };
    EXPECT_NEAR(chord(0, 1).y, 0.0, 1e-9);
    EXPECT_GT(chord(0, 1).x, 0.0);
    EXPECT_NEAR(chord(1, 2).y, 0.0, 1e-9);
    const Point2d detail = panel->Piece(1).extraLines[0]->points[1];
    EXPECT_TRUE(Near(detail, Point2d(200, 100).rotate(-std::atan(0.1)), 1e-9));
    // The panel's own lines are not the divided panel's output: they stay.
    EXPECT_EQ(Cut(*panel, 0), before);
}

TEST(CrossPanel2dAlign, SubPanelTransformsCarryTheirLinesAndPictures)
{
    std::unique_ptr<SubPanel> piece(Quad(Point2d(0, 0), Point2d(100, 0), Point2d(100, 100), Point2d(0, 100)));
    SetEdge(*piece, SubPanel::EXTRA2, {Point2d(0, 100), Point2d(0, 150)});
    piece->set_seam(0, piece->cutPoints[0], 2);
    piece->extraTexts.push_back(new Panel2d::extra_text{Point2d(50, 50), "A"});
    auto* image = new PanelRasterImage(2, 2, Point2d(1, 1), "sun.png");
    image->SetValidPoint(1, 1, Point2d(20, 30));
    piece->rasterImages.push_back(image);
    piece->rotate(0.0);
    piece->translate(0.0, 0.0);
    EXPECT_EQ(piece->cutPoints[0][1], Point2d(100, 0));
    piece->rotate(modelunits::kFullPi / 2.0);
    piece->translate(5.0, 7.0);
    EXPECT_TRUE(Near(piece->cutPoints[0][1], Point2d(5, 107), 1e-9));
    EXPECT_TRUE(Near(piece->seamPoints[0][1], Point2d(5, 107), 1e-9));
    EXPECT_TRUE(Near(piece->cutPoints[SubPanel::EXTRA2][1], Point2d(-145, 7), 1e-9));
    EXPECT_TRUE(Near(piece->extraTexts[0]->position, Point2d(-45, 57), 1e-9));
    Point2d cell;
    ASSERT_TRUE(image->GetValidPoint2d(1, 1, cell));
    EXPECT_TRUE(Near(cell, Point2d(-25, 27), 1e-9));
}

TEST(CrossPanel2dAlign, SubPanelDataGoesOnlyToADivisionOfTheSameCount)
{
    std::unique_ptr<OpenPanel> panel = Divided();
    using M = PanelEnums::EnumPanelMaterial_t;
    using A = PanelEnums::EnumMaterialAlignment_t;
    panel->SetSubPanelData({M(1), M(2)}, {A(1), A(2)}, 7);
    EXPECT_EQ(panel->GetSubPanelMaterial(0), M(0));
    panel->SetSubPanelData({M(1), M(2), M(3)}, {A(1), A(2)}, 7);
    EXPECT_EQ(panel->GetSubPanelMaterial(0), M(0));
    panel->SetSubPanelData({M(1), M(2), M(3)}, {A(1), A(2), A(0)}, 7);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->GetSubPanelMaterial(i), M(i + 1));
        EXPECT_EQ(panel->Piece(i).alignment, A((i + 1) % 3));
        EXPECT_EQ(panel->Piece(i).labelNumber, 7 + i);
        EXPECT_NEAR(panel->GetSubPanelArea(i), 10000.0 * 20000.0, 1.0);
    }
    EXPECT_EQ(panel->GetSubPanelMaterial(3), M(0));
    EXPECT_EQ(panel->GetSubPanelArea(-1), 0.0);
}

TEST(CrossPanel2dAlign, SubPanelSeamRecordsAndTheirTapersOnTheWholeSeam)
{
    std::unique_ptr<OpenPanel> panel = Divided();
    panel->SeamData().topTaper.width = 1;
    CPanelSeamData tapered;
    tapered.topTaper.width = 2000;
    tapered.bottomTaper.width = 2000;
    panel->SetSubPanelSeamData({CPanelSeamData(), tapered});
    EXPECT_EQ(panel->GetSubPanelSeamData(1).topTaper.width, 2000);
    // Beyond the list: the panel's own record.
    EXPECT_EQ(panel->GetSubPanelSeamData(2).topTaper.width, 1);
    const Point2d p1(0.25, 0.0), p2(0.25, 0.0), p3(0.75, 0.0), p4(0.75, 0.0);
    // Without its zone the record is as stored.
    CPanelSeamData record = panel->GetSubPanelSeamData(1, p1, p2, p3, p4);
    EXPECT_EQ(record.topTaper.start, 0.0);
    EXPECT_EQ(record.topTaper.end, 1.0);
    // A zone across the sail places the tapers on the sub-panel's own stretch.
    zonebands::PatternedSail sail(referencedesigns::SailKind::Main, {0.0, 0.5, 1.0});
    CSailZone& band = sail.Zone(0);
    band.GetZoneData().SetPanelBorders(&band);
    panel->SetZoneData(&band.GetZoneData());
    record = panel->GetSubPanelSeamData(1, p1, p2, p3, p4);
    EXPECT_DOUBLE_EQ(record.topTaper.start, 0.25);
    EXPECT_DOUBLE_EQ(record.topTaper.end, 0.75);
    EXPECT_DOUBLE_EQ(record.bottomTaper.start, 0.25);
    EXPECT_DOUBLE_EQ(record.bottomTaper.end, 0.75);
}

} // namespace

// A divided panel sums its sub-panels' seam lines; each counts its bottom under the
// foot excess or the bottom cross seam, its top under the gaff excess, the top cross
// seam or none, and its sides under their own allowance types.
TEST(CrossPanel2dAlign, ADividedPanelCountsItsSubPanelsSeamLines)
{
    std::unique_ptr<OpenPanel> panel = Divided();
    for (int i = 0; i < 3; ++i) {
        SubPanel& piece = panel->Piece(i);
        for (int e = 0; e < 4; ++e)
            piece.set_seam(e, piece.cutPoints[e], piece.cutCount[e]);
    }
    panel->Piece(0).foot = true;
    panel->Piece(1).seamOnTop = true;
    panel->Piece(2).head = true;
    panel->Piece(2).seamOnTop = true;
    panel->Piece(0).seamOnTop = false;
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_FOOT), 10000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM), 20000.0);
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::EXCESS_GAFF), 10000.0);
    // The head's top counts as gaff alone; the first piece's top has no seam type.
    EXPECT_EQ(panel->GetTotalSeamLength(PanelEnums::SEAM_WIDTH_CROSS_TOP), 10000.0);
    // Each side counts under the type its piece gives it.
    double sides = 0.0;
    for (int type = 0; type <= PanelEnums::EXCESS_LEECH; ++type) {
        const auto t = static_cast<PanelEnums::EnumSeamWidthAssignment>(type);
        sides += panel->GetTotalSeamLength(t);
    }
    // Every seam line counts exactly once, the untyped top under none.
    EXPECT_EQ(sides, 3 * 10000.0 + 3 * 10000.0 + 6 * 20000.0);
}
