// A seam end dragged along the zone's boundary in the split editor: it follows the
// mouse on its edge, runs on round the zone's corners, and stays between the seams
// beside it.
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/UIInputState.h"
#include "cutting/zones/newPanelSelectPoint.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Gives a place along the edge as a percentage, 0 at its start and 100 at its far end, searched by
// x for the top and bottom and by height for the sides. An empty edge gives 0, which the callers
// read as the edge's start.
double EdgePosition(std::vector<Point3i>& edge, int at, bool alongX)
{
    if (edge.empty())
        return 0.0;
    const int n = static_cast<int>(edge.size());
    return alongX ? GeomUtil::FindEdgePosX(edge.data(), n, at) : GeomUtil::FindEdgePosZ(edge.data(), n, at);
}

} // namespace

CSailZoneContents::MouseOnEdges CSailZoneContents::FindMouseOnEdges(CSailZone* zone, Point2i offset, double scale,
                                                                   Point2i mouse, bool mirror)
{
    // The positions are measured on the stored sides, so a stale boundary is renewed first. If the
    // zone has no bottom or top, get_boundary leaves the mark set and the next call tries again.
    if (zone != nullptr && m_boundaryDirty)
        get_boundary(zone);
    // Screen to model units: with offset.x 400, mouse.x 500 and scale 0.01, x is 10000, or -10000
    // in a mirrored view. Screen y grows downwards, hence the reversed subtraction for z. The
    // scale must not be 0; both UpdateUI forms turn that away beforehand.
    const int x = modelunits::truncate((mirror ? offset.x - mouse.x : mouse.x - offset.x) / scale);
    const int z = modelunits::truncate((offset.y - mouse.y) / scale);
    MouseOnEdges at;
    // All four positions are taken at once because a drag that reaches a corner needs the position
    // on the adjoining edge as well.
    at.top = EdgePosition(m_top, x, true);
    at.bottom = EdgePosition(m_bottom, x, true);
    at.left = EdgePosition(m_luffSide, z, false);
    at.right = EdgePosition(m_leechSide, z, false);
    return at;
}

void CSailZoneContents::UpdateUI(CSailZone* zone, Point2i offset, double scale, newPanelSelectPoint* handle,
                                 Point2i mouse, bool mirror)
{
    if (handle == nullptr || scale == 0.0)
        return;
    const int index = handle->index;
    CSailRadialCut* seam = GetCut(index);
    if (seam == nullptr)
        return;
    const MouseOnEdges at = FindMouseOnEdges(zone, offset, scale, mouse, mirror);
    const auto top = [&] { return at.top; };
    const auto bottom = [&] { return at.bottom; };
    const auto left = [&] { return at.left; };
    const auto right = [&] { return at.right; };

    // These are not coordinates but the seam's four edge percentages: tl holds top and left, br
    // holds bottom and right. A 0 stands for no end on that edge. The drag works on these copies,
    // and the seam changes only when limit_check writes them back.
    Point2d tl(seam->GetTop(), seam->GetLeft());
    Point2d br(seam->GetBot(), seam->GetRight());
    // The end follows the mouse on its edge; at the edge's far end (100) or its start
    // (0) it goes round the corner onto the edge there, the handle with it.
    const auto move = [&](double& end, double position, int farLocation, double& farEnd, double farPosition,
                          int nearLocation, double& nearEnd, double nearPosition) {
        end = position;
        handle->value = position;
        // Rounding a corner clears the old edge's percentage, or the seam would keep an end there
        // as well. A top handle at 100 sets tl.x to 0, moves to the right edge and puts the
        // mouse's position there into br.y.
        if (position >= 100.0) {
            end = 0.0;
            handle->location = farLocation;
            farEnd = handle->value = farPosition;
        } else if (position <= 0.0) {
            end = 0.0;
            handle->location = nearLocation;
            nearEnd = handle->value = nearPosition;
        }
    };
    // leech_end is handled as the right edge; the default takes the left edge, luff_end and any
    // other location.
    switch (handle->location) {
    case leech_end:
    case right_edge:
        move(br.y, right(), top_edge, tl.x, top(), bottom_edge, br.x, bottom());
        break;
    case top_edge:
        move(tl.x, top(), right_edge, br.y, right(), left_edge, tl.y, left());
        break;
    case bottom_edge:
        move(br.x, bottom(), right_edge, br.y, right(), left_edge, tl.y, left());
        break;
    default:
        move(tl.y, left(), top_edge, tl.x, top(), bottom_edge, br.x, bottom());
        break;
    }
    // Runs after the move because it limits the edge the handle has now reached, not the one it
    // started on. It also stores the four ends in the seam, which the spinnaker update after it
    // works from.
    limit_check(seam, GetCut(index - 1), GetCut(index + 1), br, tl, handle);
    if (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker)
        UpdateSpinSymmetricSeams(zone, index, handle->location);
    // One mark for each panel set, the main one and the drawing's; DevelopPanels clears only the
    // mark of the set it rebuilds.
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}

