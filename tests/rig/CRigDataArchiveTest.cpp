// The rig's archive: the bytes of a new rig, a multi-mast rig stored and read back,
// hand-built records of old schemas, and damaged archives.
#include "rig/CRigData.h"

#include "geometry/curves/CEditableCurve.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"
#include "rig/CSpinHoist.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

using rigfixture::LoadWhole;
using testsupport::Load;
using testsupport::Store;
using Bytes = std::vector<BYTE>;

int IntAt(const Bytes& b, size_t offset)
{
    int v = 0;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}


// The straight curves of an old record, as the old program wrote them.
void Curves(rigfixture::Bytes& b, int count) 
{
    for (int i = 0; i < count; ++i)
        b.Curve(1680000.0);
}

} // namespace

TEST(CRigDataArchiveTest, NewRigWritesTheGoldenRecord)
{
    CRigData rig;
    const Bytes golden = testsupport::Golden("rig/CRigData_default.bin");
    ASSERT_FALSE(golden.empty());
    const Bytes bytes = Store(rig);
    EXPECT_EQ(bytes, golden);
    // After the class record (tag, schema 51, name): mast height, rake, boom length,
    // boom height, boom section, cross-section shape, backstay position, crane length.
    ASSERT_GT(bytes.size(), 50u);
    EXPECT_EQ(bytes[2], 51);
    const size_t at = 6 + std::strlen("CRigData");
    const int expected[] = {1720000, 0, 540000, 40000, 10000, 10000, 0, 100000, 10000};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(IntAt(bytes, at + 4 * i), expected[i]) << i;
    EXPECT_EQ(bytes[at + 36], 1); // has backstay
}

TEST(CRigDataArchiveTest, AMultiMastRigReadsBackWholeAndKeepsTheReadersTransientState)
{
    CRigData rig;
    rig.SetMastHeight(1650000);
    rig.SetMastDim(25000, 12000);
    rig.GetMastSections().push_back(mastSection{18000, 9000, 0.9});
    rig.SetRunnerAttachHeight(1200000);
    rig.GetSpreaders().push_back(new CRigSpreader(&rig));
    rig.GetSpreaders().back()->SetHeight(600000);
    auto* jumper = new CRigDiamond();
    jumper->SetIsJumper(true);
    rig.GetJumpers().push_back(jumper);
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMastOffset(800000);
    mizzen->AddForestay()->SetForestayPin(1234);
    rig.AddForestay()->SetName("Inner");
    rig.AddSpinHoist()->SetSpinHoist(1500000);
    rig.GetExtraCheckStays().resize(2);
    rig.GetExtraCheckStays()[1].SetAttachHeight(900000);
    rig.GetFlicker().SetBattenLen(90000);
    rig.SetRotationAngle(4.5);
    rig.GetNotes().SetNoteData("rig note", 3);
    const Bytes bytes = Store(rig);

    CRigData loaded;
    loaded.SetBoomAngle(0, 7.0);
    loaded.SetActiveMast(MAST_PRE_BEND);
    loaded.SetIsMastCurveFromBoom(false);
    Load(loaded, bytes);
    EXPECT_FALSE(loaded.GetIsMastCurveFromBoom());
    EXPECT_EQ(loaded.GetBoomAngle(), 7.0);
    EXPECT_EQ(loaded.GetActiveMast(), MAST_PRE_BEND);
    EXPECT_EQ(loaded.GetMastHeight(), 1650000);
    EXPECT_EQ(loaded.GetMastSections().size(), 3u);
    EXPECT_EQ(loaded.GetRunnerAttachHeight(), 1200000);
    ASSERT_EQ(loaded.GetSpreaders().size(), 1u);
    EXPECT_EQ(loaded.GetSpreader(0)->GetHeight(), 600000);
    ASSERT_EQ(loaded.GetJumpers().size(), 1u);
    EXPECT_TRUE(loaded.GetJumper(0)->GetIsJumper());
    ASSERT_EQ(loaded.GetNumMasts(), 1);
    EXPECT_EQ(loaded.GetMastOffset(1), 800000);
    EXPECT_EQ(loaded.GetForestayPin(2), 1234);
    EXPECT_EQ(loaded.GetForestay(0)->GetName(), "Inner");
    EXPECT_EQ(loaded.GetSpinHoist(0)->GetRig(), &loaded);
    EXPECT_EQ(loaded.GetExtraCheckStays()[1].GetAttachHeight(), 900000);
    EXPECT_EQ(loaded.GetFlicker().GetBattenLen(), 90000);
    EXPECT_EQ(loaded.GetRotationAngle(), 4.5);
    EXPECT_EQ(loaded.GetNotes().GetNoteData(3), "rig note");
    EXPECT_TRUE(loaded.IsTubeDirty(MAST_MAX_BEND));
    // Loading a fresh rig and storing it again gives the same bytes.
    CRigData again;
    Load(again, bytes);
    EXPECT_EQ(Store(again), bytes);
}

