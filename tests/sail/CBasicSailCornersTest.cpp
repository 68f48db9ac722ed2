// A sail's corners on a rig: every sail type on a masthead and a fractional rig in the
// bend states where they differ, the switches that place the clew, the forestay
// choice of a genoa, the throat cache and the degenerate designs.
#include "sail/CBasicSail.h"

#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"

#include "support/Points.h"
#include "support/TestRigs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The forestay to the masthead on a raked, bent mast standing on a base.
void MastheadRig(CRigData& rig)
{
    rig.SetMastBase(30000);
    rig.SetMastRake(60000);
    rig.SetForestayHeight(1720000);
    testrigs::Bend(rig, 40000.0);
    rig.SetDhowRake(0, 0.2);
    testrigs::SetGaff(*rig.GetGaffData(0), 0, 0, 0);
}

// The forestay at 80 % on an upright mast with an inner stay, and a mizzen with a
// stay of its own (rig-wide forestays 0, 1 and 2).
void FractionalRig(CRigData& rig)
{
    rig.SetMastBase(30000);
    rig.SetForestayHeight(1376000);
    rig.SetForestayPin(15000);
    rig.SetForestayBase(350000);
    testrigs::Bend(rig, 30000.0);
    CForeTriangle* inner = rig.AddForestay();
    inner->SetForestayHeight(1100000);
    inner->SetForestayBase(150000);
    inner->SetForestayPin(10000);
    CMastData* mizzen = rig.AddMast();
    CForeTriangle* stay = mizzen->AddForestay();
    stay->SetForestayHeight(900000);
    stay->SetForestayBase(200000);
    rig.SetDhowRake(0, -0.1);
    testrigs::SetGaff(*rig.GetGaffData(0), 500000, 1400000, 50000);
}

struct Lengths {
    int luff, foot, leech, gaff, diagonal, headboard;
};

// The lengths of each kind of sail in the table.
Lengths LengthsOf(CBasicSail::SailType_t type)
{
    switch (type) {
    case CBasicSail::Main:
        return {1500000, 500000, 1580000, 0, 0, 20000};
    case CBasicSail::Genoa:
        return {1450000, 550000, 1400000, 0, 0, 20000};
    case CBasicSail::Spinnaker:
    case CBasicSail::Asym:
        return {1600000, 900000, 1600000, 0, 0, 20000};
    case CBasicSail::GaffTopsail:
        return {600000, 400000, 650000, 0, 0, 250000};
    default:
        return {1000000, 600000, 1350000, 500000, 1150000, 20000};
    }
}

// A sail of the type on the rig with its clew placed by the leech, a headboard along
// x that the diagonal includes, a gaff twisted by 10 degrees and a tack 0.50000700 m
// up.
void MakeMountedSail(CBasicSail& sail, CRigData* rig, CBasicSail::SailType_t type, int mount)
{
    sail.SetRigData(rig);
    sail.SetSailType(type);
    sail.SetRigMount(mount);
    const Lengths l = LengthsOf(type);
    sail.SetLuffLength(l.luff, false);
    sail.SetFootLength(l.foot, false, false);
    sail.SetLeechLength(l.leech, false);
    sail.SetGaffLength(l.gaff, false);
    sail.SetGaffDiagonal(l.diagonal, false);
    sail.SetHeadBoardWidth(l.headboard, false);
    sail.SetHeadBoardAngle(0.0);
    sail.SetDiagIncHeadBoard(true);
    sail.SetClewPosByLeech(true);
    sail.SetUseTackAngle(false);
    sail.SetGaffTwist(10.0);
    sail.SetTackHeight(50000.7);
}

} // namespace

