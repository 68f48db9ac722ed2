// A sail scaled from one rig to another, its shape copied from another sail, the whole
// sail copied through a memory archive, and a design created from an imported model.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/curves/CEditableCurve.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "sail/details/CSailBatten.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A main-mast rig with the mast and boom heights and the boom length given.
void SetMast(CRigData& rig, int mastHeight, int boomHeight, int boomLength)
{
    // The hoist that scaling compares between two rigs is the mast height less the boom height, so
    // a mast of 2000000 over a boom at 200000 gives 1800000. Changing either height in a test
    // shifts the expected luff ratio.
    rig.SetMastHeight(mastHeight);
    rig.SetBoomHeight(boomHeight);
    rig.SetBoomLength(boomLength);
}

// A sail of the type on the rig, its design lengths set without relative mode.
void MakeRiggedSail(CBasicSail& sail, CRigData& rig, CBasicSail::SailType_t type)
{
    // The sail keeps a reference to this rig and not a copy, as the address checks in the tests
    // show. The rig must therefore outlive the sail, and the tests declare their rigs first.
    sail.SetRigData(rig);
    sail.SetSailType(type);
    // The odd last unit in each length makes truncation visible. With 1000000 a ratio of 1.5 gives
    // a whole product, and rounding and truncating could not be told apart.
    sail.SetLuffLength(1000001, false);
    sail.SetLeechLength(1100001, false);
    sail.SetFootLength(400001, false, false);
    sail.SetGaffLength(300001, false);
}

} // namespace

TEST(CBasicSailScalingTest, AMainScalesByHoistAndBoomTruncatingEachProduct)
{
    CRigData from;
    CRigData to;
    SetMast(from, 2000000, 200000, 500000);
    // The hoist grows from 1800000 to 2700000, a ratio of 1.5 for luff and leech. The boom grows
    // from 500000 to 600000, a ratio of 1.2 for the foot.
    SetMast(to, 2900000, 200000, 600000);
    CBasicSail sail;
    MakeRiggedSail(sail, from, CBasicSail::Main);
    // The leech is scaled only while the clew is placed by leech length, so the leech check below
    // depends on this starting state.
    ASSERT_TRUE(sail.GetClewPosByLeech());

    sail.ScaleRireVavuruToRig(to);

    // 1.5 x 1000001 = 1500001.5 loses its half unit; 1.2 x 400001 = 480001.2.
    EXPECT_EQ(sail.GetLuffLength(), 1500001);
    EXPECT_EQ(sail.GetLeechLength(), 1650001);
    EXPECT_EQ(sail.GetFootSerial(), 480001);
    EXPECT_TRUE(sail.GetRelativeMode());
    // Scaling reads the target rig for its ratios but does not attach it. A caller that wants the
    // sail on the new rig has to set it separately.
    EXPECT_EQ(&sail.GetRigData(), &from);
}

TEST(CBasicSailScalingTest, AMainWithItsClewSetByHeightKeepsItsLeech)
{
    CRigData from;
    CRigData to;
    SetMast(from, 2000000, 200000, 500000);
    SetMast(to, 2900000, 200000, 500000);
    CBasicSail sail;
    MakeRiggedSail(sail, from, CBasicSail::Main);
    // With the clew placed by its height, the leech length no longer takes part in scaling. The
    // hoist ratio is 1.5 here too, yet only the luff follows it.
    sail.SetClewPosByLeech(false);
    sail.ScaleRireVavuruToRig(to);
    EXPECT_EQ(sail.GetLuffLength(), 1500001);
    EXPECT_EQ(sail.GetLeechLength(), 1100001);
}

