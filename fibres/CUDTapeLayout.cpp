// UD-tape layouts: the groups and their order, links and undo, paths kept up to date
// for drawing, the density measures, the material usage and the printed tables.
#include "fibres/CUDTapeLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/ModelRounding.h"
#include "geometry/fiberSelectPoint.h"
#include "molds/CSailMold.h"
#include "molds/CVSPanelSailMold.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {
// Owns the tape groups through raw pointers and keeps what is derived from them in step. Edits
// change the list and mark paths, materials or the 3D view dirty; UpdatePaths and UpdateForRender
// later rebuild the dirty paths, while UpdateMeasures sums the densities again and marks the
// materials stale. The material tables are filled by the UpdateMaterials overload that takes
// entries, so they lag behind edits until it runs. Undo points are deep copies of the group list.
// The machine is looked up by id when needed, and without it drawing and density measuring are
// skipped.
enum { kSelDensity = 1, kSelDistance = 2 };

LibraryTemplate<CUDTapeMachine>& Machines() { return GetGlobalSettings()->GetUDTapeMachinesLib(); }

// The list must be the sole owner of its groups, since other pointers to them dangle afterwards.
// Emptying the list as well means a second call on it deletes nothing twice.
void DeleteGroups(std::vector<CUDTapeGroup*>& list)
{
    for (CUDTapeGroup* g : list)
        delete g;
    list.clear();
}

// The copies belong to the caller, who has to release them with DeleteGroups.
std::vector<CUDTapeGroup*> CopyGroups(const std::vector<CUDTapeGroup*>& list)
{
    std::vector<CUDTapeGroup*> copy;
    copy.reserve(list.size());
    for (const CUDTapeGroup* g : list)
        copy.push_back(new CUDTapeGroup(*g));
    return copy;
}

// One row of a material table: name, length in the display unit, weight in kg.
CString Row(const char* name, double length, double weight)
{
    CString s;
    s.Format("%s\t%.3f\t%.3f\n", name, length, weight);
    return s;
}
} // namespace

CUDTapeLayout::CUDTapeLayout() : CSailLayout(tape_layout)
{
    LibraryTemplate<CUDTapeMachine>& library = Machines();
    if (library.begin() != library.end())
        machineId = library.begin()->first;
}

CUDTapeLayout::~CUDTapeLayout()
{
    // Undo points hold their own copies, so deleting the live groups and then the undo data frees
    // each object once.
    DeleteGroups(groups);
    ClearUndoData();
    materialUsage.clear();
    groupMaterials.clear();
}

// The pointer stays the library's property. It is null when no machine has this id, so callers
// test it before use.
CUDTapeMachine* CUDTapeLayout::GetMachine() const { return Machines().Find(machineId); }

// Takes ownership of the group, which must not be null: the loops over the list dereference its
// entries unchecked.
void CUDTapeLayout::AddGroup(CUDTapeGroup* group)
{
    groups.push_back(group);
    main3DViewDirty = true;
    UpdateMeasures();
}

CUDTapeGroup* CUDTapeLayout::RemoveGroup(int i)
{
    CUDTapeGroup* removed = nullptr;
    if (i >= 0 && i < static_cast<int>(groups.size())) {
        removed = groups[static_cast<size_t>(i)];
        groups.erase(groups.begin() + i);
    }
    // An index outside the list removes nothing, yet the view is still marked and the measures are
    // summed again.
    main3DViewDirty = true;
    UpdateMeasures();
    return removed;
}

// Pointers obtained earlier from GetGroup are dead after this call. Undo points are kept, so Undo
// can still bring back saved groups.
void CUDTapeLayout::RemoveAllGroups()
{
    DeleteGroups(groups);
    materialsDirty = true;
}

CUDTapeGroup* CUDTapeLayout::GetGroup(int i) const
{
    return i >= 0 && i < static_cast<int>(groups.size()) ? groups[static_cast<size_t>(i)] : nullptr;
}

