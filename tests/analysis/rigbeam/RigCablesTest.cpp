// The wires of the rig model: straight wires between their ends, runners and check
// stays over their junctions, forestays through their headsails' luffs, ends that find
// nothing to hang on, and the shroud offset.
#include "RigModelProbe.h"
#include "RigSails.h"

#include "geometry/GeomUtil.h"
#include "rig/CRigSpreader.h"

#include <gtest/gtest.h>

namespace rigcablestest {

// A bare straight mast with nodes at 0, 2, 5, 10 and 17.2 m and no wires of its own.
struct WiredMast {
    CRigData rig;
    RigModelProbe model;
    std::vector<int> mast;

    explicit WiredMast(std::vector<StructAnalysisFEM*> sails = {}) : model(std::move(sails), &rig)
    {
        for (CRigSpreader* spreader : rig.GetSpreaders())
            delete spreader;
        rig.GetSpreaders().clear();
        mast = model.AddStraightMast(0, {0.0, 2.0, 5.0, 10.0, 17.2});
        model.getRigCables().clear();
    }

    RigCable& Add(const char* name, RigCable::CableType type, Point3d p0, Point3d p1, RigCable::Attachment a0,
                  RigCable::Attachment a1, RigCable::CablePosition side = RigCable::PositionUnspecified, int index = -1)
    {
        RigCable c(GeomUtil::FromMeters(p0), GeomUtil::FromMeters(p1), type, side, index, a0, a1);
        c.setName(name);
        c.SetMastIndex0(0);
        c.SetMastIndex1(0);
        model.getRigCables().addCable(c);
        return model.getRigCables().getRigCable(model.getRigCables().numberRigCables() - 1);
    }

    const RigCable& Cable(const char* name)
    {
        for (const RigCable& c : model.getRigCables().getRigCables())
            if (c.getName() == name)
                return c;
        ADD_FAILURE() << "no wire " << name;
        return model.getRigCables().getRigCable(0);
    }

    // The positions of the nodes of a wire built through a polyline.
    std::vector<Point3d> Chain(const char* name)
    {
        std::vector<Point3d> out;
        for (int id : model.getRigCableNodeElemData().GetCableNodePolyline(Cable(name).GetBeamDataID()))
            out.push_back(model.NodeOf(id).getPosition());
        return out;
    }

    BeamElem Element(int id)
    {
        BeamElem e;
        EXPECT_TRUE(model.getElements().getElement(id, e));
        return e;
    }
};

bool SamePoint(const Point3d& a, const Point3d& b) { return (a - b).norm() < 1e-9; }

} // namespace rigcablestest

using namespace rigcablestest;

TEST(RigCables, StraightWiresJoinTheirEndNodesWithTheirFittingsUpAndDown)
{
    WiredMast w;
    CableProperties props;
    props.SetLowerAttachWeight(2.0);
    props.SetUpperAttachWeight(5.0);
    // A shroud from the deck up to the mast, and one listed from the mast down.
    w.Add("Up", RigCable::Straight, Point3d(0, 1, 0), Point3d(0, 0, 10), RigCable::Hull, RigCable::Mast)
        .setCableProperties(props);
    w.Add("Down", RigCable::Straight, Point3d(0, 0, 5), Point3d(0, -1, 0), RigCable::Mast, RigCable::Hull)
        .setCableProperties(props);
    // Two wires between deck points: supports, but nothing tied, so no element; the
    // second pair's ends coincide and share one supported node.
    w.Add("Deck", RigCable::Straight, Point3d(3, 0, 0), Point3d(4, 0, 0), RigCable::Hull, RigCable::Hull);
    w.Add("Deck2", RigCable::Straight, Point3d(3, 0, 0), Point3d(5, 0, 0), RigCable::Hull, RigCable::Hull);
    w.model.BuildCableElements(false);

    const BeamElem up = w.Element(w.Cable("Up").getExternalIndex());
    EXPECT_EQ(up.type, BeamElem::Cable);
    EXPECT_TRUE(w.model.NodeOf(up.node0Id).getIsSupported());
    EXPECT_EQ(up.node1Id, w.mast[3]);
    EXPECT_EQ(up.node0Weight, 2.0);
    EXPECT_EQ(up.node1Weight, 5.0);
    const BeamElem down = w.Element(w.Cable("Down").getExternalIndex());
    EXPECT_EQ(down.node0Id, w.mast[2]);
    EXPECT_EQ(down.node0Weight, 5.0);
    EXPECT_EQ(down.node1Weight, 2.0);
    EXPECT_EQ(w.model.ElementsOf(BeamElem::Cable).size(), 2u);
    int decks = 0;
    for (const Node& n : w.model.getNodes().getNodes())
        decks += n.getIsSupported() && n.getPosition().x > 2.0 ? 1 : 0;
    EXPECT_EQ(decks, 3);
    CString errors;
    EXPECT_FALSE(w.model.CheckForBuildErrors(errors));
}

