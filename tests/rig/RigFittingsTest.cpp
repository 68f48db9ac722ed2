// The small stored objects of the rig: flicker, spinnaker hoist, forestay, runner
// settings and notes, with their golden records and their geometry.
#include "rig/CFlickerData.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigCheckStay.h"
#include "rig/CRigData.h"
#include "rig/CRigDataNotes.h"
#include "rig/CSpinHoist.h"
#include "rig/CableProperties.h"
#include "rig/RunningRigEntry.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using testsupport::Load;
using testsupport::Store;
using Bytes = std::vector<BYTE>;
} // namespace

TEST(RigFittingsTest, DefaultRecordsMatchTheirGoldenBytes)
{
    CSpinHoist hoist;
    CForeTriangle stay;
    CFlickerData flicker;
    EXPECT_EQ(Store(hoist), testsupport::Golden("rig/CSpinHoist_default.bin"));
    EXPECT_EQ(Store(stay), testsupport::Golden("rig/CForeTriangle_default.bin"));
    const Bytes flickerBytes = Store(flicker);
    EXPECT_EQ(flickerBytes, testsupport::Golden("rig/CFlickerData_default.bin"));
    // The flicker is stored under the spinnaker hoist's class record, schema 4.
    ASSERT_GE(flickerBytes.size(), 16u);
    EXPECT_EQ(std::string(flickerBytes.begin() + 6, flickerBytes.begin() + 16), "CSpinHoist");
    EXPECT_EQ(flickerBytes[2], 4);
}

// Radius and centre angle follow from each other by dividing the batten length, so a zero in
// either one would give infinity or not a number. The setters are tried in both directions, and
// each zero must lead to a derived 0.
TEST(RigFittingsTest, AFlickerWithoutAnArcHasZeroDerivedValuesInsteadOfNotANumber)
{
    CFlickerData flicker;
    EXPECT_EQ(flicker.GetRadius(), 0);
    EXPECT_EQ(flicker.GetChordLen(), 0);
    EXPECT_EQ(flicker.GetStayVector(), Point3i(0, 0, 0));
    flicker.SetBattenLen(100000);
    flicker.SetRadius(0);
    EXPECT_EQ(flicker.GetCenterAngle(), 0.0);
    EXPECT_EQ(flicker.GetChordLen(), 0);
    flicker.SetCenterAngle(0.0);
    EXPECT_EQ(flicker.GetRadius(), 0);
}

// The centre angle is twice the chord angle, 0.5, and the radius is the arc length divided by it:
// 100000 / 0.5 = 200000. The chord is 2 * 200000 * sin(0.25) = 98961.58, cut to 98961.
TEST(RigFittingsTest, FlickerDerivesTheArcFromTheValueGiven)
{
    CFlickerData flicker;
    flicker.SetBattenLen(100000);
    flicker.SetChordAngle(0.25);
    EXPECT_DOUBLE_EQ(flicker.GetCenterAngle(), 0.5);
    EXPECT_EQ(flicker.GetRadius(), 200000);
    EXPECT_EQ(flicker.GetChordLen(), static_cast<int>(std::sin(0.25) * 2 * 200000));
    // The getters above have already worked out the arc, which clears the dirty mark. A copy
    // starts dirty again, even when its source was clean.
    EXPECT_FALSE(flicker.IsDirty());
    const Point3i v = flicker.GetStayVector();
    EXPECT_GT(v.x, 0);
    EXPECT_LT(v.z, 0);
    CFlickerData copy(flicker);
    EXPECT_TRUE(copy.IsDirty());

    // A SetBy outside 0..2 computes nothing but is clean after a getter.
    rigfixture::Bytes b;
    // The 7 and the 9 are the stored radius and chord length. They must come back exactly as read,
    // since no derivation replaces them.
    b.Class("CSpinHoist", 4).Int(5).Double(0.1).Int(7).Double(0.2).Int(9).Int(5);
    CFlickerData odd;
    Load(odd, b.Get());
    EXPECT_EQ(odd.GetRadius(), 7);
    EXPECT_EQ(odd.GetChordLen(), 9);
    EXPECT_FALSE(odd.IsDirty());
}

