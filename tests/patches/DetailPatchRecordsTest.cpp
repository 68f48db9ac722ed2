// The records of the sail's reinforcement and detail patches and covers: each reads
// back to the same record, and each reads the older schemas its class has known.
#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/CUVCover.h"
#include "patches/DetailPatchShape.h"
#include "patches/ReefSlideData.h"
#include "sail/details/SailSurfaceImageData.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;

// Each block changes some fields of a, loads the bytes of a into a separate object b and compares
// what b then stores with those bytes. That covers the stored fields without naming them one by
// one. A value that never reached the record would still pass the comparison, so several blocks
// also ask b for a value through a getter.
TEST(DetailPatchRecordsTest, EachPatchReadsBackToTheSameRecord)
{
    {
        BattenPatchPanel a, b;
        a.SetEnabledBand(true);
        a.SetBandWidth(4000);
        a.SetMaterialPocket(3);
        a.SetExcessLeech(-500);
        // Only the leech end patch gets an excess. The pocket's record holds two end patches of
        // the same class, so swapping them while reading would leave 0 here instead of 700.
        a.GetPatchLeech().SetPatchExcess(700);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_EQ(b.GetPatchLeech().GetPatchExcess(), 700);
    }
    {
        CReefPatchPanel a, b;
        a.SetBandEnabled(true);
        a.SetEyeletHeightSide(1500.0);
        a.GetEyeletMaterials() = {1, 2, 3};
        a.SetBandEyeletSeam(250);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
    }
    {
        ReefSlideData a, b;
        a.GetSegments().push_back({1000, 7, 5});
        a.SetMarkBattenEnds(true);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_EQ(b.GetSegments()[0].value, 7);
    }
    {
        CRetrievalDetailPatch a, b;
        a.SetLuffHeightRelative(0.4);
        auto* layer = new CRetrievalDetailPatchLayer;
        layer->SetPatchShape(0);
        layer->SetPatchExcess(300);
        a.AddLayer(layer);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        ASSERT_EQ(b.GetNumLayers(), 1);
        EXPECT_EQ(b.GetLayer(0)->GetPatchExcess(), 300);
        // Index 1 is one past the only layer; the answer is null, not a read beyond the list.
        EXPECT_EQ(b.GetLayer(1), nullptr);
    }
    {
        // The kinds differ, so a kind taken from the record would turn b into a Spreader and fail
        // the last check of this block.
        CSpreaderDetailPatch a(CSpreaderDetailPatch::Spreader), b(CSpreaderDetailPatch::Stanchion);
        a.SetEdgePosition(0.6);
        a.SetPatchInnerLength(40000);
        a.SetPatchPositionOffset(-1000);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        // The kind is the owner's, not the record's.
        EXPECT_EQ(b.GetKind(), CSpreaderDetailPatch::Stanchion);
    }
    {
        CUVCover a, b;
        a.GetOutline().SetEnds(1, 10.0, 0, 90.0);
        a.GetOutline().GetControlPoints() = {Point2d(1.0, 2.0)};
        a.GetCuts().resize(2);
        a.GetMaterials() = {4, 5};
        a.SetCoverSide(1);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        // Two materials were stored, so index 2 is past the end and gives 0. Alignments work alike
        // for the caller: none is set in this block, yet index 0 answers 1.
        EXPECT_EQ(b.GetMaterial(2), 0);
        EXPECT_EQ(b.GetAlignment(0), 1);
        EXPECT_FALSE(b.GetDeveloped());
    }
    {
        // A clew patch keeps stack alignment 3. The same value in the head patch record further
        // down loads as 0, so the location chosen here matters to the check on b.
        CSailPatch a(nullptr, PatchLocation::Clew), b;
        a.SetReefNum(2);
        a.SetStackAlignment(3);
        a.SetStackAlignmentAngleToEdge(0.5);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        EXPECT_EQ(b.GetStackAlignment(), 3);
    }
    {
        CLensFootPatch a, b;
        a.SetActive(true);
        a.SetSeamWidth(1200);
        a.SetTackHeight(7000.0);
        EXPECT_EQ(testsupport::StoredAgain(b, Store(a)), Store(a));
        // No curve point is set in this block; the loaded patch still has a top curve of 4 points.
        EXPECT_EQ(b.GetTopCurve().GetNumPoints(), 4);
    }
}

