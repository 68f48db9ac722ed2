// The rig model builder's spar polylines and ties: heights inserted into a spar, chords
// subdivided onto its curve, spars that share or tie their first node, the section box
// a tie must fall in, and the mast step link.
#include "RigModelProbe.h"

#include "rig/CRigGaff.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rigbuildertest {

const std::vector<double> kMastHeights = {0.0, 5.0, 10.0, 17.2};

struct Built {
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    std::vector<int> mast = model.AddStraightMast(0, kMastHeights);
};

int CountType(Elements& elements, BeamElem::Type type)
{
    int n = 0;
    for (const auto& [id, e] : elements.getElements())
        n += e.type == type ? 1 : 0;
    return n;
}

} // namespace rigbuildertest

using namespace rigbuildertest;

TEST(RigModelBuilder, InsertsAHeightOnlyAwayFromTheNodesAndWithinTheCurve)
{
    Built b;
    const Point3d curve[] = {Point3d(0, 0, 0), Point3d(0.2, 0, 10)};
    struct Case {
        double z;
        bool result;
        size_t nodesAfter;
    };
    const Case cases[] = {
        {5.0, true, 3},   // between the ends: inserted
        {0.005, true, 2}, // within the tolerance of the first node
        {9.995, true, 2}, // within the tolerance of the last node
        {12.0, false, 2}, // above the curve
    };
    for (const Case& c : cases) {
        std::vector<Point3d> list = {curve[0], curve[1]};
        Point3d crossing;
        EXPECT_EQ(b.model.InsertAtZ(list, curve, 2, c.z, crossing), c.result) << c.z;
        ASSERT_EQ(list.size(), c.nodesAfter) << c.z;
        if (c.nodesAfter == 3) {
            EXPECT_NEAR(list[1].z, 5.0, 1e-12);
            EXPECT_NEAR(list[1].x, 0.1, 1e-12);
        }
    }
    std::vector<Point3d> empty;
    Point3d crossing;
    EXPECT_FALSE(b.model.InsertAtZ(empty, curve, 2, 5.0, crossing));
}

TEST(RigModelBuilder, SubdividesLongChordsOnceOntoTheCurve)
{
    Built b;
    // A bent curve: the chord points are carried out onto it.
    const Point3d curve[] = {Point3d(0, 0, 0), Point3d(0.3, 0, 1.25), Point3d(0, 0, 2.5)};
    std::vector<Point3d> list = {Point3d(0, 0, 0), Point3d(0, 0, 2.5), Point3d(0, 0, 3.0)};
    b.model.SubDivideNodes(1.0, curve, 3, list);
    // 2.5 L gives two points, at a third and two thirds; the 0.5 chord none.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_NEAR(list[1].z, 2.5 / 3, 1e-12);
    EXPECT_NEAR(list[1].x, 0.3 * (2.5 / 3) / 1.25, 1e-12);
    EXPECT_NEAR(list[2].z, 5.0 / 3, 1e-12);
    EXPECT_NEAR(list[3].z, 2.5, 1e-12);
    EXPECT_NEAR(list[4].z, 3.0, 1e-12);
    // A segment length that is no positive number leaves the list alone.
    std::vector<Point3d> again = list;
    b.model.SubDivideNodes(0.0, curve, 3, again);
    EXPECT_EQ(again.size(), list.size());
}

