// A frame of the whole reference boat in the design scene at 1920 x 1080 on the
// OpenGL 3.3 path, with sorted transparency and with three peel layers, beside a
// minimal program that draws the same vertex and index buffers once with one plain
// shader: what the scene's passes cost over the bare drawing. 100 frames each.
#include "PlainGLDraw.h"
#include "support/BoatScene.h"

#include "platform/GLDevice.h"
#include "render/Model3D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRenderSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;

class FrameBenchScene : public QV3DSceneManagerRireVavuru {
public:
    using QV3DSceneManagerRireVavuru::QV3DSceneManagerRireVavuru;
    const std::vector<QV3DModelEntity*>& Entities() const { return m_entities; }
};

// A 3.3 context with the boat's scene set up, made current; null members when the
// machine has no headless OpenGL.
struct FrameBenchContext {
    std::unique_ptr<platform::GLDevice> device = std::make_unique<platform::GLDevice>(kFrameWidth, kFrameHeight);
    std::unique_ptr<QV3DRenderSystem> system;
    std::unique_ptr<FrameBenchScene> scene;
    testsupport::BoatScene boat;
    QV3DCADCamera camera;

    FrameBenchContext()
    {
        if (!device->HasDisplay())
            return;
        system.reset(QV3DRenderSystem::GenerateContext(device.get()));
        if (!system || system->GetMajorGLVersion() != 3 || !system->MakeCurrentContext(device.get())) {
            system.reset();
            return;
        }
        scene = std::make_unique<FrameBenchScene>(system.get());
        boat.Build(*scene);
        camera.m_width = kFrameWidth;
        camera.m_height = kFrameHeight;
        camera.m_pan[2] = -4.0;
        camera.m_zoom = 1.5f;
        camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.35f) *
                            Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 2.3f);
        camera.UpdateViewMatrices();
        scene->ProcessSceneGraph();
    }
    ~FrameBenchContext()
    {
        if (scene)
            scene->ClearAll();
        scene.reset();
        if (system)
            system->DestroyContext(device.get());
    }
};

void DesignSceneFrame(benchmark::State& state, unsigned peelLayers)
{
    FrameBenchContext context;
    if (!context.scene) {
        state.SkipWithError("no headless OpenGL 3.3 context");
        return;
    }
    context.scene->Render(context.camera, peelLayers, -1); // uploads and targets first
    glFinish();
    for (auto _ : state) {
        context.scene->ProcessSceneGraph();
        context.scene->Render(context.camera, peelLayers, -1);
        glFinish();
    }
    state.counters["entities"] = static_cast<double>(context.scene->GetNumModelEntities());
}

void DesignScene_FrameSorted(benchmark::State& state) { DesignSceneFrame(state, 0); }
BENCHMARK(DesignScene_FrameSorted)->Iterations(100)->Unit(benchmark::kMillisecond);

void DesignScene_FramePeeledThreeLayers(benchmark::State& state) { DesignSceneFrame(state, 3); }
BENCHMARK(DesignScene_FramePeeledThreeLayers)->Iterations(100)->Unit(benchmark::kMillisecond);

// Every entity's mesh in one vertex and one index buffer, drawn in one call by a
// program that only transforms and shades by the normal.
void PlainGL_SameBuffersOnce(benchmark::State& state)
{
    FrameBenchContext context;
    if (!context.scene) {
        state.SkipWithError("no headless OpenGL 3.3 context");
        return;
    }
    benchsupport::PlainGLDraw plain(true);
    std::vector<const Model3D*> seen;
    for (const QV3DModelEntity* entity : context.scene->Entities()) {
        const Model3D* model = entity->m_resource ? entity->m_resource->m_model : nullptr;
        if (!model || std::find(seen.begin(), seen.end(), model) != seen.end())
            continue;
        seen.push_back(model);
        plain.Add(*model);
    }
    // Model units straight into clip space at the boat's scale: the cost, not the view.
    const float scale = 1.0f / 1000000.0f;
    const float transform[16] = {scale, 0, 0, 0, 0, 0, scale, 0, 0, scale, 0, 0, -0.1f, -0.7f, 0, 1};
    plain.Upload(transform);
    for (auto _ : state)
        plain.Draw(kFrameWidth, kFrameHeight);
    state.counters["triangles"] = static_cast<double>(plain.Triangles());
}
BENCHMARK(PlainGL_SameBuffersOnce)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
