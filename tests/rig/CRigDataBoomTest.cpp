// Boom faces, the mainsheet's hull point and the spinnaker sheeting points.
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CSpinHoist.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CRigDataBoomTest, FacesLieAboveAndBelowTheCentreLineAndRunOneBoomLengthAft)
{
    CRigData rig;
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMastOffset(500000);
    const Point3i b = rig.GetMastPositionAt(1, mizzen->GetBoomHeight() - 5000, false);
    // Default boom section depth 10000: 5000 above and below the centre line.
    struct Case {
        CRigData::BoomPosType type;
        int dz;
    } cases[] = {{CRigData::BoomUpper, 5000}, {CRigData::BoomLower, -5000}, {CRigData::BoomCentre, 0},
                 {static_cast<CRigData::BoomPosType>(7), 0}};
    for (const Case& c : cases) {
        Point3i fwd;
        Point3i aft;
        rig.GetBoomEndPoints(1, c.type, 0.0, 0.0, false, fwd, aft);
        EXPECT_EQ(fwd, Point3i(b.x - 500000, b.y, b.z + c.dz)) << c.type;
        EXPECT_EQ(aft, Point3i(b.x - 500000 + mizzen->GetBoomLength(), b.y, b.z + c.dz)) << c.type;
        rig.GetBoomEndPoints(1, c.type, 0.0, 0.0, true, fwd, aft);
        EXPECT_EQ(fwd, Point3i(b.x, b.y, b.z + c.dz + mizzen->GetMastBase())) << c.type;
    }
    // A positive vertical angle lifts the aft end; a positive boom angle swings it to
    // starboard.
    Point3i fwd;
    Point3i aft;
    rig.GetBoomEndPoints(0, CRigData::BoomLower, 0.0, 10.0, true, fwd, aft);
    EXPECT_GT(aft.z, fwd.z);
    rig.GetBoomEndPoints(0, CRigData::BoomLower, 30.0, 0.0, true, fwd, aft);
    EXPECT_GT(aft.y, 0);
    EXPECT_NEAR(aft.y, rig.GetBoomLength() * 0.5, 2.0);
}

TEST(CRigDataBoomTest, ALibrarySectionPutsTheCentreLineAtItsWidestPoint)
{
    auto& library = GetGlobalSettings()->GetPanelSectionLib();
    auto* entry = new MastPanelSectionInfo("BoomTestSection", true);
    entry->SetSectionLong(0.2); // 20000 units deep
    entry->SetMaxWidthPosition(0.25);
    library.Add(entry);
    CRigData rig;
    rig.SetRigUseSectionLib(true);
    rig.SetBoomSectionLibName("No such boom");
    Point3i fwd;
    Point3i aft;
    rig.GetBoomEndPoints(0, CRigData::BoomUpper, 0.0, 0.0, true, fwd, aft);
    EXPECT_EQ(fwd.z, rig.GetBoomHeight()); // no entry: half the stored depth each way

    rig.SetBoomSectionLibName("BoomTestSection");
    rig.GetBoomEndPoints(0, CRigData::BoomUpper, 0.0, 0.0, true, fwd, aft);
    EXPECT_EQ(fwd.z, rig.GetBoomHeight()); // 15000 above the centre line
    rig.GetBoomEndPoints(0, CRigData::BoomLower, 0.0, 0.0, true, fwd, aft);
    EXPECT_EQ(fwd.z, rig.GetBoomHeight() - 20000);
    rig.GetBoomEndPoints(0, CRigData::BoomCentre, 0.0, 0.0, true, fwd, aft);
    EXPECT_EQ(fwd.z, rig.GetBoomHeight() - 15000);
    library.erase("BoomTestSection");
}

