// Details given on the sail carried onto a developed cross panel: lines, texts, crosses,
// L-marks and edge marks, placed as the panel's output lies.
#include "cutting/panels/CrossPanel2d.h"

#include "sail/details/PanelRasterImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "FlatCrossPanel.h"
#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using flatcrosspanel::Divided;
using flatcrosspanel::Flat;
using flatcrosspanel::OpenPanel;
using testsupport::Near;
using testsupport::SettingScope;
using testsupport::Str;

std::vector<Point2d> DetailLine(const CrossPanel2d& panel, int i)
{
    int n = 0;
    std::unique_ptr<Point2d[]> line(panel.GetExtraLine(i, n));
    return line ? std::vector<Point2d>(line.get(), line.get() + n) : std::vector<Point2d>();
}

bool SameLine(const std::vector<Point2d>& got, const std::vector<Point2d>& want, double tol = 1e-6)
{
    if (got.size() != want.size())
        return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (!Near(got[i], want[i], tol))
            return false;
    return true;
}

TEST(CrossPanel2dDetails, SailPolylinesKeepThePointsThatMap)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    Point3i points[] = {Point3i(55000, 0, 25000), Point3i(10000, 0, 25000), Point3i(75000, 0, 35000)};
    panel->AddDetailLine(points, 3);
    ASSERT_EQ(panel->GetNumExtraLines(), 1);
    EXPECT_TRUE(SameLine(DetailLine(*panel, 0), {Point2d(5000.0, 5000.0), Point2d(25000.0, 15000.0)}, 0.5));
    // Nothing maps: nothing kept.
    Point3i off[] = {Point3i(10000, 0, 25000)};
    panel->AddDetailLine(off, 1);
    EXPECT_EQ(panel->GetNumExtraLines(), 1);
    panel->AddDetailText(Point3i(55000, 0, 25000), "BATTEN");
    panel->AddDetailText(Point3i(10000, 0, 25000), "LOST");
    ASSERT_EQ(panel->GetNumExtraTexts(), 1);
    EXPECT_EQ(panel->GetExtraText(0).text, "BATTEN");
    EXPECT_TRUE(Near(panel->GetExtraText(0).position, Point2d(5000.0, 5000.0), 0.5));
}

TEST(CrossPanel2dDetails, EdgeLinesBecomeCutOutLinesOnlyWhenTheCutOutIsCut)
{
    for (const bool cutOut : {false, true}) {
        SettingScope<bool> scope(&GlobalSettings::GetCutKnockbackCutout, &GlobalSettings::SetCutKnockbackCutout,
                                 cutOut);
        std::unique_ptr<OpenPanel> panel = Flat();
        Point3i points[] = {Point3i(55000, 0, 25000), Point3i(75000, 0, 35000)};
        panel->AddEdgeDetailLine(points, 2);
        EXPECT_EQ(panel->GetEdgeExtraLines().size(), cutOut ? 1u : 0u);
        EXPECT_EQ(panel->GetNumExtraLines(), cutOut ? 0 : 1);
    }
}

// The polyline adders own the array they are given: kept as a record or freed, also
// when it holds no points (the sanitizer build sees a leak otherwise).
TEST(CrossPanel2dDetails, PolylineAddersTakeTheArrayOverWhateverItsCount)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    panel->AddDetailLine(new Point2d[2]{Point2d(1.0, 2.0), Point2d(3.0, 4.0)}, 0);
    panel->AddDetailLine(new Point2d[1]{Point2d(1.0, 2.0)}, -3);
    panel->AddEdgeDetailLine(new Point2d[1]{Point2d(1.0, 2.0)}, 0);
    EXPECT_EQ(panel->GetNumExtraLines(), 0);
    panel->AddDetailLine(new Point2d[2]{Point2d(1.0, 2.0), Point2d(3.0, 4.0)}, 2);
    EXPECT_TRUE(SameLine(DetailLine(*panel, 0), {Point2d(1.0, 2.0), Point2d(3.0, 4.0)}));
}

