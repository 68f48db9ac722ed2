// The finished-length convergence: its step rule and a reference main brought to the
// finished lengths it is given.
#include "sail/CBasicSail.h"

#include "examples/reference/ReferenceDesigns.h"
#include "sail/detail/Convergence.h"

#include <gtest/gtest.h>

TEST(ConvergenceStepTest, TolerancesAreInclusiveAndThresholdsStepOnlyBeyond)
{
    EXPECT_TRUE(convergence::Within(5, 5));
    EXPECT_TRUE(convergence::Within(-5, 5));
    EXPECT_FALSE(convergence::Within(6, 5));

    struct Case {
        int design, error, threshold;
        bool steps;
        int proposal;
    };
    const Case cases[] = {
        {1000, 1, 1, false, 0},     // at the threshold: no step
        {1000, 2, 1, true, 999},    // 1.6 truncated to 1
        {1000, -3, 1, true, 1002},  // -2.4 truncated toward zero
        {1000, 7, 5, true, 995},    // 5.6 truncated to 5
        {2, 10, 1, true, -6},       // proposed, but not a length
    };
    for (const Case& c : cases) {
        int proposal = 0;
        EXPECT_EQ(convergence::Propose(c.design, c.error, c.threshold, proposal), c.steps) << c.error;
        if (c.steps) {
            EXPECT_EQ(proposal, c.proposal) << c.error;
        }
    }
    EXPECT_FALSE(convergence::Applies(0));
    EXPECT_FALSE(convergence::Applies(-6));
    EXPECT_TRUE(convergence::Applies(1));
}

TEST(CBasicSailConvergenceTest, OutsideFinishedLengthsModeASailCountsAsConverged)
{
    CBasicSail sail;
    sail.SetUsingFinishedLengths(false);
    EXPECT_TRUE(sail.GetFinishedConverged());
    EXPECT_FALSE(sail.ConvergeFinished());
}

TEST(CBasicSailConvergenceTest, TheReferenceMainReachesItsFinishedLuffAndFoot)
{
    auto boat = referencedesigns::MakeBoat();
    auto sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->SetClewPosByLeech(false);
    const int luff = sail->GetSurfaceLuff();
    const int foot = sail->GetSurfaceFoot();
    ASSERT_GT(luff, 0);
    ASSERT_GT(foot, 0);
    sail->SetUsingFinishedLengths(true);
    sail->SetLuffLength(luff - 20000, true);
    sail->SetFootLength(foot + 10000, true, false);
    sail->SetHeadBoardWidth(sail->GetSurfaceHead(), true);
    EXPECT_TRUE(sail->ConvergeFinished());
    EXPECT_TRUE(sail->GetFinishedConverged());
    EXPECT_NEAR(sail->GetMeasure().GetLuffLength(), luff - 20000, 1);
    EXPECT_NEAR(sail->GetMeasure().GetFootLength(), foot + 10000, 1);
}

TEST(CBasicSailConvergenceTest, TheReferenceGenoaGaffMainAndAsymmetricReachTheirFinishedLengths)
{
    auto boat = referencedesigns::MakeBoat();
    for (auto kind : {referencedesigns::SailKind::Genoa, referencedesigns::SailKind::GaffMain,
                      referencedesigns::SailKind::Asym}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        auto sail = boat.Sail(kind);
        sail->SetClewPosByLeech(true);
        const int luff = sail->GetSurfaceLuff();
        ASSERT_GT(luff, 0);
        sail->SetUsingFinishedLengths(true);
        sail->SetLuffLength(luff - 5000, true);
        sail->SetFootLength(sail->GetSurfaceFoot(), true, false);
        sail->SetLeechLength(sail->GetSurfaceLeech(), true);
        sail->SetHeadBoardWidth(sail->GetSurfaceHead(), true);
        sail->SetGaffLength(sail->GetSurfaceHead(), true);
        sail->SetGaffDiagonal(sail->GetDiagonalGirth(), true);
        sail->ConvergeFinished();
        EXPECT_TRUE(sail->GetFinishedConverged());
        EXPECT_NEAR(sail->GetMeasure().GetLuffLength(), luff - 5000, 5);
    }
}
