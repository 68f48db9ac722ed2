// One page of the view's picture.
#include "viewer/core/ViewerPrinting.h"

#include "platform/Folders.h"
#include "platform/ImageFile.h"
#include "platform/PageDevice.h"
#include "viewer/core/QV3DSGView.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace viewerprinting {

// Checks the picture and the page area before StartDoc, so an empty picture or a page no larger
// than its margins starts no document. After StartDoc has succeeded, a page that fails to start or
// end aborts the document.
bool PrintPicture(platform::PageDevice& device, const platform::RgbaImage& picture, const char* documentName)
{
    if (picture.width <= 0 || picture.height <= 0)
        return false;
    const double areaWidth = device.GetPageWidth() - 2.0 * kMargin;
    const double areaHeight = device.GetPageHeight() - 2.0 * kMargin;
    if (areaWidth <= 0.0 || areaHeight <= 0.0)
        return false;
    // The smaller ratio lets both sides fit. On the A4 page the area is 1240 - 150 = 1090 by 1754
    // - 150 = 1604, so a 1000 x 700 picture gets min(1.09, 2.29) = 1.09 and prints 1090 x 763. A
    // picture smaller than the area is enlarged the same way.
    const double scale = std::min(areaWidth / picture.width, areaHeight / picture.height);
    const double width = picture.width * scale;
    const double height = picture.height * scale;
    // Centred across, at the top of the page.
    const platform::RectD place{kMargin + (areaWidth - width) / 2.0, static_cast<double>(kMargin), width, height};
    if (device.StartDoc(documentName) <= 0)
        return false;
    if (device.StartPage() <= 0) {
        device.AbortDoc();
        return false;
    }
    device.GetCanvas()->DrawImage(picture, place);
    if (device.EndPage() <= 0) {
        device.AbortDoc();
        return false;
    }
    return device.EndDoc() > 0;
}

bool PrintView(QV3DSGView& view, const std::string& pdfPath)
{
    // The process id and this counter keep the temporary names of parallel runs and repeated calls
    // apart.
    static std::atomic<int> counter{0};
    const std::filesystem::path picturePath =
        std::filesystem::path(platform::TempFolder().GetString()) /
        ("sailglance-print-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".png");
    if (!view.ExportImage(picturePath.c_str(), 1.0))
        return false;
    platform::RgbaImage picture;
    const bool loaded = platform::LoadImageFile(picturePath.c_str(), picture);
    std::error_code ignored;
    // Removed before loaded is tested, so a picture that cannot be read leaves no file behind
    // either.
    std::filesystem::remove(picturePath, ignored);
    if (!loaded)
        return false;
    platform::PdfPageDevice device(pdfPath, kPageWidth, kPageHeight, kPageDpi);
    return PrintPicture(device, picture, std::filesystem::path(pdfPath).filename().c_str());
}

} // namespace viewerprinting
