// Ids, the element container and its sorted solver list, node-pair constraints, the
// plain records and the archive helpers of the structural model.
#include "rig/beam/Elements.h"

#include "rig/beam/BeamArchive.h"
#include "rig/beam/ExtForcePnt.h"
#include "rig/beam/InternalConstraints.h"
#include "rig/beam/Node.h"
#include "rig/beam/RigCableNodeElemData.h"
#include "rig/beam/SpreaderLoad.h"

#include "../RigArchiveFixture.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Exceptions.h"
#include "platform/StoredRange.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace elementstest {

BeamElem Member(BeamElem::Type type, int n0, int n1) { return BeamElem(type, 0.1, 0.1, n0, n1, 0, 0); }

IDManager Holding(std::initializer_list<int> ids, int highest)
{
    IDManager m;
    for (int id : ids)
        m.addID(id);
    // The highest id outlives the removal of its id.
    if (m.addID(highest))
        m.removeID(highest);
    return m;
}

} // namespace elementstest

using namespace elementstest;

TEST(ElementsTest, IdGenerationWithAndWithoutReuse)
{
    IDManager gap = Holding({0, 1, 3}, 3);
    EXPECT_EQ(gap.generateID(true), 2);
    EXPECT_EQ(gap.GetHighestID(), 3);
    IDManager full = Holding({0, 1, 2}, 5);
    EXPECT_EQ(full.generateID(true), -1);
    IDManager dense = Holding({0, 1, 2}, 2);
    EXPECT_EQ(dense.generateID(true), 3);
    EXPECT_EQ(dense.GetHighestID(), 3);
    EXPECT_FALSE(dense.isID(3));

    IDManager empty;
    EXPECT_EQ(empty.generateID(false), 0);
    EXPECT_EQ(empty.GetHighestID(), 0);
    EXPECT_EQ(empty.generateIDAndUpdateManager(false), 1);
    EXPECT_TRUE(empty.isID(1));
    EXPECT_FALSE(empty.addID(1));
}

TEST(ElementsTest, IdsAddedAndRemovedInAnyOrderStayAscendingAndEachOnce)
{
    IDManager m;
    for (int id : {5, 1, 9, 1, 3, -2, 9})
        m.addID(id);
    EXPECT_EQ(m.GetIDs(), (std::vector<int>{-2, 1, 3, 5, 9}));
    EXPECT_EQ(m.GetHighestID(), 9);
    EXPECT_TRUE(m.removeID(3));
    EXPECT_FALSE(m.removeID(3));
    EXPECT_FALSE(m.removeID(4));
    EXPECT_FALSE(m.isID(3));
    EXPECT_TRUE(m.isID(-2));
    EXPECT_TRUE(m.isID(9));
    EXPECT_EQ(m.generateID(true), 0);

    // A record out of order or with an id twice reads as the set it names, and adds
    // to the ids already held; its lower highest id would hand out 9 again.
    rigfixture::Bytes b;
    b.Class("IDManager", 1).Int(4).Ints({7, 2, 7, 4}).Int(7);
    testsupport::Load(m, b.Get());
    EXPECT_EQ(m.GetIDs(), (std::vector<int>{-2, 1, 2, 4, 5, 7, 9}));
    EXPECT_EQ(m.generateIDAndUpdateManager(false), 10);
}

