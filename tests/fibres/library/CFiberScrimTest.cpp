// Scrims: their library line with blanks in names, damaged lines, and the
// index-checked accessors.
#include "fibres/library/CFiberScrim.h"

#include <gtest/gtest.h>

TEST(CFiberScrimTest, WritesItsLineAndReadsItBack)
{
    CFiberScrim scrim("S");
    scrim.SetNumFibers(1);
    scrim.SetNumMaterials(1);
    CString line;
    scrim.ToStr(line);
    // The order is version, name, fibre count, sheet count, the fibre entries and then the sheets.
    // Names may hold blanks, so a colon ends each of them. The archive record differs in putting
    // the sheets first.
    EXPECT_STREQ(line, "1 S: 1 1 Carbon 3000: 0.0100 0.0000 HN 270 - HYDRA NET: ");

    CFiberScrim wide("Tri axial 12");
    wide.SetNumFibers(3);
    // The line holds four decimals. 0.7854 and 0.025 fit into them, which is why the values read
    // back can be compared exactly.
    wide.SetFiberAngle(1, 0.7854);
    wide.SetFiberSpacing(2, 0.025);
    wide.SetFiberMaterial(2, "Aramid 1500");
    wide.ToStr(line);

    CFiberScrim read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Tri axial 12");
    EXPECT_EQ(read.GetNumFibers(), 3);
    EXPECT_EQ(read.GetNumMaterials(), 0);
    EXPECT_EQ(read.GetFiberAngle(1), 0.7854);
    EXPECT_EQ(read.GetFiberSpacing(2), 0.025);
    EXPECT_EQ(read.GetFiberMaterial(2), "Aramid 1500");
    CString again;
    read.ToStr(again);
    EXPECT_EQ(again, line);
}

TEST(CFiberScrimTest, EmptyScrimRoundTripsAndOtherVersionsLeaveItAlone)
{
    CFiberScrim empty("E");
    CString line;
    empty.ToStr(line);
    EXPECT_STREQ(line, "1 E: 0 0 ");
    CFiberScrim read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "E");

    // Version 2 is refused before the name is taken over, so "Other" must not appear.
    EXPECT_FALSE(read.FromStr("2 Other: 0 0 "));
    EXPECT_EQ(read.GetName(), "E");
}

TEST(CFiberScrimTest, RejectsCountsTheLineCannotHold)
{
    // The first two lines promise far more entries than their text could hold, the third a
    // negative number. The last promises one fibre but ends after the spacing, without the angle.
    for (const char* line : {"1 S: 2000000000 0 ", "1 S: 0 2000000000 ", "1 S: -1 0 ", "1 S: 1 0 Carbon: 0.01"}) {
        CFiberScrim scrim;
        EXPECT_FALSE(scrim.FromStr(line)) << line;
        // A refused line may leave its one unfinished entry behind, but the lists must not have
        // been sized to the count in the text.
        EXPECT_LE(scrim.GetNumFibers(), 1) << line;
    }
}

TEST(CFiberScrimTest, NewEntriesTakeDefaultsAndBadIndicesReadAsNothing)
{
    CFiberScrim scrim;
    scrim.SetNumMaterials(3);
    scrim.SetNumFibers(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scrim.GetMaterial(i), "HN 270 - HYDRA NET");
    EXPECT_EQ(scrim.GetFiberMaterial(1), "Carbon 3000");
    EXPECT_EQ(scrim.GetFiberSpacing(1), 0.01);
    EXPECT_EQ(scrim.GetFiberAngle(1), 0.0);

    EXPECT_EQ(scrim.GetFiberSpacing(-1), 0.0);
    EXPECT_EQ(scrim.GetFiberMaterial(2), "");
    EXPECT_EQ(scrim.GetMaterial(3), "");
    // A setter with a bad index is ignored. In particular, index 2 on two fibres must not grow the
    // list.
    scrim.SetFiberSpacing(2, 5.0);
    scrim.SetMaterial(-1, "X");
    EXPECT_EQ(scrim.GetNumFibers(), 2);
    EXPECT_EQ(scrim.GetNumMaterials(), 3);
}
