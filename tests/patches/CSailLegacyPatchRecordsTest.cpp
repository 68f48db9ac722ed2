// Patches of designs older than ply records: the stack and radial records at each of
// their schemas, and a patch of such a design read into stack and gore plies.
#include "patches/CPatchLayer.h"
#include "patches/CPatchOutline.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/CSailRadialPatch.h"
#include "patches/CSailStackPatch.h"
#include "platform/Archive.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::LittleEndianBytes;

// An older outline record with one inner point at (x, y); later ones refer back to
// the class record of the first.
void PutLegacyOutline(LittleEndianBytes& b, int classIndex, double x, double y)
{
    // Zero writes the class record itself. Any other value is the index that record got, counting
    // class records in the order they were written; the outlines themselves take no index.
    if (classIndex == 0)
        b.NewClass("CPatchOutline", 3);
    else
        b.ClassRef(classIndex);
    // A count, then three points of three doubles: (0, 0, 0), (x, y, 0) and (900, 0, 0). Only the
    // middle one is an inner point, so a ply made from this outline keeps (x, y) alone as its
    // control point.
    b.I32(3).F64(0).F64(0).F64(0).F64(x).F64(y).F64(0).F64(900).F64(0).F64(0);
    b.F64(0).F64(0).F64(0).I32(0);
}

TEST(CSailLegacyPatchRecordsTest, StackRecordReadsItsPliesAndTheStyleFromSchemaTwo)
{
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        LittleEndianBytes b;
        // The ply count comes first, then a width and a length for each ply: 11 by 21, then 12 by
        // 22.
        b.NewClass("CSailStackPatch", schema).I32(2).F64(11).F64(21).F64(12).F64(22);
        PutLegacyOutline(b, 0, 5, 6);
        // Index 2, since the stack's own class record took 1 and the first outline's took 2.
        PutLegacyOutline(b, 2, 7, 8);
        // Schema 1 ends after the outlines, and its style then reads as 0.
        if (schema >= 2)
            b.I32(1);
        CSailStackPatch stack;
        testsupport::Load(stack, b.b);
        EXPECT_EQ(stack.GetNumLayers(), 2);
        EXPECT_EQ(stack.GetWidth(1), 12.0);
        EXPECT_EQ(stack.GetLength(1), 22.0);
        // With two plies the valid indices are 0 and 1; one step past either end gives zero
        // instead of failing.
        EXPECT_EQ(stack.GetWidth(-1), 0.0);
        EXPECT_EQ(stack.GetWidth(2), 0.0);
        EXPECT_EQ(stack.GetLength(2), 0.0);
        ASSERT_EQ(stack.GetOutlines().size(), 2u);
        EXPECT_EQ(stack.GetOutlines()[1]->GetNumPoints(), 3);
        EXPECT_EQ(stack.GetOutlineStyle(), schema >= 2 ? 1 : 0);
        CSailStackPatch again;
        // The bytes compared are two stores of the current writer, not the hand-built input, so a
        // record read from either schema must survive another round unchanged.
        EXPECT_EQ(testsupport::StoredAgain(again, testsupport::Store(stack)), testsupport::Store(stack));
    }
}

TEST(CSailLegacyPatchRecordsTest, RadialRecordReadsItsFlagsFromSchemaThree)
{
    for (int schema : {1, 2, 3}) {
        SCOPED_TRACE(schema);
        LittleEndianBytes b;
        // One gore with size 30, width 4, inner width 60 and overlap 500. The closing 0 is the
        // outline count, which is why no outlines are expected below.
        b.NewClass("CSailRadialPatch", schema).I32(1).F64(30).F64(4).F64(60).I32(500).I32(0);
        if (schema >= 2)
            b.I32(1);
        if (schema >= 3)
            b.U8(1).U8(1);
        CSailRadialPatch radial;
        testsupport::Load(radial, b.b);
        ASSERT_EQ(radial.GetNumGores(), 1);
        EXPECT_EQ(radial.GetGores()[0]->innerWidth, 60.0);
        EXPECT_EQ(radial.GetGores()[0]->overlap, 500);
        EXPECT_TRUE(radial.GetOutlines().empty());
        EXPECT_EQ(radial.GetOutlineStyle(), schema >= 2 ? 1 : 0);
        // The flags are written as 1 so that they differ from the false an older record must give.
        EXPECT_EQ(radial.GetFirstExtraGoresEnabled(), schema >= 3);
        EXPECT_EQ(radial.GetLastExtraGoresEnabled(), schema >= 3);
    }
    // Counts the record cannot hold are refused before anything is made.
    for (int count : {-1, 1 << 28}) {
        // The bytes stop at the count, so 1 << 28 gores have no data behind them, while -1 tries
        // the sign. The stack reader gets the same two counts.
        LittleEndianBytes b;
        b.NewClass("CSailRadialPatch", 3).I32(count);
        CSailRadialPatch radial;
        EXPECT_THROW(testsupport::Load(radial, b.b), CArchiveException);
        LittleEndianBytes s;
        s.NewClass("CSailStackPatch", 2).I32(count);
        CSailStackPatch stack;
        EXPECT_THROW(testsupport::Load(stack, s.b), CArchiveException);
    }
}

