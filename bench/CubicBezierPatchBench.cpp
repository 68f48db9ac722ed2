// The unit normals of every patch of the 4-band 10 m sail on grids of 11 to 101 samples
// a side, beside a plain loop that evaluates the same control nets directly.
#include "BenchSail.h"
#include "geometry/curves/CubicBezierSurface.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Gathers the patches from last to first without copying them, so the surface has to outlive the
// returned pointers.
std::vector<CubicBezierPatch*> SailPatches(CubicBezierSurface& surface)
{
    std::vector<CubicBezierPatch*> patches;
    for (auto it = surface.rbegin(); it != surface.rend(); ++it)
        patches.push_back(*it);
    return patches;
}

void CubicBezierPatch_GetSurfaceNormals(benchmark::State& state)
{
    auto surface = benchsail::BellySail<CubicBezierSurface>(4);
    const std::vector<CubicBezierPatch*> patches = SailPatches(*surface);
    // The argument counts intervals, not samples: 10 gives a step of 0.1 and 11 samples a side,
    // 121 normals per patch.
    const double step = 1.0 / static_cast<double>(state.range(0));
    for (auto _ : state)
        for (CubicBezierPatch* patch : patches) {
            // The returned array is released here on every pass, so its allocation and release are
            // part of the measured time.
            std::unique_ptr<Point3d[]> normals(patch->GetSurfaceNormals(step, step));
            benchmark::DoNotOptimize(normals.get());
        }
}
BENCHMARK(CubicBezierPatch_GetSurfaceNormals)->Arg(10)->Arg(20)->Arg(50)->Arg(100);

void CubicBezierPatch_GetSurfaceNormalsReference(benchmark::State& state)
{
    auto surface = benchsail::BellySail<CubicBezierSurface>(4);
    std::vector<benchsail::DirectNet> nets;
    // The nets are set up once outside the timed loop, so only evaluation is compared.
    for (CubicBezierPatch* patch : SailPatches(*surface))
        nets.emplace_back(*patch);
    const int n = static_cast<int>(state.range(0));
    const double step = 1.0 / static_cast<double>(n);
    std::vector<benchsail::Basis> basis;
    // The basis along m is the same for every column and patch, so it is tabulated once, both ends
    // included.
    for (int m = 0; m <= n; ++m)
        basis.push_back(benchsail::BasisAt(m * step));
    for (auto _ : state)
        for (const benchsail::DirectNet& net : nets) {
            std::unique_ptr<Point3d[]> normals(new Point3d[static_cast<size_t>(n + 1) * (n + 1)]);
            for (int k = 0; k <= n; ++k) {
                // One direction is reduced once per k, and the inner loop then only combines that
                // column with the tabulated basis. Sample k = 2, m = 3 with n = 10 is stored at 2
                // * 11 + 3 = 25.
                const benchsail::DirectColumn column = net.ColumnAt(benchsail::BasisAt(k * step));
                for (int m = 0; m <= n; ++m)
                    normals[static_cast<size_t>(k) * (n + 1) + m] = column.NormalAt(basis[m]);
            }
            benchmark::DoNotOptimize(normals.get());
        }
}
BENCHMARK(CubicBezierPatch_GetSurfaceNormalsReference)->Arg(10)->Arg(20)->Arg(50)->Arg(100);

} // namespace
