// Every batten pocket and reef band of the reference main with 6 full battens and 3
// reefs, each band built afresh (no cached band): its corners found by widening until
// the geodesic across is the band width, its two geodesic sides, the strip meshed and
// developed. Beside it the two side geodesics of every band alone, from corners found
// beforehand, to show what the surface's geodesics cost of the whole.
#include "ReferenceDesigns.h"
#include "cutting/panels/CrossPanel2d.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CReefPatchPanel.h"
#include "patches/DetailPatch.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBandBattens = 6;
constexpr double kReefHeights[] = {15.0, 30.0, 45.0};
// Pocket and reef bands 0.1 m wide.
constexpr int kBandWidth = 10000;

struct BandedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);

    BandedMain()
    {
        sail->AddBattens(kBandBattens, ParallelToFoot, true);
        for (double at : kReefHeights)
            sail->GetReefingPoints().push_back(new CSailReefPoint(at, at, 4, 0, 0));
        for (CSailBatten* batten : sail->GetBattenList())
            batten->ExtraPatches().SetBandWidth(kBandWidth);
        for (CSailReefPoint* reef : sail->GetReefingPoints())
            reef->ExtraPatches().SetBandWidth(kBandWidth);
    }
};

void BM_DetailBandsOnSail(benchmark::State& state)
{
    BandedMain m;
    CBasicSail& sail = *m.sail;
    int built = 0;
    for (auto _ : state) {
        built = 0;
        for (CSailBatten* batten : sail.GetBattenList()) {
            std::unique_ptr<CrossPanel2d> band(batten->ExtraPatches().BuildBattenBandCrossPanel(sail, *batten));
            built += band != nullptr;
        }
        for (CSailReefPoint* reef : sail.GetReefingPoints()) {
            std::unique_ptr<CrossPanel2d> band(reef->ExtraPatches().BuildReefBandCrossPanel(sail, *reef));
            built += band != nullptr;
        }
        benchmark::DoNotOptimize(built);
    }
    state.counters["bands"] = built;
}
BENCHMARK(BM_DetailBandsOnSail)->Unit(benchmark::kMillisecond);

void BM_DetailBandsOnSailGeodesics(benchmark::State& state)
{
    BandedMain m;
    CBasicSail& sail = *m.sail;
    // The corners of every band, found once: the reef bands along their reef lines,
    // the pockets along their full battens, as the bands themselves are found.
    std::vector<DetailPatchPanelParams> corners;
    for (CSailBatten* batten : sail.GetBattenList()) {
        int n = 0;
        std::unique_ptr<Point3i[]> pts(batten->GetPoints3d(n, -1.0, true));
        if (pts && n >= 2)
            corners.push_back(DetailPatch::GetPanelCornerData(sail, pts[0], pts[n - 1], batten->GetWidth(),
                                                              BattenPatchPanel::GetBattenPositioning(),
                                                              (kBandWidth - batten->GetWidth()) * 0.5, 0.0));
    }
    for (CSailReefPoint* reef : sail.GetReefingPoints())
        corners.push_back(DetailPatch::GetPanelCornerData(sail, reef->GetLuffPoint(&sail, 0),
                                                          reef->GetLeechPoint3i(&sail, 0), kBandWidth,
                                                          DetailPanelCentred, 0.0, 0.0));
    const DetailPatch helper;
    long points = 0;
    for (auto _ : state) {
        points = 0;
        for (const DetailPatchPanelParams& c : corners) {
            int na = 0;
            int nb = 0;
            std::unique_ptr<Point3i[]> a(helper.GetPanelGeodesic(na, sail, c.corner[0], c.corner[2], 0.0));
            std::unique_ptr<Point3i[]> b(helper.GetPanelGeodesic(nb, sail, c.corner[1], c.corner[3], 0.0));
            points += na + nb;
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["bands"] = static_cast<double>(corners.size());
    state.counters["side points"] = static_cast<double>(points);
}
BENCHMARK(BM_DetailBandsOnSailGeodesics)->Unit(benchmark::kMillisecond);

} // namespace
