// The rig object: its defaults, index conventions, list operations, the setters and
// the four rebuild flags they raise, and the two copy operations.
#include "rig/CRigData.h"

#include "geometry/curves/CEditableCurve.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CSpinHoist.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// The rig with its tubes built and every flag down, so a setter's flags show.
void Settle(CRigData& rig)
{
    // The three reads are made for their side effect: reading a tube rebuilds it and lowers its
    // dirty flag. The geometry flag is a separate one and needs the call at the end.
    rig.GetMastTubeMax();
    rig.GetMastTubePre();
    rig.GetMastTubeMid();
    rig.ClearGeomChanged();
}

// False as soon as one flag is down, so its negation does not prove that a setter was quiet; the
// tests for quiet setters look at the flags one by one.
bool AllFlagsUp(CRigData& rig)
{
    // Reading a tube rebuilds it, so the dirty flags are looked at directly first.
    return rig.IsGeomChanged() && rig.IsTubeDirty(MAST_MAX_BEND) && rig.IsTubeDirty(MAST_PRE_BEND) &&
           rig.IsTubeDirty(MAST_MID_BEND);
}

} // namespace

TEST(CRigDataTest, NewRigHoldsTheDesignDefaults)
{
    CRigData rig;
    EXPECT_EQ(rig.GetMastHeight(), 1720000);
    EXPECT_EQ(rig.GetForestayBase(), 300000);
    EXPECT_EQ(rig.GetForestayHeight(), 1693635);
    // The stay height is one leg of a right triangle with the mast height as hypotenuse and the
    // stay base as the other leg: about 1693635.14, rounded to 1693635.
    EXPECT_EQ(rig.GetForestayHeight(), static_cast<int>(std::floor(std::sqrt(1720000.0 * 1720000.0 - 300000.0 * 300000.0) + 0.5)));
    EXPECT_EQ(rig.GetSpinHoist(), rig.GetMastHeight());
    EXPECT_EQ(rig.GetShroudHeight(), rig.GetMastHeight());
    EXPECT_TRUE(rig.GetIsMastCurveFromBoom());
    EXPECT_TRUE(rig.GetDiagBaseOffsetFromMast());
    // A quarter of pi: the angle is held in radians and starts at 45 degrees.
    EXPECT_DOUBLE_EQ(rig.GetSpinPoleAngle(), 0.7853981633974475);
    for (CEditableCurve* c : {rig.GetMastBendDataXZ(), rig.GetMastBendDataYZ(), rig.GetMastBendDataPreXZ()}) {
        // An ASSERT, because the next lines read points 2 and 4 and need all five to exist.
        ASSERT_EQ(c->GetNumPoints(), 5);
        EXPECT_EQ(c->GetPoint(4).x, 1680000.0);
        EXPECT_EQ(c->GetPoint(2).x, 840000.0);
    }
    EXPECT_EQ(rig.GetMastBendDataXZ()->GetName(), "Max");
    EXPECT_EQ(rig.GetMastBendDataPreXZ()->GetName(), "Pre");
    EXPECT_EQ(rig.GetMastBendDataYZ()->GetName(), "Lateral");
    // 6607380 is the Windows colour reference of red 20, green 210, blue 100.
    EXPECT_EQ(rig.GetMastBendDataYZ()->GetColor(), 6607380u);
    // The red byte is lowest: 20 + 210 * 256 + 100 * 65536 = 6607380.
    EXPECT_EQ(rig.GetMastBendDataYZ()->GetColor(), RGB(20, 210, 100));
    EXPECT_EQ(rig.GetMastDimLong(), 20000);
    EXPECT_EQ(rig.GetMastDimTran(), 10000);
    EXPECT_NE(rig.GetGaffData(), nullptr);
}

TEST(CRigDataTest, EveryConstructionResetsTheSharedForestayVerticalHeight)
{
    CRigData rig;
    // The vertical height is static, so a setter on one rig changes the value every rig sees.
    rig.SetForestayLength(1500000);
    EXPECT_NE(CRigData::GetForestayVerticalHeight(), 300000.0);
    // Constructing a second rig is enough to put the shared value back, although the first rig is
    // still alive with its own stay length.
    CRigData another;
    EXPECT_EQ(CRigData::GetForestayVerticalHeight(), 300000.0);
}

