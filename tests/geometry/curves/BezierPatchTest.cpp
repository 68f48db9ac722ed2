#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierPatch.h"

#include "support/BezierTestSupport.h"
#include "support/GlFixture.h"
#include "support/OwnedArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using beziertest::Captured;
using beziertest::Dist;

namespace {

constexpr int kPatchSide = 300000; // 3 m

BezierCurve Line(Point3i a, Point3i b)
{
    BezierCurve c;
    c.MakeStraightLine(a, b);
    return c;
}

BezierCurve Cubic(Point3i p0, Point3i p1, Point3i p2, Point3i p3)
{
    const Point3i pts[4] = {p0, p1, p2, p3};
    BezierCurve c;
    c.SetControlPoints(pts);
    return c;
}

// The flat square (0, y, 0) to (side, y, side) in the plane at depth y, handles at thirds.
BezierPatch Square(int y = 0, int side = kPatchSide)
{
    BezierCurve bottom = Line(Point3i(0, y, 0), Point3i(side, y, 0));
    BezierCurve top = Line(Point3i(0, y, side), Point3i(side, y, side));
    BezierCurve left = Line(Point3i(0, y, 0), Point3i(0, y, side));
    BezierCurve right = Line(Point3i(side, y, 0), Point3i(side, y, side));
    return BezierPatch(&bottom, &top, &left, &right);
}

// A sail-like piece: boundary curves with depth in y, so the surface is doubly curved.
BezierPatch Curved()
{
    BezierCurve bottom = Cubic(Point3i(0, 0, 0), Point3i(100000, 30000, -5000), Point3i(200000, 25000, 5000),
                               Point3i(300000, 0, 0));
    BezierCurve top = Cubic(Point3i(20000, 0, 300000), Point3i(110000, 20000, 305000),
                            Point3i(200000, 15000, 310000), Point3i(280000, 0, 300000));
    BezierCurve left = Cubic(Point3i(0, 0, 0), Point3i(5000, 0, 100000), Point3i(15000, 0, 200000),
                             Point3i(20000, 0, 300000));
    BezierCurve right = Cubic(Point3i(300000, 0, 0), Point3i(295000, 0, 100000), Point3i(285000, 0, 200000),
                              Point3i(280000, 0, 300000));
    return BezierPatch(&bottom, &top, &left, &right);
}

} // namespace

TEST(BezierPatchTest, SquareNetIsTheRegularSevenBySevenGrid)
{
    const BezierPatch patch = Square();
    for (int k = 0; k < 7; ++k)
        for (int l = 0; l < 7; ++l)
            EXPECT_EQ(patch.GetNetPoint(k, l), Point3i(50000 * l, 0, 50000 * k)) << k << "," << l;
    EXPECT_EQ(patch.GetBottomRight(), Point3i(kPatchSide, 0, 0));
    EXPECT_EQ(patch.GetTopLeft(), Point3i(0, 0, kPatchSide));
}

