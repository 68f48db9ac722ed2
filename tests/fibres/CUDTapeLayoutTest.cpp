// UD-tape layouts: group order, links, paths and layup angles, undo, material usage,
// the printed tables and the archive of every schema.
#include "fibres/CUDTapeLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CFiberDensityMeasureDefined.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/fiberSelectPoint.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"
#include "support/LittleEndianBytes.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace udtape_layout_test {

using testsupport::LittleEndianBytes;
using testsupport::TestMold;

// Each test starts from an empty machine library and gets the user's back after.
class UDTapeLayoutTest : public ::testing::Test {
protected:
    // The swap puts the user's machines into the empty "saved" and leaves the global library
    // empty, so ids and counts in a test don't depend on what the user has installed.
    UDTapeLayoutTest() : mold(400000, 900000, 100000) { Machines().swap(saved); }
    // A second swap undoes the first. It sits in the destructor so that it also runs when an
    // ASSERT ends a test early; the test's machines then go away with "saved".
    ~UDTapeLayoutTest() override { Machines().swap(saved); }

    // Returned by reference, because a layout looks its machine up in this global library and a
    // copy would go unnoticed.
    static LibraryTemplate<CUDTapeMachine>& Machines() { return GetGlobalSettings()->GetUDTapeMachinesLib(); }

    // A machine in the library; its id.
    int AddMachine(const char* name)
    {
        // The library takes the pointer, and the id is read after Add so that it is the one under
        // which the library holds the machine.
        auto* m = new CUDTapeMachine(name);
        Machines().Add(m);
        return m->GetId();
    }

    // A parallel group from the source with n paths, placed on the mold and added last.
    CUDTapeGroup* AddParallel(CUDTapeLayout& layout, UDTapeGroupSource source, int n)
    {
        // The returned pointer is borrowed: the layout holds the group from AddGroup on, and
        // callers use it just to look at or change the group while the layout lives.
        auto* g = new CUDTapeGroup;
        // No machine is passed, so a group can be set up before the layout has one. Its paths stay
        // empty until an update that has both mold and machine.
        g->InitGroup(&mold, UDTAPE_PARALLEL, source, UDTAPE_DEST_TACK, 0, false, nullptr);
        g->SetNumPaths(n);
        layout.AddGroup(g);
        return g;
    }

    // A machine in the library laying a new library tape material, which has a denier,
    // on every tow; its id. The test erases the material.
    int AddTapeMachine(const char* name, FiberMaterial*& tape)
    {
        // The fixture restores the machine library but not the tape materials, which is why the
        // new material is handed back through the reference and the test must erase it.
        tape = new FiberMaterial(name, 1.0e11, 4.0e9, 0.3, 0.25, 0.0002);
        GetGlobalSettings()->GetTapeMaterialLib().Add(tape);
        const int id = AddMachine(name);
        // A new machine has material 0 on its tows, so a tow skipped here would lay no known tape
        // and add nothing to the densities that the tests compare.
        for (int i = 0; i < Machines().Find(id)->GetNumTows(); ++i)
            Machines().Find(id)->SetMaterial(tape->GetId(), i);
        return id;
    }

    // Leaves out InitGroup, so the group has a name and a style but no mold, no points of its own
    // and 0 paths. That is enough for tests of order, links, tables and records.
    static CUDTapeGroup* Group(const char* name, UDTapeGroupStyle style)
    {
        auto* g = new CUDTapeGroup;
        g->SetName(name);
        g->SetStyle(style);
        return g;
    }

    // Turns the group order into one value, so that a single comparison checks names, order and
    // count together.
    std::vector<std::string> Names(const CUDTapeLayout& layout) const
    {
        std::vector<std::string> out;
        for (const CUDTapeGroup* g : layout.GetGroups())
            out.emplace_back(static_cast<const char*>(g->GetName()));
        return out;
    }

    // The layouts are locals of the test bodies and keep a pointer to this mold. As a fixture
    // member it outlives them.
    TestMold mold;
    // Must be empty when the constructor swaps it in. During a test it holds the user's machines.
    LibraryTemplate<CUDTapeMachine> saved;
};

// "First" means lowest id, not first added. An id is the sum of the name's bytes, so the name
// ending in B gets an id one higher than the name ending in A, and the machine added second is the
// one chosen.
TEST_F(UDTapeLayoutTest, NewLayoutsTakeTheLibrarysFirstMachine)
{
    // With an empty library there is nothing to choose and the id is 0, which also makes
    // GetMachine find nothing in the tests below that start without a machine.
    EXPECT_EQ(CUDTapeLayout().GetMachineID(), 0);
    const int a = AddMachine("Layout test head B");
    const int b = AddMachine("Layout test head A");
    CUDTapeLayout layout;
    EXPECT_EQ(layout.GetMachineID(), std::min(a, b));
    EXPECT_EQ(layout.GetType(), CSailLayout::tape_layout);
    // Both flags start set, so the first use collects the materials and draws the view without an
    // edit having to happen first.
    EXPECT_TRUE(layout.GetMaterialsDirty());
    EXPECT_TRUE(layout.GetMain3DViewDirty());
    EXPECT_EQ(layout.GetNextLinkID(), 1);
}