TEST(RigFittingsTest, HoistArchiveOfSchemaOneKeepsTheLaterFields)
{
    rigfixture::Bytes b;
    // A schema 1 record ends after three ints and two Bools. The name and the bobstay offset are
    // not in it and keep the values of a new hoist.
    b.Class("CSpinHoist", 1).Ints({300000, 350000, 1600000}).Bool(true).Bool(true);
    CSpinHoist hoist;
    Load(hoist, b.Get());
    EXPECT_EQ(hoist.GetSpinPoleLength(), 300000);
    EXPECT_TRUE(hoist.GetSpinIsBowsprit());
    EXPECT_EQ(hoist.GetName(), "");
    EXPECT_EQ(hoist.GetSpinBobstayOffset(), 0);
}

TEST(RigFittingsTest, HoistGeometryFollowsItsPoleOrTheRigsAndAnUnlinkedHoistAnswersZero)
{
    CSpinHoist unlinked;
    // Even with its own pole set, a hoist without a rig has no mast to measure from, so its points
    // and its angle are zero.
    unlinked.SetSpinHasPole(true);
    unlinked.SetSpinPoleLength(100000);
    EXPECT_EQ(unlinked.GetSpinPoleEndPoint(false), Point3i(0, 0, 0));
    EXPECT_EQ(unlinked.GetSpinMastPoint(), Point3i(0, 0, 0));
    EXPECT_EQ(unlinked.GetSpinLuffAngle(), 0.0);

    CRigData rig;
    CSpinHoist* hoist = rig.AddSpinHoist();
    // Without a pole of its own the hoist gives the rig's pole end. Index 0 asks the rig for its
    // own pole, while index 1 further down reaches the added hoist.
    EXPECT_EQ(hoist->GetSpinPoleEndPoint(true), rig.GetSpinPoleEndPoint(0, false));
    hoist->SetSpinHasPole(true);
    hoist->SetSpinPoleLength(300000);
    hoist->SetSpinPoleHeight(200000);
    hoist->SetPoleAngle(0.0);
    EXPECT_EQ(hoist->GetSpinPoleEndPoint(false), hoist->GetSpinPoleEndPoint(true));
    // The pole reaches 300000 forward from a point 20000 in front of the origin, so x is -320000.
    // At a pole angle of 0 the flag makes no difference.
    EXPECT_EQ(hoist->GetSpinPoleEndPoint(true), Point3i(-300000 - 20000, 0, 200000));
    hoist->SetSpinIsBowsprit(true);
    // A bowsprit ignores the pole angle: at 1.0 the end still has y = 0. It also starts another
    // 300000 further forward, so x is -620000.
    hoist->SetPoleAngle(1.0);
    EXPECT_EQ(hoist->GetSpinPoleEndPoint(false), hoist->GetSpinPoleEndPoint(true));
    EXPECT_EQ(hoist->GetSpinPoleEndPoint(true), Point3i(-(20000 + 300000 + 300000), 0, 200000));
    // Pole end and halyard point at one height: a luff angle of 0.
    hoist->SetSpinHoist(200000);
    // The hoist must be a pole again for the last check, because a bowsprit would ignore the
    // angle.
    hoist->SetSpinIsBowsprit(false);
    EXPECT_EQ(hoist->GetSpinLuffAngle(), 0.0);
    // The rig asks its hoist with its own pole angle.
    rig.SetSpinPoleAngle(0.5);
    // With the rig's angle of 0.5, y is -143827.66, cut toward zero to -143827. The hoist's own
    // angle is still 1.0 and would give about -252441, so the two cannot be confused.
    EXPECT_EQ(rig.GetSpinPoleEndPoint(1, false).y, static_cast<int>(-300000 * std::sin(0.5)));
}

