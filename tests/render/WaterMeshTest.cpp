// The older views' sea: its relief and normals from a fixed noise seed, the cells and
// texture coordinates of the sea, the grid's lines, and copies making their own texture.
#include "render/WaterMesh.h"

#include "geometry/NoiseFunction.h"
#include "render/Texture2D.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/GlFixture.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace watermeshtest {

using BoolSetting = testsupport::SettingScope<bool>;

} // namespace watermeshtest

// The sea is built as a grid of vertices and normals in the constructor, while its texture is made
// only when the sea is first drawn. The tests check the geometry straight from the object, then
// draw through OpenGL feedback, which returns the transformed vertices as numbers instead of
// pixels. The sea and grid settings decide what a draw emits, so each drawing test sets both
// first. The same seed must give the same sea, which is what lets the expected texture be computed
// again outside the class.
TEST(WaterMeshTest, ASeededSeaRepeatsAndItsReliefStaysSmall)
{
    const WaterMesh a(Point2d(-2, -2), Point2d(4, 4), Point2i(20, 20), Point2i(64, 64), 7);
    const WaterMesh b(Point2d(-2, -2), Point2d(4, 4), Point2i(20, 20), Point2i(64, 64), 7);
    ASSERT_EQ(a.GetVertices().size(), 400u);
    EXPECT_EQ(a.GetVertices(), b.GetVertices());
    // The grid spans 19 cells of 4 / 20; heights within the noise and ripple amplitudes.
    EXPECT_EQ(a.GetVertices()[0], Point3d(-2, -2, a.GetVertices()[0].z));
    // The vertex spacing is the size divided by the number of vertices, not by the number of gaps,
    // so the last vertex stands at x 1.8 and not at the far edge, 2.
    EXPECT_NEAR(a.GetVertices()[399].x, -2 + 19 * 0.2, 1e-12);
    const double w = 20 * 0.2 * WaterMesh::m_vertexVarFactor;
    for (size_t k = 0; k < a.GetVertices().size(); ++k) {
        // Together the two amplitudes allow 2.625 w + w = 3.625 w. The tiny addition only absorbs
        // floating-point error.
        EXPECT_LE(std::fabs(a.GetVertices()[k].z), 1.5 * w * 1.75 + w + 1e-12);
        EXPECT_NEAR(a.GetNormals()[k].norm(), 1.0, 1e-12);
        // A z above 0.9 on a unit normal means a tilt of less than about 26 degrees, and also that
        // every normal points up.
        EXPECT_GT(a.GetNormals()[k].z, 0.9);
    }
    // An inner normal leans against the rise between its neighbours.
    const auto& v = a.GetVertices();
    // Vertices are stored with x running fastest, so indices one apart are neighbours in x. The
    // rise is divided by the full distance between the neighbours, height included, not by the
    // horizontal run: a rise of 0.3 over a run of 0.4 gives 0.6, not 0.75.
    const double gx = (v[5 * 20 + 6].z - v[5 * 20 + 4].z) / (v[5 * 20 + 6] - v[5 * 20 + 4]).norm();
    const Point3d n = a.GetNormals()[5 * 20 + 5];
    // Dividing by n.z undoes the normalisation and leaves the slope, with its sign turned.
    EXPECT_NEAR(-n.x / n.z, gx, 1e-12);
}

// Adds to the OpenGL fixture a capture that keeps texture coordinates. It returns the vertices of
// polygons and lines in one flat list, without saying where one primitive ends and the next
// begins.
class WaterMeshDrawTest : public GlTest {
protected:
    // Vertices drawn with their texture coordinates: x, y, z, r, g, b, a, s, t, r, q.
    std::vector<std::array<GLfloat, 11>> DrawnTextured(const std::function<void()>& draw)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-4, 4, -4, 4, -4, 4);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<GLfloat> buffer(1 << 20);
        // The buffer has to be registered before feedback mode is entered, otherwise OpenGL
        // reports an error and stays in render mode. This format gives 3 + 4 + 4 = 11 values per
        // vertex.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // Leaving feedback mode returns the number of values written, or a negative number if the
        // buffer overflowed. In that case the loop does not run and the result is empty.
        const GLint count = glRenderMode(GL_RENDER);
        std::vector<std::array<GLfloat, 11>> vertices;
        for (GLint i = 0; i < count;) {
            const GLfloat token = buffer[i++];
            int n = 0;
            // A polygon token is followed by its vertex count, while a line token has no count and
            // always brings two vertices.
            if (token == GL_POLYGON_TOKEN)
                n = static_cast<int>(buffer[i++]);
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
                n = 2;
            for (int k = 0; k < n; ++k, i += 11) {
                std::array<GLfloat, 11> v;
                std::copy(&buffer[i], &buffer[i] + 11, v.begin());
                vertices.push_back(v);
            }
        }
        return vertices;
    }
};

