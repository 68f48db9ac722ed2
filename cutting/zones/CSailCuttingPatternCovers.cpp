// The cutting pattern's sun covers: their panels built once the zone tree's panels
// are developed.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailZone.h"
#include "patches/CUVCover.h"
#include "sail/CBasicSail.h"

namespace {

// Ply labels are looked up in the cutting file later: the panels are labelled as the
// file numbers them, from 1.
std::vector<Panel2d*> LabelledPanels(CSailZone& root)
{
    std::vector<Panel2d*> panels;
    int counter = 1;
    if (root.GetZones().empty())
        root.GetZoneData().GetAllPanelsWithLabels(&root, panels, counter);
    else
        for (CSailZone* zone : root.GetZones())
            zone->GetAllPanels(panels, counter);
    return panels;
}

// Covers in one cutting file lie side by side, this far (0.1 m) apart.
constexpr double kCoverGap = 10000.0;

} // namespace

void CSailCuttingPattern::DevelopUVCovers()
{
    if (m_sail == nullptr)
        return;
    std::vector<Panel2d*> panels = LabelledPanels(m_rootZone);
    for (CUVCover* cover : m_sail->GetUVCovers()) {
        if (cover->GetPlyCover())
            cover->BuildSecondPlyPanels(panels, false);
        else
            cover->BuildPanels();
    }
}

void CSailCuttingPattern::SetUVPlyPanelCount()
{
    if (m_sail != nullptr) {
        bool developed = false;
        std::vector<Panel2d*> panels;
        for (CUVCover* cover : m_sail->GetUVCovers()) {
            if (!cover->GetPlyCover())
                continue;
            if (!developed) {
                m_rootZone.DevelopPanels(this);
                panels = LabelledPanels(m_rootZone);
                developed = true;
            }
            cover->BuildSecondPlyPanels(panels, false);
        }
    }
    m_plyCountDirty = false;
}

void CSailCuttingPattern::WriteUVCovers(panelWriter& writer, Point2d offset, int option)
{
    if (m_sail == nullptr)
        return;
    int counter = 0;
    for (CUVCover* cover : m_sail->GetUVCovers()) {
        const Point2d extent = cover->GetPlyCover() ? cover->WritePlyPanels(this, writer, option, offset, counter)
                                                    : cover->WritePanels(writer, option, offset, counter);
        // The next cover starts 0.1 m beyond this one's widest panel.
        offset.x += extent.x + kCoverGap;
        ++counter;
    }
}
