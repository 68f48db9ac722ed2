// The extra mast: defaults, copies, lists, its golden record and hand-built records of
// old schemas, and its geometry in each bend state.
#include "rig/CMastData.h"

#include "geometry/curves/CEditableCurve.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using rigfixture::LoadWhole;
using testsupport::Load;
using testsupport::Store;
using Bytes = std::vector<BYTE>;


// A mast record of an old schema from its first field through the spreaders (fields
// 1 to 19), with the boom section's single int below schema 8.
void Head(rigfixture::Bytes& b, int schema, int shroudBaseOffset = 0)
{
    // The schema goes into the class header and also steers each branch below. The fields have no
    // tags, so one written for the wrong schema would shift everything read after it.
    b.Class("CMastData", static_cast<WORD>(schema));
    // In order: mast base, mast offset, height, rake, boom length and boom height. The values
    // differ from a new mast's defaults (600000 against 500000 for the offset), so a loaded field
    // can be told from an untouched one.
    b.Ints({0, 600000, 1400000, 0, 450000, 30000});
    // From schema 8 the boom section is stored as two ints. Before that only the second is stored,
    // and the loader has to supply the first.
    if (schema >= 8)
        b.Ints({11000, 9000});
    else
        b.Int(9000);
    b.Ints({90000, 8000}).Bool(true).Int(1300000);
    if (schema >= 15)
        b.Int(0);
    b.Ints({40000, 0, shroudBaseOffset}).Ints({0, 0, 0});
    if (schema >= 3)
        b.Int(0);                                         // diamonds
    else
        b.Ints({1000000, 800000, 0, 30000, 0, 0});        // an old diamond of height 0
    if (schema >= 19)
        b.Int(0);
    if (schema >= 7)
        b.Int(0);                                         // forestays
    // This is the first of three bend curves. The other two come after the spreaders and are
    // written by Middle or by the test itself.
    b.Curve(1370000.0);
    b.Int(0);                                             // spreaders
}

// Fields 20 to 28 of a schema 11 to 17 record.
void Middle(rigfixture::Bytes& b, int schema)
{
    b.Curve(1370000.0).Curve(1370000.0);
    // A count of 2, then for each section its relative height, fore-and-aft size and transverse
    // size. The mastSection struct takes the same values with the height last.
    b.Int(2).Double(0.0).Int(30000).Int(15000).Double(1.0).Int(30000).Int(15000);
    b.Class("CRigGaff", 2).Int(0).Double(0.0).Ints({0, 0, 0, 10000, 10000}).Double(0.0).Curve(400000.0).Int(0);
    b.Double(0.0).Double(0.0).Double(0.0).Double(0.0).Double(0.0).Double(0.0);
    b.Ints({0, 0, 0});
    // From schema 17 the runner is an object with its own class header. Before that it is six
    // loose ints and the check stay flag. The values 900000, 1, 2 and 3 are the attach height and
    // the chain plate's distance, height and offset, all different so that a swap would show.
    if (schema >= 17)
        b.Class("CRigCheckStay", 1).Ints({0, 0, 0, 0});
    else
        b.Ints({900000, 1, 2, 3, 4, 5}).Bool(true);
    b.Double(0.0).Double(0.0);
    b.Ints({0, 0, 0}).Double(0.0).Ints({0, 0});
}

} // namespace

TEST(CMastDataTest, NewMastWritesTheGoldenRecord)
{
    CMastData mast;
    const Bytes golden = testsupport::Golden("rig/CMastData_default.bin");
    // A missing golden file fails here by itself instead of showing up as a byte mismatch below.
    ASSERT_FALSE(golden.empty());
    const Bytes bytes = Store(mast);
    EXPECT_EQ(bytes, golden);
    // An archive's first object starts with a new-class marker, the schema and the name length,
    // two bytes each, followed by the name without a terminator. For CMastData the fields
    // therefore start at byte 6 + 9 = 15.
    const size_t at = 6 + std::strlen("CMastData");
    const int expected[] = {0, 500000, 1520000, 0, 540000, 40000, 10000, 10000, 100000, 10000};
    for (int i = 0; i < 10; ++i) {
        int v = 0;
        std::memcpy(&v, bytes.data() + at + 4 * i, 4);
        EXPECT_EQ(v, expected[i]) << i;
    }
    // Ten 4-byte ints fill bytes 15 to 54, so the flag that follows them starts at byte 55.
    EXPECT_EQ(bytes[at + 40], 1);
}

