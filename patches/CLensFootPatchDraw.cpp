// The lens foot patch in its editor (with pick points) and as a dimensioned drawing.
#include "patches/CLensFootPatch.h"

#include "geometry/selectPoint.h"
#include "patches/detail/LensFootControls.h"
#include "platform/GdiPlus.h"
#include "platform/NumericLocale.h"
#include "render/UiUtils.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cstdio>
#include <string>

namespace {

// Draws the lens outline in black, then takes each edge in turn: a dashed chord between its ends,
// and a dashed line from each inner control's place on the chord to its place on the curve. One
// Draw overload adds pick points at those two places, the other a text giving the control's
// distance along the chord and its height. Both sample the edges first, as InnerControls is given
// the curve count and points per curve that the sampling fills in.
constexpr Gdiplus::ARGB kBlack = 0xff000000;
constexpr Gdiplus::ARGB kRed = 0xffff0000;
// Pick radius of the editor drawing's own pick points, in pixels.
constexpr int kEditorPickRadius = 4;
// Dimension texts stand this many pixels above their point.
constexpr int kTextLift = 6;

// The counts are filled by the same call that returns the points, so a point list and its two
// counts must be replaced together.
struct LensEdges {
    std::vector<Point2d> top;
    int topCurves = 0;
    int topPer = 0;
    std::vector<Point2d> bottom;
    int bottomCurves = 0;
    int bottomPer = 0;
};

Point2i Screen(const Point2d& p, Point2i origin, double scale) { return UiUtils::AppToScreen(p, origin, scale, false, 0.0); }

void Line(Gdiplus::Graphics& g, const Gdiplus::Pen& pen, const Point2d& a, const Point2d& b, Point2i origin,
          double scale)
{
    const Point2i s = Screen(a, origin, scale);
    const Point2i e = Screen(b, origin, scale);
    g.DrawLine(&pen, s.x, s.y, e.x, e.y);
}

// Both edges and the two straight sides, black and 2 pixels wide.
void DrawLens(Gdiplus::Graphics& g, const LensEdges& lens, Point2i origin, double scale)
{
    const Gdiplus::Color black(kBlack);
    std::vector<Point2d> top = lens.top;
    std::vector<Point2d> bottom = lens.bottom;
    UiUtils::DrawCurve(g, top.data(), static_cast<int>(top.size()), black, origin, scale, 2.0, false);
    UiUtils::DrawCurve(g, bottom.data(), static_cast<int>(bottom.size()), black, origin, scale, 2.0, false);
    // An empty edge has no front() or back() to read, so both sides are left out. The sides join
    // first to first and last to last, which relies on both edges running the same way.
    if (top.empty() || bottom.empty())
        return;
    const Gdiplus::Pen side(black, 2.0f);
    Line(g, side, bottom.front(), top.front(), origin, scale);
    Line(g, side, bottom.back(), top.back(), origin, scale);
}

// GDI+ measures dashes in pen widths; at a width of 1, on = 10 and off = 20 draw 10 units and skip
// 20.
Gdiplus::Pen DashedPen(Gdiplus::REAL on, Gdiplus::REAL off)
{
    Gdiplus::Pen pen(Gdiplus::Color(kBlack), 1.0f);
    const Gdiplus::REAL dashes[] = {on, off};
    pen.SetDashPattern(dashes, 2);
    return pen;
}

// Meant for ASCII: each char becomes one wide character, with no decoding.
std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// One number, whole however many digits it takes.
std::string Number(const char* format, double v)
{
    // Without a buffer snprintf just reports the length, terminator not counted, or a negative
    // value on failure. For "%.2f" and 12.5 it reports 5, so out gets 6 characters and is then cut
    // back to the 5 of 12.50.
    const int size = std::snprintf(nullptr, 0, format, v);
    if (size <= 0)
        return std::string();
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, v);
    out.resize(static_cast<size_t>(size));
    return out;
}

} // namespace

