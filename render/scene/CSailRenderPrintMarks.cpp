// The sail's details on the printed panel sheet: battens with their numbers, reef
// lines and roller-reef foot marks, tell-tales, draft stripes, slides, windows and
// their links, and the cunningham mark, each drawn with its own pen in the sheet's
// frame (print scale, origin and mirror flag already set by the sheet).
#include "render/scene/CSailRender.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/ModelRounding.h"
#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailWindow.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <string>

namespace {

// Tick lengths in pixels.
constexpr int kLongTick = 20;
// Ticks are added after ToPrint has scaled the point, so their length on the page stays the same
// whatever m_printScale is.
constexpr int kShortTick = 10;
constexpr int kStreamer = 30;
constexpr int kWindowTick = 5;
constexpr int kCunninghamTick = 15;

Gdiplus::Color Blue() { return Gdiplus::Color(255, 0, 0, 255); }
Gdiplus::Color Red() { return Gdiplus::Color(255, 255, 0, 0); }
Gdiplus::Color Green() { return Gdiplus::Color(255, 0, 255, 0); }

// The clamp comes before the scaling, so the cast to BYTE cannot wrap: 1.2 gives 255, -0.1 gives 0
// and 0.5 gives 127.5, rounded to 128.
BYTE Channel(float v) { return static_cast<BYTE>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); }

void Line(Gdiplus::Graphics& g, const Gdiplus::Color& colour, int x1, int y1, int x2, int y2)
{
    Gdiplus::Pen pen(colour, 2.0f);
    g.DrawLine(&pen, x1, y1, x2, y2);
}

} // namespace

// Maps the sail's x and z to page pixels and ignores y. Page y grows downwards, so z is
// subtracted. The flip negates x before the origin is added, so the origin itself never moves.
// With scale 0.1, origin (1000, 2000) and p at x 1234, z 500, the result is (1123, 1950), or (877,
// 1950) when mirrored.
Point2i CSailRender::ToPrint(const Point3i& p, bool mirror) const
{
    const double m = mirror ? -1.0 : 1.0;
    return Point2i(modelunits::roundHalfUp(m_printScale * p.x * m) + m_printOrigin.x,
                   m_printOrigin.y - modelunits::roundHalfUp(m_printScale * p.z));
}

// Overwrites the caller's array when the sheet is mirrored. Points that have been through here
// must go to ToPrint with mirror false, since a second flip would put them back on the unmirrored
// side.
void CSailRender::MirrorInPlace(Point3i* points, int n) const
{
    if (!m_mirror || !points)
        return;
    for (int i = 0; i < n; ++i)
        points[i].x = -points[i].x;
}

// Leaves the points as they are and lets ToPrint apply the mirror, so the same array can be drawn
// again or measured afterwards. Null or fewer than two points draw nothing.
void CSailRender::draw_lines(Gdiplus::Graphics& g, Gdiplus::Pen& pen, Point3i* points, int n)
{
    if (!points || n < 2)
        return;
    std::vector<Gdiplus::Point> line;
    line.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Point2i p = ToPrint(points[i], m_mirror);
        line.emplace_back(p.x, p.y);
    }
    g.DrawLines(&pen, line.data(), n);
}

// Draws the batten as one or two copies of its line shifted in z, with the number halfway between
// its ends. The width is in model units and is scaled with the points, while the pen's 8 pixels
// are not. The points are mirrored in place, so the caller's array is changed on a mirrored sheet.
void CSailRender::draw_batten(Gdiplus::Graphics& g, Point3i* points, int n, int number, int baseLine, double width)
{
    if (!points || n < 1)
        return;
    MirrorInPlace(points, n);
    int upper = 0;
    int lower = -static_cast<int>(width);
    if (baseLine == 1) {
        upper = static_cast<int>(width / 2);
        lower = static_cast<int>(-width / 2);
    } else if (baseLine == 2) {
        upper = static_cast<int>(width);
        lower = 0;
    }
    Gdiplus::Pen pen(Blue(), 8.0f);
    const auto offsetLine = [&](int dz) {
        std::vector<Gdiplus::Point> line;
        for (int i = 0; i < n; ++i) {
            // The mirror flag is false because the points were flipped above. The shift is along
            // z, not square to the batten, so a sloping batten is drawn narrower than its width.
            const Point2i p = ToPrint(points[i] + Point3i(0, 0, dz), false);
            line.emplace_back(p.x, p.y);
        }
        g.DrawLines(&pen, line.data(), n);
    };
    offsetLine(upper);
    // A batten without width has both offsets at zero, so the second line would only repeat the
    // first.
    if (width > 0)
        offsetLine(lower);
    if (number <= 0)
        return;
    const Point3i& a = points[0];
    const Point3i& b = points[n - 1];
    // Halving the difference rather than the sum keeps the midpoint within int range for large
    // coordinates of the same sign. The y of 0 has no effect, as ToPrint does not read it.
    const Point2i at = ToPrint(Point3i(a.x + (b.x - a.x) / 2, 0, a.z + (b.z - a.z) / 2), false);
    const std::string text = std::to_string(number);
    // Widening char by char is enough here because the text holds only decimal digits.
    const std::wstring wide(text.begin(), text.end());
    Gdiplus::Font font(L"Arial", static_cast<Gdiplus::REAL>(GetFontSizeSmall()));
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    g.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::PointF(at.x, at.y), &black);
}

