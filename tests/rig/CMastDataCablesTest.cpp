// An extra mast's wires and its design checks, names and texts byte for byte.
#include "rig/CMastData.h"

#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"
#include "RigTestPoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rigpoints::AddSpreader;

TEST(CMastDataCablesTest, ABareMastHasNoWiresOfItsOwnAndNamesCarryTheMastIndex)
{
    CRigData rig;
    CMastData mast;
    // With no spreaders, no runner attach height and no diamonds there is nothing to build, so
    // both the mast's own spreader wires and its full wire list are empty.
    EXPECT_EQ(mast.GetRigCableSpreaders().numberRigCables(), 0);
    EXPECT_EQ(mast.GetRigCables(rig, 2).numberRigCables(), 0);
    // An attach height above 0 on the main runner is all that changes here, and it yields one
    // wire. The second argument of GetRigCables is the mast index: 2 becomes the suffix _M2 in the
    // name and is also kept on the cable.
    mast.GetMainRunner().SetAttachHeight(1000000);
    const RigCables all = mast.GetRigCables(rig, 2);
    ASSERT_EQ(all.numberRigCables(), 1);
    EXPECT_EQ(all.getRigCables()[0].getName(), "Runner_M2");
    EXPECT_EQ(all.getRigCables()[0].GetMastIndex0(), 2);
}

TEST(CMastDataCablesTest, OneSpreaderGivesItsShroudsDiagonalsAndTheCapPairAfterThem)
{
    CMastData mast;
    mast.SetShroudBaseHalfWidth(60000);
    AddSpreader(mast, 800000, 70000);
    const RigCables cables = mast.GetRigCableSpreaders();
    // The list runs spreader by spreader, verticals before diagonals, starboard before port, and
    // later checks rely on these positions. The cap pair is numbered one past the last spreader,
    // so a single spreader gives D2 in the name.
    EXPECT_EQ(rigpoints::CableNames(cables), (std::vector<std::string>{"V1-Starboard", "V1-Port", "D1-Starboard", "D1-Port",
                                                       "D2-Cap-Starboard", "D2-Cap-Port"}));
    const RigCable& v = cables.getRigCables()[0];
    EXPECT_EQ(v.getCableType(), RigCable::Straight);
    // x is the default mast offset of 500000, and y is the half width of 60000 set above. The port
    // twin at index 1 differs only in the sign of y.
    EXPECT_EQ(v.getEndPoint0(), Point3i(500000, 60000, 0));
    EXPECT_EQ(v.GetAttachment0(), RigCable::Hull);
    EXPECT_EQ(v.GetAttachment1(), RigCable::Spreader);
    EXPECT_EQ(cables.getRigCables()[1].getEndPoint0(), Point3i(500000, -60000, 0));
    const RigCable& cap = cables.getRigCables()[4];
    // The index counts from 0 while the name counts from 1, so index 1 goes with D2.
    EXPECT_EQ(cap.getCableIndex(), 1); // the spreader count
    EXPECT_TRUE(cap.getIsCapCable());
    EXPECT_EQ(cap.GetAttachment0(), RigCable::Spreader);
    // The diagonal starts at the shroud chainplate when the diagonal base is all 0.
    EXPECT_EQ(cables.getRigCables()[2].getEndPoint0(), Point3i(500000, 60000, 0));
}

