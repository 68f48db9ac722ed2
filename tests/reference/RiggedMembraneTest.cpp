// The reference sails' membranes set up as they are rigged: what holds each edge and
// corner, and the main flying near its design's twist, held by kilonewtons at its
// halyard and clew.
#include "RiggedMembrane.h"

#include "ReferenceDesigns.h"
#include "analysis/struct/CFlyingSailShape.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/StructSharedData.h"
#include "geometry/ReportedAngle.h"
#include "sail/CSailSection.h"
#include "settings/Material.h"
#include "settings/MaterialLib.h"
#include "support/CrossCutSail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using referencedesigns::SailKind;

// The library's Dacron 8.0oz, as isomatlib.txt gives it.
Material RmDacron()
{
    Material m("Dacron 8.0oz", 2.6e9, 0.28, 0.36, 0.342624 * 1000.0 / Material::SMOZTOGSM_FACTOR,
               Material::ISOTROPIC, false);
    return m;
}

// Nodal loads of a pressure p (pascals) blowing the sail into its belly: along each
// element's normal turned to the side its nodes lie on, from its corners' plane, a third
// of its force to each of its nodes.
Point3d* RmPressure(const CStructMesh& mesh, double p)
{
    const Point3d* x = mesh.GetNodes3d();
    const Point3d tack = mesh.GetTack();
    const Point3d normal = (mesh.GetClew() - tack).cross_prod(mesh.GetHeadLuff() - tack);
    double belly = 0.0;
    for (int i = 0; i < mesh.GetNumNodes(); ++i)
        belly += (x[i] - tack).dot(normal);
    auto* loads = new Point3d[static_cast<size_t>(mesh.GetNumNodes())];
    for (int e = 0; e < mesh.GetNumElems(); ++e) {
        const int* k = mesh.GetElems()[e].nodes;
        Point3d share = (x[k[1]] - x[k[0]]).cross_prod(x[k[2]] - x[k[0]]) * (p / 6.0);
        if (share.dot(normal) * belly < 0.0)
            share = share * -1.0;
        for (int c = 0; c < 3; ++c)
            loads[k[c]] += share;
    }
    return loads;
}

// A cross-cut reference sail's membrane, coarse, rigged under the pressure, flown at
// `sheeting` degrees.
struct RmRigged {
    explicit RmRigged(SailKind kind, double pressure, const referencedesigns::RiggedMembraneSettings& settings,
                      double sheeting = 0.0)
        : sail(kind)
    {
        std::unique_ptr<CStructMesh> mesh = referencedesigns::MeshRiggedSail(*sail.sail, 12);
        if (!mesh)
            return;
        Point3d* loads = RmPressure(*mesh, pressure);
        analysis = std::make_unique<StructAnalysisFEM>(mesh.release(), "Sail", sheeting, 0, false);
        referencedesigns::RigMembrane(*analysis, RmDacron(), loads, settings);
    }

    testsupport::CrossCutSail sail;
    std::unique_ptr<StructAnalysisFEM> analysis;
};

