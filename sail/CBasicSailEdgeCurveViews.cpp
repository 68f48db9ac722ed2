// The luff and the leech in the 2D design view, and in the side view the distances
// between the battens along each edge, so that the batten spacing reads off the
// drawing in the user's display unit.
#include "sail/CBasicSail.h"

#include "geometry/ModelRounding.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/detail/SideView.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"

#include <cmath>
#include <memory>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The axis arrives as a ViewAxisType_t and is compared as an int; on any other value the four
// edge-drawing methods return before drawing anything. The front view lays y across the screen and
// the side view x, with z upward in both.
constexpr int kFrontView = 1;
constexpr int kSideView = 2;
// The GDI+ luff labels stand this far left of their points, clear of a mast drawn
// there with the unit named.
constexpr int kLuffLabelShift = 80;

// A length in the display unit, the unit named: a bare number on a drawing reads as
// any unit.
CString LengthLabel(double modelLength)
{
    // Without settings there is nothing to convert with, so the model length is printed as it
    // stands and no unit is named.
    const GlobalSettings* s = GetGlobalSettings();
    CString t;
    if (s != nullptr)
        t.Format("%.4f %s", s->ToUiUnits(modelLength), s->GetUiUnitStr().GetString());
    else
        t.Format("%.4f", modelLength);
    return t;
}

// The spacing labels measure straight from point to point, so a gap on a curved edge reads as its
// chord and not as the length along the curve.
double EdgeCurveDistance(const Point3i& a, const Point3i& b) { return (a - b).norm(); }

// The rounded half of a plus the rounded half of b.
Point3i Midpoint(const Point3i& a, const Point3i& b) { return a * 0.5 + b * 0.5; }

Gdiplus::Color CurveColour()
{
    const GlobalSettings* s = GetGlobalSettings();
    return sideview::Opaque(s != nullptr ? s->GetDataColour() : colourRef());
}

// The same setting as CurveColour, in the form a GDI pen takes, which carries no alpha; black when
// there are no settings.
COLORREF CurveRGB()
{
    const GlobalSettings* s = GetGlobalSettings();
    return s != nullptr ? s->GetDataColour().GetRGB() : RGB(0, 0, 0);
}

// The edge through the view's plane on a device context, every point rounded.
void DrawEdge(CDC* dc, const std::vector<Point3i>& pts, int view, Point2i origin, double scale)
{
    std::vector<POINT> line;
    for (const Point3i& p : pts) {
        const Point2i q = sideview::ToScreen(view == kFrontView ? p.y : p.x, p.z, origin, scale, scale);
        line.push_back(POINT{q.x, q.y});
    }
    // A polyline needs two points, so an empty or single-point edge draws nothing.
    if (line.size() >= 2)
        dc->Polyline(line.data(), static_cast<int>(line.size()));
}

// The GDI+ edge: segments in the front view, the mirrored polyline in the side view.
void DrawEdge(Gdiplus::Graphics& g, Gdiplus::Pen& pen, std::vector<Point3i>& pts, int view, Point2i origin,
              double scale, bool mirror)
{
    // Only this branch passes the mirror flag on; the front view is drawn the same way round
    // whatever its value.
    if (view == kSideView) {
        UiUtils::DrawPolyLineToScreen(g, pen, pts.data(), static_cast<int>(pts.size()), origin, scale, mirror, false);
        return;
    }
    // Written as i + 1 < size because size() is unsigned: size() - 1 would wrap to a huge number
    // on an empty edge.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Point2i a = sideview::ToScreen(pts[i].y, pts[i].z, origin, scale, scale);
        const Point2i b = sideview::ToScreen(pts[i + 1].y, pts[i + 1].z, origin, scale, scale);
        g.DrawLine(&pen, a.x, a.y, b.x, b.y);
    }
}

// Takes over an array made with new[] and frees it on return; null or a count below one gives an
// empty vector. The count is a reference for calls such as Taken(GetBattenLuffPoints(n), n): the
// order in which arguments are evaluated is not fixed, so a count passed by value could be read
// before the getter has set it.
std::vector<Point3i> Taken(Point3i* pts, const int& n)
{
    const std::unique_ptr<Point3i[]> owned(pts);
    return pts != nullptr && n > 0 ? std::vector<Point3i>(pts, pts + n) : std::vector<Point3i>();
}

template <class Curve> std::vector<Point3i> Sampled(Curve& curve)
{
    int nc = 0;
    int np = 0;
    // Evaluate has to finish in a statement of its own, since the product of the two counts it
    // fills in is the number of points handed to Taken.
    Point3i* pts = curve.Evaluate(&nc, &np, 0.05);
    return Taken(pts, nc * np);
}

