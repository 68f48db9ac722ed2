// The detail patch toolbox: the corners of a band across a flat sail, the geodesic
// sides it is meshed between, the outlines of small patches, sideways offsetting of a
// cut line and the cutting pattern of one developed band.
#include "patches/DetailPatch.h"

#include "cutting/panels/CrossPanel2d.h"
#include "examples/reference/ReferenceDesigns.h"
#include "patches/PolygonMesh3i.h"
#include "render/Model3D.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "support/FlatTestSail.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace detailpatchtest {

constexpr int kSailWidth = 300000;
constexpr int kSailHeight = 1000000;

// Reaches the offsetting that derived patches use for their seam allowances.
class OpenDetailPatch : public DetailPatch {
public:
    using DetailPatch::ExtendCutPoints;
};

// A developed band whose edges are given outright: left and right edges in the flat
// plane, the bottom line on the sail.
class GivenBandPanel : public CrossPanel2d {
public:
    GivenBandPanel(std::vector<Point2d> left, std::vector<Point2d> right, std::vector<Point3i> bottom)
        : m_left(std::move(left)), m_right(std::move(right)), m_bottom(std::move(bottom))
    {
    }
    Point2d* GetLeft2d(int& n) override { return Copy(m_left, n); }
    Point2d* GetRight2d(int& n) override { return Copy(m_right, n); }
    Point3i* Get3dBottomPoints(int& n) override { return Copy(m_bottom, n); }

private:
    template <class T>
    static T* Copy(const std::vector<T>& v, int& n)
    {
        n = static_cast<int>(v.size());
        T* out = new T[v.size() + 1];
        std::copy(v.begin(), v.end(), out);
        return out;
    }
    std::vector<Point2d> m_left;
    std::vector<Point2d> m_right;
    std::vector<Point3i> m_bottom;
};

// 50 mm wide, 10 mm high, its bottom on the sail from (100, 200) to (5100, 200).
GivenBandPanel MakeBand(double leftTop = 1000.0)
{
    return GivenBandPanel({{0, 0}, {0, leftTop}}, {{5000, 0}, {5000, 1000}}, {{100, 0, 200}, {5100, 0, 200}});
}

void ExpectNear(const Point2d& got, double x, double y)
{
    EXPECT_NEAR(got.x, x, 1e-6);
    EXPECT_NEAR(got.y, y, 1e-6);
}

using BoolSetting = testsupport::SettingScope<bool>;

TEST(DetailPatchTest, CornersOfACentredBandRunOutToLuffAndLeech)
{
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kSailWidth, kSailHeight);
    // The first point has the greater x: the right-hand turn points down.
    const Point3i p1(250000, 0, 500000);
    const Point3i p2(50000, 0, 500000);
    struct Case {
        DetailPanelPos pos;
        int zCorner0;
        int zCorner1;
    };
    const Case cases[] = {
        {DetailPanelCentred, 497500, 502500},
        {DetailPanelRight, 495000, 500000},
        {DetailPanelLeft, 500000, 505000},
        {static_cast<DetailPanelPos>(7), 497500, 502500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pos));
        const DetailPatchPanelParams params = DetailPatch::GetPanelCornerData(*sail, p1, p2, 5000.0, c.pos, 0.0, 0.0);
        // The shifted middle no longer lies on the line, so the band leans by a hair.
        const int zs[4] = {c.zCorner0, c.zCorner1, c.zCorner0, c.zCorner1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(params.corner[i].x, i < 2 ? 0 : kSailWidth);
            EXPECT_NEAR(params.corner[i].z, zs[i], 1);
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(params.edge[i], 1);
            EXPECT_EQ(params.edge[i + 2], 2);
        }
    }
}

TEST(DetailPatchTest, ExcessWidensTheBandOnBothSides)
{
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kSailWidth, kSailHeight);
    const DetailPatchPanelParams params = DetailPatch::GetPanelCornerData(
        *sail, Point3i(250000, 0, 500000), Point3i(50000, 0, 500000), 5000.0, DetailPanelRight, 1000.0, 0.0);
    // Shifted by half the width, then widened by the excess: the near side crosses the
    // line by the excess.
    EXPECT_NEAR(params.corner[0].z, 494000, 2);
    EXPECT_NEAR(params.corner[1].z, 501000, 2);
    EXPECT_NEAR(params.corner[1].z - params.corner[0].z, 7000, 5);
}