TEST(RigModelBuilder, SparElementsAverageTheirEndSectionsAndNameTheirNodes)
{
    Built b;
    Elements& elements = b.model.getElements();
    const std::vector<int> polyline = elements.GetKeyElemPolyline("MAST");
    ASSERT_EQ(polyline.size(), 3u);
    ASSERT_EQ(b.mast.size(), 4u);
    EXPECT_TRUE(b.model.NodeOf(b.mast[0]).getIsSupported());
    EXPECT_FALSE(b.model.NodeOf(b.mast[1]).getIsSupported());

    // A boom whose sections differ along it, exchanged.
    b.model.AddSolidPolyline({Point3d(1, 0, 3), Point3d(2, 0, 3), Point3d(3, 0, 3)},
                             {Point2d(0.1, 0.2), Point2d(0.3, 0.4), Point2d(0.5, 0.6)}, BeamElem::Boom,
                             RigModelProbe::NotTied, true, false, 0, false, "BOOM_SPAR", 0);
    const std::vector<int> boom = elements.GetKeyElemPolyline("BOOM_SPAR");
    ASSERT_EQ(boom.size(), 2u);
    BeamElem e;
    ASSERT_TRUE(elements.getElement(boom[0], e));
    EXPECT_NEAR(e.sectionLong, 0.3, 1e-12);
    EXPECT_NEAR(e.sectionTran, 0.2, 1e-12);
    ASSERT_TRUE(elements.getElement(boom[1], e));
    EXPECT_NEAR(e.sectionLong, 0.5, 1e-12);
    EXPECT_NEAR(e.sectionTran, 0.4, 1e-12);

    // Fewer than two points, or a section count that differs, adds nothing.
    const size_t nodesBefore = b.model.getNodes().getNodes().size();
    b.model.AddSolidPolyline({Point3d(5, 0, 0)}, {Point2d(1, 1)}, BeamElem::Boom, RigModelProbe::NotTied, false,
                             false, 0, false, nullptr, 0);
    b.model.AddSolidPolyline({Point3d(5, 0, 0), Point3d(6, 0, 0)}, {Point2d(1, 1)}, BeamElem::Boom,
                             RigModelProbe::NotTied, false, false, 0, false, nullptr, 0);
    EXPECT_EQ(b.model.getNodes().getNodes().size(), nodesBefore);
}

TEST(RigModelBuilder, ASparStartingOnANodeSharesItUntied)
{
    Built b;
    const int attachmentsBefore = CountType(b.model.getElements(), BeamElem::Attachment);
    // The first point 5 mm off the mast node at 10 m: the same node, and no tie.
    b.model.AddSolidPolyline({Point3d(0.005, 0, 10), Point3d(1, 0, 10)}, {Point2d(0.05, 0.05), Point2d(0.05, 0.05)},
                             BeamElem::Spreader, RigModelProbe::TiedToMast, false, false, 0, true, "SPREADER1_S", 1);
    const std::vector<int> ids = b.model.getNodes().GetKeyNodePolyline("SPREADER1_S");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], b.mast[2]);
    EXPECT_EQ(CountType(b.model.getElements(), BeamElem::Attachment), attachmentsBefore);
    EXPECT_TRUE(b.model.getConstraints().GetConstraints().empty());
}

TEST(RigModelBuilder, MastTiesTakeTheirConstraintFromTheSparType)
{
    const std::pair<BeamElem::Type, InternalConstraints::ConstraintType> cases[] = {
        {BeamElem::Jumper, InternalConstraints::FreeAboutY},      {BeamElem::Boom, InternalConstraints::BoomBallJoint},
        {BeamElem::Gaff, InternalConstraints::GaffBallJoint},     {BeamElem::JackYard, InternalConstraints::GaffBallJoint},
        {BeamElem::TopsailYard, InternalConstraints::GaffBallJoint}, {BeamElem::Spreader, InternalConstraints::FreeAboutX},
        {BeamElem::Crane, InternalConstraints::FreeAboutX},
    };
    for (const auto& [type, expected] : cases) {
        Built b;
        // Off the mast centre line, so the point is no mast node; the tie skips the
        // section check and makes a new node constrained to the spar's first node.
        b.model.AddSolidPolyline({Point3d(0.5, 0, 5), Point3d(2, 0, 5)}, {Point2d(0.05, 0.05), Point2d(0.05, 0.05)},
                                 type, RigModelProbe::TiedToMast, false, false, 0, true, "SPAR", 0);
        const auto& constraints = b.model.getConstraints().GetConstraints();
        ASSERT_EQ(constraints.size(), 1u) << type;
        EXPECT_EQ(constraints[0].type, expected) << type;
        const int sparFirst = b.model.getNodes().GetKeyNodePolyline("SPAR").front();
        EXPECT_EQ(constraints[0].node1Id, sparFirst);
        // The attachment runs from the mast node at 5 m to the new node.
        int attachments = 0;
        for (const auto& [id, e] : b.model.getElements().getElements())
            if (e.type == BeamElem::Attachment) {
                ++attachments;
                EXPECT_EQ(e.node0Id, b.mast[1]);
                EXPECT_EQ(e.node1Id, constraints[0].node0Id);
                EXPECT_NEAR(e.sectionLong, 0.2, 1e-12);
                EXPECT_NEAR(e.sectionTran, 0.1, 1e-12);
            }
        EXPECT_EQ(attachments, 1);
    }
}

