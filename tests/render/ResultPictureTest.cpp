// The report picture of a result: the title line, the legend's quantity, values and
// colour bar (highest at the top), the faces in their plot, and nothing drawn on the
// picture's edge.
#include "render/ResultPicture.h"

#include "render/ColourMapUtils.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "platform/CairoCanvas.h"
#include "platform/ImageFile.h"
#include "support/DrawnExtent.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace resultpicturetest {

using Kind = platform::RecordingCanvas::Kind;

std::vector<std::string> TextsOf(const platform::RecordingCanvas& canvas)
{
    std::vector<std::string> out;
    for (const auto& p : canvas.OfKind(Kind::Text))
        out.push_back(p.text);
    return out;
}

platform::Rgba PaletteRgba(int entry)
{
    const unsigned char* rgb = ColourMapUtils::color_palette[entry];
    return platform::Rgba{rgb[0], rgb[1], rgb[2], 255};
}

// A tall and a wide result: the frame follows the faces' proportions either way.
TEST(ResultPictureTest, TitleLegendAndFacesAreDrawnClearOfTheEdges)
{
    GlobalSettings& settings = *GetGlobalSettings();
    const bool wasDiscrete = settings.GetUseDiscreteColourMap();
    settings.SetUseDiscreteColourMap(false);
    const resultpicture::Labels labels{"Reference main, 8 m/s at 30 degrees", "Von Mises stress (Pa)",
                                       colourlegend::Make(0.0, 2.5e6), {}};
    struct Case {
        const char* name;
        std::vector<Point2d> corners;
    };
    for (const Case& c : {Case{"tall", {{0, 0}, {4000, 0}, {100, 15000}}},
                          Case{"wide", {{0, 0}, {20000, 0}, {0, 3000}}}}) {
        SCOPED_TRACE(c.name);
        const std::vector<resultpicture::Face> faces = {{c.corners, RGB(200, 0, 0), RGB(200, 0, 0)}};
        platform::RecordingCanvas probe;
        CDC probeDc(&probe);
        const resultpicture::Layout layout =
            resultpicture::Lay(probeDc, labels, resultpicture::Aspect(faces), 400);
        platform::RecordingCanvas canvas(layout.size.cx, layout.size.cy);
        CDC dc(&canvas);
        resultpicture::Draw(dc, labels, layout, [&](const CRect& box) { resultpicture::DrawFaces(dc, faces, box); });

        const std::vector<std::string> texts = TextsOf(canvas);
        for (const char* want : {"Reference main, 8 m/s at 30 degrees", "Von Mises stress (Pa)", "2.5e+06", "0"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
        const auto bar = canvas.OfKind(Kind::FillRectangle);
        ASSERT_EQ(bar.size(), 128u);
        EXPECT_EQ(bar.front().brush.colour, PaletteRgba(127)) << "the highest value at the top";
        EXPECT_EQ(bar.back().brush.colour, PaletteRgba(0));
        EXPECT_LT(bar.front().rect.y, bar.back().rect.y);
        const auto text = [&](const char* s) {
            for (const auto& p : canvas.OfKind(Kind::Text))
                if (p.text == s)
                    return p.points[0];
            return platform::PointD{};
        };
        EXPECT_LT(text("2.5e+06").y, text("0").y);

        const auto polygons = canvas.OfKind(Kind::Polygon);
        ASSERT_EQ(polygons.size(), 1u);
        testsupport::DrawnBox plot;
        for (const platform::PointD& p : polygons[0].points)
            plot.Take(p.x, p.y);
        // The plot's width is whole pixels: the faces may fall short of its height by up
        // to their aspect's share of one.
        EXPECT_NEAR(plot.bottom - plot.top, layout.plot.Height(), 3.0) << "the faces fill the plot's height";
        EXPECT_LE(plot.right, layout.plot.right + 0.5);
        EXPECT_GT(plot.right - plot.left, 0.9 * layout.plot.Width());

        const testsupport::DrawnBox drawn = testsupport::DrawnExtent(canvas);
        EXPECT_TRUE(drawn.ClearOfEdges(layout.size.cx, layout.size.cy, 10.0))
            << drawn.left << " " << drawn.top << " " << drawn.right << " " << drawn.bottom << " in "
            << layout.size.cx << " x " << layout.size.cy;
    }
    settings.SetUseDiscreteColourMap(wasDiscrete);
}

// In the banded palette every band is labelled with its value, highest first.
TEST(ResultPictureTest, ABandedLegendLabelsEveryBandFromTheTop)
{
    GlobalSettings& settings = *GetGlobalSettings();
    const bool wasDiscrete = settings.GetUseDiscreteColourMap();
    const int wasChunks = settings.GetColourMapDiscreteChunks();
    settings.SetUseDiscreteColourMap(true);
    settings.SetColourMapDiscreteChunks(4);
    const colourlegend::Legend legend = colourlegend::Make(0.0, 128.0);
    platform::RecordingCanvas canvas(400, 400);
    CDC dc(&canvas);
    const CRect box = colourlegend::Draw(dc, legend, "Cp", 10, 10, 200);
    EXPECT_EQ(TextsOf(canvas), (std::vector<std::string>{"Cp", "112", "80", "48", "16"}));
    const auto bar = canvas.OfKind(Kind::FillRectangle);
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_EQ(bar[0].brush.colour, PaletteRgba(112));
    // Rectangles are recorded on pixel edges, half a pixel out.
    testsupport::DrawnBox drawn = testsupport::DrawnExtent(canvas);
    EXPECT_GE(drawn.left, box.left - 0.5);
    EXPECT_GE(drawn.top, box.top - 0.5);
    EXPECT_LE(drawn.right, box.right + 0.5);
    EXPECT_LE(drawn.bottom, box.bottom + 0.5);
    settings.SetUseDiscreteColourMap(wasDiscrete);
    settings.SetColourMapDiscreteChunks(wasChunks);
}

// A drawing or a rendered view with a key and no colour bar: its title above, each key
// line's swatch and name beside the plot, nothing on the picture's edge; a rendered
// view is cut to what it draws on its background and laid out one to one.
TEST(ResultPictureTest, AKeyNamesEachColourAndARenderedViewIsCutToItsDrawing)
{
    const resultpicture::Labels labels{"Reference main's sections seen from above",
                                       "",
                                       {},
                                       {{"design", RGB(0, 0, 0), true}, {"cloth 1", RGB(150, 200, 240)}}};
    platform::RecordingCanvas probe;
    CDC probeDc(&probe);
    const resultpicture::Layout layout = resultpicture::Lay(probeDc, labels, 2.0, 200);
    platform::RecordingCanvas canvas(layout.size.cx, layout.size.cy);
    CDC dc(&canvas);
    resultpicture::Draw(dc, labels, layout, [&](const CRect& box) { dc.Rectangle(box); });
    const std::vector<std::string> texts = TextsOf(canvas);
    EXPECT_EQ(texts, (std::vector<std::string>{"Reference main's sections seen from above", "design", "cloth 1"}))
        << "no bar, no values";
    EXPECT_GT(layout.key.x, layout.plot.right) << "beside the plot";
    EXPECT_EQ(layout.key.y, layout.plot.top);
    const auto strokes = canvas.OfKind(Kind::Polyline);
    EXPECT_EQ(std::count_if(strokes.begin(), strokes.end(), [](const auto& p) { return !p.closed; }), 1)
        << "the line's stroke";
    // The plot's box and the cloth's swatch.
    const auto boxes = canvas.OfKind(Kind::FillRectangle);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].brush.colour, (platform::Rgba{150, 200, 240, 255}));
    const testsupport::DrawnBox drawn = testsupport::DrawnExtent(canvas);
    EXPECT_TRUE(drawn.ClearOfEdges(layout.size.cx, layout.size.cy, 10.0))
        << drawn.left << " " << drawn.top << " " << drawn.right << " " << drawn.bottom << " in " << layout.size.cx
        << " x " << layout.size.cy;

    // A view 300 by 200 on grey with a red block from (40, 30) to (90, 150), its last
    // row and its last column blue: a line along the drawing's bottom edge, as a scene's
    // corner axes lie.
    platform::RgbaImage view(300, 200);
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            const bool block = x >= 40 && x < 90 && y >= 30 && y < 150;
            const bool edge = block && (x == 89 || y == 149);
            std::uint8_t* p = view.pixels.data() + (static_cast<size_t>(y) * view.width + x) * 4;
            p[0] = edge ? 0 : block ? 220 : 200, p[1] = block ? 0 : 200, p[2] = edge ? 220 : block ? 0 : 200,
            p[3] = 255;
        }
    const CRect part = resultpicture::DrawnPart(view);
    EXPECT_EQ(part, CRect(40, 30, 90, 150));
    EXPECT_EQ(resultpicture::DrawnPart(platform::RgbaImage(3, 3)), CRect(0, 0, 0, 0)) << "nothing drawn";
    testsupport::ScratchFolder folder;
    const std::string path = folder / "view.png";
    std::string error;
    ASSERT_TRUE(resultpicture::SaveRenderedPng(path.c_str(), labels, view, &error)) << error;
    platform::RgbaImage written;
    ASSERT_TRUE(platform::LoadImageFile(path.c_str(), written, &error)) << error;
    // The cut lies one to one below the title, the margin to its left: its block's
    // first row is red, the picture's corners white.
    // Laid out in the font it is written in.
    platform::CairoCanvas measure(1, 1);
    CDC measureDc(&measure);
    const resultpicture::Layout cut = resultpicture::Lay(measureDc, labels, 50.5 / 120.0, 120);
    EXPECT_EQ(cut.plot.Width(), 50);
    EXPECT_EQ(written.height, cut.size.cy);
    const auto at = [&](int x, int y) { return written.pixels[(static_cast<size_t>(y) * written.width + x) * 4 + 1]; };
    EXPECT_EQ(at(cut.plot.left + 25, cut.plot.top + 60), 0) << "the block";
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_EQ(at(written.width - 1, written.height - 1), 255);
    // Pixel for pixel: the cut's first and last rows and columns each land on the plot's
    // own, none lost and none doubled.
    const auto rgb = [&](int x, int y) {
        const std::uint8_t* p = written.pixels.data() + (static_cast<size_t>(y) * written.width + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> red{220, 0, 0}, blue{0, 0, 220}, white{255, 255, 255};
    const int left = static_cast<int>(cut.plot.left), top = static_cast<int>(cut.plot.top);
    EXPECT_EQ(rgb(left, top), red) << "the cut's first pixel";
    EXPECT_EQ(rgb(left + 48, top + 118), red);
    EXPECT_EQ(rgb(left + 49, top + 60), blue) << "the cut's last column";
    EXPECT_EQ(rgb(left + 25, top + 119), blue) << "the cut's last row";
    EXPECT_EQ(rgb(left + 49, top + 119), blue);
    EXPECT_EQ(rgb(left - 1, top + 60), white);
    EXPECT_EQ(rgb(left + 50, top + 60), white);
    EXPECT_EQ(rgb(left + 25, top - 1), white);
    EXPECT_EQ(rgb(left + 25, top + 120), white);
}

} // namespace resultpicturetest

