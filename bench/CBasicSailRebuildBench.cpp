// Rebuilding a reference sail's surface (sections, chains, patches, turned copies and
// predicted sections), by number of design sections; a bare build beside it shows
// what the rebuild adds.
#include "examples/reference/ReferenceDesigns.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using referencedesigns::SailKind;

// The reference sail with extra sections midway between its own until it has n.
std::unique_ptr<CBasicSail> SailWithSections(const referencedesigns::ReferenceBoat& boat, SailKind kind, int n)
{
    auto sail = boat.Sail(kind);
    for (int i = 1; sail->GetNumSections() < n; i = i % (sail->GetNumSections() - 1) + 1)
        if (!sail->InsertSectionAt(i))
            break;
    sail->GetSurface(0.0);
    return sail;
}

template <SailKind kind, bool rebuild>
void SailSurfaceBuild(benchmark::State& state)
{
    const auto boat = referencedesigns::MakeBoat();
    auto sail = SailWithSections(boat, kind, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sail->SetGeomDirty(true);
        if (rebuild)
            sail->rebuild_surface();
        else
            sail->build_surface();
        benchmark::DoNotOptimize(sail->GetSurfaceSections().data());
    }
    state.counters["sections"] = sail->GetNumSections();
}

void MainRebuildSurface(benchmark::State& state) { SailSurfaceBuild<SailKind::Main, true>(state); }
void MainBuildSurface(benchmark::State& state) { SailSurfaceBuild<SailKind::Main, false>(state); }
void AsymRebuildSurface(benchmark::State& state) { SailSurfaceBuild<SailKind::Asym, true>(state); }
void AsymBuildSurface(benchmark::State& state) { SailSurfaceBuild<SailKind::Asym, false>(state); }

} // namespace

BENCHMARK(MainRebuildSurface)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainBuildSurface)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(AsymRebuildSurface)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(AsymBuildSurface)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);
