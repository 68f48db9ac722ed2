// The cover and ply panel written to a cutting-file writer: a cover panel laid on its
// alignment axis from the origin with its outline as one chain, a ply written as the
// radial panel it came from; the radial panel view a cover or ply is drawn by, and a
// ply piece on a printed sheet.
#include "cutting/panels/UVPanel2d.h"

#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"

#include "support/HandCutRadialPanel.h"
#include "support/Points.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::Near;
using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;
using Line = std::vector<Point2d>;

constexpr int kBottomSlot = RadialPanel2d::BOTTOM;
constexpr int kLeftSlot = RadialPanel2d::LEFT;
constexpr int kTopSlot = RadialPanel2d::TOP;
constexpr int kRightSlot = RadialPanel2d::RIGHT;

class WriteUV : public testsupport::HandCut<UVPanel2d> {
public:
    // A cover strip piece, 100 mm across and 500 mm up, its leech leaning 2 mm in 50.
    void Piece()
    {
        Cut(kBottomSlot, {{0, 0}, {10000, 0}});
        Cut(kRightSlot, {{10000, 0}, {12000, 50000}});
        Cut(kTopSlot, {{2000, 50000}, {12000, 50000}});
        Cut(kLeftSlot, {{0, 0}, {2000, 50000}});
    }
    using UVPanel2d::LeechCoverEdgeLength;
    using UVPanel2d::PlyPanel;
    using UVPanel2d::seamsBuilt;
    using UVPanel2d::tris;
    // A developed mesh of two triangles over a 1000 x 500 rectangle.
    void Mesh()
    {
        FreeDevelopedPoints();
        pointCount = 4;
        points2d = new Point2d[4]{{0, 0}, {1000, 0}, {1000, 500}, {0, 500}};
        points3d = new Point3i[4]{{0, 0, 0}, {2000, 0, 0}, {2000, 0, 1000}, {0, 0, 1000}};
        tris = {{0, 1, 2}, {0, 2, 3}};
    }
};

struct UVWriteSettings : ::testing::Test {
    SettingScope<bool> text{&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true};
    SettingScope<bool> detailText{&GlobalSettings::GetDrawDetailText, &GlobalSettings::SetDrawDetailText, false};
    SettingScope<bool> plotSeams{&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, false};
    SettingScope<bool> plotSeamsTemp{&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp, false};
    SettingScope<int> height{&GlobalSettings::GetDAZTextHeight, &GlobalSettings::SetDAZTextHeight, 1000};
};

using UVPanel2dWrite = UVWriteSettings;

// The first point of each "cut" piece with its direction flag.
std::vector<std::pair<Point2d, bool>> Pieces(const RecordingPanelWriter& w)
{
    std::vector<std::pair<Point2d, bool>> out;
    for (const auto& c : w.Of("WritePolyLine"))
        if (c.layer == "cut")
            out.emplace_back(c.points.front(), c.flag);
    return out;
}

TEST_F(UVPanel2dWrite, CoverPanelIsLaidOnItsLeechFromTheOriginAndWrittenAsOneChain)
{
    WriteUV p;
    p.Piece();
    p.SetLeechEdge(kRightSlot);
    p.LeechCoverEdgeLength = 50000;
    const int slots[] = {kBottomSlot, kLeftSlot, kTopSlot, kRightSlot};
    std::vector<Line> stored;
    for (int s : slots)
        stored.push_back(p.CutLine(s));
    RecordingPanelWriter w;
    const Point2d size = p.Write(w, "U1-2", Point2d(100, 200), 0);
    const auto patterns = w.Of("StartPattern");
    ASSERT_EQ(patterns.size(), 1u);

    // Written with its leech from the origin up the y axis; the stored panel stays
    // where it lay.
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(p.CutLine(slots[i]), stored[i]) << i;
    const Point2d start = stored[3].front();
    const auto laid = [&](const Point2d& q) { return (q - start).rotate(-patterns[0].angle); };
    EXPECT_TRUE(Near(laid(stored[3].front()), Point2d(0, 0), 1e-9));
    EXPECT_NEAR(laid(stored[3].back()).x, 0.0, 1e-9);
    Point2d min(0, 0), max(0, 0);
    for (const Line& line : stored)
        for (const Point2d& q : line) {
            min = Point2d::min(min, laid(q));
            max = Point2d::max(max, laid(q));
        }
    EXPECT_EQ(patterns[0].text, "Panel U1-2");
    // The pattern turns back by the turn the panel took.
    EXPECT_NEAR(patterns[0].angle, -std::atan2(2000.0, 50000.0), 1e-12);
    EXPECT_TRUE(Near(patterns[0].origin, Point2d(100, 200) - min, 1e-6));
    EXPECT_TRUE(Near(patterns[0].range, Point2d(min.y, max.y), 1e-6));
    EXPECT_TRUE(Near(size, max - min, 1e-6));
    EXPECT_LT(min.x, 0.0);

    // Bottom, leech on from its end, top and left walked back: one chain.
    const auto pieces = Pieces(w);
    ASSERT_EQ(pieces.size(), 4u);
    const std::vector<bool> reversed = {false, false, true, true};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(pieces[i].second, reversed[i]) << i;
    EXPECT_TRUE(Near(pieces[1].first, Point2d(0, 0), 1e-9));
    EXPECT_EQ(w.Of("WriteNativeString").at(0).layer, "label");
    EXPECT_EQ(w.calls.back().op, "EndPattern");
}

