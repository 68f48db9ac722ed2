// The loads and holds of a structural analysis: group records spread over their nodes,
// the automatic halyard load, the turn by the sheeting angle, loads read back from
// hand-written results (halyard, a main's boom cables) and the sail placed on its mast.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/struct/CStructMesh.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "settings/Material.h"
#include "support/ArchiveBytes.h"

#include "StructFemFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using structtest::FemAnalysis;
using structtest::FemLattice;
using structtest::FemReferenceMesh;

// The 3 x 5 lattice, 2 m by 4 m: luff nodes 12, 9, 6, 3, 0 from the head down.
std::unique_ptr<FemAnalysis> SflLattice(double bulge = 0.0, CBasicSail::SailType_t type = CBasicSail::Main)
{
    auto mesh = FemLattice(3, 5, 2.0, 4.0, bulge);
    mesh->m_sailType = type;
    return std::make_unique<FemAnalysis>(mesh.release(), "Sail", 0.0, 0, false);
}

// The defaults give a record that holds no axis and prescribes no movement, so a test names only
// the parts it is about. An all-default record is also the empty, unheld one that the automatic
// halyard load looks for.
AppliedLoadDisplacement SflRecord(Point3d load, Point3i flags = Point3i(), Point3d displacement = Point3d())
{
    AppliedLoadDisplacement r;
    r.SetLoad(load);
    r.SetConstraint(flags);
    r.SetDisplacement(displacement);
    return r;
}

// The tests that work out an expected sail weight call this again, so the weight they compute and
// the one inside the analysis come from the same cloth. Change the numbers here only, never in a
// single test.
Material SflCloth()
{
    Material cloth;
    cloth.SetName("Cloth");
    cloth.SetThickness(0.2);
    cloth.SetWeightGSM(200.0);
    return cloth;
}

// Settings of the isotropic model with every node loaded by each.
void SflSettle(StructAnalysisFEM& a, const Point3d& each)
{
    // One entry per node, so the array must be sized from the mesh. It goes to the settings call
    // as a raw pointer and is not deleted here, so it must not become a local array that dies with
    // this helper.
    Point3d* loads = new Point3d[static_cast<size_t>(a.GetNumNodes())];
    for (int i = 0; i < a.GetNumNodes(); ++i)
        loads[i] = each;
    a.SetAnalysisSettingsIso(loads, 1, 1e-6f, 100.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, SflCloth(), 0.01f,
                             false);
}

// The record is taken by value so that a test can pass a temporary and still give the setter a
// named object.
void SflSet(StructAnalysisFEM& a, AppliedLoadDisplacement record, int group) { a.SetAppliedLoad(record, group); }

bool SflFinite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

// A stored record must be independent of the caller's object: r is changed to (9, 9, 9) after the
// call, and the foot still reads (1, 2, 3). A group that was never set reads as an empty, unheld
// record.
TEST(StructAnalysisFEMLoads, GroupRecordsAreKeptByGroupAndCopiedFromAnotherAnalysis)
{
    const std::unique_ptr<FemAnalysis> a = SflLattice();
    AppliedLoadDisplacement r = SflRecord(Point3d(1, 2, 3), Point3i(1, 0, 1));
    a->SetAppliedLoad(r, StructAnalysisFEM::GROUP_FOOT);
    r.SetLoad(Point3d(9, 9, 9));
    EXPECT_EQ(a->GetAppliedLoad(StructAnalysisFEM::GROUP_FOOT).GetLoad(), Point3d(1, 2, 3));
    EXPECT_EQ(a->GetAppliedLoad(StructAnalysisFEM::GROUP_TACK).GetLoad(), Point3d());
    EXPECT_EQ(a->GetAppliedLoad(StructAnalysisFEM::GROUP_TACK).GetConstraint().x, 0);

    const std::unique_ptr<FemAnalysis> b = SflLattice();
    b->InitLoads(a.get());
    EXPECT_EQ(b->GetAppliedLoad(StructAnalysisFEM::GROUP_FOOT).GetConstraint().z, 1);
    // Copying an analysis onto itself must not empty the map first, or the foot record would be
    // gone. The count of one also shows that reading the unset tack of the source added no record
    // that the first copy then carried over.
    b->InitLoads(b.get());
    EXPECT_EQ(b->GetAppliedLoads().size(), 1u);
}

