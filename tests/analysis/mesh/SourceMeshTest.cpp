// The meshes of a free NURBS surface, a mold drawn in a DXF file and a packaged mold:
// their units, depths and what each build stores.
#include "analysis/mesh/CMMeshBuilder.h"

#include "cutting/import/DAZPanel2d.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point4d.h"
#include "geometry/PolyLine.h"
#include "geometry/curves/CNURBSSurface.h"
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CTarnelMold.h"
#include "output/DXFSailMold.h"
#include "platform/CapturingMessageSink.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/TarnelModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

class SourceMeshBuilder : public CMMeshBuilder {
public:
    double Tolerance() const { return m_inputTolerance; }
    double MinIntersection() const { return m_minIntersectionDistance; }
};

double SourceMaxZ(const CM2Mesh& m)
{
    double z = 0.0;
    for (int i = 0; i < m.GetNumNodes(); ++i)
        z = std::max(z, m.GetNodes3d()[i].z);
    return z;
}

// A panel from four edges in model units, as the drawing's panels are once converted.
DAZPanel2d* SourcePanel(std::vector<Point3d> luff, std::vector<Point3d> bottom, std::vector<Point3d> leech,
                        std::vector<Point3d> top)
{
    polyLine3d l(luff), b(bottom), r(leech), t(top);
    auto* p = new DAZPanel2d;
    EXPECT_TRUE(p->CreateFromEdges(&l, &b, &r, &t));
    return p;
}

// One flat panel 4 m at the foot, 1 m at the head and 10 m high, its luff at x = x0.
struct SourceDxfMold {
    DXFSailMold mold{"drawn.dxf"};
    explicit SourceDxfMold(double x0 = 0.0)
    {
        mold.getDAZPanels()->push_back(SourcePanel({{x0, 0, 1000000}, {x0, 0, 500000}, {x0, 0, 0}},
                                                   {{x0, 0, 0}, {x0 + 400000, 0, 0}},
                                                   {{x0 + 400000, 0, 0}, {x0 + 100000, 0, 1000000}},
                                                   {{x0 + 100000, 0, 1000000}, {x0 + 50000, 0, 1000000}, {x0, 0, 1000000}}));
    }
};

