// A ten-group UD-tape layout on the reference main's panel mold (eight panels, split
// into two moulds): the tow strings of every group carried onto the sail through the
// panels and fitted to them, beside the same strings only mapped; and the layout cut
// into one fibre panel per mould, beside one per mold panel.
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CUDTapeMachine.h"
#include "molds/CVSPanelSailMold.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/TapedPanelMold.h"

#include "TenTapeGroups.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Eight panels, split into two moulds after the fourth, with the ten groups.
struct TapedPanelMold : testsupport::TapedPanelMold {
    TapedPanelMold() : testsupport::TapedPanelMold(8, "Panel mold bench head")
    {
        std::vector<bool> splits(mold->GetPanelData().size() - 1, false);
        splits[3] = true;
        mold->SetPanelSeamSplit(splits);
        AddTenTapeGroups(layout, mold.get(), machine, true);
    }
};

TapedPanelMold& TapedMold()
{
    static TapedPanelMold taped;
    return taped;
}

void Strings(benchmark::State& state, bool fit)
{
    TapedPanelMold& t = TapedMold();
    for (auto _ : state) {
        std::vector<SurfacePath3d> strings;
        for (CUDTapeGroup* g : t.layout.GetGroups())
            g->RebuildFiberStringsSailSurface3D(t.mold.get(), t.machine, strings, fit);
        benchmark::DoNotOptimize(strings.data());
        state.counters["strings"] = static_cast<double>(strings.size());
    }
}

void BM_UDTapePanelMoldStringsFitted(benchmark::State& state) { Strings(state, true); }
BENCHMARK(BM_UDTapePanelMoldStringsFitted)->Unit(benchmark::kMillisecond);

// The tows carried through the panels with no fitting: what the fit adds.
void BM_UDTapePanelMoldStringsMappedOnly(benchmark::State& state) { Strings(state, false); }
BENCHMARK(BM_UDTapePanelMoldStringsMappedOnly)->Unit(benchmark::kMillisecond);

void Develop(benchmark::State& state, bool aligned)
{
    TapedPanelMold& t = TapedMold();
    for (auto _ : state) {
        std::vector<FiberPanel2d*> panels;
        if (aligned)
            t.mold->DevelopUDTapePanelsAligned(panels, &t.layout, t.machine, true);
        else
            t.mold->DevelopUDTapePanels(panels, &t.layout, t.machine, true);
        benchmark::DoNotOptimize(panels.data());
        for (FiberPanel2d* p : panels)
            delete p;
    }
}

void BM_UDTapePanelMoldDevelopAligned(benchmark::State& state) { Develop(state, true); }
BENCHMARK(BM_UDTapePanelMoldDevelopAligned)->Unit(benchmark::kMillisecond);

// One fibre panel per mold panel, without the moulds' edges, seams and alignment.
void BM_UDTapePanelMoldDevelopPerPanel(benchmark::State& state) { Develop(state, false); }
BENCHMARK(BM_UDTapePanelMoldDevelopPerPanel)->Unit(benchmark::kMillisecond);

} // namespace
