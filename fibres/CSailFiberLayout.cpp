// The fibre layout: its groups and their links, undo, moving to a changed mold, the
// measures and material usage, and its archive.
#include "fibres/CSailFiberLayout.h"
#include "geometry/ModelRounding.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CFiberMachine.h"
#include "molds/CSailMold.h"
#include "molds/CVSSailMold.h"
#include "platform/Archive.h"
#include "platform/ObjectList.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryResolve.h"
#include "settings/LibraryTemplate.h"
#include "settings/MaterialLib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// The versionable flag lets records of older schemas through to Serialize, which decides by the
// schema number what to read. A new field needs a higher number here and its own test there.
IMPLEMENT_SERIAL(CSailFiberLayout, CSailLayout, VERSIONABLE_SCHEMA | 7)

namespace {
// The schema a record of another class is read by: the group list alone.
constexpr UINT kForeignRecordSchema = 2;

// Deletes the groups and empties the list, so that no dangling pointers stay behind in it.
void DeleteAll(std::vector<CSailFiberBundle*>& list)
{
    for (CSailFiberBundle* b : list)
        delete b;
    list.clear();
}
} // namespace

// The undo sets hold copies of their own, never the groups in the live list, so each list is freed
// separately.
CSailFiberLayout::~CSailFiberLayout()
{
    DeleteAll(bundles);
    FreeDpiMap();
    ClearUndoData();
}

void CSailFiberLayout::FreeDpiMap()
{
    // The pointers are cleared after the delete, which makes a second call harmless.
    delete[] dpiValues;
    delete[] dpiGrid;
    dpiValues = nullptr;
    dpiGrid = nullptr;
}

// ---- groups ------------------------------------------------------------------------

void CSailFiberLayout::AfterListChange()
{
    // Measures and material totals are derived from the group list and would go on describing the
    // old one without this.
    UpdateMeasures();
    SetViewDirty(true);
}

// Creates a group on the layout's mold and adds it as the last one. The others lose their
// selection first, because GetSelectedFiber returns the first selected group it meets. The
// returned pointer stays owned by the layout.
CSailFiberBundle* CSailFiberLayout::AddNewBundle(CSailFiberBundle::fiber_endpoint_t src,
                                                 CSailFiberBundle::fiber_endpoint_t dst, int a, int b, int numPaths,
                                                 int numFibers, bool flag)
{
    for (CSailFiberBundle* other : bundles)
        other->SetSelected(false);
    auto* bundle = new CSailFiberBundle(src, dst, a, b, mold, flag);
    bundle->SetNumFibers(numFibers);
    bundle->SetNumPaths(numPaths);
    bundles.push_back(bundle);
    AfterListChange();
    return bundle;
}

// Takes over ownership of the given group, which must not be in the list already, or it would be
// deleted twice. Its mold is left as it came.
CSailFiberBundle* CSailFiberLayout::AddNewBundle(CSailFiberBundle* bundle)
{
    for (CSailFiberBundle* other : bundles)
        other->SetSelected(false);
    bundles.push_back(bundle);
    AfterListChange();
    return bundle;
}

// Links are kept as list indices, so every remaining group has to hear of a removal. d is the
// index the deleted group had before it was erased.
void CSailFiberLayout::UnlinkDeleted(int d)
{
    for (CSailFiberBundle* b : bundles)
        b->UpdateLinksDeleted(d);
}

// An index out of range is ignored. The order matters: the group leaves the list, the others
// correct their link indices, and only then can the links be joined again by index and the
// measures be taken.
void CSailFiberLayout::DeleteBundle(int i)
{
    if (i < 0 || i >= GetNumFibers())
        return;
    delete bundles[static_cast<size_t>(i)];
    bundles.erase(bundles.begin() + i);
    UnlinkDeleted(i);
    rebuild_links();
    AfterListChange();
}