TEST(CBasicSailScalingTest, AGaffScalesItsGaffByTheRigsUpperGaffLengths)
{
    CRigData from;
    CRigData to;
    SetMast(from, 2000000, 200000, 500000);
    SetMast(to, 2000000, 200000, 500000);
    // Both rigs get the same gaff hoist height on the mast, and their masts and booms also match.
    // The upper gaff length is then the one difference, which is why the luff stays at 1000001.
    for (CRigData* rig : {&from, &to})
        rig->GetGaffData(0)->SetMastHoistHeight(1500000);
    from.GetGaffData(0)->SetUpperLength(300000);
    to.GetGaffData(0)->SetUpperLength(450000);
    CBasicSail sail;
    MakeRiggedSail(sail, from, CBasicSail::Gaff);
    sail.ScaleRireVavuruToRig(to);
    // 450000 / 300000 = 1.5, and 1.5 x 300001 = 450001.5, which is cut to 450001.
    EXPECT_EQ(sail.GetGaffLength(), 450001);
    EXPECT_EQ(sail.GetLuffLength(), 1000001);
}

TEST(CBasicSailScalingTest, AFinishedGenoaScalesByForestayLengthAndItsLPByForestayBase)
{
    CRigData from;
    CRigData to;
    from.SetForestayBase(400000);
    to.SetForestayBase(500000);
    to.SetForestayHeight(from.GetForestayHeight(0) * 3 / 2);
    CBasicSail sail;
    MakeRiggedSail(sail, from, CBasicSail::Genoa);
    sail.SetUsingFinishedLengths(true);
    // MakeRiggedSail set its lengths before the switch to finished lengths. They are set again
    // here because the checks below read the finished values.
    sail.SetLuffLength(1000001, true);
    sail.SetLeechLength(1100001, true);
    sail.SetFootLength(400001, true, false);
    sail.SetFinihsedLP(420001);

    // The ratio is taken from the rigs' own forestay lengths, as both base and height differ
    // between them. The cast keeps the division from dropping the fraction, and the expected
    // values truncate each product just as the scaling does.
    const double r = static_cast<double>(to.GetForestayLength(0)) / from.GetForestayLength(0);
    sail.ScaleRireVavuruToRig(to);

    EXPECT_EQ(sail.GetFinihsedLuff(), static_cast<int>(r * 1000001));
    EXPECT_EQ(sail.GetFinihsedLeech(), static_cast<int>(r * 1100001));
    EXPECT_EQ(sail.GetFinihsedFoot(), static_cast<int>(r * 400001));
    // 1.25 x 420001 = 525001.25.
    EXPECT_EQ(sail.GetFinihsedLP(), 525001);
}

TEST(CBasicSailScalingTest, TypesWithoutScalingOnlySwitchRelativeModeOnAndMarkTheSail)
{
    CRigData from;
    CRigData to;
    SetMast(from, 2000000, 200000, 500000);
    SetMast(to, 2900000, 200000, 600000);
    // The two rigs would give ratios of 1.5 and 1.2, so unchanged lengths show that these types
    // skip the scaling and not that the ratio happened to be 1.
    for (int type : {6, 8, 9}) {
        SCOPED_TRACE(type);
        CBasicSail sail;
        MakeRiggedSail(sail, from, static_cast<CBasicSail::SailType_t>(type));
        // Setting up the sail can leave these flags on. Clearing them first means that the checks
        // after the call see only what the scaling marked.
        sail.SetGeomDirty(false);
        sail.SetViewDirty(false);
        sail.ScaleRireVavuruToRig(to);
        EXPECT_EQ(sail.GetLuffLength(), 1000001);
        EXPECT_EQ(sail.GetLeechLength(), 1100001);
        EXPECT_EQ(sail.GetFootSerial(), 400001);
        EXPECT_EQ(sail.GetGaffLength(), 300001);
        EXPECT_TRUE(sail.GetRelativeMode());
        EXPECT_TRUE(sail.IsGeomDirty());
        EXPECT_TRUE(sail.IsViewDirty());
        EXPECT_TRUE(sail.GetForceUpdate());
    }
}

