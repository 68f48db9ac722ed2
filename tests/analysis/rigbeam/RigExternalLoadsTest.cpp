// The rig model's loads besides the sails': applied, spreader and external-point loads,
// the spinnaker's halyard, the wind's drag on spars and wires, their weight and the
// inertia of a pitching boat.
#include "RigModelProbe.h"

#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "rig/beam/ExtForcePnt.h"
#include "rig/beam/SpreaderLoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace rigexternalloadstest {

// The using declarations make the two inherited load methods public here, so a test can call one
// loading step by itself instead of going through a whole analysis.
struct LoadsProbe : RigModelProbe {
    using RigModelProbe::RigModelProbe;
    using CBeamAnalysisNew::ApplyExternalForces;
    using CBeamAnalysisNew::ApplyInertialLoads;

    // Adds up the drag straight from the nodes, without GetTotalDragForce, so a test can tell
    // whether a later call altered what the nodes hold.
    Point3d GetNodeDragSum() const
    {
        Point3d sum(0, 0, 0);
        for (const Node& n : nodes.getNodes())
            sum = sum + n.GetDragLoad();
        return sum;
    }
};

// Nodes and elements placed by hand on an empty rig model with mast data for mast 0.
struct LoadsModel {
    // Must stay declared before the model, which is given its address while the members are being
    // initialised.
    CRigData rig;
    LoadsProbe model{std::vector<StructAnalysisFEM*>{}, &rig};

    // The mast data has to be added by hand, since the load test reaches for GetMastData(0) to set
    // its loads.
    LoadsModel() { model.AddMastData(CBeamAnalysisMastData(&rig, 0)); }

    // Returns the node's id, which the tests pass on to elements, key names and external points.
    int At(const Point3d& p)
    {
        Node n(p, false);
        return model.getNodes().addNode(n);
    }
    // An element of the kind with the constructor's two section values, 2 kg/m.
    int Element(BeamElem::Type type, int n0, int n1, double first = 0.3, double second = 0.1)
    {
        BeamElem e(type, first, second, n0, n1, 0, 0);
        // An area of 1 makes the density equal to the mass per metre, so a 2 m element weighs 4
        // kg.
        e.area = 1.0;
        e.density = 2.0;
        return model.getElements().addElement(e);
    }
    // Hands out a copy: a change to it reaches the model only through SetNode.
    Node Of(int id) { return model.NodeOf(id); }
};

void ExpectLoadNear(const Point3d& got, const Point3d& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

} // namespace rigexternalloadstest

using namespace rigexternalloadstest;

