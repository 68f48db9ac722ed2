// A ply's stored record: the bytes a patch's new plies store, each field read from
// the schema that brought it (back to plies without a class record, whose outline is
// the older form), the gores' class record as a reference to the ply's, wrap-around
// plies, and damaged or foreign records refused without a change to the ply.
#include "patches/CPatchLayer.h"

#include "ReferenceDesigns.h"
#include "patches/CPatchOutline.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/CWrapRadialGores.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::LittleEndianBytes;

// Goes in right after the record. It reads back intact when the reader consumed exactly the
// record's bytes; one byte too few or too many shifts it.
constexpr int kLayerArchiveSentinel = 0x5EED;

// The default stack seams' record: seam 10 mm, cloth 0.5 m, no alignment.
void PutDefaultStackSeams(LittleEndianBytes& b)
{
    // Lengths are stored in hundredths of a millimetre: 1000 is the 10 mm seam, 50000 the 500 mm
    // cloth.
    b.NewClass("CPatchStackSeams", 2).I32(1000).I32(50000).U8(0).I32(0).I32(0).F64(0);
}

// A ply record as a file of that schema holds it (schema -1: without the class
// record), written field by field from the stored layout, with distinct values.
LittleEndianBytes PlyRecordOfSchema(int schema, int type, bool wrap)
{
    LittleEndianBytes b;
    // With schema -1 the record starts straight at the width, so the caller must also pass false
    // for the class record when reading it.
    if (schema >= 0)
        b.NewClass("CPatchLayer", schema);
    b.F64(12.5).F64(34.5).U8(0);
    if (schema >= 3) {
        // One control point (5, 6), then the spline flag set to 1; the older form below reads back
        // as not a spline, so the two can be told apart.
        b.NewClass("CPatchOutlineNew", 3).I32(1).Point(5, 6).I32(1).I32(0);
    } else {
        // The older outline: its ends are the anchors, its middle point the control point.
        b.NewClass("CPatchOutline", 3).I32(3);
        // Three points of three coordinates each: (0, 0, 0), (7, 8, 0) and (9, 9, 0). Of these (7,
        // 8) is the one the ply should keep.
        b.F64(0).F64(0).F64(0).F64(7).F64(8).F64(0).F64(9).F64(9).F64(0);
        b.F64(0).F64(0).F64(0).I32(1);
    }
    b.I32(4).I32(type);
    // The wrap flag changes width at schema 5 and is absent before 3. It precedes the gores
    // because the reader needs it to choose which gore class to make.
    if (schema >= 5)
        b.I32(wrap ? 1 : 0);
    else if (schema >= 3)
        b.U8(wrap ? 1 : 0);
    // Types 0 and 2 are the kinds with gores. Any other type goes straight on to the fields after
    // the gore block.
    if (type == 0 || type == 2) {
        if (schema >= 0)
            b.ClassRef(1); // the ply's class record, written once already
        // Two flags, two materials, the gore count 1, then that one gore: 50, overlap 700, 3.5 and
        // 2. A gore takes 8 + 4 + 8 + 4 = 24 bytes.
        b.U8(1).U8(0).I32(3).I32(2).I32(1).F64(50).I32(700).F64(3.5).I32(2);
        if (schema > 5)
            b.I32(2);
        if (schema > 8)
            b.U8(1).U8(1);
    }
    // Reef fixed 3 and reef base width 22 have no schema gate of their own: they are present
    // whenever the ply wraps round.
    if (wrap)
        b.I32(3).F64(22);
    if (schema >= 2)
        b.F64(0.75);
    // The straight gore ends came in with schema 4 as one byte and widened to four at schema 5, so
    // a reader that mixes the two up misplaces every later field.
    if (schema >= 5)
        b.I32(1);
    else if (schema == 4)
        b.U8(1);
    if (schema >= 4)
        b.I32(5);
    if (schema >= 7)
        b.I32(300);
    if (schema >= 10)
        b.I32(40);
    if (schema >= 11)
        b.I32(2);
    if (schema >= 12)
        b.F64(1.5);
    // Schema 13 adds no bytes: 12 and 13 differ just in the number in the class record, and the
    // reader turns that into the refit flag of the symmetric head outline.
    if (schema >= 14)
        b.NewClass("CPatchStackSeams", 2).I32(800).I32(60000).U8(1).I32(2).I32(1).F64(0.1);
    if (schema >= 15)
        b.I32(3);
    if (schema >= 16)
        b.U8(1);
    return b;
}

