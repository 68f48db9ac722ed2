// The sail design object without a rig: its defaults, length setters, corners by sail
// type, surface corners and split clew, and the surfaces it hands out by wind angle.
#include "sail/CBasicSail.h"

#include "geometry/curves/CEditableCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/RotatedSailSurface.h"
#include "sail/CSailSection.h"

#include "support/Points.h"
#include "support/SurfaceTestSupport.h"
#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using testsails::kH;
using testsails::kW;
// A flat sail in the plane of the rig-less tack, so that geodesics from the tack run
// on it.
constexpr int kTackPlaneDepth = 0;

// The flat rectangle kW x kH from the origin, in two bands of a fore and an aft patch.
void AddTackPlaneBands(SailSurface& s)
{
    // The lower band goes in before the upper one, and in each band the fore patch before the aft.
    // The order matters: the split-clew test below reads its lower corner from the first patch
    // row, which has to be the row at the foot.
    for (int k = 0; k < 2; ++k)
        for (int side = 0; side < 2; ++side) {
            Point3d net[16];
            // Rows i climb and columns j run aft. Even spacing makes every patch an evenly
            // parametrised flat piece, and neighbours share an edge: side 0 at j = 3 and side 1 at
            // j = 0 both give kW / 2, as k = 0 at i = 3 and k = 1 at i = 0 both give kH / 2.
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    net[4 * i + j] = Point3d(kW * (0.5 * side + 0.5 * j / 3.0), kTackPlaneDepth, kH * ((k + i / 3.0) / 2));
            s.AddPatch(new CubicBezierPatch(net));
        }
}

// The edge curves start at zero, so the x of the last point is the length the curve runs over. The
// curve must have at least one point, or the index becomes -1.
double LastX(CEditableCurve* curve) { return curve->GetPoint(curve->GetNumPoints() - 1).x; }

// Allocated with new because a sail's section list holds raw pointers; the tests hand the section
// over by pushing it there. Nothing but the position is set.
CSailSection* SectionAt(double position)
{
    auto* s = new CSailSection;
    s->SetPosition(position);
    return s;
}

} // namespace

TEST(CBasicSailTest, DefaultSailWithoutRig)
{
    CBasicSail sail;
    EXPECT_EQ(sail.GetSailType(), CBasicSail::Main);
    EXPECT_EQ(sail.GetLuffLength(), 1550000);
    EXPECT_EQ(sail.GetFootLength(), 539400);
    // The leech closes a right-angled triangle whose base is the foot less the headboard, 539400 -
    // 20000 = 519400. The root is about 1634709.87 and is rounded to 1634710, not cut off.
    EXPECT_EQ(sail.GetLeechLength(), static_cast<int>(std::floor(std::sqrt(1550000.0 * 1550000.0 + 519400.0 * 519400.0) + 0.5)));
    EXPECT_EQ(sail.GetGaffLength(), 120000);
    EXPECT_EQ(sail.GetGaffDiagonal(), 1200000);
    EXPECT_EQ(sail.GetHeadBoardWidth(), 20000);
    EXPECT_EQ(sail.GetHeadBoardAngle(), 90.0);
    // A finished length of -1 means that none has been set.
    EXPECT_EQ(sail.GetFinihsedLuff(), -1);
    EXPECT_TRUE(sail.GetClewPosByLeech());
    EXPECT_TRUE(sail.GetDiagIncHeadBoard());
    // A right angle in radians, while the headboard angle above is in degrees. The comparison is
    // exact, so the last digits have to stay as they are: half pi worked out as a double ends
    // differently.
    EXPECT_EQ(sail.GetTackAngle(), 1.570796326794895);
    EXPECT_EQ(sail.GetDisplayReefingPoint(), -1);
    EXPECT_TRUE(sail.IsGeomDirty());
    // The foot curve runs over the foot, the others over the luff, all straight.
    EXPECT_EQ(LastX(sail.GetFootCurveData()), 539400.0);
    EXPECT_EQ(LastX(sail.GetLuffCurveData()), 1550000.0);
    EXPECT_EQ(LastX(sail.GetLateralLuffCurveData()), 1550000.0);
    EXPECT_EQ(LastX(sail.GetGaffCurveData()), 1550000.0);
    EXPECT_EQ(LastX(sail.GetSplitClewCurve()), 1550000.0);
    EXPECT_EQ(sail.GetFootCurveData()->GetPoint(2).y, 0.0);
    EXPECT_EQ(sail.GetOrigin(MAST_MAX_BEND), Point3i());
}

