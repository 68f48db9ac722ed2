// Vertical (also cut flat from either side) and fan-cut seams by panel width with the
// seam generator on the reference main's root zone, a topsail's radial seams from its
// head (on the main's edges and on the reference gaff topsail), and the radial seams of
// the main's lower half by width: each trial measured on the developed trial panel the
// zone's builders make, beside the older measure on the strip between the two seams.
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/VerticalPanelGenerator.h"
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"

#include "PatternedMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using VerticalMain = patternedmain::PatternedMain;

void BM_VerticalZoneByWidth(benchmark::State& state)
{
    VerticalMain m;
    CSailZoneContents& c = m.root.GetZoneData();
    for (auto _ : state) {
        c.DeleteAll();
        c.AddVerticalPanels(&m.root, 0, 60000.0, true, PanelEnums::GEN_ALIGN_LEFT, 0, 0, 1.0, 1.0, 100.0,
                            PanelEnums::MATERIAL_ALIGNMENT_1);
        benchmark::DoNotOptimize(c.GetNumCuts());
    }
    state.counters["seams"] = c.GetNumCuts();
}
BENCHMARK(BM_VerticalZoneByWidth)->Unit(benchmark::kMillisecond);

// Cut flat, from the luff (0) or the leech (1): from the leech each seam is fitted
// again against the next seam, fitted ahead, so that the panel it closes is measured
// as it will be cut.
void BM_VerticalZoneByWidthFlatCut(benchmark::State& state)
{
    VerticalMain m;
    CSailZoneContents& c = m.root.GetZoneData();
    c.SetEnforceStraight(true);
    const PanelEnums::EnumGenAlignment_t side =
        state.range(0) != 0 ? PanelEnums::GEN_ALIGN_RIGHT : PanelEnums::GEN_ALIGN_LEFT;
    for (auto _ : state) {
        c.DeleteAll();
        c.AddVerticalPanels(&m.root, 0, 60000.0, true, side, 0, 0, 1.0, 1.0, 100.0, PanelEnums::MATERIAL_ALIGNMENT_1);
        benchmark::DoNotOptimize(c.GetNumCuts());
    }
    state.counters["seams"] = c.GetNumCuts();
}
BENCHMARK(BM_VerticalZoneByWidthFlatCut)->Arg(0)->Arg(1)->ArgName("leech")->Unit(benchmark::kMillisecond);

void BM_FanCutZoneByWidth(benchmark::State& state)
{
    VerticalMain m;
    CSailZoneContents& c = m.root.GetZoneData();
    for (auto _ : state) {
        c.DeleteAll();
        c.AddFanCutPanels(&m.root, 0, 60000.0, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                          PanelEnums::MATERIAL_ALIGNMENT_1);
        benchmark::DoNotOptimize(c.GetNumCuts());
    }
    state.counters["seams"] = c.GetNumCuts();
}
BENCHMARK(BM_FanCutZoneByWidth)->Unit(benchmark::kMillisecond);

void BM_TopsailRadialByWidth(benchmark::State& state)
{
    VerticalMain m;
    CSailZoneContents& c = m.root.GetZoneData();
    c.get_boundary(&m.root);
    int seams = 0;
    for (auto _ : state) {
        VerticalPanelGenerator g(m.sail.get(), &c);
        seams = 0;
        std::unique_ptr<CSailRadialCut> seam(
            g.GetFirstCutRadialTopsailAft(60000.0, Point2d(0, 0), Point2d(0, 0), 1.0, 0.0));
        for (; seam != nullptr && seams < 100; ++seams)
            seam.reset(g.GetNextCutRadialTopsailAft());
    }
    state.counters["seams"] = seams;
}
BENCHMARK(BM_TopsailRadialByWidth)->Unit(benchmark::kMillisecond);

