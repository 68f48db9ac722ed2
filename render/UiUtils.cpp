// Curves of the 2D views on a GDI+ surface and the handle markers of the device-context
// views.
#include "render/UiUtils.h"

#include "geometry/ModelRounding.h"
#include "platform/Dc.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The views' model-to-screen mapping of an (x, height) pair, with y growing downward.
Gdiplus::Point ToScreen(double x, double height, Point2i origin, double scale, bool flip)
{
    // Only x changes sign, so a flip mirrors about the vertical line through origin.x. With origin
    // (100, 200) and scale 2, the pair (10, 30) lands on (120, 140), or flipped on (80, 140).
    const double sx = flip ? -scale : scale;
    return Gdiplus::Point(modelunits::roundHalfUp(origin.x + sx * x),
                          modelunits::roundHalfUp(origin.y - scale * height));
}

// The ToScreen overloads choose which coordinates count as across and up: x and z for the 3D
// points, whose y is dropped, x and y for the 2D one. DrawCurveOf relies on them to serve each
// point type with one body.
Gdiplus::Point ToScreen(const Point3i& p, Point2i origin, double scale, bool flip)
{
    return ToScreen(p.x, p.z, origin, scale, flip);
}

Gdiplus::Point ToScreen(const Point2d& p, Point2i origin, double scale, bool flip)
{
    return ToScreen(p.x, p.y, origin, scale, flip);
}

Gdiplus::Point ToScreen(const Point3d& p, Point2i origin, double scale, bool flip)
{
    return ToScreen(p.x, p.z, origin, scale, flip);
}

template <class P>
void DrawCurveOf(Gdiplus::Graphics& g, const P* pts, int n, Gdiplus::Color colour, Point2i origin, double scale,
                 double penWidth, bool flip)
{
    if (pts == nullptr || n < 2)
        return;
    Gdiplus::Pen pen(colour, static_cast<Gdiplus::REAL>(penWidth));
    Gdiplus::Point from = ToScreen(pts[0], origin, scale, flip);
    for (int i = 1; i < n; ++i) {
        const Gdiplus::Point to = ToScreen(pts[i], origin, scale, flip);
        // Each segment is a line of its own, so a wide pen makes no joins at the corners. Reusing
        // the rounded end as the next start keeps neighbouring segments on the same pixel.
        g.DrawLine(&pen, from, to);
        from = to;
    }
}

} // namespace

void UiUtils::DrawCurve(Gdiplus::Graphics& g, Point3i* pts, int n, Gdiplus::Color colour, Point2i origin,
                        double scale, double penWidth, bool flip)
{
    DrawCurveOf(g, pts, n, colour, origin, scale, penWidth, flip);
}

void UiUtils::DrawCurve(Gdiplus::Graphics& g, Point2d* pts, int n, Gdiplus::Color colour, Point2i origin,
                        double scale, double penWidth, bool flip)
{
    DrawCurveOf(g, pts, n, colour, origin, scale, penWidth, flip);
}

void UiUtils::DrawCurve(Gdiplus::Graphics& g, Point3d* pts, int n, Gdiplus::Color colour, Point2i origin,
                        double scale, double penWidth)
{
    DrawCurveOf(g, pts, n, colour, origin, scale, penWidth, false);
}

// Undoes AppToScreen step by step in reverse: shift and scale, then mirror, then turn. The result
// matches the first model point only to within the rounding to whole pixels. With origin (100,
// 100), scale 2 and no turn, screen (120, 60) gives (10, 20), mirrored (-10, 20).
Point2d UiUtils::ScreenToApp(Point2i s, Point2i origin, double scale, bool mirror, double angle)
{
    // The mirror is undone before the turn, as AppToScreen turns before it mirrors;
    // the other order would put picks of a turned, mirrored view elsewhere.
    Point2d p = ScreenToApp(CPoint(s.x, s.y), origin, scale);
    if (mirror)
        p.x = -p.x;
    const double c = std::cos(-angle);
    const double sn = std::sin(-angle);
    return Point2d(p.x * c - p.y * sn, p.x * sn + p.y * c);
}

Point2d UiUtils::ScreenToApp(CPoint s, Point2i origin, double scale)
{
    // The scale is a double, so fractions of a model unit survive the division; it must not be
    // zero. The y difference is reversed because screen y grows downward.
    return Point2d((s.x - origin.x) / scale, (origin.y - s.y) / scale);
}

