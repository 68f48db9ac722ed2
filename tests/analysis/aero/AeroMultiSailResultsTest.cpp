/*
 * Checks the results an analysis reports for its sails taken together: force, centre of effort,
 * area and moments. Two flat sails are added, the rig drag and reference point are set and the run
 * is made, after which the totals are rebuilt from the single sails' values. The centre stays zero
 * until a run has given results.
 */
#include "analysis/aero/AeroMultiSail.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CAeroSailData* AeroSetResults_Sail(double x0, double windAngle)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            nodes.emplace_back(x0 + c * 0.7, 0, 0.5 + r * 1.5);
    auto* sail = new CAeroSailData(nodes.data(), 4, 4, nullptr, 0, 0, nullptr);
    sail->SetWindAngle(windAngle);
    sail->SetWindSpeed(7);
    return sail;
}

TEST(AeroMultiSailResultsTest, WithoutSailsEveryResultIsNil)
{
    AeroMultiSail analysis;
    for (int mode : {0, 1, 2})
        EXPECT_EQ(analysis.GetHeelingMoment(mode), 0);
    // With two arguments the first is a sail index and the second the mode; an index without a
    // sail gives zero.
    EXPECT_EQ(analysis.GetHeelingMoment(0, 2), 0);
    EXPECT_EQ(analysis.GetCenterOfEffort(), Point3d());
    EXPECT_EQ(analysis.GetWindVel(), Point3d());
    EXPECT_EQ(analysis.GetRigDragArea(), 0);
    EXPECT_EQ(analysis.GetTotalArea(), 0);
}

TEST(AeroMultiSailResultsTest, TheSetsForceCentreAndMomentsCombineItsSailsAndTheRigDrag)
{
    AeroMultiSail analysis;
    analysis.AddSail(AeroSetResults_Sail(-3, 20));
    analysis.AddSail(AeroSetResults_Sail(0.5, 20));
    analysis.SetCLRLateral(0.2);
    analysis.SetCLRVertical(-1);
    analysis.SetRigDragForce(Point3d(0, 10, 0));
    analysis.SetRigDragCoE(Point3d(0, 0.2, 5));
    analysis.SetRigDragArea(1.5);
    EXPECT_EQ(analysis.GetSail(1)->GetRigDragArea(), 1.5); // set on every sail
    EXPECT_EQ(analysis.GetCenterOfEffort(), Point3d()); // no results yet
    analysis.Initalise(false);
    ASSERT_TRUE(analysis.DoAnalysis());

    const Point3d force = analysis.GetForce();
    EXPECT_EQ(force, analysis.GetSail(0)->GetForce() + analysis.GetSail(1)->GetForce());
    // Each sail has a chord of 3 x 0.7 = 2.1 and a height of 3 x 1.5 = 4.5, so the two make 18.9.
    EXPECT_DOUBLE_EQ(analysis.GetTotalArea(), 2 * 2.1 * 4.5);
    const Point3d centre = analysis.GetCenterOfEffort();
    // Between the two sails' own centres, weighted by their pressures.
    const Point3d c0 = analysis.GetSail(0)->GetCenterOfEffort();
    const Point3d c1 = analysis.GetSail(1)->GetCenterOfEffort();
    EXPECT_GT(centre.x, std::min(c0.x, c1.x));
    EXPECT_LT(centre.x, std::max(c0.x, c1.x));
    EXPECT_EQ(analysis.GetRightingMoment(), force.cross_prod(centre));

    // Moments are taken about y = 0.2, z = -1, hence the arms z + 1 and y - 0.2. Mode 0 counts the
    // sails, mode 1 the rig drag, here 10 x (5 + 1) = 60, and mode 2 their sum.
    const double sails = force.y * (centre.z + 1) - force.z * (centre.y - 0.2);
    EXPECT_DOUBLE_EQ(analysis.GetHeelingMoment(0), sails);
    EXPECT_DOUBLE_EQ(analysis.GetHeelingMoment(1), 10 * 6);
    EXPECT_DOUBLE_EQ(analysis.GetHeelingMoment(2), sails + 60);
    const Point3d f1 = analysis.GetSail(1)->GetForce();
    EXPECT_DOUBLE_EQ(analysis.GetHeelingMoment(1, 0), f1.y * (c1.z + 1) - f1.z * (c1.y - 0.2));
    EXPECT_EQ(analysis.GetHeelingMoment(2, 0), 0);
    // The vertical value of -1 does not enter this position, whose z stays 0.
    EXPECT_EQ(analysis.GetHeelingReferencePosition(), Point3d(0, 0.2, 0));
}

} // namespace
