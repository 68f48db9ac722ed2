// A zone's outline in the design editor's flat view: its four boundary polylines, its
// label, and the pick handles of the cut the user drags to reshape the zone tree
// (its ends, its middle, or the points and Bezier handles of its curve).
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/detail/EditorScreen.h"
#include "cutting/zones/newPanelSelectPoint.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using editorscreen::Disc;
using editorscreen::HandleRadius;
using editorscreen::kCurveHandle;
using editorscreen::kEndHandle;
using editorscreen::kMiddleHandle;
using editorscreen::kOutlineWidth;
using editorscreen::NewEditPoint;
using editorscreen::ToScreen;
using editorscreen::Widen;
constexpr Gdiplus::ARGB kOutlineColour = editorscreen::kSeamColour;

// Position of zone among the parent's sub-zones, compared by address, or -1 when it is not there.
// Labels add 1 to it or count letters from 'a'.
int IndexIn(CSailZone* parent, CSailZone* zone)
{
    for (int i = 0; i < parent->GetZoneCount(); ++i)
        if (parent->GetSubZone(i) == zone)
            return i;
    return -1;
}

// The outline's pen and the label's font and brush.
struct OutlineTools {
    // These are GDI+ objects, so GDI+ must be started before an OutlineTools is built and must
    // outlive it. Each drawing call builds its own set.
    Gdiplus::Pen pen{Gdiplus::Color(kOutlineColour), kOutlineWidth};
    Gdiplus::Font font{L"Arial", 10.0f};
    Gdiplus::SolidBrush text{Gdiplus::Color(Gdiplus::Color::Black)};

    void Edge(Gdiplus::Graphics& g, std::vector<Point3i>& edge, Point2i offset, double scale, bool mirror)
    {
        UiUtils::DrawPolyLineToScreen(g, pen, edge.data(), static_cast<int>(edge.size()), offset, scale, mirror, true);
    }
};

// Which of the zone's edges carries the handles of its dragged cut.
enum class HandleEdge { None, Top, Right };

} // namespace

