// The sail's invalidation, cunningham height, rig link and boom-mounted genoa test.
#include "sail/CBasicSail.h"

#include "hull/CHullData.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CBasicSailDimensionsTest, ACleanGeometryStillLeavesTheDerivedPartsDirty)
{
    CBasicSail sail;
    for (CSailSection* s : sail.GetSections())
        s->SetDirty(false);
    sail.SetGeomDirty(false);
    EXPECT_FALSE(sail.IsGeomDirty());
    EXPECT_FALSE(sail.IsBasicLeechDirty());
    for (const CSailSection* s : sail.GetSections())
        EXPECT_TRUE(s->IsDirty());
    EXPECT_TRUE(sail.GetSplitClewBattenRebuild());
    sail.SetGeomDirty(true);
    EXPECT_TRUE(sail.IsGeomDirty());
    EXPECT_TRUE(sail.IsBasicLeechDirty());
}

TEST(CBasicSailDimensionsTest, CunninghamHeightIsAPercentageOfTheLuffInUse)
{
    CBasicSail sail;
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeightAbs(), 0.05 / 100.0 * 1550000);
    sail.SetCunninghamHeightAbs(31000.0);
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeight(), 2.0);
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeightAbs(), 31000.0);

    // In finished mode the finished luff is the measure.
    sail.SetUsingFinishedLengths(true);
    sail.SetLuffLength(1000000, true);
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeightAbs(), 20000.0);

    // Without a luff there is no fraction to store: the height stays.
    sail.SetLuffLength(0, true);
    sail.SetCunninghamHeightAbs(5000.0);
    EXPECT_DOUBLE_EQ(sail.GetCunninghamHeight(), 2.0);
}

TEST(CBasicSailDimensionsTest, GetRigDataThrowsItsTextWithoutARig)
{
    CBasicSail sail;
    try {
        sail.GetRigData();
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "No Rig Data CBasicSail::GetRigData()");
    }
    CRigData rig;
    sail.SetGeomDirty(false);
    sail.SetRigData(&rig);
    EXPECT_TRUE(sail.IsGeomDirty());
    EXPECT_EQ(&sail.GetRigData(), &rig);
    sail.SetGeomDirty(false);
    sail.SetRigData(&rig); // the same rig changes nothing
    EXPECT_FALSE(sail.IsGeomDirty());
}

TEST(CBasicSailDimensionsTest, BoomMountedGenoaRidesOnAnExtraMastsBoom)
{
    CRigData rig;
    CHullData hull;
    // Forestay 1 of the rig: the first stay of extra mast 0.
    CForeTriangle* stay = rig.AddMast()->AddForestay();
    stay->SetForwardMastAttachment(1);
    stay->SetForwardBoomAttachment(true);

    struct Case {
        const char* what;
        CBasicSail::SailType_t type;
        int mount;
        int mastAttachment;
        bool boomAttachment;
        int expected;
    };
    const Case cases[] = {
        {"on the extra mast's boom", CBasicSail::Genoa, 1, 1, true, 0},
        {"a main is never one", CBasicSail::Main, 1, 1, true, -1},
        {"the main forestay", CBasicSail::Genoa, 0, 1, true, -1},
        {"not on a boom", CBasicSail::Genoa, 1, 1, false, -1},
        {"not on a mast", CBasicSail::Genoa, 1, 0, true, -1},
        {"a forestay the rig lacks", CBasicSail::Genoa, 5, 1, true, -1},
    };
    for (const Case& c : cases) {
        stay->SetForwardMastAttachment(c.mastAttachment);
        stay->SetForwardBoomAttachment(c.boomAttachment);
        CBasicSail sail(rig, hull);
        sail.SetSailType(c.type);
        sail.SetRigMount(c.mount);
        EXPECT_EQ(sail.GetBoomMountedGenoaMastIndex(), c.expected) << c.what;
        EXPECT_EQ(sail.IsBoomMountedGenoa(), c.expected >= 0) << c.what;
    }
    CBasicSail rigless;
    rigless.SetSailType(CBasicSail::Genoa);
    rigless.SetRigMount(1);
    EXPECT_FALSE(rigless.IsBoomMountedGenoa());
}