TEST(CMastDataTest, BelowSchemaEightTheBoomWidthComesFromTheSectionListHeldThen)
{
    rigfixture::Bytes b;
    Head(b, 7);
    b.Curve(1370000.0).Curve(1370000.0);
    b.Int(2).Double(0.0).Int(30000).Int(15000).Double(1.0).Int(30000).Int(15000);
    b.Class("CRigGaff", 2).Int(0).Double(0.0).Ints({0, 0, 0, 10000, 10000}).Double(0.0).Curve(400000.0).Int(0);
    b.Double(0.0).Double(0.0).Double(0.0).Double(0.0).Double(0.0).Double(0.0);
    b.Ints({0, 0, 0}).Ints({0, 0, 0, 0, 0, 0}).Bool(false);
    b.Double(0.0).Double(0.0).Ints({0, 0, 0}).Double(0.0).Ints({0, 0});
    CMastData mast;
    LoadWhole(mast, b);
    // The default list's transverse section at the top, not the stored 15000.
    EXPECT_EQ(mast.GetBoomSection(), Point2i(10000, 9000));
    // After the load the stored list is in place, with 15000 at the foot. The boom section comes
    // earlier in the record than this list, which is why its missing width was taken from the
    // default list still held at that moment.
    EXPECT_EQ(mast.GetMastSectionTran(0), 15000);
    EXPECT_EQ(mast.GetMastOffset(), 600000);
}

TEST(CMastDataTest, SchemaTwoWithAZeroDiamondHeightLeavesNoDiamond)
{
    rigfixture::Bytes b;
    Head(b, 2);
    b.Curve(1370000.0).Curve(1370000.0);
    b.Int(1).Double(0.0).Int(30000).Int(15000);
    b.Class("CRigGaff", 2).Int(0).Double(0.0).Ints({0, 0, 0, 10000, 10000}).Double(0.0).Curve(400000.0).Int(0);
    CMastData mast;
    // The mast starts with a diamond so that the load has something to remove. An empty list
    // afterwards shows both that old entries go and that the record's diamond of height 0 is not
    // turned into a new one.
    mast.GetDiamonds().push_back(new CRigDiamond());
    LoadWhole(mast, b);
    EXPECT_TRUE(mast.GetDiamonds().empty());
    EXPECT_EQ(mast.GetMastSections().size(), 1u);
}

TEST(CMastDataTest, SchemaElevenReadsTheOldRunnerAndAnIntegerRotationAngle)
{
    // The flicker of schemas 9 on is a spinnaker hoist class record; fisherman stay
    // from schema 10, rotation offset and the int32 angle at 11.
    rigfixture::Bytes fixed;
    Head(fixed, 11);
    Middle(fixed, 11);
    fixed.Class("CSpinHoist", 4).Int(70000).Double(0.0).Int(0).Double(0.0).Int(0).Int(0);
    fixed.Bool(true).Int(5).Int(6).Bool(false);
    // At schema 11 the angle is an int, so 3 is read back as 3.0. The schema 14 record below
    // stores a double in the same place.
    fixed.Int(250).Int(3);
    CMastData mast;
    LoadWhole(mast, fixed);
    EXPECT_EQ(mast.GetRotationOffset(), 250);
    EXPECT_EQ(mast.GetRotationAngle(), 3.0);
    EXPECT_EQ(mast.GetFlicker().GetBattenLen(), 70000);
    // These come from the loose ints that Middle writes below schema 17, and the check stay flag
    // from the bool after them.
    EXPECT_EQ(mast.GetRunnerAttachHeight(), 900000);
    EXPECT_EQ(mast.GetRunnerChainDist(), 1);
    EXPECT_EQ(mast.GetRunnerChainHeight(), 2);
    EXPECT_EQ(mast.GetRunnerChainOffset(), 3);
    EXPECT_TRUE(mast.GetIncludeCheckStay());
    EXPECT_TRUE(mast.GetHasFishermanStay());
}

