// The analysis mesh of a sail-sized grid of 100,352 triangles: storing and loading it
// through a memory archive (a raw copy and read of the same bytes is the reference),
// and the edge walk with the Voronoi areas that loading and the structural mesh run.
#include "GridMesh.h"
#include "molds/CM2Mesh.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using benchsupport::GridMesh;

GridMesh& Grid()
{
    static GridMesh grid(224, 224);
    return grid;
}

std::vector<BYTE> StoreMesh(CM2Mesh& mesh)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        mesh.Serialize(ar);
        ar.Close();
    }
    return mem.Bytes();
}

void AnalysisMeshStore(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<BYTE> stored = StoreMesh(Grid());
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void AnalysisMeshLoad(benchmark::State& state)
{
    const std::vector<BYTE> stored = StoreMesh(Grid());
    for (auto _ : state) {
        CM2Mesh mesh;
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        mesh.Serialize(ar);
        benchmark::DoNotOptimize(mesh.GetNumElems());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

// The reference: the same bytes written and read back in 4-byte words, with no parsing.
void AnalysisMeshRawBytes(benchmark::State& state)
{
    const std::vector<BYTE> stored = StoreMesh(Grid());
    for (auto _ : state) {
        std::vector<BYTE> copy(stored.size());
        std::memcpy(copy.data(), stored.data(), stored.size());
        unsigned sum = 0;
        for (size_t i = 0; i + 4 <= copy.size(); i += 4) {
            unsigned w = 0;
            std::memcpy(&w, copy.data() + i, 4);
            sum += w;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

void AnalysisMeshEdgeWalkAndAreas(benchmark::State& state)
{
    GridMesh& grid = Grid();
    for (auto _ : state) {
        grid.WalkEdges();
        std::unique_ptr<Point3d[]> areas(grid.Areas());
        benchmark::DoNotOptimize(areas.get());
    }
}

} // namespace

BENCHMARK(AnalysisMeshStore)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshRawBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshEdgeWalkAndAreas)->Unit(benchmark::kMillisecond);