TEST(CRigDataArchiveTest, SchemaFiveHoldsMetresAndTheOldCurvePoints)
{
    rigfixture::Bytes b;
    b.Class("CRigData", 5);
    b.Double(17.2).Double(0.1).Double(5.4).Double(0.4);   // mast height, rake, boom length and height
    b.Double(0.25).Double(0.12).Double(0.15);              // section long, tran, boom depth
    b.Double(17.0).Double(3.0);                            // forestay length and base
    b.Double(16.8).Double(4.0).Double(3.9).Double(16.9).Bool(true); // forestay height, pole, hoist, bowsprit
    b.Curve(1.0);                                          // maximum bend
    CRigData rig;
    LoadWhole(rig, b);
    EXPECT_EQ(rig.GetMastHeight(), 1720000);
    EXPECT_EQ(rig.GetMastRake(), 10000);
    EXPECT_EQ(rig.GetBoomLength(), 540000);
    EXPECT_EQ(rig.GetMastDimLong(), 25000);
    EXPECT_EQ(rig.GetBoomSection(), Point2i(12000, 15000));
    EXPECT_EQ(rig.GetForestayHeight(), 1680000);
    EXPECT_EQ(rig.GetSpinPoleHeight(), 390000);
    EXPECT_TRUE(rig.GetSpinBowsprit());
    EXPECT_EQ(rig.GetMastBendDataXZ()->GetName(), "XZ");
    // SetMastHeight rescaled the read curve to the bend length above the boom.
    EXPECT_EQ(rig.GetMastBendDataXZ()->GetPoint(1).x, 1680000.0);
}

TEST(CRigDataArchiveTest, SchemaThreeStoresNoRakeAndOldCurvePointsScaleByTheMastHeight)
{
    rigfixture::Bytes b;
    b.Class("CRigData", 3);
    b.Double(10.0).Double(4.0).Double(1.0).Double(99.0); // mast height, boom length, boom height, ignored
    b.Double(0.2).Double(0.1).Double(0.1);
    b.Double(9.0).Double(2.0).Double(8.8).Double(3.0).Double(9.5).Bool(false);
    b.Int(2).Double(0.0).Double(0.0).Double(1.0).Double(500.0);
    CRigData rig;
    LoadWhole(rig, b);
    EXPECT_EQ(rig.GetMastHeight(), 1000000);
    EXPECT_EQ(rig.GetMastRake(), 0);
    EXPECT_EQ(rig.GetBoomLength(), 400000);
    EXPECT_EQ(rig.GetSpinPoleHeight(), 220000); // 1.1 x the forestay base
    // The last point's bend is cleared.
    EXPECT_EQ(rig.GetMastBendDataXZ()->GetPoint(1).y, 0.0);
}

