// The GDI+ surface: what its calls hand to the canvas, text placement, statuses,
// and bitmaps that surfaces draw on and files hold.
#include "platform/CairoCanvas.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Gdiplus;

namespace {

using Kind = platform::RecordingCanvas::Kind;
using platform::PointD;
using platform::RectD;
using platform::Rgba;

// Color takes alpha first and Rgba takes it last, so Color(128, 10, 20, 30) must arrive as {10,
// 20, 30, 128}. The outline crosses itself at (5, 5), and its points must reach the canvas in the
// order given.
TEST(GdiPlusTest, FillPolygonPassesItsFillModeAndBrushColour)
{
    platform::RecordingCanvas canvas;
    Graphics g(&canvas);
    SolidBrush brush(Color(128, 10, 20, 30));
    const Point pts[] = {Point(0, 0), Point(10, 0), Point(0, 10), Point(10, 10)};
    EXPECT_EQ(g.FillPolygon(&brush, pts, 4, FillModeWinding), Ok);
    // Leaving out the fill mode means alternate, which the second recorded polygon confirms.
    EXPECT_EQ(g.FillPolygon(&brush, pts, 4), Ok);

    const auto fills = canvas.OfKind(Kind::Polygon);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].fillRule, platform::FillRule::Winding);
    EXPECT_EQ(fills[1].fillRule, platform::FillRule::Alternate);
    EXPECT_EQ(fills[0].brush.colour, (Rgba{10, 20, 30, 128}));
    EXPECT_EQ(fills[0].points, (std::vector<PointD>{{0, 0}, {10, 0}, {0, 10}, {10, 10}}));
    EXPECT_FALSE(fills[0].antialias);
}

TEST(GdiPlusTest, ArcsRunClockwiseOnTheScreenFromTheirStartOverTheirSweep)
{
    platform::RecordingCanvas canvas;
    Graphics g(&canvas);
    const Pen pen(Color(255, 255, 0, 0), 1.0f);
    // The circle of radius 10 about (20, 30).
    EXPECT_EQ(g.DrawArc(&pen, 10, 20, 20, 20, 0.0f, 90.0f), Ok);
    // Angles grow clockwise because y runs down the page. This arc starts at 180 degrees, (10,
    // 30), and a sweep of -90 takes it back to 90 degrees, (20, 40), the same end as the first
    // arc.
    EXPECT_EQ(g.DrawArc(&pen, 10, 20, 20, 20, 180.0f, -90.0f), Ok);
    // An ellipse twice as wide as high, a whole turn (a sweep beyond it is cut).
    EXPECT_EQ(g.DrawArc(&pen, 0.0f, 0.0f, 40.0f, 20.0f, 45.0f, 400.0f), Ok);
    // A box without width is refused and records nothing, which is why three arcs are expected
    // from four calls.
    EXPECT_EQ(g.DrawArc(&pen, 0, 0, 0, 20, 0.0f, 90.0f), InvalidParameter);

    const auto arcs = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(arcs.size(), 3u);
    const auto near = [](PointD p, PointD q) { return std::hypot(p.x - q.x, p.y - q.y) < 1e-9; };
    EXPECT_TRUE(near(arcs[0].points.front(), PointD{30, 30}));
    EXPECT_TRUE(near(arcs[0].points.back(), PointD{20, 40}));
    EXPECT_TRUE(near(arcs[1].points.front(), PointD{10, 30}));
    EXPECT_TRUE(near(arcs[1].points.back(), PointD{20, 40}));
    EXPECT_EQ(arcs[0].pen.colour, (Rgba{255, 0, 0, 255}));
    for (const PointD& p : arcs[0].points)
        EXPECT_NEAR(std::hypot(p.x - 20.0, p.y - 30.0), 10.0, 1e-9);
    // The sweep of 400 is cut to 360, so the last point falls on the first.
    EXPECT_TRUE(near(arcs[2].points.front(), arcs[2].points.back()));
    // Each point must satisfy the ellipse equation about the centre (20, 10) with half axes 20 and
    // 10, whose squares are the divisors 400 and 100.
    for (const PointD& p : arcs[2].points)
        EXPECT_NEAR((p.x - 20.0) * (p.x - 20.0) / 400.0 + (p.y - 10.0) * (p.y - 10.0) / 100.0, 1.0, 1e-9);
}

