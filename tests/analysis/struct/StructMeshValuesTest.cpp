// Values between the nodes, elements and points of the structural mesh, the nodes'
// tributary areas, constraint flags, the membrane force test, deflection, edge points
// and section curves: on the reference main's mesh and on small hand-built meshes.
#include "analysis/struct/CStructMesh.h"

#include "examples/reference/ReferenceDesigns.h"
#include "fibres/library/CFiberScrim.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "settings/Material.h"
#include "support/ArchiveBytes.h"

#include "StructHandMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using structtest::StructHandMesh;

// The reference main meshed in its own plane and lifted onto its surface, once for the
// suite.
class StructMeshOnMain : public ::testing::Test {
protected:
    // The boat and the sail are locals and are gone when this function returns, while the mesh
    // lives on for the whole suite. The tests below therefore work from the mesh alone; a call
    // that went back to the sail it was built from would reach a destroyed object.
    static void SetUpTestSuite()
    {
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        const std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
        s_mesh = new CStructMesh;
        s_mesh->BuildMesh(sail.get(), 15, false, true, 0.01, 1.0, false, false, false, false, false, nullptr, 0, 0.0,
                          1, MeshReefingOptions(), 1.0, false, 0.3, false);
    }
    static void TearDownTestSuite()
    {
        delete s_mesh;
        s_mesh = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so an invalid mesh is reported
    // once per test instead of being indexed into.
    void SetUp() override { ASSERT_TRUE(s_mesh->GetIsValid()); }
    // Hands out the one shared mesh by non-const reference. A test that changed its nodes, lists
    // or sail type would change what the later tests of the suite see; tests that need to alter a
    // mesh build their own by hand.
    static CStructMesh& Mesh() { return *s_mesh; }
    static CStructMesh* s_mesh;
};
CStructMesh* StructMeshOnMain::s_mesh = nullptr;

// Linear in x and z and independent of y, so linear interpolation over a triangle in the x-z plane
// must reproduce it up to rounding. At x = 2, z = 1 it is 1.5 + 0.5 - 2 = 0.
double SmvPlane(const Point3d& p) { return 1.5 + 0.25 * p.x - 2.0 * p.z; }

// Drops y, the direction of the sail's depth: the two-dimensional point arguments of the mesh are
// its x and z.
Point2d SmvXZ(const Point3d& p) { return Point2d(p.x, p.z); }

// The 2 m by 3 m rectangle of two elements, tack 0, clew 1, head leech 2, head luff 3,
// with its edge lists, and a fifth node that no element uses.
StructHandMesh SmvRectangle()
{
    // The two triangles share the diagonal from node 0 to node 2, and each has an area of 3 square
    // metres. Nodes 0 and 2 thus belong to both elements, node 1 only to element 0 and node 3 only
    // to element 1.
    StructHandMesh mesh({Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 0, 3), Point3d(0, 0, 3), Point3d(9, 0, 9)},
                        {{{0, 1, 2}}, {{0, 2, 3}}});
    mesh.SetCorners(0, 1, 2, 3);
    // The four lists follow one another round the outline, each starting at the corner where the
    // last one ended. The leech therefore runs upwards, but the luff runs down from the head to
    // the tack.
    mesh.GetFootNodeVec() = {0, 1};
    mesh.GetLeechNodeVec() = {1, 2};
    mesh.GetHeadNodeVec() = {2, 3};
    mesh.GetLuffNodeVec() = {3, 0};
    return mesh;
}

} // namespace

