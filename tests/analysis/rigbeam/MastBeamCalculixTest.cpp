// The rig beam solver against CalculiX on the same frames and loads: a portal frame, a
// mast with a spreader pair and pre-tensioned shrouds, and a cantilever bent far enough
// for its geometry to matter. Skipped when ccx is missing, unless QUORR_REQUIRE_CCX is set.
#include "CalculixDeck.h"
#include "MastBeamModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs ccx on the model, or says why not (a failure where ccx is required).
bool SolveWithCalculix(const MastBeamModel& m, bool nonlinear, int increments, calculix::Result& out)
{
    out = calculix::Run(calculix::WriteDeck(m, nonlinear, increments), m.nodes);
    if (out.ran)
        return true;
    // Only a missing program skips; ccx that runs and fails is a failure.
    if (std::getenv("QUORR_REQUIRE_CCX") || !calculix::FindProgram().empty())
        ADD_FAILURE() << "CalculiX: " << out.reason;
    return false;
}

// Our displacement of node n, component c, against ccx's, within `share` of `scale`.
void ExpectMatchesCalculix(const MastBeamModel& ours, const calculix::Result& ccx, int n, int c, double share, double scale)
{
    const double mine = ours.Position(n, c) - ours.reference[6 * n + c];
    EXPECT_NEAR(mine, ccx.displacement[n][c], share * scale) << "node " << n << " component " << c;
}

} // namespace

TEST(MastBeamCalculix, PortalFrameMatches)
{
    const MastBeamModel::Section s = calculix::SquareSection(0.06);
    MastBeamModel m;
    const int leftFoot = m.AddNode(0.0, 0.0, 0.0);
    const int rightFoot = m.AddNode(4.0, 0.0, 0.0);
    m.HoldAll(leftFoot);
    m.HoldAll(rightFoot);
    const int leftTop = m.AddChain(leftFoot, {0.0, 0.0, 3.0}, 30, s);
    const int rightTop = m.AddChain(rightFoot, {4.0, 0.0, 3.0}, 30, s);
    m.AddChainTo(leftTop, rightTop, 40, s);
    m.loads[6 * leftTop] = 2000.0f;
    const int middle = rightTop + 20;
    m.loads[6 * middle + 2] = -5000.0f;
    calculix::Result ccx;
    if (!SolveWithCalculix(m, true, 4, ccx))
        GTEST_SKIP() << ccx.reason;
    ASSERT_EQ(m.Solve(), kMastBeamSuccess);
    const double sway = std::abs(ccx.displacement[leftTop][0]);
    for (int n : {leftTop, rightTop, middle})
        for (int c = 0; c < 3; ++c)
            ExpectMatchesCalculix(m, ccx, n, c, 0.01, std::max(sway, std::abs(ccx.displacement[n][c])));
}

TEST(MastBeamCalculix, MastWithSpreadersAndTautShroudsMatches)
{
    const MastBeamModel::Section s = calculix::SquareSection(0.1);
    MastBeamModel m;
    // Stepped in a tabernacle (held whole); the shrouds stay it athwartships.
    const int foot = m.AddNode(0.0, 0.0, 0.0);
    m.HoldAll(foot);
    const int hounds = m.AddChain(foot, {0.0, 0.0, 5.0}, 20, s);
    const int head = m.AddChain(hounds, {0.0, 0.0, 10.0}, 20, s);
    const MastBeamModel::Section strut = calculix::SquareSection(0.04);
    const double tension = 5000.0;
    const double wireArea = 3e-5;
    std::vector<int> shrouds;
    for (double y : {1.0, -1.0}) {
        const int tip = m.AddChain(hounds, {0.0, y, 5.0}, 8, strut);
        const int chainplate = m.AddNode(0.0, 0.8 * y, 0.0);
        m.HoldAll(chainplate);
        shrouds.push_back(m.AddCable(head, tip, 2e11, wireArea, tension));
        shrouds.push_back(m.AddCable(tip, chainplate, 2e11, wireArea, tension));
    }
    m.loads[6 * head + 1] = 600.0f; // light enough for the leeward shrouds to stay taut
    m.loads[6 * head + 0] = 300.0f;
    calculix::Result ccx;
    if (!SolveWithCalculix(m, true, 5, ccx))
        GTEST_SKIP() << ccx.reason;
    ASSERT_EQ(m.Solve(), kMastBeamSuccess);
    const double scale = std::abs(ccx.displacement[head][1]);
    for (int n : {hounds, head})
        for (int c = 0; c < 2; ++c)
            ExpectMatchesCalculix(m, ccx, n, c, 0.01, std::max(scale, std::abs(ccx.displacement[n][c])));
    for (int j : shrouds)
        EXPECT_GT(m.EndValue(j, 0), 0.0f) << "shroud " << j << " went slack";
}

TEST(MastBeamCalculix, GeometricallyNonlinearCantileverMatches)
{
    MastBeamModel m;
    const int root = m.AddNode(0.0, 0.0, 0.0);
    m.HoldAll(root);
    const int tip = m.AddChain(root, {0.0, 0.0, 2.0}, 40, calculix::SquareSection(0.05));
    m.loads[6 * tip] = 8000.0f;
    m.steps = 20;
    calculix::Result ccx;
    if (!SolveWithCalculix(m, true, 10, ccx))
        GTEST_SKIP() << ccx.reason;
    ASSERT_EQ(m.Solve(), kMastBeamSuccess);
    const double sway = std::abs(ccx.displacement[tip][0]);
    EXPECT_GT(sway, 0.2); // far from the linear range
    ExpectMatchesCalculix(m, ccx, tip, 0, 0.01, sway);
    ExpectMatchesCalculix(m, ccx, tip, 2, 0.02, std::abs(ccx.displacement[tip][2]));
}
