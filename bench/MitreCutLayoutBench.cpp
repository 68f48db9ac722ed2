// The mitre-cut layout of the reference main: the root split at the mitre and both zones
// filled with seams fitted on developed trial panels, for 1 m and 0.6 m cloth.
#include "cutting/zones/CSailZone.h"
#include "cutting/development/MitreCutLayoutGenerator.h"

#include "PatternedMain.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MitreCutLayout(benchmark::State& state)
{
    patternedmain::PatternedMain m;
    int seams = 0;
    for (auto _ : state) {
        MitreCutLayoutGenerator g(m.root, *m.sail);
        g.panel_width = static_cast<int>(state.range(0));
        g.GenerateLayout();
        seams = m.root.GetSubZone(0)->GetZoneData().GetNumCuts() + m.root.GetSubZone(1)->GetZoneData().GetNumCuts();
        benchmark::DoNotOptimize(seams);
    }
    state.counters["seams"] = seams;
}
BENCHMARK(BM_MitreCutLayout)->Arg(100000)->Arg(60000)->Unit(benchmark::kMillisecond);

} // namespace
