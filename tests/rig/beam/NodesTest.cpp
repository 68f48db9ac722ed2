// The node container: ids and the lazy id index, lookups by position and key name,
// supported nodes sorted to the tail, and the stored forms of nodes and containers.
#include "rig/beam/Nodes.h"
#include "rig/beam/Elements.h"

#include "../RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include "platform/CapturingMessageSink.h"
#include "platform/Exceptions.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace nodestest {

// addNode writes the id it assigns back into the node it is given, so callers keep the result in a
// named variable and don't pass this temporary directly.
Node At(double x, double y, double z, bool supported = false) { return Node(Point3d(x, y, z), supported); }

// A mast of three nodes up to 10 m under "MAST" and a spreader under "SPREADER1".
Nodes Mast()
{
    Nodes nodes;
    std::vector<int> mast;
    for (double z : {0.0, 5.0, 10.0}) {
        // Only the node at height 0 is supported. The three nodes get ids 0, 1 and 2 in order of
        // height, and the tests below rely on those numbers.
        Node n = At(0, 0, z, z == 0.0);
        mast.push_back(nodes.addNode(n));
    }
    nodes.SetKeyNodePolyline("MAST", mast);
    Node tip = At(0, 1, 5);
    // The tip becomes id 3, so SPREADER1 is {1, 3}: it starts at the 5 m mast node and ends at the
    // tip. Lookups by end points depend on that direction.
    nodes.SetKeyNodePolyline("SPREADER1", {mast[1], nodes.addNode(tip)});
    nodes.AddKeyNodeID("MAST_TOP", mast[2]);
    return nodes;
}

} // namespace nodestest

using namespace nodestest;

TEST(NodesTest, IdsFindTheirNodesThroughRemovalsAndDuplicates)
{
    Nodes nodes = Mast();
    Node n;
    ASSERT_TRUE(nodes.getNode(2, n));
    EXPECT_EQ(n.getPosition().z, 10.0);
    // Id 17 was never given out. The refusal must leave the four nodes alone, which the count on
    // the next line confirms.
    EXPECT_FALSE(nodes.removeNode(17));
    EXPECT_EQ(nodes.getNodes().size(), 4u);
    // Taking out id 1 closes the gap in the list, so the tip with id 3 moves from index 3 to index
    // 2. An index that was not refreshed would point one place too far.
    ASSERT_TRUE(nodes.removeNode(1));
    EXPECT_FALSE(nodes.isNode(1));
    ASSERT_TRUE(nodes.getNode(3, n));
    EXPECT_EQ(n.getPosition().y, 1.0);
    EXPECT_EQ(nodes.getNodeIndexFromID(3), 2);
    // Ids are not reused.
    Node extra = At(3, 0, 0);
    // Three nodes are left, with ids 0, 2 and 3, yet the new one gets 4: the next id follows the
    // highest one given and not the node count.
    EXPECT_EQ(nodes.addNode(extra), 4);
    EXPECT_EQ(extra.getNodeID(), 4);

    // Two nodes holding one id: the earlier one is found.
    nodes.getNodes()[3].setNodeID(0);
    // The node at index 3 is the one just added, now renumbered to id 0. Its position of 9, 9, 9
    // tells it apart from the mast base, which holds id 0 as well.
    nodes.getNodes()[3].setPosition(Point3d(9, 9, 9));
    nodes.getNodes()[0].setIsSupported(true);
    // The base is the supported node and goes to the tail, so the renumbered node now stands
    // before it. Id 0 must therefore give x = 9 and not the base's 0.
    nodes.SortSupportedNodes(); // marks the index for rebuilding
    ASSERT_TRUE(nodes.getNode(0, n));
    EXPECT_EQ(n.getPosition().x, 9.0);
}