// Puts a field that is linear in x and z on the nodes and reads it back through single elements,
// so the expected value is known at any point and not only at the nodes.
TEST_F(StructMeshOnMain, BarycentricInterpolationCarriesAPlaneFieldInsideAndBeyondTheElement)
{
    CStructMesh& mesh = Mesh();
    std::vector<double> values;
    for (int i = 0; i < mesh.GetNumNodes(); ++i)
        values.push_back(SmvPlane(mesh.GetNodes3d()[i]));
    // The array comes from new[] and belongs to the caller, hence the array form of unique_ptr.
    // The same holds for the other arrays wrapped in this way below.
    const std::unique_ptr<Point3d[]> centres(mesh.GetElemCentres());
    // A stride of 37 takes a sample of elements spread over the sail instead of testing each one.
    for (int e = 0; e < mesh.GetNumElems(); e += 37) {
        const Point3d& c = centres[e];
        EXPECT_NEAR(mesh.GetInterpolatedFromValuesOnNodesWithBarycentricInterpolation(SmvXZ(c), values.data(), e),
                    SmvPlane(c), 1e-9)
            << "element " << e;
        // Beyond the element some weights leave the range 0 to 1 but still sum to 1, so the plane
        // simply continues. From c to here the field changes by 0.25 * 3 + 2 * 1 = 2.75. The
        // weights are larger in size and magnify rounding, which is why the tolerance is ten times
        // wider.
        const Point3d far = c + Point3d(3.0, 0.0, -1.0);
        EXPECT_NEAR(mesh.GetInterpolatedFromValuesOnNodesWithBarycentricInterpolation(SmvXZ(far), values.data(), e),
                    SmvPlane(far), 1e-8)
            << "element " << e << " extrapolated";
    }
}

TEST_F(StructMeshOnMain, NodeValuesAreTheMeansOfTheirElements)
{
    CStructMesh& mesh = Mesh();
    // Equal element values must come back unchanged at each node, whatever the number of elements
    // around it. A sum divided by a wrong count would show at once, and so would a node without
    // elements, which takes 0.
    const std::vector<double> constant(static_cast<size_t>(mesh.GetNumElems()), 3.5);
    const std::unique_ptr<double[]> nodes(mesh.GetInterpolatedNodeValuesFromElemValues(constant.data()));
    for (int i = 0; i < mesh.GetNumNodes(); ++i)
        ASSERT_DOUBLE_EQ(nodes[i], 3.5) << "node " << i;
    // Element values 0, 1, 2, ...: the tack's value is the mean of its elements' indices.
    std::vector<double> index;
    // Using the element's index as its value makes the mean at a node depend on exactly which
    // elements are averaged, which the constant field cannot show.
    for (int e = 0; e < mesh.GetNumElems(); ++e)
        index.push_back(e);
    const std::unique_ptr<double[]> means(mesh.GetInterpolatedNodeValuesFromElemValues(index.data()));
    int count = 0;
    // The returned list is the mesh's own and must not be deleted; its length comes back through
    // count. The check on count also guards the division below.
    const int* around = mesh.GetElemsConnectedToNode(mesh.GetTackIndex(), count);
    ASSERT_GT(count, 0);
    double sum = 0.0;
    for (int k = 0; k < count; ++k)
        sum += around[k];
    EXPECT_DOUBLE_EQ(means[mesh.GetTackIndex()], sum / count);
}

TEST(StructMeshValues, NodeThatNoElementUsesTakesZero)
{
    // Node 0 lies in both elements and takes (4 + 8) / 2 = 6. Nodes 1 and 3 lie in one element
    // each and take its value. Node 4 has nothing to average, and the result is a plain 0, not a
    // division by zero.
    StructHandMesh mesh = SmvRectangle();
    const double values[2] = {4.0, 8.0};
    const std::unique_ptr<double[]> nodes(mesh.GetInterpolatedNodeValuesFromElemValues(values));
    EXPECT_EQ(nodes[0], 6.0);
    EXPECT_EQ(nodes[1], 4.0);
    EXPECT_EQ(nodes[3], 8.0);
    EXPECT_EQ(nodes[4], 0.0);
}

// A mesh just read keeps its node lists as stored until its derived data is built; its
// nodes already average over them.
TEST(StructMeshValues, AMeshJustReadAveragesOverItsStoredNodeLists)
{
    StructHandMesh source = SmvRectangle();
    CStructMesh read;
    // No other call comes between the load and the averaging, so no derived data can have been
    // built on the way. The expected numbers are those of the mesh that was stored.
    testsupport::Load(read, testsupport::Store(source));
    const double values[2] = {4.0, 8.0};
    const std::unique_ptr<double[]> nodes(read.GetInterpolatedNodeValuesFromElemValues(values));
    EXPECT_EQ(nodes[0], 6.0);
    EXPECT_EQ(nodes[1], 4.0);
    EXPECT_EQ(nodes[3], 8.0);
    EXPECT_EQ(nodes[4], 0.0);
}