// Draws label and edges only for a leaf zone, but offers the cut's handles for zones with
// sub-zones too. Passing null for handles gives a plain drawing.
void CSailZoneContents::DrawOutline(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                                    std::list<newPanelSelectPoint*>* handles, std::list<ui_rect*>*)
{
    if (zone == nullptr)
        return;
    OutlineTools tools;
    // Fills the four edge members that the rest of the method reads, so it has to come before the
    // emptiness tests.
    get_boundary(zone);
    const bool haveTop = !m_top.empty();
    const bool haveBottom = !m_bottom.empty();

    if (zone->GetZoneCount() == 0) {
        CSailZone* parent = zone->GetParent();
        // A leaf that sits directly under the root, or has no parent, is labelled only while it
        // has no cuts. Deeper leaves are labelled with or without cuts.
        if ((m_cuts.empty() && haveTop && haveBottom) || (parent != nullptr && !parent->IsRoot())) {
            // The label sits where the zone's diagonals cross.
            Point2d anchor;
            // The edges are tested again because the deeper-leaf case above does not check them,
            // and front() and back() need at least one point. The lines run in the x-z plane, so
            // anchor.y carries a z value.
            const bool crossing =
                haveTop && haveBottom &&
                GeomUtil::LineLineIntersect(Point2d(m_top.front().x, m_top.front().z),
                                            Point2d(m_bottom.back().x, m_bottom.back().z),
                                            Point2d(m_bottom.front().x, m_bottom.front().z),
                                            Point2d(m_top.back().x, m_top.back().z), anchor) != 0;
            if (crossing) {
                // The label is at most nine characters long.
                char text[32];
                // A zone without a parent shows its panel number and a child of the root its
                // position from 1. One level deeper adds a letter: the second child of the root's
                // third zone reads 3\b.
                if (parent == nullptr)
                    std::snprintf(text, sizeof text, "%d", m_panelNum);
                else if (parent->IsRoot())
                    std::snprintf(text, sizeof text, "%d", IndexIn(parent, zone) + 1);
                else if (CSailZone* grandparent = parent->GetParent())
                    std::snprintf(text, sizeof text, "%d\\%c", IndexIn(grandparent, parent) + 1,
                                  static_cast<char>('a' + IndexIn(parent, zone)));
                else
                    std::snprintf(text, sizeof text, "%d\\%c", 0, static_cast<char>('a' + IndexIn(parent, zone)));
                const Point2i at = ToScreen(Point3i(modelunits::roundHalfUp(anchor.x), 0,
                                                    modelunits::roundHalfUp(anchor.y)),
                                            offset, scale, mirror);
                // Cuts a longer label after nine characters. A shorter one already ends earlier,
                // so this write does not change it.
                text[9] = '\0';
                const std::wstring wide = Widen(text);
                g.DrawString(wide.c_str(), static_cast<int>(wide.size()), &tools.font,
                             Gdiplus::PointF(static_cast<float>(at.x), static_cast<float>(at.y)), &tools.text);
            }
        }
        for (std::vector<Point3i>* edge : {&m_top, &m_bottom, &m_luffSide, &m_leechSide})
            tools.Edge(g, *edge, offset, scale, mirror);
    }

    // The handles need a top edge even when they end up on the leech side.
    if (handles == nullptr || !haveTop)
        return;
    Point2d p1, p2;
    zone->GetTopCut(p1, p2);
    // Without a sail the zone is treated as a main's, which keeps the right-edge handles
    // available.
    const int type = m_sail != nullptr ? m_sail->GetSailType() : CBasicSail::Main;
    HandleEdge at = HandleEdge::Top;
    // Decides which edge carries the handles. Ends at (0, 0.3) and (1, 0.5) keep the top edge.
    // Ends at (0.4, 0) and (0.6, 1) meet the condition through p2.y, and since neither x is 1 the
    // handles go to the right edge, unless the sail is a spinnaker or the leech side is empty.
    if ((p1.y == 0.0 && p2.y == 0.0) || p1.y == 1.0 || p2.y == 1.0) {
        const bool rightCut = (p1.x != 0.0 || p2.x != 0.0) && p1.x != 1.0 && p2.x != 1.0;
        at = rightCut && type != CBasicSail::Spinnaker && !m_leechSide.empty() ? HandleEdge::Right : HandleEdge::None;
    }
    if (at == HandleEdge::None)
        return;
    const std::vector<Point3i>& edge = at == HandleEdge::Right ? m_leechSide : m_top;
    const int r = HandleRadius();
    const Point2i first = ToScreen(edge.front(), offset, scale, mirror);
    const Point2i last = ToScreen(edge.back(), offset, scale, mirror);
    const Point2i middle = ToScreen(edge[edge.size() / 2], offset, scale, mirror);
    Disc(g, first, kEndHandle, r);
    Disc(g, last, kEndHandle, r);
    Disc(g, middle, kMiddleHandle, r);
    const bool right = at == HandleEdge::Right;
    // The list holds raw pointers that nothing here deletes, so whoever owns the list has to free
    // them. On the right edge the front point counts as the bottom end and the back point as the
    // top end.
    handles->push_back(new newPanelSelectPoint(right ? bottom_edge : left_edge, first, 0.0, r, m_panelNum, zone));
    handles->push_back(new newPanelSelectPoint(right ? top_edge : right_edge, last, 0.0, r, m_panelNum, zone));
    handles->push_back(new newPanelSelectPoint(edge_middle, middle, 0.0, r, m_panelNum, zone));
}