TEST(NodesTest, IdsBelowZeroOrFarPastTheNodeCountAreFoundToo)
{
    Nodes nodes = Mast();
    nodes.SortSupportedNodes(); // the base to the tail: tip, 5 m, 10 m, base
    // The ids are written straight into the stored nodes. They span nearly the whole int range, so
    // the lookup can't rely on ids being small, positive or close together.
    const int ids[] = {-7, INT_MAX - 1, 100000, 100000};
    for (size_t i = 0; i < 4; ++i)
        nodes.getNodes()[i].setNodeID(ids[i]);
    EXPECT_EQ(nodes.getNodeIndexFromID(-7), 0);
    EXPECT_EQ(nodes.getNodeIndexFromID(INT_MAX - 1), 1);
    EXPECT_EQ(nodes.getNodeIndexFromID(100000), 2); // the earlier of two
    // Id 0 belonged to the base until the loop overwrote it, and 99999 lies just beside a held id.
    // Both must come back as -1 and not as a neighbour's index.
    EXPECT_EQ(nodes.getNodeIndexFromID(0), -1);
    EXPECT_EQ(nodes.getNodeIndexFromID(99999), -1);
    // Nodes added after the index was built are found without a rebuild.
    for (int i = 0; i < 100; ++i) {
        Node n = At(i, 0, 20);
        const int id = nodes.addNode(n);
        // The four first nodes occupy indices 0 to 3, so the node added in round i sits at 4 + i.
        // Looking up after each add checks that the index keeps pace with the list.
        ASSERT_EQ(nodes.getNodeIndexFromID(id), 4 + i);
    }
    Node n;
    // The 5 m node was at index 1 when it received this id. It must still be found after a hundred
    // more nodes have joined the index.
    ASSERT_TRUE(nodes.getNode(INT_MAX - 1, n));
    EXPECT_EQ(n.getPosition().z, 5.0);
}

TEST(NodesTest, SupportedNodesMoveToTheTailInOrder)
{
    Nodes nodes;
    for (bool s : {false, true, false, true}) {
        Node n = At(0, 0, 0, s);
        nodes.addNode(n);
    }
    // Two of the four nodes are supported and the result is 2. A container without any supported
    // node gives 0, as checked at the end of this test.
    EXPECT_EQ(nodes.SortSupportedNodes(), 2);
    std::vector<int> order;
    for (const Node& n : nodes.getNodes())
        order.push_back(n.getNodeID());
    // The sort is stable: the unsupported ids 0 and 2 come first, then the supported 1 and 3, each
    // group in its earlier order.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
    Node n;
    // Id 2 has moved from index 2 to index 1. Index 2 now holds the supported id 1, so a stale id
    // index would show up as a true flag here.
    ASSERT_TRUE(nodes.getNode(2, n));
    EXPECT_FALSE(n.getIsSupported());

    Nodes unsupported;
    Node a = At(1, 0, 0);
    unsupported.addNode(a);
    EXPECT_EQ(unsupported.SortSupportedNodes(), 0);
}