// Every kind of sail on both rigs in the maximum and the pre-bend state, the tack on
// the rig. The corners were first worked out apart from this code with the tack at the
// origin; with the tack on its mast or stay the main's clew was checked by hand and
// the rest were taken from the constructions. RigInputsOfTheTable holds the rig's
// answers they rest on.
TEST(CBasicSailCornersTest, CornersOfEverySailTypeOnBothRigs)
{
    const struct {
        int rig;
        ActiveMast state;
        CBasicSail::SailType_t type;
        int mount;
        Point3i clew, headLuff, headLeech, headAft;
    } cases[] = {
        {0, MAST_MAX_BEND, CBasicSail::Main, 0, {508646, 0, 95728}, {67150, 0, 1618469}, {87150, 0, 1618469}, {87150, 0, 1618469}},
        {0, MAST_MAX_BEND, CBasicSail::Genoa, 0, {239208, 0, 85653}, {-15293, 0, 1469811}, {4707, 0, 1469811}, {4707, 0, 1469811}},
        {0, MAST_MAX_BEND, CBasicSail::Spinnaker, 0, {900000, 0, 0}, {440000, 0, 1538311}, {460000, 0, 1538311}, {460000, 0, 1538311}},
        {0, MAST_MAX_BEND, CBasicSail::Asym, 0, {900000, 0, 0}, {450000, 0, 1535415}, {450000, 0, 1535415}, {470000, 0, 1535415}},
        {0, MAST_MAX_BEND, CBasicSail::Gaff, 0, {608808, 0, 97454}, {454709, 63501, 1439363}, {454709, 63501, 1439363}, {474709, 63501, 1439363}},
        {0, MAST_MAX_BEND, CBasicSail::GaffLow, 0, {608808, 0, 97454}, {77557, 0, 1117301}, {77557, 0, 1117301}, {460178, 0, 1439172}},
        {0, MAST_MAX_BEND, CBasicSail::Dhow, 0, {600699, 0, 18965}, {623384, 70476, 1368870}, {623384, 70476, 1368870}, {643384, 70476, 1368870}},
        {0, MAST_MAX_BEND, CBasicSail::GaffTopsail, 0, {477324, 0, 1087946}, {64882, 0, 1682854}, {314724, 0, 1693042}, {314724, 0, 1693042}},
        {0, MAST_PRE_BEND, CBasicSail::Main, 0, {508646, 0, 95728}, {61304, 0, 1618736}, {81304, 0, 1618736}, {87150, 0, 1618469}},
        {0, MAST_PRE_BEND, CBasicSail::Genoa, 0, {239208, 0, 85653}, {-16386, 0, 1470029}, {3614, 0, 1470029}, {4707, 0, 1469811}},
        {0, MAST_PRE_BEND, CBasicSail::Spinnaker, 0, {900000, 0, 0}, {440000, 0, 1538311}, {460000, 0, 1538311}, {460000, 0, 1538311}},
        {0, MAST_PRE_BEND, CBasicSail::Asym, 0, {900000, 0, 0}, {450000, 0, 1535415}, {450000, 0, 1535415}, {470000, 0, 1535415}},
        {0, MAST_PRE_BEND, CBasicSail::Gaff, 0, {608808, 0, 97454}, {430254, 62654, 1446076}, {430254, 62654, 1446076}, {474709, 63501, 1439363}},
        {0, MAST_PRE_BEND, CBasicSail::GaffLow, 0, {608808, 0, 97454}, {77557, 0, 1117301}, {77557, 0, 1117301}, {460178, 0, 1439172}},
        {0, MAST_PRE_BEND, CBasicSail::Dhow, 0, {600699, 0, 18965}, {619691, 70356, 1370009}, {619691, 70356, 1370009}, {643384, 70476, 1368870}},
        {0, MAST_PRE_BEND, CBasicSail::GaffTopsail, 0, {477324, 0, 1087946}, {61291, 0, 1685312}, {314724, 0, 1693042}, {314724, 0, 1693042}},
        {1, MAST_MAX_BEND, CBasicSail::Main, 0, {504521, 0, 113323}, {8766, 0, 1619994}, {28766, 0, 1619994}, {28766, 0, 1619994}},
        {1, MAST_MAX_BEND, CBasicSail::Genoa, 0, {193262, 0, 70343}, {15710, 0, 1466357}, {35710, 0, 1466357}, {35710, 0, 1466357}},
        {1, MAST_MAX_BEND, CBasicSail::Spinnaker, 0, {900000, 0, 0}, {440000, 0, 1538311}, {460000, 0, 1538311}, {460000, 0, 1538311}},
        {1, MAST_MAX_BEND, CBasicSail::Asym, 0, {900000, 0, 0}, {450000, 0, 1535415}, {450000, 0, 1535415}, {470000, 0, 1535415}},
        {1, MAST_MAX_BEND, CBasicSail::Gaff, 0, {604553, 0, 123682}, {392600, 63021, 1457792}, {392600, 63021, 1457792}, {412600, 63021, 1457792}},
        {1, MAST_MAX_BEND, CBasicSail::GaffLow, 0, {604553, 0, 123682}, {29679, 0, 1119684}, {29679, 0, 1119684}, {398031, 0, 1457792}},
        {1, MAST_MAX_BEND, CBasicSail::Dhow, 0, {599404, 0, 198525}, {223246, 55309, 1496435}, {223246, 55309, 1496435}, {243246, 55309, 1496435}},
        {1, MAST_MAX_BEND, CBasicSail::GaffTopsail, 0, {430279, 0, 1090000}, {49604, 0, 1689386}, {299484, 0, 1681632}, {299484, 0, 1681632}},
        {1, MAST_MAX_BEND, CBasicSail::Genoa, 1, {384669, 0, 120540}, {67400, 0, 1491740}, {87400, 0, 1491740}, {87400, 0, 1491740}},
        {1, MAST_MAX_BEND, CBasicSail::Genoa, 2, {840405, 0, 77850}, {605660, 0, 1465471}, {625660, 0, 1465471}, {625660, 0, 1465471}},
        {1, MAST_PRE_BEND, CBasicSail::Main, 0, {504521, 0, 113323}, {4382, 0, 1619998}, {24382, 0, 1619998}, {28766, 0, 1619994}},
        {1, MAST_PRE_BEND, CBasicSail::Genoa, 0, {193262, 0, 70343}, {6078, 0, 1468790}, {26078, 0, 1468790}, {35710, 0, 1466357}},
        {1, MAST_PRE_BEND, CBasicSail::Spinnaker, 0, {900000, 0, 0}, {440000, 0, 1538311}, {460000, 0, 1538311}, {460000, 0, 1538311}},
        {1, MAST_PRE_BEND, CBasicSail::Asym, 0, {900000, 0, 0}, {450000, 0, 1535415}, {450000, 0, 1535415}, {470000, 0, 1535415}},
        {1, MAST_PRE_BEND, CBasicSail::Gaff, 0, {604553, 0, 123682}, {374071, 62380, 1462061}, {374071, 62380, 1462061}, {412600, 63021, 1457792}},
        {1, MAST_PRE_BEND, CBasicSail::GaffLow, 0, {604553, 0, 123682}, {29679, 0, 1119684}, {29679, 0, 1119684}, {398031, 0, 1457792}},
        {1, MAST_PRE_BEND, CBasicSail::Dhow, 0, {599404, 0, 198525}, {220368, 55206, 1496946}, {220368, 55206, 1496946}, {243246, 55309, 1496435}},
        {1, MAST_PRE_BEND, CBasicSail::GaffTopsail, 0, {430279, 0, 1090000}, {49554, 0, 1688892}, {299484, 0, 1681632}, {299484, 0, 1681632}},
        {1, MAST_PRE_BEND, CBasicSail::Genoa, 1, {384669, 0, 120540}, {48339, 0, 1494568}, {68339, 0, 1494568}, {87400, 0, 1491740}},
        {1, MAST_PRE_BEND, CBasicSail::Genoa, 2, {840405, 0, 77850}, {605660, 0, 1465471}, {625660, 0, 1465471}, {625660, 0, 1465471}},
    };
    for (const auto& c : cases) {
        CRigData rig;
        (c.rig == 0 ? MastheadRig : FractionalRig)(rig);
        CBasicSail sail;
        MakeMountedSail(sail, &rig, c.type, c.mount);
        SCOPED_TRACE(testing::Message() << "rig " << c.rig << " state " << c.state << " type " << c.type << " mount "
                                        << c.mount);
        EXPECT_EQ(sail.GetClew(), c.clew);
        EXPECT_EQ(sail.GetHead(true, c.state), c.headLuff);
        EXPECT_EQ(sail.GetHead(false, c.state), c.headLeech);
        EXPECT_EQ(sail.GetHeadAft(), c.headAft);
        EXPECT_EQ(sail.GetHeadFwd(), sail.GetHead(true, MAST_MAX_BEND));
        EXPECT_EQ(sail.GetRigMount(), c.mount);
    }
}

