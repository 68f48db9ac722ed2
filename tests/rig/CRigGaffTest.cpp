// Gaff spars: stored record, the old single halyard, copies, and where the gaff and its
// yards lie.
#include "rig/CRigGaff.h"

#include "geometry/curves/CEditableCurve.h"
#include "rig/CRigData.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using testsupport::Store;
} // namespace

TEST(CRigGaffTest, NewGaffWritesTheGoldenRecord)
{
    CRigGaff gaff;
    EXPECT_EQ(Store(gaff), testsupport::Golden("rig/CRigGaff_default.bin"));
}

TEST(CRigGaffTest, SchemaOneHalyardSitsAtHalfTheUpperLengthInSinglePrecision)
{
    rigfixture::Bytes b;
    // 2^24 + 1 has no single-precision form: half of it comes out as 8388608, not .5.
    b.Class("CRigGaff", 1).Int(900000).Double(0.5).Int(16777217).Int(0).Int(700000).Int(1).Int(12000);
    b.Curve(400000.0);
    CRigGaff gaff;
    rigfixture::LoadWhole(gaff, b);
    ASSERT_EQ(gaff.GetHoistPositions().size(), 1u);
    // Compared exactly, because the half lost in rounding is what this test pins down.
    EXPECT_EQ(gaff.GetHoistPositions()[0].x, 8388608.0);
    EXPECT_EQ(gaff.GetHoistPositions()[0].y, 700000.0);
    EXPECT_EQ(gaff.GetSectionTran(), 12000);
}

TEST(CRigGaffTest, CopiesLeaveTheClewAimAndLengthsRescaleTheBend)
{
    CRigGaff gaff;
    gaff.SetJackYardClewPosition(Point3i(1, 2, 3));
    gaff.SetUpperLength(300000);
    gaff.SetLowerLength(100000 + 200000);
    // Both length setters stretch the bend curve: 300000 upper plus 300000 lower puts point 4 at
    // 600000.
    EXPECT_DOUBLE_EQ(gaff.GetBendData()->GetPoint(4).x, 600000.0);
    CRigGaff copy(gaff);
    // The clew position set above is dropped by the copy, while the upper length carries over.
    EXPECT_EQ(copy.GetJackYardClewPosition(), Point3i(0, 0, 0));
    EXPECT_EQ(copy.GetUpperLength(), 300000);
}

TEST(CRigGaffTest, AStraightGaffSquareToTheMastRunsAftFromItsJaws)
{
    CRigData rig;
    CRigGaff& gaff = *rig.GetGaffData(0);
    gaff.SetMastHoistHeight(1000000);
    gaff.SetLowerLength(100000);
    gaff.SetUpperLength(300000);
    gaff.SetGaffAngle(std::acos(-1.0) / 2);
    const Point3i hoist = rig.GetMastPositionAt(0, 1000000, false, rig.GetActiveMast());
    // The mast position leaves out the mast base, so it is added to compare with the gaff points.
    const Point3i jaws(hoist.x, hoist.y, hoist.z + rig.GetMastBase(0));
    std::vector<Point3i> pts = gaff.GetGaffPoints(&rig);
    ASSERT_GE(pts.size(), 2u);
    EXPECT_NEAR(pts.front().x, jaws.x - 100000, 2);
    EXPECT_NEAR(pts.back().x, jaws.x + 300000, 2);
    EXPECT_NEAR(pts.back().z, jaws.z, 2);
    // Distance is measured from the heel, so going the lower length of 100000 arrives at the jaws.
    const Point3i atJaws = CRigGaff::GetGaffPositionAt(pts, 100000);
    EXPECT_NEAR(atJaws.x, jaws.x, 2);
    EXPECT_NEAR(gaff.GetGaffUpperPoints(&rig).front().x, jaws.x, 2);
    // The lower part is listed from the jaws outward, so its last point is the heel.
    EXPECT_NEAR(gaff.GetGaffLowerPoints(&rig).back().x, jaws.x - 100000, 2);

    // The top face lies half the gaff's 10000 section above its centre line.
    const Point3i top = gaff.GetGaffTopFacePositionAt(&rig, 200000, 0.0);
    EXPECT_NEAR(top.z - jaws.z, 5000, 2);

    Point3i a;
    Point3i b;
    // With no yard length set there is no jack yard, and the call reports false.
    EXPECT_FALSE(gaff.GetJackYardPoints(rig, 0, a, b, false));
    gaff.SetJackYardLength(200000);
    gaff.SetJackYardAttachment(250000);
    ASSERT_TRUE(gaff.GetJackYardPoints(rig, 0, a, b, false));
    EXPECT_NEAR(a.z - jaws.z, 10000, 2);
    // The yard runs parallel to the gaff. The cosine of a right angle is not quite zero in
    // floating point, but the cast cuts the product to 0.
    EXPECT_EQ(b - a, Point3i(200000, 0, static_cast<int>(200000 * std::cos(std::acos(-1.0) / 2))));

    gaff.SetTopsailYardLength(500000);
    gaff.SetTopsailYardAttachment(1200000);
    gaff.SetTopsailYardOffset(300000);
    ASSERT_TRUE(gaff.GetTopSailYardPoints(rig, 0, a, b));
    const Point3i p = rig.GetMastPositionAt(0, 1200000, false, rig.GetActiveMast());
    EXPECT_EQ(a, Point3i(p.x + 5000, p.y, p.z + rig.GetMastBase(0)));
    // The length is the slanted side: with 500000 along the yard and 300000 aft, the rise is the
    // root of 500000² - 300000², which is 400000.
    EXPECT_EQ(b - a, Point3i(300000, 0, 400000));
}
