// The stored forms of a reinforcement patch byte for byte: the default records of the
// patch (with a ply) and of the older stack and radial records, and patches of older
// designs at the schemas that changed the record.
#include "patches/CSailPatch.h"

#include "patches/CPatchLayer.h"
#include "patches/CSailRadialPatch.h"
#include "patches/CSailStackPatch.h"
#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using testsupport::LittleEndianBytes;

// The expected bytes are written out by hand and compared twice, with what the object stores now
// and with the golden file. A failure of only one comparison tells whether the writer or the file
// has moved.
TEST(CSailPatchGoldenTest, DefaultOlderRecordsAreTheirCountsAndStyle)
{
    CSailStackPatch stack;
    LittleEndianBytes stackBytes;
    // A default record has no outlines, so after the class name and schema 2 it holds just two
    // zeros.
    stackBytes.NewClass("CSailStackPatch", 2).I32(0).I32(0);
    EXPECT_EQ(testsupport::Store(stack), stackBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/CSailStackPatch_default.bin"), stackBytes.b);

    CSailRadialPatch radial;
    LittleEndianBytes radialBytes;
    radialBytes.NewClass("CSailRadialPatch", 3).I32(0).I32(0).I32(0).U8(0).U8(0);
    EXPECT_EQ(testsupport::Store(radial), radialBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/CSailRadialPatch_default.bin"), radialBytes.b);
}

TEST(CSailPatchGoldenTest, DefaultPatchWithAPlyIsTheGoldenRecord)
{
    CSailPatch patch(nullptr, PatchLocation::Clew);
    // The ply names the patch as its parent and goes into the list as a raw pointer, which the
    // test itself never deletes.
    patch.GetLayerList().push_back(new CPatchLayer(nullptr, &patch, 20.0, 10.0, CPatchLayer::Stack, true, false));
    // As a read patch does, the ply takes the patch's stack settings.
    patch.UpdateStackAlignmentLayers();
    const std::vector<BYTE> stored = testsupport::Store(patch);
    EXPECT_EQ(stored, testsupport::Golden("patches/CSailPatch_default.bin"));

    LittleEndianBytes head;
    // The fixed start of a schema 15 record: the location, the active flag as one byte, the reef
    // number 0 and then the ply count 1. The ply's own bytes follow, and only the golden file
    // checks those.
    head.NewClass("CSailPatch", 15).I32(PatchLocation::Clew).U8(1).I32(0).I32(1);
    // std::equal reads as many bytes from stored as head holds, so a shorter record has to end the
    // test here or the comparison would run past its end.
    ASSERT_GT(stored.size(), head.b.size());
    EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), stored.begin()));
    // After the plies: limit, enabled, alignment, cloth width before seam width, angle,
    // set by layer, angle to edge.
    LittleEndianBytes tail;
    // These fields come to 4 + 1 + 4 + 8 + 8 + 4 + 1 + 8 = 38 bytes, compared against the last 38
    // of the record. Counting from the end keeps the check independent of how long the ply's
    // record is.
    tail.I32(0).U8(0).I32(0).F64(100000.0).F64(1000.0).I32(0).U8(0).F64(0.0);
    ASSERT_GT(stored.size(), tail.b.size());
    EXPECT_TRUE(std::equal(tail.b.begin(), tail.b.end(), stored.end() - static_cast<long>(tail.b.size())));

    // Reading and storing again must give the same bytes, so a field that is written but not read
    // back shows up here if its value differs from the default.
    CSailPatch read;
    testsupport::Load(read, stored);
    EXPECT_EQ(testsupport::Store(read), stored);
}