TEST(CBasicSailTest, DesignNameDropsFolderAndExtension)
{
    CBasicSail sail;
    // The name begins after the last slash or backslash, whichever the path uses, and ends before
    // the last dot, so jib.v2.qsd keeps its inner dot.
    const struct {
        const char* file;
        const char* name;
    } cases[] = {{"C:\\Designs\\J105 main.qsd", "J105 main"}, {"/home/loft/jib.v2.qsd", "jib.v2"}, {"plain", "plain"}, {"", ""}};
    for (const auto& c : cases) {
        sail.SetFileName(c.file);
        EXPECT_STREQ(sail.GetDesignName().GetString(), c.name);
    }
}

TEST(CBasicSailTest, LengthSettersFollowTheSailTypeAndFinishedMode)
{
    CBasicSail spinnaker;
    spinnaker.SetSailType(CBasicSail::Spinnaker);
    spinnaker.SetLuffLength(900000, false);
    EXPECT_EQ(spinnaker.GetLeechLength(), 900000); // its leech follows its luff
    spinnaker.SetGeomDirty(false);
    // A spinnaker does not take a leech of its own: the 700000 is dropped, yet the call still
    // marks the geometry dirty.
    spinnaker.SetLeechLength(700000, false);
    EXPECT_EQ(spinnaker.GetLeechLength(), 900000);
    EXPECT_TRUE(spinnaker.IsGeomDirty());

    CBasicSail main;
    // The flag passed to the setter picks the finished or the design length to write, while the
    // sail's mode picks which of the two the getter returns. Switching the mode back and forth
    // therefore shows both values.
    main.SetUsingFinishedLengths(true);
    main.SetLeechLength(1600000, true); // far from the unset finished leech: both move
    main.SetLeechLength(1610000, true); // 10000 off: the design leech stays
    EXPECT_EQ(main.GetLeechLength(), 1610000);
    main.SetUsingFinishedLengths(false);
    EXPECT_EQ(main.GetLeechLength(), 1600000);
    main.SetUsingFinishedLengths(true);
    // The step is counted from the last finished leech: 1620001 - 1610000 = 10001, one more than
    // the step that left the design leech alone. The design leech then jumps from 1600000 straight
    // to the new value.
    main.SetLeechLength(1620001, true); // 10001 off: it follows
    main.SetUsingFinishedLengths(false);
    EXPECT_EQ(main.GetLeechLength(), 1620001);

    CBasicSail topsail;
    topsail.SetSailType(CBasicSail::GaffTopsail);
    topsail.SetUsingFinishedLengths(true);
    // A gaff topsail has no separate finished foot here: even in finished mode and with the
    // finished flag, the length goes to the plain foot, and the foot curve is stretched to match.
    topsail.SetFootLength(400000, true, false);
    EXPECT_EQ(topsail.GetFootLength(), 400000);
    EXPECT_EQ(topsail.GetFinihsedFoot(), -1);
    EXPECT_EQ(LastX(topsail.GetFootCurveData()), 400000.0);

    CBasicSail gaff;
    gaff.SetSailType(CBasicSail::Gaff);
    gaff.SetGaffLength(500000, false);
    // A new gaff length alone leaves the gaff curve on the default luff's 1550000. The curve takes
    // up the 500000 at the next change of luff.
    EXPECT_EQ(LastX(gaff.GetGaffCurveData()), 1550000.0);
    gaff.SetLuffLength(1000000, false); // the edge curves follow a new luff
    // The full luff of a gaff sail is luff plus gaff, 1000000 + 500000. As a gaff-low sail the
    // same lengths give the luff alone.
    EXPECT_EQ(gaff.GetFullLuffLength(), 1500000);
    EXPECT_EQ(LastX(gaff.GetGaffCurveData()), 500000.0);
    EXPECT_EQ(LastX(gaff.GetLuffCurveData()), 1000000.0);
    gaff.SetSailType(CBasicSail::GaffLow);
    EXPECT_EQ(gaff.GetFullLuffLength(), 1000000);

    CBasicSail ropes;
    // Both flags are cleared first because a new sail starts with dirty geometry. A luff rope then
    // asks for a redraw but not for a rebuild.
    ropes.SetGeomDirty(false);
    ropes.SetViewDirty(false);
    ropes.SetLuffRope(3000);
    EXPECT_TRUE(ropes.IsViewDirty());
    EXPECT_FALSE(ropes.IsGeomDirty());
}

