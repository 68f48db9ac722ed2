// Drawing the analysis mesh in the headless context, and writing it as a polyface mesh.
#include "molds/CM2Mesh.h"

#include "geometry/GeomUtil.h"
#include "support/GlFixture.h"
#include "support/HandMesh.h"
#include "support/RecordingMeshWriter.h"

#include <cmath>

namespace cm2mesh_draw_test {

using testsupport::HandMesh;

class CM2MeshDrawTest : public GlTest {
protected:
    // Starts from the identity matrix, so the x scale read back is whatever the draw itself left
    // on the modelview stack. A draw that popped its scale again would always give 1.
    static double ScaleAfter(const std::function<void()>& draw)
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        draw();
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        return m[0];
    }
    // Adds up all entries within 0.01 per channel instead of looking the colour up: the keys are
    // floats, and a colour such as 128/255 need not come back bit for bit.
    static int Count(const std::map<Rgb, int>& byColour, Rgb colour)
    {
        int n = 0;
        for (const auto& [rgb, count] : byColour)
            if (std::fabs(rgb[0] - colour[0]) < 0.01f && std::fabs(rgb[1] - colour[1]) < 0.01f &&
                std::fabs(rgb[2] - colour[2]) < 0.01f)
                n += count;
        return n;
    }
};

// A failed mesh of the given nodes.
struct FailedMesh : HandMesh {
    // Only the nodes are replaced. The hand mesh's elements stay and may name nodes that no longer
    // exist, so drawing a failed mesh must not follow them.
    explicit FailedMesh(std::vector<Point3d> nodes)
    {
        m_nodes = std::move(nodes);
        m_validity = 3;
    }
};

struct PlainMesh : HandMesh {
    explicit PlainMesh(bool materials)
    {
        m_hasMaterials = materials;
        Elems()[1].plies = {{0.0, 2}, {0.0, 4}}; // the last ply's colour counts
    }
};

TEST_F(CM2MeshDrawTest, ScaleToFitAndEmptyMesh)
{
    CM2Mesh empty;
    // All flags are on, yet a mesh without nodes draws nothing and leaves the matrix alone.
    EXPECT_TRUE(DrawnPrimitives([&] { empty.DrawGL(1.0, true, true, true); }).empty());
    EXPECT_EQ(ScaleAfter([&] { empty.DrawGL(1.0, true, true, true); }), 1.0);
    // The low mesh reaches no further than 1 and is scaled by 2; the hand mesh reaches 3 in z and
    // is scaled by 2/3. With the second argument false the scale stays 1.
    FailedMesh low({{0, 0, 0.2}, {1, 0, 0.9}});
    EXPECT_DOUBLE_EQ(ScaleAfter([&] { low.DrawGL(1.0, true, false, false); }), 2.0);
    HandMesh tall;
    EXPECT_NEAR(ScaleAfter([&] { tall.DrawGL(1.0, true, false, false); }), 2.0 / 3.0, 1e-6);
    EXPECT_DOUBLE_EQ(ScaleAfter([&] { tall.DrawGL(1.0, false, false, false); }), 1.0);
}

TEST_F(CM2MeshDrawTest, FailedMeshShowsOnlyCoincidentNodes)
{
    struct Case {
        const char* what;
        std::vector<Point3d> nodes;
        int points;
    };
    const Case cases[] = {
        {"no coincident nodes", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0},
        {"one pair", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 1},
        // Every pair is compared: nodes 0, 1 and 2 each have a later twin.
        {"three of a kind and a pair", {{5, 5, 5}, {5, 5, 5}, {1, 0, 0}, {5, 5, 5}, {1, 0, 0}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailedMesh mesh(c.nodes);
        const std::vector<Primitive> drawn = DrawnPrimitives([&] { mesh.DrawGL(2.0, false, true, true); });
        // A node gives at most one point, however many twins follow it. In the last case four
        // pairs match, 0-1, 0-3, 1-3 and 2-4, but only three points are drawn.
        EXPECT_EQ(static_cast<int>(drawn.size()), c.points);
        for (const Primitive& p : drawn) {
            EXPECT_EQ(p.token, GL_POINT_TOKEN);
            // Position takes the first three values of a vertex and colour follows from index 3,
            // so this is red 1 and green 0.
            EXPECT_EQ(p.vertices[0][3], 1.0f);
            EXPECT_EQ(p.vertices[0][4], 0.0f);
        }
    }
    // The point size is GL state that outlives the draw; it must be back at GL's default of 1 or
    // later points would change size.
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);
}

TEST_F(CM2MeshDrawTest, TrianglesInWireOrLastPlyColour)
{
    const Rgb wire{0.165f, 0.67f, 0.894f};
    PlainMesh plain(false);
    auto drawn = DrawnPrimitivesByColour([&] { plain.DrawGL(1.0, false, false, false); });
    // Three edges for each triangle: the diagonal that both share is drawn twice.
    EXPECT_EQ(Count(drawn, wire), 6); // two triangles drawn as lines
    // GL returns two polygon modes, front and back, so the array needs two places.
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);

    PlainMesh coloured(true);
    drawn = DrawnPrimitivesByColour([&] { coloured.DrawGL(1.0, false, false, false); });
    EXPECT_EQ(Count(drawn, Rgb{0.0f, 128 / 255.0f, 0.0f}), 3); // element 0: its one ply, material 1
    EXPECT_EQ(Count(drawn, Rgb{10 / 255.0f, 20 / 255.0f, 30 / 255.0f}), 3); // element 1: material 4
}

