// The device context over the canvas: pen, brush and font state, and the device
// context's rules for boxes, styled lines and text placement.
#include "platform/Dc.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

using platform::PointD;
using platform::RectD;
using platform::Rgba;

// A COLORREF carries no alpha, so what is drawn through here is fully opaque.
Rgba ToRgba(COLORREF c) { return Rgba{GetRValue(c), GetGValue(c), GetBValue(c), 255}; }

// The gaps and dashes of the device's one-pixel styled lines, in pixels.
std::vector<double> DashesFor(int style)
{
    switch (style) {
    case PS_DASH: return {18.0, 6.0};
    case PS_DOT: return {3.0, 3.0};
    case PS_DASHDOT: return {9.0, 6.0, 3.0, 6.0};
    case PS_DASHDOTDOT: return {9.0, 3.0, 3.0, 3.0, 3.0, 3.0};
    // Solid, null and inside-frame pens get an empty list, which stands for an unbroken line;
    // Stroke tests for that emptiness to decide whether there are gaps to paint.
    default: return {};
    }
}

// A point font's height: tenths of a point at the device's pixels per inch,
// truncated as the device does, and negative because it is the em height.
LONG PointHeightToPixels(LONG tenths, int dpi) { return -std::abs(tenths * dpi / 720); }

// A context without a canvas reports 0 for its capabilities, so it ends at 96 just like a null
// context.
int DeviceDpi(CDC* dc)
{
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : 96;
}

void SetFace(LOGFONT& lf, const char* face)
{
    // Clearing the whole field first and copying at most 31 characters guarantees a terminating
    // zero, even when the name is longer than the field. A null face leaves the name empty, which
    // FontSpecFor later replaces with a default.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
}

// The font a fresh device context draws with.
LOGFONT DefaultLogFont()
{
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    SetFace(lf, "MS Sans Serif");
    return lf;
}

// Puts a created object in the slot and hands back the one it replaces; an object
// not yet created is refused with nullptr and leaves the slot as it was.
template <class Object>
Object* Swap(Object*& slot, Object* object)
{
    if (!object || !object->IsCreated())
        return nullptr;
    // The slots are filled in the CDC constructor before a selection can happen, so previous is
    // not null here and the callers can read nullptr purely as a refusal.
    Object* previous = slot;
    slot = object;
    return previous;
}

// The count must not be negative, since it is cast to an unsigned size for the reservation; the
// callers check it beforehand.
std::vector<PointD> ToPointsD(const POINT* points, int count)
{
    std::vector<PointD> pts;
    pts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        pts.push_back(PointD{static_cast<double>(points[i].x), static_cast<double>(points[i].y)});
    return pts;
}

// The filled interior of a box: the box's right and bottom edges are outside, and
// without an outline the interior is one pixel smaller there.
RectD InteriorOf(const CRect& r, bool outlined)
{
    // Pixel centres lie on whole coordinates, so the area starts half a pixel before the first
    // one. A box from 10 to 20 with an outline spans 9.5 to 19.5 and covers pixels 10 to 19;
    // without one it ends at 18.5 and covers 10 to 18.
    const int inset = outlined ? 0 : 1;
    return RectD{r.left - 0.5, r.top - 0.5, static_cast<double>(r.Width() - inset),
                 static_cast<double>(r.Height() - inset)};
}

} // namespace

// ---------------------------------------------------------------- objects

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    // Creating a pen again in place does not affect a context that has already selected it,
    // because SelectObject copied the values; it has to be selected again.
    m_style = style;
    // Width 0 is kept as such and is drawn one pixel wide by PenStyle; negative widths are folded
    // into it.
    m_width = width < 0 ? 0 : width;
    m_colour = colour;
    m_created = true;
    return TRUE;
}

