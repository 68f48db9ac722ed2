// The analysis mesh's members on a hand-built two-triangle sail: defaults, the deep
// copy, colours and fibre materials, battens, constrained luff nodes and moving the
// mesh.
#include "molds/CM2Mesh.h"

#include "geometry/MyMatrix.h"
#include "support/HandMesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace cm2mesh_test {

using testsupport::HandMesh;

// A default-built mesh marks missing data with set values: validity code -1 together with
// GetIsValid() false, index -1 and element size -1.0. A caller has to test for these before using
// them as an index or a length.
TEST(CM2MeshTest, NewMeshDefaultsAndDrawFlags)
{
    CM2Mesh mesh;
    EXPECT_FALSE(mesh.GetIsValid());
    EXPECT_EQ(mesh.GetValidityCode(), -1);
    EXPECT_EQ(mesh.GetNumNodes(), 0);
    EXPECT_EQ(mesh.GetVerticalSizeEstimate(), 0.0);
    EXPECT_EQ(mesh.GetCunningHamIndex(), -1);
    EXPECT_DOUBLE_EQ(mesh.GetInputInterTol(), 0.1);
    EXPECT_EQ(mesh.GetInputLuffSeg(), 15);
    EXPECT_EQ(mesh.GetCosineMaxRangeLuffFraction(), 0.3);
    EXPECT_EQ(mesh.GetElemSize(), -1.0);
    // An empty table still reports one column, so the row count is what shows that it holds
    // nothing.
    EXPECT_EQ(mesh.GetNeighbours().rows, 0);
    EXPECT_EQ(mesh.GetNeighbours().cols, 1);

    mesh.SetDrawMat(false);
    mesh.SetDrawPatch(false);
    EXPECT_TRUE(mesh.GetDrawMat());
    EXPECT_TRUE(mesh.GetDrawPatch());

    HandMesh hand;
    // The fraction is dropped before scaling: 12345.9 becomes 12345, and 12345 / 100000 is
    // 0.12345. Rounding would give 0.12346 and fail here.
    hand.SetTolerance(12345.9);
    EXPECT_DOUBLE_EQ(hand.GetInputInterTol(), 0.12345);
}

TEST(CM2MeshTest, CopyIsDeepAndKeepsTheValidityCode)
{
    HandMesh source;
    CM2Mesh copy(source);
    EXPECT_TRUE(copy.GetIsValid());
    ASSERT_EQ(copy.GetNumElems(), 2);
    // Different addresses with equal contents prove the node array was duplicated, so either mesh
    // can be changed or destroyed without touching the other.
    EXPECT_NE(copy.GetNodes3d(), source.GetNodes3d());
    EXPECT_EQ(copy.GetNodes3d()[2], Point3d(2, 0, 3));
    EXPECT_EQ(copy.GetElems()[0].fibreStrings.size(), 1u);
    EXPECT_EQ(copy.GetElems()[1].tapes.size(), 1u);
    // The luff list runs from the head (node 3) down to the tack (node 0). That order matters,
    // because the constrained luff list treats the last entry differently.
    EXPECT_EQ(copy.GetLuffNodeVec(), (std::vector<int>{3, 0}));
    EXPECT_EQ(copy.GetNeighbours(), source.GetNeighbours());
    EXPECT_EQ(copy.GetHalyardIndex(), 3);
    EXPECT_EQ(copy.GetMeshBattens().size(), 2u);
    EXPECT_EQ(copy.GetFixedPoints().GetPoints().size(), 2u);
    // Settings of the builder's run and the display stay at their defaults, and the
    // reefing name belongs to the source.
    EXPECT_EQ(copy.GetElemSize(), -1.0);
    EXPECT_TRUE(copy.GetDrawMat());
    EXPECT_FALSE(copy.GetDrawPatch());
    EXPECT_EQ(copy.GetReefingOptions().name, CString());
    EXPECT_EQ(copy.GetReefingOptions().mode, MeshReefingOptions::LuffToLeech);
    EXPECT_EQ(copy.GetReefingOptions().firstPos, 20.0);
    // Derived data from the copied nodes: both triangles face -y.
    ASSERT_EQ(copy.GetElemNormals().size(), 2u);
    for (const Point3d& n : copy.GetElemNormals())
        EXPECT_EQ(n, Point3d(0, -1, 0));
    ASSERT_NE(copy.GetVoronoiNodes(), nullptr);
    // Element 0 is the right triangle of nodes 0, 1 and 2, whose circumcentre is the diagonal's
    // midpoint (1, 0, 1.5). The strict bounds below demand a point nearer the clew corner than
    // that.
    const Point3d v = copy.GetVoronoiNodes()[0];
    EXPECT_NEAR(v.y, 0.0, 1e-12);
    EXPECT_GT(v.x, 1.0);
    EXPECT_LT(v.z, 1.5);

    // A code other than the fixture's own shows that the copy takes over the stored value instead
    // of setting a fresh one.
    source.SetValidity(7);
    EXPECT_EQ(CM2Mesh(source).GetValidityCode(), 7);
    EXPECT_FALSE(CM2Mesh(CM2Mesh()).GetIsValid());
}