TEST_F(CM2MeshDrawTest, FibresKeepThePreviousColourWithoutMaterial)
{
    struct FibreMesh : HandMesh {
        FibreMesh()
        {
            m_hasFibres = true;
            FiberMaterial yarn("Yarn", 1, 1, 0.3, 1, 1);
            yarn.SetColor(colourRef(0, 0, 255, 255));
            m_fibreMaterials.push_back(yarn);
            // The list holds one fibre material, so 0 is the only valid index.
            Elems()[0].fibreStrings[0].material = 5; // no such material: black before the first
            // Copied before the material is changed, so element 0 keeps the missing material 5 and
            // can supply it again as the second string of element 1.
            Elems()[1].fibreStrings = Elems()[0].fibreStrings;
            Elems()[1].fibreStrings[0].material = 0;
            Elems()[1].fibreStrings.push_back(Elems()[0].fibreStrings[0]);
            // Battens would add primitives of their own to the colours gathered below.
            m_battens.clear();
        }
    } mesh;
    const std::vector<Primitive> drawn = DrawnPrimitives([&] { mesh.DrawGL(1.0, false, false, true); });
    std::vector<Rgb> fibres;
    for (const Primitive& p : drawn) {
        const Rgb colour{p.vertices[0][3], p.vertices[0][4], p.vertices[0][5]};
        // Red alone tells them apart: the wire has 0.165, while the black and blue fibres both
        // have 0.
        if (std::fabs(colour[0] - 0.165f) > 0.01f) // not the wire frame
            fibres.push_back(colour);
    }
    ASSERT_EQ(fibres.size(), 3u);
    // Drawing order is element 0, then the two strings of element 1: black as nothing came before,
    // blue from material 0, and blue again because material 5 sets no colour.
    EXPECT_EQ(fibres[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(fibres[1], (Rgb{0, 0, 1}));
    EXPECT_EQ(fibres[2], (Rgb{0, 0, 1}));
}

TEST(CM2MeshDrawMeshTest, OneFacePerElementInBlockMesh)
{
    HandMesh mesh;
    testsupport::RecordingMeshWriter writer;
    mesh.DrawMesh(writer, 90.0);
    // The rotation axis runs up the luff from node 0 to node 3, and lengths are written times
    // 100000: a height of 3 becomes 300000. The angle goes in as degrees and comes out as radians.
    EXPECT_EQ(writer.RotationFoot(), Point3d(0, 0, 0));
    EXPECT_EQ(writer.RotationTop(), Point3d(0, 0, 300000));
    EXPECT_DOUBLE_EQ(writer.GetRotationAngle(), 3.14159265358979323846 / 2.0);
    ASSERT_EQ(writer.blocks.size(), 1u);
    EXPECT_EQ(writer.blocks[0].name, "mesh");
    EXPECT_EQ(writer.blocks[0].kind, "mesh");
    EXPECT_EQ(writer.blocks[0].endedAs, "mesh");
    EXPECT_EQ(writer.polyFaceMeshes, 1);
    EXPECT_EQ(writer.endedPolyFaceMeshes, 1);
    ASSERT_EQ(writer.faces.size(), 2u);
    EXPECT_EQ(writer.faces[1].block, "mesh");
    // Corner 1 of element 1 is node 2, at (2, 0, 3) before scaling.
    EXPECT_EQ(writer.faces[1].corners[1], Point3d(200000, 0, 300000));

    testsupport::RecordingMeshWriter none;
    // An empty mesh must not even open a block.
    CM2Mesh().DrawMesh(none, 0.0);
    EXPECT_TRUE(none.blocks.empty());
}

} // namespace cm2mesh_draw_test
