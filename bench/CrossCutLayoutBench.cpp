// Cross-cut seams by panel width on the reference main, on the whole sail and with the
// straightening pass; beside them the same number of seams by count, the layout without
// any trial panels, and the generator's own searches up the whole main, in the root
// zone and on the whole sail by the pattern's layout style.
#include "PatternedMain.h"
#include "cutting/development/PanelLayoutGenerator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct CrossCutMain : patternedmain::PatternedMain {
    void Lay(bool byWidth, int count)
    {
        CSailZoneContents& c = root.GetZoneData();
        c.DeleteAll();
        c.AddCrossPanels(&root, count, 120000.0, byWidth, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                         PanelEnums::MATERIAL_ALIGNMENT_0);
    }
};

void BM_AddCrossPanelsByWidth(benchmark::State& state)
{
    CrossCutMain m;
    m.root.GetZoneData().SetEnforceStraight(state.range(0) != 0);
    for (auto _ : state) {
        m.Lay(true, 0);
        benchmark::DoNotOptimize(m.root.GetZoneData().GetNumCuts());
    }
    state.counters["seams"] = m.root.GetZoneData().GetNumCuts();
}
BENCHMARK(BM_AddCrossPanelsByWidth)->Arg(0)->Arg(1)->ArgName("straight")->Unit(benchmark::kMillisecond);

void BM_AddCrossPanelsByCount(benchmark::State& state)
{
    CrossCutMain m;
    m.Lay(true, 0);
    const int count = m.root.GetZoneData().GetNumCuts() + 1;
    for (auto _ : state) {
        m.Lay(false, count);
        benchmark::DoNotOptimize(m.root.GetZoneData().GetNumCuts());
    }
}
BENCHMARK(BM_AddCrossPanelsByCount)->Unit(benchmark::kMillisecond);

// One search after another from the foot to the head. A search that stalls a unit wide
// of the cloth answers false on a good cut: the run goes on from it.
void BM_DeriveCrossCutsUpTheMain(benchmark::State& state)
{
    CrossCutMain m;
    const bool wholeSail = state.range(0) != 0;
    int cuts = 0;
    for (auto _ : state) {
        PanelLayoutGenerator gen(m.sail.get(), wholeSail ? nullptr : &m.root);
        Point2d bottom(0.0, 0.0);
        cuts = 0;
        for (; cuts < 100; ++cuts) {
            Point2d top(bottom.x + 5.0, 0.0);
            if (wholeSail)
                gen.DeriveCrossCut(bottom, top, 120000, CSailCuttingPattern::parallelToFoot, 0.0);
            else
                gen.DeriveCrossCut(bottom, top, 120000, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
            if (top.x >= 100.0 || top.x <= bottom.x)
                break;
            bottom = top;
        }
        benchmark::DoNotOptimize(cuts);
    }
    state.counters["cuts"] = cuts;
}
BENCHMARK(BM_DeriveCrossCutsUpTheMain)->Arg(0)->Arg(1)->ArgName("wholeSail")->Unit(benchmark::kMillisecond);

} // namespace