TEST(CBasicSailScalingTest, ARigThatGivesNoRatioChangesNothing)
{
    CRigData to;
    SetMast(to, 2900000, 200000, 600000);
    const struct {
        const char* what;
        int mastHeight;
        int boomHeight;
        int boomLength;
    } cases[] = {{"mast as high as the boom", 200000, 200000, 500000}, {"no boom", 2000000, 200000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRigData from;
        SetMast(from, c.mastHeight, c.boomHeight, c.boomLength);
        CBasicSail sail;
        MakeRiggedSail(sail, from, CBasicSail::Main);
        sail.SetGeomDirty(false);
        sail.ScaleRireVavuruToRig(to);
        // The result is all or nothing. Without a boom the hoist ratio is still a usable 2700000 /
        // 1800000 = 1.5, but the luff is left alone as well.
        EXPECT_EQ(sail.GetLuffLength(), 1000001);
        EXPECT_EQ(sail.GetLeechLength(), 1100001);
        EXPECT_EQ(sail.GetFootSerial(), 400001);
        // This differs from the types without scaling, which do switch relative mode on and mark
        // the sail. Here the call returns with even those flags untouched.
        EXPECT_FALSE(sail.GetRelativeMode());
        EXPECT_FALSE(sail.IsGeomDirty());
    }
}

TEST(CBasicSailScalingTest, ASpinnakerScalesLuffAndFootByTheForestayLengths)
{
    CRigData from;
    CRigData to;
    // Only the forestay height differs, so the ratio is again read from the rigs' computed lengths
    // and not assumed to be 2.
    to.SetForestayHeight(from.GetForestayHeight(0) * 2);
    CBasicSail sail;
    MakeRiggedSail(sail, from, CBasicSail::Spinnaker);
    const double r = static_cast<double>(to.GetForestayLength(0)) / from.GetForestayLength(0);
    sail.ScaleRireVavuruToRig(to);
    EXPECT_EQ(sail.GetLuffLength(), static_cast<int>(r * 1000001));
    EXPECT_EQ(sail.GetFootSerial(), static_cast<int>(r * 400001));
}

TEST(CBasicSailScalingTest, ASailWithoutRigThrowsBeforeItChanges)
{
    CRigData to;
    CBasicSail sail;
    sail.SetLuffLength(1000001, false);
    // The exception is a plain character pointer, so a handler for std::exception would not catch
    // it. The missing rig is noticed before any length or the relative mode is written.
    EXPECT_THROW(sail.ScaleRireVavuruToRig(to), const char*);
    EXPECT_EQ(sail.GetLuffLength(), 1000001);
    EXPECT_FALSE(sail.GetRelativeMode());
}

TEST(CBasicSailScalingTest, OnlyADifferentRigMarksTheGeometryDirty)
{
    CRigData rig;
    CRigData other;
    CBasicSail sail;
    sail.SetRigData(rig);
    sail.SetGeomDirty(false);
    sail.SetRigData(rig);
    EXPECT_FALSE(sail.IsGeomDirty());
    // Both rigs are default built, so the sail distinguishes them by object and not by their
    // values. Setting the same object again costs no rebuild.
    sail.SetRigData(other);
    EXPECT_TRUE(sail.IsGeomDirty());
    EXPECT_EQ(&sail.GetRigData(), &other);
}

TEST(CBasicSailScalingTest, CopiedShapeAppendsTheSourcesBattensAndCopiesItsValuesAndCurves)
{
    CBasicSail source;
    CBasicSail sail;
    source.SetSailType(CBasicSail::Genoa);
    source.SetLuffLength(1234567, false);
    source.SetFootLength(456789, false, false);
    source.SetLeechLength(1300000, false);
    source.SetHeadBoardWidth(12345, false);
    source.SetFootParallel(true);
    source.SetEnforceGirth(false);
    source.SetSheetingAngle(7.5);
    source.SetNumLeechSegments(3);
    source.SetLeechHollow(1, 0.25);
    // Moving a curve point gives the source a luff curve of its own, so that the comparison of
    // point 2 below has something to detect.
    source.GetLuffCurveData()->UpdatePointY(2, 5000.0, false, false);
    for (int i = 0; i < 3; ++i)
        source.GetBattenList().push_back(new CSailBatten(source));
    for (int i = 0; i < 2; ++i)
        sail.GetBattenList().push_back(new CSailBatten(sail));
    // The sail's own first batten is remembered because copying adds to the list and does not
    // replace it: 2 own battens followed by 3 from the source make 5.
    CSailBatten* own = sail.GetBattenList().front();

    sail.CopyShapeData(&source);

    ASSERT_EQ(sail.GetNumBattens(), 5u);
    EXPECT_EQ(sail.GetBattenList().front(), own);
    for (CSailBatten* b : sail.GetBattenList())
        EXPECT_EQ(b->GetSail(), &sail);
    // The source is a genoa, but the type is not part of the shape, so the receiver stays the main
    // it was built as.
    EXPECT_EQ(sail.GetSailType(), CBasicSail::Main);
    EXPECT_EQ(sail.GetLuffLength(), 1234567);
    EXPECT_EQ(sail.GetFootSerial(), 456789);
    EXPECT_EQ(sail.GetLeechLength(), 1300000);
    EXPECT_EQ(sail.GetHeadBoardWidth(), 12345);
    EXPECT_TRUE(sail.GetFootParallel());
    EXPECT_FALSE(sail.GetEnforceGirth());
    EXPECT_EQ(sail.GetSheetingAngle(), 7.5);
    EXPECT_EQ(sail.GetNumLeechSegments(), 3);
    EXPECT_EQ(sail.GetLeechHollow(1), 0.25);
    // Each sail has its own curve object with equal points, so a later edit on one does not reach
    // the other.
    EXPECT_NE(sail.GetLuffCurveData(), source.GetLuffCurveData());
    EXPECT_EQ(sail.GetLuffCurveData()->GetPoint(2).y, source.GetLuffCurveData()->GetPoint(2).y);
    EXPECT_EQ(sail.GetNumSections(), source.GetNumSections());
}

TEST(CBasicSailScalingTest, ACopiedSailMatchesItsSourceAndSharesItsRigAndPattern)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> source = boat.Sail(referencedesigns::SailKind::Genoa);
    CBasicSail copy;
    copy.CopyBasicSail(*source);
    EXPECT_EQ(copy.GetSailType(), source->GetSailType());
    EXPECT_EQ(copy.GetLuffLength(), source->GetLuffLength());
    EXPECT_EQ(copy.GetFootSerial(), source->GetFootSerial());
    EXPECT_EQ(copy.GetNumSections(), source->GetNumSections());
    // The copy refers to the very same rig object as its source, so that rig must outlive both
    // sails.
    EXPECT_EQ(&copy.GetRigData(), &source->GetRigData());
    EXPECT_EQ(copy.GetCuttingPattern(), source->GetCuttingPattern());
    EXPECT_EQ(copy.GetFiberLayout(), source->GetFiberLayout());
    EXPECT_TRUE(copy.IsGeomDirty());
}