// The load is shared equally: 100 over the four nodes 12, 9, 6 and 3 gives 25 each. The three
// flags cover three cases: x with 1 is held and takes the 0.02, y with 2 is held but its 0.5 is
// dropped, and z with 0 stays free, so its 0.7 is dropped too.
TEST(StructAnalysisFEMLoads, LuffRecordSpreadsItsLoadOverItsNodesAndOrsItsHolds)
{
    const std::unique_ptr<FemAnalysis> a = SflLattice();
    SflSet(*a, AppliedLoadDisplacement(SflRecord(Point3d(0, 0, 100), Point3i(1, 2, 0),
                                                             Point3d(0.02, 0.5, 0.7))),
                      StructAnalysisFEM::GROUP_LUFF);
    // Zero nodal loads leave only the group's share in the array, so the values below can be
    // compared directly. The records are set before this call, because the results read afterwards
    // already contain them.
    SflSettle(*a, Point3d());
    // The tack is not a luff node of the group; the head on the luff is held anyway.
    for (int node : {12, 9, 6, 3}) {
        EXPECT_NEAR(a->GetLoads()[node].z, 25.0, 1e-12) << node;
        EXPECT_EQ(a->GetConstraints()[node].x, 1);
        EXPECT_EQ(a->GetConstraints()[node].y, 1) << "a flag of 2 holds";
        EXPECT_EQ(a->GetConstraints()[node].z, 0);
        EXPECT_EQ(a->GetDisplacements()[node].x, 0.02);
        EXPECT_EQ(a->GetDisplacements()[node].y, 0.0) << "but prescribes nothing";
        EXPECT_EQ(a->GetDisplacements()[node].z, 0.0);
    }
    EXPECT_EQ(a->GetLoads()[0].z, 0.0);
    EXPECT_EQ(a->GetConstraints()[0].x, 0);
}

// The tack group has a single node, so node 0 takes the whole load. With the head moved 1 m aft
// over 4 m of height, the luff angle is about -0.245 rad, and a load of 100 along z becomes about
// 24.25 in x and 97.01 in z. The prescribed 0.3 stays wholly in z.
TEST(StructAnalysisFEMLoads, LoadIsTurnedIntoTheLuffFrameButTheDisplacementIsNot)
{
    const std::unique_ptr<FemAnalysis> a = SflLattice();
    // The head on the luff 1 m aft: the luff leans by atan(1/4).
    a->GetStartingMesh()->GetNodes3d()[12].x = 1.0;
    SflSet(*a, AppliedLoadDisplacement(SflRecord(Point3d(0, 0, 100), Point3i(0, 0, 1),
                                                             Point3d(0, 0, 0.3))),
                      StructAnalysisFEM::GROUP_TACK);
    SflSettle(*a, Point3d());
    EXPECT_NEAR(a->GetLuffAngle(), std::atan2(4.0, 1.0) - modelunits::kHalfPi, 1e-12);
    EXPECT_NEAR(a->GetLoads()[0].x, 100.0 * std::sin(std::atan(0.25)), 1e-9);
    EXPECT_NEAR(a->GetLoads()[0].z, 100.0 * std::cos(std::atan(0.25)), 1e-9);
    EXPECT_EQ(a->GetDisplacements()[0].z, 0.3);
}