TEST(RigFittingsTest, ForestayArchiveAndLengths)
{
    rigfixture::Bytes b;
    // The third int is the height. Name and LLMax are set before loading because this schema does
    // not hold them, and a load must leave them as they are.
    b.Class("CForeTriangle", 1).Ints({1, 2, 3, 4, 5});
    CForeTriangle stay;
    stay.SetName("Kept");
    stay.SetLLMax(6);
    Load(stay, b.Get());
    EXPECT_EQ(stay.GetForestayHeight(), 3);
    EXPECT_EQ(stay.GetName(), "Kept");
    EXPECT_EQ(stay.GetLLMax(), 6);

    // Without a rig there is no base to work out a height from, so the requested length has no
    // effect. The remaining values fit together: the root of 1693635 squared plus 300000 squared
    // is 1720000.
    CForeTriangle lone;
    lone.SetForestayLength(1000000);
    EXPECT_EQ(lone.GetForestayHeight(), 1693635);
    EXPECT_EQ(lone.GetStoredLength(), 1720000);

    CRigData rig;
    CForeTriangle* linked = rig.AddForestay();
    // A stay no longer than its base cannot stand: the height stays.
    linked->SetForestayLength(250000);
    EXPECT_EQ(linked->GetForestayHeight(), 1693635);
    linked->SetForestayLength(1500000);
    // The height is the other side of a right triangle with a base of 300000: the root of 2.16e12
    // is 1469693.8, rounded to 1469694. The length of 250000 above is shorter than the base and
    // would put a negative number under the root.
    EXPECT_EQ(linked->GetForestayHeight(), static_cast<int>(std::floor(std::sqrt(1500000.0 * 1500000.0 - 300000.0 * 300000.0) + 0.5)));
    // On the straight default mast the stay measures what was asked.
    EXPECT_EQ(linked->GetStoredLength(), 1500000);

    // With both links the mast's result stands.
    CMastData* mast = rig.AddMast();
    CForeTriangle both;
    both.SetRig(&rig);
    both.SetData(mast);
    // This stay is linked to the mast alone, so its length is the mast's answer. A stay with both
    // links must give the same value.
    const int fromMast = [&] {
        CForeTriangle only;
        only.SetData(mast);
        return only.GetForestayLength();
    }();
    EXPECT_EQ(both.GetForestayLength(), fromMast);
}

TEST(RigFittingsTest, ForestayPointsRunFromTackToHead)
{
    CRigData rig;
    CMastData* mast = rig.AddMast();
    CForeTriangle* stay = mast->AddForestay();
    Point3i tack;
    Point3i head;
    stay->GetForestayEndPoints(MAST_MAX_BEND, rig, 1, tack, head);
    // The tack x is -320000 + 500000 = 180000. Asking for the position at the height of tack or
    // head must return that end exactly, without a rounding offset.
    EXPECT_EQ(tack, Point3i(-(20000 + 300000) + 500000, 0, 0));
    EXPECT_EQ(stay->GetForestayPositionAtZ(tack.z, MAST_MAX_BEND, rig, 1), tack);
    EXPECT_EQ(stay->GetForestayPositionAtZ(head.z, MAST_MAX_BEND, rig, 1), head);
    // With a forward mast attachment the tack moves to (0, 0, 100000). The end points have to be
    // fetched again, as the earlier ones are plain copies. The rig's own query must follow the
    // change too.
    stay->SetForwardMastAttachment(100000);
    stay->GetForestayEndPoints(MAST_MAX_BEND, rig, 1, tack, head);
    EXPECT_EQ(tack, Point3i(0, 0, 100000));
    EXPECT_EQ(rig.GetForestayPositionAt(1, 0), tack);
}