TEST_F(UDTapeLayoutTest, GroupsAreAddedRemovedAndReordered)
{
    CUDTapeLayout layout;
    for (const char* n : {"A", "B", "C"})
        layout.AddGroup(Group(n, UDTAPE_RADIAL));
    // Three refusals: a shift of 0, a shift that would push the last group past the end, and an
    // index beyond the three groups. None may disturb the order.
    EXPECT_FALSE(layout.ReorderGroup(0, 0));
    EXPECT_FALSE(layout.ReorderGroup(2, 1));
    EXPECT_FALSE(layout.ReorderGroup(3, -1));
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"A", "B", "C"}));
    // New groups start with dirty paths, so the flags are cleared first; otherwise the checks
    // after the move would pass without ReorderGroup marking anything.
    for (CUDTapeGroup* g : layout.GetGroups())
        g->SetPathsDirty(false);
    layout.SetMain3DViewDirty(false);
    // Index 1 shifted by -1 exchanges B and A, while C at index 2 stays where it was.
    EXPECT_TRUE(layout.ReorderGroup(1, -1));
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"B", "A", "C"}));
    // The two exchanged groups need their paths rebuilt. The untouched third keeps its clean flag,
    // which saves its rebuild.
    EXPECT_TRUE(layout.GetGroup(0)->GetPathsDirty() && layout.GetGroup(1)->GetPathsDirty());
    EXPECT_FALSE(layout.GetGroup(2)->GetPathsDirty());
    EXPECT_TRUE(layout.GetMain3DViewDirty());

    layout.SelectGroup(2);
    EXPECT_TRUE(layout.GetGroup(2)->GetSelected());
    EXPECT_FALSE(layout.GetGroup(0)->GetSelected());

    // The removed group is the caller's, undeleted.
    std::unique_ptr<CUDTapeGroup> removed(layout.RemoveGroup(0));
    // Guards the dereference on the next line; the unique_ptr then deletes the group, which the
    // layout no longer does.
    ASSERT_TRUE(removed);
    EXPECT_STREQ(removed->GetName(), "B");
    // Removal closed the gap: A and C now sit at 0 and 1. Index 2, which was C, therefore gives
    // null, as do -1 and the far too large 5.
    EXPECT_EQ(layout.RemoveGroup(5), nullptr);
    EXPECT_EQ(layout.GetGroup(2), nullptr);
    EXPECT_EQ(layout.GetGroup(-1), nullptr);
    layout.RemoveAllGroups();
    EXPECT_TRUE(layout.GetGroups().empty());
}

// Two numbers are involved: a group's own link id, drawn from the layout's counter, and the ids
// its two edges refer to. A link is stored on both sides, edge 2 of the earlier group and edge 1
// of the later one.
TEST_F(UDTapeLayoutTest, LinksJoinConsecutiveFiberGroupsOnce)
{
    CUDTapeLayout layout;
    for (const char* n : {"A", "B", "C"})
        layout.AddGroup(Group(n, UDTAPE_FIBER));
    // The order in the list counts, not the order in the layout. C comes first and gets id 1, A
    // gets id 2; C's edge 2 then names 2, A's edge 1 names 1, and the counter stands at 3.
    layout.LinkGroupIndices({2, 0});
    const CUDTapeGroup* a = layout.GetGroup(0);
    const CUDTapeGroup* c = layout.GetGroup(2);
    EXPECT_EQ(c->GetGroupLinkID(), 1);
    EXPECT_EQ(a->GetGroupLinkID(), 2);
    EXPECT_EQ(c->GetLinkIDEdge2(), 2);
    EXPECT_EQ(a->GetLinkIDEdge1(), 1);
    EXPECT_EQ(layout.GetNextLinkID(), 3);
    // Groups that already have an id keep it, so linking the same pair again uses up no ids and
    // the counter stays at 3.
    layout.LinkGroupIndices({2, 0});
    EXPECT_EQ(layout.GetNextLinkID(), 3);
    EXPECT_EQ(c->GetLinkIDEdge2(), 2);
    // Id 2 belongs to A at index 0. Id 0 means "not linked", so it must find no group even though
    // B has not been given an id yet; 9 was never handed out.
    EXPECT_EQ(layout.GetGroupIndexFromLinkID(2), 0);
    EXPECT_EQ(layout.GetGroupIndexFromLinkID(0), -1);
    EXPECT_EQ(layout.GetGroupIndexFromLinkID(9), -1);

    // Ids go to any pair in range; only two "Fiber" groups are linked; pairs out of
    // range are skipped.
    layout.AddGroup(Group("D", UDTAPE_RADIAL));
    // The pair (1, 3) gives B id 3 and D id 4, but D is radial, so B's edge 2 stays 0. The pair
    // (3, 7) is dropped because there is no group 7, and the counter ends at 5.
    layout.LinkGroupIndices({1, 3, 7});
    EXPECT_EQ(layout.GetGroup(1)->GetGroupLinkID(), 3);
    EXPECT_EQ(layout.GetGroup(3)->GetGroupLinkID(), 4);
    EXPECT_EQ(layout.GetGroup(1)->GetLinkIDEdge2(), 0);
    EXPECT_EQ(layout.GetNextLinkID(), 5);

    // Unlinking clears the edges of the listed group alone and passes over the index 9, which
    // names no group.
    layout.UnLinkGroupIndices({0, 9});
    EXPECT_EQ(a->GetLinkIDEdge1(), 0);
    EXPECT_EQ(c->GetLinkIDEdge2(), 2) << "the partner keeps its own link";
}