TEST(DetailPatchTest, BandWithAnEndLengthStartsAtItsInnerEnd)
{
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kSailWidth, kSailHeight);
    const DetailPatchPanelParams params = DetailPatch::GetPanelCornerData(
        *sail, Point3i(250000, 0, 500000), Point3i(150000, 0, 500000), 5000.0, DetailPanelCentred, 0.0, 100000.0);
    EXPECT_EQ(params.corner[0], Point3i(150000, 0, 497500));
    EXPECT_EQ(params.corner[1], Point3i(150000, 0, 502500));
    EXPECT_EQ(params.edge[0], 4);
    EXPECT_EQ(params.edge[1], 4);
    EXPECT_EQ(params.edge[2], 2);
    EXPECT_EQ(params.edge[3], 2);
}

TEST(DetailPatchTest, SlopingBandEndsOnTheFootWhenItMissesTheLeech)
{
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kSailWidth, kSailHeight);
    const DetailPatchPanelParams params = DetailPatch::GetPanelCornerData(
        *sail, Point3i(250000, 0, 10000), Point3i(50000, 0, 100000), 2000.0, DetailPanelCentred, 0.0, 0.0);
    EXPECT_EQ(params.edge[2], 0);
    EXPECT_EQ(params.edge[3], 0);
    EXPECT_NEAR(params.corner[2].z, 0, 1);
    EXPECT_GT(params.corner[2].x, 250000);
    EXPECT_LT(params.corner[2].x, kSailWidth);
}

TEST(DetailPatchTest, PanelGeodesicStartsAtAOrKeepsTheLastLengthInIncreasingX)
{
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kSailWidth, kSailHeight);
    DetailPatch patch;
    struct Case {
        Point3i a;
        Point3i b;
        double keep;
        int firstX;
        int lastX;
    };
    const Case cases[] = {
        {{10000, 0, 500000}, {110000, 0, 500000}, 0.0, 10000, 110000},
        {{110000, 0, 500000}, {10000, 0, 500000}, 0.0, 110000, 10000},
        {{10000, 0, 500000}, {110000, 0, 500000}, 200000.0, 10000, 110000},
        {{10000, 0, 500000}, {110000, 0, 500000}, 30000.0, 80000, 110000},
        // Trimmed toward a b with the smaller x: still running in increasing x.
        {{110000, 0, 500000}, {10000, 0, 500000}, 30000.0, 10000, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << " " << c.keep);
        int n = 0;
        std::unique_ptr<Point3i[]> pts(patch.GetPanelGeodesic(n, *sail, c.a, c.b, c.keep));
        ASSERT_TRUE(pts);
        ASSERT_GE(n, 2);
        EXPECT_NEAR(pts[0].x, c.firstX, 2);
        EXPECT_NEAR(pts[n - 1].x, c.lastX, 2);
    }
}

TEST(DetailPatchTest, OutlinesCloseOnTheirFirstPoint)
{
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kSailWidth, kSailHeight);
    const Point3i c(100000, 0, 500000);
    const Point3d u(1, 0, 0);
    const Point3d v(0, 0, 1);
    const std::vector<Point3i> diamond =
        DetailPatch::GetOutline3D(*sail, c, u, v, 4000, 2000, 0, SimplePatchPointed);
    const std::vector<Point3i> expectDiamond = {{96000, 0, 500000}, {100000, 0, 498000}, {104000, 0, 500000},
                                                {100000, 0, 502000}, {96000, 0, 500000}};
    EXPECT_EQ(diamond, expectDiamond);

    const std::vector<Point3i> hexagon =
        DetailPatch::GetOutline3D(*sail, c, u, v, 4000, 2000, 500, SimplePatchPointed);
    const std::vector<Point3i> expectHexagon = {{96000, 0, 500500}, {96000, 0, 499500}, {100000, 0, 498000},
                                                {104000, 0, 499500}, {104000, 0, 500500}, {100000, 0, 502000},
                                                {96000, 0, 500500}};
    EXPECT_EQ(hexagon, expectHexagon);

    // The oval keeps 64 distinct points and its closure.
    const std::vector<Point3i> oval = DetailPatch::GetOutline3D(*sail, c, u, v, 4000, 2000, 0, SimplePatchOval);
    ASSERT_EQ(oval.size(), 65u);
    EXPECT_EQ(oval.front(), oval.back());
    for (const Point3i& p : oval) {
        const double ex = (p.x - c.x) / 4000.0;
        const double ez = (p.z - c.z) / 2000.0;
        EXPECT_NEAR(ex * ex + ez * ez, 1.0, 1e-3);
    }

    EXPECT_TRUE(DetailPatch::GetOutline3D(*sail, c, u, v, 4000, 2000, 0, static_cast<SimplePatchPanelShape>(2)).empty());
}

