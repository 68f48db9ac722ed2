// The spars of the rig model: the mast with a node at every height something acts on it,
// on the centre line of the bend state asked for; the masthead and forestay cranes; the
// gaff's twist; the topsail yard, jackyard and boom with nodes where their sails' edges
// meet them.
#include "RigModels.h"

#include "analysis/struct/CStructMesh.h"
#include "geometry/GeomUtil.h"
#include "rig/CRigSpreader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rigsparstest {

using rigmodels::RigKind;
using rigmodels::RigModel;

bool HasNodeAtHeight(const std::vector<Point3d>& nodes, double z)
{
    return std::any_of(nodes.begin(), nodes.end(), [&](const Point3d& p) { return std::fabs(p.z - z) < 0.01; });
}

// A sail over a hand mesh: tack, head-luff, head-leech and clew where given, the luff
// from tack to head-luff in `luffNodes` nodes.
class CornerSail : public StructAnalysisFEM {
public:
    CornerSail(int type, int mount, bool results, Point3d tack, Point3d headLuff, Point3d headLeech, Point3d clew,
               int luffNodes = 2)
        : StructAnalysisFEM(Mesh(type, tack, headLuff, headLeech, clew, luffNodes), "Corner", 0.0, mount, false)
    {
        m_hasResults = results;
    }

private:
    static CStructMesh* Mesh(int type, Point3d tack, Point3d headLuff, Point3d headLeech, Point3d clew, int luffNodes)
    {
        // Nodes 0..n-1 up the luff; then the head-leech and the clew.
        std::vector<Point3d> nodes;
        for (int i = 0; i < luffNodes; ++i)
            nodes.push_back(tack + (headLuff - tack) * (static_cast<double>(i) / (luffNodes - 1)));
        const int leech = luffNodes;
        const int clewIndex = luffNodes + 1;
        nodes.push_back(headLeech);
        nodes.push_back(clew);
        std::vector<std::array<int, 3>> triangles;
        for (int i = 0; i + 1 < luffNodes; ++i)
            triangles.push_back({{i, clewIndex, i + 1}});
        triangles.push_back({{luffNodes - 1, clewIndex, leech}});
        auto* mesh = new structtest::StructHandMesh(nodes, triangles);
        mesh->SetCorners(0, clewIndex, leech, luffNodes - 1);
        mesh->SetSailType(static_cast<CBasicSail::SailType_t>(type));
        for (int i = luffNodes - 1; i >= 0; --i)
            mesh->GetLuffNodeVec().push_back(i);
        mesh->GetFootNodeVec() = {0, clewIndex};
        return mesh;
    }
};

} // namespace rigsparstest

using namespace rigsparstest;

TEST(RigSpars, TheMastHasANodeAtEveryInsertionHeightAndNoChordLongerThanL)
{
    for (RigKind kind : {RigKind::Reference, RigKind::TwoMast}) {
        RigModel r(kind);
        r.Build(0.5, false);
        for (int m = 0; m < r.model.GetNumMasts(); ++m) {
            const std::vector<Point3d> mast = r.model.PolylinePoints(CBeamAnalysisBase::GetMastNodeName(m));
            ASSERT_GE(mast.size(), 2u);
            for (size_t i = 0; i + 1 < mast.size(); ++i) {
                EXPECT_LT((mast[i + 1] - mast[i]).norm(), 0.5 + 1e-9) << "mast " << m << " chord " << i;
                EXPECT_GT(mast[i + 1].z, mast[i].z);
            }
            for (double z : r.model.GetMastInsertionPointHeights(m)) {
                if (z > mast.front().z && z < mast.back().z) {
                    EXPECT_TRUE(HasNodeAtHeight(mast, z)) << "mast " << m << " height " << z;
                }
            }
        }
    }
}

