// Rebuilding a reference sail's surface (sections, chains, patches, turned copies and
// predicted sections), by number of design sections; a bare build beside it shows
// what the rebuild adds. Then the regular 41 x 61 grid of the built surface, beside
// the surface's own drawing grid as the plain sampling of the same patches.
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/curves/SailSurface.h"
#include "molds/MeshReefingOptions.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using referencedesigns::SailKind;

// The reference sail with extra sections midway between its own until it has n.
std::unique_ptr<CBasicSail> SailWithSections(const referencedesigns::ReferenceBoat& boat, SailKind kind, int n)
{
    // The loop adds sections one at a time, so a sail that already has n or more is returned with
    // its own count.
    auto sail = boat.Sail(kind);
    // The step runs after the insertion and wraps i within 1 to count - 1: with 7 sections, i = 6
    // gives 6 % 6 + 1 = 1. A refused insertion ends the loop, which can leave fewer than n.
    for (int i = 1; sail->GetNumSections() < n; i = i % (sail->GetNumSections() - 1) + 1)
        if (!sail->InsertSectionAt(i))
            break;
    // Asked for before any timing starts, so the cost of this first request stays out of the
    // figures.
    sail->GetSurface(0.0);
    return sail;
}

template <SailKind kind, bool rebuild>
void SailSurfaceBuild(benchmark::State& state)
{
    const auto boat = referencedesigns::MakeBoat();
    auto sail = SailWithSections(boat, kind, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Set again on every pass, so no pass starts from the clean state an earlier one may have
        // left.
        sail->SetGeomDirty(true);
        if (rebuild)
            sail->rebuild_surface();
        else
            sail->build_surface();
        benchmark::DoNotOptimize(sail->GetSurfaceSections().data());
    }
    // The count the sail really has, which can differ from the requested argument.
    state.counters["sections"] = sail->GetNumSections();
}

// Plain functions, because BENCHMARK registers and reports each case under the name it is given.
void MainRebuildSurface(benchmark::State& state) { SailSurfaceBuild<SailKind::Main, true>(state); }
void MainBuildSurface(benchmark::State& state) { SailSurfaceBuild<SailKind::Main, false>(state); }
void AsymRebuildSurface(benchmark::State& state) { SailSurfaceBuild<SailKind::Asym, true>(state); }
void AsymBuildSurface(benchmark::State& state) { SailSurfaceBuild<SailKind::Asym, false>(state); }

template <SailKind kind>
void SailGrid41x61(benchmark::State& state)
{
    const auto boat = referencedesigns::MakeBoat();
    auto sail = boat.Sail(kind);
    sail->GetSurface(0.0);
    MeshReefingOptions notReefed;
    for (auto _ : state) {
        // The caller owns the returned array; releasing it at the end of each pass is part of the
        // measured time.
        std::unique_ptr<Point3i[]> grid(sail->GetMesh(41, 61, false, false, notReefed, 0, 0));
        benchmark::DoNotOptimize(grid.get());
    }
}

template <SailKind kind>
void SurfaceDrawingGrid(benchmark::State& state)
{
    const auto boat = referencedesigns::MakeBoat();
    auto sail = boat.Sail(kind);
    SailSurface& surface = sail->GetSurface(0.0);
    for (auto _ : state) {
        // Reset on every pass, since the call hands over new arrays that the two owners below then
        // free.
        Point3i* points = nullptr;
        Point3d* normals = nullptr;
        int cols = 0;
        int rows = 0;
        surface.GetSurfaceMesh(points, normals, cols, rows);
        std::unique_ptr<Point3i[]> ownedPoints(points);
        std::unique_ptr<Point3d[]> ownedNormals(normals);
        benchmark::DoNotOptimize(ownedPoints.get());
        // Set inside the loop, where cols and rows live; the last pass's value is reported, to be
        // held against the 41 * 61 = 2501 points of the regular grid.
        state.counters["points"] = cols * rows;
    }
}

void MainGetMesh41x61(benchmark::State& state) { SailGrid41x61<SailKind::Main>(state); }
void AsymGetMesh41x61(benchmark::State& state) { SailGrid41x61<SailKind::Asym>(state); }
void MainSurfaceDrawingGrid(benchmark::State& state) { SurfaceDrawingGrid<SailKind::Main>(state); }
void AsymSurfaceDrawingGrid(benchmark::State& state) { SurfaceDrawingGrid<SailKind::Asym>(state); }

} // namespace

BENCHMARK(MainGetMesh41x61)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainSurfaceDrawingGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(AsymGetMesh41x61)->Unit(benchmark::kMicrosecond);
BENCHMARK(AsymSurfaceDrawingGrid)->Unit(benchmark::kMicrosecond);
// Each Arg reaches the benchmark as state.range(0), the number of sections to aim for.
BENCHMARK(MainRebuildSurface)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainBuildSurface)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(AsymRebuildSurface)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(AsymBuildSurface)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
