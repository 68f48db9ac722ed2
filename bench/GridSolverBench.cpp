// The grid membrane solver: the band factorisation and solve its Newton steps make of
// the assembled tangent of 13 x 25 and 25 x 41 grids (3N = 975 and 3075) beside bare
// LAPACKE dgbtrf/dgbtrs on the same band, the dense LU decomposition and back
// substitution beside LAPACKE's dgetrf/dgetrs on one-thread OpenBLAS on the same
// matrices, one run of 10 load steps
// on a 13 x 25 panel, and the reference main's 13 x 25 grid as the demonstration solves
// it beside our membrane solver on the same sail: the same triangles, holds and loads.
#include "analysis/struct/BandMatrix.h"
#include "analysis/struct/StructAnalysis.h"
#include "analysis/struct/solver/MembraneSolver.h"
#include "analysis/struct/solver/Tensolve.h"
#include "BenchExampleData.h"
#include "FreshMembraneSolve.h"
#include "examples/reference/MainGrid.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "settings/Material.h"
#include "settings/MaterialLib.h"

#include "support/MembraneCase.h"

#include <benchmark/benchmark.h>

#ifdef QUORR_BENCH_LAPACKE
#include <lapacke.h>
extern "C" void openblas_set_num_threads(int);
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

Material GridBenchCloth()
{
    Material cloth;
    cloth.SetYoungs(5e8);
    cloth.SetPoisson(0.3);
    cloth.SetThicknessSI(2e-4);
    cloth.SetWeightSI(0.25);
    return cloth;
}

// A cambered panel 4 m along the foot and 10 m high, held all round, with 5 N out of
// its plane on every node.
std::unique_ptr<StructAnalysis> GridBenchAnalysis(int nc, int nr, const Material& cloth)
{
    std::vector<Point3d> nodes;
    for (int i = 0; i < nr; ++i)
        for (int k = 0; k < nc; ++k) {
            const double u = static_cast<double>(k) / (nc - 1);
            nodes.emplace_back(4.0 * u, 0.3 * std::sin(modelunits::kPi * u), 10.0 * i / (nr - 1));
        }
    bool flags[StructAnalysis::kFlagCount];
    for (bool& f : flags)
        f = true;
    auto* loads = new Point3d[nc * nr];
    for (int n = 0; n < nc * nr; ++n)
        loads[n] = Point3d(0.0, 5.0, 0.0);
    return std::make_unique<StructAnalysis>(nodes.data(), nc, nr, flags, loads, &cloth);
}

// The assembled, constrained stiffness at the starting displacements, row by row.
struct GridBenchMatrix {
    int n = 0;
    // Half-width of its band, from the grid.
    int band = 0;
    std::vector<double> values;
};

