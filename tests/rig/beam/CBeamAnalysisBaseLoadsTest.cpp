// The rig beam model's checks before a solve and its tension, load and displacement
// queries, on small models whose forces are written in by hand.
#include "rig/CRigData.h"
#include "rig/beam/CBeamAnalysisBase.h"

#include "platform/CapturingMessageSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace beambaseloadstest {

// NaN compares false with every number, so a test of the form "reject when x <= 0" would let it
// through. The cases that use this constant need checks that catch it as well as zero and negative
// values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An element that passes every test of the check.
BeamElem SoundElement(int n0, int n1)
{
    // The sixth argument is the mast index. At -1 the element belongs to no mast entry, so a test
    // that needs the tie to a mast sets mastIndex to 0 itself.
    BeamElem e(BeamElem::MastSegment, 0.15, 0.09, n0, n1, -1, 0);
    e.density = 2700.0;
    e.youngs = 7e10;
    e.area = 0.005;
    e.staticMoment = Point3d(3e-5, 2e-5, 1e-5);
    return e;
}

// A mast of three nodes at z = 0, 5 and 10 under its key names, with two elements.
struct MastModel {
    // Both id lists run from the base up: elemIds[0] joins the nodes at z = 0 and 5, elemIds[1]
    // those at z = 5 and 10. Several expected values below depend on which of the two is the
    // lower.
    CBeamAnalysisBase model;
    std::vector<int> nodeIds;
    std::vector<int> elemIds;

    MastModel()
    {
        for (double z : {0.0, 5.0, 10.0}) {
            Node n(Point3d(0, 0, z), z == 0.0);
            nodeIds.push_back(model.getNodes().addNode(n));
        }
        for (size_t i = 1; i < nodeIds.size(); ++i) {
            BeamElem e = SoundElement(nodeIds[i - 1], nodeIds[i]);
            elemIds.push_back(model.getElements().addElement(e));
        }
        // These names must agree with those the model looks up, such as "MAST_TOP" from
        // GetNodeNameMastTop(0). GetMastLength finds its 10 m between the two keyed ends.
        model.getNodes().AddKeyNodeID("MAST_BASE", nodeIds.front());
        model.getNodes().AddKeyNodeID("MAST_TOP", nodeIds.back());
        model.getElements().SetKeyElemPolyline("MAST", elemIds);
    }

    // getElement fills a copy, so the new force counts only once SetElement has put the copy back
    // under the same id. A failing ASSERT_TRUE leaves this helper but not the calling test, which
    // then carries on with the old tension.
    void SetTension(int elementId, double t)
    {
        BeamElem e;
        ASSERT_TRUE(model.getElements().getElement(elementId, e));
        e.axialForce = t;
        model.getElements().SetElement(e, elementId);
    }
};

// Point3i coordinates count 100000 to the metre, so 500000 is 5 m. The first point is the hull end
// and the second the mast end, as the two last arguments say.
RigCable HullCable(Point3i hull, Point3i mast, RigCable::CableType type, RigCable::CablePosition pos)
{
    return RigCable(hull, mast, type, pos, RigCable::Hull, RigCable::Mast);
}

// The analysis library's view of the model: the applied stay loads are its own.
struct StayLoads : CBeamAnalysisBase {
    using CBeamAnalysisBase::get_backstay_applied_load;
    using CBeamAnalysisBase::get_forestay_applied_load;
};

} // namespace beambaseloadstest

using namespace beambaseloadstest;

