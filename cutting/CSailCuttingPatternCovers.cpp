// The cutting pattern's sun covers: their panels built once the zone tree's panels
// are developed.
#include "cutting/CSailCuttingPattern.h"

#include "cutting/CSailZone.h"
#include "patches/CUVCover.h"
#include "sail/CBasicSail.h"

void CSailCuttingPattern::DevelopUVCovers()
{
    if (m_sail == nullptr)
        return;
    std::vector<Panel2d*> panels;
    // Ply labels are looked up in the cutting file later: they are numbered as the
    // file numbers the panels, from 1.
    int counter = 1;
    if (m_rootZone.GetZones().empty())
        m_rootZone.GetZoneData().GetAllPanelsWithLabels(&m_rootZone, panels, counter);
    else
        for (CSailZone* zone : m_rootZone.GetZones())
            zone->GetAllPanels(panels, counter);
    for (CUVCover* cover : m_sail->GetUVCovers()) {
        if (cover->GetPlyCover())
            cover->BuildSecondPlyPanels(panels, false);
        else
            cover->BuildPanels();
    }
}
