// Seams, zone sides, battens, patch outlines and reef lines as rows of element edges:
// the cross-cut reference main built whole, and a packaged mold's seam and patch passes.
#include "analysis/mesh/CMMeshBuilder.h"

#include "analysis/mesh/CMeshPanelZone.h"
#include "analysis/mesh/mesher/TriaMesher.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "molds/CTarnelMold.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "support/TarnelModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace {

class CutsBuilder : public CMMeshBuilder {
public:
    using CMMeshBuilder::AddPanelZoneCuts;
    using CMMeshBuilder::AddPatchCuts;
    using CMMeshBuilder::BoundaryNodes;

    void ForMold(double tolerance)
    {
        m_inputTolerance = tolerance;
        m_minIntersectionDistance = 0.0001;
    }
    SegmentMatrix& Boundary() { return m_boundarySegments; }
};

// The reference main laid out in cross-cut panels 1.37 m wide from the foot up.
struct CrossCutMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;

    explicit CrossCutMain(bool layCuts = true)
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        CSailZone& root = pattern.GetRootZone();
        CSailZoneContents& layout = root.GetZoneData();
        pattern.SetCrossSeamWidth(2000, true);
        layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        if (layCuts)
            layout.AddCrossPanels(&root, 0, 137000.0, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                  PanelEnums::MATERIAL_ALIGNMENT_0);
        if (sail->GetBattenList().empty())
            for (double at : {30.0, 55.0, 80.0})
                sail->GetBattenList().push_back(new CSailBatten(*sail, true, at, 100000, 90.0, 0));
    }
    ~CrossCutMain() { sail->SetCuttingPattern(nullptr); }
    int Cuts() { return pattern.GetRootZone().GetZoneData().GetNumCuts(); }

    void Build(CMMeshBuilder& b, bool zones, bool seams, bool battens)
    {
        b.BuildMesh(sail.get(), 30, false, true, 0.01, 1.0, false, false, seams, battens, zones, nullptr, 0, 0.0, 1,
                    MeshReefingOptions(), 1.0, false, 0.3, false);
    }
};

// Every edge of the elements, as ordered node pairs.
std::set<std::pair<int, int>> CutsElementEdges(const CMMeshBuilder& b)
{
    std::set<std::pair<int, int>> edges;
    for (int e = 0; e < b.GetNumElems(); ++e) {
        const int* n = b.GetElems()[e].nodes;
        for (int k = 0; k < 3; ++k)
            edges.emplace(std::min(n[k], n[(k + 1) % 3]), std::max(n[k], n[(k + 1) % 3]));
    }
    return edges;
}

bool CutsIsEdge(const std::set<std::pair<int, int>>& edges, int a, int b)
{
    return edges.count({std::min(a, b), std::max(a, b)}) > 0;
}