TEST(CBasicSailTest, CornersWithoutRigBySailType)
{
    CBasicSail sail;
    sail.SetLuffLength(1000000, false);
    sail.SetFootLength(400000, false, false);
    // A main: head on the vertical luff; the headboard's aft end square to it.
    sail.SetHeadBoardAngle(0.0);
    EXPECT_EQ(sail.GetHead(true, MAST_MAX_BEND), Point3i(0, 0, 1000000));
    EXPECT_EQ(sail.GetHead(false, MAST_MAX_BEND), Point3i(20000, 0, 1000000));
    // With a vertical luff, 0 and 90 degrees put the aft end at the same place, 20000 aft at the
    // height of the head.
    sail.SetHeadBoardAngle(90.0);
    EXPECT_EQ(sail.GetHead(false, MAST_MAX_BEND), Point3i(20000, 0, 1000000));
    EXPECT_EQ(sail.GetHeadAft(), Point3i(20000, 0, 1000000));

    // Placed by a leech that makes a right angle at the tack: the clew on the foot line.
    sail.SetDiagIncHeadBoard(false);
    // The root is about 1077032.96 and the cast drops the fraction. The full 400000 foot is used
    // as the base, without taking off the headboard, because the diagonal was just told to leave
    // it out.
    sail.SetLeechLength(static_cast<int>(std::sqrt(1000000.0 * 1000000.0 + 400000.0 * 400000.0)), false);
    EXPECT_EQ(sail.GetClew(), Point3i(400000, 0, 0));

    // By clew height: the foot runs up to it.
    sail.SetClewPosByLeech(false);
    sail.SetClewHeight(30000);
    const Point3i clew = sail.GetClew();
    EXPECT_EQ(clew.z, 30000);
    // The foot is the sloping side of a triangle 30000 high, so the clew moves forward as it
    // rises: x is about 398873.4, rounded to 398873.
    EXPECT_EQ(clew.x, static_cast<int>(std::floor(400000.0 * std::cos(std::asin(30000.0 / 400000.0)) + 0.5)));

    // The clew height of 30000 set above does not lift the clew of the next three types; it stays
    // at the foot's full length on the foot line.
    sail.SetSailType(CBasicSail::Spinnaker);
    EXPECT_EQ(sail.GetClew(), Point3i(400000, 0, 0));
    sail.SetSailType(CBasicSail::Asym);
    EXPECT_EQ(sail.GetClew(), Point3i(400000, 0, 0)); // no sections below the foot
    sail.SetSailType(CBasicSail::GaffTopsail);
    EXPECT_EQ(sail.GetClew(), Point3i(400000, 0, 0));
    // Type values 6 and 8 get the origin for both corners instead of an error.
    for (int unnamed : {6, 8}) {
        sail.SetSailType(static_cast<CBasicSail::SailType_t>(unnamed));
        EXPECT_EQ(sail.GetClew(), Point3i());
        EXPECT_EQ(sail.GetHead(true, MAST_MAX_BEND), Point3i());
    }
}

TEST(CBasicSailTest, SpinnakerHeadLiesOnItsStraightLuff)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    sail.SetLuffLength(1000000, false);
    sail.SetFootLength(600000, false, false);
    // Half the foot less half the headboard over the luff: cos 0.29.
    const double theta = std::acos((300000 - 10000) / 1000000.0);
    // This gives x = 290000 and z = 957027. With the headboard's 20000 added, the aft end is at
    // 310000, so the head sits evenly about the middle of the 600000 foot.
    const Point3i head(static_cast<int>(std::floor(std::cos(theta) * 1000000 + 0.5)), 0,
                       static_cast<int>(std::floor(std::sin(theta) * 1000000 + 0.5)));
    EXPECT_EQ(sail.GetHead(true, MAST_MAX_BEND), head);
    EXPECT_EQ(sail.GetHead(false, MAST_MAX_BEND), head + Point3i(20000, 0, 0));
}