BOOL CPen::CreateStockObject(int index)
{
    // An index that is not a stock pen returns FALSE and leaves the pen as it was.
    switch (index) {
    case WHITE_PEN: return CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return CreatePen(PS_NULL, 1, RGB(0, 0, 0));
    default: return FALSE;
    }
}

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    // This must be reset because the same object may have been made hollow earlier by the
    // NULL_BRUSH case, and would otherwise go on filling nothing.
    m_hollow = false;
    m_colour = colour;
    m_created = true;
    return TRUE;
}

BOOL CBrush::CreateStockObject(int index)
{
    switch (index) {
    case WHITE_BRUSH: return CreateSolidBrush(RGB(255, 255, 255));
    case BLACK_BRUSH: return CreateSolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH:
        // The colour stays whatever it was; the fills test the hollow flag before they use it.
        m_hollow = true;
        m_created = true;
        return TRUE;
    default: return FALSE;
    }
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return FALSE;
    m_lf = *lf;
    // The caller's structure may use all 32 bytes for the name without a terminator, and
    // FontSpecFor reads it as a C string.
    m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
    m_created = true;
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    SetFace(lf, faceName);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC* dc)
{
    LOGFONT lf{};
    // The height field holds tenths of a point only until CreatePointFontIndirect converts it. The
    // weight stays 0, which FontSpecFor draws as normal.
    lf.lfHeight = pointSize;
    lf.lfCharSet = DEFAULT_CHARSET;
    SetFace(lf, faceName);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* dc)
{
    if (!lf)
        return FALSE;
    // The conversion works on a copy, so the caller's structure keeps its point height and can be
    // used again for another device.
    LOGFONT scaled = *lf;
    // At 96 pixels per inch a height of 120 tenths gives 120 * 96 / 720 = 16, stored as -16; 100
    // tenths gives 13.33, cut to -13. The sign of the input does not matter.
    scaled.lfHeight = PointHeightToPixels(lf->lfHeight, DeviceDpi(dc));
    return CreateFontIndirect(&scaled);
}

BOOL CFont::CreateStockObject(int index)
{
    if (index != ANSI_VAR_FONT && index != SYSTEM_FONT && index != DEFAULT_GUI_FONT)
        return FALSE;
    // The three stock fonts share one face and size; only SYSTEM_FONT differs, by being bold.
    LOGFONT lf = DefaultLogFont();
    if (index == SYSTEM_FONT)
        lf.lfWeight = FW_BOLD;
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* lf) const
{
    // A deleted font counts as not created, so its old description is not handed out and the
    // caller's structure stays untouched.
    if (!lf || !m_created)
        return 0;
    *lf = m_lf;
    return static_cast<int>(sizeof(LOGFONT));
}

// ---------------------------------------------------------------- device context

CDC::CDC()
    : CDC(nullptr)
{
}

CDC::CDC(platform::Canvas* canvas)
    : m_canvas(canvas)
{
    // The pen and brush copies used for drawing need no assignment here, because their member
    // defaults already equal a black one-pixel solid pen and a white brush. The font copy has no
    // such default and is read from the default font, so a new context starts with bold text.
    m_defaultPen.CreateStockObject(BLACK_PEN);
    m_defaultBrush.CreateStockObject(WHITE_BRUSH);
    m_defaultFont.CreateStockObject(SYSTEM_FONT);
    m_defaultFont.GetLogFont(&m_font);
    m_penObject = &m_defaultPen;
    m_brushObject = &m_defaultBrush;
    m_fontObject = &m_defaultFont;
}