// The rig's answers that the table's corners were worked out from.
TEST(CBasicSailCornersTest, RigInputsOfTheTable)
{
    const struct {
        int rig;
        ActiveMast state;
        Point3i hoist1500, hoist1000, topsail600, tack;
        double mastAngle, forestayAngle;
    } cases[] = {
        {0, MAST_MAX_BEND, {67150, 0, 1588469}, {77557, 0, 1087301}, {64882, 0, 1652854}, {9223, 0, 89732},
         0.034890799655936229, 1.3663822657273368},
        {0, MAST_PRE_BEND, {61304, 0, 1588736}, {57788, 0, 1088443}, {61291, 0, 1655312}, {6181, 0, 89838},
         0.034890799655936229, 1.3671242394215379},
        {1, MAST_MAX_BEND, {8766, 0, 1589994}, {29679, 0, 1089684}, {49604, 0, 1659386}, {4566, 0, 90000}, 0.0,
         1.3110420493893487},
        {1, MAST_PRE_BEND, {4382, 0, 1589998}, {14837, 0, 1089922}, {49554, 0, 1658892}, {2282, 0, 90000}, 0.0,
         1.3176582643118073},
    };
    for (const auto& c : cases) {
        CRigData rig;
        (c.rig == 0 ? MastheadRig : FractionalRig)(rig);
        SCOPED_TRACE(testing::Message() << "rig " << c.rig << " state " << c.state);
        EXPECT_EQ(rig.GetMainHoistPosition(0, 1500000, 50000, c.state), c.hoist1500);
        EXPECT_EQ(rig.GetMainHoistPosition(0, 1000000, 50000, c.state), c.hoist1000);
        EXPECT_EQ(rig.GetGaffTopsailHoistPosition(0, 600000, 50000, c.state), c.topsail600);
        EXPECT_EQ(rig.GetMainTackPosition(0, 50000, c.state), c.tack);
        EXPECT_EQ(rig.GetMastAngle(0, c.state), c.mastAngle);
        EXPECT_EQ(rig.GetForestayAngle(0, c.state), c.forestayAngle);
        EXPECT_EQ(rig.GetMastSectionLongAt(0, 0), 20000);
        EXPECT_EQ(rig.GetMastBase(0), 30000);
        EXPECT_EQ(rig.GetActiveMast(), MAST_MAX_BEND);
    }
    CRigData masthead;
    MastheadRig(masthead);
    EXPECT_EQ(masthead.GetForestayBase(0), 300000);
    EXPECT_EQ(masthead.GetForestayPin(0), 0);
    EXPECT_EQ(masthead.GetDhowRake(0), 0.2);
    CRigData fractional;
    FractionalRig(fractional);
    EXPECT_EQ(fractional.GetDhowRake(0), -0.1);
    EXPECT_EQ(fractional.GetForestayAngle(1, MAST_MAX_BEND), 1.4119295231313436);
    EXPECT_EQ(fractional.GetForestayAngle(1, MAST_PRE_BEND), 1.4247708569404285);
    EXPECT_EQ(fractional.GetForestayAngle(2, MAST_MAX_BEND), 1.3521273809209546);
    EXPECT_EQ(fractional.GetForestayAngle(2, MAST_PRE_BEND), 1.3521273809209546);
    EXPECT_EQ(fractional.GetForestayPositionAt(2, 1450000, MAST_MAX_BEND), Point3i(594549, 0, 1415471));
    EXPECT_EQ(fractional.GetForestayPin(1), 10000);
    EXPECT_EQ(fractional.GetForestayBase(1), 150000);
    EXPECT_EQ(fractional.GetForestayPin(0), 15000);
    EXPECT_EQ(fractional.GetForestayBase(0), 350000);
}

