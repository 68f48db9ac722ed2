// The membrane aero-elastic loop on the reference main and genoa: it settles within its
// own cap of iterations, and the lattices it ends with store and reload with their
// forces.
#include "analysis/aero/AeroElasticAnalysis.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "analysis/struct/AppliedLoadDisplacement.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/StructSharedData.h"
#include "examples/reference/ReferenceDesigns.h"
#include "molds/MeshReefingOptions.h"
#include "settings/Material.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The two sails in the flow at 30 degrees and 8 m/s, sheeted into their sailing
// position (the main 8 degrees, the genoa 20), each membrane of a polyester cloth held
// along its luff and at tack and clew (and the main's foot on its boom when asked) and
// run once on its own first, as the demonstration job sets the loop up. Flown
// unsheeted, the genoa's leech lay through the main and the main's free foot in its
// backwind snapped from side to side; sheeted, the free foot settles as the held one
// does, at the same iteration.
struct ReferenceLoop_Pair {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::vector<std::unique_ptr<CBasicSail>> sails;
    AeroMultiSail aero;
    std::vector<std::unique_ptr<StructAnalysisFEM>> owned;
    std::vector<StructAnalysisFEM*> membranes;
    bool ready = false;

    explicit ReferenceLoop_Pair(bool holdFoot = true, double mainSheeting = 8.0, double genoaSheeting = 20.0)
    {
        const double sheeting[] = {mainSheeting, genoaSheeting};
        for (auto kind : {referencedesigns::SailKind::Main, referencedesigns::SailKind::Genoa}) {
            sails.push_back(boat.Sail(kind));
            sails.back()->rebuild_surface();
        }
        const std::vector<CBasicSail*> list = {sails[0].get(), sails[1].get()};
        CMeshCreateUtilsBase settings;
        Material cloth;
        cloth.SetYoungs(1e9);
        cloth.SetPoisson(0.3);
        cloth.SetThicknessSI(3.5e-4);
        for (int k = 0; k < 2; ++k) {
            CAeroSailData* lattice = settings.GetNewAeroMesh(list, boat.rig.get(), k);
            if (!lattice)
                return;
            lattice->SetSheetingAngle(sheeting[k]);
            lattice->SetWindAngle(30);
            lattice->SetWindSpeed(8);
            aero.AddSail(lattice);
            // A wake of 4 points rather than 11: its relaxation is nearly all of the
            // run's time, and the loop takes the same course with the shorter wake (the
            // forces within 1 %, the same iterations, the same stop on the forces).
            if (!lattice->SetWakeNPoints(4))
                return;
            auto* mesh = new CStructMesh();
            mesh->BuildMesh(list[static_cast<size_t>(k)], 10, false, true, 0.01, 1.0, false, false, false, false,
                            false, nullptr, 0, 0.0, 1, MeshReefingOptions(), 1.0, false, 0.3, false);
            owned.push_back(std::make_unique<StructAnalysisFEM>(mesh, k == 0 ? "Main" : "Genoa", sheeting[k], 0, false));
            StructAnalysisFEM& fem = *owned.back();
            std::vector<int> groups = {StructAnalysisFEM::GROUP_LUFF, StructAnalysisFEM::GROUP_CLEW,
                                       StructAnalysisFEM::GROUP_TACK};
            if (k == 0 && holdFoot)
                groups.push_back(StructAnalysisFEM::GROUP_FOOT);
            for (int g : groups) {
                AppliedLoadDisplacement hold;
                hold.SetConstraint(Point3i(1, 1, 1));
                fem.SetAppliedLoad(hold, g);
            }
            fem.SetBattensEnabled(false);
            fem.SetAnalysisSettingsIso(nullptr, 5, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT, cloth,
                                       0.01f, true);
            StructSharedData first;
            fem.RunStructuralAnalysis(&first, k);
            if (!fem.hasResults())
                return;
            membranes.push_back(&fem);
        }
        aero.Initalise(true);
        ready = true;
    }
};

} // namespace

TEST(AeroElasticReference, TheMainAndGenoaSettleWithinTheCapAndTheirLatticesStoreTheirForces)
{
    // The main's foot free: the harder case.
    ReferenceLoop_Pair pair(false);
    ASSERT_TRUE(pair.ready);
    AeroElasticAnalysis loop(&pair.aero, &pair.membranes, pair.boat.rig.get());
    AeroElasticAnalysis::AEThreadSharedData shared;
    std::vector<double> movements;
    std::vector<std::vector<Point3d>> forces;
    auto record = [&] {
        movements.push_back(loop.GetUMax());
        forces.emplace_back();
        if (AeroMultiSail* now = loop.GetFinalAeroMulti())
            for (int k = 0; k < now->GetNumSails(); ++k)
                forces.back().push_back(now->GetSail(k)->GetForce());
    };
    AeroElasticOutcome outcome = loop.RunAeroElasticFEM(&shared);
    record();
    EXPECT_FALSE(outcome);
    while (!outcome && static_cast<int>(movements.size()) < loop.GetIterationCap()) {
        outcome = loop.ContinueAeroElasticFEM(false);
        record();
    }
    std::string trace;
    for (size_t i = 0; i < movements.size(); ++i) {
        trace += "\n  " + std::to_string(i + 1) + ": moved " + std::to_string(movements[i]) + " m, forces";
        for (const Point3d& f : forces[i])
            trace += " " + std::to_string(f.norm());
    }
    ASSERT_TRUE(outcome.Converged()) << trace;
    ASSERT_GE(movements.size(), 2u) << trace;
    EXPECT_LT(movements.back(), loop.GetTolerance());
    // The first iteration moves the sails from their design; none after it moves them
    // back as far.
    for (size_t i = 1; i < movements.size(); ++i)
        EXPECT_LT(movements[i], 0.5 * movements.front()) << "iteration " << i + 1 << trace;
    // The forces have settled too: each sail's changed in the last iteration by less
    // than the loop's force tolerance of itself (the loop stopped once on movement
    // alone while the genoa's still changed by 1.7 %).
    const std::vector<Point3d>& end = forces.back();
    const std::vector<Point3d>& before = forces[forces.size() - 2];
    ASSERT_EQ(end.size(), 2u);
    ASSERT_EQ(before.size(), 2u);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_LT((end[k] - before[k]).norm(), AeroElasticAnalysis::GetForceTolerance() * before[k].norm())
            << "sail " << k << trace;
    EXPECT_LT(loop.GetForceChange(), AeroElasticAnalysis::GetForceTolerance());

    AeroMultiSail* last = loop.GetFinalAeroMulti();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->GetNumSails(), 2);
    AeroMultiSail reloaded;
    testsupport::Load(reloaded, testsupport::Store(*last));
    ASSERT_EQ(reloaded.GetNumSails(), 2);
    for (int k = 0; k < 2; ++k) {
        const Point3d stored = last->GetSail(k)->GetForce();
        EXPECT_GT(stored.norm(), 100.0) << "sail " << k;
        EXPECT_EQ(reloaded.GetSail(k)->GetForce(), stored) << "sail " << k;
    }
    // Analysed again from what was stored, the reloaded pair gives the same forces.
    reloaded.Initalise(false);
    ASSERT_TRUE(reloaded.DoAnalysis());
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR((reloaded.GetSail(k)->GetForce() - last->GetSail(k)->GetForce()).norm(), 0.0,
                    1e-9 * last->GetSail(k)->GetForce().norm())
            << "sail " << k;
}