// The same record of 60 gives 20 to each of the nodes 14, 13 and 12 on the head edge, or all 60 to
// node 12 when the halyard acts at the luff. The position is chosen before settling, since the
// spread depends on it.
TEST(StructAnalysisFEMLoads, HeadGroupActsWhereTheHalyardPositionSays)
{
    struct Case {
        StructAnalysisFEM::HalyardPos position;
        std::vector<int> nodes;
    };
    const Case cases[] = {{StructAnalysisFEM::HALYARD_HEAD_EDGE, {14, 13, 12}},
                          {StructAnalysisFEM::HALYARD_HEAD_LUFF, {12}}};
    for (const Case& c : cases) {
        const std::unique_ptr<FemAnalysis> a = SflLattice();
        a->SetHalyardPos(c.position);
        SflSet(*a, AppliedLoadDisplacement(SflRecord(Point3d(0, 0, 60), Point3i(0, 0, 1))),
                          StructAnalysisFEM::GROUP_HEAD);
        SflSettle(*a, Point3d());
        double total = 0.0;
        for (int node : c.nodes) {
            EXPECT_NEAR(a->GetLoads()[node].z, 60.0 / c.nodes.size(), 1e-12) << c.position << " " << node;
            EXPECT_EQ(a->GetConstraints()[node].z, 1);
            total += a->GetLoads()[node].z;
        }
        // The shares must add up to the record's load, whatever the number of nodes.
        EXPECT_NEAR(total, 60.0, 1e-12);
    }
}

TEST(StructAnalysisFEMLoads, LeechRecordChangesNoNodeButStaysInTheMap)
{
    const std::unique_ptr<FemAnalysis> a = SflLattice();
    SflSet(*a, AppliedLoadDisplacement(SflRecord(Point3d(50, 50, 50), Point3i(1, 1, 1))),
                      StructAnalysisFEM::GROUP_LEECH);
    SflSettle(*a, Point3d());
    for (int i = 0; i < a->GetNumNodes(); ++i) {
        EXPECT_EQ(a->GetLoads()[i], Point3d());
        EXPECT_EQ(a->GetDisplacements()[i], Point3d());
        // Node 12 is left out because the head corner on the luff is held in x for a main even
        // without any record.
        if (i != 12) {
            EXPECT_EQ(a->GetConstraints()[i].x, 0) << i;
        }
    }
    EXPECT_EQ(a->GetAppliedLoads().size(), 1u);
}

// The automatic load is meant for a head record with neither load nor hold. It is written back
// into the record, which is why it can be read from the map, through GetHalyardLoad and again
// after a store and load. The tack record is empty but held, and it must stay at zero.
TEST(StructAnalysisFEMLoads, UnheldEmptyHeadRecordTakesTheAutomaticHalyardLoadAndKeepsIt)
{
    const std::unique_ptr<FemAnalysis> a = SflLattice(0.3);
    SflSet(*a, AppliedLoadDisplacement(SflRecord(Point3d())), StructAnalysisFEM::GROUP_HEAD);
    SflSet(*a, AppliedLoadDisplacement(SflRecord(Point3d(), Point3i(0, 0, 1))),
                      StructAnalysisFEM::GROUP_TACK);
    SflSettle(*a, Point3d(0, 10, 0));
    Material cloth = SflCloth();
    // F = 15 x 10 N over the 4 m luff, 0.3 m deep: (2/3) 150 4 / (8 0.3), plus the weight.
    const double weight = a->GetStartingMesh()->GetSailWeight({&cloth, 1}, STRUCT_ISOTROPIC);
    // A weight of zero would let the sum below pass without showing that the weight is added at
    // all.
    EXPECT_GT(weight, 0.0);
    // The pressure part comes to 400 / 2.4, about 166.7. All 15 nodes carry 10 in y, so a
    // different lattice or nodal load changes the 150.
    const double expected = (2.0 / 3.0) * 150.0 * 4.0 / (8.0 * 0.3) + weight;
    EXPECT_NEAR(a->GetAppliedLoad(StructAnalysisFEM::GROUP_HEAD).GetLoad().z, expected, 1e-9);
    EXPECT_NEAR(a->GetHalyardLoad(), expected, 1e-9);
    EXPECT_EQ(a->GetAppliedLoad(StructAnalysisFEM::GROUP_TACK).GetLoad(), Point3d());

    FemAnalysis read;
    testsupport::Load(read, testsupport::Store(*a));
    EXPECT_NEAR(read.GetAppliedLoad(StructAnalysisFEM::GROUP_HEAD).GetLoad().z, expected, 1e-9);

    // A held head takes nothing; a gaff topsail's hoist is its foot.
    const std::unique_ptr<FemAnalysis> held = SflLattice(0.3);
    SflSet(*held, AppliedLoadDisplacement(SflRecord(Point3d(), Point3i(0, 0, 1))),
                         StructAnalysisFEM::GROUP_HEAD);
    SflSettle(*held, Point3d(0, 10, 0));
    EXPECT_EQ(held->GetHalyardLoad(), 0.0);
    const std::unique_ptr<FemAnalysis> topsail = SflLattice(0.3, CBasicSail::GaffTopsail);
    SflSet(*topsail, AppliedLoadDisplacement(SflRecord(Point3d())), StructAnalysisFEM::GROUP_HEAD);
    // Head and foot get identical empty records, so only the sail type decides which one receives
    // the load.
    SflSet(*topsail, AppliedLoadDisplacement(SflRecord(Point3d())), StructAnalysisFEM::GROUP_FOOT);
    SflSettle(*topsail, Point3d(0, 10, 0));
    EXPECT_EQ(topsail->GetHalyardLoad(), 0.0);
    EXPECT_GT(topsail->GetAppliedLoad(StructAnalysisFEM::GROUP_FOOT).GetLoad().z, 0.0);
}

