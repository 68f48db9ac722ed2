// The raster canvas: fill rules, exact pixel coverage and a reference picture; and the
// PDF page that draws the same as a picture of it.
#include "platform/CairoCanvas.h"
#include "platform/ImageFile.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using platform::CairoCanvas;
using platform::FillRule;
using platform::PointD;
using platform::RectD;
using platform::Rgba;

// Draws on small canvases and reads the pixels back to pin down which ones a shape covers. Pixel
// centres lie on whole coordinates, so a pixel spans half a unit each way and a box with edges on
// halves covers whole pixels. The PDF test sends one list of calls to a raster canvas and to a
// page, and the page's picture must match byte for byte. The last test compares a drawing with a
// stored picture and tolerates small differences.
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

std::string DataPath(const std::string& name) { return testsupport::GoldenPath("platform/" + name); }

// A five-pointed star drawn in one stroke: its centre is wound twice.
std::vector<PointD> Star(double cx, double cy, double r)
{
    std::vector<PointD> pts;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top, since y grows downward, and steps 144 degrees, which skips one tip
        // each time so that the edges cross. With centre 25, 25 and radius 20 the first point is
        // 25, 5. The edge back to it is left to the canvas.
        const double a = -3.14159265358979323846 / 2.0 + i * 4.0 * 3.14159265358979323846 / 5.0;
        pts.push_back(PointD{cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

TEST(CairoCanvasTest, WindingFillsTheStarsCentreAndAlternateLeavesItEmpty)
{
    CairoCanvas canvas(100, 50, kWhite);
    canvas.FillPolygon(Star(25, 25, 20), FillRule::Alternate, {kBlue});
    canvas.FillPolygon(Star(75, 25, 20), FillRule::Winding, {kBlue});
    // Both star centres are wound twice: an even count is outside for Alternate, a non-zero one
    // inside for Winding. The tips checked below are wound once, so both rules fill them.
    EXPECT_EQ(canvas.GetPixel(25, 26), kWhite);
    EXPECT_EQ(canvas.GetPixel(75, 26), kBlue);
    // A point of the star is filled either way.
    EXPECT_EQ(canvas.GetPixel(25, 10), kBlue);
    EXPECT_EQ(canvas.GetPixel(75, 10), kBlue);
}

TEST(CairoCanvasTest, UnsmoothedShapesCoverWholePixelsAtTheirCentres)
{
    CairoCanvas canvas(20, 20, kWhite);
    // Pixels 2..5 x 3..4: the box's edges are pixel edges.
    canvas.FillRectangle(RectD{1.5, 2.5, 4, 2}, {kRed});
    // A one-pixel line between pixel centres lies on row 10 only.
    const PointD line[2] = {{2, 10}, {12, 10}};
    // Width 1 about y = 10 spans 9.5 to 10.5, which is exactly row 10.
    canvas.StrokePolyline(line, false, {kBlack, 1.0, {}});
    canvas.SetPixel(15, 15, kBlue);
    canvas.SetPixel(-1, 3, kBlue);  // outside: ignored

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 4;
            EXPECT_EQ(canvas.GetPixel(x, y), inside ? kRed : kWhite) << x << "," << y;
        }
    // The line ends at the centres of pixels 2 and 12, so those two are left out of the check.
    for (int x = 3; x <= 11; ++x) {
        EXPECT_EQ(canvas.GetPixel(x, 10), kBlack) << x;
        EXPECT_EQ(canvas.GetPixel(x, 9), kWhite) << x;
        EXPECT_EQ(canvas.GetPixel(x, 11), kWhite) << x;
    }
    EXPECT_EQ(canvas.GetPixel(15, 15), kBlue);
}

TEST(CairoCanvasTest, ClipLimitsDrawingAndPixels)
{
    CairoCanvas canvas(20, 20, kWhite);
    canvas.SetClip(RectD{4.5, 4.5, 5, 5});  // pixels 5..9
    // The fill spans pixels 0 to 19 both ways, so the clip alone decides where red remains.
    canvas.FillRectangle(RectD{-0.5, -0.5, 20, 20}, {kRed});
    canvas.SetPixel(2, 2, kBlue);
    canvas.SetPixel(6, 6, kBlue);
    canvas.ResetClip();
    EXPECT_EQ(canvas.GetPixel(4, 7), kWhite);
    EXPECT_EQ(canvas.GetPixel(5, 5), kRed);
    EXPECT_EQ(canvas.GetPixel(9, 9), kRed);
    EXPECT_EQ(canvas.GetPixel(10, 9), kWhite);
    EXPECT_EQ(canvas.GetPixel(2, 2), kWhite);
    EXPECT_EQ(canvas.GetPixel(6, 6), kBlue);
}

TEST(CairoCanvasTest, ImagesLandPixelForPixelAndMirrorWithANegativeWidth)
{
    platform::RgbaImage image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            std::uint8_t* p = image.At(x, y);
            // Red follows the column and green the row, so a misplaced pixel shows a different
            // colour.
            p[0] = static_cast<std::uint8_t>(80 * x);
            p[1] = static_cast<std::uint8_t>(100 * y);
            p[2] = 7;
            p[3] = 255;
        }
    CairoCanvas canvas(10, 10, kWhite);
    canvas.DrawImage(image, RectD{1.5, 0.5, 3, 2});    // pixels 2..4, rows 1..2
    // A negative width runs left from 9.5 to 6.5, so image column 0 lands on pixel 9 and column 2
    // on pixel 7; hence 9 - x below.
    canvas.DrawImage(image, RectD{9.5, 4.5, -3, 2});   // mirrored onto pixels 7..9
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const std::uint8_t* p = image.At(x, y);
            const Rgba expected{p[0], p[1], p[2], 255};
            EXPECT_EQ(canvas.GetPixel(2 + x, 1 + y), expected);
            EXPECT_EQ(canvas.GetPixel(9 - x, 5 + y), expected);
        }
    EXPECT_EQ(canvas.GetPixel(5, 1), kWhite);
    EXPECT_EQ(canvas.GetPixel(6, 5), kWhite);
}