TEST(RigModelBuilder, AMastTieMustFallWithinTheSectionBox)
{
    // Half the 0.2 m section lies each side of the centre line; 0.1 across in total.
    struct Case {
        Point3d p;
        bool tied;
    };
    const Case cases[] = {
        {Point3d(0.1 + 0.009, 0, 5), true},   {Point3d(0.1 + 0.011, 0, 5), false},
        {Point3d(-0.1 - 0.009, 0, 5), true},  {Point3d(-0.1 - 0.011, 0, 5), false},
        {Point3d(0, 0.05 + 0.009, 5), true},  {Point3d(0, -0.05 - 0.011, 5), false},
        {Point3d(0.05, 0, 5.5), false}, // no mast node at its height
    };
    for (const Case& c : cases) {
        Built b;
        const size_t nodesBefore = b.model.getNodes().getNodes().size();
        const int id = b.model.AddMastAttachment(c.p, false, false);
        EXPECT_EQ(id >= 0, c.tied) << c.p.x << " " << c.p.y << " " << c.p.z;
        // A refused tie takes back the node it added.
        EXPECT_EQ(b.model.getNodes().getNodes().size(), nodesBefore + (c.tied ? 1 : 0));
        EXPECT_EQ(CountType(b.model.getElements(), BeamElem::Attachment), c.tied ? 1 : 0);
    }
    // A point on an existing node returns that node and ties nothing.
    Built b;
    EXPECT_EQ(b.model.AddMastAttachment(Point3d(0, 0, 10.004), false, false), b.mast[2]);
    EXPECT_EQ(CountType(b.model.getElements(), BeamElem::Attachment), 0);
}

TEST(RigModelBuilder, ClosestNodeSearchesPickTheNearestMast)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    int mast = -1;
    EXPECT_EQ(model.FindClosestMastNodeAtZ(Point3d(0, 0, 5), mast), -1);
    EXPECT_EQ(mast, 0);
    model.AddStraightMast(0, {0.0, 5.0, 10.0});
    model.AddMastData(CBeamAnalysisMastData(&rig, 0));
    // A second record naming mast 0 whose polyline is the same: the first of equals wins.
    const std::vector<int> main = model.getNodes().GetKeyNodePolyline("MAST");
    EXPECT_EQ(model.FindClosestMastNodeAtZ(Point3d(3, 0, 5), mast), main[1]);
    EXPECT_EQ(mast, 0);
    // The boom search finds the boom spar's nearest node.
    model.AddSolidPolyline({Point3d(0.5, 0, 1), Point3d(3, 0, 1), Point3d(5, 0, 1)},
                           {Point2d(0.1, 0.1), Point2d(0.1, 0.1), Point2d(0.1, 0.1)}, BeamElem::Boom,
                           RigModelProbe::NotTied, false, false, 0, false, "BOOM_SPAR", 0);
    const std::vector<int> boom = model.getNodes().GetKeyNodePolyline("BOOM_SPAR");
    EXPECT_EQ(model.FindClosestBoomNodeAtP(Point3d(3.4, 0, 1.2), mast), boom[1]);
    EXPECT_EQ(model.FindClosestGaffNodeAtP(Point3d(3.4, 0, 1.2), mast), -1);
}

