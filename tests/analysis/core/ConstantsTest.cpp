/*
 * Checks that a Constants object starts with known settings, keeps whatever its setters are given
 * and passes the values on by assignment, and that CopyAeroConstants hands back the caller's
 * values when no object is current. The first two tests work on local objects only. The last
 * depends on process-wide state, so its checks sit in a function returning one bool, which a child
 * process turns into its exit code.
 */
#include "analysis/core/Constants.h"

#include "platform/CapturingMessageSink.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Doubles are compared exactly, with no tolerance, so a default that changes even in its last bit
// fails here. The expectations are non-fatal, so one run lists each mismatch.
void ConstantsTest_ExpectDefaults(const Constants& c)
{
    EXPECT_EQ(c.GetAero_dt(), 1e-5);
    EXPECT_EQ(c.GetAero_itn(), 1);
    EXPECT_EQ(c.GetAero_core_max(), 1e-5);
    EXPECT_EQ(c.GetAero_core_min(), 1e-6);
    EXPECT_EQ(c.GetAE_TOLL(), 0.05);
    EXPECT_EQ(c.GetAE_nIters(), 10);
    EXPECT_EQ(c.GetFEM_num_iter(), 10);
    EXPECT_EQ(c.GetFEM_U0(), Point3d(0, 0.01, 0));
    EXPECT_EQ(c.GetFEM_SIGMA0(), Point3d(0, 1.0, 0));
    EXPECT_TRUE(c.GetFEM_Sigma0XConst());
    EXPECT_TRUE(c.GetFEM_Sigma0YConst());
    EXPECT_TRUE(c.GetFEM_Sigma0ZConst());
    EXPECT_EQ(c.GetFEM_ALFA(), 500.0);
    EXPECT_EQ(c.GetNEWT_MAXITS(), 500);
    EXPECT_EQ(c.GetNEWT_TOLF(), 1e-6);
    EXPECT_EQ(c.GetNEWT_TOLMIN(), 1e-4);
    EXPECT_EQ(c.GetNEWT_TOLX(), 1e-5);
    EXPECT_EQ(c.GetNEWT_STPMX(), 0.001);
    EXPECT_EQ(c.GetNEWT_eps(), 1e-4);
    EXPECT_EQ(c.GetLNSRCH_ALF(), 1e-4);
    EXPECT_EQ(c.GetLNSRCH_TOLX(), 1e-6);
    EXPECT_EQ(c.GetAirDensity(), 1.225);
    EXPECT_EQ(c.GetGravitationalConstant(), 9.80665);
}

TEST(ConstantsTest, AFreshObjectHoldsTheBuiltInDefaults)
{
    ConstantsTest_ExpectDefaults(Constants());
}

TEST(ConstantsTest, AssignmentCopiesEverySettingAndSettersStoreValuesUnchecked)
{
    // The three flags go false, true, false and the values from NEWT_TOLF on climb from 1.5 to 7.5
    // in steps of one, so a setter or copy that mixes up neighbouring fields shows in the getters
    // below.
    Constants changed;
    changed.SetAero_dt(-2.5); // no range checks
    changed.SetAero_itn(0);
    changed.SetAE_TOLL(0.5);
    changed.SetAE_nIters(-3);
    changed.SetFEM_num_iter(7);
    changed.SetFEM_U0(Point3d(1, 2, 3));
    changed.SetFEM_SIGMA0(Point3d(4, 5, 6));
    changed.SetFEM_Sigma0XConst(false);
    changed.SetFEM_Sigma0YConst(true);
    changed.SetFEM_Sigma0ZConst(false);
    changed.SetFEM_ALFA(12.0);
    changed.SetNEWT_MAXITS(9);
    changed.SetNEWT_TOLF(1.5);
    changed.SetNEWT_TOLMIN(2.5);
    changed.SetNEWT_TOLX(3.5);
    changed.SetNEWT_STPMX(4.5);
    changed.SetNEWT_eps(5.5);
    changed.SetLNSRCH_ALF(6.5);
    changed.SetLNSRCH_TOLX(7.5);

    Constants target;
    Constants& result = (target = changed);
    EXPECT_EQ(&result, &target);
    EXPECT_EQ(target.GetAero_dt(), -2.5);
    EXPECT_EQ(target.GetAero_itn(), 0);
    EXPECT_EQ(target.GetAE_TOLL(), 0.5);
    EXPECT_EQ(target.GetAE_nIters(), -3);
    EXPECT_EQ(target.GetFEM_num_iter(), 7);
    EXPECT_EQ(target.GetFEM_U0(), Point3d(1, 2, 3));
    EXPECT_EQ(target.GetFEM_SIGMA0(), Point3d(4, 5, 6));
    EXPECT_FALSE(target.GetFEM_Sigma0XConst());
    EXPECT_TRUE(target.GetFEM_Sigma0YConst());
    EXPECT_FALSE(target.GetFEM_Sigma0ZConst());
    EXPECT_EQ(target.GetFEM_ALFA(), 12.0);
    EXPECT_EQ(target.GetNEWT_MAXITS(), 9);
    EXPECT_EQ(target.GetNEWT_TOLF(), 1.5);
    EXPECT_EQ(target.GetNEWT_TOLMIN(), 2.5);
    EXPECT_EQ(target.GetNEWT_TOLX(), 3.5);
    EXPECT_EQ(target.GetNEWT_STPMX(), 4.5);
    EXPECT_EQ(target.GetNEWT_eps(), 5.5);
    EXPECT_EQ(target.GetLNSRCH_ALF(), 6.5);
    EXPECT_EQ(target.GetLNSRCH_TOLX(), 7.5);
    // Those without setters are copied too (they can only hold their defaults).
    EXPECT_EQ(target.GetAero_core_max(), 1e-5);
    EXPECT_EQ(target.GetAirDensity(), 1.225);
}

// Without a start-up: run in a child process, so that no other test's start-up shows.
bool ConstantsTest_FallBackWithoutStartUp()
{
    platform::CapturingMessageSink boxes;
    // Apart from the time step, these differ from a fresh object's defaults, for example 5
    // iterations against 1, so values read from a Constants object would be noticed.
    const AeroConstants fallback{0.001, 0.1, 5, 1e-5, 1.229};
    const AeroConstants read = CopyAeroConstants(fallback, "AeroAnalysisModule");
    const bool values = read.coreMin == 0.001 && read.coreMax == 0.1 && read.iterations == 5 &&
                        read.timeStep == 1e-5 && read.airDensity == 1.229;
    // Evaluated before the silent call below, so the count and the last box belong to the
    // informing call alone.
    const bool box = boxes.Count() == 1 && boxes.Last().text == "Info" &&
                     boxes.Last().caption == "AeroAnalysisModule() : Using Default Constants" &&
                     boxes.Last().type == (MB_ICONWARNING | MB_OK) && boxes.Last().owner == nullptr;
    // A class that falls back silently shows nothing.
    CopyAeroConstants(fallback);
    return values && box && boxes.Count() == 1 && GetLibConstants() == nullptr;
}

TEST(ConstantsTest, WithoutStartUpAnInformingClassShowsOneInfoBoxAndGetsItsFallback)
{
    // This style re-runs the test program for the child; a plain fork would inherit a start-up
    // already done in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(ConstantsTest_FallBackWithoutStartUp() ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
