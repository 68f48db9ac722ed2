// The colour-map rasterisers at 1024 x 1024 pixels over a 100 x 100 grid, the double
// grid of the analysis display and the integer grid of the fibre density map, beside a
// plain per-pixel bilinear raster of the same grid.
#include "render/ColourMapUtils.h"
#include "render/UiUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kNodes = 100;
constexpr int kPixels = 1024;

// The same 100 x 100 nodes in both coordinate types, the integers 100,000 times the doubles: a
// step of 0.1 becomes 10000. Node (i, j) is at index j * 100 + i in all three vectors.
struct ColourMapGrid {
    std::vector<Point3d> doubles;
    std::vector<Point3i> ints;
    std::vector<double> values;
    ColourMapGrid()
    {
        for (int j = 0; j < kNodes; ++j)
            for (int i = 0; i < kNodes; ++i) {
                doubles.emplace_back(i * 0.1, 0.0, j * 0.1);
                ints.emplace_back(i * 10000, 0, j * 10000);
                // A product of a sine and a cosine stays within -1 to 1, the range the double
                // rasteriser and the plain raster's colour map are given.
                values.push_back(std::sin(i * 0.07) * std::cos(j * 0.05));
            }
    }
};

void ColourMapUtils_DrawColourMap(benchmark::State& state)
{
    ColourMapGrid grid;
    for (auto _ : state) {
        // The call hands back its image through this pointer and the caller frees it with
        // delete[]. Pointer, offset, scale and size are set afresh in each pass, so nothing
        // carries over from the one before.
        unsigned char* image = nullptr;
        Point3d offset;
        double scale = 0;
        int w = kPixels, h = kPixels;
        ColourMapUtils::DrawColourMap(&image, w, h, offset, scale, grid.doubles.data(), grid.values.data(), kNodes,
                                      kNodes, -1.0, 1.0);
        benchmark::DoNotOptimize(image);
        delete[] image;
    }
}
BENCHMARK(ColourMapUtils_DrawColourMap)->Unit(benchmark::kMillisecond);

void UiUtils_DrawColourMap(benchmark::State& state)
{
    ColourMapGrid grid;
    for (auto _ : state) {
        unsigned char* image = nullptr;
        Point3d offset;
        double scale = 0;
        int w = kPixels, h = kPixels;
        // Unlike the double version, this call is given no value range.
        UiUtils::DrawColourMap(&image, w, h, offset, scale, grid.ints.data(), grid.values.data(), kNodes, kNodes);
        benchmark::DoNotOptimize(image);
        delete[] image;
    }
}
BENCHMARK(UiUtils_DrawColourMap)->Unit(benchmark::kMillisecond);

// The reference: every pixel looks up its cell of the regular grid and interpolates
// bilinearly, no masks and no edges.
void PlainBilinearRaster(benchmark::State& state)
{
    ColourMapGrid grid;
    const ColourMapUtils::color_map map = ColourMapUtils::GetDefaultColorMap(-1.0f, 1.0f);
    std::vector<unsigned char> image(static_cast<size_t>(kPixels) * kPixels * 4);
    // 100 nodes span 99 cells, so a cell is 1024 / 99, about 10.34 pixels wide.
    const double cellPixels = static_cast<double>(kPixels) / (kNodes - 1);
    for (auto _ : state) {
        for (int y = 0; y < kPixels; ++y) {
            const double v = y / cellPixels;
            // The cell index may be 98 at most, because the interpolation also reads node j + 1.
            // The last pixel, 1023, falls at 98.9 and so in cell 98.
            const int j = std::min(static_cast<int>(v), kNodes - 2);
            const double fy = v - j;
            for (int x = 0; x < kPixels; ++x) {
                const double u = x / cellPixels;
                const int i = std::min(static_cast<int>(u), kNodes - 2);
                const double fx = u - i;
                // row0 points at the cell's first node and row1 at the node one grid row further
                // on, so the four corners are row0[0], row0[1], row1[0] and row1[1].
                const double* row0 = &grid.values[static_cast<size_t>(j * kNodes + i)];
                const double* row1 = row0 + kNodes;
                // Blends along x in both rows, then between the rows. Pixel x = 5 has u = 0.483,
                // so it takes 0.517 of node 0 and 0.483 of node 1.
                const double value = (row0[0] * (1 - fx) + row0[1] * fx) * (1 - fy) + (row1[0] * (1 - fx) + row1[1] * fx) * fy;
                const unsigned char* rgb = map.GetRGB(value);
                // Four bytes a pixel, rows stored one after another, with the fourth byte fixed at
                // 255.
                unsigned char* p = &image[(static_cast<size_t>(y) * kPixels + x) * 4];
                p[0] = rgb[0];
                p[1] = rgb[1];
                p[2] = rgb[2];
                p[3] = 255;
            }
        }
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(PlainBilinearRaster)->Unit(benchmark::kMillisecond);

} // namespace