// Covers what one UpdatePaths call does to a mixed layout: it clears links to ids that no group
// has, lets a linked group take over its partner's edge, rebuilds paths and sets the layup angles
// from the groups' sources.
TEST_F(UDTapeLayoutTest, UpdatePathsDropsDanglingLinksFollowsLinksAndSetsLayupAngles)
{
    auto* machine = new CUDTapeMachine("Layout paths head");
    Machines().Add(machine);
    CUDTapeLayout layout;
    auto* radial = new CUDTapeGroup;
    radial->InitGroup(&mold, UDTAPE_RADIAL, UDTAPE_SRC_CLEW, UDTAPE_DEST_TACK, 0, false, machine);
    radial->SetNumPaths(3);
    auto* parallel = new CUDTapeGroup;
    parallel->InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_TACK, 0, false, machine);
    parallel->SetNumPaths(2);
    CUDTapeConfig angled;
    // An angle that differs from the expected 0, so the check below shows that the update
    // overwrites what the configuration held.
    angled.SetLayupAngle(30);
    parallel->SetConfig(angled);
    auto* first = new CUDTapeGroup;
    first->InitGroup(&mold, UDTAPE_FIBER, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, machine);
    auto* second = new CUDTapeGroup;
    second->InitGroup(&mold, UDTAPE_FIBER, UDTAPE_SRC_TACK, UDTAPE_DEST_HEAD, 0, false, machine);
    for (CUDTapeGroup* g : {radial, parallel, first, second})
        layout.AddGroup(g);
    // Indices 2 and 3 are "first" and "second". They get ids 1 and 2, and edge 1 of the second now
    // refers to the first.
    layout.LinkGroupIndices({2, 3});
    // The ids in use are 1 and 2, so 42 leads nowhere and the update must reset it to 0 while
    // leaving the valid link between the two groups alone.
    first->SetLinkIDEdge1(42); // names no group
    layout.UpdatePaths(&mold, machine);
    EXPECT_EQ(first->GetLinkIDEdge1(), 0);
    EXPECT_FALSE(first->GetPathsDirty());
    // The second follows the first at its edge 1.
    EXPECT_EQ(second->GetEdgeCurve(1).GetControlPoint(2), first->GetEdgeCurve(2).GetControlPoint(2));
    // The angle depends on style and source: 135 for this radial from the clew, 0 for paths
    // parallel to the foot, where the 30 set earlier is gone.
    EXPECT_EQ(radial->GetConfig().GetLayupAngle(), 135);
    EXPECT_EQ(parallel->GetConfig().GetLayupAngle(), 0);
    EXPECT_EQ(radial->GetPaths().size(), 3u);
    EXPECT_TRUE(layout.GetMain3DViewDirty());
}

// UpdateForRender reports whether there was something to bring up to date. Its answer depends on
// the machine first, then on the dirty paths, then on the strings still to be built.
TEST_F(UDTapeLayoutTest, RenderingNeedsTheMachine)
{
    CUDTapeLayout layout;
    layout.SetMold(&mold);
    CUDTapeGroup* g = AddParallel(layout, UDTAPE_SRC_FOOT_PARALLEL, 2);
    // The library is empty, so the layout has no machine. The call must return false and leave the
    // paths unbuilt instead of working with null.
    EXPECT_FALSE(layout.UpdateForRender());
    EXPECT_TRUE(g->GetPaths().empty());
    layout.SetMachineID(AddMachine("Layout render head"));
    EXPECT_TRUE(layout.UpdateForRender());
    EXPECT_EQ(g->GetPaths().size(), 2u);
    // Still true while the strings wait to be rebuilt; then nothing to do.
    EXPECT_TRUE(layout.UpdateForRender());
    // Building the strings is a separate step that takes the same mold and machine. Once it has
    // run nothing is pending, and the next call returns false.
    g->RebuildFiberStringsSailSurface3D(&mold, layout.GetMachine());
    EXPECT_FALSE(layout.UpdateForRender());
}

// A selected point carries a kind, the position of the item within that kind, and a handle number.
// Here kind 0 is a group, 1 a density measure and 2 a distance measure.
TEST_F(UDTapeLayoutTest, HandlesMoveMeasureEndsOnTheMoldOrGroupPoints)
{
    CUDTapeLayout layout;
    layout.SetMold(&mold);
    layout.AddDistanceMeasure();
    layout.AddDensityMeasure();
    auto* g = Group("G", UDTAPE_RADIAL);
    layout.AddGroup(g);
    // The cast lets the calls below give the kind as a plain number next to the item and handle.
    auto pick = [](int kind, int item, int handle) {
        fiberSelectPoint p;
        p.selType = static_cast<fiberSelType_t>(kind);
        p.ownerId = item;
        p.index = handle;
        return p;
    };
    // Handle 1 is the measure's second end. The 2D y becomes the 3D z, and the fractions are cut
    // towards zero: 1000.9 gives 1000 and -2000.9 gives -2000, not -2001.
    layout.UpdateLayout(pick(2, 0, 1), Point2d(1000.9, -2000.9), false);
    EXPECT_EQ(layout.GetDistanceMeasureAt(0)->GetP2(), Point3i(1000, 0, -2000));
    // Handle 0 is the first end, cut in the same way: 3000.5 gives 3000.
    layout.UpdateLayout(pick(1, 0, 0), Point2d(3000.5, 4000.5), false);
    EXPECT_EQ(layout.GetDensityMeasureAt(0)->GetP1(), Point3i(3000, 0, 4000));
    const Point3i before = layout.GetDensityMeasureAt(0)->GetP2();
    // A measure has handles 0 and 1, and there is one density measure. Handle 2 and item 3 must
    // both be ignored, so the second end stays as saved in "before".
    layout.UpdateLayout(pick(1, 0, 2), Point2d(1, 1), false);
    layout.UpdateLayout(pick(1, 3, 1), Point2d(1, 1), false);
    EXPECT_EQ(layout.GetDensityMeasureAt(0)->GetP2(), before);
    // Group handles count from 0 but edge points from 1, so handle 2 moves edge point 3. The point
    // is taken as given, without rounding.
    layout.UpdateLayout(pick(0, 0, 2), Point2d(77, 88), false);
    EXPECT_EQ(g->GetEdgePoint(3), Point2d(77, 88));
    // There is no group at position 1; the call has to return without touching anything.
    layout.UpdateLayout(pick(0, 1, 2), Point2d(1, 2), false);
}