TEST(DetailPatchTest, ExtendCutPointsMovesTheLineToTheRightOfItsTravel)
{
    OpenDetailPatch patch;
    Point2d line[3] = {{0, 0}, {100, 0}, {200, 0}};
    patch.ExtendCutPoints(line, 3, 10);
    for (const Point2d& p : line)
        EXPECT_NEAR(p.y, -10.0, 1e-9);
    EXPECT_NEAR(line[2].x, 200.0, 1e-9);

    // A corner: each point moves off the segment that leaves it, the last one off the
    // segment that reaches it.
    Point2d bend[3] = {{0, 0}, {100, 0}, {100, 100}};
    patch.ExtendCutPoints(bend, 3, 10);
    ExpectNear(bend[0], 0, -10);
    ExpectNear(bend[1], 110, 0);
    ExpectNear(bend[2], 110, 100);

    struct Untouched {
        int n;
        int d;
    };
    for (const Untouched& c : {Untouched{2, 10}, Untouched{3, 0}, Untouched{1, 10}}) {
        Point2d pts[3] = {{0, 0}, {100, 0}, {200, 0}};
        patch.ExtendCutPoints(pts, c.n, c.d);
        ExpectNear(pts[0], 0, 0);
        ExpectNear(pts[1], 100, 0);
    }
    patch.ExtendCutPoints(nullptr, 3, 10);
}

TEST(DetailPatchTest, CrossPanelPatchIsOneLoopPlacedAtTheBottomLine)
{
    BoolSetting unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    BoolSetting noText(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, false);
    GivenBandPanel band = MakeBand();
    testsupport::RecordingPanelWriter writer;
    DetailPatch().WriteCrossPanelPatch(writer, Point2d(1000, 0), &band, "pocket 1", "B1", 0, 0, 0, 0);

    std::vector<std::string> ops;
    for (const auto& c : writer.calls)
        ops.push_back(c.op);
    const std::vector<std::string> expectOps = {"StartPattern",  "WritePolyLine", "WritePolyLine", "WritePolyLine",
                                                "WritePolyLine", "EndOutline",    "EndPattern"};
    EXPECT_EQ(ops, expectOps);
    const auto& start = writer.calls[0];
    EXPECT_EQ(start.text, "pocket 1");
    ExpectNear(start.origin, 1100, 200);
    EXPECT_NEAR(start.angle, 0.0, 1e-9);
    ExpectNear(start.range, 0, 1000);

    // Bottom left to right, right edge up, top and left edge given in order but
    // written reversed: one loop.
    const auto lines = writer.Of("WritePolyLine");
    const bool reversed[] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].layer, "cut");
        EXPECT_EQ(lines[i].code1, 1);
        EXPECT_EQ(lines[i].code2, 0);
        EXPECT_EQ(lines[i].flag, reversed[i]);
    }
    ExpectNear(lines[0].points[0], 0, 0);
    ExpectNear(lines[0].points[1], 5000, 0);
    ExpectNear(lines[1].points[1], 5000, 1000);
    ExpectNear(lines[2].points[0], 0, 1000);
    ExpectNear(lines[3].points[1], 0, 1000);
}

