// The seam editor's line view of a zone: its seams drawn flat (x across, height up)
// with the handles of their ends and curve points, the view that fits the zone into a
// window, and the boundary on a device context.
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/RoundToPoint2i.h"
#include "cutting/detail/EditorScreen.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using editorscreen::Disc;
using editorscreen::NewEditPoint;
using editorscreen::ToScreen;

namespace {

// Seam and side lines closer than this (model units, 0.1 mm) are one point.
constexpr int kSidePointTolerance = 10;

// The part of a polyline between two arc lengths, in its own direction.
std::vector<Point3i> Piece(std::vector<Point3i>& line, double from, double to)
{
    // A line of fewer than two points has no length to cut, so the result is empty and Segments
    // then draws nothing for it.
    if (line.size() < 2)
        return {};
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(line.data(), static_cast<int>(line.size()), from, to, m), m);
}

// The point at a percentage of an edge; 100 takes its last point exactly.
Point3i AtPercent(std::vector<Point3i>& edge, double length, double percent)
{
    // The edge must hold at least one point, since back() is undefined on an empty vector;
    // DrawRadials checks this before it calls.
    if (percent == 100.0)
        return edge.back();
    // The percentage becomes an arc length: 25 on an edge 4000 long asks for the point 1000 along
    // it.
    return GeomUtil::PointOnPolyLine(edge.data(), static_cast<int>(edge.size()), percent / 100.0 * length);
}

// One-pixel segments between consecutive points.
void Segments(Gdiplus::Graphics& g, Gdiplus::Pen& pen, const std::vector<Point3i>& line, Point2i offset, double scale,
              bool mirror)
{
    // Starting at 1 means an empty or single-point line draws nothing, which DrawCrossCuts relies
    // on when a band has no side lines.
    for (size_t i = 1; i < line.size(); ++i) {
        const Point2i a = ToScreen(line[i - 1], offset, scale, mirror);
        const Point2i b = ToScreen(line[i], offset, scale, mirror);
        g.DrawLine(&pen, a.x, a.y, b.x, b.y);
    }
}

// The handles of a custom curve's inner control points, laid off the chord P -> Q on
// the screen: (u, v) scaled by the chord's length and turned with it.
void CurveHandles(Gdiplus::Graphics& g, std::list<selectPoint*>& points, const CEditableCurve& curve, Point2i p,
                  Point2i q, bool negate, int r, int seam, CSailZone* zone)
{
    const int count = curve.GetNumPoints();
    // The first and last control points are the seam's ends and get their handles from the caller,
    // so a curve of two points or fewer has none to add.
    if (count <= 2)
        return;
    // P and Q are already screen points, so the length is in pixels and the handles follow the
    // zoom without using the scale again.
    const double length = (p - q).norm();
    const double phi = Point3i(q.x - p.x, 0, q.y - p.y).get_angleXZ();
    for (int i = 1; i < count - 1; ++i) {
        const Point2d uv = curve.GetPoint(i);
        const double v = negate ? -uv.y : uv.y;
        // With (u, v) = (0.5, 0.1) on a chord of 200 pixels the step is 100 along and 20 across,
        // before it is turned to the chord's direction.
        const Point2i step = RoundToPoint2i(uv.x * length, v * length);
        const Point3i turned = Point3i(step.x, 0, step.y).rotateY(-phi);
        const Point2i at(p.x + turned.x, p.y + turned.z);
        Disc(g, at, editorscreen::kCurveHandle, r);
        // The record carries the seam index and the control point index i, so a hit can be traced
        // back to the curve. It is allocated here and handed over through the list; nothing in
        // this function deletes it.
        points.push_back(new selectPoint(zone, at, seam, i, r));
    }
}

// A seam's end as the radial drawing finds it.
struct SeamEnd {
    Point3i at;
    edit_location location = luff_end;
    // A percentage along the edge, as given to AtPercent; it stays 0 for an end derived from the
    // style.
    double value = 0.0;
};

} // namespace

// Only a root cross-cut zone is drawn band by band. A cross-cut zone that is not root goes to
// DrawRadials, which is why that method has cases for ZONE_CROSS_CUT as well.
void CSailZoneContents::Draw(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                             std::list<selectPoint*>* points, std::list<ui_rect*>* rects)
{
    if (m_style == PanelEnums::ZONE_CROSS_CUT && zone != nullptr && zone->IsRoot()) {
        // This comes before the drawing so that the cuts are read in their switched state.
        switchCrossCutsToLeechPos(zone);
        DrawCrossCuts(zone, g, offset, scale, mirror, points, rects);
        return;
    }
    DrawRadials(zone, g, offset, scale, mirror, points, rects);
}

