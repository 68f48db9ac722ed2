// Building and loading the whole rig model in one call, and solving it on our solver:
// the reference sloop with its main and genoa carrying sideways luff loads.
#include "RigModels.h"
#include "RigReadings.h"

#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/struct/CStructMesh.h"
#include "rig/CMastData.h"

#include <gtest/gtest.h>

#include "rig/RigCable.h"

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

// A sail whose luff runs straight from its tack to its head and whose clew lies
// `clewAft` metres aft of the tack, loaded as a solved membrane leaves it: every node
// pushed to leeward, and the clew pulled up and aft along the leech on top.
class SloopSail : public StructAnalysisFEM {
public:
    SloopSail(int type, const char* name, const Point3d& tack, const Point3d& head, double clewAft,
              const Point3d& push, const Point3d& leech)
        : StructAnalysisFEM(Mesh(type, tack, head, clewAft), name, 0.0, 0, false)
    {
        const int n = GetStartingMesh()->GetNumNodes();
        m_numNodes = n;
        m_finalLoads.reset(new Point3d[n]);
        m_displacedNodes.reset(new Point3d[n]);
        for (int i = 0; i < n; ++i) {
            m_finalLoads[i] = push;
            m_displacedNodes[i] = GetStartingMesh()->GetNodes3d()[i];
        }
        m_finalLoads[kLuffNodes] = push + leech;
        m_hasResults = true;
    }

private:
    static constexpr int kLuffNodes = 7;
    static CStructMesh* Mesh(int type, const Point3d& tack, const Point3d& head, double clewAft)
    {
        // Nodes up the luff from the tack, then the clew.
        std::vector<Point3d> nodes;
        for (int i = 0; i < kLuffNodes; ++i)
            nodes.push_back(tack + (head - tack) * (static_cast<double>(i) / (kLuffNodes - 1)));
        nodes.push_back(tack + Point3d(clewAft, 0.0, 0.0));
        std::vector<std::array<int, 3>> triangles;
        for (int i = 0; i + 1 < kLuffNodes; ++i)
            triangles.push_back({{i, kLuffNodes, i + 1}});
        auto* mesh = new structtest::StructHandMesh(nodes, triangles);
        mesh->SetCorners(0, kLuffNodes, kLuffNodes - 1, kLuffNodes - 1);
        mesh->SetSailType(static_cast<CBasicSail::SailType_t>(type));
        for (int i = kLuffNodes - 1; i >= 0; --i)
            mesh->GetLuffNodeVec().push_back(i);
        return mesh;
    }
};

// The reference sloop as it sails: a mainsheet from the boom's end straight down 1 m,
// its wires sized and tuned as rigged, the main on the mast and the genoa along the forestay.
struct SailingSloop {
    SloopSail main{0, "Main", Point3d(0.1, 0, 1.5), Point3d(0.1, 0, 14.0), 4.6, Point3d(0, 40, 0),
                   Point3d(300, 0, 900)};
    SloopSail genoa{1, "Genoa", Point3d(-4.4, 0, 1.0), Point3d(-0.8, 0, 13.0), 5.0, Point3d(0, 30, 0),
                    Point3d(0, 0, 0)};
    rigmodels::RigModel r{rigmodels::RigKind::Reference, {&main, &genoa}};

    SailingSloop()
    {
        referencedesigns::RigWithMainsheet(*r.rig);
        r.TakeMastDataFromRig();
        referencedesigns::RigModelWires(r.model);
    }
};

// The loads the solver's final loads leave out: those applied straight onto the held
// nodes (the mast step and the chain plates), which the reactions hold up too.
Point3d UnbalancedFinalLoads(CBeamAnalysisNew& model)
{
    Node step;
    model.getNodes().GetKeyNode(model.GetNodeNameMastStep(0), step);
    Point3d balance = step.getLoad();
    for (const Node& n : model.getNodes().getNodes())
        balance = balance + n.getFinalLoad() + (n.getIsSupported() ? n.getLoad() : Point3d(0, 0, 0));
    return balance;
}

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
    // at a held one: with the loads applied onto the held nodes, they cancel.
    const Point3d balance = UnbalancedFinalLoads(r.model);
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

