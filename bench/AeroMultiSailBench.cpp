// The multi-sail vortex lattice at growing lattice sizes, one and two sails: the ring
// influence assembly, each circulation solve and the whole run with its peak memory.
// Beside them in the same run: a plain loop of the same segment-law evaluations into a
// flat array, and a column-major LAPACKE dgesv of the same matrix, with both solves'
// rates (2/3 n^3 per second). The whole run's peak memory is measured in a child process.
#include "BenchAeroSail.h"
#include "BenchPeakMemory.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/detail/VortexLaw.h"

#include <benchmark/benchmark.h>
#include <lapacke.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern "C" char* openblas_get_config(void);

// The analysis's assembly and solve, called as its run calls them.
struct AeroMultiSailProbe {
    static std::vector<std::vector<Point3d>> ControlPoints(const AeroMultiSail& a)
    {
        std::vector<std::vector<Point3d>> points;
        for (int s = 0; s < a.GetNumSails(); ++s) {
            std::vector<Point3d> p;
            for (const auto& cell : a.GetSail(s)->GetCells())
                p.push_back(cell->centre);
            points.push_back(std::move(p));
        }
        return points;
    }
    static AeroMultiSail::Block Rings(AeroMultiSail& a)
    {
        return a.InfluenceOfAll(AeroMultiSail::Elements::Rings, ControlPoints(a), a.m_rc);
    }
    // The first solve's system as the run forms it (column-major) in `w`, and any
    // right-hand side (the LU's cost is the same).
    static std::vector<double> System(AeroMultiSail& a, AeroMultiSail::Workspace& w, std::vector<double>& b)
    {
        const std::vector<std::vector<Point3d>> points = ControlPoints(a);
        a.FormRings(points, *w.m_buffers);
        a.FormSystem(points, false, *w.m_buffers);
        b.clear();
        for (const AeroCell* cell : a.m_allCells)
            b.push_back(cell->normal.x);
        return w.m_buffers->system;
    }
    static void Load(AeroMultiSail::Workspace& w, const std::vector<double>& system)
    {
        w.m_buffers->system = system;
    }
    static bool Gamma(const AeroMultiSail& a, AeroMultiSail::Workspace& w, std::vector<double>& g)
    {
        return a.gamma(*w.m_buffers, g);
    }
};