// With no depth the pressure term would divide by zero, so it has to drop out and leave the weight
// alone. The comparisons are exact because nothing else may be added to it.
TEST(StructAnalysisFEMLoads, FlatSailsHalyardLoadIsItsWeight)
{
    const std::unique_ptr<FemAnalysis> a = SflLattice(0.0);
    SflSet(*a, AppliedLoadDisplacement(SflRecord(Point3d())), StructAnalysisFEM::GROUP_HEAD);
    SflSettle(*a, Point3d(0, 10, 0));
    Material cloth = SflCloth();
    const double weight = a->GetStartingMesh()->GetSailWeight({&cloth, 1}, STRUCT_ISOTROPIC);
    EXPECT_EQ(a->GetAutoHalyardLoad(), weight);
    EXPECT_EQ(a->GetAppliedLoad(StructAnalysisFEM::GROUP_HEAD).GetLoad().z, weight);
    Point3d loads[15];
    // This form takes the cloth and nodal loads as arguments. The array here is zero while the
    // settled one has 10 in y per node, yet both give the weight, since a flat sail's load does
    // not depend on pressure.
    EXPECT_EQ(a->GetAutoHalyardLoad(cloth, loads), weight);
}

// No group record is set, so these holds come from the sail type alone. A main's head is held in x
// and y at the luff but left free in z, the direction in which the halyard pulls, and its leech
// corner is free in x. A gaff topsail is held at both corners, in z as well.
TEST(StructAnalysisFEMLoads, CornersOfTheHeadAreHeld)
{
    const std::unique_ptr<FemAnalysis> main = SflLattice();
    SflSettle(*main, Point3d());
    EXPECT_EQ(main->GetConstraints()[12].x, 1);
    EXPECT_EQ(main->GetConstraints()[12].y, 1);
    EXPECT_EQ(main->GetConstraints()[12].z, 0);
    EXPECT_EQ(main->GetConstraints()[14].x, 0);

    const std::unique_ptr<FemAnalysis> topsail = SflLattice(0.0, CBasicSail::GaffTopsail);
    SflSettle(*topsail, Point3d());
    for (int node : {12, 14}) {
        EXPECT_EQ(topsail->GetConstraints()[node].x, 1);
        EXPECT_EQ(topsail->GetConstraints()[node].z, 1);
    }
}