TEST(ElementsTest, IdsAreNotReusedAndCopiesAndAssignmentsKeepKeyNames)
{
    Elements elements;
    BeamElem e = Member(BeamElem::MastSegment, 0, 1);
    EXPECT_EQ(elements.addElement(e), 0);
    EXPECT_EQ(e.id, 0);
    EXPECT_EQ(elements.addElement(e), 1);
    EXPECT_TRUE(elements.removeElement(1));
    EXPECT_FALSE(elements.removeElement(1));
    EXPECT_EQ(elements.addElement(e), 2);

    elements.AddKeyElemID("BOOM", 2);
    elements.SetKeyElemPolyline("MAST", {0, 2});
    // A copy made either way is its source: its elements, ids and key names. A copied
    // model without its key names reports no loads on its mast or stays.
    const Elements copied(elements);
    Elements assigned;
    assigned = elements;
    for (const Elements* copy : std::initializer_list<const Elements*>{&copied, &assigned}) {
        EXPECT_EQ(copy->getElements().size(), 2u);
        EXPECT_EQ(copy->GetKeyElemIds(), elements.GetKeyElemIds());
        EXPECT_EQ(copy->GetKeyElemPolylines(), elements.GetKeyElemPolylines());
        BeamElem fresh = Member(BeamElem::Boom, 4, 5);
        EXPECT_EQ(Elements(*copy).addElement(fresh), 3);
        // Its nodes come from a pool of its own: it may outlive its source.
        ASSERT_NE(copy->getElements().get_allocator().Pool(), nullptr);
        EXPECT_NE(copy->getElements().get_allocator().Pool(), elements.getElements().get_allocator().Pool());
    }
    EXPECT_EQ(copied.GetKeyElemID("BOOM"), 2);

    BeamElem out;
    EXPECT_FALSE(elements.getElement(1, out));
    elements.SetElement(Member(BeamElem::Boom, 4, 5), 1); // no element 1: nothing
    EXPECT_FALSE(elements.getElement(1, out));
    EXPECT_TRUE(elements.MastHasElemType(BeamElem::MastSegment, 0));
    EXPECT_FALSE(elements.MastHasElemType(BeamElem::MastSegment, 1));
}

TEST(ElementsTest, SortedListFollowsTheKindOrderAndOrientsChainsAcrossKinds)
{
    Elements elements;
    BeamElem cable = Member(BeamElem::Cable, 9, 8);
    BeamElem boom = Member(BeamElem::Boom, 7, 8);
    BeamElem strange = Member(static_cast<BeamElem::Type>(12), 0, 0);
    BeamElem mast0 = Member(BeamElem::MastSegment, 1, 2);
    BeamElem mast1 = Member(BeamElem::MastSegment, 3, 2);
    BeamElem spreader = Member(BeamElem::Spreader, 5, 6);
    for (BeamElem* e : {&cable, &boom, &strange, &mast0, &mast1, &spreader})
        elements.addElement(*e);

    const std::vector<BeamElem> sorted = elements.GetSortedElements();
    ASSERT_EQ(sorted.size(), 5u);
    const std::vector<std::pair<int, int>> expected = {{1, 2}, {2, 3}, {5, 6}, {7, 8}, {8, 9}};
    for (size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(sorted[i].node0Id, expected[i].first) << i;
        EXPECT_EQ(sorted[i].node1Id, expected[i].second) << i;
    }
    BeamElem stored;
    ASSERT_TRUE(elements.getElement(4, stored));
    EXPECT_EQ(stored.node0Id, 3); // the stored element is not turned
}

TEST(ElementsTest, ContainerStoresItsElementsFirstAndItsIdsLast)
{
    Elements empty;
    EXPECT_EQ(testsupport::Store(empty), testsupport::Golden("rig/Elements_default.bin"));

    Elements elements;
    BeamElem e = Member(BeamElem::Crane, 1, 2);
    elements.addElement(e);
    elements.AddKeyElemID("CRANE", 0);
    const std::vector<BYTE> bytes = testsupport::Store(elements);
    rigfixture::Bytes head;
    head.Class("Elements", 1).Int(1).Int(0).Class("BeamElem", 12);
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), bytes.begin()));
    rigfixture::Bytes tail;
    tail.Class("IDManager", 1).Int(1).Int(0).Int(0);
    EXPECT_TRUE(std::equal(tail.Get().rbegin(), tail.Get().rend(), bytes.rbegin()));

    Elements read;
    testsupport::Load(read, bytes);
    EXPECT_EQ(testsupport::Store(read), bytes);
    EXPECT_EQ(read.GetKeyElemID("CRANE"), 0);
}