TEST(RigFittingsTest, RunnerSettingsOfSchemaSevenGetOneZeroDistancePerDeflector)
{
    rigfixture::Bytes b;
    b.Class("CRigCheckStay", 7).Ints({1, 2, 3, 4}).Ints({5, 6}).Bool(true).Ints({7, 8}).Ints({9, 10, 11, 12});
    b.Bool(true).Int(13);                     // lee runner and crane precede the deflector list
    // The 3 is the deflector count and the 14 after the list is already the fixed distance. This
    // schema holds no distance per deflector, so the loader fills in one zero for each and both
    // lists stay the same length.
    b.Int(3).Ints({100, 200, 300}).Int(14);
    CRigCheckStay stay;
    Load(stay, b.Get());
    EXPECT_EQ(stay.GetChainplateWidth(), 2);
    EXPECT_EQ(stay.GetChainplateMastDist(), 4);
    EXPECT_EQ(stay.GetCraneLength(), 13);
    EXPECT_EQ(stay.GetExtraDeflectors(), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(stay.GetExtraDeflectorDistances(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(stay.GetRunnerDeflectorFixedDistance(), 14);
    CRigCheckStay again;
    Load(again, Store(stay));
    EXPECT_EQ(again.GetExtraDeflectorDistances().size(), 3u);
}

TEST(RigFittingsTest, NotesStoreTheirPagesInOrderAndLoadingAddsToThem)
{
    CRigDataNotes notes;
    // Pages are keyed by number: writing page 1 twice replaces its text, so two pages remain.
    // Reading page 9 returns an empty text and must not create that page.
    notes.SetNoteData("second", 5);
    notes.SetNoteData("first", 1);
    notes.SetNoteData("first again", 1);
    EXPECT_EQ(notes.GetNumPages(), 2);
    EXPECT_EQ(notes.GetNoteData(9), "");
    EXPECT_EQ(notes.GetNumPages(), 2);
    CRigDataNotes loaded;
    loaded.SetNoteData("kept", 7);
    // Pages 1 and 5 join the existing page 7, which makes three.
    Load(loaded, Store(notes));
    EXPECT_EQ(loaded.GetNumPages(), 3);
    EXPECT_EQ(loaded.GetNoteData(1), "first again");
    rigfixture::Bytes bad;
    bad.Class("CRigDataNotes", 1).Int(-2);
    CRigDataNotes untouched;
    untouched.SetNoteData("x", 1);
    EXPECT_THROW(Load(untouched, bad.Get()), CArchiveException);
    EXPECT_EQ(untouched.GetNumPages(), 1);
    // A count the bytes left cannot hold is refused before anything is allocated.
    rigfixture::Bytes huge;
    // The one page present has number 1, the same as the page holding "x". If it were stored
    // before the count is refused, "x" would be overwritten, which the last check would show.
    huge.Class("CRigDataNotes", 1).Int(0x7FFFFFFF).Int(1).Text("only one");
    EXPECT_THROW(Load(untouched, huge.Get()), CArchiveException);
    EXPECT_EQ(untouched.GetNoteData(1), "x");
}

TEST(RigFittingsTest, EmptyNotesStoreOnlyTheirCountAndLoadingThemChangesNothing)
{
    CRigDataNotes empty;
    const Bytes bytes = Store(empty);
    EXPECT_EQ(bytes, testsupport::Golden("rig/CRigDataNotes_default.bin"));
    CRigDataNotes notes;
    notes.SetNoteData("kept", 2);
    // A count of 0 adds no pages and does not clear those already there.
    Load(notes, bytes);
    EXPECT_EQ(notes.GetNumPages(), 1);
    EXPECT_EQ(notes.GetNoteData(2), "kept");
}

TEST(RigFittingsTest, RunningRigEntriesCarryTheDefaultWireArea)
{
    const RunningRigEntry plain;
    // The area of a new wire's 5 mm diameter.
    EXPECT_EQ(CableProperties().GetDiameter().value, CableProperties::kDefaultDiameter);
    // This is pi / 4 * 0.005 * 0.005 in square metres, compared exactly and without a tolerance,
    // so even a reordered calculation could fail the test.
    EXPECT_EQ(plain.area, 1.9634954084936207e-05);
    EXPECT_EQ(plain.value, 0.0);
    EXPECT_EQ(plain.first, "");
    const RunningRigEntry sheet("Main sheet", "8 mm", 24.5);
    RunningRigEntry copy;
    copy = sheet;
    EXPECT_EQ(copy.first, "Main sheet");
    EXPECT_EQ(copy.second, "8 mm");
    EXPECT_EQ(copy.value, 24.5);
    // The second text "8 mm" has no influence on the area: the entry keeps the area of the default
    // diameter, and assignment carries it over.
    EXPECT_EQ(copy.area, plain.area);
}
