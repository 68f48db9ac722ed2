// Bend, sag and twist curves of a solved rig and their maxima, and the force, moment
// and stress diagrams along a spar; every model is solved through SetResults so that
// the hand values hold.
#include "RigModelProbe.h"
#include "RigSails.h"

#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "rig/CableProperties.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace rigresultcurvestest {

// Checks the curves and diagrams read from a beam model against values worked out by hand. Each
// test builds a small spar or stay, lists only the nodes and elements that differ from an unloaded
// state, and passes that sparse solution to the model in the solver's order. A results object on
// the same model then produces the curves, which a small owner frees when the test ends. The model
// has to be solved before curves are read, and solving it again replaces the previous shape.
struct CurveSolution {
    // Absolute positions keyed by node id, not displacements: a node moved 0.2 m aft is entered at
    // its new x.
    std::map<int, Point3d> finals;
    std::map<int, Point3d> rotations;
    std::map<int, std::array<float, 6>> ends;
};

// Hands the model a solution: each node at its final position (as built unless given),
// each element its end results (zeros unless given).
void SolveCurvesModel(CBeamAnalysisNew& model, const CurveSolution& s)
{
    // Sorting comes first because the state array is matched to nodes by place alone; sorting
    // after the loop could give a node another node's values.
    model.getNodes().SortSupportedNodes();
    std::vector<double> state;
    for (const Node& n : model.getNodes().getNodes()) {
        const auto f = s.finals.find(n.getNodeID());
        const auto r = s.rotations.find(n.getNodeID());
        // A node left out gets its own built position, since zeros here would move it to the
        // origin. This also clears any offset from an earlier solve.
        const Point3d p = f != s.finals.end() ? f->second : n.getPosition();
        const Point3d t = r != s.rotations.end() ? r->second : Point3d(0, 0, 0);
        for (double v : {p.x, p.y, p.z, t.x, t.y, t.z})
            state.push_back(v);
    }
    std::vector<float> ends;
    // End results are matched by place as well, so the elements are read in their sorted order and
    // one left out still takes up six zeros.
    for (const BeamElem& e : model.getElements().GetSortedElements()) {
        const auto it = s.ends.find(e.id);
        const std::array<float, 6> v = it != s.ends.end() ? it->second : std::array<float, 6>{};
        ends.insert(ends.end(), v.begin(), v.end());
    }
    // Same length as the state, six values for each node, all zero.
    std::vector<float> loads(state.size(), 0.0f);
    model.SetResults(state.data(), ends.data(), loads.data(), nullptr, nullptr, 0);
}

// A set of `sets` curves freed at both levels; `count` receives the point count.
struct CurveSet {
    // The number must match the arrays the called function allocates, because the destructor
    // deletes exactly that many: two for bend, three for sag, four for stresses.
    explicit CurveSet(int sets) : sets(sets) {}
    // A copy would hold the same pointers and delete them a second time.
    CurveSet(const CurveSet&) = delete;
    CurveSet& operator=(const CurveSet&) = delete;
    ~CurveSet()
    {
        // Null is an expected answer, for example for a gaff bend on a rig with only a boom, and
        // then there are no inner arrays to visit.
        if (curves == nullptr)
            return;
        for (int i = 0; i < sets; ++i)
            delete[] curves[i];
        delete[] curves;
    }
    int sets;
    Point2d** curves = nullptr;
    int count = 0;
};

// A spar polyline of nodes along x at z = 5, its elements keyed under the same name.
std::vector<int> CurveSpar(RigModelProbe& model, const CString& name, int count, BeamElem::Type type)
{
    std::vector<int> ids;
    std::vector<int> elements;
    for (int i = 0; i < count; ++i) {
        Node n(Point3d(i, 0, 5), false);
        ids.push_back(model.getNodes().addNode(n));
        // The first node has no predecessor, so three nodes give two elements, each 1 m long.
        if (i > 0) {
            BeamElem e(type, 0.2, 0.1, ids[i - 1], ids[i], 0, 0);
            e.area = 0.01;
            e.staticMoment = Point3d(1e-5, 2e-5, 1e-5);
            elements.push_back(model.getElements().addElement(e));
        }
    }
    // Nodes and elements are filed separately under the one name; the bend curves are checked
    // against the nodes and the force plots against the elements.
    model.getNodes().SetKeyNodePolyline(name, ids);
    model.getElements().SetKeyElemPolyline(name, elements);
    return ids;
}

