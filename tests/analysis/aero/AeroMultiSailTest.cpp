/*
 * Checks where a multi-sail analysis gets its settings and what its copy carries over. The two
 * settings tests depend on whether the library has been started, so each runs its body in a child
 * process that reports one bool through its exit code. The copy test needs no such isolation and
 * builds its sails in the test process from a flat lattice.
 */
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/core/Constants.h"
#include "analysis/core/LibQuorr.h"

#include "platform/CapturingMessageSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Nodes run along a row first, then up: 3 by 3 gives (0,0,1), (1,0,1), (2,0,1), then (0,0,2) and
// so on.
std::vector<Point3d> AeroMultiSail_Flat(int perRow, int rows)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            nodes.emplace_back(c, 0, r + 1);
    return nodes;
}

// Runs in a child process: the library's start-up is process-wide.
void AeroMultiSail_InChild(bool (*body)())
{
    // The threadsafe style runs the test binary afresh for the child, so a library started earlier
    // in this process is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(body() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(AeroMultiSailTest, WithoutStartUpTheAnalysisAndItsSailsFallBackSilently)
{
    AeroMultiSail_InChild([] {
        platform::CapturingMessageSink boxes;
        AeroMultiSail analysis;
        // Construction and initialisation fall back to different values: iterations go from 2 to 0
        // and air density from 1.229 to 1.225.
        const bool constructed = analysis.GetCoreMin() == 1e-5 && analysis.GetCoreMax() == 1e-4 &&
                                 analysis.GetIterations() == 2 && analysis.GetTimeStep() == 1e-5 &&
                                 analysis.GetAirDensity() == 1.229;
        analysis.Initalise(false);
        const bool initialised = analysis.GetCoreMin() == 1e-5 && analysis.GetCoreMax() == 1e-4 &&
                                 analysis.GetIterations() == 0 && analysis.GetTimeStep() == 1e-5 &&
                                 analysis.GetAirDensity() == 1.225;
        CAeroSailData sail;
        return constructed && initialised && sail.GetAirDensity() == 1.225 && boxes.Count() == 0;
    });
}

TEST(AeroMultiSailTest, SettingsAreCopiedAtConstructionAndReadAgainAtInitialisation)
{
    AeroMultiSail_InChild([] {
        Constants* constants = InitLibQuorr();
        constants->SetAero_dt(0.5);
        constants->SetAero_itn(4);
        AeroMultiSail analysis;
        constants->SetAero_dt(0.25);
        constants->SetAero_itn(6);
        // The later 0.25 and 6 must not show yet: the analysis holds its own copy, 0.5 and 4.
        const bool kept = analysis.GetTimeStep() == 0.5 && analysis.GetIterations() == 4;
        analysis.Initalise(false); // no sails: the settings as they stand now
        const bool reread = analysis.GetTimeStep() == 0.25 && analysis.GetIterations() == 6 &&
                            analysis.GetCoreMax() == 1e-5 && analysis.GetCoreMin() == 1e-6;
        CloseLibQuorr();
        return kept && reread;
    });
}

TEST(AeroMultiSailTest, ACopyOwnsCopiesOfTheSailsAndKeepsTheHeelButNotTheLateralResistance)
{
    const std::vector<Point3d> nodes = AeroMultiSail_Flat(3, 3);
    AeroMultiSail analysis;
    // The analysis keeps this very pointer, as the GetSail(0) check shows, and the test never
    // deletes it.
    auto* main = new CAeroSailData(nodes.data(), 3, 3, nullptr, 0, 0, nullptr);
    main->SetSailName("Main");
    analysis.AddSail(main);
    analysis.AddSail(new CAeroSailData(nodes.data(), 3, 3, nullptr, 0, 0, nullptr));
    analysis.SetHeel(12);
    analysis.SetCLRLateral(0.4);
    analysis.SetCLRVertical(-1.2);
    ASSERT_EQ(analysis.GetNumSails(), 2);
    EXPECT_EQ(analysis.GetSail(0), main);
    EXPECT_EQ(analysis.GetSail(2), nullptr);
    EXPECT_EQ(analysis.GetSail(-1), nullptr);

    AeroMultiSail copy(analysis);
    ASSERT_EQ(copy.GetNumSails(), 2);
    EXPECT_NE(copy.GetSail(0), main);
    EXPECT_EQ(copy.GetSail(0)->GetSailName(), "Main");
    EXPECT_EQ(copy.GetHeel(), 12);
    EXPECT_EQ(copy.GetCLRLateral(), 0);
    EXPECT_EQ(copy.GetCLRVertical(), 0);
}

} // namespace