// A container whose highest id is the last there is refuses a new element and says
// so, keeping the elements it holds; one stored at the int limit reads as damaged.
TEST(ElementsTest, AnElementPastTheLastIdIsRefusedAndReported)
{
    Elements one;
    BeamElem crane = Member(BeamElem::Crane, 1, 2);
    one.addElement(crane);
    const std::vector<BYTE> bytes = testsupport::Store(one);
    auto withHighest = [&](int highest) {
        std::vector<BYTE> b = bytes;
        std::memcpy(b.data() + b.size() - sizeof highest, &highest, sizeof highest);
        return b;
    };
    Elements full;
    testsupport::Load(full, withHighest(INT_MAX - 1));
    platform::CapturingMessageSink boxes;
    BeamElem extra = Member(BeamElem::MastSegment, 3, 4);
    EXPECT_EQ(full.addElement(extra), -1);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(full.getElements().size(), 1u);
    EXPECT_EQ(full.getElements().count(-1), 0u);
    EXPECT_EQ(testsupport::Store(full), withHighest(INT_MAX - 1));

    Elements damaged;
    EXPECT_THROW(testsupport::Load(damaged, withHighest(INT_MAX)), CArchiveException);
}

// A record holding elements under ids its own manager does not hold reads as damaged:
// the manager would hand those ids out again to new elements, which the container then
// could not store under them.
TEST(ElementsTest, ElementsUnderIdsTheirManagerLacksAreRefused)
{
    Elements three;
    for (int i = 0; i < 3; ++i) {
        BeamElem e = Member(BeamElem::MastSegment, i, i + 1);
        three.addElement(e);
    }
    const std::vector<BYTE> bytes = testsupport::Store(three);
    rigfixture::Bytes tail;
    tail.Class("IDManager", 1).Int(3).Ints({0, 1, 2}).Int(2);
    ASSERT_TRUE(std::equal(tail.Get().rbegin(), tail.Get().rend(), bytes.rbegin()));
    auto withManager = [&](std::initializer_list<int> ids, int highest) {
        std::vector<BYTE> b(bytes.begin(), bytes.end() - static_cast<long>(tail.Get().size()));
        rigfixture::Bytes manager;
        manager.Class("IDManager", 1).Int(static_cast<int>(ids.size())).Ints(ids).Int(highest);
        b.insert(b.end(), manager.Get().begin(), manager.Get().end());
        return b;
    };
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } damaged[] = {
        {"ids above the manager's highest", withManager({0}, 0)},
        {"an id below the highest that the manager does not hold", withManager({0, 2}, 2)},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        Elements read;
        EXPECT_THROW(testsupport::Load(read, c.bytes), CArchiveException);
    }

    // The sound record, then three adds: each id returned holds the element added.
    Elements read;
    testsupport::Load(read, bytes);
    for (int i = 0; i < 3; ++i) {
        BeamElem e = Member(BeamElem::Cable, 10 + i, 20 + i);
        const int id = read.addElement(e);
        EXPECT_EQ(id, 3 + i);
        BeamElem stored;
        ASSERT_TRUE(read.getElement(id, stored));
        EXPECT_EQ(stored.node0Id, 10 + i);
    }
    EXPECT_EQ(read.getElements().size(), 6u);
}

