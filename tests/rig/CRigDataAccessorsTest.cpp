// The rig's per-mast values, mast rotation, forestay mounts and crane queries.
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"

#include <gtest/gtest.h>

TEST(CRigDataAccessorsTest, ARotationOfZeroLeavesPointsAndTheTurnsUndoEachOther)
{
    CRigData rig;
    const Point3i p(120000, -40000, 900000);
    Point3i q = p;
    rig.GetRotationRealLocation(q);
    EXPECT_EQ(q, p);
    rig.GetRotationBackwardsLocation(q);
    EXPECT_EQ(q, p);

    rig.SetRotationAngle(0, 30.0);
    EXPECT_EQ(rig.GetRotationAngle(0), 30.0);
    rig.GetRotationRealLocation(0, q);
    EXPECT_NE(q, p);
    rig.GetRotationBackwardsLocation(0, q);
    EXPECT_NEAR(q.x, p.x, 2);
    EXPECT_NEAR(q.y, p.y, 2);
    EXPECT_NEAR(q.z, p.z, 2);

    // The axis stands from the mast foot, moved forward by the rotation offset, to
    // the section's middle at the shroud height, both with the mast base added.
    rig.SetMastBase(15000);
    rig.SetRotationOffset(0, 2000);
    Point3i foot;
    Point3i top;
    rig.GetMastRotationAxis(0, foot, top);
    EXPECT_EQ(foot.z, 15000);
    EXPECT_EQ(top.z, rig.GetShroudHeight(0) + 15000);
}

TEST(CRigDataAccessorsTest, ForestayMountsRunOverTheMainMastThenEachExtraMast)
{
    CRigData rig;
    rig.AddForestay();
    CMastData* first = rig.AddMast();
    first->GetForestays().push_back(new CForeTriangle());
    first->GetForestays().push_back(new CForeTriangle());
    rig.AddMast(); // no forestays of its own
    EXPECT_EQ(rig.GetTotalForestayMountCount(), 4);
    struct Case {
        int index, mast, stay;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}, {4, 3, 0}, {9, 3, 0}};
    for (const Case& c : cases) {
        int mast = -1;
        int stay = -1;
        rig.GetMountLocation(c.index, mast, stay);
        EXPECT_EQ(mast, c.mast) << c.index;
        EXPECT_EQ(stay, c.stay) << c.index;
    }
}

TEST(CRigDataAccessorsTest, CranesCountTheFishermanStayOnlyWhereAMastFollows)
{
    CRigData rig;
    rig.SetHasBackstay(false);
    rig.SetHasFishermanStay(true);
    EXPECT_FALSE(rig.GetHasCrane(0)); // no extra mast: the fisherman stay has no crane
    EXPECT_EQ(rig.GetBackstayCraneLength(0), 0);
    CMastData* mizzen = rig.AddMast();
    EXPECT_TRUE(rig.GetHasCrane(0));
    EXPECT_EQ(rig.GetBackstayCraneLength(0), rig.GetCraneLength(0));
    mizzen->SetHasBackstay(false);
    mizzen->SetHasFishermanStay(true);
    EXPECT_FALSE(rig.GetHasCrane(1)); // the last mast
    // Missing masts: no crane, no length, no backstay.
    EXPECT_FALSE(rig.GetHasCrane(2));
    EXPECT_FALSE(rig.GetRunnerHasCrane(2));
    EXPECT_FALSE(rig.GetHasBackstay(2));
    EXPECT_EQ(rig.GetCraneLength(2), 0);
    EXPECT_EQ(rig.GetBackstayCraneLength(2), 0);
    // The runner's own crane counts for the backstay crane length.
    rig.GetMainRunner().SetCraneLength(25000);
    EXPECT_TRUE(rig.GetRunnerHasCrane(0));
    EXPECT_EQ(rig.GetBackstayCraneLength(0), 25000);
}

TEST(CRigDataAccessorsTest, PerMastValuesFallBackToTheMainMast)
{
    CRigData rig;
    rig.SetMastCollarHeight(12345.75);
    EXPECT_EQ(rig.GetMastCollarHeight(0), 12345.0);
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMaxP(700000);
    mizzen->SetMastCollarHeight(-20.5);
    EXPECT_EQ(rig.GetMaxP(1), 700000);
    EXPECT_EQ(rig.GetMaxP(2), rig.GetMaxP());
    EXPECT_EQ(rig.GetMastCollarHeight(1), -20.0);
    EXPECT_EQ(rig.GetMastBendDataXZ(1), mizzen->GetMastBendDataXZ());
    EXPECT_EQ(rig.GetMastBendDataXZ(5), rig.GetMastBendDataXZ());
}

TEST(CRigDataAccessorsTest, TheMastTopOfAnEmptyTubeStandsAtTheRakedHeight)
{
    CRigData rig;
    rig.SetMastBase(5000);
    rig.GetMastTubeMax().points.clear(); // an empty tube, as a curve without samples gives
    EXPECT_EQ(rig.GetMastTop(0), Point3i(rig.GetMastRake(), 0, rig.GetMastHeight() + 5000));
    EXPECT_EQ(rig.GetMastTop(4), Point3i(0, 0, 0));
}