TEST(MeshCuts, CrossCutMainMeshesItsSeamsAndBattensAsElementEdges)
{
    CrossCutMain main;
    ASSERT_GT(main.Cuts(), 3);
    ASSERT_FALSE(main.sail->GetBattenList().empty());
    platform::CapturingMessageSink boxes;
    CMMeshBuilder plain, cut;
    main.Build(plain, false, false, false);
    main.Build(cut, true, true, true);
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_TRUE(cut.GetIsValid());
    EXPECT_EQ(plain.GetPanelZones(), nullptr);

    // The constraints now hold a row of edges per seam and batten, each an element edge.
    const auto& constrained = cut.GetMesherEdges();
    EXPECT_GT(constrained.cols(), plain.GetMesherEdges().cols() + static_cast<size_t>(main.Cuts()) * 5);
    const auto edges = CutsElementEdges(cut);
    for (size_t c = 0; c < constrained.cols(); ++c)
        EXPECT_TRUE(CutsIsEdge(edges, static_cast<int>(constrained(0, c)), static_cast<int>(constrained(1, c))))
            << "constraint " << c;

    // One mesh batten per batten, its segments a chain of element edges from the leech
    // to the luff.
    std::vector<MeshBatten>& battens = cut.GetMeshBattens();
    EXPECT_EQ(battens.size(), main.sail->GetBattenList().size());
    const std::vector<int>& leech = cut.GetLeechNodeVec();
    const std::vector<int>& luff = cut.GetLuffNodeVec();
    for (const MeshBatten& batten : battens) {
        const RectArray<int>& s = batten.GetBattenSegments();
        ASSERT_GT(s.rows, 1);
        for (int k = 0; k < s.rows; ++k) {
            EXPECT_TRUE(CutsIsEdge(edges, s(k, 0), s(k, 1)));
            if (k > 0) {
                EXPECT_EQ(s(k - 1, 1), s(k, 0));
            }
        }
        EXPECT_NE(std::find(leech.begin(), leech.end(), s(0, 0)), leech.end());
        EXPECT_NE(std::find(luff.begin(), luff.end(), s(s.rows - 1, 1)), luff.end());
        EXPECT_GT(batten.GetWidth(), 0.0);
    }

    // The zone tree: the root is the one leaf, with one more panel than cuts.
    const CMeshPanelZone* zones = cut.GetPanelZones();
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->GetNumChildren(), 0);
    EXPECT_EQ(zones->GetNumCuts(), main.Cuts());
    EXPECT_EQ(zones->GetNumPanels(), main.Cuts() + 1);
    EXPECT_EQ(zones->GetStyle(), PanelEnums::ZONE_CROSS_CUT);
}

