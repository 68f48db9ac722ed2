// The seam lines of vertical and fan zones (a seam may end on any two of the zone's
// four boundaries) and the three-sided panels above a zone's last seam at the head.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/development/detail/ZoneStrip.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// While this is false, HandZoneEdge passes shaped bottom and top pieces on as extra zone edge
// points. Set to true, it makes the same pieces the panel's real bottom or top edge. It is static,
// so a change affects the contents of every zone at once.
bool CSailZoneContents::SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES = false;

namespace {

using Edge = std::vector<Point3i>;

int Count(const Edge& e) { return static_cast<int>(e.size()); }
// An empty edge gives null whatever the vector itself would return. The builders rely on this when
// they compare a caller's pointer with Data(m_top) and the like, because a null line is then ruled
// out before the comparison.
Point3i* Data(Edge& e) { return e.empty() ? nullptr : e.data(); }

// The point at that fraction of an edge's length; the origin for a missing edge.
Point3i At(Edge& edge, double length, double fraction)
{
    if (edge.empty())
        return Point3i();
    return GeomUtil::PointOnPolyLine(edge.data(), Count(edge), fraction * length);
}

// A copy of a caller's line; none for a null one.
Edge Given(Point3i* pts, int n) { return pts != nullptr ? Edge(pts, pts + std::max(n, 0)) : Edge(); }

// The piece of an edge between two arc lengths (either order).
Edge Piece(Edge& edge, double s0, double s1)
{
    // A missing boundary gives an empty piece, so callers test for empty before they touch front()
    // or back().
    if (edge.empty())
        return {};
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(edge.data(), Count(edge), s0, s1, m), m);
}

// A null sail counts as not being a spinnaker, so callers may ask before they have checked the
// pointer.
bool SpinType(const CBasicSail* sail)
{
    return sail != nullptr &&
           (sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym);
}

} // namespace

// Joins two point arrays into a new one. A null array or a negative count is treated as no points,
// so na = 3 with nb = -1 gives a copy of the first three. The length is not handed back: the
// caller has to work it out from the counts after the same clamping. With nothing to join the
// result is null.
Point3i* CSailZoneContents::concat_points(Point3i* a, int na, Point3i* b, int nb)
{
    na = a != nullptr ? std::max(na, 0) : 0;
    nb = b != nullptr ? std::max(nb, 0) : 0;
    if (na + nb <= 0)
        return nullptr;
    Edge joined(a, a + na);
    joined.insert(joined.end(), b, b + nb);
    int n = 0;
    return newarray::Copy(joined, n);
}

// The caller owns the new panel; the builders hold it in a unique_ptr until they release it to
// their own caller.
RadialPanel2d* CSailZoneContents::NewRadialPanel() const
{
    if (m_fiberMode)
        return new FiberRadialPanel2d(m_fiberHeadKey);
    return new RadialPanel2d();
}

// ---- Seam lines.

Point3i* CSailZoneContents::get_vertical_end_points(CSailZone*, Point2d topLeft, Point2d bottomRight, int& n)
{
    // A seam is coded as four fractions, one for each boundary of the zone: topLeft.x along the
    // top, topLeft.y along the luff, bottomRight.x along the bottom and bottomRight.y along the
    // leech. Zero means that the seam does not end on that boundary. For example t = 0, l = 0.4, b
    // = 0, r = 0.7 runs from 40% of the luff to 70% of the leech.
    const double t = topLeft.x, l = topLeft.y, b = bottomRight.x, r = bottomRight.y;
    const auto top = [&] { return At(m_top, m_topLength, t); };
    const auto luff = [&] { return At(m_luffSide, m_luffLength, l); };
    const auto bottom = [&] { return At(m_bottom, m_bottomLength, b); };
    const auto leech = [&] { return At(m_leechSide, m_leechLength, r); };
    const Point3i topStart = m_top.empty() ? Point3i() : m_top.front();
    Point3i p0, p1;
    // The boundaries are tried in the order top, luff, bottom, leech, and the first two with a
    // fraction supply the ends. If the top alone has one, the other end is the leech at fraction
    // 0, which is the start of the leech.
    if (t != 0.0) {
        p0 = top();
        p1 = l != 0.0 ? luff() : (b != 0.0 ? bottom() : leech());
    } else if (l != 0.0) {
        p0 = luff();
        p1 = b != 0.0 ? bottom() : leech();
    } else if (b != 0.0) {
        // Between bottom and leech the leech point comes first, so that p1 is the bottom end here
        // as it is for seams from the top or the luff. With no leech fraction the seam starts from
        // the first point of the top.
        p0 = r != 0.0 ? leech() : topStart;
        p1 = bottom();
    } else if (r != 0.0) {
        p0 = topStart;
        p1 = leech();
    } else {
        // Reached when all four fractions are zero. The caller gets null and n = 0 and has to give
        // up on the seam.
        MessageBoxA(nullptr,
                    "CSailZoneContents::get_vertical_end_points()\nVertical panel only has one edge intersection",
                    "Error", MB_OK);
        n = 0;
        return nullptr;
    }
    const Point3i ends[2] = {p0, p1};
    return newarray::Copy(ends, n);
}