TEST(CMastDataCablesTest, DeckAttachmentForwardAndInverseDiagonals)
{
    CMastData mast;
    mast.SetFwdDiagBaseOffset(-50000);
    mast.SetFwdDiagBaseHalfWidth(40000);
    AddSpreader(mast, 600000, 70000);
    CRigSpreader* upper = AddSpreader(mast, 1100000, 50000);
    upper->SetDeckAttachment(true);
    upper->SetCustomShroudBase(Point3i(1000, 30000, 500));
    upper->SetInverseDiagonal(true);
    upper->SetDiagonal(false);
    const RigCables cables = mast.GetRigCableSpreaders();
    // The lower spreader gives V1, D1 and the forward pair FD1. The upper one has its diagonal
    // switched off, so it gives V2 and the inverse pair ID2 but no D2, and no cap pair follows.
    EXPECT_EQ(rigpoints::CableNames(cables), (std::vector<std::string>{"V1-Starboard", "V1-Port", "D1-Starboard", "D1-Port",
                                                       "FD1-Starboard", "FD1-Port", "V2-Starboard", "V2-Port",
                                                       "ID2-Starboard", "ID2-Port"}));
    const RigCable& v2 = cables.getRigCables()[6];
    // The custom shroud base is relative to the mast in x only: 500000 + 1000 = 501000. Its y of
    // 30000 and z of 500 are taken as they stand.
    EXPECT_EQ(v2.getEndPoint0(), Point3i(501000, 30000, 500));
    EXPECT_EQ(v2.GetAttachment0(), RigCable::Hull);
    EXPECT_EQ(cables.getRigCables()[4].getCableType(), RigCable::ForwardDiagonal);
    // Index 8 is ID2-Starboard, whose first end sits on a spreader, unlike the V2 shroud at index
    // 6, which starts at the hull.
    EXPECT_EQ(cables.getRigCables()[8].GetAttachment0(), RigCable::Spreader);
}

TEST(CMastDataCablesTest, RunnersComeWindwardFirstThenTheirLeeTwins)
{
    CMastData mast;
    CRigCheckStay stay;
    EXPECT_EQ(mast.GetRigCableRunners(stay, 0, false).numberRigCables(), 0);
    stay.SetIncludeCheck(true);
    // The include flag alone gives no wire: the attach height is still 0 at this point.
    EXPECT_EQ(mast.GetRigCableRunners(stay, 0, false).numberRigCables(), 0);

    stay.SetAttachHeight(1300000);
    stay.SetChainplateMastDist(400000);
    stay.SetChainplateWidth(80000);
    stay.SetCheckAttachHeight(1000000);
    stay.SetCheckAttachDist(100000);
    stay.SetRunnerDeflector(900000);
    stay.SetIncludeLeeRunner(true);
    const RigCables cables = mast.GetRigCableRunners(stay, 0, false);
    // Index 0 gives the plain names, and a single deflector carries no number. The lee twins
    // repeat the whole windward group in the same order, so each twin lies four places after its
    // windward wire.
    EXPECT_EQ(rigpoints::CableNames(cables), (std::vector<std::string>{"Runner", "Runner - lower", "Runner Deflector", "Checkstay",
                                                       "Runner-Lee", "Runner - lower-lee", "Runner Deflector-Lee",
                                                       "Checkstay-Lee"}));
    // The chain plate lies at x = mast offset 500000 + distance 400000 = 900000. The windward wire
    // ends at y = -80000 and its lee twin, four places on, at +80000.
    EXPECT_EQ(cables.getRigCables()[1].getEndPoint1(), Point3i(900000, -80000, 0));
    EXPECT_EQ(cables.getRigCables()[5].getEndPoint1(), Point3i(900000, 80000, 0));
    EXPECT_EQ(cables.getRigCables()[1].getCableType(), RigCable::RunnerLower);

    // A second deflector height makes both deflectors numbered, the main one first. The non-zero
    // runner index 2 also changes the names to the Extra form.
    stay.GetExtraDeflectors().push_back(700000);
    stay.SetIncludeLeeRunner(false);
    const RigCables extra = mast.GetRigCableRunners(stay, 2, true);
    EXPECT_EQ(rigpoints::CableNames(extra), (std::vector<std::string>{"Extra Runner 2", "Extra Runner 2 - lower",
                                                      "Extra Runner 2 Deflector 1", "Extra Runner 2 Deflector 2",
                                                      "Extra Checkstay 2"}));
    // Without a lee runner and on starboard tack the chain plate is to starboard.
    EXPECT_EQ(extra.getRigCables()[1].getEndPoint1(), Point3i(900000, 80000, 0));
}

TEST(CMastDataCablesTest, ADefaultMastPassesEveryCheck)
{
    CMastData mast;
    CString text("kept");
    EXPECT_FALSE(mast.DoRigDesignErrorCheck(text));
    // A passing check leaves the caller's text as it was and does not clear it.
    EXPECT_EQ(text, "kept");
}

