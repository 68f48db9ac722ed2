// The reference rig under its main and genoa as the demonstration sails them: each sail's
// membrane set up as it is rigged, pushed with the force the demonstration's wind gives
// it. The rig carries the loads the membranes leave, and it stands as a rigger would
// have it.
#include "SailedRig.h"

#include "analysis/struct/CStructMesh.h"
#include "rig/RigCable.h"
#include "settings/MaterialLib.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace sailedrigtest {

// The sizes of the main's and the genoa's forces at the demonstration's wind (30 degrees,
// 8 m/s, sheeted 8 and 20 degrees), newtons, and the flow over the spars.
constexpr double kSailedForce[] = {1458.0, 1593.0};
constexpr double kSailedSheeting[] = {8.0, 20.0};
constexpr double kSailedWindAngle = 30.0;
constexpr double kSailedWindSpeed = 8.0;
// Coarser than the demonstration's membranes, so that the test stays quick.
constexpr int kSailedLuffSegments = 10;

// The rig sailing and solved.
struct SolvedSailedRig {
    std::unique_ptr<referencedesigns::SailedRig> rig;
    bool solved = false;
    int solverWord = -1;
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
        // The demonstration's cloth library and the main's cloth.
        MaterialLib cloths;
        cloths.SetTypeFlag(Material::ISOTROPIC);
        cloths.AppendFromTextFile(testsupport::GoldenPath("../../examples/data/isomatlib.txt").c_str(), false);
        const Material* cloth = cloths.Find("Dacron 8.0oz");
        if (!cloth)
            return out;
        // Each sail pushed square to its plane, to leeward, with the force the wind gives it.
        std::unique_ptr<StructAnalysisFEM> sails[2];
        CBasicSail* designs[] = {main.get(), genoa.get()};
        for (int k = 0; k < 2; ++k) {
            const auto push = [k](CStructMesh& mesh) {
                const int n = mesh.GetNumNodes();
                auto* loads = new Point3d[static_cast<size_t>(n)];
                for (int i = 0; i < n; ++i)
                    loads[i] = Point3d(0.0, kSailedForce[k] / n, 0.0);
                return loads;
            };
            sails[k] = referencedesigns::RiggedSailUnder(*designs[k], k == 0 ? "Main" : "Genoa", kSailedSheeting[k],
                                                         push, *cloth, kSailedLuffSegments);
        }
        out.rig = std::make_unique<referencedesigns::SailedRig>(
            std::move(sails[0]), std::move(sails[1]),
            referencedesigns::ApparentWindFlow(kSailedWindAngle, kSailedWindSpeed), 0.25);
        CBeamAnalysisNew::ThreadSharedData shared;
        out.solved = out.rig->model.RunAnalysis(&shared);
        out.solverWord = shared.ReadSolverWord();
        return out;
    }();
    return solved;
}

} // namespace sailedrigtest

using namespace sailedrigtest;

TEST(SailedRig, TheRigCarriesWhatTheSailsMembranesLeaveOnIt)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    CBeamAnalysisNew& model = s.rig->model;
    // Most of the two sails' push comes onto the rig, less what the genoa's sheet takes to
    // the deck.
    Point3d onRig;
    for (const Node& n : model.getNodes().getNodes())
        onRig += n.GetSailLoad();
    EXPECT_GT(onRig.y, 0.6 * (kSailedForce[0] + kSailedForce[1]));
    EXPECT_LT(onRig.y, kSailedForce[0] + kSailedForce[1]);
    // Each sail's luff runs free along its spar: its halyard holds it up, and the rig
    // carries that pull, down at the masthead, as the sail leaves it on itself.
    for (const StructAnalysisFEM* sail : {s.rig->main.get(), s.rig->genoa.get()}) {
        const Point3d halyard = sail->GetRigAnalysisHalyardLoad();
        const double applied = sail->GetAppliedLoad(StructAnalysisFEM::GROUP_HEAD).m_load.norm();
        ASSERT_GT(applied, 1000.0) << sail->GetSailName().GetString();
        EXPECT_NEAR(halyard.norm(), applied, 0.1 * applied) << sail->GetSailName().GetString();
        EXPECT_LT(halyard.z, 0.0) << sail->GetSailName().GetString();
    }
    // The main's leech pulls its clew, and the boom's end with it, up against the sheet
    // that holds it down.
    EXPECT_GT(model.GetClewLoad(s.rig->main.get(), true).z,
              0.5 * s.rig->main->GetAppliedLoad(StructAnalysisFEM::GROUP_CLEW).m_load.norm());
}

TEST(SailedRig, TheReferenceRigStandsUnderItsSails)
{
    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    ASSERT_TRUE(s.solved) << s.solverWord;
    CBeamAnalysisNew& model = s.rig->model;
    // The masthead moves sideways less than 1.5 % of the mast's height.
    Node top;
    ASSERT_TRUE(model.getNodes().GetKeyNode(model.GetNodeNameMastTop(0), top));
    EXPECT_LT(std::abs(top.getFinalPos().y - top.getPosition().y), 0.015 * model.GetMastLength());
    // The windward (port) cap shroud's lowest panel carries the most, and no wire is above
    // its working load; the windward wires and the stays all pull.
    const RigCables standing = model.getRigCables().GetRigCablesStandingRigging();
    CString most;
    double mostTension = 0.0;
    for (const RigCable& wire : standing.getRigCables()) {
        const double tension = model.GetCableTensionVal(wire);
        if (!wire.isCablePositionStarboard()) {
            EXPECT_GT(tension, 0.0) << wire.getName().GetString();
        }
        EXPECT_LT(tension, referencedesigns::WireWorkingLoad(wire.getCableProperties())) << wire.getName().GetString();
        if (tension > mostTension) {
            mostTension = tension;
            most = wire.getName();
        }
    }
    EXPECT_EQ(most, CString("V1-Port"));
}