TEST(CRigDataTest, ExactlyTheListedSettersRaiseTheFourFlags)
{
    // Each value differs from what a new rig holds where the setter compares first, as
    // SetBoomAngle does; an unchanged angle would raise nothing.
    const std::vector<std::pair<const char*, std::function<void(CRigData&)>>> raising = {
        {"SetMastRake", [](CRigData& r) { r.SetMastRake(100); }},
        {"SetBoomLength", [](CRigData& r) { r.SetBoomLength(1); }},
        {"SetBoomSection", [](CRigData& r) { r.SetBoomSection(Point2i(1, 1)); }},
        {"SetCraneLength", [](CRigData& r) { r.SetCraneLength(1); }},
        {"SetForestayHeight", [](CRigData& r) { r.SetForestayHeight(1); }},
        {"SetShroudBaseOffset", [](CRigData& r) { r.SetShroudBaseOffset(1); }},
        {"SetDiagBaseHeight", [](CRigData& r) { r.SetDiagBaseHeight(1); }},
        {"SetFwdDiagBaseOffset", [](CRigData& r) { r.SetFwdDiagBaseOffset(1); }},
        {"SetMastBase", [](CRigData& r) { r.SetMastBase(1); }},
        {"SetIncludeCheckStay", [](CRigData& r) { r.SetIncludeCheckStay(7); }},
        {"SetRunnerCheckstayDeflector", [](CRigData& r) { r.SetRunnerCheckstayDeflector(1); }},
        {"SetMastHeight", [](CRigData& r) { r.SetMastHeight(1700000); }},
        {"SetBoomHeight", [](CRigData& r) { r.SetBoomHeight(50000); }},
        {"SetBoomAngle", [](CRigData& r) { r.SetBoomAngle(0, 5.0); }},
        {"SetGeomDirty", [](CRigData& r) { r.SetGeomDirty(); }},
    };
    // A new, settled rig for each setter, so flags raised by one cannot hide that the next raises
    // none.
    for (const auto& [name, set] : raising) {
        CRigData rig;
        Settle(rig);
        set(rig);
        EXPECT_TRUE(AllFlagsUp(rig)) << name;
    }
    // Setters that must leave the tubes alone. The boom angle appears here with its default of
    // 0.0, the unchanged case of the entry in the list above.
    const std::vector<std::pair<const char*, std::function<void(CRigData&)>>> quiet = {
        {"SetMastDim", [](CRigData& r) { r.SetMastDim(30000, 15000); }},
        {"MakeDefaultSectionList", [](CRigData& r) { r.MakeDefaultSectionList(); }},
        {"SetSpinHoistToTip", [](CRigData& r) { r.SetSpinHoistToTip(1); }},
        {"SetPinOffset", [](CRigData& r) { r.SetPinOffset(1); }},
        {"SetMastAngle", [](CRigData& r) { r.SetMastAngle(0.1, 0); }},
        {"SetBoomAngle unchanged", [](CRigData& r) { r.SetBoomAngle(0, 0.0); }},
        {"ScaleRigAttachments", [](CRigData& r) { r.ScaleRigAttachments(2.0); }},
    };
    for (const auto& [name, set] : quiet) {
        CRigData rig;
        Settle(rig);
        set(rig);
        EXPECT_FALSE(rig.IsGeomChanged()) << name;
        EXPECT_FALSE(rig.IsTubeDirty(MAST_MAX_BEND)) << name;
    }
    // The setter takes a number and the getter answers yes or no: 7 reads back as true.
    CRigData rig;
    rig.SetIncludeCheckStay(7);
    EXPECT_TRUE(rig.GetIncludeCheckStay());
}

TEST(CRigDataTest, ANotANumberBoomAngleAlwaysCountsAsChanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CRigData rig;
    // Stored before settling, so the second call passes the value already held. Since NaN never
    // equals itself, the comparison still sees a change.
    rig.SetBoomAngleVert(0, nan);
    Settle(rig);
    rig.SetBoomAngleVert(0, nan);
    EXPECT_TRUE(rig.IsGeomChanged());

    CMastData* mast = rig.AddMast();
    // Builds the mast's tube so its dirty flag is down; otherwise the check after the unchanged
    // angle could not pass.
    mast->GetMastTubeMax();
    // Mast 1 is the extra mast just added. Its angle is already 0.0, so nothing is marked dirty,
    // while 3.0 marks the mast's own tube.
    rig.SetBoomAngleVert(1, 0.0);
    EXPECT_FALSE(mast->IsTubeDirty(MAST_MAX_BEND));
    rig.SetBoomAngleVert(1, 3.0);
    EXPECT_TRUE(mast->IsTubeDirty(MAST_MAX_BEND));
    EXPECT_EQ(rig.GetBoomAngleVert(1), 3.0);
}