// The context keeps the pointer only to return it at the next selection and does not own the pen.
// Drawing uses the three copied values, so later changes to the pen show only after it is selected
// again.
CPen* CDC::SelectObject(CPen* pen)
{
    CPen* previous = Swap(m_penObject, pen);
    if (!previous)
        return nullptr;
    m_penStyle = pen->GetStyle();
    m_penWidth = pen->GetWidth();
    m_penColour = pen->GetColor();
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* previous = Swap(m_brushObject, brush);
    if (!previous)
        return nullptr;
    m_brushHollow = brush->IsHollow();
    m_brushColour = brush->GetColor();
    return previous;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* previous = Swap(m_fontObject, font);
    if (!previous)
        return nullptr;
    // This cannot fail, since Swap has already refused a font that is not created.
    font->GetLogFont(&m_font);
    return previous;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    // The stock objects live as long as the device context; they are made on use.
    switch (index) {
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
        // There is one set of stock pens per thread, shared by the contexts used on it, so a
        // returned pointer stays usable after this context is gone. The pen indices 6 to 8 map to
        // slots 0 to 2.
        static thread_local CPen stock[3];
        CPen& p = stock[index - WHITE_PEN];
        // Creating the object anew on each use restores its stock values if someone changed or
        // deleted it through a returned pointer.
        p.CreateStockObject(index);
        return SelectObject(&p);
    }
    case WHITE_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: {
        // Brush indices are used directly as slots: 0, 4 and 5 need an array of six.
        static thread_local CBrush stock[6];
        CBrush& b = stock[index];
        b.CreateStockObject(index);
        return SelectObject(&b);
    }
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
        // The font indices 12, 13 and 17 map to slots 0, 1 and 5, hence six entries with some
        // unused.
        static thread_local CFont stock[6];
        CFont& f = stock[index - ANSI_VAR_FONT];
        f.CreateStockObject(index);
        return SelectObject(&f);
    }
    default: return nullptr;
    }
}

// Drawing goes through here so that smoothing is switched off again before each call, whatever
// another user of the canvas set in between. The canvas is used without a null test, so callers
// must check m_canvas first.
platform::Canvas* CDC::Target()
{
    // The device context never smooths edges; a GDI+ surface on the same canvas may.
    m_canvas->SetAntialias(false);
    return m_canvas;
}

bool CDC::PenVisible() const { return m_penStyle != PS_NULL; }

platform::StrokeStyle CDC::PenStyle() const
{
    platform::StrokeStyle s;
    s.colour = ToRgba(m_penColour);
    s.width = m_penWidth < 1 ? 1.0 : static_cast<double>(m_penWidth);
    // Only one-pixel pens are drawn styled; wider ones are always solid.
    if (m_penWidth <= 1)
        s.dashes = DashesFor(m_penStyle);
    return s;
}

void CDC::Stroke(const PointD* points, std::size_t count, bool closed)
{
    // Having nothing to draw is not an error: LineTo, Polyline and Polygon still report success
    // with a null pen or without a canvas.
    if (!m_canvas || !PenVisible() || count < 2)
        return;
    const platform::StrokeStyle pen = PenStyle();
    std::span<const PointD> pts(points, count);
    // In the opaque background mode the gaps of a styled line show the background colour.
    if (!pen.dashes.empty() && m_bkMode == OPAQUE) {
        // The solid line in the background colour has to be drawn first, at the same width, so
        // that the dashes land on top and only the gaps keep that colour.
        platform::StrokeStyle gaps = pen;
        gaps.dashes.clear();
        gaps.colour = ToRgba(m_bkColour);
        Target()->StrokePolyline(pts, closed, gaps);
    }
    Target()->StrokePolyline(pts, closed, pen);
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint previous = m_position;
    m_position = CPoint(x, y);
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    const PointD line[2] = {{static_cast<double>(m_position.x), static_cast<double>(m_position.y)},
                            {static_cast<double>(x), static_cast<double>(y)}};
    // The line starts at the current position, so the position may be moved only after this. It
    // moves even when nothing is drawn, which keeps a chain of LineTo calls connected.
    Stroke(line, 2, false);
    m_position = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    // Polyline neither reads nor moves the current position, unlike LineTo.
    const std::vector<PointD> pts = ToPointsD(points, count);
    Stroke(pts.data(), pts.size(), false);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    // The fill comes before the outline so that the pen covers the polygon's edge. Stroke joins
    // the last point back to the first, so callers need not repeat it.
    const std::vector<PointD> pts = ToPointsD(points, count);
    if (m_canvas && !m_brushHollow)
        Target()->FillPolygon(pts, m_polyFillMode == WINDING ? platform::FillRule::Winding : platform::FillRule::Alternate,
                              platform::FillStyle{ToRgba(m_brushColour)});
    Stroke(pts.data(), pts.size(), true);
    return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (points == nullptr || count < 3)
        return FALSE;
    // The points are copied, so the caller's array may go away afterwards. A refused call returns
    // before this and leaves an earlier polygon in place.
    m_points.assign(points, points + count);
    // An unknown mode becomes ALTERNATE instead of being refused.
    m_fillMode = fillMode == WINDING ? WINDING : ALTERNATE;
    m_created = true;
    return TRUE;
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    // The region's own fill mode and the given brush are used; the context's selected brush and
    // polygon fill mode play no part. A hollow brush paints nothing but still returns TRUE.
    if (region == nullptr || brush == nullptr || region->GetPoints().empty())
        return FALSE;
    if (m_canvas && !brush->IsHollow()) {
        const std::vector<PointD> pts =
            ToPointsD(region->GetPoints().data(), static_cast<int>(region->GetPoints().size()));
        Target()->FillPolygon(pts,
                              region->GetFillMode() == WINDING ? platform::FillRule::Winding
                                                               : platform::FillRule::Alternate,
                              platform::FillStyle{ToRgba(brush->GetColor())});
    }
    return TRUE;
}