TEST(CBasicSailCornersTest, UnusedTypesSitAtTheOriginOnARig)
{
    CRigData rig;
    MastheadRig(rig);
    for (int type : {6, 8}) {
        CBasicSail sail;
        MakeMountedSail(sail, &rig, static_cast<CBasicSail::SailType_t>(type), 0);
        EXPECT_EQ(sail.GetClew(), Point3i()) << type;
        EXPECT_EQ(sail.GetHead(true, MAST_PRE_BEND), Point3i()) << type;
        EXPECT_EQ(sail.GetHead(false, MAST_MAX_BEND), Point3i()) << type;
        EXPECT_EQ(sail.GetThroat(), Point3i()) << type;
    }
}

// A forestay index the rig does not have sets the genoa on the rig's own forestay, and
// the sail keeps index 0 afterwards.
TEST(CBasicSailCornersTest, GenoaOnAMissingForestayTakesTheRigsOwn)
{
    CRigData rig;
    FractionalRig(rig); // rig-wide forestays 0, 1 and 2
    CBasicSail own;
    MakeMountedSail(own, &rig, CBasicSail::Genoa, 0);
    for (int mount : {3, -1}) {
        CBasicSail sail;
        MakeMountedSail(sail, &rig, CBasicSail::Genoa, mount);
        EXPECT_EQ(sail.GetRigMount(), mount);
        EXPECT_EQ(sail.GetHead(true, MAST_PRE_BEND), own.GetHead(true, MAST_PRE_BEND)) << mount;
        EXPECT_EQ(sail.GetRigMount(), 0) << mount;
        EXPECT_EQ(sail.GetClew(), own.GetClew()) << mount;
    }
    // Other types keep whatever mount they have.
    CBasicSail main;
    MakeMountedSail(main, &rig, CBasicSail::Main, 7);
    main.GetHead(true, MAST_MAX_BEND);
    EXPECT_EQ(main.GetRigMount(), 7);
}

