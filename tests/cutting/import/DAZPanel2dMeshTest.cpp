// Stations, strips, folds and the flat-to-3D mappings of an imported panel.
#include "cutting/import/DAZPanel2d.h"

#include "DAZSailFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dazmeshtest {

using dazsailfixture::Line;

// Builds a flat panel 100000 by 50000 units (1 m by 50 cm) and checks its stations, triangle
// strips, folds and lookups. Tests start from Panel, call Make3dPoints(n) to lay n stations on top
// and bottom, and then, where triangles are needed, CreateTrianglesBoth, since the strips refer to
// stations by index. Indices 0 to n-1 are the top and n to 2n-1 the bottom, both counted from the
// luff. Folds move the 3D stations while the 2D ones stay flat, so the lookups can be checked
// against the folded vertices.
constexpr double kW = 100000.0;
constexpr double kH = 50000.0;

// A flat panel in model units; the luff may bulge forward by bulge at mid height.
DAZPanel2d Panel(double bulge = 0.0, double topLeftX = 0.0)
{
    // The edges form a chain: luff down, bottom to the leech, leech up, top back to the luff.
    // Without a bulge the luff has just its two ends, with one it gets a third point in the
    // middle.
    polyLine3d luff = bulge == 0.0 ? Line({{topLeftX, 0, kH}, {0, 0, 0}})
                                   : Line({{topLeftX, 0, kH}, {-bulge, 0, kH / 2}, {0, 0, 0}});
    polyLine3d bottom = Line({{0, 0, 0}, {kW / 2, 0, 0}, {kW, 0, 0}});
    polyLine3d leech = Line({{kW, 0, 0}, {kW, 0, kH}});
    polyLine3d top = Line({{kW, 0, kH}, {topLeftX, 0, kH}});
    DAZPanel2d p;
    // The helper returns a value, so it can't use gtest's ASSERT macros. After a failure here the
    // caller carries on with the panel as it is.
    EXPECT_TRUE(p.CreateFromEdges(&luff, &bottom, &leech, &top));
    return p;
}