TEST(NodesTest, PositionAndKeyLookupsUseTheStrictTolerance)
{
    Nodes nodes = Mast();
    Node n;
    // The tolerance is 0.01: a point 0.0099 off the 5 m node still matches, while one 0.011 off
    // does not.
    EXPECT_TRUE(nodes.getNode(Point3d(0, 0.0099, 5), n));
    EXPECT_EQ(n.getNodeID(), 1);
    EXPECT_FALSE(nodes.isNode(Point3d(0, 0.011, 5)));
    // The distances are about 2.43 to the 5 m node, 2.47 to the spreader tip and 2.63 to the mast
    // top, so id 1 wins narrowly. No tolerance applies here, and an empty container answers -1.
    EXPECT_EQ(nodes.GetClosestNode(Point3d(0, 0.4, 7.4)), 1);
    EXPECT_EQ(Nodes().GetClosestNode(Point3d()), -1);

    EXPECT_EQ(nodes.GetNodeOnKeyNodePolylineAtZRef(5.005, "MAST"), 1);
    // The base is at height 0, so this reference is off by exactly the tolerance. The comparison
    // is strict, and equality counts as no match.
    EXPECT_EQ(nodes.GetNodeOnKeyNodePolylineAtZRef(0.01, "MAST"), -1);
    EXPECT_EQ(nodes.GetNodeOnKeyNodePolylineAtZRef(5.0, "BOOM"), -1);

    double t = 42.0;
    // The chord runs from height 0 to height 10, so a point at height 12 has the parameter 12 / 10
    // = 1.2. The node returned is still the nearest one on the polyline, the top.
    EXPECT_EQ(nodes.GetClosestNodeOnKeyNodePolyline(Point3d(1, 0, 12), "MAST", t), 2);
    EXPECT_DOUBLE_EQ(t, 1.2); // unclamped along the chord
    t = 42.0;
    // The value 42 put into t beforehand shows that an unknown polyline name returns -1 without
    // writing the output parameter.
    EXPECT_EQ(nodes.GetClosestNodeOnKeyNodePolyline(Point3d(1, 0, 12), "BOOM", t), -1);
    EXPECT_EQ(t, 42.0);

    EXPECT_EQ(nodes.GetKeyPolylineEndPoint("MAST").z, 10.0);
    // An unknown name raises no error and yields a point at height 0. The mast's own base is at
    // height 0 too, so callers can't detect an unknown name from the height.
    EXPECT_EQ(nodes.GetKeyPolylineStartPoint("BOOM").z, 0.0);
    ASSERT_TRUE(nodes.GetKeyNode("MAST_TOP", n));
    EXPECT_EQ(n.getPosition().z, 10.0);
    EXPECT_EQ(nodes.GetKeyNodeID("MAST_BASE"), -1);

    CString name;
    ASSERT_TRUE(nodes.GetNodePolylineByEndPoints(Point3d(0, 0, 5), Point3d(0, 1, 5), name));
    EXPECT_EQ(name, "SPREADER1");
    // The same two points in reverse order find nothing: the first argument must match the start
    // of the polyline and the second its end.
    EXPECT_FALSE(nodes.GetNodePolylineByEndPoints(Point3d(0, 1, 5), Point3d(0, 0, 5), name));
}

TEST(NodesTest, KeyNodeSlotsAndBucklingModes)
{
    NodeIndices slots;
    EXPECT_EQ(slots.getNodeType(-1), 0);
    EXPECT_EQ(slots.getNodeType(7), NodeIndices::UNSPECIFIED);
    EXPECT_TRUE(slots.setNodeIndex(NodeIndices::COLLAR, 7));
    // Slot 16 is out of range and the call reports it. The node index 7 stays registered under
    // COLLAR only, as the next check shows.
    EXPECT_FALSE(slots.setNodeIndex(16, 7));
    EXPECT_EQ(slots.getNodeType(7), NodeIndices::COLLAR);
    EXPECT_EQ(slots.getNodeIndex(-1), -1);

    Nodes nodes = Mast();
    // These slots are separate from the named key nodes, so the MAST_TOP name set by Mast() does
    // not fill this one. The value 2 is both the id and the list position of the 10 m node.
    nodes.getKeyNodeIndices().setNodeIndex(NodeIndices::MAST_TOP, 2);
    Node n;
    ASSERT_TRUE(nodes.getNodeFromType(NodeIndices::MAST_TOP, n));
    EXPECT_EQ(n.getPosition().z, 10.0);
    // No COLLAR slot was set in this container, since the one above belongs to a separate
    // NodeIndices object, so the lookup fails.
    EXPECT_FALSE(nodes.getNodeFromType(NodeIndices::COLLAR, n));

    Node b;
    b.SetBucklingVec(Point3d(1, 2, 3), 8);
    // Mode 9 is given a vector but reads back as zero, and so does mode 0. Through these two calls
    // the usable modes are 1 to 8.
    b.SetBucklingVec(Point3d(4, 5, 6), 9);
    EXPECT_EQ(b.GetBucklingVec(8).z, 3.0);
    EXPECT_EQ(b.GetBucklingVec(9).norm(), 0.0);
    EXPECT_EQ(b.GetBucklingVec(0).norm(), 0.0);
}

TEST(NodesTest, DefaultRecordsMatchTheirGoldenBytes)
{
    Node node;
    // The comparison is with stored bytes and not with a second write, so a change to the layout
    // fails here even when reading and writing still agree with each other.
    EXPECT_EQ(testsupport::Store(node), testsupport::Golden("rig/Node_default.bin"));
    Nodes nodes;
    EXPECT_EQ(testsupport::Store(nodes), testsupport::Golden("rig/Nodes_default.bin"));
    IDManager ids;
    EXPECT_EQ(testsupport::Store(ids), testsupport::Golden("rig/IDManager_default.bin"));
}

