// A leaf zone's developed panels handed to the zone tree's lists and look-ups: all of
// them with their materials or labels, those of one material, and where a labelled
// panel was put in the last cutting file.
#include "cutting/CSailZoneContents.h"
#include "cutting/Panel2d.h"

namespace {
// Label buffers of the cutting files hold this many bytes.
constexpr int kLabelSize = 50;
} // namespace

void CSailZoneContents::GetAllPanels(std::vector<Panel2d*>& panels, std::vector<int>& materials)
{
    // A material list out of step with the panels would pair panels with the wrong
    // cloth: such a zone lists nothing.
    if (m_materials.size() != m_devPanels.size())
        return;
    for (size_t k = 0; k < m_devPanels.size(); ++k) {
        panels.push_back(m_devPanels[k].get());
        materials.push_back(m_materials[k]);
    }
}

void CSailZoneContents::GetAllPanelsWithLabels(CSailZone* zone, std::vector<Panel2d*>& panels, int& counter)
{
    for (size_t i = 0; i < m_devPanels.size(); ++i) {
        char label[kLabelSize];
        GetPanelLabel(zone, static_cast<int>(i), counter, label, kLabelSize, false);
        m_devPanels[i]->SetPanelLabel(CString(label));
        panels.push_back(m_devPanels[i].get());
    }
}

void CSailZoneContents::GetPanelsByMaterial(std::vector<Panel2d*>& panels, int material)
{
    for (size_t i = 0; i < m_devPanels.size() && i < m_materials.size(); ++i)
        if (m_materials[i] == material)
            panels.push_back(m_devPanels[i].get());
}

bool CSailZoneContents::GetPanelOutputFileOffset(CString label, Point2d& offset)
{
    for (const std::unique_ptr<Panel2d>& panel : m_devPanels)
        if (panel->GetPanelLabel() == label) {
            offset = panel->GetFileOffset();
            return true;
        }
    return false;
}
