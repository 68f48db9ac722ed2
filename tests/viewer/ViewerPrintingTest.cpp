// Printing the view: its picture fitted into one page with a margin, proportions kept.
#include "viewer/core/ViewerPrinting.h"

#include "platform/PageDevice.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

const platform::RecordingCanvas::Primitive* PrintedImage(const platform::RecordingPageDevice& device)
{
    if (device.Pages().size() != 1)
        return nullptr;
    for (const auto& p : device.Pages()[0]->Primitives())
        if (p.kind == platform::RecordingCanvas::Kind::Image)
            return &p;
    return nullptr;
}

} // namespace

TEST(ViewerPrintingTest, ThePictureFillsOnePageAcrossOrDownWithinTheMargin)
{
    using namespace viewerprinting;
    const struct {
        int width, height;
        double x, y, w, h;
    } cases[] = {
        // Wide: the page's width less the margins, centred.
        {800, 400, kMargin, kMargin, kPageWidth - 2.0 * kMargin, (kPageWidth - 2.0 * kMargin) / 2.0},
        // Tall beyond the page's proportions: its height, centred across.
        {100, 400, kMargin + (kPageWidth - 2.0 * kMargin - (kPageHeight - 2.0 * kMargin) / 4.0) / 2.0, kMargin,
         (kPageHeight - 2.0 * kMargin) / 4.0, kPageHeight - 2.0 * kMargin},
    };
    for (const auto& c : cases) {
        platform::RecordingPageDevice device(kPageWidth, kPageHeight, kPageDpi);
        ASSERT_TRUE(PrintPicture(device, platform::RgbaImage(c.width, c.height), "view"));
        EXPECT_TRUE(device.Delivered());
        const auto* image = PrintedImage(device);
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(image->rect.x, c.x, 1e-9);
        EXPECT_NEAR(image->rect.y, c.y, 1e-9);
        EXPECT_NEAR(image->rect.width, c.w, 1e-9);
        EXPECT_NEAR(image->rect.height, c.h, 1e-9);
    }
    // Nothing to print: no document at all.
    platform::RecordingPageDevice device(kPageWidth, kPageHeight, kPageDpi);
    EXPECT_FALSE(PrintPicture(device, platform::RgbaImage(), "view"));
    EXPECT_FALSE(device.Delivered());
}