TEST_F(UDTapeLayoutTest, UndoRestoresCopiesWithoutALimit)
{
    CUDTapeLayout layout;
    layout.AddGroup(Group("A", UDTAPE_RADIAL));
    // The undo point must hold copies. If it shared the group, the renaming on the next line would
    // show up in the restored layout.
    layout.SetUndoPoint();
    layout.GetGroup(0)->SetName("Changed");
    layout.AddGroup(Group("B", UDTAPE_RADIAL));
    // Sixty more points go on top of the first and are popped again. A stack that dropped its
    // oldest entries at some limit below 61 would have lost the first point, and the undo would
    // not bring back the single group A.
    for (int i = 0; i < 60; ++i)
        layout.SetUndoPoint();
    for (int i = 0; i < 60; ++i)
        layout.PopUndoPoint();
    ASSERT_TRUE(layout.IsUndoAvailable());
    // Undo uses up the point it restores, so none is left; the second Undo then finds nothing and
    // leaves the layout as it is.
    layout.Undo();
    EXPECT_FALSE(layout.IsUndoAvailable());
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"A"}));
    layout.Undo();
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"A"}));
    layout.SetUndoPoint();
    layout.ClearUndoData();
    EXPECT_FALSE(layout.IsUndoAvailable());
    // Popping with no points left must be accepted as well.
    layout.PopUndoPoint();
}

TEST_F(UDTapeLayoutTest, DensityMeasuresSumTheShownGroupsAndFollowUndo)
{
    CUDTapeLayout layout;
    layout.SetMold(&mold);
    layout.AddDensityMeasure();
    CFiberDensityMeasure* measure = layout.GetDensityMeasureAt(0);
    // The line runs up the mold at x 100000, from z 0 to z 900000, so it crosses the paths laid
    // parallel to the foot.
    measure->SetP1(Point3i(100000, 0, 0));
    measure->SetP2(Point3i(100000, 0, 900000));
    // Two identical groups, so that each contributes exactly half and hiding one has a known
    // result.
    for (int i = 0; i < 2; ++i)
        AddParallel(layout, UDTAPE_SRC_FOOT_PARALLEL, 5);
    // Without the machine the measures stay as they were.
    measure->AddDensity(7.0);
    layout.UpdateMeasures();
    EXPECT_EQ(measure->GetDensity(), 7.0);
    FiberMaterial* tape = nullptr;
    // Setting the machine measures at once, which is why the density is read without a call to
    // UpdateMeasures. A leftover 7.0 would pass the check for a positive value, but not the
    // halving further down.
    layout.SetMachineID(AddTapeMachine("Layout density tape", tape));
    const double both = measure->GetDensity();
    EXPECT_GT(both, 0.0);
    // Taken while both groups are shown, so that undoing brings the hidden one back.
    layout.SetUndoPoint();
    layout.GetGroup(1)->SetShow(false);
    layout.UpdateMeasures();
    // The densities are sums of doubles, so the comparison allows a small relative error instead
    // of asking for equality.
    EXPECT_NEAR(measure->GetDensity(), both / 2, 1e-9 * both);
    // Undo has to measure again by itself. The pointer fetched at the start is still used
    // afterwards, so undo must leave the measure objects in place and restore just the groups.
    layout.Undo();
    EXPECT_NEAR(measure->GetDensity(), both, 1e-9 * both);
    GetGlobalSettings()->GetTapeMaterialLib().erase(tape->GetId());
}

// The user's defined density measures set aside for the test's own.
struct TapeLayoutDefinedMeasuresScope {
    // Starts empty and holds the user's measures while the scope lives, just as the fixture does
    // with the machines.
    LibraryMap<CFiberDensityMeasureDefined> user;
    // Needed because the layout builds its defined measures from this global library; the user's
    // entries would change the counts and positions checked below.
    TapeLayoutDefinedMeasuresScope() { GetGlobalSettings()->GetDensityMeasures().swap(user); }
    ~TapeLayoutDefinedMeasuresScope() { GetGlobalSettings()->GetDensityMeasures().swap(user); }
};

TEST_F(UDTapeLayoutTest, DefinedDensityMeasuresAreBuiltAfreshAndMeasuredLikeTheFreeOnes)
{
    // Declared before the layout, so it is destroyed after it: the layout is gone by the time the
    // user's measures return.
    TapeLayoutDefinedMeasuresScope restore;
    LibraryMap<CFiberDensityMeasureDefined>& library = GetGlobalSettings()->GetDensityMeasures();
    // Level across the sail, over the group's paths up the luff; square to the leech.
    library.Add(new CFiberDensityMeasureDefined(nullptr, EdgeEnum::Luff, 0.1, true, 0.0, true, 0.9));
    library.Add(new CFiberDensityMeasureDefined(nullptr, EdgeEnum::Leech, 0.5, true, 0.1, true, 0.9));
    CUDTapeLayout layout;
    layout.SetMold(&mold);
    AddParallel(layout, UDTAPE_SRC_LUFF_PARALLEL, 5);
    // Without the machine nothing is measured, nor built.
    layout.UpdateMeasures();
    EXPECT_EQ(layout.GetNumDefinedDensityMeasures(), 0);

    FiberMaterial* tape = nullptr;
    // Setting the machine builds and measures them straight away, one per library entry and in the
    // library's order of positions used below.
    layout.SetMachineID(AddTapeMachine("Layout defined density tape", tape));
    ASSERT_EQ(layout.GetNumDefinedDensityMeasures(), 2);
    CFiberDensityMeasureDefined* up = layout.GetDensityMeasureDefinedAt(0);
    EXPECT_EQ(up->GetMold(), &mold);
    // Hidden on the present object, to see whether the flag survives its replacement.
    up->SetShow(false);
    // The same line as a free measure reads the same density.
    layout.AddDensityMeasure();
    // The free measure gets the same two end points, so any difference in density could only come
    // from the way the two kinds are measured.
    layout.GetDensityMeasureAt(0)->SetP1(up->GetP1());
    layout.GetDensityMeasureAt(0)->SetP2(up->GetP2());
    // Replaces the defined measures. From here on "up" may point to a deleted object, so it is
    // compared as an address and no longer dereferenced.
    layout.UpdateMeasures();
    EXPECT_NE(layout.GetDensityMeasureDefinedAt(0), up) << "built afresh";
    EXPECT_FALSE(layout.GetDensityMeasureDefinedAt(0)->Show()) << "the shown flag kept by position";
    EXPECT_TRUE(layout.GetDensityMeasureDefinedAt(1)->Show());
    EXPECT_GT(layout.GetDensityMeasureAt(0)->GetDensity(), 0.0);
    // Exact equality is right here: same line, same paths and the same calculation, so no rounding
    // difference is allowed for.
    EXPECT_EQ(layout.GetDensityMeasureDefinedAt(0)->GetDensity(), layout.GetDensityMeasureAt(0)->GetDensity());
    GetGlobalSettings()->GetTapeMaterialLib().erase(tape->GetId());
}