int CDC::SetPolyFillMode(int mode)
{
    // An unknown mode is ignored, and the return value is the same as for an accepted one;
    // GetPolyFillMode tells whether it took effect.
    const int previous = m_polyFillMode;
    if (mode == ALTERNATE || mode == WINDING)
        m_polyFillMode = mode;
    return previous;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    CRect r(left, top, right, bottom);
    // The corners may come in any order; the width, height and edge arithmetic below relies on
    // left <= right and top <= bottom.
    r.NormalizeRect();
    if (!m_canvas)
        return TRUE;
    // With a visible pen the fill reaches under the outline, which is drawn afterwards and covers
    // it along the border.
    if (!m_brushHollow)
        Target()->FillRectangle(InteriorOf(r, PenVisible()), platform::FillStyle{ToRgba(m_brushColour)});
    if (PenVisible() && r.Width() > 0 && r.Height() > 0) {
        // The outline runs through pixel centres, and the last column and row are one less than
        // the box edges. Rectangle(0, 0, 10, 5) strokes the corners (0,0), (9,0), (9,4) and (0,4),
        // while the fill spans -0.5 to 9.5 and -0.5 to 4.5.
        const PointD outline[4] = {{static_cast<double>(r.left), static_cast<double>(r.top)},
                                   {static_cast<double>(r.right - 1), static_cast<double>(r.top)},
                                   {static_cast<double>(r.right - 1), static_cast<double>(r.bottom - 1)},
                                   {static_cast<double>(r.left), static_cast<double>(r.bottom - 1)}};
        Stroke(outline, 4, true);
    }
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    if (!m_canvas)
        return TRUE;
    if (!m_brushHollow)
        Target()->FillEllipse(InteriorOf(r, PenVisible()), platform::FillStyle{ToRgba(m_brushColour)});
    // The stroked ellipse is one pixel smaller than the box in each direction, so a box one pixel
    // wide or high would leave it no extent and gets no outline.
    if (PenVisible() && r.Width() > 1 && r.Height() > 1)
        Target()->StrokeEllipse(RectD{static_cast<double>(r.left), static_cast<double>(r.top),
                                      static_cast<double>(r.Width() - 1), static_cast<double>(r.Height() - 1)},
                                PenStyle());
    return TRUE;
}

void CDC::FillRectPixels(int left, int top, int right, int bottom, COLORREF colour)
{
    // Unlike Rectangle, this does not swap reversed edges: an empty or reversed box paints
    // nothing.
    if (!m_canvas || right <= left || bottom <= top)
        return;
    // The half-pixel shift makes the area cover whole pixels: left 0 and right 4 span -0.5 to 3.5,
    // which is pixels 0 to 3.
    Target()->FillRectangle(RectD{left - 0.5, top - 0.5, static_cast<double>(right - left), static_cast<double>(bottom - top)},
                            platform::FillStyle{ToRgba(colour)});
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    // A zero or negative size paints nothing. The colour applies to this call only; the background
    // colour from SetBkColor is not changed.
    FillRectPixels(x, y, x + cx, y + cy, colour);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF colour)
{
    if (r)
        FillRectPixels(r->left, r->top, r->right, r->bottom, colour);
}