void ExpectNear(const Point3d& a, const Point3d& b, double tol, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(DAZPanel2dMesh, ResamplingLaysFortyStationsFlatAndKeepsTheSides)
{
    DAZPanel2d p = Panel(3000.0);
    p.Make3dPoints(40);
    ASSERT_EQ(p.GetTopPoly3d()->points.size(), 40u);
    ASSERT_EQ(p.GetBottomPoly3d()->points.size(), 40u);
    EXPECT_EQ(p.GetBottomPoly3d()->points.front(), Point3d(0, 0, 0));
    EXPECT_EQ(p.GetBottomPoly3d()->points.back(), Point3d(kW, 0, 0));
    // The top edge is stored in chain direction, so its first point is at the leech, although
    // station index 0 names its luff end.
    EXPECT_EQ(p.GetTopPoly3d()->points.front(), Point3d(kW, 0, kH));
    for (const Point3d& q : p.GetTopPoly3d()->points)
        EXPECT_EQ(q.y, 0.0);
    // Only top and bottom are resampled. The bulged luff still has its three points and the leech
    // its two.
    EXPECT_EQ(p.GetLuffPoly3d()->points.size(), 3u);
    EXPECT_EQ(p.GetLeechPoly3d()->points.size(), 2u);
}

TEST(DAZPanel2dMesh, StationIndicesOutsideTheEdgesReadZeroAndWriteNothing)
{
    DAZPanel2d p = Panel();
    p.Make3dPoints(5);
    EXPECT_EQ(p.GetEdgePointByIndex(0), Point3d(0, 0, kH)); // top station 0 is the luff end
    EXPECT_EQ(p.GetEdgePointByIndex(9), Point3d(kW, 0, 0));
    // With 5 stations per edge the valid indices are 0 to 9, so -1 and 10 are the nearest ones
    // outside.
    for (int i : {-1, 10}) {
        EXPECT_EQ(p.GetEdgePointByIndex(i), Point3d(0, 0, 0));
        EXPECT_EQ(p.GetEdgePointByIndex2D(i), Point2d(0, 0));
        const DAZPanel2d before(p);
        p.SetEdgePointByIndex(Point3d(1, 2, 3), i);
        EXPECT_EQ(p.GetTopPoly3d()->points, before.GetTopPoly3d()->points);
        EXPECT_EQ(p.GetBottomPoly3d()->points, before.GetBottomPoly3d()->points);
    }
}

std::vector<std::array<int, 3>> Vertices(const std::vector<DAZPanel2d::Tri>& strip)
{
    std::vector<std::array<int, 3>> v;
    // The vertex order is kept, so a triangle that has the right corners but starts at another one
    // counts as different.
    for (const auto& t : strip)
        v.push_back({t.vertex0, t.vertex1, t.vertex2});
    return v;
}

TEST(DAZPanel2dMesh, ThreeStationStripsSplitEachQuadAlongOppositeDiagonals)
{
    DAZPanel2d p = Panel();
    p.Make3dPoints(3);
    p.CreateTrianglesBoth(true);
    using V = std::vector<std::array<int, 3>>;
    // With three stations the top is 0, 1, 2 and the bottom 3, 4, 5. Quad 0 has the corners 0, 1,
    // 3, 4: strip A cuts it from 1 to 3, strip B from 0 to 4. In each quad the two triangles share
    // the last two vertices of the first one, which the second lists in reverse.
    EXPECT_EQ(Vertices(p.GetStripA()), (V{{0, 1, 3}, {4, 3, 1}, {1, 2, 4}, {5, 4, 2}}));
    EXPECT_EQ(Vertices(p.GetStripB()), (V{{3, 4, 0}, {1, 0, 4}, {4, 5, 1}, {2, 1, 5}}));
    const DAZPanel2d::Tri& t = p.GetStripA()[0];
    // Triangle {0, 1, 3} has a step of the top edge as side 01, the luff rung as side 02 and the
    // diagonal as side 12.
    EXPECT_DOUBLE_EQ(t.len01, kW / 2);
    EXPECT_DOUBLE_EQ(t.len02, kH);
    EXPECT_DOUBLE_EQ(t.len12, std::hypot(kW / 2, kH));
    EXPECT_EQ(t.angle, 0.0);
    EXPECT_FALSE(p.GetFromCentre());
}

TEST(DAZPanel2dMesh, StripsFromTheCentreMirrorTheLuffHalf)
{
    DAZPanel2d p = Panel();
    p.Make3dPoints(5);
    p.CreateTrianglesBoth(true);
    // Both plain strips have to be copied before the next call, which rebuilds strip A. Five
    // stations give 4 quads and 8 triangles; the first 4 triangles, the two quads at the luff,
    // take strip B's pattern and the others keep strip A's.
    const auto plainB = Vertices(p.GetStripB());
    const auto plainA = Vertices(p.GetStripA());
    p.CreateTrianglesFromCentreBoth(true);
    const auto centreA = Vertices(p.GetStripA());
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(centreA[t], t < 4 ? plainB[t] : plainA[t]) << t;
    EXPECT_TRUE(p.GetFromCentre());
    EXPECT_FALSE(p.GetIsUpperTriangulated(2));
    EXPECT_TRUE(p.GetIsUpperTriangulated(5));
}

TEST(DAZPanel2dMesh, ForwardFoldCarriesEverythingBeyondTheFirstTriangle)
{
    DAZPanel2d p = Panel();
    const int n = 6;
    p.Make3dPoints(n);
    p.CreateTrianglesBoth(true);
    std::vector<Point3d> before;
    for (int i = 0; i < 2 * n; ++i)
        before.push_back(p.GetEdgePointByIndex(i));
    // Triangle 0 is {0, 1, 6} here. Its own three vertices stay put and the other 9 of the 12
    // stations turn, so a caller who wants the free vertex of the folded triangle moved must do
    // that separately, as the detail test below does.
    p.RotatePanelPointsFromTriAxis(0.3, 0, true);
    for (int i = 0; i < 2 * n; ++i) {
        const bool fixed = i == 0 || i == 1 || i == n; // hinge top 0, bottom 0; own free vertex top 1
        EXPECT_EQ(p.GetEdgePointByIndex(i) == before[i], fixed) << i;
    }
    // A rigid turn about the hinge keeps distances to it.
    EXPECT_NEAR((p.GetEdgePointByIndex(n + 3) - before[n]).norm(), (before[n + 3] - before[n]).norm(), 1e-6);
    // The fold moves points only; the angle held in the strip is not updated by it.
    EXPECT_EQ(p.GetStripA()[0].angle, 0.0);
}

TEST(DAZPanel2dMesh, FlatLookupsMapThroughStripAAndRejectPointsOffThePanel)
{
    DAZPanel2d p = Panel(0.0, 20000.0); // the top-left corner sits in from the luff's foot
    p.Make3dPoints(5);
    p.CreateTrianglesBoth(false); // the current strip plays no part
    // Fold the panel so that the images differ from the flat points.
    p.RotatePanelPointsFromTriAxis(0.2, 3, true);

    // A point on quad 0's diagonal (top 1 to bottom 0) maps the same through either triangle.
    const Point2d t1 = p.GetEdgePointByIndex2D(1), b0 = p.GetEdgePointByIndex2D(5);
    Point3d slow, fast;
    // Both triangles of the quad own this midpoint, so its image must be the midpoint of the two
    // folded vertices whichever one the lookup picks.
    ASSERT_TRUE(p.Find3DPointFrom2D((t1 + b0) / 2.0, slow));
    ASSERT_TRUE(p.Find3DPointFrom2DFast((t1 + b0) / 2.0, fast));
    ExpectNear(slow, (p.GetEdgePointByIndex(1) + p.GetEdgePointByIndex(5)) / 2.0, 1e-6);
    ExpectNear(fast, slow, 1e-6);

    Point3d untouched(7, 7, 7);
    EXPECT_FALSE(p.Find3DPointFrom2D(Point2d(kW + 1, kH / 2), untouched)); // outside the box
    EXPECT_FALSE(p.Find3DPointFrom2DFast(Point2d(kW / 2, -1), untouched));
    // At height 49000 the slanted luff stands at x = 19600, so x = 1000 passes the bounding box
    // and must be refused by the triangles themselves.
    EXPECT_FALSE(p.Find3DPointFrom2D(Point2d(1000, kH - 1000), untouched)); // in the box, off the panel
    EXPECT_FALSE(p.Find3DPointFrom2DFast(Point2d(1000, kH - 1000), untouched));
    EXPECT_EQ(untouched, Point3d(7, 7, 7));
}

TEST(DAZPanel2dMesh, FastLookupAgreesWithTheFullScanInsideEveryQuad)
{
    DAZPanel2d p = Panel(0.0, 20000.0);
    p.Make3dPoints(9);
    p.CreateTrianglesBoth(true);
    p.RotatePanelPointsFromTriAxis(0.1, 5, true);
    p.RotatePanelPointsFromTriAxis(-0.2, 10, true);
    int compared = 0;
    // The steps give 27 by 19, or 513, sample points. The slanted luff cuts off a tenth of the
    // box, so roughly 460 of them lie on the panel, and the final check on the count keeps the
    // test from passing on misses alone.
    for (double fx = 0.013; fx < 1.0; fx += 0.0371)
        for (double fy = 0.017; fy < 1.0; fy += 0.0531) {
            const Point2d q(fx * kW, fy * kH);
            Point3d slow, fast;
            const bool a = p.Find3DPointFrom2D(q, slow);
            const bool b = p.Find3DPointFrom2DFast(q, fast);
            EXPECT_EQ(a, b) << q.x << " " << q.y;
            if (a && b) {
                ExpectNear(fast, slow, 1e-6);
                ++compared;
            }
        }
    EXPECT_GT(compared, 300);
}

TEST(DAZPanel2dMesh, DetailsBesideTheTrianglesGoToTheNearRungOrRepeatThePreviousPoint)
{
    DAZPanel2d p = Panel(6000.0);
    p.Make3dPoints(5);
    p.CreateTrianglesBoth(true);
    // A rigid fold about quad 0's diagonal: triangle 1's free vertex (bottom 1), then the rest.
    const DAZPanel2d::Tri& t1 = p.GetStripA()[1];
    const Point3d hinge0 = p.GetEdgePointByIndex(t1.vertex1), hinge1 = p.GetEdgePointByIndex(t1.vertex2);
    // RotatePanelPointsFromTriAxis leaves the triangle's own free vertex alone, so that vertex is
    // turned by hand through the same angle and hinge. Together the two steps keep the triangles
    // in shape, which placing a detail by distance and angle relies on.
    p.SetEdgePointByIndex(p.GetEdgePointByIndex(t1.vertex0).rotateAbout(hinge0, hinge1, 0.2), t1.vertex0);
    p.RotatePanelPointsFromTriAxis(0.2, 1, true);
    auto d = std::make_unique<DAZPanel2d::detail>();
    // The luff rung runs straight up x = 0 while the cloth bulges to x = -6000 at mid height. The
    // second point is therefore 3000 units (3 cm) beside the triangles and is moved to the rung;
    // the third is 6000 away, too far, and repeats its predecessor.
    d->points2d = {Point2d(kW / 4, kH / 4), Point2d(-3000, kH / 2), Point2d(-6000, kH / 4)};
    d->count = 3;
    p.GetDetails().push_back(std::move(d));
    p.FindDetailPoints3D();
    const auto& pts = p.GetDetails()[0]->points3d;
    ASSERT_EQ(pts.size(), 3u);
    Point3d inside;
    ASSERT_TRUE(p.Find3DPointFrom2D(Point2d(kW / 4, kH / 4), inside));
    ExpectNear(pts[0], inside, 1e-6, "inside keeps its distance and angle at the hinge vertex");
    const Point3d b0 = p.GetEdgePointByIndex(5), t0 = p.GetEdgePointByIndex(0);
    ExpectNear(pts[1], (b0 + t0) / 2.0, 1e-6, "3 cm beside the luff rung");
    EXPECT_EQ(pts[2], pts[1]); // 6 cm from both rungs
}

TEST(DAZPanel2dMesh, InsidePanelGivesTheDepthOnTheFlatPanelAndMissesBesideIt)
{
    DAZPanel2d p = Panel(6000.0);
    p.Make3dPoints(5);
    p.CreateTrianglesBoth(true);
    Point3d q(kW / 3, 123, kH / 3);
    EXPECT_TRUE(p.InsidePanel(q));
    EXPECT_EQ(q.y, 0.0);
    Point3d above(kW / 3, 5, kH + 1);
    EXPECT_FALSE(p.InsidePanel(above));
    // The spot lies on the cloth, since the luff reaches x = -6000 at this height, but the
    // triangles begin at x = 0. It counts as a miss and the depth passed in must stay 5.
    Point3d besideLuff(-2000, 5, kH / 2); // between the curved luff and its rung
    EXPECT_FALSE(p.InsidePanel(besideLuff));
    EXPECT_EQ(besideLuff.y, 5.0);
}

TEST(DAZPanel2dMesh, AreaOfAFlatRectangleIsWidthTimesHeight)
{
    for (int n : {2, 7, 40}) {
        DAZPanel2d p = Panel();
        p.Make3dPoints(n);
        // The tolerance works out at 5 square units on an area of 5e9, a relative error of 1e-9.
        EXPECT_NEAR(p.GetPanelArea(), kW * kH, 1e-3 * kW * kH * 1e-6) << n;
    }
    EXPECT_EQ(DAZPanel2d().GetPanelArea(), 0.0);
}

TEST(DAZPanel2dMesh, LongSideErrorIsZeroUntilARungIsStretched)
{
    DAZPanel2d p = Panel();
    p.Make3dPoints(4);
    p.CreateTrianglesBoth(true);
    // Starting at -1 shows that the call really writes its zeros.
    double mean = -1, max = -1;
    p.GetTriangleLongSideError(mean, max);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(max, 0.0);
    p.SetEdgePointByIndex(p.GetEdgePointByIndex(0) + Point3d(0, 0, 600), 0); // top station 0 up 600
    p.GetTriangleLongSideError(mean, max);
    // The rung grows from 50000 to 50600. The top side of triangle 0 also lengthens, by about 5
    // units, but that must not enter the result. Four stations make 6 triangles, hence a mean of
    // 100.
    EXPECT_NEAR(max, 600.0, 1e-9);
    EXPECT_NEAR(mean, 600.0 / 6, 1e-9); // only triangle 0's rung is station 0's
}

TEST(DAZPanel2dMesh, PlainLayOutLeavesTheFlatLookupsWithNothingToRead)
{
    DAZPanel2d p = Panel();
    p.Make3dPoints(5);
    p.CreateTrianglesBoth(true);
    p.Make3dPointsSimple(); // stations are now the flat edges' own points
    auto d = std::make_unique<DAZPanel2d::detail>();
    d->points2d = {Point2d(kW / 2, kH / 2)};
    d->count = 1;
    p.GetDetails().push_back(std::move(d));
    Point3d out(1, 1, 1);
    EXPECT_FALSE(p.Find3DPointFrom2D(Point2d(kW / 2, kH / 2), out));
    EXPECT_FALSE(p.Find3DPointFrom2DFast(Point2d(kW / 2, kH / 2), out));
    EXPECT_EQ(p.GetEdgePointByIndex2D(1), Point2d(0, 0));
    p.FindDetailPoints3D();
    // The detail can't be mapped and has no earlier point to repeat, so it gets the origin; the
    // list still ends up with one entry per flat point.
    EXPECT_EQ(p.GetDetails()[0]->points3d, (std::vector<Point3d>{Point3d(0, 0, 0)}));
}

} // namespace dazmeshtest
