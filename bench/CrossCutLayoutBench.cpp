// Cross-cut seams by panel width on the reference main, on the whole sail and with the
// straightening pass; beside them the same number of seams by count, the layout without
// any trial panels.
#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct PatternMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();

    PatternMain()
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
    }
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
    PatternMain m;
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
    PatternMain m;
    m.Lay(true, 0);
    const int count = m.root.GetZoneData().GetNumCuts() + 1;
    for (auto _ : state) {
        m.Lay(false, count);
        benchmark::DoNotOptimize(m.root.GetZoneData().GetNumCuts());
    }
}
BENCHMARK(BM_AddCrossPanelsByCount)->Unit(benchmark::kMillisecond);

} // namespace
