// The packaged mold's hot queries for the mesh builder: the depth of every node of a
// 100 x 100 mesh (beside a bilinear reading of the 11 x 21 grid at the same nodes), the
// reef geodesic across the sail, and the panel material and alignment at 100,000
// triangle in-centres of a zone tree with zones, cuts and halves.
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CTarnelMold.h"

#include "support/TarnelModels.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const tarnelmodels::Sail kBenchSail;

struct BenchMold {
    BenchMold()
        : reader(tarnelmodels::Reader(kBenchSail.Source())),
          mold(reader.get(), {}, Point3d(), CTarnelMold::Mainsail, 0.0, 0.0, false)
    {
    }
    std::unique_ptr<Filehandler_3dm> reader;
    CTarnelMold mold;
};

// (u, v) in [0, 1]^2 as a point between the luff and the leech at height v.
Point3d Node(double u, double v)
{
    const double z = kBenchSail.height * v;
    const double a = kBenchSail.Luff(z);
    return Point3d(a + (kBenchSail.Leech(z) - a) * u, 0.0, z);
}

void BM_TarnelGetOffset100x100(benchmark::State& state)
{
    BenchMold m;
    std::vector<Point3d> nodes;
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 100; ++i)
            nodes.push_back(Node(i / 99.0, j / 99.0));
    for (auto _ : state) {
        for (Point3d p : nodes) {
            m.mold.GetOffset(p);
            benchmark::DoNotOptimize(p.y);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes.size()));
}
BENCHMARK(BM_TarnelGetOffset100x100)->Unit(benchmark::kMillisecond);

// Reference: the depth read bilinearly from the 11 x 21 grid at the same (u, v).
void BM_TarnelBilinearGrid100x100(benchmark::State& state)
{
    BenchMold m;
    const int columns = m.mold.getU();
    const int rows = m.mold.getV();
    std::unique_ptr<Point3d[]> grid(m.mold.getData());
    for (auto _ : state) {
        for (int j = 0; j < 100; ++j) {
            for (int i = 0; i < 100; ++i) {
                const double fu = i / 99.0 * (columns - 1);
                const double fv = j / 99.0 * (rows - 1);
                const int c = std::min(static_cast<int>(fu), columns - 2);
                const int r = std::min(static_cast<int>(fv), rows - 2);
                const double s = fu - c;
                const double t = fv - r;
                auto y = [&](int rr, int cc) { return grid[static_cast<size_t>(rr * columns + cc)].y; };
                const double depth = (1 - t) * ((1 - s) * y(r, c) + s * y(r, c + 1)) +
                                     t * ((1 - s) * y(r + 1, c) + s * y(r + 1, c + 1));
                benchmark::DoNotOptimize(depth);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TarnelBilinearGrid100x100)->Unit(benchmark::kMillisecond);

void BM_TarnelComputeGeodesicAcross(benchmark::State& state)
{
    BenchMold m;
    Point3d a(0, 0, 6);
    Point3d b(0, 0, 6);
    m.mold.GetLuffAt(a);
    m.mold.GetLeechAt(b);
    for (auto _ : state) {
        int n = 0;
        std::unique_ptr<Point3d[]> path(m.mold.ComputeGeodesic(a, b, n, 1.0));
        benchmark::DoNotOptimize(path.get());
    }
}
BENCHMARK(BM_TarnelComputeGeodesicAcross)->Unit(benchmark::kMillisecond);

std::vector<Point3d> Seam(double z, int points)
{
    std::vector<Point3d> seam;
    for (int i = 0; i < points; ++i)
        seam.push_back(Node(1.0 - static_cast<double>(i) / (points - 1), z / kBenchSail.height));
    return seam;
}

void BM_TarnelMaterialAtIncentres(benchmark::State& state)
{
    BenchMold m;
    m.mold.SetSeam("ZoneSeam 0", Seam(5, 9));
    m.mold.SetSeam("ZoneSeam 1", Seam(10, 9));
    for (int zone = 0; zone < 3; ++zone)
        for (int cut = 0; cut < 4; ++cut)
            m.mold.SetSeam(CTarnelMold::GetPanelCutName(zone, -1, cut), Seam(zone * 5 + 1 + cut, 9));
    std::unique_ptr<CMeshPanelZoneNew> tree(m.mold.GetMeshPanelZone(false));
    std::vector<Point3d> centres;
    for (int j = 0; j < 250; ++j)
        for (int i = 0; i < 400; ++i)
            centres.push_back(Node((i + 0.5) / 400, (j + 0.5) / 250));
    for (auto _ : state) {
        int found = 0;
        for (const Point3d& p : centres) {
            int material = 0;
            Point3d alignment;
            found += tree->GetMaterialAndAlignmentAtPoint(p, material, alignment) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(centres.size()));
}
BENCHMARK(BM_TarnelMaterialAtIncentres)->Unit(benchmark::kMillisecond);

} // namespace
