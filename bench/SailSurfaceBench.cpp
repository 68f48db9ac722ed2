// The sail surface's grids and projections on a 10 m sail (raked luff, leech falling
// in, a 12 cm belly) cut into 2 to 16 bands of a fore and an aft patch: the drawing
// grid of 41 columns, the analysis grid at a 10 cm spacing, and the projection of
// points and of fixed-length segments onto the surface.
#include "BenchSail.h"
#include "geometry/curves/SailSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using benchsail::BellyPoint;

std::unique_ptr<SailSurface> BellySail(int bands) { return benchsail::BellySail<SailSurface>(bands); }

// A point 2 cm off the sail, sweeping it row by row.
Point3i OffSail(int step)
{
    const int i = step % 97, j = (step / 97) % 89;
    const Point3d at = BellyPoint(0.01 + 0.98 * i / 96.0, 0.01 + 0.98 * j / 88.0);
    return Point3i(static_cast<int>(at.x), static_cast<int>(at.y) + 2000, static_cast<int>(at.z));
}

void SailSurface_GetSurfaceMesh(benchmark::State& state)
{
    auto surface = BellySail(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Point3i* points = nullptr;
        Point3d* normals = nullptr;
        int cols = 0, rows = 0;
        surface->GetSurfaceMesh(points, normals, cols, rows);
        const std::unique_ptr<Point3i[]> ownedPoints(points);
        const std::unique_ptr<Point3d[]> ownedNormals(normals);
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(SailSurface_GetSurfaceMesh)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// The same 41-column grid of points and unit normals from a plain loop over the same
// control nets.
void SailSurface_GetSurfaceMeshReference(benchmark::State& state)
{
    constexpr int kSamples = 21, kColumns = 2 * kSamples - 1;
    auto surface = BellySail(static_cast<int>(state.range(0)));
    std::vector<benchsail::DirectNet> nets;
    for (auto it = surface->rbegin(); it != surface->rend(); ++it)
        nets.emplace_back(**it);
    benchsail::Basis basis[kSamples];
    for (int i = 0; i < kSamples; ++i)
        basis[i] = benchsail::BasisAt(i * 0.05);
    const int rows = static_cast<int>(nets.size() / 2) * (kSamples - 1) + 1;
    for (auto _ : state) {
        // The same two arrays the operation hands out.
        std::unique_ptr<Point3i[]> points(new Point3i[static_cast<size_t>(kColumns) * rows]());
        std::unique_ptr<Point3d[]> normals(new Point3d[static_cast<size_t>(kColumns) * rows]());
        for (size_t p = 0; p < nets.size(); ++p) {
            const int r = static_cast<int>(p / 2), side = static_cast<int>(p % 2);
            for (int j = 0; j < kSamples; ++j) {
                const benchsail::DirectColumn column = nets[p].ColumnAt(basis[j]);
                for (int i = 0; i < kSamples; ++i) {
                    const int to = ((kSamples - 1) * r + i) * kColumns + (kSamples - 1) * side + j;
                    points[to] = benchsail::Whole(column.PointAt(basis[i]));
                    normals[to] = column.NormalAt(basis[i]);
                }
            }
        }
        benchmark::DoNotOptimize(points.get());
    }
}
BENCHMARK(SailSurface_GetSurfaceMeshReference)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// The analysis grid of the whole sail at 10 cm: about 100 x 101 points.
void SailSurface_GetMesh(benchmark::State& state)
{
    auto surface = BellySail(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<Point3i[]> grid(surface->GetMesh(10000, 100, 101));
        benchmark::DoNotOptimize(grid.get());
    }
}
BENCHMARK(SailSurface_GetMesh)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// Each projection with a fresh record: the start patch found from the patch boxes.
void SailSurface_ProjectPointOnSurface(benchmark::State& state)
{
    auto surface = BellySail(static_cast<int>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        Point3i q;
        benchmark::DoNotOptimize(surface->ProjectPointOnSurface(OffSail(step++), q));
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(SailSurface_ProjectPointOnSurface)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// A record kept across the sweep, as a panel or fibre walk keeps it: each search
// starts where the last one ended.
void SailSurface_ProjectPointOnSurfaceKeptRecord(benchmark::State& state)
{
    auto surface = BellySail(static_cast<int>(state.range(0)));
    SailSurface::ProjectPointData data;
    int step = 0;
    for (auto _ : state) {
        Point3i q;
        surface->ProjectPointOnSurface(OffSail(step++), q, data);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(SailSurface_ProjectPointOnSurfaceKeptRecord)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// Segments of 10 cm up the sail from points off it, tilted until they reach it.
void SailSurface_ProjectSegment(benchmark::State& state)
{
    auto surface = BellySail(static_cast<int>(state.range(0)));
    SailSurface::ProjectPointData data;
    int step = 0;
    for (auto _ : state) {
        Point3i q;
        surface->ProjectSegment(OffSail(step++), Point3d(0.1, 0.0, 1.0), 10000, q, data);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(SailSurface_ProjectSegment)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

} // namespace
