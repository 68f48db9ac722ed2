// A cross panel of the reference main between the cross cuts at 30 and 40 per cent, with
// n points on each cut (41 the zones' own count): its development over the surface, and
// its plotter output, plain and as a symmetric spinnaker panel.
#include "ReferenceCut.h"
#include "examples/reference/ReferenceDesigns.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/panels/CrossPanel2d.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using referencecut::Cut;

// The band with its luff and leech sides as straight two-point edges.
std::unique_ptr<CrossPanel2d> Band(CBasicSail& main, int count)
{
    std::vector<Point3i> bottom = Cut(main, 30, count);
    std::vector<Point3i> top = Cut(main, 40, count);
    std::unique_ptr<CrossPanel2d> panel(CrossPanel2d::MakePanelFromEdges(top.data(), count, bottom.data(), count));
    std::vector<Point3i> left{bottom.front(), top.front()};
    std::vector<Point3i> right{bottom.back(), top.back()};
    panel->SetLeftPoints(left.data(), 2);
    panel->SetRightPoints(right.data(), 2);
    return panel;
}

struct ReferenceMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
};

void CrossPanel2d_DevelopPanel(benchmark::State& state)
{
    ReferenceMain ref;
    std::unique_ptr<CrossPanel2d> panel = Band(*ref.main, static_cast<int>(state.range(0)));
    SailSurface& surface = ref.main->GetSurface(0.0);
    for (auto _ : state) {
        panel->DevelopPanel(false, surface, false, false);
        int n = 0;
        benchmark::DoNotOptimize(panel->GetPoints2d(n));
    }
}
BENCHMARK(CrossPanel2d_DevelopPanel)->Arg(11)->Arg(41)->Arg(161)->Unit(benchmark::kMicrosecond);

// The output build of a developed band, plain or from a spinnaker half.
void BuildOutput(benchmark::State& state, bool spin)
{
    ReferenceMain ref;
    std::unique_ptr<CrossPanel2d> panel = Band(*ref.main, static_cast<int>(state.range(0)));
    if (spin)
        panel->DevelopPanelSpin(ref.main->GetSurface(0.0));
    else
        panel->DevelopPanel(false, ref.main->GetSurface(0.0), false, false);
    CSailCuttingPattern pattern;
    const CPanelSeamData seams(1000, 1000, 1000);
    for (auto _ : state) {
        if (spin)
            panel->BuildOutputSpin(&pattern, seams);
        else
            panel->BuildOutputSimple(&pattern, seams);
        int n = 0;
        benchmark::DoNotOptimize(panel->GetCutPoints(0, n));
    }
}

void CrossPanel2d_BuildOutputSimple(benchmark::State& state)
{
    BuildOutput(state, false);
}
BENCHMARK(CrossPanel2d_BuildOutputSimple)->Arg(11)->Arg(41)->Arg(161)->Unit(benchmark::kMicrosecond);

void CrossPanel2d_BuildOutputSpin(benchmark::State& state)
{
    BuildOutput(state, true);
}
BENCHMARK(CrossPanel2d_BuildOutputSpin)->Arg(11)->Arg(41)->Arg(161)->Unit(benchmark::kMicrosecond);

} // namespace