TEST(RigBuildSequence, TheStepLoadIsTheStepsWholeReaction)
{
    // A pull forward and to starboard at the masthead, and the rig's weight.
    rigmodels::RigModel r(rigmodels::RigKind::Reference);
    r.model.GetMastData(0).SetMastTopAppliedLoad(Point3d(-200, 300, 0));
    r.model.BuildElements(false, true, false, true, 0.5, Point3d(0, 0, 0));
    CBeamAnalysisNew::ThreadSharedData d;
    ASSERT_TRUE(r.model.RunAnalysis(&d)) << d.ReadSolverWord();
    const referencedesigns::MastStepLoad step = referencedesigns::MastStepLoadOf(r.model, 0);

    // The hull takes every load on the rig: at the step, and where the wires end on it
    // (each held node's reaction turned round).
    Node stepNode;
    ASSERT_TRUE(r.model.getNodes().GetKeyNode(r.model.GetNodeNameMastStep(0), stepNode));
    Point3d applied(0, 0, 0);
    Point3d onChainplates(0, 0, 0);
    for (const Node& n : r.model.getNodes().getNodes()) {
        applied = applied + n.getLoad();
        if (n.getIsSupported() && n.getNodeID() != stepNode.getNodeID())
            onChainplates = onChainplates - n.getFinalLoad();
    }
    const Point3d gap = applied - onChainplates - step.onStep;
    EXPECT_LE(gap.norm(), 1e-4 * applied.norm()) << "(" << gap.x << ", " << gap.y << ", " << gap.z << ")";
    // A bending mast's foot pushes sideways and fore-and-aft too, which the lowest
    // panel's thrust alone leaves out.
    EXPECT_GT(std::hypot(step.onStep.x, step.onStep.y), 1.0);
    const std::vector<int> panels = r.model.getElements().GetKeyElemPolyline(r.model.GetMastNodeName(0));
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(step.compression, -r.model.GetElementTension(panels.front()));
    EXPECT_GT(step.compression, 0.0);
    EXPECT_NEAR(-step.onStep.z, step.compression, 0.05 * step.compression);
}

TEST(RigBuildSequence, TheReferenceSloopSolvesUnderItsSails)
{
    SailingSloop s;
    s.r.model.BuildElements(true, true, false, true, 0.5, Point3d(0, 0, 0));
    Point3d applied(0, 0, 0);
    for (const Node& n : s.r.model.getNodes().getNodes())
        applied = applied + n.getLoad();
    ASSERT_GT(applied.y, 400.0);

    // The solver stops when no node is out of balance by more than its tolerance of the
    // largest force; summed over the rig on the deck that leaves more than the balance
    // asked of all the loads here, so the solve is asked for a tenth of its usual one.
    s.r.model.SetMinErr(1e-6);
    CBeamAnalysisNew::ThreadSharedData d;
    ASSERT_TRUE(s.r.model.RunAnalysis(&d)) << d.ReadSolverWord();
    const Point3d balance = UnbalancedFinalLoads(s.r.model);
    EXPECT_LE(balance.norm(), 1e-5 * applied.norm())
        << "(" << balance.x << ", " << balance.y << ", " << balance.z << ")";

    // Pushed to leeward, the mast bows to leeward between its spreaders and the forestay
    // sags to leeward; the sheet holds the boom down against the leech.
    auto leeward = [&](const CString& polyline) {
        double most = 0.0;
        for (int id : s.r.model.getNodes().GetKeyNodePolyline(polyline)) {
            const Node n = s.r.model.NodeOf(id);
            most = std::max(most, n.getFinalPos().y - n.getPosition().y);
        }
        return most;
    };
    EXPECT_GT(leeward(s.r.model.GetMastNodeName(0)), 0.0);
    RigCable stay;
    ASSERT_TRUE(s.r.model.GetForestayCable(0, false, stay));
    double sag = 0.0;
    for (int id : s.r.model.getRigCableNodeElemData().GetCableNodePolyline(stay.GetBeamDataID()))
        sag = std::max(sag, s.r.model.NodeOf(id).getFinalPos().y);
    EXPECT_GT(sag, 0.01);
    for (const RigCable& wire : s.r.model.getRigCables().getRigCables())
        if (wire.getCableType() == RigCable::Sheet) {
            EXPECT_GT(s.r.model.GetCableTensionVal(wire), 0.0);
        }
}