TEST(NodesTest, IdManagerTakesAHighestIdThatCanBeFollowed)
{
    auto record = [](std::initializer_list<int> ids, int highest) {
        rigfixture::Bytes b;
        // The record is laid out as class record, count of ids, the ids themselves, then the
        // highest id given. The highest may exceed every id held, because removed ids still count
        // towards it.
        b.Class("IDManager", 1).Int(static_cast<int>(ids.size())).Ints(ids).Int(highest);
        return b.Get();
    };
    // This marks a refusal in the next column. INT_MIN can't be confused with an expected result,
    // since those are either -1 or not negative.
    constexpr int kRefused = INT_MIN; // the record is refused
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        int next;
    } cases[] = {
        {"none held", record({}, -1), 0},
        {"ids removed below the highest", record({0, 2}, 7), 8},
        {"an id below the default", record({-5}, -1), 0},
        {"the last id before the limit", record({}, INT_MAX - 2), INT_MAX - 1},
        {"one below the limit: no next id", record({}, INT_MAX - 1), -1},
        {"at the limit, as fuzzed", record({}, INT_MAX), kRefused},
        {"an id held at the limit", record({INT_MAX}, INT_MAX), kRefused},
        {"below an id held", record({0, 4}, 3), kRefused},
        {"below the default", record({}, -2), kRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IDManager ids;
        if (c.next == kRefused) {
            // Adding and removing 40 leaves an empty manager whose highest id is 40. After the
            // refused load both values must be unchanged, so a record is checked before it
            // replaces anything.
            ids.addID(40);
            ids.removeID(40);
            EXPECT_THROW(testsupport::Load(ids, c.bytes), CArchiveException);
            EXPECT_EQ(ids.size(), 0); // as it was
            EXPECT_EQ(ids.GetHighestID(), 40);
            continue;
        }
        testsupport::Load(ids, c.bytes);
        // The record is stored again before an id is generated, because generating one moves the
        // highest id and would change the bytes.
        EXPECT_EQ(testsupport::Store(ids), c.bytes);
        // The next id is the highest plus one, so 7 gives 8 and INT_MAX - 2 gives INT_MAX - 1.
        // From INT_MAX - 1 the successor would be INT_MAX, which is not allowed, and the answer is
        // -1.
        EXPECT_EQ(ids.generateIDAndUpdateManager(false), c.next);
        // Once the last id is handed out, none follows it, and none is registered.
        if (c.next == INT_MAX - 1 || c.next == -1) {
            EXPECT_EQ(ids.generateIDAndUpdateManager(false), -1);
            EXPECT_FALSE(ids.isID(-1));
            EXPECT_FALSE(ids.addID(INT_MAX));
        }
    }
}

// A container whose highest id is the last there is refuses a new node and says so;
// one stored at the int limit reads as damaged.
TEST(NodesTest, ANodePastTheLastIdIsRefusedAndReported)
{
    Nodes mast = Mast();
    const std::vector<BYTE> bytes = testsupport::Store(mast);
    rigfixture::Bytes head;
    // These are the bytes that come before the highest id in the stored container. Their length is
    // the offset at which withHighest overwrites that one int.
    head.Class("Nodes", 1).Class("IDManager", 1).Int(4).Ints({0, 1, 2, 3});
    auto withHighest = [&](int highest) {
        std::vector<BYTE> b = bytes;
        std::memcpy(b.data() + head.Get().size(), &highest, sizeof highest);
        return b;
    };
    Nodes full;
    testsupport::Load(full, withHighest(INT_MAX - 1));
    // The sink is set up after the load, so the single message it counts comes from the refused
    // add.
    platform::CapturingMessageSink boxes;
    Node extra = At(1, 1, 1);
    EXPECT_EQ(full.addNode(extra), -1);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().caption, "Error");
    EXPECT_EQ(full.getNodes().size(), 4u);
    EXPECT_FALSE(full.isNode(-1));
    // Storing again gives the same bytes, so the refused add changed neither the nodes nor the ids
    // nor the highest id.
    EXPECT_EQ(testsupport::Store(full), withHighest(INT_MAX - 1));

    Nodes damaged;
    EXPECT_THROW(testsupport::Load(damaged, withHighest(INT_MAX)), CArchiveException);
}