TEST(CMastDataTest, SchemaFourteenReadsInnerCapOffsetsAsOneInteger)
{
    rigfixture::Bytes b;
    Head(b, 14);
    Middle(b, 14);
    b.Class("CSpinHoist", 4).Int(0).Double(0.0).Int(0).Double(0.0).Int(0).Int(0);
    b.Bool(false).Int(0).Int(0).Bool(false).Int(0).Double(1.5);
    b.Int(0);                                  // extra check stays
    // Three groups of one int and one flag. The int becomes the x of the offset and y is set to 0,
    // so the second group gives (400, 0) at index 1. Later schemas store both ints, as the next
    // test writes them.
    b.Int(300).Bool(true).Int(400).Bool(false).Int(500).Bool(true);
    CMastData mast;
    LoadWhole(mast, b);
    EXPECT_EQ(mast.GetRotationAngle(), 1.5);
    EXPECT_EQ(mast.GetInnerCapDiagonalOffset(1), Point2i(400, 0));
    EXPECT_TRUE(mast.IncludeInnerCapDiagonal(2));
}

TEST(CMastDataTest, BeforeSchemaEighteenTheCentreReferenceShiftsTheShroudBase)
{
    // Schema 17 is the last one that is shifted and 18 the first that is taken as stored. With the
    // same 1000 in the record, the results are 1000 + 30000 / 2 = 16000 and 1000.
    for (int schema : {17, 18}) {
        rigfixture::Bytes b;
        Head(b, schema, 1000);
        Middle(b, schema);
        b.Class("CSpinHoist", 4).Int(0).Double(0.0).Int(0).Double(0.0).Int(0).Int(0);
        b.Bool(false).Int(0).Int(0).Bool(false).Int(0).Double(0.0).Int(0);
        for (int i = 0; i < 3; ++i)
            b.Ints({0, 0}).Bool(false);
        // This switch is static and so shared by every rig in the process. It must be on during
        // the load, where the shift is applied, and is turned off straight after so that later
        // tests are not affected.
        CRigData::SetUseMastCentreReference(true);
        CMastData mast;
        LoadWhole(mast, b);
        CRigData::SetUseMastCentreReference(false);
        // Half the stored section at the foot, 30000.
        EXPECT_EQ(mast.GetShroudBaseOffset(), schema == 17 ? 1000 + 15000 : 1000) << schema;
    }
}

TEST(CMastDataTest, ARecordReadsBackWholeAndTheMaximumBendCurveIsReplaced)
{
    CMastData mast;
    mast.SetMastOffset(650000);
    mast.AddForestay();
    mast.AddForestay()->SetForestayPin(9);
    mast.GetDiamonds().push_back(new CRigDiamond());
    mast.GetExtraCheckStays().resize(1);
    mast.SetRotationAngle(2.25);
    mast.GetNotes().SetNoteData("mizzen", 1);
    const Bytes bytes = Store(mast);
    CMastData loaded;
    // Both addresses are taken before the load to tell a curve filled in place from one replaced
    // by a new object. The lateral curve keeps its address and the maximum bend curve does not, so
    // a pointer to the latter must be fetched again after a load.
    CEditableCurve* lateral = loaded.GetMastBendDataYZ();
    CEditableCurve* before = loaded.GetMastBendDataXZ();
    Load(loaded, bytes);
    EXPECT_EQ(loaded.GetMastBendDataYZ(), lateral);
    EXPECT_NE(loaded.GetMastBendDataXZ(), before);
    EXPECT_EQ(loaded.GetNumForestays(), 2);
    EXPECT_EQ(loaded.GetForestay(1)->GetForestayPin(), 9);
    EXPECT_EQ(loaded.GetExtraCheckStays().size(), 1u);
    // Storing the loaded mast again and comparing the bytes covers every stored field, including
    // those not checked one by one above.
    EXPECT_EQ(Store(loaded), bytes);
}

