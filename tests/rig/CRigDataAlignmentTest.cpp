// Turning a sail onto its mast, and the rig's box.
#include "rig/CRigData.h"

#include "geometry/MyMatrix.h"

#include "RigTestPoints.h"

#include <gtest/gtest.h>

#include <cmath>

using rigpoints::AbsoluteMastPoint;

TEST(CRigDataAlignmentTest, ALuffAlongTheMastNeedsOnlyTheClewSwing)
{
    CRigData rig;
    rig.SetMastBase(10000);
    const Point3i tack = AbsoluteMastPoint(rig, 0);
    const Point3i head = AbsoluteMastPoint(rig, 1200000);
    EXPECT_NEAR(rig.GetAngleBetweenHoistPosition(tack, head, 0), 0.0, 1e-12);

    // A clew already in the x-z plane, aft: nothing to turn.
    const MyMatrix same = rig.GetTransformToAlignToRig(tack, Point3i(400000, 0, 20000), head, 0);
    ASSERT_EQ(same.rows, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(same(r, c), r == c ? 1.0 : 0.0, 1e-9) << r << c;

    // A clew out to starboard is swung into the x-z plane about the luff.
    const MyMatrix swing = rig.GetTransformToAlignToRig(tack, Point3i(400000, 400000, 20000), head, 0);
    ASSERT_EQ(swing.rows, 3);
    const double x = swing(0, 0) * 400000 + swing(0, 1) * 400000;
    const double y = swing(1, 0) * 400000 + swing(1, 1) * 400000;
    EXPECT_NEAR(y, 0.0, 1e-6);
    EXPECT_NEAR(x, std::sqrt(2.0) * 400000, 1e-3);
}

TEST(CRigDataAlignmentTest, TheLuffAngleIsTheSameInMetresAndModelUnits)
{
    CRigData rig;
    const Point3i tack(-20000, 0, 30000);
    const Point3i head(60000, 0, 1500000); // raked aft of the mast
    const double units = rig.GetAngleBetweenHoistPosition(tack, head, 0);
    const double metres =
        rig.GetAngleBetweenHoistPosition(Point3d(-0.2, 0.0, 0.3), Point3d(0.6, 0.0, 15.0), 0);
    EXPECT_NEAR(units, metres, 1e-12);
    // The head lies aft of the mast line: the luff is turned forward of it.
    EXPECT_LT(units, 0.0);
}

TEST(CRigDataAlignmentTest, ASailWithoutALuffGetsNoTransform)
{
    CRigData rig;
    const Point3i tack(0, 0, 30000);
    EXPECT_EQ(rig.GetTransformToAlignToRig(tack, Point3i(400000, 0, 30000), tack, 0).rows, 0);
}

TEST(CRigDataAlignmentTest, TheMainRigsBoxHasAMinimumSpanAndAMissingMastLeavesTheBox)
{
    CRigData rig;
    rig.SetBoomLength(0);
    rig.SetBackstayPosition(0);
    rig.SetForestayBase(0);
    rig.SetMastHeight(30000);
    Point3i min;
    Point3i max;
    rig.GetBoundingBox(min, max, 0);
    EXPECT_EQ(min.y, -50000);
    EXPECT_EQ(max.y, 50000);
    EXPECT_EQ(max.x, 50000);
    EXPECT_EQ(min.z, -50000);
    EXPECT_EQ(max.z, 30000);
    EXPECT_LE(min.x, -50000);

    Point3i keepMin(1, 2, 3);
    Point3i keepMax(4, 5, 6);
    rig.GetBoundingBox(keepMin, keepMax, 3);
    EXPECT_EQ(keepMin, Point3i(1, 2, 3));
    EXPECT_EQ(keepMax, Point3i(4, 5, 6));
}
