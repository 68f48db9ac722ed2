// The cutting pattern's lists and rebuild marks.
#include "cutting/CSailCuttingPattern.h"

#include "cutting/CSailPanel.h"

// Sets up the root zone, passes the sail and shape changes on to it, and frees the listed zones
// and panels.
CSailCuttingPattern::CSailCuttingPattern()
{
    m_rootZone.SetCut(1, 1.0, 1.0, 0.0, 0.0);
    m_rootZone.SetRoot();
}

void CSailCuttingPattern::SetSail(CBasicSail* sail)
{
    m_sail = sail;
    m_rootZone.SetSail(sail);
}

CSailCuttingPattern::~CSailCuttingPattern()
{
    // The lists hold plain pointers, so an object deleted elsewhere must leave its list first or
    // it is freed twice.
    for (CSailZone* zone : m_zoneList)
        delete zone;
    for (CSailPanel* panel : m_panels)
        delete panel;
}

void CSailCuttingPattern::InvalidateBoundaries()
{
    // The pattern's own rebuild marks are left as they are.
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