TEST(CMastDataTest, CopiesTakeWhatTheirFormSays)
{
    CMastData source;
    source.SetBoomAngle(12.0);
    source.SetMaxP(77);
    source.SetMastRake(3000);
    source.AddForestay();
    CMastData copy(source);
    // The copy constructor leaves the boom angle and the maximum P at 0 instead of taking 12.0 and
    // 77, while rake and stays are copied.
    EXPECT_EQ(copy.GetBoomAngle(), 0.0);
    EXPECT_EQ(copy.GetMaxP(), 0);
    EXPECT_EQ(copy.GetMastRake(), 3000);
    EXPECT_EQ(copy.GetNumForestays(), 1);
    EXPECT_TRUE(copy.IsTubeDirty(MAST_MAX_BEND));

    CMastData simple;
    // Asking for the tube first builds it and clears its dirty flag. CopySimple then changes the
    // rake but does not set the flag again, whereas a mast from the copy constructor starts dirty.
    simple.GetMastTubeMax();
    simple.CopySimple(source);
    EXPECT_EQ(simple.GetMastRake(), 3000);
    EXPECT_FALSE(simple.IsTubeDirty(MAST_MAX_BEND));
    // Copying a mast onto itself must leave its values intact.
    simple.CopySimple(simple);
    EXPECT_EQ(simple.GetMastRake(), 3000);

    CRigData rig;
    rig.SetMastHeight(1650000);
    rig.AddForestay();
    rig.SetMastCollarHeight(12.75);
    CMastData fromMain;
    fromMain.CopyMainMastData(rig);
    EXPECT_EQ(fromMain.GetMastHeight(), 1650000);
    EXPECT_EQ(fromMain.GetMastOffset(), 500000);
    EXPECT_EQ(fromMain.GetNumForestays(), 1);
    // The collar height loses its fraction on this path: 12.75 arrives as 12.0.
    EXPECT_EQ(fromMain.GetMastCollarHeight(), 12.0);
    EXPECT_EQ(fromMain.GetCraneLength(), 10000);
}

TEST(CMastDataTest, NewStaysAreNumberedAndDeletingLeavesTheStay)
{
    CMastData mast;
    mast.AddForestay();
    mast.AddForestay();
    CForeTriangle* third = mast.AddForestay();
    EXPECT_EQ(third->GetName(), "Stay 3");
    // An index past the end is ignored, and all three stays remain.
    mast.DeleteForestay(7);
    EXPECT_EQ(mast.GetNumForestays(), 3);
    mast.DeleteForestay(2);
    EXPECT_EQ(mast.GetNumForestays(), 2);
    // DeleteForestay only takes the stay out of the list. The object stays valid and now belongs
    // to the caller, who must delete it.
    EXPECT_EQ(third->GetName(), "Stay 3");
    delete third;
    // Lookups past the end do not fail: a stay comes back as null and a section size as -1.
    EXPECT_EQ(mast.GetForestay(5), nullptr);
    EXPECT_EQ(mast.GetMastSectionLong(2), -1);
}

TEST(CMastDataTest, SetMastHeightRescalesTheBendCurvesAboveTheBoom)
{
    CMastData mast;
    mast.SetMastHeight(1000000);
    // The curves run from the boom to the mast top, so the last of their five points lies at
    // 1000000 - 40000 = 960000.
    for (CEditableCurve* c : {mast.GetMastBendDataXZ(), mast.GetMastBendDataYZ(), mast.GetMastBendDataPreXZ()})
        EXPECT_EQ(c->GetPoint(4).x, 960000.0);
}