TEST(CM2MeshTest, NodeAndElementQueries)
{
    HandMesh mesh;
    EXPECT_DOUBLE_EQ(mesh.GetVerticalSizeEstimate(), 3.0);
    // On this 2 by 3 rectangle the box centre and the mean of the nodes coincide, so the value
    // fits either way of estimating.
    EXPECT_EQ(mesh.GetMidPointEstimate(), Point3d(1, 0, 1.5));
    Point3d foot(9, 9, 9), leech(9, 9, 9);
    // The clew is node 1. Its neighbour along the foot is the tack and its neighbour up the leech
    // is node 2; the 9s show that both outputs are written.
    mesh.GetPointsConnectedToClew(foot, leech);
    EXPECT_EQ(foot, Point3d(0, 0, 0));
    EXPECT_EQ(leech, Point3d(2, 0, 3));
    int count = 0;
    // Node 2 is an end of the diagonal 0-2, so both triangles meet there.
    const int* elems = mesh.GetElemsConnectedToNode(2, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(elems[1], 1);
    int a = 8, b = 8, c = 8;
    // With two elements, index 2 is out of range and the outputs keep their 8s. A caller must
    // therefore set them beforehand.
    mesh.GetElementNeighbours(2, a, b, c);
    EXPECT_EQ(a, 8);
    mesh.GetElementNeighbours(1, a, b, c);
    // -1 marks a side on the sail's edge, with no element beyond it.
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, 0); // across the diagonal, opposite its node 2 (the head luff)
    // The longest side is the diagonal: 2 across and 3 up give sqrt(4 + 9).
    EXPECT_DOUBLE_EQ(mesh.GetElemMaxEdgeLength(0), std::sqrt(13.0));
    EXPECT_EQ(mesh.GetElemMaxEdgeLength(2), 0.0);
    EXPECT_EQ(mesh.GetElemMaxEdgeLength(-1), 0.0);

    const std::vector<Point3d> three = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    // A count that differs from the mesh's four nodes leaves the nodes as they were; a matching
    // count replaces them.
    mesh.SetNodes3d(three.data(), 3);
    EXPECT_EQ(mesh.GetNodes3d()[0], Point3d(0, 0, 0));
    const std::vector<Point3d> four = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    mesh.SetNodes3d(four.data(), 4);
    EXPECT_EQ(mesh.GetNodes3d()[3], Point3d(4, 4, 4));
}