// Some values do not survive a load as they were set. The inner seam width 900 comes back as 0,
// and a material outside the table becomes 0: 12 is too large and -1 is negative, while 9 is
// inside and stays.
TEST(DetailPatchRecordsTest, LoadedPocketHasNoInnerSeamAndOnlyMaterialSlots)
{
    BattenPatchPanel a;
    a.SetSeamWidthInner(900);
    a.SetMaterialInnerEnd(12);
    a.SetMaterialLeechEnd(-1);
    a.SetMaterialPocket(9);
    BattenPatchPanel b;
    Load(b, Store(a));
    EXPECT_EQ(b.GetSeamWidthInner(), 0);
    EXPECT_EQ(b.GetMaterialInnerEnd(), 0);
    EXPECT_EQ(b.GetMaterialLeechEnd(), 0);
    EXPECT_EQ(b.GetMaterialPocket(), 9);

    // The first form gives the inner patch a height and width only.
    BattenPatchPanel first;
    Load(first, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "BattenPatchPanel", 1);
             // After the flag come the inner patch's height 3000 and width 4000, then the band
             // width 2500. The closing 100 must not turn up as the inner seam width, which is 0
             // after a load.
             ar << true << 3000 << 4000 << 2500 << 100;
         }));
    EXPECT_TRUE(first.GetPatchInner().GetEnabled());
    EXPECT_EQ(first.GetPatchInner().GetPatchWidth(), 4000);
    EXPECT_EQ(first.GetBandWidth(), 2500);
    EXPECT_EQ(first.GetSeamWidthInner(), 0);
}

TEST(DetailPatchRecordsTest, OlderPatchRecordsFillWhatTheyLack)
{
    CReefPatchPanel reef;
    Load(reef, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "CReefPatchPanel", 1);
             // The types of these literals fix the layout: 500.0 writes eight bytes, 4 writes four
             // and true writes one, so dropping a decimal point shifts all that follows. The
             // closing 4 is a single material without a count and loads as a list of one.
             ar << true << 2000.0 << 1 << 0 << 1 << 500.0 << 600.0 << true << 4;
         }));
    EXPECT_EQ(reef.GetEyeletMaterials(), std::vector<int>({4}));

    CSpreaderDetailPatch spreader;
    // Schema 1 ends before the position offset. The value 77 set beforehand shows that the load
    // leaves the field as it was and does not reset it.
    spreader.SetPatchPositionOffset(77);
    Load(spreader, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "CSpreaderDetailPatch", 1);
             // The first two values are the length and the width. The record has no inner length,
             // so the load takes the width, 30000, for it.
             ar << 90000 << 30000 << 0.5 << 1 << 2 << 0 << 0 << 1 << 3 << true << 0;
         }));
    EXPECT_EQ(spreader.GetPatchInnerLength(), 30000);
    EXPECT_EQ(spreader.GetPatchPositionOffset(), 77);

    // A schema-4 cover: materials for every cut plus one, no alignments, and every
    // cut's outline edge left at 5.
    CUVCover cover;
    Load(cover, StoreWith([](CArchive& ar) {
             CUVCoverOutline outline;
             WriteClassRecord(ar, "CUVCover", 4);
             outline.Serialize(ar);
             // The 2 is the number of cuts. The materials carry no count of their own: 2 cuts give
             // 2 + 1 = 3 entries, 7, 8 and 9. The last of the three doubles after the flag, 3.0,
             // is the foot excess allowance.
             ar << 10.0 << 2 << 0.2 << 0.3 << 0.6 << 0.7 << 1 << 1 << 7 << 8 << 9 << true << 1.0 << 2.0 << 3.0 << true;
         }));
    ASSERT_EQ(cover.GetCuts().size(), 2u);
    EXPECT_EQ(cover.GetCuts()[1].outlineEdge, 5);
    EXPECT_EQ(cover.GetMaterials(), std::vector<int>({7, 8, 9}));
    EXPECT_EQ(cover.GetFootExcessAllowance(), 3.0);
    // Two cuts leave three panels in a ply, one for each of the three materials.
    EXPECT_EQ(cover.GetPlyPanelCount(), 3);

    // A head patch cannot keep the alignment that follows a corner's edges.
    CSailPatch head;
    Load(head, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "CSailPatch", 10);
             ar << 0 << true << 0 << 0 << 5000 << true << 3 << 1.0 << 2.0 << 45 << 99;
         }));
    // Only the alignment 3 is replaced. The limit 5000 from the same record comes through
    // unchanged.
    EXPECT_EQ(head.GetStackAlignment(), 0);
    EXPECT_EQ(head.GetLimit(), 5000);
    EXPECT_FALSE(head.GetStackSetByLayer());
}

