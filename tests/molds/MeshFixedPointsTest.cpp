// Fixed points of the analysis mesh: their records, node matching before and after the
// nodes move, lookups by edge, name and node.
#include "molds/MeshFixedPoints.h"

#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace mesh_fixed_points_test {

using testsupport::LittleEndianBytes;

TEST(MeshFixedPointsTest, DefaultRecordBytes)
{
    MeshFixedPoint point;
    LittleEndianBytes expected;
    // A new point has no node, stored as -1, and lies on edge 3, the luff. Both defaults matter to
    // the lookups, which return them like set values.
    expected.NewClass("MeshFixedPoint", 1).F64(0).F64(0).F64(0).Str("").I32(-1).I32(3);
    EXPECT_EQ(testsupport::Store(point), expected.b);

    MeshFixedPoints list;
    LittleEndianBytes empty;
    empty.NewClass("MeshFixedPoints", 1).I32(0);
    EXPECT_EQ(testsupport::Store(list), empty.b);
}

TEST(MeshFixedPointsTest, ListRecordAndLoadingAppends)
{
    MeshFixedPoints list;
    list.AddPoint(Point3d(1, 2, 3), MeshFixedPoint::Leech, "Batten 1");
    // The type of the second argument picks the overload: an edge constant sets the edge and
    // leaves the node at -1, while a plain integer sets the node and leaves the edge at its
    // default 3.
    list.AddPoint(Point3d(4, 5, 6), 17, "HalyardPoint");
    LittleEndianBytes expected;
    expected.NewClass("MeshFixedPoints", 1).I32(2);
    // Position, name, node index, edge: not the order the fields are listed in.
    expected.NewClass("MeshFixedPoint", 1).F64(1).F64(2).F64(3).Str("Batten 1").I32(-1).I32(1);
    // A class header is written once per archive. The second point refers back to it by number,
    // MeshFixedPoint being the second class in the record.
    expected.ClassRef(2).F64(4).F64(5).F64(6).Str("HalyardPoint").I32(17).I32(3);
    EXPECT_EQ(testsupport::Store(list), expected.b);

    MeshFixedPoints read;
    // Loading adds to the list instead of replacing it, so this point must still come first
    // afterwards.
    read.AddPoint(Point3d(), MeshFixedPoint::Foot, "Already here");
    testsupport::Load(read, expected.b);
    ASSERT_EQ(read.GetPoints().size(), 3u);
    EXPECT_EQ(read.GetPoints()[0].name, CString("Already here"));
    EXPECT_EQ(read.GetPoints()[1].position, Point3d(1, 2, 3));
    EXPECT_EQ(read.GetPoints()[1].edge, MeshFixedPoint::Leech);
    EXPECT_EQ(read.GetPoints()[2].nodeIndex, 17);
    EXPECT_EQ(read.FindPointsIndex("HalyardPoint"), 17);
}

TEST(MeshFixedPointsTest, DamagedRecordsThrow)
{
    struct Case {
        const char* what;
        LittleEndianBytes bytes;
    };
    // Edges run from 0 to 3 and node indices start at -1. In the edge and node cases the other
    // field is valid, so just one value can cause the refusal. The short record announces two
    // points and holds one.
    Case cases[] = {{"negative count", {}}, {"edge beyond the luff", {}}, {"node below -1", {}}, {"short", {}}};
    cases[0].bytes.NewClass("MeshFixedPoints", 1).I32(-1);
    cases[1].bytes.NewClass("MeshFixedPoints", 1).I32(1).NewClass("MeshFixedPoint", 1);
    cases[1].bytes.F64(0).F64(0).F64(0).Str("x").I32(-1).I32(4);
    cases[2].bytes.NewClass("MeshFixedPoints", 1).I32(1).NewClass("MeshFixedPoint", 1);
    cases[2].bytes.F64(0).F64(0).F64(0).Str("x").I32(-2).I32(0);
    cases[3].bytes.NewClass("MeshFixedPoints", 1).I32(2).NewClass("MeshFixedPoint", 1);
    cases[3].bytes.F64(0).F64(0).F64(0).Str("x").I32(-1).I32(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshFixedPoints read;
        EXPECT_THROW(testsupport::Load(read, c.bytes.b), CArchiveException);
    }
}