// Tells whether the seams' numbering is taken to rise along the edges, which decides the open
// bounds where a neighbour is absent. Forward radial zones answer false, vertical ones use the
// checked seam order, and fan cuts compare their last and first right ends, equal ends giving
// false. All else, including a fan cut with a single seam, answers true.
bool CSailZoneContents::LimitOrderFlag()
{
    if (m_style == PanelEnums::ZONE_RADIAL_FWD)
        return false;
    if (m_style == PanelEnums::ZONE_VERTICAL) {
        check_seam_order(m_parentZone);
        return m_seamOrder;
    }
    if (m_style == PanelEnums::ZONE_FAN_CUT && m_cuts.size() >= 2) {
        // The ends the seams were made with, not their edited copies.
        return m_cuts.back()->CSailCut::GetRight() > m_cuts.front()->CSailCut::GetRight();
    }
    return true;
}

namespace {

// The moved end kept between the bounds (equal bounds open the whole edge, crossed
// ones are taken the other way round) and the four ends written back.
void ClampAndWrite(CSailRadialCut* seam, int location, double lo, double hi, Point2d& bottomRight, Point2d& topLeft)
{
    // LimitBetweenNeighbours leans on this and may hand in its bounds either way round. Two
    // neighbours that both read 0 on this edge open it from 0 to 100; bounds of 100 and 40 become
    // 40 to 100.
    if (lo == hi) {
        lo = 0.0;
        hi = 100.0;
    } else if (lo > hi) {
        std::swap(lo, hi);
    }
    double& v = location == leech_end || location == right_edge ? bottomRight.y
                : location == top_edge                         ? topLeft.x
                : location == bottom_edge                      ? bottomRight.x
                                                               : topLeft.y;
    // A location outside 0 to 5 skips the clamp, yet the four ends are still written back.
    if (location >= 0 && location <= 5)
        v = std::min(hi, std::max(lo, v));
    seam->SetBot(bottomRight.x);
    seam->SetRight(bottomRight.y);
    seam->SetTop(topLeft.x);
    seam->SetLeft(topLeft.y);
}

} // namespace

void CSailZoneContents::limit_check(CSailRadialCut* seam, CSailRadialCut* previous, CSailRadialCut* next,
                                    Point2d& bottomRight, Point2d& topLeft, newPanelSelectPoint* handle)
{
    // The last argument chooses between two sets of rules: false for this handle type, true for
    // the selectPoint form below. The handle is only read for its location and is not altered.
    LimitBetweenNeighbours(seam, previous, next, bottomRight, topLeft, handle->location, false);
}

void CSailZoneContents::limit_check(CSailRadialCut* seam, CSailRadialCut* previous, CSailRadialCut* next,
                                    Point2d& bottomRight, Point2d& topLeft, selectPoint* handle)
{
    LimitBetweenNeighbours(seam, previous, next, bottomRight, topLeft, handle->editLocation, true);
}

