// The cutting pattern's lists and rebuild marks.
#include "cutting/CSailCuttingPattern.h"

#include "cutting/CSailPanel.h"

CSailCuttingPattern::~CSailCuttingPattern()
{
    for (CSailZone* zone : m_zoneList)
        delete zone;
    for (CSailPanel* panel : m_panels)
        delete panel;
}

void CSailCuttingPattern::InvalidateBoundaries()
{
    for (CSailPanel* panel : m_panels)
        panel->SetBoundaryValid(false);
    m_rootZone.SetDirty();
}

void CSailCuttingPattern::ClearRebuildFlags()
{
    m_layoutDirty = false;
    m_panelsDirty = false;
    m_outputDirty = false;
    m_plyCountDirty = false;
}
