// The rig's design checks: attachment heights, diagonal offsets, diamond wires and spar
// sections of the main mast, and the extra masts' checks under their headings.
#include "rig/CRigData.h"

#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"
#include "rig/CSpinHoist.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A spreader with sections, so that only what a test changes can fail.
CRigSpreader* Strut(int height)
{
    auto* s = new CRigSpreader(height, 50000, 0);
    s->SetInnerDimension(Point2i(3000, 1500));
    s->SetOuterDimension(Point2i(2000, 1000));
    return s;
}

// Serves the jumper lists as well, which hold the same type. Both dimension pairs are positive, so
// a section check passes until a test overwrites one of them.
CRigDiamond* Diamond(int height)
{
    auto* d = new CRigDiamond();
    d->SetHeight(height);
    d->SetInnerDimension(Point2i(3000, 1500));
    d->SetOuterDimension(Point2i(2000, 1000));
    return d;
}

// Runs one check on its own through a member function pointer, so messages from the rig's other
// checks can't mix in. The expected flag is true when the check finds an error, not when the rig
// passes.
std::string Checked(bool (CRigData::*check)(CString&), CRigData& rig, bool expected)
{
    // The seed text shows that a check appends to what the caller already holds. A check that
    // cleared or replaced the string would lose "before|" and fail the comparison.
    CString text("before|");
    EXPECT_EQ((rig.*check)(text), expected);
    return text.GetString();
}

} // namespace

