// Crossing searches on long edges: a sail edge or fibre path of many points against a
// seam or cut line, the work behind every seam, cut and trim of a panel layout.
#include "geometry/GeomUtil.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A wavy edge of n points along x over 10 m (model units), swinging 20 cm either side
// of z = 0 with 50 waves, so that a straight cut across it meets it about 100 times.
std::vector<Point2d> WavyEdge(int n)
{
    std::vector<Point2d> pts(n);
    for (int i = 0; i < n; ++i) {
        const double x = 1000000.0 * i / (n - 1);
        pts[i] = Point2d(x, 20000.0 * std::sin(x / 1000000.0 * 50 * 6.28318530717958));
    }
    return pts;
}

std::vector<Point3i> WavyEdge3i(int n)
{
    std::vector<Point3i> pts;
    for (const Point2d& p : WavyEdge(n))
        pts.push_back(Point3i(static_cast<int>(p.x), 5000, static_cast<int>(p.y)));
    return pts;
}

// A ten-point cut line running along the edge and zigzagging across it.
std::vector<Point2d> ZigzagCut()
{
    std::vector<Point2d> cut;
    for (int i = 0; i < 10; ++i)
        cut.push_back(Point2d(100000.0 * i + 50000.0, i % 2 ? 30000.0 : -30000.0));
    return cut;
}

void PolylinePolylineIntersect(benchmark::State& state)
{
    std::vector<Point2d> edge = WavyEdge(static_cast<int>(state.range(0)));
    std::vector<Point2d> cut = ZigzagCut();
    for (auto _ : state) {
        std::vector<Point2d> hits = GeomUtil::PolylinePolylineIntersect(edge.data(), static_cast<int>(edge.size()),
                                                                        cut.data(), static_cast<int>(cut.size()));
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PolylinePolylineIntersect)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond);

void PolylineLineIntersect(benchmark::State& state)
{
    std::vector<Point2d> edge = WavyEdge(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<Point2d> hits = GeomUtil::PolylineLineIntersect(edge.data(), static_cast<int>(edge.size()),
                                                                    Point2d(-1000, 0), Point2d(1001000, 0));
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PolylineLineIntersect)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond);

void PolylinePolylineIntersectXZ(benchmark::State& state)
{
    std::vector<Point3i> edge = WavyEdge3i(static_cast<int>(state.range(0)));
    std::vector<Point3i> cut;
    for (const Point2d& p : ZigzagCut())
        cut.push_back(Point3i(static_cast<int>(p.x), 0, static_cast<int>(p.y)));
    for (auto _ : state) {
        std::vector<Point3i> hits = GeomUtil::PolylinePolylineIntersectXZ(
            edge.data(), static_cast<int>(edge.size()), cut.data(), static_cast<int>(cut.size()));
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PolylinePolylineIntersectXZ)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond);

void GetPolylineCutToPerimeter(benchmark::State& state)
{
    // A long line wandering through a square panel of 10 m, cut to its first run inside.
    const int n = static_cast<int>(state.range(0));
    std::vector<Point2d> panel = {{0, -500000}, {1000000, -500000}, {1000000, 500000}, {0, 500000}, {0, -500000}};
    std::vector<Point2d> line = WavyEdge(n);
    for (Point2d& p : line)
        p.x = p.x * 1.2 - 100000.0;
    for (auto _ : state) {
        std::vector<Point2d> run = GeomUtil::GetPolylineCutToPerimeter(line, panel);
        benchmark::DoNotOptimize(run.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(GetPolylineCutToPerimeter)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond);

} // namespace
