// The rig beam solver never reports a failed solve as a success: bad input, no
// convergence, lost stability and a cancel each leave their own status and no results.
#include "MastBeamModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <thread>

namespace {

// A small frame with a wire: a cantilever along z with a stay to a held anchor.
MastBeamModel StatusFixtureModel()
{
    MastBeamModel m;
    const int root = m.AddNode(0.0, 0.0, 0.0);
    m.HoldAll(root);
    const int tip = m.AddChain(root, {0.0, 0.0, 2.0}, 4, MastBeamModel::Section{});
    const int anchor = m.AddNode(-1.0, 0.0, 0.0);
    m.HoldAll(anchor);
    m.AddCable(tip, anchor, 1e11, 1e-5, 200.0);
    m.loads[6 * tip] = 50.0f;
    return m;
}

// Bit for bit, so that a NaN left in place compares equal.
template <typename T>
bool SameBitsAfterSolve(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

void ExpectSolverWroteNothing(const MastBeamModel& after, const MastBeamModel& before)
{
    EXPECT_TRUE(SameBitsAfterSolve(after.state, before.state));
    EXPECT_TRUE(SameBitsAfterSolve(after.loads, before.loads));
    EXPECT_TRUE(SameBitsAfterSolve(after.endValues, before.endValues));
    for (int32_t flag : after.buckled)
        EXPECT_EQ(flag, -7); // the fill the fixture leaves for the solver to overwrite
}

struct SolverBadInputCase {
    const char* name;
    std::function<void(MastBeamModel&)> spoil;
};

} // namespace

TEST(MastBeamSolverStatus, FixtureSolves)
{
    MastBeamModel m = StatusFixtureModel();
    EXPECT_EQ(m.Solve(), kMastBeamSuccess);
}

TEST(MastBeamSolverStatus, BadInputIsRefusedAndNothingIsWritten)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SolverBadInputCase cases[] = {
        {"zero-length element", [](MastBeamModel& m) { m.state[6 * 2 + 2] = m.state[6 * 1 + 2]; }},
        {"node number above the count", [](MastBeamModel& m) { m.second[1] = m.nodes + 1; }},
        {"node number 0 (numbers are 1-based)", [](MastBeamModel& m) { m.first[0] = 0; }},
        {"element from a node to itself", [](MastBeamModel& m) { m.second[0] = m.first[0]; }},
        {"non-finite load", [nan](MastBeamModel& m) { m.loads[7] = nan; }},
        {"non-finite end value", [nan](MastBeamModel& m) { m.endValues[2] = nan; }},
        {"non-finite start position", [](MastBeamModel& m) { m.state[6] = std::numeric_limits<double>::infinity(); }},
        {"unknown element kind", [](MastBeamModel& m) { m.kinds[0] = 4; }},
        {"zero area of a frame", [](MastBeamModel& m) { m.area[0] = 0.0f; }},
        {"negative modulus", [](MastBeamModel& m) { m.youngs[1] = -2.0f; }},
        {"link beyond the last degree of freedom", [](MastBeamModel& m) { m.links[6] = 6 * m.nodes + 1; }},
        {"link to another component", [](MastBeamModel& m) { m.links[6] = 2; }},
        {"link loop", [](MastBeamModel& m) { m.links[6] = 13; m.links[12] = 7; }},
        {"link to itself", [](MastBeamModel& m) { m.links[6] = 7; }},
        {"restraint flag other than 0 or 1", [](MastBeamModel& m) { m.restraints[6] = 2; }},
        {"more supports than nodes", [](MastBeamModel& m) { m.supports = m.nodes + 1; }},
        {"no load steps", [](MastBeamModel& m) { m.steps = 0; }},
        {"non-positive minimum error", [](MastBeamModel& m) { m.minimumError = 0.0; }},
        {"unknown analysis kind", [](MastBeamModel& m) { m.analysisKind = 2; }},
        {"modes asked of a static run", [](MastBeamModel& m) { m.modeCount = 8; }},
        {"fixed-tension wire pushing", [](MastBeamModel& m) { m.kinds.back() = 3; m.endValues[6 * (m.elements - 1)] = -5.0f; }},
        {"runner link out of range", [](MastBeamModel& m) { m.runners = {1, m.nodes + 1, 1}; }},
    };
    for (const SolverBadInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        MastBeamModel m = StatusFixtureModel();
        c.spoil(m);
        const MastBeamModel before = m;
        EXPECT_EQ(m.Solve(), kMastBeamBadInput);
        ExpectSolverWroteNothing(m, before);
    }
}