// The luff-sag model of a genoa whose luff runs up x = -3 from 0.5 m to 8.5 m: a stay of
// five nodes, the middle one at 4.5 m.
struct StayCurves {
    // The model holds pointers to the rig and the sail, so both are declared before it: they are
    // built first and destroyed last.
    CRigData rig;
    RigTestSail genoa{1, "Genoa", 0, false, true, -3.0, 0.5, 8.5, 5};
    CBeamAnalysisNew model{std::vector<StructAnalysisFEM*>{&genoa}, &rig};
    std::vector<int> stay;

    StayCurves()
    {
        model.BuildLuffSagElements(CableProperties(), false, 1500.0);
        RigCable cable;
        // The stay's nodes are reached through its cable, whose beam data id is the key to the
        // node polyline. This has to follow the build, which creates them.
        model.GetForestayCable(0, false, cable);
        stay = model.getRigCableNodeElemData().GetCableNodePolyline(cable.GetBeamDataID());
        CurveSolution s;
        // Moves the middle node 0.2 m in x and 0.1 m in y off the straight line at x = -3, leaving
        // its height alone.
        s.finals[stay[2]] = Point3d(-2.8, 0.1, 4.5);
        SolveCurvesModel(model, s);
    }
};

} // namespace rigresultcurvestest

using namespace rigresultcurvestest;

TEST(RigResultCurves, GaffAndBoomBendFromTheirChordsInMetresAndPercent)
{
    for (bool gaff : {true, false}) {
        CRigData rig;
        RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
        const CString name = gaff ? CBeamAnalysisBase::GetNodeNameMastGaff(0) : CBeamAnalysisBase::GetBoomSparNodeName(0);
        const std::vector<int> ids = CurveSpar(model, name, 3, gaff ? BeamElem::Gaff : BeamElem::Boom);
        CurveSolution s;
        // The chord runs from (0, 0, 5) to (2, 0, 5), so the middle node stands 0.2 m above it and
        // 0.1 m to +y. The second curve reports that sideways offset with its sign turned, as
        // -0.1.
        s.finals[ids[1]] = Point3d(1, 0.1, 5.2);
        SolveCurvesModel(model, s);
        BeamAnalysisResults results(&model);
        CurveSet m(2);
        m.curves = gaff ? results.GetGaffBend(m.count, true, 0) : results.GetBoomBend(m.count, true, 0);
        ASSERT_EQ(m.count, 3);
        const Point2d longitudinal[] = {{0, 0}, {1, 0.2}, {2, 0}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m.curves[0][i].x, longitudinal[i].x, 1e-12);
            EXPECT_NEAR(m.curves[0][i].y, longitudinal[i].y, 1e-12);
        }
        EXPECT_NEAR(m.curves[1][1].y, -0.1, 1e-12);
        CurveSet pct(2);
        // Both passes ask for the gaff. With one, 0.2 m over the 2 m chord gives 10 percent and
        // the far end lies at 100; the boom model has no gaff and gives null.
        pct.curves = results.GetGaffBend(pct.count, false, 0);
        if (gaff) {
            ASSERT_EQ(pct.count, 3);
            EXPECT_NEAR(pct.curves[0][2].x, 100.0, 1e-12);
            EXPECT_NEAR(pct.curves[0][1].y, 10.0, 1e-12);
        } else {
            EXPECT_EQ(pct.curves, nullptr);
            EXPECT_EQ(pct.count, 0);
        }
    }
}