TEST(RigCables, WiresOfOneNameEachKeepTheirOwnEndsAndElement)
{
    WiredMast w;
    // Two shrouds a rig file names alike: building the second may not write it over
    // the first in the model's list.
    w.Add("Twin", RigCable::Straight, Point3d(0, 1, 0), Point3d(0, 0, 10), RigCable::Hull, RigCable::Mast);
    w.Add("Twin", RigCable::Straight, Point3d(0, -1, 0), Point3d(0, 0, 5), RigCable::Hull, RigCable::Mast);
    w.model.BuildCableElements(false);

    const std::vector<RigCable>& list = w.model.getRigCables().getRigCables();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getEndPoint0(), GeomUtil::FromMeters(Point3d(0, 1, 0)));
    EXPECT_EQ(list[1].getEndPoint0(), GeomUtil::FromMeters(Point3d(0, -1, 0)));
    ASSERT_NE(list[0].getExternalIndex(), list[1].getExternalIndex());
    EXPECT_EQ(w.Element(list[0].getExternalIndex()).node1Id, w.mast[3]);
    EXPECT_EQ(w.Element(list[1].getExternalIndex()).node1Id, w.mast[2]);
}

TEST(RigCables, AWireChangedByKindAndSideIsChangedWhereItLiesNotOnItsFirstNamesake)
{
    WiredMast w;
    // A pair of shrouds a rig file names alike: a change asked of the starboard one by
    // kind, place and side lands on it, never on the port one of the same name.
    w.Add("Twin", RigCable::Straight, Point3d(0, 1, 0), Point3d(0, 0, 10), RigCable::Hull, RigCable::Mast,
          RigCable::Port);
    w.Add("Twin", RigCable::Straight, Point3d(0, -1, 0), Point3d(0, 0, 10), RigCable::Hull, RigCable::Mast,
          RigCable::Starboard);
    CableProperties thick;
    thick.SetDiameterMM(12.0);
    EXPECT_TRUE(w.model.SetCableProperties(thick, RigCable::Straight, 0, RigCable::Starboard));
    w.model.SetRigCableEnabled(false, RigCable::Straight, 0, RigCable::Starboard);
    EXPECT_TRUE(w.model.SetCableProperties(thick, 7, RigCable::Straight, 0, RigCable::Starboard));

    const std::vector<RigCable>& list = w.model.getRigCables().getRigCables();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].isCablePositionPort());
    EXPECT_NEAR(list[0].getCableProperties().GetDiameterMM(), CableProperties::kDefaultDiameter * 1000.0, 1e-9);
    EXPECT_TRUE(list[0].isEnabled());
    EXPECT_NE(list[0].getExternalIndex(), 7);
    EXPECT_NEAR(list[1].getCableProperties().GetDiameterMM(), 12.0, 1e-9);
    EXPECT_FALSE(list[1].isEnabled());
    EXPECT_EQ(list[1].getExternalIndex(), 7);
    EXPECT_FALSE(w.model.SetCableProperties(thick, RigCable::Straight, 1, RigCable::Starboard));
}

