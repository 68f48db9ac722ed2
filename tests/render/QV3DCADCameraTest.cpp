// The view camera: matrices in OpenGL's order, projections both ways and picking.
#include "render/QV3DCADCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cadcameratest {

// Checks the camera's matrix class and then the camera itself, without any drawing. Most camera
// tests start from ViewerCamera, which sets viewport, projection kind and pan and then builds the
// matrices. After that, a test that changes a field has to call InitProjection or
// UpdateViewMatrices again before the matrices show it. Expected numbers are worked out by hand
// from viewport size, zoom and pan, so a change of convention in the matrices shows up here.
constexpr double kPi = 3.14159265358979323846;

// The pan of -4 in z puts the world origin four units in front of the eye. UpdateViewMatrices
// comes last because it works from the fields set above it.
QV3DCADCamera ViewerCamera(int width, int height, bool perspective)
{
    QV3DCADCamera camera;
    camera.m_width = width;
    camera.m_height = height;
    camera.m_perspective = perspective;
    camera.m_pan[2] = -4.0;
    camera.UpdateViewMatrices();
    return camera;
}

} // namespace cadcameratest

using namespace cadcameratest;

TEST(Matrix4x4Test, StoresRowAndColumnAtFourColumnsPlusRowAndMultipliesAsMatrices)
{
    // An element sits at column * 4 + row, so the translation in column 3 fills indices 12 to 14.
    const Matrix4x4<float> t = Matrix4x4<float>::BuildTranslation(1, 2, 3);
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_EQ(t[13], 2.0f);
    EXPECT_EQ(t[14], 3.0f);
    EXPECT_EQ(t.At(0, 3), 1.0f);
    // translation x scale scales first, then moves.
    const Matrix4x4<float> ts = t * Matrix4x4<float>::BuildScale(2, 2, 2);
    // Point (1, 1, 1) is scaled to 2 and then moved by 1, giving 3; in z it is 2 + 3 = 5.
    EXPECT_EQ(ts.Row(0, 1, 1, 1, 1), 3.0f);
    EXPECT_EQ(ts.Row(2, 1, 1, 1, 1), 5.0f);
    // The other order moves first: (1 + 1) * 2 = 4.
    const Matrix4x4<float> st = Matrix4x4<float>::BuildScale(2, 2, 2) * t;
    EXPECT_EQ(st.Row(0, 1, 1, 1, 1), 4.0f);
    EXPECT_EQ(ts.Transpose()[3], 1.0f);
}

TEST(Matrix4x4Test, RotatesAboutTheAxisFromAToBAndLeavesACoincidentAxisAlone)
{
    // A quarter turn about z takes the x axis to the y axis, so row 0 gives 0 and row 1 gives 1.
    const Matrix4x4<float> r = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), float(kPi / 2));
    EXPECT_NEAR(r.Row(0, 1, 0, 0, 1), 0.0f, 1e-6);
    EXPECT_NEAR(r.Row(1, 1, 0, 0, 1), 1.0f, 1e-6);
    // Two equal points give no direction to turn about, and the result must be exactly the
    // identity.
    const Matrix4x4<float> none = Matrix4x4<float>::BuildRotation(Point3d(1, 2, 3), Point3d(1, 2, 3), 1.0f);
    EXPECT_EQ(none.m, Matrix4x4<float>().m);
}

TEST(QV3DCADCameraTest, StartsAsAWhitePerspectiveViewAtZoomOneWithNoViewport)
{
    const QV3DCADCamera camera;
    EXPECT_TRUE(camera.m_perspective);
    EXPECT_EQ(camera.m_zoom, 1.0f);
    EXPECT_EQ(camera.m_width, 0);
    EXPECT_EQ(camera.m_height, 0);
    for (float c : camera.m_background)
        EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(camera.m_tileMode);
}

TEST(QV3DCADCameraTest, ZoomNarrowsTheFieldAndTheShorterSideSpansTwoOverZoom)
{
    QV3DCADCamera camera = ViewerCamera(200, 100, true);
    camera.m_zoom = 2.0f;
    // ViewerCamera built the projection at the old zoom, so it has to be rebuilt here.
    camera.InitProjection();
    // A field of 25 degrees: index 5 is 1 / tan(12.5 degrees).
    EXPECT_NEAR(camera.m_projection[5], 1.0 / std::tan(12.5 * kPi / 180.0), 1e-5);

    camera.m_perspective = false;
    camera.InitProjection();
    // An orthographic scale is one over the half-extent: 1 / 0.5 = 2 for the height, and 1 / (2 /
    // 2) = 1 for the width.
    EXPECT_NEAR(camera.m_projection[5], 2.0, 1e-6); // half-height 0.5
    EXPECT_NEAR(camera.m_projection[0], 1.0, 1e-6); // half-width aspect / zoom = 1

    // Portrait: the width keeps 2 / zoom, the height stretches.
    camera.m_width = 100;
    camera.m_height = 200;
    camera.InitProjection();
    // At 100 by 200 the half-width is 1 / 2, giving 2, and the half-height is twice that, giving
    // 1.
    EXPECT_NEAR(camera.m_projection[0], 2.0, 1e-6);
    EXPECT_NEAR(camera.m_projection[5], 1.0, 1e-6);
}

