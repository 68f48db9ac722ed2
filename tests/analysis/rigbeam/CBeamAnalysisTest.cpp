// The older rig model's analysis: its sail analyses, the rebuild that keeps a stored
// model, the boom's fitting loads, bend and sag curves and maxima, and its text report
// proven against a golden file from a stored model.
#include "analysis/rigbeam/CBeamAnalysis.h"

#include "geometry/GeomUtil.h"
#include "platform/CapturingMessageSink.h"
#include "examples/reference/ReferenceDesigns.h"
#include "rig/CRigData.h"

#include "OlderRigFixture.h"
#include "RigReportGolden.h"
#include "RigSails.h"
#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace olderrigtest {

using olderrigfixture::OlderRigModel;

// A sail analysis with final loads at every node of its mesh, and its foot.
class LoadedOlderRigSail : public RigTestSail {
public:
    LoadedOlderRigSail(double tackZ, double headZ, const Point3d& clewLoad)
        : RigTestSail(0, "Main", 0, false, true, 0.0, tackZ, headZ, 5)
    {
        m_finalLoads = std::make_unique<Point3d[]>(static_cast<size_t>(GetNumNodes()));
        m_finalLoads[static_cast<size_t>(GetStartingMesh()->GetClewIndex())] = clewLoad;
    }
};

struct OwnedOlderCurves {
    explicit OwnedOlderCurves(Point2d** p) : pair(p) {}
    ~OwnedOlderCurves()
    {
        if (pair) {
            delete[] pair[0];
            delete[] pair[1];
            delete[] pair;
        }
    }
    Point2d** pair;
};

std::string OlderReportOf(CBeamAnalysis& model)
{
    std::ostringstream out;
    model.TextOutput(out);
    return out.str();
}

} // namespace olderrigtest

using namespace olderrigtest;

TEST(CBeamAnalysisTest, SailAnalysesAndCopiesKeepTheirPointers)
{
    RigTestSail without(0, "Main", 0, false, false);
    RigTestSail with(1, "Genoa", 0, false, true);
    struct Case {
        StructAnalysisFEM* main;
        StructAnalysisFEM* head;
        bool forces;
    } cases[] = {{nullptr, nullptr, false}, {&without, nullptr, false}, {&without, &with, true}, {&with, nullptr, true},
                 {nullptr, &without, false}};
    for (const Case& c : cases) {
        CBeamAnalysis a(c.main, c.head, nullptr);
        EXPECT_EQ(a.GetHasSailForces(), c.forces);
        EXPECT_EQ(a.HasMainsail(), c.main != nullptr);
        const CBeamAnalysis copy(a);
        EXPECT_EQ(copy.GetHasSailForces(), c.forces);
        EXPECT_EQ(copy.HasHeadsail(), c.head != nullptr);
    }
    CBeamAnalysis later;
    later.SetProjectData(nullptr, &with, nullptr);
    EXPECT_TRUE(later.HasHeadsail());
    EXPECT_TRUE(later.GetHasSailForces());
}

TEST(CBeamAnalysisTest, BuildElemsRederivesFlagsAndRestoresTheBendState)
{
    platform::CapturingMessageSink sink;
    CRigData rig;
    struct Case {
        bool preBend;
        ActiveMast before;
        Point3d boomLoad;
        Point3d topLoad;
        bool external;
    } cases[] = {{false, MAST_MID_BEND, Point3d(), Point3d(), false},
                 {true, MAST_MAX_BEND, Point3d(0, 0, -5), Point3d(), true},
                 {true, MAST_PRE_BEND, Point3d(), Point3d(1, 0, 0), true}};
    for (const Case& c : cases) {
        rig.SetActiveMast(c.before);
        OlderRigModel m(nullptr, nullptr, &rig);
        m.m_usePreBend = c.preBend;
        m.SetBoomAppliedLoad(c.boomLoad);
        m.SetMastTopAppliedLoad(c.topLoad);
        m.BuildElems(true, true, true, true, false, true, true, false, 0.0);
        EXPECT_EQ(rig.GetActiveMast(), c.before);
        EXPECT_EQ(m.GetIncludeExternalForces(), c.external);
        EXPECT_TRUE(m.GetIncludeSailForces());
        EXPECT_FALSE(m.GetIncludeWeightForces());
        // The mast base, 0 in a fresh model, is unset like every other key node.
        EXPECT_EQ(m.m_mastBaseNode, -1);
        EXPECT_TRUE(m.m_nodes.empty());
    }

    // Without a rig nothing changes.
    OlderRigModel none;
    none.m_includeExternalForces = true;
    none.BuildElems(false, false, true, false, false, false, false, true, 0.0);
    EXPECT_TRUE(none.GetIncludeExternalForces());
    EXPECT_FALSE(none.GetIncludeSailForces());
    EXPECT_EQ(none.m_mastBaseNode, 0);
}