TEST(RigCables, AWireEndWithNothingToHangOnLeavesTheWireOutAndIsReported)
{
    struct Case {
        const char* what;
        Point3d p0;
        Point3d p1;
        RigCable::Attachment a0;
        RigCable::Attachment a1;
        bool polyline;
    };
    const Case cases[] = {
        {"strut tip with no node", Point3d(0, 1, 0), Point3d(0.5, 0.5, 3), RigCable::Hull, RigCable::Spreader, false},
        {"crane tip with no node", Point3d(0.5, 0.5, 3), Point3d(0, 1, 0), RigCable::Crane, RigCable::Hull, false},
        {"mast end where the mast has no node", Point3d(0, 1, 0), Point3d(0, 0, 3), RigCable::Hull, RigCable::Mast,
         false},
        {"mast end outside the section", Point3d(0, 1, 0), Point3d(1, 0, 5), RigCable::Hull, RigCable::Mast, false},
        {"runner to a free point and a bare strut tip", Point3d(0.5, 0.5, 3), Point3d(2, 0, 1), RigCable::Spreader,
         RigCable::Junction, true},
    };
    for (const Case& c : cases) {
        WiredMast w;
        w.Add("Loose", c.polyline ? RigCable::Runner : RigCable::Diagonal, c.p0, c.p1, c.a0, c.a1);
        const size_t nodes = w.model.getNodes().getNodes().size();
        const size_t elements = w.model.getElements().getElements().size();
        w.model.BuildCableElements(false);
        // Nothing of the wire is left: no element on a missing node, no node hanging free.
        EXPECT_EQ(w.model.getNodes().getNodes().size(), nodes) << c.what;
        EXPECT_EQ(w.model.getElements().getElements().size(), elements) << c.what;
        CString errors;
        EXPECT_TRUE(w.model.CheckForBuildErrors(errors)) << c.what;
        EXPECT_NE(errors.Find("Loose"), -1) << c.what;
    }
}

TEST(RigCables, ARunnerRunsOverTheJunctionsOfTheBranchesThatFollowIt)
{
    struct Case {
        const char* what;
        Point3d p0;
        Point3d p1;
        RigCable::Attachment a0;
        RigCable::Attachment a1;
        std::vector<Point3d> junctions;
        std::vector<Point3d> chain;
    };
    // From the mast down: junctions strictly between the ends' heights, lowest first.
    // Rising from the mast to a free point: strictly between the ends in x, largest x
    // first. The chain runs from end 1 to end 0.
    const Case cases[] = {
        {"mast down to the deck", Point3d(0, 0, 10), Point3d(2, 0, 0), RigCable::Mast, RigCable::Hull,
         {Point3d(1, 0, 5), Point3d(1.6, 0, 2), Point3d(-0.2, 0, 12)},
         {Point3d(2, 0, 0), Point3d(1.6, 0, 2), Point3d(1, 0, 5), Point3d(0, 0, 10)}},
        {"mast up to a free point", Point3d(0, 0, 2), Point3d(3, 0, 4), RigCable::Mast, RigCable::Junction,
         {Point3d(1, 0, 2.5), Point3d(4, 0, 5), Point3d(2, 0, 3.25)},
         {Point3d(3, 0, 4), Point3d(2, 0, 3.25), Point3d(1, 0, 2.5), Point3d(0, 0, 2)}},
    };
    for (const Case& c : cases) {
        WiredMast w;
        w.Add("Runner", RigCable::Runner, c.p0, c.p1, c.a0, c.a1);
        // The branches that follow: deflectors from the mast to a junction, and a lower
        // leg from a junction to the deck; a deflector after another wire is not one.
        for (const Point3d& j : c.junctions) {
            w.Add("Deflector", RigCable::Deflector, Point3d(0, 0, 10), j, RigCable::Mast, RigCable::Junction);
            w.Add("Lower", RigCable::RunnerLower, j, Point3d(3, 0, 0), RigCable::Junction, RigCable::Hull);
        }
        w.Add("Other", RigCable::Diagonal, Point3d(0, 2, 0), Point3d(0, 0, 5), RigCable::Hull, RigCable::Mast);
        w.Add("Late", RigCable::Deflector, Point3d(0, 0, 5), Point3d(0.5, 0, 7.5), RigCable::Mast, RigCable::Junction);
        const size_t nodesBefore = w.model.getNodes().getNodes().size();
        w.model.BuildCableElements(false);
        const std::vector<Point3d> chain = w.Chain("Runner");
        ASSERT_EQ(chain.size(), c.chain.size()) << c.what;
        for (size_t i = 0; i < chain.size(); ++i)
            EXPECT_TRUE(SamePoint(chain[i], c.chain[i])) << c.what << " node " << i;
        EXPECT_GT(w.model.getNodes().getNodes().size(), nodesBefore + c.chain.size() - 2) << c.what;
        EXPECT_EQ(w.Cable("Runner").GetPolyline().size(), c.chain.size()) << c.what;
        CString errors;
        EXPECT_FALSE(w.model.CheckForBuildErrors(errors)) << c.what << errors.GetString();
    }
}

