// The older beam model's loads, tensions, shroud names, checks and node queries, on
// models laid out by hand the way the older builder lays them out.
#include "rig/CRigData.h"
#include "rig/beam/CBeamAnalysisModule.h"

#include "platform/CapturingMessageSink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace beammoduleloadstest {

// The builder's view of the model.
struct Built : CBeamAnalysisModule {
    using CBeamAnalysisModule::apply_heel;
    using CBeamAnalysisModule::get_corresponding_point;
    using CBeamAnalysisModule::get_elem_tension;
    using CBeamAnalysisModule::get_forestay_tension;
    using CBeamAnalysisModule::get_mast_panel;
    using CBeamAnalysisModule::insert_at_X;
    using CBeamAnalysisModule::insert_at_Z;
    using CBeamAnalysisModule::sub_divide_boom_nodes;
    using CBeamAnalysisModule::sub_divide_nodes;
    using CBeamAnalysisModule::swap_node;

    const std::vector<MastNode>& Nodes() const { return m_nodes; }
    const std::vector<int>& MastNodes() const { return m_mastNodes; }
    int Top() const { return m_mastTopNode; }
    // Mast keys only the base node and base element, so a test that needs a top node sets it here.
    void SetTop(int n) { m_mastTopNode = n; }

    // Appends without looking for an existing node at the same place and returns the new index,
    // which elements and key nodes then use as their reference.
    int Node(double x, double y, double z)
    {
        MastNode n;
        n.position = Point3d(x, y, z);
        m_nodes.push_back(n);
        return static_cast<int>(m_nodes.size()) - 1;
    }
    // A positive tension pulls and a negative one compresses. The result is the index in
    // m_elements that SetTension and the tension queries take.
    int Element(int a, int b, double tension, BeamElem::Type type = BeamElem::Cable)
    {
        BeamElem e(type, 0.1, 0.1, a, b, 0, 0);
        e.axialForce = tension;
        m_elements.push_back(e);
        return static_cast<int>(m_elements.size()) - 1;
    }
    // A mast of nodes at z = 0, 1, ..., top with its elements, keyed base and top.
    void Mast(int top)
    {
        // Has to run on an empty model: node z then gets index z, and the elements below use
        // heights as node indices. Mast(10) gives nodes 0 to 10 and elements 0 to 9.
        for (int z = 0; z <= top; ++z)
            m_mastNodes.push_back(Node(0, 0, z));
        for (int z = 1; z <= top; ++z)
            m_mastElements.push_back(Element(z - 1, z, 0.0, BeamElem::MastSegment));
        m_mastBaseNode = 0;
        m_baseElement = 0;
    }
    void SetTension(int element, double t) { m_elements[static_cast<size_t>(element)].axialForce = t; }
};

} // namespace beammoduleloadstest

using namespace beammoduleloadstest;

TEST(CBeamAnalysisModuleLoadsTest, StayAndShroudTensions)
{
    Built m;
    m.Mast(10);
    const int top = 10;
    // The mast takes elements 0 to 9, so these two cables become 10 and 11.
    const int a = m.Element(0, top, 300.0);
    const int b = m.Element(0, top, -40.0);
    bool valid = false;
    // Element 0 (the mast's) counts as no backstay.
    EXPECT_EQ(m.GetCableTension(CBeamAnalysisModule::Backstay, valid), 0.0);
    EXPECT_FALSE(valid);
    // Element 12 is one past the last cable, and an index outside the list gives a zero vector.
    EXPECT_EQ(m.get_elem_tension(static_cast<int>(10 + 2)), Point3d());
    // The cable runs from (0, 0, 0) to (0, 0, 10), so its tension lies wholly along z, and the
    // sign of the axial force carries over to the vector.
    EXPECT_EQ(m.get_elem_tension(a), Point3d(0, 0, 300));
    EXPECT_EQ(m.get_elem_tension(b), Point3d(0, 0, -40));
    // Built names no forestay, collar or shroud element, and these queries answer zero for such a
    // model.
    EXPECT_EQ(m.get_forestay_tension(), 0.0);
    EXPECT_EQ(m.GetLoadForestayChainPlate(), Point3d());
    EXPECT_EQ(m.GetLoadCollar(), Point3d());
    EXPECT_EQ(m.GetShroudBaseLoad(), 0.0);

    // Panel tension: the largest compression, or 0 when all pull.
    m.SetTension(0, -120.0);
    // Elements 2 to 9 keep the 0.0 that Mast gave them, so only these two can decide the result:
    // -120 outweighs -80.
    m.SetTension(1, -80.0);
    EXPECT_EQ(m.GetPanelTension(0), -120.0);
    m.SetTension(0, 10.0);
    m.SetTension(1, 20.0);
    EXPECT_EQ(m.GetPanelTension(0), 0.0);
}