// Turns a cut into the points of its seam: the two ends come from get_vertical_end_points, the
// line between them from the sail's surface, and the direction is settled at the end. The result
// is a new array, or null with n = 0 if there is no cut, no sail, no pair of ends or no line. The
// panel builders join edges by the first and last point of a seam, so its direction matters as
// much as its shape.
Point3i* CSailZoneContents::get_vertical_cut_points(CSailZone* zone, CSailCut* cut, int& n)
{
    n = 0;
    if (cut == nullptr || m_sail == nullptr)
        return nullptr;
    // The cut holds percentages while the seam code works with fractions, so 40 becomes 0.4.
    const Point2d tl = cut->GetTopLeft() / 100.0;
    const Point2d br = cut->GetBottomRight() / 100.0;
    int ne = 0;
    std::unique_ptr<Point3i[]> ends(get_vertical_end_points(zone != nullptr ? zone : m_parentZone, tl, br, ne));
    if (ends == nullptr || ne == 0)
        return nullptr;

    const double bottom = br.x, left = tl.y;
    double exponent = 1.0, angle = 0.0;
    // Spinnaker types use a surface turned by 45 degrees to one side or the other. If the zone's
    // own bottom cut ends on both top and bottom, a fan or a seam past the middle of the bottom
    // gets minus 45; otherwise a fan or a seam before the middle gets plus 45. A vertical seam at
    // 0.3 of the bottom therefore gets 0 in the first case and plus 45 in the second. Without a
    // zone the angle stays 0.
    if (SpinType(m_sail)) {
        exponent = 0.8;
        if (zone != nullptr) {
            Point2d ztl, zbr;
            zone->GetBottomCut(ztl, zbr);
            const bool fanStyle = m_style == PanelEnums::ZONE_FAN_CUT;
            if (ztl.x != 0.0 && zbr.x != 0.0)
                angle = bottom > 0.5 || fanStyle ? -modelunits::kPi / 4.0 : 0.0;
            else
                angle = bottom < 0.5 || fanStyle ? modelunits::kPi / 4.0 : 0.0;
        }
    } else if (m_sail->GetSailType() == CBasicSail::Dhow) {
        angle = modelunits::kPi / 4.0;
    }

    SailSurface& surface = m_sail->GetSurface(angle);
    Point3i p0 = ends[0], p1 = ends[1];
    // The ends go through the surface before a curve is laid between them, and the later distance
    // test uses these same adjusted points.
    surface.GetOffset(p0);
    surface.GetOffset(p1);

    const bool fan = m_style == PanelEnums::ZONE_FAN_CUT;
    const bool vertical = m_style == PanelEnums::ZONE_VERTICAL;
    int count = 0;
    Point3i* raw = nullptr;
    bool reverse = false;
    // The curve is scaled to the straight distance between the adjusted ends, on a local object,
    // before it is laid on the surface.
    if (cut->IsUserCustomCurved()) {
        CEditableCurve scaled(cut->GetCustomCurve());
        scaled.Scale((Point3d(p0) - Point3d(p1)).norm(), true);
        // A vertical seam that misses the bottom is computed from p0 to p1 and turned round
        // afterwards; the other custom seams are computed from p1 to p0 at once. Swapping the ends
        // here without changing the reverse flag would turn the seam round.
        if (vertical && bottom == 0.0) {
            raw = surface.ComputeSurfaceCurve(p0, p1, scaled, count, exponent, false);
            reverse = true;
        } else {
            raw = surface.ComputeSurfaceCurve(p1, p0, scaled, count, exponent, fan && left == 0.0 && bottom != 0.0);
        }
    } else if (cut->IsUserCurved()) {
        if (fan && left == 0.0 && bottom != 0.0)
            raw = surface.ComputeSurfaceCurve(p1, p0, cut->GetPosition(), cut->GetDepth(), count, exponent,
                                              p0.x <= p1.x);
        else
            raw = surface.ComputeSurfaceCurve(p0, p1, cut->GetPosition(), cut->GetDepth(), count, exponent,
                                              p0.x > p1.x);
        reverse = true;
    } else {
        raw = surface.ComputeGeodesic(p1, p0, count, exponent);
    }
    Edge line = newarray::Take(raw, count);
    if (reverse)
        std::reverse(line.begin(), line.end());
    if (line.empty())
        return nullptr;
    // A fan seam is made to run towards larger x, so its front lies on the luff side and its back
    // on the leech side; build_new_fan_panel pins its edges on that basis. A vertical seam that
    // ends on the luff has to start at p1, and is turned if its first point lies more than 5 units
    // away. The margin allows for a curve that does not meet its end exactly.
    if (fan && line.front().x > line.back().x)
        std::reverse(line.begin(), line.end());
    else if (vertical && left != 0.0 && (Point3d(line.front()) - Point3d(p1)).norm() > 5.0)
        std::reverse(line.begin(), line.end());
    return newarray::Copy(line, n);
}

Point3i* CSailZoneContents::GetVerticalCutPoints(CSailCut* cut, int& n)
{
    return get_vertical_cut_points(m_parentZone, cut, n);
}

// ---- The three-sided head panels.

Panel2d* CSailZoneContents::build_new_fan_panel_triangular_head(Point3i* points, int n, double top, double right,
                                                                bool curved, CBasicSail* sail)
{
    // The test is written so that both fractions must be above zero: the seam has to end on the
    // top and on the leech for the three sides to close.
    if (!(right > 0.0 && top > 0.0) || points == nullptr || n <= 0 || sail == nullptr)
        return nullptr;
    Edge seam(points, points + n);
    // With top = 0.6 and right = 0.7 the panel takes the last 40% of the top as its left edge and
    // the last 30% of the leech to close it. The first point of the top piece is replaced by the
    // seam's own end so that the two edges share a corner exactly.
    Edge left = Piece(m_top, m_topLength * top, m_topLength);
    if (left.size() > 1)
        left.front() = seam.front();
    Edge leech = Piece(m_leechSide, m_leechLength * right, m_leechLength);
    if (leech.size() <= 1)
        leech.clear();
    return HeadPanel(seam, left, m_topCurved, leech, curved, sail);
}

Panel2d* CSailZoneContents::build_new_fan_panel_triangular_head_luff(Point3i* points, int n, double top, double left,
                                                                     bool curved, CBasicSail* sail)
{
    if (!(left > 0.0 && top > 0.0) || points == nullptr || n <= 0 || sail == nullptr)
        return nullptr;
    Edge seam(points, points + n);
    Edge luff = Piece(m_luffSide, m_luffLength * left, m_luffLength);
    // Here the seam cuts off the corner between luff and top. The top piece is cut from the corner
    // to the seam and then reversed, because HeadPanel expects a closing piece that starts at the
    // seam's far end. A piece of two points or fewer is dropped, and the panel is then built from
    // the luff and the seam alone.
    Edge head = Piece(m_top, 0.0, m_topLength * top);
    if (head.size() > 2)
        std::reverse(head.begin(), head.end());
    else
        head.clear();
    return HeadPanel(seam, luff, false, head, curved, sail);
}

// Shared end of both head builders. The seam becomes the right edge and the closing piece
// continues it back to the top of the left edge. The closing edge is changed in place, and the
// seam must have points whenever a closing piece is given; both callers make sure of that by
// refusing n <= 0.
Panel2d* CSailZoneContents::HeadPanel(Edge& seam, Edge& left, bool leftCurved, Edge& closing, bool curved,
                                      CBasicSail* sail)
{
    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    const bool hasLeft = left.size() > 1;
    if (hasLeft) {
        panel->SetLeftPoints(Data(left), Count(left));
        if (leftCurved)
            panel->SetLeftCurved(true);
    }
    panel->SetRightPoints(Data(seam), Count(seam));
    if (curved)
        panel->SetRightCurved(true);
    // The closing piece runs from the seam's far end to the left edge's top.
    if (!closing.empty()) {
        closing.front() = seam.back();
        if (hasLeft)
            closing.back() = left.back();
        panel->AddRightPoints(Data(closing), Count(closing), false);
    }
    if (IsHead())
        panel->SetHead(true);
    if (IsLeech())
        panel->SetLeech(true);
    panel->SetTriangularGaffHeadPanel(true);
    // The angle follows the zone's sail, while the surface and the spinnaker flag for the
    // development come from the sail passed in. The same angle is recorded on the panel after it
    // is developed.
    const double alpha = SpinType(m_sail) ? -modelunits::kPi / 4.0 : 0.0;
    panel->DevelopPanel(!m_isDrawing, sail->GetSurface(alpha), SpinType(sail), false);
    panel->SetSurfaceAlpha(alpha);
    return panel.release();
}

// ---- The panel between two fan seams.

void CSailZoneContents::HandZoneEdge(RadialPanel2d& panel, Edge& piece, int side)
{
    // Side 0 is the bottom, 1 the left and 2 the top. A left piece is passed on as zone edge
    // points whatever the flag says.
    if (side != 1 && SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES) {
        if (side == 0)
            panel.SetBottomPoints(Data(piece), Count(piece));
        else
            panel.SetTopPoints(Data(piece), Count(piece));
        return;
    }
    panel.AddZoneEdgePoints3d(Data(piece), Count(piece), side);
}

