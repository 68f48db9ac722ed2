// The rig beam analysis's deformed rig in the analysis scene on a model of n mast
// elements (5 000 in the figures), beside the same section rods pushed into one model
// alone: what the plot costs beyond the rods it is made of.
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "render/Model3D.h"
#include "render/QV3DRenderSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// n elements up a 20 m mast, every node bent aft and turned a little, solved by hand.
std::unique_ptr<CBeamAnalysisNew> BenchDeformedRig(int n)
{
    auto rig = std::make_unique<CBeamAnalysisNew>();
    int previous = -1;
    for (int i = 0; i <= n; ++i) {
        const double z = 20.0 * i / n;
        Node node(Point3d(0, 0, z), i == 0);
        node.setFinalPos(Point3d(0.002 * z * z, 0, z));
        node.setTheta(Point3d(0, 0.004 * z, 0));
        const int id = rig->getNodes().addNode(node);
        if (i == 0)
            rig->getNodes().AddKeyNodeID("MAST_BASE", id);
        if (i == n)
            rig->getNodes().AddKeyNodeID("MAST_TOP", id);
        if (previous >= 0) {
            BeamElem e(BeamElem::MastSegment, 0.2, 0.12, previous, id, 0, 0);
            rig->getElements().addElement(e);
        }
        previous = id;
    }
    rig->ForceDraw();
    return rig;
}

void RigPlot_RebuildRigAnalysisDeformedRig(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto rig = BenchDeformedRig(n);
    QV3DRenderSystem system(nullptr, 0);
    QV3DSceneManagerMesh scene(&system);
    scene.InitMaterials();
    scene.InitSceneGraph();
    scene.InitAnalysisNodes(nullptr, nullptr);
    for (auto _ : state)
        scene.RebuildRigAnalysisDeformedRig(rig.get(), 1.0, false, 0);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(RigPlot_RebuildRigAnalysisDeformedRig)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void RigPlot_PushSectionPipeRodAlone(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto rig = BenchDeformedRig(n);
    const std::vector<Node>& nodes = rig->getNodes().getNodes();
    for (auto _ : state) {
        Model3D model;
        for (int i = 0; i < n; ++i) {
            const Node& a = nodes[static_cast<size_t>(i)];
            const Node& b = nodes[static_cast<size_t>(i) + 1];
            model.PushSectionPipeRod(a.getFinalPos(), b.getFinalPos(), 0.2, 0.12, 0.5, 1, a.getTheta(),
                                     b.getTheta());
        }
        model.AddBackFacingSurface();
        benchmark::DoNotOptimize(model.Vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(RigPlot_PushSectionPipeRodAlone)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
