// An older beam model laid out by hand and converted into the current one.
#include "rig/CRigData.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "rig/beam/CBeamAnalysisModule.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace beambaseconverttest {

// The older builder's view: a mast of nodes at z = 0 .. 10 with its elements, and a
// forestay from the bow to the top.
struct Older : CBeamAnalysisModule {
    // List positions serve as ids here. Nodes 0 to 10 are the mast, with node z at height z, and
    // node 11 is the bow. Elements 0 to 9 are mast segments and element 10 is the forestay. The
    // tests expect these numbers to survive the conversion unchanged.
    Older()
    {
        for (int z = 0; z <= 10; ++z) {
            MastNode n;
            n.position = Point3d(0, 0, z);
            n.supported = z == 0;
            m_nodes.push_back(n);
            m_mastNodes.push_back(z);
        }
        for (int z = 1; z <= 10; ++z) {
            // Segment z - 1 joins nodes z - 1 and z, so the ten segments take indices 0 to 9 and
            // leave 10 for the forestay.
            BeamElem e(BeamElem::MastSegment, 0.2, 0.1, z - 1, z, 0, 0);
            m_elements.push_back(e);
            m_mastElements.push_back(z - 1);
        }
        MastNode bow;
        bow.position = Point3d(3, 0, 0);
        m_nodes.push_back(bow);
        m_forestayNodes = {11, 10};
        BeamElem stay(CableProperties(), 11, 10);
        m_elements.push_back(stay);
        m_forestayElements = {10};
        m_mastBaseNode = 0;
        m_mastTopNode = 10;
        m_boomNode = 2;
        // There are only 12 nodes, so 99 names none of them and the key must be dropped.
        m_shroudTopNode = 99;
        m_steps = 7;
        m_maxDisp = 0.25;
        m_stays[Forestay].SetDiameter(0.012);
        // With this flag off, the converted mast is expected in the MaterialAndWall section mode.
        m_useCustomElemArea = false;
    }
    // The results are a second node list beside the undeformed one: each node is moved 0.1 along x
    // and turned by 0.01 about y. Filling this list is all that separates a solved model from an
    // unsolved one in these tests.
    void AddResults()
    {
        m_resultNodes = m_nodes;
        for (MastNode& n : m_resultNodes) {
            n.position.x += 0.1;
            n.rotation = Point3d(0, 0.01, 0);
        }
    }
    void SetCollar(int n) { m_collarNode = n; }
    // Panel i gets a wall of (i + 1) mm, so a converted panel's thickness tells which older panel
    // it came from: 0.001 is the first and 0.040 the fortieth. The bury panel's 0.5 cannot be
    // mistaken for any of them.
    void SetMastPanels(int count)
    {
        m_mastPanels.clear();
        for (int i = 0; i < count; ++i) {
            CBeamAnalysisModule::MastPanel p;
            p.wallThickness = 0.001 * (i + 1);
            m_mastPanels.push_back(p);
        }
        m_buryPanel.wallThickness = 0.5;
    }
    // Element 9 is really the top mast segment; what matters here is that the forestay has two
    // elements instead of one.
    void TwoElementForestay() { m_forestayElements = {10, 9}; }
    // The last element is the forestay, and 42 lies past the 12 nodes.
    void BadElement() { m_elements.back().node1Id = 42; }
    // Extra stays named as given, stay i of diameter (i + 1) mm, with no element.
    void ExtraStays(const std::vector<const char*>& names)
    {
        for (size_t i = 0; i < names.size(); ++i) {
            CableProperties p;
            p.SetDiameter(0.001 * static_cast<double>(i + 1));
            m_extraStays.push_back(p);
            ExtraStayData d;
            d.name = names[i];
            m_extraStayData.push_back(d);
        }
    }
};

struct Rig {
    CRigData rig;
    Rig()
    {
        rig.SetMastHeight(1000000);
        rig.InitialiseSpreaders(1, 0.0, 40000);
    }
};

// Returns a copy. The result of the lookup is not checked, so a cable that is not found comes back
// as a default RigCable.
RigCable Forestay(CBeamAnalysisBase& m)
{
    RigCable c;
    m.getRigCables().GetRigCable(c, RigCable::ForeStay, 0, RigCable::PositionUnspecified);
    return c;
}

} // namespace beambaseconverttest

using namespace beambaseconverttest;

TEST(CBeamAnalysisBaseConvertTest, NodesElementsKeysAndSettings)
{
    Rig r;
    Older old;
    CBeamAnalysisBase m;
    m.ConvertOldBeamAnalysis(old, &r.rig);
    EXPECT_EQ(m.GetRig(), &r.rig);
    EXPECT_FALSE(m.GetHasResults());
    EXPECT_EQ(m.GetNumSteps(), 7);
    ASSERT_EQ(m.getNodes().getNodes().size(), 12u);
    Node top;
    ASSERT_TRUE(m.getNodes().GetKeyNode("MAST_TOP", top));
    EXPECT_EQ(top.getPosition(), Point3d(0, 0, 10));
    // Without a result list the final position stays at its default, even for a node whose
    // position is set.
    EXPECT_EQ(top.getFinalPos(), Point3d());
    EXPECT_EQ(m.getNodes().GetKeyNodeID("BOOM"), 2);
    // A key node past the older list is left out.
    EXPECT_EQ(m.getNodes().GetKeyNodeID("SHROUD_TOP"), -1);
    EXPECT_EQ(m.getNodes().GetKeyNodePolyline("FORESTAY"), (std::vector<int>{11, 10}));
    EXPECT_EQ(m.getElements().GetKeyElemPolyline("MAST").size(), 10u);
    ASSERT_EQ(m.GetNumMasts(), 1);
    EXPECT_EQ(m.GetMastData(0).GetMaxDisp(), 0.25);
    EXPECT_EQ(m.GetMastData(0).GetPanelSectionMode(), CBeamAnalysisMastData::MaterialAndWall);
    // The single forestay element links the cable.
    EXPECT_EQ(Forestay(m).getExternalIndex(), 10);
    EXPECT_EQ(Forestay(m).getCableProperties().GetDiameter().value, 0.012);

    Older solved;
    solved.AddResults();
    CBeamAnalysisBase withResults;
    withResults.ConvertOldBeamAnalysis(solved, &r.rig);
    EXPECT_TRUE(withResults.GetHasResults());
    // The variable still holds the unsolved model's top node, whose final position is the origin,
    // so a failed lookup would show in the next two checks.
    withResults.getNodes().GetKeyNode("MAST_TOP", top);
    EXPECT_EQ(top.getFinalPos(), Point3d(0.1, 0, 10));
    EXPECT_EQ(top.getTheta(), Point3d(0, 0.01, 0));
}