TEST(StructMeshValues, NearestNodesWeighByDistanceAndByTheirWeights)
{
    StructHandMesh mesh = SmvRectangle();
    const double values[5] = {10.0, 20.0, 30.0, 40.0, 50.0};
    const int nodes[2] = {0, 1};
    // Both nodes are 1 m from the point (1, 0), so the distances cancel and only the given weights
    // count. Equal weights give (10 + 20) / 2 = 15; weights 1 and 3 give (10 * 1 + 20 * 3) / 4 =
    // 17.5.
    const double even[2] = {1.0, 1.0}, third[2] = {1.0, 3.0};
    // Midway between nodes 0 and 1.
    EXPECT_DOUBLE_EQ(mesh.GetInterpolatedFromValuesOnNodesWithNearestNeighbour(Point2d(1, 0), values, 0, nodes, 2, even),
                     15.0);
    EXPECT_DOUBLE_EQ(
        mesh.GetInterpolatedFromValuesOnNodesWithNearestNeighbour(Point2d(1, 0), values, 0, nodes, 2, third), 17.5);
    // At a listed node, its own value, whatever the weights.
    EXPECT_EQ(mesh.GetInterpolatedFromValuesOnNodesWithNearestNeighbour(Point2d(2, 0), values, 0, nodes, 2, third),
              20.0);
}

TEST(StructMeshValues, NeighbourhoodOfAnElementIsEveryNodeOfTheElementsAroundIt)
{
    // Nodes 0 to 2 form the lower row and 3 to 6 the upper one. Sharing a single node is enough to
    // count as a neighbour: element 1 (0, 4, 3) touches element 3 (1, 5, 4) only at node 4, and
    // that is what brings in node 5.
    StructHandMesh mesh({Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(2, 0, 0), Point3d(0, 0, 1), Point3d(1, 0, 1),
                         Point3d(2, 0, 1), Point3d(3, 0, 1)},
                        {{{0, 1, 4}}, {{0, 4, 3}}, {{1, 2, 5}}, {{1, 5, 4}}, {{2, 6, 5}}});
    int count = 0;
    const std::unique_ptr<int[]> around(mesh.GetNodesConnectedToElement(1, count));
    // The nodes come in ascending order and without duplicates, the element's own included. Nodes
    // 2 and 6 are left out, as no element that holds them touches element 1.
    EXPECT_EQ(std::vector<int>(around.get(), around.get() + count), (std::vector<int>{0, 1, 3, 4, 5}));
    const std::unique_ptr<int[]> far(mesh.GetNodesConnectedToElement(4, count));
    EXPECT_EQ(std::vector<int>(far.get(), far.get() + count), (std::vector<int>{1, 2, 4, 5, 6}));
}

// Each node receives part of the area of the elements around it. The parts must be positive and
// add up to the area of the triangles in space, so that a load spread by these areas is neither
// lost nor counted twice.
TEST_F(StructMeshOnMain, TributaryAreasShareOutTheWholeSail)
{
    CStructMesh& mesh = Mesh();
    const std::unique_ptr<double[]> areas(mesh.GetVoronoiElemAreas());
    double nodes = 0.0, elements = 0.0;
    for (int i = 0; i < mesh.GetNumNodes(); ++i) {
        EXPECT_GT(areas[i], 0.0) << "node " << i;
        nodes += areas[i];
    }
    for (int e = 0; e < mesh.GetNumElems(); ++e) {
        const int* n = mesh.GetElems()[e].nodes;
        elements += GeomUtil::TriArea(mesh.GetNodes3d()[n[0]], mesh.GetNodes3d()[n[1]], mesh.GetNodes3d()[n[2]]);
    }
    // The tolerance is relative to the total, because rounding in the two sums grows with the size
    // of the sail.
    EXPECT_NEAR(nodes, elements, 1e-9 * elements);
}