namespace resultpicturetest {

// A plot drawn to scale gets a bar of a round length under its key, as long as that
// length is at the plot's scale, with the length written after it; the picture grows
// to hold it.
TEST(ResultPictureTest, AScaleBarOfARoundLengthStandsUnderTheKey)
{
    resultpicture::Labels labels{"Sections from above", "", {}, {{"design", RGB(0, 0, 0), true}}};
    labels.pixelsPerMetre = 70.0; // 160 pixels hold 2.29 m: a 2 m bar
    platform::RecordingCanvas probe;
    CDC probeDc(&probe);
    const resultpicture::Layout layout = resultpicture::Lay(probeDc, labels, 0.5, 100);
    EXPECT_DOUBLE_EQ(layout.scaleMetres, 2.0);
    EXPECT_GT(layout.scale.y, layout.key.y);
    platform::RecordingCanvas canvas(layout.size.cx, layout.size.cy);
    CDC dc(&canvas);
    resultpicture::Draw(dc, labels, layout, nullptr);
    const std::vector<std::string> texts = TextsOf(canvas);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2 m"), texts.end());
    bool bar = false;
    for (const auto& p : canvas.OfKind(Kind::Polyline))
        if (p.points.size() == 2 && p.points[0].y == p.points[1].y &&
            std::abs(std::abs(p.points[1].x - p.points[0].x) - 140.0) <= 1.0)
            bar = true;
    EXPECT_TRUE(bar) << "two metres at 70 pixels a metre";
    const testsupport::DrawnBox drawn = testsupport::DrawnExtent(canvas);
    EXPECT_TRUE(drawn.ClearOfEdges(layout.size.cx, layout.size.cy, 10.0));
}

} // namespace resultpicturetest