TEST(CRigDataArchiveTest, SchemaElevenReadsTheOldSectionAndDiamondForms)
{
    rigfixture::Bytes b;
    b.Class("CRigData", 11);
    b.Ints({1500000, 0, 500000, 30000});      // mast height, rake, boom length, boom height
    b.Ints({22000, 11000});                   // the old single section
    b.Int(9000);                              // boom depth
    b.Ints({110000, 9000}).Bool(false);       // backstay position, crane, has backstay
    b.Ints({1450000, 280000, 1420000});       // forestay length, base, height
    b.Ints({380000, 380000, 1500000}).Bool(false);
    b.Bool(true);                             // include lowers
    b.Int(1400000);                           // shroud height
    b.Ints({1, 2, 3, 4, 5, 6});               // shroud and diagonal bases
    b.Ints({1300000, 900000, 1100000, 30000, 500, 250}); // the old diamond
    Curves(b, 1);
    b.Int(0).Int(0);                          // spreaders, tracks
    b.Ints({1, 2, 3});                        // spinnaker sheet
    b.Ints({10, 20, 30});                     // mast base, forestay pin, tack pin
    CRigData rig;
    LoadWhole(rig, b);
    EXPECT_EQ(rig.GetMastDimLong(), 22000);
    EXPECT_EQ(rig.GetBoomSection(), Point2i(11000, 9000));
    EXPECT_FALSE(rig.GetHasBackstay());
    EXPECT_EQ(rig.GetShroudHeight(), 1400000);
    ASSERT_EQ(rig.GetDiamonds().size(), 1u);
    CRigDiamond* d = rig.GetDiamond(0);
    EXPECT_EQ(d->GetTopHeight(), Point2i(1300000, 0));
    EXPECT_EQ(d->GetHeight(), 1100000);
    EXPECT_EQ(d->GetIncline(), 250);
    EXPECT_FALSE(d->GetIsJumper());
    EXPECT_EQ(rig.GetMastBase(), 10);
    EXPECT_EQ(rig.GetMastBendDataXZ()->GetName(), "XZ");
}

TEST(CRigDataArchiveTest, SchemaTwentyReadsTheOldRunnerFormAndDropsTheCurveFromBoomFlag)
{
    rigfixture::Bytes b;
    b.Class("CRigData", 20);
    b.Ints({1500000, 0, 500000, 30000}).Int(9000);
    b.Ints({110000, 9000}).Bool(true);
    b.Ints({7, 8, 9});                        // LL max, P, E
    b.Ints({1450000, 280000, 1420000}).Ints({380000, 380000, 1500000}).Bool(false);
    b.Bool(false).Int(1400000);
    b.Ints({1, 2, 3, 4, 5, 6}).Ints({7, 8, 9}); // bases, forward diagonal base
    // runner: attach height, chain distance, chain height, chain offset, check height,
    // check distance, include check
    b.Ints({1200000, 400000, 5000, 60000, 1000000, 80000}).Bool(true);
    b.Ints({0, 0, 0, 0, 0, 0});               // no old diamond
    Curves(b, 1);
    b.Int(0).Int(0).Ints({1, 2, 3}).Ints({10, 20, 30}).Bool(true);
    Curves(b, 2);                             // lateral, pre-bend
    b.Int(1).Double(0.0).Int(21000).Int(10500);
    b.Bool(false);                            // mast curve from boom: read and dropped
    b.Int(0).Int(0);                          // extra masts, forestays
    b.Bool(true).Int(100).Int(200);           // fisherman stay
    b.Class("CRigGaff", 2).Int(0).Double(0.0).Ints({0, 0, 0, 10000, 10000}).Double(0.0);
    b.Curve(400000.0).Int(0);
    b.Double(1.5).Double(1.0).Double(2.0).Double(3.0).Double(4.0).Double(5.0); // sheet offsets, vang
    b.Int(0);                                 // spinnaker hoists
    b.Double(0.0).Double(0.0).Double(2.5);    // backstay offset, collar
    CRigData rig;
    LoadWhole(rig, b);
    EXPECT_TRUE(rig.GetIsMastCurveFromBoom());
    EXPECT_EQ(rig.GetRunnerAttachHeight(), 1200000);
    EXPECT_EQ(rig.GetRunnerChainDist(), 400000);
    EXPECT_EQ(rig.GetRunnerChainHeight(), 5000);
    EXPECT_EQ(rig.GetRunnerChainOffset(), 60000);
    EXPECT_TRUE(rig.GetIncludeCheckStay());
    EXPECT_TRUE(rig.GetDiamonds().empty());
    EXPECT_EQ(rig.GetFwdDiagBaseOffset(), 9);
    ASSERT_EQ(rig.GetMastSections().size(), 1u);
    EXPECT_TRUE(rig.GetHasFishermanStay());
    EXPECT_EQ(rig.GetMastCollarHeight(), 2.5);
}

