// A design section's shape on its sail: known points, planes, twist, the spinnaker's
// symmetric ends, points along the curve, the spin turn, camber and measured rows.
#include "sail/CSailSection.h"

#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

void SetTwistedSections(CBasicSail& sail, std::initializer_list<double> positions, double twist = 0.0)
{
    sail.DeleteSections();
    for (double p : positions)
        sail.GetSections().push_back(new CSailSection(&sail, 10.0, 40.0, twist, 20.0, -10.0, p, 0.0));
}

double Degrees(double radians)
{
    return radians * 180.0 / modelunits::kPi;
}

} // namespace

// A main's section lies on its luff with the chord across the sail, the deepest point at
// the draft and the camber, and the halves meet there.
TEST(CSailSectionShapeTest, MainSectionLiesOnItsLuffAcrossTheSail)
{
    CBasicSail sail;
    SetTwistedSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    const Point3i luff = sail.GetLuffAt(0.5, 0);
    const int chord = sail.GetLeechWidth(0.5);
    EXPECT_EQ(s.GetPoint(0), luff);
    EXPECT_EQ(s.GetSectionLength(), chord);
    EXPECT_EQ(s.GetPoint(2), luff + Point3i(chord, 0, 0));
    EXPECT_EQ(s.GetPoint(1), luff + Point3i(Point3d(chord * 0.4, chord * 0.1, 0.0)));
    EXPECT_EQ(s.GetMaxPos(), s.GetPoint(1));
    EXPECT_EQ(s.GetLuffPos(), luff);
    EXPECT_EQ(s.GetLeechPos(), s.GetPoint(2));
    EXPECT_FALSE(s.IsDirty());
    EXPECT_GT(s.GetCurveLength(), chord);
    EXPECT_EQ(s.GetCamberDepth(), modelunits::roundHalfUp(0.1 * chord));
    // The built entry and exit follow the angles.
    EXPECT_NEAR(s.GetEntryPhysical(), 20.0, 0.5);
    EXPECT_NEAR(s.GetExitPhysical(), -10.0, 0.5);
    EXPECT_NEAR(s.GetCamberAt(0.4), 10.0, 0.3);
}

TEST(CSailSectionShapeTest, HeadSectionOfAMainIsTheHeadboard)
{
    CBasicSail sail;
    sail.SetHeadBoardWidth(15000, false);
    SetTwistedSections(sail, {0.0, 0.5, 1.0});
    CSailSection& head = *sail.GetSections()[2];
    head.GetPoint(0);
    EXPECT_EQ(head.GetSectionLength(), 15000);
}

// Camber 0 and angles 0: a straight section, the deepest point on the chord.
TEST(CSailSectionShapeTest, CamberZeroGivesAStraightSection)
{
    CBasicSail sail;
    SetTwistedSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    s.SetCamber(0.0, false);
    s.SetEntryA(0.0);
    s.SetExitA(0.0);
    EXPECT_EQ(s.GetPoint(1).y, s.GetPoint(0).y);
    EXPECT_EQ(s.GetPoint(3).y, 0);
    EXPECT_EQ(s.GetPoint(5).y, 0);
    EXPECT_EQ(s.GetCurveLength(), s.GetSectionLength());
}

// Twist turns a main's section about the vertical through its luff point.
TEST(CSailSectionShapeTest, TwistTurnsTheChordAboutTheLuff)
{
    CBasicSail sail;
    SetTwistedSections(sail, {0.0, 0.5, 1.0}, 12.0);
    CSailSection& s = *sail.GetSections()[1];
    const Point3i chord = s.GetPoint(2) - s.GetPoint(0);
    EXPECT_NEAR(Degrees(std::atan2(chord.y, chord.x)), 12.0, 0.01);
}