void CSailFiberLayout::DeleteAllShown()
{
    // From the back, so that each deleted index is still the one its links hold.
    for (int i = GetNumFibers() - 1; i >= 0; --i) {
        if (!bundles[static_cast<size_t>(i)]->Show())
            continue;
        delete bundles[static_cast<size_t>(i)];
        bundles.erase(bundles.begin() + i);
        UnlinkDeleted(i);
    }
    // Done once after the last deletion, when the indices are final.
    rebuild_links();
    AfterListChange();
}

// Returns null for an index out of range, which RemoveLink and CheckEdgepointLinksConsistency rely
// on.
CSailFiberBundle* CSailFiberLayout::GetFiberAt(int i) const
{
    return i >= 0 && i < GetNumFibers() ? bundles[static_cast<size_t>(i)] : nullptr;
}

CSailFiberBundle* CSailFiberLayout::GetSelectedFiber() const
{
    for (CSailFiberBundle* b : bundles)
        if (b->GetSelected())
            return b;
    return nullptr;
}

// Selects group i and no other; an index that matches no group, such as -1, clears the selection.
void CSailFiberLayout::SetSelected(int i)
{
    for (size_t j = 0; j < bundles.size(); ++j) {
        bundles[j]->SetSelected(static_cast<int>(j) == i);
        bundles[j]->SetEditingViewDirtyMainPath();
    }
}

void CSailFiberLayout::SetDirty()
{
    for (CSailFiberBundle* b : bundles)
        b->SetDirty(true);
}

// Marking the view stale also marks the dpi map stale, but clearing the view flag leaves the map's
// own flag alone, since a redraw does not bring the map up to date.
void CSailFiberLayout::SetViewDirty(bool v)
{
    viewDirty = v;
    if (v)
        dpiDirty = true;
}

// Reports whether the layout or one of its groups needs a redraw and clears the flags. The loop
// must not stop at the first hit, or later groups would keep theirs and cause another redraw.
bool CSailFiberLayout::CheckViewDirtyAndReset()
{
    bool any = viewDirty;
    for (CSailFiberBundle* b : bundles) {
        any = any || b->GetViewDirty();
        b->SetViewDirty(false);
    }
    viewDirty = false;
    return any;
}

void CSailFiberLayout::FlipX()
{
    for (CSailFiberBundle* b : bundles)
        b->FlipX();
}

// Changes only shown groups and keeps at least three paths: 12 paths times 0.2 is 2.4, rounds to 2
// and is raised to 3. Because of the rounding, the inverse factor need not restore the old count:
// 5 halved gives 3, and doubled again 6.
void CSailFiberLayout::ApplyPathMultiplier(double f)
{
    for (CSailFiberBundle* b : bundles)
        if (b->Show())
            b->SetNumPaths(std::max(3, modelunits::roundHalfUp(b->GetNumPaths() * f)));
}

double CSailFiberLayout::GetTotalLength() const
{
    double total = 0.0;
    for (CSailFiberBundle* b : bundles)
        total += b->GetLength();
    return total;
}

double CSailFiberLayout::GetTotalWeight() const
{
    double total = 0.0;
    for (CSailFiberBundle* b : bundles)
        total += b->GetPhysicalWeight();
    return total;
}

double CSailFiberLayout::GetTotalWeightGlue() const
{
    double total = 0.0;
    for (CSailFiberBundle* b : bundles)
        total += b->GetPhysicalWeightGlue();
    return total;
}

// For a surface mold with a sail the area comes from the sail's own measure; other molds, and a
// surface mold without a sail, compute it themselves. Without a mold it is 0.
double CSailFiberLayout::GetMoldSurfaceArea() const
{
    if (!mold)
        return 0.0;
    if (mold->GetMoldType() == CSailMold::mold_surface) {
        if (auto* surface = dynamic_cast<CVSSailMold*>(mold); surface && surface->GetSail())
            return surface->GetSail()->GetMeasure().ComputeSurfaceArea();
    }
    return mold->ComputeArea();
}

