// The device context: what its calls hand to the canvas (pen, brush, font, box
// rules), and the pixels its shapes cover.
#include "platform/CairoCanvas.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using platform::PointD;
using platform::RectD;
using platform::Rgba;

TEST(DcTest, MoveToLineToDrawsWithTheSelectedPenAndSelectionReturnsThePrevious)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    CPen red(PS_SOLID, 3, RGB(255, 0, 0));
    // A new device context already has a solid black pen selected, so the first selection returns
    // a real pen that can be put back later.
    CPen* original = dc.SelectObject(&red);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->GetColor(), RGB(0, 0, 0));
    EXPECT_EQ(original->GetStyle(), PS_SOLID);

    // MoveTo returns the position it replaces, which is the origin in a new context.
    EXPECT_EQ(dc.MoveTo(10, 20), CPoint(0, 0));
    dc.LineTo(30, 40);
    // LineTo leaves the current position at its end point, so this line starts at (30, 40).
    dc.LineTo(CPoint(35, 45));
    // The returned pointer is the address of the caller's own pen, not of some internal copy.
    EXPECT_EQ(dc.SelectObject(original), &red);
    dc.LineTo(0, 0);

    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points, (std::vector<PointD>{{10, 20}, {30, 40}}));
    EXPECT_EQ(lines[0].pen.colour, (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(lines[0].pen.width, 3.0);
    EXPECT_TRUE(lines[0].pen.dashes.empty());
    EXPECT_EQ(lines[1].points, (std::vector<PointD>{{30, 40}, {35, 45}}));
    EXPECT_EQ(lines[2].pen.colour, (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(lines[2].pen.width, 1.0);
    EXPECT_FALSE(lines[0].antialias);
}

TEST(DcTest, PenOutlivedBySelectionStillDrawsWithItsColour)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    {
        // The pen is destroyed at the end of this block while still selected, so the line drawn
        // afterwards must not depend on the CPen object being alive.
        CPen temporary(PS_SOLID, 1, RGB(0, 0, 255));
        dc.SelectObject(&temporary);
    }
    dc.MoveTo(0, 0);
    dc.LineTo(5, 5);
    ASSERT_EQ(canvas.Primitives().size(), 1u);
    EXPECT_EQ(canvas.Primitives()[0].pen.colour, (Rgba{0, 0, 255, 255}));
}

TEST(DcTest, StyledOnePixelPensAreDashedAndShowTheBackgroundInTheGapsWhenOpaque)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    CPen dashed(PS_DASH, 1, RGB(0, 128, 0));
    dc.SelectObject(&dashed);
    dc.SetBkColor(RGB(1, 2, 3));
    dc.MoveTo(0, 0);
    // In the opaque mode this one call records two strokes, the background and the dashes. The two
    // later lines record one each, which makes the four counted below.
    dc.LineTo(100, 0);
    dc.SetBkMode(TRANSPARENT);
    dc.LineTo(100, 100);
    CPen wide(PS_DASH, 2, RGB(0, 128, 0));
    dc.SelectObject(&wide);
    dc.LineTo(0, 100);

    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 4u);
    // Opaque mode: a solid background stroke under the dashes.
    EXPECT_TRUE(lines[0].pen.dashes.empty());
    EXPECT_EQ(lines[0].pen.colour, (Rgba{1, 2, 3, 255}));
    // The pattern is 18 units drawn and 6 left open.
    EXPECT_EQ(lines[1].pen.dashes, (std::vector<double>{18.0, 6.0}));
    EXPECT_EQ(lines[2].pen.dashes, (std::vector<double>{18.0, 6.0}));
    // Pens wider than a pixel are always solid.
    EXPECT_TRUE(lines[3].pen.dashes.empty());
    EXPECT_EQ(lines[3].pen.width, 2.0);
}

TEST(DcTest, PolygonFillsWithTheBrushInThePolyFillModeAndOutlinesWithThePen)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    CBrush yellow(RGB(255, 255, 0));
    CBrush* previous = dc.SelectObject(&yellow);
    ASSERT_NE(previous, nullptr);
    // The brush selected in a new context is white.
    EXPECT_EQ(previous->GetColor(), RGB(255, 255, 255));
    const POINT pts[] = {{0, 0}, {10, 0}, {5, 8}};
    dc.Polygon(pts, 3);
    // The call returns the mode it replaces, so this also proves that ALTERNATE is the default. It
    // affects only the polygons drawn after it.
    EXPECT_EQ(dc.SetPolyFillMode(WINDING), ALTERNATE);
    // A null pen draws no outline, so the second polygon records only its fill: two primitives for
    // the first and one for the second.
    CPen none(PS_NULL, 1, 0);
    dc.SelectObject(&none);
    dc.Polygon(pts, 3);

    const auto& p = canvas.Primitives();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].kind, Kind::Polygon);
    EXPECT_EQ(p[0].fillRule, platform::FillRule::Alternate);
    EXPECT_EQ(p[0].brush.colour, (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(p[1].kind, Kind::Polyline);
    // The outline is a polyline marked closed, so the edge back to the first point is drawn
    // without repeating that point.
    EXPECT_TRUE(p[1].closed);
    EXPECT_EQ(p[2].kind, Kind::Polygon);
    EXPECT_EQ(p[2].fillRule, platform::FillRule::Winding);
}

TEST(DcTest, BoxesLeaveTheirRightAndBottomEdgesOutside)
{
    // The test reads real pixels, which the recording canvas does not produce, so it is skipped
    // where Cairo is missing.
    if (!platform::CairoCanvas::Available())
        GTEST_SKIP() << "no raster canvas";
    platform::CairoCanvas canvas(30, 30, Rgba{255, 255, 255, 255});
    CDC dc(&canvas);
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&blue);
    dc.SelectObject(&red);
    dc.Rectangle(2, 3, 8, 7);  // pixels 2..7 x 3..6, outline blue, inside red
    dc.FillSolidRect(20, 20, 3, 2, RGB(0, 255, 0));  // pixels 20..22 x 20..21
    dc.SetPixel(25, 5, RGB(9, 9, 9));

    const Rgba white{255, 255, 255, 255}, blueC{0, 0, 255, 255}, redC{255, 0, 0, 255}, green{0, 255, 0, 255};
    // The loops also cover pixels around the box, so an outline that spills over to column 8 or
    // row 7 is caught as well as a missing one.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool in = x >= 2 && x <= 7 && y >= 3 && y <= 6;
            // The outline is the outermost ring of the covered pixels, one pixel thick; the brush
            // shows only inside it, in columns 3..6 and rows 4..5.
            const bool edge = in && (x == 2 || x == 7 || y == 3 || y == 6);
            EXPECT_EQ(canvas.GetPixel(x, y), edge ? blueC : in ? redC : white) << x << "," << y;
        }
    // The scan goes one pixel beyond the filled area on every side to catch a fill that is too
    // large.
    for (int y = 19; y <= 22; ++y)
        for (int x = 19; x <= 23; ++x) {
            const bool in = x >= 20 && x <= 22 && y >= 20 && y <= 21;
            EXPECT_EQ(canvas.GetPixel(x, y), in ? green : white) << x << "," << y;
        }
    EXPECT_EQ(canvas.GetPixel(25, 5), (Rgba{9, 9, 9, 255}));
}

