// The cross panel's plotter output (plain and symmetric), going back to the lines
// before the seams, the alignment step and the panel drawn on a device context.
#include "cutting/panels/CrossPanel2d.h"

#include "ReferenceDesigns.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "sail/details/PanelRasterImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "StripFixture.h"
#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace stripfixture;
using platform::RecordingCanvas;
using testsupport::Near;
using testsupport::SettingScope;

// The panel's working lines, open to the test as the seams would leave them.
struct OutputPanel : CrossPanel2d {
    using CrossPanel2d::CrossPanel2d;
    // Draw leaves the canvas empty until this flag is set, so a drawing test that places its lines
    // by hand has to set it before it can expect any stroke.
    void SetSeamsBuilt() { seamsBuilt = true; }
    void SetLine(Point2d** lines, int* counts, int i, const std::vector<Point2d>& line)
    {
        // The pointer and its count are replaced together, because the panel's code reads the one
        // by the other and a stale count would run past the new array.
        newarray::ReplaceOrNull(lines[i], counts[i], line);
    }
    void SetPreSeam(int edge, const std::vector<Point2d>& line) { SetLine(preSeamPoints, preSeamCount, edge, line); }
    void SetSeam(int edge, const std::vector<Point2d>& line) { SetLine(seamPoints, seamCount, edge, line); }
    void SetTab(int kind, const std::vector<Point2d>& line) { SetLine(tabPoints, tabCount, kind, line); }
    void SetCutLine(int edge, const std::vector<Point2d>& line) { SetLine(cutPoints, cutCount, edge, line); }
    Point2d Offset() const { return alignmentOffset; }
    double Angle() const { return alignmentAngle; }
};

// Takes the cut line as a vector, so that a line read before a rebuild can still be compared
// afterwards. Edges are numbered 0 bottom, 1 left, 2 top, 3 right.
std::vector<Point2d> OutputCut(CrossPanel2d& panel, int edge)
{
    return Own(panel, &CrossPanel2d::GetCutPoints, edge);
}

// Catches the NaN or infinity that dividing by a zero length would leave in a coordinate. An empty
// line passes as well, so check the size separately.
bool FiniteLine(const std::vector<Point2d>& line)
{
    for (const Point2d& p : line) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    }
    return true;
}

TEST_F(PanelSurface, SpinnakerHalfGivesTheWholeSymmetricPanel)
{
    Build(30000.0);
    // Four columns make the half panel. Mirrored about the last one, which both halves share, they
    // give 2 * 4 - 1 = 7 points, with the centre at index 3.
    std::unique_ptr<ImagePanel2d> half = Strip(4);
    half->DevelopPanelSpin(*surface);
    half->BuildOutputSimple(nullptr, CPanelSeamData());
    const std::vector<Point2d> bottom = OutputCut(*half, 0);
    const std::vector<Point2d> top = OutputCut(*half, 2);
    const std::vector<Point2d> left = OutputCut(*half, 1);
    const std::vector<Point2d> right = OutputCut(*half, 3);
    ASSERT_EQ(bottom.size(), 7u);
    ASSERT_EQ(top.size(), 7u);
    // The centre line stands up from the origin; both lines are mirrored about it.
    EXPECT_TRUE(Near(bottom[3], Point2d(0.0, 0.0), 1e-6));
    EXPECT_NEAR(top[3].x, 0.0, 1e-6);
    EXPECT_GT(top[3].y, 0.0);
    for (size_t i = 0; i < 7; ++i) {
        // Bottom and top run through both halves, so the mirror image of point i is point 6 - i.
        // At i = 3 the point is compared with itself, which holds only if its x is practically
        // zero.
        EXPECT_TRUE(Near(bottom[i], Point2d(-bottom[6 - i].x, bottom[6 - i].y), 1e-6)) << i;
        EXPECT_TRUE(Near(top[i], Point2d(-top[6 - i].x, top[6 - i].y), 1e-6)) << i;
    }
    ASSERT_EQ(right.size(), left.size());
    // The side lines run in the same direction, so here point i is paired with point i and only x
    // changes sign.
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ(right[i], Point2d(-left[i].x, left[i].y)) << i;
}