TEST(DetailPatchTest, FlippedPatchIsTheMirrorAnchoredAtTheRightEdge)
{
    BoolSetting flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true);
    GivenBandPanel band = MakeBand();
    testsupport::RecordingPanelWriter writer;
    DetailPatch().WriteCrossPanelPatch(writer, Point2d(0, 0), &band, "pocket", nullptr, 0, 0, 0, 0);
    const auto start = writer.Of("StartPattern");
    ASSERT_EQ(start.size(), 1u);
    // The placement points exchanged with x negated.
    ExpectNear(start[0].origin, -5100, 200);
    EXPECT_NEAR(start[0].angle, 0.0, 1e-9);
    const auto lines = writer.Of("WritePolyLine");
    ASSERT_EQ(lines.size(), 4u);
    ExpectNear(lines[0].points[0], 5000, 0);
    ExpectNear(lines[0].points[1], 0, 0);
    ExpectNear(lines[1].points[0], 0, 0);
    ExpectNear(lines[3].points[1], 5000, 1000);
}

TEST(DetailPatchTest, PlacementLengthMeasuresFromTheBottomLinesFarEnd)
{
    BoolSetting unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    GivenBandPanel band = MakeBand();
    testsupport::RecordingPanelWriter writer;
    DetailPatch().WriteCrossPanelPatch(writer, Point2d(0, 0), &band, "pocket", nullptr, 1000, 0, 0, 0);
    ExpectNear(writer.Of("StartPattern").at(0).origin, 4100, 200);
}

TEST(DetailPatchTest, HeightScalesEachEdgeUnlessItIsCloseOrFlat)
{
    BoolSetting unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    struct Case {
        double leftTop;
        int height;
        double expectLeftTop;
        double expectRightTop;
    };
    const Case cases[] = {
        {1000.0, 0, 1000.0, 1000.0},
        {1000.0, 2000, 2000.0, 2000.0},
        {1003.0, 1000, 1003.0, 1000.0},
        // A left edge of no height cannot be scaled: it stays, the right edge scales.
        {0.0, 2000, 0.0, 2000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftTop << " " << c.height);
        GivenBandPanel band = MakeBand(c.leftTop);
        testsupport::RecordingPanelWriter writer;
        DetailPatch().WriteCrossPanelPatch(writer, Point2d(0, 0), &band, "pocket", nullptr, 0, 0, 0, c.height);
        const auto lines = writer.Of("WritePolyLine");
        ASSERT_EQ(lines.size(), 4u);
        ExpectNear(lines[3].points[1], 0, c.expectLeftTop);
        ExpectNear(lines[1].points[1], 5000, c.expectRightTop);
    }
}

TEST(DetailPatchTest, ExtendedEdgesGetReferenceLinesAndTheLabelStandsAt40mm)
{
    BoolSetting unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    BoolSetting text(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true);
    BoolSetting seams(&GlobalSettings::GetPlotSeams, &GlobalSettings::SetPlotSeams, false);
    GivenBandPanel band = MakeBand();
    testsupport::RecordingPanelWriter writer(false, true);
    // The left edge moves out by 2 mm, the right one in by 1 mm (the band is 1 mm wider
    // in all): only the left one gets a line where its edge was.
    DetailPatch().WriteCrossPanelPatch(writer, Point2d(0, 0), &band, "pocket", "B2", 0, 200, -100, 0);
    const auto lines = writer.Of("WritePolyLine");
    ASSERT_EQ(lines.size(), 5u);
    ExpectNear(lines[0].points[1], 5100, 0);
    EXPECT_EQ(lines[4].layer, "ref");
    EXPECT_FALSE(lines[4].flag);
    ExpectNear(lines[4].points[0], 200, 0);
    ExpectNear(lines[4].points[1], 200, 1000);

    const auto labels = writer.Of("WriteNativeString");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].layer, "label");
    EXPECT_EQ(labels[0].text, "B2");
    ExpectNear(labels[0].origin, 4000, 200);
    EXPECT_EQ(labels[0].height, GetGlobalSettings()->GetDAZTextHeight());

    // Without a writer that plots reference lines or both plot settings: no line.
    testsupport::RecordingPanelWriter plain;
    DetailPatch().WriteCrossPanelPatch(plain, Point2d(0, 0), &band, "pocket", "B2", 0, 200, 0, 0);
    EXPECT_EQ(plain.Of("WritePolyLine").size(), 4u);
}

TEST(DetailPatchTest, BandWithAShortEdgeWritesNothing)
{
    GivenBandPanel band({{0, 0}}, {{5000, 0}, {5000, 1000}}, {{100, 0, 200}, {5100, 0, 200}});
    testsupport::RecordingPanelWriter writer;
    DetailPatch().WriteCrossPanelPatch(writer, Point2d(0, 0), &band, "pocket", "B1", 0, 0, 0, 0);
    EXPECT_TRUE(writer.calls.empty());
}