TEST(CRigDataTest, NewStaysAndHoistsAreNamedWithASpaceAndLinked)
{
    CRigData rig;
    CForeTriangle* stay = rig.AddForestay();
    EXPECT_EQ(stay->GetName(), "Stay 1");
    rig.AddSpinHoist();
    // The number in the name is the count after adding, so the second hoist is 2.
    CSpinHoist* hoist = rig.AddSpinHoist();
    EXPECT_EQ(hoist->GetName(), "Hoist 2");
    EXPECT_EQ(hoist->GetRig(), &rig);
    // A linked stay measures itself on this rig.
    EXPECT_EQ(stay->GetForestayLength(), stay->GetStoredLength());
    // Two zero lengths would also be equal, so this makes the comparison before it mean something.
    EXPECT_GT(stay->GetStoredLength(), 0);
}

TEST(CRigDataTest, DeletingUnlinksWithoutDestroyingAndBadIndicesChangeNothing)
{
    CRigData rig;
    CMastData* mast = rig.AddMast();
    CForeTriangle* stay = rig.AddForestay();
    CSpinHoist* hoist = rig.AddSpinHoist();
    // Each list holds one object at index 0. These calls try the first index past the end, a
    // negative one and one far out, and none may remove anything.
    rig.DeleteMast(1);
    rig.DeleteForestay(-1);
    rig.DeleteSpinHoist(5);
    EXPECT_EQ(rig.GetNumMasts(), 1);
    EXPECT_EQ(rig.GetNumForestays(), 1);
    EXPECT_EQ(rig.GetNumSpinHoists(), 1);
    // Deleting only takes the pointer out of the list. The raw pointers kept above stay valid, and
    // from here the caller has to free the objects.
    rig.DeleteMast(0);
    rig.DeleteForestay(0);
    rig.DeleteSpinHoist(0);
    EXPECT_EQ(rig.GetNumMasts(), 0);
    // The removed objects are the caller's now, still whole.
    std::unique_ptr<CMastData> ownedMast(mast);
    // Locals are destroyed in reverse order, so the three removed objects go before the rig does.
    std::unique_ptr<CForeTriangle> ownedStay(stay);
    std::unique_ptr<CSpinHoist> ownedHoist(hoist);
    // The default height of an extra mast, which is not the main mast's 1720000.
    EXPECT_EQ(ownedMast->GetMastHeight(), 1520000);
    EXPECT_EQ(ownedStay->GetName(), "Stay 1");
    EXPECT_EQ(ownedHoist->GetName(), "Hoist 1");
}

TEST(CRigDataTest, IndicesOutsideTheListsFallBackToTheMainMastAndStay)
{
    CRigData rig;
    // The rig has no extra stay yet, so index 1 already falls back to its own stay.
    EXPECT_EQ(rig.GetForestayHeight(1), 1693635);
    CMastData* mast = rig.AddMast();
    mast->SetMastHeight(1000000);
    EXPECT_EQ(rig.GetMastHeight(1), 1000000);
    // Index 3 is past the one extra mast and gives the main mast's height.
    EXPECT_EQ(rig.GetMastHeight(3), 1720000);
    // GetMastData counts extra masts from 0 and does not fall back: the only one is at 0, so 1
    // gives null.
    EXPECT_EQ(rig.GetMastData(1), nullptr);
    EXPECT_EQ(rig.GetMastOffset(1), 500000);
    // The offset does not take over the 500000 of a new extra mast; a missing mast gives 0, the
    // main mast's position.
    EXPECT_EQ(rig.GetMastOffset(2), 0);
    EXPECT_EQ(rig.GetCraneLength(7), 0); // a missing mast has no crane
    EXPECT_EQ(rig.GetMastSectionLibName(2), "");
    // A write to a missing mast is dropped, and the read after it gives zero instead of the value
    // just passed.
    rig.SetInnerCapDiagonalOffset(3, Point2i(5, 5));
    EXPECT_EQ(rig.GetInnerCapDiagonalOffset(3), Point2i(0, 0));
    EXPECT_FALSE(rig.IncludeInnerCapDiagonal(-1));
    // With no sections left the two dimensions have fixed fallbacks of 500 and 200, while the
    // look-up by height answers -1.
    rig.GetMastSections().clear();
    EXPECT_EQ(rig.GetMastDimLong(), 500);
    EXPECT_EQ(rig.GetMastDimTran(), 200);
    EXPECT_EQ(rig.GetMastSectionLong(0), -1);
}