TEST(StructAnalysisFEMLoads, HalyardLoadIsTheHeadRecordsLength)
{
    const std::unique_ptr<FemAnalysis> a = SflLattice();
    EXPECT_EQ(a->GetHalyardLoad(), 0.0);
    // Setting the load works without an existing head record.
    a->SetHalyardLoad(1200.0);
    EXPECT_EQ(a->GetHalyardLoad(), 1200.0);
    SflSet(*a, AppliedLoadDisplacement(SflRecord(Point3d(30, 0, 0), Point3i(1, 1, 1))),
                      StructAnalysisFEM::GROUP_HEAD);
    // Only the z part is replaced. The x part of 30 stays, so the length is sqrt(30² + 40²) = 50,
    // and the record's holds survive as well.
    a->SetHalyardLoad(40.0);
    EXPECT_EQ(a->GetHalyardLoad(), 50.0);
    EXPECT_EQ(a->GetAppliedLoad(StructAnalysisFEM::GROUP_HEAD).GetConstraint().y, 1);
}

// Both arguments are changed in place, and the angle is in degrees. The point turns from (2, 0, 1)
// to (0, 2, 1), keeping its height and its distance from the luff, while v turns as a direction.
TEST(StructAnalysisFEMLoads, SheetingTurnsAboutTheLuffLine)
{
    const std::unique_ptr<FemAnalysis> a = SflLattice();
    a->SetAeroSheetingAngle(90.0);
    Point3d p(2, 0, 1);
    Point3d v(1, 0, 0);
    a->AdustForSheetingAngle(p, v);
    // The luff runs up the z axis: a quarter turn takes x into y.
    EXPECT_NEAR(p.x, 0.0, 1e-12);
    EXPECT_NEAR(p.y, 2.0, 1e-12);
    EXPECT_NEAR(p.z, 1.0, 1e-12);
    EXPECT_NEAR(v.x, 0.0, 1e-12);
    EXPECT_NEAR(v.y, 1.0, 1e-12);
    EXPECT_NEAR(v.z, 0.0, 1e-12);
}

TEST(StructAnalysisFEMLoads, HalyardLoadFromAResultSumsTheLuffAlongItsLine)
{
    const std::unique_ptr<FemAnalysis> a = SflLattice();
    // The second function gives the load of each node. Only luff nodes 3, 6 and 9 are loaded, each
    // with (5, 0, -10), which sums to (15, 0, -30). Along the vertical luff only the z part
    // counts, and the halyard answers with the opposite sign, hence (0, 0, 30).
    a->SetNodeResults([](int) { return Point3d(); },
                      [](int i) { return i % 3 == 0 && i != 0 && i != 12 ? Point3d(5, 0, -10) : Point3d(); });
    const Point3d halyard = a->ComputeHalyardLoad();
    EXPECT_NEAR(halyard.x, 0.0, 1e-12);
    EXPECT_NEAR(halyard.z, 30.0, 1e-12);
    // The topsail's form skips the head and takes the topsail tack tension last.
    const Point3d topsail = a->ComputeHalyardLoadTopsail();
    EXPECT_NEAR(topsail.z, 30.0, 1e-12);

    // Without any results the sums must come out as zero. The outhaul form must also accept a null
    // argument in that state.
    const std::unique_ptr<FemAnalysis> none = SflLattice();
    EXPECT_EQ(none->ComputeHalyardLoad(), Point3d());
    EXPECT_EQ(none->ComputeOuthaulLoadTopsail(nullptr), Point3d());
}

class StructAnalysisFEMRig : public ::testing::Test {
protected:
    // A new boat is made for every test, because the analyses can change the rig they are given.
    void SetUp() override { boat = referencedesigns::MakeBoat(); }
    std::unique_ptr<FemAnalysis> Reference(SailKind kind, CBasicSail::SailType_t type)
    {
        auto a = std::make_unique<FemAnalysis>(FemReferenceMesh(kind).release(), "Sail", 5.0, 0, false);
        // The type selects the branch that each test is about, so a reference mesh of another type
        // would make the later checks meaningless. ASSERT_EQ cannot be used here, as it needs a
        // function returning void.
        EXPECT_EQ(a->GetSailType(), type);
        return a;
    }
    referencedesigns::ReferenceBoat boat;
};