// Builds the panel between two fan seams in one of two forms. Where the seams leave a strip from
// side to side the work goes to FanCrossPanel; otherwise a radial panel is put together edge by
// edge: left and top, then right, then bottom, then the border flags, and the development last.
// The u values are the upper seam's fractions on top, luff, bottom and leech, the d values the
// lower seam's.
Panel2d* CSailZoneContents::build_new_fan_panel(Point3i* upper, int nUpper, Point3i* lower, int nLower,
                                                Point2d upperTopLeft, Point2d upperBottomRight, Point2d lowerTopLeft,
                                                Point2d lowerBottomRight, bool upperCurved, bool lowerCurved)
{
    if (m_sail == nullptr)
        return nullptr;
    // These are copies, so pinning and reversing cannot alter the caller's lines. The tests for
    // the zone's top and bottom below therefore have to use the original pointers; a caller that
    // passes a copy of m_top will not have it recognised as the top.
    Edge U = Given(upper, nUpper);
    Edge D = Given(lower, nLower);
    // The zone's own boundaries are told apart from seam lines by the array itself.
    const bool upperIsTop = upper != nullptr && upper == Data(m_top);
    const bool lowerIsBottom = lower != nullptr && lower == Data(m_bottom);
    const double uT = upperTopLeft.x, uL = upperTopLeft.y, uB = upperBottomRight.x, uR = upperBottomRight.y;
    const double dT = lowerTopLeft.x, dL = lowerTopLeft.y, dB = lowerBottomRight.x, dR = lowerBottomRight.y;
    const bool upperIsZoneTop = uT == 0.0 && uL == 1.0 && uB == 0.0 && uR == 1.0;
    const bool lowerNone = dT == 0.0 && dL == 0.0 && dB == 0.0 && dR == 0.0;

    // The strip form covers two seams from luff to leech, one such seam against the zone's top,
    // its bottom or no lower seam at all, an upper seam from top to leech above a similar one (or,
    // in a head zone, above a luff to leech seam), and in a foot zone the top above a seam from
    // luff to bottom.
    const bool crossForm = (uL != 0.0 && uR != 0.0 && dL != 0.0 && dR != 0.0) ||
                           (uT != 0.0 && uR != 0.0 && ((dL != 0.0 && dR != 0.0 && IsHead()) || (dT != 0.0 && dR != 0.0))) ||
                           (lowerIsBottom && uL != 0.0 && uR != 0.0) || (upperIsTop && dL != 0.0 && dR != 0.0) ||
                           (lowerNone && uL != 0.0 && uR != 0.0) || (upperIsZoneTop && dL != 0.0 && dR != 0.0) ||
                           (IsFoot() && upperIsTop && dL != 0.0 && dB != 0.0);
    if (crossForm)
        return FanCrossPanel(U, D, upperIsTop, lowerIsBottom, upperTopLeft, upperBottomRight, lowerTopLeft,
                             lowerBottomRight, upperCurved);

    const double Lt = m_topLength, Lb = m_bottomLength, Lf = m_luffLength, Le = m_leechLength;
    const bool uIsTop = upperIsTop || (uL == 1.0 && uR == 1.0);
    const bool dIsBottom = lowerIsBottom || (uT == 0.0 && uL == 0.0 && uB == 0.0 && uR == 0.0);
    // Pinning gives two edges the same corner point. A piece cut from a boundary by arc length may
    // miss the seam's end slightly, and the outline would then have a small gap. Nothing happens
    // if either edge is empty.
    const auto pinFirst = [](Edge& x, const Edge& from, bool last) {
        if (!x.empty() && !from.empty())
            x.front() = last ? from.back() : from.front();
    };
    const auto pinLast = [](Edge& x, const Edge& from, bool last) {
        if (!x.empty() && !from.empty())
            x.back() = last ? from.back() : from.front();
    };
    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    // Set once the zone's top has been used for the left or top edge, or the upper seam has taken
    // that place, so that the right edge does not use the top again.
    bool topTaken = false;

    // Left and top edges.
    if (uIsTop && dL == 0.0) {
        panel->SetLeftPoints(Data(m_luffSide), Count(m_luffSide));
        if (m_leftCurved)
            panel->SetLeftCurved(true);
        panel->SetTopPoints(Data(U), Count(U));
    } else if (uIsTop && dL != 0.0 && dR != 0.0) {
        int m = 0;
        Edge left = m_luffSide.empty() ? Edge()
                                       : newarray::Take(GeomUtil::GetPointsFromPolyLine(
                                                            m_luffSide.data(), Count(m_luffSide), Lf * dR, m),
                                                        m);
        panel->SetLeftPoints(Data(left), Count(left));
        if (m_leftCurved)
            panel->SetLeftCurved(true);
        panel->SetTopPoints(Data(U), Count(U));
    } else if (uL != 0.0 && dB != 0.0) {
        // The left edge is the luff between the two seams: with a luff of 10000, dL = 0.2 and uL =
        // 0.5 it runs from 2000 to 5000. With dL = 0 it starts at the foot of the luff, where the
        // lower seam does not end, so that end is not pinned.
        Edge p = Piece(m_luffSide, Lf * dL, Lf * uL);
        if (dL != 0.0)
            pinFirst(p, D, false);
        pinLast(p, U, false);
        if (uR == 0.0) {
            panel->SetLeftPoints(Data(p), Count(p));
            if (upperCurved)
                panel->SetLeftCurved(true);
        } else if (!p.empty()) {
            // When the upper seam goes on to the leech, the left edge is reduced to a straight
            // line between its two ends. The luff's shape, if zone seams are shaped, is handed
            // over first as a separate zone edge.
            if (m_zoneSeamsShaped)
                HandZoneEdge(*panel, p, 1);
            Point3i ends[2] = {p.front(), p.back()};
            panel->SetLeftPoints(ends, 2);
        }
        panel->SetTopPoints(Data(U), Count(U));
    } else if (uL != 0.0 && dB == 0.0 && uB != 0.0) {
        Edge p = Piece(m_luffSide, 0.0, Lf * uL);
        pinFirst(p, D, false);
        pinLast(p, U, false);
        panel->SetLeftPoints(Data(p), Count(p));
        if (m_leftCurved)
            panel->SetLeftCurved(true);
        panel->SetTopPoints(Data(U), Count(U));
        topTaken = true;
    } else if (uT != 0.0) {
        // The upper seam ends on the top. If the lower seam misses the luff, the upper seam is the
        // left edge and the top edge is the stretch of the zone's top up to the lower seam, or to
        // its end: uT = 0.3 and dT = 0.6 give 30% to 60%. If the lower seam does end on the luff,
        // the stretch of the top before the upper seam becomes the left edge and the seam itself
        // the top edge.
        if (dL == 0.0) {
            panel->SetLeftPoints(Data(U), Count(U));
            Edge t = Piece(m_top, Lt * uT, dT != 0.0 ? Lt * dT : Lt);
            panel->SetTopPoints(Data(t), Count(t));
        } else {
            Edge l = Piece(m_top, 0.0, Lt * uT);
            pinLast(l, U, false);
            panel->SetLeftPoints(Data(l), Count(l));
            panel->SetTopPoints(Data(U), Count(U));
            panel->SetLeftEdgeIsMitreZoneTop(true);
        }
        topTaken = true;
    } else {
        panel->SetTopPoints(Data(U), Count(U));
    }

    // Right edge.
    const bool biSplitRight = IsLuff() && !IsLeech();
    if (uIsTop && dR != 0.0) {
        Edge r = Piece(m_leechSide, Le * dR, Le);
        pinFirst(r, D, true);
        panel->SetRightPoints(Data(r), Count(r));
        if (lowerCurved)
            panel->SetRightCurved(true);
    } else if (uR == 0.0) {
        if (uT != 0.0 && dT != 0.0 && !topTaken) {
            Edge r = Piece(m_top, Lt * uT, Lt * dT);
            std::reverse(r.begin(), r.end());
            panel->SetRightPoints(Data(r), Count(r));
        }
    } else if (dR == 0.0) {
        // The lower seam does not reach the leech, so the right edge is the leech from its start
        // to the upper seam. A leech of fewer than two points gives no right edge.
        if (m_leechSide.size() >= 2) {
            Edge r = Piece(m_leechSide, 0.0, Le * uR);
            pinLast(r, U, true);
            panel->SetRightPoints(Data(r), Count(r));
            if (lowerCurved)
                panel->SetRightCurved(true);
            panel->SetRightEdgeIsZoneBiSplit(biSplitRight);
        }
    } else if (dL == 0.0 || uT == 0.0) {
        // Both seams end on the leech, and the right edge is the stretch between them. Fan seams
        // run towards larger x, so their last points are the leech corners.
        Edge r = Piece(m_leechSide, Le * dR, Le * uR);
        if (!r.empty()) {
            pinFirst(r, D, true);
            pinLast(r, U, true);
            panel->SetRightPoints(Data(r), Count(r));
            if (lowerCurved)
                panel->SetRightCurved(true);
            panel->SetRightEdgeIsZoneBiSplit(biSplitRight);
        }
    } else {
        // The upper seam runs from top to leech and the lower from luff to leech, so the zone's
        // upper luff corner lies inside the panel. The luff above the lower seam is reversed to
        // run down to that seam's first point, and the seam then carries the bottom edge on to the
        // leech.
        Edge r = Piece(m_leechSide, Le * dR, Le * uR);
        pinFirst(r, D, true);
        pinLast(r, U, true);
        panel->SetRightPoints(Data(r), Count(r));
        Edge b = Piece(m_luffSide, Lf * dL, Lf);
        std::reverse(b.begin(), b.end());
        pinLast(b, D, false);
        panel->SetBottomPoints(Data(b), Count(b));
        panel->AddBottomPoints(Data(D), Count(D));
    }

    // Bottom edge.
    const auto followedBy = [&](Edge& x, Edge& y) {
        panel->SetBottomPoints(Data(x), Count(x));
        panel->AddBottomPoints(Data(y), Count(y));
    };
    if (uL != 0.0 || dL != 0.0 || dB == 0.0) {
        // If the lower line is the zone's bottom and the upper seam ends on it, the panel takes
        // one side of that point: from it to the end when the upper seam misses the luff, from the
        // start to it when the seam comes from the luff. The empty branch further down leaves the
        // bottom as it is, which keeps the luff and seam already set with the right edge in the
        // corner case.
        if (dIsBottom && uB != 0.0) {
            Edge x = uL == 0.0 ? Piece(m_bottom, Lb * uB, Lb) : Piece(m_bottom, 0.0, Lb * uB);
            if (uL == 0.0)
                pinFirst(x, U, false);
            else
                pinLast(x, U, true);
            panel->SetBottomPoints(Data(x), Count(x));
        } else if (uL == 0.0 || dB == 0.0) {
        } else if (dL == 0.0) {
            // The lower seam leaves the zone's bottom at dB. The panel's lower side is the bottom
            // up to there followed by the seam, and the order of the two calls is the order of the
            // points along the edge.
            Edge x = Piece(m_bottom, 0.0, Lb * dB);
            pinLast(x, D, false);
            followedBy(x, D);
        } else {
            // The lower seam runs from luff to bottom, so here the seam comes first and the zone's
            // bottom follows, as far as the upper seam or to the end.
            Edge y = uB != 0.0 ? Piece(m_bottom, Lb * dB, Lb * uB) : Piece(m_bottom, Lb * dB, Lb);
            pinFirst(y, D, true);
            if (uB != 0.0)
                pinLast(y, U, true);
            followedBy(D, y);
            panel->SetBottomEdgeAlignmentForce(true);
            panel->SetExtraAsFoot();
        }
    } else {
        // Neither seam touches the luff. The stretch of the bottom between them comes first and
        // then the lower seam: uB = 0.2 and dB = 0.5 give 20% to 50%. With uB = 0 the piece starts
        // at the beginning of the bottom and that end is left unpinned.
        Edge x = Piece(m_bottom, Lb * uB, Lb * dB);
        pinLast(x, D, false);
        if (uB != 0.0)
            pinFirst(x, U, false);
        followedBy(x, D);
    }

    if (IsLeech())
        panel->SetLeech(true);
    if (IsLuff())
        panel->SetLuff(true);
    if (IsFoot())
        panel->SetFoot(true);
    panel->DevelopPanel(!m_isDrawing, m_sail->GetSurface(0.0), SpinType(m_sail), false);
    return panel.release();
}