TEST(CairoCanvasTest, TranslucentPixelsReadBackWithTheirStraightColour)
{
    CairoCanvas canvas(4, 4);
    EXPECT_EQ(canvas.GetPixel(0, 0), (Rgba{0, 0, 0, 0}));
    canvas.SetPixel(1, 1, Rgba{200, 100, 50, 128});
    const Rgba p = canvas.GetPixel(1, 1);
    EXPECT_EQ(p.a, 128);
    // Cairo stores colour multiplied by alpha: 200 * 128 / 255 is kept as 100 and comes back as
    // 199, hence the tolerance of 1.
    EXPECT_NEAR(p.r, 200, 1);
    EXPECT_NEAR(p.g, 100, 1);
    EXPECT_NEAR(p.b, 50, 1);
}

TEST(CairoCanvasTest, TextInksInsideItsMeasuredCell)
{
    CairoCanvas canvas(120, 40, kWhite);
    const platform::FontSpec font{"Arial", 16.0};
    const platform::TextExtent e = canvas.MeasureText("Sail 12", font);
    EXPECT_GT(e.width, 30.0);
    EXPECT_GT(e.ascent, 8.0);
    EXPECT_GE(e.lineSpacing, e.Height() - 1e-9);
    canvas.DrawText(PointD{10, 10}, "Sail 12", font, kBlack);
    int inked = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (canvas.GetPixel(x, y).r < 128) {
                // The point given to DrawText is the top left of the text cell, not the baseline;
                // one pixel of slack is allowed around the cell.
                const bool in = x >= 9 && x <= 11 + e.width && y >= 9 && y <= 11 + e.Height();
                (in ? inked : outside) += 1;
            }
    // Without this minimum, a canvas that drew no text would pass the next check.
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);
}

