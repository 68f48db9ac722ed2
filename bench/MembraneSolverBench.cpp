// Our membrane solver on a sail-shaped mesh of about 1k, 5k and 20k triangles, its
// luff held, its clew pulled aft and down in its own plane (held flat), beside CalculiX
// on the same mesh and loads, both on one thread. ccx sizes its own increments from a
// first quarter of the load, with more iterations and cutbacks than its defaults allow
// (in fixed quarters it converges or diverges on the last digits of the deck), and
// starts from our solver's start tension, released over the step: from an unstressed
// start its first iteration at 20k triangles moves the mesh by kilometres.
// (Out-of-plane cases from a flat start make CalculiX diverge: it gives a slack
// membrane no stiffness across its plane.) Counters: assembly and factorisation
// seconds per Newton iteration, iterations per load step, and the peak resident memory
// and CPU time of each case (ours: its growth in this process; ccx: its run's). The
// CalculiX case also solves the mesh with ours and fails when the two answers differ
// anywhere by more than kAgreement of the largest movement.
#include "BenchPeakMemory.h"
#include "FreshMembraneSolve.h"
#include "analysis/struct/solver/MembraneSolver.h"
#include "analysis/struct/solver/Tensolve.h"

#include "support/CalculixModel.h"
#include "support/MembraneCase.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

// The factorisation's dense blocks go through BLAS: timed on one thread, as ccx is.
extern "C" void openblas_set_num_threads(int threads);

namespace {

constexpr int kIncrements = 4;
// The largest difference of the two solvers' nodal displacements the CalculiX case
// allows, over the largest movement.
constexpr double kAgreement = 1e-4;

// rows^2 triangles.
membranetest::MembraneCase BenchSail(int rows)
{
    membranetest::MembraneCase c = membranetest::SailCase(3.0, 7.0, rows);
    int clew = 0;
    for (int i = 0; i < c.N(); ++i) {
        const Point3d& p = c.nodes[static_cast<size_t>(i)];
        c.holds[static_cast<size_t>(i)][1] = 1;
        if (p.x == 0.0)
            c.holds[static_cast<size_t>(i)] = {1, 1, 1};
        if (p.x > c.nodes[static_cast<size_t>(clew)].x)
            clew = i;
    }
    c.loads[static_cast<size_t>(clew)] = Point3d(2000.0, 0.0, -800.0);
    c.loadSteps = kIncrements;
    c.minimumError = 1e-6;
    return c;
}

// User and system time of the finished child processes.
double ChildSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Our solve of the model on a fresh copy each pass.
void TimeOurMembraneSolve(benchmark::State& state, const membranetest::MembraneCase& model)
{
    openblas_set_num_threads(1);
    // What the solver sets up once in a process (BLAS's buffers among it) is set up
    // before the peak is measured, so that the first case run is measured as the rest.
    static const bool settled = [] {
        membranetest::MembraneCase small = BenchSail(4);
        return small.Solve() == kTensolveSuccess;
    }();
    benchmark::DoNotOptimize(settled);
    const benchpeak::CasePeak peak;
    const membrane::RunFigures figures = SolveFreshEachPass(state, model);
    state.counters["elements"] = model.E();
    state.counters["assembly_s_per_it"] = figures.assemblySeconds / std::max(1, figures.iterations);
    state.counters["factor_s_per_it"] = figures.factorSeconds / std::max(1, figures.iterations);
    state.counters["it_per_step"] = static_cast<double>(figures.iterations) / std::max(1, figures.loadSteps);
    peak.Report(state);
}

void BM_MembraneSolveSail(benchmark::State& state)
{
    TimeOurMembraneSolve(state, BenchSail(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MembraneSolveSail)->Arg(32)->Arg(71)->Arg(141)->Unit(benchmark::kMillisecond)->Iterations(1);

// A square membrane 2 m across of rows x rows cells (2 rows^2 triangles) in the x-z
// plane, its edges held and pulled out 1 mm (its pre-tension), then a 50 Pa pressure
// across it, in one load step: how the solve grows with the mesh, the factorisation's
// share of it above all.
membranetest::MembraneCase BenchSquare(int rows)
{
    constexpr double kSide = 2.0;
    constexpr double kStretch = 1e-3;
    constexpr double kPressure = 50.0;
    membranetest::MembraneCase c = membranetest::GridCase(rows, rows, kSide, kSide);
    const double share = kPressure * kSide * kSide / (rows * rows);
    for (int i = 0; i < c.N(); ++i) {
        const Point3d& p = c.nodes[static_cast<size_t>(i)];
        const bool edge = p.x == 0.0 || p.x == kSide || p.z == 0.0 || p.z == kSide;
        if (edge) {
            c.holds[static_cast<size_t>(i)] = {1, 1, 1};
            c.prescribed[static_cast<size_t>(i)] = Point3d(p.x - 0.5 * kSide, 0.0, p.z - 0.5 * kSide) * kStretch;
        } else {
            c.loads[static_cast<size_t>(i)] = Point3d(0.0, share, 0.0);
        }
    }
    c.loadSteps = 1;
    c.minimumError = 1e-6;
    return c;
}

void BM_MembraneSolveSquare(benchmark::State& state)
{
    TimeOurMembraneSolve(state, BenchSquare(static_cast<int>(state.range(0))));
}
// About 8k, 20k and 80k triangles.
BENCHMARK(BM_MembraneSolveSquare)->Arg(63)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CalculixSolveSail(benchmark::State& state)
{
    if (!membranetest::CalculixAvailable()) {
        state.SkipWithError("ccx is not installed");
        return;
    }
    const membranetest::MembraneCase model = BenchSail(static_cast<int>(state.range(0)));
    const double cpuBefore = ChildSeconds();
    membranetest::CalculixResult r;
    for (auto _ : state) {
        testsupport::ScratchFolder folder;
        r = membranetest::RunCalculix(model, {kIncrements, true, kStartPreTension}, folder.Path());
        if (!r.ran) {
            state.SkipWithError("ccx failed");
            return;
        }
    }
    state.counters["elements"] = model.E();
    benchpeak::ReportChild(state, r.peakKilobytes);
    // The CPU time column is this process's, which waits for ccx: ccx's own is here.
    state.counters["ccx_cpu_s"] = (ChildSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    // Ours on the same mesh and loads, untimed: the answers compared node by node.
    openblas_set_num_threads(1);
    membranetest::MembraneCase ours = model;
    if (ours.Solve() != kTensolveSuccess) {
        state.SkipWithError("our solve failed");
        return;
    }
    double largestMovement = 0.0;
    double largestDifference = 0.0;
    for (int i = 0; i < model.N(); ++i) {
        const Point3d theirs = r.displacement[static_cast<size_t>(i)];
        largestMovement = std::max(largestMovement, theirs.norm());
        largestDifference = std::max(largestDifference, (ours.Displacement(i) - theirs).norm());
    }
    const double difference = largestMovement > 0.0 ? largestDifference / largestMovement : largestDifference;
    state.counters["difference"] = difference;
    if (!(difference <= kAgreement))
        state.SkipWithError("ours and ccx differ by more than 1e-4 of the largest movement");
}
BENCHMARK(BM_CalculixSolveSail)->Arg(32)->Arg(71)->Arg(141)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