TEST_F(WaterMeshDrawTest, TwoByTwoSeaIsOneCellTexturedOnce)
{
    const watermeshtest::BoolSetting sea(&GlobalSettings::Get3DShowSea, &GlobalSettings::Set3DShowSea, true);
    const watermeshtest::BoolSetting grid(&GlobalSettings::Get3DShowGrid, &GlobalSettings::Set3DShowGrid, false);
    // Two vertices each way make a single cell. The texture size of 16 by 8 is unequal so that
    // swapped width and height would show.
    WaterMesh water(Point2d(-1, -1), Point2d(2, 2), Point2i(2, 2), Point2i(16, 8), 3);
    const auto drawn = DrawnTextured([&] { water.DrawGL(true, reinterpret_cast<HWND>(1)); });
    // With nothing drawn, the limits below would keep their starting values and the failure would
    // be harder to read.
    ASSERT_FALSE(drawn.empty());
    // The limits start outside the range 0 to 1, so the first vertex replaces them. Elements 7 and
    // 8 are s and t, after three position and four colour values.
    float sMin = 9, sMax = -9, tMin = 9, tMax = -9;
    for (const auto& v : drawn) {
        sMin = std::min(sMin, v[7]);
        sMax = std::max(sMax, v[7]);
        tMin = std::min(tMin, v[8]);
        tMax = std::max(tMax, v[8]);
    }
    EXPECT_EQ(sMin, 0.0f);
    EXPECT_EQ(sMax, 1.0f);
    EXPECT_EQ(tMin, 0.0f);
    EXPECT_EQ(tMax, 1.0f);
    ASSERT_NE(water.GetTexture(), nullptr);
    EXPECT_EQ(water.GetTexture()->GetDim(), Point2i(16, 8));
    // Each channel truncates the ripple and the noise terms before the base is added.
    const NoiseFunction noises[4] = {NoiseFunction(0.05, 1.4, Point2d(1, 1), 3), NoiseFunction(0.025, 0.7, Point2d(1, 1), 3),
                                     NoiseFunction(0.0125, 0.35, Point2d(1, 1), 3),
                                     NoiseFunction(0.0025, 0.175, Point2d(1, 1), 3)};
    // The second pair is the last texel of the texture: 15 + 7 * 16 = 127 of 128. The first lies
    // inside, at byte (5 + 3 * 16) * 4 = 212.
    for (const auto& [j, i] : {std::pair{5, 3}, std::pair{15, 7}}) {
        const double u = j / 16.0, v = i / 8.0;
        double n = 0.0;
        for (const NoiseFunction& noise : noises)
            n += noise.GetInterpolatedNoise(u, v);
        const double ripple = std::cos(v * 78.53981633974475) * std::sin(u * 47.12388980384685);
        const std::uint8_t* texel = water.GetTexture()->GetData() + (j + i * 16) * 4;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(texel[k], static_cast<int>(ripple * WaterMesh::m_varColSmooth[k]) +
                                    static_cast<int>(WaterMesh::m_varColRan[k] * n) + WaterMesh::m_baseCol[k])
                << j << " " << i << " " << k;
    }
    // If the draw left depth writes off, later depth clears and drawing in the same context would
    // have no effect on the depth buffer.
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);

    // A copy does not share the texture; it makes its own at its first draw.
    WaterMesh copy(water);
    EXPECT_EQ(copy.GetTexture(), nullptr);
    // Assignment is tested apart from construction, at a moment when the source does hold a
    // texture that could be taken over by mistake.
    copy = water;
    EXPECT_EQ(copy.GetTexture(), nullptr);
    EXPECT_EQ(copy.GetVertices(), water.GetVertices());
}

TEST_F(WaterMeshDrawTest, GridHasTenMajorAndThirtySixMinorLinesEachWay)
{
    const watermeshtest::BoolSetting sea(&GlobalSettings::Get3DShowSea, &GlobalSettings::Set3DShowSea, false);
    const watermeshtest::BoolSetting grid(&GlobalSettings::Get3DShowGrid, &GlobalSettings::Set3DShowGrid, true);
    GlobalSettings* settings = GetGlobalSettings();
    // The colour is saved here and put back at the end by hand. The checks in between are
    // therefore EXPECT and not ASSERT, since an ASSERT that failed would leave the test before the
    // colour is restored.
    const colourRef savedGrid = settings->Get3DGridColour();
    settings->Set3DGridColour(colourRef(0.2f, 0.4f, 0.6f));
    // The second size is long and narrow, to show that the number of lines does not depend on the
    // extent.
    for (const Point2d size : {Point2d(2, 2), Point2d(3, 0.5)}) {
        WaterMesh water(Point2d(-1, -1), size, Point2i(4, 4), Point2i(8, 8), 5);
        int major = 0, minor = 0, flat = 0;
        for (const Primitive& p : DrawnPrimitives([&] { water.DrawGL(false, reinterpret_cast<HWND>(1)); }, 4.0)) {
            // Polygons are counted apart and skipped, so the colour of the base cannot be mistaken
            // for that of a line.
            if (p.token == GL_POLYGON_TOKEN) {
                ++flat;
                continue;
            }
            // Element 3 is red, after x, y and z. Major lines carry the configured red of 0.2 and
            // minor ones 0.3.
            const float red = p.vertices[0][3];
            major += std::fabs(red - 0.2f) < 1e-6;
            minor += std::fabs(red - 0.3f) < 1e-6;
        }
        EXPECT_EQ(major, 20);
        // Both directions together give 2 * 36. Ten major lines leave nine gaps, so 36 works out
        // at four minor lines to a gap.
        EXPECT_EQ(minor, 72);
        EXPECT_GT(flat, 0) << "the flat sea-coloured base";
        EXPECT_EQ(water.GetTexture(), nullptr) << "no sea, no texture";
    }
    settings->Set3DGridColour(savedGrid);
}
