// Printer devices: a device context over one canvas per page, of a fixed page size
// in device pixels and a resolution. The recording device keeps every page's drawing
// for tests; the PDF device prints the pages into a PDF file through Cairo.
#pragma once

#include "platform/Dc.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class CairoCanvas;
class CairoPdfDocument;
class RecordingCanvas;

// Between StartPage and EndPage drawing goes to the page's canvas; outside a page a
// blank canvas of the page's size answers the device queries (HORZRES, VERTRES,
// LOGPIXELSX/Y, text extents), so a caller may measure before its first page. The
// results follow the printer calls: above 0 on success, SP_ERROR (-1) otherwise.
class PageDevice : public CDC {
public:
    PageDevice(int widthPixels, int heightPixels, int dpi);
    ~PageDevice() override;

    int StartDoc(const char* documentName);
    int StartPage();
    int EndPage();
    int EndDoc();
    // Drops the pages printed so far; nothing is written.
    int AbortDoc();

    int GetPageWidth() const { return m_width; }
    int GetPageHeight() const { return m_height; }
    int GetDpi() const { return m_dpi; }
    // Pages ended since StartDoc.
    int GetPageCount() const { return m_pages; }
    bool InPage() const { return m_inPage; }
    const std::string& GetDocumentName() const { return m_documentName; }

protected:
    // A blank page canvas of the device's size and resolution.
    virtual std::unique_ptr<Canvas> NewPage() = 0;
    // Takes an ended page; false when it cannot be kept.
    virtual bool KeepPage(std::unique_ptr<Canvas> page) = 0;
    virtual void ForgetPages() = 0;
    // The document is complete; false when it cannot be delivered.
    virtual bool Deliver() = 0;

private:
    void Blank();

    int m_width;
    int m_height;
    int m_dpi;
    int m_pages = 0;
    bool m_inDoc = false;
    bool m_inPage = false;
    std::string m_documentName;
    std::unique_ptr<Canvas> m_canvas;
};

constexpr int SP_ERROR = -1;

// Keeps each page's primitives.
class RecordingPageDevice : public PageDevice {
public:
    RecordingPageDevice(int widthPixels, int heightPixels, int dpi);
    ~RecordingPageDevice() override;

    // The ended pages of the last document, in order.
    const std::vector<std::unique_ptr<RecordingCanvas>>& Pages() const { return m_done; }
    bool Delivered() const { return m_delivered; }

protected:
    std::unique_ptr<Canvas> NewPage() override;
    bool KeepPage(std::unique_ptr<Canvas> page) override;
    void ForgetPages() override;
    bool Deliver() override;

private:
    std::vector<std::unique_ptr<RecordingCanvas>> m_done;
    bool m_delivered = false;
};

// Prints into a PDF file: each page drawn as vectors and text on a PDF page of the
// same physical size, device pixels scaled to points, and on a white raster page at
// the device's resolution for LastPage. The file is written whole at EndDoc, never in
// part over an existing one; a failure makes EndDoc give SP_ERROR with the reason in
// Error.
class PdfPageDevice : public PageDevice {
public:
    PdfPageDevice(const std::string& path, int widthPixels, int heightPixels, int dpi);
    ~PdfPageDevice() override;

    const std::string& Error() const { return m_error; }
    // The pixels of the last page ended, for callers that keep a picture of it too.
    const CairoCanvas* LastPage() const { return m_last.get(); }

protected:
    std::unique_ptr<Canvas> NewPage() override;
    bool KeepPage(std::unique_ptr<Canvas> page) override;
    void ForgetPages() override;
    bool Deliver() override;

private:
    std::string m_path;
    std::string m_error;
    std::unique_ptr<CairoPdfDocument> m_document;
    std::unique_ptr<CairoCanvas> m_last;
};

} // namespace platform
