// The triangle mesh: its records, appends, sub-meshes, normals, noise, back sides,
// measures and validity.
#include "render/Model3D.h"

#include "render/LineList3D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace model3dtest {

// Turns the faces from index `from` on into arrays that EXPECT_EQ can compare and print, since a
// batch is checked most simply as a whole list.
std::vector<std::array<std::uint32_t, 3>> FaceList(const Model3D& m, std::size_t from = 0)
{
    std::vector<std::array<std::uint32_t, 3>> out;
    for (std::size_t i = from; i < m.Faces().size(); ++i)
        out.push_back({m.Faces()[i].a, m.Faces()[i].b, m.Faces()[i].c});
    return out;
}

// Compares axis by axis so that a failure names the one that is off. A tolerance of 0 asks for the
// exact value, used where the code must assign a constant or leave a point alone.
void ExpectNear(const Point3f& got, const Point3f& want, float tolerance = 1e-5f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Two triangles over the unit square in the plane z = 0, facing +z.
const Point3i kSquareNodes[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
// Both triangles share the diagonal from node 0 to node 2, so smooth meshes have four vertices and
// flat ones six.
const Point3i kSquareTris[] = {{0, 1, 2}, {0, 2, 3}};

} // namespace model3dtest

using namespace model3dtest;

// A vertex is eight floats without padding: position at 0, normal at 12, texture at 24. Code that
// hands these arrays over as raw bytes depends on the offsets, so a new or reordered field has to
// change both ends.
TEST(Model3DTest, RecordsHaveTheUploadLayout)
{
    EXPECT_EQ(offsetof(ModelVertex, normal), 12u);
    EXPECT_EQ(offsetof(ModelVertex, texture), 24u);
    EXPECT_EQ(sizeof(ModelVertex), 32u);
    EXPECT_EQ(sizeof(ModelFace), 12u);
    EXPECT_EQ(sizeof(ModelSubMesh), 8u);
}

TEST(Model3DTest, FlatTrisGetOwnVerticesAfterEarlierOnesAndSmoothTrisShareNodes)
{
    Model3D model;
    model.AddVertex(Point3f(), Point3f(), Point2f());
    model.PushTris(kSquareNodes, 4, kSquareTris, 2, false);
    ASSERT_EQ(model.Vertices().size(), 7u);
    // Flat shading needs a normal per face, so the shared nodes are copied: 1 + 2 * 3 = 7
    // vertices. The smooth push after it adds the four nodes once, with its indices moved up by 7.
    EXPECT_EQ(FaceList(model), (std::vector<std::array<std::uint32_t, 3>>{{1, 2, 3}, {4, 5, 6}}));
    ExpectNear(model.Vertices()[1].normal, Point3f(0, 0, 1));

    model.PushTris(kSquareNodes, 4, kSquareTris, 2, true);
    EXPECT_EQ(model.Vertices().size(), 11u);
    EXPECT_EQ(FaceList(model, 2), (std::vector<std::array<std::uint32_t, 3>>{{7, 8, 9}, {7, 9, 10}}));

    // A triangle of no area gets the up normal, never a division by zero.
    const Point3i line[] = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
    const Point3i tri[] = {{0, 1, 2}};
    Model3D flat;
    flat.PushTris(line, 3, tri, 1, false);
    flat.PushQuad(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(2, 0, 0), Point3d(3, 0, 0), false);
    for (const ModelVertex& v : flat.Vertices())
        ExpectNear(v.normal, Point3f(0, 1, 0), 0.0f);
}

// PushSubMesh closes the run of faces added since the last sub-mesh and returns its index. With no
// new faces it returns -1 and records nothing, so callers have to test the result before they use
// it as an index.
TEST(Model3DTest, SubMeshesTileTheFacesAndValidityChecksIndicesAndRanges)
{
    Model3D model;
    EXPECT_FALSE(model.CheckValid());
    model.PushTris(kSquareNodes, 4, kSquareTris, 2, true);
    EXPECT_EQ(model.PushSubMesh(), 0);
    EXPECT_EQ(model.PushSubMesh(), -1);
    EXPECT_EQ(model.SubMeshes().size(), 1u);
    model.PushQuad(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 1, 0), Point3d(0, 1, 0), true);
    EXPECT_EQ(model.PushSubMesh(), 1);
    EXPECT_EQ(model.SubMeshes()[1].firstFace, 2);
    EXPECT_EQ(model.SubMeshes()[1].faceCount, 2);
    EXPECT_TRUE(model.CheckValid());

    Model3D over = model;
    over.SubMeshes().push_back({0, 5});
    // The model has four faces, so a range of five from 0 runs past the end. The range {0, 4}
    // passes although it overlaps the other two: validity checks bounds, not tiling.
    EXPECT_FALSE(over.CheckValid());
    over.SubMeshes().back() = {0, 4};
    EXPECT_TRUE(over.CheckValid());
    over.SubMeshes().back() = {-1, 1};
    EXPECT_FALSE(over.CheckValid());
    Model3D index = model;
    // The vertex count itself is the smallest index that is out of range.
    index.Faces()[0].c = static_cast<std::uint32_t>(index.Vertices().size());
    EXPECT_FALSE(index.CheckValid());

    model.Clear();
    EXPECT_TRUE(model.Empty());
    // Clear leaves the sub-mesh records in place, and Empty is true in spite of them. The old
    // ranges now name faces that are gone until the caller replaces them.
    EXPECT_EQ(model.SubMeshes().size(), 2u);
}

