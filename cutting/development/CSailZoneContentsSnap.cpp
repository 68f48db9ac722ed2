// A seam end dragged onto a zone boundary runs on into the neighbouring zone: it snaps
// to the nearest seam end there. A split spinnaker's other half follows every seam
// change mirrored.
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/UIInputState.h"
#include "cutting/zones/newPanelSelectPoint.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "sail/CBasicSail.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// A position along a side cut's edge of this zone, as a fraction of its parent's edge
// (forward) and back. A zone whose parent is the root spans its parent's edge whole.
// Empty when the zone's cuts give no span to convert through.
std::optional<double> SpanForward(CSailZone* zone, int location, double u)
{
    if (zone->GetParentIsRoot())
        return u;
    const CSailCut& a = zone->GetBottomCut();
    const CSailCut& b = zone->GetTopCut();
    if (location == 2) {
        if (a.GetTop() == 0.0 && b.GetTop() != 0.0)
            return b.GetTop() * u;
        if (b.GetTop() == 1.0)
            return (1.0 - a.GetTop()) * u + a.GetTop();
    } else {
        if (a.GetTop() == 0.0 && b.GetBottom() != 0.0)
            return b.GetBottom() * u;
        if (b.GetTop() == 1.0)
            return (1.0 - a.GetBottom()) * u + a.GetBottom();
    }
    return u;
}

std::optional<double> SpanBack(CSailZone* zone, int location, double x)
{
    if (zone->GetParentIsRoot())
        return x;
    const CSailCut& a = zone->GetBottomCut();
    const CSailCut& b = zone->GetTopCut();
    double r = x;
    if (location == 2) {
        if (a.GetTop() == 0.0 && b.GetTop() != 0.0)
            r = x / b.GetTop();
        else if (b.GetTop() == 1.0)
            r = (x - a.GetTop()) / (1.0 - a.GetTop());
    } else {
        if (a.GetBottom() == 0.0 && b.GetBottom() != 0.0)
            r = x / b.GetBottom();
        else if (b.GetTop() == 1.0)
            r = (x - a.GetBottom()) / (1.0 - a.GetBottom());
    }
    // A zone of no width along the edge has no place for the end.
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

// The other zone's seam end (its bottom for location 2, its top for 3) as a fraction
// of the parent's edge.
double OtherSpan(CSailZone* other, int location, double w)
{
    if (other->GetParentIsRoot())
        return w;
    const CSailCut& a = other->GetBottomCut();
    const CSailCut& b = other->GetTopCut();
    const double start = location == 2 ? a.GetBottom() : a.GetTop();
    if (a.GetTop() == 0.0 && b.GetBottom() != 0.0)
        return (location == 2 ? b.GetBottom() : b.GetTop()) * w;
    if (b.GetTop() == 1.0)
        return (1.0 - w) * start + w;
    return w;
}

// The first of the other zone's seams whose position (read by at from the seam's own
// copy of its ends) is nearest target; with mitre only positions other than 0 and
// closer than 500 count.
template <typename At>
std::optional<double> Nearest(CSailZoneContents& other, double target, At at, bool mitre = false)
{
    constexpr double kMitreReach = 500.0;
    std::optional<double> best;
    double bestDifference = 0.0;
    for (auto it = other.Cuts_begin(); it != other.Cuts_end(); ++it) {
        const double p = at(**it);
        const double difference = std::fabs(p - target);
        if (mitre && (p == 0.0 || difference >= kMitreReach))
            continue;
        if (!best || difference < bestDifference) {
            best = p;
            bestDifference = difference;
        }
    }
    return best;
}

// The other half of a split spinnaker: the parent's other one of exactly two, when the
// split is below the root or runs down the centre line.
CSailZone* Sibling(CSailZone* zone)
{
    if (zone == nullptr || zone->IsRoot())
        return nullptr;
    CSailZone* parent = zone->GetParent();
    if (parent == nullptr || parent->GetZoneCount() != 2)
        return nullptr;
    const auto centre = [](const CSailCut& c) { return c.GetTop() == 0.5 && c.GetBottom() == 0.5; };
    if (parent->IsRoot() && !centre(zone->GetBottomCut()) && !centre(zone->GetTopCut()))
        return nullptr;
    if (parent->GetSubZone(0) == zone)
        return parent->GetSubZone(1);
    if (parent->GetSubZone(1) == zone)
        return parent->GetSubZone(0);
    return nullptr;
}

} // namespace