TEST(CBeamAnalysisTest, BuildElemsKeepsAStoredModelWithoutRigKeyNodesAndSaysSo)
{
    platform::CapturingMessageSink sink;
    CRigData rig;
    OlderRigModel m(nullptr, nullptr, &rig);
    m.Fill();
    // Loaded nodes, elements and results, but no key node a rig places.
    m.m_boomNode = m.m_mastTopNode = m.m_luffEndNode = m.m_shroudTopNode = -1;
    const std::vector<BYTE> before = testsupport::Store(m);
    m.BuildElems(true, true, false, false, false, true, true, false, 0.0);
    EXPECT_EQ(testsupport::Store(m), before);
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_NE(std::string(sink.Last().text).find("kept"), std::string::npos);
}

TEST(CBeamAnalysisTest, AModelLaidOutFromARigIsBuiltAgainAfterTheRigChanges)
{
    platform::CapturingMessageSink sink;
    std::unique_ptr<CRigData> rig = referencedesigns::MakeRig();
    OlderRigModel m(nullptr, nullptr, rig.get());
    // The older builder's layout, key nodes and all, with its results.
    m.Fill();
    m.BuildElems(true, true, true, false, false, true, true, false, 0.0);
    rig->SetMastHeight(rig->GetMastHeight() + 50000);
    m.BuildElems(true, true, false, false, false, true, true, true, 0.0);
    EXPECT_EQ(sink.Count(), 0) << (sink.Count() > 0 ? sink.Last().text : "");
    // The new model: what the steps derive from the rig, with the flags of this build
    // and none of the old nodes, results or key nodes.
    EXPECT_TRUE(m.m_nodes.empty());
    EXPECT_TRUE(m.m_resultNodes.empty());
    EXPECT_TRUE(m.m_elements.empty());
    EXPECT_EQ(m.m_mastTopNode, -1);
    EXPECT_FALSE(m.GetIncludeSailForces());
    EXPECT_TRUE(m.GetIncludeWeightForces());
    EXPECT_TRUE(m.GetIncludeExternalForces()) << "the boom's applied load stays";
}

TEST(CBeamAnalysisTest, MastOnItsChordHasNoOffsetsAndMaximaAtZero)
{
    OlderRigModel m;
    m.Fill(true);
    int n = 0;
    OwnedOlderCurves curves(m.GetMastSag(n, false));
    ASSERT_NE(curves.pair, nullptr);
    ASSERT_EQ(n, 6);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(curves.pair[0][i].y, 0.0);
        EXPECT_EQ(curves.pair[1][i].y, 0.0);
    }
    EXPECT_DOUBLE_EQ(curves.pair[0][5].x, 100.0);
    double percent = -1.0;
    double position = -1.0;
    EXPECT_EQ(m.GetMaxMastBendLong(percent, position), 0.0);
    EXPECT_EQ(percent, 0.0);
    EXPECT_EQ(position, 0.0);
    EXPECT_EQ(m.GetMaxMastBendLat(percent, position), 0.0);
    EXPECT_EQ(position, 0.0);
}

