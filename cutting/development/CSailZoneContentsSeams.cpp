// The seams of a leaf zone as a list: adding, inserting midway, deleting, ordering,
// the order they run in, the height of a zone left without seams, and the older
// cross-cut layouts' conversion to leech positions.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/zones/CSeamCutRecord.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>

namespace {

// The ends of a seam as the list operations read them: the base coordinates.
struct ZoneSeamEnds {
    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;
};

ZoneSeamEnds BaseEnds(const CSailRadialCut& seam)
{
    return {seam.CSailCut::GetTop(), seam.CSailCut::GetBottom(), seam.CSailCut::GetLeft(),
            seam.CSailCut::GetRight()};
}

// The zone's edge standing in for a missing neighbour, by style.
ZoneSeamEnds EdgeBeyond(PanelEnums::EnumZoneStyle_t style, bool after)
{
    ZoneSeamEnds e;
    switch (style) {
    case PanelEnums::ZONE_CROSS_CUT:
    case PanelEnums::ZONE_FAN_CUT:
        e.left = e.right = after ? 100.0 : 0.0;
        break;
    case PanelEnums::ZONE_RADIAL_FWD:
        e.top = after ? 0.0 : 100.0;
        break;
    case PanelEnums::ZONE_VERTICAL:
        e.top = e.bottom = after ? 100.0 : 0.0;
        break;
    default:
        break;
    }
    return e;
}

double SeamMidpoint(double from, double to) { return (to - from) * 0.5 + from; }

// The middle of two values, or 0 when both are 0 (the end lies on neither edge).
double MidpointOrZero(double a, double b) { return a != 0.0 || b != 0.0 ? SeamMidpoint(a, b) : 0.0; }

// The radial styles measure a side edge 0 to 100 and the top edge 100 to 200 on one
// scale, so a midpoint between ends on different edges lands on whichever edge it
// falls on.
ZoneSeamEnds OnCombinedScale(double s, bool fromTop, bool aft)
{
    ZoneSeamEnds n;
    if (s >= 100.0) {
        n.top = fromTop ? 200.0 - s : s - 100.0;
    } else if (aft) {
        n.right = s;
    } else {
        n.left = s;
    }
    return n;
}

// The new seam between a and b.
ZoneSeamEnds MidSeam(PanelEnums::EnumZoneStyle_t style, const ZoneSeamEnds& a, const ZoneSeamEnds& b)
{
    if (style == PanelEnums::ZONE_RADIAL_FWD) {
        if (b.left != 0.0 && a.top != 0.0)
            return OnCombinedScale((a.top + b.left + 100.0) * 0.5, false, false);
        if (b.top != 0.0 && a.left != 0.0)
            return OnCombinedScale((a.left + b.top + 100.0) * 0.5, false, false);
    } else if (style == PanelEnums::ZONE_RADIAL_AFT) {
        if (b.right != 0.0 && a.top != 0.0)
            return OnCombinedScale(((b.right + 200.0) - a.top) * 0.5, true, true);
        if (b.top != 0.0 && a.right != 0.0)
            return OnCombinedScale(((a.right + 200.0) - b.top) * 0.5, true, true);
    }
    ZoneSeamEnds n;
    n.top = a.top != 0.0 || b.top != 0.0 ? SeamMidpoint(a.top, b.top) : 0.0;
    n.left = MidpointOrZero(a.left, b.left);
    n.bottom = MidpointOrZero(a.bottom, b.bottom);
    n.right = MidpointOrZero(a.right, b.right);
    return n;
}

} // namespace

CSailRadialCut* CSailZoneContents::GetCut(int i)
{
    return i >= 0 && i < static_cast<int>(m_cuts.size()) ? m_cuts[static_cast<size_t>(i)].get() : nullptr;
}

void CSailZoneContents::AddCrossCut(double left, double right)
{
    m_cuts.push_back(std::make_unique<CSailRadialCut>(0.0, 0.0, left, right));
}

namespace {

std::unique_ptr<CSailRadialCut> WithBaseEnds(const CSailRadialCut& seam)
{
    auto made = std::make_unique<CSailRadialCut>();
    made->SetTopLeft(seam.GetTopLeft());
    made->SetBottomRight(seam.GetBottomRight());
    return made;
}

} // namespace

void CSailZoneContents::AddCut(CSailRadialCut* seam)
{
    if (seam == nullptr)
        return;
    m_cuts.push_back(WithBaseEnds(*seam));
    update_material_alignment(0);
}

void CSailZoneContents::AddCutFront(CSailRadialCut* seam)
{
    if (seam == nullptr)
        return;
    m_cuts.insert(m_cuts.begin(), WithBaseEnds(*seam));
    update_material_alignment(0);
}

void CSailZoneContents::AddCut(const CSailRadialCut& seam)
{
    auto made = std::make_unique<CSailRadialCut>();
    *made = seam;
    m_cuts.push_back(std::move(made));
    update_material_alignment(0);
}

bool CSailZoneContents::GetCutsDirection()
{
    check_seam_order(nullptr);
    return m_seamOrder;
}

