// The panel and patch zones of the mesh on hand-built zones in the x-z plane.
#include "analysis/mesh/CMeshPanelZone.h"
#include "analysis/mesh/CMeshPatchZone.h"

#include "analysis/mesh/CMMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Line = std::vector<Point3i>;

Line ZoneLine(std::initializer_list<std::pair<int, int>> xz)
{
    Line out;
    for (const auto& p : xz)
        out.emplace_back(p.first, 0, p.second);
    return out;
}

// A child zone of a root, the square 0..1000 chained from its sides: bottom left to
// right, right bottom to top, top and left given the way a zone gives them (left to
// right, bottom to top), so that both are chained reversed.
struct ZoneSquare {
    CMeshPanelZone root{nullptr};
    CMeshPanelZone* zone = nullptr;

    explicit ZoneSquare(PanelEnums::EnumZoneStyle_t style)
    {
        zone = new CMeshPanelZone(&root);
        root.AddChild(zone);
        const Line bottom = ZoneLine({{0, 0}, {500, 0}, {1000, 0}});
        const Line right = ZoneLine({{1000, 0}, {1000, 1000}});
        const Line top = ZoneLine({{0, 1000}, {1000, 1000}});
        const Line left = ZoneLine({{0, 0}, {0, 1000}});
        zone->SetBottomPoints(bottom.data(), 3);
        zone->SetRightPoints(right.data(), 2);
        zone->SetTopPoints(top.data(), 2);
        zone->SetLeftPoints(left.data(), 2);
        zone->SetStyle(style);
    }
    void Cut(const Line& cut) { zone->AddCut(cut.data(), static_cast<int>(cut.size())); }
    void Panels(std::initializer_list<int> materials, PanelEnums::EnumMaterialAlignment_t alignment =
                                                          PanelEnums::MATERIAL_ALIGNMENT_1)
    {
        for (int m : materials)
            zone->AddPanel(static_cast<PanelEnums::EnumPanelMaterial_t>(m), alignment);
    }
    int MaterialAt(int x, int z) const
    {
        int material = -1;
        Point3d alignment;
        return root.GetMaterialAndAlignmentAtPoint(Point3i(x, 0, z), material, alignment) ? material : -1;
    }
};