// An index that matches no group, such as -1, deselects them all. Both editing view flags are set
// on every group, not just on those whose selection changed.
void CUDTapeLayout::SelectGroup(int i)
{
    for (size_t j = 0; j < groups.size(); ++j) {
        groups[j]->SetSelected(static_cast<int>(j) == i);
        groups[j]->SetEditingViewDirtyMainPath(true);
        groups[j]->SetEditingViewDirtyAllPaths(true);
    }
}

// Links survive the swap because they name link ids, not list positions. A dir of 0 counts as
// backwards: with i = 2 it swaps groups 2 and 1.
bool CUDTapeLayout::ReorderGroup(int i, int dir)
{
    const int n = static_cast<int>(groups.size());
    if (i < 0 || i >= n)
        return false;
    const int j = dir > 0 ? i + 1 : i - 1;
    if (j < 0 || j >= n)
        return false;
    std::swap(groups[static_cast<size_t>(i)], groups[static_cast<size_t>(j)]);
    groups[static_cast<size_t>(i)]->SetPathsDirty(true);
    groups[static_cast<size_t>(j)]->SetPathsDirty(true);
    main3DViewDirty = true;
    return true;
}

// The id is stored without checking that the library has it. For an unknown id GetMachine returns
// null, so the density measures keep their old values.
void CUDTapeLayout::SetMachineID(int id)
{
    machineId = id;
    for (CUDTapeGroup* g : groups)
        g->SetPathsDirty(true);
    UpdateMeasures();
}

void CUDTapeLayout::ScaleToSavedMold()
{
    for (CUDTapeGroup* g : groups)
        g->ScaleToMold(mold);
    UpdateMeasures();
}

void CUDTapeLayout::UpdateLayout(const fiberSelectPoint& pick, Point2d p, bool whole)
{
    const int kind = static_cast<int>(pick.selType);
    const int item = pick.ownerId;
    const int handle = pick.index;
    // For both kinds of measure ownerId is the measure's index and handle 0 or 1 picks its end;
    // other handles change nothing. Any other selection type falls through to the group branch
    // below, where ownerId is a group index.
    if (kind == kSelDistance || kind == kSelDensity) {
        // The second coordinate of p is the z of the sail. The height starts at 0 and is left to
        // the mold; without a mold the point stays at y = 0.
        Point3i at(modelunits::truncate(p.x), 0, modelunits::truncate(p.y));
        if (mold)
            mold->ComputeOffset(at);
        if (kind == kSelDistance) {
            CFiberDistMeasure* d = GetDistanceMeasureAt(item);
            if (d && handle == 0)
                d->SetP1(at);
            else if (d && handle == 1)
                d->SetP2(at);
        } else {
            CFiberDensityMeasure* d = GetDensityMeasureAt(item);
            if (d && handle == 0)
                d->SetP1(at);
            else if (d && handle == 1)
                d->SetP2(at);
        }
        return;
    }
    if (CUDTapeGroup* g = GetGroup(item))
        g->UpdateSelectPoint(p, handle, pick.selType, whole);
}