// This overload draws nothing and adds nothing to either list; its one effect is the same switch
// of a root zone's cross cuts as in the other Draw.
void CSailZoneContents::Draw(CSailZone* zone, Gdiplus::Graphics&, Point2i, double, bool,
                             std::list<newPanelSelectPoint*>*, std::list<ui_rect*>*)
{
    if (m_style == PanelEnums::ZONE_CROSS_CUT && zone != nullptr && zone->IsRoot())
        switchCrossCutsToLeechPos(zone);
}

// Works upward through the bands between seams, keeping the line below in lower and building the
// one above in upper. With two cuts there are three bands: bottom to cut 0, cut 0 to cut 1, and
// cut 1 to top.
void CSailZoneContents::DrawCrossCuts(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale,
                                      bool mirror, std::list<selectPoint*>* points, std::list<ui_rect*>*)
{
    if (zone == nullptr)
        return;
    // The edges and side lengths used below are read after this call, and m_bottom is copied as
    // the first lower line.
    get_boundary(zone);
    Gdiplus::Pen pen(Gdiplus::Color(editorscreen::kSeamColour), editorscreen::kSeamWidth);
    const int r = editorscreen::HandleRadius();
    const int n = GetNumCuts();
    const bool root = zone != nullptr && zone->IsRoot();
    std::vector<Point3i> lower = m_bottom;
    Point2d lowerFraction(0.0, 0.0);
    double previousTop = 0.0;
    for (int k = 0; k <= n; ++k) {
        // The pass k == n has no seam; it closes the last band with the top edge.
        CSailRadialCut* seam = k < n ? m_cuts[static_cast<size_t>(k)].get() : nullptr;
        std::vector<Point3i> upper;
        // The default of 1 lets the last band's side lines run to the ends of the sides.
        Point2d upperFraction(1.0, 1.0);
        Point3i a;
        Point3i b;
        if (seam != nullptr) {
            upperFraction = Point2d(seam->GetLeft() / 100.0, seam->GetRight() / 100.0);
            double alpha = 0.0;
            get_crosscut_end_points(zone, seam->GetTopLeft() / 100.0, seam->GetBottomRight() / 100.0, a, b, alpha);
            int m = 0;
            // A custom curve takes precedence over a position and depth curve; a seam with neither
            // is the straight line from a to b.
            if (seam->IsUserCustomCurved())
                upper = newarray::Take(GeomUtil::GetCurvedCutShape(a, b, seam->GetCustomCurve(), m, true), m);
            else if (seam->IsUserCurved())
                upper = newarray::Take(GeomUtil::GetCurvedCutShape(a, b, seam->GetPosition(), seam->GetDepth(), m, false), m);
            else
                upper = {a, b};
        } else {
            upper = m_top;
        }

        std::vector<Point3i> left;
        std::vector<Point3i> right;
        // Side lines are drawn only while the seam below has a top percentage of 0. Once a seam
        // ends on the top edge, the band above it gets none. The starting value of 0 lets the
        // first band through.
        if (previousTop == 0.0 && !lower.empty() && !upper.empty()) {
            // A root zone with a sail takes its sides from the sail, between the heights of the
            // band's end points; other zones cut them from their own stored sides by arc length.
            if (root && m_sail != nullptr) {
                int m = 0;
                Point3i* pts = m_sail->GetLuffPoints(lower.front().z, upper.front().z, m);
                // RemoveDuplicates receives the address of the pointer and may change it, so Take
                // must come after it.
                if (pts != nullptr)
                    GeomUtil::RemoveDuplicates(&pts, m, kSidePointTolerance);
                left = newarray::Take(pts, m);
                pts = m_sail->GetLeechPoints(lower.back().z, upper.back().z, m);
                if (pts != nullptr)
                    GeomUtil::RemoveDuplicates(&pts, m, kSidePointTolerance);
                right = newarray::Take(pts, m);
            } else {
                // With a luff side 5000 long and fractions 0.2 and 0.5, the piece runs from 1000
                // to 2500.
                left = Piece(m_luffSide, m_luffLength * lowerFraction.x, m_luffLength * upperFraction.x);
                right = Piece(m_leechSide, m_leechLength * lowerFraction.y, m_leechLength * upperFraction.y);
            }
        }
        for (const std::vector<Point3i>* line : {&upper, &lower, &left, &right})
            Segments(g, pen, *line, offset, scale, mirror);

        // The closing pass has no seam, so the top edge gets no handles.
        if (points != nullptr && seam != nullptr) {
            const Point2i sa = ToScreen(a, offset, scale, mirror);
            const Point2i sb = ToScreen(b, offset, scale, mirror);
            Disc(g, sa, editorscreen::kEndHandle, r);
            Disc(g, sb, editorscreen::kEndHandle, r);
            // A top percentage of 0 means the end lies on the luff, otherwise on the top edge. The
            // value is passed as a fraction, 0.25 for a stored 25.
            selectPoint* first = NewEditPoint(seam->GetTop() == 0.0 ? luff_end : top_edge, sa, seam->GetLeft() / 100.0,
                                              r, k, zone);
            if (seam->IsUserCustomCurved()) {
                // This reads upper, so it must stay ahead of the move that hands upper on to the
                // next band.
                first->curve = UiUtils::AppToScreenXZ(upper.data(), static_cast<int>(upper.size()), offset, scale,
                                                      mirror, 0.0);
                first->handlePoint = sb;
            }
            points->push_back(first);
            points->push_back(NewEditPoint(seam->GetBottom() == 0.0 ? leech_end : bottom_edge, sb,
                                           seam->GetRight() / 100.0, r, k, zone));
            if (seam->IsUserCustomCurved())
                CurveHandles(g, *points, seam->GetCustomCurve(), sa, sb, mirror, r, k, zone);
        }
        if (seam != nullptr) {
            // The seam becomes the lower line of the next band. The move empties upper of its use
            // here, so drawing and handle records must be finished by now.
            lower = std::move(upper);
            lowerFraction = upperFraction;
            previousTop = seam->GetTop();
        }
    }
}

