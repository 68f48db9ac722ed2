// Building and loading the whole rig model in one call, and solving it on our solver:
// the reference sloop with its main and genoa carrying sideways luff loads.
#include "RigModels.h"

#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/struct/CStructMesh.h"
#include "rig/CMastData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rigbuildsequencetest {

struct LoadedSloop {
    LoadedRigSail main{0, "Main", 0.1, 1.5, 14.0, 7, Point3d(0, 40, 0)};
    LoadedRigSail genoa{1, "Genoa", -2.0, 1.0, 13.0, 6, Point3d(0, 30, 0)};
    rigmodels::RigModel r{rigmodels::RigKind::Reference, {&main, &genoa}};

    Point3d SailLoadSum()
    {
        Point3d sum(0, 0, 0);
        for (const Node& n : r.model.getNodes().getNodes())
            sum = sum + n.GetSailLoad();
        return sum;
    }
    Point3d DragSum()
    {
        Point3d centre, total;
        r.model.GetTotalDragForce(centre, total);
        return total;
    }
};

} // namespace rigbuildsequencetest

using namespace rigbuildsequencetest;

TEST(RigBuildSequence, WithoutSailsTheBuildStopsBeforeDragAndHeel)
{
    LoadedSloop s;
    s.r.model.SetHeelRadians(0.2);
    s.r.model.BuildElements(false, true, false, true, 0.5, Point3d(0, -8, 0));
    EXPECT_EQ(s.SailLoadSum(), Point3d(0, 0, 0));
    EXPECT_EQ(s.DragSum(), Point3d(0, 0, 0));
    EXPECT_EQ(s.r.model.GetWindVel(), Point3d(0, 0, 0));
    EXPECT_GT(s.r.model.GetTotalWeight(), 0.0);
    // Unheeled: every weight load points straight down.
    for (const Node& n : s.r.model.getNodes().getNodes()) {
        EXPECT_EQ(n.GetWeightLoad().x, 0.0);
        EXPECT_EQ(n.GetWeightLoad().y, 0.0);
    }
}

TEST(RigBuildSequence, WithSailsAndNoWindItStillHeels)
{
    LoadedSloop s;
    s.r.model.SetHeelRadians(0.2);
    s.r.model.BuildElements(true, true, false, true, 0.5, Point3d(0, 0, 0));
    EXPECT_GT(s.SailLoadSum().y, 0.0);
    EXPECT_EQ(s.DragSum(), Point3d(0, 0, 0));
    EXPECT_EQ(s.r.model.GetWindVel(), Point3d(0, 0, 0));
    bool heeled = false;
    for (const Node& n : s.r.model.getNodes().getNodes())
        heeled = heeled || n.GetWeightLoad().y != 0.0;
    EXPECT_TRUE(heeled);

    // Wind: the spar drag is applied and the wind kept; building again starts afresh.
    s.r.model.BuildElements(true, true, false, true, 0.5, Point3d(0, -8, 0));
    EXPECT_EQ(s.r.model.GetWindVel(), Point3d(0, -8, 0));
    const Point3d drag = s.DragSum();
    EXPECT_LT(drag.y, 0.0);
    s.r.model.BuildElements(true, true, false, true, 0.5, Point3d(0, -8, 0));
    EXPECT_NEAR(s.DragSum().y, drag.y, 1e-9);
}

TEST(RigBuildSequence, TheBendStateGoesIntoEveryExtraMast)
{
    rigmodels::RigModel r(rigmodels::RigKind::TwoMast);
    r.model.SetUsePreBend(true);
    r.model.BuildElements(false, false, false, true, 0.5, Point3d(0, 0, 0));
    ASSERT_GT(r.rig->GetNumMasts(), 0);
    EXPECT_EQ(r.rig->GetMastData(0)->GetActiveMast(), MAST_PRE_BEND);
}

TEST(RigBuildSequence, TheReferenceSloopSolvesAndItsReactionsBalanceItsLoads)
{
    // Its weight, its wires' tuning and a sideways pull at the masthead.
    rigmodels::RigModel r(rigmodels::RigKind::Reference);
    r.model.GetMastData(0).SetMastTopAppliedLoad(Point3d(0, 300, 0));
    r.model.BuildElements(false, true, false, true, 0.5, Point3d(0, 0, 0));
    EXPECT_TRUE(r.model.GetIncludeExternalForces());
    Point3d applied(0, 0, 0);
    for (const Node& n : r.model.getNodes().getNodes())
        applied = applied + n.getLoad();
    EXPECT_NEAR(applied.y, 300.0, 1e-9);
    EXPECT_NEAR(-applied.z, r.model.GetTotalWeight(), 1e-6 * r.model.GetTotalWeight());

    CBeamAnalysisNew::ThreadSharedData d;
    ASSERT_TRUE(r.model.RunAnalysis(&d)) << d.ReadSolverWord();
    // The solver hands back the applied load of a free node and the support's reaction
    // at a held one (the mast step and the chain plates here). The reactions hold up
    // every load, those applied straight onto the held nodes too: the final loads and
    // the held nodes' own loads cancel in all three directions.
    Node step;
    ASSERT_TRUE(r.model.getNodes().GetKeyNode(r.model.GetNodeNameMastStep(0), step));
    Point3d balance = step.getLoad();
    for (const Node& n : r.model.getNodes().getNodes())
        balance = balance + n.getFinalLoad() + (n.getIsSupported() ? n.getLoad() : Point3d(0, 0, 0));
    EXPECT_LE(balance.norm(), 1e-5 * applied.norm())
        << "(" << balance.x << ", " << balance.y << ", " << balance.z << ")";

    // What a designer then reads: the mast bends sideways, its panels are stressed.
    BeamAnalysisResults results(&r.model);
    double percent = 0, position = 0;
    EXPECT_NE(results.GetMaxMastBendLat(percent, position, 0), 0.0);
    std::vector<MastPanelResults> rows;
    r.model.GetPanelResults(0, MastPanelResults::Panel, rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_GT(rows.front().maxStress, 0.0);
    const CWeightRecord total = results.GetTotalWeightRecord();
    EXPECT_NEAR(total.GetMass() * 9.81, r.model.GetTotalWeight(), 0.05 * r.model.GetTotalWeight());
}
