// Points carried between the sail and a developed cross panel: into the strip and its
// mirror image, back onto the sail, marks on the sail's edges, edge bows and outlines.
#include "cutting/panels/CrossPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"
#include "sail/details/PanelRasterImage.h"

#include "FlatCrossPanel.h"
#include "ReferenceDesigns.h"
#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using flatcrosspanel::Cut;
using flatcrosspanel::Divided;
using flatcrosspanel::Flat;
using flatcrosspanel::OpenPanel;
using testsupport::Near;
using testsupport::Str;

// The flat panel's strip starts at x 50000, height 20000.
Point2d Expected(const Point3i& p)
{
    return Point2d(p.x - 50000.0, p.z - 20000.0);
}

TEST(CrossPanel2dMapping, SailPointsMapOntoTheirFlatPlaceAndBack)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    const Point3i points[] = {
        // Vertices and a column of the strip: on the sides of their triangles.
        Point3i(50000, 0, 20000),
        Point3i(60000, 0, 40000),
        Point3i(70000, 0, 26000),
        Point3i(63000, 0, 27000),
        Point3i(79999, 0, 39000),
        // Off the plane by up to 1 m in depth: the depth line still finds it.
        Point3i(55000, 99000, 31000),
        Point3i(72000, -60000, 22000),
    };
    for (const Point3i& p : points) {
        Point2d out;
        Point3i tri(-1, -1, -1);
        ASSERT_TRUE(panel->find2d_from_3d_triangle(p, out, tri)) << Str(p);
        EXPECT_TRUE(Near(out, Expected(p), 0.5)) << Str(p) << " " << Str(out);
        EXPECT_GE(tri.x, 0);
        Point3i back;
        Point3i tri2;
        if (p.y == 0) {
            ASSERT_TRUE(panel->find3d_from_2d_triangle(out, back, tri2)) << Str(p);
            EXPECT_TRUE(Near(Point3d(back), Point3d(p), 1.0)) << Str(back);
        }
    }
    // Beyond the strip, or beyond the depth line's reach: no answer, out unchanged.
    for (const Point3i& p : {Point3i(20000, 0, 30000), Point3i(60000, 0, 50000)}) {
        Point2d out(7.0, 7.0);
        Point3i tri(9, 9, 9);
        EXPECT_FALSE(panel->find2d_from_3d_triangle(p, out, tri)) << Str(p);
        EXPECT_EQ(out, Point2d(7.0, 7.0));
        EXPECT_EQ(tri, Point3i(9, 9, 9));
    }
}

TEST(CrossPanel2dMapping, FlatPointsJustOutsideASideEdgeMapOntoIt)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    struct Case {
        Point2d q;
        bool found;
        Point3i expected;
    };
    const Case cases[] = {
        {Point2d(-50.0, 5000.0), true, Point3i(50000, 0, 25000)},   // 0.5 mm outside the left edge
        {Point2d(-200.0, 5000.0), false, Point3i()},                // 2 mm outside
        {Point2d(30050.0, 12000.0), true, Point3i(80000, 0, 32000)}, // 0.5 mm outside the right edge
        {Point2d(-50.0, 20500.0), false, Point3i()},                // above the edge's end
        {Point2d(10000.0, -50.0), false, Point3i()},                // below the bottom: no side edge
    };
    for (const Case& c : cases) {
        Point3i out(1, 2, 3);
        Point3i tri(4, 5, 6);
        EXPECT_EQ(panel->find3d_from_2d_triangle(c.q, out, tri), c.found) << Str(c.q);
        EXPECT_TRUE(Near(Point3d(out), Point3d(c.found ? c.expected : Point3i(1, 2, 3)), 1.0)) << Str(out);
        // Only a developed triangle names its vertices.
        EXPECT_EQ(tri, Point3i(4, 5, 6));
    }
}