// The variant for selectPoint handles. With curveHandles set, the middle handle gives way to the
// handles of the cut's own curve.
void CSailZoneContents::DrawOutline(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                                    std::list<selectPoint*>* handles, std::list<ui_rect*>*, bool curveHandles)
{
    if (zone == nullptr)
        return;
    OutlineTools tools;
    get_boundary(zone);
    const bool haveTop = !m_top.empty();
    const bool haveBottom = !m_bottom.empty();

    if (zone->GetZoneCount() == 0) {
        CSailZone* parent = zone->GetParent();
        // Both edges are required in either case, since their middle points are read just below.
        if (haveTop && haveBottom && (m_cuts.empty() || (parent != nullptr && !parent->IsRoot()))) {
            const Point3i& t = m_top[m_top.size() / 2];
            const Point3i& b = m_bottom[m_bottom.size() / 2];
            // Halfway between the two middle points, in whole model units: x values of 100 and 301
            // give 200. The centred format then puts the text's middle, not its corner, on this
            // spot.
            const Point2i at = ToScreen(Point3i((t.x + b.x) / 2, 0, (t.z + b.z) / 2), offset, scale, mirror);
            const std::wstring wide = Widen(zone->GetZoneLabelNumber(false).GetString());
            Gdiplus::StringFormat format;
            format.SetAlignment(Gdiplus::StringAlignmentCenter);
            format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
            g.DrawString(wide.c_str(), static_cast<int>(wide.size()), &tools.font,
                         Gdiplus::PointF(static_cast<float>(at.x), static_cast<float>(at.y)), &format, &tools.text);
        }
        for (std::vector<Point3i>* edge : {&m_top, &m_bottom, &m_luffSide, &m_leechSide})
            tools.Edge(g, *edge, offset, scale, mirror);
    }

    if (handles == nullptr || !haveTop)
        return;
    Point2d p1, p2;
    zone->GetTopCut(p1, p2);
    const int type = m_sail != nullptr ? m_sail->GetSailType() : CBasicSail::Main;
    bool right = false;
    // Ends at (0.4, 0) and (0.6, 0) move the handles to the leech side. If an x shows the cut on a
    // side border, or the sail is a spinnaker, the method returns with no handles at all, curve
    // handles included.
    if ((p1.y == 0.0 && p2.y == 0.0) || p1.y == 1.0) {
        if ((p1.x == 0.0 && p2.x == 0.0) || p1.x == 1.0 || p2.x == 1.0 || type == CBasicSail::Spinnaker ||
            m_leechSide.empty())
            return;
        right = true;
    }
    const std::vector<Point3i>& edge = right ? m_leechSide : m_top;
    const int r = HandleRadius();
    CSailCut& cut = zone->GetTopCut();
    const bool customCurve = curveHandles && cut.IsUserCustomCurved();
    // The whole edge is converted once, because the end handles, the middle and the custom curve's
    // points are all placed in screen coordinates.
    std::vector<Point2i> screen;
    screen.reserve(edge.size());
    for (const Point3i& p : edge)
        screen.push_back(ToScreen(p, offset, scale, mirror));

    Disc(g, screen.front(), kEndHandle, r);
    Disc(g, screen.back(), kEndHandle, r);
    selectPoint* first = NewEditPoint(right ? bottom_edge : left_edge, screen.front(), 0.0, r, m_panelNum, zone);
    // Only the first end handle carries the curve and the position of the far end; the second is a
    // plain end point.
    if (customCurve) {
        first->curve = screen;
        first->handlePoint = screen.back();
    }
    handles->push_back(first);
    handles->push_back(NewEditPoint(right ? top_edge : right_edge, screen.back(), 0.0, r, m_panelNum, zone));

    // Three cases add handles here: the middle, a custom curve's points, or a Bezier's handles. A
    // cut that is neither custom nor Bezier gets just its two ends when curveHandles is set.
    if (!curveHandles) {
        const Point2i middle = screen[screen.size() / 2];
        Disc(g, middle, kMiddleHandle, r);
        handles->push_back(NewEditPoint(edge_middle, middle, 0.0, r, m_panelNum, zone));
    } else if (cut.IsUserCustomCurved()) {
        const CEditableCurve& curve = cut.GetCustomCurve();
        // The first and last curve points are skipped, as the end handles already stand there: a
        // curve of 5 points gives handles 1, 2 and 3. The handle keeps the curve's own index i, so
        // a drag can find its point.
        for (int i = 1; i < curve.GetNumPoints() - 1; ++i) {
            // The curve stores x as a fraction and the helper takes a percentage, so 0.25 becomes
            // 25.
            const Point2i at = GeomUtil::PointOnPolyLineChordPercentage(screen.data(), static_cast<int>(screen.size()),
                                                                        curve.GetPoint(i).x * 100.0);
            Disc(g, at, kCurveHandle, r);
            handles->push_back(new selectPoint(zone, at, -1, i, r));
        }
    } else if (cut.IsBezierCurved()) {
        DrawCutBezierHandles(cut, edge.front(), edge.back(), zone, g, offset, scale, mirror, handles);
    }
}

