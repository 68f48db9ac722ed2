// The flying shape's section cuts on a 20,000-element result with ten sections: the cut
// through the mesh (duplicate edges dropped, each crossing moved onto its edge's smooth
// curve) and the whole BuildShape, beside a plain loop that intersects every element
// edge with the same planes (no duplicate removal, no curve refinement). The edge-curve
// and node-normal benches time the refinement's two parts alone over the same crossing
// edges, so their share of the cut can be read off.
#include "GridMesh.h"
#include "analysis/struct/CFlyingSailShape.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

class FlyingGrid : public benchsupport::GridMeshOf<CStructMesh> {
public:
    FlyingGrid() : GridMeshOf(100, 100) { WalkEdges(); } // 20,000 elements
};

// The grid's analysis with a displaced shape: bellied in y across the chord, more aloft.
class FlyingResult : public StructAnalysisFEM {
public:
    FlyingResult() : StructAnalysisFEM(new FlyingGrid(), "Bench", 0.0, 0, false)
    {
        const CStructMesh& mesh = *GetStartingMesh();
        m_displacedNodes.reset(new Point3d[static_cast<size_t>(m_numNodes)]);
        for (int i = 0; i < m_numNodes; ++i) {
            const Point3d p = mesh.GetNodes3d()[i];
            m_displacedNodes[i] = p + Point3d(0.0, 0.8 * std::sin(p.x / 10.0 * modelunits::kPi) * (0.5 + p.z / 40.0), 0.0);
        }
        m_hasResults = true;
    }
};

FlyingResult& Result()
{
    static FlyingResult result;
    return result;
}

constexpr double kSections[10] = {5, 15, 25, 35, 45, 55, 65, 75, 85, 95};

// Every crossing edge of the ten planes, as the plain loop meets them (duplicates kept).
std::vector<std::pair<int, int>> CrossingEdges()
{
    FlyingResult& a = Result();
    const CStructMesh& mesh = *a.GetStartingMesh();
    const Point3d* nodes = a.GetDeformedMeshNodes();
    std::vector<std::pair<int, int>> edges;
    for (double h : kSections) {
        const Point3d origin = a.GetLuffAt(h, true);
        for (int e = 0; e < mesh.GetNumElems(); ++e) {
            const int* n = mesh.GetElems()[e].nodes;
            for (auto [i, j] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
                Point3d hit;
                if (GeomUtil::LinePlaneIntersect(nodes[n[i]], nodes[n[j]], origin, Point3d(0, 0, 1), hit))
                    edges.emplace_back(n[i], n[j]);
            }
        }
    }
    return edges;
}

void FlyingShapeProjectedSections(benchmark::State& state)
{
    FlyingResult& a = Result();
    for (auto _ : state)
        for (double h : kSections)
            benchmark::DoNotOptimize(a.GetProjectedSectionCurve(h, 18, true));
}
BENCHMARK(FlyingShapeProjectedSections)->Unit(benchmark::kMillisecond);

// The reference: every element's three edges against the same planes, straight
// crossings only.
void FlyingShapePlainPlaneLoop(benchmark::State& state)
{
    FlyingResult& a = Result();
    const CStructMesh& mesh = *a.GetStartingMesh();
    const Point3d* nodes = a.GetDeformedMeshNodes();
    std::vector<Point3d> origins;
    for (double h : kSections)
        origins.push_back(a.GetLuffAt(h, true));
    for (auto _ : state)
        for (const Point3d& origin : origins) {
            std::vector<Point3d> cut;
            for (int e = 0; e < mesh.GetNumElems(); ++e) {
                const int* n = mesh.GetElems()[e].nodes;
                for (auto [i, j] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
                    Point3d hit;
                    if (GeomUtil::LinePlaneIntersect(nodes[n[i]], nodes[n[j]], origin, Point3d(0, 0, 1), hit))
                        cut.push_back(hit);
                }
            }
            benchmark::DoNotOptimize(cut);
        }
}
BENCHMARK(FlyingShapePlainPlaneLoop)->Unit(benchmark::kMillisecond);

// The refinement's edge curves alone, over the edges the ten cuts keep (each shared edge
// once, as the cut keeps it: half the plain loop's list for interior edges).
void FlyingShapeEdgeCurves(benchmark::State& state)
{
    FlyingResult& a = Result();
    std::vector<std::pair<int, int>> edges = CrossingEdges();
    for (auto _ : state)
        for (size_t k = 0; k < edges.size(); k += 2)
            benchmark::DoNotOptimize(a.FindCurve(edges[k].first, edges[k].second, true));
    state.counters["edges"] = static_cast<double>(edges.size() / 2);
}
BENCHMARK(FlyingShapeEdgeCurves)->Unit(benchmark::kMillisecond);

// The node normals the edge curves ask for, alone.
void FlyingShapeNodeNormals(benchmark::State& state)
{
    FlyingResult& a = Result();
    std::vector<std::pair<int, int>> edges = CrossingEdges();
    for (auto _ : state)
        for (size_t k = 0; k < edges.size(); k += 2) {
            benchmark::DoNotOptimize(a.FindNodeNormal(edges[k].first, true));
            benchmark::DoNotOptimize(a.FindNodeNormal(edges[k].second, true));
        }
}
BENCHMARK(FlyingShapeNodeNormals)->Unit(benchmark::kMillisecond);

// The whole flying shape of a ten-section sail on the same result.
void FlyingShapeBuildShape(benchmark::State& state)
{
    FlyingResult& a = Result();
    for (auto _ : state) {
        state.PauseTiming();
        auto sail = std::make_unique<CBasicSail>();
        std::vector<CSailSection*>& sections = sail->GetSections();
        for (CSailSection* s : sections)
            delete s;
        sections.clear();
        for (int i = 0; i < 10; ++i)
            sections.push_back(new CSailSection(sail.get(), 8.0, 42.0, 2.0 * i, 30.0, -15.0, i / 9.0, 0.0));
        CFlyingSailShape shape;
        state.ResumeTiming();
        shape.BuildShape(&a, sail.release(), nullptr);
        benchmark::DoNotOptimize(shape.GetSailData());
    }
}
BENCHMARK(FlyingShapeBuildShape)->Unit(benchmark::kMillisecond);

} // namespace