TEST(CSailPatchGoldenTest, OlderSchemasReadTheFieldsTheyHeld)
{
    // Besides the schema, each member is the value expected after the read: the stored one where
    // that schema held the field, otherwise the default. Schema 1 has no reef number, so 0 is
    // expected although the later schemas store 2.
    struct Case {
        int schema;
        int reef;
        int limit;
        int alignment;
        double seamWidth;
        int angle;
        bool setByLayer;
    };
    for (const Case c : {Case{1, 0, 0, 0, 1000.0, 0, false}, Case{3, 2, 0, 0, 1000.0, 0, false},
                         Case{6, 2, 0, 0, 1000.0, 0, false}, Case{12, 2, 700, 2, 450.0, 30, false},
                         Case{13, 2, 700, 2, 450.0, 30, false}}) {
        SCOPED_TRACE(c.schema);
        LittleEndianBytes b;
        // The active flag is stored as 0, the opposite of what a new patch starts with, so the
        // check below shows that it was really read.
        b.NewClass("CSailPatch", c.schema).I32(PatchLocation::ReefLuff).U8(0);
        if (c.schema > 1)
            b.I32(2);
        if (c.schema == 3)
            b.F64(99.0); // a value schemas 3 and 4 held that has no place now
        // Below schema 4 the patch held one stack and one radial record, each with its own class
        // header and schema. From schema 4 a ply count stands in their place, here 0, so both
        // forms must end with no plies.
        if (c.schema < 4) {
            b.NewClass("CSailStackPatch", 2).I32(0).I32(0);
            b.NewClass("CSailRadialPatch", 3).I32(0).I32(0).I32(0).U8(0).U8(0);
        } else {
            b.I32(0);
        }
        if (c.schema > 6)
            b.I32(700);
        // In stored order these are the enabled flag, alignment 2, cloth width 55000 and seam
        // width 450. Schema 6 stops before them, which is why its seam width is expected to be the
        // default 1000.
        if (c.schema > 7)
            b.U8(1).I32(2).F64(55000.0).F64(450.0);
        // Schema 13 ends with this angle, so set by layer and the angle to the edge must come out
        // as false and 0.0.
        if (c.schema > 8)
            b.I32(30);
        if (c.schema == 12)
            b.I32(-5); // a value schemas 10 and 12 held in place of the later fields
        CSailPatch patch;
        testsupport::Load(patch, b.b);
        EXPECT_FALSE(patch.IsActive());
        EXPECT_EQ(patch.GetLocation(), PatchLocation::ReefLuff);
        EXPECT_EQ(patch.GetReefNum(), c.reef);
        EXPECT_EQ(patch.GetLimit(), c.limit);
        EXPECT_EQ(patch.GetStackAlignment(), c.alignment);
        EXPECT_EQ(patch.GetStackSeamWidth(), c.seamWidth);
        EXPECT_EQ(patch.GetStackAlignmentAngle(), c.angle);
        EXPECT_EQ(patch.GetStackSetByLayer(), c.setByLayer);
        EXPECT_EQ(patch.GetStackAlignmentAngleToEdge(), 0.0);
        EXPECT_EQ(patch.GetNumLayers(), 0);
    }
}

TEST(CSailPatchGoldenTest, NegativeCountsAreRefusedBeforeAnythingIsMade)
{
    LittleEndianBytes patchBytes;
    // The record is sound up to the ply count, which is -1. The read must throw and leave the
    // patch without plies.
    patchBytes.NewClass("CSailPatch", 15).I32(PatchLocation::Clew).U8(1).I32(0).I32(-1);
    CSailPatch patch;
    EXPECT_THROW(testsupport::Load(patch, patchBytes.b), CArchiveException);
    EXPECT_EQ(patch.GetNumLayers(), 0);

    LittleEndianBytes stackBytes;
    stackBytes.NewClass("CSailStackPatch", 2).I32(-1).I32(0);
    CSailStackPatch stack;
    EXPECT_THROW(testsupport::Load(stack, stackBytes.b), CArchiveException);
    EXPECT_TRUE(stack.GetOutlines().empty());

    LittleEndianBytes radialBytes;
    // Here it is the second of the three numbers that is negative, with a valid 0 in front of it,
    // so checking the first one alone would not be enough.
    radialBytes.NewClass("CSailRadialPatch", 3).I32(0).I32(-3).I32(0).U8(0).U8(0);
    CSailRadialPatch radial;
    EXPECT_THROW(testsupport::Load(radial, radialBytes.b), CArchiveException);
    EXPECT_TRUE(radial.GetOutlines().empty());
}

} // namespace