TEST(CRigDataTest, MountLocationsRunThroughTheExtraMastsInOrder)
{
    CRigData rig;
    rig.AddForestay();
    // An extra mast brings a stay only when one is added to it: this one has one, the next has
    // two.
    rig.AddMast()->AddForestay();
    CMastData* second = rig.AddMast();
    second->AddForestay();
    CForeTriangle* last = second->AddForestay();
    struct Case {
        // Mounts are numbered through all masts: 0 is the rig's own stay, 1 its added one, 2 the
        // first extra mast's, 3 and 4 the second's. 5 is past the end and comes out as mast 3,
        // stay 0, one beyond the last mast.
        int f, mast, stay;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 2, 0}, {4, 2, 1}, {5, 3, 0}};
    for (const Case& c : cases) {
        // Starting from -1 shows an output the call failed to write, since 0 is a valid answer.
        int m = -1;
        int s = -1;
        rig.GetMountLocation(c.f, m, s);
        EXPECT_EQ(m, c.mast) << c.f;
        EXPECT_EQ(s, c.stay) << c.f;
    }
    // GetForestay leaves out the rig's own stay, so its index is one below the mount number: 3
    // here is mount 4.
    EXPECT_EQ(rig.GetForestay(3), last);
    EXPECT_EQ(rig.GetForestay(4), nullptr);

    // A mount below the first or at the int's end names no stay: each look-up gives
    // what it gives for a missing stay, stepping to neither side of the index.
    for (const int f : {INT_MIN, -1, INT_MAX}) {
        EXPECT_EQ(rig.GetForestay(f), nullptr) << f;
        EXPECT_EQ(rig.GetForestayAngle(f, MAST_PRE_BEND), 0.0) << f;
        EXPECT_EQ(rig.GetForestayPositionAt(f, 1000, MAST_PRE_BEND), Point3i(0, 0, 0)) << f;
        EXPECT_EQ(rig.GetForestayPositionAtZ(f, 1000, MAST_PRE_BEND), Point3i(0, 0, 0)) << f;
        // Distinct non-zero values, so that any write to the end points shows; for a missing stay
        // they must stay as they were.
        Point3i lower(1, 2, 3);
        Point3i upper(4, 5, 6);
        rig.GetForestayEndPoints(f, lower, upper);
        EXPECT_EQ(lower, Point3i(1, 2, 3)) << f;
        EXPECT_EQ(upper, Point3i(4, 5, 6)) << f;
    }
}

TEST(CRigDataTest, CopySimpleTakesOneMastAndOneStayAndFallsBackToTheMainMast)
{
    CRigData source;
    source.SetMastHeight(1600000);
    source.SetSpinPoleLength(123);
    CMastData* mast = source.AddMast();
    mast->SetMastHeight(900000);
    CForeTriangle* stay = source.AddForestay();
    stay->SetForestayPin(777);

    CRigData fromMain;
    // The second argument is the mast and the third the stay. Mast 5 does not exist, so the main
    // mast is taken along with the pole length.
    fromMain.CopySimple(source, 5, 0);
    EXPECT_EQ(fromMain.GetMastHeight(), 1600000);
    EXPECT_EQ(fromMain.GetSpinPoleLength(), 123);

    CRigData fromExtra;
    // Set beforehand to show that the copy resets the target: the 9 is gone afterwards.
    fromExtra.SetSplitForestayOffset(9);
    fromExtra.CopySimple(source, 1, 1);
    EXPECT_EQ(fromExtra.GetMastHeight(), 900000);
    // The source has 123, but when an extra mast is taken the pole length is not carried over and
    // ends at 0.
    EXPECT_EQ(fromExtra.GetSpinPoleLength(), 0);
    EXPECT_EQ(fromExtra.GetForestayPin(), 777);
    EXPECT_EQ(fromExtra.GetSplitForestayOffset(), 0);
    // The chosen mast becomes the copy's main mast; it is not added to the list of extra masts.
    EXPECT_EQ(fromExtra.GetNumMasts(), 0);
}