TEST(DcTest, TextIsPlacedByTheAlignmentAndFillsItsCellWhenOpaque)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    LOGFONT lf{};
    // A negative height gives the em size rather than the cell height, so the font's em is 20
    // pixels.
    lf.lfHeight = -20;
    lf.lfWeight = FW_SEMIBOLD;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 255));
    // "Deg\xB0" is four Windows-1252 characters: 40 pixels wide at half an em each.
    dc.TextOut(100, 50, CString("Deg\xB0"));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    // The 40 pixel wide text is centred on x = 100 and so starts at 80. Its baseline is at y = 50,
    // which puts the top of the cell 0.905 * 20 = 18.1 above, at 31.9.
    dc.TextOut(100, 50, CString("Deg\xB0"));

    const auto texts = canvas.OfKind(Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The canvas receives UTF-8: the single byte B0 has become C2 B0.
    EXPECT_EQ(texts[0].text, "Deg\xC2\xB0");
    EXPECT_EQ(texts[0].font.family, "Arial");
    EXPECT_EQ(texts[0].font.emHeight, 20.0);
    EXPECT_EQ(texts[0].font.weight, FW_SEMIBOLD);
    EXPECT_EQ(texts[0].colour, (Rgba{0, 0, 255, 255}));
    // Under the default alignment the given point is the top left corner of the text.
    EXPECT_EQ(texts[0].points[0], (PointD{100, 50}));
    EXPECT_NEAR(texts[1].points[0].x, 80.0, 1e-9);
    EXPECT_NEAR(texts[1].points[0].y, 50.0 - 0.905 * 20.0, 1e-9);
    // Only the first, opaque, text filled its cell in the background colour.
    const auto cells = canvas.OfKind(Kind::Polygon);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].brush.colour, (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(dc.GetTextExtent(CString("Deg\xB0")), CSize(40, 22));
}

TEST(DcTest, PointFontsScaleWithTheDeviceResolution)
{
    platform::RecordingCanvas screen;
    platform::RecordingCanvas printer;
    // The resolution must be set before the font is made, because CreatePointFont turns points
    // into pixels at once.
    printer.SetDpi(600);
    CDC screenDc(&screen), printerDc(&printer);
    CFont a, b;
    // The size is given in tenths of a point, so 80 means 8 points.
    a.CreatePointFont(80, "Arial", &screenDc);
    b.CreatePointFont(80, "Arial", &printerDc);
    LOGFONT la{}, lb{};
    a.GetLogFont(&la);
    b.GetLogFont(&lb);
    // 8 points: 80 * 96 / 720 and 80 * 600 / 720, truncated.
    EXPECT_EQ(la.lfHeight, -10);
    // 80 * 600 / 720 is 66.67 and is cut to 66, not rounded to 67; the sign marks an em height.
    EXPECT_EQ(lb.lfHeight, -66);
    EXPECT_EQ(printerDc.GetDeviceCaps(LOGPIXELSY), 600);
    // A higher resolution does not change the width of the canvas in pixels.
    EXPECT_EQ(printerDc.GetDeviceCaps(HORZRES), 640);
}

TEST(DcTest, MarkerEllipseFillsAndOutlinesInsideItsBox)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    // The box spans 7 to 13 with its right and bottom edges outside, so the outline runs through
    // pixel centres from 7 to 12, 5 wide. The fill is 6 wide from 6.5 to 12.5, half a pixel beyond
    // that line on each side.
    dc.Ellipse(7, 7, 13, 13);
    const auto& p = canvas.Primitives();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, Kind::FillEllipse);
    EXPECT_EQ(p[0].rect, (RectD{6.5, 6.5, 6, 6}));
    EXPECT_EQ(p[1].kind, Kind::StrokeEllipse);
    EXPECT_EQ(p[1].rect, (RectD{7, 7, 5, 5}));
}

} // namespace