TEST(RigModelBuilder, MastNodesFoundByHeightInABuildAgreeWithAWalkOfThePolyline)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    auto mastLine = [&](const std::vector<double>& heights) {
        std::vector<Point3d> points;
        for (double z : heights)
            points.emplace_back(0.0, 0.0, z);
        model.AddSolidPolyline(points, std::vector<Point2d>(points.size(), Point2d(0.2, 0.1)),
                               BeamElem::MastSegment, RigModelProbe::NotTied, false, false, 0, false, "MAST", 0);
    };
    // Heights out of order along the polyline, and twins within the tolerance of one
    // another: the first along the polyline must win, not the lowest.
    const std::vector<double> asked = {-1.0, 0.0,  0.0099, 0.01,  1.995,  2.0,   2.013, 4.99, 5.0,
                                       5.004, 5.012, 9.985, 9.995, 10.005, 17.19, 17.2, 100.0, std::nan("")};
    auto expectAgree = [&](const char* when) {
        for (double z : asked)
            EXPECT_EQ(model.MastNodeAtZ(0, z), model.getNodes().GetNodeOnKeyNodePolylineAtZRef(z, "MAST"))
                << when << ", z " << z;
        EXPECT_EQ(model.MastNodeAtZ(1, 5.0), -1) << when;
    };
    model.OpenBuildContext();
    expectAgree("no mast yet");
    mastLine({0.0, 5.008, 2.004, 5.0, 10.0, 9.99, 17.2});
    const size_t firstLine = model.getNodes().getNodes().size();
    expectAgree("first line");
    // A new polyline under the mast's name replaces the one found by height.
    mastLine({0.5, 2.0, 5.003, 4.995, 17.2});
    expectAgree("second line");
    // Nodes removed or moved by the builder's own steps.
    model.RemoveNodesFrom(firstLine + 3);
    expectAgree("end removed");
    model.RotateYAbout(0.01, Point3d(0.0, 0.0, 2.0));
    expectAgree("turned");
    model.CloseBuildContext();
    expectAgree("after the build");
}

TEST(RigModelBuilder, MastStepIsTheBaseOrANodeTiedToItAtTheOffset)
{
    Built b;
    b.model.getNodes().AddKeyNodeID("MAST_BASE", b.mast[0]);
    b.model.AddMastStepLink(0);
    EXPECT_EQ(b.model.getNodes().GetKeyNodeID("MAST_STEP"), b.mast[0]);

    Built offset;
    offset.model.getNodes().AddKeyNodeID("MAST_BASE", offset.mast[0]);
    offset.model.GetMastData(0).SetMastStepOffset(0.3);
    offset.model.AddMastStepLink(0);
    const int step = offset.model.getNodes().GetKeyNodeID("MAST_STEP");
    ASSERT_GE(step, 0);
    EXPECT_NEAR(offset.model.NodeOf(step).getPosition().x, 0.3, 1e-12);
    EXPECT_EQ(CountType(offset.model.getElements(), BeamElem::Attachment), 1);
    CString none;
    EXPECT_FALSE(offset.model.CheckForBuildErrors(none));
}

TEST(RigModelBuilder, AMastStepThatCannotBeTiedIsABuildError)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    model.AddMastData(CBeamAnalysisMastData(&rig, 0));
    // No base node at all: the step stays unnamed, and the checks say so.
    model.AddMastStepLink(0);
    EXPECT_EQ(model.getNodes().GetKeyNodeID("MAST_STEP"), -1);
    CString messages = "kept. \n";
    EXPECT_TRUE(model.CheckForBuildErrors(messages));
    EXPECT_EQ(messages, CString("kept. \nMain Mast step could not be tied to the mast base. \n"));
}

TEST(RigModelBuilder, PositionLookupsFindTheFirstNodeInContainerOrder)
{
    // A small model is searched node by node, a large one through its position index:
    // the same cases with far nodes added to make it large.
    for (int padding : {0, 300}) {
        SCOPED_TRACE(padding);
        Built b;
        auto pad = [&] {
            for (int i = 0; i < padding; ++i) {
                Node far(Point3d(100.0 + i, 0, 0), false);
                b.model.getNodes().addNode(far);
            }
        };
        pad();
        // A second node within the tolerance of the mast node at 10 m, added later.
        Node twin(Point3d(0.004, 0, 10), false);
        b.model.getNodes().addNode(twin);
        Node found;
        ASSERT_TRUE(b.model.FindNodeAt(Point3d(0.003, 0, 10), found));
        EXPECT_EQ(found.getNodeID(), b.mast[2]);
        // After the container is remade the look-up follows it.
        b.model.getNodes().clear();
        pad();
        Node moved(Point3d(4, 4, 4), false);
        const int id = b.model.getNodes().addNode(moved);
        EXPECT_FALSE(b.model.FindNodeAt(Point3d(0, 0, 10), found));
        ASSERT_TRUE(b.model.FindNodeAt(Point3d(4, 4, 4.009), found));
        EXPECT_EQ(found.getNodeID(), id);
        // A turned model is looked up where its nodes now are.
        b.model.RotateYAbout(std::acos(-1.0), Point3d(0, 0, 0));
        ASSERT_TRUE(b.model.FindNodeAt(Point3d(-4, 4, -4), found));
        EXPECT_EQ(found.getNodeID(), id);
        // One node moved within its cell of the index is found where it now is.
        Node nudged;
        ASSERT_TRUE(b.model.getNodes().getNode(id, nudged));
        nudged.setPosition(nudged.getPosition() + Point3d(0.002, 0, 0));
        b.model.getNodes().SetNode(nudged);
        EXPECT_FALSE(b.model.FindNodeAt(Point3d(-4.009, 4, -4), found));
        ASSERT_TRUE(b.model.FindNodeAt(Point3d(-3.991, 4, -4), found));
        EXPECT_EQ(found.getNodeID(), id);
    }
}