// Builds the strip form from a lower and an upper row of points that should match in number, and
// two side edges. It uses m_sail without a test, relying on the check in build_new_fan_panel.
Panel2d* CSailZoneContents::FanCrossPanel(Edge& U, Edge& D, bool upperIsTop, bool lowerIsBottom, Point2d upperTopLeft,
                                          Point2d upperBottomRight, Point2d lowerTopLeft, Point2d lowerBottomRight,
                                          bool upperCurved)
{
    const double uT = upperTopLeft.x, uL = upperTopLeft.y, uB = upperBottomRight.x, uR = upperBottomRight.y;
    const double dT = lowerTopLeft.x, dL = lowerTopLeft.y, dB = lowerBottomRight.x, dR = lowerBottomRight.y;
    const double Lt = m_topLength, Lb = m_bottomLength, Lf = m_luffLength, Le = m_leechLength;
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    const bool spin = SpinType(m_sail);

    // The lower row, carried on along the bottom when the panel closes at the top.
    Edge lowerRow = D;
    if (upperIsTop && dB != 0.0) {
        // The lower seam ends on the bottom before the leech, so the rest of the bottom completes
        // the row. Its first point is skipped because the seam already ends there, and a doubled
        // point would upset the point count the upper row has to match.
        Edge p = Piece(m_bottom, Lb * dB, Lb);
        if (!p.empty())
            lowerRow.insert(lowerRow.end(), p.begin() + 1, p.end());
    }
    const int n = Count(lowerRow);

    // The upper row with as many points as the lower one.
    Edge T;
    // The lower row's count is passed in and the count that comes back is used. The line is turned
    // if needed so that it runs towards larger x, as fan seams do.
    const auto geodesic = [&](Point3i from, Point3i to, double angle, double exponent) {
        int m = n;
        Edge g = newarray::Take(m_sail->GetSurface(angle).ComputeGeodesic(from, to, m, exponent), m);
        if (!g.empty() && g.front().x > g.back().x)
            std::reverse(g.begin(), g.end());
        return g;
    };
    // A matching row is used as it stands. The zone's top, or a curved seam on a sail that is not
    // a spinnaker type, is resampled and so keeps its shape. Other seams are computed afresh as
    // geodesics between their two ends, so their inner points are discarded. An upper line of
    // fewer than two points gives an empty row unless the lower row has the same count.
    if (Count(U) == n) {
        T = U;
    } else if (U.size() >= 2 && ((uL == 1.0 && uR == 1.0 && upperIsTop) || (!spin && upperCurved))) {
        T = U;
        GeomUtil::Interpolate(T, n);
    } else if (U.size() >= 2 && spin) {
        const double a = IsLuff() ? modelunits::kPi / 4.0 : (IsLeech() ? -modelunits::kPi / 4.0 : 0.0);
        T = geodesic(U.back(), U.front(), a, 0.8);
    } else if (U.size() >= 2) {
        T = geodesic(U.front(), U.back(), 0.0, 1.0);
    }
    const int m = Count(T);
    // A difference of one point is accepted: 19 against 20 passes, 18 brings up the message. The
    // panel is still built after the message.
    if (std::abs(m - n) > 1)
        MessageBoxA(nullptr, "CSailZoneContents::build_new_fan_panel( ) Bad cross cut", "Error", MB_OK);
    // The typed pointer serves the setters that belong to cross panels, while the unique_ptr owns
    // the same object until it is released at the end.
    CrossPanel2d* cross = zonestrip::NewPanel(lowerRow, T, m_fiberMode, m_fiberHeadKey, false);
    std::unique_ptr<Panel2d> owned(cross);

    // Side edges.
    const double sU = uL == 0.0 && upperIsTop ? Lf : Lf * uL;
    const double sR = uR == 0.0 && upperIsTop ? Le : Le * uR;
    Edge left, right;
    if (uT == 0.0) {
        left = Piece(m_luffSide, Lf * dL, sU);
    } else {
        // The upper seam ends on the top. If the lower one does too, the left edge is the stretch
        // of the top between them. Otherwise it turns the corner: with dL = 0.8 and uT = 0.3 it is
        // the last 20% of the luff followed by the first 30% of the top, without repeating the
        // corner point.
        Edge t2 = Piece(m_top, Lt * dT, Lt * uT);
        if (dT != 0.0) {
            left = t2;
        } else {
            left = Piece(m_luffSide, Lf * dL, Lf);
            if (!t2.empty())
                left.insert(left.end(), t2.begin() + 1, t2.end());
        }
        if (!IsHead())
            cross->SetLeftEdgeIsMitreZoneTop(true);
    }
    if (IsFoot() && dB != 0.0 && uB != 0.0) {
        right = Piece(m_bottom, Lb * dB, Lb * uB);
        cross->SetRightEdgeIsBottom(true);
    } else {
        right = Piece(m_leechSide, Le * dR, sR);
    }
    GeomUtil::RemoveDuplicates(left, 10.0);
    GeomUtil::RemoveDuplicates(right, 10.0);
    cross->SetLeftPoints(Data(left), Count(left));
    cross->SetRightPoints(Data(right), Count(right));

    // The comparison by height relies on the left edge running upwards. A throat strictly between
    // its ends makes the edge span it; a throat at or below the lower end, with the upper end
    // above it, puts the panel above the throat. An edge wholly below the throat leaves the
    // location unset.
    if (type == CBasicSail::Gaff && !left.empty()) {
        const Point3i throat = m_sail->GetThroat();
        cross->SetThroatPoint(throat);
        if (left.front().z < throat.z && throat.z < left.back().z) {
            cross->SetGaffLocation(Panel2d::GAFF_SPANS_THROAT);
            cross->SetEdgeSpanningThroat(1);
        } else if (throat.z < left.back().z) {
            cross->SetGaffLocation(Panel2d::GAFF_ABOVE_THROAT);
        }
    }

    double angle = 0.0;
    // A spinnaker zone that borders the leech but not the luff uses minus 45 degrees, one on the
    // luff but not the leech plus 45. A zone on both or on neither uses 0.
    if (spin)
        angle = IsLeech() ? (IsLuff() ? 0.0 : -modelunits::kPi / 4.0) : (IsLuff() ? modelunits::kPi / 4.0 : 0.0);
    const bool gaffKind = type == CBasicSail::Gaff || type == CBasicSail::GaffLow || type == CBasicSail::Dhow;
    cross->DevelopPanel(!m_isDrawing, m_sail->GetSurface(angle), spin, gaffKind);

    const bool lowerNone = dT == 0.0 && dL == 0.0 && dB == 0.0 && dR == 0.0;
    const bool upperIsZoneTop = uT == 0.0 && uL == 1.0 && uB == 0.0 && uR == 1.0;
    cross->SetLeech(IsLeech());
    if (uL != 0.0 || dL != 0.0)
        cross->SetLuff(IsLuff());
    cross->SetFoot(IsFoot() && (lowerIsBottom || lowerNone));
    cross->SetHead(IsHead() && (upperIsTop || upperIsZoneTop));
    cross->SetBiSplit(IsLuff() != IsLeech());
    return owned.release();
}

