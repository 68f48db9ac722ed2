// A fibre bundle's path rebuild with every string's machine path, the density map a
// layout builds from it on the mold's grid, and a layout's map of one group and of ten
// on a grid of 40 by 60.
#include "fibres/CSailFiberBundle.h"
#include "fibres/detail/FiberDensityMap.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/Point2d.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/TestMold.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A 10 m by 20 m sail with 20 cm of camber.
testsupport::TestMold& BenchMold()
{
    static testsupport::TestMold mold(1000000.0, 2000000.0, 200000.0, 20000.0);
    return mold;
}

// A head of eight strings 2 cm apart and a centred machine, in the libraries.
struct BenchHead {
    int headId = 0;
    int machineId = 0;
    BenchHead()
    {
        auto* head = new CFiberHeadConfig;
        head->SetName("Bench head 8");
        head->SetNumStrings(8);
        for (int i = 0; i < 7; ++i)
            head->SetSpacing(2000, i);
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        headId = head->GetId();
        auto* machine = new CFiberMachine;
        machine->SetName("Bench machine");
        machine->SetOriginPosition(CFiberMachine::ORIGIN_MIDDLE);
        GetGlobalSettings()->GetFiberMachineLib().Add(machine);
        machineId = machine->GetId();
    }
};

const BenchHead& Head()
{
    static const BenchHead head;
    return head;
}

// Fifty paths from the tack fanning to the head.
std::unique_ptr<CSailFiberBundle> BenchBundle()
{
    auto bundle = std::make_unique<CSailFiberBundle>(CSailFiberBundle::tack, CSailFiberBundle::head, 0, 0,
                                                     &BenchMold(), false);
    bundle->SetNumPaths(48);
    bundle->SetHeadConfig(Head().headId);
    bundle->SetSystem(Head().machineId);
    return bundle;
}

void BM_BundleRebuildAllPaths(benchmark::State& state)
{
    auto bundle = BenchBundle();
    GlobalSettings* settings = GetGlobalSettings();
    CFiberHeadConfig* head = settings->GetFiberHeadConfigLib().Find(Head().headId);
    CFiberMachine* machine = settings->GetFiberMachineLib().Find(Head().machineId);
    for (auto _ : state) {
        bundle->MarkChanged();
        bundle->rebuild();
        bundle->buildEveryPath(head, machine);
        benchmark::DoNotOptimize(bundle->GetStringPath(25, 7));
    }
}
BENCHMARK(BM_BundleRebuildAllPaths)->Unit(benchmark::kMillisecond);

void BM_BundleDensityMap(benchmark::State& state)
{
    auto bundle = BenchBundle();
    bundle->rebuild();
    GlobalSettings* settings = GetGlobalSettings();
    const int u = settings->GetFiberDPICountU();
    const int v = settings->GetFiberDPICountV();
    const int half = settings->GetFiberDPISampleSize();
    std::unique_ptr<Point3i[]> samples(BenchMold().GetMeshPoints(u, v));
    std::vector<Point2d> out(static_cast<size_t>(u) * v);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), Point2d(0.0, 0.0));
        bundle->BuildDensityMap(samples.get(), out.data(), u * v, half);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["samples"] = u * v;
}
BENCHMARK(BM_BundleDensityMap)->Unit(benchmark::kMillisecond);

void BM_LayoutDensityMap(benchmark::State& state)
{
    constexpr int kMapU = 40;
    constexpr int kMapV = 60;
    std::vector<std::unique_ptr<CSailFiberBundle>> owned;
    std::vector<CSailFiberBundle*> bundles;
    for (int i = 0; i < state.range(0); ++i) {
        // Ten paths a group keeps ten groups within seconds.
        owned.push_back(BenchBundle());
        owned.back()->SetNumPaths(8);
        owned.back()->rebuild();
        bundles.push_back(owned.back().get());
    }
    const int half = GetGlobalSettings()->GetFiberDPISampleSize();
    for (auto _ : state) {
        Point3i* grid = nullptr;
        Point2d* values = nullptr;
        fibredensity::Build(&BenchMold(), bundles, Head().machineId, kMapU, kMapV, half, grid, values);
        benchmark::DoNotOptimize(values);
        delete[] grid;
        delete[] values;
    }
    state.counters["samples"] = kMapU * kMapV;
}
BENCHMARK(BM_LayoutDensityMap)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