// A mold that hands the layout the entries its developed panels would report.
class ReportingMold : public TestMold {
public:
    // Fixed to the same size as the fixture's mold; the geometry plays no part in the material
    // tests.
    ReportingMold() : TestMold(400000, 900000, 100000) {}
    // Closes a round trip: the layout's UpdateMaterials without arguments asks the mold, and the
    // mold calls back with its entries for the layout to sum up.
    void UpdateTapeMaterials(CUDTapeLayout* layout) override
    {
        ++calls;
        layout->UpdateMaterials(entries);
    }
    // Public so that a test can add a run between two collections and see whether the layout asks
    // again.
    std::vector<CUDMaterialEntry> entries;
    // Counts the collections, which tells a fresh one from a table printed out of stored sums.
    int calls = 0;
};

// One run of a tow as a developed panel reports it, named by its material.
CUDMaterialEntry Entry(const char* name, int material, int group, double length, double weight)
{
    // Group numbers are passed as the panels give them, counting from 1, while the layout's own
    // group index counts from 0. The area is simply ten times the length.
    CUDMaterialEntry e;
    e.name = name;
    e.materialId = material;
    e.groupNumber = group;
    e.length = length;
    e.area = length * 10;
    e.weight = weight;
    return e;
}

TEST_F(UDTapeLayoutTest, MaterialUsagePerMaterialAndPerGroup)
{
    auto* tape = new FiberMaterial("Layout test tape", 1.0e11, 4.0e9, 0.3, 0.25, 0.0002);
    GetGlobalSettings()->GetTapeMaterialLib().Add(tape);
    const int tapeId = tape->GetId();
    // Meant as an id that no tape material has, to see how a run of an unknown material is
    // counted.
    const int missing = tapeId + 1000;
    ReportingMold reporting;
    reporting.entries = {Entry("Layout test tape", tapeId, 1, 100000, 2.0), Entry("Gone", missing, 1, 50000, 1.0),
                         Entry("Layout test tape", tapeId, 2, 30000, 0.5)};
    CUDTapeLayout layout;
    layout.SetMold(&reporting);
    layout.AddGroup(Group("First", UDTAPE_RADIAL));
    layout.AddGroup(Group("Second", UDTAPE_RADIAL));
    // Sums the three runs per material: the tape gets 100000 + 30000 = 130000 in length and 2.0 +
    // 0.5 = 2.5 in weight. The unknown material keeps its own entry, so there are two.
    layout.UpdateMaterials();
    EXPECT_FALSE(layout.GetMaterialsDirty());
    ASSERT_EQ(layout.GetNumMaterials(), 2);
    EXPECT_EQ(layout.GetMaterialEntry(0).materialId, tapeId);
    EXPECT_EQ(layout.GetMaterialEntry(0).length, 130000);
    EXPECT_EQ(layout.GetMaterialEntry(0).weight, 2.5);
    // Two entries fill positions 0 and 1. Asking for position 2 gives an entry with group index -1
    // instead of reading past the end.
    EXPECT_EQ(layout.GetMaterialEntry(2).groupIndex, -1);
    // Per group a total row, then a row per material the library knows.
    ASSERT_EQ(layout.GetNumGroupMaterialEntries(), 4);
    const CUDMaterialEntry total = layout.GetMaterialEntryByGroup(0);
    EXPECT_STREQ(total.name, "First");
    // The total does include the unknown material: 100000 of tape and 50000 of "Gone" make 150000,
    // although the row below it shows just the 100000.
    EXPECT_EQ(total.length, 150000);
    EXPECT_EQ(total.groupNumber, 1);
    EXPECT_EQ(total.groupIndex, 0);
    EXPECT_STREQ(layout.GetMaterialEntryByGroup(1).name, "Layout test tape");
    EXPECT_EQ(layout.GetMaterialEntryByGroup(1).length, 100000);
    EXPECT_EQ(layout.GetMaterialEntryByGroup(3).groupIndex, 1);
    EXPECT_EQ(layout.GetMaterialEntryByGroup(4).groupIndex, -1);

    // The table recollects through the mold each time it is printed.
    reporting.entries.push_back(Entry("Layout test tape", tapeId, 2, 1000, 0.25));
    const CString table = layout.GetPrintInfoMaterials();
    // One call came from UpdateMaterials and one from printing, even though the materials were no
    // longer marked dirty.
    EXPECT_EQ(reporting.calls, 2);
    GlobalSettings& settings = *GetGlobalSettings();
    CString row;
    // The table shows lengths in the user's unit. Converting the expected value with the same
    // settings lets the test pass whatever unit is chosen.
    row.Format("Layout test tape\t%.3f\t%.3f\n", settings.ToUiUnits(131000.0), 2.75);
    const std::string text = static_cast<const char*>(table);
    EXPECT_NE(text.find(static_cast<const char*>(row)), std::string::npos) << text;
    // Searching backwards from position 0 can match at the very start alone, so this checks how
    // the table begins. The text stops at the bracket because the unit after it depends on the
    // settings.
    EXPECT_EQ(text.rfind("\n\nMaterial Usage\n==================================\nName \tLength (", 0), 0u);
    CString second;
    second.Format("Second\t%.3f\t%.3f\n", settings.ToUiUnits(31000.0), 0.75);
    EXPECT_NE(text.find(static_cast<const char*>(second)), std::string::npos) << text;
    GetGlobalSettings()->GetTapeMaterialLib().erase(tapeId);
}