TEST(RigResultCurves, StaySagCurvesAndTheirTotalsSigns)
{
    StayCurves c;
    BeamAnalysisResults results(&c.model);
    CurveSet sag(3);
    sag.curves = results.GetForestaySag(sag.count, true, 0, false);
    ASSERT_EQ(sag.count, 5);
    // The curves are longitudinal, lateral and total sag. The total is the root of 0.2² + 0.1²,
    // about 0.224, and carries a minus sign here, whereas the luff version below returns it
    // positive.
    EXPECT_NEAR(sag.curves[0][2].y, -0.2, 1e-12);
    EXPECT_NEAR(sag.curves[1][2].y, -0.1, 1e-12);
    EXPECT_NEAR(sag.curves[2][2].y, -std::sqrt(0.05), 1e-12);
    for (int i = 0; i < 5; ++i)
        EXPECT_LE(sag.curves[2][i].y, 0.0);

    // Along the luff: the stay's last node is dropped, its first kept while the tack is
    // not above it.
    CurveSet luff(3);
    luff.curves = results.GetForestaySagLuff(luff.count, true, 0, false);
    ASSERT_EQ(luff.count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(luff.curves[2][i].y, 0.0);
    EXPECT_GT(luff.curves[2][2].y, 0.0);
    Node first;
    ASSERT_TRUE(c.model.getNodes().getNode(c.stay.front(), first));
    // Lowers the stay's foot from 0.5 m to 0.4 m, which puts the tack above it. The first node is
    // then dropped along with the last, leaving three of the five.
    first.setPosition(Point3d(-3.0, 0, 0.4));
    c.model.getNodes().SetNode(first);
    CurveSet higherTack(3);
    higherTack.curves = results.GetForestaySagLuff(higherTack.count, true, 0, false);
    EXPECT_EQ(higherTack.count, 3);

    // No such stay: null, the count untouched.
    int count = -5;
    EXPECT_EQ(results.GetForestaySag(count, true, 2, true), nullptr);
    EXPECT_EQ(results.GetForestaySagLuff(count, true, 2, true), nullptr);
    // Still the value set before the calls, so a caller must test the pointer and not rely on the
    // count.
    EXPECT_EQ(count, -5);

    // A stay of one node leaves no luff between its ends.
    RigCables& cables = c.model.getRigCables();
    // Every cable is pointed at a one-node entry, so the forestay is covered without having to
    // pick it out.
    for (int i = 0; i < cables.numberRigCables(); ++i)
        cables.getRigCable(i).SetBeamDataID(c.model.getRigCableNodeElemData().AddRigCableEntry({c.stay[0]}, {}));
    EXPECT_EQ(results.GetForestaySagLuff(count, true, 0, false), nullptr);
    EXPECT_EQ(count, -5);
}

TEST(RigResultCurves, MaximaKeepTheFirstOfEqualsAndRecomputeThePercent)
{
    StayCurves c;
    BeamAnalysisResults results(&c.model);
    double percent = -1, position = -1;
    EXPECT_NEAR(results.GetMaxForestaySagLong(percent, position, 0, false), -0.2, 1e-12);
    // Positions are measured from the stay's foot: 4.5 - 0.5 = 4 m, which is 50 percent of the 8 m
    // stay.
    EXPECT_NEAR(position, 4.0, 1e-12);
    EXPECT_NEAR(percent, 50.0, 1e-9);
    EXPECT_NEAR(results.GetMaxForestaySagTotal(percent, position, 0, false), std::sqrt(0.05), 1e-12);

    // Two equal bows: the lower one is reported.
    CurveSolution twice;
    // The nodes at 2.5 m and 6.5 m bow equally, and the middle one returns to the line because
    // this solution does not list it. The lower node lies 2 m above the foot.
    twice.finals[c.stay[1]] = Point3d(-2.8, 0, 2.5);
    twice.finals[c.stay[3]] = Point3d(-2.8, 0, 6.5);
    SolveCurvesModel(c.model, twice);
    EXPECT_NEAR(results.GetMaxForestaySagLong(percent, position, 0, false), -0.2, 1e-12);
    EXPECT_NEAR(position, 2.0, 1e-12);

    // A straight stay: nothing bends, the position stays the caller's and the percent is
    // made from it.
    SolveCurvesModel(c.model, CurveSolution{});
    // Percent comes from whatever position holds on return: 6 m of 8 m gives 75. Callers therefore
    // need to set the position beforehand.
    position = 6.0;
    EXPECT_EQ(results.GetMaxForestaySagLat(percent, position, 0, false), 0.0);
    EXPECT_EQ(position, 6.0);
    EXPECT_NEAR(percent, 75.0, 1e-9);
}

TEST(RigResultCurves, MastTwistAndItsMaxima)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    const std::vector<int> ids = model.AddStraightMast(0, {0, 2, 4});
    CurveSolution s;
    s.rotations[ids[0]] = Point3d(0, 0, 0.01);
    s.rotations[ids[1]] = Point3d(0, 0, 0.05);
    s.rotations[ids[2]] = Point3d(0, 0, -0.03);
    SolveCurvesModel(model, s);
    BeamAnalysisResults results(&model);
    CurveSet twist(1);
    twist.curves = results.GetMastTwist(twist.count, true, 0);
    ASSERT_EQ(twist.count, 3);
    EXPECT_EQ(twist.curves[0][0].y, 0.0);
    EXPECT_NEAR(twist.curves[0][1].x, 2.0, 1e-12);
    // Twist is taken relative to the foot: 0.05 - 0.01 = 0.04. The masthead gives -0.03 - 0.01 =
    // -0.04, equal in size, and the maximum is expected at the lower node.
    EXPECT_NEAR(twist.curves[0][1].y, 0.04, 1e-12);
    double position = -1;
    // This maximum uses the rotation itself, without subtracting the foot's 0.01.
    EXPECT_NEAR(results.GetMaxMastAngleDef(position, 0), 0.05, 1e-12);
    EXPECT_NEAR(position, 2.0, 1e-12);
    EXPECT_NEAR(results.GetMaxMastAngleTwist(position, 0), 0.04, 1e-12);
    EXPECT_NEAR(position, 2.0, 1e-12);

    RigModelProbe single{std::vector<StructAnalysisFEM*>{}, &rig};
    Node alone(Point3d(0, 0, 0), false);
    // A single node gives null curves but still sets the count to 1. Unlike the straight stay's
    // maximum, the mast maximum here resets the position to 0.
    single.getNodes().SetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(0), {single.getNodes().addNode(alone)});
    BeamAnalysisResults one(&single);
    int count = -1;
    EXPECT_EQ(one.GetMastTwist(count, true, 0), nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one.GetMaxMastAngleDef(position, 0), 0.0);
    EXPECT_EQ(position, 0.0);
}