// For each cut this finds two ends on the zone's edges, puts them in the order the style needs,
// builds the curve between them, and then adds the handles. The order of the ends and the
// direction of the curve belong together: the handle code at the bottom repeats the same choices.
void CSailZoneContents::DrawRadials(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale,
                                    bool mirror, std::list<selectPoint*>* points, std::list<ui_rect*>* rects)
{
    if (zone == nullptr)
        return;
    // The drawing flag is raised only for the refresh and put back to its earlier value before the
    // result is tested, so a failed refresh does not leave it set.
    if (m_boundaryDirty) {
        const bool drawing = m_isDrawing;
        SetIsDrawing(true);
        const bool refreshed = get_boundary(zone);
        SetIsDrawing(drawing);
        if (!refreshed)
            return;
    }
    Gdiplus::Pen pen(Gdiplus::Color(editorscreen::kSeamColour), editorscreen::kSeamWidth);
    // UiUtils::DrawCurve takes a colour instead of a pen, so the pen's colour is read back to
    // match straight seams, with black if GDI+ fails.
    Gdiplus::Color penColour;
    if (pen.GetColor(&penColour) != Gdiplus::Ok)
        penColour = Gdiplus::Color(Gdiplus::Color::Black);
    const int r = editorscreen::HandleRadius();
    if (rects != nullptr && !m_top.empty() && !m_bottom.empty())
        rects->push_back(build_ui_rect(zone, offset, scale, mirror, m_top.front(), m_top.back(), m_bottom.front(),
                                       m_bottom.back(), 0));

    int count = GetNumCuts();
    // The minimum keeps the loop inside m_cuts even if the opening count is larger than the number
    // of cuts.
    if (zone != nullptr && zone->IsCorvinOpening())
        count = std::min(count, zone->GetCorvinOpeningCount());
    const int s = m_style;
    for (int k = 0; k < count; ++k) {
        CSailRadialCut& seam = *m_cuts[static_cast<size_t>(k)];
        std::vector<SeamEnd> ends;
        // A percentage of 0 means the seam does not touch that edge. At most two ends are kept, so
        // the order of the calls below decides which win: bottom 40 and left 30 give the bottom
        // end first, then the left one.
        const auto found = [&](std::vector<Point3i>& edge, double length, double percent, edit_location location) {
            if (percent != 0.0 && ends.size() < 2 && !edge.empty())
                ends.push_back(SeamEnd{AtPercent(edge, length, percent), location, percent});
        };
        found(m_bottom, m_bottomLength, seam.GetBottom(), bottom_edge);
        found(m_top, m_topLength, seam.GetTop(), top_edge);
        found(m_leechSide, m_leechLength, seam.GetRight(), right_edge);
        found(m_luffSide, m_luffLength, seam.GetLeft(), left_edge);
        // The seam is skipped but k still advances, so the indices in the handle records keep
        // matching m_cuts.
        if (ends.empty())
            continue;
        if (ends.size() < 2) {
            // The missing end is derived from the style; it holds no position.
            SeamEnd derived;
            // An aft radial starts from the first point of the luff side, or of the leech side
            // when the luff side has no points.
            if (s == PanelEnums::ZONE_RADIAL_AFT) {
                derived.location = bottom_edge;
                if (!m_luffSide.empty())
                    derived.at = m_luffSide.front();
                else if (!m_leechSide.empty())
                    derived.at = m_leechSide.front();
            } else if (s == PanelEnums::ZONE_RADIAL_FWD) {
                derived.location = bottom_edge;
                if (!m_leechSide.empty())
                    derived.at = m_leechSide.front();
                else if (!m_bottom.empty())
                    derived.at = m_bottom.back();
            } else if (seam.GetTop() != 0.0) {
                derived.location = left_edge;
                if (!m_luffSide.empty())
                    derived.at = m_luffSide.front();
            } else {
                derived.location = top_edge;
                if (!m_top.empty())
                    derived.at = m_top.front();
            }
            ends.push_back(derived);
        }
        // The search puts a bottom end first, but an aft radial needs it second: bottom 40 and
        // right 60 become right, then bottom. A forward radial from right to left is turned round
        // too.
        if ((s == PanelEnums::ZONE_RADIAL_AFT && ends[0].location == bottom_edge) ||
            (s == PanelEnums::ZONE_RADIAL_FWD && ends[0].location == right_edge && ends[1].location == left_edge))
            std::swap(ends[0], ends[1]);
        const SeamEnd& e1 = ends[0];
        const SeamEnd& e2 = ends[1];

        const bool bottomZero = seam.GetBottom() == 0.0;
        const bool fanException = s == PanelEnums::ZONE_FAN_CUT && seam.GetLeft() == 0.0 && !bottomZero;
        // Compared in model units, so mirroring the view does not change which way the curve
        // bends.
        const bool leftToRight = e1.at.x < e2.at.x;
        std::vector<Point3i> shape;
        int m = 0;
        if (seam.IsUserCustomCurved()) {
            // Cross cuts, and forward radials without a bottom end, run from e2 to e1. The flag
            // backwards below must name the same cases, or the inner handles would be laid off
            // from the wrong end of the curve.
            if (s == PanelEnums::ZONE_CROSS_CUT)
                shape = newarray::Take(GeomUtil::GetCurvedCutShape(e2.at, e1.at, seam.GetCustomCurve(), m, true), m);
            else if (s == PanelEnums::ZONE_RADIAL_FWD && bottomZero)
                shape = newarray::Take(GeomUtil::GetCurvedCutShape(e2.at, e1.at, seam.GetCustomCurve(), m, false), m);
            else
                shape = newarray::Take(GeomUtil::GetCurvedCutShape(e1.at, e2.at, seam.GetCustomCurve(), m,
                                                          leftToRight != fanException),
                              m);
        } else if (seam.IsUserCurved()) {
            const double position = seam.GetPosition();
            const double depth = seam.GetDepth();
            // The inequality of two flags acts as a switch: here the last argument is leftToRight
            // as it stands for a forward radial and its opposite for a fan cut.
            if ((s == PanelEnums::ZONE_RADIAL_FWD && !bottomZero) || fanException)
                shape = newarray::Take(GeomUtil::GetCurvedCutShape(e1.at, e2.at, position, depth, m,
                                                          leftToRight != (s == PanelEnums::ZONE_FAN_CUT)),
                              m);
            else if (s == PanelEnums::ZONE_VERTICAL && bottomZero)
                shape = newarray::Take(GeomUtil::GetCurvedCutShape(e1.at, e2.at, position, depth, m, e1.at.x > e2.at.x), m);
            else
                shape = newarray::Take(GeomUtil::GetCurvedCutShape(e2.at, e1.at, position, depth, m,
                                                          leftToRight != (s == PanelEnums::ZONE_RADIAL_FWD)),
                              m);
        }
        // The shape is empty for a seam without a curve, and also if the curve call gave no
        // points; both are drawn as a straight line.
        if (!shape.empty()) {
            UiUtils::DrawCurve(g, shape.data(), static_cast<int>(shape.size()), penColour, offset, scale,
                               editorscreen::kSeamWidth, mirror);
        } else {
            const Point2i a = ToScreen(e1.at, offset, scale, mirror);
            const Point2i b = ToScreen(e2.at, offset, scale, mirror);
            g.DrawLine(&pen, a.x, a.y, b.x, b.y);
        }

        // Without a list the call only draws the seams, with no discs.
        if (points == nullptr)
            continue;
        const Point2i s1 = ToScreen(e1.at, offset, scale, mirror);
        const Point2i s2 = ToScreen(e2.at, offset, scale, mirror);
        Disc(g, s1, editorscreen::kEndHandle, r);
        Disc(g, s2, editorscreen::kEndHandle, r);
        selectPoint* first = NewEditPoint(e1.location, s1, e1.value, r, k, zone);
        if (seam.IsUserCustomCurved()) {
            first->curve =
                UiUtils::AppToScreenXZ(shape.data(), static_cast<int>(shape.size()), offset, scale, mirror, 0.0);
            first->handlePoint = s2;
            // A cross-cut zone's record stands on the other end.
            if (s == PanelEnums::ZONE_CROSS_CUT) {
                first->screenPoint = s2;
                first->handlePoint = s1;
            }
        }
        points->push_back(first);
        points->push_back(NewEditPoint(e2.location, s2, e2.value, r, k, zone));
        if (seam.IsUserCustomCurved()) {
            const bool fanSide = seam.GetLeft() == 0.0 && !bottomZero;
            // Mirroring swaps the side of the chord on which v is laid. A fan seam with a bottom
            // end and no left end swaps it once more, so it is negated in the plain view and not
            // in the mirrored one.
            const bool negate = s == PanelEnums::ZONE_FAN_CUT ? (fanSide != mirror) : mirror;
            const bool backwards = s == PanelEnums::ZONE_CROSS_CUT || (s == PanelEnums::ZONE_RADIAL_FWD && bottomZero);
            CurveHandles(g, *points, seam.GetCustomCurve(), backwards ? s2 : s1, backwards ? s1 : s2, negate, r, k,
                         zone);
        }
    }
}

