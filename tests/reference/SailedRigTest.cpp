// The reference rig under its main and genoa as the demonstration sails them: each sail's
// membrane set up as it is rigged, pushed with the force the demonstration's wind gives
// it. The rig carries the loads the membranes leave, and it stands as a rigger would
// have it.
#include "SailedRig.h"

#include "analysis/struct/CStructMesh.h"
#include "geometry/GeomUtil.h"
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


// The apparent wind from port, as the lattice analyses take it, blows over the spars aft
// and to starboard, and the spars' drag on the built rig points the same way: the rig's
// x runs aft (the forestay's deck end lies forward of the mast's step) and its y to
// starboard (where the starboard shrouds meet the deck).
TEST(SailedRig, TheWindFromPortDragsTheSparsAftAndToStarboard)
{
    struct Case {
        double angle;
        Point3d flow;
    };
    const double half = 0.5 * kSailedWindSpeed;
    const Case cases[] = {
        {0.0, Point3d(kSailedWindSpeed, 0.0, 0.0)},
        {30.0, Point3d(half * std::sqrt(3.0), half, 0.0)},
        {90.0, Point3d(0.0, kSailedWindSpeed, 0.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Point3d flow = referencedesigns::ApparentWindFlow(c.angle, kSailedWindSpeed);
        EXPECT_NEAR(flow.x, c.flow.x, 1e-12);
        EXPECT_NEAR(flow.y, c.flow.y, 1e-12);
        EXPECT_EQ(flow.z, 0.0);
    }

    SolvedSailedRig& s = SolvedSailedReferenceRig();
    ASSERT_TRUE(s.rig);
    CBeamAnalysisNew& model = s.rig->model;
    Point3d step;
    ASSERT_TRUE(model.getNodes().GetKeyNodePosition(model.GetNodeNameMastStep(0), step));
    RigCable stay;
    ASSERT_TRUE(model.GetForestayCable(0, false, stay));
    const Point3d stayEnds[] = {GeomUtil::ToMeters(stay.getEndPoint0()), GeomUtil::ToMeters(stay.getEndPoint1())};
    const Point3d& stayTack = stayEnds[0].z < stayEnds[1].z ? stayEnds[0] : stayEnds[1];
    EXPECT_LT(stayTack.x, step.x - 1.0);
    int starboardWires = 0;
    const RigCables standing = model.getRigCables().GetRigCablesStandingRigging();
    for (const RigCable& wire : standing.getRigCables()) {
        if (!wire.isCablePositionStarboard())
            continue;
        const Point3i a = wire.getEndPoint0();
        const Point3i b = wire.getEndPoint1();
        EXPECT_GT((a.z < b.z ? a : b).y, 0) << wire.getName().GetString();
        ++starboardWires;
    }
    EXPECT_GT(starboardWires, 0);

    // The drag lies along the rig's wind, 30 degrees off the bow: the dynamic pressure on
    // each spar's and wire's area.
    static_assert(kSailedWindAngle == 30.0);
    Point3d centre;
    Point3d drag;
    model.GetTotalDragForce(centre, drag);
    ASSERT_GT(drag.norm(), 10.0);
    const Point3d along = drag / drag.norm();
    EXPECT_NEAR(along.x, 0.5 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(along.y, 0.5, 1e-9);
    EXPECT_NEAR(along.z, 0.0, 1e-9);
}
