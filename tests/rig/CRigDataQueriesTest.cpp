// The rig's geometry queries in each bend state: mast points, rake and sections,
// boom and mainsail, forestays, spinnaker and the attachment edits.
#include "rig/CRigData.h"

#include "geometry/curves/CEditableCurve.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"

#include "support/TestRigs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using testrigs::Bend;

TEST(CRigDataQueriesTest, NewRigIsStraightUprightAndItsForestayMeetsTheFormula)
{
    CRigData rig;
    EXPECT_EQ(rig.GetMastAngle(0), 0.0);
    for (ActiveMast s : {MAST_MAX_BEND, MAST_PRE_BEND, MAST_MID_BEND})
        for (int z : {0, 500000, 1720000})
            EXPECT_EQ(rig.GetMastPositionAt(0, z, false, s), Point3i(0, 0, z)) << s << " " << z;
    EXPECT_EQ(rig.GetMastPositionAt(0, 500000, false, static_cast<ActiveMast>(3)), Point3i(0, 0, 0));
    const Point3i face = rig.GetMastPositionAtFwdFace(0, 1693635, false, MAST_PRE_BEND);
    EXPECT_EQ(face, Point3i(-20000, 0, 1693635));
    const double dx = face.x + 20000.0 + 300000.0;
    const double dz = face.z;
    EXPECT_EQ(rig.GetForestayLength(0), static_cast<int>(std::floor(std::sqrt(dx * dx + dz * dz) + 0.5)));
    EXPECT_EQ(rig.GetMastPositionAtCentreline(0, 1000, false), Point3i(-10000, 0, 1000));
    EXPECT_EQ(rig.GetMastTop(0), Point3i(0, 0, 1720000));
    EXPECT_EQ(rig.GetBoomPosition(0), Point3i(0, 0, 40000));
    int count = 0;
    EXPECT_NE(rig.GetMastPointsFromBase(0, MAST_MID_BEND, count), nullptr);
    EXPECT_GT(count, 2);
    EXPECT_EQ(rig.GetMastPointsFromBase(0, static_cast<ActiveMast>(4), count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(CRigDataQueriesTest, EachBendStateReadsItsOwnTube)
{
    CRigData rig;
    Bend(rig, 40000.0);
    const int mid = 40000 + 840000;
    const int maxX = rig.GetMastPositionAt(0, mid, false, MAST_MAX_BEND).x;
    const int preX = rig.GetMastPositionAt(0, mid, false, MAST_PRE_BEND).x;
    const int midX = rig.GetMastPositionAt(0, mid, false, MAST_MID_BEND).x;
    // The bend, shifted aft by the straight piece below the boom that continues the
    // first slope: the pre-bend is half the maximum bend, the mid bend their mean.
    EXPECT_GT(maxX, 40000);
    EXPECT_LT(maxX, 45000);
    EXPECT_NEAR(2 * preX, maxX, 2);
    EXPECT_NEAR(midX, (maxX + preX) / 2, 50);
    // The blend of the two tubes by a bend factor.
    EXPECT_NEAR(rig.GetMastPositionAt(0, mid, 1.0, false).x, maxX, 1);
    EXPECT_NEAR(rig.GetMastPositionAt(0, mid, 0.0, false).x, preX, 1);
    // The active state is what the short forms read.
    rig.SetActiveMast(MAST_PRE_BEND);
    EXPECT_EQ(rig.GetMastPositionAt(0, mid, false).x, preX);
    // Below the boom the line continues the bend's first slope down to the foot.
    EXPECT_EQ(rig.GetMastPositionAt(0, 0, false, MAST_MAX_BEND).z, 0);
}

TEST(CRigDataQueriesTest, RakeAngleAndSections)
{
    CRigData rig;
    rig.SetMastAngle(0.1, 0);
    EXPECT_EQ(rig.GetMastRake(), 171713);
    EXPECT_NEAR(rig.GetMastAngle(0), 0.1, 1e-6);
    rig.SetMastAngle(0.1, 3); // no such mast: nothing happens
    EXPECT_EQ(rig.GetMastSectionLongAt(0, 900000), 20000);
    rig.SetMastDim(30000, 15000);
    EXPECT_EQ(rig.GetMastSectionLongAt(0, 900000), 30000);
    EXPECT_EQ(rig.GetMastSectionTranAt(0, 0), 15000);
    rig.GetMastSections() = {mastSection{40000, 20000, 0.0}, mastSection{20000, 10000, 1.0}};
    EXPECT_EQ(rig.GetMastSectionLongAt(0, 860000), 30000);
    // The ZRef form turns the height by the main mast's angle first.
    const int z = 800000;
    EXPECT_EQ(rig.GetMastSectionLongAtZRef(0, z), rig.GetMastSectionLongAt(0, static_cast<int>(z / std::cos(0.1))));
    rig.AddMast();
    EXPECT_EQ(rig.GetMastSectionLongAt(2, 1000), -1);
    double position = 0.0;
    EXPECT_EQ(rig.GetMastSectionLongAt(0, 0, position), 40000);
    EXPECT_EQ(position, 0.5);
}

TEST(CRigDataQueriesTest, MainHoistFallsBackAboveTheOriginWhenTheCurveEnds)
{
    CRigData rig;
    const Point3i far = rig.GetMainHoistPosition(0, 3000000, 0, MAST_MAX_BEND);
    EXPECT_EQ(far, Point3i(0, 0, 3000000 + 40000));
    const Point3i reach = rig.GetMainHoistPosition(0, 1000000, 0, MAST_PRE_BEND);
    EXPECT_NEAR(reach.z, 1040000, 2);
    EXPECT_EQ(rig.GetMainHoistPosition(2, 1000, 0, MAST_MAX_BEND), Point3i(0, 0, 0));
}

TEST(CRigDataQueriesTest, ControlPointsOfTheBendCurveWithAndWithoutTheBoomExtension)
{
    Point2d pts[2] = {Point2d(0, 0), Point2d(100000, 0)};
    CEditableCurve curve(pts, 2);
    int count = 0;
    std::unique_ptr<Point3i[]> plain(CRigData::GetMastCurveControlPoints(count, 0.0, &curve, false, 0.0));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(plain[3], Point3i(0, 0, 100000));
    std::unique_ptr<Point3i[]> extended(CRigData::GetMastCurveControlPoints(count, 0.0, &curve, true, 40000.0));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(extended[0], Point3i(0, 0, 0));
    EXPECT_EQ(extended[1], Point3i(0, 0, 10000));
    EXPECT_EQ(extended[2], Point3i(0, 0, 30000));
    EXPECT_EQ(extended[6], Point3i(0, 0, 140000));
}

TEST(CRigDataQueriesTest, SpinnakerPoleEndsAndLuffAngle)
{
    CRigData rig;
    const Point3i centre = rig.GetSpinPoleEndPoint(0, true);
    EXPECT_EQ(centre, Point3i(-400000 - 20000, 0, 400000));
    const Point3i port = rig.GetSpinPoleEndPoint(0, false);
    rig.SetShowStarboardTack(true);
    const Point3i starboard = rig.GetSpinPoleEndPoint(0, false);
    EXPECT_EQ(port.y, -starboard.y);
    EXPECT_NE(port.y, 0);
    rig.SetSpinHoist(400000);
    EXPECT_EQ(rig.GetSpinLuffAngle(0), 0.0);
}

TEST(CRigDataQueriesTest, ForestayHoistPointMovesToTheSplitStay)
{
    CRigData rig;
    const Point3i whole = rig.GetForestayHoistPoint(0, 800000, 0.0, MAST_MAX_BEND);
    EXPECT_GT(whole.z, 0);
    rig.SetSplitForestayOffset(1);
    rig.SetSplitForestayDistance(200000);
    const Point3i split = rig.GetForestayHoistPoint(0, 800000, 0.0, MAST_MAX_BEND);
    // Moved by (split point - foot), the split point lying the split distance down
    // the stay from its head.
    const Point3d head(-20000.0, 0.0, 1693635.0);
    const Point3d foot(-320000.0, 0.0, 0.0);
    const double len = std::sqrt((foot.x - head.x) * (foot.x - head.x) + (foot.z - head.z) * (foot.z - head.z));
    const Point3i s(Point3d(head.x + (foot.x - head.x) / len * 200000, 0.0, head.z + (foot.z - head.z) / len * 200000));
    EXPECT_EQ(split, whole + (s - Point3i(-320000, 0, 0)));
    // z at the pin lies on the foot.
    EXPECT_EQ(rig.GetForestayPositionAtZ(0, 0), Point3i(-320000, 0, 0));
}

TEST(CRigDataQueriesTest, SetForestayLengthSearchesTheHeightAndRefusesImpossibleLengths)
{
    CRigData rig;
    rig.SetForestayLength(1600000);
    EXPECT_NEAR(rig.GetForestayLength(0), 1600000, 10);
    EXPECT_EQ(CRigData::GetForestayVerticalHeight(), std::floor(std::sqrt(1600000.0 * 1600000.0 - 300000.0 * 300000.0) + 0.5));
    const int height = rig.GetForestayHeight();
    rig.SetForestayLength(300000); // no longer than the base: no height gives it
    EXPECT_EQ(rig.GetForestayHeight(), height);
    rig.SetForestayLength(-5);
    EXPECT_EQ(rig.GetForestayHeight(), height);
}

TEST(CRigDataQueriesTest, ScaleRigAttachmentsMovesDiamondEndsWithTheirStrut)
{
    CRigData rig;
    auto* diamond = new CRigDiamond(1500000, 900000, 1200000, 30000, 0);
    rig.GetDiamonds().push_back(diamond);
    rig.ScaleRigAttachments(2.0);
    EXPECT_EQ(rig.GetForestayHeight(), 2 * 1693635);
    EXPECT_EQ(diamond->GetHeight(), 2400000);
    EXPECT_EQ(diamond->GetTopHeight().x, 1500000 + 1200000);
    EXPECT_EQ(diamond->GetBottomHeight().x, 900000 + 1200000);
}

TEST(CRigDataQueriesTest, ExtraMastQueriesGoToThatMast)
{
    CRigData rig;
    CMastData* mast = rig.AddMast();
    EXPECT_EQ(rig.GetMastPositionAt(1, 1000, false, MAST_MID_BEND), Point3i(500000, 0, 1000));
    EXPECT_EQ(rig.GetMastTop(1), Point3i(500000, 0, 1520000));
    EXPECT_EQ(rig.GetMastTop(2), Point3i(0, 0, 0));
    EXPECT_EQ(rig.GetBoomPosition(1), Point3i(500000, 0, 40000));
    mast->SetMastRake(10000);
    EXPECT_NEAR(rig.GetMastAngle(1), std::asin(10000.0 / 1520000.0), 1e-12);
    EXPECT_EQ(rig.GetMastAngle(2), 0.0);
    int count = 0;
    std::unique_ptr<Point3d[]> si(rig.GetCentreLineMastPointsFromBaseAbsSI(MAST_MAX_BEND, count, 0));
    ASSERT_GT(count, 0);
    EXPECT_NEAR(si[count - 1].z, 17.2, 1e-9);
    EXPECT_NEAR(si[0].x, -0.1, 1e-9);
}

// Each mast's centre line lies half of that mast's own section forward of its bend
// line: a mizzen thicker at the foot and slimmer at the top than the main mast must
// not take the main mast's section.
TEST(CRigDataQueriesTest, EachMastsCentreLineIsHalfItsOwnSectionForwardOfItsBendLine)
{
    CRigData rig;
    rig.GetMastSections() = {mastSection{20000, 10000, 0.0}, mastSection{14000, 8000, 1.0}};
    CMastData* mizzen = rig.AddMast();
    mizzen->GetMastSections() = {mastSection{30000, 12000, 0.0}, mastSection{30000, 12000, 0.5},
                                 mastSection{10000, 6000, 1.0}};
    const int mizzenTop = mizzen->GetMastHeight();
    struct {
        int mast;
        int footHalf; // half the section at the foot, by hand
        int topHalf;  // and at the top
    } const masts[] = {{0, 10000, 7000}, {1, 15000, 5000}};
    for (const auto& m : masts) {
        int bendCount = 0;
        const Point3i* bend = rig.GetMastPointsFromBase(m.mast, MAST_MAX_BEND, bendCount);
        int count = 0;
        std::unique_ptr<Point3d[]> centre(rig.GetCentreLineMastPointsFromBaseAbsSI(MAST_MAX_BEND, count, m.mast));
        ASSERT_GT(count, 2) << m.mast;
        ASSERT_EQ(count, bendCount) << m.mast;
        const int offset = rig.GetMastOffset(m.mast);
        int lowerHalfPoints = 0;
        for (int i = 0; i < count; ++i) {
            const double half = rig.GetMastSectionLongAt(m.mast, bend[i].z) * 0.5;
            EXPECT_NEAR(centre[i].x * 100000.0, bend[i].x + offset - half, 0.5 + 1e-6) << m.mast << " " << i;
            if (m.mast == 1 && bend[i].z <= mizzenTop / 2) {
                ++lowerHalfPoints;
                EXPECT_NEAR(centre[i].x * 100000.0, bend[i].x + offset - 15000, 1e-6) << i;
            }
        }
        EXPECT_NEAR(centre[0].x * 100000.0, bend[0].x + offset - m.footHalf, 1e-6) << m.mast;
        EXPECT_NEAR(centre[count - 1].x * 100000.0, bend[count - 1].x + offset - m.topHalf, 1e-6) << m.mast;
        if (m.mast == 1) {
            EXPECT_GT(lowerHalfPoints, 1);
        }
    }
}

TEST(CRigDataQueriesTest, BoomFittingsOfTheMainMastAndOfAnExtraMast)
{
    CRigData rig;
    rig.SetSheetBoomOffset(200000.0);
    rig.SetVengOffset(Point2d(100000.0, 80000.0));
    rig.SetSheetHullOffset(Point3d(0.4, 0.0, 30000.4));
    EXPECT_EQ(rig.GetBoomEndBottomFace(0, 0.0, 0.0), Point3i(540000, 0, 30000));
    EXPECT_EQ(rig.GetSheetBoomPos(false, 0), Point3i(200000, 0, 30000));
    EXPECT_EQ(rig.GetVangBoomPos(false, 0), Point3i(100000, 0, 30000));
    EXPECT_EQ(rig.GetSheetHullPos(0), Point3i(200000, 0, 0));
    EXPECT_EQ(rig.GetVangPos(0), Point3i(0, 0, 80000));
    // Swung 90 degrees, the boom points to starboard.
    rig.SetBoomAngle(0, 90.0);
    EXPECT_EQ(rig.GetSheetBoomPos(true, 0).y, 200000);
    CMastData* mast = rig.AddMast();
    mast->SetSheetBoomOffset(50000.0);
    EXPECT_EQ(rig.GetSheetBoomPos(false, 1), Point3i(550000, 0, 30000));
    EXPECT_EQ(mast->GetBoomEnd(), Point3i(1040000, 0, 30000));
    // A boom of length 0 has no direction: its points stay at the gooseneck.
    mast->SetBoomLength(0);
    EXPECT_EQ(rig.GetSheetBoomPos(true, 1), Point3i(500000, 0, 30000));
    EXPECT_EQ(mast->GetVengLength(), 0);
}

// A gaff topsail's head slides up the topsail yard to a luff's length from its tack
// point on the mast; without a yard it climbs the mast like a mainsail's, straight up
// the raked mast once the bend curve ends.
TEST(CRigDataQueriesTest, GaffTopsailHoistAlongTheYardOrUpTheMast)
{
    CRigData rig;
    rig.SetMastBase(30000);
    CRigGaff* gaff = rig.GetGaffData(0);
    testrigs::SetGaff(*gaff, 500000, 1400000, 50000);
    // Tack point 1 000 000 + 10 000 above the tack height 50 000 on the upright mast;
    // the yard from (0, 0, 1 400 000) leans aft by asin(0.1).
    Point3i a;
    Point3i b;
    ASSERT_TRUE(gaff->GetTopSailYardPoints(rig, 0, a, b));
    EXPECT_EQ(a.z, 1430000);
    const double s = std::sin(std::asin(0.1));
    const double c = std::cos(std::asin(0.1));
    EXPECT_EQ(b, a + Point3i(static_cast<int>(500000 * s), 0, static_cast<int>(500000 * c)));
    const double ax = a.x, az = 1400000.0 - 1060000.0;
    const double bx = b.x, bz = b.z - 30000.0 - 1060000.0;
    const double dA = std::sqrt(ax * ax + az * az);
    const double dB = std::sqrt(bx * bx + bz * bz);
    const double t = (600000 - dA) / (dB - dA);
    const Point3i expected(static_cast<int>(std::floor(bx * t + 0.5) + std::floor(ax * (1 - t) + 0.5)), 0,
                           static_cast<int>(std::floor((b.z - 30000) * t + 0.5) + std::floor(1400000 * (1 - t) + 0.5)));
    EXPECT_EQ(rig.GetGaffTopsailHoistPosition(0, 600000, 50000, MAST_MAX_BEND), expected);

    // No yard, a raked mast and a luff beyond the bend curve: straight up the mast from
    // the tack point.
    gaff->SetTopsailYardLength(0);
    rig.SetMastAngle(0.1, 0);
    const Point3i T = rig.GetMastPositionAt(0, 1060000, false, MAST_MAX_BEND);
    const double r = rig.GetMastAngle(0, MAST_MAX_BEND);
    const Point3i upright(static_cast<int>(T.x * std::cos(-r) + T.z * std::sin(-r)), 0,
                          static_cast<int>(-T.x * std::sin(-r) + T.z * std::cos(-r)));
    const Point3i up(upright.x, 0, upright.z + 30000000);
    EXPECT_EQ(rig.GetGaffTopsailHoistPosition(0, 30000000, 50000, MAST_MAX_BEND),
              Point3i(static_cast<int>(up.x * std::cos(r) + up.z * std::sin(r)), 0,
                      static_cast<int>(-up.x * std::sin(r) + up.z * std::cos(r))));

}

TEST(CRigDataQueriesTest, AGaffTopsailYardCentredOnTheTackKeepsTheHeadAtItsLowerEnd)
{
    CRigData rig;
    rig.SetMastBase(30000);
    CRigGaff* gaff = rig.GetGaffData(0);
    // The tack point stands at 1 060 000; an upright yard of 400 000 from 860 000 has
    // both ends 200 000 from it.
    testrigs::SetGaff(*gaff, 400000, 860000, 0);
    Point3i a;
    Point3i b;
    ASSERT_TRUE(gaff->GetTopSailYardPoints(rig, 0, a, b));
    ASSERT_EQ(b - a, Point3i(0, 0, 400000));
    EXPECT_EQ(rig.GetGaffTopsailHoistPosition(0, 300000, 50000, MAST_MAX_BEND), Point3i(a.x, a.y, 860000));
}

// A boom the bend curve does not reach (set above the masthead) has no crossing to
// turn back: it sits on the mast's bend line at its height, not at the mast foot.
TEST(CRigDataQueriesTest, BoomAboveTheBendCurveStaysOnTheMastLine)
{
    CRigData rig;
    rig.SetMastRake(60000);
    rig.SetBoomHeight(1800000);
    const Point3i boom = rig.GetBoomPosition(0, MAST_MAX_BEND);
    EXPECT_NE(boom, Point3i(0, 0, 0));
    EXPECT_EQ(boom, rig.GetMastPositionAt(0, 1800000, false, MAST_MAX_BEND));
    // Within the curve the crossing answers as before.
    rig.SetBoomHeight(40000);
    EXPECT_NEAR(rig.GetBoomPosition(0, MAST_MAX_BEND).z, 40000, 50);
}

TEST(CRigDataQueriesTest, WhereSectionIntervalsOverlapTheUppermostInTheListHolds)
{
    // 1,000,000 high, fractions that fall back: 0 -> 0.5 (10000 -> 20000) and
    // 0.25 -> 1 (40000 -> 30000) both hold 250000 up to 500000, the empty 0.5 -> 0.25
    // holds nothing. The main mast truncates the interpolated step before adding it, an
    // extra mast the sum (hence 39334 against 39333).
    const std::vector<mastSection> table = {mastSection{10000, 5000, 0.0}, mastSection{20000, 6000, 0.5},
                                            mastSection{40000, 7000, 0.25}, mastSection{30000, 8000, 1.0}};
    CRigData rig;
    rig.SetMastHeight(1000000);
    rig.GetMastSections() = table;
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMastHeight(1000000);
    mizzen->SetMastRake(0);
    mizzen->GetMastSections() = table;
    struct {
        int z;
        int mainLong;
        int extraLong;
        int extraTran;
    } const cases[] = {
        {-5, 10000, -1, -1},        // below the foot: the main mast's first section
        {0, 10000, 10000, 5000},
        {100000, 12000, 12000, 5200},
        {250000, 40000, 40000, 7000}, // the upper interval's foot
        {300000, 39334, 39333, 7066},
        {499999, 36667, 36666, 7333},
        {500000, 36667, 36666, 7333},
        {700000, 34000, 34000, 7600},
        {999999, 30001, 30000, 7999},
        {1000000, 30000, 30000, 8000}, // at the top and above: the last section
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rig.GetMastSectionLongAt(0, c.z), c.mainLong) << c.z;
        EXPECT_EQ(rig.GetMastSectionLongAt(1, c.z), c.extraLong) << c.z;
        EXPECT_EQ(rig.GetMastSectionTranAt(1, c.z), c.extraTran) << c.z;
    }
    // Asked at many heights at once, each mast answers as it does height by height,
    // raked or not.
    std::vector<int> heights;
    for (const auto& c : cases)
        heights.push_back(c.z);
    for (int rake : {0, 60000}) {
        mizzen->SetMastRake(rake);
        for (int m : {0, 1}) {
            const std::vector<Point2i> both = rig.GetMastSectionsAt(m, heights);
            ASSERT_EQ(both.size(), heights.size());
            for (size_t i = 0; i < heights.size(); ++i) {
                EXPECT_EQ(both[i].x, rig.GetMastSectionLongAt(m, heights[i])) << m << " " << rake << " " << heights[i];
                EXPECT_EQ(both[i].y, rig.GetMastSectionTranAt(m, heights[i])) << m << " " << rake << " " << heights[i];
            }
        }
    }
    mizzen->SetMastRake(0);
    // Each mast's centre line reads the same table all along its bend line.
    for (int m : {0, 1}) {
        int bendCount = 0;
        const Point3i* bend = rig.GetMastPointsFromBase(m, MAST_MAX_BEND, bendCount);
        int count = 0;
        std::unique_ptr<Point3d[]> centre(rig.GetCentreLineMastPointsFromBaseAbsSI(MAST_MAX_BEND, count, m));
        ASSERT_EQ(count, bendCount) << m;
        ASSERT_GT(count, 10) << m;
        const int offset = rig.GetMastOffset(m);
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(centre[i].x * 100000.0, bend[i].x + offset - rig.GetMastSectionLongAt(m, bend[i].z) * 0.5,
                        0.5 + 1e-6)
                << m << " at " << bend[i].z;
    }
}