// Expects the edges to be filled already; with an empty top or bottom, offset and scale keep the
// caller's values.
void CSailZoneContents::ScaleOffset(int width, int height, Point2i& offset, double& scale, bool mirror)
{
    if (m_top.empty() || m_bottom.empty())
        return;
    // Only the end points of the edges are measured, so a bulge between them does not count
    // towards the fit.
    const int zTop = std::max(m_top.front().z, m_top.back().z);
    const int zBottom = std::min(m_bottom.front().z, m_bottom.back().z);
    const int h = zTop - zBottom;
    // The edges are taken to run from low x at the front to high x at the back.
    const int xMax = std::max(m_top.back().x, m_bottom.back().x);
    const int xMin = std::min(m_top.front().x, m_bottom.front().x);
    // A zone of no height or width has no scale to fit; the view stays as it was.
    if (h == 0 || xMax == xMin)
        return;
    // A 30-pixel margin on each side.
    constexpr int kMargin = 30;
    // The tighter direction decides. A zone 3000 wide and 4000 high in a 660 by 460 window gives
    // 0.2 across and 0.1 up, so the scale is 0.1.
    scale = std::min(static_cast<double>(height - 2 * kMargin) / h, static_cast<double>(width - 2 * kMargin) / (xMax - xMin));
    // With xMin 1000 and scale 0.1 the plain offset is -70, which brings the left end to pixel 30.
    // The mirrored view measures from xMax instead, as x then runs the other way.
    offset.x = mirror ? modelunits::roundHalfUp(xMax * scale) + kMargin : kMargin - modelunits::roundHalfUp(xMin * scale);
    // Puts the middle height at the middle of the window. With zBottom 0, h 4000, scale 0.1 and a
    // window 460 high the offset is 200 + 230 = 430.
    offset.y = modelunits::roundHalfUp((zBottom + h / 2) * scale) + height / 2;
}

// Draws the stored edges without refreshing them, using whatever pen is selected in the device
// context. Empty sides are skipped, but an empty top or bottom stops the whole drawing.
void CSailZoneContents::DrawBoundary(CDC* dc, Point2i offset, double scale, bool mirror)
{
    if (dc == nullptr || m_top.empty() || m_bottom.empty())
        return;
    for (const std::vector<Point3i>* edge : {&m_top, &m_bottom, &m_luffSide, &m_leechSide}) {
        if (edge->empty())
            continue;
        const Point2i first = ToScreen(edge->front(), offset, scale, mirror);
        // Each edge starts with its own move, so no line joins the end of one edge to the start of
        // the next.
        dc->MoveTo(first.x, first.y);
        for (const Point3i& p : *edge) {
            const Point2i at = ToScreen(p, offset, scale, mirror);
            dc->LineTo(at.x, at.y);
        }
    }
}