TEST(DetailPatchRecordsTest, EachEarlierSchemaOfTheEndPatchPocketReefAndSlideRecordsReads)
{
    // A first-schema end patch has no excess: a fresh shape keeps 0.
    DetailPatchShape shape(1);
    // The shape value written last is 0, which differs from the default 1, so the check below
    // shows that it was really read. The location is not part of the record and stays at the
    // constructor's 1.
    Load(shape, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "DetailPatchShape", 1);
             ar << true << 3000 << 500 << 4000 << 0;
         }));
    EXPECT_TRUE(shape.GetEnabled());
    EXPECT_EQ(shape.GetPatchHeight(), 3000);
    EXPECT_EQ(shape.GetPatchHeightSide(), 500);
    EXPECT_EQ(shape.GetPatchWidth(), 4000);
    EXPECT_EQ(shape.GetPatchShape(), 0);
    EXPECT_EQ(shape.GetPatchExcess(), 0);
    EXPECT_EQ(shape.GetLocation(), 1);
    // The record holds sizes but no outlines, so a loaded shape is dirty until Rebuild has run.
    EXPECT_TRUE(shape.IsDirty());

    // A second-schema pocket: both end patches and the materials, no excesses; a
    // material outside the table becomes the first.
    BattenPatchPanel pocket;
    Load(pocket, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "BattenPatchPanel", 2);
             ar << true << 5000 << 700;
             // The end patches write their own records into the pocket's archive, the inner one
             // first. The order must match the load, or the width 6000 and the height 8000 would
             // land on the wrong ends.
             DetailPatchShape inner(1);
             inner.SetEnabled(true);
             inner.SetPatchWidth(6000);
             inner.Serialize(ar);
             DetailPatchShape leech(0);
             leech.SetPatchHeight(8000);
             leech.Serialize(ar);
             // Pocket, inner end and leech end in this order; 12 is the one outside the table.
             ar << 4 << 12 << 3;
         }));
    EXPECT_TRUE(pocket.GetEnabledBand());
    EXPECT_EQ(pocket.GetBandWidth(), 5000);
    EXPECT_EQ(pocket.GetSeamWidthInner(), 0);
    EXPECT_TRUE(pocket.GetPatchInner().GetEnabled());
    EXPECT_EQ(pocket.GetPatchInner().GetPatchWidth(), 6000);
    EXPECT_EQ(pocket.GetPatchLeech().GetPatchHeight(), 8000);
    EXPECT_EQ(pocket.GetMaterialPocket(), 4);
    EXPECT_EQ(pocket.GetMaterialInnerEnd(), 0);
    EXPECT_EQ(pocket.GetMaterialLeechEnd(), 3);
    EXPECT_EQ(pocket.GetExcessInner(), 0);
    EXPECT_EQ(pocket.GetExcessLeech(), 0);

    // Reef bands: schema 2 has neither the eyelets' side height nor the excesses and
    // seam; schema 3 adds the side height only.
    for (int schema : {2, 3}) {
        SCOPED_TRACE(schema);
        CReefPatchPanel reef;
        Load(reef, StoreWith([&](CArchive& ar) {
                 WriteClassRecord(ar, "CReefPatchPanel", schema);
                 ar << true << 2000.0 << 1 << 2 << 0 << 500.0 << 600.0 << true;
                 // The side height stands between the flag and the material count. Reading a
                 // schema 2 record as schema 3 would swallow the count 2 and the material 5 as one
                 // double.
                 if (schema == 3)
                     ar << 250.0;
                 ar << 2 << 5 << 6;
             }));
        EXPECT_TRUE(reef.GetBandEnabled());
        EXPECT_EQ(reef.GetBandWidth(), 2000.0);
        EXPECT_EQ(reef.GetBandMaterial(), 1);
        EXPECT_EQ(reef.GetBandPosition(), 2);
        EXPECT_EQ(reef.GetEyeletHeightSide(), schema == 3 ? 250.0 : 0.0);
        EXPECT_EQ(reef.GetEyeletMaterials(), std::vector<int>({5, 6}));
        EXPECT_EQ(reef.GetExcessInner(), 0);
        EXPECT_EQ(reef.GetExcessLeech(), 0);
        EXPECT_EQ(reef.GetBandEyeletSeam(), 0);
    }

    // First-schema slide data: the segments without the three flags.
    ReefSlideData slides;
    Load(slides, StoreWith([](CArchive& ar) {
             WriteClassRecord(ar, "ReefSlideData", 1);
             // A count of 2, then start distance, value and number of slides for each segment:
             // 100, 7, 3 and 900, 8, 4.
             ar << 2 << 100 << 7 << 3 << 900 << 8 << 4;
         }));
    ASSERT_EQ(slides.GetNumSegments(), 2);
    EXPECT_EQ(slides.GetStartDist(1), 900);
    EXPECT_EQ(slides.GetNumSlides(0), 3);
    EXPECT_FALSE(slides.GetIncludeReefs());
    EXPECT_FALSE(slides.GetIncludePartialBattens());
    EXPECT_FALSE(slides.GetMarkBattenEnds());
}

