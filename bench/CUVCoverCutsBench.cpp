// Placing the cuts of a leech-and-foot sun cover on the reference genoa at a panel
// width of 1 m, beside one build of the cover's widest panel: the placement builds a
// trial panel for every probe of its search, so its time over one build is about the
// number of panels it built.
#include "ReferenceDesigns.h"
#include "cutting/panels/UVPanel2d.h"
#include "patches/CUVCover.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct LeechAndFootCover {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> genoa = boat.Sail(referencedesigns::SailKind::Genoa);
    // From the middle of the foot round the clew to 97 % up the leech, the outline
    // turning about 1 m inside the clew.
    CUVCover cover{EdgeEnum::Foot, EdgeEnum::Leech, genoa.get(), 60.0, 97.0, false, 0.0};

    LeechAndFootCover()
    {
        const Point2d clew = cover.GetOutline().relativeToAbs(100.0, EdgeEnum::Foot);
        cover.GetOutline().GetControlPoints() = {cover.GetOutline().absToRelative(clew + Point2d(-130000.0, 100000.0))};
    }
};

void BM_UVCoverAddCutsByWidth(benchmark::State& state)
{
    LeechAndFootCover c;
    for (auto _ : state)
        c.cover.AddCutsByWidth(100000.0);
    state.counters["cuts"] = static_cast<double>(c.cover.GetCuts().size());
}
BENCHMARK(BM_UVCoverAddCutsByWidth)->Unit(benchmark::kMillisecond);

// The reference: one panel built and developed, the one between the first two cuts.
void BM_UVCoverBuildPanel(benchmark::State& state)
{
    LeechAndFootCover c;
    c.cover.AddCutsByWidth(100000.0);
    for (auto _ : state) {
        std::unique_ptr<UVPanel2d> panel(c.cover.BuildPanel(1));
        benchmark::DoNotOptimize(panel.get());
    }
}
BENCHMARK(BM_UVCoverBuildPanel)->Unit(benchmark::kMillisecond);

} // namespace
