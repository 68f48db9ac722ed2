// The GDI+ drawing surface of the 2D design views, printed sheets and canvas
// windows (`Gdiplus::Graphics` with its pens, brushes, fonts and bitmaps), over the
// one canvas of the drawing layer.
// Coordinates are pixels with integer values at pixel centres. A failed call
// returns its status and keeps it as the surface's last status; drawing goes on.
// Strings are wide (one code point per element). Text is laid out without the
// small side padding of the desktop implementation.
#pragma once

#include "platform/Canvas.h"
#include "platform/Dc.h"
#include "platform/RgbaImage.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Identifies an image encoder.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
    friend bool operator==(const GUID&, const GUID&) = default;
};
using CLSID = GUID;
// An integer wide enough to hold a pointer (the start-up token is one).
using ULONG_PTR = std::uintptr_t;

namespace platform {
class CairoCanvas;
}

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using WCHAR = wchar_t;
using LANGID = WORD;
using PixelFormat = INT;
using UINT16 = std::uint16_t;
using UINT32 = std::uint32_t;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x8 = 5,
};

enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum DashStyle {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};

enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;

// ---------------------------------------------------------------- values

struct Point {
    INT X = 0;
    INT Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
};

struct PointF {
    REAL X = 0.0f;
    REAL Y = 0.0f;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
};

struct Size {
    INT Width = 0;
    INT Height = 0;
    Size() = default;
    Size(INT w, INT h) : Width(w), Height(h) {}
};

struct SizeF {
    REAL Width = 0.0f;
    REAL Height = 0.0f;
    SizeF() = default;
    SizeF(REAL w, REAL h) : Width(w), Height(h) {}
};

struct Rect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
};

struct RectF {
    REAL X = 0.0f;
    REAL Y = 0.0f;
    REAL Width = 0.0f;
    REAL Height = 0.0f;
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
};

class Color {
public:
    enum : ARGB {
        Black = 0xFF000000,
        White = 0xFFFFFFFF,
        Red = 0xFFFF0000,
        Green = 0xFF008000,
        Lime = 0xFF00FF00,
        Blue = 0xFF0000FF,
        Yellow = 0xFFFFFF00,
        Gray = 0xFF808080,
        LightGray = 0xFFD3D3D3,
        DarkGray = 0xFFA9A9A9,
        Transparent = 0x00FFFFFF,
    };

    Color() : Argb(Black) {}
    Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
    Color(ARGB argb) : Argb(argb) {}