// The tack height reaches the rig truncated; the genoa's head moves forward by the
// tack height over the forestay's slope, rounded.
TEST(CBasicSailCornersTest, TackHeightIsTruncatedForTheRigAndRoundedAlongTheForestay)
{
    CRigData rig;
    MastheadRig(rig);
    CBasicSail low;
    MakeMountedSail(low, &rig, CBasicSail::Genoa, 0);
    low.SetTackHeight(0.0);
    CBasicSail high;
    MakeMountedSail(high, &rig, CBasicSail::Genoa, 0);
    high.SetTackHeight(40000.9);
    const double theta = rig.GetForestayAngle(0, MAST_MAX_BEND);
    const Point3i lift = high.GetHead(true, MAST_MAX_BEND) - low.GetHead(true, MAST_MAX_BEND);
    EXPECT_EQ(lift.z, 40000);
    EXPECT_EQ(lift.x, static_cast<int>(std::floor(40000.9 / std::tan(theta) + 0.5)));

    CBasicSail main;
    MakeMountedSail(main, &rig, CBasicSail::Main, 0);
    main.SetTackHeight(40000.9);
    Point3i hoist = rig.GetMainHoistPosition(0, 1500000, 40000, MAST_MAX_BEND);
    hoist.z += 30000;
    EXPECT_EQ(main.GetHead(true, MAST_MAX_BEND), hoist);
}