TEST(ElementsTest, ConstraintsOfEverySchemaAndALenientClassRecord)
{
    InternalConstraints c;
    EXPECT_EQ(testsupport::Store(c), testsupport::Golden("rig/InternalConstraints_default.bin"));
    EXPECT_EQ(c.add(4, 2, InternalConstraints::BoomBallJoint), 1);
    rigfixture::Bytes one;
    one.Class("InternalConstraints", 3).Int(1).Ints({4, 2, 2});
    EXPECT_EQ(testsupport::Store(c), one.Get());
    InternalConstraints back;
    testsupport::Load(back, testsupport::Store(c));
    ASSERT_EQ(back.GetConstraints().size(), 1u);
    EXPECT_EQ(back.GetConstraints()[0].type, InternalConstraints::BoomBallJoint);

    // Schema 2: a byte of 0 is a tie free about y, any other byte one free about x.
    rigfixture::Bytes two;
    two.Class("InternalConstraints", 2).Int(2).Ints({1, 2}).Bool(false).Ints({3, 4}).Bool(true);
    InternalConstraints read2;
    rigfixture::LoadWhole(read2, two);
    ASSERT_EQ(read2.GetConstraints().size(), 2u);
    EXPECT_EQ(read2.GetConstraints()[0].type, InternalConstraints::FreeAboutY);
    EXPECT_EQ(read2.GetConstraints()[1].type, InternalConstraints::FreeAboutX);

    // Schema 1, and a record naming another registered class, hold two ids each.
    for (const char* cls : {"InternalConstraints", "IDManager"}) {
        rigfixture::Bytes one;
        one.Class(cls, 1).Int(1).Ints({5, 6});
        InternalConstraints read1;
        rigfixture::LoadWhole(read1, one);
        ASSERT_EQ(read1.GetConstraints().size(), 1u) << cls;
        EXPECT_EQ(read1.GetConstraints()[0].node1Id, 6) << cls;
        EXPECT_EQ(read1.GetConstraints()[0].type, InternalConstraints::FreeAboutX) << cls;
    }
    // A class no one knows is passed over too.
    rigfixture::Bytes unknown;
    unknown.Class("NoSuchConstraintClass", 3).Int(1).Ints({7, 8});
    InternalConstraints readUnknown;
    rigfixture::LoadWhole(readUnknown, unknown);
    ASSERT_EQ(readUnknown.GetConstraints().size(), 1u);
    EXPECT_EQ(readUnknown.GetConstraints()[0].node0Id, 7);

    // A class record cut short is the end of the archive, not a record to pass over.
    rigfixture::Bytes cut;
    cut.Word(0xFFFF).Word(3);
    InternalConstraints readCut;
    try {
        testsupport::Load(readCut, cut.Get());
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(ElementsTest, PlainRecordsAndTheCableMap)
{
    ExtForcePnt force;
    EXPECT_EQ(testsupport::Store(force), testsupport::Golden("rig/ExtForcePnt_default.bin"));
    rigfixture::Bytes v1;
    v1.Int(1);
    for (int i = 0; i < 12; ++i)
        v1.Double(i);
    v1.Double(2.5).Double(0.1).Double(0.2).Double(0).Double(0).Double(3).Int(6);
    ExtForcePnt old;
    rigfixture::LoadWhole(old, v1);
    EXPECT_TRUE(old.attached);
    EXPECT_EQ(old.force0.x, 3.0);
    EXPECT_EQ(old.point1.x, 6.0);
    EXPECT_EQ(old.height, 2.5);
    EXPECT_EQ(old.nodeId, 6);

    SpreaderLoad load;
    SpreaderLoad more;
    more.port = Point3d(1, 2, 3);
    load += more;
    load += more;
    EXPECT_EQ(load.port.z, 6.0);

    RigCableNodeElemData map;
    EXPECT_EQ(testsupport::Store(map), testsupport::Golden("rig/RigCableNodeElemData_default.bin"));
    RigCableNodeElemDataEntry entry;
    EXPECT_EQ(testsupport::Store(entry), testsupport::Golden("rig/RigCableNodeElemDataEntry_default.bin"));
    EXPECT_EQ(map.AddRigCableEntry({3, 4, 5}, {7, 8}), 1);
    EXPECT_EQ(map.AddRigCableEntry({}, {}), 2);
    RigCableNodeElemData read;
    testsupport::Load(read, testsupport::Store(map));
    EXPECT_EQ(read.GetCableNodePolyline(1), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(read.GetCableElemPolyline(1), (std::vector<int>{7, 8}));
    EXPECT_TRUE(read.GetCableNodePolyline(9).empty());
    EXPECT_EQ(read.AddRigCableEntry({}, {}), 3);
}

// A new cable entry takes the stored next id and counts on from it: one at or below an
// entry's would put the new cable in that entry's place, one near the int's end would
// overflow. Such a record is refused and changes nothing.
TEST(ElementsTest, TheCableMapsNextIdLiesAboveItsEntriesAndFarFromTheIntsEnd)
{
    RigCableNodeElemData map;
    map.AddRigCableEntry({3, 4}, {7});
    map.AddRigCableEntry({5}, {8}); // ids 1 and 2, next 3
    const std::vector<BYTE> bytes = testsupport::Store(map);
    const size_t nextAt = 6 + std::strlen("RigCableNodeElemData");
    auto withNext = [&](int next) {
        std::vector<BYTE> b = bytes;
        std::memcpy(b.data() + nextAt, &next, sizeof next);
        return b;
    };
    for (int next : {INT_MAX, platform::kMaxStoredNextId + 1, 2, 1, INT_MIN}) {
        SCOPED_TRACE(next);
        RigCableNodeElemData kept;
        EXPECT_THROW(testsupport::Load(kept, withNext(next)), CArchiveException);
        EXPECT_TRUE(kept.GetCableNodePolyline(1).empty());
        EXPECT_EQ(kept.AddRigCableEntry({}, {}), 1);
    }
    for (int next : {3, platform::kMaxStoredNextId}) {
        RigCableNodeElemData read;
        testsupport::Load(read, withNext(next));
        EXPECT_EQ(read.GetCableNodePolyline(2), (std::vector<int>{5}));
        EXPECT_EQ(read.AddRigCableEntry({}, {}), next);
    }
    // Without entries no id can be given twice: any counter short of the end reads.
    RigCableNodeElemData fresh;
    std::vector<BYTE> empty = testsupport::Store(fresh);
    const int zero = 0;
    std::memcpy(empty.data() + nextAt, &zero, sizeof zero);
    RigCableNodeElemData none;
    testsupport::Load(none, empty);
    EXPECT_EQ(none.AddRigCableEntry({}, {}), 0);
}

TEST(ElementsTest, HelpersReadNothingForNegativeCountsAndRunOutOnShortOnes)
{
    rigfixture::Bytes negative;
    negative.Int(-3);
    std::vector<int> list{9};
    {
        CMemFile mem(negative.Get().data(), static_cast<UINT>(negative.Get().size()));
        CArchive ar(&mem, CArchive::load);
        SerializeIntVector(ar, list);
    }
    EXPECT_EQ(list, (std::vector<int>{9}));

    // A count far beyond the bytes: end of file, nothing made from the count.
    rigfixture::Bytes huge;
    huge.Int(0x7FFFFFFF);
    std::vector<Node> nodes;
    std::map<int, BeamElem> elements;
    for (int form = 0; form < 2; ++form) {
        CMemFile mem(huge.Get().data(), static_cast<UINT>(huge.Get().size()));
        CArchive ar(&mem, CArchive::load);
        try {
            if (form == 0)
                SerializeVector(ar, nodes);
            else
                SerializeMap(ar, elements);
            ADD_FAILURE() << form;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << form;
        }
    }

}

// Records are read where they stay: one the archive ends inside is taken off again,
// so a list or map keeps what it held and the whole records before the cut. A map's
// keys out of order or held already still land in order, the later value winning.
TEST(ElementsTest, HelpersKeepOnlyWholeRecordsAndTakeKeysInAnyOrder)
{
    std::vector<Node> three(3);
    for (int i = 0; i < 3; ++i)
        three[static_cast<size_t>(i)].setNodeID(10 + i);
    CMemFile listMem;
    {
        CArchive ar(&listMem, CArchive::store);
        SerializeVector(ar, three);
    }
    std::vector<BYTE> cut = listMem.Bytes();
    cut.resize(cut.size() - 5);
    std::vector<Node> nodes(1);
    {
        CMemFile mem(cut.data(), static_cast<UINT>(cut.size()));
        CArchive ar(&mem, CArchive::load);
        EXPECT_THROW(SerializeVector(ar, nodes), CArchiveException);
    }
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[2].getNodeID(), 11);

    const auto entries = [](std::initializer_list<std::pair<int, int>> list) {
        std::map<int, BeamElem> out;
        CMemFile mem;
        {
            CArchive ar(&mem, CArchive::store);
            ar << static_cast<int>(list.size());
            for (const auto& [key, node0] : list) {
                BeamElem e;
                e.node0Id = node0;
                int k = key;
                beamarchive::SerializeItem(ar, k);
                e.Serialize(ar);
            }
        }
        return mem.Bytes();
    };
    std::map<int, BeamElem> held;
    held[5].node0Id = 50;
    const std::vector<BYTE> unordered = entries({{7, 1}, {2, 2}, {5, 3}, {9, 4}, {7, 5}});
    {
        CMemFile mem(unordered.data(), static_cast<UINT>(unordered.size()));
        CArchive ar(&mem, CArchive::load);
        SerializeMap(ar, held);
    }
    std::vector<std::pair<int, int>> got;
    for (const auto& [key, e] : held)
        got.emplace_back(key, e.node0Id);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{2, 2}, {5, 3}, {7, 5}, {9, 4}}));

    std::vector<BYTE> cutMap = entries({{1, 1}, {2, 2}});
    cutMap.resize(cutMap.size() - 5);
    std::map<int, BeamElem> partial;
    {
        CMemFile mem(cutMap.data(), static_cast<UINT>(cutMap.size()));
        CArchive ar(&mem, CArchive::load);
        EXPECT_THROW(SerializeMap(ar, partial), CArchiveException);
    }
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial.begin()->first, 1);
}


