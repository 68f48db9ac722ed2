// The immediate-style mesh builder: its four primitive modes, normals and back faces.
#include "render/Model3DBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace builder3dtest {

using BuilderTri = std::array<std::uint32_t, 3>;

// Copies the faces from index `from` on into plain index arrays, so that EXPECT_EQ can compare a
// whole list at once. An earlier face count passed as `from` leaves out what the model held before
// the batch.
std::vector<BuilderTri> Tris(const Model3D& m, std::size_t from = 0)
{
    std::vector<BuilderTri> out;
    for (std::size_t i = from; i < m.Faces().size(); ++i)
        out.push_back({m.Faces()[i].a, m.Faces()[i].b, m.Faces()[i].c});
    return out;
}

// Pairs across a strip along x in the plane z = 0: (k, 0), (k, 1).
void Ladder(Model3DBuilder& b, int count)
{
    for (int i = 0; i < count; ++i)
        b.Vertex3(float(i / 2), float(i % 2), 0.0f);
}

} // namespace builder3dtest

using namespace builder3dtest;

// The model starts with a single vertex, so right indices start at 1 and a builder that forgot the
// offset would fail. For QuadStrip, pair k gives (V+2k, V+2k+3, V+2k+1) and (V+2k, V+2k+2,
// V+2k+3): k = 1 with V = 1 is {3, 6, 4}, {3, 5, 6}. An odd or too short strip, a fan of two and
// an unknown mode append nothing, while Quads and Triangles still append leftover vertices that no
// face names.
TEST(Model3DBuilderTest, EachModeMakesItsFacesAfterTheModelsVertices)
{
    struct Case {
        Model3DBuilder::Mode mode;
        int count;
        std::size_t vertices;
        std::vector<BuilderTri> faces;
    };
    // One earlier vertex: V = 1.
    const Case cases[] = {
        {Model3DBuilder::QuadStrip, 6, 6, {{1, 4, 2}, {1, 3, 4}, {3, 6, 4}, {3, 5, 6}}},
        {Model3DBuilder::QuadStrip, 5, 0, {}},
        {Model3DBuilder::QuadStrip, 2, 0, {}},
        {Model3DBuilder::Quads, 6, 6, {{1, 2, 3}, {1, 3, 4}}},
        {Model3DBuilder::Triangles, 7, 7, {{1, 2, 3}, {4, 5, 6}}},
        {Model3DBuilder::TriangleFan, 5, 5, {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}}},
        {Model3DBuilder::TriangleFan, 2, 0, {}},
        {static_cast<Model3DBuilder::Mode>(7), 4, 0, {}},
    };
    for (const Case& c : cases) {
        Model3D model;
        model.AddVertex(Point3f(), Point3f(), Point2f());
        Model3DBuilder b;
        b.Begin(c.mode);
        Ladder(b, c.count);
        b.End(model, false, false);
        EXPECT_EQ(model.Vertices().size(), 1 + c.vertices) << c.mode << " " << c.count;
        EXPECT_EQ(Tris(model), c.faces) << c.mode << " " << c.count;
    }
}

// End reads the batch without emptying it, so the second call lays the same three vertices again
// at 3 to 5. Begin is what empties it: the End straight after it adds nothing and the count stays
// at 6.
TEST(Model3DBuilderTest, TheBatchStaysUntilBeginSoTwoEndsAppendItTwice)
{
    Model3D model;
    Model3DBuilder b;
    b.Begin(Model3DBuilder::Triangles);
    Ladder(b, 3);
    b.End(model, false, false);
    b.End(model, false, false);
    EXPECT_EQ(Tris(model), (std::vector<BuilderTri>{{0, 1, 2}, {3, 4, 5}}));
    b.Begin(Model3DBuilder::Triangles);
    b.End(model, false, false);
    EXPECT_EQ(model.Vertices().size(), 6u);
}

TEST(Model3DBuilderTest, StripNormalsAddToTheGivenOnesWhileOtherModesTakeTheLastRawFaceNormal)
{
    Model3D strip;
    Model3DBuilder b;
    b.Begin(Model3DBuilder::QuadStrip);
    b.Normal3(1.0f, 0.0f, 0.0f);
    b.Tex2(0.5f, 0.25f);
    Ladder(b, 4);
    b.End(strip, true, false);
    // Both faces of the unit quad face +z with weight 1 each.
    const ModelVertex& v0 = strip.Vertices()[0];
    // Vertex 0 lies in both faces, so its sum is (1, 0, 0) + 2 * (0, 0, 1) = (1, 0, 2), whose
    // length is the root of 5.
    EXPECT_NEAR(v0.normal.x, 1.0f / std::sqrt(5.0f), 1e-6);
    EXPECT_NEAR(v0.normal.z, 2.0f / std::sqrt(5.0f), 1e-6);
    EXPECT_EQ(v0.texture.x, 0.5f);

    Model3D quads;
    b.Begin(Model3DBuilder::Quads);
    for (const Point3f& p : {Point3f(0, 0, 0), Point3f(2, 0, 0), Point3f(2, 2, 0), Point3f(0, 2, 0)})
        b.Vertex3(p);
    b.End(quads, true, false);
    // Area 2 each, not normalised; the diagonal's vertices keep the second face's.
    for (const ModelVertex& v : quads.Vertices()) {
        EXPECT_EQ(v.normal.x, 0.0f);
        EXPECT_EQ(v.normal.z, 4.0f);
    }

    b.Begin(Model3DBuilder::TriangleFan);
    Model3D fan;
    for (const Point3f& p : {Point3f(0, 0, 0), Point3f(1, 0, 0), Point3f(1, 1, 0), Point3f(0, 3, 0)})
        b.Vertex3(p);
    b.End(fan, true, false);
    // The raw normal is the cross product of two edges: (1, 0) x (1, 1) gives 1 for the first face
    // and (1, 1) x (0, 3) gives 3 for the second. The centre is in both and ends with 3; vertex 1
    // is in the first alone.
    EXPECT_EQ(fan.Vertices()[0].normal.z, 3.0f) << "the centre keeps the last face's normal";
    EXPECT_EQ(fan.Vertices()[1].normal.z, 1.0f);
}

TEST(Model3DBuilderTest, BackFacesReverseOnlyThisBatch)
{
    Model3D model;
    model.PushQuad(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(1, 1, 0), Point3d(0, 1, 0), false);
    Model3DBuilder b;
    b.Begin(Model3DBuilder::Triangles);
    b.Normal3(0.0f, 0.0f, 1.0f);
    Ladder(b, 3);
    b.End(model, false, true);
    // Four quad vertices, three of the batch and three reversed copies make 10. Reversing the
    // whole model would have copied the quad's four as well.
    ASSERT_EQ(model.Vertices().size(), 10u);
    EXPECT_EQ(Tris(model, 2), (std::vector<BuilderTri>{{4, 5, 6}, {7, 9, 8}}));
    EXPECT_EQ(model.Vertices()[7].normal.z, -1.0f);
}
