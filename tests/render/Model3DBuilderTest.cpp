// Batches of quad strips, quads and fans become model triangles.
#include "render/Model3DBuilder.h"

#include "render/Model3D.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Tri = std::array<int, 3>;

void Square(Model3DBuilder& b, int count)
{
    const double pts[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (int i = 0; i < count; ++i)
        b.Vertex3(pts[i][0], pts[i][1], 0.0);
}

} // namespace

TEST(Model3DBuilderTest, EachFormMakesItsTrianglesAfterTheModelsVertices)
{
    Model3D model;
    Model3DBuilder strip(Model3DBuilder::QuadStrip);
    Square(strip, 6);
    strip.End(model, true, false);
    EXPECT_EQ(model.Vertices().size(), 6u);
    EXPECT_EQ(model.Triangles(), (std::vector<Tri>{{0, 1, 3}, {0, 3, 2}, {2, 3, 5}, {2, 5, 4}}));

    // A second batch numbers its vertices after the first; a fifth vertex of quads
    // makes no face.
    Model3DBuilder quads(Model3DBuilder::Quads);
    Square(quads, 5);
    quads.End(model, true, false);
    EXPECT_EQ(model.Vertices().size(), 11u);
    ASSERT_EQ(model.Triangles().size(), 6u);
    EXPECT_EQ(model.Triangles()[4], (Tri{6, 7, 8}));
    EXPECT_EQ(model.Triangles()[5], (Tri{6, 8, 9}));

    Model3D fan;
    Model3DBuilder b(Model3DBuilder::TriangleFan);
    Square(b, 4);
    b.End(fan, true, false);
    EXPECT_EQ(fan.Triangles(), (std::vector<Tri>{{0, 1, 2}, {0, 2, 3}}));
    // The batch is emptied by End.
    b.End(fan, true, false);
    EXPECT_EQ(fan.Vertices().size(), 4u);
}