namespace {

// A schema 33 to 46 record up to its rotation offset (item 52). Hoist and flicker
// share one class record: the flicker's is a back reference to the hoist's.
void UpToRotationOffset(rigfixture::Bytes& b, int schema, int forestayBase, int shroudBaseOffset)
{
    b.Class("CRigData", static_cast<WORD>(schema));
    b.Ints({1720000, 0, 540000, 40000}).Ints({10000, 12000});
    if (schema >= 40)
        b.Int(1);
    b.Ints({100000, 10000}).Bool(true).Ints({0, 0, 0});
    b.Ints({1720000, forestayBase, 1693635}).Ints({400000, 400000, 1720000}).Bool(false);
    b.Bool(false).Int(1720000);
    if (schema >= 37)
        b.Int(0);
    b.Ints({50000, 0, shroudBaseOffset, 0, 0, 0}).Ints({0, 0, 0});
    if (schema >= 39)
        b.Class("CRigCheckStay", 8).Ints({0, 0, 0, 0, 0, 0}).Bool(false).Ints({0, 0, 0, 0, 0, 0}).Bool(false).Int(0)
            .Int(0).Int(0).Int(0);
    else
        b.Ints({0, 0, 0, 0, 0, 0}).Bool(false);
    b.Int(0);                                 // diamonds
    if (schema >= 36)
        b.Int(0);                             // jumpers
    Curves(b, 1);
    b.Int(0).Int(0).Ints({1, 2, 3}).Ints({4, 5, 6}).Bool(false).Ints({0, 0, 0}).Bool(false);
    Curves(b, 2);
    b.Int(2).Double(0.0).Int(20000).Int(10000).Double(1.0).Int(20000).Int(10000).Bool(true);
    b.Int(0);                                 // extra masts
    b.Int(1).Class("CForeTriangle", 1).Ints({1500000, 200000, 1400000, 0, 0}); // one old stay
    b.Bool(false).Int(0).Int(0).Bool(false);
    b.Class("CRigGaff", 2).Int(0).Double(0.0).Ints({0, 0, 0, 10000, 10000}).Double(0.0);
    b.Curve(400000.0).Int(0);
    b.Double(0.0).Double(0.0).Double(0.0).Double(0.0).Double(0.0).Double(0.0);
    b.Int(1).Class("CSpinHoist", 1).Ints({300000, 350000, 1600000}).Bool(false).Bool(true);
    b.Double(0.0).Double(0.0).Double(0.0);
    b.Int(0);                                 // extra check stays
    b.Ints({0, 0, 0}).Double(0.0);            // dhow tack and rake
    b.Ints({0, 0, 0, 0, 0}).Ints({0, 0});
    b.Class("CSpinHoist", 4).Int(80000).Double(0.25).Int(0).Double(0.0).Int(0).Int(0); // flicker
    b.Ints({0, 0, 0}).Bool(true).Int(25000);
}

} // namespace