// ---- links -------------------------------------------------------------------------

void CSailFiberLayout::CreateLinks(const int* list, int n)
{
    // Links neighbours in the list pairwise, so n groups give up to n - 1 links: 1, 4, 6 links 1
    // with 4 and 4 with 6. The list must be ascending, because the groups are passed through once:
    // for 4, 1 the second entry is already behind and nothing is linked.
    if (!list || n < 2)
        return;
    int k = 0;
    int links = 0;
    CSailFiberBundle* left = nullptr;
    for (int i = 0; i < GetNumFibers() && links < n - 1; ++i) {
        if (i != list[k])
            continue;
        CSailFiberBundle* b = bundles[static_cast<size_t>(i)];
        if (left) {
            left->LinkWith(b, list[k - 1], i, true);
            // Both partners are marked for a rebuild, as a link affects the outlines on either
            // side of it.
            left->SetDirty(true);
            b->SetDirty(true);
            left->CheckEdgepointLinksConsistency(b, true);
            ++links;
        }
        left = b;
        ++k;
        if (k >= n)
            break;
    }
}

void CSailFiberLayout::RemoveLink(int i)
{
    if (CSailFiberBundle* b = GetFiberAt(i))
        b->RemoveLinks();
}

// Joins the groups again from their stored indices, needed whenever the group objects or their
// positions change: after a deletion, an undo or a read.
void CSailFiberLayout::rebuild_links()
{
    const int n = GetNumFibers();
    for (int i = 0; i < n; ++i) {
        CSailFiberBundle* b = bundles[static_cast<size_t>(i)];
        int index[2];
        b->GetLinkIndex(index);
        const int r = index[1];
        // index[1] is the right-hand neighbour. A group without a valid one, or with the same
        // entry on both sides, is left out.
        if (r == index[0] || r < 0 || r >= n)
            continue;
        CSailFiberBundle* partner = bundles[static_cast<size_t>(r)];
        int theirs[2];
        partner->GetLinkIndex(theirs);
        // Only mutual links count: if group 2 names 5 on its right, group 5 must name 2 on its
        // left.
        if (theirs[0] != i)
            continue;
        b->LinkWith(partner, i, r, true);
    }
}

// Marks all groups reachable from i, by recursion to the left and by the loop to the right. In a
// chain 0-1-2 started at 1, the recursion marks 0 and returns since 1 is visited, then the loop
// goes on to 2. The visited marks also end the walk in a closed ring. Both vectors need one entry
// per group.
void CSailFiberLayout::SearchLinks(int i, std::vector<bool>& visited, std::vector<bool>& found) const
{
    const int n = GetNumFibers();
    while (i >= 0 && i < n) {
        visited[static_cast<size_t>(i)] = true;
        found[static_cast<size_t>(i)] = true;
        int links[2];
        bundles[static_cast<size_t>(i)]->GetLinks(links);
        if (links[0] >= 0 && links[0] < n && !visited[static_cast<size_t>(links[0])])
            SearchLinks(links[0], visited, found);
        if (links[1] < 0 || links[1] >= n || visited[static_cast<size_t>(links[1])])
            return;
        i = links[1];
    }
}

// Brings every other group of the chain into line with group i, including those linked only
// through further groups.
void CSailFiberLayout::CheckEdgepointLinksConsistency(int i)
{
    CSailFiberBundle* source = GetFiberAt(i);
    if (!source)
        return;
    std::vector<bool> visited(bundles.size(), false), found(bundles.size(), false);
    SearchLinks(i, visited, found);
    for (size_t j = 0; j < bundles.size(); ++j)
        if (found[j] && static_cast<int>(j) != i)
            bundles[j]->CheckEdgepointLinksConsistency(source, false);
}

// ---- mold and measures -------------------------------------------------------------

