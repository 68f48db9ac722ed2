// The viewer's picture export at its largest, 4500 pixels a side from a 900-pixel view
// in 25 tiles, beside one read-back of a 4500-pixel surface saved by the same writer.
#include "platform/GLDevice.h"
#include "platform/ImageFile.h"
#include "render/QV3DRenderSystem.h"
#include "viewer/core/QV3DSGView.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kViewSide = 900;
constexpr int kPictureSide = 4500;

// A view that clears its viewport to a colour, as cheap a scene as a frame can have.
class ClearingView : public QV3DSGView {
public:
    void RenderScene(QV3DCADCamera& camera, bool) override
    {
        glViewport(0, 0, camera.m_width, camera.m_height);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

std::string BenchPicturePath()
{
    return (std::filesystem::temp_directory_path() / ("quorr-view-bench-" + std::to_string(::getpid()) + ".png")).string();
}

void QV3DSGView_ExportImageAtTheLargestSize(benchmark::State& state)
{
    ClearingView view;
    if (!view.OnCreate(std::make_unique<platform::GLDevice>(kViewSide, kViewSide))) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    view.OnSize(kViewSide, kViewSide);
    const std::string path = BenchPicturePath();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.ExportImage(path.c_str(), static_cast<double>(kPictureSide) / kViewSide));
    std::remove(path.c_str());
}
BENCHMARK(QV3DSGView_ExportImageAtTheLargestSize)->Unit(benchmark::kMillisecond);

void GLDevice_ReadPixelsOfALargestSurfaceAndSave(benchmark::State& state)
{
    platform::GLDevice device(kPictureSide, kPictureSide);
    std::unique_ptr<QV3DRenderSystem> system(QV3DRenderSystem::GenerateContext(&device));
    if (!system || !system->MakeCurrentContext(&device)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const std::string path = BenchPicturePath();
    for (auto _ : state) {
        glViewport(0, 0, kPictureSide, kPictureSide);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const platform::RgbaImage picture = QV3DSGView::ReadFrame(kPictureSide, kPictureSide);
        benchmark::DoNotOptimize(platform::SaveImageFile(path.c_str(), picture));
    }
    system->ReleaseContext();
    system->DestroyContext(&device);
    std::remove(path.c_str());
}
BENCHMARK(GLDevice_ReadPixelsOfALargestSurfaceAndSave)->Unit(benchmark::kMillisecond);

} // namespace