TEST(CRigDataArchiveTest, SchemaThirtyThreeEndsAfterAnIntegerRotationAngle)
{
    rigfixture::Bytes b;
    UpToRotationOffset(b, 33, 300000, 0);
    b.Int(7);                                 // the rotation angle as an int32
    CRigData rig;
    LoadWhole(rig, b);
    EXPECT_EQ(rig.GetRotationOffset(), 25000);
    EXPECT_EQ(rig.GetRotationAngle(), 7.0);
    ASSERT_EQ(rig.GetNumForestays(), 1);
    // Stays and hoists read from an archive are named without a space.
    EXPECT_EQ(rig.GetForestay(0)->GetName(), "Stay1");
    EXPECT_EQ(rig.GetForestayHeight(1), 1400000);
    ASSERT_EQ(rig.GetNumSpinHoists(), 1);
    EXPECT_EQ(rig.GetSpinHoist(0)->GetName(), "Hoist1");
    EXPECT_TRUE(rig.GetSpinHoist(0)->GetSpinHasPole());
    EXPECT_EQ(rig.GetFlicker().GetBattenLen(), 80000);
    EXPECT_EQ(rig.GetMastSections().size(), 2u);
}

TEST(CRigDataArchiveTest, BeforeSchemaFortySixTheShroudBaseMovesToTheMastFoot)
{
    for (int schema : {45, 46}) {
        rigfixture::Bytes b;
        UpToRotationOffset(b, schema, 300000, 1000);
        b.Double(2.0);                        // rotation angle
        for (int i = 0; i < 3; ++i)
            b.Ints({100, 200}).Bool(i == 1);  // inner cap diagonals
        b.Bool(false).Bool(true).Bool(false); // shroud base offset from mast off
        b.Int(5000);                          // hoist to tip
        CRigData rig;
        LoadWhole(rig, b);
        EXPECT_EQ(rig.GetInnerCapDiagonalOffset(2), Point2i(100, 200)) << schema;
        EXPECT_TRUE(rig.IncludeInnerCapDiagonal(1)) << schema;
        EXPECT_EQ(rig.GetSpinHoistToTip(), 5000) << schema;
        // Section at the foot plus the forestay base, before schema 46 only.
        EXPECT_EQ(rig.GetShroudBaseOffset(), schema == 45 ? 1000 + 20000 + 300000 : 1000) << schema;
        EXPECT_EQ(rig.GetBoomCrossSection(), 1) << schema;
    }
}