// The device view's labels: start, the batten points, end; each gap's length r pixels
// above and 30 left of its lower point.
void GapLabels(CDC* dc, const Point3i& start, const std::vector<Point3i>& battens, const Point3i& end,
               Point2i origin, double s)
{
    if (battens.empty())
        return;
    // Half the height of the first gap in pixels, plus 25, and the later gaps reuse it whatever
    // their own height. A first gap 200 pixels high gives 200 / 2 + 25 = 125, so each label stands
    // 125 pixels above the lower point of its gap.
    const int r = roundHalfUp(std::fabs((start.z - battens[0].z) * s)) / 2 + 25;
    dc->TextOut(origin.x + roundHalfUp(start.x * s) - 30, origin.y - r - roundHalfUp(start.z * s),
                LengthLabel(EdgeCurveDistance(battens[0], start)));
    // Runs one past the last batten so that the final turn pairs that batten with the end point.
    // Three battens give four labels, counting the one already written from the start to the first
    // batten.
    for (std::size_t i = 1; i <= battens.size(); ++i) {
        const Point3i& below = battens[i - 1];
        const Point3i& above = i < battens.size() ? battens[i] : end;
        const Point2i at = sideview::ToScreen(below, origin, s, s);
        dc->TextOut(at.x - 30, at.y - r, LengthLabel(EdgeCurveDistance(above, below)));
    }
}

// Holds the font and brushes for one drawing call, so that they are built once and not for each
// label. The clear brush has alpha 0 and so paints nothing.
struct LabelText {
    Gdiplus::Font font{L"Arial", 10.0f};
    Gdiplus::SolidBrush text{Gdiplus::Color(255, 0, 0, 0)};
    Gdiplus::SolidBrush clear{Gdiplus::Color(0, 0, 0, 0)};
    void Draw(Gdiplus::Graphics& g, int x, int y, double length)
    {
        UiUtils::DrawTextA(x, y, LengthLabel(length), text, clear, font, g, 0);
    }
};

} // namespace

// ---- Luff ---------------------------------------------------------------------------------

void CBasicSail::DrawLuffCurve(CDC* dc, ViewAxisType_t axis, int /*width*/, int /*height*/, bool spacings)
{
    const int view = static_cast<int>(axis);
    if (view != kFrontView && view != kSideView)
        return;
    const double s = m_vRenderScale;
    CPen pen(PS_SOLID, 1, CurveRGB());
    // The old pen must be selected back before this function ends, because the local pen is
    // deleted there and GDI does not delete a pen that is still selected.
    CPen* old = dc->SelectObject(&pen);
    DrawEdge(dc, Sampled(*m_luffCurve), view, DesignViewOrigin(view, false), s);
    dc->SelectObject(old);
    if (view != kSideView || !spacings)
        return;
    int n = 0;
    const std::vector<Point3i> battens = Taken(GetBattenLuffPoints(n), n);
    GapLabels(dc, GetOrigin(MAST_MAX_BEND), battens, GetHead(true, MAST_MAX_BEND), m_vOffset, s);
}