TEST(MastBeamSolverStatus, SkippedRunnerLinksAreAccepted)
{
    MastBeamModel m = StatusFixtureModel();
    m.runners = {-1, -1, -1, 5, 1, 4};
    EXPECT_EQ(m.Solve(), kMastBeamSuccess);
}

TEST(MastBeamSolverStatus, NoConvergenceIsReportedAsSuch)
{
    // Damping so heavy that no correction may turn a node by more than a microradian:
    // a moment that turns the tip by a tenth of a radian cannot be followed even in
    // the smallest cut-back step.
    MastBeamModel m = StatusFixtureModel();
    m.dampingSquared = 1e12;
    m.steps = 1;
    m.loads[6 * 4 + 4] = 3000.0f;
    const MastBeamModel before = m;
    EXPECT_EQ(m.Solve(), kMastBeamNotConverged);
    ExpectSolverWroteNothing(m, before);
    EXPECT_EQ(m.stepCount, 0);
}

TEST(MastBeamSolverStatus, MechanismLosesStability)
{
    // A node held by a slack wire alone has nothing to stand on.
    MastBeamModel m;
    const int a = m.AddNode(0.0, 0.0, 0.0);
    m.HoldAll(a);
    const int b = m.AddNode(1.0, 0.0, 0.0);
    m.AddCable(a, b, 1e11, 1e-5, 0.0);
    m.loads[6 * b + 1] = 1.0f;
    const MastBeamModel before = m;
    EXPECT_EQ(m.Solve(), kMastBeamStabilityLost);
    ExpectSolverWroteNothing(m, before);
}

TEST(MastBeamSolverStatus, CancelBeforeTheCallStandsAndWritesNothing)
{
    MastBeamModel m = StatusFixtureModel();
    m.word = kMastBeamCancelled;
    const MastBeamModel before = m;
    EXPECT_EQ(m.Solve(), kMastBeamCancelled);
    ExpectSolverWroteNothing(m, before);
}

TEST(MastBeamSolverStatus, CancelFromAnotherThreadStopsTheRun)
{
    MastBeamModel m = StatusFixtureModel();
    m.steps = 1000000; // far longer than the watcher takes to cancel
    const MastBeamModel before = m;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        // Both words are read and written through atomic references, as a caller's
        // watching thread does.
        std::atomic_ref<int32_t> steps(m.stepCount);
        std::atomic_ref<int32_t> word(m.word);
        while (steps.load() < 2 && !done.load())
            std::this_thread::yield();
        word.store(kMastBeamCancelled);
    });
    const int32_t status = m.Solve();
    done = true;
    watcher.join();
    EXPECT_EQ(status, kMastBeamCancelled);
    EXPECT_GE(m.stepCount, 2);
    EXPECT_LT(m.stepCount, m.steps);
    ExpectSolverWroteNothing(m, before);
}

TEST(MastBeamSolverStatus, EveryStatusHasItsOwnMessage)
{
    const int32_t statuses[] = {kMastBeamRunning,   kMastBeamSuccess,   kMastBeamNotConverged, kMastBeamStabilityLost,
                                kMastBeamBadInput,  kMastBeamCancelled, kMastBeamNoBuckling};
    std::set<std::string> texts;
    for (int32_t s : statuses) {
        const std::string text = MastBeamStatusText(s);
        EXPECT_NE(text, MastBeamStatusText(99)) << s;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(statuses));
    EXPECT_EQ(std::string(MastBeamStatusText(kMastBeamNoBuckling)), "no buckling below the load limit");
}