TEST(NodesTest, ContainerReadsBackAddsToWhatItHoldsAndStoresItsIdsFirst)
{
    Nodes mast = Mast();
    mast.getNodes()[1].SetDragLoad(Point3d(1, 2, 3));
    mast.getNodes()[2].SetBucklingVec(Point3d(0, 0.5, 0), 3);
    const std::vector<BYTE> bytes = testsupport::Store(mast);
    rigfixture::Bytes head;
    // After the four ids come the highest id, 3, and then the number of nodes, 4. The ids have to
    // come first so that a reader knows them before it meets the nodes.
    head.Class("Nodes", 1).Class("IDManager", 1).Int(4).Ints({0, 1, 2, 3}).Int(3).Int(4);
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), bytes.begin()));

    Nodes read;
    testsupport::Load(read, bytes);
    EXPECT_EQ(testsupport::Store(read), bytes);
    Node n;
    ASSERT_TRUE(read.getNode(2, n));
    EXPECT_EQ(n.GetBucklingVec(3).y, 0.5);

    // Reading into a container that holds nodes appends to them.
    Nodes twice = Mast();
    testsupport::Load(twice, bytes);
    EXPECT_EQ(twice.getNodes().size(), 8u);
    // The nodes were appended, but MAST still has three entries: a polyline read under a name
    // already held replaces it and does not extend it.
    EXPECT_EQ(twice.GetKeyNodePolyline("MAST").size(), 3u);
    EXPECT_EQ(twice.getNodeIndexFromID(2), 2); // the earlier of two

    // A load cut inside its third node, into a container already looked up in: the
    // two whole nodes it appended are found by their ids.
    Nodes other;
    // Thirteen nodes get ids 0 to 12 and the first ten are removed, which leaves 10, 11 and 12.
    // None of these clashes with the ids 0 to 3 in the container that receives them.
    for (int i = 0; i < 13; ++i) {
        Node node = At(i - 10, 0, 0);
        other.addNode(node);
    }
    for (int id = 0; id < 10; ++id)
        other.removeNode(id);
    std::vector<BYTE> cut = testsupport::Store(other);
    cut.resize(cut.size() - 2 * sizeof(int) - 5); // no key names, then 5 bytes of the node
    Nodes held = Mast();
    // This lookup makes the container build its id index before the load. Without it the index
    // would first be built after the failure, and entries left out of date by the load would go
    // unnoticed.
    ASSERT_EQ(held.getNodeIndexFromID(3), 3);
    EXPECT_THROW(testsupport::Load(held, cut), CArchiveException);
    ASSERT_EQ(held.getNodes().size(), 6u);
    EXPECT_EQ(held.getNodeIndexFromID(10), 4);
    EXPECT_EQ(held.getNodeIndexFromID(11), 5);
    EXPECT_EQ(held.getNodeIndexFromID(12), -1);
}

