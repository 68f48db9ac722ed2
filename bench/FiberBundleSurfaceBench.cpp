// A fibre group laid on the panel mold of the reference main cut into ten panels and
// carried onto the sail through every panel: its fifty paths alone and every string of
// an eight-string head, beside the same fifty paths mapped through the panels directly.
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "molds/CVSPanelSailMold.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/FiberGroups.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct GroupOnPanelMold {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    std::unique_ptr<CVSPanelSailMold> mold;
    std::unique_ptr<CSailFiberBundle> bundle;
    int headId = 0;

    // Order matters: the surface is rebuilt and the pattern tied to the sail before the zone is
    // cut, and the mold takes its panels from the finished pattern. The bundle comes last, since
    // it is laid on that mold.
    GroupOnPanelMold()
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        CSailZone& root = pattern.GetRootZone();
        root.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
        root.GetZoneData().AddCrossPanels(&root, 10, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, -1,
                                          -1, PanelEnums::MATERIAL_ALIGNMENT_0);
        mold = std::make_unique<CVSPanelSailMold>(sail.get(), &pattern);
        mold->MakeMoldPanels();
        auto* head = new CFiberHeadConfig;
        head->SetName("Surface bench head 8");
        head->SetNumStrings(8);
        // Eight strings have seven gaps, each of 2000 units, which is 2 cm.
        for (int i = 0; i < 7; ++i)
            head->SetSpacing(2000, i);
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        headId = head->GetId();
        // A band rising across the sail, so that every path crosses several panels.
        bundle = std::make_unique<CSailFiberBundle>(CSailFiberBundle::free_end, CSailFiberBundle::free_end, 0, 0,
                                                    mold.get(), false);
        // Both edges rise from 0.1 to 0.8 and lean by 0.45, the second 0.2 beside the first, so
        // the band keeps its width all the way up.
        bundle->SetEdgeCurve(0, testsupport::StraightOutline(0.05, 0.1, 0.5, 0.8));
        bundle->SetEdgeCurve(1, testsupport::StraightOutline(0.25, 0.1, 0.7, 0.8));
        // The two edges count as paths too, which makes fifty.
        bundle->SetNumPaths(48);
        bundle->SetHeadConfig(headId);
        bundle->rebuild();
    }
    // The bundle goes before the mold it points to, and the sail lets go of the pattern before
    // that member is destroyed. The head is taken out of the global library because each benchmark
    // run builds its own fixture and would otherwise leave one more head behind.
    ~GroupOnPanelMold()
    {
        bundle.reset();
        mold.reset();
        sail->SetCuttingPattern(nullptr);
        GetGlobalSettings()->GetFiberHeadConfigLib().erase(headId);
    }
};

// Argument 0: the paths alone; 1: every string's path.
void BM_BundleSurfaceProjection(benchmark::State& state)
{
    GroupOnPanelMold g;
    const bool strings = state.range(0) != 0;
    size_t pieces = 0;
    for (auto _ : state) {
        // Showing the strings and back marks the projection stale.
        g.bundle->SetShowAll(!strings);
        // The second call leaves the setting the argument asks for. One call alone would change
        // nothing from the second round on, and the projection would be timed without its work.
        g.bundle->SetShowAll(strings);
        g.bundle->RebuildSurfacePoints(g.mold.get(), 0);
        pieces = g.bundle->GetSurfacePoints().size();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_BundleSurfaceProjection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BundlePathsMappedThroughPanels(benchmark::State& state)
{
    GroupOnPanelMold g;
    std::vector<std::vector<Point2d>> outlines2d;
    std::vector<std::vector<Point3i>> outlines3d;
    // The outlines are fetched once, ahead of the timing, and share their index with the mold's
    // panels.
    for (const CVSPanelSailMold::PanelData& d : g.mold->GetPanelData()) {
        outlines2d.emplace_back();
        outlines3d.emplace_back();
        d.GetOutlines(outlines2d.back(), outlines3d.back());
    }
    int* counts = nullptr;
    Point3d** paths = g.bundle->GetFiberPaths(&counts);
    const int n = g.bundle->GetNumberOfPathsActual();
    size_t points = 0;
    for (auto _ : state) {
        std::vector<CVSPanelSailMold::PanelData>& panels = g.mold->GetPanelData();
        // Each path is tried on each panel, whether or not it crosses it: ten panels and fifty
        // paths make 500 mappings a round.
        for (size_t p = 0; p < panels.size(); ++p)
            for (int i = 0; i < n; ++i)
                points += panels[p].MapPathTo3D(paths[i], counts[i], outlines2d[p], outlines3d[p], 0, false).size();
    }
    // The sum runs on over all rounds and means nothing in itself; it is there so that the
    // mappings cannot be optimised away.
    benchmark::DoNotOptimize(points);
}
BENCHMARK(BM_BundlePathsMappedThroughPanels)->Unit(benchmark::kMillisecond);

} // namespace