TEST(CMastDataCablesTest, CheckTextsAreTheStoredDesignsByteForByte)
{
    CMastData mast;
    mast.SetBoomHeight(mast.GetMastHeight());
    CString text;
    // A boom exactly at the mast top still passes, as the comparison is strict. One unit more, set
    // next, is reported.
    EXPECT_FALSE(mast.DoRigDesignAttachmentHeightErrorCheck(text));
    mast.SetBoomHeight(mast.GetMastHeight() + 1);
    AddSpreader(mast, 1600000, 50000);
    AddSpreader(mast, 1700000, 50000);
    mast.GetExtraCheckStays().resize(1);
    mast.GetExtraCheckStays()[0].SetAttachHeight(1600000);
    EXPECT_TRUE(mast.DoRigDesignAttachmentHeightErrorCheck(text));
    // The messages follow the check's own order and not the order of the calls above: boom, extra
    // runners, then spreaders. Each failing item adds a line, numbered from 1. The default mast
    // height is 1520000, so 1600000 and 1700000 both lie above it.
    EXPECT_EQ(text, "Boom height is above the mast top. \n"
                    "Extra runner-1 height is above the mast top. \n"
                    "Spreader-1 height is above the mast top. \n"
                    "Spreader-2 height is above the mast top. \n");

    CMastData sections;
    // Two of the three sections have a zero dimension, one in each direction, yet the mast is
    // reported once.
    sections.GetMastSections() = {mastSection{20000, 10000, 0.0}, mastSection{0, 10000, 0.5},
                                  mastSection{20000, 0, 1.0}};
    // With a boom length of 0, the empty boom section draws no message.
    sections.SetBoomLength(0);
    sections.SetBoomSection(Point2i(0, 0));
    CString sectionText;
    EXPECT_TRUE(sections.DoRigSectionsErrorCheck(sectionText));
    EXPECT_EQ(sectionText, "Mast has invalid section size. \n");

    CMastData library;
    library.SetRigUseSectionLib(true);
    library.SetBoomSectionLibName("No such boom");
    CString libraryText;
    EXPECT_TRUE(library.DoRigSectionsErrorCheck(libraryText));
    // A library name that was never chosen and one that the library lacks get different texts.
    // Here only the boom has a name, so only the boom is reported as not found.
    EXPECT_EQ(libraryText, "Mast section selection is undefined.\n"
                           "Boom section selection not found in library.\n"
                           "Crane section selection is undefined.\n");
}

TEST(CMastDataCablesTest, TheFullCheckRunsAllFourInOrder)
{
    CMastData mast;
    mast.SetShroudHeight(mast.GetMastHeight() + 5);
    CRigSpreader* spreader = AddSpreader(mast, 800000, 50000);
    // In these offset pairs y is the horizontal part. For the diamond's heights x is the vertical
    // part, which is why -1 there is reported as a negative vertical offset.
    spreader->SetDiagonalOffset(Point2i(0, 10001));
    spreader->SetInnerDimension(Point2i(0, 2000));
    auto* diamond = new CRigDiamond();
    // The diamond is given its mast before the check runs, since its offsets are judged against
    // that mast's tube.
    diamond->SetData(&mast);
    diamond->SetTopHeight(Point2i(1000000, 10001));
    diamond->SetBottomAttachHeightInferior(Point2i(-1, 0));
    mast.GetDiamonds().push_back(diamond);
    CString text;
    EXPECT_TRUE(mast.DoRigDesignErrorCheck(text));
    // All the checks write to the same text, and a failure in one does not stop the next.
    // Attachment heights come first, then diagonal offsets, diamonds and section sizes, so the
    // spreader's section comes last although it was set before the diamond.
    EXPECT_EQ(text, "Shroud top attachment height is above the mast top. \n"
                    "D-1 Horizontal offset is off the mast tube. \n"
                    "Diamond-1 Top horizontal offset is off the mast tube. \n"
                    "Diamond-1 Bot Inferior vertical offset is negative. \n"
                    "Spreader-1 has invalid section size. \n");
}