TEST_F(StructMeshOnMain, ConstraintFlagsFollowTheEdgesAndCorners)
{
    CStructMesh& mesh = Mesh();
    const int tack = mesh.GetTackIndex(), clew = mesh.GetClewIndex(), headLuff = mesh.GetHeadLuffIndex();
    const std::vector<int>& luff = mesh.GetLuffNodeVec();
    const std::vector<int>& foot = mesh.GetFootNodeVec();
    // Nodes from the middle of the edge lists are no corners, so their flags come from one edge
    // alone.
    const int luffInner = luff[luff.size() / 2], footInner = foot[foot.size() / 2];
    const int leechInner = mesh.GetLeechNodeVec()[mesh.GetLeechNodeVec().size() / 2];
    {
        // The luff alone: the tack takes the luff's x and y, but its z only from the
        // sixth entry; the head at the luff takes the luff's flags.
        const Point3i spec[6] = {Point3i(1, 1, 0), Point3i(), Point3i(), Point3i(), Point3i(), Point3i()};
        const std::unique_ptr<Point3i[]> flags(mesh.GenerateConstraints(spec));
        EXPECT_EQ(flags[luffInner], Point3i(1, 1, 0));
        EXPECT_EQ(flags[tack], Point3i(1, 1, 0));
        EXPECT_EQ(flags[headLuff], Point3i(1, 1, 0));
        EXPECT_EQ(flags[footInner], Point3i(0, 0, 0));
        EXPECT_EQ(flags[clew], Point3i(0, 0, 0));
        int fixed = 0;
        // The flags are 0 or 1, so summing x counts the nodes held in x. Equality with the length
        // of the luff list shows that no node off the luff is held.
        for (int i = 0; i < mesh.GetNumNodes(); ++i)
            fixed += flags[i].x;
        EXPECT_EQ(fixed, static_cast<int>(luff.size())); // the luff, its ends included
    }
    {
        // The entries are luff, foot, clew, head, leech and, last, the one that gives the tack its
        // z. Each differs enough to show its source: the clew's x can only come from its own
        // entry, since foot and leech both leave x free, and the foot's y does not reach the tack.
        const Point3i spec[6] = {Point3i(1, 0, 0), Point3i(0, 1, 0), Point3i(1, 1, 1),
                                 Point3i(0, 0, 1), Point3i(0, 1, 1), Point3i(0, 0, 1)};
        const std::unique_ptr<Point3i[]> flags(mesh.GenerateConstraints(spec));
        EXPECT_EQ(flags[tack], Point3i(1, 0, 1));
        EXPECT_EQ(flags[headLuff], Point3i(1, 0, 1)); // luff or head, per direction
        EXPECT_EQ(flags[clew], Point3i(1, 1, 1));
        EXPECT_EQ(flags[footInner], Point3i(0, 1, 0));
        EXPECT_EQ(flags[leechInner], Point3i(0, 1, 1));
    }
    {
        // Three per edge: luff, foot, clew, head, leech. The tack is fixed, and the head
        // at the luff keeps the head's flags.
        bool spec[15] = {};
        spec[0] = spec[1] = true; // luff x, y
        spec[11] = true;          // head z
        spec[13] = true;          // leech y
        const std::unique_ptr<Point3i[]> flags(mesh.GenerateConstraints(spec));
        EXPECT_EQ(flags[tack], Point3i(1, 1, 1));
        EXPECT_EQ(flags[luffInner], Point3i(1, 1, 0));
        EXPECT_EQ(flags[headLuff], Point3i(0, 0, 1));
        EXPECT_EQ(flags[leechInner], Point3i(0, 1, 0));
        // The clew has its own three entries, all clear, so the leech's y flag does not spread to
        // it.
        EXPECT_EQ(flags[clew], Point3i(0, 0, 0));
    }
}

// No flag is set in either form, so what comes out as fixed is due to the sail type and the form
// alone. The fifteen-entry form leaves the head corners free even on this sail type and still
// fixes the tack.
TEST(StructMeshValues, GaffTopsailHeadCornersAreFixedByTheSixEntryFormOnly)
{
    StructHandMesh mesh = SmvRectangle();
    mesh.m_sailType = CBasicSail::GaffTopsail;
    const Point3i none[6] = {};
    const std::unique_ptr<Point3i[]> flags(mesh.GenerateConstraints(none));
    EXPECT_EQ(flags[2], Point3i(1, 1, 1));
    EXPECT_EQ(flags[3], Point3i(1, 1, 1));
    EXPECT_EQ(flags[1], Point3i(0, 0, 0));
    const bool noFlags[15] = {};
    const std::unique_ptr<Point3i[]> boolFlags(mesh.GenerateConstraints(noFlags));
    EXPECT_EQ(boolFlags[2], Point3i(0, 0, 0));
    EXPECT_EQ(boolFlags[0], Point3i(1, 1, 1));
}