TEST(CRigDataTest, DeepCopyCopiesTheListsAndKeepsTheTransientMembers)
{
    CRigData source;
    source.AddMast()->SetMastOffset(700000);
    source.AddForestay()->SetForestayPin(5);
    source.AddSpinHoist()->SetSpinHoist(6);
    source.SetCraneSectionLibName("SourceCrane");
    source.SetMastSectionLibName("SourceMast");
    source.GetNotes().SetNoteData("note", 2);
    source.SetBoomAngle(0, 12.0);

    CRigData copy;
    // Set to something other than the source's value, because keeping and copying would otherwise
    // look the same.
    copy.SetCraneSectionLibName("Kept");
    copy.SetActiveMast(MAST_PRE_BEND);
    copy.DeepCopy(source);
    EXPECT_EQ(copy.GetCraneSectionLibName(), "Kept");
    EXPECT_EQ(copy.GetMastSectionLibName(), "SourceMast");
    EXPECT_EQ(copy.GetActiveMast(), MAST_PRE_BEND);
    // The source's 12.0 is not copied: the angle stays at the 0.0 of the new rig.
    EXPECT_EQ(copy.GetBoomAngle(), 0.0);
    ASSERT_EQ(copy.GetNumMasts(), 1);
    // A different object, so changing the copy's mast later does not reach the source.
    EXPECT_NE(copy.GetMastData(0), source.GetMastData(0));
    EXPECT_EQ(copy.GetMastOffset(1), 700000);
    // The copied hoist must point to its new rig; a link left on the source would dangle once the
    // source is gone.
    EXPECT_EQ(copy.GetSpinHoist(0)->GetRig(), &copy);
    EXPECT_EQ(copy.GetForestayPin(1), 5);
    EXPECT_EQ(copy.GetNotes().GetNoteData(2), "note");
}

TEST(CRigDataTest, ActiveBendStateReachesEveryExtraMastAndOnlyAChangeDirtiesTheTubes)
{
    CRigData rig;
    CMastData* mast = rig.AddMast();
    // Settling comes after AddMast so that the flags seen below can come only from the bend state.
    Settle(rig);
    // A new rig is already in max bend, so this call changes nothing and must raise nothing.
    rig.SetActiveMast(MAST_MAX_BEND);
    EXPECT_FALSE(rig.IsGeomChanged());
    rig.SetActiveMast(MAST_MID_BEND);
    EXPECT_TRUE(AllFlagsUp(rig));
    EXPECT_EQ(mast->GetActiveMast(), MAST_MID_BEND);
}

TEST(CRigDataTest, ADeepCopyStoresAsItsSource)
{
    // Every stored value set away from its default, the main mast's and the rig's own.
    CRigData source;
    // Raised by 1000 before each use, so the setters get 2000, 3000 and so on. No two members
    // share a value, which makes a pair swapped by the copy visible.
    int v = 1000;
    for (auto set : {&CRigData::SetMastRake, &CRigData::SetBoomLength, &CRigData::SetBackstayPosition,
                     &CRigData::SetCraneLength, &CRigData::SetMaxP, &CRigData::SetMaxE, &CRigData::SetForestayBase,
                     &CRigData::SetForestayHeight, &CRigData::SetLLMax, &CRigData::SetSpinPoleLength,
                     &CRigData::SetSpinPoleHeight, &CRigData::SetSpinHoist, &CRigData::SetSpinHoistToTip,
                     &CRigData::SetSpinBobstayHeight, &CRigData::SetSpinBobstayOffset, &CRigData::SetShroudHeight,
                     &CRigData::SetShroudTopOffset, &CRigData::SetShroudBaseHalfWidth, &CRigData::SetShroudBaseHeight,
                     &CRigData::SetShroudBaseOffset, &CRigData::SetDiagBaseHalfWidth, &CRigData::SetFwdDiagBaseOffset,
                     &CRigData::SetSpinDist, &CRigData::SetGuyDist, &CRigData::SetMastBase, &CRigData::SetForestayPin,
                     &CRigData::SetTackPin, &CRigData::SetFishermanLowerAttach, &CRigData::SetAftspritLen,
                     &CRigData::SetPinOffset, &CRigData::SetSplitDistance, &CRigData::SetSplitForestayOffset,
                     &CRigData::SetSplitForestayDistance, &CRigData::SetForestayCrane, &CRigData::SetForestayDeflector})
        (source.*set)(v += 1000);
    source.SetVengOffset(Point2d(1.5, 2.5));
    source.SetSheetBoomOffset(3.5);
    source.SetSheetHullOffset(Point3d(4.5, 5.5, 6.5));
    source.SetBackstayOffset(Point2d(7.5, 8.5));
    source.SetMastCollarHeight(9.5);
    source.SetSpinPoleAngle(0.25);
    source.SetRotationAngle(12.0);
    source.SetHasFishermanStay(true);
    source.SetMultiMast(true);
    source.AddMast()->SetMastOffset(700000);
    source.AddForestay()->SetForestayPin(5);
    CRigData copy;
    copy.DeepCopy(source);
    // Compares what the two rigs store, so a stored member that DeepCopy misses shows up without a
    // getter check for it. Members that are not stored are outside this test.
    EXPECT_EQ(testsupport::Store(copy), testsupport::Store(source));
}
