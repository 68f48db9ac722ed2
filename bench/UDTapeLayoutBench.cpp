// A ten-group UD-tape layout on the reference main's own mold: the tow strings of every
// group with their edges (beside the bare tow lines they are cut from), and the
// layout developed onto the main's fibre cross panels.
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDTapeMachine.h"
#include "molds/CVSSailMold.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "PatternedMain.h"
#include "TenTapeGroups.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct TapedMain : patternedmain::PatternedMain {
    CVSSailMold mold{sail.get()};
    CUDTapeMachine* machine = nullptr;
    CUDTapeLayout layout;

    TapedMain()
    {
        root.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
        root.GetZoneData().AddCrossPanels(&root, 8, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, -1, -1,
                                          PanelEnums::MATERIAL_ALIGNMENT_0);
        machine = new CUDTapeMachine("Layout bench head");
        GetGlobalSettings()->GetUDTapeMachinesLib().Add(machine);
        layout.SetMold(&mold);
        layout.SetMachineID(machine->GetId());
        AddTenTapeGroups(layout, &mold, machine, false);
    }
    ~TapedMain() { GetGlobalSettings()->GetUDTapeMachinesLib().erase(machine->GetId()); }
};

TapedMain& Taped()
{
    static TapedMain taped;
    return taped;
}

void BM_UDTapeLayoutStrings(benchmark::State& state)
{
    TapedMain& t = Taped();
    for (auto _ : state) {
        std::vector<SurfacePath3d> strings;
        for (CUDTapeGroup* g : t.layout.GetGroups())
            g->RebuildFiberStringsSailSurface3D(&t.mold, t.machine, strings, true);
        benchmark::DoNotOptimize(strings.data());
        state.counters["strings"] = static_cast<double>(strings.size());
    }
}
BENCHMARK(BM_UDTapeLayoutStrings)->Unit(benchmark::kMillisecond);

// The tow lines alone, as the strings are cut from them (cached by the paths).
void BM_UDTapeLayoutTowLinesOnly(benchmark::State& state)
{
    TapedMain& t = Taped();
    for (auto _ : state) {
        size_t points = 0;
        for (CUDTapeGroup* g : t.layout.GetGroups())
            for (CUDTapePath* p : g->GetPaths())
                for (int tow = 0; tow < t.machine->GetNumTows(); ++tow)
                    points += p->GetTowPathPoints(tow, &t.mold, *t.machine, g->GetConfig()).size();
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_UDTapeLayoutTowLinesOnly)->Unit(benchmark::kMillisecond);

void BM_UDTapeLayoutDevelopPanels(benchmark::State& state)
{
    TapedMain& t = Taped();
    for (auto _ : state) {
        std::vector<FiberPanel2d*> panels;
        t.mold.DevelopUDTapePanels(panels, &t.layout, t.machine, true);
        benchmark::DoNotOptimize(panels.data());
    }
}
BENCHMARK(BM_UDTapeLayoutDevelopPanels)->Unit(benchmark::kMillisecond);

} // namespace
