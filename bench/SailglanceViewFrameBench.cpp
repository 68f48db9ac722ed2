// One frame of the viewer's design view over the reference project (hull, rig, main and
// genoa) at 1280 x 1024 with three peel layers, camera set-up, scene update, render and
// overlays, beside the design scene's own frame of the same boat at that size: what the
// viewer adds over the scene. 100 frames each.
#include "support/BoatScene.h"

#include "platform/GLDevice.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DRenderSystem.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/core/QV3DSailglanceView.h"
#include "viewer/demo/ReferenceProject.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

namespace {

constexpr int kViewerFrameWidth = 1280;
constexpr int kViewerFrameHeight = 1024;

// The design scene with the boat, drawn as the view's camera sees it.
void SailglanceView_DesignSceneFrame(benchmark::State& state)
{
    auto device = std::make_unique<platform::GLDevice>(kViewerFrameWidth, kViewerFrameHeight);
    std::unique_ptr<QV3DRenderSystem> system;
    if (device->HasDisplay())
        system.reset(QV3DRenderSystem::GenerateContext(device.get()));
    if (!system || !system->MakeCurrentContext(device.get())) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    // The view's camera, taken from a view of the same size.
    QV3DSailglanceView cameraView;
    cameraView.OnSize(kViewerFrameWidth, kViewerFrameHeight);
    cameraView.SetupCamera();
    QV3DCADCamera camera = cameraView.GetCamera();
    {
        QV3DSceneManagerRireVavuru scene(system.get());
        testsupport::BoatScene boat;
        boat.Build(scene);
        scene.ProcessSceneGraph();
        scene.Render(camera, 3, -1); // uploads and targets first
        glFinish();
        for (auto _ : state) {
            scene.ProcessSceneGraph();
            scene.Render(camera, 3, -1);
            glFinish();
        }
        scene.ClearAll();
    }
    system->DestroyContext(device.get());
}
BENCHMARK(SailglanceView_DesignSceneFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

// The viewer's whole frame: OnDraw with the document's scene kept up to date.
void SailglanceView_ViewerFrame(benchmark::State& state)
{
    CSailglanceDoc doc;
    referenceproject::FillReferenceProject(doc);
    QV3DSailglanceView view;
    view.SetDocument(&doc);
    if (!view.OnCreate(std::make_unique<platform::GLDevice>(kViewerFrameWidth, kViewerFrameHeight))) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    view.OnSize(kViewerFrameWidth, kViewerFrameHeight);
    view.OnDraw(); // builds the scene, uploads and targets
    for (auto _ : state) {
        view.OnDraw();
        view.GetRenderSystem()->MakeCurrentContext(view.GetDevice());
        glFinish();
        view.GetRenderSystem()->ReleaseContext();
    }
}
BENCHMARK(SailglanceView_ViewerFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
