// OpenGL drawing of the bicubic patch in the headless context: the control net's line
// strips with the depth scale, and the shaded patch in the settings' surface colour
// under its wire frame in the mesh colour.
#include "geometry/curves/CubicBezierPatch.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/CubicBezierPatchTestSupport.h"
#include "support/GlFixture.h"
#include "support/Points.h"

#include <algorithm>
#include <vector>

using namespace patchtest;

namespace {

class CubicBezierPatchDrawTest : public GlTest {
protected:
    // Model x to window x and model z to window y, looking along y: 5000 units to the
    // pixel with x = 0 and z = 0 at the centre of the first pixel, so the 0.1 grid of
    // the 3 m square falls on pixel centres 6 apart.
    void SideView()
    {
        glViewport(0, 0, Width(), Height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2500.0, 317500.0, -2500.0, 317500.0, -1e6, 1e6);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(-90.0, 1.0, 0.0, 0.0);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The pixel at window (x, y), y counted upwards.
    std::vector<int> Pixel(const platform::RgbaImage& image, int x, int y)
    {
        const std::uint8_t* p = image.At(x, image.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
};

void ExpectPixelColour(const std::vector<int>& actual, const std::vector<int>& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 2) << "channel " << i;
}

} // namespace

TEST_F(CubicBezierPatchDrawTest, ControlNetIsEightLineStripsWithDepthScaled)
{
    Point3d pts[16];
    SquareNet(pts, kSide, 0);
    pts[15].y = 100000.0;
    CubicBezierPatch patch(pts);

    // Front view (x across, y up) through feedback, 5000 units to the pixel.
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, Width() * 5000.0, 0.0, Height() * 5000.0, -1e6, 1e6);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(1024, 0.0f);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    patch.DrawGL(0.5);
    const GLint count = glRenderMode(GL_RENDER);

    // 8 strips of 3 segments, each a token and two 3D vertices.
    ASSERT_EQ(count, 8 * 3 * 7);
    float highest = 0.0f;
    for (GLint i = 0; i < count; i += 7)
        highest = std::max({highest, buffer[i + 2], buffer[i + 5]});
    EXPECT_NEAR(highest, 10.0f, 1e-3f); // y of P[3][3] halved, 50000 units
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(CubicBezierPatchDrawTest, ShadedPatchUsesTheSurfaceColourUnderTheMeshColour)
{
    GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    const colourRef surface = settings->GetSurfaceColour();
    const colourRef mesh = settings->GetMeshColour();
    settings->SetSurfaceColour(colourRef(0.2f, 0.4f, 1.0f));
    settings->SetMeshColour(colourRef(1.0f, 1.0f, 0.0f));

    CubicBezierPatch patch = SquarePatch();
    SideView();
    patch.DrawMeshGL(0);
    const platform::RgbaImage image = ReadPixels();
    settings->SetSurfaceColour(surface);
    settings->SetMeshColour(mesh);

    ExpectPixelColour(Pixel(image, 3, 3), {51, 102, 255});   // inside a cell
    ExpectPixelColour(Pixel(image, 33, 45), {51, 102, 255}); // another cell
    ExpectPixelColour(Pixel(image, 6, 3), {255, 255, 0});    // the grid line x = 30000
    ExpectPixelColour(Pixel(image, 3, 30), {255, 255, 0});   // the grid line z = 150000
    ExpectPixelColour(Pixel(image, 63, 63), {0, 0, 0});      // beyond the patch
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
}
