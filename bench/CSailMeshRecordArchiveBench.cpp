// Storing and loading a sail mesh record of a 100 x 100 lattice with a 20,000-element
// structural mesh and ten result sets; a raw copy and read of the same bytes is the
// reference for the archive's own cost.
#include "ArchiveBench.h"
#include "GridMesh.h"
#include "document/CSailMeshRecord.h"
#include "document/StructuralResults.h"
#include "exchange/AeroResults.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLatticeSide = 100;

CSailMeshRecord& ResultRecord()
{
    static CSailMeshRecord* record = [] {
        std::vector<Point3d> lattice;
        for (int j = 0; j < kLatticeSide; ++j)
            for (int i = 0; i < kLatticeSide; ++i)
                lattice.emplace_back(0.1 * i, 0.01 * ((i * j) % 5), 0.2 * j);
        auto* r = new CSailMeshRecord("Main", lattice.data(), kLatticeSide, kLatticeSide, CBasicSail::Main);
        const benchsupport::GridMesh mesh(100, 100);
        r->SetStructData(mesh);
        const int nodes = mesh.GetNumNodes();
        const int elems = mesh.GetNumElems();
        std::vector<float> stress(static_cast<size_t>(elems), 1.5f);
        std::vector<double> values(lattice.size(), -0.5);
        for (int s = 0; s < 5; ++s) {
            r->AddResults(new StructuralResults(nodes, elems, mesh.GetNodes3d(), stress.data(), stress.data(),
                                                stress.data()));
            r->AddAeroResults(new AeroResults(lattice.data(), values.data(), kLatticeSide, kLatticeSide));
        }
        return r;
    }();
    return *record;
}

void SailMeshRecordStore(benchmark::State& state)
{
    // The record is built before the timing: building it is not storing it.
    CSailMeshRecord& record = ResultRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<BYTE> stored = benchsupport::StoreToBytes(record);
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void SailMeshRecordLoad(benchmark::State& state)
{
    const std::vector<BYTE> stored = benchsupport::StoreToBytes(ResultRecord());
    for (auto _ : state) {
        CSailMeshRecord record;
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        record.Serialize(ar);
        benchmark::DoNotOptimize(record.GetStructResultCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

// The reference for the archive's own cost.
void SailMeshRecordRawBytes(benchmark::State& state)
{
    benchsupport::ReadRawWords(state, benchsupport::StoreToBytes(ResultRecord()));
}

} // namespace

BENCHMARK(SailMeshRecordStore)->Unit(benchmark::kMillisecond);
BENCHMARK(SailMeshRecordLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(SailMeshRecordRawBytes)->Unit(benchmark::kMillisecond);
