// The rig beam solver on a mast with two spreader pairs, its shrouds and stays, at
// growing element counts; CalculiX solves the same frame and loads in the same run
// (its beams expanded into bricks), and its time per increment is set beside ours.
#include "BenchPeakMemory.h"
#include "analysis/rigbeam/CalculixDeck.h"
#include "analysis/rigbeam/MastBeamModel.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// About `elements` elements: the mast takes most, each of the four spreaders a
// twentieth of the mast's count, and the wires one element each.
MastBeamModel BenchStayedMast(int elements)
{
    const int wires = 12;
    const int spreaderSegments = std::max(2, (elements - wires) / 24);
    const int mastSegments = std::max(4, elements - wires - 4 * spreaderSegments);
    const int lower = mastSegments * 35 / 100;
    const int upper = mastSegments * 70 / 100;
    MastBeamModel m;
    const MastBeamModel::Section mast = calculix::SquareSection(0.12);
    const MastBeamModel::Section strut = calculix::SquareSection(0.05);
    const int foot = m.AddNode(0.0, 0.0, 0.0);
    m.HoldAll(foot);
    const int lowerHounds = m.AddChain(foot, {0.0, 0.0, 3.5}, lower, mast);
    const int upperHounds = m.AddChain(lowerHounds, {0.0, 0.0, 7.0}, upper - lower, mast);
    const int head = m.AddChain(upperHounds, {0.0, 0.0, 10.0}, mastSegments - upper, mast);
    const double wireArea = 4e-5;
    for (double y : {1.0, -1.0}) {
        const int tip1 = m.AddChain(lowerHounds, {0.0, 0.9 * y, 3.5}, spreaderSegments, strut);
        const int tip2 = m.AddChain(upperHounds, {0.0, 0.6 * y, 7.0}, spreaderSegments, strut);
        const int chainplate = m.AddNode(0.0, 0.7 * y, 0.0);
        m.HoldAll(chainplate);
        m.AddCable(head, tip2, 2e11, wireArea, 6000.0);
        m.AddCable(tip2, tip1, 2e11, wireArea, 6000.0);
        m.AddCable(tip1, chainplate, 2e11, wireArea, 6000.0);
        m.AddCable(upperHounds, tip1, 2e11, wireArea, 3000.0);
        m.AddCable(lowerHounds, chainplate, 2e11, wireArea, 3000.0);
    }
    const int bow = m.AddNode(3.0, 0.0, 0.0);
    const int transom = m.AddNode(-2.5, 0.0, 0.0);
    m.HoldAll(bow);
    m.HoldAll(transom);
    m.AddCable(head, bow, 2e11, wireArea, 5000.0);
    m.AddCable(head, transom, 2e11, wireArea, 5000.0);
    m.loads[6 * head + 1] = 500.0f;
    m.loads[6 * upperHounds + 1] = 400.0f;
    m.loads[6 * lowerHounds + 0] = 200.0f;
    m.steps = 5;
    return m;
}

void BM_MastBeamSolverStatic(benchmark::State& state)
{
    const MastBeamModel model = BenchStayedMast(static_cast<int>(state.range(0)));
    const benchpeak::CasePeak peak;
    MastBeamRunFigures figures;
    double seconds = 0.0;
    int runs = 0;
    for (auto _ : state) {
        MastBeamModel m = model;
        const auto start = std::chrono::steady_clock::now();
        const int32_t status = m.Solve();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        figures = MastBeamLastRunFigures();
        if (status != kMastBeamSuccess)
            state.SkipWithError("the solver failed");
        benchmark::DoNotOptimize(m.state.data());
    }
    const double perStep = seconds / runs / model.steps;
    state.counters["elements"] = model.elements;
    state.counters["equations"] = figures.equations;
    state.counters["iterations"] = figures.iterations;
    state.counters["step_ms"] = perStep * 1e3;
    state.counters["tangent_nnz"] = static_cast<double>(figures.tangentNonZeros);
    state.counters["factor_nnz"] = static_cast<double>(figures.factorNonZeros);
    state.counters["fill"] = static_cast<double>(figures.factorNonZeros) / std::max<int64_t>(1, figures.tangentNonZeros);
    peak.Report(state);
    // CalculiX on the same model, once, beside ours: NLGEOM in as many increments.
    const calculix::Result ccx = calculix::Run(calculix::WriteDeck(model, true, model.steps), model.nodes);
    if (ccx.ran) {
        const double ccxPerIncrement = ccx.solverSeconds / model.steps;
        state.counters["ccx_increment_ms"] = ccxPerIncrement * 1e3;
        state.counters["ours_over_ccx"] = perStep / ccxPerIncrement;
    }
}
BENCHMARK(BM_MastBeamSolverStatic)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