    BYTE GetA() const { return static_cast<BYTE>(Argb >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(Argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(Argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(Argb); }
    BYTE GetAlpha() const { return GetA(); }
    BYTE GetRed() const { return GetR(); }
    BYTE GetGreen() const { return GetG(); }
    BYTE GetBlue() const { return GetB(); }
    ARGB GetValue() const { return Argb; }
    void SetValue(ARGB argb) { Argb = argb; }
    // A COLORREF holds red in its low byte; the colour made from it is opaque.
    void SetFromCOLORREF(COLORREF c) { Argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
    }

    platform::Rgba ToRgba() const { return platform::Rgba{GetR(), GetG(), GetB(), GetA()}; }

protected:
    ARGB Argb;
};

// ---------------------------------------------------------------- tools

class GdiplusBase {
public:
    Status GetLastStatus() const
    {
        const Status s = m_lastStatus;
        m_lastStatus = Ok;
        return s;
    }

protected:
    Status SetStatus(Status s) const
    {
        if (s != Ok)
            m_lastStatus = s;
        return s;
    }
    mutable Status m_lastStatus = Ok;
};

class Brush : public GdiplusBase {
public:
    virtual ~Brush() = default;
    virtual Brush* Clone() const = 0;
    // The colour the brush fills with.
    virtual Color FillColor() const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& colour) : m_colour(colour) {}
    Status GetColor(Color* colour) const
    {
        if (!colour)
            return SetStatus(InvalidParameter);
        *colour = m_colour;
        return Ok;
    }
    Status SetColor(const Color& colour)
    {
        m_colour = colour;
        return Ok;
    }
    Brush* Clone() const override { return new SolidBrush(m_colour); }
    Color FillColor() const override { return m_colour; }

private:
    Color m_colour;
};

class Pen : public GdiplusBase {
public:
    // Width in world units of the surface drawn on.
    Pen(const Color& colour, REAL width = 1.0f) : m_colour(colour), m_width(width) {}
    Pen(const Brush* brush, REAL width = 1.0f) : m_colour(brush ? brush->FillColor() : Color()), m_width(width) {}

    Status SetColor(const Color& colour)
    {
        m_colour = colour;
        return Ok;
    }
    Status GetColor(Color* colour) const
    {
        if (!colour)
            return SetStatus(InvalidParameter);
        *colour = m_colour;
        return Ok;
    }
    Status SetWidth(REAL width)
    {
        m_width = width;
        return Ok;
    }
    REAL GetWidth() const { return m_width; }
    Status SetDashStyle(DashStyle style);
    DashStyle GetDashStyle() const { return m_dashStyle; }
    // Dash and gap lengths in multiples of the pen's width; all must be above 0.
    Status SetDashPattern(const REAL* pattern, INT count);
    INT GetDashPatternCount() const { return static_cast<INT>(m_pattern.size()); }
    Status GetDashPattern(REAL* pattern, INT count) const;
    Pen* Clone() const { return new Pen(*this); }

private:
    Color m_colour;
    REAL m_width;
    DashStyle m_dashStyle = DashStyleSolid;
    std::vector<REAL> m_pattern;
};

constexpr int LF_FACESIZE_W = 32;

class FontFamily : public GdiplusBase {
public:
    FontFamily() = default;
    FontFamily(const WCHAR* name, const void* fontCollection = nullptr);

    // Families are found by name when drawn; an unknown name is drawn in a
    // similar face, so every named family counts as available.
    BOOL IsAvailable() const { return m_name.empty() ? FALSE : TRUE; }
    Status GetFamilyName(WCHAR name[LF_FACESIZE_W], LANGID language = 0) const;
    // Design units of the family's em, as the face describes them.
    UINT16 GetEmHeight(INT style) const;
    UINT16 GetCellAscent(INT style) const;
    UINT16 GetCellDescent(INT style) const;
    UINT16 GetLineSpacing(INT style) const;
    FontFamily* Clone() const { return new FontFamily(*this); }

    static const FontFamily* GenericSansSerif();
    static const FontFamily* GenericSerif();
    static const FontFamily* GenericMonospace();

    const std::string& Utf8Name() const { return m_name; }

private:
    std::string m_name;
};

class Graphics;

class Font : public GdiplusBase {
public:
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const void* fontCollection = nullptr);
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    // The font a device context has selected.
    Font(HDC hdc);

    BOOL IsAvailable() const { return m_family.IsAvailable(); }
    REAL GetSize() const { return m_size; }
    Unit GetUnit() const { return m_unit; }
    INT GetStyle() const { return m_style; }
    Status GetFamily(FontFamily* family) const;
    // Line spacing in the page units of the surface.
    REAL GetHeight(const Graphics* graphics) const;
    // Line spacing in pixels at the given resolution.
    REAL GetHeight(REAL dpi) const;
    Font* Clone() const { return new Font(*this); }

    // The em height in device pixels at a resolution and with a world-to-device
    // scale (for fonts sized in world units).
    double EmPixels(double dpi, double worldScale) const;
    platform::FontSpec Spec(double dpi, double worldScale) const;

private:
    FontFamily m_family;
    REAL m_size = 10.0f;
    INT m_style = FontStyleRegular;
    Unit m_unit = UnitPoint;
};

class StringFormat : public GdiplusBase {
public:
    explicit StringFormat(INT formatFlags = 0, LANGID language = 0) : m_flags(formatFlags) { (void)language; }
    Status SetAlignment(StringAlignment a)
    {
        m_align = a;
        return Ok;
    }
    StringAlignment GetAlignment() const { return m_align; }
    Status SetLineAlignment(StringAlignment a)
    {
        m_lineAlign = a;
        return Ok;
    }
    StringAlignment GetLineAlignment() const { return m_lineAlign; }
    Status SetFormatFlags(INT flags)
    {
        m_flags = flags;
        return Ok;
    }
    INT GetFormatFlags() const { return m_flags; }
    StringFormat* Clone() const { return new StringFormat(*this); }

    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();

private:
    INT m_flags;
    StringAlignment m_align = StringAlignmentNear;
    StringAlignment m_lineAlign = StringAlignmentNear;
};

// ---------------------------------------------------------------- images

struct EncoderParameter {
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;
    void* Value;
};

struct EncoderParameters {
    UINT Count;
    EncoderParameter Parameter[1];
};

// The quality parameter of the JPEG encoder: one ULONG from 0 to 100.
extern const GUID EncoderQuality;
constexpr ULONG EncoderParameterValueTypeLong = 4;

struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

// The encoders the layer writes: PNG, JPEG and TIFF.
Status GetImageEncodersSize(UINT* count, UINT* size);
Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);

