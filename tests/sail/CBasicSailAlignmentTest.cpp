// A sail placed in its rig for display: the sheeting turn about its own luff without a
// rig, the plain shift of a main whose luff already follows the mast, a genoa's luff
// turned along its stay, a spinnaker set from its pole end, and the setback square to the luff.
#include "sail/CBasicSail.h"
#include "geometry/ModelRounding.h"

#include "rig/CRigData.h"

#include "support/SurfaceTestSupport.h"

#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kLuff = 1000000;
constexpr int kFoot = 400000;

void ExpectNear(const Point3d& got, const Point3d& want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

void MakeSail(CBasicSail& sail, CBasicSail::SailType_t type) { testsails::MakeSail(sail, type, kLuff, kFoot); }

} // namespace

// Without a rig a main, gaff-rigged sail or topsail turns only about its own luff line
// through the tack by the displayed sheeting angle, the other way on the starboard
// display; the other kinds stay where they are. The first flag changes nothing.
TEST(CBasicSailAlignmentTest, WithoutRigOnlyTheSheetingTurnsTheSail)
{
    const struct {
        CBasicSail::SailType_t type;
        bool turns;
    } cases[] = {
        {CBasicSail::Main, true},       {CBasicSail::GaffLow, true}, {CBasicSail::GaffTopsail, true},
        {CBasicSail::Gaff, true},       {CBasicSail::Genoa, false},  {CBasicSail::Spinnaker, false},
        {CBasicSail::Asym, false},      {CBasicSail::Dhow, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CBasicSail sail;
        MakeSail(sail, c.type);
        sail.SetSheetingAngle(30.0);
        const Point3i clewIn(7, 7, 7);
        for (bool starboard : {false, true}) {
            sail.SetShowStarboardTack(starboard);
            Point3i clew = clewIn;
            Point3i tack(5, 5, 5);
            const MyMatrix M = sail.GetSailAlignmentGL(true, clew, tack, true);
            Point3i clew2 = clewIn;
            Point3i tack2;
            const MyMatrix M2 = sail.GetSailAlignmentGL(false, clew2, tack2, true);
            EXPECT_EQ(clew, clewIn);
            EXPECT_EQ(tack, sail.GetOrigin(MAST_MAX_BEND));
            const Point3d p(kFoot, 0, 0);
            // Every one of these luffs stands upright on the tack without a rig.
            const double a = (starboard ? -30.0 : 30.0) * modelunits::kPi / 180.0;
            const Point3d want = c.turns ? Point3d(kFoot * std::cos(a), kFoot * std::sin(a), 0) : p;
            ExpectNear(M * p, want, 1e-6);
            ExpectNear(M2 * p, M * p, 0.0);
            // Unasked, the sheeting stays out.
            Point3i c3;
            Point3i t3;
            ExpectNear(sail.GetSailAlignmentGL(true, c3, t3, false) * p, p, 1e-9);
        }
    }
}

// The displayed sheeting angle is the stored one for a spinnaker, and for other sails
// its negative on the starboard-tack display.
TEST(CBasicSailAlignmentTest, DisplayedSheetingAngleFollowsTheTack)
{
    CBasicSail sail;
    sail.SetSheetingAngle(12.5);
    EXPECT_EQ(sail.GetSheetingAngleDisplay3D(), 12.5);
    sail.SetShowStarboardTack(true);
    EXPECT_EQ(sail.GetSheetingAngleDisplay3D(), -12.5);
    sail.SetSailType(CBasicSail::Spinnaker);
    EXPECT_EQ(sail.GetSheetingAngleDisplay3D(), 12.5);
}

// A main whose luff is parallel to the mast's luff line is only moved onto the rig's
// tack, where its own tack already stands.
TEST(CBasicSailAlignmentTest, MainAlongItsMastIsOnlyShifted)
{
    CRigData rig;
    rig.SetMastBase(30000);
    CBasicSail sail;
    MakeSail(sail, CBasicSail::Main);
    sail.SetRigData(&rig);
    sail.SetTackHeight(50000.0);
    Point3i K = rig.GetMainTackPosition(0, 50000, rig.GetActiveMast());
    const Point3i H = rig.GetMainHoistPosition(0, kLuff, 50000, rig.GetActiveMast());
    ASSERT_EQ(K.x, H.x);
    ASSERT_EQ(K.y, H.y);
    K.z += 30000;
    Point3i clew;
    Point3i tack;
    const MyMatrix M = sail.GetSailAlignmentGL(true, clew, tack, false);
    EXPECT_EQ(sail.GetOrigin(MAST_MAX_BEND), K);
    for (const Point3i& p : {Point3i(), Point3i(kFoot, 0, 0), Point3i(1000, 2000, 500000)})
        ExpectNear(M * Point3d(p), Point3d(p + K - sail.GetOrigin(MAST_MAX_BEND)), 1e-6);
}

// A genoa's luff is turned parallel to its forestay about the tack, after the sail
// has been moved by the stay's lower end and the tack's distance from it up the stay.
TEST(CBasicSailAlignmentTest, GenoaLuffFollowsItsForestay)
{
    CRigData rig;
    rig.SetMastBase(30000);
    rig.SetForestayHeight(1300000);
    rig.SetForestayBase(450000);
    CBasicSail sail;
    MakeSail(sail, CBasicSail::Genoa);
    sail.SetRigData(&rig);
    Point3i F1;
    Point3i F2;
    rig.GetForestayEndPoints(0, F1, F2);
    ASSERT_NE(F1, F2);
    Point3i clew(3, 3, 3);
    Point3i tack;
    const MyMatrix M = sail.GetSailAlignmentGL(true, clew, tack, false);
    EXPECT_EQ(clew, Point3i(3, 3, 3));
    const Point3d o(sail.GetOrigin(MAST_MAX_BEND));
    const Point3d h(sail.GetHead(true, MAST_MAX_BEND));
    const Point3d stay = Point3d(F2 - F1).normal();
    const Point3d luff = (M * h - M * o).normal();
    ExpectNear(luff, stay, 1e-9);
    // The tack stands on the stay, which the turn keeps in place: it stays at its own
    // distance up the stay from the lower end.
    EXPECT_NEAR((M * o - (Point3d(F1) + stay * (o - Point3d(F1)).norm())).norm(), 0.0, 1e-6);
}

// A spinnaker away from the starboard display sits the tack height up the rig's
// spinnaker luff line from the pole end: the tack output is the pole end, and the
// clew output is the surface clew carried by the placement.
TEST(CBasicSailAlignmentTest, SpinnakerIsSetFromItsPoleEnd)
{
    CRigData rig;
    rig.SetMastBase(30000);
    CBasicSail sail;
    MakeSail(sail, CBasicSail::Spinnaker);
    sail.SetRigData(&rig);
    sail.SetTackHeight(20000.0);
    sail.SetSheetingAngle(15.0);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kFoot, kLuff);
    const Point3i Pe = rig.GetSpinPoleEndPoint(0, false);
    Point3i Pm = rig.GetSpinMastPoint(0);
    rig.GetRotationBackwardsLocation(Pm);
    Point3i clew;
    Point3i tack;
    const MyMatrix M = sail.GetSailAlignmentGL(true, clew, tack, true);
    EXPECT_EQ(tack, Pe);
    const Point3d k = Point3d(Pm - Pe).normal() * 20000.0;
    ExpectNear(M * Point3d(0, 0, 0), Point3d(Pe) + k, 1e-6);
    ASSERT_EQ(sail.GetClewSurface(), Point3i(kFoot, 0, 0));
    ExpectNear(Point3d(clew), M * Point3d(sail.GetClewSurface()), 4.0);
}

