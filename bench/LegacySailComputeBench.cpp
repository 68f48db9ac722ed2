// The legacy sail's initial computation of a mainsail and a headsail from their
// records, and distances measured along its surface beside the straight distances of
// the same points, by the number of pairs.
#include "legacy/LegacyDesigns.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

void LegacySailInitialise(benchmark::State& state)
{
    std::unique_ptr<CHMSail> sail;
    if (state.range(0) == 1)
        sail = legacydesigns::MainFromRecord();
    else
        sail = legacydesigns::GenoaFromRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(sail->Initialise());
    state.SetLabel(state.range(0) == 1 ? "main" : "genoa");
}
BENCHMARK(LegacySailInitialise)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Pairs across the computed mainsail, luff to leech at heights up the sail.
std::vector<std::pair<point3d, point3d>> AcrossPairs(CSail& sail, int count)
{
    std::vector<std::pair<point3d, point3d>> pairs;
    for (int i = 0; i < count; ++i) {
        const double h = sail.head.z * (0.05 + 0.9 * (i % 97) / 97.0);
        pairs.emplace_back(sail.luff.PointAtHeight(h), sail.leech.PointAtHeight(h));
    }
    return pairs;
}

void LegacyGeoDistance(benchmark::State& state)
{
    auto sail = legacydesigns::MainFromRecord();
    sail->Initialise();
    const auto pairs = AcrossPairs(*sail, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        for (const auto& [a, b] : pairs)
            sum += sail->GetGeoDistance(a, b, 1, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(LegacyGeoDistance)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void LegacyStraightDistance(benchmark::State& state)
{
    auto sail = legacydesigns::MainFromRecord();
    sail->Initialise();
    const auto pairs = AcrossPairs(*sail, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        for (const auto& [a, b] : pairs) {
            const point3d d = b - a;
            sum += Length3(d.x, d.y, d.z);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(LegacyStraightDistance)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
