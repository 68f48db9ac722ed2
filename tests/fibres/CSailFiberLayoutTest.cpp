// The fibre layout: its group list and links, undo, path counts, the archive in its
// current and older forms, and a layout carried from a sail's mold to a changed one.
#include "fibres/CSailFiberLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/library/CFiberDensityMeasureDefined.h"
#include "fibres/library/CFiberMachine.h"
#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryTemplate.h"
#include "settings/Material.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace fiberLayout_test {

using testsupport::TestMold;
using B = CSailFiberBundle;

constexpr double kLayoutFoot = 1000000.0;
constexpr double kLayoutLuff = 2000000.0;

// Groups on a plain mold, without any library entries. They are all laid alike, so the tests tell
// them apart by index or by pointer. The mold comes first among the members and so outlives the
// layout that points to it.
struct LayoutOnMold {
    TestMold mold{kLayoutFoot, kLayoutLuff, 200000.0};
    CSailFiberLayout layout;
    explicit LayoutOnMold(int groups)
    {
        layout.SetMold(&mold);
        for (int i = 0; i < groups; ++i)
            layout.AddNewBundle(B::tack, B::head, 0, 0, 5, 100, false);
    }
    // Each group's left and right link indices, -1 where there is no link.
    std::vector<std::array<int, 2>> Links() const
    {
        // GetLinks fills a plain array, which cannot be compared by value, so the pairs are copied
        // into std::array for the tests to compare in one go.
        std::vector<std::array<int, 2>> out;
        for (int i = 0; i < layout.GetNumFibers(); ++i) {
            int l[2];
            layout.GetFiberAt(i)->GetLinks(l);
            out.push_back({l[0], l[1]});
        }
        return out;
    }
};

// Gives a nested brace list a type. EXPECT_EQ could not deduce one, and the parentheses of the
// call keep the macro from splitting the list at its commas.
std::vector<std::array<int, 2>> L(std::initializer_list<std::array<int, 2>> v) { return v; }

// Returns what Serialize reports on loading, the schema number of the record. A CArchiveException
// passes through to the caller, which the tests of bad records rely on.
int LoadLayout(CSailFiberLayout& layout, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    return layout.Serialize(ar, false, false);
}

// On storing, Serialize returns -1 in place of a schema number, and this is checked at each use.
std::vector<BYTE> StoreLayout(CSailFiberLayout& layout)
{
    return testsupport::StoreWith([&](CArchive& ar) { EXPECT_EQ(layout.Serialize(ar, false, false), -1); });
}