// The setback and the luff rope move the sail square to its luff, aft for an upright
// luff; a sail whose head stands on its tack is not moved.
TEST(CBasicSailAlignmentTest, SetbackShiftsSquareToTheLuff)
{
    CBasicSail sail;
    MakeSail(sail, CBasicSail::Main);
    sail.SetSetback(1000);
    sail.SetLuffRope(500);
    ExpectNear(sail.GetSetbackGL() * Point3d(10, 20, 30), Point3d(1510, 20, 30), 1e-9);
    sail.SetLuffLength(0, false);
    ExpectNear(sail.GetSetbackGL() * Point3d(10, 20, 30), Point3d(10, 20, 30), 0.0);
}

// On an upright mast a gaff sail's tack is carried onto the mast line at its own
// distance from the rig's tack.
TEST(CBasicSailAlignmentTest, GaffTackGoesOntoItsMast)
{
    CRigData rig;
    rig.SetMastBase(30000);
    CBasicSail sail;
    MakeSail(sail, CBasicSail::Gaff);
    sail.SetRigData(&rig);
    const ActiveMast active = rig.GetActiveMast();
    Point3i K = rig.GetMainTackPosition(0, 0, active);
    Point3i H = rig.GetMainHoistPosition(0, kLuff, 0, active);
    K.z += 30000;
    H.z += 30000;
    ASSERT_EQ(K.x, H.x);
    Point3i clew;
    Point3i tack;
    const MyMatrix M = sail.GetSailAlignmentGL(true, clew, tack, false);
    const Point3d o(sail.GetOrigin(MAST_MAX_BEND));
    const Point3d placed = M * o;
    EXPECT_NEAR(placed.x, K.x, 1e-6);
    EXPECT_NEAR(placed.y, K.y, 1e-6);
    EXPECT_NEAR((placed - Point3d(K)).norm(), (o - Point3d(K)).norm(), 1e-6);
}

// A dhow whose luff does not cross its mast is only turned about its yard by the
// stored sheeting angle, whatever the tack shown, and moved by the rig's dhow tack.
TEST(CBasicSailAlignmentTest, DhowWithoutCrossingIsTurnedAndMovedToItsTack)
{
    CRigData rig;
    rig.SetMastBase(30000);
    rig.SetDhowTack(0, Point3i(-200000, 0, 40000));
    CBasicSail sail;
    MakeSail(sail, CBasicSail::Dhow);
    sail.SetRigData(&rig);
    Point3i clew;
    Point3i tack;
    const Point3d p(100000, 0, 300000);
    ExpectNear(sail.GetSailAlignmentGL(true, clew, tack, true) * p, p + Point3d(-200000, 0, 40000), 1e-6);
    sail.SetSheetingAngle(20.0);
    const Point3d turned = sail.GetSailAlignmentGL(true, clew, tack, true) * p;
    EXPECT_GT((turned - (p + Point3d(-200000, 0, 40000))).norm(), 1000.0);
    sail.SetShowStarboardTack(true);
    ExpectNear(sail.GetSailAlignmentGL(true, clew, tack, true) * p, turned, 0.0);
}