TEST(CRigDataBoomTest, TheSheetHullPointMirrorsOnlyTheHullOffset)
{
    CRigData rig;
    rig.SetSheetBoomOffset(200000.0);
    rig.SetSheetHullOffset(Point3d(1000.4, 5000.5, 20000.0));
    const Point3i port = rig.GetSheetHullPos(0);
    EXPECT_EQ(port, Point3i(201000, 5001, 40000 - 10000 - 20000));
    rig.SetShowStarboardTack(true);
    EXPECT_EQ(rig.GetSheetHullPos(0), Point3i(201000, -5001, 10000));
    // The traveller form: hull offset y plus the car's offset, never mirrored.
    EXPECT_EQ(rig.GetSheetHullPos(0, 3000), Point3i(201000, 8001, 10000));
    // A swung boom does not move it: the offset follows the unswung boom.
    rig.SetBoomAngle(0, 45.0);
    EXPECT_EQ(rig.GetSheetHullPos(0, 3000), Point3i(201000, 8001, 10000));
}

TEST(CRigDataBoomTest, ABoomOfNoLengthHasNoVangLengthAndKeepsItsFittingsAtTheGooseneck)
{
    CRigData rig;
    rig.SetVengOffset(Point2d(100000.0, 80000.0));
    EXPECT_GT(rig.GetVengLength(0), 0.0);
    rig.SetBoomLength(0);
    EXPECT_EQ(rig.GetVengLength(0), 0.0);
    Point3i fwd;
    Point3i aft;
    rig.GetBoomEndPoints(0, CRigData::BoomLower, true, fwd, aft);
    EXPECT_EQ(rig.GetVangBoomPos(true, 0), fwd);
    EXPECT_EQ(rig.GetSheetHullPos(0).x, fwd.x); // no direction to move the sheet along
}

TEST(CRigDataBoomTest, SpinnakerSheetingPointsInBothHeightForms)
{
    CRigData rig;
    const int l0 = rig.GetMastSectionLongAt(0, 0);
    EXPECT_EQ(rig.GetSheetPointPosition(0, 900000, 200000, true), Point3i(0, 0, 0));
    EXPECT_EQ(rig.GetSheetPointPosition(500000, 900000, 200000, false),
              Point3i(900000 - rig.GetForestayBase() - l0, 200000, 500000));

    // A distance shorter than the horizontal run: the halyard point's height, not
    // a value from the root of a negative number.
    const Point3i halyard = rig.GetMastPositionAtFwdFace(0, rig.GetSpinHoist(), false);
    EXPECT_EQ(rig.GetSheetPointPosition(1000, 900000, 200000, true).z, halyard.z + rig.GetMastBase());

    // A height above water turns into the distance from the halyard point and back.
    rig.SetSpinDist(900000);
    rig.SetSpinOffset(200000);
    rig.SetSpinHeightWater(150000);
    EXPECT_TRUE(rig.IsSpinHeightWater());
    EXPECT_EQ(rig.GetSpinHeightWater(), 150000);
    const int top = rig.GetSpinHeight();
    rig.SetSpinHeight(top);
    EXPECT_FALSE(rig.IsSpinHeightWater());
    EXPECT_NEAR(rig.GetSpinHeightWater(), 150000, 2);

    rig.SetGuyDist(800000);
    rig.SetGuyOffset(100000);
    rig.SetGuyHeight(1200000);
    EXPECT_EQ(rig.GetGuyHeight(), 1200000);
    rig.SetGuyHeightWater(rig.GetGuyHeightWater());
    EXPECT_NEAR(rig.GetGuyHeight(), 1200000, 2);
}

TEST(CRigDataBoomTest, ThePoleStartsAtTheMastOrAHoistWithAPole)
{
    CRigData rig;
    Point3i own = rig.GetMastPositionAtFwdFace(0, rig.GetSpinPoleHeight(), false);
    own.z += rig.GetMastBase();
    EXPECT_EQ(rig.GetSpinPoleStartPoint(0), own);
    CSpinHoist* hoist = rig.AddSpinHoist();
    hoist->SetSpinHasPole(false);
    EXPECT_EQ(rig.GetSpinPoleStartPoint(1), own);
    hoist->SetSpinHasPole(true);
    EXPECT_EQ(rig.GetSpinPoleStartPoint(1), hoist->GetSpinPoleStartPoint());
    rig.SetSpinBowsprit(true);
    EXPECT_EQ(rig.GetSpinPoleStartPoint(0),
              Point3i(-rig.GetMastSectionLongAt(0, 0) - rig.GetForestayBase(), 0, rig.GetForestayPin()));
}
