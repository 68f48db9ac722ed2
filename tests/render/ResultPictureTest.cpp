// The report picture of a result: the title line, the legend's quantity, values and
// colour bar (highest at the top), the faces in their plot, and nothing drawn on the
// picture's edge.
#include "render/ResultPicture.h"

#include "render/ColourMapUtils.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/DrawnExtent.h"

#include <gtest/gtest.h>

#include <algorithm>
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
                                       colourlegend::Make(0.0, 2.5e6)};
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

} // namespace resultpicturetest