TEST(GdiPlusTest, DrawStringUsesTheFontFamilySizeAndStyleAtTheSurfaceResolution)
{
    platform::RecordingCanvas canvas;
    Graphics g(&canvas);
    Font font(L"Arial", 10, FontStyleBold);
    SolidBrush black(Color(255, 0, 0, 0));
    // A length of -1 means the text runs to its terminating zero. The font size is in points by
    // default, so 10 becomes 10 * 96 / 72 = 13.33 pixels on the canvas.
    EXPECT_EQ(g.DrawString(L"12.50", -1, &font, PointF(20, 30), &black), Ok);

    const auto texts = canvas.OfKind(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "12.50");
    EXPECT_EQ(texts[0].font.family, "Arial");
    // 10 points at 96 pixels per inch.
    EXPECT_NEAR(texts[0].font.emHeight, 10.0 * 96.0 / 72.0, 1e-9);
    // The bold style reaches the canvas as the numeric weight 700.
    EXPECT_EQ(texts[0].font.weight, 700);
    EXPECT_EQ(texts[0].points[0], (PointD{20, 30}));
    EXPECT_EQ(texts[0].colour, (Rgba{0, 0, 0, 255}));
    // Line spacing in pixels, measured on the surface.
    EXPECT_NEAR(font.GetHeight(&g), 1.149 * 10.0 * 96.0 / 72.0, 1e-4);
}

TEST(GdiPlusTest, StringFormatAlignsLinesInALayoutRectangleAndAboutAPoint)
{
    platform::RecordingCanvas canvas;
    Graphics g(&canvas);
    Font font(L"Arial", 20, FontStyleRegular, UnitPixel);
    SolidBrush black(Color::Black);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    // Two lines: 4 and 2 characters, 40 and 20 pixels wide.
    g.DrawString(L"AAAA\nBB", -1, &font, RectF(0, 0, 100, 50), &centred, &black);
    g.DrawString(L"AAAA", -1, &font, PointF(200, 10), &centred, &black);
    RectF box;
    EXPECT_EQ(g.MeasureString(L"AAAA\nBB", -1, &font, PointF(5, 6), &box), Ok);

    const auto texts = canvas.OfKind(Kind::Text);
    // Each line of a string is its own text record: two from the first call and one from the
    // second. MeasureString records none.
    ASSERT_EQ(texts.size(), 3u);
    // The 40 pixel line is centred in the 100 pixel rectangle: (100 - 40) / 2 = 30. The 20 pixel
    // line below starts at (100 - 20) / 2 = 40, one line spacing of 1.149 * 20 = 22.98 pixels
    // further down.
    EXPECT_EQ(texts[0].points[0], (PointD{30, 0}));
    EXPECT_NEAR(texts[1].points[0].x, 40.0, 1e-9);
    EXPECT_NEAR(texts[1].points[0].y, 1.149 * 20.0, 1e-9);
    // With only a point to align to, the line is centred about it: 200 - 40 / 2 = 180.
    EXPECT_EQ(texts[2].points[0], (PointD{180, 10}));
    // The measured box starts at the given origin, is as wide as the widest line and as high as
    // both line spacings together.
    EXPECT_FLOAT_EQ(box.X, 5.0f);
    EXPECT_FLOAT_EQ(box.Width, 40.0f);
    EXPECT_NEAR(box.Height, 2 * 1.149 * 20.0, 1e-4);
}

TEST(GdiPlusTest, PenDashesAreMultiplesOfItsWidthAndSmoothingReachesTheCanvas)
{
    platform::RecordingCanvas canvas;
    Graphics g(&canvas);
    Pen pen(Color(255, 0, 0, 0), 2.0f);
    const REAL pattern[] = {5.0f, 5.0f};
    // Setting a pattern also switches the dash style to custom. The entries count pen widths, so 5
    // with a pen 2 wide gives dashes of 10 pixels.
    ASSERT_EQ(pen.SetDashPattern(pattern, 2), Ok);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleCustom);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.DrawLine(&pen, 0, 0, 10, 0);
    // The first line is already recorded, so changing the style here must leave its dashes of 10
    // and 10 as they were.
    pen.SetDashStyle(DashStyleDot);
    g.SetSmoothingMode(SmoothingModeNone);
    Pen thin(Color::Blue, 0.5f);
    g.DrawLine(&thin, 0, 0, 10, 0);

    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen.dashes, (std::vector<double>{10.0, 10.0}));
    EXPECT_EQ(lines[0].pen.width, 2.0);
    EXPECT_TRUE(lines[0].antialias);
    // Unsmoothed lines are never thinner than a pixel.
    EXPECT_EQ(lines[1].pen.width, 1.0);
    EXPECT_FALSE(lines[1].antialias);
}

