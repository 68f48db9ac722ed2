// A seam end dragged along the zone's boundary in the split editor: it follows the
// mouse on its edge, runs on round the zone's corners, and stays between the seams
// beside it.
#include "cutting/CSailZone.h"
#include "cutting/CSailZoneContents.h"
#include "cutting/newPanelSelectPoint.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Turns a mouse position into a percentage along one of a zone's four edges and moves a seam end
// there. UpdateUI works on copies of the seam's four edge positions, where 0 means the seam does
// not meet that edge, and may carry the end and its handle on to an adjoining edge. It then hands
// the copies to limit_check, which clamps the end between the neighbouring seams and writes all
// four back to the seam. The limits depend on the handle's edge, so they are worked out after any
// corner has been turned.
double EdgePosition(std::vector<Point3i>& edge, int at, bool alongX)
{
    // An edge without points gives 0, which the move step takes as the start of the edge, so the
    // end passes on to the edge before it.
    if (edge.empty())
        return 0.0;
    const int n = static_cast<int>(edge.size());
    return alongX ? GeomUtil::FindEdgePosX(edge.data(), n, at) : GeomUtil::FindEdgePosZ(edge.data(), n, at);
}

} // namespace

void CSailZoneContents::UpdateUI(CSailZone* zone, Point2i offset, double scale, newPanelSelectPoint* handle,
                                 Point2i mouse, bool mirror)
{
    if (handle == nullptr || scale == 0.0)
        return;
    const int index = handle->index;
    CSailRadialCut* seam = GetCut(index);
    if (seam == nullptr)
        return;
    // The edges must be current before the lambdas below measure the mouse against them.
    if (zone != nullptr && m_boundaryDirty)
        get_boundary(zone);
    // The mouse as a model x (for the top and bottom edges) or height (for the sides).
    const int x = modelunits::truncate((mirror ? offset.x - mouse.x : mouse.x - offset.x) / scale);
    const int z = modelunits::truncate((offset.y - mouse.y) / scale);
    const auto top = [&] { return EdgePosition(m_top, x, true); };
    const auto bottom = [&] { return EdgePosition(m_bottom, x, true); };
    const auto left = [&] { return EdgePosition(m_luffSide, z, false); };
    const auto right = [&] { return EdgePosition(m_leechSide, z, false); };

    Point2d tl(seam->GetTop(), seam->GetLeft());
    Point2d br(seam->GetBot(), seam->GetRight());
    // The end follows the mouse on its edge; at the edge's far end (100) or its start
    // (0) it goes round the corner onto the edge there, the handle with it.
    const auto move = [&](double& end, double position, int farLocation, double& farEnd, double farPosition,
                          int nearLocation, double& nearEnd, double nearPosition) {
        end = position;
        handle->value = position;
        // The edge left behind is cleared to 0 and the one entered gets the mouse's position. A
        // right end dragged to 100 with the mouse at 97 along the top gives right 0, top 97, and a
        // handle on top_edge with value 97.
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
    // The first and last seams get null for the missing neighbour, and limit_check then picks that
    // limit from the style and seam order.
    limit_check(seam, GetCut(index - 1), GetCut(index + 1), br, tl, handle);
    // Runs after the limits, when the seam already holds its clamped ends, and with the edge the
    // handle is on after any corner.
    if (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker)
        UpdateSpinSymmetricSeams(zone, index, handle->location);
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}

void CSailZoneContents::limit_check(CSailRadialCut* seam, CSailRadialCut* previous, CSailRadialCut* next,
                                    Point2d& bottomRight, Point2d& topLeft, newPanelSelectPoint* handle)
{
    const int s = m_style;
    // Tells whether positions rise with the seam index, which decides which end of the edge a
    // missing neighbour stands for.
    bool a = true;
    if (m_style == PanelEnums::ZONE_RADIAL_FWD) {
        a = false;
    } else if (m_style == PanelEnums::ZONE_VERTICAL) {
        check_seam_order(m_parentZone);
        a = m_seamOrder;
    } else if (m_style == PanelEnums::ZONE_FAN_CUT && m_cuts.size() >= 2) {
        // The ends the seams were made with, not their edited copies.
        a = m_cuts.back()->CSailCut::GetRight() > m_cuts.front()->CSailCut::GetRight();
    }
    double& top = topLeft.x;
    double& left = topLeft.y;
    double& bottom = bottomRight.x;
    double& right = bottomRight.y;
    const CSailRadialCut* p = previous;
    const CSailRadialCut* n = next;
    const int location = handle->location;
    double lo = 0.0;
    double hi = 100.0;
    double* v = &left;
    switch (location) {
    case leech_end:
    case right_edge:
        v = &right;
        // A previous seam with 0 here but a nonzero top has already passed the upper corner, so it
        // limits this edge at 100 and not at 0.
        if (p != nullptr)
            lo = p->GetRight() == 0.0 && p->GetTop() != 0.0 && top == 0.0 ? 100.0 : p->GetRight();
        else
            lo = s == 2 || s == 3 ? 100.0 : 0.0;
        if (n != nullptr) {
            hi = n->GetRight() == 0.0 && n->GetTop() != 0.0 && top == 0.0 && lo != 100.0 ? 100.0 : n->GetRight();
        } else if (s != 0 && (s != 1 || !a)) {
            if (lo == 100.0) {
                lo = 0.0;
                hi = 100.0;
            } else {
                hi = right != 0.0 && a && s != 4 ? 0.0 : 100.0;
            }
        }
        break;
    case top_edge:
        v = &top;
        if (p != nullptr)
            lo = p->GetTop() == 0.0 && p->GetRight() != 0.0 ? 100.0 : p->GetTop();
        else
            lo = a ? 0.0 : 100.0;
        if (n != nullptr)
            hi = n->GetTop() == 0.0 && n->GetRight() != 0.0 ? 100.0 : n->GetTop();
        else
            hi = a ? 100.0 : 0.0;
        break;
    case bottom_edge:
        v = &bottom;
        if (p != nullptr) {
            lo = p->GetBot();
            if (lo == 0.0 && n != nullptr && p->GetRight() > 0.0 && !a)
                lo = 100.0;
        } else {
            lo = (a && s != 1) || (!a && s == 1) ? 0.0 : 100.0;
        }
        if (n != nullptr)
            hi = n->GetBot() == 0.0 && n->GetRight() != 0.0 ? 100.0 : n->GetBot();
        else
            hi = !a || s == 1 ? 0.0 : 100.0;
        break;
    default:
        if (p != nullptr)
            lo = p->GetLeft() == 0.0 && p->GetTop() != 0.0 ? 100.0 : p->GetLeft();
        else
            lo = top != 0.0 || s == 2 || s == 3 ? 100.0 : 0.0;
        if (n != nullptr)
            hi = n->GetLeft() == 0.0 && n->GetTop() != 0.0 && top == 0.0 ? 100.0 : n->GetLeft();
        else
            hi = a ? 100.0 : 0.0;
        break;
    }
    // Equal limits would pin the end, so the whole edge is opened instead. Where positions fall
    // with the index the limits come out reversed: for a first seam on the top edge with a false,
    // lo is 100, and a next seam at 60 makes hi 60, so the end is held from 60 to 100.
    if (lo == hi) {
        lo = 0.0;
        hi = 100.0;
    } else if (lo > hi) {
        std::swap(lo, hi);
    }
    if (location >= 0 && location <= 5)
        *v = std::min(hi, std::max(lo, *v));
    seam->SetBot(bottom);
    seam->SetRight(right);
    seam->SetTop(top);
    seam->SetLeft(left);
}
