// Fibre panels at work on the reference main: a dense fibre group flattened onto the
// developed cross panel between the cross cuts at 30 and 40 per cent (beside the same
// points mapped through a uniform grid of the triangles' side view), a group of 200
// pieces joined with loops into one machine run, and the tow material of a tape panel
// of 100 paths.
#include "ReferenceCut.h"
#include "SideViewTriangle.h"
#include "examples/reference/ReferenceDesigns.h"
#include "cutting/panels/FiberPanel2d.h"
#include "fibres/library/CUDMaterialEntry.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencecut::Cut;

// Opens the flattening and joining steps to the benchmarks, so that each can be timed by itself.
class BenchFibrePanel : public FiberPanel2d {
public:
    using FiberPanel2d::FiberPanel2d;
    using FiberPanel2d::build_allowance;
    using FiberPanel2d::flatten_path;
    using FiberPanel2d::merge_paths_loops;
    void ClearPieces() { pieces.clear(); }
    // Sets the fields only. The merge benchmark calls build_allowance afterwards, so that the
    // allowance is built from these values.
    void Allowances(int distance, int radius)
    {
        topAllowance = distance;
        bottomAllowance = distance;
        sideAllowance = distance;
        turnRadius = radius;
    }
};

struct FibreBand {
    static constexpr int kCut = 41;
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    std::vector<Point3i> bottom = Cut(*main, 30, kCut);
    std::vector<Point3i> top = Cut(*main, 40, kCut);
    std::unique_ptr<BenchFibrePanel> panel;

    FibreBand()
    {
        // The bottom cut comes first, then the top: nodes 0 to 40 and 41 to 81. The strip's
        // triangles are made for two rows of 41 and index into this order, so the rows must not be
        // swapped or differ in length.
        std::vector<Point3i> nodes = bottom;
        nodes.insert(nodes.end(), top.begin(), top.end());
        int n = 0;
        int m = 0;
        Point3i* points = newarray::Copy(nodes, n);
        Point3i* tris = newarray::Copy(CrossPanel2d::StripTriangles(kCut, kCut), m);
        panel = std::make_unique<BenchFibrePanel>(points, n, tris, m, 0);
        // The panel is developed before its output is built, and both are done before any path is
        // flattened onto it.
        panel->DevelopPanel(false, main->GetSurface(0.0), false, false);
        panel->BuildOutputSimple(nullptr, CPanelSeamData());
    }

    // count paths of points each, slanting across the band from 10 per cent below its
    // bottom to 10 per cent above its top, spread along it.
    std::vector<std::vector<Point3d>> Group(int count, int points) const
    {
        std::vector<std::vector<Point3d>> group;
        for (int k = 0; k < count; ++k) {
            // Starts are spread over the first 80 per cent of the cut because each path moves on
            // by another 20. With 50 paths the last one starts at 31.68 and ends at 39.68, still
            // short of the last node, 40.
            const double g0 = (k + 0.5) / count * (kCut - 1) * 0.8;
            std::vector<Point3d> path;
            for (int j = 0; j < points; ++j) {
                // Runs from -0.1 to 1.1. It divides by points - 1, so a path needs at least two
                // points.
                const double f = -0.1 + 1.2 * j / (points - 1);
                const double g = g0 + 0.2 * (kCut - 1) * j / (points - 1);
                // Node i + 1 is read below, so i may be 39 at most. A g of 12.25 gives i = 12 and
                // h = 0.25, a quarter of the way from node 12 to node 13.
                const int i = std::min(static_cast<int>(g), kCut - 2);
                const double h = g - i;
                const Point3d lo = Point3d(bottom[i]) * (1.0 - h) + Point3d(bottom[i + 1]) * h;
                const Point3d hi = Point3d(top[i]) * (1.0 - h) + Point3d(top[i + 1]) * h;
                // The point lies on the straight line between the two cuts, or on its extension
                // beyond them, and not on the curved surface.
                path.push_back(lo * (1.0 - f) + hi * f);
            }
            group.push_back(std::move(path));
        }
        return group;
    }
};