TEST_F(StructAnalysisFEMRig, CableLoadsOfAMainBalanceTheFootAndLeaveAGenoasOutputsAlone)
{
    const std::unique_ptr<FemAnalysis> main = Reference(SailKind::Main, CBasicSail::Main);
    const CStructMesh& mesh = *main->GetStartingMesh();
    // Hand-written final loads: the clew pulled aft and out, the foot pulled up.
    main->SetNodeResults([](int) { return Point3d(); },
                         [&](int i) {
                             if (i == mesh.GetClewIndex())
                                 return Point3d(800, 300, -200);
                             return Point3d(0, 20, -40);
                         });
    Point3d sheet, vang, gooseneck, outhaul;
    main->GetCableLoads(sheet, vang, gooseneck, outhaul, boat.rig.get());
    for (const Point3d& p : {sheet, vang, gooseneck, outhaul})
        EXPECT_TRUE(SflFinite(p));
    EXPECT_GT(sheet.norm(), 0.0);
    EXPECT_GT(outhaul.norm(), 0.0);
    // The boom angle read from the rig matches the 5.0 that Reference gives to the analysis.
    EXPECT_NEAR(boat.rig->GetBoomAngle(0), 5.0, 1e-12);

    // No load at all: every output is zero, never a number that is not one.
    main->SetNodeResults([](int) { return Point3d(); }, [](int) { return Point3d(); });
    // The four outputs still hold the results of the first call, so zeros here mean that they were
    // really overwritten.
    main->GetCableLoads(sheet, vang, gooseneck, outhaul, boat.rig.get());
    for (const Point3d& p : {sheet, vang, gooseneck, outhaul})
        EXPECT_EQ(p, Point3d());

    const std::unique_ptr<FemAnalysis> genoa = Reference(SailKind::Genoa, CBasicSail::Genoa);
    genoa->SetNodeResults([](int) { return Point3d(); }, [](int) { return Point3d(1, 1, 1); });
    // An arbitrary value that is neither zero nor the genoa's nodal load, so any write to an
    // output would show. The genoa does carry loads, so unchanged outputs cannot be put down to an
    // empty result.
    Point3d untouched(7, 7, 7);
    Point3d s = untouched, v = untouched, g = untouched, o = untouched;
    genoa->GetCableLoads(s, v, g, o, boat.rig.get());
    for (const Point3d& p : {s, v, g, o})
        EXPECT_EQ(p, untouched);
}

// Both edges get empty, unheld records, as for an automatic halyard load, but the hoist must go to
// the foot while the head record stays empty.
TEST_F(StructAnalysisFEMRig, GaffTopsailIsHoistedByItsFootAndHeldAtItsHeadCorners)
{
    const std::unique_ptr<FemAnalysis> topsail = Reference(SailKind::GaffTopsail, CBasicSail::GaffTopsail);
    SflSet(*topsail, AppliedLoadDisplacement(), StructAnalysisFEM::GROUP_FOOT);
    SflSet(*topsail, AppliedLoadDisplacement(), StructAnalysisFEM::GROUP_HEAD);
    SflSettle(*topsail, Point3d(0, 3, 0));
    const CStructMesh& mesh = *topsail->GetStartingMesh();
    for (int corner : {mesh.GetHeadLuffIndex(), mesh.GetHeadLeechIndex()}) {
        const Point3i held = topsail->GetConstraints()[corner];
        // The flags read back as 0 or 1, so a sum of 3 means that x, y and z are all held.
        EXPECT_EQ(held.x + held.y + held.z, 3) << corner;
    }
    const double hoist = topsail->GetAppliedLoad(StructAnalysisFEM::GROUP_FOOT).GetLoad().z;
    EXPECT_GT(hoist, 0.0);
    EXPECT_TRUE(std::isfinite(hoist));
    EXPECT_EQ(topsail->GetAppliedLoad(StructAnalysisFEM::GROUP_HEAD).GetLoad(), Point3d());
    // The whole foot shares the hoist: its first and last nodes too.
    const std::vector<int>& foot = const_cast<CStructMesh&>(mesh).GetFootNodeVec();
    EXPECT_GT(topsail->GetLoads()[foot.front()].z, 0.0);
    EXPECT_GT(topsail->GetLoads()[foot.back()].z, 0.0);
}

