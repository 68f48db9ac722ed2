// The rig beam analysis' hot paths: laying a large model out as the solver's flat
// arrays (beside a plain loop that copies the same values into the same arrays), and
// building long spar chains whose first points are looked up by position.
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "rig/CRigData.h"
#include "rig/beam/CBeamAnalysisMastData.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <map>
#include <vector>

namespace {

struct BenchRigModel : CBeamAnalysisNew {
    using CBeamAnalysisNew::CBeamAnalysisNew;
    using CBeamAnalysisBuilder::AddSolidPolyline;
};

// Reports a failed solve at once: the run then measures the marshalling alone.
extern "C" void RefusingSolver(const int32_t*, const int32_t*, const int32_t*, const int32_t*, const double*,
                               const double*, const float*, const float*, float*, float*, const int32_t*,
                               const int32_t*, const float*, const float*, const float*, const float*, double*,
                               const double*, const int32_t*, int32_t*, const int32_t*, int32_t* word, const int32_t*,
                               const int32_t*, const int32_t*, const float*, const float*, const float*,
                               const int32_t*, double*, double*, int32_t*, const int32_t*, const int32_t*)
{
    std::atomic_ref<int32_t>(*word).store(kMastBeamCancelled);
}

// A mast of `count` nodes, 1 mm apart, on its own step.
void BuildMast(BenchRigModel& model, CRigData& rig, int count)
{
    model.AddMastData(CBeamAnalysisMastData(&rig, 0));
    std::vector<Point3d> points;
    std::vector<Point2d> sections;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(0.0, 0.0, 0.001 * i);
        sections.emplace_back(0.2, 0.1);
    }
    model.AddSolidPolyline(points, sections, BeamElem::MastSegment, CBeamAnalysisBuilder::NotTied, false, true, 0,
                           false, "MAST", 0);
    const std::vector<int> ids = model.getNodes().GetKeyNodePolyline("MAST");
    model.getNodes().AddKeyNodeID("MAST_BASE", ids.front());
    model.getNodes().AddKeyNodeID("MAST_STEP", ids.front());
    for (auto& [id, e] : model.getElements().getElements()) {
        e.youngs = 7e10;
        e.shear = 2.7e10;
        e.area = 1e-3;
        e.staticMoment = Point3d(2e-6, 1e-6, 1e-6);
    }
}

void BM_RigBeamRunAnalysisMarshalling(benchmark::State& state)
{
    CRigData rig;
    BenchRigModel model(std::vector<StructAnalysisFEM*>{}, &rig);
    BuildMast(model, rig, static_cast<int>(state.range(0)));
    const CBeamAnalysisNew::SolverEntry previous = CBeamAnalysisNew::SetSolverEntry(&RefusingSolver);
    for (auto _ : state) {
        CBeamAnalysisNew::ThreadSharedData d;
        benchmark::DoNotOptimize(model.RunAnalysis(&d));
    }
    CBeamAnalysisNew::SetSolverEntry(previous);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RigBeamRunAnalysisMarshalling)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// The reference: a plain loop that reads the same model's node list and element map
// (positions by id taken before the timing) and copies the same values into the same
// flat arrays, allocated per run as the analysis allocates them; no sorting, checks or
// constraints.
void BM_PlainLoopMarshalling(benchmark::State& state)
{
    CRigData rig;
    BenchRigModel model(std::vector<StructAnalysisFEM*>{}, &rig);
    BuildMast(model, rig, static_cast<int>(state.range(0)));
    model.getNodes().SortSupportedNodes();
    const std::vector<Node>& nodes = model.getNodes().getNodes();
    const BeamElemMap& elements = model.getElements().getElements();
    std::vector<int> position(nodes.size(), -1);
    for (size_t i = 0; i < nodes.size(); ++i)
        position[static_cast<size_t>(nodes[i].getNodeID())] = static_cast<int>(i);
    const size_t N = nodes.size();
    const size_t E = elements.size();
    for (auto _ : state) {
        std::vector<float> youngs(E, 0.0f), shear(E, 0.0f), loads(6 * N, 0.0f), ends(6 * E, 0.0f);
        std::vector<int32_t> first(E, 0), second(E, 0), kinds(E, 0), links(6 * N, 0), restraints(6 * N, 0);
        std::vector<float> area(E, 0.0f), mx(E, 0.0f), my(E, 0.0f), mz(E, 0.0f), prescribed(6 * N, 0.0f);
        std::vector<float> matrices(36 * E, 0.0f);
        std::vector<double> start(6 * N, 0.0), reference(6 * N, 0.0);
        std::vector<int32_t> buckled(6 * N, 0);
        for (size_t i = 0; i < N; ++i) {
            const Node& n = nodes[i];
            const Point3d load = n.getLoad();
            const Point3d moment = n.getMoment();
            const Point3d p = n.getPosition();
            float* l = &loads[6 * i];
            l[0] = static_cast<float>(load.x), l[1] = static_cast<float>(load.y), l[2] = static_cast<float>(load.z);
            l[3] = static_cast<float>(moment.x), l[4] = static_cast<float>(moment.y);
            l[5] = static_cast<float>(moment.z);
            double* s = &start[6 * i];
            double* r = &reference[6 * i];
            s[0] = r[0] = p.x, s[1] = r[1] = p.y, s[2] = r[2] = p.z;
        }
        size_t j = 0;
        for (const auto& [id, e] : elements) {
            const int p0 = position[static_cast<size_t>(e.node0Id)];
            const int p1 = position[static_cast<size_t>(e.node1Id)];
            float* v = &ends[6 * j];
            v[0] = static_cast<float>(e.GetPreLoad((nodes[static_cast<size_t>(p1)].getPosition() -
                                                    nodes[static_cast<size_t>(p0)].getPosition())
                                                       .norm()));
            v[2] = static_cast<float>(e.initialMomentY0), v[4] = static_cast<float>(e.initialMomentY1);
            first[j] = p0 + 1;
            second[j] = p1 + 1;
            kinds[j] = e.solverKind;
            area[j] = static_cast<float>(e.area);
            mx[j] = static_cast<float>(e.staticMoment.x);
            my[j] = static_cast<float>(e.staticMoment.y);
            mz[j] = static_cast<float>(e.staticMoment.z);
            youngs[j] = static_cast<float>(e.youngs);
            shear[j] = static_cast<float>(e.shear);
            ++j;
        }
        restraints[6 * (N - 1)] = 1;
        benchmark::DoNotOptimize(loads.data());
        benchmark::DoNotOptimize(ends.data());
        benchmark::DoNotOptimize(start.data());
        benchmark::DoNotOptimize(matrices.data());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainLoopMarshalling)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// A chain of `count` nodes laid as single-chord spars, each starting on the end of the
// one before: every spar looks its first point up among all the nodes so far.
void BM_AddSolidPolylineChain(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CRigData rig;
        BenchRigModel model(std::vector<StructAnalysisFEM*>{}, &rig);
        const std::vector<Point2d> sections = {Point2d(0.05, 0.05), Point2d(0.05, 0.05)};
        for (int i = 0; i + 1 < count; ++i)
            model.AddSolidPolyline({Point3d(0.0, 0.0, 0.02 * i), Point3d(0.0, 0.0, 0.02 * (i + 1))}, sections,
                                   BeamElem::Spreader, CBeamAnalysisBuilder::NotTied, false, false, 0, false, nullptr,
                                   0);
        benchmark::DoNotOptimize(model.getNodes().getNodes().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddSolidPolylineChain)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
