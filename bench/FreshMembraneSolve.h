// Our membrane solver timed on a fresh copy of a model each pass of a benchmark, as a
// solve consumes its model.
#pragma once

#include "analysis/struct/solver/MembraneSolver.h"
#include "analysis/struct/solver/Tensolve.h"
#include "support/MembraneCase.h"

#include <benchmark/benchmark.h>

// The solver's figures of the last pass; `solved` (when given) receives its solved copy.
inline membrane::RunFigures SolveFreshEachPass(benchmark::State& state, const membranetest::MembraneCase& model,
                                               membranetest::MembraneCase* solved = nullptr)
{
    membrane::RunFigures figures;
    for (auto _ : state) {
        membranetest::MembraneCase c = model;
        if (c.Solve() != kTensolveSuccess)
            state.SkipWithError("the solve failed");
        figures = membrane::LastRunFigures();
        if (solved != nullptr)
            *solved = c;
    }
    return figures;
}
