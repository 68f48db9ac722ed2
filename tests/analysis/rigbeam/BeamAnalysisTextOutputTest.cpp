// The reports of a solved rig analysis: golden CSV and text reports of the sloop with its
// boom modelled and not and of the two-mast rig, and the lines whose rules a reader
// relies on (slack wires, admissible stress, fall-backs, panel units).
#include "analysis/rigbeam/BeamAnalysisTextOutput.h"

#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/struct/CStructMesh.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CMastData.h"
#include "rig/CRigSpreader.h"
#include "rig/library/BeamMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "RigReportGolden.h"
#include "RigReportModels.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace rigreporttest {

using rigmodels::RigKind;
using rigreportmodels::SolvedReportRig;

// The lines of a text, without their ends.
std::vector<std::string> ReportLinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool ReportHasLine(const std::string& text, const std::string& line)
{
    for (const std::string& l : ReportLinesOf(text))
        if (l == line)
            return true;
    return false;
}

int ReportCount(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace rigreporttest

using namespace rigreporttest;

TEST(BeamAnalysisTextOutputTest, ReportsMatchTheirGoldens)
{
    struct Case {
        RigKind kind;
        bool fullBoom;
        const char* name;
    } cases[] = {{RigKind::Reference, true, "sloop-boom"},
                 {RigKind::Reference, false, "sloop-no-boom"},
                 {RigKind::TwoMast, true, "two-mast"}};
    for (const Case& c : cases) {
        SolvedReportRig solved(c.kind, c.fullBoom);
        BeamAnalysisTextOutput report(&solved.rig->model);
        testsupport::ScratchFolder folder;
        ASSERT_TRUE(report.TextOutputCSV((folder / "rig.csv").c_str()));
        ASSERT_TRUE(report.TextOutput((folder / "rig.txt").c_str()));
        const std::string csv = testsupport::ScratchFolder::ReadBytes(folder / "rig.csv");
        const std::string text = testsupport::ScratchFolder::ReadBytes(folder / "rig.txt");
        EXPECT_TRUE(rigreportgolden::MatchesRigReportGolden(csv, std::string(c.name) + ".csv"));
        EXPECT_TRUE(rigreportgolden::MatchesRigReportGolden(text, std::string(c.name) + ".txt"));

        // Only the main mast's block holds the stay table; the boom's own loads only
        // when the boom is not modelled.
        EXPECT_EQ(ReportCount(csv, "Stay Name, Max Fore-and-aft Sag(cm"), 1) << c.name;
        EXPECT_EQ(ReportCount(csv, "Main loads \r\n"), c.fullBoom ? 0 : 1) << c.name;
        EXPECT_EQ(ReportCount(csv, "Boom Offset(m)") > 0, c.fullBoom) << c.name;

        // The stream forms write the same lines ended "\n".
        std::ostringstream streamed;
        report.TextOutputCSV(streamed);
        std::string lf = csv;
        for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
            lf.erase(at, 1);
        EXPECT_EQ(streamed.str(), lf) << c.name;
    }
}

TEST(BeamAnalysisTextOutputTest, SailLoadsLineIsTheSailsPullOnEveryMast)
{
    for (const RigKind kind : {RigKind::Reference, RigKind::TwoMast}) {
        SolvedReportRig solved(kind, true);
        RigModelProbe& model = solved.rig->model;
        // The sum over the masts' own nodes, as the loads were left on them.
        Point3d onMasts(0, 0, 0);
        Point3d everywhere(0, 0, 0);
        for (int m = 0; m < model.GetNumMasts(); ++m)
            for (int id : model.getNodes().GetKeyNodePolyline(model.GetMastNodeName(model.GetMastData(m).GetMastIndex())))
                onMasts = onMasts + model.NodeOf(id).GetSailLoad();
        for (const Node& n : model.getNodes().getNodes())
            everywhere = everywhere + n.GetSailLoad();
        ASSERT_GT(onMasts.norm(), 100.0);
        EXPECT_NEAR(model.GetTotalMastSailForce(), onMasts.norm(), 1e-9 * onMasts.norm());
        if (kind == RigKind::Reference) {
            // The genoa's luff pulls on the forestay, not on the mast.
            EXPECT_GT(std::abs(everywhere.norm() - onMasts.norm()), 100.0);
        }

        BeamAnalysisTextOutput report(&model);
        std::ostringstream out;
        report.TextOutput(out);
        CString line;
        line.Format("Sail Loads \t%g N ", onMasts.norm());
        EXPECT_TRUE(ReportHasLine(out.str(), line.GetString())) << out.str();

        // Loads applied again count once.
        const double total = model.GetTotalMastSailForce();
        model.ResetForces();
        EXPECT_NEAR(model.GetTotalMastSailForce(), total, 1e-9 * total);
    }
}

TEST(BeamAnalysisTextOutputTest, StandingRiggingLinesByTuningAndTension)
{
    SolvedReportRig solved(RigKind::Reference, true);
    CBeamAnalysisNew& model = solved.rig->model;
    BeamAnalysisTextOutput report(&model);
    // A wire of one element, whose tension is that element's thrust.
    RigCable stay;
    BeamElem element;
    int id = -1;
    const RigCables standing = model.getRigCables().GetRigCablesStandingRigging();
    for (const RigCable& c : standing.getRigCables())
        if (id < 0 && model.getElements().getElement(c.getExternalIndex(), element)) {
            stay = c;
            id = c.getExternalIndex();
        }
    ASSERT_GE(id, 0);
    struct Case {
        bool byLoad;
        bool finalTension;
        double tension;
        bool slack;
    } cases[] = {{true, true, 2000.0, false}, {true, false, 2000.0, false}, {true, false, -5.0, true},
                 {false, false, 0.0, false},  {false, false, -5.0, true}};
    for (const Case& c : cases) {
        CableProperties props = stay.getCableProperties();
        props.SetTuningUseLoad(c.byLoad);
        props.SetTuningLoad(1800.0);
        props.SetTuningLengthMM(12.0);
        props.SetUseFinalTension(c.finalTension);
        BeamMaterial rod;
        rod.SetBreakingLoad(1.2e9);
        props.SetMaterial(rod);
        props.SetDiameter(0.006);
        stay.setCableProperties(props);
        element.axialForce = c.tension;
        model.getElements().SetElement(element, id);
        std::ostringstream out;
        report.TextOutputCableCSV(out, stay);
        const std::string line = out.str();
        const std::string name = std::string(stay.getName());
        CString expectedStart;
        const double tuning = c.byLoad ? 1800.0 : 12.0;
        if (c.slack)
            expectedStart.Format("%12s, %.4g, Slack, 0, - \n", name.c_str(), tuning);
        else
            expectedStart.Format("%12s, %.4g, %.4g, ", name.c_str(), tuning, c.tension);
        EXPECT_EQ(line.rfind(std::string(expectedStart), 0), 0u) << line;
        // A taut wire, tension 0 included, ends with its load vector; a slack one has none.
        EXPECT_EQ(ReportCount(line, ","), c.slack ? 4 : 7) << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        if (c.tension == 0.0) {
            EXPECT_NE(line.find("0.00, -, 0.0000, 0.0000, 0.0000\n"), std::string::npos) << line;
        }
    }
    // A wire of no material has no share of a breaking load to show.
    stay.setCableProperties(CableProperties());
    element.axialForce = 500.0;
    model.getElements().SetElement(element, id);
    std::ostringstream bare;
    report.TextOutputCableCSV(bare, stay);
    EXPECT_NE(bare.str().find(", 500, -, -, "), std::string::npos) << bare.str();
}

TEST(BeamAnalysisTextOutputTest, StressPercentTakesEachPanelsAdmissibleStress)
{
    SolvedReportRig solved(RigKind::Reference, true);
    CBeamAnalysisNew& model = solved.rig->model;
    CBeamAnalysisMastData& data = model.GetMastData(0);
    std::vector<MastPanel>& panels = data.GetMastPanels();
    ASSERT_GE(panels.size(), 3u);
    panels[0].material.SetBreakingLoadMPa(200.0);
    panels[1].material.SetBreakingLoadMPa(400.0);
    // A panel whose copy of its alloy lacks the strength the beam library gives it.
    LibraryTemplateStr<BeamMaterial>& library = GetGlobalSettings()->GetBeamMaterialLib();
    auto* alloy = new BeamMaterial("ReportTestAlloy", true);
    alloy->SetBreakingLoadMPa(250.0);
    library.Add(alloy);
    panels[2].material = BeamMaterial("ReportTestAlloy", true);
    data.GetCranePanel().material.SetBreakingLoad(0.0);
    BeamAnalysisTextOutput report(&model);
    std::ostringstream out;
    report.TextOutputMastDataCSV(out, data);
    const double admissible[] = {200e6, 400e6, 250e6};
    for (int l = 0; l < 3; ++l) {
        const double stress = model.GetMaxStressMastPanel(l, 0);
        ASSERT_GT(std::fabs(stress), 0.0);
        CString line;
        line.Format("%s, %.4f, %.1f", static_cast<const char*>(panels[static_cast<size_t>(l)].name), stress * 1e-6,
                    stress * 100.0 / admissible[l]);
        EXPECT_TRUE(ReportHasLine(out.str(), std::string(line))) << line.GetString() << "\n" << out.str();
    }
    // No admissible stress: no percentage to give.
    CString crane;
    crane.Format("Crane, %.4g, -", model.GetMaxStressCrane(0) * 1e-6);
    EXPECT_TRUE(ReportHasLine(out.str(), std::string(crane))) << out.str();
    library.erase("ReportTestAlloy");
}

TEST(BeamAnalysisTextOutputTest, LargestStressShareIsTheShareNotTheStress)
{
    SolvedReportRig solved(RigKind::Reference, true);
    CBeamAnalysisNew& model = solved.rig->model;
    CBeamAnalysisMastData& data = model.GetMastData(0);
    std::vector<MastPanel>& panels = data.GetMastPanels();
    ASSERT_GE(panels.size(), 2u);
    BeamAnalysisResults results(&model);
    BeamAnalysisResults::PanelStressShare largest;
    // Strengths nowhere: nothing to measure against.
    for (MastPanel& p : panels)
        p.material.SetBreakingLoad(0.0);
    for (MastPanel& p : data.GetSpreaderPanels())
        p.material.SetBreakingLoad(0.0);
    EXPECT_FALSE(results.GetLargestStressShare(largest));

    // The most stressed panel in a strong alloy; another at twice what its alloy admits.
    size_t most = 0;
    for (size_t l = 0; l < panels.size(); ++l)
        if (model.GetMaxStressMastPanel(static_cast<int>(l), 0) > model.GetMaxStressMastPanel(static_cast<int>(most), 0))
            most = l;
    const size_t weak = most == 0 ? 1 : 0;
    const double weakStress = model.GetMaxStressMastPanel(static_cast<int>(weak), 0);
    ASSERT_GT(weakStress, 0.0);
    for (size_t l = 0; l < panels.size(); ++l)
        panels[l].material.SetBreakingLoad(l == weak ? weakStress / 2.0
                                                     : 10.0 * model.GetMaxStressMastPanel(static_cast<int>(l), 0));
    for (MastPanel& p : data.GetSpreaderPanels())
        p.material.SetBreakingLoadMPa(1e5);
    ASSERT_TRUE(results.GetLargestStressShare(largest));
    EXPECT_EQ(std::string(largest.name), std::string(panels[weak].name));
    EXPECT_EQ(largest.mast, 0);
    EXPECT_DOUBLE_EQ(largest.stress, weakStress);
    EXPECT_DOUBLE_EQ(largest.Share(), 2.0);
}

TEST(BeamAnalysisTextOutputTest, RunningRiggingFallsBackAndTypeFiveGetsNoMastTable)
{
    SolvedReportRig solved(RigKind::Reference, true);
    CBeamAnalysisNew& model = solved.rig->model;
    // Without its wire the vang line gives the mast data's stored load.
    model.SetRigCablesEnabled(false, RigCable::Vang);
    static_cast<RigTestSail*>(solved.sails[0].get())->GetStartingMesh()->SetSailType(CBasicSail::GaffLow);
    BeamAnalysisTextOutput report(&model);
    std::ostringstream out;
    report.TextOutputRunningRiggingCSV(out);
    CString vang;
    vang.Format("Main, Vang, %.4g", model.GetMastData(0).GetVengLoad().norm());
    EXPECT_TRUE(ReportHasLine(out.str(), std::string(vang))) << out.str();
    EXPECT_EQ(ReportCount(out.str(), "Main, Halyard,"), 1);
    EXPECT_EQ(ReportCount(out.str(), "Mast Sail Loads"), 0);
    EXPECT_EQ(ReportCount(out.str(), "Forestay Sail Loads"), 1);
}

TEST(BeamAnalysisTextOutputTest, PanelLinesByModeAndComposite)
{
    BeamAnalysisTextOutput report(nullptr);
    MastPanel p;
    p.material.SetYoungsGPa(70.0);
    p.material.SetDensity(2700.0);
    p.area.value = 0.0012;
    p.areaMoments.value = Point3d(3e-6, 2e-6, 1e-6);
    p.axialStiffness.value = 8.4e7;
    p.longitudinalBendingStiffness.value = 70000.0;
    p.lateralBendingStiffness.value = 140000.0;
    p.torsionalStiffness.value = 81000.0;
    p.massPerMetre.value = 3.24;
    p.longitudinalComposite.SetName("Carbon UD");
    p.transverseComposite.SetName("Glass");
    struct Case {
        CBeamAnalysisMastData::PanelMode mode;
        bool composite;
        bool longTran;
        double wall;
        const char* line;
    } cases[] = {
        {CBeamAnalysisMastData::MaterialAndWall, false, false, 0.004,
         "\t     Panel 0       70.000     2700.000        4.000\n"},
        // No wall: a solid section, not a wall of 0 mm.
        {CBeamAnalysisMastData::MaterialAndWall, false, false, 0.0,
         "\t     Panel 0       70.000     2700.000        solid\n"},
        {CBeamAnalysisMastData::SectionValues, false, false, 0.004,
         "\t     Panel 0       70.000     2700.000       12.000      100.000      200.000      300.000 \n\n\n"},
        {CBeamAnalysisMastData::StiffnessValues, false, false, 0.004,
         "\t     Panel 0 84000000.000    70000.000   140000.000    81000.000        3.240 \n\n\n"},
        {static_cast<CBeamAnalysisMastData::PanelMode>(7), false, false, 0.004, "\n"},
    };
    for (const Case& c : cases) {
        p.wallThickness.value = c.wall;
        std::ostringstream out;
        report.TextOutputPanel(out, "Panel 0", p, c.mode, c.composite, c.longTran);
        EXPECT_EQ(out.str(), c.line);
    }
    std::ostringstream composite;
    report.TextOutputPanel(composite, "Panel 0", p, CBeamAnalysisMastData::MaterialAndWall, true, true);
    EXPECT_EQ(composite.str().rfind("\t     Panel 0 Composite: Long: Carbon UD, ", 0), 0u) << composite.str();
    EXPECT_NE(composite.str().find("  Trans: Glass, "), std::string::npos);
}

TEST(BeamAnalysisTextOutputTest, MastSailLoadsRunDownTheLuffAndBattensCountDown)
{
    SolvedReportRig solved(RigKind::Reference, true);
    CBeamAnalysisNew& model = solved.rig->model;
    StructAnalysisFEM* main = solved.sails[0].get();
    CStructMesh* mesh = main->GetStartingMesh();
    // Battens from the clew: to luff node 2, a short one ending at the clew, to luff node 5.
    const int clew = mesh->GetClewIndex();
    for (int end : {2, clew, 5}) {
        RectArray<int> segments(1, 2);
        segments(0, 0) = clew;
        segments(0, 1) = end;
        mesh->GetMeshBattens().emplace_back(segments, 1e10, 0.03, 0.005);
    }
    BeamAnalysisTextOutput report(&model);
    std::ostringstream out;
    report.TextOutputMastSailLoadsCSV(out, main);
    const std::vector<std::string> lines = ReportLinesOf(out.str());
    std::vector<std::string> heights;
    std::vector<std::string> battens;
    bool inBattens = false;
    for (const std::string& l : lines) {
        inBattens = inBattens || l == "Batten Loads";
        if (!inBattens && !l.empty() && l[0] >= '0' && l[0] <= '9')
            heights.push_back(l.substr(0, l.find(',')));
        if (l.rfind("Batten ", 0) == 0 && l != "Batten Loads")
            battens.push_back(l.substr(0, l.find(',', l.find(',') + 1)));
    }
    // The luff from its last index (the tack, listed head first) to its first.
    int count = 0;
    const int* luff = mesh->GetLuffCurveNodeIndices(count);
    ASSERT_EQ(heights.size(), static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        CString z;
        z.Format("%.3f", mesh->GetNodes3d()[luff[count - 1 - k]].z);
        EXPECT_EQ(heights[static_cast<size_t>(k)], std::string(z));
    }
    auto battenLine = [&](int number, int node) {
        CString l;
        l.Format("Batten %d, %.3f", number, mesh->GetNodes3d()[node].z);
        return std::string(l);
    };
    ASSERT_EQ(battens.size(), 2u) << out.str();
    EXPECT_EQ(battens[0], battenLine(3, 2));
    EXPECT_EQ(battens[1], battenLine(1, 5));
}

TEST(BeamAnalysisTextOutputTest, EachMastsSpreaderLinesReadItsOwnSpreaders)
{
    rigmodels::RigModel r(RigKind::TwoMast);
    // One spreader pair on the mizzen, half way up; the main mast keeps its two.
    auto* spreader = new CRigSpreader(r.rig.get());
    spreader->SetHeight(500000);
    spreader->SetLength(60000);
    r.rig->GetMastData(0)->GetSpreaders().push_back(spreader);
    r.rig->SetGeomDirty();
    r.TakeMastDataFromRig();
    r.model.BuildElements(false, false, false, false, 0.5, Point3d());
    ASSERT_EQ(r.model.GetNumMasts(), 2);
    ASSERT_EQ(r.model.GetMastData(1).GetSpreaderPanels().size(), 1u);

    // A tension of its own for every side of every spreader.
    auto tensionOf = [](int mast, int s, bool starboard) {
        return 1000.0 * (mast + 1) + 100.0 * s + (starboard ? 10.0 : 0.0);
    };
    Elements& elements = r.model.getElements();
    for (int mast = 0; mast < 2; ++mast)
        for (int s = 0; s < static_cast<int>(r.model.GetMastData(mast).GetSpreaderPanels().size()); ++s)
            for (bool starboard : {false, true}) {
                const CString key = starboard ? CBeamAnalysisBase::GetNodeNameSpreaderStarboard(mast, s)
                                              : CBeamAnalysisBase::GetNodeNameSpreaderPort(mast, s);
                ASSERT_FALSE(elements.GetKeyElemPolyline(key).empty()) << key.GetString();
                for (int id : elements.GetKeyElemPolyline(key)) {
                    BeamElem e;
                    ASSERT_TRUE(elements.getElement(id, e));
                    e.axialForce = tensionOf(mast, s, starboard);
                    elements.SetElement(e, id);
                }
                EXPECT_EQ(r.model.GetSpreaderTension(s, mast, starboard), tensionOf(mast, s, starboard));
            }

    BeamAnalysisTextOutput report(&r.model);
    std::ostringstream out;
    report.TextOutput(out);
    // The main mast's lines, then the mizzen's: windward the port side, leeward starboard.
    std::vector<std::string> expected;
    for (int mast = 0; mast < 2; ++mast)
        for (int s = 0; s < static_cast<int>(r.model.GetMastData(mast).GetSpreaderPanels().size()); ++s)
            for (bool starboard : {false, true}) {
                CString line;
                CString name;
                name.Format(starboard ? "Spreader %d L" : "Spreader %d W", s + 1);
                line.Format("\t %12s %12.3f %12.3f ", name.GetString(), 0.0, tensionOf(mast, s, starboard));
                expected.push_back(line.GetString());
            }
    std::vector<std::string> actual;
    for (const std::string& l : ReportLinesOf(out.str()))
        if (l.find("Spreader") != std::string::npos
            && (l.find(" W ") != std::string::npos || l.find(" L ") != std::string::npos))
            actual.push_back(l);
    EXPECT_EQ(actual, expected) << out.str();
}

TEST(BeamAnalysisTextOutputTest, TheSelfWeightLineSaysWhatItWeighs)
{
    // The model's own weight, the boom in it when it is modelled; the line names that
    // scope, which the weight budget (no boom) does not share.
    double weights[2] = {0.0, 0.0};
    for (const bool fullBoom : {false, true}) {
        SolvedReportRig solved(RigKind::Reference, fullBoom);
        CBeamAnalysisNew& model = solved.rig->model;
        BeamAnalysisTextOutput report(&model);
        std::ostringstream out;
        report.TextOutput(out);
        CString line;
        line.Format("Self Weight   \t%g N (whole model: every spar, wire and fitting) ", model.GetTotalWeight());
        EXPECT_TRUE(ReportHasLine(out.str(), line.GetString())) << out.str();
        weights[fullBoom ? 1 : 0] = model.GetTotalWeight();
    }
    EXPECT_GT(weights[1], weights[0]);
}

TEST(BeamAnalysisTextOutputTest, HalyardRowsGiveTheLoadEachSailPutOnTheRig)
{
    // The main on the mast and the genoa on the forestay; the main and the mizzen on
    // their own masts.
    struct Case {
        RigKind kind;
        const char* sails[2];
    } cases[] = {{RigKind::Reference, {"Main", "Genoa"}}, {RigKind::TwoMast, {"Main", "Mizzen"}}};
    for (const Case& c : cases) {
        SolvedReportRig solved(c.kind, true);
        CBeamAnalysisNew& model = solved.rig->model;
        // Lock records keep the halyard load last applied: the loads applied again leave
        // it there.
        model.SetHalyardLock({CBeamAnalysisBase::HalyardLock(c.sails[0], false, false, 1.0),
                              CBeamAnalysisBase::HalyardLock(c.sails[1], false, false, 1.0)});
        model.ResetForces();
        BeamAnalysisTextOutput report(&model);
        std::ostringstream out;
        report.TextOutputRunningRiggingCSV(out);
        for (size_t k = 0; k < 2; ++k) {
            const Point3d applied = model.GetHalyardLockData(c.sails[k]).point;
            ASSERT_GT(applied.norm(), 1.0) << c.sails[k];
            EXPECT_EQ(solved.sails[k]->GetRigAnalysisHalyardLoad(), applied) << c.sails[k];
            CString row;
            row.Format("%s, Halyard, %.4g, %.4g, %.4g, %.4g", c.sails[k], applied.norm(), applied.x, applied.y,
                       applied.z);
            EXPECT_TRUE(ReportHasLine(out.str(), std::string(row))) << row.GetString() << "\n" << out.str();
        }
    }
}

TEST(BeamAnalysisTextOutputTest, AxisNotesPutYWhereTheStarboardWiresLie)
{
    SolvedReportRig solved(RigKind::Reference, false);
    CBeamAnalysisNew& model = solved.rig->model;
    // The rig's own frame: every wire on the starboard side lies at +y.
    int starboard = 0;
    for (const RigCable& wire : model.getRigCables().getRigCables()) {
        if (!wire.isCablePositionStarboard())
            continue;
        ++starboard;
        EXPECT_GT(Point3d(wire.getEndPoint0()).y + Point3d(wire.getEndPoint1()).y, 0.0) << wire.getName().GetString();
    }
    ASSERT_GT(starboard, 0);
    BeamAnalysisTextOutput report(&model);
    std::ostringstream out;
    report.TextOutputCSV(out);
    // Once above the main's luff loads and once above the genoa's.
    EXPECT_EQ(ReportCount(out.str(), "Y: Positive to Starboard. (Origin at boat centre).\n"), 2) << out.str();
    EXPECT_EQ(ReportCount(out.str(), "Positive to Port"), 0);
}

TEST(BeamAnalysisTextOutputTest, TheStayTableGivesBothSagsForeAndAftFirst)
{
    SolvedReportRig solved(RigKind::Reference, true);
    CBeamAnalysisNew& model = solved.rig->model;
    BeamAnalysisResults results(&model);
    RigCable stay;
    ASSERT_TRUE(model.GetForestayCable(0, false, stay));
    const double length = GeomUtil::ToMeters(modelunits::truncate(stay.GetLength()));
    double percent = 0.0;
    double position = 0.0;
    const double foreAndAft = results.GetMaxForestaySagLong(percent, position, 0, false);
    double sidewaysPercent = 0.0;
    double sidewaysPosition = 0.0;
    const double sideways = results.GetMaxForestaySagLat(sidewaysPercent, sidewaysPosition, 0, false);
    // The two sags differ, so that a column holding the other would show.
    ASSERT_GT(std::abs(std::abs(sideways) - std::abs(foreAndAft)), 0.001);

    BeamAnalysisTextOutput report(&model);
    std::ostringstream out;
    report.TextOutputMastDataCSV(out, model.GetMastData(0));
    const std::vector<std::string> lines = ReportLinesOf(out.str());
    size_t header = 0;
    while (header < lines.size() && lines[header].rfind("Stay Name", 0) != 0)
        ++header;
    ASSERT_LT(header + 1, lines.size()) << out.str();
    EXPECT_EQ(lines[header], "Stay Name, Max Fore-and-aft Sag(cm; positive forward), "
                             "Max Fore-and-aft Sag(%; positive forward), Max Fore-and-aft Pos(%), "
                             "Max Sideways Sag(cm; positive to port), Max Sideways Sag(%; positive to port), "
                             "Max Sideways Pos(%)");
    CString row;
    row.Format("Forestay, %.2f, %.2f, %.0f, %.2f, %.2f, %.0f", foreAndAft * 100.0, foreAndAft * 100.0 / length,
               percent, sideways * 100.0, sideways * 100.0 / length, sidewaysPercent);
    EXPECT_EQ(lines[header + 1], std::string(row));
}

// The files state x aft and y to starboard, while the bends and sags are signed off the
// chord, positive forward and to port: each line says so in words, and the words hold
// for the stay's own sag, read off its solved nodes in the model's axes.
TEST(BeamAnalysisTextOutputTest, BendsAndSagsSayWhichWayIsPositive)
{
    SolvedReportRig solved(RigKind::Reference, true);
    CBeamAnalysisNew& model = solved.rig->model;
    RigCable stay;
    ASSERT_TRUE(model.GetForestayCable(0, false, stay));
    // The stay node farthest off its chord, and which way it lies off it.
    const std::vector<int> ids = model.getRigCableNodeElemData().GetCableNodePolyline(stay.GetBeamDataID());
    ASSERT_GT(ids.size(), 2u);
    Node first, last;
    ASSERT_TRUE(model.getNodes().getNode(ids.front(), first));
    ASSERT_TRUE(model.getNodes().getNode(ids.back(), last));
    const Point3d a = first.getFinalPos();
    const Point3d chord = last.getFinalPos() - a;
    Point3d off(0, 0, 0);
    for (int id : ids) {
        Node n;
        ASSERT_TRUE(model.getNodes().getNode(id, n));
        const Point3d p = n.getFinalPos() - a;
        const Point3d o = p - chord * (p.dot(chord) / chord.dot(chord));
        if (o.norm() > off.norm())
            off = o;
    }
    // Well above the solver's rounding, both ways.
    ASSERT_GT(std::abs(off.x), 1e-4);
    ASSERT_GT(std::abs(off.y), 1e-4);
    BeamAnalysisResults results(&model);
    double percent = 0.0;
    double position = 0.0;
    EXPECT_EQ(results.GetMaxForestaySagLong(percent, position, 0, false) > 0.0, off.x < 0.0) << "positive forward";
    EXPECT_EQ(results.GetMaxForestaySagLat(percent, position, 0, false) > 0.0, off.y < 0.0) << "positive to port";

    BeamAnalysisTextOutput report(&model);
    std::ostringstream csv;
    report.TextOutputCSV(csv);
    std::ostringstream text;
    report.TextOutput(text);
    // The first two in the table, the rest in the text report.
    const struct {
        const char* lead;
        const char* positive;
    } lines[] = {
        {"Max Longitudinal Mast Bend, ", ", positive forward"},
        {"Max Lateral Mast Bend, ", ", positive to port"},
        {"Lateral Bending ", "\t(positive to port)"},
        {"Longitudinal Bending ", "\t(positive forward)"},
        {"Forestay Lateral Sag", "\t(positive to port)"},
        {"Forestay Longitudinal Sag", "\t(positive forward)"},
    };
    const std::string csvText = csv.str();
    const std::string textText = text.str();
    for (size_t k = 0; k < std::size(lines); ++k) {
        const std::string& file = k < 2 ? csvText : textText;
        int found = 0;
        for (const std::string& line : ReportLinesOf(file))
            if (line.rfind(lines[k].lead, 0) == 0) {
                ++found;
                EXPECT_TRUE(line.ends_with(lines[k].positive)) << line;
            }
        EXPECT_EQ(found, 1) << lines[k].lead;
    }
}

TEST(BeamAnalysisTextOutputTest, CornerRowsGiveTheLoadsTheModelTook)
{
    for (const bool fullBoom : {true, false}) {
        // The genoa sheeted off the centreline: its clew's pull as it sails differs from
        // the pull in the membrane's own frame.
        SolvedReportRig solved(RigKind::Reference, fullBoom, false, 12.0);
        RigModelProbe& model = solved.rig->model;
        StructAnalysisFEM* main = solved.sails[0].get();
        StructAnalysisFEM* genoa = solved.sails[1].get();
        BeamAnalysisTextOutput report(&model);
        std::ostringstream out;
        report.TextOutputRunningRiggingCSV(out);
        auto row = [](const char* sail, const char* what, const Point3d& load) {
            CString line;
            line.Format("%s, %s, %.4g, %.4g, %.4g, %.4g", sail, what, load.norm(), load.x, load.y, load.z);
            return std::string(line);
        };
        if (fullBoom) {
            // The boom carries the main's tack at its gooseneck end and its clew at its
            // outer end: the rows give what those two nodes were loaded with.
            std::vector<Node> loaded;
            for (int id : model.getNodes().GetKeyNodePolyline(model.GetBoomSparNodeName(0)))
                if (model.NodeOf(id).GetSailLoad().norm() > 0.0)
                    loaded.push_back(model.NodeOf(id));
            ASSERT_EQ(loaded.size(), 2u);
            if (loaded[0].getPosition().x > loaded[1].getPosition().x)
                std::swap(loaded[0], loaded[1]);
            EXPECT_TRUE(ReportHasLine(out.str(), row("Main", "Tack", loaded[0].GetSailLoad()))) << out.str();
            EXPECT_TRUE(ReportHasLine(out.str(), row("Main", "Clew", loaded[1].GetSailLoad()))) << out.str();
        } else {
            // Without a boom, the clew's pull is what the boom's statics shared out.
            ASSERT_GT(model.GetClewLoad(main, true).norm(), 1.0);
            EXPECT_TRUE(ReportHasLine(out.str(), row("Main", "Clew", model.GetClewLoad(main, true)))) << out.str();
        }
        // The genoa's sheet takes its clew's whole pull to the deck, not only what holds
        // the clew sideways, turned as the genoa sails.
        ASSERT_GT(model.GetClewLoad(genoa, true).norm(), 1.0);
        ASSERT_GT((model.GetClewLoad(genoa, true) - model.GetClewLoad(genoa, false)).norm(), 1.0);
        EXPECT_TRUE(ReportHasLine(out.str(), row("Genoa", "Sheet", model.GetClewLoad(genoa, true)))) << out.str();

        // A copy of the model reports the same corners without loading its sails again.
        CBeamAnalysisNew copy(model);
        for (const StructAnalysisFEM* sail : {main, genoa}) {
            EXPECT_EQ(copy.GetSailCornerLoads(sail).tack, model.GetSailCornerLoads(sail).tack) << fullBoom;
            EXPECT_EQ(copy.GetSailCornerLoads(sail).clew, model.GetSailCornerLoads(sail).clew) << fullBoom;
        }
        // ... and the same loads on its mast and stays.
        BeamAnalysisTextOutput copied(&copy);
        std::ostringstream again;
        copied.TextOutputRunningRiggingCSV(again);
        EXPECT_NE(out.str().find("Forestay Sail Loads"), std::string::npos);
        EXPECT_EQ(again.str(), out.str());
        // Its whole reports are its source's: the mast step, panel and spreader loads
        // and the mast force table read the key element lists.
        const CString mast = CBeamAnalysisBase::GetMastNodeName(0);
        ASSERT_FALSE(model.getElements().GetKeyElemPolyline(mast).empty());
        EXPECT_EQ(copy.getElements().GetKeyElemPolyline(mast), model.getElements().GetKeyElemPolyline(mast));
        using Write = void (BeamAnalysisTextOutput::*)(std::ostream&);
        for (const Write write : {static_cast<Write>(&BeamAnalysisTextOutput::TextOutputCSV),
                                  static_cast<Write>(&BeamAnalysisTextOutput::TextOutput)}) {
            std::ostringstream source;
            (report.*write)(source);
            std::ostringstream copyReport;
            (copied.*write)(copyReport);
            EXPECT_EQ(copyReport.str(), source.str()) << fullBoom;
        }
    }
}

TEST(BeamAnalysisTextOutputTest, WireRowsPullAlongTheirSolvedLine)
{
    SolvedReportRig solved(RigKind::Reference, true, true);
    RigModelProbe& model = solved.rig->model;
    BeamAnalysisTextOutput report(&model);
    Nodes& nodes = model.getNodes();
    // Each wire's far end solved straight above its end 0, wherever the two were built:
    // the load on end 0 is then the tension straight up.
    auto standUp = [&](int end0, int end1) {
        Node low = model.NodeOf(end0);
        Node high = model.NodeOf(end1);
        high.setFinalPos(low.getFinalPos() + Point3d(0.0, 0.0, 2.0));
        nodes.SetNode(high);
    };

    RigCable sheet;
    ASSERT_TRUE(model.getRigCables().GetRigCable(sheet, RigCable::Sheet, 0, RigCable::PositionUnspecified, 0));
    BeamElem e;
    ASSERT_TRUE(model.getElements().getElement(sheet.getExternalIndex(), e));
    standUp(e.node0Id, e.node1Id);
    const double t = model.GetCableTensionVal(sheet);
    ASSERT_GT(t, 0.0);
    std::ostringstream running;
    report.TextOutputRunningRiggingCSV(running);
    CString row;
    row.Format("Main, Sheet, %.4g, 0.0000, 0.0000, %.4f", t, t);
    EXPECT_TRUE(ReportHasLine(running.str(), std::string(row))) << row.GetString() << "\n" << running.str();

    // The forestay, a chain of nodes where the genoa's luff loads it.
    RigCable stay;
    ASSERT_TRUE(model.GetForestayCable(0, false, stay));
    const std::vector<int> chain = model.getRigCableNodeElemData().GetCableNodePolyline(stay.GetBeamDataID());
    ASSERT_GT(chain.size(), 2u);
    const Point3d deck = GeomUtil::ToMeters(stay.getEndPoint0());
    const bool frontAtDeck = (model.NodeOf(chain.front()).getPosition() - deck).norm() <
                             (model.NodeOf(chain.back()).getPosition() - deck).norm();
    standUp(frontAtDeck ? chain.front() : chain.back(), frontAtDeck ? chain.back() : chain.front());
    const double tension = model.GetCableTensionVal(stay);
    ASSERT_GT(tension, 0.0);
    std::ostringstream standing;
    report.TextOutputCableCSV(standing, stay);
    CString end;
    end.Format(", 0.0000, 0.0000, %.4f\n", tension);
    EXPECT_TRUE(standing.str().ends_with(std::string(end))) << standing.str();
}

TEST(BeamAnalysisTextOutputTest, CollarRowGivesWhatHoldsTheMastAtTheDeck)
{
    struct Case {
        const char* name;
        Point3i footHeld;
        bool collar;
        Point3d expected;
    } cases[] = {
        // Pinned at its foot and free at the deck: nothing there.
        {"pinned", Point3i(0, 0, 0), false, Point3d(0, 0, 0)},
        // Stepped on the keel and held in its partners, which the model stands for by
        // holding the foot's turning: the foot's hold.
        {"keel-stepped", Point3i(0, 1, 1), false, Point3d(1200, -80, 0)},
        // Held against turning either way alone: the foot's hold still.
        {"held fore and aft", Point3i(0, 1, 0), false, Point3d(1200, -80, 0)},
        {"held sideways", Point3i(0, 0, 1), false, Point3d(1200, -80, 0)},
        // A collar the model holds the mast at: the collar's, even with the foot held.
        {"collar", Point3i(0, 1, 1), true, Point3d(700, -20, 0)},
    };
    for (const Case& c : cases) {
        rigmodels::RigModel r(RigKind::Reference);
        if (c.collar) {
            r.rig->SetMastCollarHeight(120000);
            r.rig->SetGeomDirty();
            r.TakeMastDataFromRig();
        }
        r.model.BuildElements(false, false, false, false, 0.5, Point3d());
        CBeamAnalysisMastData& data = r.model.GetMastData(0);
        data.SetMastStepConstraints(c.footHeld);
        Nodes& nodes = r.model.getNodes();
        auto react = [&](const CString& key, const Point3d& load) {
            Node n;
            if (!nodes.GetKeyNode(key, n))
                return false;
            n.setFinalLoad(load);
            nodes.SetNode(n);
            return true;
        };
        ASSERT_TRUE(react(CBeamAnalysisBase::GetNodeNameMastStep(0), Point3d(1200, -80, 9000))) << c.name;
        ASSERT_EQ(react(CBeamAnalysisBase::GetNodeNameMastCollar(0), Point3d(700, -20, 0)), c.collar) << c.name;
        BeamAnalysisTextOutput report(&r.model);
        std::ostringstream out;
        report.TextOutputMastDataCSV(out, data);
        CString line;
        line.Format("Mast Collar Load (Long and Lat)(N), %.4g, %.4g", c.expected.x, c.expected.y);
        EXPECT_TRUE(ReportHasLine(out.str(), std::string(line))) << c.name << "\n" << out.str();
    }
}