TEST(RigSpars, InsertionHeightsComeInTheirOrderNeitherSortedNorCleaned)
{
    RigModel r(RigKind::Reference);
    r.model.getRigCables().clear();
    CRigData& rig = *r.rig;
    const std::vector<double> h = r.model.GetMastInsertionPointHeights(0);
    // Collar, gooseneck, vang, both spreaders' roots, the custom load height, the mast
    // panels but the last, both spinnaker heights, boom height plus P.
    Point3i gooseneck;
    Point3i boomEnd;
    rig.GetBoomEndPoints(0, CRigData::BoomCentre, true, gooseneck, boomEnd);
    Point3i root0;
    Point3i root1;
    Point3i other;
    rig.GetSpreaders()[0]->GetInnerEnds(root0, other);
    rig.GetSpreaders()[1]->GetInnerEnds(root1, other);
    const size_t panels = r.model.GetMastData(0).GetMastPanels().size();
    const size_t panelHeights = panels >= 2 ? panels - 1 : 0;
    ASSERT_EQ(h.size(), 9 + panelHeights);
    EXPECT_DOUBLE_EQ(h[0], r.model.MastHeightAt(0, 0.0));
    EXPECT_DOUBLE_EQ(h[1], GeomUtil::ToMeters(gooseneck.z));
    EXPECT_DOUBLE_EQ(h[2], GeomUtil::ToMeters(rig.GetVangPos(0).z));
    EXPECT_DOUBLE_EQ(h[3], GeomUtil::ToMeters(root0.z));
    EXPECT_DOUBLE_EQ(h[4], GeomUtil::ToMeters(root1.z));
    // The custom load height is measured from the mast's foot, on the deck.
    EXPECT_DOUBLE_EQ(h[5], r.model.GetMastData(0).GetMastCustomAppliedLoadHeight() +
                               GeomUtil::ToMeters(rig.GetMastBase(0)));
    // The spinnaker hoist is the masthead here: the list keeps it though the top is a node.
    EXPECT_DOUBLE_EQ(h[6 + panelHeights], r.model.MastHeightAt(0, rig.GetSpinHoist()));
    EXPECT_DOUBLE_EQ(h[7 + panelHeights], r.model.MastHeightAt(0, rig.GetSpinPoleHeight()));
    EXPECT_DOUBLE_EQ(h[8 + panelHeights], r.model.MastHeightAt(0, rig.GetBoomHeight(0) + rig.GetMaxP(0)));
    EXPECT_FALSE(std::is_sorted(h.begin(), h.end()));
}

TEST(RigSpars, TheSpinnakerHeightsGoIntoEveryMast)
{
    RigModel r(RigKind::TwoMast);
    r.rig->SetSpinPoleHeight(300000);
    r.rig->SetSpinHoist(800000);
    r.Build(2.0, false);
    for (int m : {0, 1}) {
        const std::vector<Point3d> mast = r.model.PolylinePoints(CBeamAnalysisBase::GetMastNodeName(m));
        EXPECT_TRUE(HasNodeAtHeight(mast, r.model.MastHeightAt(m, 300000))) << m;
        EXPECT_TRUE(HasNodeAtHeight(mast, r.model.MastHeightAt(m, 800000))) << m;
    }
}

TEST(RigSpars, TheMastLiesOnThePreBendCentreLineOnlyWithUsePreBend)
{
    for (bool preBend : {false, true}) {
        RigModel r(RigKind::Reference);
        testrigs::Bend(*r.rig, 30000);
        r.model.SetUsePreBend(preBend);
        r.Build(1.0, false);
        int count = 0;
        std::unique_ptr<Point3d[]> own(r.rig->GetCentreLineMastPointsFromBaseAbsSI(
            preBend ? MAST_PRE_BEND : MAST_MAX_BEND, count, 0));
        int otherCount = 0;
        std::unique_ptr<Point3d[]> other(r.rig->GetCentreLineMastPointsFromBaseAbsSI(
            preBend ? MAST_MAX_BEND : MAST_PRE_BEND, otherCount, 0));
        const std::vector<Point3d> mast = r.model.PolylinePoints("MAST");
        const Point3d middle = mast[mast.size() / 2];
        Point3d onOwn;
        Point3d onOther;
        ASSERT_TRUE(GeomUtil::PolylinePlaneIntersect(own.get(), count, Point2d(0, middle.z), Point2d(1, middle.z), onOwn));
        ASSERT_TRUE(GeomUtil::PolylinePlaneIntersect(other.get(), otherCount, Point2d(0, middle.z),
                                                     Point2d(1, middle.z), onOther));
        EXPECT_NEAR(middle.x, onOwn.x, 1e-9) << preBend;
        EXPECT_GT(std::fabs(middle.x - onOther.x), 0.05) << preBend;
    }
}