// The left strip (rows 2 to 4 of net column 1 minus the left curve) blends the bottom
// and top handle vectors: the middle entry is the mean of the two directions each
// scaled to the other end's length, entries 2 and 4 lean towards the near end.
TEST(BezierPatchTest, StripsBlendEndVectorsOfDifferentLengthAndDirection)
{
    struct Case {
        Point3i bottomP1;    // bottom raised Q1 - Q0 is half of P1 - P0
        Point3i topP1;       // relative to the top start (0, 0, kPatchSide)
        Point3d expected[3]; // left strip entries 2, 3, 4
    };
    const Case cases[] = {
        // E0 = (75000, 0, 0), E6 = (50000, 0, 0): r = 1.5.
        {Point3i(150000, 0, 0), Point3i(100000, 0, 0),
         {Point3d(70000, 0, 0), Point3d(62500, 0, 0), Point3d(55000, 0, 0)}},
        // E0 = (50000, 0, 0), E6 = (0, 75000, 0): entry 3 is (75000 x + 50000 y)/2.
        {Point3i(100000, 0, 0), Point3i(0, 150000, 0),
         {Point3d(45000, 10000, 0), Point3d(37500, 25000, 0), Point3d(15000, 55000, 0)}},
        // Equal lengths: (4 E0 + E6)/5, (E0 + E6)/2, (E0 + 4 E6)/5.
        {Point3i(100000, 0, 0), Point3i(0, 100000, 0),
         {Point3d(40000, 10000, 0), Point3d(25000, 25000, 0), Point3d(10000, 40000, 0)}},
    };
    for (const Case& c : cases) {
        const Point3i topStart(0, 0, kPatchSide);
        BezierCurve bottom = Cubic(Point3i(0, 0, 0), c.bottomP1, Point3i(200000, 0, 0), Point3i(kPatchSide, 0, 0));
        BezierCurve top = Cubic(topStart, topStart + c.topP1, Point3i(200000, 0, kPatchSide), Point3i(kPatchSide, 0, kPatchSide));
        BezierCurve left = Line(Point3i(0, 0, 0), topStart);
        BezierCurve right = Line(Point3i(kPatchSide, 0, 0), Point3i(kPatchSide, 0, kPatchSide));
        const BezierPatch patch(&bottom, &top, &left, &right);
        for (int i = 0; i < 3; ++i) {
            const int k = 2 + i;
            const Point3i strip = patch.GetNetPoint(k, 1) - Point3i(0, 0, 50000 * k);
            EXPECT_NEAR(strip.x, c.expected[i].x, 1.0) << k;
            EXPECT_NEAR(strip.y, c.expected[i].y, 1.0) << k;
            EXPECT_NEAR(strip.z, c.expected[i].z, 1.0) << k;
        }
    }
}

// A top curve shrunk to a point (a head patch) has zero end vectors: the strips along
// the left and right edges fade the bottom handle vector out instead of losing their
// middle entries to a 0/0 ratio.
TEST(BezierPatchTest, ZeroEndVectorFadesTheStripOut)
{
    const Point3i head(150000, 0, kPatchSide);
    BezierCurve bottom = Line(Point3i(0, 0, 0), Point3i(kPatchSide, 0, 0));
    BezierCurve top = Line(head, head);
    BezierCurve left = Line(Point3i(0, 0, 0), head);
    BezierCurve right = Line(Point3i(kPatchSide, 0, 0), head);
    const BezierPatch patch(&bottom, &top, &left, &right);
    const int expectedX[3] = {40000, 25000, 10000};
    for (int i = 0; i < 3; ++i) {
        const int k = 2 + i;
        EXPECT_EQ(patch.GetNetPoint(k, 1) - patch.GetNetPoint(k, 0), Point3i(expectedX[i], 0, 0)) << k;
        EXPECT_EQ(patch.GetNetPoint(k, 5) - patch.GetNetPoint(k, 6), Point3i(-expectedX[i], 0, 0)) << k;
    }
}

