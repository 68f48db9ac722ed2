// Developing a whole cross-cut sail: the reference main's cross cuts laid by count and
// every band developed into a flat panel with its seams, forced on every run.
#include "PatternedMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct CutMain : patternedmain::PatternedMain {
    CSailZoneContents& contents = root.GetZoneData();

    explicit CutMain(int seams)
    {
        contents.SetCrossSeamWidth(1500);
        contents.SetRadialSeamWidth(1500);
        contents.SetSplitSeamWidth(1500);
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        contents.AddCrossPanels(&root, seams + 1, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                PanelEnums::MATERIAL_ALIGNMENT_0);
    }
};

void BM_DevelopPanelsForced(benchmark::State& state)
{
    CutMain m(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        m.contents.DevelopPanels(&m.pattern, m.sail.get(), &m.root, true);
        benchmark::DoNotOptimize(m.contents.GetNumDevPanels());
    }
    state.counters["seams"] = m.contents.GetNumCuts();
    state.counters["panels"] = m.contents.GetNumDevPanels();
}
BENCHMARK(BM_DevelopPanelsForced)->Arg(10)->Arg(30)->ArgName("cuts")->Unit(benchmark::kMillisecond);

} // namespace