TEST(CBasicSailTest, ThroatIsKeptWhileTheGeometryIsClean)
{
    CBasicSail gaff;
    gaff.SetSailType(CBasicSail::Gaff);
    gaff.SetLuffLength(800000, false);
    // This call also fills the remembered throat that the next steps rely on, so it has to come
    // before the luff changes.
    EXPECT_EQ(gaff.GetThroat(), Point3i(0, 0, 800000));
    gaff.SetLuffLength(900000, false);
    gaff.SetGeomDirty(false);
    EXPECT_EQ(gaff.GetThroat(), Point3i(0, 0, 800000));
    // Asking with a bend works the throat out afresh, whatever the dirty flag says; the call
    // without one returned the remembered 800000.
    EXPECT_EQ(gaff.GetThroat(MAST_MAX_BEND), Point3i(0, 0, 900000));
    gaff.SetGeomDirty(true);
    EXPECT_EQ(gaff.GetThroat(), Point3i(0, 0, 900000));

    // A gaff-low sail's throat is its head, always.
    gaff.SetSailType(CBasicSail::GaffLow);
    gaff.SetGeomDirty(false);
    EXPECT_EQ(gaff.GetThroat(), Point3i(0, 0, 900000));
}

TEST(CBasicSailTest, ClewHeightSetsTheDependentLength)
{
    CBasicSail genoa;
    genoa.SetSailType(CBasicSail::Genoa);
    genoa.SetClewHeight(50000);
    // A 70 degree forestay without a rig; LP 510000.
    const double alpha = 1.2217304763960295;
    // LP is the distance square to the forestay, which leans aft over the foot, so a higher clew
    // must lie further aft to keep it. Here 542731 + 18199 gives a run of about 560929 and a foot
    // of 563153.
    const double x = 510000 / std::sin(alpha) + 50000 / std::tan(alpha);
    EXPECT_EQ(genoa.GetFootLength(), static_cast<int>(std::sqrt(x * x + 50000.0 * 50000.0)));
    EXPECT_FALSE(genoa.GetUseTackAngle());

    CBasicSail gaff;
    gaff.SetSailType(CBasicSail::Gaff);
    const int leech = gaff.GetLeechLength();
    gaff.SetClewHeight(40000);
    EXPECT_EQ(gaff.GetLeechLength(), leech); // the diagonal changes instead
    const double run = std::sqrt(539400.0 * 539400.0 - 40000.0 * 40000.0);
    // The diagonal runs from the top of the luff to the clew, 1510000 up and 537914 along, which
    // gives 1602950. The run is cut to a whole number before squaring and the result once more;
    // leaving out either cast can change the last digit.
    const int expected = static_cast<int>(std::sqrt(std::pow(1550000.0 - 40000.0, 2) + std::pow(static_cast<int>(run), 2)));
    EXPECT_EQ(gaff.GetGaffDiagonal(), expected);
}

TEST(CBasicSailTest, SectionsAboveTheHeadAndBelowTheFoot)
{
    CBasicSail sail;
    EXPECT_FALSE(sail.HasHighSections());
    // A new sail's six sections make way for the test's own.
    sail.DeleteSections();
    EXPECT_EQ(sail.GetSectionAt(0.0), nullptr);
    // The positions are pushed in rising order and include both limits: 0.0 does not count as
    // below the foot, nor 1.0 as above the head.
    for (double p : {-0.1, 0.0, 0.5, 1.0})
        sail.GetSections().push_back(SectionAt(p));
    EXPECT_TRUE(sail.HasNegSections());
    EXPECT_FALSE(sail.HasHighSections());
    EXPECT_EQ(sail.GetSectionAt(0.5)->GetPosition(), 0.5);
    EXPECT_EQ(sail.GetSectionAt(0.7)->GetPosition(), 0.5); // the one below
    // Below the lowest section the lookup falls back to that section, but above the highest one it
    // returns null, so callers have to check for null at the top.
    EXPECT_EQ(sail.GetSectionAt(-0.3)->GetPosition(), -0.1);
    EXPECT_EQ(sail.GetSectionAt(1.2), nullptr);
    sail.GetSections().push_back(SectionAt(1.2));
    EXPECT_TRUE(sail.HasHighSections());
}

