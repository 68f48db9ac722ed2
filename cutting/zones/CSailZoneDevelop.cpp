// The zone tree's development walk: each leaf's contents develop their panels, and the
// tree itself straightens the seam two side-by-side zones of a band share and mirrors
// one half of a symmetric spinnaker onto the other.
#include "cutting/zones/CSailZone.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>

namespace {

// The edges of a cross panel that two side-by-side zones share.
constexpr int kLeftEdge = 1;
constexpr int kRightEdge = 3;

// The only developed panel of a leaf, when it is a cross panel.
CrossPanel2d* OnlyCrossPanel(CSailZone& zone)
{
    const auto& set = zone.GetZoneData().GetPanelSet();
    if (set.size() != 1 || set[0] == nullptr || set[0]->GetType() != Panel2d::cross)
        return nullptr;
    return dynamic_cast<CrossPanel2d*>(set[0].get());
}

// The developed edge gives way to a copy of ref with the developed edge's shape taken
// off; where that cannot be made the edge stays as developed.
void FlattenOnto(CrossPanel2d& panel, int edge, CrossPanel2d& other, int otherEdge)
{
    int n = 0;
    int m = 0;
    const Point2d* straight = other.GetCutPoints(otherEdge, n);
    const Point2d* developed = panel.GetCutPoints(edge, m);
    int k = 0;
    Point2d* flat = GeomUtil::FlattenEdge(straight, n, developed, m, k);
    if (flat == nullptr)
        return;
    GeomUtil::RemoveDuplicates(&flat, k);
    panel.SetCut(edge, flat, k);
}

} // namespace

void CSailZone::DevelopPanels(CSailCuttingPattern* pattern)
{
    m_contents.DeleteDevPanels();
    if (pattern == nullptr)
        return;
    if (m_zones.empty()) {
        m_contents.DevelopPanels(pattern, pattern->GetSail(), this, true);
        return;
    }
    for (size_t i = 0; i < m_zones.size(); ++i) {
        m_zones[i]->SetZoneNum(static_cast<int>(i));
        m_zones[i]->DevelopPanels(pattern);
    }
    StraightenSharedVerticalSeam();
    MirrorSpinnakerHalf(pattern->GetSail());
}

void CSailZone::MirrorSpinnakerHalf(CBasicSail* sail)
{
    if (sail == nullptr || sail->GetSailType() != CBasicSail::Spinnaker || m_zones.size() != 2)
        return;
    const CSailCut& middle = m_zones[0]->GetTopCut();
    if (middle.GetTop() != 0.5 || middle.GetBottom() != 0.5)
        return;
    int n = 0;
    std::unique_ptr<Panel2d*[]> first(m_zones[0]->GetDevPanels(n));
    m_zones[1]->GetZoneData().SymmetricReplace(first.get(), n);
}

void CSailZone::StraightenSharedVerticalSeam()
{
    if (m_zones.size() != 2 || !GetParentIsRoot() || !m_contents.GetEnforceStraightZoneSeam())
        return;
    const CSailCut& seam = m_zones[0]->GetTopCut();
    const auto inside = [](double v) { return v > 0.0 && v < 1.0; };
    if (!inside(seam.GetTop()) || !inside(seam.GetBottom()))
        return;
    CrossPanel2d* first = OnlyCrossPanel(*m_zones[0]);
    CrossPanel2d* second = OnlyCrossPanel(*m_zones[1]);
    if (first == nullptr || second == nullptr)
        return;
    first->RevertToSimpleOutput();
    second->RevertToSimpleOutput();
    const GlobalSettings* settings = GetGlobalSettings();
    // The straight-bottom setting keeps the right-hand panel's side straight.
    if (settings != nullptr && settings->GetStraightBottom()) {
        second->StraightenCutLine(kLeftEdge);
        FlattenOnto(*first, kRightEdge, *second, kLeftEdge);
    } else {
        first->StraightenCutLine(kRightEdge);
        FlattenOnto(*second, kLeftEdge, *first, kRightEdge);
    }
    first->BuildSeams();
    second->BuildSeams();
}

void CSailZone::DevelopPanelsFiber(CSailCuttingPattern* pattern, int option)
{
    if (m_zones.empty()) {
        if (pattern != nullptr)
            m_contents.DevelopFiberPanels(pattern, this, option);
        return;
    }
    for (size_t i = 0; i < m_zones.size(); ++i) {
        m_zones[i]->SetZoneNum(static_cast<int>(i));
        m_zones[i]->DevelopPanelsFiber(pattern, option);
    }
}

void CSailZone::DoPostFiberFlips()
{
    if (m_zones.empty())
        m_contents.DoPostFiberFlips();
    for (CSailZone* zone : m_zones)
        zone->DoPostFiberFlips();
}

void CSailZone::BuildSeams()
{
    if (m_zones.empty())
        m_contents.BuildSeams();
    for (CSailZone* zone : m_zones)
        zone->BuildSeams();
}