TEST(CrossPanel2dMapping, FlatPointsOnTheBottomAndTopEdgesMapOntoThem)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    Point3i out;
    ASSERT_TRUE(panel->find3d_from_2d_foot_point(Point2d(15000.0, 150.0), out));
    EXPECT_EQ(out, Point3i(65000, 0, 20000));
    // The last bottom segment too.
    ASSERT_TRUE(panel->find3d_from_2d_foot_point(Point2d(25000.0, -100.0), out));
    EXPECT_EQ(out, Point3i(75000, 0, 20000));
    EXPECT_FALSE(panel->find3d_from_2d_foot_point(Point2d(15000.0, 300.0), out));
    ASSERT_TRUE(panel->find3d_from_2d_head_point(Point2d(12000.0, 19900.0), out));
    EXPECT_EQ(out, Point3i(62000, 0, 40000));
    ASSERT_TRUE(panel->find3d_from_2d_head_point(Point2d(29000.0, 20000.0), out));
    EXPECT_EQ(out, Point3i(79000, 0, 40000));
    EXPECT_FALSE(panel->find3d_from_2d_head_point(Point2d(15000.0, 10000.0), out));
}

TEST(CrossPanel2dMapping, EdgeMarksNeedTheirEdgeAndLieAlongIt)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    Point2d out(-1.0, -1.0);
    // No edge flags: no marks.
    EXPECT_FALSE(panel->GetLeechMarkPoint(Point3i(80000, 0, 25000), out));
    EXPECT_FALSE(panel->GetLuffMarkPoint(Point3i(50000, 0, 25000), out, 0));
    EXPECT_FALSE(panel->GetFootMarkPoint(Point3i(65000, 0, 20000), out));
    EXPECT_FALSE(panel->GetHeadMarkPoint(Point3i(65000, 0, 40000), out));
    EXPECT_EQ(out, Point2d(-1.0, -1.0));
    panel->SetLeech(true);
    panel->SetLuff(true);
    panel->SetFoot(true);
    panel->SetHead(true);

    // At the lowest leech point: on the first segment, at its start.
    ASSERT_TRUE(panel->GetLeechMarkPoint(Point3i(80000, 0, 20000), out));
    EXPECT_TRUE(Near(out, Point2d(30000.0, 0.0), 1e-9)) << Str(out);
    ASSERT_TRUE(panel->GetLeechMarkPoint(Point3i(80000, 0, 36000), out));
    EXPECT_TRUE(Near(out, Point2d(30000.0, 16000.0), 1e-9)) << Str(out);
    // The leech is not tested for distance; the luff refuses a mark 10 mm off it.
    EXPECT_TRUE(panel->GetLeechMarkPoint(Point3i(95000, 0, 25000), out));
    ASSERT_TRUE(panel->GetLuffMarkPoint(Point3i(49500, 0, 25000), out, 0));
    EXPECT_FALSE(panel->GetLuffMarkPoint(Point3i(48900, 0, 25000), out, 0));
    // Above the edge: refused, unless within the tolerance of its top.
    EXPECT_FALSE(panel->GetLeechMarkPoint(Point3i(80000, 0, 40100), out));
    ASSERT_TRUE(panel->GetLeechMarkPointWithTolerance(Point3i(80000, 0, 40100), out, 200.0));
    EXPECT_EQ(out, Point2d(30000.0, 20000.0));
    EXPECT_FALSE(panel->GetLuffMarkPointWithTolerance(Point3i(50000, 0, 40300), out, 200.0));

    // An offset moves a luff mark into the panel, square to the luff.
    ASSERT_TRUE(panel->GetLuffMarkPoint(Point3i(50000, 0, 25000), out, 300));
    EXPECT_TRUE(Near(out, Point2d(300.0, 5000.0), 1e-9)) << Str(out);

    ASSERT_TRUE(panel->GetFootMarkPoint(Point3i(65000, 0, 20000), out));
    EXPECT_TRUE(Near(out, Point2d(15000.0, 0.0), 1e-9)) << Str(out);
    EXPECT_FALSE(panel->GetFootMarkPoint(Point3i(85000, 0, 20000), out));
    // The head measures by x alone: a point off the head in height lands on it.
    ASSERT_TRUE(panel->GetHeadMarkPoint(Point3i(65000, 0, 38000), out));
    EXPECT_TRUE(Near(out, Point2d(15000.0, 20000.0), 1e-9)) << Str(out);
}

