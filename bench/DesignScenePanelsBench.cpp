// The design scene's panels of the reference main cut across into 100 panels, each cut
// into its sorted parts, rebuilt as the viewer rebuilds a sail; the panels' own
// development is done once before.
#include "PatternedMain.h"

#include "cutting/development/CSailZoneContents.h"
#include "render/QV3DRenderSystem.h"
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void QV3DSceneManagerRireVavuru_RebuildElementsSailPanels(benchmark::State& state)
{
    patternedmain::PatternedMain main;
    CSailZoneContents& layout = main.root.GetZoneData();
    layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    layout.AddCrossPanels(&main.root, 100, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                          PanelEnums::MATERIAL_ALIGNMENT_0);
    QV3DRenderSystem system(nullptr, 0);
    QV3DSceneManagerRireVavuru scene(&system);
    scene.InitMaterials();
    scene.InitSceneGraph();
    scene.AddSailNode(0);
    scene.SetSubDividePanels(state.range(0) != 0);
    std::vector<unsigned> materials{scene.GetMaterialId(QV3DSceneManagerRireVavuru::PanelsMaterial)};
    scene.RebuildElementsSailPanels(main.sail.get(), 0, materials);
    state.counters["panels"] = main.root.GetTotalNumPanels();
    for (auto _ : state) {
        scene.RebuildElementsSailPanels(main.sail.get(), 0, materials);
        benchmark::DoNotOptimize(scene.GetNumModelEntities());
    }
    state.counters["parts"] = scene.GetNumModelEntities();
}
BENCHMARK(QV3DSceneManagerRireVavuru_RebuildElementsSailPanels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
