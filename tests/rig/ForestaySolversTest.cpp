// The rake and forestay-height searches meet a wanted forestay length and leave the
// searched value at their last trial.
#include "rig/ForestaySolvers.h"

#include "rig/CRigData.h"
#include "rig/MastTube.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ForestaySolversTest, TheRakeSearchMeetsTheLengthThatRakeGives)
{
    CRigData rig;
    MastTube tube = rig.GetMastTubePre();
    ForestayRakeProblem problem{&tube, &rig, rig.GetMastBendDataPreXZ(), nullptr, rig.GetMastBendDataYZ(), 0};
    bool ok = false;
    // With no wanted length the residual is the length itself; the trial rake is kept.
    const double wanted = ForestayLengthResidual(problem, 30000.9, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(tube.rake, 30000);
    EXPECT_FALSE(tube.dirty);
    EXPECT_GT(wanted, 0.0);

    problem.requiredLength = static_cast<int>(wanted);
    double residual = 1e9;
    const double last = SolveRakeForForestayLength(0.0, problem, residual, 10.0);
    EXPECT_LE(std::fabs(residual), 10.0);
    EXPECT_EQ(tube.rake, static_cast<int>(last));

    // The mid tube follows the mean of both curves.
    MastTube mid = tube;
    ForestayRakeProblem midProblem{&mid, &rig, rig.GetMastBendDataXZ(), rig.GetMastBendDataPreXZ(),
                                   rig.GetMastBendDataYZ(), problem.requiredLength};
    SolveRakeForForestayLength(0.0, midProblem, residual, 10.0);
    EXPECT_LE(std::fabs(residual), 10.0);
}

TEST(ForestaySolversTest, TheHeightSearchLeavesTheRigAtItsLastTrial)
{
    CRigData rig;
    rig.SetForestayHeight(1300000);
    const int wanted = rig.GetForestayLength(0);
    rig.SetForestayHeight(1000000);
    ForestayHeightProblem problem{&rig, wanted, 0};
    double residual = 1e9;
    const double last = SolveForestayHeightForLength(1000000.0, problem, residual, 10.0);
    EXPECT_LE(std::fabs(residual), 10.0);
    EXPECT_EQ(rig.GetForestayHeight(), static_cast<int>(last));
    EXPECT_NEAR(rig.GetForestayHeight(), 1300000, 100);
}