TEST(DetailPatchTest, BandPanelsDevelopToTheBandsLengthAndWidth)
{
    BoolSetting unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kSailWidth, kSailHeight);
    DetailPatch patch;
    struct Case {
        const char* what;
        bool vertical;
        Point3i p1;
        Point3i p2;
        double endLength;
        double length;
    };
    const Case cases[] = {
        {"luff to leech", false, {250000, 0, 500000}, {50000, 0, 500000}, 0.0, 300000.0},
        {"inner end to leech", false, {250000, 0, 500000}, {150000, 0, 500000}, 100000.0, 150000.0},
        // Rising from the foot at x = 100000 to the leech at z = 400000 (447214 long on
        // the line): the lower side meets the foot 1250 and the leech 5000 short of it.
        {"foot to leech", true, {250000, 0, 300000}, {100000, 0, 0}, 0.0, 440964.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CrossPanel2d> band(
            c.vertical ? patch.BuildBandCrossPanelVerticalNext(*sail, c.p1, c.p2, 5000.0, DetailPanelCentred, 0.0, c.endLength)
                       : patch.BuildBandCrossPanelNext(*sail, c.p1, c.p2, 5000.0, DetailPanelCentred, 0.0, c.endLength));
        ASSERT_TRUE(band);
        testsupport::RecordingPanelWriter writer;
        patch.WriteCrossPanelPatch(writer, Point2d(0, 0), band.get(), "band", nullptr, 0, 0, 0, 0);
        const auto lines = writer.Of("WritePolyLine");
        ASSERT_EQ(lines.size(), 4u);
        // The bottom runs along +x from the origin; both edges rise by the band width
        // across it (the vertical band meets the foot and leech at a slant).
        const Point2d bottomEnd = lines[0].points[1];
        EXPECT_NEAR(bottomEnd.y, 0.0, 1.0);
        EXPECT_NEAR(bottomEnd.x, c.length, 10.0);
        const Point2d rightTop = lines[1].points.back();
        const Point2d leftTop = lines[3].points.back();
        EXPECT_NEAR(rightTop.y, 5000.0, c.vertical ? 1000.0 : 10.0);
        EXPECT_NEAR(leftTop.y, 5000.0, c.vertical ? 1000.0 : 10.0);
    }
}

TEST(DetailPatchTest, PushGeomFillsTheOutlineAsAFanAboutTheCentre)
{
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kSailWidth, kSailHeight);
    const Point3i c(100000, 0, 500000);
    struct Case {
        SimplePatchPanelShape shape;
        int r;
        size_t vertices;
    };
    // Centre plus the closed outline: 6 for the diamond, 8 for the hexagon, 66 for the
    // oval; none for an unknown shape.
    const Case cases[] = {{SimplePatchPointed, 0, 6},
                          {SimplePatchPointed, 500, 8},
                          {SimplePatchOval, 0, 66},
                          {static_cast<SimplePatchPanelShape>(5), 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.shape));
        Model3D model;
        DetailPatch::PushGeom(model, *sail, c, Point3d(1, 0, 0), Point3d(0, 0, 1), 4000, 2000, k.r, k.shape);
        const size_t fans = k.vertices >= 3 ? k.vertices - 2 : 0;
        // Each fan triangle with its back face.
        EXPECT_EQ(model.Faces().size(), 2 * fans);
        if (!model.Vertices().empty()) {
            EXPECT_EQ(model.Vertices()[0].position.x, 100000.0f);
        }
    }
}