TEST(MeshFixedPointsTest, NodeMatching)
{
    MeshFixedPoints list;
    list.AddPoint(Point3d(0.5, 0, 0), MeshFixedPoint::Foot, "between");
    list.AddPoint(Point3d(2.1, 0, 0), MeshFixedPoint::Leech, "near the last");
    MeshFixedPoints untouched(list);
    untouched.AssignNodeIndices({});
    EXPECT_EQ(untouched.GetPoints()[0].nodeIndex, -1);

    // Nodes 0 and 1 are equally near the first point: the first wins.
    list.AssignNodeIndices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(list.GetPoints()[0].nodeIndex, 0);
    EXPECT_EQ(list.GetPoints()[1].nodeIndex, 2);
    MeshFixedPoints single(list);
    // The first matching has no limit of distance: with one node in the mesh both points take
    // index 0, however far away it is, and the earlier index 2 is overwritten.
    single.AssignNodeIndices({{9, 9, 9}});
    for (const MeshFixedPoint& p : single.GetPoints())
        EXPECT_EQ(p.nodeIndex, 0);

    // After moving: x and z against the node, the node's own y, never the point's.
    MeshFixedPoints moved;
    moved.AddPoint(Point3d(1, 50, 1), MeshFixedPoint::Luff, "point off the plane");
    moved.AddPoint(Point3d(3, 0, 3), 8, "node off the plane");
    moved.AddPoint(Point3d(5, 0, 5), 9, "out of reach");
    // The reach is small: 0.0005 off in x still matches, while node 3 misses its point because its
    // own y is 0.01. The first point's y of 50 plays no part. A point that finds no node keeps its
    // index, here 8 and 9.
    moved.UpdateNodeIndices({{1.0005, 0, 1}, {7, 0, 7}, {1, 0, 1.0002}, {3, 0.01, 3}});
    EXPECT_EQ(moved.GetPoints()[0].nodeIndex, 2); // the last node within reach
    EXPECT_EQ(moved.GetPoints()[1].nodeIndex, 8);
    EXPECT_EQ(moved.GetPoints()[2].nodeIndex, 9);
}

TEST(MeshFixedPointsTest, Lookups)
{
    MeshFixedPoints empty;
    EXPECT_TRUE(empty.GetFixedNodeIndices(MeshFixedPoint::Luff).empty());
    EXPECT_EQ(empty.FindPointsIndex("HalyardPoint"), -1);
    EXPECT_FALSE(empty.IsFixed(-1));

    MeshFixedPoints list;
    list.AddPoint(Point3d(), MeshFixedPoint::Luff, "Slide");
    list.AddPoint(Point3d(), 4, "Slide");
    list.AddPoint(Point3d(), 6, "Slide");
    list.AddPoint(Point3d(), MeshFixedPoint::Head, "slide");
    // Points added by node index sit on the default luff edge, so they are returned here too, in
    // list order and with the -1 of the unmatched one.
    EXPECT_EQ(list.GetFixedNodeIndices(MeshFixedPoint::Luff), (std::vector<int>{-1, 4, 6}));
    EXPECT_EQ(list.GetFixedNodeIndices(MeshFixedPoint::Head), (std::vector<int>{-1}));
    // The first named point has no node yet: the next one answers; names are exact.
    EXPECT_EQ(list.FindPointsIndex("Slide"), 4);
    EXPECT_EQ(list.FindPointsIndex("SLIDE"), -1);
    // The index is compared as it stands, so -1 counts as fixed once some point has no node. On
    // the empty list above it did not.
    EXPECT_TRUE(list.IsFixed(-1));
    EXPECT_TRUE(list.IsFixed(6));
    EXPECT_FALSE(list.IsFixed(5));

    MeshFixedPoints assigned;
    assigned = list;
    EXPECT_EQ(assigned.GetPoints().size(), 4u);
    EXPECT_EQ(assigned.GetPoints()[3].edge, MeshFixedPoint::Head);
}

} // namespace mesh_fixed_points_test