// Each case derives one bound from the previous seam and one from the next, with defaults by style
// and order where a neighbour is missing. A neighbour's 0 may mean that its end has gone round the
// corner, and then the corner itself, 100, serves as the bound. The two bounds may come out
// crossed or equal, which ClampAndWrite settles.
void CSailZoneContents::LimitBetweenNeighbours(CSailRadialCut* seam, const CSailRadialCut* p, const CSailRadialCut* n,
                                               Point2d& bottomRight, Point2d& topLeft, int location, bool editor)
{
    const int s = m_style;
    const bool a = LimitOrderFlag();
    const double top = topLeft.x;
    const double bottom = bottomRight.x;
    const double right = bottomRight.y;
    double lo = 0.0;
    double hi = 100.0;
    switch (location) {
    case leech_end:
    case right_edge:
        // A previous seam with right 0 and top 30 has passed the upper corner. If the moved seam
        // has no top end, lo becomes 100; with the next seam at right 40, the end is then kept
        // between 40 and 100.
        if (p != nullptr)
            lo = p->GetRight() == 0.0 && p->GetTop() != 0.0 && top == 0.0 ? 100.0 : p->GetRight();
        else if (editor)
            lo = (s == 1 && !a) || s == 2 || s == 3 || (right != 0.0 && a && s == 4 && top == 0.0) ? 100.0 : 0.0;
        else
            lo = s == 2 || s == 3 ? 100.0 : 0.0;
        // The corner rule applies to the next seam only while lo is not already 100. Otherwise
        // both bounds would be 100, and equal bounds mean something else to ClampAndWrite.
        if (n != nullptr) {
            hi = n->GetRight() == 0.0 && n->GetTop() != 0.0 && top == 0.0 && lo != 100.0 ? 100.0 : n->GetRight();
        } else if (s == 0 || (s == 1 && (a || editor))) {
            hi = s == 1 && !a ? 0.0 : 100.0;
        } else if (lo == 100.0) {
            lo = 0.0;
            hi = 100.0;
        } else {
            // With a previous seam at 30 and no next one, hi = 0 gives crossed bounds that turn
            // into 0 to 30, so the end stays below its neighbour; hi = 100 would give 30 to 100.
            hi = right != 0.0 && a && (editor || s != 4) ? 0.0 : 100.0;
        }
        break;
    case top_edge:
        if (p != nullptr)
            lo = p->GetTop() == 0.0 && p->GetRight() != 0.0 && (!editor || (s != 0 && s != 1)) ? 100.0 : p->GetTop();
        else
            lo = a ? 0.0 : 100.0;
        // When the order flag is true, no previous seam and a next one at 60 give 0 to 60. When it
        // is false, lo starts at 100 and the same next seam gives 60 to 100.
        if (n != nullptr)
            hi = n->GetTop() == 0.0 && (editor ? n->GetRight() > n->GetLeft() : n->GetRight() != 0.0) ? 100.0
                                                                                                     : n->GetTop();
        else
            hi = a ? 100.0 : 0.0;
        break;
    case bottom_edge:
        // With no neighbour on either side, each combination of order and style here ends as the
        // whole edge: the bounds come out as 0 and 100, as 100 and 0, or as two zeros, and
        // ClampAndWrite opens all three.
        if (p == nullptr)
            lo = (a && s != 1) || (!a && s == 1) ? 0.0 : 100.0;
        else if (p->GetBot() == 0.0 && n != nullptr && p->GetRight() > 0.0 && !a)
            lo = 100.0;
        else
            lo = p->GetBot();
        if (n != nullptr) {
            // A next seam that ends on the right instead of the bottom leaves the edge free up to
            // its corner. The editor also requires that this seam has no left end and that the
            // moved end is already beyond lo: lo 20 and a moved end at 35 give 20 to 100.
            const bool offBottom = n->GetBot() == 0.0 && n->GetRight() != 0.0 &&
                                   (!editor || (n->GetLeft() == 0.0 && lo < bottom));
            hi = offBottom ? 100.0 : n->GetBot();
        } else {
            hi = !a || s == 1 ? 0.0 : 100.0;
        }
        break;
    default:
        if (editor && s == 4)
            lo = p != nullptr && p->GetLeft() != 0.0 ? p->GetLeft() : (a ? 100.0 : 0.0);
        else if (p != nullptr)
            lo = p->GetLeft() == 0.0 && p->GetTop() != 0.0 ? 100.0 : p->GetLeft();
        else
            lo = top != 0.0 || (editor && s == 1 && !a) || s == 2 || s == 3 ? 100.0 : 0.0;
        if (n != nullptr)
            hi = n->GetLeft() == 0.0 && n->GetTop() != 0.0 && top == 0.0 ? 100.0 : n->GetLeft();
        else if (editor)
            hi = (s == 4 && a) || (s != 4 && !a) ? 0.0 : 100.0;
        else
            hi = a ? 100.0 : 0.0;
        break;
    }
    ClampAndWrite(seam, location, lo, hi, bottomRight, topLeft);
}

