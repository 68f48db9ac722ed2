// A sail's nodal loads and nodal pressure coefficients on growing lattices, beside a
// plain loop over the same triangles; the lattice STL export beside plain fprintf of
// the same facets; and the single-sail lattice run beside the multi-sail run on the
// same lattice.
#include "analysis/aero/AeroAnalysisModule.h"
#include "analysis/aero/AeroMeshWriter.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// perRow x rows nodes of a cambered sail, 3 m chord and 10 m high.
std::vector<Point3d> AeroLoadsBench_Nodes(int perRow, int rows)
{
    // Nodes go in row by row, so node (r, c) sits at index r * perRow + c, which the loops below
    // rely on. Both counts must be at least 2, since rows - 1 and perRow - 1 are divisors. The
    // camber term peaks at t = 0.5 with 0.3 * 0.25 = 0.075 m, and z runs from 0.5 to 10.5.
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r) {
        const double z = 0.5 + 10.0 * r / (rows - 1);
        for (int c = 0; c < perRow; ++c) {
            const double t = static_cast<double>(c) / (perRow - 1);
            nodes.emplace_back(3 * t, 0.3 * t * (1 - t), z);
        }
    }
    return nodes;
}

// Builds the loaded sail that the load, Cp and STL cases share. The wind is set before Initalise,
// and DoConstLoad comes last, so the cases have cell forces to read without calling DoAnalysis
// first.
std::unique_ptr<CAeroSailData> AeroLoadsBench_Sail(int perRow, int rows)
{
    const std::vector<Point3d> nodes = AeroLoadsBench_Nodes(perRow, rows);
    auto sail = std::make_unique<CAeroSailData>(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
    sail->SetWindAngle(25);
    sail->SetWindSpeed(8);
    sail->Initalise(Point3d(), false);
    sail->DoConstLoad(100, 80);
    return sail;
}

// Triangle area from the three side lengths: sides 3, 4 and 5 give s = 6 and sqrt(3 * 6 * 2 * 1) =
// 6. The clamp at zero matters for a nearly flat triangle, where rounding can push the product
// just below zero and the root would be NaN.
double AeroLoadsBench_Heron(const Point3d& p, const Point3d& q, const Point3d& r)
{
    const double a = (q - p).norm();
    const double b = (r - q).norm();
    const double c = (p - r).norm();
    const double s = (a + b + c) * 0.5;
    return std::sqrt(std::max(0.0, (s - a) * s * (s - b) * (s - c)));
}

// The same split written as a bare loop over flat arrays: two triangles per cell.
void AeroLoadsBench_PlainSplit(const Point3d* nodes, const Point3d* forces, const double* areas, int perRow, int rows,
                               std::vector<Point3d>& loads)
{
    // Zeroes the sums left by the previous call. The caller passes the same vector each round, so
    // its storage is reused once it has grown.
    loads.assign(static_cast<size_t>(perRow) * static_cast<size_t>(rows), Point3d());
    const int cells = perRow - 1;
    for (int j = 0; j + 1 < rows; ++j)
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < cells; ++i) {
                // Each cell is cut along the diagonal from base + 1 to base + perRow, and both
                // halves wind the same way. With perRow = 30, j = 1 and i = 2, base is 32 and the
                // triangles are 32, 33, 62 and 63, 62, 33.
                const int base = j * perRow + i;
                const int a = half == 0 ? base : base + perRow + 1;
                const int b = half == 0 ? base + 1 : base + perRow;
                const int c = half == 0 ? base + perRow : base + 1;
                // Cells have their own numbering, one fewer per row than nodes: in the same
                // example k = 1 * 29 + 2 = 31, not 32.
                const int k = j * cells + i;
                // The cell's force is shared between its two triangles by area, so a triangle with
                // half of areas[k] takes half of the force.
                const Point3d f = forces[k] * (AeroLoadsBench_Heron(nodes[a], nodes[b], nodes[c]) / areas[k]);
                Point3d n = (nodes[b] - nodes[a]).cross_prod(nodes[c] - nodes[a]);
                n = n / n.norm();
                // Only the part of f along the normal is kept, with its sign turned, and a third
                // goes to each corner: n.dot(f) = 6 adds -2n to each. As n enters twice, reversing
                // the winding would not change the result.
                const Point3d g = n * -n.dot(f) / 3;
                loads[static_cast<size_t>(a)] += g;
                loads[static_cast<size_t>(b)] += g;
                loads[static_cast<size_t>(c)] += g;
            }
}

