// The panel mold on the reference main cut across: the mold panels built from the
// pattern (develop, copy, align, mark and place) at several panel counts, beside the
// pattern's development alone that every build starts with; and 1,000 flat paths
// across the panels mapped onto the sail, beside the same points mapped through the
// panels' triangles one by one with no cutting or end extension.
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "molds/CVSPanelSailMold.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Holds one cut sail and its mold for the benches. Sail and pattern point at each other and the
// mold takes both pointers, so they must stay at fixed addresses. The unique_ptr members rule out
// copying, and the declared destructor keeps the compiler from adding a move.
struct MoldedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    std::unique_ptr<CVSPanelSailMold> mold;
    explicit MoldedMain(int panels)
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        CSailZone& root = pattern.GetRootZone();
        root.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
        // The requested panel count goes into the root zone before the mold is constructed on the
        // pattern.
        root.GetZoneData().AddCrossPanels(&root, panels, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0,
                                          -1, -1, PanelEnums::MATERIAL_ALIGNMENT_0);
        mold = std::make_unique<CVSPanelSailMold>(sail.get(), &pattern);
    }
    ~MoldedMain()
    {
        mold.reset();
        // Members die in reverse order, so the pattern goes before the sail. Clearing the link
        // here keeps the sail's destructor from meeting a pointer to a dead pattern.
        sail->SetCuttingPattern(nullptr);
    }
};

void PanelMold_MakeMoldPanels(benchmark::State& state)
{
    MoldedMain m(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each pass rebuilds on the same mold, so only the first starts from a fresh fixture.
        m.mold->MakeMoldPanels();
        benchmark::DoNotOptimize(m.mold->GetPanelData().data());
    }
}
BENCHMARK(PanelMold_MakeMoldPanels)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void PanelMold_PatternDevelopOnly(benchmark::State& state)
{
    MoldedMain m(static_cast<int>(state.range(0)));
    for (auto _ : state)
        m.pattern.DevelopPanels(true, CSailCuttingPattern::convergeSilently, false);
}
BENCHMARK(PanelMold_PatternDevelopOnly)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// 1,000 horizontal paths of 21 points, spread over the panels' heights and reaching
// past both sides of each.
struct MappedPaths {
    MoldedMain m{10};
    std::vector<std::vector<Point3d>> paths;
    // Runs parallel to paths: entry i is the panel that path i crosses. The outline vectors below
    // are indexed by panel instead.
    std::vector<size_t> panelOf;
    std::vector<std::vector<Point2d>> outlines2d;
    std::vector<std::vector<Point3i>> outlines3d;
    MappedPaths()
    {
        // The panels must exist before their data is read. The outlines are taken here once, which
        // keeps that work out of the timed loops.
        m.mold->MakeMoldPanels();
        std::vector<CVSPanelSailMold::PanelData>& panels = m.mold->GetPanelData();
        for (const CVSPanelSailMold::PanelData& d : panels) {
            outlines2d.emplace_back();
            outlines3d.emplace_back();
            d.GetOutlines(outlines2d.back(), outlines3d.back());
        }
        for (int i = 0; i < 1000; ++i) {
            const size_t p = static_cast<size_t>(i) % panels.size();
            const std::vector<Point2d> outline = panels[p].GetLayoutCutOutline();
            Point2d lo = outline[0], hi = outline[0];
            for (const Point2d& q : outline) {
                lo = Point2d::min(lo, q);
                hi = Point2d::max(hi, q);
            }
            // Integer division gives one height to a whole round of panels. With ten panels, path
            // 37 lies on panel 7 in round 3, at 0.1 + 0.8 * 3 / 100 = 0.124 of the height, and
            // path 999 reaches 0.892. The divisor 100 is 1,000 paths over ten panels, so the three
            // numbers belong together.
            const double y = lo.y + (hi.y - lo.y) * (0.1 + 0.8 * (i / static_cast<int>(panels.size())) / 100.0);
            std::vector<Point3d> path;
            // The ends lie 50000 beyond the outline's box: k = 0 gives lo.x - 50000 and k = 20
            // gives hi.x + 50000. Layout height is stored in z, with y left at zero.
            for (int k = 0; k <= 20; ++k)
                path.emplace_back(lo.x - 50000 + (hi.x - lo.x + 100000) * k / 20.0, 0.0, y);
            paths.push_back(path);
            panelOf.push_back(p);
        }
    }
};

void PanelMold_MapPathTo3D1000(benchmark::State& state)
{
    MappedPaths s;
    std::vector<CVSPanelSailMold::PanelData>& panels = s.m.mold->GetPanelData();
    size_t points = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < s.paths.size(); ++i) {
            const size_t p = s.panelOf[i];
            const std::vector<Point3d> mapped = panels[p].MapPathTo3D(
                s.paths[i].data(), static_cast<int>(s.paths[i].size()), s.outlines2d[p], s.outlines3d[p], 3000, false);
            points += mapped.size();
        }
    }
    benchmark::DoNotOptimize(points);
}
BENCHMARK(PanelMold_MapPathTo3D1000)->Unit(benchmark::kMillisecond);

void PanelMold_TriangleLookup1000(benchmark::State& state)
{
    MappedPaths s;
    std::vector<CVSPanelSailMold::PanelData>& panels = s.m.mold->GetPanelData();
    size_t found = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < s.paths.size(); ++i) {
            const CVSPanelSailMold::PanelData& d = panels[s.panelOf[i]];
            for (const Point3d& q : s.paths[i]) {
                Point3i out;
                Point3i tri;
                // The paths keep layout height in z, hence q.x and q.z. FromLayout converts the
                // pair before the lookup, and only lookups that return true are counted.
                found += d.panel->find3d_from_2d_triangle(d.FromLayout(q.x, q.z), out, tri) ? 1 : 0;
            }
        }
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(PanelMold_TriangleLookup1000)->Unit(benchmark::kMillisecond);

} // namespace