namespace resultpicturetest {

// A result seen from the side is drawn to scale: its picture's bar is as long, at the
// scale the faces were fitted at, as the length it names.
TEST(ResultPictureTest, AResultsFacesCarryAScaleBarOfTheScaleTheyAreDrawnAt)
{
    // A sail-like face 4 m along its foot and 10 m up its luff, in a plot 400 high.
    const std::vector<resultpicture::Face> faces = {
        {{{0.0, 0.0}, {4.0, 0.0}, {0.0, 10.0}}, RGB(0, 0, 200), RGB(0, 0, 200)}};
    resultpicture::Labels labels{"Reference main", "Von Mises stress (MPa)", colourlegend::Make(0.0, 75.0)};
    platform::RecordingCanvas probe;
    CDC probeDc(&probe);
    labels.pixelsPerMetre = resultpicture::FacesPixelsPerMetre(probeDc, labels, faces, 400);
    const resultpicture::Layout layout = resultpicture::Lay(probeDc, labels, resultpicture::Aspect(faces), 400);
    platform::RecordingCanvas canvas(layout.size.cx, layout.size.cy);
    CDC dc(&canvas);
    resultpicture::Draw(dc, labels, layout, [&](const CRect& box) { resultpicture::DrawFaces(dc, faces, box); });

    const auto polygons = canvas.OfKind(Kind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    testsupport::DrawnBox face;
    for (const platform::PointD& p : polygons[0].points)
        face.Take(p.x, p.y);
    const double drawnPerMetre = (face.bottom - face.top) / 10.0;
    EXPECT_NEAR(labels.pixelsPerMetre, drawnPerMetre, 0.1);
    EXPECT_NEAR((face.right - face.left) / 4.0, drawnPerMetre, 0.3);

    // 160 pixels hold 4 m at 40 a metre: a bar of 2 m, 80 pixels long, named so.
    const std::vector<std::string> texts = TextsOf(canvas);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2 m"), texts.end());
    bool bar = false;
    for (const auto& p : canvas.OfKind(Kind::Polyline))
        if (p.points.size() == 2 && p.points[0].y == p.points[1].y &&
            std::abs(std::abs(p.points[1].x - p.points[0].x) - 2.0 * drawnPerMetre) <= 1.0)
            bar = true;
    EXPECT_TRUE(bar) << "two metres at " << drawnPerMetre << " pixels a metre";

    // A scale of its own unit writes that unit after the length.
    resultpicture::Labels chord{"Sections", "", {}, {{"design", RGB(0, 0, 0), true}}};
    chord.pixelsPerMetre = 8.6; // a chord 860 pixels long: a tenth of it is 86
    chord.scaleUnit = "% of the chord";
    const resultpicture::Layout chordLayout = resultpicture::Lay(probeDc, chord, 1.0, 100);
    platform::RecordingCanvas chordCanvas(chordLayout.size.cx, chordLayout.size.cy);
    CDC chordDc(&chordCanvas);
    resultpicture::Draw(chordDc, chord, chordLayout, nullptr);
    const std::vector<std::string> chordTexts = TextsOf(chordCanvas);
    EXPECT_NE(std::find(chordTexts.begin(), chordTexts.end(), "10 % of the chord"), chordTexts.end());
}

} // namespace resultpicturetest
