// A leaf zone's developed panels handed to the zone tree's lists and look-ups: all of
// them with their materials or labels, the drawing set, those of one material (as
// panels or as label and area rows), the panels a corner patch's second ply is cut
// from, the knockback trimming over them, and where a labelled panel was put in the
// last cutting file. Bands the developers could not build have no panel and are
// passed over.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "sail/CBasicSail.h"

namespace {

// Label buffers of the cutting files hold this many bytes.
constexpr int kPanelsLabelSize = 50;

// The corners a second ply may be cut at (patch locations).
constexpr int kPanelsHead = 0;
constexpr int kPanelsTack = 1;
constexpr int kPanelsClew = 2;
// The foot from luff to leech (a location without a name).
constexpr int kPanelsWholeFoot = 9;

} // namespace

bool CSailZoneContents::ListsLastFirst() const
{
    // A spin-flipped vertical zone is laid out from its other side.
    if (m_style != PanelEnums::ZONE_VERTICAL || m_devPanels.empty())
        return false;
    const auto* first = dynamic_cast<const RadialPanel2d*>(m_devPanels.front().get());
    return first != nullptr && first->GetSpinFlip();
}

void CSailZoneContents::GetAllPanels(std::vector<Panel2d*>& panels, std::vector<int>& materials)
{
    // A material list out of step with the panels would pair panels with the wrong
    // cloth: such a zone lists nothing.
    if (m_materials.size() != m_devPanels.size())
        return;
    const bool reverse = ListsLastFirst();
    const size_t n = m_devPanels.size();
    for (size_t k = 0; k < n; ++k) {
        // The materials stay in their own order when the panels come last first.
        Panel2d* panel = m_devPanels[reverse ? n - k - 1 : k].get();
        if (panel == nullptr)
            continue;
        panels.push_back(panel);
        materials.push_back(m_materials[k]);
    }
}

void CSailZoneContents::GetAllPanelsWithLabels(CSailZone* zone, std::vector<Panel2d*>& panels, int& counter)
{
    const bool reverse = ListsLastFirst();
    const size_t n = m_devPanels.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = reverse ? n - i - 1 : i;
        Panel2d* panel = m_devPanels[j].get();
        if (panel == nullptr)
            continue;
        char label[kPanelsLabelSize];
        GetPanelLabel(zone, static_cast<int>(j), counter, label, kPanelsLabelSize, false);
        panel->SetPanelLabel(CString(label));
        panels.push_back(panel);
    }
}

void CSailZoneContents::GetAllPanelsDrawing(CSailCuttingPattern* pattern, CBasicSail* sail, CSailZone* zone,
                                            std::vector<Panel2d*>& panels, std::vector<int>& materials)
{
    const bool drawing = m_isDrawing;
    const bool trueRadial = m_trueRadial;
    m_isDrawing = true;
    m_trueRadial = true;
    DevelopPanels(pattern, sail, zone, false);
    for (size_t i = 0; i < m_drawingPanels.size(); ++i) {
        if (m_drawingPanels[i] == nullptr)
            continue;
        panels.push_back(m_drawingPanels[i].get());
        materials.push_back(GetMaterial(zone, static_cast<int>(i)));
    }
    m_isDrawing = drawing;
    m_trueRadial = trueRadial;
}

void CSailZoneContents::GetAllPanelsDrawing(CSailCuttingPattern* pattern, CBasicSail* sail, CSailZone* zone,
                                            std::vector<Panel2d*>& panels)
{
    std::vector<int> materials;
    GetAllPanelsDrawing(pattern, sail, zone, panels, materials);
}

void CSailZoneContents::GetPanelsByMaterial(std::vector<Panel2d*>& panels, int material)
{
    for (size_t i = 0; i < m_devPanels.size() && i < m_materials.size(); ++i)
        if (m_materials[i] == material && m_devPanels[i] != nullptr)
            panels.push_back(m_devPanels[i].get());
}

void CSailZoneContents::GetPanelsByMaterial(std::vector<PanelMaterialEntry>& rows, int material, int& counter)
{
    const auto materialIs = [&](size_t i) { return i < m_materials.size() && m_materials[i] == material; };
    for (size_t i = 0; i < m_devPanels.size(); ++i) {
        Panel2d* panel = m_devPanels[i].get();
        auto* cross = panel != nullptr && panel->GetType() == Panel2d::cross ? dynamic_cast<CrossPanel2d*>(panel)
                                                                               : nullptr;
        const int subs = cross != nullptr ? cross->GetNumSubPanels() : 0;
        if (subs == 0) {
            if (panel != nullptr && materialIs(i))
                rows.push_back({panel->GetPanelLabel(), panel->GetArea()});
            ++counter;
            continue;
        }
        // The sub-panels of a cross panel take the materials of the zone's list.
        for (int j = 0; j < subs; ++j) {
            if (materialIs(static_cast<size_t>(j)))
                rows.push_back({cross->GetSubPanelLabel(j, counter), cross->GetSubPanelArea(j)});
            ++counter;
        }
    }
}

bool CSailZoneContents::AtSecondPlyCorner(int location, bool drawingSet) const
{
    switch (location) {
    case kPanelsHead:
        if (!drawingSet && m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker)
            return m_onHead && m_onLuff;
        return m_onHead;
    case kPanelsTack:
        return m_onLuff && m_onFoot;
    case kPanelsClew:
        return m_onLeech && m_onFoot;
    case kPanelsWholeFoot:
        return !drawingSet && m_onFoot && m_onLuff && m_onLeech;
    default:
        return false;
    }
}

void CSailZoneContents::SecondPlyOf(const std::vector<std::unique_ptr<Panel2d>>& set, int location, bool drawingSet,
                                    std::vector<RadialPanel2d*>& panels, std::vector<int>& materials)
{
    if (set.size() < 2 || set.front() == nullptr || set.front()->GetType() != Panel2d::radial)
        return;
    if (!AtSecondPlyCorner(location, drawingSet))
        return;
    for (size_t i = 0; i < set.size(); ++i) {
        // The ply is cut from radial panels only.
        auto* radial = dynamic_cast<RadialPanel2d*>(set[i].get());
        if (radial == nullptr)
            continue;
        panels.push_back(radial);
        materials.push_back(i < m_materials.size() ? m_materials[i] : 0);
    }
}

void CSailZoneContents::GetSecondPly(CPatchLayer*, PatchLocation::Type location, std::vector<RadialPanel2d*>& panels,
                                     std::vector<int>& materials)
{
    SecondPlyOf(m_devPanels, static_cast<int>(location), false, panels, materials);
}

void CSailZoneContents::GetSecondPlyDrawing(CPatchLayer*, PatchLocation::Type location,
                                            std::vector<RadialPanel2d*>& panels, std::vector<int>& materials)
{
    SecondPlyOf(m_drawingPanels, static_cast<int>(location), true, panels, materials);
}

void CSailZoneContents::TrimExtraCuts(int i)
{
    for (auto* set : {&m_devPanels, &m_drawingPanels})
        for (std::unique_ptr<Panel2d>& panel : *set)
            if (panel != nullptr)
                panel->TrimKnockbackCutout(i, true, true);
}

bool CSailZoneContents::GetPanelOutputFileOffset(CString label, Point2d& offset)
{
    for (const std::unique_ptr<Panel2d>& panel : m_devPanels)
        if (panel != nullptr && panel->GetPanelLabel() == label) {
            offset = panel->GetFileOffset();
            return true;
        }
    return false;
}
