// The aero archives and one aero-elastic iteration. Storing and loading a two-sail
// 30 x 60 analysis with its results and wake, beside a raw copy of the same bytes; one
// membrane iteration of the reference main and genoa, whole and split into its
// aerodynamic and structural phases.
#include "ArchiveBench.h"
#include "BenchAeroSail.h"

#include "analysis/aero/AeroElasticAnalysis.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "analysis/struct/AppliedLoadDisplacement.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/solver/MembraneSolver.h"
#include "examples/reference/ReferenceDesigns.h"
#include "platform/MessageSink.h"
#include "settings/Material.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The benchmark lattice sail, `offset` m to windward,
// placed with its wake laid and results from unit circulations: every list stored.
CAeroSailData* AeroArchiveBench_Sail(int perRow, int rows, double offset)
{
    CAeroSailData* sail = benchaero::CamberedSail(perRow, rows, offset);
    sail->Initalise(Point3d(), true);
    sail->build_wakemats();
    sail->SailAnalysis(std::vector<double>(static_cast<size_t>(sail->GetNCells()), 1.0));
    return sail;
}

std::vector<BYTE> AeroArchiveBench_Stored()
{
    AeroMultiSail a;
    a.AddSail(AeroArchiveBench_Sail(30, 60, 0));
    a.AddSail(AeroArchiveBench_Sail(30, 60, -4));
    return benchsupport::StoreToBytes(a);
}

void BM_AeroMultiSailStore(benchmark::State& state)
{
    AeroMultiSail a;
    a.AddSail(AeroArchiveBench_Sail(30, 60, 0));
    a.AddSail(AeroArchiveBench_Sail(30, 60, -4));
    size_t bytes = 0;
    for (auto _ : state)
        bytes = benchsupport::StoreToBytes(a).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_AeroMultiSailStore)->Unit(benchmark::kMillisecond);