void CSailFiberLayout::SetMold(CSailMold* m)
{
    // The layout's own mold is set first and then handed on, so that the layout and its groups
    // refer to the same one.
    CSailLayout::SetMold(m);
    for (CSailFiberBundle* b : bundles)
        b->SetMold(m);
}

// Takes each density measure anew: reset, then all groups, shown or not, then the closing step.
// The material usage follows, so one call brings both up to date.
void CSailFiberLayout::UpdateMeasures()
{
    RemeasureDensity([this](CFiberDensityMeasure& d) {
        d.ResetMeasure(system);
        for (CSailFiberBundle* b : bundles)
            d.AddBundle(b);
        d.FinaliseMeasure();
    });
    build_material_usage();
}

void CSailFiberLayout::ScaleImportedFibers(FiberKeyPoints& saved)
{
    // The current key points are completed from the saved ones before the first group is scaled,
    // because every group is moved by the same pair of sets.
    FiberKeyPoints current(mold);
    current.AddDummyDetailPoints(mold, saved);
    for (CSailFiberBundle* b : bundles)
        b->ScaleImportedFibers(saved, current);
}

// Moves the groups from the mold they were saved with to the present one. Without saved key
// points, as after reading a record below schema 7, there is nothing to compare and nothing is
// moved.
void CSailFiberLayout::ScaleToSavedMold()
{
    if (savedKeyPoints.IsEmpty())
        return;
    ScaleImportedFibers(savedKeyPoints);
    // The present mold becomes the new reference, so that a second call does not apply the same
    // change again.
    savedKeyPoints.Init(mold);
    SetMold(mold);
}

// ---- undo --------------------------------------------------------------------------

void CSailFiberLayout::SetUndoPoint()
{
    // Stores full copies of the groups, so later edits of the live ones do not reach the undo set.
    std::vector<CSailFiberBundle*> copies;
    copies.reserve(bundles.size());
    for (CSailFiberBundle* b : bundles)
        copies.push_back(new CSailFiberBundle(*b));
    undoList.push_back(std::move(copies));
}

// Puts back the newest undo set and uses it up. The live groups are deleted, so pointers to them
// held elsewhere become invalid.
void CSailFiberLayout::Undo()
{
    if (undoList.empty())
        return;
    std::vector<CSailFiberBundle*> restored = std::move(undoList.back());
    undoList.pop_back();
    DeleteAll(bundles);
    bundles = std::move(restored);
    // The restored copies are different objects from those that were linked, so their links are
    // set up again from the indices.
    rebuild_links();
}

void CSailFiberLayout::ClearUndoData()
{
    for (std::vector<CSailFiberBundle*>& saved : undoList)
        DeleteAll(saved);
    undoList.clear();
}

// ---- materials ---------------------------------------------------------------------

void CSailFiberLayout::build_material_usage()
{
    // Builds two tables: the length of each material over all groups, and rows for each group. A
    // group gets one total row without a material name, then one row per material found in the
    // library: two known materials give three rows.
    materialUsage.clear();
    groupMaterials.clear();
    LibraryTemplate<FiberMaterial>& library = GetGlobalSettings()->GetFiberMaterialLib();
    for (size_t k = 0; k < bundles.size(); ++k) {
        CSailFiberBundle* b = bundles[k];
        int* ids = nullptr;
        double *lengths = nullptr, *weights = nullptr, *glueWeights = nullptr;
        int n = 0;
        b->GetMaterialLengths(&ids, &lengths, &weights, &glueWeights, n);
        // The arrays come back as raw pointers that must be freed here; they are wrapped at once,
        // so that they are released even if a later step throws.
        const std::unique_ptr<int[]> ownIds(ids);
        const std::unique_ptr<double[]> ownLengths(lengths), ownWeights(weights), ownGlue(glueWeights);
        FiberGroupMaterialEntry total;
        total.groupName = b->GetName();
        total.groupLength = b->GetLength();
        total.groupIndex = static_cast<int>(k);
        for (int m = 0; m < n; ++m) {
            // A new id starts at zero, so a material used by several groups is summed into one
            // entry.
            materialUsage[ids[m]] += lengths[m];
            total.materialLength += lengths[m];
            total.weight += weights[m];
            total.glueWeight += glueWeights[m];
        }
        groupMaterials.push_back(total);
        for (int m = 0; m < n; ++m) {
            const FiberMaterial* material = library.Find(ids[m]);
            // A material missing from the library gets no row of its own, but its length and
            // weights are already in the total row.
            if (!material)
                continue;
            FiberGroupMaterialEntry row = total;
            row.materialName = material->GetName();
            row.materialLength = lengths[m];
            row.weight = weights[m];
            row.glueWeight = glueWeights[m];
            groupMaterials.push_back(row);
        }
    }
}