TEST(GdiPlusTest, FailedCallsReturnAndKeepTheirStatusUntilRead)
{
    platform::RecordingCanvas canvas;
    Graphics g(&canvas);
    Pen pen(Color::Red);
    const Point one[] = {Point(1, 1)};
    EXPECT_EQ(g.DrawLines(&pen, one, 1), InvalidParameter);
    // A null pen is reported as a status and nothing is drawn.
    EXPECT_EQ(g.DrawLine(nullptr, 0, 0, 1, 1), InvalidParameter);
    // A later success returns Ok itself but does not clear the failure kept from before. Reading
    // the kept status resets it, so the second GetLastStatus gives Ok.
    EXPECT_EQ(g.DrawLine(&pen, 0, 0, 1, 1), Ok);
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(g.GetLastStatus(), Ok);
    // Only the one valid line reached the canvas.
    EXPECT_EQ(canvas.Primitives().size(), 1u);
    // Dash lengths must be above zero.
    const REAL zero[] = {0.0f};
    EXPECT_EQ(pen.SetDashPattern(zero, 1), InvalidParameter);
}

TEST(GdiPlusTest, TransformsAndPageUnitsMapWorldToPixels)
{
    platform::RecordingCanvas canvas;
    Graphics g(&canvas);
    g.TranslateTransform(100, 50);
    // The transform set last is applied to the points first: (1, 1) scales to (2, -1) and then
    // moves to (102, 49), and (3, 4) goes by (6, -4) to (106, 46).
    g.ScaleTransform(2, -1);
    Pen pen(Color::Black, 1.5f);
    g.DrawLine(&pen, 1, 1, 3, 4);
    // Without the reset the inches below would also be scaled and moved. With it, one inch is 96
    // pixels, for the coordinates and for the pen width alike, so 1.5 becomes 144.
    g.ResetTransform();
    g.SetPageUnit(UnitInch);
    g.DrawLine(&pen, 1, 1, 2, 1);

    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<PointD>{{102, 49}, {106, 46}}));
    EXPECT_EQ(lines[1].points, (std::vector<PointD>{{96, 96}, {192, 96}}));
    EXPECT_EQ(lines[1].pen.width, 1.5 * 96.0);
}

TEST(GdiPlusTest, SurfaceOnADeviceContextDrawsOnItsCanvas)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    Graphics g(dc.GetSafeHdc());
    SolidBrush brush(Color::Red);
    EXPECT_EQ(g.FillEllipse(&brush, 4, 4, 6, 6), Ok);
    ASSERT_EQ(canvas.Primitives().size(), 1u);
    EXPECT_EQ(canvas.Primitives()[0].rect, (RectD{4, 4, 6, 6}));
    // A device context without a canvas still yields a handle, but the surface made on it starts
    // with a failed status. Reading that status clears it, so the next line shows that the drawing
    // call fails by itself.
    CDC detached;
    Graphics none(detached.GetSafeHdc());
    EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(none.FillEllipse(&brush, 4, 4, 6, 6), InvalidParameter);
}

TEST(GdiPlusTest, DrawingOnABitmapChangesItsPixels)
{
    Bitmap bitmap(20, 10, PixelFormat32bppARGB);
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    Color c;
    ASSERT_EQ(bitmap.GetPixel(3, 3, &c), Ok);
    EXPECT_EQ(c.GetValue(), 0u);  // new bitmaps are transparent black
    {
        Graphics g(&bitmap);
        SolidBrush white(Color::White);
        // Pixel centres lie on whole coordinates, so pixel 0 reaches from -0.5 to 0.5. Starting at
        // -0.5 with a width of 20 covers pixels 0 to 19 exactly; starting at 0 would put the edges
        // through pixel centres.
        g.FillRectangle(&white, -0.5f, -0.5f, 20.0f, 10.0f);
        SolidBrush red(Color(255, 255, 0, 0));
        g.FillRectangle(&red, 1.5f, 1.5f, 3.0f, 2.0f);  // pixels 2..4 x 2..3
        // Read while the surface is still alive.
        ASSERT_EQ(bitmap.GetPixel(2, 2, &c), Ok);
        EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
        Pen blue(Color::Blue);
        g.DrawLine(&blue, 0, 8, 19, 8);
    }
    ASSERT_EQ(bitmap.GetPixel(10, 8, &c), Ok);
    EXPECT_EQ(c.GetValue(), 0xFF0000FFu);
    // Column 5 is the first to the right of the red rectangle, so it must still be white.
    ASSERT_EQ(bitmap.GetPixel(5, 2, &c), Ok);
    EXPECT_EQ(c.GetValue(), 0xFFFFFFFFu);
    // Valid columns are 0 to 19; 20 is one past the edge.
    EXPECT_EQ(bitmap.GetPixel(20, 0, &c), InvalidParameter);
}