TEST_F(PanelSurface, SymmetricOutputKeepsPointsThePlainOneDrops)
{
    Build(0.0);
    // The second and third columns of the strip lie 5 units (0.05 mm) apart.
    std::vector<Point3i> bottom;
    std::vector<Point3i> top;
    for (const int x : {kStripLeft, kStripLeft + kStep, kStripLeft + kStep + 5, kStripLeft + 2 * kStep}) {
        bottom.push_back(OnSurface(x, kStripBottom));
        top.push_back(OnSurface(x, kStripTop));
    }
    for (const bool spin : {false, true}) {
        std::unique_ptr<CrossPanel2d> panel = MakeStrip<CrossPanel2d>(bottom, top);
        if (spin)
            panel->DevelopPanelSpin(*surface);
        else
            panel->DevelopPanel(true, *surface, false, false);
        panel->BuildOutputSimple(nullptr, CPanelSeamData());
        // The plain output merges the close pair, so 4 points become 3. The symmetric output keeps
        // all 4 and mirrors them about the last: 2 * 4 - 1 = 7.
        EXPECT_EQ(OutputCut(*panel, 0).size(), spin ? 7u : 3u) << spin;
    }
}

TEST_F(PanelSurface, HalfWhoseCentreLineIsAPointIsNotTurned)
{
    Build(0.0);
    // The band closes in a point on the centre line: top and bottom end together.
    const Point3i end = OnSurface(kStripLeft + 2 * kStep, kStripBottom);
    // Both lines finish in the same point, so the centre line between their ends has no length and
    // gives no direction to turn upright.
    std::vector<Point3i> bottom = {OnSurface(kStripLeft, kStripBottom), OnSurface(kStripLeft + kStep, kStripBottom), end};
    std::vector<Point3i> top = {OnSurface(kStripLeft, kStripTop), OnSurface(kStripLeft + kStep, kStripTop), end};
    std::unique_ptr<OutputPanel> panel = MakeStrip<OutputPanel>(bottom, top);
    panel->DevelopPanelSpin(*surface);
    panel->BuildOutputSimple(nullptr, CPanelSeamData());
    // Compared exactly: the turn has to be left out altogether, not merely come out small.
    EXPECT_EQ(panel->Angle(), 0.0);
    const std::vector<Point2d> line = OutputCut(*panel, 0);
    // Three columns mirrored about the shared end give 2 * 3 - 1 = 5 points, which puts the centre
    // at index 2, where the origin is expected below.
    EXPECT_EQ(line.size(), 5u);
    EXPECT_TRUE(FiniteLine(line));
    EXPECT_TRUE(FiniteLine(OutputCut(*panel, 2)));
    EXPECT_TRUE(Near(line[2], Point2d(0.0, 0.0), 1e-6));
}

TEST_F(PanelSurface, OutputTakesThePatternsWidthsAndBuildsTheSameLinesAgain)
{
    Build(0.0);
    SettingScope<bool> seamBottom(&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom, true);
    CSailCuttingPattern pattern;
    pattern.SetFootExcess(2500);
    std::unique_ptr<ImagePanel2d> panel = Strip(4);
    panel->BuildPlotterOutput(&pattern, CPanelSeamData(100, 200, 300));
    EXPECT_EQ(panel->GetFootExcess(), 2500.0);
    // Holds two entries per edge: the cut line of edge e at 2 * e and its seam line at 2 * e + 1.
    std::vector<std::vector<Point2d>> once;
    for (int e = 0; e < 4; ++e) {
        once.push_back(OutputCut(*panel, e));
        once.push_back(Own(*panel, &CrossPanel2d::GetSeamPoints, e));
    }
    // Two empty lines would also compare equal, so this makes sure that the repeat below has a
    // real seam line to compare.
    EXPECT_FALSE(once[1].empty()); // the bottom seam
    // The second build starts from a panel whose lines already carry the allowances. If they were
    // added to the moved lines instead of the original ones, the cut lines would shift again and
    // differ from the first result.
    panel->BuildPlotterOutput(&pattern, CPanelSeamData(100, 200, 300));
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(OutputCut(*panel, e), once[static_cast<size_t>(2 * e)]) << e;
        EXPECT_EQ(Own(*panel, &CrossPanel2d::GetSeamPoints, e), once[static_cast<size_t>(2 * e + 1)]) << e;
    }
}