TEST(RigExternalLoads, DragWithoutACoefficientOnMastsStrutsAndWiresOnly)
{
    // One 2 m element of each kind, each standing alone; wind 10 m/s across.
    LoadsModel m;
    // 61.25 N per square metre; the 100 is the 10 m/s wind squared.
    const double q = 0.5 * 1.225 * 100.0;
    struct Case {
        BeamElem::Type type;
        double width; // 0: takes no drag
    };
    // Mast segments and wires are expected to catch the wind with the second section value, 0.1,
    // struts and diamonds with the first, 0.3. Over 2 m each that makes 1.6 square metres and 98 N
    // in all.
    const Case cases[] = {{BeamElem::MastSegment, 0.1}, {BeamElem::Spreader, 0.3}, {BeamElem::Diamond, 0.3},
                          {BeamElem::Cable, 0.1},       {BeamElem::Gaff, 0.0},     {BeamElem::Boom, 0.0},
                          {BeamElem::Attachment, 0.0}};
    std::map<int, double> widthAtNode;
    double x = 0.0;
    double area = 0.0;
    Point3d moment(0, 0, 0);
    for (const Case& c : cases) {
        const int a = m.At(Point3d(x, 0, 0));
        const int b = m.At(Point3d(x, 0, 2));
        m.Element(c.type, a, b);
        widthAtNode[a] = widthAtNode[b] = c.width;
        area += 2.0 * c.width;
        // Each force acts at its element's middle, z = 1. Dividing the sum by the total force
        // gives the centre: x = (0.1*0 + 0.3*1 + 0.3*2 + 0.1*3) / 0.8 = 1.5.
        moment = moment + Point3d(x, 0, 1) * (q * 2.0 * c.width);
        x += 1.0;
    }
    Point3d centre, total;
    // Starts at an impossible area, so a call that never wrote its result would fail the check.
    double gotArea = -1;
    m.model.ComputeDragForces(Point3d(0, 10, 0), centre, total, gotArea, true);
    EXPECT_NEAR(gotArea, area, 1e-12);
    ExpectLoadNear(total, Point3d(0, q * area, 0), "total");
    ExpectLoadNear(centre, moment / (q * area), "centre");
    // Half of each element's force to each of its nodes.
    for (const auto& [id, w] : widthAtNode)
        ExpectLoadNear(m.Of(id).GetDragLoad(), Point3d(0, q * 2.0 * w / 2, 0), "node");
    // The same total gathered from the nodes; it is also the reference for the two calls below,
    // which must leave the nodes alone.
    Point3d nodesCentre, nodesTotal;
    m.model.GetTotalDragForce(nodesCentre, nodesTotal);
    ExpectLoadNear(nodesTotal, total, "node total");

    // Without apply the totals still come, the nodes keep what they hold.
    m.model.ComputeDragForces(Point3d(0, 10, 0), centre, total, gotArea, false);
    ExpectLoadNear(m.model.GetNodeDragSum(), nodesTotal, "unchanged");
    // No wind: zeros, and nothing applied.
    m.model.ComputeDragForces(Point3d(0, 0, 0), centre, total, gotArea, true);
    // The area comes back as zero too, although the elements still have their widths.
    EXPECT_EQ(gotArea, 0.0);
    EXPECT_EQ(total, Point3d(0, 0, 0));
    EXPECT_EQ(centre, Point3d(0, 0, 0));
    ExpectLoadNear(m.model.GetNodeDragSum(), nodesTotal, "no wind");
}

TEST(RigExternalLoads, NothingTakingDragCentresAtTheOrigin)
{
    LoadsModel m;
    m.Element(BeamElem::Gaff, m.At(Point3d(1, 0, 5)), m.At(Point3d(3, 0, 5)));
    // Starts away from the origin to prove that the centre is written even when there is no force
    // to divide by.
    Point3d centre(9, 9, 9), total;
    double area = 0;
    m.model.ComputeDragForces(Point3d(5, 0, 0), centre, total, area, true);
    EXPECT_EQ(centre, Point3d(0, 0, 0));
    m.model.GetTotalDragForce(centre, total);
    EXPECT_EQ(centre, Point3d(0, 0, 0));
    EXPECT_EQ(total, Point3d(0, 0, 0));
}

TEST(RigExternalLoads, WeightsSkipAttachmentsAndAreTotalledEvenWithoutApplying)
{
    LoadsModel m;
    const int a = m.At(Point3d(0, 0, 2));
    const int b = m.At(Point3d(0, 0, 4));
    const int c = m.At(Point3d(1, 0, 4));
    const int spar = m.Element(BeamElem::MastSegment, a, b); // 4 kg at z = 3
    // With the helper's 2 kg/m this 1 m attachment would add 2 kg if it were counted.
    m.Element(BeamElem::Attachment, b, c);
    BeamElem e;
    // The element is fetched into a local, so the end weight counts only after SetElement puts it
    // back.
    m.model.getElements().getElement(spar, e);
    e.SetNode1Weight(6.0); // at z = 4
    m.model.getElements().SetElement(e, spar);

    m.model.CalculateTotalWeights(false);
    // 4 kg of spar and 6 kg of end weight, as a force; the centre lies at (12 + 24) / 10 = 3.6 m.
    EXPECT_NEAR(m.model.GetTotalWeight(), 10.0 * 9.81, 1e-9);
    ExpectLoadNear(m.model.GetCenterOfMass(), Point3d(0, 0, (4 * 3 + 6 * 4) / 10.0), "centre");
    EXPECT_EQ(m.Of(a).GetWeightLoad(), Point3d(0, 0, 0));

    m.model.CalculateTotalWeights(true);
    ExpectLoadNear(m.Of(a).GetWeightLoad(), Point3d(0, 0, -2 * 9.81), "foot");
    // Half the spar, 2 kg, plus the whole 6 kg fitting at this end.
    ExpectLoadNear(m.Of(b).GetWeightLoad(), Point3d(0, 0, -8 * 9.81), "top");
    EXPECT_EQ(m.Of(c).GetWeightLoad(), Point3d(0, 0, 0));

    // A model of no mass has no centre to divide out.
    LoadsModel empty;
    empty.model.CalculateTotalWeights(true);
    EXPECT_EQ(empty.model.GetTotalWeight(), 0.0);
    EXPECT_EQ(empty.model.GetCenterOfMass(), Point3d(0, 0, 0));
}

