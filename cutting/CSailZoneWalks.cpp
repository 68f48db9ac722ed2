// The zone tree's counts, panel lists and look-ups, and the parasail opening's
// neighbours and their panels: a leaf answers from its contents, an inner zone asks
// each sub-zone in list order.
#include "cutting/CSailZone.h"
#include "cutting/Panel2d.h"

#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"
#include "sail/CCorvinParasailDetail.h"

// Answers questions about panels by walking the zone tree: a zone without sub-zones reads its
// contents, one with sub-zones sums or gathers their answers and leaves its own contents out. This
// count and GetDevPanels are the exceptions, as they read the zone's own contents and do not
// descend. The gathering walks hand one list by reference down the tree, so panels arrive in zone
// order. The parasail methods compare zone numbers with the opening zone, or reuse the gathering
// walk on the zones next to it.
int CSailZone::GetNumPanels() { return static_cast<int>(m_contents.GetPanelSet().size()); }

// The panels stay owned by the contents; the array handed out holds plain pointers to them, valid
// while the contents keep those panels.
Panel2d** CSailZone::GetDevPanels(int& count)
{
    std::vector<Panel2d*> panels;
    for (const std::unique_ptr<Panel2d>& panel : m_contents.GetPanelSet())
        panels.push_back(panel.get());
    return newarray::CopyOrNull(panels, count);
}

int CSailZone::GetTotalNumPanels()
{
    // Cuts divide a leaf into one panel more than their number, so 3 cuts count as 4 panels and no
    // cuts as 1. The figure comes from the cuts, not from developed panels, and can differ from
    // GetTotalNumDevPanels.
    if (m_zones.empty())
        return m_contents.GetNumCuts() + 1;
    int total = 0;
    for (CSailZone* zone : m_zones)
        total += zone->GetTotalNumPanels();
    return total;
}

int CSailZone::GetTotalNumDevPanels()
{
    if (m_zones.empty())
        return m_contents.GetNumDevPanels();
    int total = 0;
    for (CSailZone* zone : m_zones)
        total += zone->GetTotalNumDevPanels();
    return total;
}

int CSailZone::GetMaterialCount()
{
    if (m_zones.empty())
        return m_contents.GetMaterialCount();
    int total = 0;
    for (CSailZone* zone : m_zones)
        total += zone->GetMaterialCount();
    return total;
}

bool CSailZone::GetPanelOutputFileOffset(CString label, Point2d& offset)
{
    if (m_zones.empty())
        return m_contents.GetPanelOutputFileOffset(label, offset);
    // The search ends at the first sub-zone that knows the label, so with duplicate labels the
    // earlier zone in the list wins.
    for (CSailZone* zone : m_zones)
        if (zone->GetPanelOutputFileOffset(label, offset))
            return true;
    return false;
}

// counter goes by reference through the whole walk, so the numbering can run on from one leaf to
// the next instead of starting again in each.
void CSailZone::GetAllPanels(std::vector<Panel2d*>& panels, int& counter)
{
    if (m_zones.empty()) {
        m_contents.GetAllPanelsWithLabels(this, panels, counter);
        return;
    }
    for (CSailZone* zone : m_zones)
        zone->GetAllPanels(panels, counter);
}

void CSailZone::GetAllPanels(std::vector<Panel2d*>& panels, std::vector<int>& numbers)
{
    if (m_zones.empty()) {
        m_contents.GetAllPanels(panels, numbers);
        return;
    }
    for (CSailZone* zone : m_zones)
        zone->GetAllPanels(panels, numbers);
}

void CSailZone::GetPanelsByMaterial(std::vector<Panel2d*>& panels, int material)
{
    if (m_zones.empty()) {
        m_contents.GetPanelsByMaterial(panels, material);
        return;
    }
    for (CSailZone* zone : m_zones)
        zone->GetPanelsByMaterial(panels, material);
}

void CSailZone::GetAllPanelsInZoneAt(std::vector<Panel2d*>& panels, Point3i p)
{
    if (m_zones.empty()) {
        // The point is tested at the leaves, not at inner zones, so each leaf containing p adds
        // its panels. The numbers GetAllPanels also gathers are dropped.
        if (PointInsideZone(p)) {
            std::vector<int> materials;
            m_contents.GetAllPanels(panels, materials);
        }
        return;
    }
    for (CSailZone* zone : m_zones)
        zone->GetAllPanelsInZoneAt(panels, p);
}

namespace {
// The opening zone's number when the sail's parasail detail is on.
bool OpeningZone(CBasicSail* sail, int& opening)
{
    // opening keeps its old value on false, so callers test the result before they compare.
    if (sail == nullptr || !sail->IsCorvinCustomDetailEnabled())
        return false;
    opening = sail->GetCorvinData().GetOpeningZone();
    return true;
}
} // namespace

bool CSailZone::IsCorvinSurrounding() { return IsCorvinSurroundingAbove() || IsCorvinSurroundingBelow(); }

bool CSailZone::IsCorvinSurroundingAbove()
{
    int opening = 0;
    // It is the parent's number that counts, so a zone without a parent is never surrounding. With
    // opening zone 3, zones under parent 4 are above it and those under parent 2 below.
    return m_parent != nullptr && OpeningZone(m_sail, opening) && m_parent->GetZoneNum() == opening + 1;
}

bool CSailZone::IsCorvinSurroundingBelow()
{
    int opening = 0;
    return m_parent != nullptr && OpeningZone(m_sail, opening) && m_parent->GetZoneNum() == opening - 1;
}

void CSailZone::GetCorvinSeamAllows(int& cross, int& vertical, int& vertical2)
{
    // With the detail off the three arguments stay untouched, so the caller has to set them
    // beforehand.
    if (m_sail == nullptr || !m_sail->IsCorvinCustomDetailEnabled())
        return;
    const CCorvinParasailDetail& detail = m_sail->GetCorvinData();
    cross = detail.GetCrossSeamWidth();
    vertical = detail.GetVertSeamWidth();
    vertical2 = detail.GetVertSeamWidth();
}

namespace {
// The panels of the root's sub-zone at index + shift, labelled from that sub-zone's
// index; nothing unless the opening index has a top-level zone on both sides.
void OpeningNeighbourPanels(const std::vector<CSailZone*>& zones, int index, int shift,
                            std::vector<Panel2d*>& panels)
{
    // Demands a neighbour on both sides whatever the shift, which also keeps index + shift inside
    // the list: of 5 zones, indices 1 to 3 pass.
    if (index <= 0 || index + 1 >= static_cast<int>(zones.size()))
        return;
    // A local counter, so the numbering starts at the chosen zone's index and the caller sees no
    // change.
    int counter = index + shift;
    zones[static_cast<size_t>(index + shift)]->GetAllPanels(panels, counter);
}
} // namespace

void CSailZone::GetCorvinOpeningTopPanels(int index, std::vector<Panel2d*>& panels)
{
    OpeningNeighbourPanels(m_zones, index, 1, panels);
}

void CSailZone::GetCorvinOpeningBotPanels(int index, std::vector<Panel2d*>& panels)
{
    OpeningNeighbourPanels(m_zones, index, -1, panels);
}

void CSailZone::GetCorvinOpeningPanels(int index, std::vector<Panel2d*>& panels)
{
    OpeningNeighbourPanels(m_zones, index, 0, panels);
}
