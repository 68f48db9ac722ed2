// The raster canvas on Cairo: an ARGB32 image surface in memory.
#include "platform/CairoCanvas.h"

#include "platform/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#ifdef QUORR_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>
#endif

namespace platform {

#ifdef QUORR_HAVE_CAIRO

namespace {

// Cairo's pixel edges lie on integers, ours on halves: one shift for everything.
constexpr double kPixelCentre = 0.5;

std::uint32_t Premultiplied(Rgba c)
{
    auto mul = [a = c.a](std::uint8_t v) { return static_cast<std::uint32_t>((v * a + 127) / 255); };
    return (static_cast<std::uint32_t>(c.a) << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
}

std::uint8_t Unpremultiply(std::uint32_t v, std::uint32_t a)
{
    if (a == 0)
        return 0;
    const std::uint32_t c = (v * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(c > 255 ? 255 : c);
}

void SetSource(cairo_t* cr, Rgba c)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void CopyIn(cairo_surface_t* surface, const RgbaImage& image)
{
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = std::min(image.width, cairo_image_surface_get_width(surface));
    const int h = std::min(image.height, cairo_image_surface_get_height(surface));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = image.At(x, y);
            row[x] = Premultiplied(Rgba{p[0], p[1], p[2], p[3]});
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace

struct CairoCanvas::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 1;
    int height = 1;

    Impl(int w, int h)
        : width(w > 0 ? w : 1), height(h > 0 ? h : 1)
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            throw std::runtime_error("Cannot create a picture of that size");
        }
        cr = cairo_create(surface);
        cairo_translate(cr, kPixelCentre, kPixelCentre);
        // Text measures the same on every machine: no hinting of outlines or advances.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    }
    ~Impl()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }

    // Every primitive runs between Begin and End: its clip and smoothing only.
    void Begin(const Canvas& canvas)
    {
        cairo_save(cr);
        cairo_set_antialias(cr, canvas.GetAntialias() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        if (const auto& clip = canvas.GetClip()) {
            cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
            cairo_clip(cr);
        }
    }
    void End() { cairo_restore(cr); }

    void ApplyPen(const StrokeStyle& pen)
    {
        SetSource(cr, pen.colour);
        cairo_set_line_width(cr, pen.width > 0.0 ? pen.width : 1.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        if (pen.dashes.empty())
            cairo_set_dash(cr, nullptr, 0, 0.0);
        else
            cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0.0);
    }

    void EllipsePath(const RectD& r)
    {
        if (r.width == 0.0 || r.height == 0.0)
            return;
        cairo_save(cr);
        cairo_translate(cr, r.x + r.width / 2.0, r.y + r.height / 2.0);
        cairo_scale(cr, std::fabs(r.width) / 2.0, std::fabs(r.height) / 2.0);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
        cairo_close_path(cr);
        cairo_restore(cr);
    }

    void SelectFont(const FontSpec& font)
    {
        cairo_select_font_face(cr, font.family.c_str(), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, font.emHeight > 0.0 ? font.emHeight : 1.0);
    }
};

CairoCanvas::CairoCanvas(int width, int height, Rgba background)
    : m(std::make_unique<Impl>(width, height))
{
    if (background.a != 0)
        Clear(background);
}

CairoCanvas::CairoCanvas(const RgbaImage& initial)
    : m(std::make_unique<Impl>(initial.width, initial.height))
{
    CopyIn(m->surface, initial);
}

CairoCanvas::~CairoCanvas() = default;

bool CairoCanvas::Available() { return true; }

int CairoCanvas::GetWidth() const { return m->width; }
int CairoCanvas::GetHeight() const { return m->height; }

void CairoCanvas::Clear(Rgba colour)
{
    cairo_save(m->cr);
    cairo_reset_clip(m->cr);
    cairo_set_operator(m->cr, CAIRO_OPERATOR_SOURCE);
    SetSource(m->cr, colour);
    cairo_paint(m->cr);
    cairo_restore(m->cr);
}

void CairoCanvas::StrokePolyline(std::span<const PointD> points, bool closed, const StrokeStyle& pen)
{
    if (points.size() < 2)
        return;
    m->Begin(*this);
    cairo_move_to(m->cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m->cr, points[i].x, points[i].y);
    if (closed)
        cairo_close_path(m->cr);
    m->ApplyPen(pen);
    cairo_stroke(m->cr);
    m->End();
}

void CairoCanvas::FillPolygon(std::span<const PointD> points, FillRule rule, const FillStyle& brush)
{
    if (points.size() < 3)
        return;
    m->Begin(*this);
    cairo_move_to(m->cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m->cr, points[i].x, points[i].y);
    cairo_close_path(m->cr);
    cairo_set_fill_rule(m->cr, rule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    SetSource(m->cr, brush.colour);
    cairo_fill(m->cr);
    m->End();
}

void CairoCanvas::StrokeRectangle(const RectD& r, const StrokeStyle& pen)
{
    m->Begin(*this);
    cairo_rectangle(m->cr, r.x, r.y, r.width, r.height);
    m->ApplyPen(pen);
    cairo_stroke(m->cr);
    m->End();
}

void CairoCanvas::FillRectangle(const RectD& r, const FillStyle& brush)
{
    m->Begin(*this);
    cairo_rectangle(m->cr, r.x, r.y, r.width, r.height);
    SetSource(m->cr, brush.colour);
    cairo_fill(m->cr);
    m->End();
}

void CairoCanvas::StrokeEllipse(const RectD& r, const StrokeStyle& pen)
{
    m->Begin(*this);
    m->EllipsePath(r);
    m->ApplyPen(pen);
    cairo_stroke(m->cr);
    m->End();
}

void CairoCanvas::FillEllipse(const RectD& r, const FillStyle& brush)
{
    m->Begin(*this);
    m->EllipsePath(r);
    SetSource(m->cr, brush.colour);
    cairo_fill(m->cr);
    m->End();
}

void CairoCanvas::DrawText(PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour)
{
    if (utf8.empty())
        return;
    const std::string text(utf8);
    m->Begin(*this);
    m->SelectFont(font);
    cairo_font_extents_t fe;
    cairo_font_extents(m->cr, &fe);
    // Text edges are always smoothed, as the screen fonts of the views are.
    cairo_set_antialias(m->cr, CAIRO_ANTIALIAS_DEFAULT);
    // The cell is placed with its top-left corner unshifted: a text at (x, y)
    // starts at the left edge of pixel x.
    cairo_translate(m->cr, topLeft.x - kPixelCentre, topLeft.y - kPixelCentre);
    cairo_rotate(m->cr, -font.angle * std::numbers::pi / 180.0);
    SetSource(m->cr, colour);
    cairo_move_to(m->cr, 0.0, fe.ascent);
    cairo_show_text(m->cr, text.c_str());
    if (font.underline) {
        cairo_text_extents_t te;
        cairo_text_extents(m->cr, text.c_str(), &te);
        const double y = fe.ascent + fe.descent / 2.0;
        cairo_set_line_width(m->cr, std::max(1.0, font.emHeight / 14.0));
        cairo_move_to(m->cr, 0.0, y);
        cairo_line_to(m->cr, te.x_advance, y);
        cairo_stroke(m->cr);
    }
    m->End();
}

TextExtent CairoCanvas::MeasureText(std::string_view utf8, const FontSpec& font)
{
    cairo_save(m->cr);
    m->SelectFont(font);
    cairo_font_extents_t fe;
    cairo_font_extents(m->cr, &fe);
    cairo_text_extents_t te{};
    if (!utf8.empty()) {
        const std::string text(utf8);
        cairo_text_extents(m->cr, text.c_str(), &te);
    }
    cairo_restore(m->cr);
    TextExtent e;
    e.width = te.x_advance;
    e.ascent = fe.ascent;
    e.descent = fe.descent;
    e.lineSpacing = fe.height;
    return e;
}

void CairoCanvas::SetPixel(int x, int y, Rgba colour)
{
    if (x < 0 || y < 0 || x >= m->width || y >= m->height)
        return;
    if (const auto& clip = GetClip()) {
        // A pixel belongs to the clip when its centre does.
        if (x < clip->x || x >= clip->x + clip->width || y < clip->y || y >= clip->y + clip->height)
            return;
    }
    cairo_surface_flush(m->surface);
    unsigned char* data = cairo_image_surface_get_data(m->surface);
    const int stride = cairo_image_surface_get_stride(m->surface);
    reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x] = Premultiplied(colour);
    cairo_surface_mark_dirty_rectangle(m->surface, x, y, 1, 1);
}

void CairoCanvas::DrawImage(const RgbaImage& image, const RectD& dest)
{
    if (image.IsEmpty() || dest.width == 0.0 || dest.height == 0.0)
        return;
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return;
    }
    CopyIn(source, image);
    m->Begin(*this);
    cairo_translate(m->cr, dest.x, dest.y);
    cairo_scale(m->cr, dest.width / image.width, dest.height / image.height);
    cairo_set_source_surface(m->cr, source, 0.0, 0.0);
    // Pixels are copied, not blurred, when the picture is drawn at its own size.
    const bool unscaled = std::fabs(std::fabs(dest.width) - image.width) < 1e-9 &&
                          std::fabs(std::fabs(dest.height) - image.height) < 1e-9;
    cairo_pattern_set_filter(cairo_get_source(m->cr), unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(m->cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(m->cr, 0.0, 0.0, image.width, image.height);
    cairo_fill(m->cr);
    m->End();
    cairo_surface_destroy(source);
}

void CairoCanvas::Flush() { cairo_surface_flush(m->surface); }

RgbaImage CairoCanvas::ToImage()
{
    Flush();
    RgbaImage image(m->width, m->height);
    const unsigned char* data = cairo_image_surface_get_data(m->surface);
    const int stride = cairo_image_surface_get_stride(m->surface);
    for (int y = 0; y < m->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < m->width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint8_t* out = image.At(x, y);
            out[0] = Unpremultiply((p >> 16) & 0xFF, a);
            out[1] = Unpremultiply((p >> 8) & 0xFF, a);
            out[2] = Unpremultiply(p & 0xFF, a);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

Rgba CairoCanvas::GetPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= m->width || y >= m->height)
        return Rgba{0, 0, 0, 0};
    Flush();
    const unsigned char* data = cairo_image_surface_get_data(m->surface);
    const int stride = cairo_image_surface_get_stride(m->surface);
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
    const std::uint32_t a = p >> 24;
    return Rgba{Unpremultiply((p >> 16) & 0xFF, a), Unpremultiply((p >> 8) & 0xFF, a), Unpremultiply(p & 0xFF, a),
                static_cast<std::uint8_t>(a)};
}

struct CairoPdfDocument::Impl {
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = nullptr;
    double width = 0.0;
    double height = 0.0;
    int pages = 0;
    bool finished = false;

    static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* self = static_cast<Impl*>(closure);
        self->bytes.insert(self->bytes.end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    }
};

CairoPdfDocument::CairoPdfDocument(double widthPoints, double heightPoints) : m(std::make_unique<Impl>())
{
    m->width = widthPoints > 0.0 ? widthPoints : 1.0;
    m->height = heightPoints > 0.0 ? heightPoints : 1.0;
    m->surface = cairo_pdf_surface_create_for_stream(&Impl::Append, m.get(), m->width, m->height);
    if (cairo_surface_status(m->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m->surface);
        throw std::runtime_error("Cannot create a PDF document");
    }
}

CairoPdfDocument::~CairoPdfDocument()
{
    if (m->surface != nullptr)
        cairo_surface_destroy(m->surface);
}

bool CairoPdfDocument::AddPage(CairoCanvas& page)
{
    if (m->finished)
        return false;
    page.Flush();
    cairo_t* cr = cairo_create(m->surface);
    cairo_scale(cr, m->width / page.GetWidth(), m->height / page.GetHeight());
    cairo_set_source_surface(cr, page.m->surface, 0.0, 0.0);
    cairo_paint(cr);
    cairo_show_page(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (ok)
        ++m->pages;
    return ok;
}

int CairoPdfDocument::PageCount() const { return m->pages; }

bool CairoPdfDocument::Finish(std::vector<std::uint8_t>& bytes, std::string* error)
{
    if (!m->finished) {
        cairo_surface_finish(m->surface);
        m->finished = true;
    }
    if (cairo_surface_status(m->surface) != CAIRO_STATUS_SUCCESS) {
        if (error != nullptr)
            *error = cairo_status_to_string(cairo_surface_status(m->surface));
        return false;
    }
    bytes = m->bytes;
    return true;
}

#else // no raster library: the canvas cannot be made

struct CairoCanvas::Impl {};

namespace {
[[noreturn]] void NoCairo() { throw std::runtime_error("The drawing layer was built without Cairo"); }
} // namespace

struct CairoPdfDocument::Impl {};
CairoPdfDocument::CairoPdfDocument(double, double) { NoCairo(); }
CairoPdfDocument::~CairoPdfDocument() = default;
bool CairoPdfDocument::AddPage(CairoCanvas&) { return false; }
int CairoPdfDocument::PageCount() const { return 0; }
bool CairoPdfDocument::Finish(std::vector<std::uint8_t>&, std::string*) { return false; }

CairoCanvas::CairoCanvas(int, int, Rgba) { NoCairo(); }
CairoCanvas::CairoCanvas(const RgbaImage&) { NoCairo(); }
CairoCanvas::~CairoCanvas() = default;
bool CairoCanvas::Available() { return false; }
int CairoCanvas::GetWidth() const { return 0; }
int CairoCanvas::GetHeight() const { return 0; }
void CairoCanvas::Clear(Rgba) {}
void CairoCanvas::StrokePolyline(std::span<const PointD>, bool, const StrokeStyle&) {}
void CairoCanvas::FillPolygon(std::span<const PointD>, FillRule, const FillStyle&) {}
void CairoCanvas::StrokeRectangle(const RectD&, const StrokeStyle&) {}
void CairoCanvas::FillRectangle(const RectD&, const FillStyle&) {}
void CairoCanvas::StrokeEllipse(const RectD&, const StrokeStyle&) {}
void CairoCanvas::FillEllipse(const RectD&, const FillStyle&) {}
void CairoCanvas::DrawText(PointD, std::string_view, const FontSpec&, Rgba) {}
TextExtent CairoCanvas::MeasureText(std::string_view, const FontSpec&) { return {}; }
void CairoCanvas::SetPixel(int, int, Rgba) {}
void CairoCanvas::DrawImage(const RgbaImage&, const RectD&) {}
void CairoCanvas::Flush() {}
RgbaImage CairoCanvas::ToImage() { return {}; }
Rgba CairoCanvas::GetPixel(int, int) { return Rgba{0, 0, 0, 0}; }

#endif

bool CairoCanvas::SavePng(const char* path, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    return EncodeImage(ImageFormat::Png, ToImage(), bytes, error) && WriteFileAtomically(path, bytes, error);
}

} // namespace platform
