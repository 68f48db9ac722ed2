// Element stresses of the rig model at the eight points of a spar's section, and their
// largest values per mast panel, crane, strut and gaff as the panel results keep them.
#include "RigModelProbe.h"

#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "rig/beam/MastPanelResults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace rigstresstest {

// A rig model with mast data for mast 0 and two panels ending at 50 % and 80 % of the
// mast; the mast runs from z = 0 to z = 10 with its base and top key nodes.
struct StressModel {
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};

    StressModel()
    {
        model.AddMastData(CBeamAnalysisMastData(&rig, 0));
        std::vector<MastPanel> panels{MastPanel("Low", 50.0), MastPanel("High", 80.0)};
        panels[0].material = BeamMaterial("Alloy", true);
        panels[1].material = BeamMaterial("Carbon", true);
        model.GetMastData(0).SetMastPanels(panels);
        model.GetMastData(0).SetPanelSectionMode(CBeamAnalysisMastData::MaterialAndWall);
        model.GetMastData(0).SetSpreaderPanels({MastPanel("Sp", 0.0)});
        model.GetMastData(0).SetJumperPanels({});
        model.GetMastData(0).SetDiamondPanels({});
    }

    int Node(double x, double z)
    {
        ::Node n(Point3d(x, 0, z), false);
        return model.getNodes().addNode(n);
    }

    // A spar element of the model with a 0.2 m by 0.1 m section and given results.
    int Element(BeamElem::Type type, int n0, int n1, double thrust, int mast = 0, double wall = 0.0)
    {
        BeamElem e(type, 0.2, 0.1, n0, n1, mast, 0);
        e.area = 0.01;
        e.staticMoment = Point3d(1e-5, 2e-5, 1e-5);
        e.wallThickness = wall;
        e.axialForce = thrust;
        return model.getElements().addElement(e);
    }

    // The mast from z = 0 to 10 in elements of the given lengths, keyed as mast 0's.
    std::vector<int> Mast(const std::vector<double>& heights, const std::vector<double>& thrusts)
    {
        std::vector<int> nodeIds;
        for (double z : heights)
            nodeIds.push_back(Node(0, z));
        std::vector<int> ids;
        for (size_t i = 0; i + 1 < nodeIds.size(); ++i)
            ids.push_back(Element(BeamElem::MastSegment, nodeIds[i], nodeIds[i + 1], thrusts[i]));
        model.getElements().SetKeyElemPolyline(CBeamAnalysisBase::GetMastNodeName(0), ids);
        model.getNodes().AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastBase(0), nodeIds.front());
        model.getNodes().AddKeyNodeID(CBeamAnalysisBase::GetNodeNameMastTop(0), nodeIds.back());
        return ids;
    }

    std::vector<double> Stress(const BeamElem& e)
    {
        const std::unique_ptr<double[]> s(model.GetElementStress(e));
        return std::vector<double>(s.get(), s.get() + 8);
    }
};

// An element 1 m long between (0, 0, 0) and (0, 0, 1) carrying the given end results.
BeamElem StressElementWith(StressModel& m, double T, double Q, double aLong, double bLong, double wall)
{
    const int id = m.Element(BeamElem::MastSegment, m.Node(0, 0), m.Node(0, 1), T, 0, wall);
    BeamElem e;
    m.model.getElements().getElement(id, e);
    e.endMoment0 = Point3d(Q, aLong, 0.0);
    e.endMoment1 = Point3d(0.0, bLong, 0.0);
    return e;
}

} // namespace rigstresstest

using namespace rigstresstest;

TEST(RigStress, AxialLoadAndPureBendingOfASection)
{
    StressModel m;
    // Thrust alone: T / A at all eight points, solid or hollow.
    for (double wall : {0.0, 0.005})
        for (double s : m.Stress(StressElementWith(m, -500.0, 0, 0, 0, wall)))
            EXPECT_NEAR(s, 5e4, 1e-6) << wall;
    // Equal and opposite end moments: no shear, M c / I_y at the aft and fore points of
    // both ends and nothing at the sides (a = c = 0.1 m, I_y = 2e-5 m4).
    const std::vector<double> bent = m.Stress(StressElementWith(m, 0, 0, -100.0, 100.0, 0.0));
    const std::vector<double> expected{5e5, 5e5, 0, 0, 5e5, 5e5, 0, 0};
    for (size_t k = 0; k < 8; ++k)
        EXPECT_NEAR(bent[k], expected[k], 1e-6) << k;
}