void AeroLoadsBench_Sizes(benchmark::internal::Benchmark* b)
{
    // These node counts give 29 * 59 = 1711 and 59 * 119 = 7021 cells, about four times the work
    // from one size to the next.
    b->Args({30, 60})->Args({60, 120})->Unit(benchmark::kMicrosecond);
}

void BM_CAeroSailDataGetFEMLoad(benchmark::State& state)
{
    const std::unique_ptr<CAeroSailData> sail = AeroLoadsBench_Sail(static_cast<int>(state.range(0)),
                                                                    static_cast<int>(state.range(1)));
    for (auto _ : state) {
        int n = 0;
        // The caller owns the returned array, and unique_ptr<Point3d[]> releases it with delete[].
        // Allocation and release both fall inside the timed round.
        std::unique_ptr<Point3d[]> loads(sail->GetFEMLoad(&n));
        benchmark::DoNotOptimize(loads.get());
    }
}
BENCHMARK(BM_CAeroSailDataGetFEMLoad)->Apply(AeroLoadsBench_Sizes);

void BM_CAeroSailDataGetCpFull(benchmark::State& state)
{
    const std::unique_ptr<CAeroSailData> sail = AeroLoadsBench_Sail(static_cast<int>(state.range(0)),
                                                                    static_cast<int>(state.range(1)));
    for (auto _ : state) {
        int n = 0;
        // Ownership is as for the loads: a new array each round, freed before the next.
        std::unique_ptr<double[]> cp(sail->GetCpFull(&n));
        benchmark::DoNotOptimize(cp.get());
    }
}
BENCHMARK(BM_CAeroSailDataGetCpFull)->Apply(AeroLoadsBench_Sizes);

// The baseline of both: the plain split, and for Cp the quarter-cell areas and a division.
void BM_PlainTriangleLoadLoop(benchmark::State& state)
{
    const int perRow = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    // Built by the same helper as the sail in the measured cases, so the plain loop works on the
    // same nodes and forces. It must outlive the pointers taken from it below.
    const std::unique_ptr<CAeroSailData> sail = AeroLoadsBench_Sail(perRow, rows);
    int pr = 0;
    int r = 0;
    const Point3d* nodes = sail->GetDenseNodes(&pr, &r);
    const Point3d* forces = sail->GetFp();
    std::vector<double> areas;
    // The areas are copied to a flat array before timing starts, so the loop does not follow a
    // pointer per cell. GetCells must list cells row by row, chord index fastest, to match k in
    // the plain split.
    for (const auto& cell : sail->GetCells())
        areas.push_back(cell->area);
    std::vector<Point3d> loads;
    for (auto _ : state) {
        AeroLoadsBench_PlainSplit(nodes, forces, areas.data(), perRow, rows, loads);
        // The new array, the copy and the delete stand in for the array GetFEMLoad hands its
        // caller, so the baseline pays for an allocation each round too.
        auto* out = new Point3d[loads.size()];
        std::copy(loads.begin(), loads.end(), out);
        benchmark::DoNotOptimize(out);
        delete[] out;
    }
}
BENCHMARK(BM_PlainTriangleLoadLoop)->Apply(AeroLoadsBench_Sizes);

void BM_AeroMeshWriterWriteMesh(benchmark::State& state)
{
    const std::unique_ptr<CAeroSailData> sail = AeroLoadsBench_Sail(30, 60);
    const std::string path = (std::filesystem::temp_directory_path() / "aero-lattice-bench.stl").string();
    // The writer is made once, outside the timing; each round writes to the same path again, and
    // the file is removed after the last.
    AeroMeshWriter writer(Point3d(1, 0, 0), "main", *sail, 10);
    for (auto _ : state)
        writer.WriteMesh(path.c_str(), true, 0.1, false);
    std::filesystem::remove(path);
}
BENCHMARK(BM_AeroMeshWriterWriteMesh)->Unit(benchmark::kMillisecond);