void FiberPanel2d_flatten_path(benchmark::State& state)
{
    FibreBand band;
    const auto group = band.Group(static_cast<int>(state.range(0)), 200);
    size_t pieces = 0;
    for (auto _ : state) {
        // GetPieces() is read after the loop for the counter, so every round starts empty to leave
        // the pieces of one round and not the sum of all.
        band.panel->ClearPieces();
        for (const auto& path : group)
            band.panel->flatten_path(path.data(), static_cast<int>(path.size()));
        pieces = band.panel->GetPieces().size();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    // An item is one path point: 50 paths of 200 points are 10,000 a round.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 200);
}
BENCHMARK(FiberPanel2d_flatten_path)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The reference: the same points carried into the developed triangles through a uniform
// grid over the triangles' side view (x, z), each cell listing the triangles whose box
// meets it; no edge crossings, only the points' own places.
void UniformGridMapping(benchmark::State& state)
{
    FibreBand band;
    const auto group = band.Group(static_cast<int>(state.range(0)), 200);
    int n = 0;
    int ntris = 0;
    // The 3D and the developed points share one index, so a triangle found in the side view names
    // its developed corners as well.
    const Point3i* p3 = band.panel->GetPoints3d(n);
    const Point2d* p2 = band.panel->GetPoints2d(n);
    const Point3i* tris = band.panel->GetTris(ntris);
    const auto side = [&](int i) { return Point2d(p3[i].x, p3[i].z); };
    Point2d lo(1e300, 1e300);
    Point2d hi(-1e300, -1e300);
    for (int i = 0; i < n; ++i) {
        lo = Point2d(std::min(lo.x, side(i).x), std::min(lo.y, side(i).y));
        hi = Point2d(std::max(hi.x, side(i).x), std::max(hi.y, side(i).y));
    }
    constexpr int kCells = 64;
    // The small addition keeps a cell from having no size, which would make the index divide by
    // zero if the panel had no extent in one direction.
    const Point2d cell((hi.x - lo.x) / kCells + 1e-9, (hi.y - lo.y) / kCells + 1e-9);
    // The clamp keeps a value on the upper border in the last cell, 63, if rounding would put it
    // in cell 64.
    const auto index = [&](double v, double origin, double size) {
        return std::clamp(static_cast<int>((v - origin) / size), 0, kCells - 1);
    };
    std::vector<std::vector<int>> grid(kCells * kCells);
    // A triangle is listed in every cell its box meets, so a point need look only in its own cell.
    // The price is that long triangles stand in many cells.
    for (int k = 0; k < ntris; ++k) {
        const Point2d a = side(tris[k].x);
        const Point2d b = side(tris[k].y);
        const Point2d c = side(tris[k].z);
        const int x0 = index(std::min({a.x, b.x, c.x}), lo.x, cell.x);
        const int x1 = index(std::max({a.x, b.x, c.x}), lo.x, cell.x);
        const int y0 = index(std::min({a.y, b.y, c.y}), lo.y, cell.y);
        const int y1 = index(std::max({a.y, b.y, c.y}), lo.y, cell.y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                grid[static_cast<size_t>(y * kCells + x)].push_back(k);
    }
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& path : group) {
            for (const Point3d& p : path) {
                const Point2d q(p.x, p.z);
                // Without this test the clamp would push an outside point into a border cell, and
                // its triangles would be tried for nothing.
                if (q.x < lo.x || q.x > hi.x || q.y < lo.y || q.y > hi.y)
                    continue;
                // Stops at the first triangle that takes the point, so a point on an edge shared
                // by two triangles is counted once.
                for (int k : grid[static_cast<size_t>(index(q.y, lo.y, cell.y) * kCells + index(q.x, lo.x, cell.x))]) {
                    Point2d out;
                    if (!sideview::CarryInto(q, tris[k], p3, p2, out))
                        continue;
                    benchmark::DoNotOptimize(out);
                    ++found;
                    break;
                }
            }
        }
    }
    // Fewer than all the points, as the paths overshoot the band: of the 200 on each path, those
    // from 17 to 182 lie between the two cuts.
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * state.range(0) * 200);
}
BENCHMARK(UniformGridMapping)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void FiberPanel2d_merge_paths_loops(benchmark::State& state)
{
    FibreBand band;
    const auto group = band.Group(static_cast<int>(state.range(0)), 50);
    for (const auto& path : group)
        band.panel->flatten_path(path.data(), static_cast<int>(path.size()));
    // Copies of the pieces themselves, not of the pointers, so that each round can join an
    // unaltered set.
    std::vector<FiberPanel2d::path_t> pieces;
    for (const auto& piece : band.panel->GetPieces())
        pieces.push_back(*piece);
    // In the panel's units, 5 cm of allowance and a turn radius of 3 cm.
    band.panel->Allowances(5000, 3000);
    band.panel->build_allowance();
    int count = 0;
    for (auto _ : state) {
        // Making the round's copy is left out of the time. The pointers are taken only once the
        // copy is complete, since they point into that vector.
        state.PauseTiming();
        std::vector<FiberPanel2d::path_t> work = pieces;
        std::vector<FiberPanel2d::path_t*> view;
        for (auto& piece : work)
            view.push_back(&piece);
        state.ResumeTiming();
        // The joined run is a new array that this pointer frees at the end of the round, within
        // the timed part.
        std::unique_ptr<Point2d[]> run(band.panel->merge_paths_loops(view, count));
        benchmark::DoNotOptimize(run.get());
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
    state.counters["points"] = count;
}
BENCHMARK(FiberPanel2d_merge_paths_loops)->Arg(200)->Unit(benchmark::kMillisecond);

void FiberPanel2d_AddMaterialLengths(benchmark::State& state)
{
    // A tape panel 4 m by 1 m of 100 paths across it at 15 degrees, every tow of the
    // default 16-tow head laid on each.
    FiberPanel2d panel({Point2d(0, 0), Point2d(0, 100000)}, {Point2d(0, 100000), Point2d(400000, 100000)},
                       {Point2d(400000, 0), Point2d(400000, 100000)}, {Point2d(0, 0), Point2d(400000, 0)});
    const int paths = static_cast<int>(state.range(0));
    // A unit vector at 0.26 radians, just under 15 degrees.
    const Point2d along(std::cos(0.26), std::sin(0.26));
    for (int k = 0; k < paths; ++k) {
        // Starts are 4 cm apart, so 100 paths run from 0 to 396,000 along a panel 400,000 long. A
        // larger argument would start paths beyond its end.
        const Point2d a(4000.0 * k, 20000.0);
        const Point2d line[] = {a, a + along * 10000.0};
        panel.AddTapePath(line, 2, k + 1, CUDTapeConfig(), false, false, 0, {});
    }
    CUDTapeMachine machine("bench head");
    std::vector<CUDMaterialEntry> entries;
    for (auto _ : state) {
        // Each round begins with an empty list so that the counter shows the entries of one round.
        // The vector keeps its storage, so later rounds need not grow it again.
        entries.clear();
        panel.AddMaterialLengths(nullptr, &machine, entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = static_cast<double>(entries.size());
    state.SetItemsProcessed(state.iterations() * paths);
}
BENCHMARK(FiberPanel2d_AddMaterialLengths)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
