// The whole wire list of a two-mast rig as the beam analysis asks for it
// (CRigData::rigCables in analysis mode, with vang, mainsheets and split stays), per
// bend state, beside the display-mode list of the same rig.
#include "BenchRig.h"

#include "rig/CRigData.h"

#include <benchmark/benchmark.h>

namespace {

using benchrig::BuildKetch;

void RigCablesAnalysisTwoMasts(benchmark::State& state)
{
    CRigData rig;
    BuildKetch(rig);
    const auto bend = static_cast<ActiveMast>(state.range(0));
    benchmark::DoNotOptimize(rig.rigCables(bend, true)); // builds the tubes once
    int wires = 0;
    for (auto _ : state) {
        const RigCables cables = rig.rigCables(bend, true);
        wires = cables.numberRigCables();
        benchmark::DoNotOptimize(wires);
    }
    state.counters["wires"] = wires;
}
BENCHMARK(RigCablesAnalysisTwoMasts)->Arg(MAST_MAX_BEND)->Arg(MAST_PRE_BEND)->Arg(MAST_MID_BEND)->Unit(benchmark::kMicrosecond);

void RigCablesDisplayTwoMasts(benchmark::State& state)
{
    CRigData rig;
    BuildKetch(rig);
    benchmark::DoNotOptimize(rig.rigCables(false, nullptr));
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.rigCables(false, nullptr));
}
BENCHMARK(RigCablesDisplayTwoMasts)->Unit(benchmark::kMicrosecond);

} // namespace