// ---- The panel between two vertical seams.

Panel2d* CSailZoneContents::build_new_panel(Point3i* left, int nLeft, Point3i* right, int nRight,
                                            Point2d prevTopLeft, Point2d prevBottomRight, Point2d curTopLeft,
                                            Point2d curBottomRight, CBasicSail* sail, bool prevCurved, bool curCurved)
{
    // The p values are the previous seam's fractions on top, luff, bottom and leech, the c values
    // the current seam's. The panel lies between them: the left line is the previous seam or the
    // zone's luff, the right line the current seam or its leech. Left edge, right edge, flags,
    // bottom, head and surface follow in that order, and later steps depend on what earlier ones
    // set, such as leftIsBottom and noRightEdge.
    if (sail == nullptr || m_sail == nullptr)
        return nullptr;
    Edge A = Given(left, nLeft);
    Edge B = Given(right, nRight);
    const bool aIsLuff = left != nullptr && left == Data(m_luffSide);
    const bool bIsLeech = right != nullptr && right == Data(m_leechSide);
    const double pT = prevTopLeft.x, pL = prevTopLeft.y, pB = prevBottomRight.x, pR = prevBottomRight.y;
    const double cT = curTopLeft.x, cL = curTopLeft.y, cB = curBottomRight.x, cR = curBottomRight.y;
    const double Lt = m_topLength, Lb = m_bottomLength, Lf = m_luffLength, Le = m_leechLength;
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    const bool gaff = type == CBasicSail::Gaff || type == CBasicSail::Dhow;
    const Point3i throat = gaff ? m_sail->GetThroat() : Point3i();
    const bool genoaHeadFoot = type == CBasicSail::Genoa && IsHead() && IsFoot();
    const bool biSplitNotLuff = m_biSplit && !IsLuff();
    const bool biSplitNotLeech = m_biSplit && !IsLeech();
    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());
    bool leftIsBottom = false, noRightEdge = false;

    // The edge is taken by value, so a caller has to assign the result back. Edges of fewer than
    // two points come back unchanged.
    const auto resampled = [](Edge e, int count) {
        if (e.size() >= 2)
            GeomUtil::Interpolate(e, count);
        return e;
    };
    // A gaff sail's throat against an edge rising past it or lying above it.
    const auto throatTest = [&](const Edge& x, Panel2d::GaffLocation above) {
        // Expects an edge that runs upwards. If the throat is at or above the edge's upper end, or
        // exactly level with its lower end, nothing is set.
        if (!gaff || x.empty())
            return;
        if (x.front().z < throat.z && throat.z < x.back().z) {
            panel->SetGaffLocation(Panel2d::GAFF_SPANS_THROAT);
            panel->SetEdgeSpanningThroat(4);
            panel->SetThroatPoint(throat);
        } else if (throat.z < x.front().z) {
            panel->SetGaffLocation(above);
            panel->SetThroatPoint(throat);
        }
    };
    const auto luffTest = [&](const Edge& x) {
        throatTest(x, IsHead() && bIsLeech && cL == 0.0 && cT == 0.0 && pT == 0.0 ? Panel2d::GAFF_HEAD_BAND
                                                                                   : Panel2d::GAFF_ABOVE_THROAT);
        panel->SetBiSplit(biSplitNotLuff);
    };

    // Left edge.
    if (aIsLuff && cL != 0.0 && cT != 0.0) {
        // The first seam runs from luff to top and cuts off the corner, so the panel keeps only
        // the luff above the seam: 70% to 100% for cL = 0.7.
        const double lf = GeomUtil::SumLength(Data(A), Count(A));
        Edge p = Piece(A, lf * cL, lf);
        panel->SetLeftPoints(Data(p), Count(p));
        if (m_leftCurved)
            panel->SetLeftCurved(true);
    } else if (aIsLuff && cL > 0.0 && cT == 0.0 && pT == 0.0 && pL == 0.0 && pB == 0.0 && pR == 0.0 && cB == 1.0 &&
               cR == 0.0) {
        // With no previous seam and a current one from the luff to the far end of the bottom, the
        // zone's whole bottom is the left edge. It is reversed to start at the seam's lower end,
        // and leftIsBottom keeps the bottom from being added a second time further down.
        Edge p(m_bottom.rbegin(), m_bottom.rend());
        if (!p.empty() && !B.empty())
            p.front() = B.front();
        panel->SetLeftPoints(Data(p), Count(p));
        leftIsBottom = true;
    } else if (aIsLuff && cL != 0.0 && cT == 0.0) {
        int m = 0;
        Edge p = m_luffSide.empty() ? Edge()
                                    : newarray::Take(GeomUtil::GetPointsFromPolyLine(m_luffSide.data(),
                                                                                     Count(m_luffSide), Lf * cL, m),
                                                     m);
        // The points are replaced only if x and z already agree, so this can change nothing but y.
        if (!p.empty() && !B.empty() && p.back().x == B.back().x && p.back().z == B.back().z)
            p.back() = B.back();
        panel->SetLeftPoints(Data(p), Count(p));
        if (m_leftCurved)
            panel->SetLeftCurved(true);
        panel->SetBiSplit(biSplitNotLuff);
        if (gaff && !p.empty()) {
            if (p.front().z < throat.z && throat.z < p.back().z) {
                panel->SetThroatPoint(throat);
                panel->SetGaffLocation(Panel2d::GAFF_SPANS_THROAT);
                panel->SetEdgeSpanningThroat(1);
            } else if (throat.z < p.front().z) {
                panel->SetGaffLocation(Panel2d::GAFF_ABOVE_THROAT);
            }
        }
    } else if (pL == 0.0) {
        panel->SetLeftPoints(Data(A), Count(A));
        if (prevCurved)
            panel->SetLeftCurved(true);
        throatTest(A, Panel2d::GAFF_ABOVE_THROAT);
    } else if (pT == 0.0 && bIsLeech && pR != 0.0 && IsHead()) {
        // This is the head panel above a seam from luff to leech; the left edge is the luff above
        // the seam, brought to 5 points. The head step below replaces it with the seam itself when
        // it puts the outline together.
        Edge p = Piece(m_luffSide, Lf * pL, Lf);
        if (p.size() > 2) {
            p = resampled(p, 5);
            panel->SetLeftPoints(Data(p), Count(p));
            if (m_leftCurved)
                panel->SetLeftCurved(true);
        }
    } else if (pT == 0.0 && IsHead() && IsFoot()) {
        panel->SetLeftPoints(Data(A), Count(A));
        if (prevCurved)
            panel->SetLeftCurved(true);
        // The previous seam ends on the luff, so the panel's outline goes on along the luff to the
        // current seam, or to the top of the luff if that seam ends elsewhere.
        Edge p = Piece(m_luffSide, Lf * pL, cL != 0.0 ? Lf * cL : Lf);
        if (!p.empty()) {
            if (gaff) {
                if (p.front().z < throat.z && throat.z < p.back().z) {
                    // The throat is put in as a point of its own, so the corner survives even
                    // though the rest of the luff is cut down to its two ends.
                    Point3i three[3] = {p.front(), throat, p.back()};
                    panel->AddLeftPoints(three, 3);
                } else {
                    panel->SetTopAsLuff();
                }
            } else {
                p = resampled(p, Count(p));
                if (cL != 0.0 && !B.empty())
                    p.back() = B.back();
                if (m_zoneSeamsShaped)
                    HandZoneEdge(*panel, p, 2);
            }
        }
        if (IsLuff())
            panel->SetLuff(true);
        luffTest(p);
    } else if (pT == 0.0) {
        panel->SetLeftPoints(Data(A), Count(A));
        if (prevCurved)
            panel->SetLeftCurved(true);
        Edge p = Piece(m_luffSide, Lf * pL, cL != 0.0 ? Lf * cL : Lf);
        if (p.size() > 2)
            p = resampled(p, 5);
        if (p.size() >= 2) {
            // The luff piece continues the previous seam, so it begins at that seam's last point.
            // If the current seam ends on the luff as well, the piece finishes at its last point.
            if (!A.empty())
                p.front() = A.back();
            if (cL != 0.0 && !B.empty())
                p.back() = B.back();
            panel->AddLeftPoints(Data(p), Count(p));
        }
        if (IsLuff())
            panel->SetLuff(true);
        luffTest(p);
    } else {
        // The previous seam runs from luff to top, so the luff below it comes first and the seam
        // follows. With a luff of 10000, cL = 0.2 and pL = 0.6 the piece runs from 2000 to 6000;
        // with cL = 0 it starts at the foot of the luff.
        Edge p = Piece(m_luffSide, modelunits::truncate(Lf * cL), Lf * pL);
        p = resampled(p, Count(p));
        if (!p.empty() && !A.empty())
            p.back() = A.front();
        if (!p.empty() && cL != 0.0 && !B.empty())
            p.front() = B.front();
        panel->SetLeftPoints(Data(p), Count(p));
        if (m_leftCurved)
            panel->SetLeftCurved(true);
        panel->AddLeftPoints(Data(A), Count(A));
        // The piece of the zone's luff side below the seam is short and leans away from
        // the seam: the panel is aligned on its seam (aligned on the piece, a panel some
        // 56000 wide measured 154000 across and a layout from the leech stopped there).
        panel->SetAlignOnLeftSeam(true);
        if (IsLuff()) {
            panel->SetLuff(true);
            panel->SetLuffLeft(true);
        }
    }

    // Right edge.
    if (bIsLeech && pR != 0.0) {
        // The last panel, where the previous seam already ended on the leech. A seam that misses
        // the bottom leaves the leech above it, one from the bottom leaves the part below: pR =
        // 0.7 gives 70% to 100% in the first case and 0 to 70% in the second. The seam's leech end
        // is its first point in the first case and its last in the second.
        const double le = GeomUtil::SumLength(Data(B), Count(B));
        Edge r = pB == 0.0 ? Piece(B, le * pR, le) : Piece(B, 0.0, le * pR);
        if (!r.empty() && !A.empty()) {
            if (pB == 0.0)
                r.front() = A.front();
            else
                r.back() = A.back();
        }
        panel->SetRightPoints(Data(r), Count(r));
        if (m_rightCurved)
            panel->SetRightCurved(true);
        panel->SetBiSplit(biSplitNotLeech);
        panel->SetRightEdgeIsZoneBiSplit(biSplitNotLeech);
    } else if (cR == 0.0) {
        panel->SetRightPoints(Data(B), Count(B));
        if (curCurved)
            panel->SetRightCurved(true);
        // With no right line the panel has no right edge yet; pieces of the zone's top or bottom
        // are used for it further down.
        noRightEdge = B.empty();
    } else if (cB == 0.0) {
        // The current seam starts on the leech and leaves the bottom alone, so the leech below it
        // comes first and the seam is added after it.
        Edge r = Piece(m_leechSide, Le * pR, Le * cR);
        if (!r.empty() && !B.empty())
            r.back() = B.front();
        if (!r.empty() && pB == 0.0 && !A.empty())
            r.front() = A.front();
        panel->SetRightPoints(Data(r), Count(r));
        if (m_rightCurved)
            panel->SetRightCurved(true);
        if (IsLeech())
            panel->SetLeech(true);
        else
            panel->SetRightEdgeIsZoneBiSplit(true);
        panel->AddRightPoints(Data(B), Count(B), false);
        // The piece of the zone's leech side below the seam is short and leans away from
        // the seam: aligned on it alone, a layout from the luff stopped after one seam.
        panel->SetAlignOnRightSeam(true);
    } else {
        panel->SetRightPoints(Data(B), Count(B));
        if (curCurved)
            panel->SetRightCurved(true);
        // The current seam runs from bottom to leech. The right edge is the seam and then the
        // leech above it, up to the previous seam if that also ends there.
        Edge r = Piece(m_leechSide, Le * cR, pR != 0.0 ? Le * pR : Le);
        if (!r.empty()) {
            if (!B.empty())
                r.front() = B.back();
            if (pR != 0.0 && !A.empty())
                r.back() = A.back();
            panel->AddRightPoints(Data(r), Count(r), false);
            panel->SetBiSplit(biSplitNotLeech);
            if (IsLeech()) {
                panel->SetLeech(true);
                panel->SetExtraLeech();
            }
        }
    }

    // Border flags.
    if (m_biSplit) {
        if (!IsLuff())
            panel->SetBiRight();
        if ((bIsLeech && IsLuff()) || (aIsLuff && IsLeech()))
            panel->SetBiSplit(true);
    }
    if (IsLuff() && aIsLuff)
        panel->SetLuff(true);
    if (bIsLeech && IsLeech())
        panel->SetLeech(true);
    if (IsFoot() && (pB != 0.0 || cB != 0.0))
        panel->SetFoot(true);
    if (IsHead() && (pT != 0.0 || cT != 0.0))
        panel->SetHead(true);

    // Bottom and foot.
    const auto topToRight = [&](Edge& t) {
        // If the current seam goes to the top, misses the leech and the previous one ends on the
        // luff, or if there is no right edge, the top piece belongs to the right edge. It is
        // reversed in place to run back from right to left. A true result means that the piece is
        // used up and must not be set as the top as well.
        if ((cT != 0.0 && pL != 0.0 && cR == 0.0) || noRightEdge) {
            std::reverse(t.begin(), t.end());
            panel->AddRightPoints(Data(t), Count(t), true);
            return true;
        }
        return false;
    };
    if (leftIsBottom) {
    } else if (bIsLeech && pT != 0.0 && pL != 0.0) {
        panel->SetBottomPoints(Data(m_bottom), Count(m_bottom));
    } else if (IsFoot()) {
        if ((pB != 0.0 || cB != 0.0) && m_zoneSeamsShaped) {
            // The bottom piece runs to the end if the panel reaches the leech without the current
            // seam touching the bottom, otherwise to that seam.
            const double s = bIsLeech || (cR != 0.0 && cB == 0.0) ? Lb : Lb * cB;
            Edge p = Piece(m_bottom, Lb * pB, s);
            if (!p.empty()) {
                if (!A.empty())
                    p.front() = A.front();
                if ((cR == 0.0 || cB != 0.0) && !B.empty())
                    p.back() = B.front();
                if (p.size() == 2)
                    p = resampled(p, genoaHeadFoot ? 2 : 3);
                else
                    p = resampled(p, Count(p));
                HandZoneEdge(*panel, p, 0);
            }
        }
        if (!m_zoneSeamsShaped && (pT != 0.0 || cT != 0.0)) {
            // The top piece ends at the current seam, or at the end of the top if the panel
            // reaches the leech; otherwise it goes back to the start. Piece accepts the two
            // lengths in either order, so pT = 0.4 with s = 0 gives the first 40%.
            const double s = cT != 0.0 ? Lt * cT : (bIsLeech || (cB != 0.0 && cR != 0.0) ? Lt : 0.0);
            Edge t = Piece(m_top, Lt * pT, s);
            if (IsHead() && t.size() >= 2) {
                // One point is allowed for each 5000 of length, with a minimum of 3, or 2 for a
                // Genoa: 22000 gives 4, 9000 gives 1 and is raised. A top cut down to two points
                // fails the size test below and is not set as an edge.
                int m = static_cast<int>(GeomUtil::SumLength(Data(t), Count(t)) / 5000.0);
                if (m < 3)
                    m = type == CBasicSail::Genoa ? 2 : 3;
                t = resampled(t, m);
            }
            if (!t.empty() && pL == 0.0 && !A.empty())
                t.front() = A.back();
            if (!t.empty() && cT != 0.0 && !B.empty())
                t.back() = B.back();
            if (t.size() > 2 && !topToRight(t))
                panel->SetTopPoints(Data(t), Count(t));
        } else if (bIsLeech && pL != 0.0 && pB != 0.0 && !m_top.empty()) {
            // The last panel after a seam from luff to bottom takes in the whole top, added to the
            // right edge in reverse. A top shorter than 5000 is cut to its ends, one shorter than
            // 20000 to its ends and the middle point by index.
            Edge t(m_top.rbegin(), m_top.rend());
            if (Lt < 5000.0)
                t = {m_top.back(), m_top.front()};
            else if (Lt < 20000.0)
                t = {m_top.back(), m_top[m_top.size() / 2], m_top.front()};
            panel->AddRightPoints(Data(t), Count(t), true);
        }
    } else if (m_zoneSeamsShaped) {
        // A zone whose bottom edge is flattened gets no shape along it. Pieces of two points are
        // passed over too, since they hold nothing but their ends.
        if ((m_parentZone == nullptr || !m_parentZone->GetHasFlattenedBotEdge()) && (pB != 0.0 || cB != 0.0)) {
            Edge p = Piece(m_bottom, Lb * pB, cB != 0.0 ? Lb * cB : Lb);
            if (p.size() > 2) {
                if (pB > 0.0 && !A.empty())
                    p.front() = A.front();
                if (cB > 0.0 && !B.empty())
                    p.back() = B.front();
                HandZoneEdge(*panel, p, 0);
            }
        }
    } else if (noRightEdge && pB != 0.0 && cB == 0.0) {
        // With no right line, the rest of the zone's bottom after the previous seam takes the
        // place of the empty right edge set earlier.
        Edge r = Piece(m_bottom, Lb * pB, Lb);
        if (r.size() > 2) {
            if (!A.empty())
                r.front() = A.front();
            panel->SetRightPoints(Data(r), Count(r));
            panel->SetRightEdgeIsMitreZoneTop(true);
        }
    }

    // Head.
    if (IsHead() && bIsLeech && pT == 0.0 && pL != 0.0 && pR != 0.0) {
        // The count is read before the left edge is replaced by the seam. If there was no left
        // edge before, a straight line from the seam's last point to the start of the top stands
        // in for the luff.
        int had = 0;
        panel->GetPoints3dEdge1(had);
        panel->SetLeftPoints(Data(A), Count(A));
        if (had == 0 && !A.empty() && !m_top.empty()) {
            Point3i two[2] = {A.back(), m_top.front()};
            panel->AddLeftPoints(two, 2);
        }
        // The top boundary runs the other way round the panel: reversed for the call
        // and put back as it was.
        std::reverse(m_top.begin(), m_top.end());
        panel->AddRightPoints(Data(m_top), Count(m_top), false);
        std::reverse(m_top.begin(), m_top.end());
    }
    // The earlier head flag depends on a seam that ends on the top; this covers the last panel of
    // a head zone, whose previous seam ends on the leech and not on the top.
    if (IsHead() && bIsLeech && pT == 0.0 && pR != 0.0)
        panel->SetHead(true);
    if (m_zoneSeamsShaped && (pT != 0.0 || cT != 0.0) &&
        (m_parentZone == nullptr || !m_parentZone->GetHasFlattenedTopEdge())) {
        Edge t = Piece(m_top, Lt * pT, cT != 0.0 ? Lt * cT : Lt);
        if (t.size() > 2) {
            // A Genoa zone that is both head and foot gets a thinned top: two points below 5000,
            // three below 20000. The ends are pinned after this, so the seam corners are exact
            // whatever was dropped.
            if (genoaHeadFoot && t.size() > 5) {
                const double length = modelunits::truncate(GeomUtil::SumLength(Data(t), Count(t)));
                if (length < 5000.0)
                    t = {t.front(), t.back()};
                else if (length < 20000.0)
                    t = {t.front(), t[t.size() / 2], t.back()};
            }
            if (pT > 0.0 && !A.empty())
                t.front() = A.back();
            if (cT > 0.0 && !B.empty())
                t.back() = B.back();
            if (!topToRight(t))
                HandZoneEdge(*panel, t, 2);
        }
    }
    panel->SetTriDevelUseGeo(!(bIsLeech && IsLeech() && IsHead()));

    // The surface the panel lies on.
    double alpha = 0.0;
    const double quarter = modelunits::kPi / 4.0;
    if (SpinType(m_sail)) {
        if (m_biSplit) {
            if (IsLuff()) {
                // In a split spinnaker, zones on the luff or the leech choose the angle by where
                // the seams meet the bottom. A luff zone turns to plus 45 for a current seam
                // between 0 and 0.6, a leech zone to minus 45 once either seam is past 0.6.
                alpha = cB > 0.0 && cB < 0.6 ? quarter : 0.0;
            } else if (IsLeech()) {
                alpha = cB > 0.6 || pB > 0.6 ? -quarter : 0.0;
            } else {
                // A zone between the two borders is judged by how far the seam's middle point lies
                // from luff to leech at its own height. With the luff at x = 1000 and the leech at
                // 11000, a point at 9500 gives 0.85 and minus 45 degrees, one at 2500 gives 0.15
                // and plus 45. Equal x values would divide by zero, so 0.5 is used, which leaves
                // the angle at 0.
                const Edge& mid = !A.empty() ? A : B;
                if (!mid.empty()) {
                    const Point3i M = mid[mid.size() / 2];
                    const Point3d F(m_sail->GetLuffBCurve().GetPointAtZ(M.z));
                    const Point3d E(m_sail->GetLeechBCurve().GetPointAtZ(M.z));
                    const double ratio = E.x != F.x ? (M.x - F.x) / (E.x - F.x) : 0.5;
                    alpha = ratio >= 0.8 ? -quarter : (ratio <= 0.2 ? quarter : 0.0);
                }
            }
        } else {
            // A seam that does not touch the bottom has fraction 0 and so passes the test for
            // lying below 0.4.
            alpha = IsLuff() && cB < 0.4 && pB < 0.4 ? quarter : 0.0;
        }
    } else if (type == CBasicSail::Dhow) {
        alpha = quarter;
    }
    // The angle was chosen from the zone's sail, but the surface and the way of developing follow
    // the sail passed in. This has to stay after the edges and flags, since the development works
    // on what the panel has been given by then.
    const CBasicSail::SailType_t given = sail->GetSailType();
    const bool givenSpin = given == CBasicSail::Spinnaker || given == CBasicSail::Asym;
    panel->DevelopPanel(!m_isDrawing, sail->GetSurface(alpha), givenSpin, givenSpin || given == CBasicSail::Dhow);
    panel->SetSurfaceAlpha(alpha);
    return panel.release();
}