TEST(CBasicSailTest, SurfaceCornersComeFromTheBuiltSurface)
{
    CBasicSail sail;
    // Before any patch is added, the surface corners come back as the origin.
    EXPECT_EQ(sail.GetClewSurface(), Point3i());
    EXPECT_EQ(sail.GetHeadAftSurface(), Point3i());
    AddTackPlaneBands(surfacetest::PlacedSurface(sail));
    EXPECT_EQ(sail.GetClewSurface(), Point3i(kW, kTackPlaneDepth, 0));
    EXPECT_EQ(sail.GetHeadSurface(), Point3i(0, kTackPlaneDepth, kH));
    EXPECT_EQ(sail.GetHeadAftSurface(), Point3i(kW, kTackPlaneDepth, kH));
    EXPECT_NEAR(sail.GetSurfaceFoot(), kW, 5);
    sail.SetLuffLength(kH, false);
    EXPECT_NEAR(sail.GetSurfaceLuff(), kH, 5);
    EXPECT_NEAR(sail.GetSurfaceLeech(), kH, 5); // the diagonal includes the headboard
    EXPECT_NEAR(sail.GetSurfaceHead(), kW, 5);

    // With a section above the head the designed corners stand in.
    sail.GetSections().push_back(SectionAt(1.1));
    EXPECT_EQ(sail.GetHeadSurface(), sail.GetHead(true, MAST_MAX_BEND));
}

TEST(CBasicSailTest, SplitClewCornersAndFoot)
{
    CBasicSail sail;
    sail.SetClewPosByLeech(false);
    sail.SetSplitClewEnabled(true);
    sail.SetSplitClewFootLength(100000);
    sail.SetSplitClewClewHeight(90000);
    AddTackPlaneBands(surfacetest::PlacedSurface(sail));
    EXPECT_FALSE(sail.GetUsingSplitClewSection());
    // The corners are worked out on the built surface, so this call follows the patches and the
    // split-clew lengths. The lower corner lies 100000 along the foot, the upper one 90000 up the
    // aft edge.
    sail.ComputeSplitClewPosition();
    EXPECT_EQ(sail.GetSplitClewLowerCorner(), Point3i(100000, kTackPlaneDepth, 0));
    EXPECT_EQ(sail.GetClewSurface(), Point3i(kW, kTackPlaneDepth, 90000));
    EXPECT_EQ(sail.GetSplitClewUpperCorner(), sail.GetClewSurface());

    int n = 0;
    // The point arrays come back as raw arrays with their length in n, and the caller frees them,
    // hence the array form of unique_ptr.
    std::unique_ptr<Point3i[]> foot(sail.GetFootPoints(n));
    ASSERT_GT(n, 2);
    EXPECT_EQ(foot[0], Point3i(0, kTackPlaneDepth, 0));
    // With a split clew the foot ends at the lower corner, not at the aft edge kW.
    EXPECT_EQ(foot[n - 1].x, 100000);

    n = 0;
    std::unique_ptr<Point3i[]> lower(sail.GetSplitClewLowerLeechPoints(n));
    ASSERT_GT(n, 2);
    EXPECT_EQ(lower[0], Point3i(100000, kTackPlaneDepth, 0));
    EXPECT_EQ(lower[n - 1], Point3i(kW, kTackPlaneDepth, 90000));
    // The lower leech by x and by height: its first point before it starts, a point
    // of it inside, none past its end.
    EXPECT_EQ(sail.GetClewCornerCurvePointAtX(50000), lower[0]);
    const Point3i atX = sail.GetClewCornerCurvePointAtX(200000);
    EXPECT_EQ(atX.x, 200000);
    EXPECT_GT(atX.z, 0);
    EXPECT_LT(atX.z, 90000);
    // Looking up the height just found has to lead back to the same x, within 2 for rounding.
    EXPECT_NEAR(sail.GetClewCornerCurvePointAtZ(atX.z).x, 200000, 2);
    EXPECT_EQ(sail.GetClewCornerCurvePointAtX(kW + 50000), Point3i());

    // With the split-clew section the lower corner is the first patch row's clew.
    sail.SetSplitClewSectionEnabled(true);
    EXPECT_TRUE(sail.GetUsingSplitClewSection());
    EXPECT_EQ(sail.GetSplitClewLowerCorner(), Point3i(kW, kTackPlaneDepth, 0));
}