// The picks are appended to what the list already holds. They are allocated with new and not
// deleted here, so that falls to whoever holds the list. Curve 0 is the top edge and 1 the bottom,
// the numbering UpdatePoint and DeletePoint go by.
void CLensFootPatch::Draw(Gdiplus::Graphics& g, Point2i origin, double scale, std::list<selectPoint*>& picks)
{
    LensEdges lens;
    lens.top = GetTopCurvePoints(lens.topCurves, lens.topPer, false);
    lens.bottom = GetBottomCurvePoints(lens.bottomCurves, lens.bottomPer, false);
    DrawLens(g, lens, origin, scale);

    const Gdiplus::Pen dashed = DashedPen(10.0f, 20.0f);
    const Gdiplus::SolidBrush red{Gdiplus::Color(kRed)};
    const auto edge = [&](const std::vector<Point2d>& points, int nCurves, int perCurve, int curve) {
        if (points.size() < 2)
            return;
        Line(g, dashed, points.front(), points.back(), origin, scale);
        for (const lensfoot::ControlOnEdge& c : lensfoot::InnerControls(points, nCurves, perCurve)) {
            Line(g, dashed, c.onChord, c.onCurve, origin, scale);
            const Point2i at = Screen(c.onCurve, origin, scale);
            // Starting one pixel up and left centres the 2 by 2 mark on the point.
            g.FillRectangle(&red, at.x - 1, at.y - 1, 2, 2);
            picks.push_back(new selectPoint(at, c.onCurve, kEditorPickRadius, curve, axis_type{1}, object_type{0}, c.index));
            picks.push_back(new selectPoint(Screen(c.onChord, origin, scale), c.onChord, kEditorPickRadius, curve,
                                            axis_type{0}, object_type{0}, c.index));
        }
    };
    edge(lens.top, lens.topCurves, lens.topPer, 0);
    edge(lens.bottom, lens.bottomCurves, lens.bottomPer, 1);
}

void CLensFootPatch::Draw(Gdiplus::Graphics& g, Point2i origin, double scale, bool percent)
{
    LensEdges lens;
    lens.top = GetTopCurvePoints(lens.topCurves, lens.topPer, false);
    lens.bottom = GetBottomCurvePoints(lens.bottomCurves, lens.bottomPer, false);
    DrawLens(g, lens, origin, scale);

    const Gdiplus::Pen dashed = DashedPen(4.0f, 4.0f);
    const Gdiplus::Font font(L"Arial", 10.0f);
    const Gdiplus::SolidBrush text{Gdiplus::Color(kBlack)};
    const GlobalSettings* settings = GetGlobalSettings();
    // Without settings the unit text is empty and the lengths below are shown unconverted.
    const std::string unit = settings != nullptr ? std::string(settings->GetUiUnitStr().GetString()) : std::string();
    const auto edge = [&](const std::vector<Point2d>& points, int nCurves, int perCurve) {
        if (points.size() < 2)
            return;
        Line(g, dashed, points.front(), points.back(), origin, scale);
        const double chord = (points.back() - points.front()).norm();
        for (const lensfoot::ControlOnEdge& c : lensfoot::InnerControls(points, nCurves, perCurve)) {
            Line(g, dashed, c.onChord, c.onCurve, origin, scale);
            const double along = (c.onChord - points.front()).norm();
            const double height = (c.onChord - c.onCurve).norm();
            // Declared outside the block so that it outlives the locale scope, which ends before
            // anything is drawn.
            std::string label;
            {
                // Dimensions read the same whatever locale the host program runs in.
                platform::CLocaleScope cLocale;
                if (percent) {
                    // A lens drawn on a chord of no length has no share of it to show.
                    const double share = chord > 0.0 ? 100.0 / chord : 0.0;
                    // With a chord of 4000, along = 1000 and height = 200, share is 0.025 and the
                    // label reads (25.00%, 5.00%).
                    label = "(" + Number("%.2f", along * share) + "%, " + Number("%.2f", height * share) + "%)";
                } else {
                    const double a = settings != nullptr ? settings->ToUiUnits(along) : along;
                    const double h = settings != nullptr ? settings->ToUiUnits(height) : height;
                    label = "(" + Number("%.3f", a) + unit + ", " + Number("%.3f", h) + unit + ")";
                }
            }
            const std::wstring wide = Widen(label);
            const Point2i at = Screen(c.onCurve, origin, scale);
            // DrawString takes the text's upper left corner, here at the point's x.
            g.DrawString(wide.c_str(), static_cast<int>(wide.size()), &font,
                         Gdiplus::PointF(static_cast<Gdiplus::REAL>(at.x), static_cast<Gdiplus::REAL>(at.y - kTextLift)),
                         &text);
        }
    };
    edge(lens.top, lens.topCurves, lens.topPer);
    edge(lens.bottom, lens.bottomCurves, lens.bottomPer);
}