TEST(CM2MeshTest, MaterialColoursAndFibreMaterials)
{
    HandMesh mesh;
    float f[4] = {-1, -1, -1, -1};
    mesh.GetMaterialColour(4, f); // beyond the first four, within the table
    EXPECT_FLOAT_EQ(f[0], 10.0f / 255.0f);
    float untouched[4] = {-1, -1, -1, -1};
    // Index 4 is the last table entry, so -1 and 5 sit just outside both ends. This overload
    // leaves the caller's array alone there.
    for (int outside : {-1, 5})
        mesh.GetMaterialColour(outside, untouched);
    EXPECT_EQ(untouched[0], -1.0f);
    unsigned char bytes[4] = {0, 0, 0, 0};
    mesh.GetMaterialColour(1, bytes);
    EXPECT_EQ(bytes[1], 128);
    EXPECT_EQ(bytes[3], 255);
    unsigned char keep[4] = {9, 9, 9, 9};
    mesh.GetMaterialColour(5, keep);
    EXPECT_EQ(keep[0], 9);
    // The overload returning a reference has to refer to something, so 17 yields the very same
    // object as index 0. The mesh without materials below likewise still gives an opaque colour.
    EXPECT_EQ(&mesh.GetMaterialColour(17), &mesh.GetMaterialColour(0));
    CM2Mesh none;
    EXPECT_EQ(none.GetMaterialCount(), 0);
    EXPECT_FLOAT_EQ(none.GetMaterialColour(0).a, 1.0f);

    FiberMaterial aramid("Aramid", 1e11, 1e9, 0.3, 1400, 1500);
    FiberMaterial carbon("Carbon", 2e11, 1e9, 0.3, 1800, 800);
    // Same name as the first material but half its Young's modulus. Adding it returns index 0 and
    // the stored 1e11 stays, so the name decides what counts as a duplicate and the first one
    // wins.
    FiberMaterial again("Aramid", 5e10, 1e9, 0.3, 1400, 1500);
    EXPECT_EQ(mesh.AddFiberMaterial(nullptr), -1);
    EXPECT_EQ(mesh.AddFiberMaterial(&aramid), 0);
    EXPECT_EQ(mesh.AddFiberMaterial(&carbon), 1);
    EXPECT_EQ(mesh.AddFiberMaterial(&again), 0);
    EXPECT_EQ(mesh.GetNumFiberMaterials(), 2);
    EXPECT_EQ(mesh.GetFiberMaterial(0)->GetYoungs(), 1e11);
    EXPECT_EQ(mesh.GetFiberMaterial(2), nullptr);
    EXPECT_EQ(mesh.GetFiberMaterial(-1), nullptr);

    mesh.AddFiberGroup("Bundle A", "Head 1");
    mesh.AddFiberGroup("Bundle B", "Head 2");
    // Names and configurations are parallel lists: entry 1 of one belongs to entry 1 of the other.
    EXPECT_EQ(mesh.GetFiberGroups(), (std::vector<CString>{"Bundle A", "Bundle B"}));
    EXPECT_EQ(mesh.GetFiberGroupConfigs()[1], CString("Head 2"));
}