TEST_F(StructMeshOnMain, MembraneForceAtTheLeechActsInwardsOnly)
{
    CStructMesh& mesh = Mesh();
    const std::vector<int>& leech = mesh.GetLeechNodeVec();
    const int node = leech[leech.size() / 2];
    const Point3d here = mesh.GetNodes3d()[node];
    // The leech runs up and forward: the sail lies forward of it.
    const Point3d along = mesh.GetNodes3d()[leech[leech.size() / 2 + 1]] - here;
    // Turns the edge direction by a right angle in the x-z plane: (z, -x) times (x, z) is zero.
    // With the leech running up, z is positive, so the vector points towards larger x, away from
    // the sail.
    const Point3d outwards(along.z, 0.0, -along.x);
    EXPECT_FALSE(mesh.GetMembraneForceValid(node, outwards));
    EXPECT_TRUE(mesh.GetMembraneForceValid(node, outwards * -1.0));
    // A zero force has no direction and is not valid either.
    EXPECT_FALSE(mesh.GetMembraneForceValid(node, Point3d(0, 0, 0)));
}

TEST(StructMeshValues, MembraneForceAtANodeWithoutElementsIsNotValid)
{
    StructHandMesh mesh = SmvRectangle();
    EXPECT_FALSE(mesh.GetMembraneForceValid(4, Point3d(1, 0, 0)));
    // From the tack the direction (1, 0, 1) rises at 45 degrees, between the foot and the diagonal
    // with its slope of 3 / 2, so it points into element 0.
    EXPECT_TRUE(mesh.GetMembraneForceValid(0, Point3d(1, 0, 1)));
    // The same node and force that were valid a line above turn invalid once the lists are gone:
    // without a list the node counts as one without elements.
    mesh.DropNodeElemLists();
    EXPECT_FALSE(mesh.GetMembraneForceValid(0, Point3d(1, 0, 1)));
}

// The position along an edge is given in percent of the way from the foot to the head, not as a
// fraction.
TEST_F(StructMeshOnMain, EdgePointsRunFromTheFootCornersToTheHead)
{
    CStructMesh& mesh = Mesh();
    const Point3d* nodes = mesh.GetNodes3d();
    auto expectAt = [](const Point3d& got, const Point3d& want, const char* what) {
        EXPECT_NEAR((got - want).norm(), 0.0, 1e-9) << what;
    };
    expectAt(mesh.GetLuffAt(0.0), nodes[mesh.GetTackIndex()], "luff at 0");
    expectAt(mesh.GetLuffAt(100.0), nodes[mesh.GetHeadLuffIndex()], "luff at 100");
    expectAt(mesh.GetLeechAt(0.0), nodes[mesh.GetClewIndex()], "leech at 0");
    expectAt(mesh.GetLeechAt(100.0), nodes[mesh.GetHeadLeechIndex()], "leech at 100");
    // Only the direction is checked between the ends: a larger percentage lies higher up.
    EXPECT_GT(mesh.GetLuffAt(50.0).z, mesh.GetLuffAt(40.0).z);
}

TEST_F(StructMeshOnMain, SurfacePointsAndSectionsFollowTheSailsDepth)
{
    CStructMesh& mesh = Mesh();
    const std::unique_ptr<Point3d[]> centres(mesh.GetElemCentres());
    const Point3d* nodes = mesh.GetNodes3d();
    for (int e = 0; e < mesh.GetNumElems(); e += 53) {
        const int* n = mesh.GetElems()[e].nodes;
        // The 99 is a starting depth far from the sail, so the result can only match if y is taken
        // from the surface. At the centroid each corner weighs one third, which gives the plain
        // mean of the three depths.
        const Point3d on = mesh.ProjectPointOnSurface(Point3d(centres[e].x, 99.0, centres[e].z));
        EXPECT_NEAR(on.y, (nodes[n[0]].y + nodes[n[1]].y + nodes[n[2]].y) / 3.0, 1e-9) << "element " << e;
    }
    // A point outside the mesh comes back unchanged, its y included, so a caller cannot tell a
    // miss from the result alone.
    const Point3d outside(-50.0, 7.0, -50.0);
    EXPECT_EQ(mesh.ProjectPointOnSurface(outside), outside);

    EXPECT_GT(mesh.GetMaxDeflection(), 0.05);
    const std::vector<Point3d> section = mesh.BuildSectionCurve(50.0);
    // 21 points make 20 steps, so index 10 is the middle point and the first and last lie on the
    // edges.
    ASSERT_EQ(section.size(), 21u);
    const Point3d luff = mesh.GetLuffAt(50.0), leech = mesh.GetLeechAt(50.0);
    EXPECT_NEAR((section.front() - luff).norm(), 0.0, 1e-9);
    EXPECT_NEAR((section.back() - leech).norm(), 0.0, 1e-9);
    // The curve's depth near mid-chord follows the surface under it.
    const Point3d mid = section[10];
    // The middle of the straight chord has the same y as the mean used below, so both depths are
    // measured from one base. The bound is loose: a surface 0.4 deep there asks for more than 0.12
    // from the curve. Absolute values make the test hold for either side of the sail.
    const Point3d chordMid = luff + (leech - luff) * 0.5;
    const double surfaceDepth = mesh.ProjectPointOnSurface(Point3d(chordMid.x, 0, chordMid.z)).y - chordMid.y;
    EXPECT_GT(std::fabs(mid.y - (luff.y + leech.y) / 2.0), 0.3 * std::fabs(surfaceDepth));
}