// The main's clew by the leech on a raked mast: the right angle at the tack turns back
// by the rake; with a tack angle the rake adds to it; by the clew height it does not
// count.
TEST(CBasicSailCornersTest, MainClewFollowsTheMastRake)
{
    CRigData rig;
    MastheadRig(rig); // rake 0.034890799655936229 rad
    CBasicSail sail;
    MakeMountedSail(sail, &rig, CBasicSail::Main, 0);
    sail.SetDiagIncHeadBoard(false);
    sail.SetLuffLength(1200000, false);
    sail.SetFootLength(500000, false, false);
    sail.SetLeechLength(1300000, false); // 5-12-13: a right angle at the tack
    // The clew lies off the tack, which stands on the mast at the tack height.
    Point3i T = rig.GetMainTackPosition(0, 50000, MAST_MAX_BEND);
    T.z += rig.GetMastBase(0);
    EXPECT_EQ(sail.GetOrigin(MAST_MAX_BEND), T);
    EXPECT_EQ(sail.GetClew(), T + Point3i(499696, 0, -17442));
    CBasicSail bare;
    MakeMountedSail(bare, nullptr, CBasicSail::Main, 0);
    bare.SetDiagIncHeadBoard(false);
    bare.SetLuffLength(1200000, false);
    bare.SetFootLength(500000, false, false);
    bare.SetLeechLength(1300000, false);
    EXPECT_EQ(bare.GetClew(), Point3i(500000, 0, 0));

    sail.SetClewPosByLeech(false);
    sail.SetTackAngle(1.2);
    EXPECT_EQ(sail.GetClew(), T + Point3i(472056, 0, 164812));

    sail.SetUseTackAngle(false);
    sail.SetClewHeight(0);
    EXPECT_EQ(sail.GetClew(), T + Point3i(500000, 0, 0));
    // A clew height at or above the foot gives the horizontal angle 0.
    sail.SetClewHeight(600000);
    EXPECT_EQ(sail.GetClew(), T + Point3i(500000, 0, 600000));
}

// The gaff topsail's aft head corner by the tack angle takes the mast's rake too.
TEST(CBasicSailCornersTest, GaffTopsailHeadDropFollowsTheMastRake)
{
    CRigData rig;
    MastheadRig(rig);
    CBasicSail sail;
    MakeMountedSail(sail, &rig, CBasicSail::GaffTopsail, 0);
    sail.SetClewPosByLeech(false);
    sail.SetTackAngle(1.2);
    const Point3i H = sail.GetHead(true, MAST_MAX_BEND);
    const double a = 1.570796326794895 - (0.034890799655936229 + 1.2);
    EXPECT_EQ(sail.GetHeadAft(), H + Point3i(static_cast<int>(std::floor(250000 * std::cos(a) + 0.5)), 0,
                                             static_cast<int>(std::floor(-250000 * std::sin(a) + 0.5))));
    sail.SetUseTackAngle(false);
    sail.SetClewHeight(250000); // at the headboard width: no angle
    EXPECT_EQ(sail.GetHeadAft(), Point3i(H.x + 250000, H.y, H.z - 250000));
}