namespace {

void BenchAeroSet(AeroMultiSail& a, const benchmark::State& state)
{
    const int perRow = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    for (int s = 0; s < state.range(2); ++s)
        a.AddSail(benchaero::CamberedSail(perRow, rows, -4.0 * s));
    a.Initalise(true);
    for (int s = 0; s < a.GetNumSails(); ++s)
        a.GetSail(s)->iwakesim(a.GetSail(s)->GetCells());
}

double BenchAeroPeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

template <class F>
double BenchAeroSeconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BenchAeroLattices(benchmark::internal::Benchmark* b)
{
    for (int sails : {1, 2})
        for (auto [perRow, rows] : {std::pair{10, 10}, std::pair{20, 30}, std::pair{30, 60}})
            b->Args({perRow, rows, sails});
}

void BM_AeroMultiSailRingAssembly(benchmark::State& state)
{
    const benchpeak::CasePeak peak;
    AeroMultiSail a;
    BenchAeroSet(a, state);
    double ours = 0;
    int runs = 0;
    for (auto _ : state) {
        ours += BenchAeroSeconds([&] { benchmark::DoNotOptimize(AeroMultiSailProbe::Rings(a).v.data()); });
        ++runs;
    }
    // The same evaluations, real and image, straight into one flat array.
    std::vector<const AeroCell*> cells;
    std::vector<const AeroCell*> images;
    for (int s = 0; s < a.GetNumSails(); ++s) {
        for (const auto& c : a.GetSail(s)->GetCells())
            cells.push_back(c.get());
        for (const auto& c : a.GetSail(s)->GetImageCells())
            images.push_back(c.get());
    }
    const double rmin = a.GetCoreMin();
    const double rc = a.GetCoreMax();
    const double plain = BenchAeroSeconds([&] {
        std::vector<Point3d> flat(cells.size() * cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            const Point3d p = cells[i]->centre;
            for (size_t k = 0; k < cells.size(); ++k) {
                Point3d v;
                for (const AeroCell* cell : {cells[k], images[k]}) {
                    Point3d w;
                    for (int e = 0; e < 4; ++e)
                        if (!(e == 1 && cell->trailingEdge))
                            w += vortexlaw::Segment(cell->Corner(e), cell->Corner((e + 1) % 4), cell->unitEdge[e], p, rmin, rc);
                    v += cell == images[k] ? -w : w;
                }
                flat[i * cells.size() + k] = v;
            }
        }
        benchmark::DoNotOptimize(flat.data());
    });
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["plain_ms"] = plain * 1e3;
    state.counters["ours_over_plain"] = ours / runs / plain;
    peak.Report(state);
}
BENCHMARK(BM_AeroMultiSailRingAssembly)->Apply(BenchAeroLattices)->Unit(benchmark::kMillisecond)->Iterations(1);

// The solve sizes: 400 to 3,200 unknowns, one and two sails.
void BenchAeroSolveSizes(benchmark::internal::Benchmark* b)
{
    for (int nodes : {21, 29, 41})
        for (int sails : {1, 2})
            b->Args({nodes, nodes, sails});
}

void BM_AeroMultiSailGamma(benchmark::State& state)
{
    AeroMultiSail a;
    BenchAeroSet(a, state);
    AeroMultiSail::Workspace w;
    std::vector<double> rhs;
    const std::vector<double> system = AeroMultiSailProbe::System(a, w, rhs);
    std::vector<double> g;
    AeroMultiSailProbe::Gamma(a, w, g); // the LAPACK's first call sets up its buffers, untimed
    const int n = static_cast<int>(rhs.size());
    std::vector<lapack_int> pivots(static_cast<size_t>(n));
    // Ours and the same matrix solved by dgesv as it is meant to be called, turn about,
    // each on a fresh copy: the best of each, so that a busy moment of the machine
    // weighs on neither alone.
    double ours = 1e300;
    double bare = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        AeroMultiSailProbe::Load(w, system);
        state.ResumeTiming();
        ours = std::min(ours, BenchAeroSeconds([&] {
                            if (!AeroMultiSailProbe::Gamma(a, w, g))
                                state.SkipWithError("the system was not solved");
                        }));
        state.PauseTiming();
        std::vector<double> factors = system;
        std::vector<double> x = rhs;
        bare = std::min(bare, BenchAeroSeconds([&] {
                            LAPACKE_dgesv(LAPACK_COL_MAJOR, n, 1, factors.data(), n, pivots.data(), x.data(), n);
                        }));
        state.ResumeTiming();
    }
    state.counters["n"] = n;
    state.counters["dgesv_ms"] = bare * 1e3;
    state.counters["ours_over_dgesv"] = ours / bare;
    state.counters["ours_GFLOPs"] = 2.0 / 3.0 * n * static_cast<double>(n) * n / ours * 1e-9;
    state.counters["dgesv_GFLOPs"] = 2.0 / 3.0 * n * static_cast<double>(n) * n / bare * 1e-9;
    static bool shown = false;
    if (!shown) {
        std::printf("LAPACK: %s\n", openblas_get_config());
        shown = true;
    }
}
BENCHMARK(BM_AeroMultiSailGamma)->Apply(BenchAeroSolveSizes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AeroMultiSailDoAnalysis(benchmark::State& state)
{
    const benchpeak::CasePeak peak;
    for (auto _ : state) {
        AeroMultiSail a;
        BenchAeroSet(a, state);
        if (!a.DoAnalysis())
            state.SkipWithError("the run failed");
        benchmark::DoNotOptimize(a.GetForce());
    }
    peak.Report(state);
}
BENCHMARK(BM_AeroMultiSailDoAnalysis)
    ->Args({10, 10, 1})
    ->Args({20, 30, 1})
    ->Args({30, 60, 1})
    ->Args({10, 10, 2})
    ->Args({20, 30, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The whole run's peak resident memory, alone in a child process so that nothing the
// bench did before counts: the child's RSS when it starts and its peak.
void BM_AeroMultiSailPeakMemory(benchmark::State& state)
{
    for (auto _ : state) {
        int channel[2];
        if (::pipe(channel) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            const double start = BenchAeroPeakMegabytes();
            AeroMultiSail a;
            BenchAeroSet(a, state);
            const double ok = a.DoAnalysis() ? 1 : 0;
            const double report[2] = {start, ok};
            const ssize_t written = ::write(channel[1], report, sizeof report);
            ::_exit(written == sizeof report ? 0 : 1);
        }
        ::close(channel[1]);
        double report[2] = {0, 0};
        const ssize_t got = ::read(channel[0], report, sizeof report);
        ::close(channel[0]);
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        if (got != sizeof report || report[1] != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run failed");
            return;
        }
        state.counters["start_MB"] = report[0];
        benchpeak::ReportChild(state, usage.ru_maxrss);
    }
    state.counters["n"] = static_cast<double>((state.range(0) - 1) * (state.range(1) - 1) * state.range(2));
}
BENCHMARK(BM_AeroMultiSailPeakMemory)
    ->Args({21, 21, 2})
    ->Args({41, 41, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
