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
    LoadedSloop s;
    s.r.model.BuildElements(true, true, false, true, 0.5, Point3d(0, -6, 0));
    CString errors;
    ASSERT_FALSE(s.r.model.CheckForBuildErrors(errors)) << errors.GetString();
    Point3d applied(0, 0, 0);
    for (const Node& n : s.r.model.getNodes().getNodes())
        applied = applied + n.getLoad();

    CBeamAnalysisNew::ThreadSharedData d;
    ASSERT_TRUE(s.r.model.RunAnalysis(&d)) << d.ReadSolverWord();
    Point3d reactions(0, 0, 0);
    for (const Node& n : s.r.model.getNodes().getNodes())
        if (n.getIsSupported())
            reactions = reactions + n.getFinalLoad();
    EXPECT_LE((applied + reactions).norm(), 1e-6 * applied.norm()) << applied.y << " " << reactions.y;

    // What a designer then reads: the mast bends to leeward, its panels are stressed.
    BeamAnalysisResults results(&s.r.model);
    double percent = 0, position = 0;
    EXPECT_NE(results.GetMaxMastBendLat(percent, position, 0), 0.0);
    s.r.model.ComputePanelResults();
    std::vector<MastPanelResults> rows;
    s.r.model.GetPanelResults(0, MastPanelResults::Panel, rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_GT(rows.front().maxStress, 0.0);
    EXPECT_GT(results.GetTotalWeightRecord().GetMass(), 0.0);
}
