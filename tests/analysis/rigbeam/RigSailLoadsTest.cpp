// The sails' loads on the rig model: the edge loads' smoothing and halyard, the luffs
// on the mast and the stay, the sail load read back at a mast height, and the main
// boom's statics.
#include "RigModels.h"

#include "analysis/struct/CStructMesh.h"
#include "geometry/GeomUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rigsailloadstest {

struct SailLoadsProbe : RigModelProbe {
    using RigModelProbe::RigModelProbe;
    using CBeamAnalysisNew::AftFaceNode;
    using CBeamAnalysisNew::ApplyForceSmoothing;
    using CBeamAnalysisNew::ApplySailForces;
    using CBeamAnalysisNew::GetClosestNodeOnNodePolyline;
};

// Nodes up a vertical line, listed from the top (the head) down.
struct EdgeModel {
    CRigData rig;
    SailLoadsProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    std::vector<Node> edge;

    explicit EdgeModel(const std::vector<double>& heightsDown)
    {
        for (double z : heightsDown) {
            Node n(Point3d(0, 0, z), false);
            model.getNodes().addNode(n);
            edge.push_back(n);
        }
    }
    Point3d SailLoad(size_t i) { return model.NodeOf(edge[i].getNodeID()).GetSailLoad(); }
};

void ExpectSailLoadNear(const Point3d& got, const Point3d& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

} // namespace rigsailloadstest

using namespace rigsailloadstest;

TEST(RigSailLoads, SmoothingSharesForcesWithNeighboursAndKeepsTheirSum)
{
    EdgeModel two({2, 0});
    std::vector<Point3d> forces{Point3d(1, 0, 0), Point3d(0, 2, 0)};
    SailLoadsProbe::ApplyForceSmoothing(two.edge, forces);
    ExpectSailLoadNear(forces[0], Point3d(0.6, 0.8, 0), "first");
    ExpectSailLoadNear(forces[1], Point3d(0.4, 1.2, 0), "second");

    // Inside, 0.3 stays and 0.7 goes to the neighbours in proportion to the distance.
    EdgeModel three({3, 2, 0});
    forces = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 0)};
    SailLoadsProbe::ApplyForceSmoothing(three.edge, forces);
    ExpectSailLoadNear(forces[0], Point3d(0.7 / 3, 0, 0), "above");
    ExpectSailLoadNear(forces[1], Point3d(0.3, 0, 0), "own");
    ExpectSailLoadNear(forces[2], Point3d(1.4 / 3, 0, 0), "below");

    EdgeModel four({3, 2.5, 1, 0});
    forces = {Point3d(1, 2, 3), Point3d(-4, 0, 1), Point3d(0, 5, -2), Point3d(7, 1, 1)};
    for (int pass = 0; pass < 25; ++pass)
        SailLoadsProbe::ApplyForceSmoothing(four.edge, forces);
    Point3d sum(0, 0, 0);
    for (const Point3d& f : forces)
        sum = sum + f;
    ExpectSailLoadNear(sum, Point3d(4, 8, 3), "sum");

    // A single force has no neighbour: it stays.
    EdgeModel one({1});
    forces = {Point3d(1, 2, 3)};
    SailLoadsProbe::ApplyForceSmoothing(one.edge, forces);
    EXPECT_EQ(forces[0], Point3d(1, 2, 3));
}