namespace {

// Corners sharper than this end a run of a split polyline.
constexpr double kSplitTurn = 0.5;

// Draws the n points as one connected GDI+ line, so the pen's joins apply at its inner corners.
// Callers pass at least two points.
void DrawRun(Gdiplus::Graphics& g, Gdiplus::Pen& pen, const Point3i* pts, int n, Point2i origin, double scale,
             bool mirror)
{
    std::vector<Gdiplus::Point> run;
    run.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double x = mirror ? -static_cast<double>(pts[i].x) : pts[i].x;
        // The offset is rounded before it is taken from origin.y, so exact halves fall differently
        // than in ToScreen: with origin.y 100 and a scaled height of 2.5 this gives 97, where
        // ToScreen gives 98.
        run.emplace_back(origin.x + modelunits::roundHalfUp(x * scale),
                         origin.y - modelunits::roundHalfUp(pts[i].z * scale));
    }
    g.DrawLines(&pen, run.data(), n);
}

} // namespace

void UiUtils::DrawPolyLineToScreen(Gdiplus::Graphics& g, Gdiplus::Pen& pen, Point3i* pts, int n, Point2i origin,
                                   double scale, bool mirror, bool split)
{
    if (pts == nullptr || n < 2)
        return;
    if (!split || n == 2) {
        DrawRun(g, pen, pts, n, origin, scale, mirror);
        return;
    }
    // Index of the first point not yet drawn as part of a finished run. It is at most i - 2 when a
    // corner is tested, so every run has two points or more.
    int start = 0;
    for (int i = 2; i < n; ++i) {
        // Incoming and outgoing segments at point i - 1, taken as doubles so that the differences
        // cannot overflow int.
        const double ix = static_cast<double>(pts[i - 1].x) - pts[i - 2].x;
        const double iz = static_cast<double>(pts[i - 1].z) - pts[i - 2].z;
        const double ox = static_cast<double>(pts[i].x) - pts[i - 1].x;
        const double oz = static_cast<double>(pts[i].z) - pts[i - 1].z;
        // The atan2 of cross and dot product is the signed turn between the segments, whatever
        // their lengths; fabs treats left and right alike. A right angle gives about 1.57 and
        // splits the line.
        if (std::fabs(std::atan2(ix * oz - iz * ox, ix * ox + iz * oz)) > kSplitTurn) {
            DrawRun(g, pen, pts + start, i - start, origin, scale, mirror);
            // The corner point ends one run and begins the next, so no gap is left. With five
            // points and a sharp corner at point 2, found at i = 3, the runs are points 0 to 2 and
            // 2 to 4.
            start = i - 1;
        }
    }
    DrawRun(g, pen, pts + start, n - start, origin, scale, mirror);
}

void UiUtils::DrawMarker(Gdiplus::Graphics& g, int x, int y, Gdiplus::Color& colour, int radius)
{
    Gdiplus::SolidBrush brush(colour);
    // GDI+ takes the box's corner and size: centre (50, 40) with radius 4 gives an 8 by 8 box from
    // (46, 36).
    g.FillEllipse(&brush, x - radius, y - radius, 2 * radius, 2 * radius);
}

Point2i UiUtils::AppToScreenXZ(Point3i p, Point2i origin, double scale, bool mirror, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The turned point is cut to whole model units before scaling, so the loss grows with the
    // scale: x = 10, z = 0 turned by 45 degrees gives 7.07, cut to 7, which at scale 100 is 700
    // pixels from the origin and not 707. For the same angle the turn runs opposite to
    // AppToScreen's.
    const double x = modelunits::truncate(p.x * c + p.z * s);
    const double z = modelunits::truncate(p.z * c - p.x * s);
    const double sx = mirror ? -scale : scale;
    return Point2i(modelunits::truncate(x * sx + origin.x), modelunits::truncate(origin.y - z * scale));
}

std::vector<Point2i> UiUtils::AppToScreenXZ(Point3i* points, int n, Point2i origin, double scale, bool mirror,
                                            double angle)
{
    std::vector<Point2i> screen;
    // The null test sits in the loop condition, so a null array or a count of zero or less returns
    // an empty list. Otherwise entry i belongs to points[i].
    for (int i = 0; points != nullptr && i < n; ++i)
        screen.push_back(AppToScreenXZ(points[i], origin, scale, mirror, angle));
    return screen;
}

Point2i UiUtils::AppToScreen(Point2d p, Point2i origin, double scale, bool mirror, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The turn is done in model space and the mirror afterwards, the order ScreenToApp undoes.
    // With origin (100, 100) and scale 2, (10, 0) turned by 90 degrees becomes (0, 10) and lands
    // on (100, 80).
    const double x = c * p.x - s * p.y;
    const double y = s * p.x + c * p.y;
    const double sx = mirror ? -scale : scale;
    return Point2i(modelunits::roundHalfUp(origin.x + sx * x), modelunits::roundHalfUp(origin.y - scale * y));
}

