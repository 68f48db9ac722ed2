// A sail's cutting pattern: how the sail is divided into zones and panels of cloth. It
// holds the zone tree under its root zone, a list of zones, and the panels of the
// older cross-cut layout; a change of the sail's shape marks all of them for
// rebuilding. The sail only points at its pattern; the pattern's owner frees it.
#pragma once

#include "cutting/CSailZone.h"

#include <vector>

class CBasicSail;
class CSailPanel;

class CSailCuttingPattern {
public:
    // The root zone is the whole sail: bottom cut at 0, top cut at 1 along the edges.
    CSailCuttingPattern();
    ~CSailCuttingPattern();
    CSailCuttingPattern(const CSailCuttingPattern&) = delete;
    CSailCuttingPattern& operator=(const CSailCuttingPattern&) = delete;

    CBasicSail* GetSail() const { return m_sail; }
    // The zone tree takes the sail too.
    void SetSail(CBasicSail* sail);

    CSailZone& GetRootZone() { return m_rootZone; }
    // The pattern's zones (owned).
    std::vector<CSailZone*>& GetZoneList() { return m_zoneList; }
    // The older cross-cut layout's panels, from the foot up (owned).
    std::vector<CSailPanel*>& GetPanelList() { return m_panels; }
    int GetNumPanels() const { return static_cast<int>(m_panels.size()); }

    // Marks the boundary of every panel of the older layout invalid and the zone tree
    // dirty.
    void InvalidateBoundaries();
    // The cover plies' second panels must be built again.
    void SetPlyCountDirty() { m_plyCountDirty = true; }
    bool GetPlyCountDirty() const { return m_plyCountDirty; }

    // The pattern's own rebuild marks: the layout (seams and zones laid out again),
    // the panels (developed flat again) and the output drawn from them.
    void SetLayoutDirty() { m_layoutDirty = true; }
    void SetPanelsDirty() { m_panelsDirty = true; }
    void SetOutputDirty() { m_outputDirty = true; }
    bool IsLayoutDirty() const { return m_layoutDirty; }
    bool ArePanelsDirty() const { return m_panelsDirty; }
    bool IsOutputDirty() const { return m_outputDirty; }
    // What a rebuild of the pattern leaves: no mark set.
    void ClearRebuildFlags();

private:
    CBasicSail* m_sail = nullptr;
    CSailZone m_rootZone;
    std::vector<CSailZone*> m_zoneList;
    std::vector<CSailPanel*> m_panels;
    bool m_layoutDirty = true;
    bool m_panelsDirty = true;
    bool m_outputDirty = true;
    bool m_plyCountDirty = true;
};