void CDC::FillRect(LPCRECT r, CBrush* brush)
{
    if (r && brush && brush->IsCreated() && !brush->IsHollow())
        FillRectPixels(r->left, r->top, r->right, r->bottom, brush->GetColor());
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    if (m_canvas)
        Target()->SetPixel(x, y, ToRgba(colour));
    // The requested colour is returned unchanged, even without a canvas; it is not read back from
    // the pixel.
    return colour;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF colour)
{
    SetPixel(x, y, colour);
    return TRUE;
}

platform::FontSpec CDC::FontSpecFor(const LOGFONT& lf) const
{
    platform::FontSpec spec;
    spec.family = lf.lfFaceName[0] ? std::string(lf.lfFaceName) : std::string("MS Sans Serif");
    // Weight 0 is FW_DONTCARE and is drawn as normal.
    spec.weight = lf.lfWeight > 0 ? static_cast<int>(lf.lfWeight) : FW_NORMAL;
    spec.italic = lf.lfItalic != 0;
    spec.underline = lf.lfUnderline != 0;
    // Escapement counts tenths of a degree, so 900 becomes 90 degrees.
    spec.angle = lf.lfEscapement / 10.0;
    if (lf.lfHeight < 0) {
        spec.emHeight = -static_cast<double>(lf.lfHeight);
    } else {
        // A positive height is the whole cell, ascent and descent, not the em.
        const double cell = lf.lfHeight > 0 ? static_cast<double>(lf.lfHeight) : 16.0;
        // The ratio of cell to em depends on the face, so the same font is measured at an em of
        // 100 and the result scaled. If that cell is 125 high, the ratio is 1.25 and a requested
        // cell of 20 gives an em of 16. Without a usable measurement the cell height itself serves
        // as the em.
        platform::FontSpec unit = spec;
        unit.emHeight = 100.0;
        const double perEm = m_canvas ? m_canvas->MeasureText("", unit).Height() / 100.0 : 0.0;
        spec.emHeight = perEm > 0.0 ? cell / perEm : cell;
    }
    return spec;
}

BOOL CDC::TextOut(int x, int y, const char* text, int count)
{
    if (!text || count < 0)
        return FALSE;
    if (!m_canvas)
        return TRUE;
    // Exactly count bytes are taken, so the text needs no terminating zero.
    const std::string utf8 = platform::Windows1252ToUtf8(std::string_view(text, static_cast<std::size_t>(count)));
    const platform::FontSpec font = FontSpecFor(m_font);
    const platform::TextExtent extent = m_canvas->MeasureText(utf8, font);

    // With TA_UPDATECP the x and y arguments are ignored and the text continues from the current
    // position.
    const bool updateCp = (m_textAlign & TA_UPDATECP) != 0;
    const double rx = updateCp ? m_position.x : x;
    const double ry = updateCp ? m_position.y : y;
    // Where the reference point lies on the text, in the text's own (turned) frame.
    double dx = 0.0, dy = 0.0;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so it serves as the mask and the whole
    // masked value is compared; testing the TA_RIGHT bit alone would also match centred text.
    const UINT horizontal = m_textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        dx = -extent.width / 2.0;
    else if (horizontal == TA_RIGHT)
        dx = -extent.width;
    // TA_BASELINE (24) includes the bit of TA_BOTTOM (8), so baseline must be tested first or it
    // would be taken for bottom.
    if ((m_textAlign & TA_BASELINE) == TA_BASELINE)
        dy = -extent.ascent;
    else if ((m_textAlign & TA_BOTTOM) == TA_BOTTOM)
        dy = -extent.Height();
    const double a = font.angle * std::numbers::pi / 180.0;
    // At 90 degrees c is 0 and s is 1, so a step u along the text moves u pixels up the screen and
    // a step v down the cell moves v pixels to the right.
    const double c = std::cos(a), s = std::sin(a);
    // Turning counter-clockwise on a screen whose y grows downwards.
    auto turn = [&](double u, double v) { return PointD{rx + u * c + v * s, ry - u * s + v * c}; };

    if (m_bkMode == OPAQUE) {
        // The background is a polygon, not a rectangle, because its corners turn with the text. It
        // must be painted before the text, which it would otherwise hide.
        const PointD cell[4] = {turn(dx, dy), turn(dx + extent.width, dy), turn(dx + extent.width, dy + extent.Height()),
                                turn(dx, dy + extent.Height())};
        Target()->FillPolygon(cell, platform::FillRule::Alternate, platform::FillStyle{ToRgba(m_bkColour)});
    }
    Target()->DrawText(turn(dx, dy), utf8, font, ToRgba(m_textColour));
    if (updateCp)
        m_position.x += static_cast<LONG>(std::lround(extent.width * c));
    return TRUE;
}

