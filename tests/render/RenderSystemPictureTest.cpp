// One test scene drawn through the render system on the OpenGL 2 and 3.3 paths, with
// sorted transparency and with three peel layers composited: two lit meshes (one
// textured with the water picture), a transparent square in front, a box clipped by its
// parent's plane, thin and wide lines, text, the axis cross and a textured quad. Each
// frame is read back and compared with a stored picture.
#include "render/scene/QV3DSceneManagerBasic.h"

#include "support/GLDisplay.h"
#include "support/GoldenImage.h"

#include "geometry/Point3f.h"
#include "geometry/colourRef.h"
#include "platform/GLDevice.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLight.h"
#include "render/QV3DRenderSystem.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace rendersystempicturetest {

// Renders one scene through QV3DRenderSystem and compares each frame with its own stored picture.
// The test parameter is the major OpenGL version the system must report. SetUp makes the device,
// then the system on it, then the camera; MakeScene fills the scene once, and Frame draws it with
// no peel layers and again with three. Errors the render system logs fail the test even when the
// picture matches. TearDown lets go in the opposite order, scene before system.
constexpr int kPictureSide = 256;
const char* const kPictureFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Nodes of type 1 draw transparent.
class PictureScene : public QV3DSceneManagerBasic {
public:
    using QV3DSceneManagerBasic::QV3DSceneManagerBasic;
    QV3DRenderQueue GetRenderQueue(QV3DSceneNodeHandle handle) override { return handle.m_type == 1 ? 1 : 0; }
    // The parent is looked up as the node is added, so a parent has to go in before its children.
    void Add(QV3DSceneNodeHandle handle, QV3DSceneNodeHandle parent)
    {
        m_sceneGraph.AddNode(handle, m_sceneGraph.GetNode(parent));
    }
};

class RenderSystemPictureTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        // The cap is static state read for a new context, so it is set before the device is made.
        // Capped at 3.2, the system is expected to take its OpenGL 2 path, which the version check
        // below confirms.
        if (GetParam() == 2)
            platform::GLDevice::CapContextVersion(3, 2);
        device = std::make_unique<platform::GLDevice>(kPictureSide, kPictureSide);
        // A skip raised inside a helper does not leave SetUp, hence the return.
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        if (!std::filesystem::exists(kPictureFont))
            GTEST_SKIP() << "no DejaVu font";
        system.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(system);
        ASSERT_EQ(system->GetMajorGLVersion(), GetParam());
        ASSERT_TRUE(system->MakeCurrentContext(device.get()));
        camera.m_width = kPictureSide;
        camera.m_height = kPictureSide;
        camera.m_pan[2] = -4.0;
        camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -0.5f);
        camera.UpdateViewMatrices();
        camera.m_background[0] = 0.9f;
        camera.m_background[1] = 0.9f;
        camera.m_background[2] = 0.85f;
        camera.m_background[3] = 1.0f;
    }
    // GoogleTest calls this after a skipped SetUp too, when scene and system may still be null.
    // The scene holds a plain pointer to the system, so it is cleared and released before the
    // context goes.
    void TearDown() override
    {
        if (scene)
            scene->ClearAll();
        scene.reset();
        if (system)
            system->DestroyContext(device.get());
        // The cap outlives the fixture, and the run for version 3 sets none of its own, so it is
        // reset here.
        platform::GLDevice::CapContextVersion(0, 0);
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }
    // Returns the new material's id. An alpha below 1 does not by itself move a mesh to the
    // transparent queue: PictureScene decides that from the node's type, so the glass needs both.
    unsigned Material(float r, float g, float b, float a)
    {
        const unsigned id = system->AddMaterial();
        const float rgba[4] = {r, g, b, a};
        system->SetMaterialColour(id, rgba);
        return id;
    }
    void MakeScene()
    {
        scene = std::make_unique<PictureScene>(system.get());
        auto* light = new QV3DLight;
        light->m_type = 1;
        for (int i = 0; i < 3; ++i) {
            light->m_diffuse[i] = 0.8f;
            light->m_specular[i] = 0.3f;
        }
        light->m_position[0] = -1.0f;
        light->m_position[1] = 1.0f;
        light->m_position[2] = 2.0f;
        scene->AddLight(light);
        for (int type : {1, 2, 3, 5})
            scene->Add({type, 0}, {0, 0});
        // Node 4 hangs under node 3 and not under the root, so that it takes on the clip plane
        // given to node 3.
        scene->Add({4, 0}, {3, 0});

        auto* sphere = new Model3D;
        sphere->PushSphere(Point3f(-0.6f, 0.0f, 0.3f), 0.45f, 24, 24, 1.0f);
        scene->CreateEntity(sphere, Material(0.8f, 0.2f, 0.15f, 1.0f), {2, 0}, nullptr, 0, -1);

        auto* ground = new Model3D;
        ground->PushPlaneXY(2.4f, 2.4f, 8, 8, 2.0f, 2.0f);
        // At z -0.2 the ground lies just under the sphere, whose lowest point is 0.3 - 0.45 =
        // -0.15.
        ground->Translate(Point3f(-1.2f, -1.2f, -0.2f));
        const unsigned water = Material(1.0f, 1.0f, 1.0f, 1.0f);
        system->SetMaterialTexture(water, system->AddTexture(QV3DRenderSystem::GetResourcesFilePath("Water02.jpg"), true));
        scene->CreateEntity(ground, water, {2, 0}, nullptr, 0, -1);

        auto* glass = new Model3D;
        glass->PushPlaneXY(0.9f, 0.9f, 2, 2, 1.0f, 1.0f);
        // Added before the move, so that both facings shift together. The sphere reaches up to z
        // 0.75 and the glass lies at 0.6, so the two cross and depth must be right for each pixel.
        glass->AddBackFacingSurface();
        glass->Translate(Point3f(-0.9f, -0.7f, 0.6f));
        scene->CreateEntity(glass, Material(0.1f, 0.3f, 0.9f, 0.45f), {1, 0}, nullptr, 0, -1);

        // Half the box stays: the plane keeps x < 0.55.
        auto* box = new Model3D;
        box->PushCubiod(Point3d(0.6, 0.1, 0.2), 0.6, 0.6, 0.6);
        scene->CreateEntity(box, Material(0.2f, 0.7f, 0.3f, 1.0f), {4, 0}, nullptr, 0, -1);
        // A point is kept where -x + 0.55 is positive: x = 0.3 gives 0.25 and stays, x = 0.9 gives
        // -0.35 and is cut.
        double plane[4] = {-1.0, 0.0, 0.0, 0.55};
        scene->SetNodeClipPlaneToChildNodes({3, 0}, plane);

        for (float width : {1.0f, 6.0f}) {
            auto* lines = new LineList3D;
            lines->Begin(LineList3D::Lines, 2);
            // The thick line goes at y 0.9 and the thin one at 0.75, so neither covers the other.
            const float y = width > 1.0f ? 0.9f : 0.75f;
            lines->Vertex3(-1.0f, y, 0.0f);
            lines->Vertex3(1.0f, y, 0.0f);
            QV3DLinesStyle style;
            style.colour[0] = 0.1f;
            style.colour[1] = 0.1f;
            style.colour[2] = 0.1f;
            style.width = width;
            scene->CreateLineListEntity(lines, style, {5, 0});
        }
        const unsigned font = system->AddFont(CString(kPictureFont), 18);
        scene->CreateTextEntity("Quorr", font, colourRef(0.0f, 0.0f, 0.5f), {5, 0}, Point2d(20, 20));
        scene->SetLogo(system->AddTexture(QV3DRenderSystem::GetResourcesFilePath("Water02.jpg"), false), 180, 190);
    }
    // Draws the scene and its overlays, then returns the pixels with the top row first.
    platform::RgbaImage Frame(unsigned peelLayers)
    {
        scene->ProcessSceneGraph();
        scene->Render(camera, peelLayers, -1);
        scene->RenderOverlays(camera);
        glFinish();
        platform::RgbaImage upward(kPictureSide, kPictureSide), picture(kPictureSide, kPictureSide);
        // Rows are read without padding, because the copy below takes exactly width times 4 bytes
        // for each.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kPictureSide, kPictureSide, GL_RGBA, GL_UNSIGNED_BYTE, upward.pixels.data());
        // OpenGL's first row is the bottom one: picture row 0 comes from row 255, and row 255 from
        // row 0.
        for (int y = 0; y < kPictureSide; ++y)
            std::copy_n(upward.At(0, kPictureSide - 1 - y), kPictureSide * 4, picture.At(0, y));
        return picture;
    }

    // Members are destroyed last to first, so the device outlasts the system and the system
    // outlasts the scene, even if TearDown left something behind.
    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> system;
    std::unique_ptr<PictureScene> scene;
    QV3DCADCamera camera;
};

TEST_P(RenderSystemPictureTest, TestSceneSortedAndPeeled)
{
    MakeScene();
    // Zero layers gives the sorted picture, three the peeled one, both from the same scene.
    for (unsigned layers : {0u, 3u}) {
        const platform::RgbaImage picture = Frame(layers);
        // The first pass also reports errors logged while the scene was being made. Clearing the
        // list afterwards keeps them from being counted against the second frame.
        for (const CString& e : QV3DErrorLog::m_errors)
            ADD_FAILURE() << e.GetString();
        QV3DErrorLog::ClearErrors();
        // Version 2 with three layers gives render/render-system-gl2-peeled.png.
        const std::string name = "render/render-system-gl" + std::to_string(GetParam()) +
                                 (layers ? "-peeled.png" : "-sorted.png");
        EXPECT_TRUE(testsupport::MatchesGoldenImage(picture, name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, RenderSystemPictureTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest allows no dot in a test name, hence GL33; the picture
                             // files carry the bare parameter, gl3.
                             return info.param == 2 ? std::string("GL2") : std::string("GL33");
                         });

} // namespace rendersystempicturetest