// The element map's nodes live in a pool of the container's own. Whatever the map goes
// through (copied out, moved out of a container that then goes, swapped, cleared and
// filled again) it keeps its elements in id order and frees each node once; a freed
// node is taken for the next element.
TEST(ElementsTest, ElementMapKeepsItsElementsThroughCopyMoveSwapAndClear)
{
    const auto ids = [](const BeamElemMap& map) {
        std::vector<std::pair<int, int>> out;
        for (const auto& [id, e] : map)
            out.emplace_back(id, e.node0Id);
        return out;
    };
    const auto filled = [](int count, int node0) {
        Elements els;
        for (int i = 0; i < count; ++i) {
            BeamElem e = elementstest::Member(BeamElem::MastSegment, node0 + i, node0 + i + 1);
            els.addElement(e);
        }
        return els;
    };

    BeamElemMap moved;
    std::vector<std::pair<int, int>> expected;
    {
        Elements els = filled(40, 100);
        expected = ids(els.getElements());
        moved = std::move(els.getElements());
    }
    EXPECT_EQ(ids(moved), expected);

    Elements a = filled(3, 10);
    BeamElemMap copied;
    {
        Elements b = filled(25, 20);
        copied = b.getElements();
        a.getElements().swap(b.getElements());
    }
    EXPECT_EQ(ids(a.getElements()), ids(copied));
    ASSERT_EQ(copied.size(), 25u);
    EXPECT_EQ(copied.rbegin()->first, 24);

    Elements c = filled(10, 0);
    const BeamElem* freed = &c.getElements().at(7);
    ASSERT_TRUE(c.removeElement(7));
    BeamElem again = elementstest::Member(BeamElem::Cable, 1, 2);
    const int id = c.addElement(again);
    EXPECT_EQ(&c.getElements().at(id), freed);

    a.clear();
    EXPECT_TRUE(a.getElements().empty());
    BeamElem first = elementstest::Member(BeamElem::Boom, 3, 4);
    EXPECT_EQ(a.addElement(first), 0);
    EXPECT_EQ(ids(a.getElements()), (std::vector<std::pair<int, int>>{{0, 3}}));

    // Cleared, a model built again takes the slots its last build left; a large model's
    // slots go back to the heap instead.
    for (const auto& [count, keeps] : {std::pair{30, true}, std::pair{1500, false}}) {
        Elements model = filled(count, 0);
        const std::shared_ptr<rigbeam::NodePool> pool = model.getElements().get_allocator().Pool();
        model.clear();
        EXPECT_TRUE(model.getElements().empty()) << count;
        EXPECT_EQ(model.getElements().get_allocator().Pool() == pool, keeps) << count;
        BeamElem rebuilt = elementstest::Member(BeamElem::MastSegment, 1, 2);
        EXPECT_EQ(model.addElement(rebuilt), 0) << count;
        EXPECT_EQ(model.getElements().at(0).node0Id, 1) << count;
    }
}