// Works in two passes: links are settled for all groups before any path is rebuilt, so a rebuild
// already sees the linked groups adjusted. Merging the loops would let a group be rebuilt before
// its neighbour had acted on it.
void CUDTapeLayout::UpdatePaths(CSailMold* m, CUDTapeMachine* machine)
{
    for (CUDTapeGroup* g : groups) {
        if (g->GetStyle() != UDTAPE_FIBER)
            continue;
        // A link to a group no longer in the layout is dropped.
        if (g->GetLinkIDEdge1() > 0 && GetGroupIndexFromLinkID(g->GetLinkIDEdge1()) < 0)
            g->SetLinkIDEdge1(0);
        if (g->GetLinkIDEdge2() > 0 && GetGroupIndexFromLinkID(g->GetLinkIDEdge2()) < 0)
            g->SetLinkIDEdge2(0);
        // Only the second edge drives: each group acts on the one linked there. Since the pass
        // runs in list order, a chain A, B, C listed that way settles in one go, as B has followed
        // A before C follows B.
        if (g->GetLinkIDEdge2() > 0) {
            CUDTapeGroup* next = GetGroup(GetGroupIndexFromLinkID(g->GetLinkIDEdge2()));
            if (next && next->GetStyle() == UDTAPE_FIBER)
                next->EnforceLink(*g);
        }
    }
    for (CUDTapeGroup* g : groups) {
        if (g->GetPathsDirty()) {
            g->UpdatePaths(m, machine);
            main3DViewDirty = true;
        }
        // Runs for clean groups too, not just for those rebuilt above.
        g->UpdateLayupAngle();
    }
}

// Rebuilds dirty paths on the layout's own mold, but unlike UpdatePaths it neither drops nor
// enforces links.
bool CUDTapeLayout::UpdateForRender()
{
    CUDTapeMachine* machine = GetMachine();
    if (!machine)
        return false;
    bool redraw = false;
    for (CUDTapeGroup* g : groups) {
        if (g->GetPathsDirty()) {
            g->UpdatePaths(mold, machine);
            redraw = true;
        }
        if (g->GetStringsDirty())
            redraw = true;
    }
    // A panel mold laid with tapes before its panels were made has nothing to carry
    // the tapes onto the sail.
    if (mold && mold->GetMoldType() == CSailMold::mold_panel) {
        // The mold type tested above is what makes this cast valid.
        auto* panelMold = static_cast<CVSPanelSailMold*>(mold);
        if (panelMold->GetPanelData().empty()) {
            panelMold->MakeMoldPanels();
            redraw = true;
        }
    }
    return redraw;
}

void CUDTapeLayout::DrawGLSailView(CSailMold* m, double lineWidth)
{
    // The return value is not needed here, because the groups are drawn in either case. The call
    // has to come first so that the paths are current.
    UpdateForRender();
    CUDTapeMachine* machine = GetMachine();
    if (!machine)
        return;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    // Ambient and diffuse now follow the current GL colour, so only shininess, specular and
    // emission are set by hand. These states are not restored at the end of the method.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(static_cast<GLfloat>(lineWidth));
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 70.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    for (CUDTapeGroup* g : groups)
        if (g->GetShow())
            g->DrawFiberStringsSailSurfaceGL(m, machine);
}

void CUDTapeLayout::measure_density(CFiberDensityMeasure* d, CUDTapeMachine* machine)
{
    // The reset must come before the sum and FinaliseMeasure after it, or an earlier result would
    // be counted again. Hidden groups add nothing, so showing or hiding a group calls for a new
    // measurement.
    d->ResetMeasure(0);
    for (CUDTapeGroup* g : groups)
        if (g->GetShow())
            d->AddDensity(g->DensityIntersect(d->GetP1(), d->GetP2(), mold, machine));
    d->FinaliseMeasure();
}

void CUDTapeLayout::UpdateMeasures()
{
    if (CUDTapeMachine* machine = GetMachine())
        RemeasureDensity([this, machine](CFiberDensityMeasure& d) { measure_density(&d, machine); });
    // Set even when there is no machine, since whatever led to this call may have changed the tape
    // used.
    materialsDirty = true;
}

void CUDTapeLayout::UpdateMaterials()
{
    if (!mold)
        return;
    mold->UpdateTapeMaterials(this);
    materialsDirty = false;
}