TEST(CBeamAnalysisBaseConvertTest, TwoElementForestayHasNoElementLink)
{
    Rig r;
    Older old;
    old.TwoElementForestay();
    CBeamAnalysisBase m;
    m.ConvertOldBeamAnalysis(old, &r.rig);
    // An external index of -1 means that no element is linked: two elements cannot be given as one
    // index.
    EXPECT_EQ(Forestay(m).getExternalIndex(), -1);
}

TEST(CBeamAnalysisBaseConvertTest, PanelsShiftPastTheBuryPanelAndSurplusLandsOnTheLast)
{
    Rig r;
    struct Case {
        int collar;
        int olderPanels;
    };
    // Collars of -1 and 0 both mean that no bury panel comes first, while 3 puts it at panel 0 and
    // moves the older first panel to 1. The 40 panels are there to outnumber those of the new
    // mast.
    for (const Case& c : {Case{-1, 1}, Case{0, 1}, Case{3, 1}, Case{-1, 40}}) {
        // The trace packs both values into one number: collar 3 with one panel prints 301, and
        // collar -1 with 40 panels prints -60.
        SCOPED_TRACE(c.collar * 100 + c.olderPanels);
        Older old;
        old.SetCollar(c.collar);
        old.SetMastPanels(c.olderPanels);
        CBeamAnalysisBase m;
        m.ConvertOldBeamAnalysis(old, &r.rig);
        const std::vector<MastPanel>& panels = m.GetMastData(0).GetMastPanels();
        // The collar case reads panels[1], so the test must stop here if there are fewer than two.
        ASSERT_GE(panels.size(), 2u);
        if (c.olderPanels == 40) {
            // Each surplus panel overwrites the last one, so the fortieth, 0.001 * 40, is what
            // remains.
            EXPECT_EQ(panels.back().wallThickness.value, 0.040);
            EXPECT_EQ(panels.front().wallThickness.value, 0.001);
        } else if (c.collar >= 1) {
            EXPECT_EQ(panels[0].wallThickness.value, 0.5);
            EXPECT_EQ(panels[1].wallThickness.value, 0.001);
        } else {
            EXPECT_EQ(panels[0].wallThickness.value, 0.001);
        }
    }
}

TEST(CBeamAnalysisBaseConvertTest, ElementNamingAMissingNodeStopsTheConversion)
{
    Rig r;
    Older old;
    old.BadElement();
    CBeamAnalysisBase m;
    EXPECT_THROW(m.ConvertOldBeamAnalysis(old, &r.rig), std::out_of_range);
    // Nodes are converted before elements, so the exception leaves all 12 nodes in the model: a
    // failed conversion is not rolled back.
    EXPECT_EQ(m.getNodes().getNodes().size(), 12u);
}

TEST(CBeamAnalysisBaseConvertTest, ExtraStaysGoToTheirCablesByNameAndInnerStaysByOrder)
{
    CRigData rig;
    rig.SetMastHeight(1500000);
    // The rig must have its stays set up before the conversion, because the older diameters are
    // put on cables that the rig provides.
    rig.AddForestay();
    rig.AddForestay();
    rig.SetRunnerAttachHeight(900000);
    rig.SetIncludeCheckStay(1);
    rig.SetCheckstayAttachHeight(700000);
    Older old;
    // The order and spelling are deliberate. InnerStay2 precedes InnerStay1, checkstay is in lower
    // case yet must still match, and Diamond has no counterpart among the cables looked up below.
    old.ExtraStays({"RUNNER", "InnerStay2", "checkstay", "InnerStay1", "Diamond"});
    CBeamAnalysisBase m;
    m.ConvertOldBeamAnalysis(old, &rig);
    // Besides returning the diameter, this checks that the cable exists and has no element link,
    // as the extra stays come without elements.
    auto diameter = [&](RigCable::CableType type, int n) {
        RigCable c;
        EXPECT_TRUE(m.getRigCables().GetRigCable(c, type, n, RigCable::PositionUnspecified)) << type;
        EXPECT_EQ(c.getExternalIndex(), -1);
        return c.getCableProperties().GetDiameter().value;
    };
    EXPECT_EQ(diameter(RigCable::Runner, 0), 0.001);
    // InnerStay2 is second in the list, so it has 2 mm, and as the first inner stay met it takes
    // index 0. The digit in its name plays no part.
    EXPECT_EQ(diameter(RigCable::InnerStay, 0), 0.002);
    EXPECT_EQ(diameter(RigCable::CheckStay, 0), 0.003);
    EXPECT_EQ(diameter(RigCable::InnerStay, 1), 0.004);
}
