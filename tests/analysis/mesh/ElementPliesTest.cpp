// The plies of the elements: the panel each lies in and the patch layers over it, on
// the cross-cut reference main with a head patch of two plies; the sample point and the
// side tests of the material passes on hand-built nodes.
#include "analysis/mesh/CMMeshBuilder.h"

#include "analysis/mesh/CMeshPatchZone.h"
#include "geometry/ModelRounding.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "support/CrossCutSail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

class PliesBuilder : public CMMeshBuilder {
public:
    using CMMeshBuilder::CreatePatchZones;
    using CMMeshBuilder::ElemSamplePoint;
    using CMMeshBuilder::SetElementPatchMaterialProperties;
    std::vector<Point3i>& Nodes() { return m_builderNodes; }
};

TEST(ElementPlies, SamplePointHalvesHalfUpAlongTheMedian)
{
    const struct {
        Point3i p0, p1, p2, expected;
    } cases[] = {
        {{0, 0, 0}, {3, 0, 0}, {0, 0, 3}, {1, 0, 2}},
        {{-3, 0, 0}, {0, 0, 0}, {0, 0, -3}, {0, 0, -1}},
        {{100, 0, 100}, {300, 0, 100}, {200, 0, 400}, {200, 0, 250}},
    };
    PliesBuilder b;
    for (const auto& c : cases) {
        CM2Mesh::MeshElem e;
        b.Nodes().assign({c.p0, c.p1, c.p2});
        e.nodes[0] = 0;
        e.nodes[1] = 1;
        e.nodes[2] = 2;
        EXPECT_EQ(b.ElemSamplePoint(e), c.expected) << c.p1.x;
    }
}

TEST(ElementPlies, SideOfASegmentSetByItsXOrZRange)
{
    // A set of two segments: (0,0)-(100,0) then (100,0)-(100,100), nodes out of order.
    const std::vector<Point3i> nodes{{100, 0, 100}, {0, 0, 0}, {100, 0, 0}};
    cm2::dense2D<unsigned> segments(2, 0);
    segments.push_back(1u, 2u);
    segments.push_back(2u, 0u);
    const struct {
        Point3i p;
        int atX, atZ;
    } cases[] = {
        {{50, 0, 10}, 1, 1},    // above the first: left of it; left of the upward one
        {{50, 0, -10}, -1, -1}, // below the first
        {{0, 0, 20}, 1, 1},     // the first end is inclusive
        {{100, 0, 50}, -1, 0},  // x = 100 is the first segment's exclusive end: no span
        {{150, 0, 50}, -1, -1}, // right of the upward segment
        {{50, 0, 50}, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMMeshBuilder::FindIsLeftAtX(nodes, segments, c.p), c.atX) << c.p.x << "," << c.p.z;
        EXPECT_EQ(CMMeshBuilder::FindIsLeftAtZ(nodes, segments, c.p), c.atZ) << c.p.x << "," << c.p.z;
    }
    EXPECT_EQ(CMMeshBuilder::FindIsLeftAtX(nodes, cm2::dense2D<unsigned>(2, 0), Point3i(50, 0, 10)), -1);
}

// The cross-cut reference main, its panels in two alternating cloths, with a standard
// head patch of two plies of cloths 0 and 1.
struct PliesMain {
    testsupport::CrossCutSail main{referencedesigns::SailKind::Main};
    CSailPatch* head = nullptr;

    PliesMain()
    {
        CBasicSail& sail = *main.sail;
        CSailZoneContents& layout = main.root.GetZoneData();
        layout.SetNumMaterials(2);
        for (int i = 0; i < main.root.GetTotalNumPanels(); ++i)
            layout.SetMaterial(i % 2, i);
        head = new CSailPatch(&sail, PatchLocation::Head);
        sail.GetPatchList().push_back(head);
        AddPly(12.0, 8.0, 0);
        AddPly(20.0, 12.0, 1);
    }
    // Length and width in percent of the sail's.
    void AddPly(double length, double width, int material)
    {
        auto* ply = new CPatchLayer(main.sail.get(), head, length, width, CPatchLayer::Stack, true, false);
        ply->SetMaterialAll(static_cast<CPatchLayer::patch_material>(material));
        head->GetLayerList().push_back(ply);
    }
    void Build(CMMeshBuilder& b, bool patches)
    {
        b.BuildMesh(main.sail.get(), 30, false, true, 0.01, 1.0, false, patches, true, false, true, nullptr, 0, 0.0, 1,
                    MeshReefingOptions(), 1.0, false, 0.3, false);
    }
};