TEST(CrossPanel2dOutput, RevertGivesBackTheLinesBeforeTheSeamsAndKeepsTheTabling)
{
    // Built without edge points, the panel holds just the lines placed below, so no development or
    // seam step has a hand in the result.
    auto panel = std::make_unique<OutputPanel>(nullptr, 0, nullptr, 0);
    const std::vector<Point2d> before = {Point2d(0, 0), Point2d(10000, 0)};
    const std::vector<Point2d> moved = {Point2d(0, -1000), Point2d(10000, -1000)};
    const std::vector<Point2d> side = {Point2d(0, 0), Point2d(0, 4000)};
    const std::vector<Point2d> tab = {Point2d(100, 0), Point2d(100, 4000)};
    // Edge 0 looks as the seams would leave it: the cut line lies 1000 units below its record from
    // before the seams. Edge 1 gets no such record, so the revert has nothing to restore there and
    // must keep its cut line instead of clearing it.
    panel->SetPreSeam(0, before);
    panel->SetCutLine(0, moved);
    panel->SetSeam(0, before);
    panel->SetCutLine(1, side); // never copied by the seams
    panel->SetTab(0, tab);
    panel->RevertToSimpleOutput();
    EXPECT_EQ(OutputCut(*panel, 0), before);
    EXPECT_EQ(OutputCut(*panel, 1), side);
    int n = 0;
    EXPECT_EQ(panel->GetSeamPoints(0, n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(panel->GetPreSeamCutPoints(0, n), nullptr);
    const Point2d* kept = panel->GetTab(0, n);
    // Stops the test here if the tabling is gone, since the next line reads the second point
    // through the raw pointer.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(kept[1], tab[1]);
}

// A panel of cut lines only: a 10000 x 4000 band whose chords rise at the angle.
std::unique_ptr<OutputPanel> Band(double bottomRise, double topRise)
{
    // The sides are joined to the ends of the turned chords, so the outline stays closed. With a
    // bottom rise of 10 degrees the bottom ends near (9848, 1736), and the right line starts
    // there.
    auto panel = std::make_unique<OutputPanel>(nullptr, 0, nullptr, 0);
    const Point2d b(10000.0, 0.0);
    const Point2d t(0.0, 4000.0);
    panel->SetCutLine(0, {Point2d(0, 0), b.rotate(bottomRise)});
    panel->SetCutLine(2, {t, t + b.rotate(topRise)});
    panel->SetCutLine(1, {Point2d(0, 0), t});
    panel->SetCutLine(3, {b.rotate(bottomRise), t + b.rotate(topRise)});
    return panel;
}

// Measures from the first to the last point and ignores those between, so a curved line counts by
// its chord. The line must not be empty.
double CutChordAngle(const std::vector<Point2d>& line)
{
    const Point2d d = line.back() - line.front();
    return std::atan2(d.y, d.x);
}

TEST(CrossPanel2dOutput, AlignmentTurnsTheChordItsMaterialRunsAlong)
{
    const double ten = 10.0 * modelunits::kDegree;
    const double four = 4.0 * modelunits::kDegree;
    struct Case {
        PanelEnums::EnumMaterialAlignment_t alignment;
        int level;       // the line that ends level
        double expected; // the turn of the bottom chord
    };
    // The bottom rises at 10 degrees and the top at 4. Alignment 1 levels the bottom with a turn
    // of -10, leaving it at 0; alignment 2 levels the top with a turn of -4, leaving the bottom at
    // 6. The different rises show which chord was used.
    for (const Case c : {Case{PanelEnums::MATERIAL_ALIGNMENT_1, 0, -ten}, Case{PanelEnums::MATERIAL_ALIGNMENT_2, 2, -four}}) {
        std::unique_ptr<OutputPanel> panel = Band(ten, four);
        panel->SetAlginment(c.alignment);
        panel->GetLength(); // the sizes run the alignment step first
        EXPECT_NEAR(CutChordAngle(OutputCut(*panel, c.level)), 0.0, 1e-12) << c.level;
        EXPECT_NEAR(CutChordAngle(OutputCut(*panel, 0)), ten + c.expected, 1e-12) << c.level;
        // A second run finds nothing more to turn.
        const std::vector<Point2d> once = OutputCut(*panel, 0);
        panel->GetWidth();
        EXPECT_TRUE(Near(OutputCut(*panel, 0)[1], once[1], 1e-6));
    }
    // Alignment 0 lays the line between the ends' midpoints along x.
    std::unique_ptr<OutputPanel> panel = Band(ten, four);
    // The chords are equally long and rise at 10 and 4 degrees, so the line between the midpoints
    // rises at 7. Levelling either chord instead would leave it sloping by 3 degrees.
    panel->DoAlignment();
    const std::vector<Point2d> b = OutputCut(*panel, 0);
    const std::vector<Point2d> t = OutputCut(*panel, 2);
    EXPECT_NEAR(((b[1] + t[1]) / 2.0 - (b[0] + t[0]) / 2.0).y, 0.0, 1e-9);
}

TEST(CrossPanel2dOutput, TaperedBottomIsAlignedByItsLineBeforeTheSeams)
{
    const double ten = 10.0 * modelunits::kDegree;
    std::unique_ptr<OutputPanel> panel = Band(ten, 0.0);
    panel->SetAlginment(PanelEnums::MATERIAL_ALIGNMENT_1);
    // The record rises at 20 degrees and the cut line at 10, so the turn reveals which of the two
    // was levelled.
    panel->SetPreSeam(0, {Point2d(0, 0), Point2d(10000, 0).rotate(2.0 * ten)});
    CPanelSeamData seams;
    seams.bottomTaper.width = 500;
    panel->BuildOutputSimple(nullptr, seams); // keeps the record
    // Placed after the build, so that the alignment meets exactly this 10 degree line, whatever
    // the build made of the earlier one.
    panel->SetCutLine(0, {Point2d(0, 0), Point2d(10000, 0).rotate(ten)});
    panel->DoAlignment();
    int n = 0;
    const Point2d* pre = panel->GetPreSeamCutPoints(0, n);
    // Levelling the record takes a turn of -20 degrees. The cut line turns with it and ends at 10
    // - 20 = -10, not at zero.
    EXPECT_NEAR(pre[1].y, 0.0, 1e-9);
    EXPECT_NEAR(CutChordAngle(OutputCut(*panel, 0)), -ten, 1e-12);
}

TEST(CrossPanel2dOutput, TurnsAndMovesCarryEveryLineAndPicture)
{
    std::unique_ptr<OutputPanel> panel = Band(0.0, 0.0);
    panel->SetTab(2, {Point2d(0, 500), Point2d(10000, 500)});
    panel->AddDetailLine(Point2d(100, 100), Point2d(200, 100));
    // The picture is read through this same pointer after the moves, so the check relies on the
    // panel moving this very object and not a copy.
    auto* image = new PanelRasterImage(2, 2, Point2d(1, 1), "cloth.png");
    image->SetValidPoint(0, 0, Point2d(1000, 1000));
    panel->AddPanelRasterImage(image);

    // A zero turn and a zero move must leave the coordinates exactly as they were, hence the
    // comparison without a tolerance.
    panel->RotatePanel(0.0);
    panel->TranslatePanel(Point2d(0.0, 0.0));
    EXPECT_EQ(OutputCut(*panel, 3)[1], Point2d(10000, 4000));

    // The order matters. The corner (10000, 4000) moves to (10005, 3995), and the quarter turn
    // about the origin takes (x, y) to (-y, x), giving (-3995, 10005). Turning first would give
    // (-3995, 9995).
    panel->TranslatePanel(Point2d(5.0, -5.0));
    panel->RotatePanel(modelunits::kHalfPi);
    EXPECT_TRUE(Near(OutputCut(*panel, 3)[1], Point2d(-3995.0, 10005.0), 1e-6));
    int n = 0;
    EXPECT_TRUE(Near(panel->GetTab(2, n)[0], Point2d(-495.0, 5.0), 1e-6));
    // This getter hands out an array that the caller has to free, unlike the tabling pointer
    // above, which is only read.
    std::unique_ptr<Point2d[]> detail(panel->GetExtraLine(0, n));
    EXPECT_TRUE(Near(detail[0], Point2d(-95.0, 105.0), 1e-6));
    Point2d p;
    ASSERT_TRUE(image->GetValidPoint2d(0, 0, p));
    EXPECT_TRUE(Near(p, Point2d(-995.0, 1005.0), 1e-6));
}

// What a drawing of the panel stroked, by pen colour.
std::vector<RecordingCanvas::Primitive> Strokes(const RecordingCanvas& canvas, platform::Rgba colour)
{
    std::vector<RecordingCanvas::Primitive> strokes;
    for (const RecordingCanvas::Primitive& p : canvas.OfKind(RecordingCanvas::Kind::Polyline)) {
        if (p.pen.colour == colour)
            strokes.push_back(p);
    }
    return strokes;
}

TEST(CrossPanel2dDraw, PanelIsFittedIntoTheAreaWithItsLinesInTheirColours)
{
    auto panel = std::make_unique<OutputPanel>(nullptr, 0, nullptr, 0);
    panel->SetCutLine(0, {Point2d(0, 0), Point2d(100000, 0)});
    panel->SetCutLine(1, {Point2d(0, 0), Point2d(0, 20000)});
    panel->SetCutLine(2, {Point2d(0, 20000), Point2d(50000, 20000), Point2d(100000, 20000)});
    panel->SetCutLine(3, {Point2d(100000, 0), Point2d(100000, 20000)});
    panel->SetSeam(0, {Point2d(0, 1000), Point2d(100000, 1000)});
    panel->AddDetailLine(Point2d(40000, 10000), Point2d(60000, 10000));
    RecordingCanvas canvas(1200, 400);
    CDC dc(&canvas);

    panel->Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    EXPECT_TRUE(canvas.Primitives().empty()); // no seams built yet

    panel->SetSeamsBuilt();
    panel->SetDrawOption(true, false, false);
    panel->Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    // s = min(1000 / 100000, 200 / 20000) = 0.01: the bottom spans 1000 pixels from
    // x = 10, the panel's middle height on the area's middle row.
    const std::vector<RecordingCanvas::Primitive> black = Strokes(canvas, {0, 0, 0, 255});
    ASSERT_EQ(black.size(), 1u);
    EXPECT_EQ(black[0].points.front().x, 10.0);
    EXPECT_EQ(black[0].points.back().x, 1010.0);
    // Pixel rows count downwards. The panel's middle height, 10000, lies on row 150, so the bottom
    // is 10000 * 0.01 = 100 rows lower, at 250. The seam at height 1000 is 10 rows above it, at
    // 240.
    EXPECT_EQ(black[0].points.front().y, 250.0);
    EXPECT_EQ(Strokes(canvas, {255, 0, 255, 255}).size(), 1u); // left
    // Each segment is stroked on its own, so the three points of the top give two strokes.
    EXPECT_EQ(Strokes(canvas, {0, 255, 0, 255}).size(), 2u);   // top, two segments
    EXPECT_EQ(Strokes(canvas, {0, 0, 255, 255}).size(), 2u);   // right and the detail
    const std::vector<RecordingCanvas::Primitive> red = Strokes(canvas, {255, 0, 0, 255});
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].points.front().y, 240.0);

    // Enlarged at the same place.
    canvas.Reset();
    panel->Draw(&dc, 1020, 300, Point2i(5, 7), 2.0);
    const std::vector<RecordingCanvas::Primitive> enlarged = Strokes(canvas, {0, 0, 0, 255});
    ASSERT_EQ(enlarged.size(), 1u);
    // Enlarging keeps the panel's origin at pixel (10, 250), and the shift is added unscaled: x =
    // 10 + 5 + 2 * 1000 = 2015 and y = 250 + 7 = 257.
    EXPECT_EQ(enlarged[0].points.back().x, 2015.0);
    EXPECT_EQ(enlarged[0].points.back().y, 257.0);

    // Without the cut-line option only the asked triangles are drawn: none here.
    canvas.Reset();
    panel->SetDrawOption(false, false, false);
    panel->Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    EXPECT_TRUE(canvas.Primitives().empty());
}

