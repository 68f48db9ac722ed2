// The stored forms of the default batten end patch, batten pocket, reef slide,
// retrieval and spreader patch records byte for byte, as kept under tests/data.
#include "patches/BattenPatchPanel.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/CSpreaderDetailPatch.h"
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

TEST(DetailPatchGoldenTest, DefaultRetrievalAndSpreaderRecordsAreTheGoldenFiles)
{
    // Height, side height, width, shape (oval) before excess, material.
    LittleEndianBytes layerBytes;
    layerBytes.NewClass("CRetrievalDetailPatchLayer", 1).I32(0).I32(0).I32(0).I32(1).I32(0).I32(0);
    CRetrievalDetailPatchLayer layer;
    EXPECT_EQ(testsupport::Store(layer), layerBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/CRetrievalDetailPatchLayer_default.bin"), layerBytes.b);

    // The absolute and relative pairs, then no layers.
    LittleEndianBytes retrievalBytes;
    retrievalBytes.NewClass("CRetrievalDetailPatch", 1).F64(0).F64(0).F64(0).F64(0).I32(0);
    CRetrievalDetailPatch retrieval;
    EXPECT_EQ(testsupport::Store(retrieval), retrievalBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/CRetrievalDetailPatch_default.bin"), retrievalBytes.b);

    // Length, width, edge position, material, sail edge (luff), excess, reef and
    // spreader indices, shape (rounded strip), enabled, side height, inner length and
    // position offset; the kind is the owner's.
    LittleEndianBytes spreaderBytes;
    spreaderBytes.NewClass("CSpreaderDetailPatch", 2)
        .I32(100000)
        .I32(25000)
        .F64(0)
        .I32(0)
        .I32(1)
        .I32(0)
        .I32(0)
        .I32(0)
        .I32(2)
        .U8(0)
        .I32(0)
        .I32(0)
        .I32(0);
    for (auto kind : {CSpreaderDetailPatch::None, CSpreaderDetailPatch::Stanchion}) {
        CSpreaderDetailPatch spreader(kind);
        EXPECT_EQ(testsupport::Store(spreader), spreaderBytes.b);
    }
    EXPECT_EQ(testsupport::Golden("patches/CSpreaderDetailPatch_default.bin"), spreaderBytes.b);
}

} // namespace detailpatchgoldentest
