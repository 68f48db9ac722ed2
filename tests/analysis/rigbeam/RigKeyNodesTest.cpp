// The rig model's key mast nodes, the heel of its loads and the turn of the whole model
// about y.
#include "RigModelProbe.h"

#include "rig/CMastData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace rigkeynodestest {

// A mast standing on a 1 m base: boom 0.4 m, spinnaker pole 4 m, collar 10 m and the
// vang's mast point 1 m up the mast, with nodes at each of those heights.
struct KeyedMast {
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    std::vector<int> ids;

    KeyedMast()
    {
        rig.SetMastBase(100000);
        rig.SetBoomHeight(40000);
        rig.SetSpinPoleHeight(400000);
        rig.SetMastCollarHeight(1000000.0);
        rig.SetVengOffset(Point2d(50000, 100000));
        ids = model.AddStraightMast(0, {1.0, 1.4, 2.0, 5.0, 11.0, 18.2});
    }

    int Key(const char* name) { return model.getNodes().GetKeyNodeID(name); }
};

Point3d Rounded(const Point3d& p)
{
    return Point3d(std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000, std::round(p.z * 1000) / 1000);
}

} // namespace rigkeynodestest

using namespace rigkeynodestest;

TEST(RigKeyNodes, KeyNodesSitAtTheRigHeightsAboveTheBase)
{
    KeyedMast k;
    k.rig.SetMaxP(960000);
    k.model.GetMastData(0).SetMastCustomAppliedLoadHeight(4.0);
    k.model.GetMastData(0).SetMastCustomAppliedLoad(Point3d(100, 0, 0));
    k.model.AssignKeyNodeIndices(0);
    const std::map<const char*, int> expected = {
        {"MAST_BASE", k.ids[0]},   {"BOOM", k.ids[1]},          {"VENG", k.ids[2]},
        {"SPIN_POLE", k.ids[3]},   {"CUSTOM", k.ids[3]},   {"COLLAR", k.ids[4]},
        {"LUFF_END", k.ids[4]},    {"MAST_TOP", k.ids[5]},      {"SHROUD_TOP", k.ids[5]},
        {"SPIN_HOIST", k.ids[5]},
    };
    for (const auto& [name, id] : expected)
        EXPECT_EQ(k.Key(name), id) << name;
}

TEST(RigKeyNodes, AHeightOnTheMastFootNamesNothingButTheBase)
{
    KeyedMast k;
    // The custom load 5 mm up and a luff end at the foot (no boom, no P) fall on the
    // first node; the vang 1 m up without its base would find no node.
    k.rig.SetBoomHeight(0);
    k.model.GetMastData(0).SetMastCustomAppliedLoadHeight(0.005);
    k.model.GetMastData(0).SetMastCustomAppliedLoad(Point3d(100, 0, 0));
    k.model.AssignKeyNodeIndices(0);
    EXPECT_EQ(k.Key("MAST_BASE"), k.ids[0]);
    EXPECT_EQ(k.Key("CUSTOM"), -1);
    EXPECT_EQ(k.Key("BOOM"), -1);
    EXPECT_EQ(k.Key("LUFF_END"), -1);
    EXPECT_EQ(k.Key("VENG"), k.ids[2]);
}

TEST(RigKeyNodes, ExternalForcePointsTakeTheNodeAtTheirHeight)
{
    KeyedMast k;
    ExtForcePnt on;
    on.height = 5.004;
    ExtForcePnt off;
    off.height = 7.0;
    off.nodeId = 99;
    k.model.GetMastData(0).SetExtForces({on, off});
    k.model.AssignKeyNodeIndices(0);
    const std::vector<ExtForcePnt> forces = k.model.GetMastData(0).GetExtForces();
    ASSERT_EQ(forces.size(), 2u);
    EXPECT_TRUE(forces[0].attached);
    EXPECT_EQ(forces[0].nodeId, k.ids[3]);
    EXPECT_EQ(forces[0].nodePosition.z, 5.0);
    EXPECT_FALSE(forces[1].attached);
    EXPECT_EQ(forces[1].nodeId, 99);
}

