// Spar sections: their library line, the fields each older version carries and
// rejected lines.
#include "rig/MastPanelSectionInfo.h"

#include "support/Points.h"

#include <gtest/gtest.h>

TEST(MastPanelSectionInfoTest, WritesItsLineAndReadsEveryFieldBack)
{
    MastPanelSectionInfo section("C1", true);
    CString line;
    section.ToStr(line);
    // The default section: version, name and material, then the three components of I, area, X0,
    // T1 to T3, the long and transverse sizes and the widest point, each with ten decimals.
    EXPECT_STREQ(line, "3 C1:Aluminium: 0.0000300000 0.0000200000 0.0000100000 0.0050000000 0.1000000000"
                       " 0.0050000000 0.0050000000 0.0050000000 0.2000000000 0.1000000000 0.5000000000");

    section.SetName("Boom 160");
    section.SetMaterialName("Carbon HM");
    // Ten decimals hold these exactly, 1.25e-6 as 0.0000012500, so the values read back can be
    // compared without a tolerance.
    section.SetI(Point3d(1.25e-6, 2.5e-6, 3.75e-6));
    section.SetArea(0.0012);
    section.SetX0(0.07);
    section.SetT1(0.003);
    section.SetT2(0.002);
    section.SetT3(0.004);
    section.SetSectionLong(0.16);
    section.SetSectionTran(0.09);
    section.SetMaxWidthPosition(0.4);
    section.ToStr(line);

    MastPanelSectionInfo read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Boom 160");
    EXPECT_EQ(read.GetMaterialName(), "Carbon HM");
    EXPECT_EQ(read.GetI(), Point3d(1.25e-6, 2.5e-6, 3.75e-6));
    EXPECT_EQ(read.GetArea(), 0.0012);
    EXPECT_EQ(read.GetX0(), 0.07);
    EXPECT_EQ(read.GetT1(), 0.003);
    EXPECT_EQ(read.GetT2(), 0.002);
    EXPECT_EQ(read.GetT3(), 0.004);
    EXPECT_EQ(read.GetSectionLong(), 0.16);
    EXPECT_EQ(read.GetSectionTran(), 0.09);
    EXPECT_EQ(read.GetMaxWidthPosition(), 0.4);
}

TEST(MastPanelSectionInfoTest, OlderLinesKeepTheFieldsTheyLack)
{
    MastPanelSectionInfo v1;
    ASSERT_TRUE(v1.FromStr("1 S:Steel: 1 2 3 4"));
    EXPECT_EQ(v1.GetI(), Point3d(1, 2, 3));
    EXPECT_EQ(v1.GetArea(), 4.0);
    EXPECT_EQ(v1.GetX0(), 0.1);
    EXPECT_EQ(v1.GetT1(), 0.005);
    EXPECT_EQ(v1.GetSectionLong(), 0.2);

    // Version 2 adds X0 and T1 to T3, eight numbers in all; the sizes and widest point came with
    // version 3.
    MastPanelSectionInfo v2;
    ASSERT_TRUE(v2.FromStr("2 S:Steel: 1 2 3 4 5 6 7 8"));
    EXPECT_EQ(v2.GetX0(), 5.0);
    EXPECT_EQ(v2.GetT3(), 8.0);
    EXPECT_EQ(v2.GetMaxWidthPosition(), 0.5);
}

TEST(MastPanelSectionInfoTest, RejectsOtherVersionsAndShortLines)
{
    // A version too high, one too low and none at all. A new section for each line shows that a
    // rejected line leaves the default name and material in place.
    for (const char* line : {"4 S:Steel: 1 2 3 4", "0 S:Steel: 1 2 3 4", "S:Steel: 1 2 3 4"}) {
        MastPanelSectionInfo section;
        EXPECT_FALSE(section.FromStr(line)) << line;
        EXPECT_EQ(section.GetName(), "") << line;
        EXPECT_EQ(section.GetMaterialName(), "Aluminium") << line;
    }
    MastPanelSectionInfo shortLine;
    // Version 3 needs eleven numbers and gets five. The line is refused, not filled up with
    // defaults as an older version would be.
    EXPECT_FALSE(shortLine.FromStr("3 S:Steel: 1 2 3 4 5"));
}