// Reads the record into a ply made as its patch makes one to read, and checks that
// the reader stopped where the record ends.
void ReadPlyRecord(CPatchLayer& layer, const LittleEndianBytes& record, bool withClassRecord)
{
    // The sentinel is appended to a copy, so the caller's record stays as it was built.
    LittleEndianBytes b = record;
    b.I32(kLayerArchiveSentinel);
    CMemFile mem(b.b.data(), static_cast<UINT>(b.b.size()));
    CArchive ar(&mem, CArchive::load);
    layer.Serialize(ar, withClassRecord);
    int after = 0;
    ar >> after;
    EXPECT_EQ(after, kLayerArchiveSentinel);
}

// The ply can't be const here: storing writes the newly calculated edge aspect ratio back into it.
std::vector<BYTE> StorePlyRecord(CPatchLayer& layer)
{
    return testsupport::StoreWith([&](CArchive& ar) { layer.Serialize(ar, true); });
}

class CPatchLayerArchiveTest : public ::testing::Test {
protected:
    // Made anew for each test. As a fixture member it outlives the sails that the test bodies take
    // from it.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

// The expected bytes are written out by hand and compared whole, so a field added, dropped, moved
// or resized in the stored form fails here. Such a change needs a new schema and a matching gate
// in PlyRecordOfSchema.
TEST_F(CPatchLayerArchiveTest, NewPliesStoreTheirFieldsInOrderWithTheGoresUnderTheirClassRecord)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    int index = 0;
    CSailPatch* patch = sail->GetPatch(PatchLocation::Tack, 0, index);
    // The two kinds share one record apart from the type number and the gore block, which a stack
    // ply leaves out.
    for (CPatchLayer::patch_type type : {CPatchLayer::Stack, CPatchLayer::Gores}) {
        SCOPED_TRACE(type);
        CPatchLayer layer(sail.get(), patch, 10.0, 10.0, type, true, false);
        LittleEndianBytes b;
        b.NewClass("CPatchLayer", 16).F64(10).F64(10).U8(1);
        b.NewClass("CPatchOutlineNew", 3).I32(0).I32(1).I32(0);
        b.I32(0).I32(type).I32(0);
        if (type == CPatchLayer::Gores) {
            // Asked of the new gores instead of written as a number, because both material fields
            // start from whatever the ply's gores were made with.
            const int extraMaterial = layer.GetRadialPatchGores()->GetFirstExtraGoreMaterial();
            // 0x8001: the ply's class, the first the archive recorded.
            b.ClassRef(1).U8(0).U8(0).I32(extraMaterial).I32(extraMaterial).I32(0).I32(0).U8(0).U8(0);
        }
        // In order: reef angle -1, straight gore ends 0, gore division -1, then reef offset, edge
        // indent and layer group at 0, then the aspect ratio. The two wrap-around fields are
        // missing because this ply does not wrap.
        b.F64(-1).I32(0).I32(-1).I32(0).I32(0).I32(0).F64(layer.CalculateEdgeAspectRatio());
        PutDefaultStackSeams(b);
        b.I32(1).U8(0);
        EXPECT_EQ(StorePlyRecord(layer), b.b);
    }
}