namespace {

// The archive exception's cause of reading the record, or none when it reads.
template <class T>
int RigLoadCause(T& object, const rigfixture::Bytes& record)
{
    try {
        Load(object, record.Get());
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// A whole record of schema 1 (metres, a forestay height as a fraction, the old
// curve points with x a fraction of the mast height) or of schema 5.
rigfixture::Bytes OldMetreRecord(int schema, double mastHeight, double boomHeight, double bend)
{
    rigfixture::Bytes b;
    b.Class("CRigData", static_cast<WORD>(schema));
    b.Double(mastHeight).Double(0.1).Double(5.4).Double(boomHeight);
    if (schema == 1) {
        b.Double(0.9).Bool(true).Double(17.0).Double(3.0);
        b.Int(3).Double(0.0).Double(0.0).Double(0.5).Double(bend).Double(1.0).Double(0.0);
    } else {
        b.Double(0.25).Double(0.12).Double(0.15).Double(17.0).Double(3.0);
        b.Double(16.8).Double(4.0).Double(3.9).Double(16.9).Bool(true);
        b.Class("CEditableCurve", 1).Int(3).Double(0.0).Double(0.0).Double(0.5).Double(bend).Double(1.0).Double(0.0);
    }
    return b;
}

} // namespace

TEST(CRigDataArchiveTest, OldMetreRecordsOutsideTheRigRangeAreRefused)
{
    struct Case {
        int schema;
        double mast;
        double boom;
        double bend; // model units
        int cause;
    };
    const Case cases[] = {
        // A 60 m mast with its boom below the deck reads as it always did.
        {1, 60.0, -1.0, 20000.0, CArchiveException::none},
        {5, 60.0, -1.0, 20000.0, CArchiveException::none},
        // Heights a rig cannot have, which the reader would rescale the curves by.
        {1, 30000.0, 0.4, 0.0, CArchiveException::badIndex},
        {1, 60.0, 30000.0, 0.0, CArchiveException::badIndex},
        {5, 1e12, 0.4, 0.0, CArchiveException::badIndex},
        {5, 60.0, -1e12, 0.0, CArchiveException::badIndex},
        // A bend the medium bend's integer chain could not be built from.
        {1, 60.0, 0.4, 3e9, CArchiveException::badIndex},
        {5, 60.0, 0.4, -3e9, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        CRigData rig;
        EXPECT_EQ(RigLoadCause(rig, OldMetreRecord(c.schema, c.mast, c.boom, c.bend)), c.cause)
            << c.schema << " " << c.mast << " " << c.boom << " " << c.bend;
        if (c.cause != CArchiveException::none)
            continue;
        EXPECT_EQ(rig.GetMastHeight(), 6000000) << c.schema;
        EXPECT_EQ(rig.GetBoomHeight(), -100000) << c.schema;
        // Stored again it reads back to the same bytes.
        const Bytes stored = Store(rig);
        CRigData again;
        Load(again, stored);
        EXPECT_EQ(Store(again), stored) << c.schema;
    }
}

TEST(CRigDataArchiveTest, OldBaseOffsetShiftsAtTheIntLimitsSaturate)
{
    // Before schema 46 a base offset measured from the stay base moves by the section at
    // the foot (20000) and the forestay base; before 41, with the mast centre as
    // reference, by half the section (a rig of schema 40 measures from the mast).
    struct Case {
        int schema;
        bool centreReference;
        int forestayBase;
        int shroudBaseOffset;
        int expected;
    };
    const Case cases[] = {
        {45, false, 300000, 1000, 1000 + 20000 + 300000},
        {45, false, INT_MAX - 10, INT_MAX - 5, INT_MAX},
        {45, false, INT_MIN, INT_MIN + 5, INT_MIN},
        {40, true, 300000, 1000, 1000 + 10000},
        {40, true, 0, INT_MAX - 5, INT_MAX},
    };
    const bool centreBefore = CRigData::GetUseMastCentreReference();
    for (const Case& c : cases) {
        CRigData::SetUseMastCentreReference(c.centreReference);
        rigfixture::Bytes b;
        UpToRotationOffset(b, c.schema, c.forestayBase, c.shroudBaseOffset);
        b.Double(2.0);
        for (int i = 0; i < 3; ++i)
            b.Ints({100, 200}).Bool(false);
        if (c.schema >= 45)
            b.Bool(false).Bool(false).Bool(false).Int(5000);
        CRigData rig;
        LoadWhole(rig, b);
        EXPECT_EQ(rig.GetShroudBaseOffset(), c.expected) << c.schema << " " << c.forestayBase;
    }
    CRigData::SetUseMastCentreReference(centreBefore);
}

TEST(CRigDataArchiveTest, StoredCountsTheBytesCannotHoldAreRefusedBeforeAnyChange)
{
    CRigData source;
    source.AddMast();
    const Bytes good = Store(source);
    // The extra masts' count is where the record of a rig without masts first
    // differs: its low byte.
    CRigData none;
    const Bytes noMasts = Store(none);
    size_t at = 0;
    while (at < noMasts.size() && noMasts[at] == good[at])
        ++at;
    ASSERT_LT(at, good.size());
    for (int count : {-1, 1000000}) {
        Bytes bad = good;
        std::memcpy(bad.data() + at, &count, 4);
        CRigData rig;
        rig.AddMast()->SetMastOffset(4242);
        try {
            Load(rig, bad);
            ADD_FAILURE() << count;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, count < 0 ? CArchiveException::badIndex : CArchiveException::endOfFile) << count;
        }
        ASSERT_EQ(rig.GetNumMasts(), 1) << count;
        EXPECT_EQ(rig.GetMastOffset(1), 4242) << count;
    }
    // A truncated record raises the archive's end-of-file exception.
    Bytes truncated(good.begin(), good.end() - 3);
    CRigData rig;
    EXPECT_THROW(Load(rig, truncated), CArchiveException);
}
