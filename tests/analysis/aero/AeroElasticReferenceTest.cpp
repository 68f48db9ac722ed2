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

// The two sails in the flow at 30 degrees and 8 m/s, each membrane of a polyester
// cloth held along its luff and at tack and clew and run once on its own first, as
// the demonstration job sets the loop up; the main's foot is held on its boom too. A
// free foot lies in the genoa's backwind, where the pressure across the cloth is next
// to nothing and the slack foot takes either side: it snaps across by up to 0.4 m
// between iterations and no relaxation of the loads settles it.
struct ReferenceLoop_Pair {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::vector<std::unique_ptr<CBasicSail>> sails;
    AeroMultiSail aero;
    std::vector<std::unique_ptr<StructAnalysisFEM>> owned;
    std::vector<StructAnalysisFEM*> membranes;
    bool ready = false;

    ReferenceLoop_Pair()
    {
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
            lattice->SetWindAngle(30);
            lattice->SetWindSpeed(8);
            aero.AddSail(lattice);
            auto* mesh = new CStructMesh();
            mesh->BuildMesh(list[static_cast<size_t>(k)], 10, false, true, 0.01, 1.0, false, false, false, false,
                            false, nullptr, 0, 0.0, 1, MeshReefingOptions(), 1.0, false, 0.3, false);
            owned.push_back(std::make_unique<StructAnalysisFEM>(mesh, k == 0 ? "Main" : "Genoa",
                                                                list[static_cast<size_t>(k)]->GetSheetingAngle(), 0,
                                                                false));
            StructAnalysisFEM& fem = *owned.back();
            std::vector<int> groups = {StructAnalysisFEM::GROUP_LUFF, StructAnalysisFEM::GROUP_CLEW,
                                       StructAnalysisFEM::GROUP_TACK};
            if (k == 0)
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
        ready = true;
    }
};

} // namespace

TEST(AeroElasticReference, TheMainAndGenoaSettleWithinTheCapAndTheirLatticesStoreTheirForces)
{
    ReferenceLoop_Pair pair;
    ASSERT_TRUE(pair.ready);
    AeroElasticAnalysis loop(&pair.aero, &pair.membranes, pair.boat.rig.get());
    AeroElasticAnalysis::AEThreadSharedData shared;
    std::vector<double> movements;
    AeroElasticOutcome outcome = loop.RunAeroElasticFEM(&shared);
    movements.push_back(loop.GetUMax());
    while (!outcome && static_cast<int>(movements.size()) < loop.GetIterationCap()) {
        outcome = loop.ContinueAeroElasticFEM(false);
        movements.push_back(loop.GetUMax());
    }
    std::string trace;
    for (double m : movements)
        trace += " " + std::to_string(m);
    ASSERT_TRUE(outcome.Converged()) << "movements (m):" << trace;
    EXPECT_LT(movements.back(), loop.GetTolerance());
    // The first iteration moves the sails from their design; none after it moves them
    // back as far.
    for (size_t i = 1; i < movements.size(); ++i)
        EXPECT_LT(movements[i], 0.5 * movements.front()) << "iteration " << i + 1 << ", movements (m):" << trace;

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