bool CSailZoneContents::IsTopSailRadialZone() const
{
    return m_sail != nullptr && m_sail->GetSailType() == CBasicSail::GaffTopsail &&
           (m_style == PanelEnums::ZONE_RADIAL_AFT || m_style == PanelEnums::ZONE_RADIAL_FWD);
}

// True means that positions on this edge rise with the seam index, so limit_check_new can tell
// which neighbour lies below. Radial styles have fixed answers, with the sides reversed for a gaff
// topsail; the other styles compare the first and last seams. Fewer than two seams give true, as
// there is nothing to compare.
bool CSailZoneContents::GetSeamOrderingPositiveAlongEdge(int location)
{
    if (m_cuts.size() < 2 || m_style > PanelEnums::ZONE_VERTICAL || location > 5)
        return true;
    const bool side = location == 0 || location == 1 || location == 4 || location == 5;
    if (m_style == PanelEnums::ZONE_RADIAL_AFT)
        return side ? IsTopSailRadialZone() : true;
    if (m_style == PanelEnums::ZONE_RADIAL_FWD)
        return side ? IsTopSailRadialZone() : false;
    // Ranks a seam by the mean of its two ends, counting an end that has gone round the corner as
    // 100. Along the top, ends at top 30 and bottom 50 rank 40, while top 60 with a right end
    // ranks 80. Along the sides, left 40 and right 60 rank 50, and left 40 with a top end ranks
    // 70.
    const auto key = [&](const CSailRadialCut& c) {
        if (!side)
            return (c.GetTop() + c.GetBot() + (c.GetRight() != 0.0 ? 100.0 : 0.0)) * 0.5;
        // For location 4 alone, a seam with neither a left nor a top end but with a bottom or
        // right one has its missing left end counted as 100.
        const bool cornerLeft =
            location == 4 && c.GetLeft() == 0.0 && c.GetTop() == 0.0 && (c.GetBot() != 0.0 || c.GetRight() != 0.0);
        return (c.GetLeft() + c.GetRight() + (c.GetTop() != 0.0 ? 100.0 : 0.0) + (cornerLeft ? 100.0 : 0.0)) * 0.5;
    };
    return key(*m_cuts.back()) > key(*m_cuts.front());
}

void CSailZoneContents::limit_check_new(CSailRadialCut* seam, CSailRadialCut* previous, CSailRadialCut* next,
                                        Point2d& bottomRight, Point2d& topLeft, selectPoint* handle)
{
    const int location = handle->editLocation;
    const bool ordered = GetSeamOrderingPositiveAlongEdge(location);
    const auto onEdge = [location](const CSailRadialCut& c) {
        return location == 1 || location == 5 ? c.GetRight()
               : location == 2                ? c.GetTop()
               : location == 3                ? c.GetBot()
                                              : c.GetLeft();
    };
    // Where positions fall as the index rises, the neighbours trade places: previous at 70 and
    // next at 30 give the range 30 to 70.
    const CSailRadialCut* below = ordered ? previous : next;
    const CSailRadialCut* above = ordered ? next : previous;
    double lower = 0.0;
    double upper = 100.0;
    // A neighbour reading 0 has no end on this edge and sets no limit, so the edge's own end stays
    // the bound: previous at 20 and next at 0 give 20 to 100.
    if (below != nullptr && onEdge(*below) != 0.0)
        lower = onEdge(*below);
    if (above != nullptr && onEdge(*above) != 0.0)
        upper = onEdge(*above);
    double& moved = location == 1 || location == 5 ? bottomRight.y
                    : location == 2                ? topLeft.x
                    : location == 3                ? bottomRight.x
                                                   : topLeft.y;
    // The bounds are not sorted here as they are in ClampAndWrite; if they cross, the upper one
    // wins.
    if (location >= 0 && location <= 5)
        moved = std::min(upper, std::max(lower, moved));
    seam->SetBot(bottomRight.x);
    seam->SetRight(bottomRight.y);
    seam->SetTop(topLeft.x);
    seam->SetLeft(topLeft.y);
}

