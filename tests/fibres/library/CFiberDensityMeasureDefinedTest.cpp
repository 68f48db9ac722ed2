// Defined density measures: their library line, the older line form and the copies
// that the layouts stamp from the library's definitions.
#include "fibres/library/CFiberDensityMeasureDefined.h"

#include "support/Points.h"

#include <gtest/gtest.h>

// Takes a defined density measure through its text line and its copy constructor. FromStr fills
// the object and ToStr must give the same characters back, five decimals included. A version 2
// line carries two flags and two closing values that a version 1 line lacks. Each test builds its
// own measures, so no state passes between them.
TEST(CFiberDensityMeasureDefinedTest, ReadsAndWritesTheLibraryLine)
{
    const char* text = "2 Luff: 0 0 0.50000 1 1 0.10000 0.90000";
    CFiberDensityMeasureDefined m;
    ASSERT_TRUE(m.FromStr(text));
    EXPECT_EQ(m.GetEdgeType(), EdgeEnum::Luff);
    EXPECT_EQ(m.GetEdgeOffset(), 0.5);
    EXPECT_TRUE(m.GetUseStartFrac());
    EXPECT_TRUE(m.GetUseDistFrac());
    EXPECT_EQ(m.GetStartFrac(), 0.1);
    EXPECT_EQ(m.GetDistanceFrac(), 0.9);
    EXPECT_TRUE(m.IsUserData());

    CString line;
    m.ToStr(line);
    EXPECT_STREQ(line, text);

    CFiberDensityMeasureDefined distances;
    ASSERT_TRUE(distances.FromStr("2 Leech: 1500 42000 0.25000 0 0 1500.00000 42000.00000"));
    EXPECT_EQ(distances.GetStartDist(), 1500);
    EXPECT_EQ(distances.GetMeasDist(), 42000);
}

TEST(CFiberDensityMeasureDefinedTest, VersionOneLineLeavesFlagsAndValues)
{
    CFiberDensityMeasureDefined m;
    ASSERT_TRUE(m.FromStr("2 Luff: 0 0 0.50000 1 1 0.10000 0.90000"));
    // Reads into the object just filled: the shorter line replaces edge, distances and offset,
    // while both flags and the fractions 0.1 and 0.9 must stay from the earlier read.
    ASSERT_TRUE(m.FromStr("1 Leech: 100 2000 0.25000"));
    EXPECT_EQ(m.GetEdgeType(), EdgeEnum::Leech);
    EXPECT_EQ(m.GetStartDist(), 100);
    EXPECT_EQ(m.GetMeasDist(), 2000);
    EXPECT_EQ(m.GetEdgeOffset(), 0.25);
    EXPECT_TRUE(m.GetUseStartFrac());
    EXPECT_EQ(m.GetStartFrac(), 0.1);
    EXPECT_EQ(m.GetDistanceFrac(), 0.9);
}

TEST(CFiberDensityMeasureDefinedTest, RejectsOtherVersionsAndShortLines)
{
    // The third line is one number short of version 2's last value.
    for (const char* line : {"3 Luff: 0 0 0.5", "0 Luff: 0 0 0.5", "2 Luff: 0 0 0.5 1 1 0.1", "1 Luff: 0", "Luff"}) {
        CFiberDensityMeasureDefined m;
        EXPECT_FALSE(m.FromStr(line)) << line;
    }
}

TEST(CFiberDensityMeasureDefinedTest, CopyTakesTheDefinitionButNotTheEnds)
{
    CFiberDensityMeasureDefined source;
    ASSERT_TRUE(source.FromStr("2 Leech: 5 6 0.75000 0 1 5.00000 0.80000"));
    source.SetUserData(false);
    source.SetP1(Point3i(10, 20, 30));

    const CFiberDensityMeasureDefined copy(source);
    CString a;
    CString b;
    source.ToStr(a);
    copy.ToStr(b);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(copy.IsUserData());
    // The source's (10, 20, 30) is not taken over.
    EXPECT_EQ(copy.GetP1(), Point3i(1, 0, 1));
}