TEST(RigModelBuilder, PositionLookupsAgreeWithASearchOfEveryNodeAsTheModelGrows)
{
    Built b;
    Nodes& nodes = b.model.getNodes();
    // Nodes 15 mm apart, so that near points lie in neighbouring cells, some of them
    // twins within the tolerance. As the index grows, points beside nodes added early
    // and late are looked up: inside the tolerance, just outside it, and far away.
    std::vector<Point3d> placed;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            for (int k = 0; k < 12; ++k) {
                const double twin = (i + j + k) % 7 == 0 ? 0.004 : 0.0;
                placed.emplace_back(0.015 * i - 0.05, 0.015 * j, 3.0 + 0.015 * k + twin);
                Node n(placed.back(), false);
                nodes.addNode(n);
                if (placed.size() % 97 != 0)
                    continue;
                for (size_t at = 0; at < placed.size(); at += 13)
                    for (const Point3d& offset :
                         {Point3d(0.003, -0.004, 0.005), Point3d(0.006, 0.006, -0.006), Point3d(1.0, 0.0, 0.0)}) {
                        const Point3d p = placed[at] + offset;
                        Node expected;
                        Node found;
                        const bool there = nodes.getNode(p, expected);
                        ASSERT_EQ(b.model.FindNodeAt(p, found), there) << placed.size() << " " << at;
                        if (there) {
                            EXPECT_EQ(found.getNodeID(), expected.getNodeID()) << placed.size() << " " << at;
                        }
                    }
            }
}

TEST(RigModelBuilder, GaffTiesLinkToTheNearestGaffNode)
{
    Built b;
    b.rig.GetGaffData(0)->SetSectionTran(8000);
    b.model.AddSolidPolyline({Point3d(0.1, 0, 9), Point3d(2, 0, 11), Point3d(4, 0, 13)},
                             {Point2d(0.1, 0.08), Point2d(0.1, 0.08), Point2d(0.1, 0.08)}, BeamElem::Gaff,
                             RigModelProbe::NotTied, false, false, 0, false, "GAFF", 0);
    const std::vector<int> gaff = b.model.getNodes().GetKeyNodePolyline("GAFF");
    // A wire end on the gaff shares its nearest node, adding nothing.
    const size_t nodesBefore = b.model.getNodes().getNodes().size();
    EXPECT_EQ(b.model.AddGaffAttachment(Point3d(2.2, 0, 11.5)), gaff[1]);
    EXPECT_EQ(b.model.getNodes().getNodes().size(), nodesBefore);
    // A yard tied to the gaff: a new node joined by an attachment of half the gaff's
    // transverse section, and a constraint free in every rotation.
    b.model.AddSolidPolyline({Point3d(3.9, 0.1, 13), Point3d(5, 0.1, 16)}, {Point2d(0.05, 0.05), Point2d(0.05, 0.05)},
                             BeamElem::TopsailYard, RigModelProbe::TiedToGaff, false, false, 0, true, "YARD", 0);
    const auto& constraints = b.model.getConstraints().GetConstraints();
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints[0].type, InternalConstraints::GaffBallJoint);
    EXPECT_EQ(constraints[0].node1Id, b.model.getNodes().GetKeyNodePolyline("YARD").front());
    bool found = false;
    for (const auto& [id, e] : b.model.getElements().getElements())
        if (e.type == BeamElem::Attachment) {
            found = true;
            EXPECT_EQ(e.node0Id, gaff[2]);
            EXPECT_EQ(e.node1Id, constraints[0].node0Id);
            EXPECT_NEAR(e.sectionLong, 0.04, 1e-12);
            EXPECT_NEAR(e.sectionTran, 0.04, 1e-12);
        }
    EXPECT_TRUE(found);
}

