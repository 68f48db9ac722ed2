// The whole reference boat drawn through the design scene as a host draws it: hull,
// rig, the main with its battens and the genoa, the sea grid and the origin marker,
// set up once and rendered on the OpenGL 2 and 3.3 paths, sorted and with three peel
// layers, in three views. Each frame is read back and compared with a stored picture.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/BoatScene.h"
#include "support/GLDisplay.h"
#include "support/GoldenImage.h"

#include "platform/GLDevice.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DRenderSystem.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace designboatpicturetest {

// One side length serves the surface, the camera and both images, so Frame can read the whole
// picture in one call and flip it row by row.
constexpr int kBoatSide = 256;

struct BoatView {
    const char* name;
    float tilt;
    float turn;
};

// Angles are in radians: the side view tilts by minus a quarter turn and turns by half a turn.
// Each name becomes part of a stored picture's file name, so renaming a view makes the test look
// for another picture.
constexpr BoatView kBoatViews[] = {{"side", -1.5707964f, 3.1415927f}, {"bow", -1.35f, 2.3f}, {"above", -0.35f, 2.8f}};

class DesignSceneBoatPictureTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        level = GetParam();
        // Capping the context at 3.2 is how the OpenGL 2 path is reached, and the version
        // assertion below confirms it. The cap belongs to the class, not to this device, so
        // TearDown sets it back to 0, 0 for later tests.
        if (level == 2)
            platform::GLDevice::CapContextVersion(3, 2);
        device = std::make_unique<platform::GLDevice>(kBoatSide, kBoatSide);
        // A skip here leaves system and scene null. GoogleTest still runs TearDown, which is why
        // both are tested for null there.
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        system.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(system);
        ASSERT_EQ(system->GetMajorGLVersion(), level);
        ASSERT_TRUE(system->MakeCurrentContext(device.get()));
    }
    void TearDown() override
    {
        // The scene works through a raw pointer to the render system, so it is emptied and deleted
        // before the context is destroyed.
        if (scene)
            scene->ClearAll();
        scene.reset();
        if (system)
            system->DestroyContext(device.get());
        platform::GLDevice::CapContextVersion(0, 0);
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }

    void MakeBoatScene()
    {
        scene = std::make_unique<QV3DSceneManagerRireVavuru>(system.get());
        boat.Build(*scene);
    }
    platform::RgbaImage Frame(const BoatView& view, unsigned peelLayers)
    {
        QV3DCADCamera camera;
        camera.m_width = kBoatSide;
        camera.m_height = kBoatSide;
        camera.m_pan[2] = -4.0;
        camera.m_zoom = 1.5f;
        // Rotations about different axes do not commute: the boat is first turned about its
        // upright z axis, then tilted about x. Swapping the factors would change the views.
        camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), view.tilt) *
                            Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), view.turn);
        camera.UpdateViewMatrices();
        camera.m_background[0] = 0.85f;
        camera.m_background[1] = 0.92f;
        camera.m_background[2] = 1.0f;
        scene->ProcessSceneGraph();
        scene->Render(camera, peelLayers, -1);
        glFinish();
        platform::RgbaImage upward(kBoatSide, kBoatSide), picture(kBoatSide, kBoatSide);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kBoatSide, kBoatSide, GL_RGBA, GL_UNSIGNED_BYTE, upward.pixels.data());
        // OpenGL returns the bottom row first, so row 0 of the picture is copied from row 255 of
        // the read-back, 1024 bytes for 256 RGBA pixels.
        for (int y = 0; y < kBoatSide; ++y)
            std::copy_n(upward.At(0, kBoatSide - 1 - y), kBoatSide * 4, picture.At(0, y));
        return picture;
    }

    int level = 3;
    // Members are destroyed in reverse order, so the boat outlives the scene built from it, and
    // the device outlives the render system.
    testsupport::BoatScene boat;
    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> system;
    std::unique_ptr<QV3DSceneManagerRireVavuru> scene;
};

TEST_P(DesignSceneBoatPictureTest, WholeBoatPeeledAndSortedInThreeViews)
{
    MakeBoatScene();
    for (unsigned layers : {0u, 3u}) {
        for (const BoatView& view : kBoatViews) {
            const platform::RgbaImage picture = Frame(view, layers);
            // The log is emptied after each frame, so an error is reported once, next to the view
            // and layer count that raised it.
            for (const CString& e : QV3DErrorLog::m_errors)
                ADD_FAILURE() << e.GetString();
            QV3DErrorLog::ClearErrors();
            // For level 3, the bow view and three layers this gives
            // render/boat-gl3-bow-peeled.png; the two levels together need twelve pictures.
            const std::string name = std::string("render/boat-gl") + std::to_string(level) + "-" + view.name +
                                     (layers ? "-peeled" : "-sorted") + ".png";
            EXPECT_TRUE(testsupport::MatchesGoldenImage(picture, name)) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, DesignSceneBoatPictureTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("GL2") : std::string("GL33");
                         });

} // namespace designboatpicturetest