void BM_AeroMultiSailLoad(benchmark::State& state)
{
    const std::vector<BYTE> stored = AeroArchiveBench_Stored();
    for (auto _ : state) {
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        AeroMultiSail a;
        a.Serialize(ar);
        benchmark::DoNotOptimize(a.GetNumSails());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}
BENCHMARK(BM_AeroMultiSailLoad)->Unit(benchmark::kMillisecond);

void BM_AeroMultiSailRawCopy(benchmark::State& state) { benchsupport::ReadRawWords(state, AeroArchiveBench_Stored()); }
BENCHMARK(BM_AeroMultiSailRawCopy)->Unit(benchmark::kMillisecond);

// ---- One membrane iteration of the reference main and genoa.

struct QuietBoxes : platform::MessageSink {
    int Show(const platform::MessageBoxRequest&) override { return IDOK; }
};

// The two sails' lattices in the flow, their membrane analyses held along the luff and
// at tack and clew (the luff group leaves the genoa's tack free, which then flies off by
// a metre an iteration) and sheeted as their lattices are (the loop turns the pressures
// back by the membrane's sheeting), and the loop after its first iteration.
struct AeroArchiveBench_Iteration {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::vector<std::unique_ptr<CBasicSail>> sails;
    AeroMultiSail aero;
    std::vector<StructAnalysisFEM*> membranes;
    std::unique_ptr<AeroElasticAnalysis> loop;
    AeroElasticAnalysis::AEThreadSharedData shared;

    AeroArchiveBench_Iteration()
    {
        platform::SetMessageSink(std::make_shared<QuietBoxes>());
        for (auto kind : {referencedesigns::SailKind::Main, referencedesigns::SailKind::Genoa}) {
            sails.push_back(boat.Sail(kind));
            sails.back()->rebuild_surface();
        }
        std::vector<CBasicSail*> list;
        for (auto& s : sails)
            list.push_back(s.get());
        CMeshCreateUtilsBase settings;
        Material cloth;
        cloth.SetYoungs(1e9);
        cloth.SetPoisson(0.3);
        cloth.SetThicknessSI(3e-4);
        for (int k = 0; k < 2; ++k) {
            CAeroSailData* lattice = settings.GetNewAeroMesh(list, boat.rig.get(), k);
            // Sheeted into their sailing position: flown as designed, the genoa's leech
            // lies through the main and the analysis is refused.
            lattice->SetSheetingAngle(k == 0 ? 8.0 : 20.0);
            lattice->SetWindAngle(30);
            lattice->SetWindSpeed(8);
            aero.AddSail(lattice);
            auto* mesh = new CStructMesh();
            mesh->BuildMesh(list[static_cast<size_t>(k)], 15, false, true, 0.01, 1.0, false, false, false, false,
                            false, nullptr, 0, 0.0, 1, MeshReefingOptions(), 1.0, false, 0.3, false);
            auto* fem =
                new StructAnalysisFEM(mesh, k == 0 ? "Main" : "Genoa", lattice->GetSheetingAngle(), 0, false);
            for (int g : {StructAnalysisFEM::GROUP_LUFF, StructAnalysisFEM::GROUP_CLEW, StructAnalysisFEM::GROUP_TACK}) {
                AppliedLoadDisplacement hold;
                hold.SetConstraint(Point3i(1, 1, 1));
                fem->SetAppliedLoad(hold, g);
            }
            fem->SetBattensEnabled(false);
            fem->SetAnalysisSettingsIso(nullptr, 5, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT, cloth,
                                        0.01f, true);
            membranes.push_back(fem);
        }
        aero.Initalise(true);
        loop = std::make_unique<AeroElasticAnalysis>(&aero, &membranes, boat.rig.get());
        loop->RunAeroElasticFEM(&shared);
    }
    ~AeroArchiveBench_Iteration()
    {
        for (StructAnalysisFEM* m : membranes)
            delete m;
    }
};

AeroArchiveBench_Iteration& AeroArchiveBench_Loop()
{
    static AeroArchiveBench_Iteration built;
    return built;
}

// A rerun that failed returns at once and would time nothing: every one must re-solve
// both sails' lattices and both membranes.
void BM_AeroElasticIteration(benchmark::State& state)
{
    AeroArchiveBench_Iteration& it = AeroArchiveBench_Loop();
    for (auto _ : state) {
        const AeroElasticOutcome outcome = it.loop->ContinueAeroElasticFEM(true);
        if (outcome.Failed()) {
            state.SkipWithError("the iteration failed: it solved nothing");
            break;
        }
        for (StructAnalysisFEM* solved : *it.loop->GetFinalStructFEM())
            benchmark::DoNotOptimize(solved->GetMaxDisplacement());
    }
}
BENCHMARK(BM_AeroElasticIteration)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AeroElasticIterationAerodynamics(benchmark::State& state)
{
    AeroArchiveBench_Iteration& it = AeroArchiveBench_Loop();
    AeroMultiSail* lattices = it.loop->GetFinalAeroMulti();
    for (auto _ : state) {
        lattices->Initalise(false);
        benchmark::DoNotOptimize(lattices->DoAnalysis());
    }
}
BENCHMARK(BM_AeroElasticIterationAerodynamics)->Unit(benchmark::kMillisecond)->Iterations(2);

// Each sail's membrane as the loop makes one for an iteration (its input's holds and
// settings, the lattice's pressures as nodal loads, one load step), new and from the
// unstrained mesh. The loop's own membranes would not do: once it has settled they
// start at their equilibrium and a rerun returns without a Newton iteration.
std::vector<std::unique_ptr<StructAnalysisFEM>> AeroArchiveBench_FreshMembranes(AeroArchiveBench_Iteration& it)
{
    std::vector<std::unique_ptr<StructAnalysisFEM>> fresh;
    for (size_t k = 0; k < it.membranes.size(); ++k) {
        StructAnalysisFEM* input = it.membranes[k];
        auto fem = std::make_unique<StructAnalysisFEM>(new CStructMesh(*input->GetStartingMesh()), input->GetSailName(),
                                                       input->GetSheetingAngle(), input->GetRigMountIndex(),
                                                       input->GetFisherman());
        fem->InitLoads(input);
        fem->SetHalyardPos(input->GetHalyardPos());
        fem->SetAeroSheetingAngle(input->GetAeroSheetingAngle());
        const CAeroSailData* lattice = it.loop->GetFinalAeroMulti()->GetSail(static_cast<int>(k));
        fem->SetAnalysisSettings(
            AeroElasticAnalysis::MembraneLoads(*lattice, *fem->GetStartingMesh(), input->GetSheetingAngle()), *input);
        fem->SetNumSteps(1);
        fresh.push_back(std::move(fem));
    }
    return fresh;
}

// Both sails' structural solves on fresh membranes; counters: the Newton iterations of
// each pass, which show that every pass solved.
void BM_AeroElasticIterationStructures(benchmark::State& state)
{
    AeroArchiveBench_Iteration& it = AeroArchiveBench_Loop();
    int newtonIterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<StructAnalysisFEM>> fresh = AeroArchiveBench_FreshMembranes(it);
        newtonIterations = 0;
        state.ResumeTiming();
        for (size_t i = 0; i < fresh.size(); ++i) {
            fresh[i]->RunStructuralAnalysis(&it.shared, static_cast<int>(i));
            newtonIterations += membrane::LastRunFigures().iterations;
        }
        state.PauseTiming();
        for (const auto& fem : fresh)
            if (!fem->hasResults())
                state.SkipWithError("a structural solve failed");
        fresh.clear();
        state.ResumeTiming();
    }
    state.counters["newton_iterations"] = newtonIterations;
}
BENCHMARK(BM_AeroElasticIterationStructures)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
