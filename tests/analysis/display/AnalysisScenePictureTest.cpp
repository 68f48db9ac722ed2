// The analysis scene drawn headless on the OpenGL 3.3 path and compared with stored
// pictures: the three-sail pressure view with its centre of effort and force (view 27),
// a membrane's deformed and original meshes (view 13) and its von Mises stress with the
// legend (view 34), and a one-mast rig's beam analysis: its settings plot and its
// deformed rig magnified, from abeam (view 20).
#include "AnalysisSceneFixtures.h"
#include "RigBeamSceneFixtures.h"

#include "support/GLDisplay.h"
#include "support/GoldenImage.h"
#include "support/InstalledFont.h"

#include "geometry/Point3i.h"
#include "platform/GLDevice.h"
#include "render/QV3DCADCamera.h"
#include "rig/CRigData.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace analysisscenepicturetest {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class AnalysisScenePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        device = std::make_unique<platform::GLDevice>(kWidth, kHeight);
        if (!testsupport::HasDisplayOrSkip(*device))
            return;
        system.reset(QV3DRenderSystem::GenerateContext(device.get()));
        ASSERT_TRUE(system);
        ASSERT_EQ(system->GetMajorGLVersion(), 3) << "the pictures are of the 3.3 path";
        ASSERT_TRUE(system->MakeCurrentContext(device.get()));
        camera.m_width = kWidth;
        camera.m_height = kHeight;
        camera.m_pan[2] = -4.0;
        camera.m_zoom = 1.2f;
        // Looking at the sails' side: z up the view, y into it, turned a little.
        camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.45f) *
                            Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 0.9f);
        camera.UpdateViewMatrices();
        for (float& c : camera.m_background)
            c = 1.0f;
        scene = std::make_unique<analysisscene::MeshScene>(system.get());
        scene->InitMaterials();
        scene->InitSceneGraph();
        scene->InitStandardLighting();
        scene->UpdateMaterials(nullptr);
        QV3DErrorLog::ClearErrors();
    }
    void TearDown() override
    {
        if (scene)
            scene->ClearAll();
        scene.reset();
        if (system)
            system->DestroyContext(device.get());
        QV3DErrorLog::ClearErrors();
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }

    // The design node scaled so that `height` metres fill about two units about the
    // point (x, z) in metres.
    void Frame(double height, double x, double z)
    {
        scene->SetGlobalOffsetScale(2.0 / (height * 1e5), Point3i(static_cast<int>(-x * 1e5), 0,
                                                                  static_cast<int>(-z * 1e5)),
                                    0.0);
    }
    platform::RgbaImage Picture()
    {
        scene->ProcessSceneGraph();
        scene->Render(camera, 3, -1);
        scene->RenderOverlays(camera);
        glFinish();
        platform::RgbaImage upward(kWidth, kHeight), picture(kWidth, kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, upward.pixels.data());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(upward.At(0, kHeight - 1 - y), kWidth * 4, picture.At(0, y));
        for (const CString& e : QV3DErrorLog::m_errors)
            ADD_FAILURE() << e.GetString();
        return picture;
    }
    void Show(MeshConsts::ViewResultType view, std::vector<StructAnalysisFEM*>* analyses, AeroMultiSail* aero)
    {
        scene->InitAnalysisNodes(analyses, aero);
        scene->SetAnalysisNodeVisibility(view, -1);
        scene->SetAnalysisMeshTransforms(rig, view, 0.0, Point3d());
    }

    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> system;
    std::unique_ptr<analysisscene::MeshScene> scene;
    QV3DCADCamera camera;
    CRigData rig;
};

TEST_F(AnalysisScenePictureTest, PressureOnThreeSailsWithTheCentreOfEffortAndForce)
{
    const std::unique_ptr<AeroMultiSail> aero = analysisscene::ThreeSailSet();
    Frame(9.0, -1.0, 4.5);
    // The sphere's radius is 0.01 over the scene scale: a host's scale of 2e-7 makes it
    // half a metre, large enough to see beside 9 m of sails.
    scene->SetGlobalScale(2e-7);
    Show(MeshConsts::AeroPressure, nullptr, aero.get());
    scene->RebuildAeroPressure(*aero);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(Picture(), "analysis/display/pressure-view27.png"));
}

TEST_F(AnalysisScenePictureTest, DeformedAndOriginalMeshes)
{
    auto fem = analysisscene::StructWithResults(6, 8, 3.0, 7.0, 0.0);
    std::vector<StructAnalysisFEM*> analyses{fem.get()};
    Frame(8.0, 1.5, 3.5);
    // From the side the displaced nodes moved to, so that both meshes show.
    camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.45f) *
                        Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 3.6f);
    camera.UpdateViewMatrices();
    Show(MeshConsts::StructDeformedMesh, &analyses, nullptr);
    scene->RebuildStructDeformedMesh(MeshConsts::DeformedAndOriginal);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(Picture(), "analysis/display/deformed-view13.png"));
}

TEST_F(AnalysisScenePictureTest, VonMisesStressWithItsLegend)
{
    const std::string face = testsupport::InstalledFontFile();
    if (face.empty())
        GTEST_SKIP() << "no font is installed (fontconfig finds no sans-serif face)";
    const unsigned font = system->AddFont(CString(face.c_str()), 12);
    auto fem = analysisscene::StructWithResults(6, 8, 3.0, 7.0, 0.0);
    std::vector<StructAnalysisFEM*> analyses{fem.get()};
    Frame(8.0, 2.5, 3.5);
    Show(MeshConsts::StructVonMises, &analyses, nullptr);
    scene->RebuildStructVonMises();
    scene->RebuildOverlaysStruct(font, MeshConsts::StructVonMises, camera);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(Picture(), "analysis/display/vonmises-view34.png"));
}

TEST_F(AnalysisScenePictureTest, RigSettingsPlotOfAOneMastRig)
{
    auto beam = rigbeamscene::OneMastRig();
    Frame(12.0, 0.0, 5.0);
    camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.5f) *
                        Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 0.2f);
    camera.UpdateViewMatrices();
    scene->UpdateMaterials(nullptr);
    Show(static_cast<MeshConsts::ViewResultType>(20), nullptr, nullptr);
    scene->RebuildRigAnalysisSettingsPlot(beam.get(), 0);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(Picture(), "analysis/display/rig-settings-view20.png"));
}

TEST_F(AnalysisScenePictureTest, RigDeformedAndMagnifiedWithItsChainPlateLoad)
{
    auto beam = rigbeamscene::SolvedOneMastRig();
    Frame(12.0, 0.0, 5.0);
    camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.5f) *
                        Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 0.2f);
    camera.UpdateViewMatrices();
    scene->UpdateMaterials(nullptr);
    Show(static_cast<MeshConsts::ViewResultType>(20), nullptr, nullptr);
    scene->RebuildRigAnalysisDeformedRig(beam.get(), 10.0, true, 0);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(Picture(), "analysis/display/rig-deformed-view20.png"));
}

} // namespace analysisscenepicturetest
