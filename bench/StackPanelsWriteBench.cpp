// A clew patch of three stacked plies on the reference main written to a cutting file:
// every write builds each ply's stack panels from 50 cm cloth, trims and writes them.
// Beside it, the same plies written whole, without stack seams.
#include "DroppingPanelWriter.h"
#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct StackedClew {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailPatch* patch = nullptr;

    explicit StackedClew(bool seams)
    {
        int index = 0;
        patch = sail->GetPatch(PatchLocation::Clew, 0, index);
        patch->SetActive(true);
        patch->SetStackAlignmentEnabled(seams);
        patch->SetStackClothWidth(50000.0);
        patch->SetStackSeamWidth(1000.0);
        for (double size : {40.0, 30.0, 20.0})
            patch->GetLayerList().push_back(
                new CPatchLayer(sail.get(), patch, size, size, CPatchLayer::Stack, false, false));
    }
};

void RunStackedClew(benchmark::State& state, bool seams)
{
    StackedClew clew(seams);
    DroppingPanelWriter writer;
    for (auto _ : state)
        benchmark::DoNotOptimize(clew.patch->Write(writer, Point2d(0.0, 0.0), -1));
    state.counters["patterns/write"] =
        state.iterations() > 0 ? static_cast<double>(writer.patterns) / static_cast<double>(state.iterations()) : 0.0;
}

void BM_StackPanelsWrite(benchmark::State& state) { RunStackedClew(state, true); }
BENCHMARK(BM_StackPanelsWrite)->Unit(benchmark::kMillisecond);

void BM_StackPliesWrittenWhole(benchmark::State& state) { RunStackedClew(state, false); }
BENCHMARK(BM_StackPliesWrittenWhole)->Unit(benchmark::kMillisecond);

} // namespace
