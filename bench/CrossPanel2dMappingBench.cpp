// Sail points carried into a developed cross panel of the reference main (the band
// between the cross cuts at 30 and 40 per cent, 41 points a cut): 10000 points spread
// over the band, mapped by the panel's own search and placement, beside a plain
// barycentric search over the same triangles in the sail's side view.
#include "ReferenceCut.h"
#include "SideViewTriangle.h"
#include "examples/reference/ReferenceDesigns.h"
#include "cutting/panels/CrossPanel2d.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using referencecut::Cut;

struct MappedBand {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    std::unique_ptr<CrossPanel2d> panel;
    std::vector<Point3i> points;

    explicit MappedBand(int count)
    {
        constexpr int kCut = 41;
        const std::vector<Point3i> bottom = Cut(*main, 30, kCut);
        const std::vector<Point3i> top = Cut(*main, 40, kCut);
        std::vector<Point3i> b = bottom;
        std::vector<Point3i> t = top;
        panel.reset(CrossPanel2d::MakePanelFromEdges(t.data(), kCut, b.data(), kCut));
        panel->DevelopPanel(false, main->GetSurface(0.0), false, false);
        // A grid of points between the two cuts, each on the straight line between
        // matching cut points.
        const int rows = 100;
        const int cols = count / rows;
        for (int r = 0; r < rows; ++r) {
            const double f = (r + 0.5) / rows;
            for (int c = 0; c < cols; ++c) {
                const double g = (c + 0.5) / cols * (kCut - 1);
                const int i = static_cast<int>(g);
                const double h = g - i;
                const Point3d lo = Point3d(bottom[i]) * (1.0 - h) + Point3d(bottom[i + 1]) * h;
                const Point3d hi = Point3d(top[i]) * (1.0 - h) + Point3d(top[i + 1]) * h;
                points.push_back(Point3i(lo * (1.0 - f) + hi * f));
            }
        }
    }
};

void CrossPanel2d_find2d_from_3d_triangle(benchmark::State& state)
{
    MappedBand band(static_cast<int>(state.range(0)));
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Point3i& p : band.points) {
            Point2d out;
            Point3i tri;
            found += band.panel->find2d_from_3d_triangle(p, out, tri) ? 1 : 0;
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(band.points.size()));
}
BENCHMARK(CrossPanel2d_find2d_from_3d_triangle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: the first triangle whose side view holds the point, and the point laid
// into the developed triangle by the same barycentric weights.
void PlainBarycentricSearch(benchmark::State& state)
{
    MappedBand band(static_cast<int>(state.range(0)));
    int n = 0;
    int ntris = 0;
    const Point3i* p3 = band.panel->GetPoints3d(n);
    const Point2d* p2 = band.panel->GetPoints2d(n);
    const Point3i* tris = band.panel->GetTris(ntris);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Point3i& p : band.points) {
            const Point2d q(p.x, p.z);
            for (int k = 0; k < ntris; ++k) {
                Point2d out;
                if (!sideview::CarryInto(q, tris[k], p3, p2, out))
                    continue;
                benchmark::DoNotOptimize(out);
                ++found;
                break;
            }
        }
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(band.points.size()));
}
BENCHMARK(PlainBarycentricSearch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
