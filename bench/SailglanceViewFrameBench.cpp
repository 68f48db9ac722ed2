// One frame of the viewer's design view over the reference project (hull, rig, main and
// genoa) at 1280 x 1024 with three peel layers, camera set-up, scene update, render and
// overlays, beside the same view's scene drawn alone by its scene manager, with the
// same camera: what the viewer adds over the scene it shows. 100 frames each.
#include "platform/GLDevice.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DRenderSystem.h"
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/core/QV3DSailglanceView.h"
#include "viewer/demo/ReferenceProject.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

namespace {

constexpr int kViewerFrameWidth = 1280;
constexpr int kViewerFrameHeight = 1024;

// The reference project's view, its scene built by a first frame; false when no
// context could be made.
bool MakeReferenceView(CSailglanceDoc& doc, QV3DSailglanceView& view)
{
    referenceproject::FillReferenceProject(doc);
    view.SetDocument(&doc);
    if (!view.OnCreate(std::make_unique<platform::GLDevice>(kViewerFrameWidth, kViewerFrameHeight)))
        return false;
    view.OnSize(kViewerFrameWidth, kViewerFrameHeight);
    return view.OnDraw(); // builds the scene, uploads and targets
}

// The scene the view built, drawn by its manager alone: no update, no overlays.
void SailglanceView_DesignSceneFrame(benchmark::State& state)
{
    CSailglanceDoc doc;
    QV3DSailglanceView view;
    if (!MakeReferenceView(doc, view)) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    QV3DCADCamera camera = view.GetCamera();
    QV3DSceneManagerMesh& scene = *view.GetSceneManager();
    view.GetRenderSystem()->MakeCurrentContext(view.GetDevice());
    for (auto _ : state) {
        scene.ProcessSceneGraph();
        scene.Render(camera, 3, -1);
        glFinish();
    }
    view.GetRenderSystem()->ReleaseContext();
}
BENCHMARK(SailglanceView_DesignSceneFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

// The viewer's whole frame: OnDraw with the document's scene kept up to date.
void SailglanceView_ViewerFrame(benchmark::State& state)
{
    CSailglanceDoc doc;
    QV3DSailglanceView view;
    if (!MakeReferenceView(doc, view)) {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    for (auto _ : state) {
        view.OnDraw();
        view.GetRenderSystem()->MakeCurrentContext(view.GetDevice());
        glFinish();
        view.GetRenderSystem()->ReleaseContext();
    }
}
BENCHMARK(SailglanceView_ViewerFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