TEST(QV3DCADCameraTest, TileWindowScalesAfterTranslatingTheProjection)
{
    QV3DCADCamera camera = ViewerCamera(100, 100, false);
    // A copy taken before tiling, to compare the scale with below.
    const Matrix4x4<float> plain = camera.m_projection;
    camera.m_tileMode = true;
    camera.m_tileScale[0] = camera.m_tileScale[1] = 2.0;
    camera.m_tileOffset[0] = 0.5;
    camera.m_tileOffset[1] = -0.5;
    camera.UpdateViewMatrices();
    // The centre of the view goes to offset x scale, not offset alone.
    const float x = camera.m_projection.Row(0, 0, 0, 0, 1), w = camera.m_projection.Row(3, 0, 0, 0, 1);
    // (0 + 0.5) * 2 = 1; scaling before translating would give 0.5.
    EXPECT_NEAR(x / w, 1.0, 1e-6);
    EXPECT_NEAR(camera.m_projection[0], 2.0f * plain[0], 1e-6);
}

TEST(QV3DCADCameraTest, ProjectsTheViewCentreToTheMiddleAndBackAgain)
{
    for (bool perspective : {true, false}) {
        const QV3DCADCamera camera = ViewerCamera(320, 200, perspective);
        const Point3f pixel = camera.DoProjection3d(Point3f(0, 0, 0));
        EXPECT_NEAR(pixel.x, 160.0, 1e-3);
        EXPECT_NEAR(pixel.y, 100.0, 1e-3);
        const Point3f p(0.3f, -0.2f, 0.5f);
        // The projected point keeps its depth in z, which is what lets the reverse find one point
        // instead of a ray.
        const Point3f back = camera.DoProjectionReverse(Matrix4x4<float>(), camera.DoProjection3d(p));
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
        EXPECT_NEAR(back.z, p.z, 1e-4);
    }
}

TEST(QV3DCADCameraTest, EyeSitsAtThePanTurnedBack)
{
    QV3DCADCamera camera;
    camera.m_pan[0] = 1.0;
    camera.m_pan[2] = -4.0;
    camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 1, 0), float(kPi / 2));
    // UpdateViewMatrices is not called, so the eye comes straight from pan and rotation.
    const Point3f eye = camera.GetCameraPosition();
    // Rt (-1, 0, 4): the rotation about y by 90 degrees taken back.
    EXPECT_NEAR(eye.x, -4.0, 1e-5);
    EXPECT_NEAR(eye.z, -1.0, 1e-5);
    // The argument divides the eye position: -4 / 2 = -2.
    EXPECT_NEAR(camera.GetCameraPosition(2.0f).x, -2.0, 1e-5);
}

TEST(QV3DCADCameraTest, PointRadiusScalesWithDepthInPerspectiveOnly)
{
    const Matrix4x4<float> model;
    const QV3DCADCamera ortho = ViewerCamera(101, 101, false);
    const float flat = ortho.GetPointRadius(model, 10);
    // Orthographic: 2 units over 101 pixels, offset diagonally.
    EXPECT_NEAR(flat, 10 * std::sqrt(2.0) * 2.0 / 101, 1e-4);
    // Without perspective the depth of the point must not matter, hence the exact comparison.
    EXPECT_EQ(ortho.GetPointRadius(model, 10, Point3f(0, 0, 1)), flat);

    const QV3DCADCamera persp = ViewerCamera(100, 100, true);
    const float nearRadius = persp.GetPointRadius(model, 5);
    // The world origin lies at eye distance 4.
    EXPECT_NEAR(persp.GetPointRadius(model, 5, Point3f(0, 0, 0)), 4.0f * nearRadius, 1e-5);
}

TEST(QV3DCADCameraTest, MouseRayMeetsTheGroundOrGivesZeroWhenParallel)
{
    // Looking down the y axis onto the plane y = 0.
    QV3DCADCamera down = ViewerCamera(100, 100, false);
    down.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), float(-kPi / 2));
    // The rotation was changed after ViewerCamera built the matrices. Pixel 75 of 100 then lies at
    // 75 / 100 * 2 - 1 = 0.5 across the view.
    down.UpdateViewMatrices();
    const Point2d hit = down.GetMouseWorldPos(Matrix4x4<float>(), Point2d(75, 50));
    EXPECT_NEAR(hit.x, 0.5, 1e-5);
    EXPECT_NEAR(hit.y, 0.0, 1e-5);

    // The unturned orthographic view looks along -z: every ray stays at its height.
    const QV3DCADCamera level = ViewerCamera(100, 100, false);
    // The pixel is off centre on purpose: at the centre a zero could also be a real hit.
    const Point2d none = level.GetMouseWorldPos(Matrix4x4<float>(), Point2d(10, 80));
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(none.y, 0.0);
}
