// Mesh building on a grid of up to about a million triangles: the triangle mesh's
// appends, normals, back sides and layers beside a plain Eigen loop over the same
// triangles (the same sums without the mesh's bookkeeping).
#include "render/Model3D.h"

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A wavy n x n grid of nodes (model units) and its 2 (n - 1)^2 triangles.
struct BenchGrid {
    // Stored row by row: the node in column i of row j is at j * n + i.
    std::vector<Point3i> nodes;
    std::vector<Point3i> triangles;
    explicit BenchGrid(int n)
    {
        // The remainder keeps heights between 0 and 1600 and varies them from node to node, so the
        // triangles do not all share one normal. For i = 2, j = 1 it is 27 % 17 = 10, a height of
        // 1000.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                nodes.emplace_back(i * 1000, j * 1000, ((i * 7 + j * 13) % 17) * 100);
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                // Node a is the cell's first corner, and both triangles share the diagonal from a
                // to a + n + 1 and turn the same way. For n = 128 the first cell gives (0, 1, 129)
                // and (0, 129, 128).
                const int a = j * n + i;
                triangles.emplace_back(a, a + 1, a + n + 1);
                triangles.emplace_back(a, a + n + 1, a + n);
            }
    }
    int NodeCount() const { return static_cast<int>(nodes.size()); }
    int TriangleCount() const { return static_cast<int>(triangles.size()); }
};

void Model3DPushTris(benchmark::State& state)
{
    const BenchGrid grid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new model each pass, so that every append starts from empty instead of growing the
        // last one. Its construction and destruction are timed as well.
        Model3D model;
        model.PushTris(grid.nodes.data(), grid.NodeCount(), grid.triangles.data(), grid.TriangleCount(), true);
        benchmark::DoNotOptimize(model.Vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * grid.TriangleCount());
}

void Model3DRecalculateNormals(benchmark::State& state)
{
    const BenchGrid grid(static_cast<int>(state.range(0)));
    // Filled once outside the loop, so only the recalculation is timed, repeated on the same mesh.
    Model3D model;
    model.PushTris(grid.nodes.data(), grid.NodeCount(), grid.triangles.data(), grid.TriangleCount(), true);
    for (auto _ : state) {
        model.RecalculateNormals();
        benchmark::DoNotOptimize(model.Vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * grid.TriangleCount());
}

void Model3DAddBackFacingSurface(benchmark::State& state)
{
    const BenchGrid grid(static_cast<int>(state.range(0)));
    Model3D front;
    front.PushTris(grid.nodes.data(), grid.NodeCount(), grid.triangles.data(), grid.TriangleCount(), true);
    for (auto _ : state) {
        state.PauseTiming();
        // Adding the back changes the model, so each pass needs a front-only copy. The copy is
        // made with the clock stopped.
        Model3D model = front;
        state.ResumeTiming();
        model.AddBackFacingSurface();
        benchmark::DoNotOptimize(model.Faces().data());
    }
    state.SetItemsProcessed(state.iterations() * grid.TriangleCount());
}

void Model3DPushTriangleLayer(benchmark::State& state)
{
    const BenchGrid grid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Model3D model;
        model.PushTriangleLayer(grid.nodes.data(), grid.NodeCount(), grid.triangles.data(), grid.TriangleCount(),
                                nullptr, 500.0f, true);
        benchmark::DoNotOptimize(model.Vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * grid.TriangleCount());
}

// The reference: the area-weighted vertex normals of the same grid in Eigen arrays.
void EigenVertexNormals(benchmark::State& state)
{
    const BenchGrid grid(static_cast<int>(state.range(0)));
    // Converted to floats before the loop, so the conversion is not timed.
    Eigen::Matrix3Xf positions(3, grid.NodeCount());
    for (int i = 0; i < grid.NodeCount(); ++i)
        positions.col(i) << float(grid.nodes[i].x), float(grid.nodes[i].y), float(grid.nodes[i].z);
    Eigen::Matrix3Xf normals(3, grid.NodeCount());
    for (auto _ : state) {
        // The sums below accumulate, so they must start from zero on each pass.
        normals.setZero();
        for (const Point3i& t : grid.triangles) {
            const Eigen::Vector3f a = positions.col(t.x);
            // The cross product is twice the triangle's area long, so adding it unnormalised
            // weights by area. Legs of 1000 at a right angle give 1,000,000 for an area of
            // 500,000.
            const Eigen::Vector3f n = (a - positions.col(t.y)).cross(a - positions.col(t.z));
            normals.col(t.x) += n;
            normals.col(t.y) += n;
            normals.col(t.z) += n;
        }
        // Scaled to unit length only after all triangles are summed, or the area weights would be
        // lost. All triangles face up, so no sum cancels to zero.
        normals.colwise().normalize();
        benchmark::DoNotOptimize(normals.data());
    }
    state.SetItemsProcessed(state.iterations() * grid.TriangleCount());
}

// 128 x 128 nodes: 32258 triangles; 708 x 708: about a million.
#define MESH_BENCH(name) BENCHMARK(name)->Arg(128)->Arg(256)->Arg(708)->Unit(benchmark::kMillisecond)
// Every benchmark runs at the same three sizes, so its triangles per second can be set against the
// Eigen loop's.
MESH_BENCH(Model3DPushTris);
MESH_BENCH(Model3DRecalculateNormals);
MESH_BENCH(Model3DAddBackFacingSurface);
MESH_BENCH(Model3DPushTriangleLayer);
MESH_BENCH(EigenVertexNormals);

} // namespace
