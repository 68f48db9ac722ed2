// The reference rig under its main and genoa as the demonstration sails them: each sail's
// membrane set up as it is rigged, under the pair's pressures at 30 degrees and 8 m/s,
// sheeted 8 and 20 degrees. The rig carries the loads the membranes leave, and it stands
// as a rigger would have it.
#include "SailedRig.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "analysis/struct/CStructMesh.h"
#include "rig/RigCable.h"
#include "settings/MaterialLib.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sailedrigtest {

constexpr double kSailedWindAngle = 30.0;
constexpr double kSailedWindSpeed = 8.0;
constexpr double kSailedSheeting[] = {8.0, 20.0};

// The rig sailing and solved, and the pair's aero force it sails at.
struct SolvedSailedRig {
    std::unique_ptr<referencedesigns::SailedRig> rig;
    Point3d aeroForce;
    bool solved = false;
};

SolvedSailedRig& SolvedSailedReferenceRig()
{
    static SolvedSailedRig solved = [] {
        SolvedSailedRig out;
        referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
        std::unique_ptr<CBasicSail> genoa = boat.Sail(referencedesigns::SailKind::Genoa);
        main->rebuild_surface();
        genoa->rebuild_surface();
        CMeshCreateUtilsBase settings;
        AeroMultiSail pair;
        for (int k = 0; k < 2; ++k) {
            CAeroSailData* lattice = settings.GetNewAeroMesh({main.get(), genoa.get()}, boat.rig.get(), k);
            lattice->SetSheetingAngle(kSailedSheeting[k]);
            lattice->SetWindAngle(kSailedWindAngle);
            lattice->SetWindSpeed(kSailedWindSpeed);
            pair.AddSail(lattice);
        }
        pair.Initalise(true);
        if (!pair.DoAnalysis())
            return out;
        out.aeroForce = pair.GetForce();
        // The demonstration's cloth library and the main's cloth.
        MaterialLib cloths;
        cloths.SetTypeFlag(Material::ISOTROPIC);
        cloths.AppendFromTextFile(testsupport::GoldenPath("../../examples/data/isomatlib.txt").c_str(), false);
        const Material* cloth = cloths.Find("Dacron 8.0oz");
        if (!cloth)
            return out;
        std::vector<std::unique_ptr<StructAnalysisFEM>> sails =
            referencedesigns::RiggedSailsUnder(pair, *main, *genoa, *cloth, 15);
        out.rig = std::make_unique<referencedesigns::SailedRig>(
            std::move(sails[0]), std::move(sails[1]),
            referencedesigns::ApparentWindFlow(kSailedWindAngle, kSailedWindSpeed), 0.25);
        CBeamAnalysisNew::ThreadSharedData shared;
        out.solved = out.rig->model.RunAnalysis(&shared);
        return out;
    }();
    return solved;
}

// What a sail's membrane leaves on its supports, turned by its sheeting as the rig takes
// it: its luff (head and tack with it) and, when asked, its clew.
Point3d SailedRigSupportLoads(const StructAnalysisFEM& sail, bool withClew)
{
    CStructMesh* mesh = sail.GetStartingMesh();
    std::vector<int> held;
    int count = 0;
    const int* luff = mesh->GetLuffCurveNodeIndices(count);
    held.assign(luff, luff + count);
    if (withClew)
        held.push_back(mesh->GetClewIndex());
    Point3d sum;
    for (int i : held) {
        Point3d at = mesh->GetNodes3d()[i];
        Point3d load = sail.GetFinalLoads()[i];
        sail.AdustForSheetingAngle(at, load);
        sum += load;
    }
    return sum;
}

} // namespace sailedrigtest

using namespace sailedrigtest;

TEST(SailedRig, TheRigCarriesWhatTheSailsMembranesLeaveOnIt)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    CBeamAnalysisNew& model = s.rig->model;
    // The main's luff, tack and clew (on the boom) and the genoa's luff and tack come onto
    // the rig; the genoa's sheet goes to the deck.
    const double expected = SailedRigSupportLoads(*s.rig->main, true).y + SailedRigSupportLoads(*s.rig->genoa, false).y;
    Point3d onRig;
    for (const Node& n : model.getNodes().getNodes())
        onRig += n.GetSailLoad();
    EXPECT_NEAR(onRig.y, expected, 0.02 * expected);
    // Pushed by the wind: most of the pair's sideways force, less the genoa's sheet.
    EXPECT_GT(onRig.y, 0.6 * s.aeroForce.y);
    EXPECT_LT(onRig.y, 1.05 * s.aeroForce.y);
    // Each sail's luff runs free along its spar: its halyard holds it up, and the rig
    // carries that pull, down at the masthead, as the sail leaves it on itself.
    for (const StructAnalysisFEM* sail : {s.rig->main.get(), s.rig->genoa.get()}) {
        const Point3d halyard = sail->GetRigAnalysisHalyardLoad();
        EXPECT_GT(halyard.norm(), 0.8 * sail->GetAppliedLoad(StructAnalysisFEM::GROUP_HEAD).m_load.norm())
            << sail->GetSailName().GetString();
        EXPECT_LT(halyard.z, 0.0) << sail->GetSailName().GetString();
    }
}

TEST(SailedRig, TheReferenceRigStandsUnderItsSails)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    ASSERT_TRUE(s.solved);
    CBeamAnalysisNew& model = s.rig->model;
    // The masthead moves sideways less than 1.5 % of the mast's height.
    Node top;
    ASSERT_TRUE(model.getNodes().GetKeyNode(model.GetNodeNameMastTop(0), top));
    EXPECT_LT(std::abs(top.getFinalPos().y - top.getPosition().y), 0.015 * model.GetMastLength());
    // The windward (port) cap shroud's lowest panel carries the most; no wire is slack or
    // above its working load.
    const RigCables standing = model.getRigCables().GetRigCablesStandingRigging();
    CString most;
    double mostTension = 0.0;
    for (const RigCable& wire : standing.getRigCables()) {
        const double tension = model.GetCableTensionVal(wire);
        EXPECT_GT(tension, 0.0) << wire.getName().GetString();
        EXPECT_LT(tension, referencedesigns::WireWorkingLoad(wire.getCableProperties())) << wire.getName().GetString();
        if (tension > mostTension) {
            mostTension = tension;
            most = wire.getName();
        }
    }
    EXPECT_EQ(most, CString("V1-Port"));
}