TEST(CSailFiberLayoutTest, LinksFromAscendingIndices)
{
    LayoutOnMold five(5);
    // The chain may skip groups: 1 links to 3 and 3 to 4, while 0 and 2 stay free. Group 3
    // therefore shows {1, 4}.
    const int chain[] = {1, 3, 4};
    five.layout.CreateLinks(chain, 3);
    EXPECT_EQ(five.Links(), L({{-1, -1}, {-1, 3}, {-1, -1}, {1, 4}, {3, -1}}));
    EXPECT_EQ(five.layout.GetFiberAt(3)->GetLink(0), five.layout.GetFiberAt(1));

    // A list that does not ascend creates no link at all.
    LayoutOnMold backwards(5);
    const int descending[] = {3, 1};
    backwards.layout.CreateLinks(descending, 2);
    EXPECT_EQ(backwards.Links(), L({{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}));
}

TEST(CSailFiberLayoutTest, DeletingAGroupKeepsTheOtherLinks)
{
    LayoutOnMold five(5);
    const int chain[] = {1, 2, 3, 4};
    five.layout.CreateLinks(chain, 4);
    // The pointer is kept to show that the group itself moves down from index 3 to 2.
    CSailFiberBundle* former3 = five.layout.GetFiberAt(3);
    five.layout.DeleteBundle(2);
    ASSERT_EQ(five.layout.GetNumFibers(), 4);
    EXPECT_EQ(five.layout.GetFiberAt(2), former3);
    // The gap is not bridged: old group 1 loses its right link and old group 3 its left one. The
    // link between old 3 and 4 survives, and its indices are now 2 and 3.
    EXPECT_EQ(five.Links(), L({{-1, -1}, {-1, -1}, {-1, 3}, {2, -1}}));
    EXPECT_EQ(five.layout.GetFiberAt(3)->GetLink(0), former3);
    // Out-of-range indices do nothing.
    five.layout.DeleteBundle(4);
    five.layout.DeleteBundle(-1);
    EXPECT_EQ(five.layout.GetNumFibers(), 4);

    // All shown ones: only the hidden group 1 stays, with no link left.
    LayoutOnMold linked(4);
    const int all[] = {0, 1, 2, 3};
    linked.layout.CreateLinks(all, 4);
    CSailFiberBundle* hidden = linked.layout.GetFiberAt(1);
    // The hidden group sits inside the chain, so both its neighbours are deleted and both its
    // links have to be cleared, or they would point at groups that no longer exist.
    hidden->SetShow(false);
    linked.layout.DeleteAllShown();
    ASSERT_EQ(linked.layout.GetNumFibers(), 1);
    EXPECT_EQ(linked.layout.GetFiberAt(0), hidden);
    EXPECT_EQ(linked.Links(), L({{-1, -1}}));
}

TEST(CSailFiberLayoutTest, StoredLinksComeBackFromTheirIndices)
{
    LayoutOnMold four(4);
    const int chain[] = {0, 2, 3};
    four.layout.CreateLinks(chain, 3);
    // With system 0 the record carries no machine, which keeps the machine library out of this
    // round trip.
    four.layout.SetSystem(0);
    const std::vector<BYTE> bytes = StoreLayout(four.layout);
    CSailFiberLayout read;
    read.SetMold(&four.mold);
    // 7 is the schema the layout writes now, the first in these tests that brings back saved key
    // points.
    EXPECT_EQ(LoadLayout(read, bytes), 7);
    ASSERT_EQ(read.GetNumFibers(), 4);
    // The links must lead to the groups of the layout just read, not to those of the source, which
    // is still alive.
    EXPECT_EQ(read.GetFiberAt(0)->GetLink(1), read.GetFiberAt(2));
    EXPECT_EQ(read.GetFiberAt(3)->GetLink(0), read.GetFiberAt(2));
    EXPECT_EQ(read.GetFiberAt(1)->GetLink(0), nullptr);
    EXPECT_EQ(read.GetFiberAt(0)->GetMold(), &four.mold);
    EXPECT_FALSE(read.GetSavedKeyPoints().IsEmpty());
    // Storing what was read must give the same bytes, which also covers parts of the record that
    // are not checked one by one.
    EXPECT_EQ(StoreLayout(read), bytes);
}

TEST(CSailFiberLayoutTest, PathMultiplierKeepsThreeAtLeast)
{
    LayoutOnMold groups(3);
    groups.layout.GetFiberAt(0)->SetNumPaths(5);
    groups.layout.GetFiberAt(1)->SetNumPaths(4);
    groups.layout.GetFiberAt(2)->SetNumPaths(9);
    groups.layout.GetFiberAt(2)->SetShow(false);
    // Half of 5 and of 4 both fall below three and are raised to it. The hidden group would drop
    // under 5 if it were scaled, but keeps its 9.
    groups.layout.ApplyPathMultiplier(0.5);
    EXPECT_EQ(groups.layout.GetFiberAt(0)->GetNumPaths(), 3);
    EXPECT_EQ(groups.layout.GetFiberAt(1)->GetNumPaths(), 3);
    EXPECT_EQ(groups.layout.GetFiberAt(2)->GetNumPaths(), 9);
}

TEST(CSailFiberLayoutTest, UndoRestoresTheGroupsWithoutDepthLimit)
{
    LayoutOnMold groups(2);
    groups.layout.Undo(); // nothing to undo
    EXPECT_EQ(groups.layout.GetNumFibers(), 2);
    const int pair[] = {0, 1};
    groups.layout.CreateLinks(pair, 2);
    // Each round saves a state and then adds one group, so 30 rounds lead from 2 groups to 32 and
    // need as many undo steps to return.
    for (int i = 0; i < 30; ++i) {
        groups.layout.SetUndoPoint();
        groups.layout.AddNewBundle(B::clew, B::head, 0, 0, 4, 10, false);
    }
    EXPECT_EQ(groups.layout.GetNumFibers(), 32);
    for (int i = 0; i < 30; ++i)
        groups.layout.Undo();
    EXPECT_FALSE(groups.layout.IsUndoAvailable());
    ASSERT_EQ(groups.layout.GetNumFibers(), 2);
    // The link made before the first undo point has to join the restored groups to each other, so
    // both pointers are fetched again.
    EXPECT_EQ(groups.layout.GetFiberAt(0)->GetLink(1), groups.layout.GetFiberAt(1));
    groups.layout.SetUndoPoint();
    EXPECT_TRUE(groups.layout.IsUndoAvailable());
    groups.layout.ClearUndoData();
    EXPECT_FALSE(groups.layout.IsUndoAvailable());
}

TEST(CSailFiberLayoutTest, SelectionAndViewFlags)
{
    LayoutOnMold groups(3);
    groups.layout.SetSelected(0);
    groups.layout.AddNewBundle(B::clew, B::head, 0, 0, 4, 10, false); // unselects the others
    // The new group is not selected in place of the old one.
    EXPECT_EQ(groups.layout.GetSelectedFiber(), nullptr);
    groups.layout.SetSelected(1);
    EXPECT_EQ(groups.layout.GetSelectedFiber(), groups.layout.GetFiberAt(1));
    // An index outside the four groups clears the selection instead of leaving group 1 selected.
    groups.layout.SetSelected(7);
    EXPECT_EQ(groups.layout.GetSelectedFiber(), nullptr);
    EXPECT_EQ(groups.layout.GetFiberAt(4), nullptr);
    groups.layout.SetDpiDirty(false);
    groups.layout.SetViewDirty(true);
    // Marking the view dirty has to mark the density map too, which is why that flag is cleared
    // first.
    EXPECT_TRUE(groups.layout.GetDpiDirty());
    EXPECT_TRUE(groups.layout.CheckViewDirtyAndReset());
    // The first check has used up the flag, so one change is reported once.
    EXPECT_FALSE(groups.layout.CheckViewDirtyAndReset());
}

// ---- the archive -------------------------------------------------------------------

std::vector<BYTE> RecordHead(const char* name, UINT schema)
{
    return testsupport::StoreWith([&](CArchive& ar) { testsupport::WriteClassRecord(ar, name, schema); });
}

TEST(CSailFiberLayoutTest, EmptyLayoutRecord)
{
    TestMold mold(kLayoutFoot, kLayoutLuff, 200000.0);
    CSailFiberLayout layout;
    layout.SetMold(&mold);
    const std::vector<BYTE> bytes = StoreLayout(layout);
    // Record, no groups, system 0 and no machine byte, no density or distance measures,
    // then the scrim's material record.
    std::vector<BYTE> head = {0xFF, 0xFF, 0x07, 0x00, 0x10, 0x00};
    for (char c : std::string("CSailFiberLayout"))
        head.push_back(static_cast<BYTE>(c));
    // Four 32-bit zeros: the group count, the system, and the density and distance measure counts.
    head.insert(head.end(), 16, 0);
    // The scrim's own class record: schema 2 and a name of 8 letters.
    head.insert(head.end(), {0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00, 'M', 'a', 't', 'e', 'r', 'i', 'a', 'l'});
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
    // The key points of the mold close the record.
    CSailFiberLayout read;
    read.SetMold(&mold);
    EXPECT_EQ(LoadLayout(read, bytes), 7);
    FiberKeyPoints keys(&mold);
    // Compared through their stored bytes, which covers the whole of both objects.
    EXPECT_EQ(testsupport::Store(read.GetSavedKeyPoints()), testsupport::Store(keys));
}

TEST(CSailFiberLayoutTest, OlderSchemasReadWhatTheyHold)
{
    TestMold mold(kLayoutFoot, kLayoutLuff, 200000.0);
    const int kMachineId = 424242;
    // The schema 3 case names this machine but stores none, so the id must be unknown, or the test
    // would run with a machine that happens to be in the library.
    ASSERT_EQ(GetGlobalSettings()->GetFiberMachineLib().Find(kMachineId), nullptr);
    Material scrim;
    scrim.SetName("Layout test scrim");
    struct Case {
        UINT schema;
        int system;
        bool ownRecord;
    };
    // The schemas build on each other: 2 holds the system, 3 can add a machine, 4 the measures and
    // 6 the three materials. None of these has key points. The last case starts with a record of
    // another class: it is read as schema 2 with system 0, and the 9 in the case is not written.
    for (const Case c : {Case{2, 7, true}, Case{3, kMachineId, true}, Case{5, 0, true}, Case{6, 0, true},
                         Case{5, 9, false}}) {
        SCOPED_TRACE(testing::Message() << c.schema << " " << c.ownRecord);
        const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) {
            if (c.ownRecord)
                testsupport::WriteClassRecord(ar, "CSailFiberLayout", c.schema);
            else
                ar.WriteClass(RUNTIME_CLASS(CFiberDistMeasure)); // a record of another class
            ar << 0;                                             // no groups
            if (c.ownRecord && c.schema >= 2)
                ar << c.system;
            if (c.schema >= 3 && c.system == kMachineId)
                ar << static_cast<BYTE>(0); // no machine stored
            if (c.ownRecord && c.schema >= 4)
                ar << 0 << 0; // no measures
            if (c.ownRecord && c.schema >= 6) {
                scrim.Serialize(ar);
                // The film and glue follow the scrim and must be present for the read to end
                // cleanly, even though the scrim's name alone is checked.
                Material film, glue;
                film.Serialize(ar);
                glue.Serialize(ar);
            }
        });
        CSailFiberLayout read;
        read.SetMold(&mold);
        EXPECT_EQ(LoadLayout(read, bytes), c.ownRecord ? static_cast<int>(c.schema) : 2);
        EXPECT_EQ(read.GetSystem(), c.ownRecord ? c.system : 0);
        EXPECT_TRUE(read.GetSavedKeyPoints().IsEmpty());
        EXPECT_EQ(read.GetMaterialScrim().GetName(), CString(c.schema >= 6 ? "Layout test scrim" : ""));
        // Without saved key points there is no old mold to scale from, and the call must cope with
        // that.
        read.ScaleToSavedMold(); // nothing saved: nothing moves
    }
}