// Plies come with their own records; until then a record holding any is refused
// instead of being misread. A photograph set whose photograph is missing is refused too.
TEST(DetailPatchRecordsTest, RecordsHoldingPartsNotYetReadableAreRefused)
{
    CSailPatch patch;
    EXPECT_THROW(Load(patch, StoreWith([](CArchive& ar) {
                     WriteClassRecord(ar, "CSailPatch", 15);
                     ar << 1 << true << 0 << 1;
                 })),
                 CArchiveException);
    SailSurfaceImageData photos;
    EXPECT_THROW(Load(photos, StoreWith([](CArchive& ar) {
                     WriteClassRecord(ar, "SailSurfaceImageData", 1);
                     ar << 1;
                 })),
                 CArchiveException);
}

TEST(DetailPatchRecordsTest, ImpossibleCountsAreRefusedBeforeAnyAllocation)
{
    // One count is negative, the other the largest int. A stored segment takes three ints, 12
    // bytes, so 0x7FFFFFFF of them would need about 25 GB; the count has to be refused before a
    // container is sized from it.
    for (int count : {-3, 0x7FFFFFFF}) {
        ReefSlideData data;
        EXPECT_THROW(Load(data, StoreWith([&](CArchive& ar) {
                         WriteClassRecord(ar, "ReefSlideData", 2);
                         ar << count;
                     })),
                     CArchiveException);
        CRetrievalDetailPatch retrieval;
        EXPECT_THROW(Load(retrieval, StoreWith([&](CArchive& ar) {
                         WriteClassRecord(ar, "CRetrievalDetailPatch", 1);
                         // The four doubles are the absolute and relative pairs that precede the
                         // layer count.
                         ar << 0.0 << 0.0 << 0.0 << 0.0 << count;
                     })),
                     CArchiveException);
    }
}

} // namespace