// A record holding nodes under ids its own manager does not hold reads as damaged:
// the manager would hand those ids out again, and two nodes would share each.
TEST(NodesTest, NodesUnderIdsTheirManagerLacksAreRefused)
{
    Nodes mast = Mast();
    const std::vector<BYTE> bytes = testsupport::Store(mast);
    rigfixture::Bytes head;
    head.Class("Nodes", 1).Class("IDManager", 1).Int(4).Ints({0, 1, 2, 3}).Int(3);
    // The slice taken in withManager starts where this head ends, so the head must match the real
    // record exactly or the nodes would be cut at the wrong place.
    ASSERT_TRUE(std::equal(head.Get().begin(), head.Get().end(), bytes.begin()));
    auto withManager = [&](std::initializer_list<int> ids, int highest) {
        rigfixture::Bytes b;
        b.Class("Nodes", 1).Class("IDManager", 1).Int(static_cast<int>(ids.size())).Ints(ids).Int(highest);
        std::vector<BYTE> record = b.Get();
        // Only the manager's part is exchanged. The node count, the nodes and the key names follow
        // unchanged from the sound record, with node ids 0 to 3.
        record.insert(record.end(), bytes.begin() + static_cast<long>(head.Get().size()), bytes.end());
        return record;
    };
    // Both managers are consistent in themselves, as neither highest id is below a held one. The
    // refusal can therefore only come from comparing them with the ids of the nodes.
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } damaged[] = {
        {"ids above the manager's highest", withManager({0}, 0)},
        {"an id below the highest that the manager does not hold", withManager({0, 1, 3}, 3)},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        Nodes read;
        EXPECT_THROW(testsupport::Load(read, c.bytes), CArchiveException);
    }

    // The sound record, then three adds: each new node is the one found by its id.
    Nodes read;
    testsupport::Load(read, bytes);
    for (int i = 0; i < 3; ++i) {
        Node n = At(7, 7, i);
        const int id = read.addNode(n);
        EXPECT_EQ(id, 4 + i);
        EXPECT_EQ(read.getNodeIndexFromID(id), 4 + i);
    }
    EXPECT_EQ(read.getNodes().size(), 7u);
}

// Every value of a node distinct, so that any two swapped in the stored record show;
// a record cut anywhere is an end of file.
TEST(NodesTest, NodeRecordLaysEveryValueInItsPlace)
{
    Node n(Point3d(1, 2, 3), true);
    n.setFinalPos(Point3d(4, 5, 6));
    n.setFinalLoad(Point3d(7, 8, 9));
    n.setTheta(Point3d(10, 11, 12));
    n.setMoment(Point3d(13, 14, 15));
    n.setNodeID(77);
    n.SetWeightLoad(Point3d(16, 17, 18));
    n.SetSailLoad(Point3d(19, 20, 21));
    n.SetExternalLoad(Point3d(22, 23, 24));
    n.SetBuckled(true);
    for (int mode = 1; mode <= 8; ++mode)
        n.SetBucklingVec(Point3d(100 * mode, 100 * mode + 1, 100 * mode + 2), mode);
    n.SetDragLoad(Point3d(25, 26, 27));

    rigfixture::Bytes expected;
    expected.Class("Node", 6);
    const auto point = [&expected](double x, double y, double z) { expected.Double(x).Double(y).Double(z); };
    point(1, 2, 3);
    point(4, 5, 6);
    // The third point of the record is not filled by any of the setters above and is stored as
    // zeros.
    point(0, 0, 0);
    point(7, 8, 9);
    point(10, 11, 12);
    expected.Bool(true);
    point(13, 14, 15);
    expected.Int(77);
    point(16, 17, 18);
    point(19, 20, 21);
    point(22, 23, 24);
    expected.Bool(true);
    // Nine buckling vectors are stored although only modes 1 to 8 were set, so the last one is
    // written as zeros.
    for (int mode = 1; mode <= 9; ++mode)
        mode <= 8 ? point(100 * mode, 100 * mode + 1, 100 * mode + 2) : point(0, 0, 0);
    point(25, 26, 27);
    EXPECT_EQ(testsupport::Store(n), expected.Get());

    Node read;
    rigfixture::LoadWhole(read, expected);
    EXPECT_EQ(testsupport::Store(read), expected.Get());

    // One cut drops just the last byte, inside the drag load, and the other ends halfway through
    // the record. Both must raise an archive exception.
    for (size_t keep : {expected.Get().size() - 1, expected.Get().size() / 2}) {
        std::vector<BYTE> cut = expected.Get();
        cut.resize(keep);
        Node partial;
        EXPECT_THROW(testsupport::Load(partial, cut), CArchiveException) << keep;
    }
}