TEST(RigExternalLoads, InertialLoadsOfAPitchingBoat)
{
    // A 2 m spar of 2 kg/m from (1, 0, 3) to (1, 0, 5), pivot at the origin.
    struct Case {
        CBeamAnalysisBase::InertialLoadType_t type;
        double a; // angular acceleration, rad/s^2
    };
    const double pi = modelunits::kPi;
    // The angular acceleration each kind should lead to: 2 m/s^2 over half the 10 m length gives
    // 0.4 rad/s^2; 30 degrees/s^2 is converted to radians; a 5 degree swing with a 4 s period
    // peaks at (2 pi / 4)^2 times the angle, about 0.215. The cast value 3 must give no load.
    const Case cases[] = {{CBeamAnalysisBase::SternAcceleration, 2.0 / (0.5 * 10.0)},
                          {CBeamAnalysisBase::PitchAcceleration, 30.0 * pi / 180.0},
                          {CBeamAnalysisBase::PitchAngle, std::pow(2 * pi / 4.0, 2) * 5.0 * pi / 180.0},
                          {static_cast<CBeamAnalysisBase::InertialLoadType_t>(3), 0.0}};
    for (const Case& c : cases) {
        LoadsModel m;
        const int a = m.At(Point3d(1, 0, 3));
        const int b = m.At(Point3d(1, 0, 5));
        const int t = m.At(Point3d(2, 0, 5));
        m.Element(BeamElem::MastSegment, a, b);
        m.Element(BeamElem::Attachment, b, t);
        // The inputs of all three kinds are set in every case, so the type alone decides which of
        // them count.
        m.model.SetInertialLoadType(c.type);
        m.model.SetInertialSternAcc(2.0);
        m.model.SetInertialLoA(10.0);
        m.model.SetInertialPitchAcc(30.0);
        m.model.SetInertialPitchAngle(5.0);
        m.model.SetInertialPitchPeriod(4.0);
        m.model.ApplyInertialLoads();
        // The acceleration grows linearly along the spar, so each node takes a sixth of the mass
        // times twice its own lever plus the other's. At 0.4 rad/s^2 the x loads are -2.93 and
        // -3.47 N, together the -6.4 N of 4 kg at the mean height of 4 m.
        const double k = 4.0 / 6.0;
        ExpectLoadNear(m.Of(a).GetExternalLoad(), Point3d(-(2 * 3 + 5) * k * c.a, 0, (2 + 1) * k * c.a), "first");
        ExpectLoadNear(m.Of(b).GetExternalLoad(), Point3d(-(2 * 5 + 3) * k * c.a, 0, (2 + 1) * k * c.a), "second");
        EXPECT_EQ(m.Of(t).GetExternalLoad(), Point3d(0, 0, 0));
    }
}

