// Bringing the reference main to finished lengths it does not yet measure, by how far
// off its finished luff is (model units); each run starts again from the design.
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

namespace {

void ConvergeFinished(benchmark::State& state)
{
    const auto boat = referencedesigns::MakeBoat();
    const int offset = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto sail = boat.Sail(referencedesigns::SailKind::Main);
        sail->SetClewPosByLeech(false);
        const int luff = sail->GetSurfaceLuff();
        const int foot = sail->GetSurfaceFoot();
        const int head = sail->GetSurfaceHead();
        sail->SetUsingFinishedLengths(true);
        sail->SetLuffLength(luff - offset, true);
        sail->SetFootLength(foot + offset / 2, true, false);
        sail->SetHeadBoardWidth(head, true);
        sail->GetSurface(0.0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(sail->ConvergeFinished());
    }
}

} // namespace

BENCHMARK(ConvergeFinished)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