TEST(CBeamAnalysisTest, BentMastCurvesAndMaxima)
{
    OlderRigModel m;
    m.Fill();
    int n = 0;
    OwnedOlderCurves metres(m.GetMastSag(n, true));
    ASSERT_EQ(n, 6);
    // Node 2 lies 0.05 m aft and 0.03 m to port of the vertical chord, 4 m up it.
    EXPECT_DOUBLE_EQ(metres.pair[0][2].x, 4.0);
    EXPECT_NEAR(metres.pair[0][2].y, -0.05, 1e-12);
    EXPECT_NEAR(metres.pair[1][2].y, 0.03, 1e-12);
    double percent = 0.0;
    double position = 0.0;
    EXPECT_NEAR(m.GetMaxMastBendLong(percent, position), 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(position, 4.0);
    EXPECT_DOUBLE_EQ(percent, 40.0);
    EXPECT_NEAR(m.GetMaxMastBendLat(percent, position), 0.03, 1e-12);
    EXPECT_DOUBLE_EQ(percent, 40.0);

    // The same nodes read as a forestay carry every non-zero sign reversed.
    OlderRigModel stay;
    stay.Fill();
    stay.m_forestayNodes.assign(stay.m_mastNodes.begin(), stay.m_mastNodes.end());
    int k = 0;
    OwnedOlderCurves reversed(stay.GetForestaySag(k, true));
    ASSERT_EQ(k, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(reversed.pair[0][i].y, -metres.pair[0][i].y) << i;
        EXPECT_EQ(reversed.pair[1][i].y, -metres.pair[1][i].y) << i;
        EXPECT_EQ(reversed.pair[0][i].x, metres.pair[0][i].x) << i;
    }
    // Without a headsail analysis the forestay has no maxima.
    EXPECT_EQ(stay.GetMaxForestaySagLat(percent, position), 0.0);
    EXPECT_EQ(percent, 0.0);
}

TEST(CBeamAnalysisTest, LuffRunsAndCountsOfTheCurves)
{
    OlderRigModel m;
    m.Fill();
    int n = -1;
    // No sail analyses: no luff curves and no count.
    EXPECT_EQ(m.GetMastSagLuff(n, true), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(m.GetLongitudinalForestaySagLuff(n, true), nullptr);
    EXPECT_EQ(n, 0);

    RigTestSail main(0, "Main", 0, false, true);
    RigTestSail highTack(1, "Genoa", 0, false, true, -2.0, 3.0, 7.0);
    RigTestSail lowTack(1, "Genoa", 0, false, true, -2.0, 1.0, 7.0);
    m.SetProjectData(&main, &highTack, nullptr);
    // From the gooseneck (node 1) to the luff top (node 5).
    std::unique_ptr<Point2d[]> luff(m.GetLongitudinalMastSagLuff(n, false));
    ASSERT_NE(luff, nullptr);
    EXPECT_EQ(n, 5);
    EXPECT_DOUBLE_EQ(luff[4].x, 100.0);
    // Tack above the stemhead node: four forestay nodes give two.
    std::unique_ptr<Point2d[]> high(m.GetLongitudinalForestaySagLuff(n, true));
    EXPECT_EQ(n, 2);
    m.SetProjectData(&main, &lowTack, nullptr);
    std::unique_ptr<Point2d[]> low(m.GetLongitudinalForestaySagLuff(n, true));
    EXPECT_EQ(n, 3);

    // A model stored without results still counts the mast.
    OlderRigModel unsolved;
    unsolved.Fill();
    unsolved.m_resultNodes.clear();
    EXPECT_EQ(unsolved.GetMastSag(n, true), nullptr);
    EXPECT_EQ(n, 6);
}

TEST(CBeamAnalysisTest, BadStoredIndicesRaiseOutOfRange)
{
    RigTestSail head(1, "Genoa", 0, false, true);
    auto expectBadSubscript = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
    };
    int n = 0;
    double p = 0.0;
    {
        OlderRigModel m;
        m.Fill();
        m.m_mastNodes.push_back(99);
        expectBadSubscript([&] { OwnedOlderCurves c(m.GetMastSag(n, true)); });
        expectBadSubscript([&] { m.GetMaxMastBendLat(p, p); });
        std::ostringstream report;
        expectBadSubscript([&] { m.TextOutput(report); });
        // Nothing of a report that failed reaches the stream.
        EXPECT_TRUE(report.str().empty());
    }
    {
        OlderRigModel m(nullptr, &head, nullptr);
        m.Fill();
        m.m_resultNodes.resize(5);
        expectBadSubscript([&] { OwnedOlderCurves c(m.GetForestaySag(n, true)); });
        expectBadSubscript([&] { m.GetMaxForestaySagLong(p, p); });
    }
}

TEST(CBeamAnalysisTest, SheetStraightUpInThePlaneOfMastAndBoomTakesTheLoad)
{
    CRigData rig;
    rig.SetBoomLength(400000);
    rig.SetSheetBoomOffset(350000);
    rig.SetSheetHullOffset(Point3d(0, 0, 80000));
    rig.SetVengOffset(Point2d(60000, 60000));
    // The clew pulled up and across the plane of mast and boom.
    LoadedOlderRigSail main(2.0, 9.0, Point3d(120.0, 300.0, 200.0));
    OlderRigModel m(&main, nullptr, &rig);
    m.Fill();
    const Point3d P0 = m.m_nodes[1].position;
    const Point3d SB = GeomUtil::ToMeters(rig.GetSheetBoomPos(true, 0));
    const Point3d SH = GeomUtil::ToMeters(rig.GetSheetHullPos(0));
    ASSERT_GT((SB - SH).norm(), 0.0);
    ASSERT_NEAR(SB.y, SH.y, 1e-9);
    ASSERT_NEAR(SB.x, SH.x, 1e-9);

    Point3d sheet, vang, gooseneck, outhaul;
    m.GetCableLoads(sheet, vang, gooseneck, outhaul);
    EXPECT_EQ(vang, Point3d());
    // Along the sheet, as much as the clew load has up the mast once the outhaul takes
    // its part along the boom, scaled by the lever of boom end over sheet point.
    EXPECT_NEAR(sheet.x, 0.0, 1e-9);
    EXPECT_NEAR(sheet.y, 0.0, 1e-9);
    const double Lb = GeomUtil::ToMeters(rig.GetBoomLength(0));
    const double Ls = (SB - P0).norm();
    EXPECT_NEAR(sheet.z, (200.0 + m.GetBoomAppliedLoad().z) * Lb / Ls, 1e-6);
    EXPECT_NEAR(outhaul.x, 120.0, 1e-9);
    EXPECT_EQ(gooseneck, Point3d(120.0, 300.0, 200.0) + m.GetBoomAppliedLoad() - sheet);
    EXPECT_EQ(m.GetClewLoad(), Point3d(120.0, 300.0, 200.0));
}

TEST(CBeamAnalysisTest, CableLoadsWriteNothingWithoutLoadsOrOnABadKeyNode)
{
    CRigData rig;
    const Point3d untouched(7, 7, 7);
    Point3d sheet = untouched, vang = untouched, gooseneck = untouched, outhaul = untouched;
    RigTestSail noLoads(0, "Main", 0, false, true);
    OlderRigModel a(&noLoads, nullptr, &rig);
    a.Fill();
    a.GetCableLoads(sheet, vang, gooseneck, outhaul);
    EXPECT_EQ(sheet, untouched);
    EXPECT_EQ(a.GetClewLoad(), Point3d());

    LoadedOlderRigSail loaded(2.0, 9.0, Point3d(1, 2, 3));
    for (int OlderRigModel::*key : {&OlderRigModel::m_boomNode, &OlderRigModel::m_mastBaseNode,
                                    &OlderRigModel::m_mastTopNode}) {
        OlderRigModel m(&loaded, nullptr, &rig);
        m.Fill();
        m.*key = 40;
        EXPECT_THROW(m.GetCableLoads(sheet, vang, gooseneck, outhaul), std::out_of_range);
        EXPECT_EQ(sheet, untouched);
        EXPECT_EQ(vang, untouched);
        EXPECT_EQ(gooseneck, untouched);
        EXPECT_EQ(outhaul, untouched);
    }
}

TEST(CBeamAnalysisTest, StoredModelReportMatchesItsGolden)
{
    // The stored model is the hand-built fixture's own archive.
    OlderRigModel built;
    built.Fill();
    const std::vector<BYTE> archive = testsupport::Store(built);
    ASSERT_TRUE(rigreportgolden::MatchesRigReportGolden(std::string(archive.begin(), archive.end()),
                                                        "older-rig-model.bin"));

    RigTestSail head(1, "Genoa", 0, false, true, -2.0, 3.0, 7.0);
    CBeamAnalysis stored(nullptr, &head, nullptr);
    testsupport::Load(stored, testsupport::Golden("analysis/rigbeam/older-rig-model.bin"));
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(stored.TextOutput((folder / "rig.txt").c_str()));
    const std::string bytes = testsupport::ScratchFolder::ReadBytes(folder / "rig.txt");
    EXPECT_TRUE(rigreportgolden::MatchesRigReportGolden(bytes, "older-rig-report.txt"));
    // The stream form writes the same lines, ended "\n".
    std::string lf = bytes;
    for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
        lf.erase(at, 1);
    EXPECT_EQ(OlderReportOf(stored), lf);
}