CSize CDC::GetTextExtent(const char* text, int count)
{
    if (!m_canvas || !text || count < 0)
        return CSize(0, 0);
    // The conversion and font are the same as in TextOut, so the result matches what that draws,
    // rounded to whole pixels.
    const std::string utf8 = platform::Windows1252ToUtf8(std::string_view(text, static_cast<std::size_t>(count)));
    const platform::TextExtent e = m_canvas->MeasureText(utf8, FontSpecFor(m_font));
    return CSize(static_cast<int>(std::lround(e.width)), static_cast<int>(std::lround(e.Height())));
}

namespace {

// Empty runs are kept, so n tabs give n + 1 runs and each run after the first stands for exactly
// one tab: "a\t\tb" gives "a", "" and "b". Empty text gives one empty run.
std::vector<std::string> SplitAtTabs(const char* text, int count)
{
    std::vector<std::string> runs(1);
    for (int i = 0; i < count; ++i) {
        if (text[i] == '\t')
            runs.emplace_back();
        else
            runs.back().push_back(text[i]);
    }
    return runs;
}

} // namespace

// The canvas must be attached, as the measuring uses it unchecked; both callers test it. Positions
// stay unrounded here, so rounding errors do not add up from run to run.
std::vector<double> CDC::TabbedRuns(const std::vector<std::string>& runs, int tabCount, const int* tabStops,
                                    double origin, double& width, double& height)
{
    const platform::FontSpec font = FontSpecFor(m_font);
    const auto measure = [&](const std::string& run) {
        return m_canvas->MeasureText(platform::Windows1252ToUtf8(run), font);
    };
    static const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const double average = measure(kAlphabet).width / kAlphabet.size();
    const double space = measure(" ").width;
    std::vector<double> starts;
    double pen = 0.0;
    height = measure("").Height();
    for (size_t k = 0; k < runs.size(); ++k) {
        if (k > 0) {
            // The pen goes to the next stop, measured from the tab origin.
            const double at = pen - origin;
            // This one-space step remains in force when several stops are given and none lies past
            // the pen.
            double next = at + space;
            if (tabCount <= 0 || tabStops == nullptr) {
                const double step = 8.0 * average;
                // Adding 1 after the floor makes a tab move on even from a stop. With a step of
                // 48, a pen at 50 goes to 96, and so does a pen exactly at 48.
                next = step > 0.0 ? (std::floor(at / step) + 1.0) * step : at;
            } else if (tabCount == 1) {
                const double step = tabStops[0];
                // A single stop of zero or less cannot be a step to divide by, so the tab advances
                // by one space instead.
                next = step > 0.0 ? (std::floor(at / step) + 1.0) * step : at + space;
            } else {
                // The first stop beyond the pen is taken, so the stops must be in ascending order.
                // With stops 30 and 80, a pen at 30 goes to 80, and a pen at 95 moves on by one
                // space.
                for (int t = 0; t < tabCount; ++t)
                    if (tabStops[t] > at) {
                        next = tabStops[t];
                        break;
                    }
            }
            pen = origin + next;
        }
        starts.push_back(pen);
        pen += measure(runs[k]).width;
    }
    // The pen now stands behind the last run, so a trailing tab counts towards the width.
    width = pen;
    return starts;
}