TEST(CrossPanel2dDetails, TheSpinnakerLayoutTurnsAndShiftsBeforeTheFlipAndKeepsAMirrorImage)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    const double angle = 0.5;
    const Point2d offset(100.0, 200.0);
    panel->SetSpin(true, angle, offset);
    panel->SetFlip(true, Point2d(1000.0, 0.0));
    const Point2d a(3000.0, 4000.0);
    const Point2d b(5000.0, 1000.0);
    const auto place = [&](Point2d p) {
        const Point2d q = p.rotate(angle) - offset;
        return Point2d(1000.0 - q.x, q.y);
    };
    panel->AddDetailLine(a, b);
    ASSERT_EQ(panel->GetNumExtraLines(), 2);
    EXPECT_TRUE(SameLine(DetailLine(*panel, 0), {place(a), place(b)}));
    const auto mirror = [](Point2d p) { return Point2d(-p.x, p.y); };
    EXPECT_TRUE(SameLine(DetailLine(*panel, 1), {mirror(place(a)), mirror(place(b))}));
    panel->AddDetailText(a, "HEAD");
    ASSERT_EQ(panel->GetNumExtraTexts(), 2);
    EXPECT_TRUE(Near(panel->GetExtraText(0).position, place(a), 1e-6));
    EXPECT_TRUE(Near(panel->GetExtraText(1).position, mirror(place(a)), 1e-6));
    EXPECT_EQ(panel->GetExtraText(1).text, "HEAD");
    // Polylines are placed too, without a mirror image.
    panel->AddDetailLine(new Point2d[2]{a, b}, 2);
    ASSERT_EQ(panel->GetNumExtraLines(), 3);
    EXPECT_TRUE(SameLine(DetailLine(*panel, 2), {place(a), place(b)}));
    // A picture takes the same turn, shift and flip, and the panel keeps it.
    auto* image = new PanelRasterImage(2, 2, Point2d(1.0, 1.0), "logo.png");
    image->SetValidPoint(0, 0, a);
    panel->AddPanelRasterImage(image);
    ASSERT_EQ(panel->Images().size(), 1u);
    Point2d cell;
    ASSERT_TRUE(panel->Images()[0]->GetValidPoint2d(0, 0, cell));
    EXPECT_TRUE(Near(cell, place(a), 1e-6)) << Str(cell);
}

TEST(CrossPanel2dDetails, CrossesAndLMarks)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    panel->AddDetailCross(Point3i(60000, 0, 30000), 400.0);
    ASSERT_EQ(panel->GetNumExtraLines(), 2);
    EXPECT_TRUE(SameLine(DetailLine(*panel, 0), {Point2d(10000.0, 10200.0), Point2d(10000.0, 9800.0)}, 0.5));
    EXPECT_TRUE(SameLine(DetailLine(*panel, 1), {Point2d(9800.0, 10000.0), Point2d(10200.0, 10000.0)}, 0.5));
    // Just off the strip beside the luff: on the luff, moved in by the cross's size;
    // only a panel on the luff takes it.
    panel->AddDetailCross(Point3i(49500, 0, 25000), 400.0);
    EXPECT_EQ(panel->GetNumExtraLines(), 2);
    panel->SetLuff(true);
    panel->AddDetailCross(Point3i(49500, 0, 25000), 400.0);
    ASSERT_EQ(panel->GetNumExtraLines(), 4);
    // The mark lies the sail distance from the luff point above (5025) down the luff.
    const double y = 10000.0 - std::hypot(500.0, 5000.0);
    EXPECT_TRUE(SameLine(DetailLine(*panel, 2), {Point2d(400.0, y + 200.0), Point2d(400.0, y - 200.0)}, 0.5));
    panel->AddDetailL(Point3i(60000, 0, 30000), 300.0, 500.0);
    ASSERT_EQ(panel->GetNumExtraLines(), 6);
    EXPECT_TRUE(SameLine(DetailLine(*panel, 4), {Point2d(10000.0, 10000.0), Point2d(10000.0, 10500.0)}, 0.5));
    EXPECT_TRUE(SameLine(DetailLine(*panel, 5), {Point2d(10000.0, 10000.0), Point2d(10300.0, 10000.0)}, 0.5));
}

TEST(CrossPanel2dDetails, EdgeMarksPointIntoThePanel)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    // Off their edges nothing is marked.
    panel->AddDetailLeech(Point3i(80000, 0, 30000), 1000.0, "R1");
    panel->AddDetailLuff(Point3i(50000, 0, 30000), 1000.0, "R1");
    panel->AddDetailFoot(Point3i(65000, 0, 20000), 1000.0, "F");
    panel->AddDetailHead(Point3i(65000, 0, 40000), 1000.0, "H");
    EXPECT_EQ(panel->GetNumExtraLines(), 0);
    panel->SetLeech(true);
    panel->SetLuff(true);
    panel->SetFoot(true);
    panel->SetHead(true);

    panel->AddDetailLeech(Point3i(80000, 0, 30000), 1000.0, "R1");
    EXPECT_TRUE(SameLine(DetailLine(*panel, 0), {Point2d(30000.0, 10000.0), Point2d(29000.0, 10000.0)}));
    EXPECT_TRUE(Near(panel->GetExtraText(0).position, Point2d(28900.0, 10000.0), 1e-9));
    panel->AddDetailLuff(Point3i(50000, 0, 30000), 1000.0, nullptr);
    EXPECT_TRUE(SameLine(DetailLine(*panel, 1), {Point2d(0.0, 10000.0), Point2d(1000.0, 10000.0)}));
    EXPECT_EQ(panel->GetNumExtraTexts(), 1);

    panel->AddDetailFoot(Point3i(65000, 0, 20000), 1000.0, "F");
    EXPECT_TRUE(SameLine(DetailLine(*panel, 2), {Point2d(15000.0, 0.0), Point2d(15000.0, 1000.0)}));
    EXPECT_TRUE(Near(panel->GetExtraText(1).position, Point2d(15000.0, 1000.0), 1e-9));
    // At an inner vertex both segments that meet there are marked.
    panel->AddDetailFoot(Point3i(70000, 0, 20000), 1000.0, nullptr);
    EXPECT_EQ(panel->GetNumExtraLines(), 5);
    // The head mark points down into the panel and carries no text.
    panel->AddDetailHead(Point3i(65000, 0, 40000), 1000.0, "H");
    EXPECT_TRUE(SameLine(DetailLine(*panel, 5), {Point2d(15000.0, 20000.0), Point2d(15000.0, 19000.0)}));
    EXPECT_EQ(panel->GetNumExtraTexts(), 2);
    // Beyond the ends of the foot: nothing.
    panel->AddDetailFoot(Point3i(90000, 0, 20000), 1000.0, nullptr);
    EXPECT_EQ(panel->GetNumExtraLines(), 6);
}