TEST(RigResultCurves, MastSagLuffRunsFromTheBoomUpToTheLuffEnd)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    const std::vector<int> ids = model.AddStraightMast(0, {0, 2, 4, 6, 8});
    model.getNodes().AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastBoom(0), ids[1]);
    // The luff spans the nodes at 2, 4 and 6 m, which makes three points; percent runs from the
    // boom, so 6 m is 100.
    model.getNodes().AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastLuffEnd(0), ids[3]);
    SolveCurvesModel(model, CurveSolution{});
    BeamAnalysisResults results(&model);
    CurveSet luff(2);
    luff.curves = results.GetMastSagLuff(luff.count, false, 0);
    ASSERT_EQ(luff.count, 3);
    EXPECT_NEAR(luff.curves[0][2].x, 100.0, 1e-9);

    // A boom above the luff end: null, the count untouched.
    model.getNodes().AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastBoom(0), ids[4]);
    int count = -3;
    EXPECT_EQ(results.GetMastSagLuff(count, false, 0), nullptr);
    EXPECT_EQ(count, -3);
}

TEST(RigResultCurves, SparPlotsGiveTwoPointsPerElement)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    // CurveSpar adds only nodes and elements, so the mast data that AddStraightMast would supply
    // is added here.
    model.AddMastData(CBeamAnalysisMastData(&rig, 0));
    CurveSpar(model, CBeamAnalysisBase::GetMastNodeName(0), 3, BeamElem::MastSegment);
    const std::vector<int> elements = model.getElements().GetKeyElemPolyline(CBeamAnalysisBase::GetMastNodeName(0));
    CurveSolution s;
    // T, Q, A_long, A_lat, B_long, B_lat
    s.ends[elements[0]] = {100, 7, 10, 20, 30, 40};
    s.ends[elements[1]] = {-50, 1, 2, 4, 6, 8};
    SolveCurvesModel(model, s);
    BeamAnalysisResults results(&model);

    int curves = 0, points = 0;
    CurveSet forces(3);
    forces.curves = results.GetMastForcesPlot(curves, points, 0);
    ASSERT_EQ(curves, 3);
    ASSERT_EQ(points, 4);
    // The shared node at x = 1 appears twice, once for each element, so a diagram can jump there.
    const double xs[] = {0, 1, 1, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(forces.curves[0][i].x, xs[i]);
    // Shear is the negated sum of the two end moments over the length: -(10 + 30) / 1 = -40 from
    // the long pair, and -(4 + 8) / 1 = -12 from the lat pair of the second element. The third
    // curve is the thrust.
    EXPECT_EQ(forces.curves[0][0].y, -40.0);
    EXPECT_EQ(forces.curves[1][3].y, -12.0);
    EXPECT_EQ(forces.curves[2][2].y, -50.0);

    CurveSet moments(3);
    moments.curves = results.GetMastMomentsPlot(curves, points, 0);
    // Here the first curve takes the lat pair and the second the long pair, the reverse of the
    // force plot. An element's first point is its B value, 40, and its second the negated A value,
    // -20. The third curve is Q.
    EXPECT_EQ(moments.curves[0][0].y, 40.0);
    EXPECT_EQ(moments.curves[0][1].y, -20.0);
    EXPECT_EQ(moments.curves[1][1].y, -10.0);
    EXPECT_EQ(moments.curves[2][3].y, 1.0);

    // Stresses need stress results; then MPa, the first end's four after the second's.
    int c = -1, p = -1;
    EXPECT_EQ(results.GetMastStressesPlot(c, p, 0), nullptr);
    EXPECT_EQ(c, -1);
    model.SetHasStressResults(true);
    CurveSet stresses(4);
    stresses.curves = results.GetMastStressesPlot(c, p, 0);
    ASSERT_EQ(c, 4);
    // The stress array belongs to the caller, hence the owning pointer. Entries 1 and 5 are the
    // same stress at the two ends, four apart.
    const std::unique_ptr<double[]> first(model.GetElementStress(model.ElementsOf(BeamElem::MastSegment)[0]));
    EXPECT_NEAR(stresses.curves[1][0].y, first[1] * 1e-6, 1e-12);
    EXPECT_NEAR(stresses.curves[1][1].y, first[5] * 1e-6, 1e-12);

    // No gaff: its curves come with no points.
    CurveSet gaff(4);
    // Unlike the missing stress results above, a missing gaff still returns an allocated set,
    // which has to be freed.
    gaff.curves = results.GetGaffStressesPlot(c, p, 0);
    EXPECT_NE(gaff.curves, nullptr);
    EXPECT_EQ(p, 0);
}

TEST(RigResultCurves, AChordOfNoLengthHasNoDeflection)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    const std::vector<int> ids = CurveSpar(model, CBeamAnalysisBase::GetNodeNameMastGaff(0), 3, BeamElem::Gaff);
    CurveSolution s;
    // Puts the far end on top of the near one, so the chord has zero length and neither a
    // direction nor a percentage can be formed from it. The three points are still returned, all
    // zero, although the middle node has moved.
    s.finals[ids[2]] = Point3d(0, 0, 5);
    s.finals[ids[1]] = Point3d(0.5, 0.3, 5);
    SolveCurvesModel(model, s);
    BeamAnalysisResults results(&model);
    CurveSet bend(2);
    bend.curves = results.GetGaffBend(bend.count, false, 0);
    ASSERT_EQ(bend.count, 3);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bend.curves[k][i].x, 0.0);
            EXPECT_EQ(bend.curves[k][i].y, 0.0);
        }
}