// A main gets no model even with a rig and settled loads, and a genoa gets none without a rig. The
// model appears once the genoa is settled and is given a rig.
TEST_F(StructAnalysisFEMRig, LuffSagModelIsBuiltForAGenoaOnly)
{
    const std::unique_ptr<FemAnalysis> main = Reference(SailKind::Main, CBasicSail::Main);
    SflSettle(*main, Point3d(0, 5, 0));
    main->BuildLuffSagModel(boat.rig.get());
    EXPECT_EQ(main->GetLuffSagModel(), nullptr);
    const std::unique_ptr<FemAnalysis> genoa = Reference(SailKind::Genoa, CBasicSail::Genoa);
    genoa->BuildLuffSagModel(nullptr);
    EXPECT_EQ(genoa->GetLuffSagModel(), nullptr);
    SflSettle(*genoa, Point3d(0, 5, 0));
    genoa->BuildLuffSagModel(boat.rig.get());
    // ASSERT rather than EXPECT, because turning the sail without a model would not exercise what
    // the last two calls are for.
    ASSERT_NE(genoa->GetLuffSagModel(), nullptr);
    // The model turns with the sail.
    genoa->RotateYAboutTack(0.1);
    // The opposite angle turns the sail back. No position is compared, so the pair only checks
    // that turning works while a model exists.
    genoa->RotateYAboutTack(-0.1);
}

TEST_F(StructAnalysisFEMRig, AttachingToTheMastPutsTheTackAtTheGooseneckAndTheHeadOnTheMast)
{
    const std::unique_ptr<FemAnalysis> main = Reference(SailKind::Main, CBasicSail::Main);
    CRigData& rig = *boat.rig;
    main->AttachToMast(&rig);
    const CStructMesh& mesh = *main->GetStartingMesh();
    const int zb = rig.GetMastBase(0);
    // Rig positions are integer model units measured from the mast base, so the base height is
    // added before converting to metres.
    const Point3d gooseneck = GeomUtil::ToMeters(rig.GetBoomPosition(0) + Point3i(0, 0, zb));
    EXPECT_NEAR((mesh.GetTack() - gooseneck).norm(), 0.0, 1e-9);
    const Point3d head = mesh.GetHeadLuff();
    // The mast is asked for its position at a height above its own base: zb is taken off the
    // head's height for the query and added back to the answer on the next line.
    Point3i mast = rig.GetMastPositionAt(0, GeomUtil::FromMeters(head.z) - zb, false);
    mast.z += zb;
    const Point3d m = GeomUtil::ToMeters(mast);
    // The head lies on the line from the gooseneck to the mast point at its height.
    const double headAngle = (head - gooseneck).get_angleXZ();
    const double mastAngle = (m - gooseneck).get_angleXZ();
    // The tolerance is far looser than for the tack, as the head's height and the mast point pass
    // through integer model units and are rounded there.
    EXPECT_NEAR(headAngle, mastAngle, 1e-4);

    // With prescribed displacements, the luff nodes are moved onto the mast line.
    SflSettle(*main, Point3d());
    // The displacements are written into the analysis, not into the mesh nodes. The checks ask
    // that at least one luff node moves in x and that none moves by as much as 1 m, which a mix-up
    // of model units and metres would be likely to break.
    main->SetMastLuffDisplacements(&rig);
    double largest = 0.0;
    for (int node : mesh.GetConstrainedLuffNodeVec(false))
        largest = std::max(largest, std::fabs(main->GetDisplacements()[node].x));
    EXPECT_GT(largest, 0.0);
    EXPECT_LT(largest, 1.0);
}