// Lengths that close no triangle still give points: the genoa's leech angle clamps
// (the clew lies on the line from the head through the tack), the main's and the
// topsail's leech constructions keep the unrotated direction, the gaff's angles are 0
// for negative lengths.
TEST(CBasicSailCornersTest, DesignsThatCloseNoTriangleStillGivePoints)
{
    CBasicSail genoa;
    MakeMountedSail(genoa, nullptr, CBasicSail::Genoa, 0);
    genoa.SetLuffLength(1000000, false);
    genoa.SetFootLength(400000, false, false);
    genoa.SetLeechLength(1500000, false);
    EXPECT_EQ(genoa.GetHead(true, MAST_MAX_BEND), Point3i(0, 0, 916515));
    EXPECT_EQ(genoa.GetClew(), Point3i(-8727, 0, -399905));
    // No sides at all: no angle, no number lost.
    genoa.SetLuffLength(0, false);
    genoa.SetFootLength(0, false, false);
    genoa.SetLeechLength(0, false);
    EXPECT_EQ(genoa.GetClew(), Point3i());

    CBasicSail main;
    MakeMountedSail(main, nullptr, CBasicSail::Main, 0);
    main.SetLuffLength(1000000, false);
    main.SetFootLength(400000, false, false);
    main.SetLeechLength(2000000, false);
    EXPECT_EQ(main.GetClew(), Point3i(7998, 0, 399920));
    main.SetDiagIncHeadBoard(false);
    EXPECT_EQ(main.GetClew(), Point3i(400000, 0, 0));

    CBasicSail topsail;
    MakeMountedSail(topsail, nullptr, CBasicSail::GaffTopsail, 0);
    topsail.SetLuffLength(300000, false);
    topsail.SetLeechLength(200000, false);
    topsail.SetHeadBoardWidth(600000, false);
    EXPECT_EQ(topsail.GetHeadAft(), Point3i(0, 0, 200000));

    // No direction to turn: a genoa without a rig whose foot outruns its luff has its
    // head at the tack; a tack at the head's end lays the clew and the topsail's head
    // corner along x.
    genoa.SetLuffLength(300000, false);
    genoa.SetFootLength(400000, false, false);
    genoa.SetLeechLength(500000, false);
    EXPECT_EQ(genoa.GetHead(true, MAST_MAX_BEND), Point3i(0, 0, 0));
    genoa.SetClewPosByLeech(false);
    genoa.SetHeadBoardWidth(0, false);
    genoa.SetTackAngle(0.3);
    EXPECT_EQ(genoa.GetClew(), Point3i(400000, 0, 0));
    main.SetDiagIncHeadBoard(true);
    main.SetLuffLength(0, false);
    main.SetHeadBoardWidth(0, false);
    EXPECT_EQ(main.GetClew(), Point3i(400000, 0, 0));
    topsail.SetLuffLength(0, false);
    EXPECT_EQ(topsail.GetHeadAft(), Point3i(600000, 0, 0));

    // A negative diagonal: the gaff's angles are 0 (the clew square to the luff).
    CRigData rig;
    FractionalRig(rig);
    CBasicSail gaff;
    MakeMountedSail(gaff, &rig, CBasicSail::Gaff, 0);
    gaff.SetGaffDiagonal(-5, false);
    const Point3i throat = gaff.GetThroat();
    const Point3i tack = gaff.GetOrigin(MAST_MAX_BEND);
    const double rho = std::atan(static_cast<double>(throat.x - tack.x) / (throat.z - tack.z));
    const Point3i c0(600000, 0, 0); // the foot turned by 0 - pi/2 + pi/2
    EXPECT_EQ(gaff.GetClew(), tack + c0.rotateY(-1.570796326794895).rotateY(rho));
}

// The throat is kept from the last call while the geometry was dirty; a Gaff Low's
// follows its head always, and the throat of a bend state is never kept.
TEST(CBasicSailCornersTest, ThroatIsKeptWhileCleanExceptForGaffLow)
{
    CRigData rig;
    FractionalRig(rig);
    CBasicSail gaff;
    MakeMountedSail(gaff, &rig, CBasicSail::Gaff, 0);
    CBasicSail low;
    MakeMountedSail(low, &rig, CBasicSail::GaffLow, 0);
    const Point3i kept = gaff.GetThroat();
    gaff.rebuild_surface();
    low.rebuild_surface();
    EXPECT_FALSE(gaff.IsGeomDirty());
    rig.SetMastBase(80000);
    EXPECT_EQ(gaff.GetThroat(), kept);
    EXPECT_EQ(gaff.GetThroat(MAST_MAX_BEND), kept + Point3i(0, 0, 50000));
    EXPECT_EQ(low.GetThroat(), low.GetHead(true, MAST_MAX_BEND));
    EXPECT_EQ(low.GetThroat().z, kept.z + 50000);
    EXPECT_FALSE(gaff.IsGeomDirty());
}

// A Gaff Low's head is the maximum-bend hoist whatever state is asked for; its throat
// for a state follows that head.
TEST(CBasicSailCornersTest, GaffLowHeadIgnoresTheBendState)
{
    CRigData rig;
    MastheadRig(rig);
    CBasicSail low;
    MakeMountedSail(low, &rig, CBasicSail::GaffLow, 0);
    EXPECT_EQ(low.GetHead(true, MAST_PRE_BEND), low.GetHead(true, MAST_MAX_BEND));
    EXPECT_EQ(low.GetThroat(MAST_MID_BEND), low.GetHead(true, MAST_MAX_BEND));
    CBasicSail gaff;
    MakeMountedSail(gaff, &rig, CBasicSail::Gaff, 0);
    EXPECT_NE(gaff.GetThroat(MAST_PRE_BEND), gaff.GetThroat(MAST_MAX_BEND));
}