TEST_F(UDTapeLayoutTest, GroupTableWritesTheTowSetOfCustomConfigurations)
{
    CUDTapeLayout layout;
    auto* all = Group("All", UDTAPE_RADIAL);
    auto* custom = Group("Mine", UDTAPE_PARALLEL);
    CUDTapeConfig c;
    c.SetMode(CUDTapeConfig::TOWS_CUSTOM);
    // Sets tows 0, 1 and 15, the first two and the last of a 16-tow machine, so that reversed or
    // shifted output would show.
    for (int i = 0; i < CUDTapeConfig::kTowFlagCount; ++i)
        c.SetTowFlag(i, i == 0 || i == 1 || i == 15);
    custom->SetConfig(c);
    layout.AddGroup(all);
    layout.AddGroup(custom);
    const std::string head = "Tape Groups\n==================================\nName \tStyle \tNum Paths \tOuter Tows\n\n";
    // Without the machine the set has no characters.
    EXPECT_EQ(std::string(layout.GetPrintInfo()), head + "All\tRadial\t0\tAll\nMine\tParallel\t0\tCustom - \n\n");
    // The machine supplies the number of tows to write. A new one has 16, so the set becomes 16
    // characters, with ones at positions 0, 1 and 15.
    layout.SetMachineID(AddMachine("Layout table head"));
    EXPECT_EQ(std::string(layout.GetPrintInfo()),
              head + "All\tRadial\t0\tAll\nMine\tParallel\t0\tCustom - 1100000000000001\n\n");
}

class UDTapeLayoutDrawing : public GlTest {
protected:
    // Repeats the swap of the other fixture, since this one derives from GlTest for its drawing
    // context.
    UDTapeLayoutDrawing() : mold(400000, 900000, 100000)
    {
        GetGlobalSettings()->GetUDTapeMachinesLib().swap(saved);
    }
    ~UDTapeLayoutDrawing() override { GetGlobalSettings()->GetUDTapeMachinesLib().swap(saved); }
    TestMold mold;
    LibraryTemplate<CUDTapeMachine> saved;
};

TEST_F(UDTapeLayoutDrawing, TheSailViewDrawsTheShownGroupsWithTheMachine)
{
    CUDTapeLayout layout;
    layout.SetMold(&mold);
    // The shown group becomes index 0 and the hidden one index 1; the checks at the end rely on
    // this order.
    for (bool shown : {true, false}) {
        auto* g = new CUDTapeGroup;
        g->InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_TACK, 0, false, nullptr);
        g->SetNumPaths(2);
        // Turned off so that the count below holds: one drawn primitive per piece of centre line
        // and nothing more.
        g->SetShowAll(false);
        g->SetShow(shown);
        layout.AddGroup(g);
    }
    // The library is empty, so there is no machine to lay the paths with and the view must stay
    // blank.
    EXPECT_TRUE(DrawnPrimitives([&] { layout.DrawGLSailView(&mold, 2.0); }).empty());
    auto* machine = new CUDTapeMachine("Layout drawing head");
    GetGlobalSettings()->GetUDTapeMachinesLib().Add(machine);
    layout.SetMachineID(machine->GetId());
    // Drawing also builds the surface points, so they are read after it. The group starts without
    // any.
    const auto drawn = DrawnPrimitives([&] { layout.DrawGLSailView(&mold, 2.0); });
    size_t segments = 0;
    // A centre line of n points is drawn as n - 1 pieces. The lines have to hold at least one
    // point, since the unsigned size would wrap round at 0.
    for (const SurfacePath3d& s : layout.GetGroup(0)->GetSurfacePoints())
        segments += s.centreLine.size() - 1;
    // Keeps the next check from passing as 0 equal to 0 when no paths were built.
    EXPECT_GT(segments, 0u);
    EXPECT_EQ(drawn.size(), segments);
    // A hidden group is not just left undrawn; its surface points are not built either.
    EXPECT_TRUE(layout.GetGroup(1)->GetSurfacePoints().empty());
}

// ---- The archive.

TEST_F(UDTapeLayoutTest, EmptyLayoutRecord)
{
    CUDTapeLayout layout;
    LittleEndianBytes expected;
    // Schema 4 in order: number of groups, machine id, number of distance measures, number of
    // density measures, a byte telling whether a machine follows, and the next link id, which
    // starts at 1.
    expected.NewClass("CUDTapeLayout", 4).I32(0).I32(0).I32(0).I32(0).U8(0).I32(1);
    EXPECT_EQ(testsupport::Store(layout), expected.b);
}