TEST(DxfSailMold, EdgesRunUpTheSailAndAcrossInIncreasingX)
{
    SourceDxfMold d;
    int n = 0;
    std::unique_ptr<Point3d[]> luff(d.mold.GetLuffPoints(n));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(luff[0], Point3d(0, 0, 0));
    EXPECT_EQ(luff[2], Point3d(0, 0, 1000000));
    std::unique_ptr<Point3d[]> head(d.mold.GetHeadPoints(n));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(head[0], Point3d(0, 0, 1000000));
    EXPECT_EQ(head[2], Point3d(100000, 0, 1000000));
    std::unique_ptr<Point3d[]> foot(d.mold.GetFootPoints(n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(foot[1], Point3d(400000, 0, 0));
    std::unique_ptr<Point3d[]> leech(d.mold.GetLeechPoints(n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(leech[1], Point3d(100000, 0, 1000000));
    DXFSailMold empty("none.dxf");
    n = 7;
    EXPECT_EQ(empty.GetLuffPoints(n), nullptr);
    EXPECT_EQ(n, 0);
    Point3d p(5, 5, 5);
    EXPECT_FALSE(empty.LuffIntersection(p));
    EXPECT_EQ(p, Point3d(5, 5, 5));
}

TEST(SourceMesh, DxfMoldMeshKeepsModelUnitsAndShiftsToItsFirstNode)
{
    SourceDxfMold d(50000.0);
    SourceMeshBuilder b;
    b.BuildMesh(&d.mold, 20, false, true, 0.01, 0.5, false);
    ASSERT_TRUE(b.GetIsValid());
    EXPECT_GT(b.GetNumElems(), 50);
    EXPECT_NEAR(SourceMaxZ(b), 1000000.0, 1.0); // model units, not metres
    EXPECT_TRUE(b.GetNodes3i().empty());
    EXPECT_DOUBLE_EQ(b.GetElemSize(), 50000.0);
    EXPECT_DOUBLE_EQ(b.Tolerance(), 1000.0);
    EXPECT_FALSE(b.GetHasMaterials());
    EXPECT_FALSE(b.GetLuffNodeVec().empty());

    SourceMeshBuilder shifted;
    shifted.BuildMesh(&d.mold, 20, true, false, 0.01, 0.5, false);
    ASSERT_TRUE(shifted.GetIsValid());
    EXPECT_EQ(shifted.GetNodes3d()[0].x, 0.0);
    EXPECT_DOUBLE_EQ(shifted.GetElemSize(), -1.0);
    ASSERT_EQ(shifted.GetNumNodes(), b.GetNumNodes());
    const double dx = b.GetNodes3d()[0].x;
    for (int i = 0; i < b.GetNumNodes(); ++i) {
        EXPECT_DOUBLE_EQ(shifted.GetNodes3d()[i].x, b.GetNodes3d()[i].x - dx);
        EXPECT_EQ(shifted.GetNodes3d()[i].z, b.GetNodes3d()[i].z);
    }

    // The luff segment count is clamped: 5 acts as 10.
    SourceMeshBuilder five, ten;
    cm2::dense2D<double> n5(2, 0), n10(2, 0);
    cm2::dense2D<unsigned> s5(2, 0), s10(2, 0);
    five.GetBoundary2D(&d.mold, n5, s5, 5, 0.5);
    ten.GetBoundary2D(&d.mold, n10, s10, 10, 0.5);
    ASSERT_EQ(n5.cols(), n10.cols());
    for (size_t c = 0; c < n5.cols(); ++c)
        EXPECT_EQ(n5(1, c), n10(1, c));
}

TEST(SourceMesh, NurbsMeshTakesItsUnitsAndDepthAndSnapsNothing)
{
    // 5 m across, 10 m up, bulging 0.5 m deep in the middle.
    const Point4d cp[6] = {{0, 0, 0, 1},       {250000, 100000, 0, 1},       {500000, 0, 0, 1},
                           {0, 0, 1000000, 1}, {250000, 100000, 1000000, 1}, {500000, 0, 1000000, 1}};
    CNURBSSurface surface;
    surface.Init(cp, 1, 2, 2, 3, nullptr, nullptr);
    SourceMeshBuilder b;
    b.BuildMesh(&surface, 20, 0.5, 1, false, 0.3);
    ASSERT_TRUE(b.GetIsValid());
    EXPECT_EQ(b.Tolerance(), 0.0);
    // The boundary sets the base length after the build cleared it.
    EXPECT_DOUBLE_EQ(b.GetElemSize(), 50000.0);
    EXPECT_TRUE(b.GetNodes3i().empty());
    EXPECT_NEAR(SourceMaxZ(b), 1000000.0, 1.0);
    double deepest = 0.0;
    for (int i = 0; i < b.GetNumNodes(); ++i)
        deepest = std::max(deepest, b.GetNodes3d()[i].y);
    EXPECT_NEAR(deepest, 50000.0, 2000.0);
    EXPECT_EQ(b.GetElemNormals().size(), static_cast<size_t>(b.GetNumElems()));
}

TEST(SourceMesh, PackagedMoldStoresItsUnitsAndFindsNoZonesWithoutATree)
{
    const tarnelmodels::Sail sail;
    auto reader = tarnelmodels::Reader(sail.Source());
    CTarnelMold mold(reader.get(), {}, Point3d(), CTarnelMold::Mainsail, 0.0, 0.0, false);
    SourceMeshBuilder b;
    b.BuildMesh(&mold, nullptr, nullptr, {}, 0, 30, 0.5, true, 0.01, 0.0, 1, 1.0, true, false, 0.3);
    ASSERT_TRUE(b.GetIsValid());
    // The tolerance as given (metres), crossings 0.1 mm apart counted as one.
    EXPECT_EQ(b.Tolerance(), 0.01);
    EXPECT_EQ(b.MinIntersection(), 0.0001);
    EXPECT_FALSE(b.GetHasMaterials());
    EXPECT_EQ(b.GetMoldZones(), nullptr);
    for (int e = 0; e < b.GetNumElems(); ++e)
        ASSERT_TRUE(b.GetElems()[e].plies.empty());
    // Metres in the metre nodes, model units in the integer nodes.
    EXPECT_NEAR(SourceMaxZ(b), sail.height, 1e-6);
    ASSERT_EQ(b.GetNodes3i().size(), static_cast<size_t>(b.GetNumNodes()));
    for (int i = 0; i < b.GetNumNodes(); ++i)
        ASSERT_EQ(b.GetNodes3i()[static_cast<size_t>(i)], GeomUtil::FromMeters(b.GetNodes3d()[i]));
    // No offset: the head-luff node is the halyard and no named node is registered.
    EXPECT_EQ(b.GetHalyardIndex(), b.GetHeadLuffIndex());
    for (const MeshFixedPoint& p : b.GetFixedPoints().GetPoints())
        EXPECT_NE(p.name, CString("HalyardPoint"));
}

TEST(SourceMesh, PackagedMoldHalyardOffsetNamesItsNode)
{
    const tarnelmodels::Sail sail;
    auto reader = tarnelmodels::Reader(sail.Source());
    CTarnelMold mold(reader.get(), {}, Point3d(), CTarnelMold::Mainsail, 0.0, 0.0, false);
    SourceMeshBuilder b;
    b.BuildMesh(&mold, nullptr, nullptr, {}, 0, 30, 0.5, false, 0.01, 1.0, 1, 1.0, false, false, 0.3);
    ASSERT_TRUE(b.GetIsValid());
    ASSERT_NE(b.GetHalyardIndex(), b.GetHeadLuffIndex());
    const Point3d h = b.GetNodes3d()[b.GetHalyardIndex()];
    // One metre down the luff from the head.
    EXPECT_NEAR(h.z, sail.height - 1.0, 0.1);
    EXPECT_NEAR(h.x, sail.Luff(h.z), 0.05);
}

TEST(SourceMesh, PackagedMoldHalyardWithoutOffsetIsTheFinalHeadLuffCorner)
{
    // Smoothing the boundary numbers its nodes anew: with these luff segments and head
    // fractions the first boundary's head-luff number lands elsewhere.
    const tarnelmodels::Sail sail;
    const struct {
        int luffSegments;
        double headFraction;
    } cases[] = {{10, 0.5}, {15, 0.5}, {60, 1.0}};
    for (const auto& c : cases) {
        auto source = sail.Source();
        tarnelmodels::AddTackPatchAndReef(*source, sail);
        source->AddPolyline("Pocket 0",
                            tarnelmodels::Raw({Point3d(sail.Leech(7.0) - 0.05, 0, 7), Point3d(1.0, 0, 7)}));
        auto reader = tarnelmodels::Reader(std::move(source));
        CTarnelMold mold(reader.get(), {}, Point3d(), CTarnelMold::Mainsail, 0.0, 0.0, false);
        mold.IncludeBattens(true);
        SourceMeshBuilder b;
        b.BuildMesh(&mold, nullptr, nullptr, {}, 0, c.luffSegments, c.headFraction, false, 0.01, 0.0, 1, 1.0, false,
                    false, 0.3);
        ASSERT_TRUE(b.GetIsValid()) << c.luffSegments;
        EXPECT_EQ(b.GetHalyardIndex(), b.GetHeadLuffIndex()) << c.luffSegments;
        int top = b.GetLuffNodeVec().front();
        for (int node : b.GetLuffNodeVec())
            if (b.GetNodes3d()[node].z > b.GetNodes3d()[top].z)
                top = node;
        EXPECT_EQ(b.GetHalyardIndex(), top) << c.luffSegments;
    }
}

// A packaged mold with two fibre groups: "A" whose head configuration the library does
// not hold, and "B" of three yarn strings with a path across at 5 m and one up the
// middle.
struct SourceFibreMold {
    FiberMaterial* yarn = new FiberMaterial(CString("MoldYarn"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    CFiberHeadConfig* head = new CFiberHeadConfig;
    std::unique_ptr<Filehandler_3dm> reader;
    std::unique_ptr<CTarnelMold> mold;

    SourceFibreMold()
    {
        GetGlobalSettings()->GetFiberMaterialLib().Add(yarn);
        head->SetName("MoldHead");
        head->SetNumStrings(3);
        for (int i = 0; i < 2; ++i)
            head->SetSpacing(1000, i);
        head->SetMaterials({yarn->GetId(), yarn->GetId(), yarn->GetId()});
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        std::map<int, FiberPathData> groups;
        groups[20].paths = {{Point3d(0.5, 0, 5), Point3d(1.5, 0, 5), Point3d(2.5, 0, 5), Point3d(3.5, 0, 5)},
                            {Point3d(1, 0, 2), Point3d(1, 0, 4), Point3d(1, 0, 6)}};
        groups[20].name = "B";
        groups[20].configId = head->GetId();
        groups[10].paths = {{Point3d(1, 0, 1), Point3d(2, 0, 1)}};
        groups[10].name = "A";
        groups[10].configId = -5;
        reader = tarnelmodels::Reader(tarnelmodels::Sail().Source());
        mold = std::make_unique<CTarnelMold>(reader.get(), groups, Point3d(), CTarnelMold::Mainsail, 0.0, 0.0, false);
        mold->IncludeFiberPaths(true);
    }
    ~SourceFibreMold()
    {
        mold.reset();
        GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
        GetGlobalSettings()->GetFiberMaterialLib().erase(yarn->GetId());
    }
};

TEST(SourceMesh, PackagedMoldFibreGroupsGiveTheirPiecesAndAnUnknownHeadIsPassedOver)
{
    platform::CapturingMessageSink sink;
    SourceFibreMold f;
    SourceMeshBuilder b;
    b.BuildMesh(f.mold.get(), nullptr, nullptr, {}, 0, 30, 0.5, false, 0.01, 0.0, 1, 1.0, false, false, 0.3);
    ASSERT_TRUE(b.GetIsValid());
    EXPECT_TRUE(b.GetHasFibers());
    EXPECT_EQ(b.GetFiberGroups(), (std::vector<CString>{"A", "B"}));
    EXPECT_EQ(b.GetFiberGroupConfigs(), (std::vector<CString>{"", "MoldHead"}));
    ASSERT_EQ(b.GetNumFiberMaterials(), 1);
    int paths = 0, strings = 0;
    double across = 0.0;
    for (int e = 0; e < b.GetNumElems(); ++e) {
        for (const CM2Mesh::fibSegment& s : b.GetElems()[e].fibrePaths) {
            ASSERT_EQ(s.group, 1);
            ++paths;
            if (std::fabs(s.start.z - 5.0) < 1e-4 && std::fabs(s.end.z - 5.0) < 1e-4)
                across += s.length;
        }
        for (const CM2Mesh::fibSegment& s : b.GetElems()[e].fibreStrings) {
            ASSERT_EQ(s.group, 1);
            ASSERT_EQ(s.material, 0);
            ++strings;
        }
    }
    EXPECT_GT(paths, 10);
    EXPECT_GT(strings, 2 * paths);
    // The path across at 5 m runs from 0.5 m to the leech at 3.4 m over the camber.
    EXPECT_GT(across, 2.9);
    EXPECT_LT(across, 3.0);
    // The group whose head is unknown is not counted as unspecified.
    EXPECT_TRUE(sink.Messages().empty());
    // The mold's working paths of the group went to model units in place.
    int* counts = nullptr;
    Point3d** centre = f.mold->GetPathData(&counts);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre[0][0].x, 50000.0);
    EXPECT_EQ(centre[0][0].z, 500000.0);
    EXPECT_EQ(centre[0][0].y, std::floor(centre[0][0].y));
}

// The packaged mold of the cut tests (a zone seam at 5 m, a tack patch, a reef line at
// 10 m with a reef luff patch) with a batten pocket at 7 m, meshed with its zone tree.
TEST(SourceMesh, PackagedMoldWithItsZoneTreeTakesCutsPatchesAndBattens)
{
    const tarnelmodels::Sail sail;
    auto source = sail.Source();
    tarnelmodels::AddTackPatchAndReef(*source, sail);
    source->AddPolyline("Pocket 0", tarnelmodels::Raw({Point3d(sail.Leech(7.0) - 0.05, 0, 7), Point3d(1.0, 0, 7)}));
    auto reader = tarnelmodels::Reader(std::move(source));
    CTarnelMold mold(reader.get(), {}, Point3d(), CTarnelMold::Mainsail, 0.0, 0.0, false);
    mold.SetSeam("ZoneSeam 0", {Point3d(sail.Leech(5.0), 0, 5.0), Point3d(sail.Leech(5.0) / 2, 0, 5.0),
                                Point3d(0, 0, 5.0)});
    mold.IncludeBattens(true);
    const std::unique_ptr<CMeshPanelZoneNew> zones(mold.GetMeshPanelZone(true));
    ASSERT_NE(zones, nullptr);
    const std::vector<colourRef> colours{colourRef(1.0f, 0.0f, 0.0f), colourRef(0.0f, 0.0f, 1.0f)};

    SourceMeshBuilder b;
    b.BuildMesh(&mold, nullptr, zones.get(), colours, 0, 30, 0.5, true, 0.01, 0.0, 1, 1.0, true, false, 0.3);
    ASSERT_TRUE(b.GetIsValid());
    EXPECT_TRUE(b.GetHasMaterials());
    EXPECT_EQ(b.GetMoldZones(), zones.get());
    ASSERT_EQ(b.GetMaterialCount(), 2);
    EXPECT_EQ(b.GetMaterialColour(1).b, 1.0f);
    EXPECT_EQ(b.GetMeshBattens().size(), 1u);
    // The cuts' tolerance was raised for them only.
    EXPECT_EQ(b.Tolerance(), 0.01);
    for (int e = 0; e < b.GetNumElems(); ++e)
        ASSERT_GE(b.GetElems()[e].plies.size(), 1u) << e;
    // The seam at 5 m is a row of element edges: some node lies on it at the luff.
    bool onSeam = false;
    for (int i = 0; i < b.GetNumNodes(); ++i)
        onSeam = onSeam || (std::fabs(b.GetNodes3d()[i].z - 5.0) < 1e-6 && b.GetNodes3d()[i].x > 1.0);
    EXPECT_TRUE(onSeam);

    // Without cuts the tree still gives the plies, on a mesh with no seam rows.
    SourceMeshBuilder plain;
    plain.BuildMesh(&mold, nullptr, zones.get(), colours, 0, 30, 0.5, false, 0.01, 0.0, 1, 1.0, false, false, 0.3);
    ASSERT_TRUE(plain.GetIsValid());
    EXPECT_TRUE(plain.GetHasMaterials());
    EXPECT_EQ(plain.GetMoldZones(), nullptr);
    EXPECT_EQ(plain.GetMaterialCount(), 0);
}

} // namespace
