// The NURBS surface of an imported 10 m sail: tessellation at growing grid sizes (the
// sample tables reused between calls), the depth search at a point, and the area.
#include "geometry/curves/CNURBSSurface.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A bicubic net of 8 x 6 rational points, 1 000 000 units (10 m) up and 400 000 across,
// with camber across; model units.
CNURBSSurface ImportedSail()
{
    const int nU = 8;
    const int nV = 6;
    std::vector<Point4d> cp;
    for (int i = 0; i < nU; ++i) {
        const double z = 1000000.0 * i / (nU - 1);
        const double chord = 400000.0 * (1.0 - 0.8 * i / (nU - 1));
        for (int j = 0; j < nV; ++j) {
            const double s = static_cast<double>(j) / (nV - 1);
            const double w = (j == 1 || j == 4) ? 0.9 : 1.0;
            cp.emplace_back(chord * s * w, 0.12 * chord * s * (1.0 - s) * w, z * w, w);
        }
    }
    CNURBSSurface s;
    s.Init(cp.data(), 3, 3, nU, nV, nullptr, nullptr);
    return s;
}

void NURBSSurfaceTessellate(benchmark::State& state)
{
    CNURBSSurface s = ImportedSail();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.TessellateSurface(n, n);
        benchmark::DoNotOptimize(s.GetTessellatedPoints().data());
    }
    state.SetItemsProcessed(state.iterations() * (n + 1) * (n + 1));
}
BENCHMARK(NURBSSurfaceTessellate)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

void NURBSSurfacePointAtXZ(benchmark::State& state)
{
    const CNURBSSurface s = ImportedSail();
    const Point3d on = s.Evaluate(0.43, 0.61);
    for (auto _ : state) {
        Point3d p(on.x, 0.0, on.z);
        benchmark::DoNotOptimize(s.PointAtXZ(p));
        benchmark::DoNotOptimize(p.y);
    }
}
BENCHMARK(NURBSSurfacePointAtXZ)->Unit(benchmark::kMicrosecond);

void NURBSSurfaceArea(benchmark::State& state)
{
    const CNURBSSurface s = ImportedSail();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.GetSurfaceArea());
}
BENCHMARK(NURBSSurfaceArea)->Unit(benchmark::kMicrosecond);

} // namespace
