// A developed cross panel of the reference main divided by five vertical seams of its
// zone and every sub-panel seamed (the panel's seam build with the division); the same
// panel's seams built undivided are BM_CrossPanelBuildSeams of the same run.
#include "SeamPanelOnMain.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/CSailZoneContents.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSplitSeams = 5;

// The panel in a vertical zone of five seams from the top to the bottom, leaning aft
// towards the foot.
struct DividedPanelOnMain : seampanelonmain::SeamPanelOnMain {
    CSailZoneContents zone;

    DividedPanelOnMain()
    {
        zone.SetStyle(PanelEnums::ZONE_VERTICAL);
        for (int k = 1; k <= kSplitSeams; ++k) {
            const double at = 100.0 * k / (kSplitSeams + 1);
            zone.AddCut(CSailRadialCut(at, at + 2.0, 0.0, 0.0));
        }
    }
};

void BM_CrossPanelDivideAndSeamByFiveVerticals(benchmark::State& state)
{
    DividedPanelOnMain m;
    m.panel->SetZoneData(&m.zone);
    for (auto _ : state) {
        m.panel->BuildOutputSimple(&m.pattern, m.seams);
        m.panel->BuildSeams();
        benchmark::DoNotOptimize(m.panel->GetNumSubPanels());
    }
    state.counters["subPanels"] = m.panel->GetNumSubPanels();
}
BENCHMARK(BM_CrossPanelDivideAndSeamByFiveVerticals)->Unit(benchmark::kMicrosecond);

} // namespace
