// A model of about a million triangles uploaded and drawn once per frame through the
// render system, on the OpenGL 2 and the 3.3 path, beside a minimal program that
// uploads the same buffers and draws them in one call on the same context.
#include "PlainGLDraw.h"

#include "platform/GLDevice.h"
#include "render/Model3D.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DRenderSystem.h"
#include "render/scene/QV3DSceneManagerBasic.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMillionSide = 512;
// 2 x 708 x 708 triangles.
constexpr int kMillionGrid = 709;

class MillionScene : public QV3DSceneManagerBasic {
public:
    using QV3DSceneManagerBasic::QV3DSceneManagerBasic;
    // Puts every node in queue 0, whatever its handle.
    QV3DRenderQueue GetRenderQueue(QV3DSceneNodeHandle) override { return 0; }
};

// Makes a 2 x 2 plane and shifts it by half its size in x and y. The model is allocated with new:
// the plain bench holds it in a unique_ptr, the other hands it to CreateEntity.
Model3D* MillionTriangles()
{
    auto* model = new Model3D;
    model->PushPlaneXY(2.0f, 2.0f, kMillionGrid, kMillionGrid, 1.0f, 1.0f);
    model->Translate(Point3f(-1.0f, -1.0f, 0.0f));
    return model;
}

// A context of the level asked for, made current; null when there is none.
struct MillionContext {
    std::unique_ptr<platform::GLDevice> device;
    std::unique_ptr<QV3DRenderSystem> system;

    explicit MillionContext(int level)
    {
        // The cap has to be in place before the device and its context are made. It is set back to
        // 0, 0 afterwards so that it does not carry over to contexts made later.
        platform::GLDevice::CapContextVersion(level == 2 ? 3 : 0, level == 2 ? 2 : 0);
        device = std::make_unique<platform::GLDevice>(kMillionSide, kMillionSide);
        if (device->HasDisplay())
            system.reset(QV3DRenderSystem::GenerateContext(device.get()));
        platform::GLDevice::CapContextVersion(0, 0);
        // A context of another major version is refused, so that a GL 2 bench cannot report the
        // time of the 3.3 path or the reverse.
        if (system && (system->GetMajorGLVersion() != level || !system->MakeCurrentContext(device.get())))
            system.reset();
    }
    // Runs before the members are destroyed, so the device that DestroyContext needs still exists.
    ~MillionContext()
    {
        if (system)
            system->DestroyContext(device.get());
    }
};

void MillionTrianglesThroughTheRenderSystem(benchmark::State& state, int level)
{
    MillionContext context(level);
    if (!context.system) {
        state.SkipWithError("no headless OpenGL context of that level");
        return;
    }
    QV3DCADCamera camera;
    camera.m_width = kMillionSide;
    camera.m_height = kMillionSide;
    camera.m_pan[2] = -4.0;
    // Comes after the size and the pan are set, because the matrices are worked out from them.
    camera.UpdateViewMatrices();
    // Declared after the context and so destroyed before it.
    MillionScene scene(context.system.get());
    const unsigned material = context.system->AddMaterial();
    for (auto _ : state) {
        // Dropping the last frame's entity and generating the new model stay out of the time; what
        // remains is entity creation, graph processing, upload and draw.
        state.PauseTiming();
        scene.ClearRenderGroup({0, 0});
        Model3D* model = MillionTriangles();
        state.ResumeTiming();
        // A new local resource each frame: its buffers are uploaded on the first draw.
        scene.CreateEntity(model, material, {0, 0}, nullptr, 0, -1);
        scene.ProcessSceneGraph();
        scene.Render(camera, 0, -1);
        // Waits until OpenGL has finished the frame; without it the time could end with commands
        // still queued.
        glFinish();
    }
    // Empties the scene while its context is still current.
    scene.ClearAll();
    // Two triangles per grid cell: 2 x 708 x 708 = 1,002,528.
    state.counters["triangles"] = 2.0 * (kMillionGrid - 1) * (kMillionGrid - 1);
}

void MillionTrianglesPlain(benchmark::State& state, int level)
{
    MillionContext context(level);
    if (!context.system) {
        state.SkipWithError("no headless OpenGL context of that level");
        return;
    }
    const std::unique_ptr<Model3D> model(MillionTriangles());
    const float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (auto _ : state) {
        // Made anew in each iteration, so the buffers are uploaded every time, as in the render
        // system's bench. The model itself is built once, outside the loop.
        benchsupport::PlainGLDraw plain(level == 3);
        plain.Add(*model);
        plain.Upload(transform);
        plain.Draw(kMillionSide, kMillionSide);
    }
    state.counters["triangles"] = 2.0 * (kMillionGrid - 1) * (kMillionGrid - 1);
}

void RenderSystem_MillionTrianglesUploadAndDrawGL2(benchmark::State& state)
{
    MillionTrianglesThroughTheRenderSystem(state, 2);
}
// The count is fixed because the library picks iterations from the measured time, which does not
// include the model built during each pause.
BENCHMARK(RenderSystem_MillionTrianglesUploadAndDrawGL2)->Iterations(10)->Unit(benchmark::kMillisecond);

void RenderSystem_MillionTrianglesUploadAndDrawGL33(benchmark::State& state)
{
    MillionTrianglesThroughTheRenderSystem(state, 3);
}
BENCHMARK(RenderSystem_MillionTrianglesUploadAndDrawGL33)->Iterations(10)->Unit(benchmark::kMillisecond);

void PlainGL_MillionTrianglesUploadAndDrawGL2(benchmark::State& state) { MillionTrianglesPlain(state, 2); }
BENCHMARK(PlainGL_MillionTrianglesUploadAndDrawGL2)->Iterations(10)->Unit(benchmark::kMillisecond);

void PlainGL_MillionTrianglesUploadAndDrawGL33(benchmark::State& state) { MillionTrianglesPlain(state, 3); }
BENCHMARK(PlainGL_MillionTrianglesUploadAndDrawGL33)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