// The reference spars are extrusions: a 15 m aluminium mast of its section weighs 3 to
// 5 kg/m and the whole sailing rig, boom and wires with it, well under 150 kg. Their
// stiffness follows from the same walls, so the bends the solve reports are a real
// mast's.
TEST(RigBuildSequence, TheReferenceRigWeighsWhatItsExtrusionsDo)
{
    SailingSloop s;
    s.r.model.BuildElements(true, true, false, true, 0.5, Point3d(0, 0, 0));
    BeamAnalysisResults results(&s.r.model);
    const CWeightRecord mast = results.GetMastWeightRecord(0);
    ASSERT_GT(mast.GetLength(), 14.9);
    EXPECT_GT(mast.GetMass() / mast.GetLength(), 3.0);
    EXPECT_LT(mast.GetMass() / mast.GetLength(), 5.0);
    double boomMass = 0.0;
    double boomLength = 0.0;
    for (const auto& [id, e] : s.r.model.getElements().getElements())
        if (e.type == BeamElem::Boom && e.mastIndex == 0) {
            BeamElem boom = e;
            boomMass += s.r.model.GetElementMass(boom);
            boomLength += s.r.model.GetElementLength(e);
        }
    ASSERT_GT(boomLength, 4.9);
    EXPECT_GT(boomMass / boomLength, 2.0);
    EXPECT_LT(boomMass / boomLength, 4.0);
    // Both totals, each of its own scope: the model's self weight carries the boom, the
    // weight budget does not.
    EXPECT_LT(s.r.model.GetTotalWeight() / 9.81, 150.0);
    EXPECT_LT(results.GetTotalWeightRecord().GetMass(), 150.0);
    EXPECT_GT(s.r.model.GetTotalWeight() / 9.81, results.GetTotalWeightRecord().GetMass() + 0.9 * boomMass);
}

TEST(RigBuildSequence, TheWiresMeetTheMastWhicheverTubeItIsBuiltOnAndWhenThatWasChosen)
{
    // The reference rig with its mast pre-bent 100 mm, its model's wires first taken with
    // the mast straight; the pre-bend chosen after that (as the rig dialog does) builds
    // the spars on the pre-bent tube, where the wires must meet them too, just as when
    // the pre-bend was chosen first. Switched back, the straight mast's build returns.
    rigmodels::RigModel late(rigmodels::RigKind::Reference);
    referencedesigns::RigSetUpToSail(*late.rig);
    late.TakeMastDataFromRig();
    rigmodels::RigModel first(rigmodels::RigKind::Reference);
    referencedesigns::RigSetUpToSail(*first.rig);
    first.model.SetUsePreBend(true);
    first.model.InitCables(nullptr, true);
    first.model.SetRigCablesEnabled(false, RigCable::BackStay);
    late.model.SetRigCablesEnabled(false, RigCable::BackStay);
    late.model.SetUsePreBend(true);

    // Where every wire element's ends lie, in element order.
    auto cableEnds = [](RigModelProbe& model) {
        std::vector<Point3d> ends;
        for (const auto& [id, e] : model.getElements().getElements()) {
            if (e.type != BeamElem::Cable)
                continue;
            for (int node : {e.node0Id, e.node1Id}) {
                Point3d at;
                if (model.getNodes().GetNodePosition(node, at))
                    ends.push_back(at);
            }
        }
        return ends;
    };
    for (rigmodels::RigModel* r : {&first, &late})
        r->model.BuildElements(false, true, false, true, 0.5, Point3d(0, 0, 0));
    CString messages;
    EXPECT_FALSE(late.model.CheckForBuildErrors(messages)) << messages.GetString();
    EXPECT_EQ(late.model.getNodes().getNodes().size(), first.model.getNodes().getNodes().size());
    const std::vector<Point3d> lateEnds = cableEnds(late.model);
    const std::vector<Point3d> firstEnds = cableEnds(first.model);
    ASSERT_EQ(lateEnds.size(), firstEnds.size());
    ASSERT_FALSE(lateEnds.empty());
    for (size_t i = 0; i < lateEnds.size(); ++i)
        EXPECT_LT((lateEnds[i] - firstEnds[i]).norm(), 1e-9) << i;
    // The backstay switched off before the pre-bend was chosen stays off.
    for (const RigCable& c : late.model.getRigCables().getRigCables()) {
        if (c.getCableType() == RigCable::BackStay) {
            EXPECT_FALSE(c.isEnabled()) << c.getName().GetString();
        }
    }

    rigmodels::RigModel straight(rigmodels::RigKind::Reference);
    referencedesigns::RigSetUpToSail(*straight.rig);
    straight.TakeMastDataFromRig();
    straight.model.SetRigCablesEnabled(false, RigCable::BackStay);
    straight.model.BuildElements(false, true, false, true, 0.5, Point3d(0, 0, 0));
    late.model.SetUsePreBend(false);
    late.model.BuildElements(false, true, false, true, 0.5, Point3d(0, 0, 0));
    EXPECT_FALSE(late.model.CheckForBuildErrors(messages)) << messages.GetString();
    const std::vector<Point3d> straightEnds = cableEnds(straight.model);
    const std::vector<Point3d> backEnds = cableEnds(late.model);
    ASSERT_EQ(backEnds.size(), straightEnds.size());
    for (size_t i = 0; i < backEnds.size(); ++i)
        EXPECT_LT((backEnds[i] - straightEnds[i]).norm(), 1e-9) << i;
}