// Rebuilds both tables from scratch: one sum per material, then for each group a total row
// followed by one row per material. A group 1 with entries of materials 5, 3 and 5 gives its
// total, a row for 3 and a row for 5 holding two entries.
void CUDTapeLayout::UpdateMaterials(const std::vector<CUDMaterialEntry>& entries)
{
    materialUsage.clear();
    groupMaterials.clear();
    for (const CUDMaterialEntry& e : entries) {
        // The first entry of a material is copied whole, with its name; later ones are added to
        // it.
        auto found = materialUsage.find(e.materialId);
        if (found == materialUsage.end())
            materialUsage.emplace(e.materialId, e);
        else
            found->second.Add(e);
    }
    LibraryTemplate<FiberMaterial>& tapes = GetGlobalSettings()->GetTapeMaterialLib();
    for (size_t k = 0; k < groups.size(); ++k) {
        // Entries number the groups from 1, while groupIndex counts from 0.
        const int number = static_cast<int>(k) + 1;
        CUDMaterialEntry total;
        total.name = groups[k]->GetName();
        std::set<int> ids;
        for (const CUDMaterialEntry& e : entries) {
            if (e.groupNumber != number)
                continue;
            total.Add(e);
            ids.insert(e.materialId);
        }
        // Number, index and material id are written after the summing, so they hold whatever Add
        // does to these fields.
        total.groupNumber = number;
        total.groupIndex = static_cast<int>(k);
        total.materialId = 0;
        groupMaterials.push_back(total);
        for (int id : ids) {
            const FiberMaterial* material = tapes.Find(id);
            // A material missing from the library gets no row of its own, but its amounts are
            // already in the group's total.
            if (!material)
                continue;
            CUDMaterialEntry row;
            row.name = material->GetName();
            for (const CUDMaterialEntry& e : entries)
                if (e.groupNumber == number && e.materialId == id)
                    row.Add(e);
            row.groupNumber = number;
            row.groupIndex = static_cast<int>(k);
            row.materialId = 0;
            groupMaterials.push_back(row);
        }
    }
}

CUDMaterialEntry CUDTapeLayout::GetMaterialEntry(int i) const
{
    if (i < 0 || i >= GetNumMaterials())
        return CUDMaterialEntry();
    // The map has no random access, so the iterator walks i steps; the range check above keeps it
    // short of the end.
    auto it = materialUsage.begin();
    std::advance(it, i);
    return it->second;
}

CUDMaterialEntry CUDTapeLayout::GetMaterialEntryByGroup(int i) const
{
    if (i < 0 || i >= GetNumGroupMaterialEntries())
        return CUDMaterialEntry();
    return groupMaterials[static_cast<size_t>(i)];
}

// Each neighbouring pair in the list is joined, second edge of the first to first edge of the
// next: {0, 1, 2} links 0 to 1 and 1 to 2. Edges already linked are left alone.
void CUDTapeLayout::LinkGroupIndices(const std::vector<int>& list)
{
    for (size_t k = 1; k < list.size(); ++k) {
        CUDTapeGroup* a = GetGroup(list[k - 1]);
        CUDTapeGroup* b = GetGroup(list[k]);
        if (!a || !b)
            continue;
        // A link id is given once and then kept, even if the pair turns out not to be linkable.
        // Ids count up from nextLinkId because 0 stands for none.
        for (CUDTapeGroup* g : {a, b})
            if (g->GetGroupLinkID() == 0)
                g->SetGroupLinkID(nextLinkId++);
        if (a->GetLinkIDEdge2() == 0 && b->GetLinkIDEdge1() == 0 && a->GetStyle() == UDTAPE_FIBER &&
            b->GetStyle() == UDTAPE_FIBER) {
            a->SetLinkIDEdge2(b->GetGroupLinkID());
            b->SetLinkIDEdge1(a->GetGroupLinkID());
        }
    }
}

void CUDTapeLayout::UnLinkGroupIndices(const std::vector<int>& list)
{
    for (int i : list) {
        if (CUDTapeGroup* g = GetGroup(i)) {
            g->SetLinkIDEdge1(0);
            g->SetLinkIDEdge2(0);
        }
    }
}