TEST(CSailFiberLayoutTest, BadRecordsRaise)
{
    TestMold mold(kLayoutFoot, kLayoutLuff, 200000.0);
    CSailFiberLayout source;
    source.SetMold(&mold);
    source.AddNewBundle(B::tack, B::head, 0, 0, 5, 100, false);
    const std::vector<BYTE> bytes = StoreLayout(source);
    // The class record takes 6 bytes for mark, schema and name length and 16 for the name, so the
    // group count starts at byte 22.
    const size_t countAt = 6 + 16;
    // One count is negative. The other, 1048576, promises far more groups than the bytes can hold
    // and must end in an exception.
    for (int count : {-1, 1 << 20}) {
        SCOPED_TRACE(count);
        std::vector<BYTE> bad = bytes;
        std::memcpy(&bad[countAt], &count, sizeof count);
        CSailFiberLayout read;
        read.SetMold(&mold);
        EXPECT_THROW(LoadLayout(read, bad), CArchiveException);
        // The failed read leaves no half-read groups behind.
        EXPECT_EQ(read.GetNumFibers(), 0);
    }
    // A class record that cannot be read is raised, not skipped over.
    std::vector<BYTE> unknown = RecordHead("NoSuchLayoutClass", 1);
    // Four zero bytes follow as a group count, so the failure comes from the class name and not
    // from the end of the data.
    unknown.insert(unknown.end(), {0, 0, 0, 0});
    CSailFiberLayout read;
    read.SetMold(&mold);
    EXPECT_THROW(LoadLayout(read, unknown), CArchiveException);
    // Half the record breaks off in the middle of its contents, after a valid class record.
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    CSailFiberLayout half;
    half.SetMold(&mold);
    EXPECT_THROW(LoadLayout(half, cut), CArchiveException);
}

