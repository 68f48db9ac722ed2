// The analysis scene's colour maps: the element-value picture of a membrane mesh of
// 20 000 elements beside the grid rasteriser over as many nodes, and the pressure plot
// of three 40 x 20 lattices (pictures, texture coordinates and surfaces).
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "analysis/struct/CStructMesh.h"
#include "render/ColourMapUtils.h"
#include "render/QV3DRenderSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A flat lattice of (cols - 1) x (rows - 1) x 2 triangles, its node lists filled the
// way the mesh builder fills them.
class BenchLatticeMesh : public CStructMesh {
public:
    BenchLatticeMesh(int cols, int rows)
    {
        // Node (i, j) gets index i + cols * j, the numbering the element loop below uses.
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i)
                m_nodes.emplace_back(0.01 * i, 0.0, 0.02 * j);
        // Each node's list starts with its element count, followed by the element indices. Node 0
        // belongs to elements 0 and 1, so its list ends as {2, 0, 1}.
        m_nodeElems.assign(m_nodes.size(), std::vector<int>{0});
        auto add = [&](int a, int b, int c) {
            MeshElem e;
            e.nodes[0] = a;
            e.nodes[1] = b;
            e.nodes[2] = c;
            for (int n : {a, b, c}) {
                // The count and the index must grow together. Elems().size() is the new element's
                // index only because the element is appended after this loop; appending it first
                // would make each index one too high.
                ++m_nodeElems[static_cast<size_t>(n)][0];
                m_nodeElems[static_cast<size_t>(n)].push_back(static_cast<int>(Elems().size()));
            }
            Elems().push_back(e);
        };
        for (int j = 0; j + 1 < rows; ++j)
            for (int i = 0; i + 1 < cols; ++i) {
                const int a = i + cols * j;
                // Both triangles share the diagonal from a to a + 1 + cols and wind the same way:
                // with 101 columns the first cell gives 0, 1, 102 and 0, 102, 101.
                add(a, a + 1, a + 1 + cols);
                add(a, a + 1 + cols, a + cols);
            }
        m_validity = 0;
    }
};

// The first using-declaration makes the colour map method public here so the bench can call it
// directly; the second inherits the constructors.
class BenchMeshScene : public QV3DSceneManagerMesh {
public:
    using QV3DSceneManagerMesh::CreateColourMapForElemWiseVals;
    using QV3DSceneManagerMesh::QV3DSceneManagerMesh;
};

void AnalysisScene_CreateColourMapForElemWiseVals(benchmark::State& state)
{
    // 101 x 101 nodes: 20 000 elements.
    BenchLatticeMesh mesh(101, 101);
    // One value per element, in element order; a sine stays within the -1 to 1 range passed to the
    // colour map.
    std::vector<double> values;
    for (int e = 0; e < mesh.GetNumElems(); ++e)
        values.push_back(std::sin(e * 0.001));
    // Declared before the scene that holds its address, so it is destroyed after it.
    QV3DRenderSystem system(nullptr, 0);
    BenchMeshScene scene(&system);
    for (auto _ : state) {
        std::vector<Point2d> coords;
        const unsigned texture = scene.CreateColourMapForElemWiseVals(&mesh, values.data(), -1.0, 1.0, coords);
        benchmark::DoNotOptimize(texture);
        // Deleted each round so that textures do not pile up; the deletion counts in the time.
        system.DeleteTexture(texture);
    }
    state.counters["elements"] = mesh.GetNumElems();
}
BENCHMARK(AnalysisScene_CreateColourMapForElemWiseVals)->Unit(benchmark::kMillisecond);

void AnalysisScene_DrawColourMapOverAsManyNodes(benchmark::State& state)
{
    // 200 x 100 nodes.
    std::vector<Point3d> grid;
    std::vector<double> values;
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 200; ++i) {
            grid.emplace_back(0.005 * i, 0.0, 0.02 * j);
            values.push_back(std::sin(i * 0.03) * std::cos(j * 0.05));
        }
    for (auto _ : state) {
        // Image, offset, scale and size are set afresh each round, so every call starts from the
        // same state.
        unsigned char* image = nullptr;
        Point3d offset;
        double scale = 0.0;
        int width = 1024, height = 1024;
        ColourMapUtils::DrawColourMap(&image, width, height, offset, scale, grid.data(), values.data(), 200, 100,
                                      -1.0, 1.0);
        benchmark::DoNotOptimize(image);
        // The picture comes back as an array the caller must free, or each round would leak one.
        delete[] image;
    }
    state.counters["nodes"] = static_cast<double>(grid.size());
}
BENCHMARK(AnalysisScene_DrawColourMapOverAsManyNodes)->Unit(benchmark::kMillisecond);

// A 40 x 20 lattice from x0 with circulations given by hand.
CAeroSailData* PressureBenchSail(double x0)
{
    // Each lattice is 3.9 long in x, so starts 4.5 apart leave gaps of 0.6 between sails.
    std::vector<Point3d> nodes;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 40; ++c)
            nodes.emplace_back(x0 + 0.1 * c, 0.02 * std::sin(c * 0.08), 0.5 + 0.4 * r);
    auto* sail = new CAeroSailData(nodes.data(), 40, 20, nullptr, 0, 0, nullptr);
    sail->SetWindSpeed(8.0);
    sail->Initalise(Point3d(), false);
    // One circulation per cell, 39 * 19 = 741 in all, chord index fastest, rising from 1.0 to
    // 3.08. They are passed to SailAnalysis after Initalise, so no solve is run.
    std::vector<double> gamma;
    for (int s = 0; s < 19; ++s)
        for (int c = 0; c < 39; ++c)
            gamma.push_back(1.0 + 0.05 * c + 0.01 * s);
    sail->SailAnalysis(gamma);
    return sail;
}

void AnalysisScene_RebuildAeroPressure(benchmark::State& state)
{
    AeroMultiSail aero;
    for (double x0 : {0.0, -4.5, -9.0})
        aero.AddSail(PressureBenchSail(x0));
    QV3DRenderSystem system(nullptr, 0);
    QV3DSceneManagerMesh scene(&system);
    // Materials, scene graph, scale and analysis nodes are set up once, in this order and untimed;
    // the rounds then rebuild the pressure plot on the same scene.
    scene.InitMaterials();
    scene.InitSceneGraph();
    scene.SetGlobalScale(1e-5);
    scene.InitAnalysisNodes(nullptr, &aero);
    for (auto _ : state)
        scene.RebuildAeroPressure(aero);
    state.counters["sails"] = aero.GetNumSails();
}
BENCHMARK(AnalysisScene_RebuildAeroPressure)->Unit(benchmark::kMillisecond);

} // namespace