TEST(RigStress, ThrustAndBendingAddOnTheCompressedSideAndSubtractOnTheOther)
{
    StressModel m;
    // T / A = 5e4 Pa; the end moments bend the section with M c / I_y = 5e5 Pa at the
    // aft (0, 4) and fore (1, 5) points of both ends, and nothing at the sides.
    struct Case {
        double thrust;
        double moment; // bLong; aLong is its opposite
        double aft;
        double fore;
    };
    const Case cases[] = {
        {-500.0, 100.0, 5.5e5, 4.5e5},
        {-500.0, -100.0, 4.5e5, 5.5e5},
        {500.0, 100.0, 4.5e5, 5.5e5},
        {500.0, -100.0, 5.5e5, 4.5e5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thrust << " N, " << c.moment << " Nm");
        for (double wall : {0.0, 0.005}) {
            const std::vector<double> s = m.Stress(StressElementWith(m, c.thrust, 0, -c.moment, c.moment, wall));
            const double expected[8] = {c.aft, c.fore, 5e4, 5e4, c.aft, c.fore, 5e4, 5e4};
            for (size_t k = 0; k < 8; ++k)
                EXPECT_NEAR(s[k], expected[k], 1e-6) << wall << " point " << k;
        }
    }
}

TEST(RigStress, TorsionTakesTheSolidFormulasOnlyForAWallOfExactlyZero)
{
    StressModel m;
    const double Q = 10.0;
    const double a = 0.1, b = 0.05;
    // Solid: tau_c = Q / (2 pi b c^2), tau_s = Q / (2 pi a b^2).
    const std::vector<double> solid = m.Stress(StressElementWith(m, 0, Q, 0, 0, 0.0));
    EXPECT_NEAR(solid[0], std::sqrt(3.0) * Q / (2 * modelunits::kPi * b * a * a), 1e-6);
    EXPECT_NEAR(solid[2], std::sqrt(3.0) * Q / (2 * modelunits::kPi * a * b * b), 1e-6);
    // Hollow: Q / (2 Am t) with Am = (pi/2)(a + c - t)(b - t/2).
    const double t = 1e-12;
    const std::vector<double> hollow = m.Stress(StressElementWith(m, 0, Q, 0, 0, t));
    const double Am = modelunits::kPi / 2 * (2 * a - t) * (b - t / 2);
    EXPECT_NEAR(hollow[0] / (std::sqrt(3.0) * Q / (2 * Am * t)), 1.0, 1e-9);
}

TEST(RigStress, ASectionLibraryMastReadsItsShapeValuesInMaterialMode)
{
    StressModel m;
    m.rig.SetRigUseSectionLib(true);
    m.model.GetMastData(0) = CBeamAnalysisMastData(&m.rig, 0);
    ASSERT_TRUE(m.model.GetRigDesignUseSectionLib(0));
    BeamElem e = StressElementWith(m, 0, 0, -100.0, 100.0, 0.0);
    e.X0 = 0.05; // a; c = s1 - a = 0.15
    e.T1 = e.T2 = e.T3 = 0.004;
    const std::vector<double> s = m.Stress(e);
    EXPECT_NEAR(s[0], 100.0 * 0.15 / 2e-5, 1e-6);
    EXPECT_NEAR(s[1], 100.0 * 0.05 / 2e-5, 1e-6);
}

TEST(RigStress, MastPanelMaximaFoldSignedAndSkipElementsAboveTheLastPanel)
{
    StressModel m;
    // Mid-heights 1, 3 (panel 0, below 5 m), 6 (panel 1, below 8 m) and 9 (no panel).
    m.Mast({0, 2, 4, 8, 10}, {50.0, -50.0, 20.0, 900.0});
    MastPanelResults row;
    m.model.ComputeMastPanelResults(row, 0, 0);
    // Equal magnitudes: the later element's thrust wins.
    EXPECT_EQ(row.maxAxialForce, -50.0);
    EXPECT_NEAR(row.maxStress, 5000.0, 1e-9);
    m.model.ComputeMastPanelResults(row, 0, 1);
    EXPECT_EQ(row.maxAxialForce, 20.0);
    // The element above 8 m counts nowhere.
    EXPECT_NEAR(m.model.GetMaxStressMastPanel(1, 0), 2000.0, 1e-9);
    EXPECT_EQ(m.model.GetMaxStressMastPanel(2, 0), 0.0);
    EXPECT_EQ(m.model.GetMaxStressMastPanel(-1, 0), 0.0);
}

TEST(RigStress, AMastPanelKeepsItsStoredMaximumUntilMarkedDirty)
{
    StressModel m;
    const std::vector<int> ids = m.Mast({0, 2, 4, 8, 10}, {50.0, -50.0, 20.0, 900.0});
    EXPECT_NEAR(m.model.GetMaxStressMastPanel(0, 0), 5000.0, 1e-9);
    BeamElem e;
    m.model.getElements().getElement(ids[0], e);
    e.axialForce = 700.0;
    m.model.getElements().SetElement(e, e.id);
    EXPECT_NEAR(m.model.GetMaxStressMastPanel(0, 0), 5000.0, 1e-9);
    m.model.GetMastData(0).SetResultsDirty();
    EXPECT_NEAR(m.model.GetMaxStressMastPanel(0, 0), 70000.0, 1e-9);
    // The strut queries recompute and store whatever the flag says.
    const int s = m.Element(BeamElem::Spreader, m.Node(0, 5), m.Node(1, 5), 30.0);
    m.model.getElements().SetKeyElemPolyline(CBeamAnalysisBase::GetNodeNameSpreaderStarboard(0, 0), {s});
    MastPanel& strut = m.model.GetMastData(0).GetSpreaderPanels()[0];
    strut.SetPanelMaxStress(-1.0);
    EXPECT_NEAR(m.model.GetMaxStressSpreader(0, 0, true), 3000.0, 1e-9);
    EXPECT_NEAR(strut.GetPanelMaxStress(), 3000.0, 1e-9);
    EXPECT_EQ(m.model.GetMaxStressSpreader(1, 0, true), 0.0);
}