TEST(CSailFiberLayoutTest, AMachineInTheRecordJoinsTheLibraryOnce)
{
    TestMold mold(kLayoutFoot, kLayoutLuff, 200000.0);
    LibraryTemplate<CFiberMachine>& library = GetGlobalSettings()->GetFiberMachineLib();
    CFiberMachine machine;
    machine.SetName("Layout test machine");
    // The machine is not added to the library here, so it needs its id built by hand before the id
    // can go into the record.
    machine.build_id();
    const int id = machine.GetId();
    ASSERT_EQ(library.Find(id), nullptr);
    const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailFiberLayout", 3);
        // No groups, the machine's id, and a 1 to say that the machine itself follows.
        ar << 0 << id << static_cast<BYTE>(1);
        machine.Serialize(ar);
    });
    CSailFiberLayout first;
    first.SetMold(&mold);
    EXPECT_EQ(LoadLayout(first, bytes), 3);
    CFiberMachine* added = library.Find(id);
    ASSERT_NE(added, nullptr);
    // Read again: the library's machine wins and the copy is dropped.
    CSailFiberLayout second;
    second.SetMold(&mold);
    LoadLayout(second, bytes);
    EXPECT_EQ(library.Find(id), added);
    // A second copy under the next free id would show here.
    EXPECT_EQ(library.Find(id + 1), nullptr);
    // The machine entered the global library through the read, so the test has to remove it again.
    library.erase(id);
}