// Nodes are numbered in the order the chosen triangles first name them, so node 1 is never copied.
// The back side gets its own three vertices from the reversed triangle 0, 3, 2.
TEST(Model3DTest, TwoSidedSubMeshSharesNodesPerSideAndGivesTheNormalsBack)
{
    Point3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const Point2f texture[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Model3D model;
    // Only the second triangle: nodes 0, 2, 3 in order of first use.
    model.PushTrisSubMesh(kSquareNodes, normals, texture, 4, kSquareTris, 2, 1, 2, true);
    ASSERT_EQ(model.Vertices().size(), 6u);
    EXPECT_EQ(FaceList(model), (std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_EQ(model.Vertices()[1].position.x, 10.0f);
    EXPECT_EQ(model.Vertices()[4].position.x, 0.0f) << "the back side runs 0, 3, 2";
    EXPECT_EQ(model.Vertices()[3].normal.z, -1.0f);
    EXPECT_EQ(model.Vertices()[4].texture.y, 1.0f);
    // The caller's array is not const and the back side uses the negated normals, so the values
    // must be back in place after the call.
    for (const Point3f& n : normals)
        EXPECT_EQ(n.z, 1.0f);
    // In spite of its name the method adds just vertices and faces; the range is recorded by a
    // separate PushSubMesh.
    EXPECT_TRUE(model.SubMeshes().empty());
}

TEST(Model3DTest, RecalculatedNormalsFallBackUpButAveragedNodeNormalsToZero)
{
    Model3D model;
    model.PushTris(kSquareNodes, 4, kSquareTris, 2, true);
    // No face uses this vertex, so nothing adds to its normal and the fallback applies. Its old
    // normal (3, 3, 3) must not survive.
    model.AddVertex(Point3f(5, 5, 5), Point3f(3, 3, 3), Point2f());
    model.RecalculateNormals();
    ExpectNear(model.Vertices()[0].normal, Point3f(0, 0, 1));
    ExpectNear(model.Vertices()[4].normal, Point3f(0, 1, 0), 0.0f);

    const Point3i lone[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {7, 7, 7}};
    const Point3i tri[] = {{0, 1, 2}};
    // The result is a new array that the caller owns, hence the array form of unique_ptr. Node 3
    // is in no triangle and node 0 is in one without area; both stay at zero here, where
    // RecalculateNormals would give up.
    std::unique_ptr<Point3f[]> zero(Model3D::GetAveragedNormalsForTriMesh(lone, 4, tri, 1));
    ExpectNear(zero[3], Point3f(0, 0, 0), 0.0f);
    ExpectNear(zero[0], Point3f(0, 0, 0), 0.0f);

    // Beyond 2^24 floats lose units: the differences are taken on the integers.
    const Point3i far[] = {{16777217, 0, 0}, {16777216, 1, 0}, {16777217, 0, 1}};
    std::unique_ptr<Point3f[]> n(Model3D::GetAveragedNormalsForTriMesh(far, 3, tri, 1));
    ExpectNear(n[0], Point3f(0.70710678f, 0.70710678f, 0));
}

TEST(Model3DTest, NoiseFollowsPerlinsPermutationOnFloorCells)
{
    struct Case {
        float x, y;
        double value;
    };
    // Worked through the skew, the permutation and the 64-way gradients by hand code.
    const Case cases[] = {{-0.3f, 0.7f, 0.6617819}, {1.3f, -2.1f, 0.1936913}, {5.5f, 3.25f, -0.5057022},
                          {-7.2f, -0.4f, -0.0966203}, {0.1f, 0.2f, -0.0170882}, {0.0f, 0.0f, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(Model3D::SimplexNoise2D(c.x, c.y), c.value, 2e-5) << c.x << ", " << c.y;

    Model3D plain;
    plain.PushTris(kSquareNodes, 4, kSquareTris, 2, true);
    Model3D noisy = plain;
    plain.OffsetAlongNormals(2.0);
    // With an amplitude of 0 the noise must drop out entirely, so the result has to match the
    // plain offset exactly.
    noisy.OffsetAlongNormalsAndAddNoise(2.0, 0.0, 1.0);
    for (std::size_t i = 0; i < plain.Vertices().size(); ++i)
        ExpectNear(noisy.Vertices()[i].position, plain.Vertices()[i].position, 0.0f);
    Model3D lifted;
    lifted.PushTris(kSquareNodes, 4, kSquareTris, 2, true);
    lifted.OffsetAlongNormalsAndAddNoise(0.0, 1.0, 20.0);
    // Vertex 2 at (10, 10, 0): noise of (0.5, 0) along +z.
    EXPECT_NEAR(lifted.Vertices()[2].position.z, Model3D::SimplexNoise2D(0.5f, 0.0f), 1e-6);
}

TEST(Model3DTest, BackSidesCopyVerticesWithNegatedNormalsAndSwapTheLastTwoIndices)
{
    Model3D model;
    model.PushTris(kSquareNodes, 4, kSquareTris, 2, true);
    model.AddBackFacingSurface();
    ASSERT_EQ(model.Vertices().size(), 8u);
    // Back vertices start at 4, so face {0, 1, 2} becomes {4, 5, 6} and, with the last two
    // swapped, {4, 6, 5}.
    EXPECT_EQ(FaceList(model, 2), (std::vector<std::array<std::uint32_t, 3>>{{4, 6, 5}, {4, 7, 6}}));
    EXPECT_EQ(model.Vertices()[5].normal.z, -model.Vertices()[1].normal.z);

    Model3D part;
    part.PushTris(kSquareNodes, 4, kSquareTris, 2, true);
    part.PushTris(kSquareNodes, 4, kSquareTris, 1, true);
    // The arguments are the first vertex and the first face of the part to copy. Vertices 4 to 7
    // become 8 to 11 and face {4, 5, 6} becomes {8, 10, 9}; the first four vertices and two faces
    // are not doubled.
    part.AddBackFacingSurface(4, 2);
    EXPECT_EQ(part.Vertices().size(), 12u);
    EXPECT_EQ(FaceList(part, 3), (std::vector<std::array<std::uint32_t, 3>>{{8, 10, 9}}));
    const Model3D before = part;
    // A start equal to the count leaves nothing to copy. Either start being at its end stops the
    // whole call, even when the other is 0.
    part.AddBackFacingSurface(static_cast<int>(part.Vertices().size()), 0);
    part.AddBackFacingSurface(0, static_cast<int>(part.Faces().size()));
    EXPECT_EQ(part.Vertices().size(), before.Vertices().size());
    EXPECT_EQ(part.Faces().size(), before.Faces().size());

    // Flipping works in place and on the whole mesh: it swaps indices and negates normals where
    // AddBackFacingSurface would append copies.
    part.FlipBackFacingSurface();
    EXPECT_EQ(FaceList(part)[0], (std::array<std::uint32_t, 3>{0, 2, 1}));
    EXPECT_EQ(part.Vertices()[0].normal.z, -before.Vertices()[0].normal.z);
}

TEST(Model3DTest, MeasuresReadPositionsAxisByAxisAndTheMiddleFace)
{
    Model3D model;
    Point3f lo(7, 7, 7), hi(9, 9, 9);
    model.GetBounds(lo, hi);
    EXPECT_EQ(lo.x, 7.0f) << "no vertices: untouched";
    EXPECT_EQ(model.GetMiddleFaceInCentre().x, 0.0f);
    const Point3i nodes[] = {{1, 20, 300}, {4, 10, 100}, {2, 30, 200}, {0, 0, 0}, {3, 3, 3}, {9, 0, 0}, {0, 9, 0}};
    const Point3i tris[] = {{3, 5, 6}, {3, 5, 6}, {0, 1, 2}, {3, 5, 6}, {3, 5, 6}};
    model.PushTris(nodes, 7, tris, 5, true);
    model.GetBounds(lo, hi);
    // The lowest and highest values come from different nodes: x = 9 from node 5, y = 30 from node
    // 2 and z = 300 from node 0.
    ExpectNear(lo, Point3f(0, 0, 0), 0.0f);
    ExpectNear(hi, Point3f(9, 30, 300), 0.0f);
    // Face 2 of five: the triangle of the first three nodes.
    const Point3f centre = model.GetMiddleFaceInCentre();
    // The other four faces lie in the plane z = 0, so a z above 100 can only come from face 2, the
    // index 5 / 2 rounds down to.
    EXPECT_GT(centre.z, 100.0f);
    EXPECT_LT(centre.z, 300.0f);
    model.Translate(Point3f(1, 0, 0));
    // The centre is the mean of all seven vertices, not weighted by area: x adds up to 1 + 4 + 2 +
    // 0 + 3 + 9 + 0 = 19, and the move adds 1.
    EXPECT_NEAR(model.GetCentreOfGeometry().x, 1.0f + 19.0f / 7.0f, 1e-5);

    LineList3D whiskers;
    model.GetNormals(&whiskers, 2.0f);
    // Each vertex gives a pair, its position and then the tip 2 units along its normal, so seven
    // vertices make 14.
    ASSERT_EQ(whiskers.GetData().size(), 14u);
    const ModelVertex& v = model.Vertices()[0];
    EXPECT_NEAR(whiskers.GetData()[1].x, v.position.x + 2.0f * v.normal.x, 1e-4);
}

// There are four nodes, so the index 9 is too high and -1 too low. Such a triangle is dropped
// whole and the good one beside it is kept, which CheckValid confirms by finding no index out of
// range.
TEST(Model3DTest, TrianglesNamingMissingNodesAreLeftOut)
{
    const Point3i tris[] = {{0, 1, 2}, {0, 9, 3}, {-1, 2, 3}};
    Point3f normals[4];
    for (bool smooth : {true, false}) {
        Model3D model;
        model.PushTris(kSquareNodes, 4, tris, 3, smooth);
        EXPECT_EQ(model.Faces().size(), 1u);
        EXPECT_TRUE(model.CheckValid());
    }
    Model3D sub, layer;
    sub.PushTrisSubMesh(kSquareNodes, normals, 4, tris, 3, 0, 3, true);
    // The one good triangle counts twice because the sub-mesh is two-sided. In the layer below, a
    // null `shown` array hides nothing, so the single face there is down to the index check alone.
    EXPECT_EQ(sub.Faces().size(), 2u);
    layer.PushTriangleLayer(kSquareNodes, 4, tris, 3, nullptr, 1.0f, false);
    EXPECT_EQ(layer.Faces().size(), 1u);
    EXPECT_TRUE(layer.CheckValid());
}