const GridBenchMatrix& GridBenchStiffness(int nc, int nr)
{
    static std::map<std::pair<int, int>, GridBenchMatrix> built;
    GridBenchMatrix& m = built[{nc, nr}];
    if (m.n == 0) {
        platform::CapturingMessageSink boxes;
        const Material cloth = GridBenchCloth();
        auto analysis = GridBenchAnalysis(nc, nr, cloth);
        const int n = 3 * nc * nr;
        std::vector<double> x(n + 1, 0.0);
        for (int node = 0; node < nc * nr; ++node)
            x[3 * node + 2] = 0.01;
        std::vector<double> block(static_cast<std::size_t>(n + 1) * (n + 1));
        std::vector<double*> rows(n + 1);
        for (int i = 0; i <= n; ++i)
            rows[i] = block.data() + static_cast<std::size_t>(i) * (n + 1);
        analysis->fdjac(n, x.data(), nullptr, rows.data());
        m.n = n;
        m.band = analysis->GetBandWidth();
        m.values.resize(static_cast<std::size_t>(n) * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                m.values[static_cast<std::size_t>(i) * n + j] = rows[i + 1][j + 1];
    }
    return m;
}

void BM_GridSolverLuDecomposition(benchmark::State& state)
{
    const GridBenchMatrix& k = GridBenchStiffness(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int n = k.n;
    std::vector<double> block(static_cast<std::size_t>(n) * (n + 1));
    std::vector<double*> rows(n + 1);
    for (int i = 1; i <= n; ++i)
        rows[i] = block.data() + static_cast<std::size_t>(i - 1) * (n + 1);
    std::vector<int> indx(n + 1);
    std::vector<double> b(n + 1);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                rows[i][j] = k.values[static_cast<std::size_t>(i - 1) * n + j - 1];
        for (int i = 1; i <= n; ++i)
            b[i] = 1.0;
        state.ResumeTiming();
        double d = 0.0;
        NewtonRaphson::ludcmp(rows.data(), n, indx.data(), &d);
        NewtonRaphson::lubksb(rows.data(), n, indx.data(), b.data());
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["dofs"] = n;
}
BENCHMARK(BM_GridSolverLuDecomposition)->Args({13, 25})->Args({25, 41})->Unit(benchmark::kMillisecond);

#ifdef QUORR_BENCH_LAPACKE
void BM_GridSolverLapackeOneThread(benchmark::State& state)
{
    openblas_set_num_threads(1);
    const GridBenchMatrix& k = GridBenchStiffness(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int n = k.n;
    std::vector<double> a(k.values.size());
    std::vector<lapack_int> ipiv(n);
    std::vector<double> b(n);
    for (auto _ : state) {
        state.PauseTiming();
        a = k.values;
        std::fill(b.begin(), b.end(), 1.0);
        state.ResumeTiming();
        LAPACKE_dgetrf(LAPACK_ROW_MAJOR, n, n, a.data(), n, ipiv.data());
        LAPACKE_dgetrs(LAPACK_ROW_MAJOR, 'N', n, 1, a.data(), n, ipiv.data(), b.data(), 1);
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["dofs"] = n;
}
BENCHMARK(BM_GridSolverLapackeOneThread)->Args({13, 25})->Args({25, 41})->Unit(benchmark::kMillisecond);
#endif

#ifdef QUORR_BENCH_LAPACKE
// The band factorisation and solve of the Newton steps beside bare LAPACKE dgbtrf and
// dgbtrs on the same band, passes of each taken in turn in one case.
void BM_GridSolverBandLu(benchmark::State& state)
{
    openblas_set_num_threads(1);
    const GridBenchMatrix& k = GridBenchStiffness(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int n = k.n;
    const int w = k.band;
    BandMatrix band(n, w, w);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (band.InBand(i, j))
                band(i, j) = k.values[static_cast<std::size_t>(i) * n + j];
    // LAPACK's band storage: column j, rows kl + ku + i - j, kl rows for the fill-in.
    const int ld = 3 * w + 1;
    std::vector<double> bare(static_cast<std::size_t>(ld) * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = std::max(0, j - w); i <= std::min(n - 1, j + w); ++i)
            bare[static_cast<std::size_t>(j) * ld + 2 * w + i - j] = k.values[static_cast<std::size_t>(i) * n + j];
    std::vector<lapack_int> ipiv(n);
    std::vector<double> b(n);
    double ours = 0.0;
    double lapacke = 0.0;
    double largestDifference = 0.0;
    auto seconds = [](auto&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        BandMatrix a = band;
        std::vector<double> x(n, 1.0);
        ours += seconds([&] {
            if (!a.Factorize())
                state.SkipWithError("singular");
            a.Solve(x.data());
        });
        std::vector<double> ab = bare;
        std::fill(b.begin(), b.end(), 1.0);
        lapacke += seconds([&] {
            LAPACKE_dgbtrf(LAPACK_COL_MAJOR, n, n, w, w, ab.data(), ld, ipiv.data());
            LAPACKE_dgbtrs(LAPACK_COL_MAJOR, 'N', n, w, w, 1, ab.data(), ld, ipiv.data(), b.data(), n);
        });
        for (int i = 0; i < n; ++i)
            largestDifference = std::max(largestDifference, std::fabs(x[i] - b[i]));
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(b.data());
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["dofs"] = n;
    state.counters["half_band"] = w;
    state.counters["ours_ms"] = 1e3 * ours / passes;
    state.counters["dgbtrf_ms"] = 1e3 * lapacke / passes;
    state.counters["ours_over_dgbtrf"] = ours / lapacke;
    state.counters["largest_difference"] = largestDifference;
}
BENCHMARK(BM_GridSolverBandLu)->Args({13, 25})->Args({25, 41})->Unit(benchmark::kMillisecond)->Iterations(200);
#endif

// The solver's "Delta X" lines go to the null device while it runs, not into the report.
class GridBenchQuietStdout {
public:
    GridBenchQuietStdout()
    {
        std::fflush(stdout);
        m_saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~GridBenchQuietStdout()
    {
        std::fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
    }

private:
    int m_saved;
};

void BM_GridSolverRunAnalysis(benchmark::State& state)
{
    platform::CapturingMessageSink boxes;
    const Material cloth = GridBenchCloth();
    const int nc = static_cast<int>(state.range(0));
    const int nr = static_cast<int>(state.range(1));
    bool solved = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto analysis = GridBenchAnalysis(nc, nr, cloth);
        std::vector<double> pre;
        for (int e = 0; e < analysis->GetNumElements(); ++e)
            pre.insert(pre.end(), {2e6, 2e6, 0.0});
        state.ResumeTiming();
        GridBenchQuietStdout quiet;
        solved &= analysis->RunAnalysis(10, pre.data());
    }
    if (!solved)
        state.SkipWithError("the run was abandoned");
}
BENCHMARK(BM_GridSolverRunAnalysis)->Args({13, 25})->Unit(benchmark::kMillisecond)->Iterations(1);

// The reference main's grid as the demonstration's grid step sets it up (MainGrid), in
// the main's cloth of the example library, as the step takes it.
struct GridBenchMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    // No nodes when the sail gave no grid or the library no cloth.
    std::unique_ptr<referencedesigns::MainGrid> grid;

    GridBenchMain()
    {
        sail->rebuild_surface();
        MaterialLib cloths;
        cloths.SetTypeFlag(Material::ISOTROPIC);
        cloths.AppendFromTextFile(BenchExampleFile("isomatlib.txt").c_str(), false);
        const Material* cloth = cloths.Find("Dacron 8.0oz");
        if (cloth)
            grid = std::make_unique<referencedesigns::MainGrid>(*sail, *cloth);
    }
    bool Empty() const { return !grid || grid->nodes.empty(); }
};

void BM_GridSolverReferenceMain(benchmark::State& state)
{
    platform::CapturingMessageSink boxes;
    const GridBenchMain main;
    if (main.Empty()) {
        state.SkipWithError("the reference main gave no grid, or the example library no cloth");
        return;
    }
    const referencedesigns::MainGrid& grid = *main.grid;
    bool solved = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto analysis = grid.Analysis();
        const std::vector<double> pre = referencedesigns::MainGrid::PreStress(*analysis);
        state.ResumeTiming();
        GridBenchQuietStdout quiet;
        solved &= analysis->RunAnalysis(referencedesigns::MainGrid::kLoadSteps, pre.data());
        state.counters["largest_m"] = analysis->GetMaxDisplacement();
        Point3d* values = nullptr;
        int wrinkled = 0;
        delete[] analysis->GetWrinkles(&values, &wrinkled);
        delete[] values;
        state.counters["wrinkled"] = wrinkled;
    }
    if (!solved)
        state.SkipWithError("the run was abandoned");
    state.counters["dofs"] = 3 * grid.nodes.size();
}
BENCHMARK(BM_GridSolverReferenceMain)->Unit(benchmark::kMillisecond)->Iterations(1);

// Our membrane solver on the same grid: its triangles, holds and loads, with wrinkling,
// in 10 load steps. It takes no pre-stress: its own start tension stands in the tangent.
void BM_MembraneSolverReferenceMainGrid(benchmark::State& state)
{
    platform::CapturingMessageSink boxes;
    const GridBenchMain main;
    if (main.Empty()) {
        state.SkipWithError("the reference main gave no grid, or the example library no cloth");
        return;
    }
    const referencedesigns::MainGrid& grid = *main.grid;
    const auto analysis = grid.Analysis();
    membranetest::MembraneCase model;
    model.youngs = static_cast<float>(grid.cloth.GetYoungs());
    model.poisson = static_cast<float>(grid.cloth.GetPoisson());
    model.thickness = static_cast<float>(grid.cloth.GetThicknessSI());
    model.wrinkling = true;
    model.loadSteps = referencedesigns::MainGrid::kLoadSteps;
    model.minimumError = 1e-6;
    for (const Point3d& p : grid.nodes) {
        const int n = model.AddNode(p);
        model.loads[static_cast<size_t>(n)] = Point3d(0.0, referencedesigns::MainGrid::kNodeLoad, 0.0);
    }
    for (int d : analysis->GetConstrainedDofs())
        model.holds[static_cast<size_t>(d / 3)][static_cast<size_t>(d % 3)] = 1;
    for (int e = 0; e < analysis->GetNumElements(); ++e) {
        const MembraneTriangle& t = analysis->GetElement(e);
        model.triangles.push_back({t.GetNode(0), t.GetNode(1), t.GetNode(2)});
    }
    // The weight as the grid solver lays it: a third of each element's on its nodes.
    const std::vector<double>& weight = analysis->GetLoadVector();
    for (int n = 0; n < model.N(); ++n)
        model.loads[static_cast<size_t>(n)].z = weight[3 * static_cast<size_t>(n) + 2];
    membranetest::MembraneCase c = model;
    const membrane::RunFigures figures = SolveFreshEachPass(state, model, &c);
    double largest = 0.0;
    for (int n = 0; n < c.N(); ++n)
        largest = std::max(largest, c.Displacement(n).norm());
    state.counters["largest_m"] = largest;
    state.counters["dofs"] = figures.equations;
    state.counters["iterations"] = figures.iterations;
}
BENCHMARK(BM_MembraneSolverReferenceMainGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