class Image : public GdiplusBase {
public:
    virtual ~Image();
    UINT GetWidth() const { return static_cast<UINT>(m_image.width); }
    UINT GetHeight() const { return static_cast<UINT>(m_image.height); }
    PixelFormat GetPixelFormat() const { return PixelFormat32bppARGB; }
    // Writes through the encoder named by its class id, whole or not at all.
    Status Save(const WCHAR* fileName, const CLSID* encoder, const EncoderParameters* params = nullptr);
    // Writes in the format the file's extension names (PNG, JPEG, TIFF).
    Status Save(const char* fileName);
    Image* Clone() const;
    static Image* FromFile(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);

    // The pixels, with everything drawn so far on surfaces made on this image.
    const platform::RgbaImage& Pixels() const;

protected:
    Image() = default;
    friend class Graphics;
    void Load(const std::string& path);
    void Attach(Graphics* g);
    void Detach(Graphics* g);

    mutable platform::RgbaImage m_image;
    std::vector<Graphics*> m_surfaces;
};

class Bitmap : public Image {
public:
    // A transparent black picture of the size.
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    // A picture read from a PNG, JPEG or TIFF file; in a failed state with no
    // pixels when the file is missing or unreadable.
    Bitmap(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);
    // The same with the file's name as bytes, as the file system takes it.
    explicit Bitmap(const char* fileName);
    explicit Bitmap(const platform::RgbaImage& pixels);

    static Bitmap* FromFile(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);

    Status GetPixel(INT x, INT y, Color* colour) const;
    Status SetPixel(INT x, INT y, const Color& colour);
    Bitmap* Clone() const { return new Bitmap(Pixels()); }
};

// ---------------------------------------------------------------- surface

// A saved transform of a surface, from Save.
using GraphicsState = UINT;

