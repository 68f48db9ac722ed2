// Marking the reference main's details into its root zone: battens, a reef, a stripe,
// tell-tales, windows in a linked group, luff slides, the Cunningham, the knockback
// and cut-out with the tack and clew plies that take them, spreader, patch and girth
// marks; the pattern is made fresh each round so the marks do not pile up.
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailSlide.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailWindow.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_DrawDetails(benchmark::State& state)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    main->rebuild_surface();
    for (double at : {30.0, 50.0, 70.0})
        main->AddBatten(new CSailBatten(*main, false, at, 80000, 90.0, 3000));
    main->GetReefingPoints().push_back(new CSailReefPoint(20.0, 20.0, 4, 0, 0));
    main->GetDraftStripes().push_back(new CSailDraftStrip(30.0, 40.0));
    main->GetTellTales().push_back(new CSailTellTale(40.0, 0, 0, 3));
    SailWindowLinkGroup group;
    for (int i = 0; i < 3; ++i) {
        main->GetWindows().push_back(new CSailWindow(main.get(), 35.0 + 10.0 * i, 20000.0, "W"));
        group.m_windows.push_back(i);
    }
    main->GetWindowLinks().push_back(group);
    main->GetLuffSlides().SetAllSlidePositions({0.2, 0.4, 0.6, 0.8}, 1000);
    main->SetHasCunningham(true);
    main->SetCunninghamHeight(5.0);
    main->SetMarkSpreaders(true);
    main->SetMarkMeasurements(true);
    for (PatchLocation::Type corner : {PatchLocation::Tack, PatchLocation::Clew}) {
        int index = 0;
        CSailPatch* patch = main->GetPatch(corner, 0, index);
        for (double size : {20.0, 30.0})
            patch->GetLayerList().push_back(
                new CPatchLayer(main.get(), patch, size, size, CPatchLayer::Stack, false, false));
    }
    GetGlobalSettings()->SetPatchMarkPanels(true);
    const int tackZ = main->GetOrigin(MAST_MAX_BEND).z;
    for (auto _ : state) {
        CSailCuttingPattern pattern;
        pattern.SetSail(main.get());
        pattern.SetKnockbackData(Point3i(8000, 15000, tackZ + 60000), Point3i(12000, tackZ + 30000, 50000));
        pattern.SetCutoutData(Point3i(30000, 20000, 10000));
        pattern.DrawDetails(false);
        benchmark::DoNotOptimize(pattern.GetRootZone().GetDetails().size());
    }
}
BENCHMARK(BM_DrawDetails)->Unit(benchmark::kMillisecond);

} // namespace