void CSailZoneContents::UpdateUI(CSailZone* zone, Point2i offset, double scale, selectPoint* handle, Point2i mouse,
                                 bool mirror, UIInputState& state)
{
    if (handle == nullptr || scale == 0.0)
        return;
    // Refreshes the zone's place on the foot, head and luff, which the mitre step further down
    // uses to pick its correction.
    if (zone != nullptr)
        SetPanelBorders(zone);
    const int index = handle->index;
    CSailRadialCut* seam = GetCut(index);
    if (seam == nullptr)
        return;
    // A curve point changes the seam's shape and not its ends, so it skips the edge moves and the
    // neighbour limits but still marks both panel sets for development.
    if (handle->objectType == zone_curve_point) {
        MoveSeamCurvePoint(zone, offset, scale, handle, mouse, mirror);
        m_needsDevelopment[0] = m_needsDevelopment[1] = true;
        return;
    }
    const MouseOnEdges at = FindMouseOnEdges(zone, offset, scale, mouse, mirror);
    const auto top = [&] { return at.top; };
    const auto bottom = [&] { return at.bottom; };
    const auto left = [&] { return at.left; };
    const auto right = [&] { return at.right; };

    Point2d tl(seam->GetTop(), seam->GetLeft());
    Point2d br(seam->GetBot(), seam->GetRight());
    // modelPoint.x holds the handle's edge percentage here, not a model coordinate, and through
    // this reference it follows each edge change below.
    double& value = handle->modelPoint.x;
    // Without a sail the type falls back to Main, which keeps out of the topsail and spinnaker
    // branches.
    const int type = m_sail != nullptr ? m_sail->GetSailType() : CBasicSail::Main;
    switch (handle->editLocation) {
    case top_edge:
        tl.x = value = top();
        if (tl.x >= 100.0) {
            tl.x = 0.0;
            handle->editLocation = right_edge;
            br.y = value = right();
        } else if (tl.x <= 0.0) {
            const double l = left();
            // At the start of the top edge the handle passes to the left edge only once the mouse
            // has dropped below that edge's upper end; until then it stays on the top.
            if (l < 100.0) {
                handle->editLocation = left_edge;
                tl.y = value = l;
            }
        }
        break;
    case bottom_edge:
        br.x = value = bottom();
        if (br.x >= 100.0) {
            if (m_style == PanelEnums::ZONE_VERTICAL) {
                const double r = right();
                // In a vertical zone the end leaves the bottom only when the mouse is above the
                // start of the right edge; otherwise it stays at the bottom's far end. Other
                // styles turn the corner at once.
                if (r > 0.0) {
                    handle->editLocation = right_edge;
                    br.x = 0.0;
                    br.y = value = r;
                }
            } else {
                br.x = 0.0;
                handle->editLocation = right_edge;
                br.y = value = right();
            }
        } else if (br.x <= 0.0) {
            handle->editLocation = left_edge;
            tl.y = value = left();
        }
        break;
    case luff_end:
    case left_edge:
        tl.y = value = left();
        if (tl.y >= 100.0) {
            const double t = top();
            // The left edge is left only when the mouse has a position above 0 on the adjoining
            // edge. At a corner where that reads 0, the new end would count as no end at all.
            if (t > 0.0) {
                handle->editLocation = top_edge;
                tl.x = value = t;
                tl.y = 0.0;
            }
        } else if (tl.y <= 0.0) {
            const double b = bottom();
            if (b > 0.0) {
                handle->editLocation = bottom_edge;
                br.x = value = b;
            }
        }
        break;
    case leech_end:
    case right_edge: {
        if (zone != nullptr && zone->IsRoot() && m_style == PanelEnums::ZONE_CROSS_CUT && m_sail != nullptr) {
            // The root's cross cuts end at a height between the clew and the aft head.
            const double height = (offset.y - mouse.y) / scale;
            const Point3i clew = m_sail->GetClew();
            const double span = static_cast<double>(m_sail->GetHeadAft().z) - clew.z;
            // Leaving here keeps the seam as it was, since its ends are stored only in
            // limit_check_new.
            if (span == 0.0)
                return;
            // With the clew at z 1000 and the aft head at 11000, a mouse height of 6000 gives 50.
            br.y = (height - clew.z) * 100.0 / span;
        } else {
            br.y = std::max(0.0, right());
        }
        value = br.y;
        if (br.y >= 100.0) {
            br.y = 0.0;
            handle->editLocation = top_edge;
            tl.x = value = top();
        } else if (br.y <= 0.0) {
            const double b = bottom();
            // A vertical zone turns onto the bottom whatever the position there; other styles wait
            // until it falls below 100, so the handle does not hop to the bottom's far end while
            // it is still at that corner.
            if (m_style == PanelEnums::ZONE_VERTICAL || b < 100.0) {
                handle->editLocation = bottom_edge;
                br.x = value = b;
            }
        }
        break;
    }
    default:
        break;
    }

    // Comes after the edge moves, so the correction is chosen by the edge the handle is on now,
    // and before the limits, which store the ends. A gaff topsail has its own helper for each
    // edge. In other sails the foot helper serves zones on both foot and luff, and the leech
    // helper serves zones at the head.
    if (!state.first && zone != nullptr && zone->IsMitre()) {
        const bool topsail = type == CBasicSail::GaffTopsail;
        switch (handle->editLocation) {
        case top_edge:
            if (topsail)
                get_topsail_mitre_edit_top(tl, br);
            else if (m_onFoot && m_onLuff)
                get_foot_orthog(tl, br, false);
            break;
        case bottom_edge:
            if (topsail)
                get_topsail_mitre_edit_bot(tl, br);
            else if (m_onFoot && m_onLuff)
                get_foot_orthog(tl, br, true);
            else if (m_onHead)
                get_leech_orthog(tl, br, true);
            break;
        case luff_end:
        case left_edge:
            if (topsail)
                get_topsail_mitre_edit_luff(tl, br);
            else if (m_onHead)
                get_leech_orthog(tl, br, true);
            break;
        case leech_end:
        case right_edge:
            if (topsail)
                get_topsail_mitre_edit_leech(tl, br);
            else if (m_onHead)
                get_leech_orthog(tl, br, false);
            break;
        default:
            break;
        }
    }
    limit_check_new(seam, GetCut(index - 1), GetCut(index + 1), br, tl, handle);
    if (type == CBasicSail::Spinnaker)
        UpdateSpinSymmetricSeams(zone, index, handle->editLocation);
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}

