// A sail's UD-tape layout: the tape groups laid by one UD-tape machine, in drawing,
// report and link order, with the links that join fibre-style groups edge to edge, an
// undo stack, the tape used per material and per group, and two printable tables. The
// machine itself lives in the user's machine library; the layout names it by id and
// carries a copy in its archive.
#pragma once

#include "fibres/CSailLayout.h"
#include "fibres/library/CUDMaterialEntry.h"
#include "geometry/Point2d.h"
#include "platform/CString.h"

#include <map>
#include <vector>

class CArchive;
class CUDTapeGroup;
class CUDTapeMachine;

class CUDTapeLayout : public CSailLayout {
    DECLARE_SERIAL(CUDTapeLayout)

public:
    // No groups, the library's first machine (0 when it has none), everything to be
    // rebuilt.
    CUDTapeLayout();
    // Deletes the groups and every saved undo copy.
    ~CUDTapeLayout() override;

    // ---- Groups, owned by the layout.
    void AddGroup(CUDTapeGroup* group);
    // Takes group i out of the list without deleting it: the caller owns it then.
    // Null for an index outside the list.
    CUDTapeGroup* RemoveGroup(int i);
    void RemoveAllGroups();
    CUDTapeGroup* GetGroup(int i) const;
    const std::vector<CUDTapeGroup*>& GetGroups() const { return groups; }
    void SelectGroup(int i);
    // Swaps group i with the next (dir > 0) or the previous one; false, and nothing
    // changed, where there is none.
    bool ReorderGroup(int i, int dir);

    int GetMachineID() const { return machineId; }
    void SetMachineID(int id);
    // The layout's machine in the user's library, or null.
    CUDTapeMachine* GetMachine() const;

    bool GetMaterialsDirty() const { return materialsDirty; }
    bool GetMain3DViewDirty() const { return main3DViewDirty; }
    void SetMain3DViewDirty(bool v) { main3DViewDirty = v; }
    int GetNextLinkID() const { return nextLinkId; }

    // Every group re-placed on the layout's mold.
    void ScaleToSavedMold();
    // Moves the picked handle (a measure's end, or a group's point) to p.
    void UpdateLayout(const fiberSelectPoint& pick, Point2d p, bool whole);

    // Drops dangling links, makes linked groups follow their neighbours, rebuilds the
    // groups marked dirty and sets their layup angles.
    void UpdatePaths(CSailMold* mold, CUDTapeMachine* machine);
    // Brings paths and panels up to date for drawing; true when anything must be
    // redrawn, false without the machine.
    bool UpdateForRender();
    void DrawGLSailView(CSailMold* mold, double lineWidth);

    void UpdateMeasures() override;

    // ---- Material usage, collected through the mold's developed tape panels.
    void UpdateMaterials();
    void UpdateMaterials(const std::vector<CUDMaterialEntry>& entries);
    int GetNumMaterials() const { return static_cast<int>(materialUsage.size()); }
    // In ascending material id; a default entry outside the list.
    CUDMaterialEntry GetMaterialEntry(int i) const;
    int GetNumGroupMaterialEntries() const { return static_cast<int>(groupMaterials.size()); }
    CUDMaterialEntry GetMaterialEntryByGroup(int i) const;

    // ---- Links between consecutive listed groups of style "Fiber".
    void LinkGroupIndices(const std::vector<int>& list);
    void UnLinkGroupIndices(const std::vector<int>& list);
    int GetGroupIndexFromLinkID(int id) const;

    // ---- Undo, without a depth limit.
    void SetUndoPoint();
    void PopUndoPoint();
    void Undo();
    void ClearUndoData();
    bool IsUndoAvailable() const { return !undoStack.empty(); }

    // The group table, and the material tables (recollected through the mold first).
    CString GetPrintInfo() const;
    CString GetPrintInfoMaterials();

    // Schema 4; 1 to 3 read. Counts the bytes left cannot hold raise the archive
    // exception before anything is made of them, and so does a next link id at or below
    // a group's own, below 1 or above platform::kMaxStoredNextId.
    void Serialize(CArchive& ar) override;

private:
    // Sums every shown group's tapes across the measure's line.
    void measure_density(CFiberDensityMeasure* d, CUDTapeMachine* machine);

    std::vector<CUDTapeGroup*> groups;
    std::vector<std::vector<CUDTapeGroup*>> undoStack;
    std::map<int, CUDMaterialEntry> materialUsage;
    std::vector<CUDMaterialEntry> groupMaterials;
    int machineId = 0;
    bool materialsDirty = true;
    bool main3DViewDirty = true;
    int nextLinkId = 1;
};