TEST(CBasicSailScalingTest, ACopyFromASailWithoutRigThrowsAndLeavesThisSailAsItWas)
{
    CBasicSail source;
    source.SetLuffLength(999999, false);
    CRigData rig;
    CBasicSail sail;
    sail.SetRigData(rig);
    sail.SetLuffLength(1234567, false);
    // A try block is used in place of EXPECT_THROW so that the text can be compared. The source
    // has no rig, and this is noticed before its 999999 luff can replace the one here.
    try {
        sail.CopyBasicSail(source);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "No Rig Data CBasicSail::GetRigData()");
    }
    EXPECT_EQ(sail.GetLuffLength(), 1234567);
    EXPECT_EQ(&sail.GetRigData(), &rig);
}

TEST(CBasicSailScalingTest, ASpinnakerDesignKeepsTheImportAndFitsNothing)
{
    CBasicSail sail;
    sail.SetLuffLength(1000001, false);
    auto* first = new CRireVavuruImport3DM();
    // This luff differs from the sail's 1000001, so the unchanged length below shows that a
    // spinnaker design ignores the model's measurements.
    first->GetLengths()[0] = 1500000;
    // The sail takes ownership of the import, which is why nothing here deletes it. After the next
    // CreateDesign the first pointer must not be used.
    sail.CreateDesign(first, CBasicSail::Spinnaker);
    EXPECT_EQ(sail.GetImportData3DM(), first);
    EXPECT_TRUE(sail.Is3DMDesign());
    EXPECT_EQ(sail.GetSailType(), CBasicSail::Spinnaker);
    EXPECT_EQ(sail.GetLuffLength(), 1000001);
    // The first import is freed when the next takes its place.
    auto* second = new CRireVavuruImport3DM();
    sail.CreateDesign(second, CBasicSail::GaffTopsail);
    EXPECT_EQ(sail.GetImportData3DM(), second);
    EXPECT_TRUE(sail.GetHeadParallelSection());
    EXPECT_FALSE(sail.GetFootParallel());
}

