// Printing the viewer's 3D view: the picture the view exports at its own size, fitted
// into one page of a page device (a PDF file on this platform) with a margin, its
// proportions kept. Print preview has nothing to show beyond that page.
#pragma once

#include "platform/RgbaImage.h"

#include <string>

class QV3DSGView;
namespace platform {
class PageDevice;
}

namespace viewerprinting {

// An A4 page at 150 dots per inch.
constexpr int kPageWidth = 1240;
constexpr int kPageHeight = 1754;
constexpr int kPageDpi = 150;
// Half an inch each side.
constexpr int kMargin = kPageDpi / 2;

// The document of one page with the picture; false (nothing delivered) for an empty
// picture or when the device fails.
bool PrintPicture(platform::PageDevice& device, const platform::RgbaImage& picture, const char* documentName);
// The view's picture at scale 1 printed into a PDF file; false when the view could
// not render it or the file could not be written.
bool PrintView(QV3DSGView& view, const std::string& pdfPath);

} // namespace viewerprinting