TEST(CBasicSailTest, SurfaceByWindAngle)
{
    CBasicSail main;
    SailSurface& own = main.GetSurface(0.0);
    // Addresses are compared, since a main hands out the very same surface object for any of these
    // wind angles.
    EXPECT_EQ(&main.GetSurface(0.3), &own);
    EXPECT_EQ(&main.GetSurface(-0.3), &own);
    EXPECT_EQ(own.GetSail(), &main);

    CBasicSail spinnaker;
    spinnaker.SetSailType(CBasicSail::Spinnaker);
    SailSurface& plain = spinnaker.GetSurface(0.0);
    // The cast gives null for a plain surface, so it also proves that a turned copy was handed
    // out. The sign of the wind angle picks the copy; its size does not set the turn, which is a
    // fixed 45 degrees in radians.
    auto* positive = dynamic_cast<RotatedSailSurface*>(&spinnaker.GetSurface(0.2));
    auto* negative = dynamic_cast<RotatedSailSurface*>(&spinnaker.GetSurface(-0.2));
    ASSERT_NE(positive, nullptr);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(positive->GetAngles(), Point3d(0.0, 0.0, 0.7853981633974475));
    EXPECT_EQ(negative->GetAngles(), Point3d(0.0, 0.0, -0.7853981633974475));
    EXPECT_TRUE(plain.GetSpin());
    EXPECT_TRUE(positive->GetSpin());
    EXPECT_EQ(positive->GetSail(), &spinnaker);

    // A sail that is no longer a spinnaker keeps no turned copies.
    spinnaker.SetSailType(CBasicSail::Main);
    EXPECT_EQ(&spinnaker.GetSurface(0.2), &spinnaker.GetSurface(0.0));

    CBasicSail dhow;
    dhow.SetSailType(CBasicSail::Dhow);
    auto* dhowPositive = dynamic_cast<RotatedSailSurface*>(&dhow.GetSurface(1.0));
    auto* dhowNegative = dynamic_cast<RotatedSailSurface*>(&dhow.GetSurface(-1.0));
    ASSERT_NE(dhowPositive, nullptr);
    // Both dhow copies share the same tilt about x; only the turn about z changes sign with the
    // wind angle.
    EXPECT_EQ(dhowPositive->GetAngles(), Point3d(-0.314159265358979, 0.0, 0.44879895051282714));
    EXPECT_EQ(dhowNegative->GetAngles(), Point3d(-0.314159265358979, 0.0, -0.44879895051282714));
}

TEST(CBasicSailTest, AsymmetricHandsOutTheFirstMatchingSlice)
{
    CBasicSail asym;
    asym.SetSailType(CBasicSail::Asym);
    auto* slice = dynamic_cast<RotatedSailSurface*>(&asym.GetSurface(0.1));
    ASSERT_NE(slice, nullptr);
    // Slices are 1/24 wide: 0.1 * 24 = 2.4, so the angle falls in the slice from 2/24 to 3/24, and
    // that slice is turned by its middle, 2.5/24.
    EXPECT_DOUBLE_EQ(slice->GetLowestAngle(), 2.0 / 24);
    EXPECT_DOUBLE_EQ(slice->GetHighestAngle(), 3.0 / 24);
    EXPECT_DOUBLE_EQ(slice->GetAngles().z, 2.5 / 24);
    EXPECT_EQ(slice->GetSail(), &asym);
    // Past the last slice: the positive copy.
    auto* beyond = dynamic_cast<RotatedSailSurface*>(&asym.GetSurface(0.6));
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->GetAngles().z, 0.7853981633974475);
    EXPECT_EQ(beyond->GetLowestAngle(), 0.0);
}

TEST(CBasicSailTest, MeshGridCountsFollowTheDesignLengths)
{
    CBasicSail sail;
    sail.SetLuffLength(kH, false);
    sail.SetFootLength(kW, false, false);
    AddTackPlaneBands(surfacetest::PlacedSurface(sail));
    // The counts start at -1 so that the zero written for a spacing of 0 can be told from a count
    // left untouched.
    int nu = -1, nv = -1;
    EXPECT_EQ(sail.GetMesh(0, nu, nv), nullptr);
    EXPECT_EQ(nu, 0);
    std::unique_ptr<Point3i[]> grid(sail.GetMesh(20000, nu, nv));
    EXPECT_EQ(nu, 15);
    EXPECT_EQ(nv, 31);
    EXPECT_EQ(grid[0], Point3i(0, kTackPlaneDepth, 0));
    EXPECT_EQ(grid[nu * nv - 1], Point3i(kW, kTackPlaneDepth, kH));
    // A spacing wider than the foot leaves no columns, and nu is reset from the 15 of the call
    // before.
    std::unique_ptr<Point3i[]> none(sail.GetMesh(kW + 1, nu, nv));
    EXPECT_EQ(nu, 0);
}