// Rebuilds the seam's chord on screen, expresses the mouse as a fraction along and across it, and
// stores that as the curve point. The seam at handle->index must exist and the scale must not be
// 0; UpdateUI checks both before calling.
void CSailZoneContents::MoveSeamCurvePoint(CSailZone* zone, Point2i offset, double scale, selectPoint* handle,
                                           Point2i mouse, bool mirror)
{
    CSailRadialCut* seam = GetCut(handle->index);
    if (zone != nullptr && m_boundaryDirty)
        get_boundary(zone);
    // The seam's two ends on the boundary, found as the seam drawing finds them.
    struct End {
        Point3i point;
        int location;
    };
    std::vector<End> ends;
    const auto on = [&](std::vector<Point3i>& edge, double length, double percent, int location) {
        // A percentage of 0 means no end on this edge, and no more than two ends are kept.
        if (ends.size() >= 2 || percent == 0.0 || edge.empty())
            return;
        // 100 takes the edge's last point itself instead of a measured one; 25 on an edge 8000
        // long takes the point 2000 along it.
        const Point3i p = percent == 100.0 ? edge.back()
                                           : GeomUtil::PointOnPolyLine(edge.data(), static_cast<int>(edge.size()),
                                                                       percent / 100.0 * length);
        ends.push_back({p, location});
    };
    // The order of these four calls fixes which end is ends[0], and the direction chosen below
    // depends on that.
    on(m_bottom, m_bottomLength, seam->GetBot(), bottom_edge);
    on(m_top, m_topLength, seam->GetTop(), top_edge);
    on(m_leechSide, m_leechLength, seam->GetRight(), right_edge);
    on(m_luffSide, m_luffLength, seam->GetLeft(), left_edge);
    // An end exactly at an edge's start reads 0 and is passed over above, so a seam running into
    // such a corner yields one end only. The other is then supplied by style: the first luff point
    // for radial aft, the first leech point for radial forward, each with a substitute edge if
    // that side is empty, and otherwise the start of the luff or of the top.
    if (ends.size() == 1) {
        const auto first = [](std::vector<Point3i>& a, std::vector<Point3i>& b, bool bLast) -> const Point3i* {
            if (!a.empty())
                return &a.front();
            if (!b.empty())
                return bLast ? &b.back() : &b.front();
            return nullptr;
        };
        const Point3i* p = nullptr;
        int location = bottom_edge;
        if (m_style == PanelEnums::ZONE_RADIAL_AFT) {
            p = first(m_luffSide, m_leechSide, false);
        } else if (m_style == PanelEnums::ZONE_RADIAL_FWD) {
            p = first(m_leechSide, m_bottom, true);
        } else if (seam->GetTop() != 0.0) {
            p = m_luffSide.empty() ? nullptr : &m_luffSide.front();
            location = left_edge;
        } else {
            p = m_top.empty() ? nullptr : &m_top.front();
            location = top_edge;
        }
        if (p != nullptr)
            ends.push_back({*p, location});
    }
    if (ends.size() < 2)
        return;
    const bool forwardSides =
        m_style == PanelEnums::ZONE_RADIAL_FWD && ends[0].location == right_edge && ends[1].location == left_edge;
    if (forwardSides)
        std::swap(ends[0], ends[1]);
    const auto screen = [&](Point3i p) {
        const double px = mirror ? -static_cast<double>(p.x) : static_cast<double>(p.x);
        return Point2i(offset.x + modelunits::roundHalfUp(scale * px), offset.y - modelunits::roundHalfUp(scale * p.z));
    };
    const Point2i s1 = screen(ends[0].point);
    const Point2i s2 = screen(ends[1].point);
    const int s = m_style;
    const double bottom = seam->GetBot();
    // Settles which end is p and which is q, and so from which end u is measured and on which side
    // v is positive. It has to agree with how the curve is drawn, or a dragged point would jump to
    // the other end or side.
    bool reversed = s == 1 || s == 4 || (s == 3 && bottom != 0.0) || (s == 2 && bottom == 0.0);
    // This flip and the swap of the ends above cancel out for p and q, so removing just one of
    // them would turn the chord round.
    if (forwardSides)
        reversed = !reversed;
    const Point2i p = reversed ? s2 : s1;
    const Point2i q = reversed ? s1 : s2;
    const double length = (p - q).norm();
    if (length == 0.0)
        return;
    // The handle's placement along the chord, turned back into chord units.
    const double theta = Point3i(q.x - p.x, 0, q.y - p.y).get_angleXZ() + modelunits::kPi;
    const Point2i d = mouse - q;
    // Measured from q and divided by the chord's length, so the stored point does not depend on
    // zoom: 50 pixels along a 200 pixel chord is 0.25.
    const double u = (d.x * std::cos(theta) + d.y * std::sin(theta)) / length;
    double v = (-d.x * std::sin(theta) + d.y * std::cos(theta)) / length;
    handle->screenPoint = mouse;
    if (s == 1 && seam->GetLeft() == 0.0 && bottom != 0.0)
        v = -v;
    // A mirrored view shows the curve's bulge on the other side, so v changes sign to keep the
    // stored shape the same in both views.
    if (mirror)
        v = -v;
    CEditableCurve& curve = seam->GetCustomCurve();
    // Points on or beyond the chord's ends are refused and the curve keeps its old point, as it
    // does for an index outside its points. The spinnaker's matching seam is therefore updated
    // only after an accepted move.
    if (u > 0.0 && u < 1.0 && handle->subIndex >= 0 && handle->subIndex < curve.GetNumPoints()) {
        curve.UpdatePoint(handle->subIndex, Point2d(u, v), false, false, false);
        if (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker)
            UpdateSpinSymmetricCurvedSeams(zone, handle->index);
    }
}