// A divided panel keeps no details itself: each sub-panel keeps what lies inside it.
TEST(CrossPanel2dDetails, ADividedPanelHandsItsDetailsToTheSubPanelsThatHoldThem)
{
    std::unique_ptr<OpenPanel> panel = Divided();
    panel->AddDetailLine(Point2d(12000.0, 5000.0), Point2d(18000.0, 9000.0)); // in the middle piece
    panel->AddDetailLine(Point2d(5000.0, 5000.0), Point2d(25000.0, 5000.0));  // across all three
    panel->AddDetailLine(new Point2d[3]{Point2d(1000, 1200), Point2d(2000, 1500), Point2d(15000, 1500)}, 3);
    panel->AddDetailText(Point2d(25000.0, 10000.0), "R2");
    Point3i sail[] = {Point3i(55000, 0, 27000), Point3i(58000, 0, 26000)};
    panel->AddDetailLine(sail, 2);
    EXPECT_EQ(panel->GetNumExtraLines(), 0);
    EXPECT_EQ(panel->GetNumExtraTexts(), 0);
    std::vector<size_t> lines;
    std::vector<size_t> texts;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(panel->Piece(i).extraLines.size());
        texts.push_back(panel->Piece(i).extraTexts.size());
    }
    // Piece 0: its points of the polyline and the sail line; piece 1: the short line
    // and its point of the polyline; piece 2: the text.
    EXPECT_EQ(lines, (std::vector<size_t>{2, 2, 0}));
    EXPECT_EQ(texts, (std::vector<size_t>{0, 0, 1}));
    EXPECT_EQ(panel->Piece(0).extraLines[0]->points.size(), 2u);
    EXPECT_TRUE(Near(panel->Piece(0).extraLines[1]->points[1], Point2d(8000.0, 6000.0), 0.5));
}

// The pieces a picture reaches keep copies; the panel frees the picture it was handed
// (the sanitizer build sees a leak otherwise).
TEST(CrossPanel2dDetails, APictureOnADividedPanelIsCopiedToThePiecesItReaches)
{
    std::unique_ptr<OpenPanel> panel = Divided();
    auto* image = new PanelRasterImage(3, 2, Point2d(1.0, 1.0), "logo.png");
    image->SetValidPoint(2, 1, Point2d(25000.0, 5000.0));
    image->SetValidPoint(0, 1, Point2d(5000.0, 7000.0));
    panel->AddPanelRasterImage(image);
    EXPECT_TRUE(panel->Images().empty());
    EXPECT_EQ(panel->Piece(0).rasterImages.size(), 1u);
    EXPECT_EQ(panel->Piece(1).rasterImages.size(), 0u);
    EXPECT_EQ(panel->Piece(2).rasterImages.size(), 1u);
    EXPECT_TRUE(panel->HasPanelRasterImages());
    EXPECT_TRUE(panel->HasPanelRasterImagesSubPanel(2));
    EXPECT_FALSE(panel->HasPanelRasterImagesSubPanel(1));
    EXPECT_FALSE(panel->HasPanelRasterImagesSubPanel(3));
    EXPECT_EQ(panel->FindPanelRasterImage("logo.png", 2), panel->Piece(2).rasterImages[0]);
    EXPECT_EQ(panel->FindPanelRasterImage("logo.png", 1), nullptr);
    EXPECT_EQ(panel->FindPanelRasterImage("LOGO.png", 0), nullptr);
    // An undivided panel answers from its own pictures.
    std::unique_ptr<OpenPanel> whole = Flat();
    EXPECT_FALSE(whole->HasPanelRasterImages());
    whole->AddPanelRasterImage(new PanelRasterImage(2, 2, Point2d(1.0, 1.0), "logo.png"));
    EXPECT_TRUE(whole->HasPanelRasterImages());
    EXPECT_EQ(whole->FindPanelRasterImage("logo.png", 5), whole->Images()[0]);
}

} // namespace