TEST(CMastDataTest, DefaultMastGeometryInEveryBendState)
{
    CMastData mast;
    EXPECT_EQ(mast.GetMastAngle(), 0.0);
    for (ActiveMast s : {MAST_MAX_BEND, MAST_PRE_BEND, MAST_MID_BEND}) {
        for (int z : {0, 40000, 700000, 1520000}) {
            const Point3i tube = mast.GetMastPositionAt(z, false, s);
            EXPECT_EQ(tube, Point3i(500000, 0, z)) << s << " " << z;
            // The tube position is the aft face of the mast. The centre line lies half the 20000
            // section forward of it, at 490000, and the forward face a whole section, at 480000.
            EXPECT_EQ(mast.GetMastPositionAtCentreline(z, false, s), Point3i(490000, 0, z)) << s;
            EXPECT_EQ(mast.GetMastPositionAtFwdFace(z, false, s), Point3i(480000, 0, z)) << s;
        }
        // With the flag set, the height is measured from the boom, so 0 comes out at the boom
        // height of 40000.
        EXPECT_EQ(mast.GetMastPositionAt(0, true, s), Point3i(500000, 0, 40000)) << s;
    }
    // A state outside the three known ones gives the foot of the mast whatever height is asked
    // for: 100 comes back as z = 0.
    EXPECT_EQ(mast.GetMastPositionAt(100, false, static_cast<ActiveMast>(3)), Point3i(500000, 0, 0));
    EXPECT_EQ(mast.GetMastTop(), Point3i(500000, 0, 1520000));
    EXPECT_EQ(mast.GetMainHoistPosition(1000000, 0, MAST_PRE_BEND).x, 500000);
    // Hoist heights are also measured from the boom and are not held to the mast top of 1520000.
    EXPECT_EQ(mast.GetMainHoistPosition(5000000, 0, MAST_MAX_BEND), Point3i(500000, 0, 5000000 + 40000));
    for (int z : {0, 600000, 1520000})
        EXPECT_EQ(mast.GetMastSectionLongAt(z), 20000);
    Point3i min;
    Point3i max;
    mast.GetBoundingBox(min, max);
    EXPECT_EQ(min, Point3i(450000, -50000, -50000));
    EXPECT_EQ(max, Point3i(500000 + 100000 + 540000, 50000, 1520000));
    EXPECT_EQ(mast.GetBoomEnd(), Point3i(500000 + 540000, 0, 40000 - 10000));
    mast.SetSheetBoomOffset(100000.0);
    EXPECT_EQ(mast.GetSheetBoomPos(true), Point3i(600000, 0, 30000));
}

TEST(CMastDataTest, RakeAndRotation)
{
    CMastData mast;
    mast.SetMastAngle(0.1);
    // The angle is stored as a whole-number rake, cut off and not rounded: sin(0.1) x 1520000 =
    // 151746.79 gives 151746.
    EXPECT_EQ(mast.GetMastRake(), static_cast<int>(std::sin(0.1) * 1520000));
    EXPECT_TRUE(mast.IsTubeDirty(MAST_PRE_BEND));
    const Point3i top = mast.GetMastPositionAt(1520000, false, MAST_MAX_BEND);
    EXPECT_NEAR(top.x - 500000, mast.GetMastRake(), 200);
    mast.SetMastAngle(0.0);
    EXPECT_EQ(mast.GetMastRake(), 0);
    EXPECT_EQ(mast.GetMastAngle(), 0.0);

    mast.SetRotationAngle(25.0);
    const Point3i p(480000, 30000, 800000);
    Point3i q = p;
    mast.GetRotationRealLocation(q);
    // Without this check the round trip below would also pass if neither call moved the point. The
    // points hold ints, so each rotation can lose a fraction, hence the tolerance of 2.
    EXPECT_NE(q, p);
    mast.GetRotationBackwardsLocation(q);
    EXPECT_NEAR(q.x, p.x, 2);
    EXPECT_NEAR(q.y, p.y, 2);
    EXPECT_NEAR(q.z, p.z, 2);
}

TEST(CMastDataTest, SectionsAtAHeightFollowTheRakedHeightAndTheLibrary)
{
    CMastData mast;
    mast.GetMastSections() = {mastSection{20000, 10000, 0.0}};
    // A single section has no neighbour to interpolate with, so heights below the top give -1. At
    // the top itself that last section applies directly.
    EXPECT_EQ(mast.GetMastSectionLongAt(700000), -1);
    EXPECT_EQ(mast.GetMastSectionLongAt(1520000), 20000);
    mast.GetMastSections().clear();
    EXPECT_EQ(mast.GetMastSectionLongAt(0), -1);
    mast.MakeDefaultSectionList();
    mast.SetRigUseSectionLib(true);
    mast.SetMastSectionLibName("No such section");
    // With the library in use the mast's own list is ignored. A name the library lacks gives -1
    // although the default list has just been restored.
    EXPECT_EQ(mast.GetMastSectionLongAt(0), -1);
    // No entry: no centre-line shift beyond the -1 section.
    EXPECT_EQ(mast.GetMastPositionAtCentreline(0, false, MAST_MAX_BEND).x, 500000);
}