TEST(MeshPanelZone, OutlineChainsSidesAndTellsInsideFromOnAndOut)
{
    ZoneSquare s(PanelEnums::ZONE_CROSS_CUT);
    // Top and left were reversed and lost the point that joins them.
    const Line expected = ZoneLine({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
    EXPECT_EQ(s.zone->GetOutline(), expected);
    EXPECT_EQ(s.root.PointInsideTest(Point3i(5000, 0, 5000)), 1); // the root holds everything
    const struct {
        int x, z, expected;
    } cases[] = {{500, 500, 1},  {0, 0, 0},     {1000, 1000, 0}, {1000, 300, 0},
                 {300, 1000, 0}, {1500, 500, -1}, {500, -1, -1},  {-1, 500, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(s.zone->PointInsideTest(Point3i(c.x, 0, c.z)), c.expected) << c.x << "," << c.z;
    // No closing segment is added: left of the missing one still counts as inside.
    CMeshPanelZone open(&s.root);
    const Line threeSides = ZoneLine({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    open.AddBoundaryPoints(threeSides.data(), 4);
    EXPECT_EQ(open.PointInsideTest(Point3i(-500, 0, 500)), 1);
    CMeshPanelZone empty(&s.root);
    EXPECT_EQ(empty.PointInsideTest(Point3i(0, 0, 0)), -1);
    // A null right side clears it and leaves the outline alone.
    s.zone->SetRightPoints(nullptr, 0);
    EXPECT_TRUE(s.zone->GetRightPoints().empty());
    EXPECT_EQ(s.zone->GetOutline().size(), expected.size());
    // On the outline: no material from that zone.
    s.Panels({7});
    EXPECT_EQ(s.MaterialAt(500, 0), -1);
    EXPECT_EQ(s.MaterialAt(500, 500), 7);
}

TEST(MeshPanelZone, PanelsByStyleAndCutOrder)
{
    const struct {
        const char* name;
        PanelEnums::EnumZoneStyle_t style;
        std::vector<Line> cuts;
        std::vector<std::pair<Point3i, int>> points; // point and expected material
    } cases[] = {
        // Cross-cut: two level cuts in +x; panels from the bottom.
        {"cross-cut",
         PanelEnums::ZONE_CROSS_CUT,
         {ZoneLine({{0, 300}, {1000, 300}}), ZoneLine({{0, 600}, {1000, 600}})},
         {{Point3i(500, 0, 100), 10}, {Point3i(500, 0, 450), 11}, {Point3i(500, 0, 800), 12}}},
        // Radial aft: upward cuts; panels from the left.
        {"radial aft",
         PanelEnums::ZONE_RADIAL_AFT,
         {ZoneLine({{300, 0}, {300, 1000}}), ZoneLine({{600, 0}, {600, 1000}})},
         {{Point3i(100, 0, 500), 10}, {Point3i(450, 0, 500), 11}, {Point3i(800, 0, 500), 12}}},
        // Radial forward: panels from the right.
        {"radial forward",
         PanelEnums::ZONE_RADIAL_FWD,
         {ZoneLine({{600, 0}, {600, 1000}}), ZoneLine({{300, 0}, {300, 1000}})},
         {{Point3i(800, 0, 500), 10}, {Point3i(450, 0, 500), 11}, {Point3i(100, 0, 500), 12}}},
        // Vertical, cuts added left to right.
        {"vertical",
         PanelEnums::ZONE_VERTICAL,
         {ZoneLine({{300, 0}, {300, 1000}}), ZoneLine({{600, 0}, {600, 1000}})},
         {{Point3i(100, 0, 500), 10}, {Point3i(450, 0, 500), 11}, {Point3i(800, 0, 500), 12}}},
        // Vertical, cuts added right to left: scanned from the last, and the panel index
        // counts in that order.
        {"vertical reversed",
         PanelEnums::ZONE_VERTICAL,
         {ZoneLine({{600, 0}, {600, 1000}}), ZoneLine({{300, 0}, {300, 1000}})},
         {{Point3i(100, 0, 500), 10}, {Point3i(450, 0, 500), 11}, {Point3i(800, 0, 500), 12}}},
    };
    for (const auto& c : cases) {
        ZoneSquare s(c.style);
        for (const Line& cut : c.cuts)
            s.Cut(cut);
        s.Panels({10, 11, 12});
        for (const auto& [p, material] : c.points)
            EXPECT_EQ(s.MaterialAt(p.x, p.z), material) << c.name << " at " << p.x << "," << p.z;
    }
    // A leaf without cuts: panel 0 with the plain direction.
    ZoneSquare plain(PanelEnums::ZONE_CROSS_CUT);
    plain.Panels({4});
    int material = -1;
    Point3d alignment;
    ASSERT_TRUE(plain.root.GetMaterialAndAlignmentAtPoint(Point3i(500, 0, 500), material, alignment));
    EXPECT_EQ(material, 4);
    EXPECT_EQ(alignment, Point3d(1, 0, 0));
    bool reverse = true;
    EXPECT_EQ(plain.zone->GetLeftRightOrderFactor(reverse), -1);
    EXPECT_FALSE(reverse);
}

TEST(MeshPanelZone, CutSidesAtTheirEndsAndLevelEndSegments)
{
    // A radial-aft cut that rises, runs level and rises again: the first segment takes
    // what lies below it, the last what lies above.
    ZoneSquare s(PanelEnums::ZONE_RADIAL_AFT);
    s.Cut(ZoneLine({{300, 100}, {300, 400}, {500, 400}, {500, 900}}));
    s.Panels({1, 2});
    EXPECT_EQ(s.MaterialAt(200, 50), 1);  // below the first point, left of the first segment
    EXPECT_EQ(s.MaterialAt(400, 50), 2);
    EXPECT_EQ(s.MaterialAt(400, 950), 1); // above the last point, left of the last segment
    EXPECT_EQ(s.MaterialAt(400, 600), 1);
    EXPECT_EQ(s.MaterialAt(600, 600), 2);
    // A level last segment matches nothing above the middle: the point falls past
    // every cut.
    ZoneSquare level(PanelEnums::ZONE_RADIAL_AFT);
    level.Cut(ZoneLine({{300, 0}, {300, 500}, {700, 500}}));
    level.Panels({1, 2});
    EXPECT_EQ(level.MaterialAt(100, 250), 1);
    EXPECT_EQ(level.MaterialAt(100, 800), 2);
    // A cut drawn right to left turns the panels over: the side follows the cut.
    ZoneSquare back(PanelEnums::ZONE_CROSS_CUT);
    back.Cut(ZoneLine({{1000, 550}, {0, 450}}));
    back.Panels({1, 2});
    EXPECT_EQ(back.MaterialAt(500, 300), 2);
    EXPECT_EQ(back.MaterialAt(500, 700), 1);
}

TEST(MeshPanelZone, PanelAlignmentByRule)
{
    CMeshPanelZone zone(nullptr);
    for (auto a : {PanelEnums::MATERIAL_ALIGNMENT_0, PanelEnums::MATERIAL_ALIGNMENT_1, PanelEnums::MATERIAL_ALIGNMENT_2})
        zone.AddPanel(PanelEnums::MATERIAL_0, a);
    zone.AddPanel(PanelEnums::MATERIAL_0, static_cast<PanelEnums::EnumMaterialAlignment_t>(5));
    const Line a = ZoneLine({{0, 0}, {1000, 0}});
    const Line backRising = ZoneLine({{1000, 100}, {0, 200}});
    const Line up = ZoneLine({{0, 0}, {1000, 1000}});
    const double dbx = -1000 / std::hypot(1000.0, 100.0), dbz = 100 / std::hypot(1000.0, 100.0);
    // More than a right angle apart: the first is turned before the two are averaged,
    // and the sum is not normalised.
    const Point3d opposed = zone.GetPanelAlignment(a.data(), 2, backRising.data(), 2, 0);
    EXPECT_NEAR(opposed.x, (-1.0 + dbx) / 2, 1e-9);
    EXPECT_NEAR(opposed.z, dbz / 2, 1e-9);
    const Point3d near = zone.GetPanelAlignment(a.data(), 2, up.data(), 2, 0);
    EXPECT_NEAR(near.x, (1 + std::sqrt(0.5)) / 2, 1e-12);
    EXPECT_NEAR(near.z, std::sqrt(0.5) / 2, 1e-12);
    EXPECT_EQ(zone.GetPanelAlignment(a.data(), 2, up.data(), 2, 1), Point3d(1, 0, 0));
    const Point3d second = zone.GetPanelAlignment(a.data(), 2, up.data(), 2, 2);
    EXPECT_NEAR(second.x, std::sqrt(0.5), 1e-12);
    EXPECT_EQ(zone.GetPanelAlignment(a.data(), 2, up.data(), 2, 3), Point3d(0, 0, 0));
    // A missing line makes both (1, 0, 0).
    EXPECT_EQ(zone.GetPanelAlignment(nullptr, 0, up.data(), 2, 0), Point3d(1, 0, 0));
    int material = 3;
    Point3d at;
    EXPECT_TRUE(zone.GetMaterialAndAlignmentAtElement(Point3i(), Point3i(), Point3i(), material, at));
    EXPECT_EQ(material, 3);
    EXPECT_EQ(at, Point3d(1, 0, 0));
}

TEST(MeshPanelZone, CopiesAreDeep)
{
    auto source = std::make_unique<ZoneSquare>(PanelEnums::ZONE_CROSS_CUT);
    source->Cut(ZoneLine({{0, 500}, {1000, 500}}));
    source->Panels({1, 2});
    CMeshPanelZone copy(source->root);
    CMeshPanelZone assigned(nullptr);
    assigned = source->root;
    source.reset();
    for (const CMeshPanelZone* tree : {&copy, &assigned}) {
        ASSERT_EQ(tree->GetNumChildren(), 1);
        EXPECT_EQ(tree->GetChild(0)->GetParent(), tree);
        int material = -1;
        Point3d alignment;
        ASSERT_TRUE(tree->GetMaterialAndAlignmentAtPoint(Point3i(500, 0, 800), material, alignment));
        EXPECT_EQ(material, 2);
    }
    // Assigning a zone one of its own children keeps the child's data.
    copy = *copy.GetChild(0);
    EXPECT_EQ(copy.GetNumCuts(), 1);
    EXPECT_EQ(copy.GetNumChildren(), 0);
}

// ---- Patch zones.

TEST(MeshPatchZone, LayersSortInsideAndCopy)
{
    CMeshPatchZone zone;
    zone.SetLocation(PatchLocation::Tack);
    // Four-sided layers sized by the chord of B; material i for layer i.
    const int sizes[] = {5, 9, 9, 2};
    for (int i = 0; i < 4; ++i) {
        const int w = 100 * sizes[i];
        const Line a = ZoneLine({{0, 0}, {w, 0}});
        const Line c = ZoneLine({{w, 0}, {w, w}});
        const Line b = ZoneLine({{w, w}, {0, w}});
        const Line d = ZoneLine({{0, w}, {0, 0}});
        zone.AddLayer(a.data(), 2, b.data(), 2, c.data(), 2, d.data(), 2, i, Point3d(0, 0, i));
    }
    zone.SortLayers();
    const int order[] = {1, 2, 0, 3};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(zone.GetLayer(k)->GetMaterial(), order[k]);
    std::vector<int> materials;
    std::vector<Point3d> alignments;
    zone.AddMaterialAndAlignmentAtPoint(Point3i(300, 0, 300), materials, alignments);
    EXPECT_EQ(materials, (std::vector<int>{1, 2, 0}));
    ASSERT_EQ(alignments.size(), 3u);
    EXPECT_EQ(alignments[2], Point3d(0, 0, 0));
    // On the outline of the 500 layer and inside the two 900 ones.
    materials.clear();
    zone.AddMaterialAndAlignmentAtPoint(Point3i(500, 0, 300), materials, alignments);
    EXPECT_EQ(materials, (std::vector<int>{1, 2}));

    auto copy = std::make_unique<CMeshPatchZone>(zone);
    CMeshPatchZone other;
    other = *copy;
    copy.reset();
    ASSERT_EQ(other.GetNumLayers(), 4);
    EXPECT_NE(other.GetLayer(0), zone.GetLayer(0));
    materials.clear();
    other.AddMaterialAndAlignmentAtPoint(Point3i(300, 0, 300), materials, alignments);
    EXPECT_EQ(materials.size(), 3u);
}

TEST(MeshPatchZone, ThreeSidedLayersByLocation)
{
    const Line a = ZoneLine({{0, 0}, {0, 400}});
    const Line b = ZoneLine({{300, 0}, {0, 0}});
    const Line c = ZoneLine({{0, 400}, {300, 0}});
    const struct {
        PatchLocation::Type location;
        bool wrap;
        int edgePoints;
        double size;
        bool cornerHead;
    } cases[] = {
        {PatchLocation::ReefLuff, false, 2, 300.0, false},
        {PatchLocation::Cunningham, false, 2, 300.0, false},
        {PatchLocation::ReefLeech, false, 2, 400.0, false},
        {PatchLocation::ReefLuff, true, 0, 300.0, false},
        {PatchLocation::Head, false, 0, 300.0, true},
        {PatchLocation::Clew, false, 0, 300.0, false},
    };
    for (const auto& t : cases) {
        CMeshPatchZone zone;
        zone.SetLocation(t.location);
        zone.AddLayer(a.data(), 2, b.data(), 2, c.data(), 2, 1, Point3d(1, 0, 0), t.wrap);
        const CMeshPatchLayer* layer = zone.GetLayer(0);
        int n = -1;
        EXPECT_EQ(layer->GetEdgeOnSail(n) != nullptr, t.edgePoints > 0) << t.location;
        EXPECT_EQ(n, t.edgePoints);
        EXPECT_EQ(layer->GetSize(), t.size) << t.location;
        EXPECT_EQ(layer->GetIsCornerHead(), t.cornerHead);
        EXPECT_EQ(layer->GetWrapAround(), t.wrap);
        EXPECT_EQ(layer->GetOutline(n)[0], c[0]);
        EXPECT_EQ(layer->PointInsideTest(Point3i(50, 0, 50)), 1);
    }
    // Joining: B without its end nearest A's last point.
    int n = 0;
    const Line tail = ZoneLine({{10, 10}, {0, 400}});
    const std::unique_ptr<Point3i[]> joined(CMeshPatchZone::AddPolyLines(a.data(), 2, tail.data(), 2, n));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(joined[2], tail[0]);
}

} // namespace

namespace {

// A square 1 m across (model units) whose sides are the edge line sets, two segments
// each: foot, leech (right), head (top), luff (left).
class PatchSquareBuilder : public CMMeshBuilder {
public:
    PatchSquareBuilder()
    {
        m_inputTolerance = 1000.0;
        m_elemSize = -1.0;
        m_boundaryNodes = NodeMatrix(2, 0);
        const double xz[8][2] = {{0, 0},           {50000, 0},       {100000, 0}, {100000, 50000},
                                 {100000, 100000}, {50000, 100000}, {0, 100000}, {0, 50000}};
        for (const auto& p : xz)
            m_boundaryNodes.push_back(p[0], p[1]);
        for (unsigned s = 0; s < 4; ++s) {
            sides[s] = SegmentMatrix(2, 0);
            sides[s].push_back(2 * s, 2 * s + 1);
            sides[s].push_back(2 * s + 1, (2 * s + 2) % 8);
        }
    }
    bool Holds(int side, unsigned node) const
    {
        const SegmentMatrix& s = sides[side];
        for (size_t c = 0; c < s.cols(); ++c)
            if (s(0, c) == node || s(1, c) == node)
                return true;
        return false;
    }
    SegmentMatrix sides[4];
};

enum PatchSide { kFoot, kLeech, kHead, kLuff };

TEST(MeshPatchZone, OutlinesGoFromTheirLocationsStartSideToItsEndSide)
{
    const Line a = ZoneLine({{0, 0}, {0, 1}});
    const struct {
        PatchLocation::Type location;
        bool gaff, wrap;
        Line outline;
        PatchSide from, to;
    } cases[] = {
        {PatchLocation::Tack, false, false, ZoneLine({{0, 30000}, {20000, 20000}, {30000, 0}}), kLuff, kFoot},
        {PatchLocation::Clew, false, false, ZoneLine({{70000, 0}, {80000, 20000}, {100000, 30000}}), kFoot, kLeech},
        {PatchLocation::Head, false, false, ZoneLine({{30000, 100000}, {20000, 80000}, {0, 70000}}), kHead, kLuff},
        {PatchLocation::Head, true, false, ZoneLine({{100000, 70000}, {80000, 80000}, {70000, 100000}}), kLeech,
         kHead},
        {PatchLocation::ReefLuff, false, true, ZoneLine({{0, 40000}, {30000, 45000}, {0, 60000}}), kLuff, kLuff},
        {PatchLocation::ReefLeech, false, true, ZoneLine({{100000, 40000}, {70000, 45000}, {100000, 60000}}), kLeech,
         kLeech},
    };
    for (const auto& c : cases) {
        PatchSquareBuilder b;
        CMeshPatchZone zone;
        zone.SetLocation(c.location);
        if (c.gaff)
            zone.SetGaffSail();
        zone.AddLayer(a.data(), 2, a.data(), 2, c.outline.data(), 3, 0, Point3d(), c.wrap);
        CMMeshBuilder::LineSetList lines{&b.sides[0], &b.sides[1], &b.sides[2], &b.sides[3]};
        zone.InsertPointsIntoMesh(&b, lines, &b.sides[kFoot], &b.sides[kLeech], &b.sides[kHead], &b.sides[kLuff]);
        ASSERT_EQ(lines.size(), 5u) << c.location;
        const CMMeshBuilder::SegmentMatrix& set = *lines.back();
        ASSERT_EQ(set.cols(), 2u) << c.location;
        EXPECT_TRUE(b.Holds(c.from, set(0, 0))) << c.location << (c.gaff ? " gaff" : "");
        EXPECT_TRUE(b.Holds(c.to, set(1, 1))) << c.location << (c.gaff ? " gaff" : "");
    }
    // Beyond the cunningham nothing is inserted, but a (blank) line set is listed.
    PatchSquareBuilder b;
    CMeshPatchZone peak;
    peak.SetLocation(PatchLocation::Peak);
    peak.AddLayer(a.data(), 2, a.data(), 2, cases[0].outline.data(), 3, 0, Point3d(), false);
    CMMeshBuilder::LineSetList lines;
    peak.InsertPointsIntoMesh(&b, lines, &b.sides[kFoot], &b.sides[kLeech], &b.sides[kHead], &b.sides[kLuff]);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines.front()->empty());
}

TEST(MeshPatchZone, ReefLayerOnAnEarlierLayersEdgeEndsOnThatEdge)
{
    PatchSquareBuilder b;
    CMeshPatchZone zone;
    zone.SetLocation(PatchLocation::ReefLuff);
    // Both layers sit on the luff from 40 to 60 cm; the first closes with its outline,
    // the second ends on what the first put in.
    const Line edge = ZoneLine({{0, 60000}, {0, 40000}});
    const Line first = ZoneLine({{0, 40000}, {30000, 50000}, {0, 60000}});
    const Line second = ZoneLine({{0, 42000}, {8000, 43000}, {15000, 45000}});
    zone.AddLayer(edge.data(), 2, edge.data(), 2, first.data(), 3, 1, Point3d(), false);
    zone.AddLayer(edge.data(), 2, edge.data(), 2, second.data(), 3, 2, Point3d(), false);
    CMMeshBuilder::LineSetList lines{&b.sides[0], &b.sides[1], &b.sides[2], &b.sides[3]};
    zone.InsertPointsIntoMesh(&b, lines, &b.sides[kFoot], &b.sides[kLeech], &b.sides[kHead], &b.sides[kLuff]);
    ASSERT_EQ(lines.size(), 6u);
    const CMMeshBuilder::SegmentMatrix& joined = **std::next(lines.begin(), 4);
    const CMMeshBuilder::SegmentMatrix& inner = *lines.back();
    ASSERT_GT(joined.cols(), 1u);
    ASSERT_GT(inner.cols(), 0u);
    EXPECT_TRUE(b.Holds(kLuff, inner(0, 0)));
    const unsigned end = inner(1, inner.cols() - 1);
    bool onFirst = false;
    for (size_t c = 0; c < joined.cols(); ++c)
        onFirst = onFirst || joined(0, c) == end || joined(1, c) == end;
    EXPECT_TRUE(onFirst);
}

} // namespace