TEST_F(CPatchLayerArchiveTest, StoringRecomputesTheAspectRatioAndReadingGivesTheSameRecordBack)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    int index = 0;
    CSailPatch* patch = sail->GetPatch(PatchLocation::Clew, 0, index);
    CPatchLayer layer(sail.get(), patch, 30.0, 15.0, 0.4, CPatchLayer::NarrowGores, true, false);
    layer.SetNumGores(3);
    layer.SetGoreAlignment(2);
    layer.SetEdgeIndent(250);
    layer.SetLayerGroup(4);
    layer.SetLayerExportCount(2);
    layer.SetWriteStraightGoreEnds(true);
    layer.AddPoint(Point2d(1, 1));
    // The setters and AddPoint leave the ratio at 0. The store below is what fills it in, so a
    // ratio read before storing may be out of date.
    EXPECT_EQ(layer.GetEdgeAspectRatio(), 0.0);
    const std::vector<BYTE> stored = StorePlyRecord(layer);
    EXPECT_GT(layer.GetEdgeAspectRatio(), 0.0);
    EXPECT_DOUBLE_EQ(layer.GetEdgeAspectRatio(), layer.CalculateEdgeAspectRatio());

    // Starts with another kind and size than the stored ply, so a match afterwards has to come
    // from the record.
    CPatchLayer read(sail.get(), patch, 10.0, 10.0, CPatchLayer::Stack, true, false);
    {
        CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
        CArchive ar(&mem, CArchive::load);
        read.Serialize(ar, true);
    }
    EXPECT_EQ(read.GetLayerType(), CPatchLayer::NarrowGores);
    EXPECT_EQ(read.GetNumGores(), 3);
    EXPECT_EQ(read.GetGoreAlignment(), 2);
    // Both flags mark plies from older schemas, below 3 and below 13. A record just stored with
    // schema 16 must set neither.
    EXPECT_FALSE(read.GetConvertOldLengthWidth());
    EXPECT_FALSE(read.GetRefitSymmetricHeadOutline());
    // Reading leaves the outline dirty, so its derived points still have to be worked out with
    // UpdateOutline.
    EXPECT_TRUE(read.IsOutlineDirty());
    // Storing again compares the fields without a check of their own above. It works because the
    // second ply has the same sail and patch, from which the ratio is calculated afresh.
    EXPECT_EQ(StorePlyRecord(read), stored);
}

TEST(CPatchLayerArchiveGatesTest, EachFieldIsReadFromTheSchemaThatBroughtIt)
{
    // Schemas on both sides of each gate. For the gate at 9 these are 7 and 9, as 8 brings no
    // field in the record above.
    for (int schema : {-1, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16}) {
        SCOPED_TRACE(schema);
        // No sail and no patch: reading a record must not need either.
        CPatchLayer layer(nullptr, nullptr, 10.0, 10.0, CPatchLayer::Stack, true, false);
        ReadPlyRecord(layer, PlyRecordOfSchema(schema, CPatchLayer::Gores, false), schema >= 0);
        // True when the record is new enough to hold a field: for schema 5, from(4) is true and
        // from(6) false. For -1 it is false at each gate, so every gated field must show its
        // default.
        const auto from = [schema](int first) { return schema >= first; };

        EXPECT_EQ(layer.GetWidth(), 12.5);
        EXPECT_EQ(layer.GetLength(), 34.5);
        EXPECT_EQ(layer.GetMaterial(), 4);
        EXPECT_EQ(layer.GetLayerType(), CPatchLayer::Gores);
        ASSERT_NE(layer.GetOutline(), nullptr);
        // Before schema 3 the older outline's middle point, taken as it was stored.
        EXPECT_EQ(layer.GetOutline()->GetControlPoints(),
                  (std::vector<Point2d>{from(3) ? Point2d(5, 6) : Point2d(7, 8)}));
        EXPECT_EQ(layer.GetOutline()->GetIsSpline(), from(3));
        EXPECT_FALSE(layer.GetReefWrapAround());

        CRadialPatchGores* gores = layer.GetRadialPatchGores();
        ASSERT_NE(gores, nullptr);
        // The wrap flag is 0 or absent in these records, so the gores must be of the plain class.
        EXPECT_EQ(dynamic_cast<CWrapRadialGores*>(gores), nullptr);
        ASSERT_EQ(gores->GetNumGores(), 1);
        EXPECT_EQ(gores->GetRadialGoreList()->at(0).overlap, 700);
        EXPECT_TRUE(gores->GetFirstExtraGoresEnabled());
        // The gores' gates compare with the ply's schema.
        EXPECT_EQ(gores->GetGoreAlignment(), from(6) ? 2 : 0);
        EXPECT_EQ(gores->GetNonOverlappingHead(), from(9));

        EXPECT_EQ(layer.GetDesiredReefAngle(), from(2) ? 0.75 : -1.0);
        // Set for records below schema 3, so that code working on the ply later can tell the old
        // length and width from the new.
        EXPECT_EQ(layer.GetConvertOldLengthWidth(), !from(3));
        EXPECT_EQ(layer.GetWriteStraightGoreEnds(), from(4));
        EXPECT_EQ(layer.GetGoreDivision(), from(4) ? 5 : -1);
        EXPECT_EQ(layer.GetReefOffset(), from(7) ? 300 : 0);
        EXPECT_EQ(layer.GetEdgeIndent(), from(10) ? 40 : 0);
        EXPECT_EQ(layer.GetLayerGroup(), from(11) ? 2 : 0);
        EXPECT_EQ(layer.GetEdgeAspectRatio(), from(12) ? 1.5 : 0.0);
        EXPECT_EQ(layer.GetRefitSymmetricHeadOutline(), !from(13));
        // A record without seams must leave the defaults in place: seam width 1000 and angle 0,
        // not zeros throughout.
        EXPECT_EQ(layer.GetStackSeams().GetSeamWidth(), from(14) ? 800 : 1000);
        EXPECT_EQ(layer.GetStackSeams().GetAlignmentAngleToEdge(), from(14) ? 0.1 : 0.0);
        EXPECT_EQ(layer.GetLayerExportCount(), from(15) ? 3 : 1);
        EXPECT_TRUE(layer.IsOutlineDirty());
    }
}