TEST(StructMeshValues, FlatSailHasNoDeflectionAndAStraightSection)
{
    StructHandMesh mesh = SmvRectangle();
    EXPECT_EQ(mesh.GetMaxDeflection(), 0.0);
    // Half of the 3 m height gives the 1.5 m that each point of the section must keep.
    const std::vector<Point3d> section = mesh.BuildSectionCurve(50.0);
    ASSERT_EQ(section.size(), 21u);
    // From the luff at 1.5 m up to the leech at 1.5 m up, along the chord.
    EXPECT_NEAR(section.front().x, 0.0, 1e-12);
    EXPECT_NEAR(section.back().x, 2.0, 1e-12);
    for (size_t k = 0; k < section.size(); ++k) {
        // Strictly growing x rules out repeated points and a curve that doubles back.
        if (k > 0) {
            EXPECT_GT(section[k].x, section[k - 1].x) << k;
        }
        EXPECT_EQ(section[k].y, 0.0) << k;
        EXPECT_NEAR(section[k].z, 1.5, 1e-12) << k;
    }
}

TEST(StructMeshValues, EmptyMeshAnswersWithEmptyArraysAndZeros)
{
    CStructMesh mesh;
    CFiberScrim scrim;
    const Material cloth;
    // The four methods share one signature, so a list of member pointers can run them in turn.
    // Each must return an array even for zero elements, and the unique_ptr takes it over and frees
    // it.
    for (auto producer : {&CStructMesh::GetFiberMaterialDMatrices, &CStructMesh::GetTapeMaterialDMatricesMethod1,
                          &CStructMesh::GetTapeMaterialDMatricesMethod2, &CStructMesh::GetTapeMaterialDMatricesMethod3})
        EXPECT_NE(std::unique_ptr<CStructMesh::DMatrix[]>((mesh.*producer)()), nullptr);
    EXPECT_NE(std::unique_ptr<CStructMesh::DMatrix[]>(mesh.GetFiberOrthoMaterialDMatrices(scrim)), nullptr);
    EXPECT_NE(std::unique_ptr<CStructMesh::DMatrix[]>(mesh.GetOrthoMaterialDMatricesAndAngles(scrim)), nullptr);
    EXPECT_EQ(mesh.GetSailWeight({&cloth, 1}, STRUCT_ISOTROPIC), 0.0);
    EXPECT_EQ(mesh.GetMaxDeflection(), 0.0);
    // With no elements each point is outside, so it comes back as it was given.
    EXPECT_EQ(mesh.ProjectPointOnSurface(Point3d(1, 2, 3)), Point3d(1, 2, 3));
    const Point3d lattice[4] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 1), Point3d(1, 0, 1)};
    EXPECT_NE(std::unique_ptr<Point3d[]>(mesh.GetLoadsFromAeroMeshData(lattice, lattice, 2, 2)), nullptr);
    EXPECT_NE(std::unique_ptr<Point3d[]>(mesh.LoadTransfer(lattice, lattice, 4)), nullptr);
    // Unlike the arrays above, the areas of an empty mesh are a null pointer; a caller has to test
    // for it before reading.
    EXPECT_EQ(std::unique_ptr<double[]>(mesh.GetVoronoiElemAreas()), nullptr);
}