TEST_F(UDTapeLayoutTest, OlderRecordsKeepWhatTheyLack)
{
    {
        LittleEndianBytes one;
        // Schema 1 ends after the machine id. The id 77 is kept although the library has no such
        // machine; the measures stay empty and the counter keeps its starting value.
        one.NewClass("CUDTapeLayout", 1).I32(0).I32(77);
        CUDTapeLayout layout;
        testsupport::Load(layout, one.b);
        EXPECT_EQ(layout.GetMachineID(), 77);
        EXPECT_EQ(layout.GetNumDistanceMeasures(), 0);
        EXPECT_EQ(layout.GetNextLinkID(), 1);
    }
    {
        // Distance measures before density measures.
        LittleEndianBytes two;
        two.NewClass("CUDTapeLayout", 2).I32(0).I32(5).I32(1);
        // The measure is written as an object with its own class header, followed by its two ends,
        // (1, 2, 3) and (4, 5, 6).
        two.NewClass("CFiberDistMeasure", 1).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6);
        two.I32(0);
        CUDTapeLayout layout;
        testsupport::Load(layout, two.b);
        ASSERT_EQ(layout.GetNumDistanceMeasures(), 1);
        EXPECT_EQ(layout.GetDistanceMeasureAt(0)->GetP2(), Point3i(4, 5, 6));
        // The mold is not part of the record, so a measure that has just been read has none.
        EXPECT_EQ(layout.GetDistanceMeasureAt(0)->GetMold(), nullptr);
        EXPECT_EQ(layout.GetNumDensityMeasures(), 0);
    }
    {
        // A carried machine the library lacks joins it and the layout takes its id;
        // one whose id the library holds is dropped for the library's.
        CUDTapeMachine carried("Carried head");
        // Eight tows instead of the usual 16 show that the machine was read from the record and
        // not made anew.
        carried.SetNumTows(8);
        const std::vector<BYTE> machineBytes = testsupport::Store(carried);
        LittleEndianBytes three;
        // The byte 1 says that a machine follows. Its separately stored bytes can be appended as
        // they are, because they begin with their own class header.
        three.NewClass("CUDTapeLayout", 3).I32(0).I32(carried.GetId()).I32(0).I32(0).U8(1);
        three.b.insert(three.b.end(), machineBytes.begin(), machineBytes.end());
        CUDTapeLayout layout;
        testsupport::Load(layout, three.b);
        CUDTapeMachine* added = Machines().Find(layout.GetMachineID());
        ASSERT_NE(added, nullptr);
        EXPECT_STREQ(added->GetName(), "Carried head");
        EXPECT_EQ(added->GetNumTows(), 8);
        EXPECT_EQ(layout.GetNextLinkID(), 1);

        // Again, now that the library holds it: nothing is added.
        const int count = Machines().size();
        CUDTapeLayout again;
        // The same bytes now name an id that the library holds. The carried machine is still read,
        // since its bytes are in the way, but it is not added a second time.
        testsupport::Load(again, three.b);
        EXPECT_EQ(Machines().size(), count);
        EXPECT_EQ(again.GetMachineID(), layout.GetMachineID());
    }
}

TEST_F(UDTapeLayoutTest, ACarriedMachineWhoseIdIsTakenJoinsUnderAFreeOne)
{
    CUDTapeMachine carried("Carried and clashing");
    // Stored without joining the library, so the later clash comes from the record alone.
    const std::vector<BYTE> machineBytes = testsupport::Store(carried);
    // The layout names an id the library lacks; the machine's own id is taken.
    auto* other = new CUDTapeMachine("Carried and clashing");
    other->SetNumTows(4);
    Machines().Add(other);
    LittleEndianBytes three;
    // Seven above the other machine's id is an id that the library lacks, so the carried machine
    // is wanted. It can't enter under its own id either and must be given a free one.
    three.NewClass("CUDTapeLayout", 3).I32(0).I32(other->GetId() + 7).I32(0).I32(0).U8(1);
    three.b.insert(three.b.end(), machineBytes.begin(), machineBytes.end());
    CUDTapeLayout layout;
    testsupport::Load(layout, three.b);
    EXPECT_NE(layout.GetMachineID(), other->GetId());
    ASSERT_NE(layout.GetMachine(), nullptr);
    // Sixteen tows prove that the layout points to the carried machine and not to its namesake
    // with four.
    EXPECT_EQ(layout.GetMachine()->GetNumTows(), 16);
}