TEST(CPatchLayerArchiveGatesTest, WrapAroundPliesReadTheirFlagAsAByteAndThenAsAnInt)
{
    // Schemas 3 and 4 stored the flag in one byte, schema 4 the straight ends too.
    for (int schema : {3, 4, 5, 16}) {
        SCOPED_TRACE(schema);
        CPatchLayer layer(nullptr, nullptr, 10.0, 10.0, CPatchLayer::Stack, true, false);
        // A flag read at the wrong width would shift the type's gores and all that follows, and
        // the sentinel check inside would catch it.
        ReadPlyRecord(layer, PlyRecordOfSchema(schema, CPatchLayer::NarrowGores, true), true);
        EXPECT_TRUE(layer.GetReefWrapAround());
        EXPECT_NE(dynamic_cast<CWrapRadialGores*>(layer.GetRadialPatchGores()), nullptr);
        EXPECT_EQ(layer.GetReefFixed(), 3);
        EXPECT_EQ(layer.GetReefBaseWidth(), 22.0);
        EXPECT_EQ(layer.GetWriteStraightGoreEnds(), schema >= 4);
    }
    // A stack ply has no gores in its record.
    CPatchLayer stack(nullptr, nullptr, 10.0, 10.0, CPatchLayer::Gores, true, false);
    // The ply begins with gores, so reading a stack record has to drop them too, not merely skip
    // reading any.
    ReadPlyRecord(stack, PlyRecordOfSchema(16, CPatchLayer::Stack, false), true);
    EXPECT_EQ(stack.GetRadialPatchGores(), nullptr);
}

// A failed read must change nothing: the reader has to hold the new values aside and hand them to
// the ply once the whole record has been read.
TEST(CPatchLayerArchiveGatesTest, DamagedRecordsRaiseAndLeaveThePlyAsItWas)
{
    const LittleEndianBytes whole = PlyRecordOfSchema(16, CPatchLayer::Gores, true);
    // Cuts the record at every length from 0 to one byte short of whole, so the data runs out at
    // the start of, inside and between the fields.
    for (size_t size = 0; size < whole.b.size(); ++size) {
        SCOPED_TRACE(size);
        CPatchLayer layer(nullptr, nullptr, 10.0, 20.0, CPatchLayer::Stack, true, false);
        const std::vector<BYTE> cut(whole.b.begin(), whole.b.begin() + static_cast<long>(size));
        CMemFile mem(cut.data(), static_cast<UINT>(cut.size()));
        CArchive ar(&mem, CArchive::load);
        EXPECT_THROW(layer.Serialize(ar, true), CArchiveException);
        // The constructor takes the length first, so 10.0 is the length and 20.0 the width. The
        // record has them the other way round, width 12.5 before length 34.5.
        EXPECT_EQ(layer.GetLength(), 10.0);
        EXPECT_EQ(layer.GetLayerType(), CPatchLayer::Stack);
        EXPECT_EQ(layer.GetRadialPatchGores(), nullptr);
        EXPECT_FALSE(layer.GetReefWrapAround());
        // The outline comes early in the record, so a long cut fails well after it has been read,
        // and the ply must still have its own.
        EXPECT_EQ(layer.GetOutline()->GetNumControlPoints(), 2);
    }
}