TEST(RigExternalLoads, AppliedSpreaderAndPointLoadsLandOnTheirNodes)
{
    LoadsModel m;
    const int top = m.At(Point3d(0, 0, 10));
    const int tip = m.At(Point3d(0, 1, 6));
    const int point = m.At(Point3d(0, 0, 5));
    const int origin = m.At(Point3d(0, 0, 4));
    Nodes& nodes = m.model.getNodes();
    nodes.AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastTop(0), top);
    // The strut is known by its chain of nodes; the load is expected on the last one, the tip, and
    // not on the first.
    nodes.SetKeyNodePolyline(CBeamAnalysisBase::GetNodeNameSpreaderPort(0, 0), {point, tip});
    Node moved = m.Of(point);
    // A moment left from before, which must be replaced and not added to.
    moved.setMoment(Point3d(7, 7, 7));
    nodes.SetNode(moved);

    CBeamAnalysisMastData& md = m.model.GetMastData(0);
    md.SetMastTopAppliedLoad(Point3d(100, 0, 0));
    SpreaderLoad spreader;
    spreader.port = Point3d(0, 50, 0);
    md.SetSpreaderForces({spreader});
    ExtForcePnt f;
    f.attached = true;
    f.nodeId = point;
    // The force points lie off the node at (0, 0, 5), by 1 m in x and 1 m in z, so each force also
    // turns about it.
    f.point0 = Point3d(1, 0, 5);
    f.force0 = Point3d(0, 10, 0);
    f.point1 = Point3d(0, 0, 6);
    f.force1 = Point3d(3, 0, 0);
    f.moment0 = 2;
    f.moment1 = 3;
    ExtForcePnt atOrigin;
    atOrigin.attached = true;
    atOrigin.nodeId = origin;
    atOrigin.force0 = Point3d(0, 0, -1);
    atOrigin.moment0 = 4;
    atOrigin.moment1 = 1;
    // Same node and forces as the first point: if it were not skipped, the node's load would
    // double.
    ExtForcePnt detached = f;
    detached.attached = false;
    md.SetExtForces({f, atOrigin, detached});

    m.model.ApplyExternalForces();
    // The second call is what separates loads that add up from moments that are overwritten.
    m.model.ApplyExternalForces();
    // Loads accumulate; the moment is set, not added.
    EXPECT_EQ(m.Of(top).GetExternalLoad(), Point3d(200, 0, 0));
    EXPECT_EQ(m.Of(tip).GetExternalLoad(), Point3d(0, 100, 0));
    // Twice the sum of the two forces, (3, 10, 0).
    EXPECT_EQ(m.Of(point).GetExternalLoad(), Point3d(6, 20, 0));
    // (1, 0, 0) x (0, 10, 0) + (0, 0, 1) x (3, 0, 0), with 2 + 3 about z.
    EXPECT_EQ(m.Of(point).getMoment(), Point3d(0, 3, 15));
    EXPECT_EQ(m.Of(origin).getMoment(), Point3d(0, 0, 5));
}

TEST(RigExternalLoads, TheSpinnakerHalyardFallsDownTheMastOnlyWithBothEnds)
{
    for (bool withBase : {true, false}) {
        LoadsModel m;
        const int hoist = m.At(Point3d(0, 0, 12));
        const int top = m.At(Point3d(0, 0, 14));
        const int base = m.At(Point3d(2, 0, 0));
        Nodes& nodes = m.model.getNodes();
        nodes.AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastSpinHoist(0), hoist);
        nodes.AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastTop(0), top);
        if (withBase)
            nodes.AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastBase(0), base);
        m.model.SetSpinHalyardArea(100.0);
        m.model.SetSpinHalyardAWS(8.0);
        m.model.SetSpinAWA(120.0);
        m.model.ApplyExternalForces();
        const Point3d H = m.model.GetSpinHalyadLoad();
        // With a zero load the comparison below would hold whether or not the halyard's fall was
        // added, so the test stops here.
        ASSERT_GT(H.norm(), 0.0);
        EXPECT_TRUE(m.model.GetHadSpinnakerForces());
        // From the mast top at z = 14 to the base, not from the hoist at z = 12: the top gives
        // only the direction. The hoist then carries the halyard load plus an equal pull along
        // that line.
        const Point3d D(2, 0, -14);
        ExpectLoadNear(m.Of(hoist).GetExternalLoad(), withBase ? H + D * (H.norm() / D.norm()) : H, "hoist");
        // The halyard's load is booked as an external load, apart from the sails' own.
        EXPECT_EQ(m.Of(hoist).GetSailLoad(), Point3d(0, 0, 0));
    }
    // No table loads and no sail forces: nothing at all.
    LoadsModel m;
    const int hoist = m.At(Point3d(0, 0, 12));
    m.model.getNodes().AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastSpinHoist(0), hoist);
    // An area alone, with neither wind speed nor angle set, must not produce a load.
    m.model.SetSpinHalyardArea(100.0);
    m.model.ApplyExternalForces();
    EXPECT_EQ(m.Of(hoist).getLoad(), Point3d(0, 0, 0));
    EXPECT_FALSE(m.model.GetHadSpinnakerForces());
}