// A PDF page's picture is what the raster canvas draws of the same calls, so that a
// caller's picture of a printed page keeps its pixels. The page may outlive its
// document and then draws on nothing.
TEST(CairoCanvasTest, APdfPagesPictureIsTheRasterOfTheSameDrawing)
{
    platform::RgbaImage image(3, 2);
    // Alpha stays 255 and the other bytes wrap at 256: index 8 gives 296, stored as 40.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 37 * i);
    const auto draw = [&](platform::Canvas& canvas) {
        canvas.Clear(Rgba{250, 250, 240, 255});
        canvas.StrokePolyline(Star(30, 25, 20), true, {kBlack, 2.0, {4.0, 2.0}});
        canvas.SetAntialias(true);
        canvas.FillEllipse(RectD{50, 5, 30, 20}, {kRed});
        canvas.SetClip(RectD{60.5, 20.5, 30, 20});
        canvas.FillPolygon(Star(75, 30, 15), FillRule::Winding, {kBlue});
        // The clip leaves columns 61 to 90 and rows 21 to 40, so this pixel lies inside it and the
        // next one outside.
        canvas.SetPixel(62, 22, kBlack);
        canvas.SetPixel(10, 10, kBlack);
        canvas.ResetClip();
        canvas.DrawImage(image, RectD{4.5, 40.5, 6, 4});
        canvas.DrawText(PointD{12, 2}, "Luff", platform::FontSpec{"Arial", 12.0}, kBlack);
    };
    CairoCanvas raster(100, 50, kWhite);
    draw(raster);
    auto document = std::make_unique<platform::CairoPdfDocument>(72.0, 36.0);
    std::unique_ptr<platform::CairoPdfPage> page = document->NewPage(100, 50);
    ASSERT_NE(page, nullptr);
    draw(*page);
    EXPECT_EQ(page->MeasureText("Luff", platform::FontSpec{"Arial", 12.0}).width,
              raster.MeasureText("Luff", platform::FontSpec{"Arial", 12.0}).width);
    ASSERT_TRUE(document->AddPage(*page));
    // The picture is taken after the page was added to the document, so adding it must not use up
    // the drawing.
    const std::unique_ptr<CairoCanvas> picture = page->TakePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->ToImage().pixels, raster.ToImage().pixels);

    std::unique_ptr<platform::CairoPdfPage> orphan = document->NewPage(100, 50);
    document.reset();
    // Nothing is compared here: drawing on the page and destroying it only have to finish once the
    // document is gone.
    draw(*orphan);
    orphan.reset();
}

// Everything but text (whose glyphs depend on the installed fonts) in one
// picture, compared with the stored one. QUORR_UPDATE_GOLDEN=1 writes it anew.
TEST(CairoCanvasTest, DrawsTheReferencePicture)
{
    CairoCanvas canvas(96, 64, kWhite);
    canvas.FillRectangle(RectD{3.5, 3.5, 30, 20}, {Rgba{255, 220, 120, 255}});
    // The outline runs through pixel centres, on columns 4 and 32 and rows 4 and 22, and leaves a
    // strip of the fill showing at column 33 and row 23.
    canvas.StrokeRectangle(RectD{4, 4, 28, 18}, {kBlack, 1.0, {}});
    canvas.FillPolygon(Star(60, 20, 16), FillRule::Winding, {Rgba{40, 120, 200, 255}});
    const PointD zigzag[] = {{4, 40}, {20, 56}, {36, 40}, {52, 56}, {68, 40}, {90, 56}};
    canvas.StrokePolyline(zigzag, false, {kRed, 1.0, {6.0, 3.0}});
    canvas.SetAntialias(true);
    canvas.FillEllipse(RectD{70, 36, 20, 20}, {Rgba{0, 160, 0, 160}});
    canvas.StrokeEllipse(RectD{70, 36, 20, 20}, {kBlack, 2.0, {}});
    canvas.SetAntialias(false);
    for (int i = 0; i < 10; ++i)
        canvas.SetPixel(40 + i, 30, kBlue);

    const platform::RgbaImage picture = canvas.ToImage();
    const std::string golden = DataPath("canvas_reference.png");
    // Only the presence of the variable counts, so a value of 0 also rewrites the file. The skip
    // ends the test, as comparing the picture with itself would prove nothing.
    if (std::getenv("QUORR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SaveImageFile(golden.c_str(), picture));
        GTEST_SKIP() << "wrote " << golden;
    }
    platform::RgbaImage expected;
    std::string error;
    ASSERT_TRUE(platform::LoadImageFile(golden.c_str(), expected, &error)) << error;
    // The loop below indexes both pictures by the size of the new one, so unequal sizes must stop
    // the test first.
    ASSERT_EQ(expected.width, picture.width);
    ASSERT_EQ(expected.height, picture.height);
    // Smoothed edges may differ slightly between Cairo versions; shapes may not.
    int differing = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(picture.pixels[i + c]) - int(expected.pixels[i + c])));
        // A pixel is judged by its worst channel: a difference of 24 passes, 25 does not. Up to 20
        // of the 6144 pixels may differ.
        if (worst > 24)
            ++differing;
    }
    EXPECT_LE(differing, 20) << "of " << picture.pixels.size() / 4 << " pixels";
}

} // namespace
