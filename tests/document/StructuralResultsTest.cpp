/*
 * Checks the numbers, archive bytes and copying of StructuralResults, apart from its drawing.
 * Tests that need data build it through one helper: two elements and four nodes of a hand-made
 * mesh, with the nodes shifted and the angles chosen by the test. Geometry is compared with values
 * worked out by hand, while storing, reloading and copying are judged mainly by comparing stored
 * bytes.
 */
#include "document/StructuralResults.h"

#include "support/ArchiveBytes.h"
#include "support/HandMesh.h"
#include "support/LittleEndianBytes.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using testsupport::LittleEndianBytes;

namespace {

// Results on the hand mesh (4 nodes, 2 elements), every node moved by the offset.
StructuralResults ResultsOnHandMesh(const Point3d& offset, float angle0, float angle1, float s2First = 1.0f,
                                    float s2Second = -1.0f)
{
    const testsupport::HandMesh mesh;
    Point3d moved[4];
    for (int i = 0; i < 4; ++i)
        moved[i] = mesh.GetNodes3d()[i] + offset;
    const float s1[2] = {5.0f, 6.0f};
    const float s2[2] = {s2First, s2Second};
    const float angles[2] = {angle0, angle1};
    // The arrays handed over are locals that end with this call, so the results have to hold
    // copies of their own; the storing test finds 5 and 6 in them afterwards.
    return StructuralResults(4, 2, moved, s1, s2, angles);
}

void ExpectNearPoint(const Point3d& actual, const Point3d& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(StructuralResultsTest, ComputeMaxDispKeepsTheLargestMaximumItHasSeen)
{
    const testsupport::HandMesh mesh;
    StructuralResults results = ResultsOnHandMesh(Point3d(0, 0, 0), 0, 0);
    results.ComputeMaxDisp(mesh.GetNodes3d());
    EXPECT_EQ(results.GetMaxDisp(), 0.0);
    EXPECT_EQ(results.GetMaxDispPos(), Point3d(0, 0, 0));

    Point3d shifted[4];
    // Distances run from the passed points to the results' own nodes: 0.5 for node 2 and 0.1 for
    // the others. The position reported is the results' node, with y still 0, not the shifted
    // point.
    for (int i = 0; i < 4; ++i)
        shifted[i] = mesh.GetNodes3d()[i] - Point3d(0, i == 2 ? 0.5 : 0.1, 0);
    results.ComputeMaxDisp(shifted);
    EXPECT_DOUBLE_EQ(results.GetMaxDisp(), 0.5);
    EXPECT_EQ(results.GetMaxDispPos(), Point3d(2, 0, 3));
    // A smaller displacement later does not lower the maximum.
    Point3d near[4];
    for (int i = 0; i < 4; ++i)
        near[i] = mesh.GetNodes3d()[i] - Point3d(0, 0.2, 0);
    results.ComputeMaxDisp(near);
    EXPECT_DOUBLE_EQ(results.GetMaxDisp(), 0.5);
}

TEST(StructuralResultsTest, PrincipalDirectionsTurnTheFirstEdgeAboutTheNormal)
{
    // Element 0 runs (0,0,0) -> (2,0,0) -> (2,0,3): normal along -y.
    const testsupport::HandMesh mesh;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With NaN as its angle the second element gets zero vectors. It still keeps its place, so
    // both counts stay 2 and index i goes on meaning element i.
    const StructuralResults results = ResultsOnHandMesh(Point3d(), 0.0f, nan);
    int n1 = 0;
    int n2 = 0;
    // The getters return an array that the caller has to free, hence the array form of unique_ptr,
    // and report its length through the second argument.
    const std::unique_ptr<Point3d[]> first(results.GetStress1PincipleVectors(&mesh, n1));
    const std::unique_ptr<Point3d[]> second(results.GetStress2PincipleVectors(&mesh, n2));
    ASSERT_EQ(n1, 2);
    ASSERT_EQ(n2, 2);
    // At angle 0 the first direction is the unit edge (2, 0, 0) / 2. The second is a quarter turn
    // further about the normal: (0, -1, 0) x (1, 0, 0) = (0, 0, 1).
    ExpectNearPoint(first[0], Point3d(1, 0, 0));
    ExpectNearPoint(second[0], Point3d(0, 0, 1));
    EXPECT_EQ(first[1], Point3d(0, 0, 0));
    EXPECT_EQ(second[1], Point3d(0, 0, 0));

    // A turn of 30 degrees stays a unit vector in the element's plane.
    const StructuralResults turned = ResultsOnHandMesh(Point3d(), 0.5235987755982988f, 0.0f);
    const std::unique_ptr<Point3d[]> t(turned.GetStress1PincipleVectors(&mesh, n1));
    // The angle is stored as a float.
    ExpectNearPoint(t[0], Point3d(std::cos(0.5235987755982988), 0, std::sin(0.5235987755982988)), 1e-7);
}

TEST(StructuralResultsTest, DefaultResultsStoreAsEmptyCountsAndZeros)
{
    StructuralResults empty;
    LittleEndianBytes expected;
    expected.NewClass("StructuralResults", 0).I32(0).I32(0).I32(0).I32(0);
    expected.F64(0).F64(0).F64(0).F64(0).F64(0).F64(0).F64(0).F64(0).Str("").I32(0);
    EXPECT_EQ(testsupport::Store(empty), expected.b);
}

TEST(StructuralResultsTest, StoresFloatArraysAndReloadsEveryField)
{
    StructuralResults results = ResultsOnHandMesh(Point3d(0, 0.25, 0), 0.5f, -0.25f);
    results.SetMaxStress(12.5);
    results.SetMaxStressPos(Point3d(1, 2, 3));
    results.SetModeDesc("Upwind 12 kn");
    results.AddSailCloth("Dacron 8");
    results.AddSailCloth("Laminate");
    const std::vector<BYTE> bytes = testsupport::Store(results);
    // Four node-and-element counts and the stresses as 4-byte floats.
    LittleEndianBytes head;
    head.NewClass("StructuralResults", 0).I32(4);
    // 96 is 4 nodes of three 8-byte doubles; 4 and 8 are the next count and its two floats. The
    // size is asserted first because the std::equal calls read that far into bytes without a check
    // of their own.
    ASSERT_GT(bytes.size(), head.b.size() + 96 + 4 + 8);
    EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), bytes.begin()));
    LittleEndianBytes stress1;
    stress1.I32(2).Put<float>(5.0f).Put<float>(6.0f);
    EXPECT_TRUE(std::equal(stress1.b.begin(), stress1.b.end(), bytes.begin() + head.b.size() + 96));

    StructuralResults loaded;
    testsupport::Load(loaded, bytes);
    // Storing the reloaded object again also covers fields without a check below, such as the
    // angles and the maximum stress.
    EXPECT_EQ(testsupport::Store(loaded), bytes);
    EXPECT_EQ(loaded.GetModeDesc(), "Upwind 12 kn");
    ASSERT_EQ(loaded.GetSailCloths().size(), 2u);
    EXPECT_EQ(loaded.GetSailCloths()[1], "Laminate");
    EXPECT_EQ(loaded.GetMaxStressPos(), Point3d(1, 2, 3));
    EXPECT_EQ(loaded.GetNodeCount(), 4);
    EXPECT_EQ(loaded.GetElementCount(), 2);
}

TEST(StructuralResultsTest, RefusesCountsTheBytesLeftCannotHold)
{
    // Three doubles follow the count, room for one point of 24 bytes. A count of 1000 would need
    // 24000, and -1 is no count at all. After the refusal the node count must still read 0.
    for (int count : {-1, 1000}) {
        LittleEndianBytes stored;
        stored.NewClass("StructuralResults", 0).I32(count).F64(1).F64(2).F64(3);
        StructuralResults loaded;
        EXPECT_THROW(testsupport::Load(loaded, stored.b), CArchiveException) << count;
        EXPECT_EQ(loaded.GetNodeCount(), 0);
    }
}

TEST(StructuralResultsTest, CopiesAreDeep)
{
    // Held on the heap so that reset() can destroy the original before the copy is stored. If the
    // two shared an array, the copy would then read freed memory.
    auto original = std::make_unique<StructuralResults>(ResultsOnHandMesh(Point3d(0, 1, 0), 0.1f, 0.2f));
    original->AddSailCloth("A");
    const StructuralResults copy(*original);
    const std::vector<BYTE> before = testsupport::Store(*original);
    original.reset();
    EXPECT_EQ(testsupport::Store(const_cast<StructuralResults&>(copy)), before);
}