TEST(RigCables, AForestayCarriesItsHeadsailsLuffByItsPlaceAmongTheForestays)
{
    // Which forestay, in list order, is laid through the luff: the only one, the first of
    // three, the second of two, none of four.
    const std::vector<std::vector<bool>> expected = {{true}, {false, true}, {true, false, false},
                                                     {false, false, false, false}};
    for (const std::vector<bool>& carries : expected) {
        RigTestSail jib(1, "Jib", 0, false, true, -1.5, 1.0, 8.5, 4);
        WiredMast w({&jib});
        const char* names[] = {"F0", "F1", "F2", "F3"};
        for (size_t k = 0; k < carries.size(); ++k)
            w.Add(names[k], RigCable::ForeStay, Point3d(-3, 0.1 * static_cast<double>(k), 0), Point3d(0, 0, 10),
                  RigCable::Hull, RigCable::Mast);
        w.model.BuildCableElements(true);
        for (size_t k = 0; k < carries.size(); ++k) {
            const RigCable& stay = w.Cable(names[k]);
            EXPECT_EQ(!stay.GetPolyline().empty(), carries[k]) << carries.size() << " stays, stay " << k;
            // Deck, the luff's nodes above the tack carried onto the stay, the mast.
            if (carries[k]) {
                EXPECT_EQ(w.Chain(names[k]).size(), 6u);
            }
        }
        // Without sails every stay is straight.
        WiredMast bare({&jib});
        for (size_t k = 0; k < carries.size(); ++k)
            bare.Add(names[k], RigCable::ForeStay, Point3d(-3, 0.1 * static_cast<double>(k), 0), Point3d(0, 0, 10),
                     RigCable::Hull, RigCable::Mast);
        bare.model.BuildCableElements(false);
        EXPECT_EQ(bare.model.ElementsOf(BeamElem::Cable).size(), carries.size());
    }
}

TEST(RigCables, AWirePolylineMakesNewInteriorNodesEvenOnExistingOnes)
{
    WiredMast w;
    RigCable& wire = w.Add("Chain", RigCable::BackStay, Point3d(3, 0, 0), Point3d(0, 0, 10), RigCable::Hull,
                           RigCable::Mast);
    RigCable copy = wire;
    const size_t before = w.model.getNodes().getNodes().size();
    // The interior point lies on the mast node at 5 m: a node of its own all the same.
    w.model.AddCablePolyline(copy, {Point3d(3, 0, 0), Point3d(0, 0, 5), Point3d(0, 0, 10)}, "CHAIN");
    const std::vector<int> ids = w.model.getRigCableNodeElemData().GetCableNodePolyline(copy.GetBeamDataID());
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NE(ids[1], w.mast[2]);
    EXPECT_EQ(w.model.getNodes().getNodes().size(), before + 2); // the deck node and the interior one
}

TEST(RigCables, TheShroudOffsetMovesTheUpperEndsOfTheDiagonalsAboveTheSpreaders)
{
    WiredMast w;
    // One spreader: the diagonal pair at position 1 (by height) is the one moved.
    w.rig.GetSpreaders().push_back(new CRigSpreader(&w.rig));
    w.model.GetMastData(0).SetShroudLongitudinalOffset(0.1);
    w.Add("D1", RigCable::Diagonal, Point3d(0, -1, 0), Point3d(0, -0.04, 5), RigCable::Hull, RigCable::Mast,
          RigCable::Port, 0);
    w.Add("D1", RigCable::Diagonal, Point3d(0, 1, 0), Point3d(0, 0.04, 5), RigCable::Hull, RigCable::Mast,
          RigCable::Starboard, 0);
    w.Add("D2", RigCable::Diagonal, Point3d(0, -1, 0), Point3d(0, -0.04, 10), RigCable::Hull, RigCable::Mast,
          RigCable::Port, 1);
    w.Add("D2", RigCable::Diagonal, Point3d(0, 1, 0), Point3d(0, 0.04, 10), RigCable::Hull, RigCable::Mast,
          RigCable::Starboard, 1);
    w.model.BuildCableElements(false);
    auto upperEnd = [&](const char* name) {
        const BeamElem e = w.Element(w.Cable(name).getExternalIndex());
        return w.model.NodeOf(e.node1Id).getPosition();
    };
    EXPECT_TRUE(SamePoint(upperEnd("D1-Port"), Point3d(0, -0.04, 5)));
    EXPECT_TRUE(SamePoint(upperEnd("D1-Starboard"), Point3d(0, 0.04, 5)));
    EXPECT_TRUE(SamePoint(upperEnd("D2-Port"), Point3d(0.1, -0.04, 10)));
    EXPECT_TRUE(SamePoint(upperEnd("D2-Starboard"), Point3d(0.1, 0.04, 10)));
}