void UiUtils::DrawMarker(CDC* dc, int x, int y, COLORREF colour, int radius)
{
    if (dc == nullptr)
        return;
    // A negative radius asks for the configured one; without settings it becomes 0. A radius of 0
    // from the caller is kept as it is.
    if (radius < 0) {
        const GlobalSettings* settings = GetGlobalSettings();
        radius = settings != nullptr ? settings->GetSelectPointDisplayRadius() : 0;
    }
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(x - radius, y - radius, x + radius, y + radius);
    // The old pen and brush go back before the local ones are destroyed at the end of the scope;
    // otherwise the device context would still have them selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

namespace {

// Each byte of the text is one character, as the views' texts are single-byte.
std::wstring Widened(const CString& text)
{
    std::wstring wide;
    // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes character 233 and
    // is not sign-extended.
    for (const char c : std::string(text.GetString()))
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

// The text's box at (left, top), filled when a box brush is given, then the text.
void DrawTextBox(double left, double top, const std::wstring& wide, const Gdiplus::RectF& extent,
                 Gdiplus::SolidBrush& textBrush, Gdiplus::SolidBrush* boxBrush, Gdiplus::Font& font,
                 Gdiplus::Graphics& g)
{
    const auto fl = static_cast<Gdiplus::REAL>(left), ft = static_cast<Gdiplus::REAL>(top);
    // The box is filled first, as it would otherwise cover the text.
    if (boxBrush != nullptr)
        g.FillRectangle(boxBrush, fl, ft, extent.Width, extent.Height);
    g.DrawString(wide.c_str(), static_cast<int>(wide.size()), &font, Gdiplus::PointF(fl, ft), &textBrush);
}

Gdiplus::RectF Measured(const std::wstring& wide, Gdiplus::Font& font, Gdiplus::Graphics& g)
{
    Gdiplus::RectF box;
    g.MeasureString(wide.c_str(), static_cast<int>(wide.size()), &font, Gdiplus::PointF(0.0f, 0.0f), &box);
    return box;
}

} // namespace

void UiUtils::DrawTextA(int x, int y, const CString& text, Gdiplus::SolidBrush& textBrush,
                        Gdiplus::SolidBrush& boxBrush, Gdiplus::Font& font, Gdiplus::Graphics& g)
{
    const std::wstring wide = Widened(text);
    const double h = font.GetHeight(&g);
    // The height for centring is the font's line height, while the box's own size comes from
    // measuring the text. With y = 100 and a line height of 15, 92.5 is cut to a top of 92.
    DrawTextBox(x - 5, std::trunc(y - h / 2), wide, Measured(wide, font, g), textBrush, &boxBrush, font, g);
}

void UiUtils::DrawTextA(int x, int y, const CString& text, Gdiplus::SolidBrush& textBrush, Gdiplus::Font& font,
                        Gdiplus::Graphics& g)
{
    const std::wstring wide = Widened(text);
    const double h = font.GetHeight(&g);
    // Without a box brush the measured extent plays no part in the drawing.
    DrawTextBox(x - 5, std::trunc(y - h / 2), wide, Measured(wide, font, g), textBrush, nullptr, font, g);
}

void UiUtils::DrawTextA(int x, int y, const CString& text, Gdiplus::SolidBrush& textBrush,
                        Gdiplus::SolidBrush& boxBrush, Gdiplus::Font& font, Gdiplus::Graphics& g, int placement)
{
    const std::wstring wide = Widened(text);
    const double h = font.GetHeight(&g);
    // Measured before the position is chosen, since placements 1 to 4 need the text's width.
    const Gdiplus::RectF box = Measured(wide, font, g);
    const double w = box.Width;
    double left = 0.0, top = 0.0;
    switch (placement) {
    case 0:
        left = x + 5;
        top = std::trunc(y - h / 2);
        break;
    case 1:
        // With x = 200 and a width of 41.5 the left edge is 153.5, cut to 153.
        left = std::trunc(x - w - 5);
        top = std::trunc(y - h / 2);
        break;
    case 2:
        left = std::trunc(x - w / 2);
        top = std::trunc(y - h - 5);
        break;
    case 3:
        left = std::trunc(x - w / 2);
        top = y + 5;
        break;
    case 4:
        left = std::trunc(x - w / 2);
        top = std::trunc(y - h / 2);
        break;
    default:
        break;
    }
    DrawTextBox(left, top, wide, box, textBrush, &boxBrush, font, g);
}