TEST_F(UVPanel2dWrite, CoverWithoutARoleEdgeIsWrittenWhereItLies)
{
    WriteUV p;
    p.Piece();
    RecordingPanelWriter w;
    const Point2d size = p.Write(w, "U1", Point2d(0, 0), 0);
    EXPECT_EQ(p.CutLine(kRightSlot).front(), Point2d(10000, 0));
    EXPECT_EQ(w.Of("StartPattern").at(0).angle, 0.0);
    EXPECT_EQ(size, Point2d(12000, 50000));
}

TEST_F(UVPanel2dWrite, PlyIsWrittenAsItsRadialPanelWithItsOutlineAsOneChain)
{
    WriteUV p;
    p.Piece();
    p.PlyPanel = true;
    RecordingPanelWriter w;
    p.Write(w, "P3", Point2d(0, 0), 0);
    EXPECT_EQ(w.Of("StartPattern").at(0).text, "Panel P3");
    // Without a cutting pattern the ply stays where it lies.
    EXPECT_EQ(p.CutLine(kRightSlot).front(), Point2d(10000, 0));
    const auto pieces = Pieces(w);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[1].first, Point2d(10000, 0)) << "the leech follows the bottom";
    EXPECT_EQ(w.calls.back().op, "EndPattern");
}

// ---- The panel view.

using platform::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

std::vector<platform::Rgba> Colours(const RecordingCanvas& canvas)
{
    std::vector<platform::Rgba> out;
    for (const auto& p : canvas.OfKind(Kind::Polyline))
        out.push_back(p.pen.colour);
    return out;
}

TEST(UVPanel2dDraw, NothingIsDrawnBeforeTheSeamsAreBuilt)
{
    WriteUV p;
    p.Piece();
    p.SetDrawOption(true, true, true);
    RecordingCanvas canvas(400, 300);
    CDC dc(&canvas);
    p.Draw(&dc, 400, 300, Point2i(0, 0), 1.0);
    EXPECT_TRUE(canvas.Primitives().empty());
}

TEST(UVPanel2dDraw, OutlineIsFittedToTheAreaInItsSlotColours)
{
    WriteUV p;
    p.Piece();
    p.seamsBuilt = true;
    p.SetDrawOption(true, false, false);
    RecordingCanvas canvas(1000, 1000);
    CDC dc(&canvas);
    // The box 12000 x 50000 fills 600 - 100 pixels high: s = 0.01, so the bottom starts
    // 10 pixels in, at y = 250 + 50 + 250.
    p.Draw(&dc, 600, 600, Point2i(0, 0), 1.0);
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].points.front().x, 10.0);
    EXPECT_EQ(lines[0].points.front().y, 550.0);
    EXPECT_EQ(lines[1].pen.colour, (platform::Rgba{255, 0, 255, 255})) << "the left";
}

TEST(UVPanel2dDraw, MeshIsDrawnInRedAndItsSideViewInBlackBeforeTheOutline)
{
    WriteUV p;
    p.Piece();
    p.Mesh();
    p.seamsBuilt = true;
    p.SetDrawOption(true, true, true);
    RecordingCanvas canvas(1000, 1000);
    CDC dc(&canvas);
    p.Draw(&dc, 600, 600, Point2i(0, 0), 1.0);
    // Each triangle's three sides on the sail, then in the development; then the
    // outline's four lines.
    const auto colours = Colours(canvas);
    ASSERT_EQ(colours.size(), 16u);
    const platform::Rgba black{0, 0, 0, 255};
    const platform::Rgba red{255, 0, 0, 255};
    const std::vector<platform::Rgba> triangle = {black, black, black, red, red, red};
    EXPECT_EQ(std::vector<platform::Rgba>(colours.begin(), colours.begin() + 6), triangle);
    EXPECT_EQ(std::vector<platform::Rgba>(colours.begin() + 6, colours.begin() + 12), triangle);
    // The side view's box (2000 x 1000) sets the fit: 580 / 2000 pixels per unit,
    // centred on the area's middle.
    const auto first = canvas.OfKind(Kind::Polyline).front();
    EXPECT_EQ(first.points.front().x, 300.0 - 290.0);
}

} // namespace

namespace {

// A second-ply piece on a printed sheet.
class PrintedPly : public testsupport::HandCut<RadialPanel2d> {
public:
    void CutAlong(int edge) { plyCutEdge = edge; }
};

} // namespace

TEST(RadialPanel2dPrint, OutlineInRedAndAPlysLabelAtTheMiddleOfItsCutEdge)
{
    struct Case {
        int cutEdge;
        size_t texts;
    };
    // Not a ply (-1), a ply cut along its top, a ply whose cut edge has no line.
    for (const Case& c : {Case{-1, 0}, Case{kTopSlot, 1}, Case{RadialPanel2d::EXTRA, 0}}) {
        SCOPED_TRACE(c.cutEdge);
        PrintedPly p;
        p.Cut(kBottomSlot, {{0, 0}, {10000, 0}});
        p.Cut(kTopSlot, {{0, 5000}, {5000, 6000}, {10000, 5000}});
        p.CutAlong(c.cutEdge);
        RecordingCanvas canvas(400, 300);
        Gdiplus::Graphics g(&canvas);
        p.DrawPrintout2D(g, Point2i(20, 200), 0.01, false, CString("W1"));
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 3u) << "one stroke per segment";
        EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{255, 0, 0, 255}));
        const auto texts = canvas.OfKind(Kind::Text);
        ASSERT_EQ(texts.size(), c.texts);
        if (c.texts == 1) {
            EXPECT_EQ(texts[0].text, "W1");
            // The family the sheets have always asked for, misspelt, at 6 points; the
            // canvas keeps the name (fontconfig draws a sans-serif face).
            EXPECT_EQ(texts[0].font.family, "Ariel");
            EXPECT_NEAR(texts[0].font.emHeight, 6.0 * canvas.GetDpi() / 72.0, 1e-6);
        }
    }
}