TEST(CSailLegacyPatchRecordsTest, OlderPatchBecomesStackPliesAndGorePlies)
{
    LittleEndianBytes b;
    b.NewClass("CSailPatch", 3).I32(1).U8(1).I32(0).F64(99); // index 1
    b.NewClass("CSailStackPatch", 2).I32(2).F64(11).F64(21).F64(12).F64(22); // index 2
    PutLegacyOutline(b, 0, 5, 6); // index 3
    // The class index is 3 here and not 2 as in the stack test, because the enclosing patch's
    // record comes first.
    PutLegacyOutline(b, 3, 7, 8);
    b.I32(1); // straight
    b.NewClass("CSailRadialPatch", 3).I32(2);
    // Two gores, each as size, width, inner width and overlap. The sizes 30 and 45 differ so that
    // the ply's width and length show which gore each came from.
    b.F64(30).F64(4).F64(60).I32(500).F64(45).F64(5).F64(70).I32(600);
    b.I32(1);
    PutLegacyOutline(b, 3, 9, 10);
    // Style 0, then the first and last extra gore flags, set differently so that a swap would
    // show.
    b.I32(0).U8(1).U8(0);
    CSailPatch patch;
    testsupport::Load(patch, b.b);
    // Two stack plies and a single ply that holds both gores, placed after the stack.
    ASSERT_EQ(patch.GetNumLayers(), 3);

    CPatchLayer* stack = patch.GetLayer(1);
    EXPECT_EQ(stack->GetLayerType(), CPatchLayer::Stack);
    EXPECT_EQ(stack->GetWidth(), 12.0);
    EXPECT_EQ(stack->GetLength(), 22.0);
    EXPECT_EQ(stack->GetOutline()->GetControlPoints(), (std::vector<Point2d>{Point2d(7, 8)}));
    EXPECT_FALSE(stack->GetOutline()->GetIsSpline());
    EXPECT_EQ(stack->GetParent(), &patch);

    // The gore ply: as wide as the first gore's size, as long as the last's.
    CPatchLayer* gorePly = patch.GetLayer(2);
    EXPECT_EQ(gorePly->GetLayerType(), CPatchLayer::Gores);
    EXPECT_EQ(gorePly->GetWidth(), 30.0);
    EXPECT_EQ(gorePly->GetLength(), 45.0);
    // The radial record's style 0 gives a spline, while the stack's style 1 gave straight lines:
    // each record's style reaches only its own plies.
    EXPECT_TRUE(gorePly->GetOutline()->GetIsSpline());
    CRadialPatchGores* gores = gorePly->GetRadialPatchGores();
    ASSERT_EQ(gores->GetNumGores(), 2);
    const CRadialPatchGores::RadialGore& second = gores->GetRadialGoreList()->at(1);
    EXPECT_EQ(second.width, 5.0);
    EXPECT_EQ(second.innerWidth, 70.0);
    EXPECT_EQ(second.overlap, 600);
    EXPECT_EQ(second.material, 1);
    // Widths taken from the record count as up to date, but the gores still have to be built from
    // them.
    EXPECT_FALSE(gores->IsWidthsDirty());
    EXPECT_TRUE(gores->IsGoresDirty());
    EXPECT_TRUE(gores->GetFirstExtraGoresEnabled());
    EXPECT_FALSE(gores->GetLastExtraGoresEnabled());
}

TEST(CSailLegacyPatchRecordsTest, RadialRecordWithoutGoresMakesNoPlies)
{
    LittleEndianBytes b;
    // At schema 1 the stack record follows the byte directly; the schema 3 patch above has an int
    // and a double in between.
    b.NewClass("CSailPatch", 1).I32(1).U8(1);
    b.NewClass("CSailStackPatch", 2).I32(0).I32(0);
    // No gores but one outline: the outline still has to be read to reach the fields after it, yet
    // it must not produce a ply.
    b.NewClass("CSailRadialPatch", 3).I32(0).I32(1);
    PutLegacyOutline(b, 0, 9, 10);
    b.I32(0).U8(0).U8(0);
    CSailPatch patch;
    testsupport::Load(patch, b.b);
    EXPECT_EQ(patch.GetNumLayers(), 0);
}

} // namespace