TEST(CMastDataTest, ARakedMastsSectionsSpanTheUprightHeightOnly)
{
    CMastData mast;
    mast.GetMastSections() = {mastSection{20000, 10000, 0.0}, mastSection{30000, 12000, 1.0}};
    mast.SetMastAngle(0.3);
    // H = cos(angle) x height; from H up the top section holds.
    const double angle = mast.GetMastAngle();
    // The angle is read back from the mast because the rake behind it is a whole number and may
    // not return exactly 0.3. H comes to about 1452000, well below the mast height of 1520000.
    const int H = static_cast<int>(std::cos(angle) * 1520000);
    EXPECT_EQ(mast.GetMastSectionLongAt(H), 30000);
    // One unit below H the interpolated part is just under 10000 and is cut to 9999, giving 29999.
    // This shows that the full 30000 is reached at H and not earlier.
    EXPECT_EQ(mast.GetMastSectionLongAt(H - 1), 20000 + static_cast<int>((H - 1.0) / H * 10000));
    EXPECT_EQ(mast.GetMastSectionTranAt(H / 2), 10000 + static_cast<int>(static_cast<double>(H / 2) / H * 2000));
}

TEST(CMastDataTest, MergedAndMediumPointListsAreTheCallers)
{
    CMastData mast;
    // The lateral curve ends at 1480000, the default mast height less the boom height, so that it
    // spans the same heights as the fore-and-aft curve.
    Point2d lateral[3] = {Point2d(0, 0), Point2d(740000, 5000), Point2d(1480000, 0)};
    mast.GetMastBendDataYZ()->SetPoints(lateral, 3, false);
    int count = 0;
    // The returned array belongs to the caller and needs delete[], which the array form of
    // unique_ptr does.
    std::unique_ptr<Point3i[]> max(mast.GetMastMaxPoints(count));
    // Four segments of the fore-and-aft curve (21 samples each) outnumber the
    // lateral curve's two: the heights are the fore-and-aft curve's.
    ASSERT_EQ(count, 84);
    EXPECT_EQ(max[count - 1].z, 1480000);
    // The sideways offset can only come from the lateral curve, so a positive y half way up shows
    // that the two curves were merged.
    EXPECT_GT(max[count / 2].y, 0);
    std::unique_ptr<Point3i[]> medium(mast.GetMastMediumPoints(count));
    ASSERT_GT(count, 0);
    EXPECT_EQ(medium[0], Point3i(0, 0, 0));
    EXPECT_GT(medium[count / 2].y, 0);
}

