// A design section's girth search on a spinnaker by how far the girth moves, and the
// chord search of a changed camber by its factor; one section rebuild and one flat
// section build beside them are the cost of a single round.
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<CBasicSail> Spinnaker()
{
    auto sail = std::make_unique<CBasicSail>();
    sail->SetSailType(CBasicSail::Spinnaker);
    sail->DeleteSections();
    for (double p : {0.0, 0.5, 1.0})
        sail->GetSections().push_back(new CSailSection(sail.get(), 18.0, 50.0, 0.0, 30.0, -30.0, p, 0.0));
    return sail;
}

void SailSectionSetGirth(benchmark::State& state)
{
    auto sail = Spinnaker();
    CSailSection& section = *sail->GetSections()[1];
    section.GetPoint(0);
    const int target = section.GetCurveLength() + static_cast<int>(state.range(0));
    for (auto _ : state) {
        section.SetRoach(0);
        section.SetGirth(target);
        benchmark::DoNotOptimize(section.GetGirth());
    }
}
BENCHMARK(SailSectionSetGirth)->Arg(1000)->Arg(20000)->Arg(100000);

void SailSectionRebuild(benchmark::State& state)
{
    auto sail = Spinnaker();
    CSailSection& section = *sail->GetSections()[1];
    for (auto _ : state) {
        section.rebuild_bezier();
        benchmark::DoNotOptimize(section.GetCurveLength());
    }
}
BENCHMARK(SailSectionRebuild);

void SailSectionGetNewChordLength(benchmark::State& state)
{
    auto sail = Spinnaker();
    CSailSection& section = *sail->GetSections()[1];
    section.GetPoint(0);
    const double factor = state.range(0) / 100.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(section.GetNewChordLength(factor));
}
BENCHMARK(SailSectionGetNewChordLength)->Arg(100)->Arg(125)->Arg(200);

void SailSectionFlatBuild(benchmark::State& state)
{
    auto sail = Spinnaker();
    CSailSection& section = *sail->GetSections()[1];
    section.GetPoint(0);
    BezierCurve out[2];
    for (auto _ : state) {
        section.build_section_curves(0.18, 0.5, 30.0, -30.0, 400000.0, out);
        benchmark::DoNotOptimize(out[0].Length() + out[1].Length());
    }
}
BENCHMARK(SailSectionFlatBuild);

} // namespace