TEST(RigSailLoads, TheLuffPullGoesUpTheHalyardByItsLock)
{
    struct Case {
        const char* what;
        bool locked;
        double ratio;
        Point3d head;     // the head node's sail load
        Point3d halyard;  // the load returned and kept in the lock
    };
    // Along the luff (down): 10 and 20 N at the head and the middle go up the halyard,
    // so s = 30 N; the tack's 30 N stays at the tack, which its fitting holds. The
    // halyard runs aft and down.
    const Point3d c = Point3d(1, 0, -1) / std::sqrt(2.0);
    const Case cases[] = {
        {"unlocked, 2:1", false, 2.0, Point3d(1, 0, -30) + c * 15.0, c * 15.0},
        {"locked", true, 2.0, Point3d(1, 0, -30), Point3d(0, 0, -30)},
        {"unlocked, no ratio", false, 0.0, Point3d(1, 0, -30) + c * 30.0, c * 30.0},
    };
    for (const Case& k : cases) {
        EdgeModel m({2, 1, 0});
        m.model.SetSmoothingIter(0);
        m.model.SetHalyardLock({CBeamAnalysisBase::HalyardLock("Main", k.locked, false, k.ratio)});
        Point3d halyard(9, 9, 9);
        m.model.ApplySailForces(m.edge, {Point3d(1, 0, -10), Point3d(2, 0, -20), Point3d(0, 3, -30)},
                                Point3d(0, 0, 2.001), Point3d(0, 0, -5), Point3d(1, 0, -1), halyard, "Main", false);
        ExpectSailLoadNear(m.SailLoad(0), k.head, k.what);
        ExpectSailLoadNear(m.SailLoad(1), Point3d(2, 0, 0), k.what);
        ExpectSailLoadNear(m.SailLoad(2), Point3d(0, 3, -30), k.what);
        ExpectSailLoadNear(halyard, k.halyard, k.what);
        ExpectSailLoadNear(m.model.GetHalyardLockData("Main").point, k.halyard, k.what);
    }
    // No node at the head: the edge loads only.
    EdgeModel m({2, 1, 0});
    m.model.SetSmoothingIter(0);
    Point3d halyard(9, 9, 9);
    m.model.ApplySailForces(m.edge, {Point3d(1, 0, -10), Point3d(0, 0, 0), Point3d(0, 0, 0)}, Point3d(0, 0, 5),
                            Point3d(0, 0, -1), Point3d(0, 0, -1), halyard, "Main", false);
    EXPECT_EQ(m.SailLoad(0), Point3d(1, 0, 0));
    EXPECT_EQ(halyard, Point3d(9, 9, 9));
}

TEST(RigSailLoads, HoldingTheLastForceKeepsItOutOfTheSmoothing)
{
    // The tack's pull along the edge (its 8 N down) stays at the tack either way: its
    // fitting takes it there.
    for (bool hold : {true, false}) {
        EdgeModel m({2, 1, 0});
        m.model.SetSmoothingIter(1);
        Point3d halyard;
        m.model.ApplySailForces(m.edge, {Point3d(1, 0, 0), Point3d(0, 0, 0), Point3d(10, 0, -8)}, Point3d(0, 0, 9),
                                Point3d(0, 0, -1), Point3d(0, 0, -1), halyard, "Jib", hold);
        ExpectSailLoadNear(m.SailLoad(2), hold ? Point3d(10, 0, -8) : Point3d(6, 0, -8), hold ? "held" : "all");
    }
}

TEST(RigSailLoads, TheClosestListedNodeAnswersZeroForAnEmptyList)
{
    EdgeModel m({2, 1, 0});
    const std::vector<int> ids{m.edge[0].getNodeID(), m.edge[1].getNodeID(), m.edge[2].getNodeID()};
    EXPECT_EQ(m.model.GetClosestNodeOnNodePolyline(Point3d(0, 0, 0.9), ids), ids[1]);
    // Halfway: the earlier node keeps it.
    EXPECT_EQ(m.model.GetClosestNodeOnNodePolyline(Point3d(0, 0, 1.5), ids), ids[0]);
    EXPECT_EQ(m.model.GetClosestNodeOnNodePolyline(Point3d(0, 0, 1.5), {}), 0);
    EXPECT_EQ(m.model.GetClewLoad(nullptr, true), Point3d(0, 0, 0));
}

TEST(RigSailLoads, TheSailLoadAtAMastHeightFallsBackToTheAftFace)
{
    CRigData rig;
    SailLoadsProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    const std::vector<int> mast = model.AddStraightMast(0, {0, 2, 4, 6});
    Node low = model.NodeOf(mast[1]);
    low.SetSailLoad(Point3d(5, 0, 0));
    model.getNodes().SetNode(low);
    EXPECT_EQ(model.GetMastSailLoadAtZ(0, 2.0), Point3d(5, 0, 0));

    const int aft = model.AftFaceNode(mast[2], 0);
    ASSERT_GE(aft, 0);
    EXPECT_EQ(model.AftFaceNode(mast[2], 0), aft) << "a second application reuses the tied node";
    Node tied = model.NodeOf(aft);
    tied.SetSailLoad(Point3d(0, 0, -3));
    model.getNodes().SetNode(tied);
    EXPECT_EQ(model.GetMastSailLoadAtZ(0, 4.0), Point3d(0, 0, -3));
    EXPECT_EQ(model.GetMastSailLoadAtZ(0, 6.0), Point3d(0, 0, 0));
    EXPECT_EQ(model.GetMastSailLoadAtZ(0, 5.0), Point3d(0, 0, 0));
}