TEST(GdiPlusTest, BitmapsDrawPixelForPixelAndMirrored)
{
    Bitmap source(2, 1);
    source.SetPixel(0, 0, Color(255, 255, 0, 0));
    source.SetPixel(1, 0, Color(255, 0, 255, 0));
    Bitmap target(6, 2);
    {
        Graphics g(&target);
        EXPECT_EQ(g.DrawImage(&source, 0, 0), Ok);
        // A negative width mirrors the picture: the rectangle runs from x = 6 back to 4, so source
        // column 0 lands on pixel 5 and column 1 on pixel 4.
        EXPECT_EQ(g.DrawImage(&source, Rect(6, 1, -2, 1)), Ok);
    }
    Color c;
    target.GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
    target.GetPixel(1, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFF00FF00u);
    target.GetPixel(5, 1, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
    target.GetPixel(4, 1, &c);
    EXPECT_EQ(c.GetValue(), 0xFF00FF00u);
}

TEST(GdiPlusTest, BitmapsSaveThroughTheEncoderOfTheirMimeTypeAndLoadBack)
{
    UINT count = 0, size = 0;
    // The first call gives the count and byte size that the second call needs to fill the list.
    // The encoder is then picked by its MIME type and passed to Save by its class id.
    ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
    std::vector<ImageCodecInfo> encoders(count);
    ASSERT_EQ(GetImageEncoders(count, size, encoders.data()), Ok);
    const ImageCodecInfo* png = nullptr;
    for (const ImageCodecInfo& e : encoders)
        if (std::wstring(e.MimeType) == L"image/png")
            png = &e;
    ASSERT_NE(png, nullptr);

    testsupport::ScratchFolder folder;
    Bitmap bitmap(3, 2);
    // A partly transparent pixel in the last corner shows that alpha, colour and position all
    // survive the file.
    bitmap.SetPixel(2, 1, Color(100, 1, 2, 3));
    const std::string path = folder / "logo.png";
    // This widens byte by byte, which holds for paths in plain ASCII.
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(bitmap.Save(wide.c_str(), &png->Clsid), Ok);

    Bitmap loaded(wide.c_str());
    ASSERT_EQ(loaded.GetLastStatus(), Ok);
    EXPECT_EQ(loaded.GetWidth(), 3u);
    Color c;
    loaded.GetPixel(2, 1, &c);
    EXPECT_EQ(c.GetValue(), Color(100, 1, 2, 3).GetValue());

    // The constructor reports failure through the status: a file that does not exist and one whose
    // content is no picture give different codes, and a failed bitmap has width 0.
    Bitmap missing((folder / "missing.png").c_str());
    EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
    EXPECT_EQ(missing.GetWidth(), 0u);
    folder.WriteBytes("junk.png", "junk");
    Bitmap junk((folder / "junk.png").c_str());
    EXPECT_EQ(junk.GetLastStatus(), UnknownImageFormat);
    // Saving with a class id that belongs to no encoder is refused.
    const CLSID unknown{1, 2, 3, {4}};
    EXPECT_EQ(bitmap.Save(wide.c_str(), &unknown), UnknownImageFormat);
}

TEST(GdiPlusTest, ColoursConvertToAndFromDeviceContextValues)
{
    Color c;
    // A COLORREF has no alpha, so the colour becomes opaque: 10, 20, 30 read as 0A, 14, 1E behind
    // FF. The way back drops the alpha of 5.
    c.SetFromCOLORREF(RGB(10, 20, 30));
    EXPECT_EQ(c.GetValue(), 0xFF0A141Eu);
    EXPECT_EQ(Color(5, 10, 20, 30).ToCOLORREF(), RGB(10, 20, 30));
    EXPECT_EQ(Color(1, 2, 3).GetA(), 255);
}

} // namespace