// Returns -1 for an id that no group carries. Zero is turned away first, as groups that were never
// linked carry it.
int CUDTapeLayout::GetGroupIndexFromLinkID(int id) const
{
    if (id <= 0)
        return -1;
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i]->GetGroupLinkID() != 0 && groups[i]->GetGroupLinkID() == id)
            return static_cast<int>(i);
    return -1;
}

// Stores deep copies, so later edits or deletions of live groups leave the saved state intact.
void CUDTapeLayout::SetUndoPoint() { undoStack.push_back(CopyGroups(groups)); }

// Discards the newest undo point without restoring it.
void CUDTapeLayout::PopUndoPoint()
{
    if (undoStack.empty())
        return;
    DeleteGroups(undoStack.back());
    undoStack.pop_back();
}

// Replaces all live groups, so pointers to them held elsewhere become invalid. The popped state is
// gone afterwards; there is no redo.
void CUDTapeLayout::Undo()
{
    if (undoStack.empty())
        return;
    std::vector<CUDTapeGroup*> saved = std::move(undoStack.back());
    undoStack.pop_back();
    DeleteGroups(groups);
    groups = CopyGroups(saved);
    DeleteGroups(saved);
    UpdateMeasures();
}

void CUDTapeLayout::ClearUndoData()
{
    for (std::vector<CUDTapeGroup*>& saved : undoStack)
        DeleteGroups(saved);
    undoStack.clear();
}

CString CUDTapeLayout::GetPrintInfo() const
{
    const CUDTapeMachine* machine = GetMachine();
    const int tows = machine ? machine->GetNumTows() : 0;
    std::string out = "Tape Groups\n==================================\n";
    out += "Name \tStyle \tNum Paths \tOuter Tows\n\n";
    for (const CUDTapeGroup* g : groups) {
        out += static_cast<const char*>(g->GetName());
        out += "\t";
        out += static_cast<const char*>(CUDTapeGroup::ToStr(g->GetStyle()));
        out += "\t" + std::to_string(g->GetPaths().size());
        switch (g->GetConfig().GetMode()) {
        case CUDTapeConfig::TOWS_ALL:
            out += "\tAll";
            break;
        case CUDTapeConfig::TOWS_OUTER_1:
            out += "\tOuter 1";
            break;
        case CUDTapeConfig::TOWS_OUTER_2:
            out += "\tOuter 2";
            break;
        case CUDTapeConfig::TOWS_INNER:
            out += "\tInner";
            break;
        default: {
            // One digit per tow of the machine: four tows with flags 0 and 3 set print as 1001.
            // Without a machine the digits are left out.
            std::string set;
            for (int t = 0; t < tows; ++t)
                set += g->GetConfig().GetTowFlag(t) ? '1' : '0';
            out += "\tCustom - " + set;
            break;
        }
        }
        out += "\n";
    }
    out += "\n";
    return CString(out.c_str());
}

CString CUDTapeLayout::GetPrintInfoMaterials()
{
    // Must precede the material update, because it sets materialsDirty again. Without a mold the
    // flag stays set and the tables print as last collected.
    UpdateMeasures();
    if (mold) {
        mold->UpdateTapeMaterials(this);
        materialsDirty = false;
    }
    GlobalSettings& settings = *GetGlobalSettings();
    CString columns;
    columns.Format("Name \tLength (%s) \tWeight (Kg)\n\n", static_cast<const char*>(settings.GetUiUnitStr()));
    CString out = "\n";
    out += "\nMaterial Usage\n==================================\n";
    out += columns;
    for (const auto& [id, e] : materialUsage)
        out += Row(e.name, settings.ToUiUnits(e.length), e.weight);
    out += "\nGroups\n==================================\n";
    out += columns;
    for (const CUDMaterialEntry& e : groupMaterials)
        if (e.materialId == 0)
            out += Row(e.name, settings.ToUiUnits(e.length), e.weight);
    return out;
}