TEST(RigStress, PanelResultRowsPerMastAndTheirCache)
{
    StressModel m;
    m.Mast({0, 2, 4, 8, 10}, {50.0, -50.0, 20.0, 900.0});
    const int s = m.Element(BeamElem::Spreader, m.Node(0, 5), m.Node(1, 5), -40.0);
    m.model.getElements().SetKeyElemPolyline(CBeamAnalysisBase::GetNodeNameSpreaderPort(0, 0), {s});

    std::vector<MastPanelResults> rows(1);
    m.model.GetPanelResults(0, MastPanelResults::Panel, rows);
    ASSERT_EQ(rows.size(), 3u) << "appended to the row already there";
    EXPECT_EQ(rows[1].material.GetName(), "Alloy");
    EXPECT_EQ(rows[2].maxAxialForce, 20.0);
    EXPECT_FALSE(m.model.GetPanelResultsStale());

    rows.clear();
    // A mast without a crane still gets its (zero) crane row; without a gaff or yards
    // no rows for them.
    m.model.GetPanelResults(0, MastPanelResults::Crane, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].maxStress, 0.0);
    for (MastPanelResults::Type t : {MastPanelResults::Gaff, MastPanelResults::Jackyard, MastPanelResults::TopsailYard})
        m.model.GetPanelResults(0, t, rows);
    EXPECT_EQ(rows.size(), 1u);
    rows.clear();
    m.model.GetPanelResults(0, MastPanelResults::Spreader, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].side, MastPanelResults::Starboard);
    EXPECT_EQ(rows[0].maxStress, 0.0);
    EXPECT_EQ(rows[1].side, MastPanelResults::Port);
    EXPECT_EQ(rows[1].maxAxialForce, -40.0);

    // A gaff of the mast brings its row; the cache is rebuilt only when asked.
    m.Element(BeamElem::Gaff, m.Node(0, 7), m.Node(2, 8), 10.0);
    rows.clear();
    m.model.GetPanelResults(0, MastPanelResults::Gaff, rows);
    EXPECT_TRUE(rows.empty());
    m.model.ComputePanelResults();
    m.model.GetPanelResults(0, MastPanelResults::Gaff, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].maxAxialForce, 10.0);
    EXPECT_NEAR(m.model.GetMaxStressGaff(0), 1000.0, 1e-9);
    EXPECT_EQ(m.model.GetMaxStressCrane(0), 0.0);
}

// The crane and yard rows of one mast come from that mast's elements of each kind
// alone, each folding its own elements' thrusts.
TEST(RigStress, CraneAndYardRowsTakeOnlyTheirOwnKindOnTheirOwnMast)
{
    StressModel m;
    m.Mast({0, 5, 10}, {1.0, 2.0});
    m.Element(BeamElem::Crane, m.Node(0, 10), m.Node(0.5, 10), -30.0);
    m.Element(BeamElem::Crane, m.Node(0, 9), m.Node(0.5, 9), 70.0, 1);
    m.Element(BeamElem::JackYard, m.Node(0, 8), m.Node(1, 9), 15.0);
    m.Element(BeamElem::JackYard, m.Node(0, 7), m.Node(1, 8), -25.0);
    m.Element(BeamElem::Gaff, m.Node(0, 6), m.Node(1, 7), 40.0, 1);
    m.model.ComputePanelResults();

    const std::vector<std::pair<MastPanelResults::Type, std::vector<double>>> expected = {
        {MastPanelResults::Crane, {-30.0}},
        {MastPanelResults::Jackyard, {-25.0}},
        {MastPanelResults::Gaff, {}},
        {MastPanelResults::TopsailYard, {}}};
    for (const auto& [type, thrusts] : expected) {
        std::vector<MastPanelResults> rows;
        m.model.GetPanelResults(0, type, rows);
        std::vector<double> got;
        for (const MastPanelResults& row : rows)
            got.push_back(row.maxAxialForce);
        EXPECT_EQ(got, thrusts) << static_cast<int>(type);
    }
}

TEST(RigStress, BoomResultsNeedTheFullBoomModelled)
{
    StressModel m;
    const int e = m.Element(BeamElem::Boom, m.Node(0, 1), m.Node(3, 1), 0.0);
    m.model.getElements().SetKeyElemPolyline(CBeamAnalysisBase::GetBoomSparNodeName(0), {e});
    m.model.SetIncludeFullBoom(true);
    EXPECT_TRUE(m.model.GetHasBoomResults(0));
    EXPECT_FALSE(m.model.GetHasBoomResults(1));
    m.model.SetIncludeFullBoom(false);
    EXPECT_FALSE(m.model.GetHasBoomResults(0));
}