TEST(CM2MeshTest, BattensAndConstrainedLuffNodes)
{
    HandMesh mesh;
    EXPECT_EQ(mesh.GetNumBattenSegments(), 2);
    // The count is 4 although the segments 1-2 and 2-3 touch just three different nodes.
    EXPECT_EQ(mesh.GetNumBattenNodes(), 4);
    const RectArray<int> all = mesh.GetBattenConnectivity();
    EXPECT_EQ(all.rows, 2);
    EXPECT_EQ(all.cols, 2);
    // Rows are stored one after another, two node indices per segment.
    EXPECT_EQ(all.data, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(mesh.GetBattenWidth(0), 0.05);
    EXPECT_EQ(mesh.GetBattenThickness(1), 0.01);
    EXPECT_EQ(mesh.GetBattenYoungs(0), 2e9);
    EXPECT_EQ(mesh.GetBattenWidth(2), 0.0);
    Point3d luff(7, 7, 7);
    EXPECT_TRUE(mesh.IsFullBatten(0, luff)); // ends at node 3, the head luff
    EXPECT_EQ(luff, Point3d(0, 0, 3));
    EXPECT_FALSE(mesh.IsFullBatten(1, luff)); // no segments
    EXPECT_FALSE(mesh.IsFullBatten(2, luff));

    mesh.GetMeshBattens().clear();
    const RectArray<int> none = mesh.GetBattenConnectivity();
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(none.cols, 1);

    // With true the result keeps the luff list's length and puts -1 in the last place; with false
    // that place is left out. So {3, 0} gives {3, -1} or {3}.
    EXPECT_EQ(mesh.GetConstrainedLuffNodeVec(true), (std::vector<int>{3, -1}));
    EXPECT_EQ(mesh.GetConstrainedLuffNodeVec(false), (std::vector<int>{3}));
    // A single node is itself the last entry, so nothing remains.
    mesh.m_luffNodes = {3};
    EXPECT_TRUE(mesh.GetConstrainedLuffNodeVec(false).empty());
    mesh.m_luffNodes.clear();
    EXPECT_TRUE(mesh.GetConstrainedLuffNodeVec(false).empty());
}

TEST(CM2MeshTest, MovingTheMeshLeavesTapesAndDerivedDataAlone)
{
    MyMatrix identity(4, 4);
    MyMatrix shift(4, 4);
    for (int i = 0; i < 4; ++i) {
        identity(i, i) = 1.0;
        shift(i, i) = 1.0;
    }
    // Points are multiplied as columns, so the shift sits in the fourth column: x + 1 and z - 2.
    shift(0, 3) = 1.0;
    shift(2, 3) = -2.0;
    MyMatrix turn(3, 3); // a quarter turn about z: x -> y
    // The new x is -y and the new y is x, so (2, 0, 0) goes to (0, 2, 0). Entries not set here
    // have to start at zero.
    turn(0, 1) = -1.0;
    turn(1, 0) = 1.0;
    turn(2, 2) = 1.0;

    struct Case {
        const char* what;
        std::function<void(HandMesh&)> move;
        Point3d clew;       // node 1 from (2, 0, 0)
        Point3d pieceStart; // from (0.5, 0, 0.1)
    };
    const Case cases[] = {
        {"identity", [&](HandMesh& m) { m.TransformMesh(identity); }, {2, 0, 0}, {0.5, 0, 0.1}},
        {"4 x 4 translation", [&](HandMesh& m) { m.TransformMesh(shift); }, {3, 0, -2}, {1.5, 0, -1.9}},
        {"3 x 3 rotation", [&](HandMesh& m) { m.TransformMesh(turn); }, {0, 2, 0}, {0, 0.5, 0.1}},
        {"other size", [&](HandMesh& m) { m.TransformMesh(MyMatrix(2, 2)); }, {2, 0, 0}, {0.5, 0, 0.1}},
        {"translate", [&](HandMesh& m) { m.TranslateMesh(Point3d(1, 0, -2)); }, {3, 0, -2}, {1.5, 0, -1.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandMesh mesh;
        // The copy is taken before the move and, being deep, keeps the old normals and Voronoi
        // nodes for comparison.
        const CM2Mesh before(mesh);
        c.move(mesh);
        EXPECT_EQ(mesh.GetNodes3d()[1], c.clew);
        EXPECT_EQ(mesh.GetElems()[0].fibreStrings[0].start, c.pieceStart);
        EXPECT_EQ(mesh.GetElems()[1].fibrePaths[0].start, c.pieceStart);
        EXPECT_EQ(mesh.GetElems()[1].tapes[0].corners[0], Point3d(1, 0, 1));
        EXPECT_EQ(mesh.GetFixedPoints().GetPoints()[0].position, Point3d(0, 0, 3));
        // Under the quarter turn a recomputed normal would be (1, 0, 0) instead of (0, -1, 0).
        // Equality here pins that moving the mesh does not refresh derived data.
        EXPECT_EQ(mesh.GetElemNormals()[0], before.GetElemNormals()[0]);
        EXPECT_EQ(mesh.GetVoronoiNodes()[1], before.GetVoronoiNodes()[1]);
    }
}

} // namespace cm2mesh_test