TEST(NodesTest, OlderNodeRecordsLeaveWhatTheyLack)
{
    auto head = [](int schema) {
        rigfixture::Bytes b;
        b.Class("Node", static_cast<WORD>(schema));
        // The values are five points in stored order: position, final position, a point the checks
        // below leave aside, final load and theta. The supported flag, the moment and the id 12
        // follow.
        for (double v : {1.0, 2.0, 3.0, 1.1, 2.1, 3.1, 9.0, 9.0, 9.0, 0.0, 0.0, -5.0, 0.1, 0.2, 0.3})
            b.Double(v);
        b.Bool(true).Double(0).Double(0).Double(7).Int(12);
        return b;
    };
    Node one;
    rigfixture::LoadWhole(one, head(1));
    EXPECT_EQ(one.getFinalPos().x, 1.1);
    EXPECT_EQ(one.getFinalLoad().z, -5.0);
    EXPECT_EQ(one.getTheta().z, 0.3);
    EXPECT_TRUE(one.getIsSupported());
    EXPECT_EQ(one.getMoment().z, 7.0);
    EXPECT_EQ(one.getNodeID(), 12);
    // Schema 1 ends with the node id and carries no loads, so the total load stays zero.
    EXPECT_EQ(one.getLoad().norm(), 0.0);

    // Schema 5 reads as schema 4: the buckling vectors but no drag load.
    rigfixture::Bytes five = head(5);
    for (int load = 0; load < 3; ++load)
        five.Double(1).Double(1).Double(1);
    five.Bool(true);
    for (int i = 0; i < 9; ++i)
        five.Double(i).Double(0).Double(0);
    Node n5;
    rigfixture::LoadWhole(n5, five);
    // The record holds three load points of 1, 1, 1 each, and getLoad returns their sum, which
    // makes x equal to 3.
    EXPECT_EQ(n5.getLoad().x, 3.0);
    EXPECT_TRUE(n5.GetBuckled());
    // Vector i is stored with x = i counting from 0, while modes count from 1, so mode 8 has x =
    // 7.
    EXPECT_EQ(n5.GetBucklingVec(8).x, 7.0);
    EXPECT_EQ(n5.GetDragLoad().norm(), 0.0);
}

TEST(NodesTest, KeyNamesSetAgainAfterAClearAreTheNamesSetLast)
{
    // A model cleared and built again with other names and values, more and fewer than
    // before, holds exactly what a fresh container given the same calls holds, in its
    // copies too.
    const auto build = [](Nodes& nodes, Elements& elements, int round) {
        for (int i = 0; i < 3 + 2 * round; ++i) {
            // Even rounds use MAST_ names counting up and odd rounds STAY_ names counting down
            // from 9. Names thus arrive in both sorting orders, and round 2 brings back round 0's
            // names with other values.
            const CString name = round % 2 == 0 ? CString("MAST_") + std::to_string(i).c_str()
                                                : CString("STAY_") + std::to_string(9 - i).c_str();
            nodes.AddKeyNodeID(name, 10 * round + i);
            nodes.AddKeyNodeID(name, 10 * round + i + 1); // set twice: the last holds
            nodes.SetKeyNodePolyline(name, std::vector<int>(static_cast<size_t>(i + 1), round));
            elements.AddKeyElemID(name, i);
            elements.SetKeyElemPolyline(name, {round, i});
        }
    };
    Nodes reused;
    Elements reusedElements;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Names from earlier rounds must be gone after this, otherwise the reused container would
        // hold more entries than the fresh one it is compared with.
        reused.clear();
        reusedElements.clear();
        build(reused, reusedElements, round);
        Nodes fresh;
        Elements freshElements;
        build(fresh, freshElements, round);
        EXPECT_EQ(reused.GetKeyNodeIds(), fresh.GetKeyNodeIds());
        EXPECT_EQ(reused.GetKeyNodePolylines(), fresh.GetKeyNodePolylines());
        EXPECT_EQ(reusedElements.GetKeyElemIds(), freshElements.GetKeyElemIds());
        EXPECT_EQ(reusedElements.GetKeyElemPolylines(), freshElements.GetKeyElemPolylines());
        const Nodes copy(reused);
        EXPECT_EQ(copy.GetKeyNodePolylines(), fresh.GetKeyNodePolylines());
    }
}
