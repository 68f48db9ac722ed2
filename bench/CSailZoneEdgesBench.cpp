// Laying a zone tree's edges on the reference main: the root cut in four bands of three
// columns each, every edge found again from the sail, with plain cuts and with the cuts
// between the bands reshaped for straight panel edges; and one such reshaping alone.
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using referencedesigns::SailKind;

constexpr int kBands = 4;
constexpr int kColumns = 3;

// Members initialise in the order they are declared, so boat must come before sail, which is made
// from it, and pattern before root, which refers into it.
struct SplitMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();

    explicit SplitMain(bool reshaped)
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        for (int i = 0; i < kBands; ++i) {
            // Band i runs from i/4 to (i+1)/4, so band 1 lies between 0.25 and 0.5. One band's top
            // and the next one's bottom come out as the same double, which leaves neither gap nor
            // overlap between them.
            const double b = static_cast<double>(i) / kBands;
            const double t = static_cast<double>(i + 1) / kBands;
            CSailCut bottom(0.0, 0.0, b, b);
            CSailCut top(0.0, 0.0, t, t);
            auto* band = new CSailZone(nullptr, bottom, top);
            root.AddZone(band);
            for (int j = 0; j < kColumns; ++j) {
                // The columns vary the first pair of the cut's arguments where the bands vary the
                // second; column 1 runs from 1/3 to 2/3.
                const double l = static_cast<double>(j) / kColumns;
                const double r = static_cast<double>(j + 1) / kColumns;
                CSailCut left(l, l, 0.0, 0.0);
                CSailCut right(r, r, 0.0, 0.0);
                band->AddZone(new CSailZone(nullptr, left, right));
            }
            band->SetZoneBorders();
        }
        root.GetZoneData().SetEnforceStraightZoneSeam(reshaped);
    }
    // Every edge of every zone, the parents' first.
    void UpdateAll()
    {
        root.UpdateBoundary();
        for (CSailZone* band : root.GetZones()) {
            band->UpdateBoundary();
            for (CSailZone* column : band->GetZones())
                column->UpdateBoundary();
        }
    }
};

template <bool reshaped>
void ZoneTreeUpdateBoundary(benchmark::State& state)
{
    SplitMain s(reshaped);
    for (auto _ : state) {
        // Marking the root dirty before each pass is what makes UpdateAll find the edges again.
        s.root.SetDirty();
        s.UpdateAll();
        int n = 0;
        // Reads an edge of the last zone UpdateAll reaches, the third column of the fourth band.
        benchmark::DoNotOptimize(s.root.GetSubZone(kBands - 1)->GetSubZone(kColumns - 1)->GetTopEdge(n));
    }
    // The root, four bands and twelve columns: 1 + 4 * (1 + 3) = 17 zones.
    state.counters["zones"] = 1 + kBands * (1 + kColumns);
}

void MainSplit4x3UpdateBoundary(benchmark::State& state) { ZoneTreeUpdateBoundary<false>(state); }
void MainSplit4x3UpdateBoundaryReshaped(benchmark::State& state) { ZoneTreeUpdateBoundary<true>(state); }

void MainFlatteningAdjustment(benchmark::State& state)
{
    GlobalSettings* settings = GetGlobalSettings();
    // The settings are global to the process, so the old value is kept and put back at the end;
    // otherwise the benchmarks run after this one would inherit the changed setting.
    const bool saved = settings->GetStraightBottom();
    settings->SetStraightBottom(true);
    SplitMain s(true);
    // Sub-zone 2 is the third band, from 0.5 to 0.75, so its bottom cut is the seam at half height
    // with two bands on either side.
    CSailZone* above = s.root.GetSubZone(2);
    CSailCut cut = above->GetBottomCut();
    for (auto _ : state) {
        int n = 0;
        // The caller owns the returned array. It is freed in each pass, so that release is part of
        // the time.
        std::unique_ptr<Point3i[]> curve(s.root.GetBottomEdgeWithFlattenedZone(above, cut, n));
        benchmark::DoNotOptimize(curve.get());
    }
    settings->SetStraightBottom(saved);
}

} // namespace

BENCHMARK(MainSplit4x3UpdateBoundary)->Unit(benchmark::kMillisecond);
BENCHMARK(MainSplit4x3UpdateBoundaryReshaped)->Unit(benchmark::kMillisecond);
BENCHMARK(MainFlatteningAdjustment)->Unit(benchmark::kMillisecond);