TEST(CBeamAnalysisModuleLoadsTest, MastPanelsByHeight)
{
    // Collar at 1, boom at 2, spreaders rooted at 4 and 6, shroud top at 8.
    struct Mast : Built {
        Mast()
        {
            // Inside this struct the plain name Mast means the struct itself, so the builder's
            // method has to be qualified.
            this->Built::Mast(10);
            m_collarNode = 1;
            m_boomNode = 2;
            SpreaderNodes s0;
            s0.root = 4;
            SpreaderNodes s1;
            s1.root = 6;
            m_spreaderNodes = {s0, s1};
            m_shroudTopNode = 8;
        }
    } m;
    // The expected panel is the number of key nodes at or below the lower node, less one. For 4-5
    // these are 1, 2 and 4, giving panel 2; for 0-1 there are none, giving -1, below the collar.
    // Node 99 does not exist and gives 0, the same number as the panel from collar to boom.
    struct Case {
        int a;
        int b;
        int panel;
    };
    for (const Case& c : {Case{0, 1, -1}, Case{1, 2, 0}, Case{2, 3, 1}, Case{4, 5, 2}, Case{6, 7, 3}, Case{8, 9, 4},
                          Case{99, 3, 0}}) {
        EXPECT_EQ(m.get_mast_panel(c.a, c.b), c.panel) << c.a << "-" << c.b;
    }
}

TEST(CBeamAnalysisModuleLoadsTest, ShroudEntriesAreNamedLevelBySideThenForwardDiagonal)
{
    struct Levels : CBeamAnalysisModule {
        Levels() { m_shrouds.resize(2); }
    } two;
    // A level below the top has a diagonal and a vertical on each side, the top level only a
    // diagonal, and the forward diagonals come last: 4 + 2 + 2 = 8 entries for two levels.
    const char* names[] = {"D1-Leeward", "V1-Leeward", "D1-Windward", "V1-Windward",
                           "D2-Leeward", "D2-Windward", "D1-Fwd-Leeward", "D1-Fwd-Windward"};
    for (int n = 0; n < 8; ++n) {
        CString name;
        // Starts off zero to show that the value is written even though the returned pointer is
        // null.
        double value = -1.0;
        EXPECT_EQ(two.GetShroudData(n, name, value), nullptr);
        EXPECT_EQ(name, names[n]);
        EXPECT_EQ(value, 0.0);
    }
}

TEST(CBeamAnalysisModuleLoadsTest, HeelTurnsNodesAboutXOnlyWhenPositive)
{
    struct Heel : Built {
        void Set(double h) { m_heel = h; }
        Point3d First() const { return m_nodes[0].position; }
    } h;
    h.Node(1, 2, 3);
    h.Set(-0.5);
    h.apply_heel();
    EXPECT_EQ(h.First(), Point3d(1, 2, 3));
    // A quarter turn takes (y, z) = (2, 3) to (3, -2). The node still has its first position,
    // because the negative heel left it alone.
    h.Set(M_PI / 2.0);
    h.apply_heel();
    EXPECT_NEAR(h.First().y, 3.0, 1e-12);
    EXPECT_NEAR(h.First().z, -2.0, 1e-12);
}