// i is a position in the usage table, not a material id, and holds only until the table is built
// again. On failure id and length are left untouched.
bool CSailFiberLayout::UsageAt(int i, int& id, double& length)
{
    if (i < 0 || i >= static_cast<int>(materialUsage.size()))
        return false;
    auto it = std::next(materialUsage.begin(), i);
    id = it->first;
    length = it->second;
    return true;
}

// Builds the table if it is empty. The getters by position do not, so this count should be asked
// for first.
int CSailFiberLayout::GetNumMaterials()
{
    if (materialUsage.empty())
        build_material_usage();
    return static_cast<int>(materialUsage.size());
}

double CSailFiberLayout::GetMaterialLength(int i)
{
    int id = 0;
    double length = 0.0;
    return UsageAt(i, id, length) ? length : 0.0;
}

// An empty name means either a position out of range or a material that the library does not hold.
CString CSailFiberLayout::GetMaterial(int i)
{
    int id = 0;
    double length = 0.0;
    if (!UsageAt(i, id, length))
        return CString();
    const FiberMaterial* material = GetGlobalSettings()->GetFiberMaterialLib().Find(id);
    return material ? material->GetName() : CString();
}

double CSailFiberLayout::GetMaterialWeight(int i, bool withGlue)
{
    int id = 0;
    double length = 0.0;
    if (!UsageAt(i, id, length))
        return 0.0;
    const FiberMaterial* material = GetGlobalSettings()->GetFiberMaterialLib().Find(id);
    if (!material)
        return 0.0;
    // Denier is grams per 9000 metres, so dividing by 9e6 gives kilograms per metre; the length is
    // brought to metres by 1e5. A denier of 9000 over a length of 1e8 gives 0.001 * 1000 = 1 kg.
    const double weight = material->GetDenier() / 9e6 * length / 1e5;
    return withGlue ? weight * material->GetGlueFraction() : weight;
}

void CSailFiberLayout::GetMaterialIDSet(std::set<int>& ids) const
{
    for (CSailFiberBundle* b : bundles)
        b->GetMaterialIDSet(ids);
}

// ---- archive -----------------------------------------------------------------------