TEST(RigModelBuilder, AWireThroughAPolylineSharesItsTuningLengthByLength)
{
    Built b;
    RigCable wire(Point3i(300000, 0, 0), Point3i(0, 0, 1000000), RigCable::BackStay, RigCable::Hull, RigCable::Mast);
    CableProperties props;
    props.SetTuningUseLoad(false);
    props.SetTuningLength(1.0);
    props.SetLowerAttachWeight(2.0);
    props.SetUpperAttachWeight(5.0);
    wire.setCableProperties(props);
    b.model.getRigCables().addCable(wire);
    RigCable& listed = b.model.getRigCables().getRigCable(0);
    // From the deck at x = 3 up to the mast node at 10 m, through a point 3 m then 1 m
    // from the ends: the deck end is a support, the mast end the mast's own node.
    const Point3d deck(3, 0, 0);
    const Point3d bend = deck + (Point3d(0, 0, 10) - deck) * 0.75;
    b.model.AddCablePolyline(listed, {deck, bend, Point3d(0, 0, 10)}, "BACKSTAY");
    const std::vector<int> ids = b.model.getRigCableNodeElemData().GetCableNodePolyline(listed.GetBeamDataID());
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_TRUE(b.model.NodeOf(ids[0]).getIsSupported());
    EXPECT_EQ(ids[2], b.mast[2]);
    const std::vector<int> elems = b.model.getRigCableNodeElemData().GetCableElemPolyline(listed.GetBeamDataID());
    ASSERT_EQ(elems.size(), 2u);
    BeamElem lower;
    BeamElem upper;
    ASSERT_TRUE(b.model.getElements().getElement(elems[0], lower));
    ASSERT_TRUE(b.model.getElements().getElement(elems[1], upper));
    EXPECT_NEAR(lower.preload, 0.75, 1e-12);
    EXPECT_NEAR(upper.preload, 0.25, 1e-12);
    // Rising from the deck: the lower fitting at the deck end, the upper at the mast.
    EXPECT_EQ(lower.node0Weight, 2.0);
    EXPECT_EQ(upper.node1Weight, 5.0);
    EXPECT_EQ(b.model.getRigCables().getRigCable(0).GetPolyline().size(), 3u);

    // An end with nothing to hang on (a spreader tip where no node lies) leaves the
    // wire out, and the interior nodes with it.
    RigCable loose(Point3i(0, 0, 0), Point3i(0, 0, 0), RigCable::Diagonal, RigCable::Spreader, RigCable::Spreader);
    const size_t nodesBefore = b.model.getNodes().getNodes().size();
    const size_t elementsBefore = b.model.getElements().getElements().size();
    b.model.AddCablePolyline(loose, {Point3d(7, 0, 1), Point3d(7, 0, 2), Point3d(7, 0, 3)}, "LOOSE");
    EXPECT_EQ(b.model.getNodes().getNodes().size(), nodesBefore);
    EXPECT_EQ(b.model.getElements().getElements().size(), elementsBefore);
}

TEST(RigModelBuilder, AChordPointWhosePlaneMissesTheCurveStaysWhereItIs)
{
    Built b;
    const Point3d curve[] = {Point3d(0, 0, 0), Point3d(0.1, 0, 1), Point3d(0, 0, 2)};
    // The plane through a point beyond the curve's end, normal to its chord, meets none
    // of its segments: the point itself, never a point of the curve.
    EXPECT_EQ(b.model.GetCorrespondingPoint(curve, 3, Point3d(0.3, 0, 5)), Point3d(0.3, 0, 5));
    EXPECT_EQ(b.model.GetCorrespondingPoint(curve, 3, Point3d(0.3, 0, 0.5)), Point3d(0.05, 0, 0.5));
}