TEST(CMastDataTest, BothCopyFormsTakeTheSharedValues)
{
    CMastData source;
    int v = 1000;
    // Each setter gets its own value, from 2000 for the mast base up to 14000 for the rotation
    // offset, so two fields swapped in a copy would not compare equal.
    for (auto set : {&CMastData::SetMastBase, &CMastData::SetMastOffset, &CMastData::SetMastHeight,
                     &CMastData::SetMastRake, &CMastData::SetBoomLength, &CMastData::SetBoomHeight,
                     &CMastData::SetBackstayPosition, &CMastData::SetCraneLength, &CMastData::SetShroudHeight,
                     &CMastData::SetShroudTopOffset, &CMastData::SetPinOffset, &CMastData::SetSplitDistance,
                     &CMastData::SetRotationOffset})
        (source.*set)(v += 1000);
    source.SetHasBackstay(true);
    source.SetMastCollarHeight(9.5);
    source.SetSheetBoomOffset(3.5);
    source.SetVengOffset(Point2d(1.5, 2.5));
    source.SetDhowRake(0.3);
    source.SetRotationAngle(12.0);
    source.SetShroudBaseHalfWidth(77000);
    auto same = [&](CMastData& m) {
        return m.GetMastBase() == source.GetMastBase() && m.GetMastOffset() == source.GetMastOffset() &&
               m.GetMastHeight() == source.GetMastHeight() && m.GetMastRake() == source.GetMastRake() &&
               m.GetBoomLength() == source.GetBoomLength() && m.GetBoomHeight() == source.GetBoomHeight() &&
               m.GetBackstayPosition() == source.GetBackstayPosition() && m.GetHasBackstay() &&
               m.GetShroudHeight() == source.GetShroudHeight() &&
               m.GetShroudTopOffset() == source.GetShroudTopOffset() && m.GetPinOffset() == source.GetPinOffset() &&
               m.GetSplitDistance() == source.GetSplitDistance() &&
               m.GetRotationOffset() == source.GetRotationOffset() && m.GetRotationAngle() == 12.0 &&
               m.GetSheetBoomOffset() == 3.5 && m.GetVengOffset().y == 2.5 && m.GetDhowRake() == 0.3;
    };
    CMastData copy(source);
    EXPECT_TRUE(same(copy));
    EXPECT_EQ(copy.GetShroudBaseHalfWidth(), 77000);
    CMastData simple;
    simple.CopySimple(source);
    EXPECT_TRUE(same(simple));
    // The shroud base is the copy constructor's alone.
    EXPECT_NE(simple.GetShroudBaseHalfWidth(), 77000);
}

// The sheet's boom and hull points and the vang are stored side by side: each value,
// and each coordinate of the hull offset, comes back into its own place.
TEST(CMastDataTest, SheetAndVangOffsetsReadBackEachIntoItsOwnField)
{
    CMastData mast;
    mast.SetSheetBoomOffset(420000.5);
    mast.SetSheetHullOffset(Point3d(1500.0, -2500.0, 3500.0));
    mast.SetVengOffset(Point2d(90000.0, 12000.0));
    CMastData loaded;
    Load(loaded, Store(mast));
    EXPECT_EQ(loaded.GetSheetBoomOffset(), 420000.5);
    EXPECT_EQ(loaded.GetSheetHullOffset(), Point3d(1500.0, -2500.0, 3500.0));
    EXPECT_EQ(loaded.GetVengOffset(), Point2d(90000.0, 12000.0));
}

TEST(CMastDataTest, BendPointsBeyondTheRigRangeAreRefused)
{
    // An offset at the edge of what a real file holds (10 m on a 60 m mast) reads back;
    // one past the range, from which no integer chain can be built, is refused.
    struct Case {
        // The curve is an index into the array built in the loop: 0 is the maximum bend, 1 the
        // lateral bend and 2 the pre-bend.
        int curve;
        double offset;
        bool reads;
    };
    // The values 3e9 and -3e9 do not fit a 32-bit int. 2e8 does fit and is still refused, so the
    // limit is a range for rigs and not the int limit. Between them the cases cover all three
    // curves and both signs.
    const Case cases[] = {{0, 1000000.0, true}, {0, 3e9, false}, {1, -3e9, false}, {2, 2e8, false}};
    for (const Case& c : cases) {
        CMastData mast;
        mast.SetMastHeight(6000000);
        CEditableCurve* curves[3] = {mast.GetMastBendDataXZ(), mast.GetMastBendDataYZ(), mast.GetMastBendDataPreXZ()};
        curves[c.curve]->UpdatePointY(2, c.offset, false, false);
        // Storing accepts any offset; the range is enforced only when the record is read.
        const Bytes stored = Store(mast);
        CMastData loaded;
        if (c.reads) {
            Load(loaded, stored);
            EXPECT_EQ(loaded.GetMastBendDataXZ()->GetPoint(2).y, c.offset);
            EXPECT_EQ(Store(loaded), stored);
            continue;
        }
        try {
            Load(loaded, stored);
            // ADD_FAILURE records the error and lets the loop go on to the remaining cases, where
            // FAIL would leave the test.
            ADD_FAILURE() << c.curve << " " << c.offset;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex) << c.curve << " " << c.offset;
        }
    }
}