TEST_F(UDTapeLayoutTest, RecordReadsBackAndDamageChangesNothing)
{
    const int id = AddMachine("Stored head");
    CUDTapeLayout layout;
    layout.SetMold(&mold);
    layout.SetMachineID(id);
    for (const char* n : {"A", "B"})
        layout.AddGroup(Group(n, UDTAPE_FIBER));
    // An unusual number, so that its four bytes can be found again in the stored record.
    const int overlap = 4321;
    layout.GetGroup(1)->SetOverlap(overlap);
    layout.LinkGroupIndices({0, 1});
    layout.AddDistanceMeasure();
    layout.AddDensityMeasure();
    const std::vector<BYTE> bytes = testsupport::Store(layout);
    CUDTapeLayout back;
    testsupport::Load(back, bytes);
    // Storing the copy and comparing bytes covers fields that have no check of their own, such as
    // the links and the overlap.
    EXPECT_EQ(testsupport::Store(back), bytes);
    EXPECT_EQ(Names(back), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(back.GetNextLinkID(), 3);

    // The group count made negative, or larger than the bytes can hold; the record cut
    // short; another class's record; the second group's overlap wider than any tape.
    const size_t countAt = 2 + 2 + 2 + std::string("CUDTapeLayout").size();
    std::vector<BYTE> negative = bytes, huge = bytes, cut = bytes, wide = bytes;
    // Four bytes of 0xFF read as -1.
    for (size_t i = 0; i < 4; ++i)
        negative[countAt + i] = 0xFF;
    // The highest byte comes last, so the count of 2 turns into 0x7F000002, far more groups than
    // the bytes could hold.
    huge[countAt + 3] = 0x7F;
    // Cuts into the next link id at the very end. By then groups and measures have been read, so
    // the layout must not take them over before the whole record is in.
    cut.resize(bytes.size() - 2);
    LittleEndianBytes foreign;
    foreign.NewClass("CUDTapeGroup", 4).I32(0);
    const auto overlapAt = std::search(wide.begin(), wide.end(), reinterpret_cast<const BYTE*>(&overlap),
                                       reinterpret_cast<const BYTE*>(&overlap + 1));
    // Without this, a missing overlap would make the memcpy below write past the end of the
    // vector.
    ASSERT_NE(overlapAt, wide.end());
    const int32_t wider = 2000000000;
    std::memcpy(&*overlapAt, &wider, sizeof wider);
    for (const std::vector<BYTE>* b : {&negative, &huge, &cut, &foreign.b, &wide}) {
        CUDTapeLayout kept;
        // Holds a group beforehand, so that a failed load which had cleared or added to the layout
        // would be noticed.
        kept.AddGroup(Group("Kept", UDTAPE_RADIAL));
        EXPECT_THROW(testsupport::Load(kept, *b), CArchiveException);
        EXPECT_EQ(Names(kept), (std::vector<std::string>{"Kept"}));
        EXPECT_EQ(kept.GetNumDistanceMeasures(), 0);
    }
}

// Linking hands the stored next id out and counts on from it: one at or below a
// group's own would give that id twice, 0 and below are no link (also in a layout
// with no groups yet, where a 0 would leave the first group linked later with none),
// and one near the int's end would overflow. Such a record is refused and changes
// nothing.
TEST_F(UDTapeLayoutTest, TheNextLinkIdLiesAboveTheGroupsAndFarFromTheIntsEnd)
{
    CUDTapeLayout linked;
    for (const char* n : {"A", "B"})
        linked.AddGroup(Group(n, UDTAPE_FIBER));
    linked.LinkGroupIndices({0, 1}); // ids 1 and 2, next 3
    CUDTapeLayout empty;
    // In the linked layout 2 is refused because a group already has that id, while 3 is the lowest
    // value that works. The empty one has no groups to compare with, so 1 is its lowest, and a gap
    // as with 5 is allowed.
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        std::vector<int> refused;
        std::vector<int> read;
    } cases[] = {
        {"linked", testsupport::Store(linked), {INT_MAX, platform::kMaxStoredNextId + 1, 2, 0, -7},
         {3, platform::kMaxStoredNextId}},
        {"empty", testsupport::Store(empty), {0, -7, INT_MIN}, {1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is the last field of the record, so overwriting the final four bytes changes
        // it and nothing else.
        auto withNext = [&](int next) {
            std::vector<BYTE> b = c.bytes;
            std::memcpy(b.data() + b.size() - sizeof next, &next, sizeof next);
            return b;
        };
        for (int next : c.refused) {
            SCOPED_TRACE(next);
            CUDTapeLayout kept;
            kept.AddGroup(Group("Kept", UDTAPE_RADIAL));
            EXPECT_THROW(testsupport::Load(kept, withNext(next)), CArchiveException);
            EXPECT_EQ(Names(kept), (std::vector<std::string>{"Kept"}));
            // The layout's own counter must also survive the refused load.
            EXPECT_EQ(kept.GetNextLinkID(), 1);
        }
        for (int next : c.read) {
            CUDTapeLayout read;
            testsupport::Load(read, withNext(next));
            EXPECT_EQ(read.GetNextLinkID(), next);
        }
    }
}

// A record from before the counter was kept may hold groups whose own records carry
// link ids: the layout counts on from above them, so that linking gives no id twice and
// what it saves reads back. Ids that no counter can lie above are refused.
TEST_F(UDTapeLayoutTest, AnOlderRecordsLinkedGroupsCountTheNextLinkIdOn)
{
    CUDTapeLayout linked;
    for (const char* n : {"A", "B", "C"})
        linked.AddGroup(Group(n, UDTAPE_FIBER));
    linked.LinkGroupIndices({0, 1}); // ids 1 and 2
    // Turns a current record into a schema 3 one by lowering the schema number and cutting off the
    // counter. It stores "linked" afresh on each call, so ids changed later in the test are
    // included.
    auto asSchema3 = [&] {
        std::vector<BYTE> b = testsupport::Store(linked);
        // The schema number follows the two-byte class tag. The check on the next line makes sure
        // that this is the byte being changed.
        const size_t schemaAt = 2;
        EXPECT_EQ(b[schemaAt], 4);
        b[schemaAt] = 3;
        b.resize(b.size() - sizeof(int32_t)); // no next link id
        return b;
    };

    CUDTapeLayout read;
    testsupport::Load(read, asSchema3());
    // The highest id found is 2, so counting goes on at 3. Starting again at 1 would give B's
    // partner an id that A already has.
    EXPECT_EQ(read.GetNextLinkID(), 3);
    const std::vector<BYTE> saved = testsupport::Store(read);
    CUDTapeLayout back;
    testsupport::Load(back, saved);
    EXPECT_EQ(testsupport::Store(back), saved);
    // B keeps its id 2 and C draws the next one, 3.
    read.LinkGroupIndices({1, 2});
    EXPECT_EQ(read.GetGroup(2)->GetGroupLinkID(), 3);

    // One below the limit is the highest id that works: the counter becomes the limit itself,
    // which can still be stored and read.
    linked.GetGroup(1)->SetGroupLinkID(platform::kMaxStoredNextId - 1);
    CUDTapeLayout highest;
    testsupport::Load(highest, asSchema3());
    EXPECT_EQ(highest.GetNextLinkID(), platform::kMaxStoredNextId);
    // An id at the limit would need a counter above it, which a later load would refuse, and one
    // more than INT_MAX would overflow.
    for (int id : {platform::kMaxStoredNextId, INT_MAX}) {
        linked.GetGroup(1)->SetGroupLinkID(id);
        CUDTapeLayout kept;
        EXPECT_THROW(testsupport::Load(kept, asSchema3()), CArchiveException) << id;
        EXPECT_TRUE(kept.GetGroups().empty()) << id;
    }
}

} // namespace udtape_layout_test