TEST(CBasicSailScalingTest, MainAndHeadsailDesignsTakeTheModelsChordLengths)
{
    for (auto type : {CBasicSail::Main, CBasicSail::Genoa}) {
        SCOPED_TRACE(type);
        CBasicSail sail;
        // These settings start opposite to what CreateDesign leaves behind, so the checks for true
        // below cannot pass on values that were already there.
        sail.SetClewPosByLeech(false);
        sail.SetBattensUseAngle(false);
        sail.SetHeadBoardAngle(12.0);
        auto* import = new CRireVavuruImport3DM();
        // The pointer leads into the import's own storage. The lengths must be filled in before
        // CreateDesign, which reads them while fitting the sail.
        int* lengths = import->GetLengths();
        lengths[0] = 1500000; // luff
        lengths[1] = 1550000; // leech
        lengths[2] = 500000;  // foot
        lengths[3] = 10000;   // head
        sail.CreateDesign(import, type);
        EXPECT_EQ(sail.GetLuffLength(), 1500000);
        EXPECT_EQ(sail.GetLeechLength(), 1550000);
        EXPECT_EQ(sail.GetFootSerial(), 500000);
        EXPECT_EQ(sail.GetHeadBoardWidth(), 10000);
        EXPECT_TRUE(sail.GetClewPosByLeech());
        EXPECT_TRUE(sail.GetFootParallel());
        EXPECT_TRUE(sail.GetUseForeAftMaxHandleLength());
        EXPECT_TRUE(sail.GetBattensUseAngle());
        EXPECT_FALSE(sail.GetUsingFinishedLengths());
        // A model without head points has a head square to its luff; a headsail keeps
        // its own headboard angle.
        EXPECT_DOUBLE_EQ(sail.GetHeadBoardAngle(), type == CBasicSail::Main ? 90.0 : 12.0);
    }
}

TEST(CBasicSailScalingTest, AnAsymmetricScalesEveryLengthByOneSpanRatioAndKeepsItsGirthRule)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Asym);
    std::unique_ptr<CRigData> bigger = referencedesigns::MakeRig();
    bigger->SetSpinPoleLength(bigger->GetSpinPoleLength() * 2);
    // The old lengths are saved because scaling overwrites them in place.
    const int luff = sail->GetLuffLength();
    const int foot = sail->GetFootLength();
    sail->SetEnforceGirth(true);

    sail->ScaleRireVavuruToRig(*bigger);

    // The ratio is measured from the scaled luff, and the foot must show the same one. Truncation
    // allows a small difference: one lost unit in a length of 200000 shifts the ratio by 0.000005,
    // within the tolerance of 0.00001.
    const double r = static_cast<double>(sail->GetLuffLength()) / luff;
    EXPECT_GT(r, 1.0);
    EXPECT_NEAR(static_cast<double>(sail->GetFootLength()) / foot, r, 1e-5);
    EXPECT_TRUE(sail->GetEnforceGirth());
    EXPECT_TRUE(sail->GetRelativeMode());
}