TEST(ElementPlies, PanelPlyFirstThenEachCoveringLayerInSortedOrder)
{
    PliesMain m;
    PliesBuilder b;
    // The layers in the zone's sorted order.
    std::vector<std::unique_ptr<CMeshPatchZone>> zones;
    b.CreatePatchZones(m.main.sail.get(), zones);
    ASSERT_EQ(zones.size(), 1u);
    ASSERT_EQ(zones[0]->GetNumLayers(), 2);
    const int first = zones[0]->GetLayer(0)->GetMaterial(), second = zones[0]->GetLayer(1)->GetMaterial();
    EXPECT_NE(first, second);
    m.Build(b, true);
    ASSERT_TRUE(b.GetIsValid());
    EXPECT_TRUE(b.GetHasMaterials());
    std::map<size_t, int> byCount;
    std::set<int> panelCloths;
    double highestSingle = 0.0, lowestTriple = 1e300;
    for (int e = 0; e < b.GetNumElems(); ++e) {
        const CM2Mesh::MeshElem& elem = b.GetElems()[e];
        ++byCount[elem.plies.size()];
        ASSERT_GE(elem.plies.size(), 1u);
        panelCloths.insert(elem.plies[0].material);
        const Point3i m3 = b.ElemSamplePoint(elem);
        if (elem.plies.size() == 1)
            highestSingle = std::max(highestSingle, static_cast<double>(m3.z));
        if (elem.plies.size() == 3) {
            ASSERT_EQ(elem.plies[1].material, first);
            ASSERT_EQ(elem.plies[2].material, second);
            lowestTriple = std::min(lowestTriple, static_cast<double>(m3.z));
        }
        for (const matPly& ply : elem.plies)
            ASSERT_TRUE(ply.angle >= -modelunits::kFullPi && ply.angle <= modelunits::kFullPi);
    }
    EXPECT_EQ(panelCloths, (std::set<int>{0, 1}));
    EXPECT_GT(byCount[1], 100u);
    EXPECT_GT(byCount[2], 0u); // under the larger ply only
    EXPECT_GT(byCount[3], 0u); // under both
    EXPECT_EQ(byCount.count(4), 0u);
    // Both plies lie at the head, high above the sail's plain elements.
    EXPECT_GT(lowestTriple, 0.8 * highestSingle);

    // Without patches every element has its panel's ply alone.
    PliesBuilder plain;
    m.Build(plain, false);
    ASSERT_TRUE(plain.GetIsValid());
    for (int e = 0; e < plain.GetNumElems(); ++e)
        ASSERT_EQ(plain.GetElems()[e].plies.size(), 1u);
}

// The angle in the element's plane from its first side to d, positive towards its
// third node: atan2 of d's parts along the side and across it in that plane. The plies
// are laid on the flat mesh, before the nodes take the surface's depth: the element's
// plane is the sail's x-z plane.
double PliesHandAngle(const std::vector<Point3i>& nodes, const int* n, const Point3d& d)
{
    auto flat = [&](int k) {
        const Point3i& p = nodes[static_cast<size_t>(n[k])];
        return Point3d(p.x, 0.0, p.z);
    };
    const Point3d p0 = flat(0);
    const Point3d side = flat(1) - p0;
    const Point3d third = flat(2) - p0;
    const Point3d x = side / side.norm();
    Point3d y = third - x * third.dot(x);
    y = y / y.norm();
    return std::atan2(d.dot(y), d.dot(x));
}

TEST(ElementPlies, EachPatchPlyLiesAtTheAngleFromTheElementsFirstSideToItsLayer)
{
    PliesMain m;
    PliesBuilder b;
    m.Build(b, true);
    ASSERT_TRUE(b.GetIsValid());
    // Each layer's alignment: its flat (x, y) laid in the sail's x-z plane, by material.
    std::map<int, Point3d> alignment;
    for (CPatchLayer* layer : m.head->GetLayerList()) {
        const Point2d a = layer->GetAligmentVector();
        alignment[static_cast<int>(layer->GetMaterial())] = Point3d(a.x, 0.0, a.y);
    }
    ASSERT_EQ(alignment.size(), 2u);
    // The head patch's alignment runs along neither axis, so that a swap of its parts shows.
    ASSERT_GT(std::fabs(alignment[0].x * alignment[0].z), 1e-3);

    // As the build laid them, and again with every layer's alignment turned a quarter
    // turn in the sail's plane (each element's panel ply kept, the patch plies redone).
    std::vector<std::unique_ptr<CMeshPatchZone>> zones;
    b.CreatePatchZones(m.main.sail.get(), zones);
    ASSERT_EQ(zones.size(), 1u);
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "as built");
        std::vector<CM2Mesh::MeshElem> elems(b.GetElems(), b.GetElems() + b.GetNumElems());
        std::map<int, Point3d> expected = alignment;
        if (turned) {
            for (auto& [material, a] : expected)
                a = Point3d(-a.z, 0.0, a.x);
            // The zone hands its layers out read-only; the test turns them where they lie.
            for (int k = 0; k < zones[0]->GetNumLayers(); ++k) {
                auto* layer = const_cast<CMeshPatchLayer*>(zones[0]->GetLayer(k));
                layer->SetAlignmentVec(expected.at(layer->GetMaterial()));
            }
            for (CM2Mesh::MeshElem& e : elems)
                while (e.plies.size() > 1)
                    e.plies.pop_back();
            // Laid again on the flat mesh, as the build lays them.
            for (Point3i& p : b.Nodes())
                p.y = 0;
            b.SetElementPatchMaterialProperties(elems.data(), static_cast<int>(elems.size()), zones);
        }
        int underBoth = 0;
        for (const CM2Mesh::MeshElem& e : elems) {
            if (e.plies.size() != 3)
                continue;
            ++underBoth;
            for (size_t k = 1; k < 3; ++k) {
                const matPly& ply = e.plies[k];
                const double hand = PliesHandAngle(b.Nodes(), e.nodes, expected.at(ply.material));
                EXPECT_NEAR(std::remainder(ply.angle - hand, 2.0 * modelunits::kFullPi), 0.0, 1e-6) << "ply " << k;
            }
        }
        EXPECT_GT(underBoth, 0);
    }
}

TEST(ElementPlies, InactiveOrEmptyPatchesMakeNoZone)
{
    PliesMain m;
    auto* empty = new CSailPatch(m.main.sail.get(), PatchLocation::Tack);
    m.main.sail->GetPatchList().push_back(empty);
    PliesBuilder b;
    std::vector<std::unique_ptr<CMeshPatchZone>> zones;
    b.CreatePatchZones(m.main.sail.get(), zones);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0]->GetLocation(), PatchLocation::Head);
    EXPECT_EQ(zones[0]->GetNumLayers(), 2);
    m.head->SetActive(false);
    zones.clear();
    b.CreatePatchZones(m.main.sail.get(), zones);
    EXPECT_TRUE(zones.empty());
}

} // namespace