// Marks the points without joining them: the first gets a tick to the right, the last one to the
// left, and those between a cross reaching 10 pixels each way. At least two points are needed, so
// that first and last are different.
void CSailRender::draw_reef(Gdiplus::Graphics& g, Point3i* points, int n, int)
{
    if (!points || n <= 1)
        return;
    MirrorInPlace(points, n);
    for (int i = 0; i < n; ++i) {
        const Point2i p = ToPrint(points[i], false);
        if (i == 0) {
            Line(g, Blue(), p.x, p.y, p.x + kLongTick, p.y);
        } else if (i == n - 1) {
            Line(g, Blue(), p.x, p.y, p.x - kLongTick, p.y);
        } else {
            Line(g, Blue(), p.x, p.y - kShortTick, p.x, p.y + kShortTick);
            Line(g, Blue(), p.x - kShortTick, p.y, p.x + kShortTick, p.y);
        }
    }
}

void CSailRender::draw_roller_reef(Gdiplus::Graphics& g, CBasicSail* sail, CSailReefPoint* reef)
{
    if (!sail || !reef)
        return;
    for (const Point3i& mark : reef->GetRollerReefFootMarks(sail)) {
        // These marks come straight from the reef and have not been through MirrorInPlace, so the
        // flip is left to ToPrint. The tick runs up the page, towards smaller y.
        const Point2i p = ToPrint(mark, m_mirror);
        Line(g, Blue(), p.x, p.y, p.x, p.y - kLongTick);
    }
}

// Each point gets a green upright 20 pixels tall and a red streamer 30 pixels to the right. The
// points are flipped in place but the streamer is a page offset, so it points right on a mirrored
// sheet too.
void CSailRender::draw_telltale(Gdiplus::Graphics& g, Point3i* points, int n, int)
{
    if (!points || n <= 0)
        return;
    MirrorInPlace(points, n);
    for (int i = 0; i < n; ++i) {
        const Point2i p = ToPrint(points[i], false);
        Line(g, Green(), p.x, p.y - kShortTick, p.x, p.y + kShortTick);
        Line(g, Red(), p.x, p.y, p.x + kStreamer, p.y);
    }
}

void CSailRender::draw_slide(Gdiplus::Graphics& g, Point3i* points, int n, int)
{
    if (!points || n <= 0)
        return;
    MirrorInPlace(points, n);
    for (int i = 0; i < n; ++i) {
        const Point2i p = ToPrint(points[i], false);
        Line(g, Red(), p.x, p.y - kShortTick, p.x, p.y + kShortTick);
        // The bar is longer on the left, 20 pixels against 10, on a mirrored sheet as well.
        Line(g, Red(), p.x - kLongTick, p.y, p.x + kShortTick, p.y);
    }
}

void CSailRender::draw_window(Gdiplus::Graphics& g, Point3i at)
{
    const Point2i p = ToPrint(at, m_mirror);
    Line(g, Red(), p.x, p.y, p.x, p.y + kWindowTick);
    Line(g, Red(), p.x, p.y, p.x + kWindowTick, p.y);
}

void CSailRender::draw_cunningham(Gdiplus::Graphics& g, Point3i at)
{
    const Point2i p = ToPrint(at, m_mirror);
    Line(g, Red(), p.x, p.y, p.x + kCunninghamTick, p.y);
}

// Draws a straight line between the stripe's two end points; the points between them are not used.
void CSailRender::draw_draft_stripe(Gdiplus::Graphics& g, CBasicSail* sail, CSailDraftStrip* stripe)
{
    if (!sail || !stripe)
        return;
    int n = 0;
    Point3i* points = stripe->GetPoints3d(n, sail);
    if (points && n > 1) {
        const GlobalSettings* settings = GetGlobalSettings();
        const colourRef colour = settings ? settings->Get3DStripeColour() : GlobalSettings().Get3DStripeColour();
        Gdiplus::Pen pen(Gdiplus::Color(255, Channel(colour.r), Channel(colour.g), Channel(colour.b)), 1.0f);
        const Point2i a = ToPrint(points[0], m_mirror);
        const Point2i b = ToPrint(points[n - 1], m_mirror);
        g.DrawLine(&pen, a.x, a.y, b.x, b.y);
    }
    // The array is released outside the test, so one too short to draw is freed as well; delete[]
    // on null does nothing.
    delete[] points;
}

// Joins the listed windows in order and closes the shape back to the first. One index out of range
// or one null window drops the whole group, so no link is drawn to a wrong place. Two windows give
// three points, a line there and back.
void CSailRender::draw_window_links(Gdiplus::Graphics& g, const std::vector<int>& windows)
{
    CBasicSail* sail = m_pattern ? m_pattern->GetSail() : nullptr;
    if (!sail || windows.size() < 2)
        return;
    const int count = static_cast<int>(sail->GetWindows().size());
    std::vector<Gdiplus::Point> ring;
    for (int index : windows) {
        if (index < 0 || index >= count || !sail->GetWindows()[static_cast<size_t>(index)])
            return;
        const Point2i p = ToPrint(sail->GetWindows()[static_cast<size_t>(index)]->GetPoint3d(sail), m_mirror);
        ring.emplace_back(p.x, p.y);
    }
    ring.push_back(ring.front());
    Gdiplus::Pen pen(Blue(), 2.0f);
    g.DrawLines(&pen, ring.data(), static_cast<INT>(ring.size()));
}

// The cast drops the fraction, so a factor of 1.25 gives 11 from 11.25.
int CSailRender::GetFontSizeSmall() const { return static_cast<int>(9 * m_fontFactor); }
