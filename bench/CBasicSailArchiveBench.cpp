// Storing and loading a sail's record through a memory archive, by number of battens;
// copying the same number of bytes is the reference for the archive's own cost.
#include "platform/Archive.h"
#include "platform/File.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CBasicSail> SailWithBattens(int battens)
{
    auto sail = std::make_unique<CBasicSail>();
    for (int i = 0; i < battens; ++i) {
        auto* batten = new CSailBatten(*sail);
        // Spread evenly and kept off both ends by the + 1: 20 battens run from 100 / 21, about
        // 4.76, to about 95.24. With no battens the loop never runs and the list stays as the sail
        // made it.
        batten->SetLeechPosition(100.0 * (i + 1) / (battens + 1));
        batten->SetLength(50000 + 1000 * i);
        sail->GetBattenList().push_back(batten);
    }
    return sail;
}

std::vector<BYTE> StoreSail(CBasicSail& sail)
{
    CMemFile mem;
    {
        // The inner scope ends the archive before the bytes are taken, while the file it points to
        // is still alive; Close comes first so that the whole record has reached the file.
        CArchive ar(&mem, CArchive::store);
        sail.Serialize(ar);
        ar.Close();
    }
    return mem.Bytes();
}

void BasicSailStore(benchmark::State& state)
{
    auto sail = SailWithBattens(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<BYTE> stored = StoreSail(*sail);
        // Every round stores the same unchanged sail, so the last size stands for all of them in
        // the byte rate.
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BasicSailLoad(benchmark::State& state)
{
    auto source = SailWithBattens(static_cast<int>(state.range(0)));
    const std::vector<BYTE> stored = StoreSail(*source);
    for (auto _ : state) {
        // A fresh sail each round, so no load meets battens left by the one before;
        // BasicSailConstruct shows how much of this time is the sail itself.
        CBasicSail sail;
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        sail.Serialize(ar);
        benchmark::DoNotOptimize(sail.GetNumBattens());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

// A default sail made and freed without its record, which every load also pays for.
void BasicSailConstruct(benchmark::State& state)
{
    for (auto _ : state) {
        CBasicSail sail;
        benchmark::DoNotOptimize(sail.GetNumSections());
    }
}

void BasicSailRecordCopy(benchmark::State& state)
{
    auto source = SailWithBattens(static_cast<int>(state.range(0)));
    const std::vector<BYTE> stored = StoreSail(*source);
    // Allocated once outside the loop, so the timed part is the memcpy alone.
    std::vector<BYTE> copy(stored.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), stored.data(), stored.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the repeated
        // copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

} // namespace

// The row with 0 battens gives the fixed cost of the record; what the 20 and 100 rows add to it is
// the cost of the battens.
BENCHMARK(BasicSailStore)->Arg(0)->Arg(20)->Arg(100);
BENCHMARK(BasicSailLoad)->Arg(0)->Arg(20)->Arg(100);
BENCHMARK(BasicSailConstruct);
BENCHMARK(BasicSailRecordCopy)->Arg(20);
