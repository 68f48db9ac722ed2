// The spline engine on long polylines: the chord-length Hermite interpolation that
// every polyline resampling runs, alone and as the resampling of a Point3i edge (a
// 10,000-point sail edge and its neighbours in size), and the smoothing spline with a
// given and a chosen smoothing parameter.
#include "geometry/GeomUtil.h"
#include "geometry/HArray.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A wavy 3D edge of n points in model units: rows (x, y, z).
double* EdgeTable(int n)
{
    double* h = GeomUtil::AllocHArray(n, 3);
    for (int i = 0; i < n; ++i) {
        HArray::At(h, i + 1, 1) = i * 150.0;
        HArray::At(h, i + 1, 2) = 20000.0 * std::sin(i * 0.002) + 300.0 * std::sin(i * 0.05);
        HArray::At(h, i + 1, 3) = i * 900.0;
    }
    return h;
}

// m parameters evenly spaced over 0 .. 1.
double* Parameters(int m)
{
    double* h = GeomUtil::AllocHArray(m, 1);
    for (int k = 0; k < m; ++k)
        HArray::Value(h, k) = static_cast<double>(k) / (m - 1);
    return h;
}

// Resampling an n-point polyline to n points, as GeomUtil::Interpolate does it:
// chord-length parameter, end slopes from the end chords.
void CInterpolate(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    double* data = EdgeTable(n);
    double* at = Parameters(n);
    for (auto _ : state) {
        double* out = GeomUtil::CInterpolate(data, at, 1.0, 1, nullptr, 5, 0);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    std::free(data);
    std::free(at);
    state.SetComplexityN(n);
}
BENCHMARK(CInterpolate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The same edge as Point3i, resampled by GeomUtil::Interpolate to as many points.
void Interpolate(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Point3i> edge(n);
    for (int i = 0; i < n; ++i)
        edge[i] = Point3i(i * 150, static_cast<int>(20000.0 * std::sin(i * 0.002) + 300.0 * std::sin(i * 0.05)), i * 900);
    for (auto _ : state) {
        int m = n;
        std::unique_ptr<Point3i[]> out(GeomUtil::Interpolate(edge.data(), n, m, 1.0));
        benchmark::DoNotOptimize(out.get());
    }
    state.SetComplexityN(n);
}
BENCHMARK(Interpolate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// (x, y) profile data of n points with spacing 0.01 and some noise.
double* Profile(int n)
{
    double* h = GeomUtil::AllocHArray(n, 2);
    for (int i = 0; i < n; ++i) {
        HArray::At(h, i + 1, 1) = i * 0.01;
        HArray::At(h, i + 1, 2) = std::sin(i * 0.01) + 0.05 * (((i * 7919) % 17) - 8) / 8.0;
    }
    return h;
}

void SmoothSpline(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const double lambda = state.range(1) != 0 ? -1.0 : 0.5; // -1: the parameter is chosen
    double* data = Profile(n);
    for (auto _ : state) {
        double* out = GeomUtil::SmoothSpline(data, nullptr, lambda, nullptr, 0);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    std::free(data);
    state.SetComplexityN(n);
}
BENCHMARK(SmoothSpline)
    ->ArgsProduct({{1000, 10000, 100000}, {0}})
    ->ArgsProduct({{1000, 10000}, {1}})
    ->ArgNames({"n", "chosen"})
    ->Unit(benchmark::kMillisecond);

} // namespace