TEST(CBeamAnalysisModuleLoadsTest, PointOnAPolylineAtAHeight)
{
    Built m;
    Point3d pts[] = {Point3d(0, 0, 0), Point3d(2, 0, 10), Point3d(2, 0, 20)};
    // Only the height of the given point counts: z = 5 is halfway up the first segment, so x is
    // half of 2. A height above the last point gives that last point.
    EXPECT_EQ(m.get_corresponding_point(pts, 3, Point3d(9, 9, 5)), Point3d(1, 0, 5));
    EXPECT_EQ(m.get_corresponding_point(pts, 3, Point3d(0, 0, 25)), Point3d(2, 0, 20));
    EXPECT_EQ(m.get_corresponding_point(pts, 1, Point3d(0, 0, -5)), Point3d());
    EXPECT_EQ(m.get_corresponding_point(nullptr, 0, Point3d()), Point3d());
}

TEST(CBeamAnalysisModuleLoadsTest, RigChecksAndMeasures)
{
    CRigData rig;
    rig.SetMastHeight(1000);
    Built m;
    // The model holds a pointer to the rig, not a copy, so the rig is declared first and outlives
    // it.
    m.SetRig(&rig);
    // Has to exist before the check runs, since the warnings are counted through it. One call
    // reports both problems and does not stop at the first.
    platform::CapturingMessageSink boxes;
    EXPECT_FALSE(m.CheckRigValid(true, false, true));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Messages()[0].text, "Warning: Forestay height above mast top");
    EXPECT_EQ(boxes.Messages()[1].text, "Warning: Boom height above mast top");
    EXPECT_EQ(boxes.Last().caption, "Error");

    EXPECT_TRUE(CBeamAnalysisModule::CheckValidVal(1.0));
    EXPECT_FALSE(CBeamAnalysisModule::CheckValidVal(std::nan("")));
    // Zero is refused just as NaN is.
    EXPECT_FALSE(CBeamAnalysisModule::CheckValidVal(0.0));

    m.Mast(10);
    // The length comes out although no top node is set.
    EXPECT_EQ(m.GetMastLength(), 10.0);
}

TEST(CBeamAnalysisModuleLoadsTest, NodeInsertionAndSubdivision)
{
    using MastNode = CBeamAnalysisModule::MastNode;
    auto at = [](std::vector<double> zs, bool alongX = false) {
        std::vector<MastNode> list;
        for (double v : zs) {
            MastNode n;
            n.position = alongX ? Point3d(v, 0, 1) : Point3d(0, 0, v);
            list.push_back(n);
        }
        return list;
    };
    Built m;
    Point3d out;
    std::vector<MastNode> mast = at({0, 2, 4});
    // A node 5 mm away is near enough to be reused, so the list does not grow; 3.0 has no such
    // neighbour and gets its own node in height order.
    EXPECT_TRUE(m.insert_at_Z(mast, 2.005, out));
    EXPECT_EQ(mast.size(), 3u);
    EXPECT_TRUE(m.insert_at_Z(mast, 3.0, out));
    ASSERT_EQ(mast.size(), 4u);
    EXPECT_EQ(mast[2].position, Point3d(0, 0, 3));
    std::vector<MastNode> empty;
    EXPECT_FALSE(m.insert_at_Z(empty, 1.0, out));

    std::vector<MastNode> boom = at({0, 1, 2}, true);
    // Beyond the end of the boom the last node is handed back and nothing is inserted.
    EXPECT_TRUE(m.insert_at_X(boom, 5.0, out, 0));
    EXPECT_EQ(out, Point3d(2, 0, 1));
    EXPECT_EQ(boom.size(), 3u);
    EXPECT_TRUE(m.insert_at_X(boom, 1.5, out, 0));
    EXPECT_EQ(boom.size(), 4u);
    // Index 9 is past the four nodes, so the call is refused.
    EXPECT_FALSE(m.insert_at_X(boom, 1.5, out, 9));

    // 2.5 m with at most 1 m: two nodes, at a third and two thirds, on the polyline.
    Point3d bent[] = {Point3d(0, 0, 0), Point3d(0.5, 0, 2.5)};
    std::vector<MastNode> pair = at({0, 2.5});
    // The pair itself is straight at x = 0; the new nodes take their x from the polyline, 0.5 / 3
    // at a third of the height.
    m.sub_divide_nodes(1.0, bent, 2, pair);
    ASSERT_EQ(pair.size(), 4u);
    EXPECT_NEAR(pair[1].position.z, 2.5 / 3.0, 1e-12);
    EXPECT_NEAR(pair[1].position.x, 0.5 / 3.0, 1e-12);
    EXPECT_NEAR(pair[2].position.z, 5.0 / 3.0, 1e-12);
    std::vector<MastNode> spar = at({0, 3}, true);
    m.sub_divide_boom_nodes(1.0, spar);
    // The number of new nodes is the whole part of length over limit: 2 for 2.5 m above, 3 here. A
    // length that is an exact multiple is thus cut into four pieces, not three.
    EXPECT_EQ(spar.size(), 5u);
}