TEST(CPatchLayerArchiveGatesTest, ObjectsOfAnotherClassAndImpossibleCountsAreRefused)
{
    struct Case {
        // Names the case in a failure message and also picks the read mode below, so rewording
        // "negative outline count" means changing the comparison as well.
        const char* what;
        LittleEndianBytes record;
    };
    // A stack seams object stands where the outline belongs.
    LittleEndianBytes foreignOutline;
    foreignOutline.NewClass("CPatchLayer", 16).F64(1).F64(1).U8(1);
    PutDefaultStackSeams(foreignOutline);
    LittleEndianBytes goresOfTheOutlineClass;
    goresOfTheOutlineClass.NewClass("CPatchLayer", 16).F64(1).F64(1).U8(1);
    goresOfTheOutlineClass.NewClass("CPatchOutlineNew", 3).I32(0).I32(1).I32(0).I32(0).I32(0).I32(0);
    // Classes are numbered in the order they were written: 1 is the ply's, 2 the outline's. The
    // gores must refer to 1.
    goresOfTheOutlineClass.ClassRef(2).U8(0).U8(0).I32(1).I32(1).I32(0).I32(0).U8(0).U8(0);
    // Has no class record, which puts the reader on the path of the older outline, whose count
    // here is -2.
    LittleEndianBytes negativeOutline;
    negativeOutline.F64(1).F64(1).U8(1).NewClass("CPatchOutline", 3).I32(-2);
    LittleEndianBytes hugeGores;
    hugeGores.NewClass("CPatchLayer", 16).F64(1).F64(1).U8(1);
    hugeGores.NewClass("CPatchOutlineNew", 3).I32(0).I32(1).I32(0).I32(0).I32(0).I32(0);
    // 1 << 29 is 536,870,912 gores, at 24 bytes each nearly 13 GB. The count must be refused with
    // an archive exception; a failed allocation would throw another type and fail the test.
    hugeGores.ClassRef(1).U8(0).U8(0).I32(1).I32(1).I32(1 << 29);
    for (const Case& c : {Case{"outline of another class", foreignOutline},
                          Case{"gores under another class", goresOfTheOutlineClass},
                          Case{"negative outline count", negativeOutline},
                          Case{"gore count past the record", hugeGores}}) {
        SCOPED_TRACE(c.what);
        CPatchLayer layer(nullptr, nullptr, 10.0, 10.0, CPatchLayer::Stack, true, false);
        CMemFile mem(c.record.b.data(), static_cast<UINT>(c.record.b.size()));
        CArchive ar(&mem, CArchive::load);
        EXPECT_THROW(layer.Serialize(ar, std::string(c.what) != "negative outline count"), CArchiveException);
        // Each record begins with a width of 1, which is read before the failure; the ply must
        // still have its 10.
        EXPECT_EQ(layer.GetWidth(), 10.0);
    }
}

TEST_F(CPatchLayerArchiveTest, OlderOutlinePointsAreTakenAsTheyWereStored)
{
    Point3d pts[] = {Point3d(0, 0, 0), Point3d(123.5, -4, 9), Point3d(50, 60, 0), Point3d(900, 0, 0)};
    CPatchOutline legacy(pts, 4, Point3d(), Point3d(), CPatchOutline::Straight);
    CPatchOutlineNew outline;
    // Of the four points the first and last are anchors and fall away, and the middle two lose
    // their z: (123.5, -4, 9) becomes (123.5, -4).
    outline.CopyFromLegacyOutline(&legacy);
    EXPECT_EQ(outline.GetControlPoints(), (std::vector<Point2d>{Point2d(123.5, -4), Point2d(50, 60)}));
    EXPECT_FALSE(outline.GetIsSpline());
    // Two points are only anchors; a style other than the two leaves the choice.
    CPatchOutline ends(pts, 2, Point3d(), Point3d(), static_cast<CPatchOutline::Outline_Style_t>(7));
    outline.CopyFromLegacyOutline(&ends);
    EXPECT_TRUE(outline.GetControlPoints().empty());
    EXPECT_FALSE(outline.GetIsSpline());
    // A null outline is accepted; the check is just that the call returns.
    outline.CopyFromLegacyOutline(nullptr);

    // A ply takes them without being marked changed.
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    int index = 0;
    CPatchLayer layer(sail.get(), sail->GetPatch(PatchLocation::Tack, 0, index), 20.0, 20.0, CPatchLayer::Stack,
                      true, false);
    // Clears the dirty flag first. A new ply could already be dirty, and the check after
    // CopyOutline would then show nothing.
    layer.UpdateOutline(false);
    ASSERT_FALSE(layer.IsOutlineDirty());
    layer.CopyOutline(&legacy);
    EXPECT_FALSE(layer.IsOutlineDirty());
    EXPECT_EQ(layer.GetOutline()->GetControlPoints().size(), 2u);
}

} // namespace
