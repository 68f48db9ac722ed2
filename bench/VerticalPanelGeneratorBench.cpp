// Vertical and fan-cut seams by panel width with the seam generator on the reference
// main's root zone, and a topsail's radial seams from its head.
#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailRadialCut.h"
#include "cutting/CSailZone.h"
#include "cutting/VerticalPanelGenerator.h"
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"

#include "PatternedMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using PatternMain = patternedmain::PatternedMain;

void BM_VerticalZoneByWidth(benchmark::State& state)
{
    PatternMain m;
    CSailZoneContents& c = m.root.GetZoneData();
    for (auto _ : state) {
        c.DeleteAll();
        c.AddVerticalPanels(&m.root, 0, 60000.0, true, PanelEnums::GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0,
                            PanelEnums::MATERIAL_ALIGNMENT_1);
        benchmark::DoNotOptimize(c.GetNumCuts());
    }
    state.counters["seams"] = c.GetNumCuts();
}
BENCHMARK(BM_VerticalZoneByWidth)->Unit(benchmark::kMillisecond);

void BM_FanCutZoneByWidth(benchmark::State& state)
{
    PatternMain m;
    CSailZoneContents& c = m.root.GetZoneData();
    for (auto _ : state) {
        c.DeleteAll();
        c.AddFanCutPanels(&m.root, 0, 60000.0, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                          PanelEnums::MATERIAL_ALIGNMENT_1);
        benchmark::DoNotOptimize(c.GetNumCuts());
    }
    state.counters["seams"] = c.GetNumCuts();
}
BENCHMARK(BM_FanCutZoneByWidth)->Unit(benchmark::kMillisecond);

void BM_TopsailRadialByWidth(benchmark::State& state)
{
    PatternMain m;
    CSailZoneContents& c = m.root.GetZoneData();
    c.get_boundary(&m.root);
    int seams = 0;
    for (auto _ : state) {
        VerticalPanelGenerator g(m.sail.get(), &c);
        seams = 0;
        std::unique_ptr<CSailRadialCut> seam(
            g.GetFirstCutRadialTopsailAft(60000.0, Point2d(0, 0), Point2d(0, 0), 1.0, 0.0));
        for (; seam != nullptr && seams < 100; ++seams)
            seam.reset(g.GetNextCutRadialTopsailAft());
    }
    state.counters["seams"] = seams;
}
BENCHMARK(BM_TopsailRadialByWidth)->Unit(benchmark::kMillisecond);

} // namespace
