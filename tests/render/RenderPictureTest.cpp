// The shape builders and line lists drawn headless through the view camera, read
// back and compared with a stored picture.
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DCADCamera.h"

#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "support/CubicBezierPatchTestSupport.h"
#include "support/GlFixture.h"
#include "support/GoldenImage.h"

#include <cmath>

namespace renderpicturetest {

// Draws a set of Model3D shapes and one LineList3D grid into a single square frame with
// fixed-function OpenGL, then compares the pixels with one stored picture. SetUpView must run
// before the first draw, since it loads the matrices, sets the light and clears the frame. Depth
// testing then settles which shape hides which, and the comparison is made once, after the last
// draw.
constexpr int kPictureSize = 256;

class RenderPicture : public GlTest {
protected:
    RenderPicture() : GlTest(kPictureSize, kPictureSize) {}

    // The viewer's camera: the scene at eye distance 4, turned to an oblique view.
    void SetUpView()
    {
        QV3DCADCamera camera;
        camera.m_width = kPictureSize;
        camera.m_height = kPictureSize;
        camera.m_pan[2] = -4.0;
        camera.m_zoom = 1.4f;
        camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.1f) *
                            Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), -0.5f);
        // The matrices read below come from the fields set above, so this call stands between the
        // two.
        camera.UpdateViewMatrices();
        glViewport(0, 0, kPictureSize, kPictureSize);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(camera.m_projection.Data());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(camera.m_view.Data());
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        // Scaling the modelview matrix also scales the normals; by 1e-5 they would come out 100000
        // times too long and wash out the lighting.
        glEnable(GL_NORMALIZE);
        // With lighting on, glColor is ignored unless it feeds the material, and Draw sets its
        // colour that way.
        glEnable(GL_COLOR_MATERIAL);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        const GLfloat light[] = {0.2f, -1.0f, 0.8f, 0.0f};
        // OpenGL transforms the light by the modelview matrix current at this call, so the view
        // must already be loaded. The zero w makes it a direction, not a point.
        glLightfv(GL_LIGHT0, GL_POSITION, light);
    }

    static void Draw(const Model3D& model, float r, float g, float b)
    {
        glColor3f(r, g, b);
        model.DrawGL();
    }

    // In the model units of design geometry, 1e-5 m, scaled into scene units.
    static void DrawModelUnits(const Model3D& model, float r, float g, float b)
    {
        // The push and pop keep the scale from reaching later shapes. The spar's top at (20000,
        // -80000, 50000) lands at (0.2, -0.8, 0.5).
        glPushMatrix();
        glScalef(1e-5f, 1e-5f, 1e-5f);
        Draw(model, r, g, b);
        glPopMatrix();
    }

    static void DrawLines(const LineList3D& lines)
    {
        // The lines send no normals and carry their own colours, so they are drawn unlit; lighting
        // comes back on for whatever follows.
        glDisable(GL_LIGHTING);
        glBegin(GL_LINES);
        for (const LineList3D::Vertex& v : lines.GetData()) {
            glColor4ub(v.colour[0], v.colour[1], v.colour[2], v.colour[3]);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
        glEnable(GL_LIGHTING);
    }
};

} // namespace renderpicturetest

using namespace renderpicturetest;

TEST_F(RenderPicture, ShapesAndAGridDrawAsStored)
{
    auto* section = new MastPanelSectionInfo("RenderPictureSection", true);
    section->SetSectionLong(0.2);
    section->SetSectionTran(0.1);
    section->SetMaxWidthPosition(0.4);
    // The spar finds its section by name, so it must be registered before PushSectionPipe and stay
    // until the drawing is done.
    GetGlobalSettings()->GetPanelSectionLib().Add(section);
    SetUpView();

    Model3D spheres;
    spheres.PushSphere(Point3f(-0.7f, 0.6f, 0.3f), 0.25f, 12, 17, 1.0f);
    spheres.PushSphere(Point3f(0.7f, 0.7f, 0.15f), 0.15f, 8, 11, 1.0f);
    Draw(spheres, 0.9f, 0.2f, 0.2f);

    Model3D oval;
    const Point3d ovalPath[] = {{-0.9, -0.6, 0.0}, {-0.5, -0.6, 0.3}, {-0.1, -0.7, 0.3}};
    oval.PushOvalPipe(ovalPath, 3, Point2d(0.16, 0.08), 1);
    Draw(oval, 0.2f, 0.6f, 0.2f);

    Model3D spar;
    spar.PushSectionPipe(Point3d(20000, -80000, 0), Point3d(20000, -80000, 50000), "RenderPictureSection", 1);
    DrawModelUnits(spar, 0.7f, 0.7f, 0.75f);

    Model3D box;
    box.PushCubiod(Point3d(0.6, -0.4, 0.1), 0.3, 0.2, 0.2);
    Draw(box, 0.2f, 0.3f, 0.9f);

    Model3D arrow;
    arrow.PushArrow(Point3d(-0.3, 0.0, 0.05), Point3d(0.3, -0.1, 0.5), 0.05);
    Draw(arrow, 0.9f, 0.6f, 0.1f);

    Model3D strip;
    const Point3d a[] = {{-0.4, 0.9, 0.0}, {0.0, 1.0, 0.1}, {0.4, 0.9, 0.0}};
    const Point3d b[] = {{-0.4, 0.9, 0.3}, {0.0, 1.0, 0.4}, {0.4, 0.9, 0.3}};
    strip.PushStrip(a, b, 3);
    strip.RecalculateNormals();
    Draw(strip, 0.6f, 0.2f, 0.7f);

    CubicBezierPatch patch = patchtest::SailPatch();
    Model3D surface;
    surface.PushSurface(&patch, 8, 8, false, false, Point3i(250000, 550000, 0));
    glPushMatrix();
    glScalef(1.5e-6f, 1.5e-6f, 1.5e-6f);
    Draw(surface, 0.3f, 0.8f, 0.8f);
    glPopMatrix();

    std::vector<Point3f> grid;
    // Points run row by row with x changing fastest, from (-1, -1) to (1, 1) in steps of 0.5.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            grid.emplace_back(-1.0f + 0.5f * i, -1.0f + 0.5f * j, -0.05f);
    LineList3D lines;
    lines.Color3f(0.3f, 0.3f, 0.3f);
    lines.InsertGrid(grid.data(), 5, 5);
    DrawLines(lines);

    GetGlobalSettings()->GetPanelSectionLib().erase("RenderPictureSection");
    EXPECT_TRUE(testsupport::MatchesGoldenImage(ReadPixels(), "render/shapes.png"));
}
