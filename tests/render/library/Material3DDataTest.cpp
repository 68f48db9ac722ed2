// 3D display materials: their library line, single-precision numbers and rejected
// lines.
#include "render/library/Material3DData.h"

#include <gtest/gtest.h>

TEST(Material3DDataTest, WritesItsLineAndReadsItBack)
{
    Material3DData teak;
    teak.SetName("Teak deck");
    teak.SetImagePath("C:\\Textures\\teak 2.png");
    CString line;
    teak.ToStr(line);
    EXPECT_STREQ(line, "Ver1 Teak deck: \"C:\\Textures\\teak 2.png\" 1.0000 100.0000 100000.0000");

    Material3DData read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Teak deck");
    EXPECT_EQ(read.GetImagePath(), "C:\\Textures\\teak 2.png");
    EXPECT_EQ(read.GetShininess(), 100.0);
    EXPECT_EQ(read.GetTileScaling(), 100000.0);
    EXPECT_EQ(read.GetId(), 'T' + 'e' + 'a' + 'k' + ' ' + 'd' + 'e' + 'c' + 'k');
    EXPECT_FALSE(read.IsUserData());
}

TEST(Material3DDataTest, NumbersAreReadInSinglePrecision)
{
    Material3DData m;
    ASSERT_TRUE(m.FromStr("Ver1 Sail: \"\" 0.1000 33.3000 12345.6789"));
    EXPECT_EQ(m.GetSpecular(), static_cast<double>(0.1f));
    EXPECT_EQ(m.GetShininess(), static_cast<double>(33.3f));
    EXPECT_EQ(m.GetTileScaling(), static_cast<double>(12345.6789f));
    EXPECT_EQ(m.GetImagePath(), "");
}

TEST(Material3DDataTest, RejectsOtherVersionsLinesWithoutNameAndShortLines)
{
    for (const char* line : {"Ver2 A: \"p\" 1 2 3", "Ver1 : \"p\" 1 2 3", "Ver1 A \"p\" 1 2 3", "Ver1 A: \"p\" 1 2",
                             "A: \"p\" 1 2 3"}) {
        Material3DData m;
        EXPECT_FALSE(m.FromStr(line)) << line;
        EXPECT_EQ(m.GetSpecular(), 1.0) << line;
    }
}
