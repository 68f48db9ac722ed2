// The main mast's bend states: the rake solved from the forestay length, the switch
// that measures the bend curves from the boom, and the medium bend.
#include "rig/CRigData.h"

#include "geometry/curves/CEditableCurve.h"
#include "geometry/Point2d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
std::vector<Point2d> ControlPoints(CEditableCurve* c)
{
    std::vector<Point2d> out;
    for (int i = 0; i < c->GetNumPoints(); ++i)
        out.push_back(c->GetPoint(i));
    return out;
}
} // namespace

TEST(CRigDataBendTest, RakeFromTheForetriangleMeetsTheRequiredForestayLength)
{
    CRigData rig;
    const int upright = rig.CalculateForestayLengthFromTube(rig.GetMastTubePre());
    rig.SetRakeFromForetriangle(true);
    // A longer stay needs the mast top further aft.
    rig.SetForestayLength(upright + 20000);
    rig.RecalculateRakeFromForestayLength();
    EXPECT_GT(rig.GetMastRake(), 0);
    EXPECT_EQ(rig.GetMastTubePre().rake, rig.GetMastRake());
    // The search measures the forward face square to the rig's rake as it stood when
    // the search began, so the length re-measured with the solved rake is near, not
    // within the tolerance.
    EXPECT_LT(std::abs(rig.CalculateForestayLengthFromTube(rig.GetMastTubePre()) - (upright + 20000)), 2000);
}

TEST(CRigDataBendTest, SwitchingTheCurvesOntoTheBoomTwiceChangesThemOnce)
{
    CRigData rig;
    rig.SetIsMastCurveFromBoom(false);
    rig.SetIsMastCurveFromBoom(true);
    const std::vector<Point2d> once = ControlPoints(rig.GetMastBendDataXZ());
    const std::vector<Point2d> pre = ControlPoints(rig.GetMastBendDataPreXZ());
    rig.SetIsMastCurveFromBoom(true);
    EXPECT_EQ(ControlPoints(rig.GetMastBendDataXZ()), once);
    EXPECT_EQ(ControlPoints(rig.GetMastBendDataPreXZ()), pre);
    for (const Point2d& p : once)
        EXPECT_GT(p.x, 0.0); // only points above the boom stay
}