// Genoas turn into the foot plane before the twist, mains after it: with a clew above
// the tack the leech ends differ by which turn came first.
TEST(CSailSectionShapeTest, GenoaTurnsByTheFootPlaneBeforeTheTwist)
{
    for (CBasicSail::SailType_t type : {CBasicSail::Main, CBasicSail::Genoa}) {
        CBasicSail sail;
        sail.SetSailType(type);
        sail.SetClewHeight(60000);
        sail.SetFootParallel(true);
        SetTwistedSections(sail, {-0.1, 0.0, 0.5, 1.0}, 15.0);
        CSailSection& s = *sail.GetSections()[2];
        const Point3i r = s.GetPoint(2) - s.GetPoint(0);
        const double C = s.GetSectionLength();
        const Point3i tack = sail.GetOrigin(MAST_MAX_BEND);
        const Point3i clew = sail.GetClew();
        double f = -std::atan(static_cast<double>(clew.z - tack.z) / (clew.x - tack.x));
        const double a = 15.0 * modelunits::kDegree;
        Point3d expected;
        if (type == CBasicSail::Main) {
            // Twist (C cos a, C sin a, 0), then the foot plane.
            expected = Point3d(std::cos(f) * C * std::cos(a), C * std::sin(a), -std::sin(f) * C * std::cos(a));
        } else {
            // The genoa's foot plane is its chord's own, from the luff point to the
            // simple leech; the twist then turns the tilted chord about z.
            const Point3i leech = sail.GetSimpleLeechAt(0.5, 0);
            f = -std::atan(static_cast<double>(leech.z - s.GetLuffPos().z) / (leech.x - s.GetLuffPos().x));
            const Point3d v(std::cos(f) * C, 0.0, -std::sin(f) * C);
            expected = Point3d(std::cos(a) * v.x, std::sin(a) * v.x, v.z);
        }
        SCOPED_TRACE(type);
        EXPECT_NEAR(r.x, expected.x, 1.0);
        EXPECT_NEAR(r.y, expected.y, 1.0);
        EXPECT_NEAR(r.z, expected.z, 1.0);
    }
}

// A spinnaker's ends share their y; an asymmetric's leech turns about its luff end in
// the twist's sense.
TEST(CSailSectionShapeTest, SpinnakerEndsLevelAndAsymmetricLeechTurns)
{
    CBasicSail spin;
    spin.SetSailType(CBasicSail::Spinnaker);
    SetTwistedSections(spin, {0.0, 0.5, 1.0}, 10.0);
    CSailSection& s = *spin.GetSections()[1];
    EXPECT_EQ(s.GetPoint(0).y, s.GetPoint(2).y);
    EXPECT_GT(s.GetPoint(1).y, s.GetPoint(0).y);

    CBasicSail asym;
    asym.SetSailType(CBasicSail::Asym);
    SetTwistedSections(asym, {0.0, 0.5, 1.0}, 10.0);
    CSailSection& a = *asym.GetSections()[1];
    const Point3i chord = a.GetPoint(2) - a.GetPoint(0);
    EXPECT_NEAR(Degrees(std::atan2(chord.y, chord.x)), 10.0, 0.01);
    EXPECT_EQ(a.GetPoint(2).z, a.GetPoint(0).z);
}

TEST(CSailSectionShapeTest, PointsAlongTheSectionCurve)
{
    CBasicSail sail;
    SetTwistedSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    EXPECT_EQ(s.GetPointAlongSectionCurve(1.2), Point3i(0, 0, 0));
    EXPECT_EQ(s.GetPointAlongSectionCurve(-0.1), Point3i(0, 0, 0));
    EXPECT_EQ(s.GetPointAlongSectionCurve(0.5), s.GetPoint(1));
    EXPECT_EQ(s.GetPointAlongSectionCurve(0.0), s.GetPoint(0));
    EXPECT_EQ(s.GetPointAlongSectionCurve(1.0), s.GetPoint(2));
    Point3i ends[3];
    s.GetCurvePoints(ends);
    EXPECT_EQ(ends[1], s.GetPoint(1));
}

// A spin turn is taken once until the section is rebuilt; the camber measured on the
// turned foot section is the unturned one.
TEST(CSailSectionShapeTest, SpinTurnIsTakenOnceAndMeasuredBack)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    SetTwistedSections(sail, {-0.1, 0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    const Point3i mid = s.GetPoint(1);
    const double before = s.GetCamberAt(0.5);
    s.DoSpinRotate(Point3i(0, 1000, 1000));
    const Point3i turned = s.GetBezierCurve(1)->GetControlPoint(0);
    EXPECT_NE(turned, mid);
    s.DoSpinRotate(Point3i(0, 1000, 3000));
    EXPECT_EQ(s.GetBezierCurve(1)->GetControlPoint(0), turned);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.GetSurfaceCurve(1)->GetControlPoint(i), s.GetBezierCurve(1)->GetControlPoint(i));
    EXPECT_NEAR(s.GetCamberAt(0.5), before, 0.05);
    // A rebuild clears the turn.
    s.SetDirty(true);
    EXPECT_EQ(s.GetPoint(1), mid);
}