class Graphics : public GdiplusBase {
public:
    // On a canvas of the drawing layer.
    explicit Graphics(platform::Canvas* canvas);
    // On the canvas of a device context.
    explicit Graphics(HDC hdc);
    // On a picture: drawing changes its pixels.
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }

    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
    Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
    Status DrawLines(const Pen* pen, const Point* points, INT count);
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawPolygon(const Pen* pen, const Point* points, INT count);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode = FillModeAlternate);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate);
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT w, INT h);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL w, REAL h);
    Status DrawRectangle(const Pen* pen, const Rect& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
    Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
    Status FillRectangle(const Brush* brush, INT x, INT y, INT w, INT h);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h);
    Status FillRectangle(const Brush* brush, const Rect& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
    Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT w, INT h);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h);
    Status DrawEllipse(const Pen* pen, const Rect& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
    Status DrawEllipse(const Pen* pen, const RectF& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
    // The part of the ellipse inscribed in the rectangle from startAngle over
    // sweepAngle (degrees, clockwise on the screen from the +x axis, each angle the
    // direction from the centre), as a polyline; a sweep beyond one turn draws the
    // whole turn. An empty rectangle is an invalid parameter.
    Status DrawArc(const Pen* pen, INT x, INT y, INT w, INT h, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL startAngle, REAL sweepAngle);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT w, INT h);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h);
    Status FillEllipse(const Brush* brush, const Rect& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
    Status FillEllipse(const Brush* brush, const RectF& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
    Status Clear(const Color& colour);

    // Text: lines break at line feeds; a negative length means up to the
    // terminating zero. At a point, the alignment places the lines about it.
    Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                      const StringFormat* format, const Brush* brush);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                      const StringFormat* format, const Brush* brush);
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* box) const;
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                         const StringFormat* format, RectF* box) const;
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                         const StringFormat* format, RectF* box, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const;

    // A negative width or height draws the picture mirrored.
    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, INT x, INT y, INT w, INT h);
    Status DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h);
    Status DrawImage(Image* image, const Rect& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
    Status DrawImage(Image* image, const RectF& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
    Status DrawImage(Image* image, const PointF& p);

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return m_smoothing; }
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint() const { return m_textHint; }
    // Page units: display and pixel units are device pixels; the others are
    // lengths turned into pixels at the surface's resolution.
    Status SetPageUnit(Unit unit);
    Unit GetPageUnit() const { return m_pageUnit; }
    Status SetPageScale(REAL scale);
    REAL GetPageScale() const { return m_pageScale; }
    Status TranslateTransform(REAL dx, REAL dy);
    Status ScaleTransform(REAL sx, REAL sy);
    Status ResetTransform();
    // Prepended like the other transforms: degrees, clockwise on the page (y down).
    // Rectangles and ellipses keep their sides along the page about their turned
    // centre, exact for circles; text turns with the world.
    Status RotateTransform(REAL angle);
    // The transform kept and put back; a state not saved, or saved before one already
    // restored, changes nothing.
    GraphicsState Save();
    Status Restore(GraphicsState state);
    REAL GetDpiX() const;
    REAL GetDpiY() const { return GetDpiX(); }
    // Everything drawn reaches the canvas, or the image's pixels.
    void Flush();

    platform::Canvas* GetCanvas() const { return m_canvas; }

private:
    friend class Image;
    friend class Bitmap;
    friend class Font;
    platform::FontSpec SpecOf(const Font& font) const;
    bool Ready() const { return m_canvas != nullptr; }
    platform::Canvas* Target();
    // World to device: device = world * scale + offset, scaled once more by the page unit.
    double UnitScale() const;
    platform::PointD ToDevice(double x, double y) const;
    double ScaleX() const { return m_sx * UnitScale(); }
    double ScaleY() const { return m_sy * UnitScale(); }
    platform::RectD ToDeviceRect(double x, double y, double w, double h) const;
    platform::StrokeStyle Stroke(const Pen& pen) const;
    Status Lines(const Pen* pen, const std::vector<platform::PointD>& world, bool closed);
    Status Fill(const Brush* brush, const std::vector<platform::PointD>& world, FillMode mode);
    Status StrokeRectWorld(const Pen* pen, double x, double y, double w, double h);
    Status FillRectWorld(const Brush* brush, double x, double y, double w, double h);
    Status StrokeEllipseWorld(const Pen* pen, double x, double y, double w, double h);
    Status FillEllipseWorld(const Brush* brush, double x, double y, double w, double h);
    Status DrawImageWorld(Gdiplus::Image* image, double x, double y, double w, double h);
    struct Layout {
        std::vector<std::string> lines;
        std::vector<double> widths;
        double lineSpacing = 0.0;
        double width = 0.0;
        double height = 0.0;
    };
    Layout LayOut(const WCHAR* text, INT length, const platform::FontSpec& spec) const;
    Status Text(const WCHAR* text, INT length, const Font* font, const RectF& layout, bool atPoint,
                const StringFormat* format, const Brush* brush);
    Status Measure(const WCHAR* text, INT length, const Font* font, const RectF& layout, bool atPoint,
                   const StringFormat* format, RectF* box) const;
    void ImageGone() { m_image = nullptr; }
    void SyncToImage();

    platform::Canvas* m_canvas = nullptr;
    std::unique_ptr<platform::CairoCanvas> m_ownCanvas;
    Gdiplus::Image* m_image = nullptr;
    bool m_dirty = false;
    SmoothingMode m_smoothing = SmoothingModeNone;
    TextRenderingHint m_textHint = TextRenderingHintSystemDefault;
    Unit m_pageUnit = UnitDisplay;
    REAL m_pageScale = 1.0f;
    double m_sx = 1.0, m_sy = 1.0, m_tx = 0.0, m_ty = 0.0;
    // Radians: world x and y are scaled, then turned, then offset.
    double m_turn = 0.0;
    struct SavedTransform {
        double sx, sy, tx, ty, turn;
    };
    std::vector<SavedTransform> m_saved;
};

// Start-up and shut-down of the drawing library: nothing to do here, always Ok.
struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

} // namespace Gdiplus
