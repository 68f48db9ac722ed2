// The device context the 2D editors, plots and printed sheets draw on (`CDC`), with
// its pens, brushes and fonts, over the one canvas of the drawing layer.
// Coordinates are integer device pixels (the text mapping mode); shapes follow the
// device context's rules: the right and bottom edges of a rectangle or ellipse box
// are outside it, outlines use the selected pen and fills the selected brush.
#pragma once

#include "platform/CString.h"
#include "platform/Canvas.h"
#include "platform/Rect.h"
#include "platform/Types.h"

#include <string>
#include <vector>

class CDC;

// A device-context handle, for code that hands one on (a GDI+ surface is made on it).
struct HDC__ {
    CDC* dc;
};
using HDC = HDC__*;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Background modes: whether text cells and the gaps of styled lines are filled.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Text alignment: where the point given to TextOut lies on the text.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// Font weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0;
constexpr BYTE FF_SWISS = 0x20;

// Device capabilities.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
using LOGFONTA = LOGFONT;

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    // A created object is usable until deleted; deleting leaves it empty.
    bool IsCreated() const { return m_created; }
    BOOL DeleteObject()
    {
        const bool was = m_created;
        m_created = false;
        return was ? TRUE : FALSE;
    }

protected:
    bool m_created = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL CreateStockObject(int index);

    int GetStyle() const { return m_style; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_colour; }

private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_colour = RGB(0, 0, 0);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateStockObject(int index);

    // A hollow brush fills nothing.
    bool IsHollow() const { return m_hollow; }
    COLORREF GetColor() const { return m_colour; }

private:
    bool m_hollow = false;
    COLORREF m_colour = RGB(255, 255, 255);
};

class CFont : public CGdiObject {
public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONT* lf);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const char* faceName);
    // Height in tenths of a point, turned into pixels at the device's vertical
    // resolution (96 per inch without a device).
    BOOL CreatePointFont(int pointSize, const char* faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* lf, CDC* dc = nullptr);
    BOOL CreateStockObject(int index);
    int GetLogFont(LOGFONT* lf) const;
    const LOGFONT& GetLogFontRef() const { return m_lf; }

private:
    LOGFONT m_lf{};
};

// A polygon region, filled by CDC::FillRgn.
class CRgn : public CGdiObject {
public:
    CRgn() = default;
    // The polygon of count points (ALTERNATE or WINDING fill); FALSE below three.
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    const std::vector<POINT>& GetPoints() const { return m_points; }
    int GetFillMode() const { return m_fillMode; }

private:
    std::vector<POINT> m_points;
    int m_fillMode = 1;
};

class CDC {
public:
    // A context that draws nothing until a canvas is attached.
    CDC();
    explicit CDC(platform::Canvas* canvas);
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    void Attach(platform::Canvas* canvas) { m_canvas = canvas; }
    platform::Canvas* GetCanvas() const { return m_canvas; }
    HDC GetSafeHdc() { return m_canvas ? &m_handle : nullptr; }
    static CDC* FromHandle(HDC h) { return h ? h->dc : nullptr; }

    // Selection returns what was selected before, so that it can be put back.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() { return m_penObject; }
    CBrush* GetCurrentBrush() { return m_brushObject; }
    CFont* GetCurrentFont() { return m_fontObject; }

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_position; }
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_polyFillMode; }
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void FillSolidRect(LPCRECT r, COLORREF colour);
    void FillRect(LPCRECT r, CBrush* brush);
    // The region filled with the brush, no outline.
    BOOL FillRgn(CRgn* region, CBrush* brush);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF SetPixel(POINT p, COLORREF colour) { return SetPixel(p.x, p.y, colour); }
    BOOL SetPixelV(int x, int y, COLORREF colour);

    // Text is the design code's Windows-1252 bytes.
    BOOL TextOut(int x, int y, const char* text, int count);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    CSize GetTextExtent(const char* text, int count);
    CSize GetTextExtent(const CString& text) { return GetTextExtent(text.GetString(), text.GetLength()); }
    // Text whose tabs move the pen to tab stops, in logical units from tabOrigin: with
    // no stops every 8 average character widths, with one at its multiples, with
    // several to the next stop past the pen and one space past the last. The text's
    // alignment applies to the whole line. Returns its width and height.
    CSize TabbedTextOut(int x, int y, const char* text, int count, int tabCount, const int* tabStops, int tabOrigin);
    CSize TabbedTextOut(int x, int y, const CString& text, int tabCount, const int* tabStops, int tabOrigin)
    {
        return TabbedTextOut(x, y, text.GetString(), text.GetLength(), tabCount, tabStops, tabOrigin);
    }
    // The width and height TabbedTextOut would give the text at tab origin 0.
    CSize GetTabbedTextExtent(const char* text, int count, int tabCount, const int* tabStops);
    CSize GetTabbedTextExtent(const CString& text, int tabCount, const int* tabStops)
    {
        return GetTabbedTextExtent(text.GetString(), text.GetLength(), tabCount, tabStops);
    }
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return m_bkColour; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return m_textAlign; }

    // HORZRES and VERTRES are the canvas size, LOGPIXELSX and LOGPIXELSY its
    // resolution; other indices give 0.
    int GetDeviceCaps(int index) const;

private:
    platform::Canvas* Target();
    platform::StrokeStyle PenStyle() const;
    bool PenVisible() const;
    void Stroke(const platform::PointD* points, std::size_t count, bool closed);
    void FillRectPixels(int left, int top, int right, int bottom, COLORREF colour);
    platform::FontSpec FontSpecFor(const LOGFONT& lf) const;
    // Where each tab-separated run of the text starts, from the pen at 0 and the tab
    // origin at origin; the width of the whole in last.
    std::vector<double> TabbedRuns(const std::vector<std::string>& runs, int tabCount, const int* tabStops,
                                   double origin, double& width, double& height);

    platform::Canvas* m_canvas = nullptr;
    HDC__ m_handle{this};

    // The stock objects selected at start, returned by the first selections.
    CPen m_defaultPen;
    CBrush m_defaultBrush;
    CFont m_defaultFont;
    CPen* m_penObject;
    CBrush* m_brushObject;
    CFont* m_fontObject;
    // Copies of what is selected: drawing never reads a pen the caller destroyed.
    int m_penStyle = PS_SOLID;
    int m_penWidth = 1;
    COLORREF m_penColour = RGB(0, 0, 0);
    bool m_brushHollow = false;
    COLORREF m_brushColour = RGB(255, 255, 255);
    LOGFONT m_font{};

    CPoint m_position;
    COLORREF m_textColour = RGB(0, 0, 0);
    COLORREF m_bkColour = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    UINT m_textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int m_polyFillMode = ALTERNATE;
};
