// The sail on its analysis mesh: edge points, projection on the surface, straight and
// cut sections, edge curves, node normals, the edge-node test, edge depths and the roach,
// on hand-built lattices and on the reference main's flying shape.
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/ModelRounding.h"

#include "StructFemFixtures.h"
#include "StructFlyingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using structtest::FemAnalysis;
using structtest::FemLattice;
using structtest::StructHandMesh;

// cols x rows lattice, width 2 m, height 3 m, no bulge, wrapped in an analysis.
std::unique_ptr<FemAnalysis> GeoLattice(int cols, int rows, double bulge = 0.0)
{
    return std::make_unique<FemAnalysis>(FemLattice(cols, rows, 2.0, 3.0, bulge).release(), "Geo", 0.0, 0, false);
}

Point3d* GeoNodes(FemAnalysis& a) { return a.GetStartingMesh()->GetNodes3d(); }

void GeoExpectPoint(const Point3d& got, const Point3d& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
    EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

// The same lattice with its triangles in the reverse order.
std::unique_ptr<StructHandMesh> GeoReversedLattice(int cols, int rows, double bulge)
{
    const auto lattice = FemLattice(cols, rows, 2.0, 3.0, bulge);
    std::vector<Point3d> nodes(lattice->GetNodes3d(), lattice->GetNodes3d() + lattice->GetNumNodes());
    std::vector<std::array<int, 3>> triangles;
    for (int e = lattice->GetNumElems() - 1; e >= 0; --e) {
        const int* n = lattice->GetElems()[e].nodes;
        triangles.push_back({{n[0], n[1], n[2]}});
    }
    auto mesh = std::make_unique<StructHandMesh>(nodes, triangles);
    mesh->SetCorners(lattice->GetTackIndex(), lattice->GetClewIndex(), lattice->GetHeadLeechIndex(),
                     lattice->GetHeadLuffIndex());
    mesh->GetLuffNodeVec() = lattice->GetLuffNodeVec();
    return mesh;
}

bool GeoFinite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

TEST(StructGeometry, EdgePointsRunFromTheirCornersAndClampOutsideTheRange)
{
    const auto a = GeoLattice(3, 5);
    struct Case {
        const char* what;
        Point3d got;
        Point3d want;
    } cases[] = {
        // The luff list runs from the head down: its points count from the tack.
        {"luff -5", a->GetLuffAt(-5.0, false), Point3d(0, 0, 0)},
        {"luff 0", a->GetLuffAt(0.0, false), Point3d(0, 0, 0)},
        {"luff 25", a->GetLuffAt(25.0, false), Point3d(0, 0, 0.75)},
        {"luff 100", a->GetLuffAt(100.0, false), Point3d(0, 0, 3)},
        {"luff 140", a->GetLuffAt(140.0, false), Point3d(0, 0, 3)},
        {"leech 0", a->GetLeechAt(0.0, false), Point3d(2, 0, 0)},
        {"leech 50", a->GetLeechAt(50.0, false), Point3d(2, 0, 1.5)},
        {"foot 100", a->GetFootAt(100.0, false), Point3d(2, 0, 0)},
        {"foot 75", a->GetFootAt(75.0, false), Point3d(1.5, 0, 0)},
    };
    for (const Case& c : cases)
        GeoExpectPoint(c.got, c.want, c.what);
}

TEST(StructGeometry, DisplacedFlagReadsTheRunsNodesAndFallsBackWithoutThem)
{
    const auto a = GeoLattice(3, 3);
    // Before any run the flying shape is the design shape.
    GeoExpectPoint(a->GetLuffAt(50.0, true), Point3d(0, 0, 1.5), "no result");
    EXPECT_FALSE(a->GetProjectedSectionCurve(50.0, 18, true).empty());
    a->SetNodeResults([](int) { return Point3d(0.25, 0.5, 0.0); }, [](int) { return Point3d(); });
    GeoExpectPoint(a->GetLuffAt(50.0, true), Point3d(0.25, 0.5, 1.5), "displaced");
    GeoExpectPoint(a->GetLuffAt(50.0, false), Point3d(0, 0, 1.5), "undeformed");
    EXPECT_NEAR(a->ProjectPointOnSurface(Point3d(1.0, 0.0, 1.0), true).y, 0.5, 1e-12);
}

TEST(StructGeometry, ProjectionTakesTheSurfacesDepthInsideAndLeavesOutsidePointsAlone)
{
    // 3 x 3 lattice, 2 m by 3 m; only the centre node (1, 0.2, 1.5) stands out.
    const auto a = GeoLattice(3, 3, 0.2);
    // In the triangle tack, foot middle, centre: weights 1/4, 1/2, 1/4.
    GeoExpectPoint(a->ProjectPointOnSurface(Point3d(0.75, 7.0, 0.375), false), Point3d(0.75, 0.05, 0.375),
                   "inside");
    GeoExpectPoint(a->GetProjectedPointOnCurvedSurface(Point3d(0.75, 7.0, 0.375), false),
                   Point3d(0.75, 0.05, 0.375), "curved");
    GeoExpectPoint(a->ProjectPointOnSurface(Point3d(-1.0, 7.0, 1.0), false), Point3d(-1.0, 7.0, 1.0), "outside");
}

TEST(StructGeometry, StraightSectionsByHeight)
{
    const auto a = GeoLattice(3, 3, 0.2);
    // Two points: the luff and leech points alone.
    const std::vector<Point3d> two = a->GetSectionCurve(40.0, 2, false, false);
    ASSERT_EQ(two.size(), 2u);
    GeoExpectPoint(two[0], Point3d(0, 0, 1.2), "luff end");
    GeoExpectPoint(two[1], Point3d(2, 0, 1.2), "leech end");
    // Four: the inner points lie at single-precision thirds of the chord and take the
    // surface's depth (here 0.2 x in the triangle tack, centre, luff middle).
    const std::vector<Point3d> four = a->GetSectionCurve(40.0, 4, false, false);
    ASSERT_EQ(four.size(), 4u);
    const double third = 2.0 * static_cast<double>(1.0f / 3.0f);
    EXPECT_NEAR(four[1].x, third, 1e-15);
    EXPECT_NEAR(four[1].y, 0.2 * third, 1e-12);
    EXPECT_NEAR(four[1].z, 1.2, 1e-12);
    // At the head and above: the head nodes from the luff to the leech, any count.
    for (double h : {100.0, 120.0}) {
        const std::vector<Point3d> head = a->GetSectionCurve(h, 7, false, false);
        ASSERT_EQ(head.size(), 3u);
        GeoExpectPoint(head.front(), Point3d(0, 0, 3), "head luff");
        GeoExpectPoint(head.back(), Point3d(2, 0, 3), "head leech");
    }
}

TEST(StructGeometry, StraightSectionAtTheFootTakesTheFootsDepthNotTheSurfaces)
{
    const auto a = GeoLattice(3, 3, 0.2);
    // The foot's middle node stands out and rises: the chord at z = 0 passes below it,
    // outside every element, so a projection would leave it at y = 0.
    GeoNodes(*a)[1] = Point3d(1.0, 0.3, 0.1);
    const std::vector<Point3d> foot = a->GetSectionCurve(0.0, 3, false, false);
    ASSERT_EQ(foot.size(), 3u);
    GeoExpectPoint(foot[1], Point3d(1.0, 0.3, 0.0), "foot middle");
    GeoExpectPoint(a->GetSectionCurve(-10.0, 3, false, false)[1], Point3d(1.0, 0.3, 0.0), "below the foot");
}

TEST(StructGeometry, PlaneCutKeepsEachEdgeOnceOrderedByX)
{
    // Four rows: the cut at half the luff passes between the node rows.
    const auto a = GeoLattice(3, 4, 0.2);
    const std::vector<Point3d> cut = a->GetProjectedSectionCurve(50.0, 18, false);
    // Three uprights and two diagonals cross; the inner upright and both diagonals
    // are shared by two elements each.
    ASSERT_EQ(cut.size(), 5u);
    const double xs[] = {0.0, 0.5, 1.0, 1.5, 2.0};
    for (size_t i = 0; i < cut.size(); ++i) {
        EXPECT_NEAR(cut[i].x, xs[i], 0.05) << i;
        EXPECT_NEAR(cut[i].z, 1.5, 1e-6) << i;
    }
    // The element order does not change the result.
    FemAnalysis b(GeoReversedLattice(3, 4, 0.2).release(), "Geo", 0.0, 0, false);
    const std::vector<Point3d> again = b.GetProjectedSectionCurve(50.0, 18, false);
    ASSERT_EQ(again.size(), cut.size());
    for (size_t i = 0; i < cut.size(); ++i)
        EXPECT_NEAR((again[i] - cut[i]).norm(), 0.0, 1e-9) << i;
}

TEST(StructGeometry, PlaneCutAtTheFootAndHeadGivesTheirNodesByX)
{
    const auto a = GeoLattice(3, 3);
    const std::vector<Point3d> foot = a->GetProjectedSectionCurve(0.0, 18, false);
    const std::vector<Point3d> head = a->GetProjectedSectionCurve(100.0, 18, false);
    ASSERT_EQ(foot.size(), 3u);
    ASSERT_EQ(head.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        GeoExpectPoint(foot[static_cast<size_t>(i)], Point3d(i, 0, 0), "foot");
        // The head list runs from the leech: sorted, it reads from the luff.
        GeoExpectPoint(head[static_cast<size_t>(i)], Point3d(i, 0, 3), "head");
    }
}

TEST(StructGeometry, PlaneCutThinsCrossingsCloserThanTheGapSteppingOnEachTime)
{
    // Slivers whose cuts lie at x = 0, 4e-6 and 8e-6, then two farther on. The second
    // goes (closer than 1e-5 to the first); the scan then steps on to the third, which
    // stays although it is within 1e-5 of the first.
    std::vector<Point3d> nodes = {{0, 0, 0}, {8e-6, 0, 0}, {0, 0, 1}, {8e-6, 0, 1}, {1, 0, 0}, {1, 0, 1}};
    auto mesh = std::make_unique<StructHandMesh>(
        nodes, std::vector<std::array<int, 3>>{{{0, 1, 3}}, {{0, 3, 2}}, {{1, 4, 5}}});
    mesh->SetCorners(0, 4, 5, 2);
    mesh->GetLuffNodeVec() = {2, 0};
    FemAnalysis a(mesh.release(), "Sliver", 0.0, 0, false);
    const std::vector<Point3d> cut = a.GetProjectedSectionCurve(50.0, 18, false);
    // The edge 0-3 is named by two elements and cut once.
    ASSERT_EQ(cut.size(), 4u);
    EXPECT_NEAR(cut[0].x, 0.0, 1e-12);
    EXPECT_NEAR(cut[1].x, 8e-6, 1e-12);
    EXPECT_NEAR(cut[2].x, 0.5 + 4e-6, 1e-9);
    EXPECT_NEAR(cut[3].x, 1.0, 1e-12);
}

TEST(StructGeometry, EdgeNodeTestIsTheClosedFan)
{
    const auto a = GeoLattice(3, 3);
    // The centre closes its fan of six; every boundary node is on the edge, the clew
    // with its single element too.
    EXPECT_FALSE(a->IsNodeOnEdge(4, false));
    for (int n : {0, 1, 2, 3, 5, 6, 7, 8})
        EXPECT_TRUE(a->IsNodeOnEdge(n, false)) << n;

    // A fan of six about node 0 with one triangle missing is open.
    std::vector<Point3d> ring = {{0, 0, 0}};
    for (int k = 0; k < 6; ++k)
        ring.emplace_back(std::cos(k * modelunits::kPi / 3), 0.0, std::sin(k * modelunits::kPi / 3));
    std::vector<std::array<int, 3>> full, open;
    for (int k = 0; k < 6; ++k) {
        full.push_back({{0, 1 + k, 1 + (k + 1) % 6}});
        if (k != 3)
            open.push_back(full.back());
    }
    FemAnalysis closedFan(new StructHandMesh(ring, full), "Fan", 0.0, 0, false);
    FemAnalysis openFan(new StructHandMesh(ring, open), "Fan", 0.0, 0, false);
    EXPECT_FALSE(closedFan.IsNodeOnEdge(0, false));
    EXPECT_TRUE(openFan.IsNodeOnEdge(0, false));
}

TEST(StructGeometry, EdgeCurvesAndNormals)
{
    const auto a = GeoLattice(3, 3, 0.2);
    // Two edge nodes: the straight cubic at thirds.
    const BezierCurveD straight = a->FindCurve(0, 2, false);
    GeoExpectPoint(straight.GetControlPoint(1), Point3d(2.0 / 3.0, 0, 0), "first third");
    GeoExpectPoint(straight.GetControlPoint(2), Point3d(4.0 / 3.0, 0, 0), "second third");
    // Interior to edge: the ends are the nodes and the curve leaves the centre level
    // with the surface there (the centre is the lattice's highest point).
    const BezierCurveD bent = a->FindCurve(4, 1, false);
    GeoExpectPoint(bent.GetControlPoint(0), Point3d(1.0, 0.2, 1.5), "start");
    GeoExpectPoint(bent.GetControlPoint(3), Point3d(1.0, 0.0, 0.0), "end");
    EXPECT_NEAR(bent.GetControlPoint(1).y, 0.2, 1e-12);

    // A flat sheet: every normal lies along the depth axis, the edge nodes' (from the
    // curves to their neighbours) and the clew's (one element) too.
    const auto flat = GeoLattice(3, 3);
    for (int n : {4, 0, 1, 2}) {
        const Point3d normal = flat->FindNodeNormal(n, false);
        EXPECT_NEAR(std::fabs(normal.y), 1.0, 1e-12) << n;
        EXPECT_NEAR(normal.x, 0.0, 1e-12) << n;
        EXPECT_NEAR(normal.z, 0.0, 1e-12) << n;
    }
}

TEST(StructGeometry, VanishingTangentAndNormalStayFinite)
{
    // A sheet standing in the y-z plane: its normal lies along x, which is the normal
    // of the plane through a vertical chord and the depth axis, so the tangent
    // vanishes; that end keeps the straight third.
    auto mesh = FemLattice(3, 3, 2.0, 3.0, 0.0);
    for (int i = 0; i < mesh->GetNumNodes(); ++i) {
        Point3d& p = mesh->GetNodes3d()[i];
        p = Point3d(0.0, p.x, p.z);
    }
    FemAnalysis a(mesh.release(), "Upright", 0.0, 0, false);
    const BezierCurveD curve = a.FindCurve(4, 7, false);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(GeoFinite(curve.GetControlPoint(k))) << k;
    GeoExpectPoint(curve.GetControlPoint(1), Point3d(0, 1, 2.0), "straight third");

    // A node whose elements have no area has no normal: zero, not NaN.
    std::vector<Point3d> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    FemAnalysis degenerate(new StructHandMesh(line, {{{0, 1, 2}}}), "Line", 0.0, 0, false);
    for (int n : {0, 1, 2})
        EXPECT_TRUE(GeoFinite(degenerate.FindNodeNormal(n, false))) << n;
}

TEST(StructGeometry, EdgeDepthsAgainstTheirStraightLines)
{
    struct Case {
        const char* what;
        int node;
        Point3d moveTo;
        double (StructAnalysisFEM::*depth)(double, bool) const;
        double distance;
        double want;
    } cases[] = {
        {"straight luff", -1, Point3d(), &StructAnalysisFEM::GetLuffCurveDepth, 1.5, 0.0},
        // The luff node moved aft lies at the larger x: positive; forward: negative.
        {"luff aft", 3, Point3d(0.1, 0, 1.5), &StructAnalysisFEM::GetLuffCurveDepth, 1.5, 0.1},
        {"luff forward", 3, Point3d(-0.1, 0, 1.5), &StructAnalysisFEM::GetLuffCurveDepth, 1.5, -0.1},
        // The foot's depth is its height off the straight foot: negative when higher.
        {"foot raised", 1, Point3d(1, 0, 0.05), &StructAnalysisFEM::GetFootCurveDepth, 1.0, -0.05},
        {"foot lowered", 1, Point3d(1, 0, -0.05), &StructAnalysisFEM::GetFootCurveDepth, 1.0, 0.05},
        // A foot bowed in y has no depth: the foot point counts as lying at y = 0.
        {"foot bowed", 1, Point3d(1, 0.3, 0), &StructAnalysisFEM::GetFootCurveDepth, 1.0, 0.0},
        {"leech roach", 5, Point3d(2.1, 0, 1.5), &StructAnalysisFEM::GetLeechCurveDepth, 1.5, 0.1},
        {"leech hollow", 5, Point3d(1.9, 0, 1.5), &StructAnalysisFEM::GetLeechCurveDepth, 1.5, -0.1},
        // A leech twisted off in y is measured about the luff point: only its larger
        // distance from the luff counts.
        {"leech twisted", 5, Point3d(2, 0.3, 1.5), &StructAnalysisFEM::GetLeechCurveDepth, 1.5,
         std::hypot(2.0, 0.3) - 2.0},
    };
    for (const Case& c : cases) {
        const auto a = GeoLattice(3, 3);
        if (c.node >= 0)
            GeoNodes(*a)[c.node] = c.moveTo;
        EXPECT_NEAR(((*a).*c.depth)(c.distance, false), c.want, 1e-9) << c.what;
    }
}

TEST(StructGeometry, RoachIsTheLeechsDistanceFromItsLineNeverNegativeAndZeroAtTheHead)
{
    for (double x : {2.1, 1.9}) {
        const auto a = GeoLattice(3, 3);
        GeoNodes(*a)[5] = Point3d(x, 0, 1.5);
        EXPECT_NEAR(a->GetRoach(50.0, Point3d(0, 0, 1.5), false), 0.1, 1e-9) << x;
        EXPECT_NEAR(a->GetRoach(0.0, Point3d(0, 0, 1.5), false), 0.0, 1e-12) << x;
        // At the head the cutting plane has no direction.
        EXPECT_EQ(a->GetRoach(100.0, Point3d(0, 0, 1.5), false), 0.0) << x;
    }
}

TEST(StructGeometry, ReferenceMainsSectionsRunFromTheLuffAtItsHeightOrderedByX)
{
    FemAnalysis* main = structtest::FlyingReferenceMain();
    ASSERT_NE(main, nullptr);
    for (double h : {20.0, 50.0, 80.0})
        for (bool displaced : {false, true}) {
            const std::vector<Point3d> cut = main->GetProjectedSectionCurve(h, 18, displaced);
            ASSERT_GT(cut.size(), 3u) << h;
            const Point3d luff = main->GetLuffAt(h, displaced);
            // The luff's crossing is the luff point itself: both its nodes are edge
            // nodes, so the edge curve is straight.
            EXPECT_NEAR((cut.front() - luff).norm(), 0.0, 1e-6) << h << " " << displaced;
            for (size_t i = 0; i < cut.size(); ++i) {
                EXPECT_NEAR(cut[i].z, luff.z, 1e-6) << h << " " << i;
                if (i > 0) {
                    EXPECT_GE(cut[i].x, cut[i - 1].x) << h << " " << i;
                }
            }
            EXPECT_TRUE(std::isfinite(main->GetLeechCurveDepth(1.0, displaced)));
            EXPECT_GE(main->GetRoach(h, luff, displaced), 0.0);
        }
}