TEST(RigSpars, TheMastheadCraneReachesAftAndTheForestayCraneForward)
{
    RigModel r(RigKind::Reference);
    r.rig->SetCraneLength(30000);
    r.rig->SetForestayCrane(20000);
    r.rig->SetForestayHeight(1300000);
    r.Build(1.0, false);
    const std::vector<BeamElem> cranes = r.model.ElementsOf(BeamElem::Crane);
    ASSERT_EQ(cranes.size(), 2u);
    CRigData& rig = *r.rig;
    const Point3d top = r.model.PolylinePoints("MAST").back();
    double f = 0.5;
    const double S = GeomUtil::ToMeters(rig.GetMastSectionLongAt(0, rig.GetMastHeight(0), f));
    const Point3d masthead0 = r.model.NodeOf(cranes[0].node0Id).getPosition();
    const Point3d masthead1 = r.model.NodeOf(cranes[0].node1Id).getPosition();
    EXPECT_NEAR(masthead0.x, top.x + (1 - f) * S, 1e-9);
    EXPECT_NEAR(masthead0.z, top.z, 1e-12);
    EXPECT_NEAR(masthead1.x - masthead0.x, 0.3, 1e-12);
    EXPECT_NEAR(cranes[0].sectionLong, S, 1e-12);
    const Point3d fore0 = r.model.NodeOf(cranes[1].node0Id).getPosition();
    const Point3d fore1 = r.model.NodeOf(cranes[1].node1Id).getPosition();
    EXPECT_NEAR(fore0.z, r.model.MastHeightAt(0, 1300000), 0.01);
    EXPECT_NEAR(fore1.x - fore0.x, -0.2, 1e-12);
    // Each crane's root is tied to the mast by an attachment.
    int roots = 0;
    for (const BeamElem& link : r.model.ElementsOf(BeamElem::Attachment))
        roots += link.node1Id == cranes[0].node0Id || link.node1Id == cranes[1].node0Id ? 1 : 0;
    EXPECT_EQ(roots, 2);
}

TEST(RigSpars, CranesHangOnTheMastTopAndAnUntiedCraneIsABuildError)
{
    CRigData rig;
    rig.SetHasBackstay(true);
    rig.SetCraneLength(30000);
    rig.SetForestayCrane(20000);
    RigModelProbe model(std::vector<StructAnalysisFEM*>{}, &rig);
    const double forestay = model.MastHeightAt(0, rig.GetForestayHeight(0));
    std::vector<int> mast = model.AddStraightMast(0, {0.0, 5.0, forestay, 17.2});
    // No mast top key node: neither crane.
    model.BuildCrane(0);
    EXPECT_TRUE(model.ElementsOf(BeamElem::Crane).empty());
    // A mast top that is no mast node (above the mast): the masthead crane cannot be
    // tied, is left out and reported; the forestay crane is still made.
    Node above(Point3d(0, 0, 20), false);
    model.getNodes().AddKeyNodeID("MAST_TOP", model.getNodes().addNode(above));
    model.BuildCrane(0);
    const std::vector<BeamElem> cranes = model.ElementsOf(BeamElem::Crane);
    ASSERT_EQ(cranes.size(), 1u);
    for (const auto& [id, e] : model.getElements().getElements()) {
        EXPECT_TRUE(model.getNodes().isNode(e.node0Id)) << id;
        EXPECT_TRUE(model.getNodes().isNode(e.node1Id)) << id;
    }
    CString errors;
    ASSERT_TRUE(model.CheckForBuildErrors(errors));
    EXPECT_NE(errors.Find("crane"), -1);
}

TEST(RigSpars, TheGaffTwistFollowsTheTopsailBeforeTheGaffLowSail)
{
    // Head-luff (0, 0, 5) and head-leech (1, -1, 5): from the luff, 315 degrees; the
    // topsail's twist is taken from its clew at (3, 0, 0), 206.565... degrees.
    CornerSail low(5, 0, false, Point3d(0, 0, 0), Point3d(0, 0, 5), Point3d(1, -1, 5), Point3d(3, 0, 0));
    CornerSail topsail(9, 0, false, Point3d(0, 0, 0), Point3d(0, 0, 5), Point3d(1, -1, 5), Point3d(3, 0, 0));
    struct Case {
        std::vector<StructAnalysisFEM*> sails;
        double degrees;
    };
    const Case cases[] = {{{&low}, 315.0}, {{&low, &topsail}, 206.56505117707799}, {{}, -1.0}};
    for (const Case& c : cases) {
        RigModel r(RigKind::Gaff, c.sails);
        r.rig->GetGaffData(0)->SetGaffTwistAngle(-1.0);
        r.model.SetGaffAngles();
        EXPECT_NEAR(r.rig->GetGaffData(0)->GetGaffTwistAngle(), c.degrees, 1e-9) << c.sails.size();
    }
}