// The cross-cut main with its battens, bare and with a reef luff patch of two plies.
// Its 80 % batten ends 1.5 cm above a seam's leech end and crossed that seam 4 cm
// inboard; its 30 % batten ends 9 cm above a seam's luff end, beside a 45 cm seam
// segment. The reef at 20 % runs across the sail 2 mm above the lowest seam and its
// outline reaches the luff 1.6 cm above a seam's end: both lines were laid twice.
TEST(MeshCuts, BattenEndsJoinNearSeamEndsAndNoEdgeIsLaidTwice)
{
    const struct {
        const char* name;
        double reefLuff; // percent of the luff; 0 for none
        bool angles;
    } cases[] = {
        {"battens and seams", 0.0, true},
        {"a reef between seams", 25.0, true},
        // Two lines 2 mm apart still leave slivers between their nodes.
        {"a reef along a seam", 20.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrossCutMain main;
        const bool reefed = c.reefLuff > 0.0;
        if (reefed) {
            auto* reef = new CSailReefPoint(c.reefLuff, c.reefLuff + 5.0, 3, 0, 0);
            reef->SetFootPos(40.0);
            main.sail->GetReefingPoints().push_back(reef);
            main.sail->GetSurface(0.0);
            int index = 0;
            CSailPatch* patch = main.sail->GetPatch(PatchLocation::ReefLuff, 0, index);
            for (double size : {30.0, 21.0})
                patch->GetLayerList().push_back(new CPatchLayer(main.sail.get(), patch, size, size,
                                                                modelunits::kHalfPi, CPatchLayer::Stack, false, false));
        }
        platform::CapturingMessageSink boxes;
        CMMeshBuilder b;
        b.BuildMesh(main.sail.get(), 30, false, true, 0.01, 1.0, false, reefed, true, true, true, nullptr, 0, 0.0, 1,
                    MeshReefingOptions(), 1.0, false, 0.3, false);
        ASSERT_TRUE(b.GetIsValid());
        EXPECT_EQ(boxes.Count(), 0);

        // Each edge goes to the mesher once.
        std::set<std::pair<unsigned, unsigned>> laid;
        const auto& edges = b.GetMesherEdges();
        for (size_t k = 0; k < edges.cols(); ++k)
            EXPECT_TRUE(laid.insert(std::minmax(edges(0, k), edges(1, k))).second)
                << "edge " << edges(0, k) << "-" << edges(1, k) << " laid twice";

        // A batten end is a seam's end (within the 1 cm the seam's end moved by to land on
        // the edge), or lies beyond the seams' 4 cm snapping distance from every one.
        const std::vector<Point3i>& nodes = b.GetNodes3i();
        const CMeshPanelZone* zones = b.GetPanelZones();
        ASSERT_NE(zones, nullptr);
        ASSERT_EQ(b.GetMeshBattens().size(), 3u);
        for (const MeshBatten& batten : b.GetMeshBattens()) {
            const RectArray<int>& s = batten.GetBattenSegments();
            for (const int end : {s(0, 0), s(s.rows - 1, 1)}) {
                const Point3d at(nodes[static_cast<size_t>(end)]);
                for (int i = 0; i < zones->GetNumCuts(); ++i)
                    for (const Point3i& seamEnd : {zones->GetCut(i).front(), zones->GetCut(i).back()}) {
                        const double d = (Point3d(seamEnd) - at).norm();
                        EXPECT_TRUE(d < 1000.0 || d > 4000.0) << "batten end " << d << " from seam " << i << "'s end";
                    }
            }
        }
        // The battens meet the seams at 19.3 degrees (80 %) and 19.6 (30 %), a bound no
        // mesh of these lines passes: the smallest angle stays within a degree of it.
        if (c.angles) {
            EXPECT_GT(b.SmallestAngleDegrees(), 18.5);
        }
    }
}

TEST(MeshCuts, EachMeshBattenTakesItsOwnBattensSectionInMetres)
{
    // The default 40 x 10 mm batten beside one of 30 x 6 mm and a softer modulus.
    CrossCutMain main(false);
    std::vector<CSailBatten*>& sailBattens = main.sail->GetBattenList();
    ASSERT_GE(sailBattens.size(), 2u);
    sailBattens[1]->SetWidth(3000.0);
    sailBattens[1]->SetThickness(600.0);
    sailBattens[1]->SetYoungs(4e10);
    CMMeshBuilder b;
    main.Build(b, false, false, true);
    ASSERT_TRUE(b.GetIsValid());
    const std::vector<MeshBatten>& battens = b.GetMeshBattens();
    ASSERT_EQ(battens.size(), sailBattens.size());
    for (size_t i = 0; i < battens.size(); ++i) {
        SCOPED_TRACE(i);
        const bool set = i == 1;
        EXPECT_DOUBLE_EQ(battens[i].GetWidth(), set ? 0.03 : 0.04);
        EXPECT_DOUBLE_EQ(battens[i].GetThickness(), set ? 0.006 : 0.01);
        EXPECT_EQ(battens[i].GetYoungs(), set ? 4e10 : 1.12e11);
    }
}

TEST(MeshCuts, ZonesWithoutSeamsBuildTheTreeAndInsertNothing)
{
    CrossCutMain main;
    CMMeshBuilder plain, zonesOnly;
    main.Build(plain, false, false, false);
    main.Build(zonesOnly, true, false, false);
    ASSERT_TRUE(zonesOnly.GetIsValid());
    EXPECT_EQ(zonesOnly.GetMesherEdges().cols(), plain.GetMesherEdges().cols());
    EXPECT_EQ(zonesOnly.GetNumElems(), plain.GetNumElems());
    const CMeshPanelZone* zones = zonesOnly.GetPanelZones();
    ASSERT_NE(zones, nullptr);
    ASSERT_EQ(zones->GetNumCuts(), main.Cuts());
    EXPECT_EQ(zones->GetNumPanels(), main.Cuts() + 1);
    // Each cut resampled to about the base segment length.
    const std::vector<Point3i>& first = zones->GetCut(0);
    ASSERT_GE(first.size(), 2u);
    const double step = (Point3d(first[1]) - Point3d(first[0])).norm();
    EXPECT_NEAR(step, zonesOnly.GetElemSize(), 0.35 * zonesOnly.GetElemSize());
    // A rebuild starts a new tree.
    main.Build(zonesOnly, false, false, false);
    EXPECT_EQ(zonesOnly.GetPanelZones(), nullptr);
}

// A packaged mold (metres) with a zone seam, a corner patch at the tack, and a reef line
// with a reef luff patch above it.
TEST(MeshCuts, PackagedMoldSeamsPatchesAndReef)
{
    const tarnelmodels::Sail sail;
    auto source = sail.Source();
    tarnelmodels::AddTackPatchAndReef(*source, sail);
    auto reader = tarnelmodels::Reader(std::move(source));
    CTarnelMold mold(reader.get(), {}, Point3d(), CTarnelMold::Mainsail, 0.0, 0.0, false);
    mold.SetSeam("ZoneSeam 0", {Point3d(sail.Leech(5.0), 0, 5.0), Point3d(sail.Leech(5.0) / 2, 0, 5.0),
                                Point3d(0, 0, 5.0)});
    ASSERT_EQ(mold.GetPrimaryPanelZoneSeams().size(), 1u);
    ASSERT_EQ(mold.GetCornerPatchOutlines().size(), 1u);
    ASSERT_EQ(mold.GetReefLines().size(), 1u);

    CutsBuilder b;
    b.ForMold(0.01);
    b.GetBoundary2D(&mold, b.BoundaryNodes(), b.Boundary(), 30, 0.0);
    const size_t boundaryColumns = b.Boundary().cols();
    CMMeshBuilder::LineSetList cuts = b.AddPanelZoneCuts(&mold, b.Boundary());
    ASSERT_EQ(cuts.size(), 1u);
    // The ends land on the boundary (the luff's node at 5 m, a split of the leech),
    // which stays one closed chain.
    const auto& boundary = b.Boundary();
    EXPECT_EQ(boundary.cols(), boundaryColumns + 1);
    for (size_t c = 0; c < boundary.cols(); ++c)
        EXPECT_EQ(boundary(1, c), boundary(0, (c + 1) % boundary.cols()));
    const auto& nodes = b.GetBoundaryNodes();
    const CMMeshBuilder::SegmentMatrix* seam = cuts.front();
    const auto onBoundary = [&boundary](unsigned node) {
        for (size_t c = 0; c < boundary.cols(); ++c)
            if (boundary(0, c) == node)
                return true;
        return false;
    };
    EXPECT_TRUE(onBoundary((*seam)(0, 0)));
    EXPECT_TRUE(onBoundary((*seam)(1, seam->cols() - 1)));
    for (size_t c = 0; c < seam->cols(); ++c)
        EXPECT_NEAR(nodes(1, (*seam)(1, c)), 5.0, 1e-9);

    b.AddPatchCuts(&mold, b.Boundary(), cuts);
    ASSERT_EQ(cuts.size(), 4u);
    auto it = std::next(cuts.begin());
    const CMMeshBuilder::SegmentMatrix* corner = *it++;
    const CMMeshBuilder::SegmentMatrix* reefPatch = *it++;
    const CMMeshBuilder::SegmentMatrix* reefLine = *it;
    // The reef line follows its patch outline, which runs down from the luff onto it.
    for (size_t c = 0; c < reefLine->cols(); ++c)
        EXPECT_NEAR(nodes(1, (*reefLine)(0, c)), 10.0, 1e-6);
    ASSERT_GT(reefPatch->cols(), 0u);
    EXPECT_NEAR(nodes(0, (*reefPatch)(0, 0)), 0.0, 1e-6);
    const unsigned onReef = (*reefPatch)(1, reefPatch->cols() - 1);
    bool shared = false;
    for (size_t c = 0; c < reefLine->cols(); ++c)
        shared = shared || (*reefLine)(0, c) == onReef || (*reefLine)(1, c) == onReef;
    EXPECT_TRUE(shared);
    ASSERT_GT(corner->cols(), 0u);
    EXPECT_NEAR(nodes(1, (*corner)(1, corner->cols() - 1)), 0.0, 1e-6);

    // Meshed as they stand, every boundary and cut segment is an element edge.
    cm2::dense2D<unsigned> edges = b.Boundary();
    for (const auto* set : cuts)
        edges.append(*set);
    cm2::triamesh::mesher mesher;
    cm2::triamesh::mesher::data_type data(b.GetBoundaryNodes(), edges);
    ASSERT_EQ(mesher.run(data), 0);
    std::set<std::pair<int, int>> elementEdges;
    for (size_t t = 0; t < data.triangles.cols(); ++t)
        for (int k = 0; k < 3; ++k) {
            const int u = static_cast<int>(data.triangles(static_cast<size_t>(k), t));
            const int v = static_cast<int>(data.triangles(static_cast<size_t>((k + 1) % 3), t));
            elementEdges.emplace(std::min(u, v), std::max(u, v));
        }
    for (size_t c = 0; c < edges.cols(); ++c)
        EXPECT_TRUE(CutsIsEdge(elementEdges, static_cast<int>(edges(0, c)), static_cast<int>(edges(1, c)))) << c;
}

class ZoneTreeBuilder : public CMMeshBuilder {
public:
    // The edge sets of the sail's boundary, then the zone tree's sides and seams.
    LineSetList Seams(CBasicSail* sail)
    {
        m_inputTolerance = GeomUtil::FromMeters(0.01);
        m_inputHeadFrac = 1.0;
        GetBoundary2D(sail, m_boundaryNodes, m_boundarySegments, 30, 1.0);
        get_points_between(m_boundarySegments, foot, m_tack, m_clew);
        get_points_between(m_boundarySegments, leech, m_clew, m_headLeech);
        get_points_between(m_boundarySegments, closing, m_headLeech, m_tack);
        LineSetList lines{&foot, &leech, &closing};
        GetPanelSeams(sail, m_boundaryNodes, lines);
        return lines;
    }
    SegmentMatrix foot, leech, closing;
};

// The main split in two bands, each cross-cut: the side the bands share goes in once.
TEST(MeshCuts, SiblingZonesShareTheirCommonSide)
{
    CrossCutMain main(false);
    CSailZone& root = main.pattern.GetRootZone();
    root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    ASSERT_EQ(root.GetZoneCount(), 2);
    int cuts[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        CSailZone* band = root.GetSubZone(i);
        band->GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
        band->GetZoneData().AddCrossPanels(band, 0, 137000.0, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0,
                                           0, PanelEnums::MATERIAL_ALIGNMENT_0);
        cuts[i] = band->GetZoneData().GetNumCuts();
        ASSERT_GT(cuts[i], 0);
    }
    ZoneTreeBuilder b;
    const CMMeshBuilder::LineSetList lines = b.Seams(main.sail.get());
    // The edge sets, the one split between the bands, and each band's seams.
    EXPECT_EQ(lines.size(), 3u + 1u + static_cast<size_t>(cuts[0] + cuts[1]));
    const CMeshPanelZone* tree = b.GetPanelZones();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetNumChildren(), 2);
    for (int i = 0; i < 2; ++i) {
        const CMeshPanelZone* band = tree->GetChild(i);
        EXPECT_EQ(band->GetNumCuts(), cuts[i]);
        EXPECT_EQ(band->GetNumPanels(), cuts[i] + 1);
        EXPECT_FALSE(band->GetBottomPoints().empty());
        EXPECT_FALSE(band->GetTopPoints().empty());
    }
    // The lower band's top is the upper band's bottom.
    EXPECT_EQ(tree->GetChild(0)->GetTopPoints().front(), tree->GetChild(1)->GetBottomPoints().front());
}

} // namespace