// The same facets with fprintf on a plain stream, flushed once at the end.
void BM_PlainFprintfFacets(benchmark::State& state)
{
    const std::unique_ptr<CAeroSailData> sail = AeroLoadsBench_Sail(30, 60);
    int nu = 0;
    int nv = 0;
    const Point3d* p = sail->GetDenseNodes(&nu, &nv);
    const std::string path = (std::filesystem::temp_directory_path() / "aero-lattice-plain.stl").string();
    for (auto _ : state) {
        // Opening with "w" truncates the file, so each round writes one whole lattice. The close
        // is timed as well, since it is what flushes the last buffered text.
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("solid main_centre\r\n", f);
        for (int r = 0; r + 1 < nv; ++r)
            for (int k = 0; k + 1 < nu; ++k) {
                const int b = r * nu + k;
                // Both facets share the edge from b + 1 to b + nu. With nu = 30, r = 1 and k = 2,
                // they are 32, 62, 33 and 33, 62, 63; the whole 30 x 60 lattice gives 3422 facets.
                const int tri[2][3] = {{b, b + nu, b + 1}, {b + 1, b + nu, b + nu + 1}};
                for (const auto& t : tri) {
                    Point3d n = (p[t[2]] - p[t[0]]).cross_prod(p[t[1]] - p[t[0]]);
                    n = n / n.norm();
                    std::fprintf(f, "facet normal %g %g %g\r\n\touter loop\r\n", n.x, n.y, n.z);
                    for (int v : t)
                        std::fprintf(f, "\t\tvertex %g %g %g\r\n", p[v].x, -p[v].y, p[v].z);
                    std::fputs("\tendloop\r\nendfacet\r\n", f);
                }
            }
        std::fputs("endsolid main_centre\r\n", f);
        std::fclose(f);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainFprintfFacets)->Unit(benchmark::kMillisecond);

void AeroLoadsBench_RunSizes(benchmark::internal::Benchmark* b)
{
    // Only 81 and 551 cells, far fewer than in the load cases, because a full run costs much more
    // per cell. Both run benches use these sizes, so their times compare line by line.
    b->Args({10, 10})->Args({20, 30})->Unit(benchmark::kMillisecond);
}

void BM_AeroAnalysisModuleDoAnalysis(benchmark::State& state)
{
    const int perRow = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const std::vector<Point3d> nodes = AeroLoadsBench_Nodes(perRow, rows);
    AeroAnalysisModule a(nodes.data(), perRow, rows, 1);
    a.SetWindAngle(35);
    a.SetWindSpeed(8);
    for (auto _ : state) {
        // Initalise is timed together with DoAnalysis, here and in the multi-sail case, so both
        // figures cover the same two steps.
        a.Initalise(false);
        benchmark::DoNotOptimize(a.DoAnalysis());
    }
}
BENCHMARK(BM_AeroAnalysisModuleDoAnalysis)->Apply(AeroLoadsBench_RunSizes);

void BM_AeroMultiSailDoAnalysisSameLattice(benchmark::State& state)
{
    const int perRow = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    const std::vector<Point3d> nodes = AeroLoadsBench_Nodes(perRow, rows);
    AeroMultiSail a;
    // The wind is set on the sail itself here, before AddSail, while the single-sail case sets it
    // on the module.
    auto* sail = new CAeroSailData(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
    sail->SetWindAngle(25);
    sail->SetWindSpeed(8);
    a.AddSail(sail);
    for (auto _ : state) {
        a.Initalise(false);
        benchmark::DoNotOptimize(a.DoAnalysis());
    }
}
BENCHMARK(BM_AeroMultiSailDoAnalysisSameLattice)->Apply(AeroLoadsBench_RunSizes);

} // namespace