void CBasicSail::DrawLuffCurve(Gdiplus::Graphics& g, ViewAxisType_t axis, int /*width*/, int /*height*/,
                               ShowSpacingsOption spacings, bool surfaceEdge, bool mirror)
{
    const int view = static_cast<int>(axis);
    if (view != kFrontView && view != kSideView)
        return;
    // Both sources of the edge below, the surface and the luff curve, belong to the built
    // geometry, so a changed sail is built before either is read.
    if (m_geomDirty)
        rebuild_surface();
    int n = 0;
    std::vector<Point3i> edge =
        surfaceEdge ? Taken(m_surface.GetLeftEdgePoints(this, n), n) : Sampled(*m_luffCurve);
    Gdiplus::Pen pen(CurveColour(), 1.0f);
    const double s = m_vRenderScale;
    DrawEdge(g, pen, edge, view, DesignViewOrigin(view, false), s, mirror);
    if (view != kSideView || (spacings != SHOW_SPACINGS_RELATIVE && spacings != SHOW_SPACINGS_ABSOLUTE))
        return;
    const std::vector<Point3i> battens = Taken(GetBattenLuffPoints(n), n);
    if (battens.empty())
        return;
    // Mirroring turns only the sign of the horizontal scale; the origin and the label shift keep
    // theirs. With the origin at 500, a point at x = 1000 and a scale of 0.1 is labelled at 500 -
    // 80 + 100 = 520, or at 500 - 80 - 100 = 320 when mirrored.
    const double sx = mirror ? -s : s;
    const Point2i o = m_vOffset;
    const auto labelX = [&](const Point3i& p) { return o.x - kLuffLabelShift + roundHalfUp(p.x * sx); };
    LabelText label;
    const Point3i tack = GetOrigin(MAST_MAX_BEND);
    if (spacings == SHOW_SPACINGS_RELATIVE) {
        // Tack, battens and head in one list, so that the loop treats the end gaps like the
        // others: n battens give n + 1 labels, each at the middle of its gap.
        std::vector<Point3i> run{tack};
        run.insert(run.end(), battens.begin(), battens.end());
        run.push_back(GetHead(true, MAST_MAX_BEND));
        for (std::size_t k = 1; k < run.size(); ++k) {
            const Point3i m = Midpoint(run[k - 1], run[k]);
            label.Draw(g, labelX(m), o.y - roundHalfUp(m.z * s), EdgeCurveDistance(run[k], run[k - 1]));
        }
    } else {
        // Absolute spacings add up the chords from the tack and stand at the battens. Gaps of 100,
        // 150 and 120 are labelled 100, 250 and 370; the stretch from the last batten to the head
        // gets no label.
        double along = 0.0;
        Point3i previous = tack;
        for (const Point3i& p : battens) {
            along += EdgeCurveDistance(p, previous);
            label.Draw(g, labelX(p), o.y - roundHalfUp((p.z - 2 * m_tackHeight) * s), along);
            previous = p;
        }
    }
    // The measured luff distances of the battens that keep them.
    for (CSailBatten* batten : m_battens) {
        // The two distances come with two pairs of end points: d[0] belongs to ends 0 and 1, d[1]
        // to ends 2 and 3. A batten that answers false is passed over, since its values are not to
        // be used.
        double d[2] = {0.0, 0.0};
        Point3i ends[4];
        if (!batten->GetLuffDistances(d[0], d[1], ends[0], ends[1], ends[2], ends[3]))
            continue;
        for (int k = 0; k < 2; ++k) {
            const Point2i a = sideview::ToScreen(ends[2 * k], o, sx, s);
            const Point2i b = sideview::ToScreen(ends[2 * k + 1], o, sx, s);
            g.DrawLine(&pen, a.x, a.y, b.x, b.y);
            label.Draw(g, (a.x + b.x) / 2, (a.y + b.y) / 2, d[k]);
        }
    }
}

// ---- Leech --------------------------------------------------------------------------------

void CBasicSail::DrawLeechCurve(CDC* dc, ViewAxisType_t axis, int /*width*/, int /*height*/, bool spacings)
{
    const int view = static_cast<int>(axis);
    if (view != kFrontView && view != kSideView)
        return;
    if (m_geomDirty)
        rebuild_surface();
    const double s = m_vRenderScale;
    const Point2i origin = DesignViewOrigin(view, false);
    const std::vector<Point3i> edge = Sampled(*m_leechCurve);
    CPen pen(PS_SOLID, 1, CurveRGB());
    CPen* old = dc->SelectObject(&pen);
    if (m_sailType == Spinnaker && !edge.empty()) {
        // The spinnaker's leech is laid from its first point.
        const auto u = [view](const Point3i& p) { return view == kFrontView ? p.y : p.x; };
        const Point3i& p0 = edge.front();
        // The first point is truncated to a pixel and the others are set off from it by rounded
        // differences. At a scale of 0.1 with the origin at 0, points at 19 and 38 land on 1 and 1
        // + 2 = 3, where rounding the second by itself would give 4.
        const int x0 = truncate(u(p0) * s) + origin.x;
        const int y0 = origin.y - truncate(p0.z * s);
        std::vector<POINT> line{POINT{x0, y0}};
        for (std::size_t i = 1; i < edge.size(); ++i)
            line.push_back(POINT{x0 + roundHalfUp((u(edge[i]) - u(p0)) * s),
                                 y0 - roundHalfUp((edge[i].z - p0.z) * s)});
        if (line.size() >= 2)
            dc->Polyline(line.data(), static_cast<int>(line.size()));
    } else {
        DrawEdge(dc, edge, view, origin, s);
    }
    dc->SelectObject(old);
    if (view != kSideView || !spacings || m_sailType == Spinnaker)
        return;
    int n = 0;
    const std::vector<Point3i> battens = Taken(GetBattenLeechPoints(n, false, false), n);
    const GlobalSettings* settings = GetGlobalSettings();
    // SetTextColor hands back the colour it replaces; it is kept and set again after the labels,
    // so that the caller's later text is not recoloured.
    const COLORREF oldText =
        dc->SetTextColor(settings != nullptr ? settings->GetLabelTextColour().GetRGB() : RGB(0, 0, 0));
    GapLabels(dc, GetClew(), battens, GetHeadAft(), m_vOffset, s);
    dc->SetTextColor(oldText);
}