TEST(CBeamAnalysisBaseLoadsTest, CheckValidStopsAtTheFirstFailureWithAnErrorBox)
{
    struct Case {
        const char* text;
        // A plain function pointer is enough because the lambdas capture nothing; a case that
        // needed a captured value would not convert to it.
        void (*spoil)(BeamElem&);
    };
    // Each row spoils a single field, so the message can come from that test alone. The flag is
    // tried below zero and at 4, which give the same text, and node id 99 is one the three-node
    // model never handed out.
    const Case cases[] = {
        {"Beam element density invalid.", [](BeamElem& e) { e.density = kNaN; }},
        {"Beam element Young's invalid.", [](BeamElem& e) { e.youngs = 0.0; }},
        {"Beam element area invalid.", [](BeamElem& e) { e.area = -1.0; }},
        {"Beam element area moment invalid.", [](BeamElem& e) { e.staticMoment = Point3d(); }},
        {"Beam element flag invalid.", [](BeamElem& e) { e.solverKind = 4; }},
        {"Beam element flag invalid.", [](BeamElem& e) { e.solverKind = -1; }},
        {"Element node not found.", [](BeamElem& e) { e.node1Id = 99; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MastModel m;
        BeamElem e = SoundElement(m.nodeIds[0], m.nodeIds[1]);
        c.spoil(e);
        m.model.getElements().SetElement(e, m.elemIds[0]);
        // The sink has to exist before CheckValid runs, and a new one on each pass keeps the count
        // to that case. A count of exactly 1 is what shows that the check stopped at its first
        // failure.
        platform::CapturingMessageSink boxes;
        EXPECT_FALSE(m.model.CheckValid());
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, c.text);
        EXPECT_EQ(boxes.Last().caption, "Error");
    }

    MastModel sound;
    // One sink serves the next two models in turn: the sound one must leave it at zero, so the
    // last message read afterwards can only come from the empty one.
    platform::CapturingMessageSink boxes;
    EXPECT_TRUE(sound.model.CheckValid());
    EXPECT_EQ(boxes.Count(), 0);

    CBeamAnalysisBase empty;
    EXPECT_FALSE(empty.CheckValid());
    EXPECT_EQ(boxes.Last().text, "Beam elements empty.");
}

// The sense of the result is the reverse of CheckValid: true here means that errors were found.
// The text is appended to the caller's string, so "before" must survive at its head.
TEST(CBeamAnalysisBaseLoadsTest, CollectedCheckAppendsEveryFailureAndGoesOn)
{
    CBeamAnalysisBase empty;
    Node loaded(Point3d(), false);
    loaded.SetSailLoad(Point3d(kNaN, 0, 0));
    empty.getNodes().addNode(loaded);
    CString messages("before\n");
    EXPECT_TRUE(empty.CheckForRigModelErrors(messages));
    EXPECT_EQ(messages, "before\nBeam elements empty.\nSail load invalid.\n");

    // A composite mast's element skips the material tests; a missing node is measured
    // from the node last found for that end, here giving zero length.
    MastModel m;
    // The mast entry goes in first, since the composite flag is then set on entry 0 and
    // GetMastData throws for an index that is not in the list.
    m.model.AddMastData(CBeamAnalysisMastData());
    m.model.SetCompositeAnalysis(true, 0);
    BeamElem composite = SoundElement(m.nodeIds[0], m.nodeIds[1]);
    // The index ties the element to the composite entry. Left at SoundElement's -1 it would belong
    // to no mast, and its density of zero would not be excused.
    composite.mastIndex = 0;
    composite.density = 0.0;
    m.model.getElements().SetElement(composite, m.elemIds[0]);
    // The lower element, checked first, leaves z = 5 as the last second end found. Measured from z
    // = 0 the lost element is still 5 m long, so the missing node is its one message.
    BeamElem lost = SoundElement(m.nodeIds[0], 99);
    m.model.getElements().SetElement(lost, m.elemIds[1]);
    CString found;
    EXPECT_TRUE(m.model.CheckForRigModelErrors(found));
    EXPECT_EQ(found, "Element node not found.\n");
    // Its second end was the node at z = 5; with the first end there too it has no length.
    BeamElem coincident = SoundElement(m.nodeIds[1], 99);
    m.model.getElements().SetElement(coincident, m.elemIds[1]);
    // A new string is needed because the check appends; reusing the first would carry over its
    // earlier message.
    CString both;
    EXPECT_TRUE(m.model.CheckForRigModelErrors(both));
    // A strain pre-load over no length is no number either.
    EXPECT_EQ(both, "Element node not found.\nBeam element of zero length.\nBeam element pre-load invalid.\n");

    MastModel sound;
    CString none;
    EXPECT_FALSE(sound.model.CheckForRigModelErrors(none));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(CBeamAnalysisBaseLoadsTest, CableCheckNamesEachBadCable)
{
    MastModel m;
    RigCable cable = HullCable(Point3i(0, 0, 0), Point3i(0, 0, 500000), RigCable::ForeStay,
                               RigCable::PositionUnspecified);
    cable.setName("Forestay");
    CableProperties p;
    p.SetDiameter(0.0);
    // The shear modulus follows from Young's modulus and Poisson's ratio as E / (2 (1 + nu)), so a
    // NaN ratio makes it NaN and leads to the third message.
    BeamMaterial nan;
    nan.SetPoisson(kNaN);
    p.SetMaterial(nan);
    cable.setCableProperties(p);
    // The second node id belongs to the cable's mast end. At -1 it names no node, which is
    // reported as an end point off the mast.
    BeamElem offMast(CableProperties(), m.nodeIds[0], -1);
    cable.setIndex(m.model.getElements().addElement(offMast));
    m.model.getRigCables().addCable(cable);
    // The copy inherits each fault and loses its element too, yet no line with "Off" is expected:
    // a cable that is not enabled is passed over.
    RigCable disabled = cable;
    disabled.setName("Off");
    disabled.setIsEnabled(false);
    disabled.setIndex(-1);
    m.model.getRigCables().addCable(disabled);

    CString messages;
    EXPECT_TRUE(m.model.CheckForCablePropertiesErrors(messages));
    EXPECT_EQ(messages, "Forestay cable end point position is off the mast. \n"
                        "Forestay cable diameter not valid. \n"
                        "Forestay cable shear modulus not valid. \n");
}

TEST(CBeamAnalysisBaseLoadsTest, RigHeightsAboveTheMastTopEachShowABox)
{
    CRigData rig;
    // 1000 model units are 1 cm, which puts the rig's default forestay, boom and shroud heights
    // above the mast top without setting them one by one.
    rig.SetMastHeight(1000);
    CBeamAnalysisBase m;
    m.SetRig(&rig);
    platform::CapturingMessageSink boxes;
    // The three flags choose which heights are looked at. With all of them false the same
    // impossible rig passes and shows nothing.
    EXPECT_TRUE(m.CheckRigValid(false, false, false));
    EXPECT_EQ(boxes.Count(), 0);
    // Unlike CheckValid, this check goes on after a failure, so three faults give three boxes in
    // the order forestay, boom, shroud.
    EXPECT_FALSE(m.CheckRigValid(true, true, true));
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Messages()[0].text, "Warning: Forestay height above mast top");
    EXPECT_EQ(boxes.Messages()[1].text, "Warning: Boom height above mast top");
    EXPECT_EQ(boxes.Messages()[2].text, "Warning: Shroud attachment height above mast top");
    for (const auto& box : boxes.Messages())
        EXPECT_EQ(box.caption, "Error");
}

TEST(CBeamAnalysisBaseLoadsTest, LargestTensionByMagnitudeKeepsItsSign)
{
    struct Case {
        double first;
        double second;
        double want;
    };
    // The magnitudes are compared but the signed value is returned. For 5 and -5 they tie and the
    // second element's -5 is expected; for -5 and 4 the first stays.
    for (const Case& c : {Case{5, -5, -5}, Case{-5, 4, -5}, Case{3, 7, 7}}) {
        MastModel m;
        m.model.AddMastData(CBeamAnalysisMastData());
        m.SetTension(m.elemIds[0], c.first);
        m.SetTension(m.elemIds[1], c.second);
        m.model.getElements().SetKeyElemPolyline("CRANE", m.elemIds);
        // Id 77 names no element and sits between two good ones, so the search must skip it and
        // still reach the last. No port polyline is keyed, hence 0.0 for the other side.
        m.model.getElements().SetKeyElemPolyline("SPREADER1_S", {m.elemIds[0], 77, m.elemIds[1]});
        EXPECT_EQ(m.model.GetCraneTension(), c.want);
        EXPECT_EQ(m.model.GetSpreaderTension(1, 0, true), c.want);
        EXPECT_EQ(m.model.GetSpreaderTension(1, 0, false), 0.0);
    }
    // The panel's elements only: a panel reaching half way holds the lower element.
    MastModel m;
    CBeamAnalysisMastData d;
    // Panel ends are percentages of the mast length: 50 on a 10 m mast ends at z = 5, which is the
    // top of the lower element.
    d.SetMastPanels({MastPanel("Low", 50.0), MastPanel("High", 100.0)});
    m.model.AddMastData(d);
    for (int id : m.elemIds) {
        BeamElem e;
        m.model.getElements().getElement(id, e);
        e.mastIndex = 0;
        m.model.getElements().SetElement(e, id);
    }
    m.SetTension(m.elemIds[0], 2.0);
    m.SetTension(m.elemIds[1], -9.0);
    EXPECT_EQ(m.model.GetPanelTension(0, 0), 2.0);
    EXPECT_EQ(m.model.GetPanelTension(1, 0), -9.0);
}

TEST(CBeamAnalysisBaseLoadsTest, CableTensions)
{
    MastModel m;
    // Straight, end point 0 the higher: the vector still points up.
    RigCable straight = HullCable(Point3i(0, 0, 300000), Point3i(0, 400000, 0), RigCable::Straight, RigCable::Port);
    straight.setIndex(m.elemIds[0]);
    m.SetTension(m.elemIds[0], 50.0);
    EXPECT_EQ(m.model.GetCableTensionVal(straight), 50.0);
    // The cable runs from (0, 0, 3) to (0, 4, 0) m, 5 m in all. Towards its higher end the
    // direction is (0, -0.8, 0.6), which times 50 gives (0, -40, 30).
    const Point3d up = m.model.GetCableTension(straight);
    EXPECT_NEAR(up.y, -40.0, 1e-9);
    EXPECT_NEAR(up.z, 30.0, 1e-9);
    // In compression the plain value keeps its sign, but the vector is zero: a caller summing
    // vectors gets no push from a cable.
    m.SetTension(m.elemIds[0], -20.0);
    EXPECT_EQ(m.model.GetCableTensionVal(straight), -20.0);
    EXPECT_EQ(m.model.GetCableTension(straight), Point3d());

    // A chain: its largest tension along its first element.
    m.SetTension(m.elemIds[0], 10.0);
    m.SetTension(m.elemIds[1], 30.0);
    RigCable chain;
    // The chain is found through the map entry's id rather than through an element index, so
    // AddRigCableEntry must come first to supply it.
    chain.SetBeamDataID(m.model.getRigCableNodeElemData().AddRigCableEntry(m.nodeIds, m.elemIds));
    EXPECT_EQ(m.model.GetCableTensionVal(chain), 30.0);
    EXPECT_EQ(m.model.GetCableTension(chain), Point3d(0, 0, 30));
    // A cable the model does not hold, and ids naming nothing.
    EXPECT_EQ(m.model.GetCableTension(RigCable()), Point3d());
    // The explicit vector type selects the overload that takes element ids and returns a number;
    // the calls above take a cable and return a vector.
    EXPECT_EQ(m.model.GetCableTension(std::vector<int>{}), 0.0);
    EXPECT_EQ(m.model.GetCableTension(std::vector<int>{42, 43}), 0.0);
    EXPECT_EQ(m.model.GetElementTensionVector(m.elemIds[1]), Point3d(0, 0, 30));
    // The load at the base is that of the mast's lowest element, 10, not the larger 30 above it.
    // There is no second mast, so index 1 gives a zero vector.
    EXPECT_EQ(m.model.GetLoadBase(0), Point3d(0, 0, 10));
    EXPECT_EQ(m.model.GetLoadBase(1), Point3d());
}

TEST(CBeamAnalysisBaseLoadsTest, ChainPlatesMergeStrictlyWithinOneCentimetre)
{
    // At 100000 units to the metre, 500 is 0.5 cm and 1500 is 1.5 cm, one on each side of the
    // merging distance.
    struct Case {
        int apart;  // model units
        size_t plates;
    };
    for (const Case& c : {Case{500, 1}, Case{1500, 2}}) {
        SCOPED_TRACE(c.apart);
        MastModel m;
        m.SetTension(m.elemIds[0], 10.0);
        m.SetTension(m.elemIds[1], 20.0);
        RigCable a = HullCable(Point3i(0, 100000, 0), Point3i(0, 100000, 100000), RigCable::Straight, RigCable::Port);
        a.setIndex(m.elemIds[0]);
        RigCable b = HullCable(Point3i(0, 100000 + c.apart, 0), Point3i(0, 100000 + c.apart, 100000),
                               RigCable::Diagonal, RigCable::Port);
        b.setIndex(m.elemIds[1]);
        // A copy at the same hull point but without an element: it must add neither a plate nor a
        // load.
        RigCable slack = b;
        slack.setIndex(-1);
        m.model.getRigCables().addCable(a);
        m.model.getRigCables().addCable(b);
        m.model.getRigCables().addCable(slack);
        const auto plates = m.model.GetLoadCableChainPlates();
        ASSERT_EQ(plates.size(), c.plates);
        // The merged plate keeps the first cable's point, y = 1, and not the mean of the two,
        // which would be 1.0025. Both cables are vertical, so their tensions add up in z as 10 +
        // 20 = 30.
        EXPECT_EQ(plates[0].first, Point3d(0, 1, 0));
        EXPECT_EQ(plates[0].second.z, c.plates == 1 ? 30.0 : 10.0);
    }
}

TEST(CBeamAnalysisBaseLoadsTest, LengthsDisplacementsAndFlags)
{
    MastModel m;
    EXPECT_EQ(m.model.GetMastLength(), 10.0);
    EXPECT_FALSE(m.model.HasCollar());
    // A collar keyed to id 0 does not count as one, although 0 is an id that nodes can have. The
    // second call replaces the id under the same name.
    m.model.getNodes().AddKeyNodeID("COLLAR", 0);
    EXPECT_FALSE(m.model.HasCollar());
    m.model.getNodes().AddKeyNodeID("COLLAR", 1);
    EXPECT_TRUE(m.model.HasCollar());

    CBeamAnalysisMastData d;
    // The distance is a percentage of the mast length: z = 5 on 10 m gives 50. Moved to z = 12 it
    // would be 120, and the result is held at 100.
    d.SetMaxDispPos(Point3d(0.3, 0, 5));
    d.SetMaxDisp(0.3);
    m.model.AddMastData(d);
    EXPECT_DOUBLE_EQ(m.model.GetMaxDispDistance(0), 50.0);
    m.model.GetMastData(0).SetMaxDispPos(Point3d(0, 0, 12));
    EXPECT_DOUBLE_EQ(m.model.GetMaxDispDistance(0), 100.0);
    EXPECT_EQ(m.model.GetMaxDisp(0), 0.3);
    // For a mast index outside the list these getters return zero, whereas GetMastData throws.
    EXPECT_EQ(m.model.GetMaxDisp(-1), 0.0);
    EXPECT_EQ(m.model.GetMaxDisp(1), 0.0);
    EXPECT_EQ(m.model.GetMaxDispPos(1), Point3d());

    struct Rot {
        Point3d theta;
        double want;
    };
    // A rotation about z alone keeps its sign, -0.02. With an x part as well the result is the
    // length of the two, the root of 0.03² + 0.04², which is 0.05.
    for (const Rot& r : {Rot{Point3d(0, 0, -0.02), -0.02}, Rot{Point3d(0.03, 0, 0.04), 0.05}}) {
        Node base;
        m.model.getNodes().getNode(m.nodeIds[0], base);
        base.setTheta(r.theta);
        m.model.getNodes().SetNode(base);
        EXPECT_DOUBLE_EQ(m.model.GetMastStepRotationAngle(0), r.want);
    }

    RigCable forestay(Point3i(0, 0, 0), Point3i(0, 0, 99999), RigCable::ForeStay, RigCable::PositionUnspecified, 0,
                      RigCable::Hull, RigCable::Mast);
    // The kink adds a sliver: 49999 plus the root of 50000² + 1 is about 99999.00001 units,
    // against 99999 between the ends.
    forestay.SetPolyline({Point3i(0, 0, 0), Point3i(0, 0, 49999), Point3i(1, 0, 99999)});
    EXPECT_FALSE(m.model.HasForestay());
    m.model.getRigCables().addCable(forestay);
    EXPECT_TRUE(m.model.HasForestay());
    // 99999 and a little: the fraction goes before the division.
    EXPECT_EQ(m.model.GetForestayLength(), 0.99999);
}

TEST(CBeamAnalysisBaseLoadsTest, SpinnakerCoefficientsAndLoads)
{
    CBeamAnalysisBase m;
    struct Case {
        double awa;
        double cl;
        double cd;
    };
    // 60 gives a row's values as they stand. 70 lies three eighths of the way between two rows, so
    // cl is 1.548 - 0.069 * 3 / 8. Beyond 180 the last row holds, and NaN gives zeros.
    for (const Case& c : {Case{60, 1.513, 0.459}, Case{70, 1.548 + (1.479 - 1.548) * 3 / 8, 0.392 + (0.493 - 0.392) * 3 / 8},
                          Case{180, 0.0, 0.936}, Case{200, 0.0, 0.936}, Case{kNaN, 0.0, 0.0}}) {
        SCOPED_TRACE(c.awa);
        const ORCSpiParameters p = m.GetSpiParameters(c.awa);
        EXPECT_NEAR(p.cl, c.cl, 1e-12);
        EXPECT_NEAR(p.cd, c.cd, 1e-12);
    }
    // The low end is not held at zero: at 20 degrees the lift coefficient comes out negative.
    EXPECT_LT(m.GetSpiParameters(20).cl, 0.0);

    m.SetSpinIncludePole(false);
    m.ComputeSpinnakerLoads(10.0, 90.0, 100.0, 0.0);
    EXPECT_NEAR(m.GetSpinTackLoad().x, 0.0, 1e-9);
    const Point3d h = m.GetSpinHalyadLoad();
    // The halyard load points 30 degrees below the horizontal, so a horizontal part of 100 goes
    // with z of about -57.7.
    EXPECT_NEAR(h.z, -std::hypot(h.x, h.y) * std::tan(30.0 * M_PI / 180.0), 1e-9);
    EXPECT_EQ(m.GetSpinPoleLoad(), Point3d());
    EXPECT_EQ(m.GetSpinGuyLoad(), 0.0);
}

TEST(CBeamAnalysisBaseLoadsTest, PanelPropertiesByModeAndElementKind)
{
    CBeamAnalysisBase m;
    CBeamAnalysisMastData d;
    d.SetPanelSectionMode(CBeamAnalysisMastData::LibrarySection);
    MastPanel spreader("S1", 0.0);
    // Three different moments make the exchange visible: x stays, while y and z change places to
    // give (1, 3, 2)e-6.
    spreader.areaMoments.value = Point3d(1e-6, 2e-6, 3e-6);
    spreader.librarySection.SetSectionLong(0.08);
    spreader.librarySection.SetSectionTran(0.03);
    spreader.librarySection.SetMaxWidthPosition(0.3);
    d.SetSpreaderPanels({spreader});
    MastPanel boom("Boom", 0.0);
    boom.librarySection = spreader.librarySection;
    d.SetBoomPanel(boom);
    m.AddMastData(d);

    // A spreader bends the other way: its moments and its dimensions are exchanged.
    BeamElem s(BeamElem::Spreader, 0.0, 0.0, -1, -1, 0, 0);
    BeamElem b(BeamElem::Boom, 0.0, 0.0, -1, -1, 0, 0);
    // Panel index 1 is past the single spreader panel. Such an element keeps its own 0.5
    // dimensions and gets no material, and no exception is expected.
    BeamElem past(BeamElem::Spreader, 0.5, 0.5, -1, -1, 0, 1);
    BeamElem cable(CableProperties(), -1, -1);
    BeamElem foreign(BeamElem::Crane, 0.1, 0.1, -1, -1, 3, 0);
    const int sid = m.getElements().addElement(s);
    const int bid = m.getElements().addElement(b);
    const int pid = m.getElements().addElement(past);
    const int cid = m.getElements().addElement(cable);
    m.SetElementMaterialProperties();
    m.getElements().getElement(sid, s);
    EXPECT_EQ(s.staticMoment, Point3d(1e-6, 3e-6, 2e-6));
    EXPECT_EQ(s.sectionLong, 0.03);
    EXPECT_EQ(s.sectionTran, 0.08);
    m.getElements().getElement(bid, b);
    // The boom's section is turned end for end, so a widest point at 0.3 is stored as 1 - 0.3 =
    // 0.7. Its two dimensions are not exchanged as the spreader's are.
    EXPECT_DOUBLE_EQ(b.maxWidthPosition, 0.7);
    EXPECT_EQ(b.sectionLong, 0.08);
    m.getElements().getElement(pid, past);
    EXPECT_EQ(past.sectionLong, 0.5);
    EXPECT_EQ(past.youngs, 0.0);
    m.getElements().getElement(cid, cable);
    EXPECT_GT(cable.area, 0.0);

    // An element of no mast of the model is an error and stays as it was.
    const int fid = m.getElements().addElement(foreign);
    EXPECT_THROW(m.SetElementMaterialProperties(), std::out_of_range);
    BeamElem after;
    m.getElements().getElement(fid, after);
    EXPECT_EQ(after.youngs, 0.0);
}

TEST(CBeamAnalysisBaseLoadsTest, StiffnessModeAndElementMass)
{
    CBeamAnalysisBase m;
    CBeamAnalysisMastData d;
    d.SetPanelSectionMode(CBeamAnalysisMastData::StiffnessValues);
    MastPanel crane("Crane", 0.0);
    // The stiffnesses are written as products with this modulus so that dividing it out again
    // returns round numbers: 2e11 * 0.004 gives back an area of 0.004.
    crane.stiffnessModulus.value = 2e11;
    crane.axialStiffness.value = 2e11 * 0.004;
    crane.massPerMetre.value = 8.0;
    crane.torsionalStiffness.value = 1e5;
    crane.lateralBendingStiffness.value = 2e11 * 1e-6;
    crane.longitudinalBendingStiffness.value = 2e11 * 3e-6;
    crane.T1.value = 0.25;
    d.SetCranePanel(crane);
    m.AddMastData(d);
    Node a(Point3d(0, 0, 0), false);
    Node b(Point3d(0, 2, 0), false);
    const int n0 = m.getNodes().addNode(a);
    const int n1 = m.getNodes().addNode(b);
    BeamElem e(BeamElem::Crane, 0.1, 0.1, n0, n1, 0, 0);
    m.AssignElemProperties(e, m.GetMastData(0).GetCranePanel());
    const double g = 2e11 / (2.0 * (1.0 + crane.material.GetPoisson()));
    EXPECT_DOUBLE_EQ(e.area, 0.004);
    // Density is worked back from the mass per metre and the derived area, 8 / 0.004 = 2000.
    // GetElementMass multiplies them out again over the element's length.
    EXPECT_DOUBLE_EQ(e.density, 2000.0);
    EXPECT_DOUBLE_EQ(e.shear, g);
    EXPECT_DOUBLE_EQ(e.staticMoment.x, 1e5 / g);
    EXPECT_DOUBLE_EQ(e.staticMoment.z, 3e-6);
    EXPECT_EQ(e.T1, 0.25);
    EXPECT_EQ(e.wallThickness, 0.0);
    // 2 m at 8 kg/m.
    EXPECT_DOUBLE_EQ(m.GetElementMass(e), 16.0);
}

TEST(CBeamAnalysisBaseLoadsTest, AftFacePointsAndAppliedStayLoads)
{
    CRigData rig;
    rig.SetMastHeight(1500000);
    StayLoads m;
    Node n(Point3d(0, 0, 5), false);
    n.setFinalPos(Point3d(0.2, 0, 5));
    const int id = m.getNodes().addNode(n);
    // Without a rig there is no mast section to offset by, so the list is empty even for a valid
    // node.
    EXPECT_TRUE(m.GetMastAftFacePoints({id}, false, false, 0).empty());
    m.SetRig(&rig);
    // The section is asked for at the node's height, 5 m = 500000 units, measured from the mast
    // base. Half its length, turned into metres, is the step from the mast's axis to its aft face.
    const double half = rig.GetMastSectionLongAtZRef(0, 500000 - rig.GetMastBase(0)) / 100000.0 / 2.0;
    ASSERT_GT(half, 0.0);
    EXPECT_EQ(m.GetMastAftFacePoint(id, false, false, 0), Point3d(half, 0, 5));
    // The second argument chooses the displaced position, which adds the node's 0.2 m in x.
    EXPECT_EQ(m.GetMastAftFacePoint(id, true, false, 0), Point3d(half + 0.2, 0, 5));
    EXPECT_EQ(m.GetMastAftFacePoint(99, true, false, 0), Point3d());
    // The heel only picks the section height; the point itself stays upright.
    m.SetHeel(0.2);
    EXPECT_EQ(m.GetMastAftFacePoint(id, false, true, 0).z, 5.0);

    rig.SetCraneLength(50000);
    RigCable backstay(Point3i(-400000, 0, 0), Point3i(0, 0, 300000), RigCable::BackStay,
                      RigCable::PositionUnspecified, 0, RigCable::Hull, RigCable::Mast);
    m.getRigCables().addCable(backstay);
    m.SetBackstayAppliedLoad(1000.0);
    // The odd starting values show that the moment is overwritten and not added to.
    Point3d moment(9, 9, 9);
    EXPECT_EQ(m.get_forestay_applied_load(), Point3d());
    // From the mast end to the hull end: (-0.8, 0, -0.6) of 1000 N, about a 0.5 m crane.
    const Point3d f = m.get_backstay_applied_load(moment);
    EXPECT_NEAR(f.x, -800.0, 1e-9);
    EXPECT_NEAR(f.z, -600.0, 1e-9);
    // The lever is the 0.5 m crane and the downward part of the load is 600 N, so the moment about
    // y is 300.
    EXPECT_NEAR(moment.y, 300.0, 1e-9);
    EXPECT_NEAR(moment.z, 0.0, 1e-9);

    EXPECT_EQ(m.GetForestayNodeIDText(2, true), "FISHERMAN 2");
    EXPECT_EQ(m.GetForestayNodeIDText(0, false), "FORESTAY");
}