TEST(RigKeyNodes, SpinnakerKeysBelongToTheMainMastOnly)
{
    CRigData rig;
    CMastData* mizzen = rig.AddMast();
    ASSERT_NE(mizzen, nullptr);
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    rig.SetSpinPoleHeight(400000);
    // The mizzen's nodes stand at the main mast's spinnaker heights too.
    model.AddStraightMast(1, {0.0, 4.0, 17.2}, -5.0);
    model.AssignKeyNodeIndices(1);
    EXPECT_GE(model.getNodes().GetKeyNodeID("MAST_TOP_M1"), 0);
    EXPECT_EQ(model.getNodes().GetKeyNodeID("SPIN_POLE_M1"), -1);
    EXPECT_EQ(model.getNodes().GetKeyNodeID("SPIN_POLE"), -1);
    EXPECT_EQ(model.getNodes().GetKeyNodeID("SPIN_HOIST_M1"), -1);
}

TEST(RigKeyNodes, HeelTurnsWeightExternalAndDragLoadsButNoPositions)
{
    KeyedMast k;
    Node n = k.model.NodeOf(k.ids[3]);
    n.SetWeightLoad(Point3d(0, 0, -10));
    n.SetExternalLoad(Point3d(0, 0, -10));
    n.SetDragLoad(Point3d(0, 0, -10));
    n.SetSailLoad(Point3d(0, 0, -10));
    k.model.getNodes().SetNode(n);

    k.model.SetHeelRadians(-0.1);
    k.model.ApplyHeel();
    EXPECT_EQ(k.model.NodeOf(k.ids[3]).GetWeightLoad(), Point3d(0, 0, -10));
    k.model.SetHeelRadians(0.0);
    k.model.ApplyHeel();
    EXPECT_EQ(k.model.NodeOf(k.ids[3]).GetWeightLoad(), Point3d(0, 0, -10));

    // About a reference point away from the origin, loads turn as vectors: their
    // length stays and the point does not move them.
    k.model.SetHeelingRefPos(Point3d(0, 3, -2));
    k.model.SetHeelRadians(0.1);
    k.model.ApplyHeel();
    const Node heeled = k.model.NodeOf(k.ids[3]);
    const Point3d expected(0, 0.998, -9.950);
    EXPECT_EQ(Rounded(heeled.GetWeightLoad()), expected);
    EXPECT_EQ(Rounded(heeled.GetExternalLoad()), expected);
    EXPECT_EQ(Rounded(heeled.GetDragLoad()), expected);
    EXPECT_EQ(heeled.GetSailLoad(), Point3d(0, 0, -10));
    EXPECT_EQ(heeled.getPosition(), Point3d(0, 0, 5));
}

TEST(RigKeyNodes, TurningAboutYMovesPointsAndTurnsLoadsButLeavesDrag)
{
    KeyedMast k;
    Node n = k.model.NodeOf(k.ids[3]);
    n.setPosition(Point3d(1, 2, 3));
    n.setFinalPos(Point3d(1, 2, 3));
    n.SetSailLoad(Point3d(10, 0, 0));
    n.SetWeightLoad(Point3d(0, 0, -10));
    n.SetDragLoad(Point3d(5, 0, 0));
    n.setFinalLoad(Point3d(0, 0, 7));
    n.setTheta(Point3d(0.1, 0.2, 0.3));
    k.model.getNodes().SetNode(n);

    k.model.RotateYAbout(0.0, Point3d(4, 0, 4));
    EXPECT_EQ(k.model.NodeOf(k.ids[3]).getPosition(), Point3d(1, 2, 3));

    const double pi = std::acos(-1.0);
    k.model.RotateYAbout(pi, Point3d(0, 0, 0));
    Node turned = k.model.NodeOf(k.ids[3]);
    EXPECT_EQ(Rounded(turned.getPosition()), Point3d(-1, 2, -3));
    EXPECT_EQ(Rounded(turned.getFinalPos()), Point3d(-1, 2, -3));
    EXPECT_EQ(turned.GetDragLoad(), Point3d(5, 0, 0));
    EXPECT_EQ(turned.getTheta(), Point3d(0.1, 0.2, 0.3));

    // About the tack of a sail: a load keeps its length, and a turn there and back
    // restores everything.
    k.model.RotateYAbout(0.3, Point3d(2, 0, -1));
    turned = k.model.NodeOf(k.ids[3]);
    EXPECT_NEAR(turned.GetSailLoad().norm(), 10.0, 1e-12);
    EXPECT_NEAR(turned.GetSailLoad().x, -10 * std::cos(0.3), 1e-9);
    k.model.RotateYAbout(-0.3, Point3d(2, 0, -1));
    turned = k.model.NodeOf(k.ids[3]);
    EXPECT_EQ(Rounded(turned.GetWeightLoad()), Point3d(0, 0, 10));
    EXPECT_EQ(Rounded(turned.getFinalLoad()), Point3d(0, 0, -7));
}