TEST(CSailFiberLayoutTest, FollowsItsMoldThroughAStoredRecord)
{
    // Laid from clew to head on one mold, stored, and read onto a mold with a shorter
    // luff and the aft head further forward: the ends keep their landmarks, the inner
    // control points follow the changed chord.
    TestMold before(kLayoutFoot, kLayoutLuff, 200000.0);
    TestMold after(kLayoutFoot, kLayoutLuff * 0.9, 150000.0);
    CSailFiberLayout layout;
    layout.SetMold(&before);
    layout.AddNewBundle(B::clew, B::head, 0, 0, 5, 100, false);
    const BezierCurveD old = layout.GetFiberAt(0)->GetEdgeCurve(1);
    const std::vector<BYTE> bytes = StoreLayout(layout);

    CSailFiberLayout read;
    read.SetMold(&after);
    ASSERT_EQ(LoadLayout(read, bytes), 7);
    // Reading alone moves nothing, even onto a different mold; the scaling is a separate call that
    // needs the mold to be set.
    EXPECT_EQ(read.GetFiberAt(0)->GetEdgeCurve(1).GetControlPoint(1), old.GetControlPoint(1));
    read.ScaleToSavedMold();
    const BezierCurveD moved = read.GetFiberAt(0)->GetEdgeCurve(1);
    EXPECT_EQ(moved.GetControlPoint(0), old.GetControlPoint(0));
    EXPECT_EQ(moved.GetControlPoint(3), old.GetControlPoint(3));
    // The lower bound tells a real shift from rounding; the end points above are compared exactly.
    EXPECT_GT((moved.GetControlPoint(1) - old.GetControlPoint(1)).norm(), 1e-3);
    EXPECT_GT((moved.GetControlPoint(2) - old.GetControlPoint(2)).norm(), 1e-3);
    // The saved key points are now the new mold's, and a second call moves nothing.
    FiberKeyPoints now(&after);
    EXPECT_EQ(testsupport::Store(read.GetSavedKeyPoints()), testsupport::Store(now));
    read.ScaleToSavedMold();
    // The first call replaced the saved key points with those of the current mold, so old and new
    // agree and a repeated call is harmless.
    EXPECT_LT((read.GetFiberAt(0)->GetEdgeCurve(1).GetControlPoint(1) - moved.GetControlPoint(1)).norm(), 1e-9);
}

} // namespace fiberLayout_test

namespace fiberLayout_test {

TEST(CSailFiberLayoutTest, DefinedMeasuresKeepTheirShownFlagsByPosition)
{
    LibraryMap<CFiberDensityMeasureDefined>& library = GetGlobalSettings()->GetDensityMeasures();
    // The global library may already hold definitions, so the counts and indices are taken
    // relative to its size. The two added here are expected at the end of the layout's list.
    const int before = library.size();
    const int a = library.Add(new CFiberDensityMeasureDefined(nullptr, EdgeEnum::Luff, 0.1, true, 0.2, true, 0.3));
    const int b = library.Add(new CFiberDensityMeasureDefined(nullptr, EdgeEnum::Leech, 0.1, true, 0.2, true, 0.3));
    {
        LayoutOnMold groups(1);
        ASSERT_EQ(groups.layout.GetNumDefinedDensityMeasures(), before + 2);
        const int last = before + 1;
        groups.layout.GetDensityMeasureDefinedAt(last - 1)->SetShow(false);
        groups.layout.GetDensityMeasureDefinedAt(last)->SetShow(true);
        // Kept for its address alone: UpdateMeasures replaces the object, so the pointer must not
        // be dereferenced afterwards.
        CFiberDensityMeasureDefined* old = groups.layout.GetDensityMeasureDefinedAt(last);
        groups.layout.UpdateMeasures();
        EXPECT_NE(groups.layout.GetDensityMeasureDefinedAt(last), old); // built afresh
        // The two flags are set to opposite values, so a rebuild that reset them all to one
        // default would fail one of these checks.
        EXPECT_FALSE(groups.layout.GetDensityMeasureDefinedAt(last - 1)->Show());
        EXPECT_TRUE(groups.layout.GetDensityMeasureDefinedAt(last)->Show());
        // The library's definitions were made with a null mold, so the layout must have given its
        // own to the measures it built from them.
        EXPECT_EQ(groups.layout.GetDensityMeasureDefinedAt(last)->GetMold(), &groups.mold);
    }
    library.erase(a);
    library.erase(b);
}

} // namespace fiberLayout_test
