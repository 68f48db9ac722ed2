// Quick rig set-up: the main mast from an extra mast, defaults from E and P, spreaders
// on an ellipse and a default diamond.
#include "rig/CRigData.h"

#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(CRigDataSetupTest, EValueTruncatesTheBoomAndHalvesThePinAsAWholeNumber)
{
    CRigData rig;
    rig.SetEValue(10000);
    // The boom is 1.04 times E, and both sides of its section are 0.04 times E: 10400 and 400 for
    // an E of 10000.
    EXPECT_EQ(rig.GetBoomLength(0), 10400);
    EXPECT_EQ(rig.GetBoomSection(), Point2i(400, 400));
    EXPECT_EQ(rig.GetSheetBoomOffset(), 10000.0);
    EXPECT_EQ(rig.GetMaxE(), 10000);

    CRigData odd;
    odd.SetMastCollarHeight(1000.0);
    odd.SetForestayPin(10001);
    // Taken before E is set, so the expected offsets below are built from the boom height the rig
    // had at the call.
    const int boomHeight = odd.GetBoomHeight(0);
    odd.SetEValue(1249.0);
    // 1298.96 and 49.96 are truncated, not rounded.
    EXPECT_EQ(odd.GetBoomLength(0), 1298);
    EXPECT_EQ(odd.GetBoomSection(), Point2i(49, 49));
    EXPECT_EQ(odd.GetMaxE(), 1249);
    EXPECT_DOUBLE_EQ(odd.GetVengOffset().x, 1249.0 / 3);
    // The height lies 4 percent of the way from the mast collar up to the boom.
    EXPECT_DOUBLE_EQ(odd.GetVengOffset().y, 1000.0 + 0.04 * (boomHeight - 1000.0));
    // 10001 / 2 is 5000 before it becomes a double.
    EXPECT_DOUBLE_EQ(odd.GetBackstayOffset().x, 1.4 * 1.04 * 1249.0);
    EXPECT_EQ(odd.GetBackstayOffset().y, 5000.0);
    EXPECT_EQ(odd.GetSheetHullOffset().x, 0.0);
    // The sheet's hull point lies seven eighths of the way from zero to the boom's height above
    // the halved pin, which is again 5000.
    EXPECT_DOUBLE_EQ(odd.GetSheetHullOffset().z, 0.875 * (boomHeight - 5000));
}

TEST(CRigDataSetupTest, PValueSetsBoomHeightCranePoleAndMaxP)
{
    CRigData none;
    // A luff of 0 leaves nothing to subtract from the mast height, so the boom ends up at the
    // masthead.
    none.SetPValue(0.0);
    EXPECT_EQ(none.GetMaxP(), 0);
    EXPECT_EQ(none.GetBoomHeight(0), none.GetMastHeight(0));

    CRigData rig;
    rig.SetMastCollarHeight(2500.5);
    // The setter above may have raised the flag already. Clearing it here makes the check below
    // speak for SetPValue alone.
    rig.ClearGeomChanged();
    rig.SetPValue(1000000.9);
    EXPECT_TRUE(rig.IsGeomChanged());
    EXPECT_EQ(rig.GetMaxP(), 1000000);
    EXPECT_EQ(rig.GetCraneLengthValue(), 20000);
    // The difference is truncated, not the product: 1720000 - 1020000.918 is 699999.082, which
    // gives 699999.
    const int boomHeight = static_cast<int>(1720000 - 1.02 * 1000000.9);
    EXPECT_EQ(rig.GetBoomHeight(0), boomHeight);
    // The pole sits twice as far above the collar as the boom does: 2 * (699999 - 2500.5) + 2500.5
    // = 1397497.5, truncated to 1397497.
    EXPECT_EQ(rig.GetSpinPoleHeight(), static_cast<int>(2 * (boomHeight - 2500.5) + 2500.5));
}

TEST(CRigDataSetupTest, NoSpreadersOnlyFillsTheMissingShroudBaseValues)
{
    CRigData rig;
    rig.SetForestayPin(30000);
    rig.SetShroudBaseOffset(-1234);
    // The arguments are the number of spreaders, the sweep angle in radians and the shroud base
    // half width. The base height is filled from the forestay pin, while the offset already set is
    // kept.
    rig.InitialiseSpreaders(0, 0.2, 45000);
    EXPECT_TRUE(rig.GetSpreaders().empty());
    EXPECT_EQ(rig.GetShroudBaseHalfWidth(), 45000);
    EXPECT_EQ(rig.GetShroudBaseHeight(), 30000);
    EXPECT_EQ(rig.GetShroudBaseOffset(), -1234);

    // A missing offset is swept aft from the mast's aft face, or from its centre.
    const int foot = rig.GetMastSectionLongAt(0, 0);
    for (bool centre : {false, true}) {
        // This switch is static and so shared by every rig, which is why it is set before the
        // fresh rig is initialised.
        CRigData::SetUseMastCentreReference(centre);
        CRigData fresh;
        fresh.InitialiseSpreaders(0, 0.2, 45000);
        // The swept length is truncated before the sine is applied: 45000 / cos(0.2) gives 45915,
        // and times sin(0.2) about 9121.9. From the centre that is 9121. With a foot section of
        // 20000, half of it comes off and -878.1 truncates towards zero to -878.
        EXPECT_EQ(fresh.GetShroudBaseOffset(),
                  static_cast<int>(std::sin(0.2) * static_cast<int>(45000 / std::cos(0.2)) - (centre ? 0 : foot * 0.5)));
    }
    // Put back to false because the switch outlives this test, and the diamond test's expected
    // offset subtracts half the foot section.
    CRigData::SetUseMastCentreReference(false);
}

