// The raster canvas: draws into a 32-bit picture in memory for exported images,
// bitmaps and the pictures that tests compare; and the PDF document whose pages take
// the same drawing as vectors and text, for printed sheets.
#pragma once

#include "platform/Canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class CairoCanvas : public Canvas {
public:
    // A canvas of the size, filled with the background (transparent by default).
    // Sizes below 1 count as 1. Throws std::runtime_error when the layer was built
    // without its raster library (see Available).
    CairoCanvas(int width, int height, Rgba background = Rgba{0, 0, 0, 0});
    // A canvas that starts with the picture's pixels.
    explicit CairoCanvas(const RgbaImage& initial);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    static bool Available();

    int GetWidth() const override;
    int GetHeight() const override;

    void Clear(Rgba colour) override;
    void StrokePolyline(std::span<const PointD> points, bool closed, const StrokeStyle& pen) override;
    void FillPolygon(std::span<const PointD> points, FillRule rule, const FillStyle& brush) override;
    void StrokeRectangle(const RectD& r, const StrokeStyle& pen) override;
    void FillRectangle(const RectD& r, const FillStyle& brush) override;
    void StrokeEllipse(const RectD& r, const StrokeStyle& pen) override;
    void FillEllipse(const RectD& r, const FillStyle& brush) override;
    void DrawText(PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour) override;
    TextExtent MeasureText(std::string_view utf8, const FontSpec& font) override;
    void SetPixel(int x, int y, Rgba colour) override;
    void DrawImage(const RgbaImage& image, const RectD& dest) override;
    void Flush() override;

    // The pixels drawn so far.
    RgbaImage ToImage();
    // Transparent black outside the canvas.
    Rgba GetPixel(int x, int y);
    // The picture as a PNG file, written as ImageFile writes (never half a file).
    bool SavePng(const char* path, std::string* error = nullptr);

private:
    friend class CairoPdfDocument;
    friend class CairoPdfPage;
    struct Impl;
    std::unique_ptr<Impl> m;
};

// One page of a CairoPdfDocument, in device pixels stretched over the whole page:
// what is drawn reaches the page as vectors and text (its fonts embedded as subsets,
// a drawn picture as a picture), and a raster picture of the page too, white where
// nothing is drawn, for callers that keep a picture of what they printed. Texts are
// measured as the picture measures them.
class CairoPdfPage : public Canvas {
public:
    ~CairoPdfPage() override;
    CairoPdfPage(const CairoPdfPage&) = delete;
    CairoPdfPage& operator=(const CairoPdfPage&) = delete;

    int GetWidth() const override;
    int GetHeight() const override;

    // On the page, white paper shows through what is not opaque.
    void Clear(Rgba colour) override;
    void StrokePolyline(std::span<const PointD> points, bool closed, const StrokeStyle& pen) override;
    void FillPolygon(std::span<const PointD> points, FillRule rule, const FillStyle& brush) override;
    void StrokeRectangle(const RectD& r, const StrokeStyle& pen) override;
    void FillRectangle(const RectD& r, const FillStyle& brush) override;
    void StrokeEllipse(const RectD& r, const StrokeStyle& pen) override;
    void FillEllipse(const RectD& r, const FillStyle& brush) override;
    void DrawText(PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour) override;
    TextExtent MeasureText(std::string_view utf8, const FontSpec& font) override;
    // On the page a square of one device pixel.
    void SetPixel(int x, int y, Rgba colour) override;
    void DrawImage(const RgbaImage& image, const RectD& dest) override;
    void Flush() override;

    // The picture drawn so far; null once taken.
    CairoCanvas* Picture();
    // Hands the picture over; the page draws on without one.
    std::unique_ptr<CairoCanvas> TakePicture();

private:
    friend class CairoPdfDocument;
    CairoPdfPage();
    struct Impl;
    std::unique_ptr<Impl> m;
};

// A PDF document built page by page in memory, each page drawn as vectors and text at
// the page's size in points. Throws std::runtime_error as CairoCanvas does without
// the raster library.
class CairoPdfDocument {
public:
    CairoPdfDocument(double widthPoints, double heightPoints);
    ~CairoPdfDocument();
    CairoPdfDocument(const CairoPdfDocument&) = delete;
    CairoPdfDocument& operator=(const CairoPdfDocument&) = delete;

    // A canvas over the next page, of the size in device pixels; one page is drawn at a
    // time, and AddPage ends it. Null once the document is finished. The page may
    // outlive the document; it then draws on nothing.
    std::unique_ptr<CairoPdfPage> NewPage(int widthPixels, int heightPixels);
    // Ends the page, drawn as it is, as the document's next page; false when it is not
    // this document's page or could not be drawn.
    bool AddPage(CairoPdfPage& page);
    int PageCount() const;
    // Closes the document and gives its bytes; false, with the reason, when it could
    // not be made. No page can be added afterwards.
    bool Finish(std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace platform
