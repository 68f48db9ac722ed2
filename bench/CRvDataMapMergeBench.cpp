// Adding up the results of many runs: 1,000 maps of 22 keys merged into one, beside
// appending the same values to 22 plain vectors (the reference for the map's own cost).
#include "document/CRvDataMap.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRunKeys = 22;
// Each key holds one row of a few components per run, as an operating condition does.
constexpr int kRunComponents = 3;

const std::vector<std::unique_ptr<CRvDataMap>>& RunMaps(int runs)
{
    static std::vector<std::unique_ptr<CRvDataMap>> maps;
    if (static_cast<int>(maps.size()) != runs) {
        maps.clear();
        for (int r = 0; r < runs; ++r) {
            auto map = std::make_unique<CRvDataMap>();
            for (int k = 0; k < kRunKeys; ++k) {
                const double row[kRunComponents] = {r + 0.1 * k, r - 0.2 * k, r * 0.5};
                map->Add1DVector(("key" + std::to_string(k)).c_str(), row, 1, kRunComponents);
            }
            maps.push_back(std::move(map));
        }
    }
    return maps;
}

void RvDataMapMerge(benchmark::State& state)
{
    const auto& runs = RunMaps(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CRvDataMap total;
        for (const auto& run : runs)
            total.Merge(*run);
        benchmark::DoNotOptimize(total.GetCount());
    }
}

void RvDataMapVectorAppend(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::array<std::vector<double>, kRunKeys> total;
        for (int r = 0; r < runs; ++r)
            for (int k = 0; k < kRunKeys; ++k) {
                const double row[kRunComponents] = {r + 0.1 * k, r - 0.2 * k, r * 0.5};
                total[static_cast<size_t>(k)].insert(total[static_cast<size_t>(k)].end(), row, row + kRunComponents);
            }
        benchmark::DoNotOptimize(total[0].data());
    }
}

} // namespace

BENCHMARK(RvDataMapMerge)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RvDataMapVectorAppend)->Arg(1000)->Unit(benchmark::kMicrosecond);
