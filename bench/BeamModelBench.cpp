// The structural model's hot paths: a builder adding nodes and then finding them by
// id (beside a plain hash map of the same nodes), and a laminate tube's stiffness
// matrix.
#include "rig/beam/Nodes.h"
#include "rig/library/CompositeMaterial.h"

#include <benchmark/benchmark.h>

#include <unordered_map>

namespace {

void BM_NodesAddThenGetNodeById(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Nodes nodes;
        for (int i = 0; i < count; ++i) {
            Node n(Point3d(0.0, 0.0, 0.01 * i), false);
            nodes.addNode(n);
        }
        Node out;
        double sum = 0.0;
        for (int id = 0; id < count; ++id) {
            nodes.getNode(id, out);
            sum += out.getPosition().z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NodesAddThenGetNodeById)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

// The reference: the same nodes in a hash map keyed by id.
void BM_UnorderedMapAddThenFindById(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::unordered_map<int, Node> nodes;
        for (int i = 0; i < count; ++i) {
            Node n(Point3d(0.0, 0.0, 0.01 * i), false);
            n.setNodeID(i);
            nodes.emplace(i, n);
        }
        double sum = 0.0;
        for (int id = 0; id < count; ++id)
            sum += nodes.find(id)->second.getPosition().z;
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnorderedMapAddThenFindById)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

void BM_CompositeMaterialGetElasticMatrix(benchmark::State& state)
{
    CompositeMaterial laminate;
    const int plies = static_cast<int>(state.range(0));
    laminate.SetNumPlies(plies);
    CompositeBaseMaterial ply;
    ply.SetVolumeFrac(0.6);
    for (int i = 0; i < plies; ++i)
        laminate.SetPly(i, (i % 4) * 0.3926990816987241, ply);
    for (auto _ : state)
        benchmark::DoNotOptimize(laminate.GetElasticMatrix(0.2, 0.1, state.range(1) != 0));
}
BENCHMARK(BM_CompositeMaterialGetElasticMatrix)->Args({16, 0})->Args({16, 1})->Args({4, 0});

} // namespace