int CSailFiberLayout::Serialize(CArchive& ar, bool storePaths, bool storeMachinePaths)
{
    // Stores or reads the layout, depending on the archive. Both halves must keep the same order
    // of fields. Storing writes the newest form and returns -1; reading returns the schema that
    // was applied.
    GlobalSettings& settings = *GetGlobalSettings();
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CSailFiberLayout));
        ar << static_cast<int>(bundles.size());
        for (CSailFiberBundle* b : bundles)
            b->Serialize(ar, storePaths, storeMachinePaths);
        ar << system;
        if (system != 0) {
            // The machine itself is stored beside its id, so that a reader whose library lacks it
            // can still use the layout. The leading byte tells whether a machine follows.
            CFiberMachine* machine = settings.GetFiberMachineLib().Find(system);
            ar << static_cast<BYTE>(machine ? 1 : 0);
            if (machine)
                machine->Serialize(ar);
        }
        ar << static_cast<int>(densityMeasures.size());
        for (CFiberDensityMeasure* d : densityMeasures)
            d->Serialize(ar);
        ar << static_cast<int>(distanceMeasures.size());
        for (CFiberDistMeasure* d : distanceMeasures)
            d->Serialize(ar);
        scrim.Serialize(ar);
        film.Serialize(ar);
        glue.Serialize(ar);
        // The key points are taken at the moment of saving, so they describe the mold these groups
        // were laid on.
        savedKeyPoints.Init(mold);
        savedKeyPoints.Serialize(ar);
        return -1;
    }

    // An unreadable record leaves nothing sound to read after it: it is raised.
    UINT recordSchema = 0;
    const CRuntimeClass* recorded = ar.ReadClass(nullptr, &recordSchema);
    const bool ownRecord = recorded && std::strcmp(recorded->m_lpszClassName, "CSailFiberLayout") == 0;
    // A record of an unrelated class is read as schema 2, whatever number it carries, which
    // switches off all the later blocks.
    const UINT schema =
        recorded && recorded->IsDerivedFrom(RUNTIME_CLASS(CSailFiberLayout)) ? recordSchema : kForeignRecordSchema;

    const int count = platform::ReadStoredCount(ar, objectlist::kMinRecordBytes);
    for (int i = 0; i < count; ++i) {
        // The group is held by a smart pointer until it is read completely, so a failing read
        // frees it; groups already in the list belong to the layout.
        auto bundle = std::make_unique<CSailFiberBundle>();
        bundle->SetMold(mold);
        bundle->Serialize(ar, false, false);
        bundles.push_back(bundle.release());
    }
    // A foreign record also has schema 2 but holds no machine id, so the class name decides
    // whether one is read.
    if (schema >= 2 && ownRecord)
        ar >> system;
    // The presence byte was written only for an id other than zero, so the same test has to guard
    // the reading.
    if (schema >= 3 && system != 0) {
        BYTE present = 0;
        ar >> present;
        if (present == 1) {
            auto machine = std::make_unique<CFiberMachine>();
            // The stored machine is read even if the library knows the id, since the archive must
            // move past it. The library's own entry is then kept and the stored copy dropped.
            machine->Serialize(ar);
            LibraryTemplate<CFiberMachine>& library = settings.GetFiberMachineLib();
            if (!library.Find(system))
                libraryresolve::JoinForTheRead(ar, library, std::move(machine));
        }
    }
    // Each block is read from the schema that brought it in. A record of schema 5 therefore gives
    // groups, machine and measures, but no scrim, film, glue or key points.
    if (schema >= 4) {
        const int densities = platform::ReadStoredCount(ar, objectlist::kMinRecordBytes);
        for (int i = 0; i < densities; ++i) {
            auto d = std::make_unique<CFiberDensityMeasure>();
            d->Serialize(ar);
            d->SetMold(mold);
            densityMeasures.push_back(d.release());
        }
        const int distances = platform::ReadStoredCount(ar, objectlist::kMinRecordBytes);
        for (int i = 0; i < distances; ++i) {
            auto d = std::make_unique<CFiberDistMeasure>();
            d->Serialize(ar);
            d->SetMold(mold);
            distanceMeasures.push_back(d.release());
        }
    }
    if (schema >= 6) {
        scrim.Serialize(ar);
        film.Serialize(ar);
        glue.Serialize(ar);
        // The checks against the libraries come after all three records are read, as these lie one
        // behind the other in the archive.
        settings.GetScrimMatLib().CheckSavedMaterial(ar, scrim);
        settings.GetFilmMatLib().CheckSavedMaterial(ar, film);
        settings.GetGlueMatLib().CheckSavedMaterial(ar, glue);
    }
    if (schema >= 7)
        savedKeyPoints.Serialize(ar);
    // Links can point to groups further down the list, so they are joined only when all groups are
    // there.
    rebuild_links();
    return static_cast<int>(schema);
}