TEST(CRigDataSetupTest, SpreadersStepUpInWholeUnitsWithLengthsOnTheEllipse)
{
    CRigData rig;
    rig.SetMastDim(20000, 10000);
    rig.SetShroudHeight(1000003);
    rig.SetShroudBaseOffset(30000);
    rig.SetMastBase(0);
    rig.SetForestayPin(0);
    // The inputs make a 3-4-5 triangle: half the section, 10000, plus the base offset 30000 is
    // 40000 across, and with 30000 out the semi-axis is exactly 50000. Base and pin at 0 leave the
    // full shroud height as the vertical semi-axis.
    rig.InitialiseSpreaders(3, 0.0, 30000);
    const std::vector<CRigSpreader*>& s = rig.GetSpreaders();
    ASSERT_EQ(s.size(), 3u);
    // 1000003 / 4 is 250000 in whole units.
    EXPECT_EQ(s[0]->GetHeight(), 250000);
    EXPECT_EQ(s[1]->GetHeight(), 500000);
    EXPECT_EQ(s[2]->GetHeight(), 750000);
    // A horizontal semi-axis of 50000: half the section and the base offset across,
    // the half width out.
    const double vertical = 1000003.0;
    for (size_t k = 0; k < 3; ++k) {
        const double d = s[k]->GetHeight();
        EXPECT_EQ(s[k]->GetLength(), static_cast<int>(50000.0 * std::sqrt(1.0 - d * d / (vertical * vertical))));
    }
    // Halfway up, the length is 50000 * sqrt(0.75), truncated. The inner section is 8 percent of
    // it by 4, the outer one 4 percent by 2, each truncated as well.
    EXPECT_EQ(s[1]->GetLength(), 43301);
    EXPECT_EQ(s[1]->GetInnerDimension(), Point2i(3464, 1732));
    EXPECT_EQ(s[1]->GetOuterDimension(), Point2i(1732, 866));
}

TEST(CRigDataSetupTest, SpreadersOutsideTheEllipseOrOnAFlatOneGetNoLength)
{
    // The collar at the shroud top: the ellipse has no height.
    CRigData flat;
    // With no height the ellipse formula would divide by zero. The spreaders are still created,
    // but with length and section 0.
    flat.SetMastCollarHeight(flat.GetShroudHeight());
    flat.InitialiseSpreaders(2, 0.1, 30000);
    ASSERT_EQ(flat.GetSpreaders().size(), 2u);
    for (CRigSpreader* s : flat.GetSpreaders()) {
        EXPECT_EQ(s->GetLength(), 0);
        EXPECT_EQ(s->GetInnerDimension(), Point2i(0, 0));
    }

    // The collar high up: the lowest spreader lies below the ellipse, the top one on it.
    CRigData high;
    high.SetShroudHeight(1000000);
    high.SetMastCollarHeight(800000.0);
    high.SetForestayPin(0);
    high.SetMastBase(0);
    // The spreaders stand at 250000, 500000 and 750000, and the ellipse reaches 200000 either side
    // of the collar at 800000. The first two are farther away than that, where the root would be
    // of a negative number, so they get 0. The third is just 50000 below.
    high.InitialiseSpreaders(3, 0.0, 30000);
    const std::vector<CRigSpreader*>& s = high.GetSpreaders();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]->GetLength(), 0);
    EXPECT_EQ(s[1]->GetLength(), 0);
    EXPECT_GT(s[2]->GetLength(), 0);
}