CSize CDC::TabbedTextOut(int x, int y, const char* text, int count, int tabCount, const int* tabStops, int tabOrigin)
{
    if (!m_canvas || !text || count < 0)
        return CSize(0, 0);
    const std::vector<std::string> runs = SplitAtTabs(text, count);
    double width = 0.0, height = 0.0;
    // TabbedRuns measures from a pen at 0, which is x on the device, so the tab origin is shifted
    // into that frame. With x 100, tabOrigin 20 and a single stop of 50, the origin is -80; a tab
    // at the start lands at pen 20, which is device 120, two steps from 20.
    const std::vector<double> starts = TabbedRuns(runs, tabCount, tabStops, tabOrigin - x, width, height);
    // TextOut reads m_textAlign, so it is changed for the runs and put back below. TA_UPDATECP is
    // dropped so that each run goes to its computed x and the current position stays put; the
    // vertical alignment is kept.
    const UINT align = m_textAlign;
    const UINT horizontal = align & TA_CENTER;
    const double left = horizontal == TA_CENTER ? x - width / 2.0 : horizontal == TA_RIGHT ? x - width : x;
    // The runs are placed left-aligned along the line the whole text's alignment gave.
    m_textAlign = (align & ~TA_CENTER & ~TA_UPDATECP) | TA_LEFT;
    for (size_t k = 0; k < runs.size(); ++k)
        if (!runs[k].empty())
            TextOut(static_cast<int>(std::lround(left + starts[k])), y, runs[k].c_str(),
                    static_cast<int>(runs[k].size()));
    m_textAlign = align;
    return CSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
}

CSize CDC::GetTabbedTextExtent(const char* text, int count, int tabCount, const int* tabStops)
{
    if (!m_canvas || !text || count < 0)
        return CSize(0, 0);
    double width = 0.0, height = 0.0;
    // An origin of 0 puts the tab origin at the start of the text, as TabbedTextOut does when
    // tabOrigin equals x. Other origins can give a different width, because the tabs then land
    // elsewhere.
    TabbedRuns(SplitAtTabs(text, count), tabCount, tabStops, 0.0, width, height);
    return CSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
}

COLORREF CDC::SetTextColor(COLORREF colour)
{
    const COLORREF previous = m_textColour;
    m_textColour = colour;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF colour)
{
    // In the opaque background mode this colour fills both the text cells in TextOut and the gaps
    // of styled lines in Stroke.
    const COLORREF previous = m_bkColour;
    m_bkColour = colour;
    return previous;
}

int CDC::SetBkMode(int mode)
{
    // Values other than the two modes are ignored, and the current mode is returned all the same.
    const int previous = m_bkMode;
    if (mode == TRANSPARENT || mode == OPAQUE)
        m_bkMode = mode;
    return previous;
}

UINT CDC::SetTextAlign(UINT flags)
{
    // The flags are stored unchecked and decoded only when text is drawn.
    const UINT previous = m_textAlign;
    m_textAlign = flags;
    return previous;
}

int CDC::GetDeviceCaps(int index) const
{
    // DeviceDpi relies on this 0 to recognise a context without a canvas and use its fallback
    // resolution.
    if (!m_canvas)
        return 0;
    switch (index) {
    case HORZRES: return m_canvas->GetWidth();
    case VERTRES: return m_canvas->GetHeight();
    case LOGPIXELSX:
    // The canvas has a single resolution for both directions, rounded to a whole number here.
    case LOGPIXELSY: return static_cast<int>(std::lround(m_canvas->GetDpi()));
    default: return 0;
    }
}