TEST(RiggedMembrane, HoldsTheLuffOnItsSparTheTackPinnedAndTheClewOnItsSheet)
{
    struct Case {
        SailKind kind;
        Point3i clew;
        bool battens;
    };
    // A main's clew sits on its boom; a genoa's swings on its sheet in its plane.
    const Case cases[] = {{SailKind::Main, Point3i(1, 1, 0), true}, {SailKind::Genoa, Point3i(0, 1, 0), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(referencedesigns::Name(c.kind));
        RmRigged rigged(c.kind, 30.0, {});
        ASSERT_TRUE(rigged.analysis);
        StructAnalysisFEM& a = *rigged.analysis;
        CStructMesh& mesh = *a.GetStartingMesh();
        EXPECT_EQ(!mesh.GetMeshBattens().empty(), c.battens);
        EXPECT_EQ(mesh.GetMeshBattens().size(), c.battens ? std::size(referencedesigns::kMainBattenHeights) : 0u);
        // The sail's own batten list is given back as it was.
        EXPECT_TRUE(rigged.sail.sail->GetBattenList().empty());
        // Woven cloth on every ply material: the panels' lay gives each element its angle.
        EXPECT_EQ(a.GetMode(), STRUCT_ORTHOTROPIC);
        ASSERT_FALSE(a.GetOrthoMats().empty());
        EXPECT_DOUBLE_EQ(a.GetOrthoMats()[0].GetYoungs2(), 2.6e9);
        EXPECT_DOUBLE_EQ(a.GetOrthoMats()[0].GetYoungs(), 1.3e9);
        EXPECT_TRUE(a.GetWrinklingEnabled());

        const Point3i* holds = a.GetConstraints();
        for (int node : mesh.GetConstrainedLuffNodeVec(false)) {
            if (node == mesh.GetTackIndex())
                continue;
            EXPECT_EQ(holds[node], Point3i(1, 1, 0)) << node;
        }
        EXPECT_EQ(holds[mesh.GetTackIndex()], Point3i(1, 1, 1));
        EXPECT_EQ(holds[mesh.GetClewIndex()], c.clew);
        // The halyard and the sheet pull with loads of the sail's size, the sheet away
        // from the sail (down along the mast for a main; aft and down for a genoa).
        EXPECT_GT(a.GetHalyardLoad(), 100.0);
        const Point3d sheet = a.GetAppliedLoad(StructAnalysisFEM::GROUP_CLEW).GetLoad();
        EXPECT_GT(sheet.norm(), 100.0);
        // The tack takes the rest of the halyard's pull: the luff stays taut.
        EXPECT_LT(sheet.norm(), a.GetHalyardLoad());
        EXPECT_LT(sheet.z, 0.0);
        EXPECT_DOUBLE_EQ(sheet.y, 0.0);
        if (c.kind == SailKind::Main) {
            EXPECT_DOUBLE_EQ(sheet.x, 0.0);
        } else {
            EXPECT_GT(sheet.x, 0.0);
        }
    }
}

TEST(RiggedMembrane, TheMainFliesNearItsDesignTwistHeldByKilonewtons)
{
    // 45 Pa: the force of the demo's aero pressures on the main. Held at every luff node
    // and pinned at the clew, with no halyard or sheet to tension its leech, the main
    // twisted 5 to 6 degrees past its design at 60 and 80 % of its height, and no
    // halyard held it.
    RmRigged rigged(SailKind::Main, 45.0, {});
    ASSERT_TRUE(rigged.analysis);
    StructAnalysisFEM& a = *rigged.analysis;
    StructSharedData shared;
    a.RunStructuralAnalysis(&shared, 0);
    ASSERT_TRUE(a.hasResults()) << shared.status.load();
    EXPECT_LT(a.GetMaxDisplacement(), 0.2);

    const referencedesigns::RigLoads held = referencedesigns::ReadRigLoads(a);
    EXPECT_GT(held.halyard, 1000.0);
    EXPECT_GT(held.clew.norm(), 1000.0);
    EXPECT_GT(held.tack.norm(), 0.0);

    CFlyingSailShape shape;
    shape.BuildShape(&a, rigged.sail.boat.Sail(SailKind::Main).release(), rigged.sail.boat.rig.get());
    const std::vector<CSailSection*>& flying = shape.GetSailData()->GetSections();
    const std::vector<CSailSection*>& design = rigged.sail.sail->GetSections();
    int measured = 0;
    for (size_t k = 0; k < flying.size() && k < design.size(); ++k) {
        const double p = design[k]->GetPosition();
        // The head is an edge of a few centimetres whose aft corner is free: no twist.
        if (p == 1.0) {
            EXPECT_FALSE(shape.IsTwistMeasured(k));
        }
        if (p < 0.2 - 1e-9 || p > 0.8 + 1e-9)
            continue;
        SCOPED_TRACE(p);
        ASSERT_TRUE(shape.IsTwistMeasured(k));
        EXPECT_NEAR(modelunits::halfTurnDegrees(flying[k]->GetTwist()),
                    modelunits::halfTurnDegrees(design[k]->GetTwist()), 4.0);
        ++measured;
    }
    EXPECT_GE(measured, 3);
}

TEST(RiggedMembrane, WhatHoldsTheSailTakesItsWholeLoadTurnedAsItSails)
{
    // Sheeted as the demonstration flies them. The held nodes' final loads leave out the
    // pressure on those nodes (a tenth of the sail's force on the main): what holds the
    // sail, read as each held node's whole reaction with the pull on the halyard and the
    // sheet, takes the pressure's whole force, turned about the luff into the sailing
    // position; the luff's share lies across its spar, which it runs free along.
    const struct {
        SailKind kind;
        double sheeting;
    } cases[] = {{SailKind::Main, 8.0}, {SailKind::Genoa, 20.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(referencedesigns::Name(c.kind));
        RmRigged rigged(c.kind, 45.0, {}, c.sheeting);
        ASSERT_TRUE(rigged.analysis);
        StructAnalysisFEM& a = *rigged.analysis;
        StructSharedData shared;
        a.RunStructuralAnalysis(&shared, 0);
        ASSERT_TRUE(a.hasResults()) << shared.status.load();
        CStructMesh& mesh = *a.GetStartingMesh();
        const std::unique_ptr<Point3d[]> pressure(RmPressure(mesh, 45.0));
        Point3d force;
        for (int i = 0; i < mesh.GetNumNodes(); ++i)
            force += pressure[static_cast<size_t>(i)];
        Point3d at = mesh.GetTack();
        a.AdustForSheetingAngle(at, force);

        const referencedesigns::RigLoads held = referencedesigns::ReadRigLoads(a);
        const Point3d whole = held.head + held.luff + held.tack + held.clew;
        EXPECT_LT((whole - force).norm(), 0.005 * force.norm())
            << "held (" << whole.x << ", " << whole.y << ", " << whole.z << "), the pressure's force (" << force.x
            << ", " << force.y << ", " << force.z << ")";
        Point3d head = mesh.GetHeadLuff();
        Point3d luffLine = mesh.GetHeadLuff() - mesh.GetTack();
        a.AdustForSheetingAngle(head, luffLine);
        EXPECT_GT(held.luff.norm(), 0.1 * force.norm());
        EXPECT_LT(std::fabs(held.luff.dot(luffLine.normal())), 1e-6 * force.norm());
    }
}

// The main's pattern lays its lower panels in one cloth and its upper in another: each
// ply slot flies the woven form of the library cloth the sail's slot names, and a slot
// the library lacks flies the analysis's one cloth.
TEST(RiggedMembrane, EachPlySlotFliesTheClothItsSlotNames)
{
    Material light("Dacron 6.2oz", 2.2e9, 0.3, 0.29, 0.265534 * 1000.0 / Material::SMOZTOGSM_FACTOR,
                   Material::ISOTROPIC, false);
    MaterialLib library;
    library.Add(new Material(RmDacron()));
    library.Add(new Material(light));
    testsupport::CrossCutSail probe(SailKind::Main);
    probe.sail->SetMaterialName(0, "Dacron 8.0oz");
    probe.sail->SetMaterialName(1, "Dacron 6.2oz");
    probe.sail->SetMaterialName(2, "No such cloth");
    referencedesigns::RiggedMembraneSettings settings;
    settings.slotCloths = referencedesigns::SlotCloths(*probe.sail, library, RmDacron());
    ASSERT_EQ(settings.slotCloths.size(), static_cast<size_t>(CBasicSail::kNumMaterials));
    EXPECT_EQ(settings.slotCloths[1].GetName(), CString("Dacron 6.2oz"));
    EXPECT_EQ(settings.slotCloths[2].GetName(), CString("Dacron 8.0oz"));

    RmRigged rigged(SailKind::Main, 30.0, settings);
    ASSERT_TRUE(rigged.analysis);
    const std::vector<Material>& plies = rigged.analysis->GetOrthoMats();
    ASSERT_GE(plies.size(), 2u);
    EXPECT_DOUBLE_EQ(plies[0].GetYoungs2(), 2.6e9);
    EXPECT_DOUBLE_EQ(plies[0].GetThickness(), 0.36);
    EXPECT_DOUBLE_EQ(plies[1].GetYoungs2(), 2.2e9);
    EXPECT_DOUBLE_EQ(plies[1].GetYoungs(), 1.1e9);
    EXPECT_DOUBLE_EQ(plies[1].GetThickness(), 0.29);
    // The shear modulus is the softer warp's, E_warp / (2 (1 + nu)): 0.51 GPa for the
    // 8.0oz (1.3 GPa, nu 0.28), 0.42 GPa for the 6.2oz (1.1 GPa, nu 0.3).
    EXPECT_NEAR(plies[0].GetShear(), 5.078e8, 1e5);
    EXPECT_NEAR(plies[1].GetShear(), 4.231e8, 1e5);
    for (size_t slot = 2; slot < plies.size(); ++slot)
        EXPECT_DOUBLE_EQ(plies[slot].GetYoungs2(), 2.6e9) << slot;
}

// A run that fails says why in words that say what to mend: a cloth the sail flies with
// no stiffness by name (the solver refuses it as it refuses any value it cannot use),
// else what the solver's status means.
TEST(RiggedMembrane, ARunThatFailsNamesTheClothWithNoStiffness)
{
    Material limp("Dacron 6.2oz", 0.0, 0.3, 0.29, 0.265534 * 1000.0 / Material::SMOZTOGSM_FACTOR,
                  Material::ISOTROPIC, false);
    Material thin("Dacron 4.4oz", 1.8e9, 0.3, 0.0, 0.188443 * 1000.0 / Material::SMOZTOGSM_FACTOR,
                  Material::ISOTROPIC, false);
    // In the first slot, which the lower panels fly.
    const struct {
        Material slot0;
        const char* says;
    } cases[] = {
        {limp, "the main's cloth Dacron 6.2oz has no stiffness: its modulus is 0 Pa"},
        {thin, "the main's cloth Dacron 4.4oz has no stiffness: its thickness is 0.00 mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        referencedesigns::RiggedMembraneSettings settings;
        settings.slotCloths = {c.slot0};
        RmRigged rigged(SailKind::Main, 30.0, settings);
        ASSERT_TRUE(rigged.analysis);
        StructSharedData shared;
        rigged.analysis->RunStructuralAnalysis(&shared, 0);
        ASSERT_FALSE(rigged.analysis->hasResults());
        EXPECT_EQ(referencedesigns::MembraneRunFailure(*rigged.analysis, shared.status.load(), "main", RmDacron(),
                                                       settings),
                  c.says);
    }
    // Cloths that all have their stiffness leave the status to say it.
    referencedesigns::RiggedMembraneSettings sound;
    RmRigged rigged(SailKind::Main, 30.0, sound);
    ASSERT_TRUE(rigged.analysis);
    EXPECT_EQ(referencedesigns::MembraneRunFailure(*rigged.analysis, 2, "main", RmDacron(), sound),
              "the main's membrane run failed: no equilibrium within the iteration cap (status 2)");
}

} // namespace
