// Draw-call generation and sorting for a scene of 10^4 mesh entities, beside a plain
// std::sort of the same keys.
#include "geometry/Point3f.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRendering.h"
#include "render/QV3DSceneGraph.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kEntities = 10000;

// Half opaque, half transparent, spread over 37 materials and 101 resources, each
// with eight world points.
struct RenderingBenchScene {
    RenderingBenchScene()
    {
        node.m_visible = true;
        for (int r = 0; r < 101; ++r) {
            resources.push_back(std::make_unique<QV3DModelResource>());
            resources.back()->m_id = static_cast<unsigned>(r + 1);
        }
        for (int i = 0; i < kEntities; ++i) {
            auto entity = std::make_unique<QV3DModelEntity>();
            entity->m_node = &node;
            // 7919 leaves 41 modulo 101, so neighbouring entities get different resources: 0, 41,
            // 82, 22 and so on, reaching all 101.
            entity->m_resource = resources[static_cast<std::size_t>((i * 7919) % 101)].get();
            entity->m_materialId = 1000u + static_cast<unsigned>((i * 31) % 37);
            // Even entities are opaque (0) and odd ones transparent (1), 5,000 of each.
            entity->m_renderQueue = i % 2;
            for (int p = 0; p < 8; ++p)
                entity->m_worldPoints.emplace_back(static_cast<float>((i * 13 + p) % 997), static_cast<float>(p),
                                                   static_cast<float>(i % 89));
            // The bare pointer is taken before the move empties entity. It stays valid as the
            // vector grows, since only the unique_ptr is relocated.
            list.push_back(entity.get());
            entities.push_back(std::move(entity));
        }
    }
    // Every entity stores this member's address, so each bench builds its scene in place and
    // leaves it there.
    QV3DSceneNode node{QV3DSceneNodeHandle{1, 0}, nullptr};
    std::vector<std::unique_ptr<QV3DModelResource>> resources;
    std::vector<std::unique_ptr<QV3DModelEntity>> entities;
    std::vector<QV3DModelEntity*> list;
};

void BM_RenderingOpaqueDrawCalls(benchmark::State& state)
{
    RenderingBenchScene scene;
    std::vector<QV3DDrawCall> calls;
    for (auto _ : state) {
        // Empties the vector but keeps its capacity, so later passes can reuse the storage.
        calls.clear();
        QV3DRendering::GenerateOpaqueDrawCalls(scene.list, calls);
        benchmark::DoNotOptimize(calls.data());
    }
    // The rate counts all 10,000 entities in the list, not the draw calls produced.
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_RenderingOpaqueDrawCalls);

void BM_RenderingTransparentDrawCalls(benchmark::State& state)
{
    RenderingBenchScene scene;
    std::vector<QV3DDrawCall> calls;
    for (auto _ : state) {
        // This point lies outside the entities' points, which span x 0 to 996, y 0 to 7 and z 0 to
        // 88.
        QV3DRendering::GenerateTransparentDrawCalls(scene.list, calls, Point3f(500, -2000, 300));
        benchmark::DoNotOptimize(calls.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_RenderingTransparentDrawCalls);

// Reference: the same opaque keys through a plain unstable sort of a prepared vector.
void BM_RenderingPlainSortReference(benchmark::State& state)
{
    RenderingBenchScene scene;
    std::vector<QV3DDrawCall> keys;
    for (std::size_t i = 0; i < scene.list.size(); ++i)
        if (scene.list[i]->m_renderQueue == 0)
            keys.push_back(QV3DDrawCall{scene.list[i]->m_materialId, scene.list[i]->m_resource->m_id, 0, 0,
                                        static_cast<unsigned>(i)});
    std::vector<QV3DDrawCall> calls;
    for (auto _ : state) {
        // Restores the unsorted order; otherwise every pass after the first would sort sorted
        // data. The copy is part of the timed work.
        calls = keys;
        std::sort(calls.begin(), calls.end(), [](const QV3DDrawCall& a, const QV3DDrawCall& b) {
            if (a.m_materialKey != b.m_materialKey)
                return a.m_materialKey < b.m_materialKey;
            if (a.m_resourceId != b.m_resourceId)
                return a.m_resourceId < b.m_resourceId;
            // The index is unique, so no two keys compare equal and the unstable sort has one
            // possible result. Entities 0 and 7474 share material 1000 and resource 1, and the
            // index puts 0 first.
            return a.m_entityIndex < b.m_entityIndex;
        });
        benchmark::DoNotOptimize(calls.data());
    }
    // Counts the whole scene as the other benches do, though 5,000 keys are sorted, so the rates
    // compare directly.
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_RenderingPlainSortReference);

} // namespace
