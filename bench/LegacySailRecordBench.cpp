// A legacy mainsail's whole record, as a design file holds it, written and read 10,000
// times beside a raw copy of the same bytes read back in words (the format's overhead
// over moving its bytes).
#include "ArchiveBench.h"
#include "legacy/model/CPanels.h"
#include "legacy/model/CSail.h"
#include "legacy/model/CShape.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A main of the current generation with battens, a reef and a zone, read once so that
// its shape is held as a design file's is.
std::unique_ptr<CMainSail> LegacyBenchMain()
{
    auto sail = std::make_unique<CMainSail>();
    sail->fileKind = CSail::kCurrentFile;
    for (int k = 0; k < 6; ++k)
        sail->base.shape->sections[k].camber = 0.1 + 0.01 * k;
    static_cast<CMainShape&>(*sail->base.shape).bend.AddPoint(new CHtP(0.01, 0.02, 0.5));
    CDetails& details = sail->base.details;
    details.battens.inUse = 4;
    for (int i = 0; i < 4; ++i)
        details.battens.Get(i)->leechPosition = 0.2 * (i + 1);
    details.reefs.inUse = 1;
    sail->base.panels->zoneManager.zoneMaps[0].SetAt(1, new CZone3d);
    return sail;
}

std::vector<BYTE> LegacyBenchStore(CSail& sail)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        sail.SerializeSail(ar, -1);
        ar.Close();
    }
    return mem.Bytes();
}

void LegacyBenchLoad(CSail& sail, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    sail.SerializeSail(ar, -1);
}

void LegacySailRecordWrite(benchmark::State& state)
{
    std::unique_ptr<CMainSail> sail = LegacyBenchMain();
    LegacyBenchLoad(*sail, LegacyBenchStore(*sail));
    const int records = static_cast<int>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < records; ++i) {
            const std::vector<BYTE> stored = LegacyBenchStore(*sail);
            bytes += stored.size();
            benchmark::DoNotOptimize(stored.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(LegacySailRecordWrite)->Arg(10000)->Unit(benchmark::kMillisecond);

void LegacySailRecordRead(benchmark::State& state)
{
    std::unique_ptr<CMainSail> source = LegacyBenchMain();
    const std::vector<BYTE> stored = LegacyBenchStore(*source);
    const int records = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < records; ++i) {
            CMainSail sail;
            sail.fileKind = CSail::kCurrentFile;
            LegacyBenchLoad(sail, stored);
            benchmark::DoNotOptimize(sail.base.details.battens.inUse);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * records * stored.size()));
}
BENCHMARK(LegacySailRecordRead)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same bytes, 10,000 records' worth, copied and read back in words.
void LegacySailRecordRawCopy(benchmark::State& state)
{
    std::unique_ptr<CMainSail> source = LegacyBenchMain();
    const std::vector<BYTE> one = LegacyBenchStore(*source);
    std::vector<BYTE> all;
    for (int i = 0; i < state.range(0); ++i)
        all.insert(all.end(), one.begin(), one.end());
    benchsupport::ReadRawWords(state, all);
}
BENCHMARK(LegacySailRecordRawCopy)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