namespace {

// Moves the seam's end at the location (5 right, 4 left, 2 top, 3 bottom) onto the
// nearest matching end of the other zone's seams; value is where the end is now, in
// percent of its edge. False when nothing was moved.
bool SnapEnd(CSailZone* zone, CSailZone* other, CSailRadialCut* seam, int location, double value)
{
    CSailZoneContents& theirs = other->GetZoneData();
    switch (location) {
    case 5:
        if (auto p = Nearest(theirs, value, [](const CSailRadialCut& c) { return c.GetLeft(); })) {
            seam->SetRight(*p);
            return true;
        }
        return false;
    case 4:
        if (auto p = Nearest(theirs, value, [](const CSailRadialCut& c) { return c.GetRight(); })) {
            seam->SetLeft(*p);
            return true;
        }
        return false;
    case 2:
    case 3: {
        const std::optional<double> target = SpanForward(zone, location, value / 100.0);
        const auto end = [other, location](const CSailRadialCut& c) {
            return OtherSpan(other, location, (location == 2 ? c.GetBot() : c.GetTop()) / 100.0);
        };
        const std::optional<double> p = target ? Nearest(theirs, *target, end) : std::nullopt;
        const std::optional<double> back = p ? SpanBack(zone, location, *p) : std::nullopt;
        // A seam end of another zone that lies beyond this zone's edge is no place
        // for this end.
        if (!back || *back < 0.0 || *back > 1.0)
            return false;
        if (location == 2) {
            seam->SetTop(*back * 100.0);
            // A seam whose top end falls on the corner keeps an end on the left edge.
            if (seam->GetTop() == 0.0 && seam->GetLeft() == 0.0)
                seam->SetLeft(100.0);
        } else {
            seam->SetBot(*back * 100.0);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void CSailZoneContents::UpdateUISnap(CSailZone* zone, CSailZone* other, Point2i, double, newPanelSelectPoint* handle,
                                     Point2i, bool)
{
    if (zone == nullptr || other == nullptr || handle == nullptr)
        return;
    CSailRadialCut* seam = GetCut(handle->index);
    if (seam == nullptr || other->GetZoneData().GetNumCuts() == 0)
        return;
    if (SnapEnd(zone, other, seam, handle->location, handle->value) && m_sail != nullptr &&
        m_sail->GetSailType() == CBasicSail::Spinnaker)
        UpdateSpinSymmetricSeams(zone, handle->index, handle->location);
}

bool CSailZoneContents::UpdateUISnap(CSailZone* zone, CSailZone* other, Point2i offset, double scale,
                                     selectPoint* handle, Point2i mouse, bool mirror, UIInputState& state)
{
    if (zone == nullptr || other == nullptr || handle == nullptr || scale == 0.0)
        return false;
    CSailRadialCut* seam = GetCut(handle->index);
    CSailZoneContents& theirs = other->GetZoneData();
    if (seam == nullptr || theirs.GetNumCuts() == 0)
        return false;
    const MouseOnEdges at = FindMouseOnEdges(zone, offset, scale, mouse, mirror);
    const bool topsail = m_sail != nullptr && m_sail->GetSailType() == CBasicSail::GaffTopsail;
    const int location = handle->editLocation;
    bool found = false;
    switch (location) {
    case right_edge:
        found = SnapEnd(zone, other, seam, location, at.right);
        break;
    case left_edge:
        found = SnapEnd(zone, other, seam, location, at.left);
        break;
    case top_edge:
        found = SnapEnd(zone, other, seam, location, at.top);
        if (found && !state.first && zone->IsMitre()) {
            Point2d tl(seam->GetTop(), seam->GetLeft());
            Point2d br(0.0, 0.0);
            if (topsail)
                get_topsail_mitre_edit_top(tl, br);
            else
                get_foot_orthog(tl, br, false);
            seam->SetBot(br.x);
            seam->SetRight(br.y);
        }
        break;
    case bottom_edge:
        if (!zone->IsMitre()) {
            found = SnapEnd(zone, other, seam, location, at.bottom);
            break;
        }
        // A mitre zone's seam is set square from its new bottom end; that is not a
        // snap of its own.
        if (auto p = Nearest(theirs, at.bottom, [](const CSailRadialCut& c) { return c.GetTop(); },
                             true);
            p && !state.first) {
            seam->SetRight(0.0);
            seam->SetBot(*p);
            Point2d tl(seam->GetTop(), seam->GetLeft());
            Point2d br(*p, 0.0);
            if (topsail) {
                get_topsail_mitre_edit_bot(tl, br);
                seam->SetTop(tl.x);
                seam->SetLeft(tl.y);
            } else {
                get_leech_orthog(tl, br, true);
                seam->SetBot(br.x);
                seam->SetRight(br.y);
            }
        }
        break;
    default:
        break;
    }
    if (found && m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker)
        UpdateSpinSymmetricSeams(zone, handle->index, location);
    return found;
}

void CSailZoneContents::UpdateSpinSymmetricSeams(CSailZone* zone, int i, int location)
{
    CSailRadialCut* seam = GetCut(i);
    if (seam == nullptr)
        return;
    if (CSailZone* sibling = Sibling(zone)) {
        CSailZoneContents& theirs = sibling->GetZoneData();
        if (CSailRadialCut* mirrored = theirs.GetCut(i)) {
            const auto mirror = [](double p) { return p == 0.0 ? 0.0 : 100.0 - p; };
            mirrored->SetTop(mirror(seam->GetTop()));
            mirrored->SetBot(mirror(seam->GetBot()));
            mirrored->SetLeft(seam->GetRight());
            mirrored->SetRight(seam->GetLeft());
            update_spin_symmetric_curved_seams(seam, mirrored);
            theirs.m_needsDevelopment[0] = theirs.m_needsDevelopment[1] = true;
        }
    } else if (m_style == PanelEnums::ZONE_CROSS_CUT) {
        if (location == 0 || location == 4)
            seam->SetRight(seam->GetLeft());
        else if (location == 1 || location == 5)
            seam->SetLeft(seam->GetRight());
    }
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}

void CSailZoneContents::UpdateSpinSymmetricCurvedSeams(CSailZone* zone, int i)
{
    CSailRadialCut* seam = GetCut(i);
    CSailZone* sibling = Sibling(zone);
    if (seam == nullptr || sibling == nullptr)
        return;
    CSailZoneContents& theirs = sibling->GetZoneData();
    if (CSailRadialCut* mirrored = theirs.GetCut(i)) {
        update_spin_symmetric_curved_seams(seam, mirrored);
        theirs.m_needsDevelopment[0] = theirs.m_needsDevelopment[1] = true;
    }
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}