TEST(CSailSectionShapeTest, UpdateLeechPosRebuildsTheHalvesOnly)
{
    CBasicSail sail;
    SetTwistedSections(sail, {0.0, 0.5, 1.0});
    CSailSection& s = *sail.GetSections()[1];
    const Point3i luff = s.GetPoint(0);
    const Point3i leech = s.GetPoint(2) + Point3i(5000, 0, 0);
    const Point3i max = s.GetPoint(1) + Point3i(1000, 0, 0);
    s.SetDirty(true);
    s.UpdateLeechPos(leech, max);
    EXPECT_FALSE(s.IsDirty());
    EXPECT_EQ(s.GetLeechPos(), leech);
    EXPECT_EQ(s.GetMaxPos(), max);
    EXPECT_EQ(s.GetLuffPos(), luff);
    EXPECT_EQ(s.GetSurfaceCurve(1)->GetControlPoint(3), leech);
}

TEST(CSailSectionShapeTest, MeasuredRowGivesCamberDraftAndAngles)
{
    // A row along x with its deepest point 10 across at 40 along.
    Point3d row[5] = {Point3d(0, 0, 0), Point3d(10, 5, 0), Point3d(40, 10, 0), Point3d(80, 4, 0),
                      Point3d(100, 0, 0)};
    CSailSection s;
    s.SetDirty(false);
    s.SetFromCurve(row, 5);
    EXPECT_NEAR(s.GetCamber(), 10.0, 1e-12);
    EXPECT_NEAR(s.GetDraft(), 40.0, 1e-12);
    EXPECT_NEAR(s.GetEntryA(), std::atan(0.5) * 57.29577951308238, 1e-9);
    EXPECT_NEAR(s.GetExitA(), -(std::atan(4.0 / 20.0) * 57.29577951308238), 1e-9);
    EXPECT_FALSE(s.IsDirty());
}

// The foot section of a main follows the foot round: its deepest point lies below the
// tack-to-clew line and its tangents leave the plane; with a section below the foot
// the same section is flat.
TEST(CSailSectionShapeTest, MainFootSectionFollowsTheFootRound)
{
    CBasicSail sail;
    SetTwistedSections(sail, {0.0, 0.5, 1.0});
    sail.SetFootCurveQuick(2000, 0.4);
    CSailSection& foot = *sail.GetSections()[0];
    const Point3i luff = foot.GetPoint(0);
    const Point3i leech = foot.GetPoint(2);
    const Point3i deepest = foot.GetPoint(1);
    const double chordZ = luff.z + (leech.z - luff.z) * 0.4;
    EXPECT_LT(deepest.z, chordZ - 1000);
    EXPECT_NE(foot.GetPoint(3).z, 0);
    EXPECT_NE(foot.GetPoint(4).z, 0);

    CBasicSail below;
    SetTwistedSections(below, {-0.2, 0.0, 0.5, 1.0});
    below.SetFootCurveQuick(2000, 0.4);
    CSailSection& flat = *below.GetSections()[1];
    EXPECT_EQ(flat.GetPoint(1).z, flat.GetPoint(0).z);
    EXPECT_EQ(flat.GetPoint(3).z, 0);
    EXPECT_EQ(flat.GetPoint(4).z, 0);
    EXPECT_EQ(flat.GetPoint(5).z, 0);
}

// Known points are the luff point plus a column vector rounded with floor(v + 0.5):
// a half rounds up on both sides of zero.
TEST(CSailSectionShapeTest, KnownPointsRoundHalvesUp)
{
    CBasicSail sail;
    SetTwistedSections(sail, {0.0, 0.5, 1.0});
    const int width = sail.GetLeechWidth(0.5);
    // An odd chord: half of it, and minus half of it, end in .5.
    const int roach = width % 2 == 0 ? 1 : 0;
    CSailSection s(&sail, -50.0, 50.0, 0.0, 0.0, 0.0, 0.5, roach);
    s.GetPoint(0);
    const int C = s.GetSectionLength();
    ASSERT_EQ(C % 2, 1);
    const Point3i m = s.GetPoint(1) - s.GetPoint(0);
    EXPECT_EQ(m.x, C / 2 + 1);
    EXPECT_EQ(m.y, -(C / 2));
}

// A roach that carries the chord past the int range holds the chord at the range's end
// instead of wrapping it round to a negative length.
TEST(CSailSectionShapeTest, AChordAndRoachBeyondTheIntRangeStopAtItsEnd)
{
    for (CBasicSail::SailType_t type : {CBasicSail::Main, CBasicSail::Genoa, CBasicSail::Spinnaker}) {
        CBasicSail sail;
        sail.SetSailType(type);
        sail.SetLuffLength(1500000, false);
        SetTwistedSections(sail, {0.0, 0.5, 1.0});
        CSailSection& s = *sail.GetSections()[1];
        s.SetRoach(INT_MAX - 1000);
        EXPECT_EQ(s.GetSectionLength(), INT_MAX) << type;
    }
}