TEST_F(PanelSurface, DrawnTrianglesAreTheDevelopedStripAndABoxWithoutExtentDrawsNothing)
{
    Build(0.0);
    std::unique_ptr<OutputPanel> panel = Strip<OutputPanel>(4);
    panel->BuildOutputSimple(nullptr, CPanelSeamData());
    panel->SetSeamsBuilt();
    // With the cut lines off, the green strokes can come only from the triangles; the top line
    // would otherwise be drawn in the same colour.
    panel->SetDrawOption(false, true, true);
    RecordingCanvas canvas(1200, 400);
    CDC dc(&canvas);
    panel->Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    // Six triangles of three sides, in 2D and in the side view.
    EXPECT_EQ(Strokes(canvas, {0, 255, 0, 255}).size(), 2u * 6u * 3u);

    canvas.Reset();
    auto flat = std::make_unique<OutputPanel>(nullptr, 0, nullptr, 0);
    // A single level line has width but no height, so the fit has no vertical extent to divide by.
    // Seams and cut-line option are both set, so neither of them explains the empty canvas.
    flat->SetCutLine(0, {Point2d(0, 0), Point2d(100000, 0)});
    flat->SetSeamsBuilt();
    flat->SetDrawOption(true, false, false);
    flat->Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    EXPECT_TRUE(canvas.Primitives().empty());
}

} // namespace

