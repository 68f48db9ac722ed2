// Printer devices over page canvases, recorded or printed into a PDF file.
#include "platform/PageDevice.h"

#include "platform/CairoCanvas.h"
#include "platform/ImageFile.h"
#include "platform/RecordingCanvas.h"

#include <stdexcept>

namespace platform {

// A width or height below 1 becomes 1 pixel and a resolution below 1 becomes 96, so later
// divisions by the dpi are defined. No canvas is attached yet; StartDoc does that through Blank.
PageDevice::PageDevice(int widthPixels, int heightPixels, int dpi)
    : m_width(widthPixels > 0 ? widthPixels : 1), m_height(heightPixels > 0 ? heightPixels : 1),
      m_dpi(dpi > 0 ? dpi : 96)
{
}

PageDevice::~PageDevice() = default;

// A canvas already in m_canvas is used again, so a caller that needs an empty one resets it first,
// as EndPage and AbortDoc do.
void PageDevice::Blank()
{
    if (!m_canvas) {
        m_canvas = std::make_unique<RecordingCanvas>(m_width, m_height);
        m_canvas->SetDpi(m_dpi);
    }
    Attach(m_canvas.get());
}

int PageDevice::StartDoc(const char* documentName)
{
    if (m_inDoc)
        return SP_ERROR;
    // The last document's pages are held until this point, so they can still be looked at after
    // EndDoc.
    ForgetPages();
    m_documentName = documentName != nullptr ? documentName : "";
    m_pages = 0;
    m_inDoc = true;
    Blank();
    return 1;
}

int PageDevice::StartPage()
{
    if (!m_inDoc || m_inPage)
        return SP_ERROR;
    // The page stays in a local until it is known to exist: on an exception or a null result the
    // blank canvas remains attached and no page is open.
    std::unique_ptr<Canvas> page;
    try {
        page = NewPage();
    } catch (const std::exception&) {
        return SP_ERROR;
    }
    if (!page)
        return SP_ERROR;
    page->SetDpi(m_dpi);
    m_canvas = std::move(page);
    Attach(m_canvas.get());
    m_inPage = true;
    return 1;
}

int PageDevice::EndPage()
{
    if (!m_inPage)
        return SP_ERROR;
    m_inPage = false;
    // Detached before the canvas is handed over, because KeepPage may destroy it while the device
    // context still points at it.
    Attach(nullptr);
    const bool kept = KeepPage(std::move(m_canvas));
    m_canvas.reset();
    Blank();
    if (!kept)
        return SP_ERROR;
    ++m_pages;
    return 1;
}

int PageDevice::EndDoc()
{
    if (!m_inDoc)
        return SP_ERROR;
    // A page left open is ended here first; if it cannot be kept, the whole document is dropped
    // and nothing is delivered.
    if (m_inPage && EndPage() < 0) {
        AbortDoc();
        return SP_ERROR;
    }
    // Cleared before Deliver, so that a failed delivery still leaves the device ready for another
    // StartDoc.
    m_inDoc = false;
    return Deliver() ? 1 : SP_ERROR;
}

int PageDevice::AbortDoc()
{
    m_inDoc = false;
    m_inPage = false;
    m_canvas.reset();
    Blank();
    ForgetPages();
    return 1;
}

RecordingPageDevice::RecordingPageDevice(int widthPixels, int heightPixels, int dpi)
    : PageDevice(widthPixels, heightPixels, dpi)
{
}

RecordingPageDevice::~RecordingPageDevice() = default;

std::unique_ptr<Canvas> RecordingPageDevice::NewPage()
{
    m_delivered = false;
    return std::make_unique<RecordingCanvas>(GetPageWidth(), GetPageHeight());
}

bool RecordingPageDevice::KeepPage(std::unique_ptr<Canvas> page)
{
    // The cast relies on NewPage above making nothing but RecordingCanvas pages.
    m_done.emplace_back(static_cast<RecordingCanvas*>(page.release()));
    return true;
}

void RecordingPageDevice::ForgetPages()
{
    m_done.clear();
    m_delivered = false;
}

bool RecordingPageDevice::Deliver()
{
    m_delivered = true;
    return true;
}

PdfPageDevice::PdfPageDevice(const std::string& path, int widthPixels, int heightPixels, int dpi)
    : PageDevice(widthPixels, heightPixels, dpi), m_path(path)
{
}

PdfPageDevice::~PdfPageDevice() = default;

std::unique_ptr<Canvas> PdfPageDevice::NewPage()
{
    if (!m_document) {
        // A point is 1/72 inch: 4960 pixels at 600 dpi give 4960 * 72 / 600 = 595.2 points. The
        // first page creates the document, so one without pages reaches Deliver as null.
        const double pointsPerPixel = 72.0 / GetDpi();
        m_document = std::make_unique<CairoPdfDocument>(GetPageWidth() * pointsPerPixel,
                                                        GetPageHeight() * pointsPerPixel);
    }
    return m_document->NewPage(GetPageWidth(), GetPageHeight());
}

bool PdfPageDevice::KeepPage(std::unique_ptr<Canvas> page)
{
    auto& printed = static_cast<CairoPdfPage&>(*page);
    const bool added = m_document && m_document->AddPage(printed);
    // The picture is taken even when the page was not added, so LastPage follows the page just
    // ended in both cases.
    m_last = printed.TakePicture();
    if (!added) {
        m_error = "The page could not be added to the PDF document";
        return false;
    }
    return true;
}

void PdfPageDevice::ForgetPages()
{
    m_document.reset();
    m_last.reset();
}

bool PdfPageDevice::Deliver()
{
    if (!m_document) {
        m_error = "The document has no page";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    const bool made = m_document->Finish(bytes, &m_error);
    // The document is used up whether or not Finish succeeded, and the file is written only if it
    // did. m_last is left alone, so LastPage still answers after EndDoc.
    m_document.reset();
    return made && WriteFileAtomically(m_path.c_str(), bytes, &m_error);
}

} // namespace platform