TEST(RigSpars, TheYardsTakeTheTopsailsEdgeNodesStrictlyInsideTheirChords)
{
    RigModel probe(RigKind::Gaff);
    CRigGaff& gaff = *probe.rig->GetGaffData(0);
    Point3i a;
    Point3i b;
    ASSERT_TRUE(gaff.GetTopSailYardPoints(*probe.rig, 0, a, b));
    const Point3d P1 = GeomUtil::ToMeters(a);
    const Point3d P2 = GeomUtil::ToMeters(b);
    // A topsail whose luff runs along the yard in five nodes (parameters 0 to 1 by
    // quarters), its clew off aft: the three inner ones become yard nodes.
    CornerSail solved(9, 0, true, P1, P2, P2, P1 + Point3d(3, 0, -1), 5);
    CornerSail unsolved(9, 0, false, P1, P2, P2, P1 + Point3d(3, 0, -1), 5);
    for (bool results : {true, false}) {
        RigModel r(RigKind::Gaff, {results ? &solved : &unsolved});
        r.Build(100.0, true);
        const std::vector<Point3d> yard = r.model.PolylinePoints(CBeamAnalysisBase::GetNodeNameMastTopsailYard(0));
        ASSERT_EQ(yard.size(), results ? 5u : 2u) << results;
        for (size_t i = 0; i < yard.size(); ++i)
            EXPECT_NEAR((yard[i] - (P1 + (P2 - P1) * (static_cast<double>(i) / (yard.size() - 1)))).norm(), 0.0, 1e-6)
                << results << " node " << i;
        EXPECT_EQ(r.model.ElementsOf(BeamElem::TopsailYard).size(), yard.size() - 1);
        // The jackyard ends toward the topsail's clew, solved or not.
        const Point3i clew = GeomUtil::FromMeters(P1 + Point3d(3, 0, -1));
        const Point3i stored = r.rig->GetGaffData(0)->GetJackYardClewPosition();
        EXPECT_LE((stored - clew).norm(), 2.0) << results;
        const std::vector<BeamElem> jackyard = r.model.ElementsOf(BeamElem::JackYard);
        ASSERT_FALSE(jackyard.empty()) << results;
        // Tied to the gaff by an attachment of half the gaff's transverse section.
        const int root = r.model.getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetNodeNameMastJackyard(0)).front();
        int ties = 0;
        for (const BeamElem& link : r.model.ElementsOf(BeamElem::Attachment))
            if (link.node1Id == root) {
                ++ties;
                EXPECT_NEAR(link.sectionLong, 0.06, 1e-12);
            }
        EXPECT_EQ(ties, 1) << results;
        EXPECT_FALSE(r.model.ElementsOf(BeamElem::Gaff).empty());
        EXPECT_EQ(r.BuildErrors(), "");
    }
}

TEST(RigSpars, TheBoomNeedsSailForcesAndASolvedBoomSail)
{
    struct Case {
        bool withSails;
        bool results;
        bool fullBoom;
        bool boom;
    };
    // Including the full boom does not stand in for the sail forces.
    const Case cases[] = {{true, true, true, true}, {false, true, true, false}, {true, false, true, false},
                          {true, true, false, false}};
    for (const Case& c : cases) {
        RigTestSail main(0, "Main", 0, false, c.results, 0.1, 1.5, 14.0);
        RigModel r(RigKind::Reference, {&main});
        r.model.SetIncludeFullBoom(c.fullBoom);
        r.Build(1.0, c.withSails);
        const std::vector<BeamElem> boom = r.model.ElementsOf(BeamElem::Boom);
        EXPECT_EQ(!r.model.getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetBoomSparNodeName(0)).empty(), c.boom)
            << c.withSails << c.results << c.fullBoom;
        // Without a boom the vang and the sheet are left out, quietly.
        EXPECT_EQ(r.BuildErrors(), "") << c.withSails << c.results << c.fullBoom;
        if (!c.boom)
            continue;
        // The section's two values exchanged; tied to the mast through a new node free
        // in every rotation; a node where the clew meets the boom.
        const Point2i section = r.rig->GetBoomSection(0);
        const std::vector<int> spar = r.model.getElements().GetKeyElemPolyline(CBeamAnalysisBase::GetBoomSparNodeName(0));
        BeamElem first;
        r.model.getElements().getElement(spar.front(), first);
        EXPECT_NEAR(first.sectionLong, GeomUtil::ToMeters(section.y), 1e-12);
        EXPECT_NEAR(first.sectionTran, GeomUtil::ToMeters(section.x), 1e-12);
        bool ballJoint = false;
        for (const auto& k : r.model.getConstraints().GetConstraints())
            ballJoint = ballJoint || k.type == InternalConstraints::BoomBallJoint;
        EXPECT_TRUE(ballJoint);
        const Point3d clew = main.GetStartingMesh()->GetClew();
        const std::vector<Point3d> nodes = r.model.PolylinePoints(CBeamAnalysisBase::GetBoomSparNodeName(0));
        EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [&](const Point3d& p) { return std::fabs(p.x - clew.x) < 0.02; }));
        for (size_t i = 0; i + 1 < nodes.size(); ++i)
            EXPECT_LT((nodes[i + 1] - nodes[i]).norm(), 1.0 + 1e-9);
    }
}