TEST(CrossPanel2dMapping, EdgeDepthsAgainstTheChord)
{
    // Straight two-point side lines.
    std::unique_ptr<OpenPanel> panel = Flat(4, 10000, 50000, 20000, 40000, 2);
    // A bottom bowing up into the panel (left of its run) by 600 at 40 %.
    int n = 4;
    panel->SetCut(0, new Point2d[4]{Point2d(0.0, 0.0), Point2d(12000.0, 600.0), Point2d(20000.0, 300.0),
                                    Point2d(30000.0, 0.0)},
                  n);
    EXPECT_NEAR(panel->GetEdgeDepth(0), 600.0, 1e-9);
    double position = -1.0;
    EXPECT_NEAR(panel->GetEdgeDepthSigned(0, position), -600.0, 1e-9);
    EXPECT_NEAR(position, 0.4, 1e-9);
    // The top bowing up (left of its run) is positive: outward.
    n = 3;
    panel->SetCut(2, new Point2d[3]{Point2d(0.0, 20000.0), Point2d(15000.0, 20400.0), Point2d(30000.0, 20000.0)}, n);
    EXPECT_NEAR(panel->GetEdgeDepthSigned(2, position), 400.0, 1e-9);
    const Point2d tangent = panel->GetEdgeEndTangent(2);
    EXPECT_TRUE(Near(tangent, Point2d(15000.0, -400.0) / std::hypot(15000.0, 400.0), 1e-12));

    // Two-point lines have no depth, tangent or flattening to do.
    position = -1.0;
    EXPECT_EQ(panel->GetEdgeDepth(1), 0.0);
    EXPECT_EQ(panel->GetEdgeDepthSigned(1, position), 0.0);
    EXPECT_EQ(position, -1.0);
    EXPECT_EQ(panel->GetEdgeEndTangent(1), Point2d(0.0, 0.0));
    EXPECT_EQ(panel->GetEdgeEndTangent(5), Point2d(0.0, 0.0));
    const std::vector<Point2d> left = Cut(*panel, 1);
    panel->MakeCutFlat(1);
    EXPECT_EQ(Cut(*panel, 1), left);
    panel->MakeCutFlat(2);
    EXPECT_EQ(Cut(*panel, 2), (std::vector<Point2d>{Point2d(0.0, 20000.0), Point2d(30000.0, 20000.0)}));
}

TEST(CrossPanel2dMapping, OutlinesOfTheStripAndOfTheCutLines)
{
    std::unique_ptr<OpenPanel> panel = Flat(3);
    const std::vector<Point2d> strip = panel->GetPerimeter2DPoints();
    const std::vector<Point2d> expected = {Point2d(0, 0),         Point2d(10000, 0),     Point2d(20000, 0),
                                           Point2d(20000, 10000), Point2d(20000, 20000), Point2d(10000, 20000),
                                           Point2d(0, 20000),     Point2d(0, 10000),     Point2d(0, 0)};
    EXPECT_EQ(strip, expected);
    const std::vector<Point2d> cut = panel->GetCutPerimeter(false, 0);
    EXPECT_EQ(cut.size(), 9u);
    panel->SetFlip(true, Point2d(5000.0, 0.0));
    const std::vector<Point2d> unflipped = panel->GetCutPerimeterUnFlipped(false, 0);
    ASSERT_EQ(unflipped.size(), cut.size());
    for (size_t i = 0; i < cut.size(); ++i)
        EXPECT_EQ(unflipped[i], Point2d(5000.0 - cut[i].x, cut[i].y));
    // No lines before the seams were built: no pre-seam outline.
    EXPECT_TRUE(panel->GetCutPerimeter(true, 0).empty());
}