void CSailZoneContents::InsertCut(CSailZone* zone, int i, bool after)
{
    // Recorded even when there is no seam i, as the editor asked for it; a replay
    // records nothing.
    if (zone != nullptr)
        zone->GetSeamScriptData().PushInsertCommand(i, after);
    const int count = GetNumCuts();
    if (i < 0 || i >= count)
        return;
    const ZoneSeamEnds a = BaseEnds(*m_cuts[static_cast<size_t>(i)]);
    const int neighbour = after ? i + 1 : i - 1;
    const ZoneSeamEnds b = neighbour >= 0 && neighbour < count ? BaseEnds(*m_cuts[static_cast<size_t>(neighbour)])
                                                       : EdgeBeyond(m_style, after);
    const ZoneSeamEnds n = MidSeam(m_style, a, b);
    auto seam = std::make_unique<CSailRadialCut>();
    seam->SetTopLeft(Point2d(n.top, n.left));
    seam->SetBottomRight(Point2d(n.bottom, n.right));
    const int at = after ? i + 1 : i;
    m_cuts.insert(m_cuts.begin() + at, std::move(seam));
    insert_material_alignment(at);
}

void CSailZoneContents::DeleteCut(int i)
{
    if (i < 0 || i >= GetNumCuts())
        return;
    const auto removeAt = [this](int k) {
        m_cuts.erase(m_cuts.begin() + k);
        --m_numSegments;
        // The entries keep their places; the lists only lose their last.
        if (!m_materials.empty())
            m_materials.pop_back();
        if (!m_alignments.empty())
            m_alignments.pop_back();
    };
    removeAt(i);
    // A spinnaker's seams go in mirrored pairs.
    if (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker && i < GetNumCuts())
        removeAt(i);
}

void CSailZoneContents::DeleteAll()
{
    m_cuts.clear();
    m_materials.clear();
    m_alignments.clear();
    m_numSegments = 0;
    update_material_alignment(0);
}

void CSailZoneContents::ReverseCuts() { std::reverse(m_cuts.begin(), m_cuts.end()); }

void CSailZoneContents::SortCrossCutsAscending()
{
    std::sort(m_cuts.begin(), m_cuts.end(),
              [](const std::unique_ptr<CSailRadialCut>& a, const std::unique_ptr<CSailRadialCut>& b) {
                  return a->GetLeft() < b->GetLeft();
              });
}

void CSailZoneContents::check_seam_order(CSailZone* zone)
{
    if (m_cuts.size() < 2) {
        m_seamOrder = !(zone != nullptr && zone->GetParent() != nullptr && m_style == PanelEnums::ZONE_VERTICAL &&
                        m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker && m_onLeech &&
                        !m_onLuff);
        return;
    }
    const ZoneSeamEnds f = BaseEnds(*m_cuts.front());
    const ZoneSeamEnds l = BaseEnds(*m_cuts.back());
    if (m_style == PanelEnums::ZONE_VERTICAL) {
        const bool forward = f.bottom < l.bottom || (f.bottom > 0.0 && l.right > 0.0) ||
                             (f.bottom == 0.0 && l.bottom == 0.0 && f.top < l.top);
        const bool backward = f.bottom == 0.0 && f.right > 0.0 && (l.bottom > 0.0 || l.left > 0.0);
        m_seamOrder = forward && !backward;
    } else if (m_style == PanelEnums::ZONE_FAN_CUT) {
        m_seamOrder = !(f.right > l.right);
    } else {
        m_seamOrder = !((l.bottom < f.bottom && l.bottom > 0.0) || (f.bottom > 0.0 && l.bottom == 0.0 && l.left > 0.0) ||
                        (f.bottom == 0.0 && f.right > 0.0 && l.bottom > 0.0));
    }
}

int CSailZoneContents::CheckPanel(CSailZone* zone, int width)
{
    if (!m_cuts.empty())
        return 0;
    UpdateBoundary(zone);
    if (m_top.empty() || m_bottom.empty())
        return 0;
    // The height of a top end above the line through a bottom end, truncated.
    const auto height = [](const Point3i& t, const Point3i& b, const Point3i& direction) {
        const Point3d v(t - b);
        const Point3d d(direction);
        const double lv = v.norm();
        const double ld = d.norm();
        if (lv == 0.0 || ld == 0.0)
            return 0;
        const double c = std::clamp(v.dot(d) / (lv * ld), -1.0, 1.0);
        return modelunits::truncate(lv * std::sin(std::acos(c)));
    };
    const Point3i& b0 = m_bottom.front();
    const Point3i& bm = m_bottom.back();
    const int h1 = height(m_top.front(), b0, bm - b0);
    const int h2 = height(m_top.back(), bm, b0 - bm);
    return std::max({h1 - width, h2 - width, 0});
}

void CSailZoneContents::switchCrossCutsToLeechPos(CSailZone* zone)
{
    if (zone == nullptr || !zone->IsRoot() || m_leechConverted || m_sail == nullptr)
        return;
    if (m_style == PanelEnums::ZONE_CROSS_CUT)
        for (std::unique_ptr<CSailRadialCut>& seam : m_cuts)
            seam->CSailCut::SetRight(m_sail->ToLeechPos(seam->CSailCut::GetRight() / 100.0) * 100.0);
    m_leechConverted = true;
}
