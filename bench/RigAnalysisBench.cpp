// The rig analysis of the reference sloop with its main and genoa at segment lengths of
// 0.25, 0.1 and 0.05 m: building the model, loading it and solving it on our solver,
// timed apart; then the panel results of the solved model beside a plain loop that
// computes the same eight stresses of every element into one flat array.
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "examples/reference/LoadedReferenceSail.h"
#include "examples/reference/ReferenceDesigns.h"
#include "molds/MeshReefingOptions.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr double kRigBenchSegments[] = {0.25, 0.1, 0.05};

// The reference sloop as it sails: a mainsheet, its wires sized and tuned as rigged.
struct RigBenchBoat {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    std::unique_ptr<CBasicSail> genoa = boat.Sail(referencedesigns::SailKind::Genoa);
    std::unique_ptr<referencedesigns::LoadedReferenceSail> mainFem;
    std::unique_ptr<referencedesigns::LoadedReferenceSail> genoaFem;

    RigBenchBoat()
    {
        referencedesigns::RigWithMainsheet(*boat.rig);
        main->rebuild_surface();
        genoa->rebuild_surface();
        mainFem = std::make_unique<referencedesigns::LoadedReferenceSail>(*main, "Main", 1500.0, 800.0);
        genoaFem = std::make_unique<referencedesigns::LoadedReferenceSail>(*genoa, "Genoa", 1200.0, 0.0);
    }
    std::unique_ptr<CBeamAnalysisNew> Model()
    {
        auto model = std::make_unique<CBeamAnalysisNew>(
            std::vector<StructAnalysisFEM*>{mainFem.get(), genoaFem.get()}, boat.rig.get());
        model->Init(nullptr);
        referencedesigns::RigModelWires(*model);
        return model;
    }
};

RigBenchBoat& RigBenchTheBoat()
{
    static RigBenchBoat boat;
    return boat;
}

// A built, loaded and solved model per segment length, kept for the result benches.
CBeamAnalysisNew& RigBenchSolved(int segment)
{
    static std::map<int, std::unique_ptr<CBeamAnalysisNew>> solved;
    std::unique_ptr<CBeamAnalysisNew>& model = solved[segment];
    if (!model) {
        model = RigBenchTheBoat().Model();
        model->BuildElements(true, true, false, true, kRigBenchSegments[segment], Point3d(0, -6, 0));
        CBeamAnalysisNew::ThreadSharedData d;
        model->RunAnalysis(&d);
    }
    return *model;
}

void BM_RigAnalysisBuild(benchmark::State& state)
{
    auto model = RigBenchTheBoat().Model();
    const double L = kRigBenchSegments[state.range(0)];
    for (auto _ : state) {
        model->BuildSparsAndCables(L, true);
        benchmark::DoNotOptimize(model->getNodes().getNodes().size());
    }
    state.counters["nodes"] = static_cast<double>(model->getNodes().getNodes().size());
}
BENCHMARK(BM_RigAnalysisBuild)->DenseRange(0, 2)->ArgName("L")->Unit(benchmark::kMillisecond);

// Sail, external and weight loads applied again on the built model.
void BM_RigAnalysisLoads(benchmark::State& state)
{
    auto model = RigBenchTheBoat().Model();
    model->BuildElements(true, true, false, true, kRigBenchSegments[state.range(0)], Point3d(0, -6, 0));
    for (auto _ : state)
        model->ResetForces();
    state.counters["nodes"] = static_cast<double>(model->getNodes().getNodes().size());
}
BENCHMARK(BM_RigAnalysisLoads)->DenseRange(0, 2)->ArgName("L")->Unit(benchmark::kMillisecond);

void BM_RigAnalysisSolve(benchmark::State& state)
{
    auto model = RigBenchTheBoat().Model();
    model->BuildElements(true, true, false, true, kRigBenchSegments[state.range(0)], Point3d(0, -6, 0));
    bool solved = false;
    for (auto _ : state) {
        CBeamAnalysisNew::ThreadSharedData d;
        solved = model->RunAnalysis(&d);
    }
    state.counters["solved"] = solved ? 1.0 : 0.0;
    state.counters["nodes"] = static_cast<double>(model->getNodes().getNodes().size());
}
BENCHMARK(BM_RigAnalysisSolve)->DenseRange(0, 2)->ArgName("L")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RigComputePanelResults(benchmark::State& state)
{
    CBeamAnalysisNew& model = RigBenchSolved(static_cast<int>(state.range(0)));
    for (auto _ : state)
        model.ComputePanelResults();
    state.counters["elements"] = static_cast<double>(model.getElements().getElements().size());
}
BENCHMARK(BM_RigComputePanelResults)->DenseRange(0, 2)->ArgName("L")->Unit(benchmark::kMicrosecond);

// The reference: every spar element's eight stresses into one flat array, nothing else.
void BM_PlainLoopElementStresses(benchmark::State& state)
{
    CBeamAnalysisNew& model = RigBenchSolved(static_cast<int>(state.range(0)));
    std::vector<double> flat(8 * model.getElements().getElements().size());
    for (auto _ : state) {
        size_t k = 0;
        for (const auto& [id, e] : model.getElements().getElements()) {
            if (e.type == BeamElem::Cable || e.type == BeamElem::Attachment)
                continue;
            const std::unique_ptr<double[]> s(model.GetElementStress(e));
            for (int i = 0; i < 8; ++i)
                flat[k++] = s[static_cast<size_t>(i)];
        }
        benchmark::DoNotOptimize(flat.data());
    }
    state.counters["elements"] = static_cast<double>(model.getElements().getElements().size());
}
BENCHMARK(BM_PlainLoopElementStresses)->DenseRange(0, 2)->ArgName("L")->Unit(benchmark::kMicrosecond);

} // namespace