// A sail point on the far half of a symmetric sail: the near half turned half a turn
// about the strip's end edge (its right side here).
TEST(CrossPanel2dMapping, MirroredQueriesPlaceTheOtherHalfAcrossTheEndEdge)
{
    std::unique_ptr<OpenPanel> panel = Flat();
    const Point3i far(95000, 0, 27000); // 15000 beyond the right side at x 80000
    Point2d out;
    Point3i tri;
    EXPECT_FALSE(panel->find2d_from_3d_triangle(far, out, tri));
    EXPECT_FALSE(panel->find2d_from_3d_triangle(far, out)); // not a spinnaker development
    ASSERT_TRUE(panel->find2d_from_3d_triangle_mirrored(far, out, tri));
    EXPECT_TRUE(Near(out, Point2d(45000.0, 7000.0), 0.5)) << Str(out);
    EXPECT_TRUE(panel->HasMirrorCaches());
    // The plain form first: a near point is not mirrored.
    ASSERT_TRUE(panel->find2d_from_3d_triangle_mirrored(Point3i(65000, 0, 27000), out));
    EXPECT_TRUE(Near(out, Point2d(15000.0, 7000.0), 0.5)) << Str(out);
    panel->SetSpin(true, 0.0, Point2d(0.0, 0.0));
    ASSERT_TRUE(panel->find2d_from_3d_triangle(far, out));
    EXPECT_TRUE(Near(out, Point2d(45000.0, 7000.0), 0.5)) << Str(out);
    // A direction along the sail's x is carried along the mirrored x.
    const Point2d dir = panel->find2d_dir_from_3d_mirrored(Point3d(1.0, 0.0, 0.0), tri);
    EXPECT_NEAR(std::atan2(dir.y, dir.x), 0.0, 1e-9) << Str(dir);
}

// Stale caches would place the far half where the panel lay before it moved.
TEST(CrossPanel2dMapping, MirrorCachesFollowEveryChangeOfTheVertices)
{
    const Point3i far(95000, 0, 27000);
    const auto place = [&](OpenPanel& panel) {
        Point2d out;
        Point3i tri;
        EXPECT_TRUE(panel.find2d_from_3d_triangle_mirrored(far, out, tri));
        return out;
    };
    struct Change {
        const char* name;
        void (*apply)(OpenPanel&);
        Point2d (*expected)(Point2d);
    };
    const Change changes[] = {
        {"move", [](OpenPanel& p) { p.TranslatePanel(Point2d(1000.0, -2000.0)); },
         [](Point2d q) { return q + Point2d(1000.0, -2000.0); }},
        {"turn", [](OpenPanel& p) { p.RotatePanel(0.25); }, [](Point2d q) { return q.rotate(0.25); }},
        {"flip",
         [](OpenPanel& p) {
             p.SetFlip(false, Point2d(0.0, 0.0));
             p.FlipSurfacePoints2D();
         },
         [](Point2d q) { return Point2d(-q.x, q.y); }},
        {"sail points",
         [](OpenPanel& p) {
             int n = 0;
             const Point3i* points = p.GetPoints3d(n);
             std::vector<Point3i> moved(points, points + n);
             for (Point3i& v : moved)
                 v.z += 1000;
             p.Replace3DPoints(moved.data(), n);
         },
         [](Point2d q) { return q - Point2d(0.0, 1000.0); }},
    };
    for (const Change& c : changes) {
        std::unique_ptr<OpenPanel> panel = Flat();
        const Point2d before = place(*panel);
        c.apply(*panel);
        EXPECT_FALSE(panel->HasMirrorCaches()) << c.name;
        EXPECT_TRUE(Near(place(*panel), c.expected(before), 1.0)) << c.name << " " << Str(place(*panel));
    }
}

