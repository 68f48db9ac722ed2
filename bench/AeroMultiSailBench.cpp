// The multi-sail vortex lattice at growing lattice sizes, one and two sails: the ring
// influence assembly, each circulation solve and the whole run with its peak memory.
// Beside them in the same run: a plain loop of the same segment-law evaluations into a
// flat array, and bare LAPACKE on the same matrix, with the LU's rate (2/3 n^3 per second).
#include "BenchAeroSail.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/detail/VortexLaw.h"

#include <benchmark/benchmark.h>
#include <lapacke.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

extern "C" char* openblas_get_config(void);

// The analysis's assembly and solve, called as its run calls them.
struct AeroMultiSailProbe {
    static AeroMultiSail::Block Rings(AeroMultiSail& a)
    {
        std::vector<std::vector<Point3d>> points;
        for (int s = 0; s < a.GetNumSails(); ++s) {
            std::vector<Point3d> p;
            for (const auto& cell : a.GetSail(s)->GetCells())
                p.push_back(cell->centre);
            points.push_back(std::move(p));
        }
        return a.InfluenceOfAll(AeroMultiSail::Elements::Rings, points, a.m_rc);
    }
    static bool Gamma(const AeroMultiSail& a, const AeroMultiSail::Block& system, std::vector<double>& g)
    {
        return a.gamma(system, g);
    }
    // The system matrix and right-hand side gamma builds, for the bare solve.
    static void System(const AeroMultiSail& a, const AeroMultiSail::Block& influence, std::vector<double>& m,
                       std::vector<double>& b)
    {
        const int n = a.m_totalCells;
        m.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
        b.assign(static_cast<size_t>(n), 0.0);
        for (int i = 0; i < n; ++i) {
            const Point3d& normal = a.m_allCells[static_cast<size_t>(i)]->normal;
            for (int j = 0; j < n; ++j)
                m[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)] = normal.dot(influence.at(i, j));
            b[static_cast<size_t>(i)] = normal.x; // any right-hand side: the LU's cost is the same
        }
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
    state.counters["peak_MB"] = BenchAeroPeakMegabytes();
}
BENCHMARK(BM_AeroMultiSailRingAssembly)->Apply(BenchAeroLattices)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AeroMultiSailGamma(benchmark::State& state)
{
    AeroMultiSail a;
    BenchAeroSet(a, state);
    const auto rings = AeroMultiSailProbe::Rings(a);
    std::vector<double> g;
    AeroMultiSailProbe::Gamma(a, rings, g); // the LAPACK's first call sets up its buffers, untimed
    double ours = 0;
    int runs = 0;
    for (auto _ : state) {
        ours += BenchAeroSeconds([&] {
            if (!AeroMultiSailProbe::Gamma(a, rings, g))
                state.SkipWithError("the system was not solved");
        });
        ++runs;
    }
    std::vector<double> m;
    std::vector<double> rhs;
    AeroMultiSailProbe::System(a, rings, m, rhs);
    const int n = static_cast<int>(rhs.size());
    std::vector<lapack_int> pivots(static_cast<size_t>(n));
    // As many bare solves as ours, each on a fresh copy of the matrix.
    double lu = 0;
    double bare = 0;
    for (int i = 0; i < runs; ++i) {
        std::vector<double> factors = m;
        std::vector<double> x = rhs;
        bare += BenchAeroSeconds([&] {
            lu += BenchAeroSeconds([&] { LAPACKE_dgetrf(LAPACK_ROW_MAJOR, n, n, factors.data(), n, pivots.data()); });
            LAPACKE_dgetrs(LAPACK_ROW_MAJOR, 'N', n, 1, factors.data(), n, pivots.data(), x.data(), 1);
        });
    }
    bare /= runs;
    lu /= runs;
    state.counters["n"] = n;
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["ours_over_bare"] = ours / runs / bare;
    state.counters["lu_GFLOPs"] = 2.0 / 3.0 * n * static_cast<double>(n) * n / lu * 1e-9;
    static bool shown = false;
    if (!shown) {
        std::printf("LAPACK: %s\n", openblas_get_config());
        shown = true;
    }
}
BENCHMARK(BM_AeroMultiSailGamma)->Apply(BenchAeroLattices)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AeroMultiSailDoAnalysis(benchmark::State& state)
{
    for (auto _ : state) {
        AeroMultiSail a;
        BenchAeroSet(a, state);
        if (!a.DoAnalysis())
            state.SkipWithError("the run failed");
        benchmark::DoNotOptimize(a.GetForce());
    }
    state.counters["peak_MB"] = BenchAeroPeakMegabytes();
}
BENCHMARK(BM_AeroMultiSailDoAnalysis)
    ->Args({10, 10, 1})
    ->Args({20, 30, 1})
    ->Args({30, 60, 1})
    ->Args({10, 10, 2})
    ->Args({20, 30, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
