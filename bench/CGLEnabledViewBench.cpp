// A view's picture saved at four times its window size, tile by tile through the
// OpenGL view base into a PNG file, beside encoding the same number of pixels straight
// with libpng into memory: what the tiling and readback add to the encoding.
#include "render/CGLEnabledView.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;
constexpr double kScale = 4.0;

// A scene of a few hundred coloured triangles, so that each tile draws something.
class BenchSceneView : public CGLEnabledView {
public:
    void OnDrawGL(bool, bool) override
    {
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 400; ++i) {
            const float x = -1.0f + (i % 20) * 0.1f, y = -0.75f + (i / 20) * 0.075f;
            glColor3f(0.2f + 0.03f * (i % 20), 0.5f, 1.0f - 0.04f * (i / 20));
            glVertex3f(x, y, 0.0f);
            glVertex3f(x + 0.09f, y, 0.0f);
            glVertex3f(x + 0.045f, y + 0.07f, 0.0f);
        }
        glEnd();
    }
};

void CGLEnabledView_SaveImageTiledAtFourTimesTheWindow(benchmark::State& state)
{
    BenchSceneView view;
    if (view.Create(kWindowWidth, kWindowHeight) != 0 || !view.HasContext()) {
        state.SkipWithError("no headless OpenGL view");
        return;
    }
    view.OnSize(0, kWindowWidth, kWindowHeight);
    const std::string path = (std::filesystem::temp_directory_path() / "quorr-bench-view.png").string();
    for (auto _ : state)
        view.OnSaveImage(CString(path.c_str()), kScale);
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kWindowWidth * kScale * kWindowHeight * kScale));
}
BENCHMARK(CGLEnabledView_SaveImageTiledAtFourTimesTheWindow)->Unit(benchmark::kMillisecond);

void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// The same pixel count encoded by libpng alone, at its default compression.
void Libpng_EncodeSamePixels(benchmark::State& state)
{
    const int width = static_cast<int>(kWindowWidth * kScale), height = static_cast<int>(kWindowHeight * kScale);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i / 4 % width) * 255 / width);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = &pixels[static_cast<size_t>(y) * width * 4];
    for (auto _ : state) {
        std::vector<unsigned char> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            state.SkipWithError("libpng failed");
            return;
        }
        png_set_write_fn(png, &out, &WriteToVector, &FlushNothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(width) * height);
}
BENCHMARK(Libpng_EncodeSamePixels)->Unit(benchmark::kMillisecond);

} // namespace