void CBasicSail::DrawLeechCurve(Gdiplus::Graphics& g, ViewAxisType_t axis, int /*width*/, int /*height*/,
                                ShowSpacingsOption spacings, bool surfaceEdge, bool mirror)
{
    const int view = static_cast<int>(axis);
    if (view != kFrontView && view != kSideView)
        return;
    if (m_geomDirty)
        rebuild_surface();
    int n = 0;
    // The surface edge from GetLeechPoints includes the split clew's lower leech when the split
    // clew is on without its own section; the other choice samples the leech curve alone.
    std::vector<Point3i> edge = surfaceEdge ? Taken(GetLeechPoints(n), n) : Sampled(*m_leechCurve);
    Gdiplus::Pen pen(CurveColour(), 1.5f);
    DrawEdge(g, pen, edge, view, DesignViewOrigin(view, false), m_vRenderScale, mirror);
    if (view != kSideView || m_sailType == Spinnaker || m_battens.empty())
        return;
    if (spacings != SHOW_SPACINGS_RELATIVE && spacings != SHOW_SPACINGS_ABSOLUTE)
        return;
    // The vector keeps ownership and the two helpers only borrow its data for the call. They
    // return at once on a count of zero, so an empty list needs no check here.
    std::vector<Point3i> battens = Taken(GetBattenLeechPoints(n, false, true), n);
    if (spacings == SHOW_SPACINGS_RELATIVE)
        DrawLeechCurveBattenSpacings(g, m_vOffset, m_vRenderScale, mirror, battens.data(),
                                     static_cast<int>(battens.size()));
    else
        DrawLeechCurveBattenSpacingsAbs(g, m_vOffset, m_vRenderScale, mirror, battens.data(),
                                        static_cast<int>(battens.size()));
}

void CBasicSail::DrawLeechCurveBattenSpacings(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                                              Point3i* battens, int count)
{
    if (battens == nullptr || count < 1)
        return;
    const double sx = mirror ? -scale : scale;
    LabelText label;
    const auto at = [&](const Point3i& a, const Point3i& b) {
        const Point3i m = Midpoint(a, b);
        label.Draw(g, offset.x + roundHalfUp(m.x * sx), offset.y - roundHalfUp(m.z * scale), EdgeCurveDistance(a, b));
    };
    // Without a split clew, or with one that has its own section, the leech is measured as one run
    // from the clew through the battens to the head.
    if (!m_splitClewEnabled || m_splitClewSectionEnabled) {
        Point3i previous = GetClew();
        for (int i = 0; i < count; ++i) {
            at(previous, battens[i]);
            previous = battens[i];
        }
        const Point3i head = GetHeadAftSurface();
        // A last batten ending exactly at the head leaves no gap, and a label of zero length would
        // only cover the drawing there.
        if (EdgeCurveDistance(previous, head) > 0.0)
            at(previous, head);
        return;
    }
    // The lower leech runs from the split clew's lower corner up to the clew of the
    // built surface, where the upper leech starts.
    Point3i previous = GetSplitClewLowerCorner();
    const Point3i clew = GetClewSurface();
    bool switched = false;
    for (int i = 0; i < count; ++i) {
        // Relies on the battens being ordered upward: the first one at or above the surface clew
        // restarts the measuring there, once. With the lower corner at height 0, the clew at 1000
        // and battens at 500, 1500 and 2500, the gaps run 0 to 500, 1000 to 1500 and 1500 to 2500;
        // the stretch from 500 to the clew is not labelled.
        if (!switched && battens[i].z >= clew.z) {
            previous = clew;
            switched = true;
        }
        at(previous, battens[i]);
        previous = battens[i];
    }
    at(previous, GetHeadAft());
}

void CBasicSail::DrawLeechCurveBattenSpacingsAbs(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                                                 Point3i* battens, int count)
{
    if (battens == nullptr || count < 1)
        return;
    const double sx = mirror ? -scale : scale;
    LabelText label;
    Point3i previous = m_splitClewEnabled ? GetSplitClewLowerCorner() : GetClew();
    // The empty point is never compared with, as the test in the loop looks at the split clew flag
    // first.
    const Point3i clew = m_splitClewEnabled ? GetClewSurface() : Point3i();
    bool switched = false;
    double along = 0.0;
    for (int i = 0; i < count; ++i) {
        if (m_splitClewEnabled && battens[i].z >= clew.z) {
            // The upper leech's battens count from the surface clew, each afresh.
            along = 0.0;
            if (!switched)
                previous = clew;
            switched = true;
        }
        // On a straight upright leech with the lower corner at 0, the surface clew at 1000 and
        // battens at 300, 700, 1400 and 1900, the labels read 300, 700, 400 and 500: the lower
        // ones add up, the third is measured from the clew and the fourth from the batten below
        // it.
        along += EdgeCurveDistance(battens[i], previous);
        const Point2i p = sideview::ToScreen(battens[i], offset, sx, scale);
        label.Draw(g, p.x, p.y, along);
        previous = battens[i];
    }
}