// Rebuilds the handles from the cut's stored fractions, measured against the geodesic between the
// edge's ends a and b. Without a sail there is no surface to run the geodesic on, so nothing is
// drawn.
void CSailZoneContents::DrawCutBezierHandles(CSailCut& cut, Point3i a, Point3i b, CSailZone* zone,
                                             Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                                             std::list<selectPoint*>* handles)
{
    if (m_sail == nullptr || handles == nullptr)
        return;
    int n = 0;
    // The array returned is owned here and released with delete[] on every way out; n receives its
    // point count.
    std::unique_ptr<Point3i[]> geodesic(m_sail->GetSurface(0.0).ComputeGeodesic(a, b, n, 1.0));
    if (geodesic == nullptr || n < 1)
        return;
    const Point2d mid = cut.GetBezierMidPoint();
    const Point3i h1 = GetTangentPointInWorldSpace(geodesic.get(), n, a, b, cut.GetT1());
    const Point3i h2 = GetTangentPointInWorldSpace(geodesic.get(), n, a, b, cut.GetT2());
    const Point3i hm = GetTangentPointInWorldSpace(geodesic.get(), n, a, b, mid);
    // The middle arm's end shares the mid point's y and lies back along the curve by the handle
    // length: x of 0.5 and a length of 0.2 give 0.3.
    const Point3i hl =
        GetTangentPointInWorldSpace(geodesic.get(), n, a, b, Point2d(mid.x - cut.GetBezierMidHandleLength(), mid.y));
    Gdiplus::Pen pen{Gdiplus::Color(kOutlineColour), kOutlineWidth};
    const int r = HandleRadius();
    const auto arm = [&](const Point3i& from, const Point3i& to) {
        const Point2i s = ToScreen(from, offset, scale, mirror);
        const Point2i e = ToScreen(to, offset, scale, mirror);
        g.DrawLine(&pen, s.x, s.y, e.x, e.y);
    };
    // The index names the handle's role: 0 and 1 for the end tangents, 2 for the mid point, 3 for
    // its arm.
    const auto handle = [&](const Point3i& at, int index) {
        const Point2i s = ToScreen(at, offset, scale, mirror);
        Disc(g, s, kCurveHandle, r);
        handles->push_back(new selectPoint(zone, s, -1, index, r));
    };
    arm(a, h1);
    handle(h1, 0);
    // A spinnaker gets no second tangent handle. The later ones still use 2 and 3, so an index is
    // not a position in the list.
    if (m_sail->GetSailType() != CBasicSail::Spinnaker) {
        arm(b, h2);
        handle(h2, 1);
    }
    handle(hm, 2);
    arm(hm, hl);
    handle(hl, 3);
}

Point3i CSailZoneContents::GetTangentPointInWorldSpace(Point3i* pts, int n, Point3i a, Point3i b, Point2d t)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dz = static_cast<double>(b.z) - a.z;
    // The angle comes from the slope alone, so swapping a and b leaves it unchanged and a positive
    // t.y points to the same side.
    const double alpha = b.x != a.x ? std::atan(dz / dx) : 0.0;
    const Point3i base = GeomUtil::PointOnPolyLineChordPercentage(pts, n, t.x * 100.0);
    const double length = t.y * std::sqrt(dx * dx + dz * dz);
    // Steps at right angles to the sloping chord. With b 300 in x and 400 in z from a, the chord
    // is 500; t.y of 0.1 gives a length of 50, which moves the point by +40 in x and -30 in z.
    return base - Point3i(modelunits::roundHalfUp(length * std::sin(-alpha)), 0,
                          modelunits::roundHalfUp(length * std::cos(-alpha)));
}
