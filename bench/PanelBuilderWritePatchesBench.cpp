// Every patch of the reference main written into one cutting file: head, tack and clew
// patches of one ply each, developed and written, and the lens foot patch. Beside it,
// the same three patches only written, without the development the file writer asks
// of each first.
#include "DroppingPanelWriter.h"
#include "PatternedMain.h"
#include "patches/CLensFootPatch.h"
#include "patches/CPanelBuilder.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct WrittenPatchMain : patternedmain::PatternedMain {
    std::vector<CSailPatch*> patches;

    WrittenPatchMain()
    {
        for (PatchLocation::Type location : {PatchLocation::Head, PatchLocation::Tack, PatchLocation::Clew}) {
            int index = 0;
            CSailPatch* patch = sail->GetPatch(location, 0, index);
            patch->SetActive(true);
            patch->GetLayerList().push_back(
                new CPatchLayer(sail.get(), patch, 20.0, 20.0, CPatchLayer::Stack, false, false));
            patches.push_back(patch);
        }
        sail->GetLensFootPatch()->SetActive(true);
    }
};

void Count(benchmark::State& state, const DroppingPanelWriter& writer)
{
    state.counters["patterns/write"] =
        state.iterations() > 0 ? static_cast<double>(writer.patterns) / static_cast<double>(state.iterations()) : 0.0;
}

void BM_WritePatches(benchmark::State& state)
{
    WrittenPatchMain main;
    DroppingPanelWriter writer;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CPanelBuilder::WritePatches(writer, main.patches, -1, &main.pattern, main.sail->GetLensFootPatch()));
    Count(state, writer);
}
BENCHMARK(BM_WritePatches)->Unit(benchmark::kMillisecond);

void BM_SailPatchesWrittenOnly(benchmark::State& state)
{
    WrittenPatchMain main;
    DroppingPanelWriter writer;
    for (auto _ : state)
        for (CSailPatch* patch : main.patches)
            benchmark::DoNotOptimize(patch->Write(writer, Point2d(0.0, 0.0), -1));
    Count(state, writer);
}
BENCHMARK(BM_SailPatchesWrittenOnly)->Unit(benchmark::kMillisecond);

} // namespace
