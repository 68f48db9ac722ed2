// Our membrane solver on the reference main hoisted and sheeted before the wind fills it
// (the start of an aero-elastic loop): most of its cloth slack or wrinkled, carrying a
// fraction of a newton per metre, where a pressured sail's Newton iterations take two or
// three an increment. Run beside BM_MembraneSolverReferenceMainGrid (the pressured
// reference main's grid) with --benchmark_filter='MembraneSolver(ReferenceMainGrid|HoistedMain)'.
#include "analysis/struct/StructSharedData.h"
#include "analysis/struct/solver/MembraneSolver.h"
#include "analysis/struct/solver/Tensolve.h"

#include "analysis/struct/StructFemFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Argument: 0 with its battens, the clew pinned and pulled down; 1 without battens, the
// clew on its sheet.
void BM_MembraneSolverHoistedMain(benchmark::State& state)
{
    const bool onSheet = state.range(0) != 0;
    membrane::RunFigures figures;
    double largest = 0.0;
    int wrinkled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<structtest::FemAnalysis> a = structtest::HoistedMain(!onSheet, onSheet);
        StructSharedData shared;
        state.ResumeTiming();
        a->RunStructuralAnalysis(&shared, 0);
        if (shared.status.load() != kTensolveSuccess) {
            state.SkipWithError("the solve failed");
            return;
        }
        figures = membrane::LastRunFigures();
        largest = a->GetMaxDisplacement();
        wrinkled = 0;
        for (int e = 0; e < a->GetStartingMesh()->GetNumElems(); ++e)
            wrinkled += a->m_wrinklingAmount[e] > 0.0f;
    }
    state.counters["iterations"] = figures.iterations;
    state.counters["load_steps"] = figures.loadSteps;
    state.counters["per_step"] = figures.loadSteps > 0 ? static_cast<double>(figures.iterations) / figures.loadSteps : 0.0;
    state.counters["dofs"] = figures.equations;
    state.counters["largest_m"] = largest;
    state.counters["wrinkled"] = wrinkled;
}
BENCHMARK(BM_MembraneSolverHoistedMain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