TEST(RigSailLoads, TheSheetCarriesAClewLoadInThePlaneOfMastAndBoom)
{
    // Every node of the main pulls straight up; the hand mesh has no foot between its
    // corners, so the clew's load is all the boom takes.
    LoadedRigSail main(0, "Main", 0.1, 1.5, 14.0, 7, Point3d(0, 0, 1000));
    rigmodels::RigModel r(rigmodels::RigKind::Reference, {&main});
    // The sheet straight down from 3 m along the boom to a point 1 m below it.
    r.rig->SetSheetBoomOffset(300000);
    r.rig->SetSheetHullOffset(Point3d(0, 0, 100000));
    r.Build(0.5, true);
    Node boom;
    ASSERT_TRUE(r.model.getNodes().GetKeyNode(CBeamAnalysisBase::GetNodeNameMastBoom(0), boom));
    const Point3d P0 = boom.getPosition();
    Point3d sheet(7, 7, 7), vang(7, 7, 7), goose(7, 7, 7), outhaul(7, 7, 7);
    r.model.GetCableLoads(sheet, vang, goose, outhaul, 0);

    const Point3d C(0, 0, 1000);
    const Point3d b = (main.GetStartingMesh()->GetClew() - P0).normal();
    ExpectSailLoadNear(outhaul, b * C.dot(b), "outhaul");
    EXPECT_EQ(vang, Point3d(0, 0, 0));
    // The sheet runs from its hull point to its boom point and balances the clew's pull
    // across the boom about the gooseneck.
    const Point3d sheetBoom = GeomUtil::ToMeters(r.rig->GetSheetBoomPos(true, 0));
    const Point3d sheetHull =
        GeomUtil::ToMeters(r.rig->GetSheetHullPos(0, r.model.GetMastData(0).GetSheetTravellerOffset()));
    const Point3d s = (sheetBoom - sheetHull).normal();
    ExpectSailLoadNear(s, Point3d(0, 0, 1), "straight up");
    EXPECT_NEAR(sheet.cross_prod(s).norm(), 0.0, 1e-6);
    const Point3d across = C - outhaul;
    const double Lb = GeomUtil::ToMeters(r.rig->GetBoomLength(0));
    EXPECT_NEAR(sheet.dot(across.normal()) * (sheetBoom - P0).norm(), across.norm() * Lb, 1e-6);
    ExpectSailLoadNear(goose, C - sheet, "gooseneck");

    // No mainsail on the mast: the outputs keep what they held.
    Point3d kept(3, 3, 3);
    r.model.GetCableLoads(kept, kept, kept, kept, 1);
    EXPECT_EQ(kept, Point3d(3, 3, 3));
}

TEST(RigSailLoads, LuffPointsAboveTheMastAreLeftOutBeforeTheSmoothing)
{
    // A main whose luff runs 8 m past the masthead: its upper luff points find no mast
    // node and must not soak up their neighbours' share of the smoothing.
    LoadedRigSail main(0, "Main", 0.1, 1.5, 25.0, 11, Point3d(0, 40, 0));
    rigmodels::RigModel r(rigmodels::RigKind::Reference, {&main});
    r.Build(0.5, true);
    Node top;
    ASSERT_TRUE(r.model.getNodes().GetKeyNode(CBeamAnalysisBase::GetNodeNameMastTop(0), top));
    double expected = 0.0;
    int left = 0;
    for (int i = 0; i < 11; ++i) {
        const double z = 1.5 + 23.5 * i / 10;
        if (r.model.getNodes().GetNodeOnKeyNodePolylineAtZRef(z, "MAST") < 0) {
            ++left;
            continue;
        }
        expected += i == 0 ? main.GetTackTension().y : 40.0;
    }
    ASSERT_GT(left, 0);
    r.model.ApplyMastSailForces();
    double got = 0.0;
    for (const Node& n : r.model.getNodes().getNodes())
        got += n.GetSailLoad().y;
    EXPECT_NEAR(got, expected, 1e-9);
}