// Lays a radial zone's seams by width again and again (arg 0 aft, 1 forward), in the
// topsail form or the plain one, and counts the seams of the last layout.
void LayRadialZone(benchmark::State& state, CSailZone& zone, double width, bool topsail)
{
    CSailZoneContents& c = zone.GetZoneData();
    const bool aft = state.range(0) == 0;
    c.SetStyle(aft ? PanelEnums::ZONE_RADIAL_AFT : PanelEnums::ZONE_RADIAL_FWD);
    for (auto _ : state) {
        c.DeleteAll();
        if (topsail && aft)
            c.AddRadialPanelsAftTopsail(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                        PanelEnums::MATERIAL_ALIGNMENT_1);
        else if (topsail)
            c.AddRadialPanelsFwdTopsail(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                        PanelEnums::MATERIAL_ALIGNMENT_1);
        else if (aft)
            c.AddRadialPanelsAft(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                 PanelEnums::MATERIAL_ALIGNMENT_1);
        else
            c.AddRadialPanelsFwd(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                 PanelEnums::MATERIAL_ALIGNMENT_1);
        benchmark::DoNotOptimize(c.GetNumCuts());
    }
    state.counters["seams"] = c.GetNumCuts();
}

// The reference gaff topsail as one radial zone (arg 0 aft, 1 forward), its seams laid
// from the head to 60 cm gores by width on the zone's developed trial panels.
void BM_GaffTopsailZoneByWidth(benchmark::State& state)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::GaffTopsail);
    sail->rebuild_surface();
    CSailCuttingPattern pattern;
    sail->SetCuttingPattern(&pattern);
    pattern.SetSail(sail.get());
    pattern.SetRadialSeamWidth(2000, true);
    LayRadialZone(state, pattern.GetRootZone(), 60000.0, true);
}
BENCHMARK(BM_GaffTopsailZoneByWidth)->Arg(0)->Arg(1)->ArgName("fwd")->Unit(benchmark::kMillisecond);

// The lower half of the reference main as a radial zone (arg 0 aft, 1 forward), its
// seams laid to 1 m gores by width; every trial seam closes a developed trial panel.
void BM_RadialZoneByWidthDevelopedTrials(benchmark::State& state)
{
    VerticalMain m;
    m.pattern.SetRadialSeamWidth(2000, true);
    m.root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    LayRadialZone(state, *m.root.GetSubZone(0), 100000.0, false);
}
BENCHMARK(BM_RadialZoneByWidthDevelopedTrials)->Arg(0)->Arg(1)->ArgName("fwd")->Unit(benchmark::kMillisecond);

// The same zone's edges without zone contents: the older form lays the radial seams by
// the strip between two seams, the measure the developed trial panel replaced.
void BM_RadialZoneByWidthStripTrials(benchmark::State& state)
{
    VerticalMain m;
    m.root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    CSailZone& zone = *m.root.GetSubZone(0);
    CSailZoneContents& c = zone.GetZoneData();
    c.get_boundary(&zone);
    const std::vector<Point3i>&t = c.GetBoundaryTop(), &b = c.GetBoundaryBottom(), &l = c.GetBoundaryLuff(),
                          &r = c.GetBoundaryLeech();
    const int direction = state.range(0) == 0 ? 1 : 0;
    int seams = 0;
    for (auto _ : state) {
        VerticalPanelGenerator g(m.sail.get(), t.data(), int(t.size()), b.data(), int(b.size()), l.data(),
                                 int(l.size()), r.data(), int(r.size()));
        g.SetMatAlignment(PanelEnums::MATERIAL_ALIGNMENT_1);
        g.SetSeamWidth(2000);
        seams = 0;
        std::unique_ptr<CSailRadialCut> seam(g.GetFirstCutRadial(direction, 100000.0, 1.0, 0.0, false));
        for (; seam != nullptr && seams < 100; ++seams)
            seam.reset(g.GetNextCutRadial());
    }
    state.counters["seams"] = seams;
}
BENCHMARK(BM_RadialZoneByWidthStripTrials)->Arg(0)->Arg(1)->ArgName("fwd")->Unit(benchmark::kMillisecond);

} // namespace
