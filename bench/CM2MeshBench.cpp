// The analysis mesh of a sail-sized grid of 100,352 triangles: storing and loading it
// through a memory archive (a raw write, and a raw copy and read, of the same bytes are
// the references),
// and the edge walk with the Voronoi areas that loading and the structural mesh run.
#include "ArchiveBench.h"
#include "GridMesh.h"
#include "molds/CM2Mesh.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using benchsupport::GridMesh;

GridMesh& Grid()
{
    static GridMesh grid(224, 224);
    return grid;
}

// The store as a document writes it: the archive into a fresh memory file, up to Close.
void AnalysisMeshStore(benchmark::State& state)
{
    benchsupport::StoreIntoMemoryFile(state, Grid());
}

// The form earlier rounds timed, kept so their figures compare: the store and then a
// copy of its bytes out of the memory file into a vector.
void AnalysisMeshStoreAndCopyOut(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<BYTE> stored = benchsupport::StoreToBytes(Grid());
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// A mesh loaded and dropped without being asked for its elements, as a document load
// that never analyses does; with `askForElems`, the whole cost of a mesh then analysed.
void LoadAnalysisMesh(benchmark::State& state, bool askForElems)
{
    const std::vector<BYTE> stored = benchsupport::StoreToBytes(Grid());
    for (auto _ : state) {
        CM2Mesh mesh;
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        mesh.Serialize(ar);
        benchmark::DoNotOptimize(mesh.GetNumElems());
        if (askForElems)
            benchmark::DoNotOptimize(std::as_const(mesh).GetElems());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

void AnalysisMeshLoad(benchmark::State& state) { LoadAnalysisMesh(state, false); }
void AnalysisMeshLoadAndElements(benchmark::State& state) { LoadAnalysisMesh(state, true); }

// The reference for the archive's own cost.
void AnalysisMeshRawBytes(benchmark::State& state)
{
    benchsupport::ReadRawWords(state, benchsupport::StoreToBytes(Grid()));
}

// The store's reference: the same bytes written in 4-byte words into a growing block.
void AnalysisMeshRawWrite(benchmark::State& state)
{
    benchsupport::WriteRawWords(state, benchsupport::StoreToBytes(Grid()));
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
BENCHMARK(AnalysisMeshStoreAndCopyOut)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshLoadAndElements)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshRawBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshRawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalysisMeshEdgeWalkAndAreas)->Unit(benchmark::kMillisecond);