TEST(CrossPanel2dMapping, ASubPanelAnswersForItsOwnOutlineAndBox)
{
    std::unique_ptr<OpenPanel> panel = Divided();
    const std::vector<Point2d> piece = panel->GetCutPerimeter(false, 1);
    ASSERT_FALSE(piece.empty());
    for (const Point2d& p : piece)
        EXPECT_TRUE(p.x >= 10000.0 && p.x <= 20000.0) << Str(p);
    // An index naming no sub-panel: the panel's own outline.
    EXPECT_EQ(panel->GetCutPerimeter(false, 3), panel->GetCutPerimeter(false, -1));
    Point2d min(1.0, 1.0);
    Point2d max(2.0, 2.0);
    panel->GetSubPanelBoundingBox(2, min, max);
    EXPECT_EQ(min, Point2d(20000.0, 0.0));
    EXPECT_EQ(max, Point2d(30000.0, 20000.0));
    min = Point2d(1.0, 1.0);
    panel->GetSubPanelBoundingBox(3, min, max);
    EXPECT_EQ(min, Point2d(1.0, 1.0));
}

} // namespace

namespace {

// The reference main's cross cut straight across at pct of its luff and leech,
// resampled to count points.
std::vector<Point3i> ReferenceCut(CBasicSail& sail, double pct, int count)
{
    int n = 0;
    std::vector<Point3i> pts = newarray::Take(sail.GetCrossCutPoints(pct, pct, n), n);
    GeomUtil::Interpolate(pts, count);
    return pts;
}

} // namespace

// A dense grid of sail points over the band between the cross cuts at 30 and 40 per
// cent of the reference main, laid on each of its sail triangles by plane weights in
// tenths: every one maps, into the developed triangle it names. The developed triangles'
// sides are lengths along the surface, so the places laid off from a corner can fall
// just outside them (about one point in twenty did, and mapped nowhere); such points
// take their place in the nearest triangle.
TEST(CrossPanel2dMapping, EveryPointInsideADevelopedBandMapsIntoIt)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    constexpr int kCut = 41;
    std::vector<Point3i> bottom = ReferenceCut(*main, 30, kCut);
    std::vector<Point3i> top = ReferenceCut(*main, 40, kCut);
    std::unique_ptr<CrossPanel2d> panel(CrossPanel2d::MakePanelFromEdges(top.data(), kCut, bottom.data(), kCut));
    panel->DevelopPanel(false, main->GetSurface(0.0), false, false);
    int n = 0, numTris = 0;
    const Point2d* flat = panel->GetPoints2d(n);
    const Point3i* sail = panel->GetPoints3d(n);
    const Point3i* tris = panel->GetTris(numTris);
    ASSERT_GT(numTris, 40);
    constexpr int kSteps = 10;
    int points = 0, missed = 0, astray = 0;
    for (int k = 0; k < numTris; ++k) {
        const Point3d a(sail[tris[k].x]), b(sail[tris[k].y]), c(sail[tris[k].z]);
        // A triangle with no area seen from the side holds no part of the band.
        if (Point2d(b.x - a.x, b.z - a.z).perp_dot(Point2d(c.x - a.x, c.z - a.z)) == 0.0)
            continue;
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; i + j <= kSteps; ++j) {
                const Point3i p(a + (b - a) * (double(i) / kSteps) + (c - a) * (double(j) / kSteps));
                ++points;
                Point2d out;
                Point3i tri;
                if (!panel->find2d_from_3d_triangle(p, out, tri)) {
                    ++missed;
                    continue;
                }
                const Point2d o = flat[tri.x], e1 = flat[tri.y] - o, e2 = flat[tri.z] - o;
                const double det = e1.perp_dot(e2);
                const double s = (out - o).perp_dot(e2) / det, t = e1.perp_dot(out - o) / det;
                if (s < -1e-3 || t < -1e-3 || s + t > 1.0 + 1e-3)
                    ++astray;
            }
    }
    EXPECT_EQ(missed, 0) << "of " << points;
    EXPECT_EQ(astray, 0) << "of " << points;
}