TEST(CRigDataDesignCheckTest, ANewRigPassesEveryCheck)
{
    CRigData rig;
    CString text;
    EXPECT_FALSE(rig.DoRigDesignErrorCheck(text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(CRigDataDesignCheckTest, HeightsAboveTheTopAreListedInOrderAndNumberedOverTheWholeList)
{
    CRigData rig;
    const int top = rig.GetMastHeight(0);
    // A height equal to the mast top is still allowed. The limit is strict, so top passes here and
    // top + 1 is the smallest height that fails below.
    rig.SetBoomHeight(top);
    EXPECT_EQ(Checked(&CRigData::DoRigDesignAttachmentHeightErrorCheck, rig, false), "before|");

    rig.SetBoomHeight(top + 1);
    rig.SetShroudHeight(top + 1);
    rig.SetForestayHeight(top + 1);
    // The passing stay comes first on purpose. The failing one is then reported as "Extra
    // Forestay-2", which shows that the number is the position in the list and not a count of
    // failures.
    rig.AddForestay()->SetForestayHeight(top);
    rig.AddForestay()->SetForestayHeight(top + 1);
    rig.SetSpinHoist(top + 1);
    // The order is reversed here: the failing hoist is first and gets number 1, and the one
    // exactly at the top adds nothing.
    rig.AddSpinHoist()->SetSpinHoist(top + 1);
    rig.AddSpinHoist()->SetSpinHoist(top);
    rig.SetRunnerAttachHeight(top + 1);
    // Only the second stay is given a height. The first keeps its default and has to stay silent,
    // so the message carries the number 2.
    rig.GetExtraCheckStays().resize(2);
    rig.GetExtraCheckStays()[1].SetAttachHeight(top + 1);
    rig.GetSpreaders().push_back(Strut(top));
    rig.GetSpreaders().push_back(Strut(top + 1));
    rig.GetDiamonds().push_back(Diamond(top + 1));
    // Jumpers are numbered apart from diamonds, so this one is Jumper-1 although a Diamond-1 is
    // reported just before it.
    rig.GetJumpers().push_back(Diamond(top + 5));
    EXPECT_EQ(Checked(&CRigData::DoRigDesignAttachmentHeightErrorCheck, rig, true),
              "before|"
              "Boom height is above the mast top. \n"
              "Shroud top attachment height is above the mast top. \n"
              "Forestay attachment height is above the mast top. \n"
              "Extra Forestay-2 height is above the mast top. \n"
              "Spin hoist height is above the mast top. \n"
              "Extra Spin Hoist-1 height is above the mast top. \n"
              "Main runner height is above the mast top. \n"
              "Extra runner-2 height is above the mast top. \n"
              "Spreader-2 height is above the mast top. \n"
              "Diamond-1 height is above the mast top. \n"
              "Jumper-1 height is above the mast top. \n");
}

TEST(CRigDataDesignCheckTest, DiagonalsMeetTheMastWhereTheyEndAndInverseOnesBelowFromTheSpreaderUnder)
{
    CRigData rig;
    // 0.4 m deep up to half the mast, 0.1 m above.
    rig.GetMastSections() = {mastSection{40000, 10000, 0.0}, mastSection{40000, 10000, 0.5},
                             mastSection{10000, 10000, 0.5}, mastSection{10000, 10000, 1.0}};
    // The index counts from zero while the message counts from one, so index 1 appears as CapD-2.
    // Its offset of 5001 is one unit more than half the upper depth, 10000 / 2 = 5000. Index 2
    // sits exactly on 5000 and passes.
    rig.SetIncludeInnerCapDiagonal(1, true);
    rig.SetInnerCapDiagonalOffset(1, Point2i(0, 5001));
    rig.SetIncludeInnerCapDiagonal(2, true);
    rig.SetInnerCapDiagonalOffset(2, Point2i(0, 5000));
    CRigSpreader* low = Strut(500000);
    CRigSpreader* high = Strut(1200000);
    // The inverse diagonal's mast end lies at the lower spreader, where the mast is deep.
    high->SetInverseDiagonal(true);
    // 15000 is within half the depth at the lower spreader, 40000 / 2 = 20000, but beyond the 5000
    // allowed at the upper one. The same offset therefore passes as an inverse diagonal and fails
    // as the ordinary diagonal set next.
    high->SetInverseDiagonalOffset(Point2i(0, 15000));
    high->SetDiagonal(true);
    high->SetDiagonalOffset(Point2i(0, 15000));
    low->SetDiagonal(true);
    low->SetDiagonalOffset(Point2i(0, 20000));
    // List order gives the numbers: low is 1 and high is 2. D-1 is missing from the messages
    // because its offset of 20000 just equals the half depth there.
    rig.GetSpreaders() = {low, high};
    EXPECT_EQ(Checked(&CRigData::DoRigSpreaderDiagonalsErrorCheck, rig, true),
              "before|"
              "CapD-2 Horizontal offset is off the mast tube. \n"
              "D-2 Horizontal offset is off the mast tube. \n");

    // One unit past the half depth at the lower spreader adds the ID-2 line and leaves the other
    // two messages as they were.
    high->SetInverseDiagonalOffset(Point2i(0, 20001));
    EXPECT_EQ(Checked(&CRigData::DoRigSpreaderDiagonalsErrorCheck, rig, true),
              "before|"
              "CapD-2 Horizontal offset is off the mast tube. \n"
              "D-2 Horizontal offset is off the mast tube. \n"
              "ID-2 Horizontal offset is off the mast tube. \n");
}

TEST(CRigDataDesignCheckTest, EachDiamondReportsItsOwnWiresByIndex)
{
    CRigData rig;
    rig.GetDiamonds().push_back(Diamond(800000));
    CRigDiamond* bad = Diamond(900000);
    bad->SetData(&rig);
    bad->SetTopAttachHeightInferiorX(-1);
    rig.GetDiamonds().push_back(bad);
    EXPECT_EQ(Checked(&CRigData::DoRigDiamondCableErrorCheck, rig, true),
              "before|Diamond-2 Top Inferior vertical offset is negative. \n");
}

TEST(CRigDataDesignCheckTest, WithoutTheLibraryOnlyTheFirstBadMastSectionAndSizedPartsAreReported)
{
    CRigData rig;
    // Two entries are bad, one with a zero and one with a negative size, yet a single mast message
    // is expected.
    rig.GetMastSections() = {mastSection{0, 10000, 0.0}, mastSection{20000, -1, 0.5}, mastSection{20000, 10000, 1.0}};
    rig.SetBoomSection(Point2i(10000, 0));
    // With the library switched off, an empty crane selection must not produce a message.
    rig.SetCraneSectionLibName("");
    rig.GetSpreaders().push_back(Strut(400000));
    CRigSpreader* thin = Strut(800000);
    thin->SetOuterDimension(Point2i(2000, 0));
    rig.GetSpreaders().push_back(thin);
    CRigDiamond* flat = Diamond(600000);
    flat->SetInnerDimension(Point2i(-5, 1500));
    rig.GetJumpers().push_back(flat);
    EXPECT_EQ(Checked(&CRigData::DoRigSectionsErrorCheck, rig, true),
              "before|"
              "Mast has invalid section size. \n"
              "Boom has invalid section size. \n"
              "Spreader-2 has invalid section size. \n"
              "Jumper-1 has invalid section size. \n");

    // A boom without length is not looked at.
    rig.SetBoomLength(0);
    EXPECT_EQ(Checked(&CRigData::DoRigSectionsErrorCheck, rig, true),
              "before|"
              "Mast has invalid section size. \n"
              "Spreader-2 has invalid section size. \n"
              "Jumper-1 has invalid section size. \n");
}

TEST(CRigDataDesignCheckTest, LibrarySelectionsAreUndefinedWhenEmptyAndNotFoundWhenMissing)
{
    // This library is global and outlives the test, so the entry added here has to be erased at
    // the end or later tests would find it.
    auto& library = GetGlobalSettings()->GetPanelSectionLib();
    library.Add(new MastPanelSectionInfo("DesignCheckSection", true));
    CRigData rig;
    rig.SetRigUseSectionLib(true);
    rig.SetMastSectionLibName("DesignCheckSection");
    rig.SetBoomSectionLibName("");
    rig.SetCraneSectionLibName("No such crane");
    CRigSpreader* named = Strut(400000);
    named->SetSpreaderSectionLib("DesignCheckSection");
    CRigSpreader* missing = Strut(800000);
    missing->SetSpreaderSectionLib("No such strut");
    rig.GetSpreaders() = {named, missing};
    // This diamond has valid dimensions but no library name. With the library in use the name is
    // what counts, so it is reported as undefined.
    rig.GetDiamonds().push_back(Diamond(600000));
    EXPECT_EQ(Checked(&CRigData::DoRigSectionsErrorCheck, rig, true),
              "before|"
              "Boom section selection is undefined.\n"
              "Crane section selection not found in library.\n"
              "Spreader-2 library section selection not found in library.\n"
              "Diamond-1 library section selection is undefined.\n");

    // Without a crane its selection is not looked at.
    rig.SetCraneLength(0);
    rig.SetMastSectionLibName("");
    CString text;
    EXPECT_TRUE(rig.DoRigSectionsErrorCheck(text));
    EXPECT_EQ(std::string(text.GetString()).find("Crane"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the mast message comes first.
    EXPECT_EQ(std::string(text.GetString()).rfind("Mast section selection is undefined.\n", 0), 0u);
    // The checks above are EXPECT and not ASSERT, so a failed one doesn't leave the test early and
    // this cleanup still runs.
    library.erase("DesignCheckSection");
}

TEST(CRigDataDesignCheckTest, AnExtraMastAddsItsHeadingOnlyWithItsMessages)
{
    CRigData rig;
    rig.AddMast();
    CMastData* second = rig.AddMast();
    // The limit is the extra mast's own height, not the main mast's. The first extra mast is left
    // sound, so the heading "Mast 2" shows that extra masts are numbered from one without counting
    // the main mast.
    second->SetBoomHeight(second->GetMastHeight() + 1);
    CString text;
    EXPECT_TRUE(rig.DoRigDesignErrorCheck(text));
    EXPECT_STREQ(text.GetString(), "\nMast 2\nBoom height is above the mast top. \n");

    // The main mast's messages come first; a failing main mast with sound extra masts
    // adds no heading.
    second->SetBoomHeight(1000);
    rig.SetShroudHeight(rig.GetMastHeight(0) + 1);
    CString main;
    EXPECT_TRUE(rig.DoRigDesignErrorCheck(main));
    EXPECT_STREQ(main.GetString(), "Shroud top attachment height is above the mast top. \n");
}
