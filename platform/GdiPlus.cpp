// GDI+ surface, tools and bitmaps over the drawing layer's canvas and image files.
#include "platform/GdiPlus.h"

#include "platform/CairoCanvas.h"
#include "platform/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

namespace Gdiplus {

namespace {

using platform::PointD;
using platform::RectD;

// Arial's design metrics in font units; the layer uses them for every family when
// a size has to be known without a canvas to measure on.
constexpr UINT16 kEmUnits = 2048;
// Ascent and descent together make a cell of 2288 units. Font's HDC constructor uses that sum to
// turn a cell height into an em.
constexpr UINT16 kAscentUnits = 1854;
constexpr UINT16 kDescentUnits = 434;
// Leaves 67 units between the cells of two lines (2355 - 2288).
constexpr UINT16 kLineSpacingUnits = 2355;

constexpr double kPointsPerInch = 72.0;
constexpr double kDocumentUnitsPerInch = 300.0;
constexpr double kMillimetresPerInch = 25.4;

// Pixels per unit of length at a resolution; display and pixel units are pixels.
double PixelsPerUnit(Unit unit, double dpi)
{
    switch (unit) {
    // A 12 point length at 96 dpi gives 12 * 96 / 72 = 16 pixels.
    case UnitPoint: return dpi / kPointsPerInch;
    case UnitInch: return dpi;
    case UnitDocument: return dpi / kDocumentUnitsPerInch;
    case UnitMillimeter: return dpi / kMillimetresPerInch;
    default: return 1.0;
    }
}

std::string WideName(const WCHAR* name) { return platform::WideToUtf8(name); }

const CLSID kPngEncoder{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const CLSID kJpegEncoder{0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const CLSID kTiffEncoder{0x557CF405, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID kPngFormat{0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID kJpegFormat{0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID kTiffFormat{0xB96B3CB1, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// A caller copies this table through GetImageEncoders and hands an entry's id back to Image::Save.
// A new entry therefore needs its branch in FormatOfEncoder too, or Save answers
// UnknownImageFormat for it.
const ImageCodecInfo kEncoders[] = {
    {kPngEncoder, kPngFormat, L"Built-in PNG Codec", L"", L"PNG", L"*.PNG", L"image/png", 0, 1, 0, 0, nullptr, nullptr},
    {kJpegEncoder, kJpegFormat, L"Built-in JPEG Codec", L"", L"JPEG", L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"image/jpeg", 0, 1, 0, 0,
     nullptr, nullptr},
    {kTiffEncoder, kTiffFormat, L"Built-in TIFF Codec", L"", L"TIFF", L"*.TIF;*.TIFF", L"image/tiff", 0, 1, 0, 0, nullptr,
     nullptr},
};

platform::ImageFormat FormatOfEncoder(const CLSID& id)
{
    if (id == kPngEncoder)
        return platform::ImageFormat::Png;
    if (id == kJpegEncoder)
        return platform::ImageFormat::Jpeg;
    if (id == kTiffEncoder)
        return platform::ImageFormat::Tiff;
    return platform::ImageFormat::Unknown;
}

// The count must not be negative, since it is cast to an unsigned size for the reservation. The
// callers refuse short lists and null pointers before they come here.
std::vector<PointD> ToPoints(const Point* p, INT n)
{
    std::vector<PointD> v;
    v.reserve(static_cast<std::size_t>(n));
    for (INT i = 0; i < n; ++i)
        v.push_back(PointD{static_cast<double>(p[i].X), static_cast<double>(p[i].Y)});
    return v;
}

std::vector<PointD> ToPoints(const PointF* p, INT n)
{
    std::vector<PointD> v;
    v.reserve(static_cast<std::size_t>(n));
    for (INT i = 0; i < n; ++i)
        v.push_back(PointD{static_cast<double>(p[i].X), static_cast<double>(p[i].Y)});
    return v;
}

} // namespace

const GUID EncoderQuality{0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

// ---------------------------------------------------------------- pen

Status Pen::SetDashStyle(DashStyle style)
{
    if (style < DashStyleSolid || style > DashStyleCustom)
        return SetStatus(InvalidParameter);
    m_dashStyle = style;
    return Ok;
}

Status Pen::SetDashPattern(const REAL* pattern, INT count)
{
    if (!pattern || count <= 0)
        return SetStatus(InvalidParameter);
    for (INT i = 0; i < count; ++i)
        if (!(pattern[i] > 0.0f))
            return SetStatus(InvalidParameter);
    m_pattern.assign(pattern, pattern + count);
    m_dashStyle = DashStyleCustom;
    return Ok;
}

Status Pen::GetDashPattern(REAL* pattern, INT count) const
{
    // A larger buffer is accepted; the elements past the pattern's end are left as they were.
    if (!pattern || count < static_cast<INT>(m_pattern.size()))
        return SetStatus(InvalidParameter);
    std::copy(m_pattern.begin(), m_pattern.end(), pattern);
    return Ok;
}

// ---------------------------------------------------------------- fonts

FontFamily::FontFamily(const WCHAR* name, const void*)
    : m_name(WideName(name))
{
    // Any non-empty name counts as available. Whether such a font is installed is not asked here.
    if (m_name.empty())
        SetStatus(FontFamilyNotFound);
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE_W], LANGID) const
{
    if (!name)
        return SetStatus(InvalidParameter);
    // Family names are plain ASCII in practice; other bytes are copied as they are.
    std::size_t i = 0;
    // The bound leaves room for the final zero, so a long name is cut short. The cast through
    // unsigned char keeps a byte such as E9 at 00E9 instead of extending its sign.
    for (; i < m_name.size() && i + 1 < static_cast<std::size_t>(LF_FACESIZE_W); ++i)
        name[i] = static_cast<WCHAR>(static_cast<unsigned char>(m_name[i]));
    name[i] = 0;
    return Ok;
}

// The four metrics ignore the style, so bold and italic report the same numbers as the regular
// face.
UINT16 FontFamily::GetEmHeight(INT) const { return kEmUnits; }
UINT16 FontFamily::GetCellAscent(INT) const { return kAscentUnits; }
UINT16 FontFamily::GetCellDescent(INT) const { return kDescentUnits; }
UINT16 FontFamily::GetLineSpacing(INT) const { return kLineSpacingUnits; }

// One shared object, made on the first call and kept until the program ends. Callers must not
// delete it.
const FontFamily* FontFamily::GenericSansSerif()
{
    static const FontFamily family(L"Microsoft Sans Serif");
    return &family;
}

const FontFamily* FontFamily::GenericSerif()
{
    static const FontFamily family(L"Times New Roman");
    return &family;
}

const FontFamily* FontFamily::GenericMonospace()
{
    static const FontFamily family(L"Courier New");
    return &family;
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const void*)
    : m_family(familyName), m_size(emSize), m_style(style), m_unit(unit)
{
    // The family is tested first, so a missing name is reported even when the size is wrong too.
    // The negated comparison also refuses a NaN size.
    if (!m_family.IsAvailable())
        SetStatus(FontFamilyNotFound);
    else if (!(emSize > 0.0f) || unit == UnitDisplay)
        SetStatus(InvalidParameter);
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_family(family ? *family : FontFamily()), m_size(emSize), m_style(style), m_unit(unit)
{
    // Unlike the constructor that takes a name, an unavailable family gives InvalidParameter here.
    // A null pointer is replaced by an empty family above, so the members can still be built.
    if (!family || !m_family.IsAvailable())
        SetStatus(InvalidParameter);
    else if (!(emSize > 0.0f) || unit == UnitDisplay)
        SetStatus(InvalidParameter);
}

Font::Font(HDC hdc)
{
    CDC* dc = CDC::FromHandle(hdc);
    CFont* selected = dc ? dc->GetCurrentFont() : nullptr;
    LOGFONT lf{};
    // Without a selected font the remaining members keep their initial values and only the status
    // tells of the failure.
    if (!selected || !selected->GetLogFont(&lf)) {
        SetStatus(InvalidParameter);
        return;
    }
    std::wstring name;
    // Each byte of the face name becomes one wide character of the same value.
    for (const char* p = lf.lfFaceName; *p; ++p)
        name += static_cast<WCHAR>(static_cast<unsigned char>(*p));
    m_family = FontFamily(name.c_str());
    // A negative height is the em, a positive one the whole cell.
    m_size = lf.lfHeight < 0 ? static_cast<REAL>(-lf.lfHeight)
                             : static_cast<REAL>(lf.lfHeight * static_cast<double>(kEmUnits) / (kAscentUnits + kDescentUnits));
    // A height of -16 has given an em of 16, and a height of 16 an em of 16 * 2048 / 2288 = 14.3.
    // A height of 0 gives no size at all, and 12 pixels take its place.
    if (m_size <= 0.0f)
        m_size = 12.0f;
    m_unit = UnitPixel;
    // Weights collapse to two: from FW_SEMIBOLD up the font is bold, and Spec later asks for
    // FW_BOLD whatever the exact weight was.
    m_style = (lf.lfWeight >= FW_SEMIBOLD ? FontStyleBold : 0) | (lf.lfItalic ? FontStyleItalic : 0) |
              (lf.lfUnderline ? FontStyleUnderline : 0);
}

Status Font::GetFamily(FontFamily* family) const
{
    if (!family)
        return SetStatus(InvalidParameter);
    *family = m_family;
    return Ok;
}

// Gives the em in device pixels. For a font in world units, worldScale must already contain the
// page unit and page scale; for the other units it is the world transform's part alone, as the
// font's own unit brings the conversion to pixels. SpecOf chooses between the two.
double Font::EmPixels(double dpi, double worldScale) const
{
    if (m_unit == UnitWorld)
        return m_size * worldScale;
    return m_size * PixelsPerUnit(m_unit, dpi) * worldScale;
}

platform::FontSpec Font::Spec(double dpi, double worldScale) const
{
    platform::FontSpec spec;
    spec.family = m_family.Utf8Name();
    spec.emHeight = EmPixels(dpi, worldScale);
    spec.weight = (m_style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    spec.italic = (m_style & FontStyleItalic) != 0;
    spec.underline = (m_style & FontStyleUnderline) != 0;
    return spec;
}

REAL Font::GetHeight(REAL dpi) const
{
    // Uses the fixed metrics, as there is no canvas to measure on: 12 points at 96 dpi is an em of
    // 16 pixels, and 16 * 2355 / 2048 = 18.4.
    return static_cast<REAL>(EmPixels(dpi, 1.0) * kLineSpacingUnits / kEmUnits);
}

REAL Font::GetHeight(const Graphics* graphics) const
{
    if (!graphics || !graphics->m_canvas)
        return GetHeight(96.0f);
    const double dpi = graphics->m_canvas->GetDpi();
    // The canvas reports its line spacing even for an empty text, so this is the spacing of the
    // font it really draws with, not that of the fixed table.
    const double pixels = graphics->m_canvas->MeasureText("", Spec(dpi, m_unit == UnitWorld ? graphics->UnitScale() : 1.0))
                              .lineSpacing;
    // Back from pixels to page units, so the result can be added to coordinates of the caller. The
    // world transform is not included.
    return static_cast<REAL>(pixels / graphics->UnitScale());
}

const StringFormat* StringFormat::GenericDefault()
{
    static const StringFormat format;
    return &format;
}

const StringFormat* StringFormat::GenericTypographic()
{
    static const StringFormat format;
    return &format;
}

// ---------------------------------------------------------------- images

Status GetImageEncodersSize(UINT* count, UINT* size)
{
    // The first half of a two-step query: the caller allocates size bytes and passes both numbers
    // on to GetImageEncoders.
    if (!count || !size)
        return InvalidParameter;
    *count = static_cast<UINT>(std::size(kEncoders));
    *size = static_cast<UINT>(sizeof kEncoders);
    return Ok;
}

Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders)
{
    // The count must match exactly, while the buffer may be larger than needed.
    if (!encoders || count != std::size(kEncoders) || size < sizeof kEncoders)
        return InvalidParameter;
    std::copy(std::begin(kEncoders), std::end(kEncoders), encoders);
    return Ok;
}

Image::~Image()
{
    // Surfaces may outlive their image. They are told now because ~Graphics would otherwise write
    // to the destroyed image and detach from it.
    for (Graphics* g : m_surfaces)
        g->ImageGone();
}

// The list holds plain pointers and owns nothing. A surface enters it in its constructor and
// leaves it in its destructor.
void Image::Attach(Graphics* g) { m_surfaces.push_back(g); }

void Image::Detach(Graphics* g) { m_surfaces.erase(std::remove(m_surfaces.begin(), m_surfaces.end(), g), m_surfaces.end()); }

// Drawing stays in a surface's own canvas until someone wants the pixels, so each attached surface
// first copies back what it has drawn. Code that reads m_image directly without this call can see
// an older picture.
const platform::RgbaImage& Image::Pixels() const
{
    for (Graphics* g : m_surfaces)
        g->SyncToImage();
    return m_image;
}

void Image::Load(const std::string& path)
{
    std::string error;
    if (!platform::LoadImageFile(path.c_str(), m_image, &error)) {
        // A failed decode may leave part of a picture behind, so the image is made empty again.
        m_image = platform::RgbaImage();
        // A file that exists but would not load is reported as a format problem, anything else as
        // a missing file.
        SetStatus(::access(path.c_str(), F_OK) == 0 ? UnknownImageFormat : FileNotFound);
    }
}

Status Image::Save(const WCHAR* fileName, const CLSID* encoder, const EncoderParameters* params)
{
    if (!fileName || !encoder)
        return SetStatus(InvalidParameter);
    const platform::ImageFormat format = FormatOfEncoder(*encoder);
    if (format == platform::ImageFormat::Unknown)
        return SetStatus(UnknownImageFormat);
    int quality = platform::kDefaultJpegQuality;
    if (params)
        for (UINT i = 0; i < params->Count; ++i) {
            const EncoderParameter& p = params->Parameter[i];
            // Other parameters are skipped, and the last quality entry wins. The value is read as
            // a ULONG, so the caller must point to one.
            if (p.Guid == EncoderQuality && p.NumberOfValues >= 1 && p.Value)
                quality = static_cast<int>(*static_cast<const ULONG*>(p.Value));
        }
    std::vector<std::uint8_t> bytes;
    // Encoding goes to memory first, so a failure here leaves a file of that name untouched.
    // Pixels has brought m_image up to date by the time the error branch asks whether it is empty.
    if (!platform::EncodeImage(format, Pixels(), bytes, nullptr, quality))
        return SetStatus(m_image.IsEmpty() ? InvalidParameter : GenericError);
    if (!platform::WriteFileAtomically(WideName(fileName).c_str(), bytes))
        return SetStatus(Win32Error);
    return Ok;
}

Status Image::Save(const char* fileName)
{
    if (!fileName)
        return SetStatus(InvalidParameter);
    // The format follows from the file name's extension, as no encoder is given.
    if (platform::ImageFormatFromPath(fileName) == platform::ImageFormat::Unknown)
        return SetStatus(UnknownImageFormat);
    if (!platform::SaveImageFile(fileName, Pixels()))
        return SetStatus(m_image.IsEmpty() ? InvalidParameter : Win32Error);
    return Ok;
}

// The copy takes in what open surfaces have drawn so far, but not the surfaces themselves: later
// drawing reaches only the original. The caller owns the new bitmap.
Image* Image::Clone() const { return new Bitmap(Pixels()); }

// Returns an object even when the file cannot be loaded; the caller finds the failure in its
// status and must delete the object either way.
Image* Image::FromFile(const WCHAR* fileName, BOOL) { return new Bitmap(fileName); }

Bitmap::Bitmap(INT width, INT height, PixelFormat)
{
    // The pixel format argument is ignored: the pixels are held as RGBA in every case.
    if (width <= 0 || height <= 0) {
        SetStatus(InvalidParameter);
        return;
    }
    m_image.Resize(width, height);
}

Bitmap::Bitmap(const WCHAR* fileName, BOOL)
{
    if (!fileName) {
        SetStatus(InvalidParameter);
        return;
    }
    Load(WideName(fileName));
}

Bitmap::Bitmap(const char* fileName)
{
    if (!fileName) {
        SetStatus(InvalidParameter);
        return;
    }
    Load(fileName);
}

Bitmap::Bitmap(const platform::RgbaImage& pixels)
{
    m_image = pixels;
}

Bitmap* Bitmap::FromFile(const WCHAR* fileName, BOOL useEmbeddedColorManagement)
{
    return new Bitmap(fileName, useEmbeddedColorManagement);
}

Status Bitmap::GetPixel(INT x, INT y, Color* colour) const
{
    const platform::RgbaImage& image = Pixels();
    if (!colour || !image.Contains(x, y))
        return SetStatus(InvalidParameter);
    // The bytes lie in the order red, green, blue, alpha, while Color takes alpha first.
    const std::uint8_t* p = image.At(x, y);
    *colour = Color(p[3], p[0], p[1], p[2]);
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& colour)
{
    // Called for its effect alone: it brings pending drawing into m_image, so that the new pixel
    // is set in the current picture and not in an older one.
    Pixels();
    if (!m_image.Contains(x, y))
        return SetStatus(InvalidParameter);
    std::uint8_t* p = m_image.At(x, y);
    p[0] = colour.GetR();
    p[1] = colour.GetG();
    p[2] = colour.GetB();
    p[3] = colour.GetA();
    // Surfaces on this bitmap start again from its pixels.
    for (Graphics* g : m_surfaces)
        if (g->m_canvas)
            g->m_canvas->SetPixel(x, y, colour.ToRgba());
    return Ok;
}

// ---------------------------------------------------------------- surface

Graphics::Graphics(platform::Canvas* canvas)
    : m_canvas(canvas)
{
    if (!canvas)
        SetStatus(InvalidParameter);
}

// A handle without a device context or canvas ends as a null canvas, which the constructor it
// delegates to turns into InvalidParameter.
Graphics::Graphics(HDC hdc)
    : Graphics(CDC::FromHandle(hdc) ? CDC::FromHandle(hdc)->GetCanvas() : nullptr)
{
}

Graphics::Graphics(Gdiplus::Image* image)
{
    if (!image || image->m_image.IsEmpty()) {
        SetStatus(InvalidParameter);
        return;
    }
    try {
        // The surface draws on a canvas of its own, started from the image's pixels. The results
        // return to the image through SyncToImage.
        m_ownCanvas = std::make_unique<platform::CairoCanvas>(image->m_image);
    } catch (const std::exception&) {
        // A canvas that cannot be made becomes a status, so no exception leaves the constructor.
        // m_canvas stays unset.
        SetStatus(NotImplemented);
        return;
    }
    m_canvas = m_ownCanvas.get();
    m_image = image;
    // From here on Image::Pixels can fetch the drawing from this surface, and the image's
    // destructor can tell it that the image is gone.
    image->Attach(this);
}

Graphics::~Graphics()
{
    if (m_image) {
        // The last drawing is saved before the surface leaves the image's list. Both steps run
        // while m_ownCanvas still exists, because members are destroyed after this body.
        SyncToImage();
        m_image->Detach(this);
    }
}

void Graphics::SyncToImage()
{
    // The dirty flag spares copying the whole canvas when nothing was drawn since the last time. A
    // surface on a borrowed canvas has no image and does nothing here.
    if (m_image && m_ownCanvas && m_dirty) {
        m_image->m_image = m_ownCanvas->ToImage();
        m_dirty = false;
    }
}

void Graphics::Flush()
{
    // The canvas finishes its pending work first, so that the copy taken next contains it.
    if (m_canvas)
        m_canvas->Flush();
    SyncToImage();
}

// The drawing methods take their canvas from here, which applies the current smoothing mode and
// marks the image as out of date. m_canvas must not be null, so they check Ready first. Drawing
// that went around this method would not be copied back to the image.
platform::Canvas* Graphics::Target()
{
    m_canvas->SetAntialias(m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeAntiAlias8x8 ||
                           m_smoothing == SmoothingModeHighQuality);
    m_dirty = true;
    return m_canvas;
}

double Graphics::UnitScale() const
{
    const double dpi = m_canvas ? m_canvas->GetDpi() : 96.0;
    // With millimetres at 254 dpi and a page scale of 2, one page unit covers 254 / 25.4 * 2 = 20
    // pixels.
    return PixelsPerUnit(m_pageUnit, dpi) * m_pageScale;
}

// The order is fixed: scale, turn, move, and last the page unit. The move is thus held in page
// units, after scale and turn, and TranslateTransform relies on this.
PointD Graphics::ToDevice(double x, double y) const
{
    const double u = UnitScale();
    const double xs = x * m_sx, ys = y * m_sy;
    // Without a turn the sine and cosine are spared. With a scale of 2, a move of 10 and one pixel
    // per unit, x = 5 gives 5 * 2 + 10 = 20.
    if (m_turn == 0.0)
        return PointD{(xs + m_tx) * u, (ys + m_ty) * u};
    const double c = std::cos(m_turn), s = std::sin(m_turn);
    return PointD{(xs * c - ys * s + m_tx) * u, (xs * s + ys * c + m_ty) * u};
}

RectD Graphics::ToDeviceRect(double x, double y, double w, double h) const
{
    if (m_turn != 0.0) {
        // A RectD has no angle, so under a turn only the centre is turned, and the scaled box is
        // laid upright around it.
        const PointD centre = ToDevice(x + w / 2, y + h / 2);
        const double dw = std::fabs(w * ScaleX()), dh = std::fabs(h * ScaleY());
        return RectD{centre.x - dw / 2, centre.y - dh / 2, dw, dh};
    }
    const PointD a = ToDevice(x, y);
    RectD r{a.x, a.y, w * ScaleX(), h * ScaleY()};
    // A mirroring transform turns the box over; the shape stays the same.
    if (r.width < 0) {
        // With a scale of -2 and no move, x = 10 and w = 5 arrive here as x = -20 and width = -10.
        // They leave as x = -30 and width = 10, the same stretch counted from its left end.
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

platform::StrokeStyle Graphics::Stroke(const Pen& pen) const
{
    platform::StrokeStyle s;
    Color c;
    pen.GetColor(&c);
    s.colour = c.ToRgba();
    // A stroke has one width for both directions, so the geometric mean of the two scales is used:
    // scales of 2 and 8 widen the pen by 4.
    const double scale = std::sqrt(std::fabs(ScaleX() * ScaleY()));
    double width = pen.GetWidth() * scale;
    // Without smoothing even the thinnest line covers whole pixels.
    const bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeAntiAlias8x8 ||
                        m_smoothing == SmoothingModeHighQuality;
    if (!smooth && width < 1.0)
        width = 1.0;
    s.width = width;
    // Dashes are multiples of the pen's width, and never shorter than a pixel's.
    const double unit = std::max(width, 1.0);
    std::vector<REAL> pattern;
    switch (pen.GetDashStyle()) {
    // Dash and gap lengths alternate, counted in pen widths: a 2 pixel pen gives dashes of 6
    // pixels with gaps of 2.
    case DashStyleDash: pattern = {3, 1}; break;
    case DashStyleDot: pattern = {1, 1}; break;
    case DashStyleDashDot: pattern = {3, 1, 1, 1}; break;
    case DashStyleDashDotDot: pattern = {3, 1, 1, 1, 1, 1}; break;
    case DashStyleCustom:
        pattern.resize(static_cast<std::size_t>(pen.GetDashPatternCount()));
        // A custom style without a pattern leaves the list empty, as a solid pen does.
        if (!pattern.empty())
            pen.GetDashPattern(pattern.data(), static_cast<INT>(pattern.size()));
        break;
    default: break;
    }
    for (REAL d : pattern)
        s.dashes.push_back(d * unit);
    return s;
}

namespace {
// The world and device points of the shape being drawn: lists per thread, reused, so
// that a view of many short lines does not allocate for each. A canvas never draws
// back through a Graphics, so the lists are free again when the canvas call returns.
std::vector<PointD>& DeviceScratch()
{
    thread_local std::vector<PointD> device;
    // Clearing keeps the memory, which is what makes the reuse pay. The returned list is good
    // until the next call on the same thread.
    device.clear();
    return device;
}

const std::vector<PointD>& LineScratch(PointD a, PointD b)
{
    // Kept apart from the device list because Lines reads this one while it fills the other.
    thread_local std::vector<PointD> line(2);
    line[0] = a;
    line[1] = b;
    return line;
}
} // namespace

Status Graphics::Lines(const Pen* pen, const std::vector<PointD>& world, bool closed)
{
    // The shared end of the line, polygon and arc methods. It checks surface and pen for them, so
    // they test only what they need to build their points.
    if (!Ready() || !pen || world.size() < 2)
        return SetStatus(InvalidParameter);
    std::vector<PointD>& device = DeviceScratch();
    for (const PointD& p : world)
        device.push_back(ToDevice(p.x, p.y));
    Target()->StrokePolyline(device, closed, Stroke(*pen));
    return Ok;
}

Status Graphics::Fill(const Brush* brush, const std::vector<PointD>& world, FillMode mode)
{
    // An area needs three points. A fill mode outside the two known ones is refused rather than
    // taken for one of them.
    if (!Ready() || !brush || world.size() < 3 || (mode != FillModeAlternate && mode != FillModeWinding))
        return SetStatus(InvalidParameter);
    std::vector<PointD>& device = DeviceScratch();
    for (const PointD& p : world)
        device.push_back(ToDevice(p.x, p.y));
    Target()->FillPolygon(device, mode == FillModeWinding ? platform::FillRule::Winding : platform::FillRule::Alternate,
                          platform::FillStyle{brush->FillColor().ToRgba()});
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2)
{
    return Lines(pen,
                 LineScratch(PointD{static_cast<double>(x1), static_cast<double>(y1)},
                             PointD{static_cast<double>(x2), static_cast<double>(y2)}),
                 false);
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    return Lines(pen, LineScratch(PointD{x1, y1}, PointD{x2, y2}), false);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count)
{
    // Tested before the conversion, which reads the points.
    if (!points || count < 2)
        return SetStatus(InvalidParameter);
    return Lines(pen, ToPoints(points, count), false);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    if (!points || count < 2)
        return SetStatus(InvalidParameter);
    return Lines(pen, ToPoints(points, count), false);
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count)
{
    if (!points || count < 2)
        return SetStatus(InvalidParameter);
    // The last argument closes the outline, so callers do not repeat the first point.
    return Lines(pen, ToPoints(points, count), true);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    if (!points || count < 2)
        return SetStatus(InvalidParameter);
    return Lines(pen, ToPoints(points, count), true);
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode)
{
    if (!points || count < 3)
        return SetStatus(InvalidParameter);
    return Fill(brush, ToPoints(points, count), mode);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode)
{
    if (!points || count < 3)
        return SetStatus(InvalidParameter);
    return Fill(brush, ToPoints(points, count), mode);
}

Status Graphics::StrokeRectWorld(const Pen* pen, double x, double y, double w, double h)
{
    // Negative sizes are refused, but zero is allowed.
    if (!Ready() || !pen || w < 0 || h < 0)
        return SetStatus(InvalidParameter);
    Target()->StrokeRectangle(ToDeviceRect(x, y, w, h), Stroke(*pen));
    return Ok;
}

Status Graphics::FillRectWorld(const Brush* brush, double x, double y, double w, double h)
{
    if (!Ready() || !brush || w < 0 || h < 0)
        return SetStatus(InvalidParameter);
    Target()->FillRectangle(ToDeviceRect(x, y, w, h), platform::FillStyle{brush->FillColor().ToRgba()});
    return Ok;
}

Status Graphics::StrokeEllipseWorld(const Pen* pen, double x, double y, double w, double h)
{
    if (!Ready() || !pen)
        return SetStatus(InvalidParameter);
    // Negative sizes are not refused here, unlike for rectangles: ToDeviceRect turns the box over,
    // so x = 10 with w = -4 covers 6 to 10 at a scale of 1.
    Target()->StrokeEllipse(ToDeviceRect(x, y, w, h), Stroke(*pen));
    return Ok;
}

Status Graphics::FillEllipseWorld(const Brush* brush, double x, double y, double w, double h)
{
    if (!Ready() || !brush)
        return SetStatus(InvalidParameter);
    Target()->FillEllipse(ToDeviceRect(x, y, w, h), platform::FillStyle{brush->FillColor().ToRgba()});
    return Ok;
}

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT w, INT h) { return StrokeRectWorld(pen, x, y, w, h); }
Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL w, REAL h) { return StrokeRectWorld(pen, x, y, w, h); }
Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT w, INT h) { return FillRectWorld(brush, x, y, w, h); }
Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) { return FillRectWorld(brush, x, y, w, h); }
Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT w, INT h) { return StrokeEllipseWorld(pen, x, y, w, h); }
Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) { return StrokeEllipseWorld(pen, x, y, w, h); }
Status Graphics::DrawArc(const Pen* pen, INT x, INT y, INT w, INT h, REAL startAngle, REAL sweepAngle)
{
    return DrawArc(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w), static_cast<REAL>(h),
                   startAngle, sweepAngle);
}

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL startAngle, REAL sweepAngle)
{
    // The negated comparisons refuse NaN sizes too. The angles must be finite, because the step
    // count is made from the sweep.
    if (!(w > 0.0f) || !(h > 0.0f) || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return SetStatus(InvalidParameter);
    // More than a full turn would only draw over itself, and the limit also keeps the point count
    // at 361 or less.
    const double sweep = std::clamp(static_cast<double>(sweepAngle), -360.0, 360.0);
    const double a = w / 2.0;
    const double b = h / 2.0;
    const double cx = x + a;
    const double cy = y + b;
    // A point every degree at most, so a large arc stays round on the page.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep))));
    // The points are made in world coordinates and go through ToDevice one by one in Lines, so the
    // arc follows a turn of the transform.
    std::vector<PointD> world;
    world.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        // The first and last points fall exactly on the two ends of the sweep. A negative sweep
        // runs the other way, and a sweep of 0 gives three equal points.
        const double t = (startAngle + sweep * i / steps) * std::numbers::pi / 180.0;
        // The angle is the true direction from the centre. For a = 20 and b = 10, 45 degrees gives
        // r = 12.6 and the point (8.9, 8.9) from the centre; a * cos, b * sin would give (14.1,
        // 7.1).
        const double c = std::cos(t);
        const double s = std::sin(t);
        // The ellipse point in the direction t from the centre.
        const double r = 1.0 / std::sqrt((c / a) * (c / a) + (s / b) * (s / b));
        world.push_back(PointD{cx + r * c, cy + r * s});
    }
    return Lines(pen, world, false);
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT w, INT h) { return FillEllipseWorld(brush, x, y, w, h); }
Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h) { return FillEllipseWorld(brush, x, y, w, h); }

Status Graphics::Clear(const Color& colour)
{
    if (!Ready())
        return SetStatus(InvalidParameter);
    Target()->Clear(colour.ToRgba());
    return Ok;
}

platform::FontSpec Graphics::SpecOf(const Font& font) const
{
    // A font sized in world units follows the page unit too; one sized in points
    // or inches has its own length, and only the world transform scales it.
    const double worldScale = font.GetUnit() == UnitWorld ? std::fabs(ScaleY()) : std::fabs(m_sy);
    // An em is a height, so the vertical scale alone sets it. The sign is dropped, so a mirrored
    // view does not give a negative size.
    return font.Spec(m_canvas->GetDpi(), worldScale);
}

// Splits the text into lines and measures them in device pixels; Measure and Text divide by the
// scale to return to world units. Lines break at newlines only, never at the width of a box.
Graphics::Layout Graphics::LayOut(const WCHAR* text, INT length, const platform::FontSpec& spec) const
{
    Layout layout;
    std::string line;
    const auto endLine = [&] {
        layout.lines.push_back(line);
        line.clear();
    };
    const std::string utf8 = platform::WideToUtf8(text, length);
    for (char ch : utf8) {
        if (ch == '\n')
            endLine();
        else if (ch != '\r')
            line += ch;
    }
    // The last line has no newline to end it. So even an empty text gives one line, and "a\n"
    // gives two, the second empty.
    endLine();
    const platform::TextExtent metrics = m_canvas->MeasureText("", spec);
    layout.lineSpacing = metrics.lineSpacing;
    for (const std::string& l : layout.lines) {
        const double w = l.empty() ? 0.0 : m_canvas->MeasureText(l, spec).width;
        layout.widths.push_back(w);
        layout.width = std::max(layout.width, w);
    }
    // Empty lines count towards the height although their width is 0.
    layout.height = layout.lineSpacing * static_cast<double>(layout.lines.size());
    return layout;
}

namespace {
// Offset of a run of the given size inside a span by an alignment; a span of zero
// places the run about its start instead.
double Align(StringAlignment a, double span, double size)
{
    // A text 40 wide, centred, starts 20 before its point; in a span of 100 it starts 30 after the
    // left edge. Right-aligned, these are 40 before and 60 after.
    if (span == 0.0)
        return a == StringAlignmentCenter ? -size / 2.0 : a == StringAlignmentFar ? -size : 0.0;
    return a == StringAlignmentCenter ? (span - size) / 2.0 : a == StringAlignmentFar ? span - size : 0.0;
}
} // namespace

Status Graphics::Measure(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect, bool atPoint,
                         const StringFormat* format, RectF* box) const
{
    if (!m_canvas || !text || !font || !box)
        return SetStatus(InvalidParameter);
    const double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
    const Layout layout = LayOut(text, length, SpecOf(*font));
    // From pixels back to world units, using the sizes of the scales only, so a mirrored view
    // still gives a positive box.
    const double w = layout.width / sx, h = layout.height / sy;
    const StringAlignment ha = format ? format->GetAlignment() : StringAlignmentNear;
    const StringAlignment va = format ? format->GetLineAlignment() : StringAlignmentNear;
    // Zero spans tell Align that there is only a point. A layout rectangle with zero width is
    // treated the same way.
    const double spanW = atPoint ? 0.0 : layoutRect.Width, spanH = atPoint ? 0.0 : layoutRect.Height;
    box->X = static_cast<REAL>(layoutRect.X + Align(ha, spanW, w));
    box->Y = static_cast<REAL>(layoutRect.Y + Align(va, spanH, h));
    box->Width = static_cast<REAL>(w);
    box->Height = static_cast<REAL>(h);
    return Ok;
}

Status Graphics::Text(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect, bool atPoint,
                      const StringFormat* format, const Brush* brush)
{
    if (!Ready() || !text || !font || !brush)
        return SetStatus(InvalidParameter);
    const double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
    platform::FontSpec spec = SpecOf(*font);
    // Laid out before the angle goes into spec, so the widths are those of level text.
    const Layout layout = LayOut(text, length, spec);
    // The canvas turns text counter-clockwise about its top-left corner.
    spec.angle -= m_turn * 180.0 / std::numbers::pi;
    const StringAlignment ha = format ? format->GetAlignment() : StringAlignmentNear;
    const StringAlignment va = format ? format->GetLineAlignment() : StringAlignmentNear;
    const double spanW = atPoint ? 0.0 : layoutRect.Width, spanH = atPoint ? 0.0 : layoutRect.Height;
    // The block of lines is aligned vertically as a whole, while each line is aligned horizontally
    // by its own width in the loop.
    const double top = layoutRect.Y + Align(va, spanH, layout.height / sy);
    platform::Canvas* canvas = Target();
    const platform::Rgba colour = brush->FillColor().ToRgba();
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // An empty line is not drawn but keeps its index, so the lines below it stay in their
        // places.
        if (layout.lines[i].empty())
            continue;
        const double x = layoutRect.X + Align(ha, spanW, layout.widths[i] / sx);
        const double y = top + static_cast<double>(i) * layout.lineSpacing / sy;
        // Each line's corner passes through the transform separately, so under a turn the lines
        // stay stacked along the turned direction.
        canvas->DrawText(ToDevice(x, y), layout.lines[i], spec, colour);
    }
    return Ok;
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush)
{
    // Without a format the text starts at the point, with its top left corner there.
    return Text(text, length, font, RectF(origin.X, origin.Y, 0, 0), true, nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush)
{
    return Text(text, length, font, RectF(origin.X, origin.Y, 0, 0), true, format, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                            const StringFormat* format, const Brush* brush)
{
    return Text(text, length, font, layout, false, format, brush);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* box) const
{
    return Measure(text, length, font, RectF(origin.X, origin.Y, 0, 0), true, nullptr, box);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* box) const
{
    return Measure(text, length, font, RectF(origin.X, origin.Y, 0, 0), true, format, box);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                               const StringFormat* format, RectF* box, INT* codepointsFitted, INT* linesFilled) const
{
    const Status s = Measure(text, length, font, layout, false, format, box);
    if (s == Ok) {
        const std::string utf8 = platform::WideToUtf8(text, length);
        // Since nothing is cut off or wrapped, the whole text counts as fitted. A negative length
        // means that the text ends at its zero.
        if (codepointsFitted)
            *codepointsFitted = length < 0 ? static_cast<INT>(std::wcslen(text)) : length;
        // Counts as LayOut does: one line more than there are newlines.
        if (linesFilled)
            *linesFilled = static_cast<INT>(std::count(utf8.begin(), utf8.end(), '\n')) + 1;
    }
    return s;
}

Status Graphics::DrawImageWorld(Gdiplus::Image* image, double x, double y, double w, double h)
{
    if (!Ready() || !image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return SetStatus(InvalidParameter);
    const PointD corner = ToDevice(x, y);
    // The destination's edges are pixel edges: a picture drawn at (0, 0) at its own
    // size covers pixels 0 to width - 1 exactly.
    const RectD dest{corner.x - 0.5, corner.y - 0.5, w * ScaleX(), h * ScaleY()};
    // A copy, taken before Target marks this surface as changed. A bitmap drawn onto itself thus
    // gives what it showed so far, and the source cannot change during the call.
    const platform::RgbaImage pixels = image->Pixels();
    Target()->DrawImage(pixels, dest);
    return Ok;
}

Status Graphics::DrawImage(Gdiplus::Image* image, INT x, INT y)
{
    // Tested here because the size is read from the image before DrawImageWorld can check it.
    if (!image)
        return SetStatus(InvalidParameter);
    // The picture's own pixel size is taken as a size in world units, so page unit and transform
    // scale it.
    return DrawImageWorld(image, x, y, image->GetWidth(), image->GetHeight());
}

Status Graphics::DrawImage(Gdiplus::Image* image, const PointF& p)
{
    if (!image)
        return SetStatus(InvalidParameter);
    return DrawImageWorld(image, p.X, p.Y, image->GetWidth(), image->GetHeight());
}

Status Graphics::DrawImage(Gdiplus::Image* image, INT x, INT y, INT w, INT h) { return DrawImageWorld(image, x, y, w, h); }
Status Graphics::DrawImage(Gdiplus::Image* image, REAL x, REAL y, REAL w, REAL h) { return DrawImageWorld(image, x, y, w, h); }

Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    // The range test relies on the order in which the modes are numbered.
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8)
        return SetStatus(InvalidParameter);
    // The default and high-speed modes draw without smoothing.
    m_smoothing = (mode == SmoothingModeDefault || mode == SmoothingModeHighSpeed) ? SmoothingModeNone : mode;
    return Ok;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint)
{
    if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
        return SetStatus(InvalidParameter);
    m_textHint = hint;
    return Ok;
}

Status Graphics::SetPageUnit(Unit unit)
{
    // World units are refused because the page unit is what turns world lengths into pixels.
    if (unit == UnitWorld || unit < UnitWorld || unit > UnitMillimeter)
        return SetStatus(InvalidParameter);
    m_pageUnit = unit;
    return Ok;
}

Status Graphics::SetPageScale(REAL scale)
{
    if (!(scale > 0.0f))
        return SetStatus(InvalidParameter);
    m_pageScale = scale;
    return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy)
{
    // Prepended to the current transform: the offset is in the current world units.
    const double xs = dx * m_sx, ys = dy * m_sy;
    const double c = std::cos(m_turn), s = std::sin(m_turn);
    // After a scale of 2, a move by 10 adds 20 here; with a quarter turn as well, the 20 goes to
    // m_ty instead.
    m_tx += xs * c - ys * s;
    m_ty += xs * s + ys * c;
    return Ok;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy)
{
    // A zero scale would flatten all drawing, and Measure and Text divide by the scale. Negative
    // values are allowed and mirror.
    if (sx == 0.0f || sy == 0.0f)
        return SetStatus(InvalidParameter);
    m_sx *= sx;
    m_sy *= sy;
    return Ok;
}

Status Graphics::ResetTransform()
{
    // Resets the world transform only; page unit, page scale and the saved states stay.
    m_sx = m_sy = 1.0;
    m_tx = m_ty = 0.0;
    m_turn = 0.0;
    return Ok;
}

Status Graphics::RotateTransform(REAL angle)
{
    // A mirroring scale turns the other way once it is moved behind the turn.
    const double turn = static_cast<double>(angle) * std::numbers::pi / 180.0;
    // After a scale of (1, -1), a turn of 90 degrees is stored as -90. The point (1, 0) then lands
    // on (0, -1), the same as turning it to (0, 1) first and mirroring that.
    m_turn += m_sx * m_sy >= 0 ? turn : -turn;
    return Ok;
}

GraphicsState Graphics::Save()
{
    m_saved.push_back(SavedTransform{m_sx, m_sy, m_tx, m_ty, m_turn});
    // The state is the depth of the stack after the push, so the first is 1 and 0 is never valid.
    // Only the transform is saved, not the page unit or the smoothing.
    return static_cast<GraphicsState>(m_saved.size());
}

Status Graphics::Restore(GraphicsState state)
{
    if (state == 0 || state > m_saved.size())
        return SetStatus(InvalidParameter);
    const SavedTransform& t = m_saved[state - 1];
    m_sx = t.sx;
    m_sy = t.sy;
    m_tx = t.tx;
    m_ty = t.ty;
    m_turn = t.turn;
    // Drops the restored state and those saved after it: with three saved, restoring 2 leaves only
    // 1. It has to come last, since t refers into this list.
    m_saved.resize(state - 1);
    return Ok;
}

REAL Graphics::GetDpiX() const { return static_cast<REAL>(m_canvas ? m_canvas->GetDpi() : 96.0); }

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*)
{
    // There is nothing to start, so the token is just a non-zero number, and GdiplusShutdown has
    // nothing to release.
    if (!token || !input)
        return InvalidParameter;
    *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

} // namespace Gdiplus