TEST(CBeamAnalysisModuleLoadsTest, SwappedNodesCarryTheirReferences)
{
    Built m;
    m.Mast(3);
    m.SetTop(3);
    m.swap_node(1, 1);
    EXPECT_EQ(m.MastNodes(), (std::vector<int>{0, 1, 2, 3}));
    m.swap_node(0, 3);
    EXPECT_EQ(m.Nodes()[0].position.z, 3.0);
    // Nodes 0 and 3 have changed places, so the list changes with them and still runs from the
    // base up: index 3 now holds z = 0. The top node follows in the same way.
    EXPECT_EQ(m.MastNodes(), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(m.Top(), 0);
    // An index outside the node list leaves the model as it was.
    m.swap_node(0, 99);
    EXPECT_EQ(m.Top(), 0);
}

TEST(CBeamAnalysisModuleLoadsTest, ExtraStaysAreNamedInnerStaysRunnerCheckStayThenDiamonds)
{
    CRigData rig;
    rig.SetMastHeight(1500000);
    while (rig.GetNumForestays() < 1)
        rig.AddForestay();
    ASSERT_EQ(rig.GetNumForestays(), 1);
    // InitCables counts a check stay only when there is a runner, so both are set up here.
    rig.SetRunnerAttachHeight(900000);
    rig.SetIncludeCheckStay(1);
    rig.SetCheckstayAttachHeight(700000);
    rig.InitaliseDiamond(0.0, 40000);
    struct Extras : Built {
        // Sized by hand in place of InitCables: one inner stay, the runner, the check stay and two
        // for the diamond.
        Extras() { m_extraStays.resize(5); }
    } m;
    m.SetRig(&rig);
    ASSERT_FALSE(rig.GetDiamonds().empty());
    const char* names[] = {"InnerStay 1", "Runner", "CheckStay", "Diamond Upper", "Diamond Lower"};
    for (int n = 0; n < 5; ++n) {
        CString name("unchanged");
        double value = -1.0;
        // Unlike the shroud entries above, a listed extra stay returns a pointer even when its
        // value is 0; an index past the list returns null.
        EXPECT_NE(m.GetExtraStayData(n, name, value), nullptr);
        EXPECT_EQ(name, names[n]);
        EXPECT_EQ(value, 0.0);
    }
    CString name("kept");
    double value = 0.0;
    EXPECT_EQ(m.GetExtraStayData(7, name, value), nullptr);
}