namespace {

// A band of the reference main between its cross cuts at 30 and 40 per cent, with its
// luff and leech sides, developed, given its output and seams, copied and drawn.
TEST(CrossPanel2dOnTheReferenceMain, BandIsDevelopedCutCopiedAndDrawn)
{
    SettingScope<bool> seamBottom(&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom, true);
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    const auto cut = [&main](double pct) {
        int n = 0;
        std::vector<Point3i> pts = newarray::Take(main->GetCrossCutPoints(pct, pct, n), n);
        // Brings both cuts to 41 points, the count passed with the raw pointers below. A shorter
        // vector would be read past its end.
        GeomUtil::Interpolate(pts, 41);
        return pts;
    };
    std::vector<Point3i> bottom = cut(30);
    std::vector<Point3i> top = cut(40);
    // The top line goes in before the bottom one. The result may be null and belongs to the
    // caller, so it is held at once and checked before use.
    std::unique_ptr<CrossPanel2d> panel(CrossPanel2d::MakePanelFromEdges(top.data(), 41, bottom.data(), 41));
    ASSERT_NE(panel, nullptr);
    // Both sides run from bottom to top as straight two-point lines between the ends of the cuts.
    std::vector<Point3i> left{bottom.front(), top.front()};
    std::vector<Point3i> right{bottom.back(), top.back()};
    panel->SetLeftPoints(left.data(), 2);
    panel->SetRightPoints(right.data(), 2);
    panel->SetLuff(true);
    panel->SetLeech(true);
    panel->DevelopPanel(false, main->GetSurface(0.0), false, false);
    CSailCuttingPattern pattern;
    pattern.SetLuffExcess(2000);
    panel->BuildPlotterOutput(&pattern, CPanelSeamData(1500, 0, 0));

    // The developed band is as wide as the cuts lie apart along the luff and keeps its
    // area over the surface; the allowances lie outside the seam lines.
    const std::vector<Point2d> bottomSeam = Own(*panel, &CrossPanel2d::GetSeamPoints, 0);
    const std::vector<Point2d> leftSeam = Own(*panel, &CrossPanel2d::GetSeamPoints, 1);
    ASSERT_GE(bottomSeam.size(), 2u);
    ASSERT_GE(leftSeam.size(), 2u);
    // The bounds stay below the widths asked for, 1500 at the bottom and 2000 at the luff. They
    // prove that the allowance lies on the outer side, with slack for a line that is not quite
    // level or upright.
    EXPECT_LT(OutputCut(*panel, 0).front().y, bottomSeam.front().y - 1000.0);
    EXPECT_LT(OutputCut(*panel, 1).front().x, leftSeam.front().x - 1000.0);
    EXPECT_GT(panel->GetArea(), 0.0);

    CrossPanel2d copy(panel.get());
    // The original is destroyed before the copy is read, so lines shared between the two would
    // show up here as reads of freed memory.
    panel.reset();
    EXPECT_EQ(Own(copy, &CrossPanel2d::GetSeamPoints, 0), bottomSeam);
    copy.SetDrawOption(true, false, false);
    RecordingCanvas canvas(1200, 400);
    CDC dc(&canvas);
    copy.Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    // Red seam strokes also show that the copy took over the state of having its seams built,
    // since nothing sets it on the copy and Draw would otherwise leave the canvas empty.
    EXPECT_FALSE(Strokes(canvas, {255, 0, 0, 255}).empty());
    for (const RecordingCanvas::Primitive& p : canvas.Primitives()) {
        for (const platform::PointD& q : p.points) {
            // The fit leaves 10 pixels free on either side of the 1020 wide area, so x runs from
            // 10 to 1010. One more pixel is allowed for rounding.
            EXPECT_GE(q.x, 9.0);
            EXPECT_LE(q.x, 1011.0);
        }
    }
}

} // namespace