TEST(BezierPatchTest, EdgesAreNewCubicsWithoutDoubleCopies)
{
    const BezierPatch patch = Square();
    std::unique_ptr<BezierCurve> left(patch.GetLeft());
    const Point3i expected[4] = {Point3i(0, 0, 0), Point3i(0, 0, 100000), Point3i(0, 0, 200000),
                                 Point3i(0, 0, 300000)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(left->GetControlPoint(i), expected[i]);
    EXPECT_EQ(left->Evaluate(0.5), Point3i(0, 0, 0)); // not refreshed yet
    BezierCurve refreshed(left.get());
    EXPECT_EQ(refreshed.Evaluate(0.5), Point3i(0, 0, 150000));

    std::unique_ptr<BezierCurve> right(patch.GetRight());
    std::unique_ptr<BezierCurve> top(patch.GetTop());
    std::unique_ptr<BezierCurve> bottom(patch.GetBottom());
    EXPECT_EQ(right->GetControlPoint(1), Point3i(kPatchSide, 0, 100000));
    EXPECT_EQ(top->GetControlPoint(2), Point3i(200000, 0, kPatchSide));
    EXPECT_EQ(bottom->GetControlPoint(3), Point3i(kPatchSide, 0, 0));
}

TEST(BezierPatchTest, GridCountsFollowTheSteps)
{
    const BezierPatch patch = Square();
    struct Case {
        double ds, dt;
        int points;
    };
    for (const Case& c : {Case{0.1, 0.1, 121}, Case{0.2, 0.2, 36}, Case{0.05, 0.05, 441}, Case{0.4, 0.4, 9},
                          Case{0.3, 0.5, 12}}) {
        std::unique_ptr<Point3i[]> grid(patch.Evaluate(c.ds, c.dt));
        ASSERT_NE(grid, nullptr);
        const int ns = 1 + static_cast<int>(1.0 / c.ds);
        const int nt = 1 + static_cast<int>(1.0 / c.dt);
        EXPECT_EQ(ns * nt, c.points);
        EXPECT_EQ(grid[0], Point3i(0, 0, 0));
        // out[k*nt + m] lies at s = k*ds, t = m*dt: the last sample is the accumulated
        // multiple, which need not reach the edge.
        for (int k = 0; k < ns; ++k)
            for (int m = 0; m < nt; ++m) {
                const Point3i& p = grid[k * nt + m];
                EXPECT_NEAR(p.x, k * c.ds * kPatchSide, 4.0) << c.ds << " " << k << "," << m;
                EXPECT_NEAR(p.z, m * c.dt * kPatchSide, 4.0) << c.dt << " " << k << "," << m;
                EXPECT_EQ(p.y, 0);
            }
    }
    EXPECT_EQ(patch.Evaluate(0.0, 0.1), nullptr);
    EXPECT_EQ(patch.Evaluate(0.1, -0.1), nullptr);
}

TEST(BezierPatchTest, WindowCountsDifferBetweenSAndT)
{
    const BezierPatch patch = Square();
    struct Case {
        double s0, ds, t0, dt;
        int ns, nt;
    };
    for (const Case& c : {Case{0, 0.1, 0, 0.1, 11, 11}, Case{0.5, 0.25, 0.5, 0.25, 2, 3}, Case{1.5, 0.25, 0, 0.5, 0, 3}}) {
        int ns = -1;
        int nt = -1;
        std::unique_ptr<Point3i[]> grid(patch.Evaluate(c.s0, c.ds, c.t0, c.dt, &ns, &nt));
        EXPECT_EQ(ns, c.ns) << c.s0;
        EXPECT_EQ(nt, c.nt) << c.s0;
        ASSERT_NE(grid, nullptr);
        if (ns > 0 && nt > 0) {
            EXPECT_NEAR(grid[0].x, c.s0 * kPatchSide, 6.0);
            EXPECT_NEAR(grid[ns * nt - 1].z, (c.t0 + (nt - 1) * c.dt) * kPatchSide, 6.0);
        }
    }
}

TEST(BezierPatchTest, PointsTangentsAndNormalsOfTheSquare)
{
    const BezierPatch patch = Square();
    EXPECT_EQ(patch.EvaluateP(0, 0), Point3i(0, 0, 0));
    EXPECT_EQ(patch.EvaluateP(1, 1), Point3i(kPatchSide, 0, kPatchSide));
    EXPECT_EQ(patch.EvaluateP(0.5, 0.25), Point3i(150000, 0, 75000));
    EXPECT_NEAR(patch.GetXTangent(0.3, 0.6), kPatchSide, 1.0);
    EXPECT_NEAR(patch.GetZTangent(0.3, 0.6), kPatchSide, 1.0);
    const Point3d n = patch.GetSurfaceNormal(0.3, 0.6);
    EXPECT_NEAR(n.y, 1.0, 1e-12);

    std::unique_ptr<Point3d[]> normals(patch.GetSurfaceNormals(0.25, 0.5));
    for (int i = 0; i < 15; ++i)
        EXPECT_NEAR(normals[i].y, 1.0, 1e-12) << i;

    std::unique_ptr<SexticBezierCurve> u(patch.Evaluate_U(0.5));
    std::unique_ptr<SexticBezierCurve> v(patch.Evaluate_V(0.5));
    EXPECT_EQ(u->GetControlPoint(0), Point3i(0, 0, 150000));
    EXPECT_EQ(u->GetControlPoint(6), Point3i(kPatchSide, 0, 150000));
    EXPECT_EQ(v->GetControlPoint(6), Point3i(150000, 0, kPatchSide));
}

TEST(BezierPatchTest, InsideTestUsesTheCornerQuadrilateral)
{
    // The bottom edge sags 75000 units below its corners.
    BezierCurve bottom = Cubic(Point3i(0, 0, 0), Point3i(100000, 0, -100000), Point3i(200000, 0, -100000),
                               Point3i(kPatchSide, 0, 0));
    BezierCurve top = Line(Point3i(0, 0, kPatchSide), Point3i(kPatchSide, 0, kPatchSide));
    BezierCurve left = Line(Point3i(0, 0, 0), Point3i(0, 0, kPatchSide));
    BezierCurve right = Line(Point3i(kPatchSide, 0, 0), Point3i(kPatchSide, 0, kPatchSide));
    const BezierPatch patch(&bottom, &top, &left, &right);
    EXPECT_TRUE(patch.InsideTest(Point3i(150000, 0, 100000)));
    // The test ray from (-100000, -100000) runs through the corner (0, 0) here.
    EXPECT_TRUE(patch.InsideTest(Point3i(150000, 0, 150000)));
    // Beyond the top-left corner the ray grazes it and stays outside.
    EXPECT_FALSE(patch.InsideTest(Point3i(25000, 0, 400000)));
    EXPECT_FALSE(patch.InsideTest(Point3i(150000, 0, -30000))); // inside the sag only
    EXPECT_FALSE(patch.InsideTest(Point3i(350000, 0, 150000)));
    EXPECT_FALSE(patch.InsideTest(Point3i(150000, 0, 350000)));
}

TEST(BezierPatchTest, FindPointOnAFlatPatch)
{
    const BezierPatch patch = Square(5000);
    Point3i out;
    // The grid samples round each of their terms, so the faces lie a few units off the
    // plane.
    ASSERT_TRUE(patch.FindPoint(Point2d(123456.7, 234567.8), out));
    EXPECT_NEAR(out.x, 123456, 1);
    EXPECT_NEAR(out.y, 5000, 4);
    EXPECT_NEAR(out.z, 234567, 1);
    // The strips of the last grid column and the first.
    ASSERT_TRUE(patch.FindPoint(Point2d(297000, 100000), out));
    EXPECT_NEAR(out.y, 5000, 4);
    ASSERT_TRUE(patch.FindPoint(Point2d(3000, 100000), out));

    // Corners and the bottom, right and top edges are never found; out stays.
    const Point3i untouched(-1, -2, -3);
    for (Point2d q : {Point2d(0, 0), Point2d(kPatchSide, kPatchSide), Point2d(150000, 0), Point2d(kPatchSide, 150000),
                      Point2d(150000, kPatchSide), Point2d(400000, 150000)}) {
        out = untouched;
        EXPECT_FALSE(patch.FindPoint(q, out)) << q.x << "," << q.y;
        EXPECT_EQ(out, untouched);
    }
    // The probe reaches 1 m from y = 0 only.
    const BezierPatch deep = Square(150000);
    EXPECT_FALSE(deep.FindPoint(Point2d(123456.7, 234567.8), out));
}

TEST(BezierPatchTest, DepthSearchWritesYOnlyWhenCloseEnough)
{
    const BezierPatch patch = Square(5000);
    Point3i p(123456, -7, 234567);
    EXPECT_TRUE(patch.PointAtXZ(p));
    EXPECT_EQ(p, Point3i(123456, 5000, 234567));

    // Outside: the parameters stop at the edge, far more than 10 units away.
    Point3i outside(400000, -7, 150000);
    EXPECT_FALSE(patch.PointAtXZ(outside));
    EXPECT_EQ(outside, Point3i(400000, -7, 150000));

    // dist = 0 never writes; dist < 0 always does.
    Point3d n(9, 9, 9);
    int dist = 0;
    Point3i q(100000, -7, 100000);
    EXPECT_TRUE(patch.PointAtXZ(q, n, dist));
    EXPECT_EQ(q.y, -7);
    EXPECT_EQ(n, Point3d(9, 9, 9));
    dist = -1;
    Point3i r(400000, -7, 150000);
    EXPECT_FALSE(patch.PointAtXZ(r, n, dist));
    EXPECT_EQ(r.y, 5000);
}

// On a doubly curved patch the search lands on the surface point of known
// parameters, and the five-argument form gives those parameters and the normal.
TEST(BezierPatchTest, DepthSearchFindsKnownSurfacePoints)
{
    const BezierPatch patch = Curved();
    for (double s : {0.1, 0.45, 0.9})
        for (double t : {0.15, 0.5, 0.85}) {
            const Point3i target = patch.EvaluateP(s, t);
            Point3i p(target.x, 0, target.z);
            Point3d n;
            int dist = 1000;
            double fs = -1;
            double ft = -1;
            ASSERT_TRUE(patch.PointAtXZ(p, n, dist, fs, ft)) << s << "," << t;
            EXPECT_NEAR(p.y, target.y, 3.0) << s << "," << t;
            EXPECT_LE(dist, 2);
            EXPECT_NEAR(fs, s, 1e-3);
            EXPECT_NEAR(ft, t, 1e-3);
            const Point3d expected = patch.GetSurfaceNormal(fs, ft);
            EXPECT_NEAR((n - expected).norm(), 0.0, 1e-12);
            EXPECT_NEAR(n.norm(), 1.0, 1e-12);
        }
}

TEST(BezierPatchTest, AreaOfSquaresIncludingOnesBeyondThirtyTwoBitProducts)
{
    // The grid samples round each term, a few units per point.
    EXPECT_NEAR(Square().CalculateArea(0.1), 9e10, 9e5);
    // 30 m square at step 0.5: each cell's doubled triangle area is 2.25e12 square units.
    EXPECT_NEAR(Square(0, 3000000).CalculateArea(0.5), 9e12, 9e7);
    EXPECT_EQ(Square().CalculateArea(0.0), 0.0);
}

TEST(BezierPatchTest, HorizontalPlaneCutFillsTheListFromTheSweep)
{
    const BezierPatch patch = Square();
    struct Case {
        double step;
        int count;
    };
    for (const Case& c : {Case{0.1, 11}, Case{0.25, 5}}) {
        testsupport::OwnedArray<Point3i> out(nullptr);
        const int m = patch.PlaneIntersections(Point3i(0, 0, 250000), Point3d(0, 0, 1), c.step, out.Out());
        ASSERT_EQ(m, c.count) << c.step;
        for (int i = 0; i < m; ++i) {
            EXPECT_NEAR(out[i].z, 250000, 1) << i;
            EXPECT_NEAR(out[i].x, i * c.step * kPatchSide, 2) << i;
        }
    }
}

TEST(BezierPatchTest, PlaneCutOrdersItsPointsAlongTheCut)
{
    const BezierPatch patch = Square();
    // Vertical plane x = 150000: swept along the s-curves, points rising in z.
    testsupport::OwnedArray<Point3i> out(nullptr);
    int m = patch.PlaneIntersections(Point3i(150000, 0, 0), Point3i(1, 0, 0), 0.1, out.Out());
    ASSERT_EQ(m, 11);
    for (int i = 0; i < m; ++i)
        EXPECT_NEAR(out[i].z, i * 30000.0, 2) << i;

    // A tilted plane facing backwards (n.x < 0) still comes out in increasing s.
    m = patch.PlaneIntersections(Point3i(150000, 0, 150000), Point3d(-1, 0, 10), 0.1, out.Out());
    ASSERT_GE(m, 10);
    for (int i = 1; i < m; ++i)
        EXPECT_GT(out[i].x, out[i - 1].x) << i;

    // x + z = 550000 cuts only the top-right corner: the sweep finds two points and
    // the right edge point joins the end the cut leaves the patch by.
    m = patch.PlaneIntersections(Point3i(kPatchSide, 0, 250000), Point3d(1, 0, 1), 0.1, out.Out());
    ASSERT_EQ(m, 3);
    EXPECT_LE(Dist(out[0], Point3i(kPatchSide, 0, 250000)), 2.0);
    EXPECT_LE(Dist(out[1], Point3i(280000, 0, 270000)), 2.0);
    EXPECT_LE(Dist(out[2], Point3i(250000, 0, kPatchSide)), 2.0);
}

TEST(BezierPatchTest, PlaneMissingTheCornerChordsLeavesTheOutputAlone)
{
    const BezierPatch patch = Square();
    Point3i sentinel;
    Point3i* out = &sentinel;
    EXPECT_EQ(patch.PlaneIntersections(Point3i(0, 0, 500000), Point3d(0, 0, 1), 0.1, &out), 0);
    EXPECT_EQ(out, &sentinel);
    EXPECT_EQ(patch.PlaneIntersections(Point3i(0, 0, 150000), Point3d(0, 0, 1), 0.0, &out), 0);
    EXPECT_EQ(out, &sentinel);

    const BezierCurve before = Line(Point3i(1, 2, 3), Point3i(4, 5, 6));
    BezierCurve curve = before;
    EXPECT_FALSE(patch.PlaneIntersect(Point3i(0, 0, 500000), Point3i(0, 0, 1), curve));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(curve.GetControlPoint(i), before.GetControlPoint(i));
}

// The surface normals there are products of two 300000-unit tangents (9e10), beyond
// 32 bits; the handles still leave each end along the cut.
TEST(BezierPatchTest, PlaneIntersectRunsFromTopEdgeToBottomEdge)
{
    const BezierPatch patch = Square();
    BezierCurve curve;
    ASSERT_TRUE(patch.PlaneIntersect(Point3i(150000, 0, 0), Point3i(1, 0, 0), curve));
    EXPECT_LE(Dist(curve.GetControlPoint(0), Point3i(150000, 0, kPatchSide)), 1.0);
    EXPECT_LE(Dist(curve.GetControlPoint(1), Point3i(150000, 0, kPatchSide - 105000)), 1.0);
    EXPECT_LE(Dist(curve.GetControlPoint(2), Point3i(150000, 0, 105000)), 1.0);
    EXPECT_LE(Dist(curve.GetControlPoint(3), Point3i(150000, 0, 0)), 1.0);
}

TEST(BezierPatchTest, RotationTurnsTheNetAboutZThenX)
{
    BezierPatch patch = Square();
    const BezierPatch original = patch;
    patch.RotatePatch(Point3d(0, 0, 1.570796326794895));
    EXPECT_EQ(patch.GetNetPoint(0, 2), Point3i(0, -100000, 0));
    EXPECT_EQ(original.GetNetPoint(0, 2), Point3i(100000, 0, 0)); // copies are independent

    BezierPatch tilted = Square();
    tilted.RotatePatch(Point3d(1.570796326794895, 0, 0));
    EXPECT_EQ(tilted.GetNetPoint(2, 0), Point3i(0, -100000, 0));
    // The surface follows the net.
    EXPECT_NEAR(tilted.EvaluateP(0, 1).y, -kPatchSide, 1.0);
}

TEST(BezierPatchTest, DumpsWriteTheNetByColumnsAndTheMeshByPoints)
{
    const BezierPatch patch = Square();
    const std::string net = Captured([&](FILE* f) { patch.Dump(f); });
    const std::string zeros = "  0.0000   0.0000   0.0000   0.0000   0.0000   0.0000   0.0000 \n";
    const std::string rising =
        "  0.0000 50000.0000 100000.0000 150000.0000 200000.0000 250000.0000 300000.0000 \n";
    EXPECT_EQ(net.substr(0, 2 * zeros.size() + rising.size()), zeros + zeros + rising);
    EXPECT_EQ(std::count(net.begin(), net.end(), '\n'), 7 * 3 + 2);
    EXPECT_EQ(net.substr(net.size() - 2), "\n\n");

    const std::string mesh = Captured([&](FILE* f) { patch.DumpMesh(f); });
    EXPECT_EQ(std::count(mesh.begin(), mesh.end(), '\n'), 36);
    EXPECT_EQ(mesh.substr(0, 27), "  0.0000   0.0000   0.0000\n");
    patch.Dump(nullptr);
}

class BezierPatchGlTest : public GlTest {};

TEST_F(BezierPatchGlTest, WireFrameAndNetAreLineStrips)
{
    const BezierPatch patch = Square();
    glViewport(0, 0, Width(), Height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1000.0, 301000.0, -1000.0, 301000.0, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    // Model (x, y, z) seen as (x, z, y): the patch faces the viewer.
    const GLdouble axes[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    glLoadMatrixd(axes);
    auto lines = [&](auto draw) {
        std::vector<GLfloat> buffer(8192, 0.0f);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint count = glRenderMode(GL_RENDER);
        int n = 0;
        for (GLint i = 0; i < count; i += 7) {
            EXPECT_TRUE(buffer[i] == GL_LINE_RESET_TOKEN || buffer[i] == GL_LINE_TOKEN) << i;
            ++n;
        }
        return n;
    };
    // 22 strips of 11 grid points; 14 strips of 7 net points.
    EXPECT_EQ(lines([&] { patch.DrawGL(); }), 22 * 10);
    EXPECT_EQ(lines([&] { patch.DrawMeshGL(0); }), 14 * 6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
