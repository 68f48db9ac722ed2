// The stored forms of the default batten end patch, batten pocket and reef slide
// records byte for byte, as kept under tests/data.
#include "patches/BattenPatchPanel.h"
#include "patches/DetailPatchShape.h"
#include "patches/ReefSlideData.h"

#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

namespace detailpatchgoldentest {

using testsupport::LittleEndianBytes;

TEST(DetailPatchGoldenTest, DefaultRecordsAreTheGoldenFiles)
{
    // Enabled, height, side height, width, shape (oval), excess.
    LittleEndianBytes shapeBytes;
    shapeBytes.NewClass("DetailPatchShape", 2).U8(0).I32(0).I32(0).I32(0).I32(1).I32(0);
    DetailPatchShape shape(0);
    EXPECT_EQ(testsupport::Store(shape), shapeBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/DetailPatchShape_default.bin"), shapeBytes.b);

    // Band enabled, band width, inner seam width, both end patches (the second naming
    // the class the first one recorded), three materials, two excesses.
    LittleEndianBytes pocketBytes;
    pocketBytes.NewClass("BattenPatchPanel", 3).U8(0).I32(0).I32(0);
    pocketBytes.NewClass("DetailPatchShape", 2).U8(0).I32(0).I32(0).I32(0).I32(1).I32(0);
    pocketBytes.ClassRef(2).U8(0).I32(0).I32(0).I32(0).I32(1).I32(0);
    pocketBytes.I32(0).I32(0).I32(0).I32(0).I32(0);
    BattenPatchPanel pocket;
    EXPECT_EQ(testsupport::Store(pocket), pocketBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/BattenPatchPanel_default.bin"), pocketBytes.b);

    // No segments, then the three flags.
    LittleEndianBytes slideBytes;
    slideBytes.NewClass("ReefSlideData", 2).I32(0).U8(0).U8(0).U8(0);
    ReefSlideData slides;
    EXPECT_EQ(testsupport::Store(slides), slideBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/ReefSlideData_default.bin"), slideBytes.b);
}

} // namespace detailpatchgoldentest