TEST(CRigDataSetupTest, ADefaultDiamondTakesItsHeightsFromTheShroudsAndMast)
{
    CRigData rig;
    rig.SetShroudHeight(1500001);
    rig.SetForestayPin(22000);
    rig.InitaliseDiamond(0.3, 41000);
    ASSERT_EQ(rig.GetDiamonds().size(), 1u);
    const CRigDiamond& d = *rig.GetDiamonds()[0];
    // The top is 0.9 of the shroud height, the bottom a tenth of the mast height of 1720000, and
    // the strut stands at half the shroud height, each in whole units. The strut's length is 0.4
    // of the half width: 16400 from 41000.
    EXPECT_EQ(d.GetTopHeight().x, 1350000);
    EXPECT_EQ(d.GetBottomHeight().x, 172000);
    EXPECT_EQ(d.GetHeight(), 750000);
    EXPECT_EQ(d.GetLength(), 16400);
    const int section = rig.GetMastSectionLongAt(0, 750000);
    // Negative is forward, so the strut starts half a section ahead of the bend line.
    EXPECT_EQ(d.GetOffset(), static_cast<int>(-0.5 * section));
    EXPECT_EQ(rig.GetShroudBaseHalfWidth(), 41000);
    EXPECT_EQ(rig.GetShroudBaseHeight(), 22000);
    const int foot = rig.GetMastSectionLongAt(0, 0);
    EXPECT_EQ(rig.GetShroudBaseOffset(),
              static_cast<int>(static_cast<int>(41000 / std::cos(0.3)) * std::sin(0.3) - 0.5 * foot));
}

TEST(CRigDataSetupTest, TheMainMastCopiesAnExtraMastButKeepsItsOwnStaysBaseAndUnriggedGaff)
{
    CRigData rig;
    rig.SetForestayBase(310000);
    rig.AddForestay();
    rig.AddForestay();
    rig.GetSpreaders().push_back(new CRigSpreader(100, 200, 0));
    CRigGaff& mainGaff = *rig.GetGaffData(0);
    // The main gaff gets a hoist height and an upper length, while the extra mast's gaff is left
    // unset until the second copy.
    mainGaff.SetMastHoistHeight(900000);
    mainGaff.SetUpperLength(200000);

    CMastData& mast = *rig.AddMast();
    mast.SetMastHeight(1234567);
    mast.SetMastBase(4321);
    mast.SetBoomAngle(12.0);
    mast.SetCraneLength(7000);
    mast.GetMainRunner().SetCraneLength(3000);
    mast.SetIncludeInnerCapDiagonal(2, true);
    mast.SetInnerCapDiagonalOffset(2, Point2i(11, 22));
    mast.SetMastCollarHeight(17.5);
    mast.SetRotationAngle(3.5);
    mast.AddForestay();
    mast.GetSpreaders().push_back(new CRigSpreader(300000, 60000, 0));
    mast.GetSpreaders().push_back(new CRigSpreader(600000, 40000, 0));

    rig.SetBoomAngle(0, 5.0);
    rig.ClearGeomChanged();
    rig.CopyMainMastData(mast);
    EXPECT_TRUE(rig.IsGeomChanged());
    EXPECT_EQ(rig.GetMastHeight(0), 1234567);
    EXPECT_EQ(rig.GetMastBase(0), 4321);
    // Neither the rig's own 5 degrees nor the extra mast's 12 survives: the copy leaves the boom
    // amidships.
    EXPECT_EQ(rig.GetBoomAngle(0), 0.0);
    // The runner's crane wins when it has one.
    EXPECT_EQ(rig.GetCraneLengthValue(), 3000);
    EXPECT_TRUE(rig.IncludeInnerCapDiagonal(2));
    EXPECT_EQ(rig.GetInnerCapDiagonalOffset(2), Point2i(11, 22));
    EXPECT_EQ(rig.GetMastCollarHeight(), 17.5);
    EXPECT_EQ(rig.GetRotationAngle(), 3.5);
    ASSERT_EQ(rig.GetSpreaders().size(), 2u);
    EXPECT_EQ(rig.GetSpreaders()[1]->GetHeight(), 600000);
    // The copy makes new spreaders. Sharing the pointers would let a change or deletion on one
    // mast reach the other.
    EXPECT_NE(rig.GetSpreaders()[0], mast.GetSpreaders()[0]);
    // The two forestays added to the rig give way to the extra mast's one; the lists are replaced,
    // not joined.
    EXPECT_EQ(rig.GetNumForestays(), 1);
    EXPECT_NE(rig.GetForestay(0), mast.GetForestay(0));
    // Not copied: the forestay base; the gaff of a mast that rigs none.
    EXPECT_EQ(rig.GetForestayBase(0), 310000);
    EXPECT_EQ(rig.GetGaffData(0), &mainGaff);
    EXPECT_EQ(rig.GetGaffData(0)->GetMastHoistHeight(), 900000);

    // With a hoist height and an upper length the extra mast's gaff counts as rigged, so the
    // second copy takes it over as an object of its own.
    mast.GetGaffData()->SetMastHoistHeight(700000);
    mast.GetGaffData()->SetUpperLength(150000);
    rig.CopyMainMastData(mast);
    EXPECT_NE(rig.GetGaffData(0), mast.GetGaffData());
    // The gaff is fetched from the rig again, since the copy may have replaced the object mainGaff
    // refers to.
    EXPECT_EQ(rig.GetGaffData(0)->GetMastHoistHeight(), 700000);
}
