// An older-layout radial panel of the reference main from its foot to its head, its
// seams fanned from the lower leech corner to the head: laying its boundary on the sail
// again, and tracing every seam's mesh line over the surface.
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/CSailRadialCut.h"
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using referencedesigns::SailKind;

// Mesh lines at 50 mm.
constexpr double kMeshSpacing = 5000.0;

struct RadialMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailCuttingPattern pattern;
    CSailPanel panel{100.0, 0.0};

    explicit RadialMain(int seams)
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        // One seam from the bi-radial style, the rest inserted after it.
        panel.SetStyle(CSailPanel::biRadial);
        panel.SetStyle(CSailPanel::radial);
        for (int i = 1; i < seams; ++i)
            panel.InsertCut(0, 0, true);
        // Seam i from (i + 1) / (seams + 1) of the head to the leech just above the clew.
        for (int i = 0; i < panel.GetNumRadialCuts(); ++i) {
            CSailRadialCut* seam = panel.RadialCuts_at(i);
            seam->SetTop(100.0 * (i + 1) / (seams + 1));
            seam->SetLeft(0.0);
            seam->SetBot(0.0);
            seam->SetRight(1.0);
        }
        panel.get_boundary(&pattern, sail.get());
    }
};

void LegacyRadialPanelGetBoundary(benchmark::State& state)
{
    RadialMain m(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        m.panel.SetBoundaryDirty();
        benchmark::DoNotOptimize(m.panel.get_boundary(&m.pattern, m.sail.get()));
    }
    state.counters["seams"] = m.panel.GetNumRadialCuts();
}

void LegacyRadialPanelGetCutPoints3dForMesh(benchmark::State& state)
{
    RadialMain m(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int* counts = nullptr;
        Point3i** lines = m.panel.GetCutPoints3dForMesh(&m.pattern, m.sail.get(), &counts, kMeshSpacing);
        benchmark::DoNotOptimize(lines);
        for (int i = 0; lines != nullptr && i < m.panel.GetNumRadialCuts(); ++i)
            delete[] lines[i];
        delete[] lines;
        delete[] counts;
    }
    state.counters["seams"] = m.panel.GetNumRadialCuts();
}

} // namespace

BENCHMARK(LegacyRadialPanelGetBoundary)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(LegacyRadialPanelGetCutPoints3dForMesh)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
