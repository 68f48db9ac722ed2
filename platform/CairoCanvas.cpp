// The raster canvas on Cairo, an ARGB32 image surface in memory, and the PDF pages
// that take the same drawing calls on a PDF surface.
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

// Cairo's ARGB32 pixel is one 32-bit value with alpha in the top byte and the colours already
// multiplied by alpha. Adding 127 before the division rounds to nearest: 200 at alpha 128 is
// (25600 + 127) / 255 = 100.
std::uint32_t Premultiplied(Rgba c)
{
    auto mul = [a = c.a](std::uint8_t v) { return static_cast<std::uint32_t>((v * a + 127) / 255); };
    return (static_cast<std::uint32_t>(c.a) << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
}

// Undoes Premultiplied as far as 8 bits allow: 100 at alpha 128 gives (25500 + 64) / 128 = 199,
// where 200 went in. So translucent colours can shift slightly on a round trip, while opaque ones
// come back exact. At alpha 0 no colour is left to recover, and the division must be avoided.
std::uint8_t Unpremultiply(std::uint32_t v, std::uint32_t a)
{
    if (a == 0)
        return 0;
    const std::uint32_t c = (v * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(c > 255 ? 255 : c);
}

// Cairo takes the colour here unmultiplied, from 0 to 1, and does the multiplying itself; passing
// it through Premultiplied as well would darken it.
void SetSource(cairo_t* cr, Rgba c)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// Writes straight into the pixel memory. Flushing first completes any drawing still pending, and
// marking dirty afterwards tells Cairo to drop what it had cached. Only the area common to image
// and surface is copied; pixels beyond the image stay as they were.
void CopyIn(cairo_surface_t* surface, const RgbaImage& image)
{
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = std::min(image.width, cairo_image_surface_get_width(surface));
    const int h = std::min(image.height, cairo_image_surface_get_height(surface));
    for (int y = 0; y < h; ++y) {
        // The stride counts bytes and may exceed four times the width, so the row is found on the
        // byte pointer before the cast.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = image.At(x, y);
            row[x] = Premultiplied(Rgba{p[0], p[1], p[2], p[3]});
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace

// The drawing calls on one Cairo context, whichever surface lies under it: a picture's
// pixels or a PDF page's vectors and text. The canvas in each call gives the clip and
// smoothing; coordinates are its device pixels, which the scale turns into the
// surface's units.
struct CairoPainter {
    // Owned by the painter. The context holds its own reference to the surface, so the surface
    // stays in memory as long as the painter does.
    cairo_t* cr = nullptr;

    // The scales are surface units per device pixel: 1 for a picture, points per pixel for a PDF
    // page. A page 595 points wide and 1190 pixels across has a scale of 0.5.
    CairoPainter(cairo_surface_t* surface, double scaleX, double scaleY)
    {
        cr = cairo_create(surface);
        // cairo_create reports failure through the status, not through a null pointer. The
        // destructor does not run when a constructor throws, so the context is released here.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            cairo_destroy(cr);
            throw std::runtime_error("Cannot draw on that surface");
        }
        // Scaling comes first, so the half-pixel shift after it is measured in device pixels and
        // not in surface units.
        cairo_scale(cr, scaleX, scaleY);
        cairo_translate(cr, kPixelCentre, kPixelCentre);
        // Text measures the same on every machine: no hinting of outlines or advances.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    }
    ~CairoPainter() { cairo_destroy(cr); }
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    // Every primitive runs between Begin and End: its clip and smoothing only.
    void Begin(const Canvas& canvas)
    {
        cairo_save(cr);
        cairo_set_antialias(cr, canvas.GetAntialias() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        // The clip is taken in the same shifted coordinates as the shapes. cairo_clip uses up the
        // rectangle's path, so the shape that follows starts from an empty one.
        if (const auto& clip = canvas.GetClip()) {
            cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
            cairo_clip(cr);
        }
    }
    // Brings back the clip, source, pen and transformation from before Begin, so nothing set for
    // one primitive leaks into the next. The path is not part of the saved state; the stroke or
    // fill has already emptied it.
    void End() { cairo_restore(cr); }

    void ApplyPen(const StrokeStyle& pen)
    {
        SetSource(cr, pen.colour);
        // A width of zero or less becomes a line one device pixel wide. Width and dash lengths are
        // measured under the transformation in force when stroking, so on a PDF page they scale
        // with the page.
        cairo_set_line_width(cr, pen.width > 0.0 ? pen.width : 1.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        if (pen.dashes.empty())
            cairo_set_dash(cr, nullptr, 0, 0.0);
        else
            cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0.0);
    }

    // Adds a unit circle stretched to the rectangle: x 10, y 20, width 40, height 20 give the
    // centre (30, 30) and radii of 20 and 10. A flat rectangle adds no path, because scaling by
    // zero would put the context into an error state that later calls could not leave.
    void EllipsePath(const RectD& r)
    {
        if (r.width == 0.0 || r.height == 0.0)
            return;
        cairo_save(cr);
        cairo_translate(cr, r.x + r.width / 2.0, r.y + r.height / 2.0);
        cairo_scale(cr, std::fabs(r.width) / 2.0, std::fabs(r.height) / 2.0);
        // Starts afresh, so the arc is not joined by a line to an earlier current point.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
        cairo_close_path(cr);
        // The path keeps its shape once the scaling is undone. Undoing it before the stroke keeps
        // the pen equally thick all round.
        cairo_restore(cr);
    }

    void SelectFont(const FontSpec& font)
    {
        // This font interface knows two weights, so the numeric weight is split at 600: 500 is
        // drawn normal, 600 and 700 bold.
        cairo_select_font_face(cr, font.family.c_str(), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, font.emHeight > 0.0 ? font.emHeight : 1.0);
    }

    // Reads points[0] without a check, so callers make sure there are points: at least 2 for a
    // stroke, at least 3 for a fill.
    void PolylinePath(std::span<const PointD> points)
    {
        cairo_move_to(cr, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr, points[i].x, points[i].y);
    }

    void StrokePolyline(const Canvas& state, std::span<const PointD> points, bool closed, const StrokeStyle& pen)
    {
        if (points.size() < 2)
            return;
        Begin(state);
        PolylinePath(points);
        // Closing the path gives a proper join at the first corner; repeating the first point
        // instead would leave two butt ends there.
        if (closed)
            cairo_close_path(cr);
        ApplyPen(pen);
        cairo_stroke(cr);
        End();
    }

    void FillPolygon(const Canvas& state, std::span<const PointD> points, FillRule rule, const FillStyle& brush)
    {
        if (points.size() < 3)
            return;
        Begin(state);
        PolylinePath(points);
        cairo_close_path(cr);
        // The rule matters where an outline crosses itself: the middle of a five-pointed star
        // drawn in one line is filled by winding and left empty by even-odd.
        cairo_set_fill_rule(cr, rule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        SetSource(cr, brush.colour);
        cairo_fill(cr);
        End();
    }

    // The line is centred on the edges, and integer coordinates are pixel centres. With a pen of
    // 1, a width of 10 at x = 0 therefore marks columns 0 to 10, eleven in all.
    void StrokeRectangle(const Canvas& state, const RectD& r, const StrokeStyle& pen)
    {
        Begin(state);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        ApplyPen(pen);
        cairo_stroke(cr);
        End();
    }

    // Fills between the coordinates given, which lie on pixel centres when they are integers. To
    // cover whole pixels a caller gives edges on halves, as CairoPdfPage::Clear does with its page
    // rectangle.
    void FillRectangle(const Canvas& state, const RectD& r, const FillStyle& brush)
    {
        Begin(state);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        SetSource(cr, brush.colour);
        cairo_fill(cr);
        End();
    }

    // A rectangle without width or height leaves the path empty, and the stroke then draws
    // nothing.
    void StrokeEllipse(const Canvas& state, const RectD& r, const StrokeStyle& pen)
    {
        Begin(state);
        EllipsePath(r);
        ApplyPen(pen);
        cairo_stroke(cr);
        End();
    }

    void FillEllipse(const Canvas& state, const RectD& r, const FillStyle& brush)
    {
        Begin(state);
        EllipsePath(r);
        SetSource(cr, brush.colour);
        cairo_fill(cr);
        End();
    }

    void DrawText(const Canvas& state, PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour)
    {
        if (utf8.empty())
            return;
        // Cairo's text calls need a terminated string, which a string_view does not promise.
        const std::string text(utf8);
        Begin(state);
        SelectFont(font);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        // Text edges are always smoothed, as the screen fonts of the views are.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        // The cell is placed with its top-left corner unshifted: a text at (x, y)
        // starts at the left edge of pixel x.
        cairo_translate(cr, topLeft.x - kPixelCentre, topLeft.y - kPixelCentre);
        // Turns about the cell's top-left corner, now the origin. Cairo's positive angles run
        // clockwise on a surface whose y grows downwards, so the minus makes font.angle
        // counter-clockwise degrees: at 90 the text runs upwards.
        cairo_rotate(cr, -font.angle * std::numbers::pi / 180.0);
        SetSource(cr, colour);
        // Cairo places text by its baseline, which lies one ascent below the top of the cell.
        cairo_move_to(cr, 0.0, fe.ascent);
        cairo_show_text(cr, text.c_str());
        if (font.underline) {
            cairo_text_extents_t te;
            cairo_text_extents(cr, text.c_str(), &te);
            // The underline runs halfway down the descent: with ascent 12 and descent 4 it lies at
            // 14. Its thickness is a fourteenth of the em height but at least 1, so 28 gives 2. It
            // is drawn in the turned coordinates and so follows slanted text.
            const double y = fe.ascent + fe.descent / 2.0;
            cairo_set_line_width(cr, std::max(1.0, font.emHeight / 14.0));
            cairo_move_to(cr, 0.0, y);
            cairo_line_to(cr, te.x_advance, y);
            cairo_stroke(cr);
        }
        End();
    }

    // Needs no canvas state, since clip and smoothing do not enter into it. The width is the
    // advance, not the inked extent, so trailing spaces count. Empty text has width 0 but keeps
    // the font's ascent, descent and line spacing.
    TextExtent MeasureText(std::string_view utf8, const FontSpec& font)
    {
        cairo_save(cr);
        SelectFont(font);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        cairo_text_extents_t te{};
        if (!utf8.empty()) {
            const std::string text(utf8);
            cairo_text_extents(cr, text.c_str(), &te);
        }
        cairo_restore(cr);
        TextExtent e;
        e.width = te.x_advance;
        e.ascent = fe.ascent;
        e.descent = fe.descent;
        e.lineSpacing = fe.height;
        return e;
    }

    // Copies the image to a temporary surface and paints that, scaled to dest. A negative width or
    // height gives a negative scale and so mirrors the picture. If the temporary surface cannot be
    // made, nothing is drawn.
    void DrawImage(const Canvas& state, const RgbaImage& image, const RectD& dest)
    {
        if (image.IsEmpty() || dest.width == 0.0 || dest.height == 0.0)
            return;
        cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
        if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(source);
            return;
        }
        CopyIn(source, image);
        Begin(state);
        cairo_translate(cr, dest.x, dest.y);
        cairo_scale(cr, dest.width / image.width, dest.height / image.height);
        // Set after the translation and scaling, which fix the source's position at this moment;
        // one unit is then one image pixel, and the rectangle below can use the image's own size.
        cairo_set_source_surface(cr, source, 0.0, 0.0);
        // Pixels are copied, not blurred, when the picture is drawn at its own size.
        const bool unscaled = std::fabs(std::fabs(dest.width) - image.width) < 1e-9 &&
                              std::fabs(std::fabs(dest.height) - image.height) < 1e-9;
        cairo_pattern_set_filter(cairo_get_source(cr), unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        // Repeats the border pixels outwards, so that smoothing at the edges does not mix in the
        // transparency outside the image.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0.0, 0.0, image.width, image.height);
        cairo_fill(cr);
        End();
        // End has already dropped the context's use of it as a source, so the function's own
        // reference goes last.
        cairo_surface_destroy(source);
    }
};

namespace {

// A pixel is drawn when it lies on the canvas and its centre in the clip.
bool PixelDrawn(const Canvas& state, int x, int y)
{
    if (x < 0 || y < 0 || x >= state.GetWidth() || y >= state.GetHeight())
        return false;
    const auto& clip = state.GetClip();
    // The left and top edges belong to the clip, the right and bottom ones do not: x = 2 with
    // width 3 admits columns 2, 3 and 4.
    return !clip || (x >= clip->x && x < clip->x + clip->width && y >= clip->y && y < clip->y + clip->height);
}

} // namespace

// Owns a picture's pixels and the painter that draws on them. Shapes go through the painter, while
// single pixels are read and written in the surface's memory, which needs a flush first and, after
// writing, a dirty mark.
struct CairoCanvas::Impl {
    cairo_surface_t* surface = nullptr;
    int width = 1;
    int height = 1;
    std::unique_ptr<CairoPainter> painter;

    // Sizes below 1 become 1, so a canvas has at least one pixel and later code can rely on valid
    // memory.
    Impl(int w, int h)
        : width(w > 0 ? w : 1), height(h > 0 ? h : 1)
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            throw std::runtime_error("Cannot create a picture of that size");
        }
        try {
            painter = std::make_unique<CairoPainter>(surface, 1.0, 1.0);
        } catch (...) {
            // The painter's constructor may throw, and ~Impl does not run for a half-built object,
            // so the surface is released by hand.
            cairo_surface_destroy(surface);
            throw;
        }
    }
    ~Impl()
    {
        // The context lets go of the surface before the canvas gives up its own reference.
        painter.reset();
        cairo_surface_destroy(surface);
    }

    // The source operator replaces pixels, alpha included, instead of blending, so clearing with a
    // transparent colour really erases. The canvas clip does not limit it.
    void Clear(Rgba colour)
    {
        cairo_t* cr = painter->cr;
        cairo_save(cr);
        cairo_reset_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        SetSource(cr, colour);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    // Stores the colour without blending, translucent or not, and leaves pixels outside the canvas
    // or the clip alone. The dirty mark covers just the one pixel.
    void SetPixel(const Canvas& state, int x, int y, Rgba colour)
    {
        if (!PixelDrawn(state, x, y))
            return;
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x] = Premultiplied(colour);
        cairo_surface_mark_dirty_rectangle(surface, x, y, 1, 1);
    }
};

CairoCanvas::CairoCanvas(int width, int height, Rgba background)
    : m(std::make_unique<Impl>(width, height))
{
    // A new image surface starts out fully transparent, so a background with alpha 0 needs no
    // painting.
    if (background.a != 0)
        Clear(background);
}

// An empty image still makes a canvas of one transparent pixel, since the size is raised to 1 and
// CopyIn finds nothing to copy.
CairoCanvas::CairoCanvas(const RgbaImage& initial)
    : m(std::make_unique<Impl>(initial.width, initial.height))
{
    CopyIn(m->surface, initial);
}

CairoCanvas::~CairoCanvas() = default;

// Worth asking before making a canvas: in a build without Cairo this returns false and the
// constructors throw.
bool CairoCanvas::Available() { return true; }

int CairoCanvas::GetWidth() const { return m->width; }
int CairoCanvas::GetHeight() const { return m->height; }

void CairoCanvas::Clear(Rgba colour) { m->Clear(colour); }

void CairoCanvas::StrokePolyline(std::span<const PointD> points, bool closed, const StrokeStyle& pen)
{
    // The canvas passes itself along so that the painter can read the clip and smoothing in force
    // at this call.
    m->painter->StrokePolyline(*this, points, closed, pen);
}

void CairoCanvas::FillPolygon(std::span<const PointD> points, FillRule rule, const FillStyle& brush)
{
    m->painter->FillPolygon(*this, points, rule, brush);
}

void CairoCanvas::StrokeRectangle(const RectD& r, const StrokeStyle& pen) { m->painter->StrokeRectangle(*this, r, pen); }

void CairoCanvas::FillRectangle(const RectD& r, const FillStyle& brush) { m->painter->FillRectangle(*this, r, brush); }

void CairoCanvas::StrokeEllipse(const RectD& r, const StrokeStyle& pen) { m->painter->StrokeEllipse(*this, r, pen); }

void CairoCanvas::FillEllipse(const RectD& r, const FillStyle& brush) { m->painter->FillEllipse(*this, r, brush); }

void CairoCanvas::DrawText(PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour)
{
    m->painter->DrawText(*this, topLeft, utf8, font, colour);
}

TextExtent CairoCanvas::MeasureText(std::string_view utf8, const FontSpec& font)
{
    return m->painter->MeasureText(utf8, font);
}

void CairoCanvas::SetPixel(int x, int y, Rgba colour) { m->SetPixel(*this, x, y, colour); }

void CairoCanvas::DrawImage(const RgbaImage& image, const RectD& dest) { m->painter->DrawImage(*this, image, dest); }

void CairoCanvas::Flush() { cairo_surface_flush(m->surface); }

// Takes a copy in straight alpha, independent of later drawing. The flush brings pending drawing
// into memory before it is read.
RgbaImage CairoCanvas::ToImage()
{
    Flush();
    RgbaImage image(m->width, m->height);
    const unsigned char* data = cairo_image_surface_get_data(m->surface);
    const int stride = cairo_image_surface_get_stride(m->surface);
    for (int y = 0; y < m->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < m->width; ++x) {
            // The value 0x80640000 splits into alpha 128 and red 100, and comes out as red 199,
            // green 0, blue 0, alpha 128.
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

// Outside the canvas the answer is transparent black, not an error. The clip plays no part in
// reading.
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

// Collects the PDF that Cairo writes piece by piece through Append. The pages draw on this one
// surface and share the open flag, which tells them when to stop, even after the document itself
// is gone.
struct CairoPdfDocument::Impl {
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = nullptr;
    // The page size in points, shared by the document's pages; NewPage derives each page's scale
    // from it.
    double width = 0.0;
    double height = 0.0;
    int pages = 0;
    bool finished = false;
    // A document given up writes nothing more, whatever page still holds its surface.
    bool discarded = false;
    // Whether its pages still draw on it: Cairo keeps a little of what is drawn on a
    // finished surface for ever.
    std::shared_ptr<bool> open = std::make_shared<bool>(true);

    // Static, as Cairo calls it through a plain function pointer with the Impl as closure. It
    // reports success even for a discarded document, so that finishing can run to its end.
    static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* self = static_cast<Impl*>(closure);
        if (!self->discarded)
            self->bytes.insert(self->bytes.end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    }
};

// Draws one page twice: as vectors and text on the document's surface, and as pixels on a picture
// of the same pixel size. The picture can be taken away and the document can close, and each side
// then goes on without the other.
struct CairoPdfPage::Impl {
    int width = 1;
    int height = 1;
    CairoPainter page;
    // Shared rather than a pointer into the document, so it can still be read after the document
    // is destroyed; const, because the document alone changes it.
    std::shared_ptr<const bool> documentOpen;
    std::unique_ptr<CairoCanvas> picture;

    // w and h divide the page size, so they must not be zero; NewPage raises them to at least 1.
    Impl(cairo_surface_t* surface, std::shared_ptr<const bool> open, int w, int h, double widthPoints,
         double heightPoints)
        : width(w), height(h), page(surface, widthPoints / w, heightPoints / h), documentOpen(std::move(open)),
          picture(std::make_unique<CairoCanvas>(w, h, kPaper))
    {
    }

    // One call on the page, while its document is open, and on the picture, while the
    // page has one.
    template <class Call>
    void Both(Call call)
    {
        if (*documentOpen)
            call(page);
        // Goes to the picture's painter directly, with the page passed as the state, so the clip
        // and smoothing set on the page hold for both drawings.
        if (picture)
            call(*picture->m->painter);
    }

    // The colour set on the cell of the page as it is, clip ignored. The PDF page is
    // paper: what the picture holds is seen over white, so a colour not blended goes
    // over white.
    void PaintOnPaper(const RectD& cell, Rgba colour)
    {
        if (!*documentOpen)
            return;
        cairo_t* cr = page.cr;
        cairo_save(cr);
        cairo_reset_clip(cr);
        cairo_rectangle(cr, cell.x, cell.y, cell.width, cell.height);
        // An opaque colour hides what lies below by itself. Otherwise white goes down first and
        // the path is kept for the second fill: black at alpha 128 ends as a mid grey of about
        // 127, whatever was drawn there before.
        if (colour.a != 255) {
            SetSource(cr, kPaper);
            cairo_fill_preserve(cr);
        }
        SetSource(cr, colour);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // Also the picture's first background, so that page and picture begin alike.
    static constexpr Rgba kPaper{255, 255, 255, 255};
};

// Cairo keeps the Impl's address for its writes, so the Impl must stay in place until the surface
// is finished; the destructor sees to that. Sizes that are not positive become 1 point.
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
    if (m->surface != nullptr) {
        // A page may outlive the document: the surface is finished now, while its
        // stream is still here to take what finishing writes.
        m->discarded = true;
        *m->open = false;
        cairo_surface_finish(m->surface);
        // Gives up the document's reference only; the context of a page still alive keeps the
        // finished surface in memory.
        cairo_surface_destroy(m->surface);
    }
}

// Returns null once the document is finished. The pages share one surface, and what is drawn goes
// to its current sheet until AddPage, so complete and add one page before drawing on the next.
std::unique_ptr<CairoPdfPage> CairoPdfDocument::NewPage(int widthPixels, int heightPixels)
{
    if (m->finished)
        return nullptr;
    auto page = std::unique_ptr<CairoPdfPage>(new CairoPdfPage);
    page->m = std::make_unique<CairoPdfPage::Impl>(m->surface, m->open, widthPixels > 0 ? widthPixels : 1,
                                                   heightPixels > 0 ? heightPixels : 1, m->width, m->height);
    return page;
}

bool CairoPdfDocument::AddPage(CairoPdfPage& page)
{
    // A page made by another document draws on a different surface and is refused.
    if (m->finished || cairo_get_target(page.m->page.cr) != m->surface)
        return false;
    // Ends the current sheet and starts a fresh one. An earlier drawing error stays in the
    // context's status, so it shows up here and the page is not counted.
    cairo_show_page(page.m->page.cr);
    const bool ok = cairo_status(page.m->page.cr) == CAIRO_STATUS_SUCCESS;
    if (ok)
        ++m->pages;
    return ok;
}

int CairoPdfDocument::PageCount() const { return m->pages; }

// The first call stops the pages from drawing, then finishes the surface, which sends the rest of
// the file through Append. Later calls skip that and hand out the same bytes again. On failure the
// caller's bytes are left untouched.
bool CairoPdfDocument::Finish(std::vector<std::uint8_t>& bytes, std::string* error)
{
    if (!m->finished) {
        *m->open = false;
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

// Leaves m empty; NewPage fills it before handing the page out, and the other methods rely on
// that.
CairoPdfPage::CairoPdfPage() = default;
CairoPdfPage::~CairoPdfPage() = default;

int CairoPdfPage::GetWidth() const { return m->width; }
int CairoPdfPage::GetHeight() const { return m->height; }

void CairoPdfPage::Clear(Rgba colour)
{
    // Starts at -0.5 because the painter adds 0.5: for a width of 100 the span from -0.5 to 99.5
    // lands on 0 to 100, the full sheet.
    m->PaintOnPaper(RectD{-kPixelCentre, -kPixelCentre, static_cast<double>(m->width), static_cast<double>(m->height)},
                    colour);
    if (m->picture)
        m->picture->m->Clear(colour);
}

void CairoPdfPage::StrokePolyline(std::span<const PointD> points, bool closed, const StrokeStyle& pen)
{
    // The lambda runs once for each target still in use, and *this supplies the page's clip and
    // smoothing to both. The other shape calls work the same way.
    m->Both([&](CairoPainter& p) { p.StrokePolyline(*this, points, closed, pen); });
}

void CairoPdfPage::FillPolygon(std::span<const PointD> points, FillRule rule, const FillStyle& brush)
{
    m->Both([&](CairoPainter& p) { p.FillPolygon(*this, points, rule, brush); });
}

void CairoPdfPage::StrokeRectangle(const RectD& r, const StrokeStyle& pen)
{
    m->Both([&](CairoPainter& p) { p.StrokeRectangle(*this, r, pen); });
}

void CairoPdfPage::FillRectangle(const RectD& r, const FillStyle& brush)
{
    m->Both([&](CairoPainter& p) { p.FillRectangle(*this, r, brush); });
}

void CairoPdfPage::StrokeEllipse(const RectD& r, const StrokeStyle& pen)
{
    m->Both([&](CairoPainter& p) { p.StrokeEllipse(*this, r, pen); });
}

void CairoPdfPage::FillEllipse(const RectD& r, const FillStyle& brush)
{
    m->Both([&](CairoPainter& p) { p.FillEllipse(*this, r, brush); });
}

void CairoPdfPage::DrawText(PointD topLeft, std::string_view utf8, const FontSpec& font, Rgba colour)
{
    m->Both([&](CairoPainter& p) { p.DrawText(*this, topLeft, utf8, font, colour); });
}

// Measured as the picture measures, so that the page lays out as a picture of it does.
TextExtent CairoPdfPage::MeasureText(std::string_view utf8, const FontSpec& font)
{
    return m->picture ? m->picture->MeasureText(utf8, font) : m->page.MeasureText(utf8, font);
}

void CairoPdfPage::SetPixel(int x, int y, Rgba colour)
{
    if (!PixelDrawn(*this, x, y))
        return;
    // The pixel becomes a square of side 1 around its centre. The clip was tested above, since
    // PaintOnPaper ignores it.
    m->PaintOnPaper(RectD{x - kPixelCentre, y - kPixelCentre, 1.0, 1.0}, colour);
    if (m->picture)
        m->picture->m->SetPixel(*this, x, y, colour);
}

void CairoPdfPage::DrawImage(const RgbaImage& image, const RectD& dest)
{
    m->Both([&](CairoPainter& p) { p.DrawImage(*this, image, dest); });
}

void CairoPdfPage::Flush()
{
    // Concerns the picture alone; the PDF's bytes are complete after CairoPdfDocument::Finish.
    if (m->picture)
        m->picture->Flush();
}

// The page keeps ownership; the pointer is null once TakePicture has been called.
CairoCanvas* CairoPdfPage::Picture() { return m->picture.get(); }

// Hands the picture over with its drawing completed. Later calls reach the PDF alone, and
// MeasureText falls back on the page's own context.
std::unique_ptr<CairoCanvas> CairoPdfPage::TakePicture()
{
    if (m->picture)
        m->picture->Flush();
    return std::move(m->picture);
}

#else // no raster library: the canvas cannot be made

// Empty, but it must be a complete type for the destructor of the pointer that holds it.
struct CairoCanvas::Impl {};

namespace {
// The constructors below call this, so no object comes into being and the remaining methods merely
// satisfy the linker with neutral results. Being noreturn, it also lets NewPage end without a
// return value.
[[noreturn]] void NoCairo() { throw std::runtime_error("The drawing layer was built without Cairo"); }
} // namespace

struct CairoPdfDocument::Impl {};
CairoPdfDocument::CairoPdfDocument(double, double) { NoCairo(); }
CairoPdfDocument::~CairoPdfDocument() = default;
std::unique_ptr<CairoPdfPage> CairoPdfDocument::NewPage(int, int) { NoCairo(); }
bool CairoPdfDocument::AddPage(CairoPdfPage&) { return false; }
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

struct CairoPdfPage::Impl {};
CairoPdfPage::CairoPdfPage() { NoCairo(); }
CairoPdfPage::~CairoPdfPage() = default;
int CairoPdfPage::GetWidth() const { return 0; }
int CairoPdfPage::GetHeight() const { return 0; }
void CairoPdfPage::Clear(Rgba) {}
void CairoPdfPage::StrokePolyline(std::span<const PointD>, bool, const StrokeStyle&) {}
void CairoPdfPage::FillPolygon(std::span<const PointD>, FillRule, const FillStyle&) {}
void CairoPdfPage::StrokeRectangle(const RectD&, const StrokeStyle&) {}
void CairoPdfPage::FillRectangle(const RectD&, const FillStyle&) {}
void CairoPdfPage::StrokeEllipse(const RectD&, const StrokeStyle&) {}
void CairoPdfPage::FillEllipse(const RectD&, const FillStyle&) {}
void CairoPdfPage::DrawText(PointD, std::string_view, const FontSpec&, Rgba) {}
TextExtent CairoPdfPage::MeasureText(std::string_view, const FontSpec&) { return {}; }
void CairoPdfPage::SetPixel(int, int, Rgba) {}
void CairoPdfPage::DrawImage(const RgbaImage&, const RectD&) {}
void CairoPdfPage::Flush() {}
CairoCanvas* CairoPdfPage::Picture() { return nullptr; }
std::unique_ptr<CairoCanvas> CairoPdfPage::TakePicture() { return nullptr; }

#endif

// Shared by both builds. The && stops at the first failure, so the file is not touched unless the
// encoding succeeded.
bool CairoCanvas::SavePng(const char* path, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    return EncodeImage(ImageFormat::Png, ToImage(), bytes, error) && WriteFileAtomically(path, bytes, error);
}

} // namespace platform