TEST(DetailPatchTest, EdgePatchMeshRunsEachOutlinePointToTheEdgeMiddle)
{
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kSailWidth, kSailHeight);
    // A patch on the leech (x = 300000): its edge piece from 510000 down to 490000, its
    // outline bulging into the sail between the same ends.
    const Point3i edge[] = {Point3i(kSailWidth, 0, 510000), Point3i(kSailWidth, 0, 490000)};
    const Point3i outline[] = {Point3i(kSailWidth, 0, 490000), Point3i(290000, 0, 500000),
                               Point3i(kSailWidth, 0, 510000)};
    std::unique_ptr<PolygonMesh3i> mesh(DetailPatch::GetPatchGeometry3D(*sail, outline, 3, edge, 2));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->numVertices, 30);
    ASSERT_EQ(mesh->numTriangles, 36);
    const Point3i middle(kSailWidth, 0, 500000);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(mesh->vertices[row * 10 + 9], middle) << row;
    // Row 0 from the second half's far end, the last row from the first half's.
    EXPECT_EQ(mesh->vertices[0], edge[1]);
    EXPECT_EQ(mesh->vertices[20], edge[0]);
    EXPECT_EQ(mesh->vertices[10], outline[1]);
    // Each row of cells steps over the last vertex of its row.
    EXPECT_EQ(mesh->triangles[0], Point3i(0, 1, 10));
    EXPECT_EQ(mesh->triangles[17], Point3i(9, 19, 18));
    EXPECT_EQ(mesh->triangles[18], Point3i(10, 11, 20));
    EXPECT_EQ(mesh->triangles[19], Point3i(11, 21, 20));
    for (int k = 0; k < mesh->numTriangles; ++k)
        EXPECT_TRUE(mesh->triangleVisible[k]) << k;

    // One outline point: a row of vertices and nothing to fill; one edge point: no mesh.
    std::unique_ptr<PolygonMesh3i> row(DetailPatch::GetPatchGeometry3D(*sail, outline, 1, edge, 2));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->numVertices, 10);
    EXPECT_EQ(row->numTriangles, 0);
    EXPECT_EQ(DetailPatch::GetPatchGeometry3D(*sail, outline, 3, edge, 1), nullptr);
}

TEST(DetailPatchTest, CoveringPanelSpansTheWidthAndMarksTheEdgesItReaches)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    const int tackZ = sail->GetOrigin(MAST_MAX_BEND).z;
    const int headZ = sail->GetHead(true, MAST_MAX_BEND).z;
    const int mid = (tackZ + headZ) / 2;
    const int nearHead = headZ - 20000;
    struct Case {
        const char* what;
        int z;
        bool toFoot;
        bool foot;
        bool head;
        int bottomZ;
        int topZ;
    };
    // The band reaches 0.5 m beyond the 0.1 m margin on each side.
    const Case cases[] = {
        {"mid sail", mid, false, false, false, mid - 60000, mid + 60000},
        {"to the foot", mid, true, true, false, tackZ, mid + 60000},
        {"near the head", nearHead, false, false, true, nearHead - 60000, headZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CrossPanel2d> panel(DetailPatch::BuildPatchCoveringPanel(
            *sail, sail->GetLuffAtZ(c.z, true), sail->GetLeechAtZ(c.z, true), 10000, c.toFoot));
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->GetLuff());
        EXPECT_TRUE(panel->GetLeech());
        EXPECT_EQ(panel->GetFoot(), c.foot);
        EXPECT_EQ(panel->GetHead(), c.head);
        int nb = 0;
        int nt = 0;
        std::unique_ptr<Point3i[]> bottom(panel->Get3dBottomPoints(nb));
        std::unique_ptr<Point3i[]> top(panel->Get3dTopPoints(nt));
        ASSERT_TRUE(bottom && top);
        ASSERT_GE(nb, 2);
        ASSERT_GE(nt, 2);
        // The first bottom and top points lie on the luff at the band's heights.
        EXPECT_NEAR(bottom[0].z, c.bottomZ, 2);
        EXPECT_NEAR(top[0].z, c.topZ, 2);
        // ... and the last ones on the leech.
        EXPECT_NEAR(bottom[nb - 1].x, sail->GetLeechAtZ(bottom[nb - 1].z, true).x, 50);
        EXPECT_NEAR(top[nt - 1].x, sail->GetLeechAtZ(top[nt - 1].z, true).x, 50);
    }
    // One point: the band around the sail's width at its height.
    std::unique_ptr<CrossPanel2d> one(
        DetailPatch::BuildPatchCoveringPanel(*sail, sail->GetLuffAtZ(mid, true), 10000, false));
    ASSERT_TRUE(one);
    int n = 0;
    std::unique_ptr<Point3i[]> bottom(one->Get3dBottomPoints(n));
    ASSERT_TRUE(bottom);
    EXPECT_NEAR(bottom[0].z, mid - 60000, 2);
}

} // namespace detailpatchtest
