// Bringing the reference main to finished lengths it does not yet measure, by how far
// off its finished luff is (model units); each run starts again from the design. The
// girth run also asks for a half girth that much longer, which the roach must meet.
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Built plain (auto converge off, so that reading the surface does not converge it),
// its finished lengths the given offset off.
std::unique_ptr<CBasicSail> OffMain(const referencedesigns::ReferenceBoat& boat, int offset)
{
    auto sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->SetClewPosByLeech(false);
    sail->SetAutoConverge(false);
    sail->SetGirthLoc(CBasicSail::GirthHalf);
    // The girth step scales a roach: give the sections one.
    for (CSailSection* section : sail->GetSections())
        section->SetParam(CSailSection::Roach, 20000, false);
    sail->SetGeomDirty(true);
    const int luff = sail->GetSurfaceLuff();
    const int foot = sail->GetSurfaceFoot();
    const int head = sail->GetSurfaceHead();
    sail->SetUsingFinishedLengths(true);
    sail->SetLuffLength(luff - offset, true);
    sail->SetFootLength(foot + offset / 2, true, false);
    sail->SetHeadBoardWidth(head, true);
    sail->GetSurface(0.0);
    return sail;
}

void ConvergeFinished(benchmark::State& state)
{
    const auto boat = referencedesigns::MakeBoat();
    const int offset = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto sail = OffMain(boat, offset);
        state.ResumeTiming();
        benchmark::DoNotOptimize(sail->ConvergeFinished());
    }
}

void ConvergeFinishedWithGirth(benchmark::State& state)
{
    const auto boat = referencedesigns::MakeBoat();
    const int offset = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto sail = OffMain(boat, offset);
        sail->SetMeasuredGirth(sail->GetGirthNoRebuild() + offset);
        state.ResumeTiming();
        sail->BuildWithGirthSize();
        benchmark::DoNotOptimize(sail->GetGirthNoRebuild());
    }
}

} // namespace

BENCHMARK(ConvergeFinished)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvergeFinishedWithGirth)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
