// The lean patch copy: Bernstein evaluation and grids that reach both ends, area and
// surface elements, the linear continuation, the point search by x and z and the
// projection onto the patch.
#include "geometry/curves/CubicBezierPatchLean.h"

#include "geometry/curves/CubicBezierPatch.h"

#include "support/CubicBezierPatchTestSupport.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace patchtest;

namespace {

using testsupport::Near;

// A lean copy of a patch as it stands (no outline built, so its box is zero).
CubicBezierPatchLean Lean(CubicBezierPatch patch) { return CubicBezierPatchLean(patch); }

// A lean copy of a patch whose outline (and so its box) has been built.
CubicBezierPatchLean LeanWithBox(CubicBezierPatch patch)
{
    Point3i probe(1, 1, 1);
    patch.InsideTest(probe);
    return CubicBezierPatchLean(patch);
}

} // namespace

TEST(CubicBezierPatchLeanTest, CopiesThePatchNetAndAgreesWithItsEvaluation)
{
    CubicBezierPatch patch = SailPatch();
    const CubicBezierPatchLean lean(patch);
    for (const Point2d st : {Point2d(0.0, 0.0), Point2d(0.3, 0.7), Point2d(1.0, 0.45), Point2d(1.0, 1.0)}) {
        SCOPED_TRACE(testing::Message() << st.x << ", " << st.y);
        const Point3i fromPatch = patch.EvaluateP(st.x, st.y);
        const Point3i fromLean = lean.EvaluateP(st.x, st.y);
        EXPECT_NEAR(fromLean.x, fromPatch.x, 2);
        EXPECT_NEAR(fromLean.y, fromPatch.y, 2);
        EXPECT_NEAR(fromLean.z, fromPatch.z, 2);
        EXPECT_TRUE(Near(lean.GetUTangent(st.x, st.y), patch.GetNonNormalisedTangentT(st.x, st.y), 3.0));
        EXPECT_TRUE(Near(lean.GetVTangent(st.x, st.y), patch.GetNonNormalisedTangentS(st.x, st.y), 3.0));
    }
    EXPECT_EQ(lean.EvaluateP(1.0, 0.0), patch.GetBottomRight());
    EXPECT_EQ(lean.EvaluateP(0.0, 1.0), patch.GetTopLeft());
    EXPECT_EQ(lean.GetXTangent(0.4, 0.6), lean.GetUTangent(0.4, 0.6).x);
    EXPECT_EQ(lean.GetZTangent(0.4, 0.6), lean.GetVTangent(0.4, 0.6).z);
}

TEST(CubicBezierPatchLeanTest, GridsReachBothEndsAtTheirCounts)
{
    const CubicBezierPatchLean lean = Lean(SquarePatch());
    int nu = 0;
    int nv = 0;
    std::unique_ptr<Point3i[]> grid(lean.Evaluate(0.05, 0.05, nu, nv));
    EXPECT_EQ(nu, 21);
    EXPECT_EQ(nv, 21);
    EXPECT_EQ(grid[21 * 21 - 1], Point3i(300000, 0, 300000));

    grid.reset(lean.Evaluate(0.3, 0.3, nu, nv));
    ASSERT_EQ(nu, 4);
    ASSERT_EQ(nv, 4);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(grid[j].z, 100000 * j); // u = 0, v = j/3
    EXPECT_EQ(grid[4].x, 100000);

    int n = 0;
    std::unique_ptr<Point3d[]> g(lean.EvaluatePointsGrid(0.005, n));
    EXPECT_EQ(n, 201);
    EXPECT_TRUE(Near(g[201 * 201 - 1], Point3d(300000.0, 0.0, 300000.0), 1e-6));
    EXPECT_TRUE(Near(g[201 + 1], Point3d(1500.0, 0.0, 1500.0), 1e-6));

    for (double step : {0.0, -0.1, 1e-9}) {
        EXPECT_EQ(lean.Evaluate(step, 0.1, nu, nv), nullptr);
        EXPECT_EQ(nu * nv, 0);
        EXPECT_EQ(lean.EvaluatePointsGrid(step, n), nullptr);
        EXPECT_EQ(n, 0);
    }
}

TEST(CubicBezierPatchLeanTest, AreaOfAFlatRectangleIsExactForAnyStep)
{
    // A regular 4 x 4 net over a 1 by 2 rectangle, in units of 3 m.
    Point3d pts[16];
    for (int k = 0; k < 16; ++k)
        pts[k] = Point3d(100000.0 * (k % 4), 0.0, 200000.0 * (k / 4));
    const CubicBezierPatchLean lean = Lean(CubicBezierPatch(pts));
    for (double step : {0.5, 0.3, 0.05, 0.005}) {
        SCOPED_TRACE(step);
        EXPECT_NEAR(lean.CalculateArea(step), 300000.0 * 600000.0, 1e-3);
    }
}

TEST(CubicBezierPatchLeanTest, SurfaceElementsSplitEachCellAlongItsDiagonal)
{
    const CubicBezierPatchLean lean = Lean(SquarePatch());
    std::vector<CubicBezierPatchLean::CentroidPoint> elements(1);
    lean.GetCentroidPoints(elements, 0.5);
    // Appended after what was there: 2 x 2 cells, two triangles each.
    ASSERT_EQ(elements.size(), 9u);
    // (G0, G3, G4) across u first, then (G0, G1, G4) up v first; G[k*3 + m] lies at u
    // sample k and v sample m.
    EXPECT_TRUE(Near(elements[1].centroid, Point3d(100000.0, 0.0, 50000.0), 1e-6));
    EXPECT_TRUE(Near(elements[2].centroid, Point3d(50000.0, 0.0, 100000.0), 1e-6));
    double sum = 0.0;
    for (std::size_t i = 1; i < elements.size(); ++i)
        sum += elements[i].area;
    EXPECT_NEAR(sum, 9e10, 1e-2);
    EXPECT_NEAR(elements[1].area, 9e10 / 8.0, 1e-3);
}

TEST(CubicBezierPatchLeanTest, CollapsedBandAddsNoAreaRatherThanNotANumber)
{
    // A band of no height: every row lies on one sloping line, so every triangle is
    // collinear, and rounding takes many of their radicands just below zero.
    Point3d pts[16];
    for (int k = 0; k < 16; ++k) {
        const double x = 100000.0 * (k % 4) + 7000.0 * (k / 4);
        pts[k] = Point3d(x, 0.13 * x, 250000.0 + 0.21 * x);
    }
    const CubicBezierPatchLean band = Lean(CubicBezierPatch(pts));
    std::vector<CubicBezierPatchLean::CentroidPoint> elements;
    band.GetCentroidPoints(elements, 0.05);
    for (const CubicBezierPatchLean::CentroidPoint& e : elements)
        ASSERT_TRUE(std::isfinite(e.area));
    const double area = band.CalculateArea(0.05);
    EXPECT_TRUE(std::isfinite(area));
    EXPECT_LT(area, 1e6); // under 0.1 mm2 of rounding on 3 m
}

TEST(CubicBezierPatchLeanTest, ContinuationIsTheBezierFormNearThePatchAndStraightBeyond)
{
    const CubicBezierPatchLean lean = Lean(SailPatch());
    EXPECT_TRUE(Near(lean.EvaluateP3DLinearBoundary(1.05, 0.5), lean.EvaluateP3D(1.05, 0.5), 0.0));
    const Point3d x = lean.EvaluateP3D(1.1, 0.5);
    EXPECT_TRUE(Near(lean.EvaluateP3DLinearBoundary(1.3, 0.5), x + (x - lean.EvaluateP3D(1.0, 0.5)) * 2.0, 1e-6));
    const Point3d y = lean.EvaluateP3D(0.4, -0.1);
    EXPECT_TRUE(Near(lean.EvaluateP3DForProj(0.4, -0.3), y + (y - lean.EvaluateP3D(0.4, 0.0)) * 2.0, 1e-6));
}

TEST(CubicBezierPatchLeanTest, PointSearchWritesTheDepthByItsDistanceRule)
{
    const CubicBezierPatchLean lean = LeanWithBox(SquarePatch(kSide, 5000));
    Point3i p(123456, 0, 234567);
    EXPECT_TRUE(lean.PointAtXZ(p));
    EXPECT_EQ(p, Point3i(123456, 5000, 234567));

    // 12 units beyond the right edge.
    p = Point3i(300012, 77, 150000);
    int dist = 10;
    EXPECT_FALSE(lean.PointAtXZ(p, dist));
    EXPECT_EQ(p.y, 77);
    EXPECT_EQ(dist, 10);
    dist = 500;
    EXPECT_FALSE(lean.PointAtXZ(p, dist));
    EXPECT_EQ(p.y, 5000);
    EXPECT_EQ(dist, 12);
}

TEST(CubicBezierPatchLeanTest, PointSearchFindsSailPointsAlsoWithoutABoxAndOnAMirroredPatch)
{
    const CubicBezierPatchLean withBox = LeanWithBox(SailPatch());
    const CubicBezierPatchLean withoutBox = Lean(SailPatch()); // searches from u = v = 0
    // The sail seen from the other side: its rows run towards smaller x.
    Point3d net[16];
    SailPatch().GetControlsPointsFinal(net);
    for (Point3d& q : net)
        q.x = -q.x;
    const CubicBezierPatchLean mirroredLean = LeanWithBox(CubicBezierPatch(net));

    for (const Point2d uv : {Point2d(0.3, 0.4), Point2d(0.8, 0.15), Point2d(0.55, 0.9)}) {
        SCOPED_TRACE(testing::Message() << uv.x << ", " << uv.y);
        const Point3i target = withBox.EvaluateP(uv.x, uv.y);
        for (const CubicBezierPatchLean* lean : {&withBox, &withoutBox}) {
            Point3i p(target.x, 0, target.z);
            EXPECT_TRUE(lean->PointAtXZ(p));
            EXPECT_NEAR(p.y, target.y, 50);
        }
        const Point3i mirroredTarget = mirroredLean.EvaluateP(uv.x, uv.y);
        Point3i p(mirroredTarget.x, 0, mirroredTarget.z);
        EXPECT_TRUE(mirroredLean.PointAtXZ(p));
        EXPECT_NEAR(p.y, mirroredTarget.y, 50);
    }
}

TEST(CubicBezierPatchLeanTest, StartingGuessIsThePositionAlongTheCornerRowsAndColumns)
{
    const CubicBezierPatchLean lean = Lean(SquarePatch());
    struct Case {
        Point3i p;
        Point2d uv;
    };
    for (const Case& c : {Case{Point3i(300000, 0, 300000), Point2d(1.0, 1.0)},
                          Case{Point3i(450000, 0, 900000), Point2d(1.0, 1.0)},
                          Case{Point3i(-5, 0, -5), Point2d(0.0, 0.0)},
                          Case{Point3i(75000, 0, 150000), Point2d(0.25, 0.5)}}) {
        Point3i p = c.p;
        const Point2d uv = lean.GetParamStartingGuess(p);
        EXPECT_DOUBLE_EQ(uv.x, c.uv.x);
        EXPECT_DOUBLE_EQ(uv.y, c.uv.y);
    }
}

TEST(CubicBezierPatchLeanTest, ProjectionOfASurfacePointStopsAtOnceAndFindsThePointAboveAFace)
{
    const CubicBezierPatchLean square = Lean(SquarePatch(kSide, 5000));
    double u = 0.5;
    double v = 0.5;
    double error = -1.0;
    EXPECT_EQ(square.ProjectPointOnSurface(Point3i(150000, 5000, 150000), u, v, error), Point3i(150000, 5000, 150000));
    EXPECT_EQ(error, 0.0);
    EXPECT_EQ(u, 0.5);
    EXPECT_EQ(v, 0.5);

    const CubicBezierPatchLean sail = Lean(SailPatch());
    const Point3d onSurface = sail.EvaluateP3D(0.35, 0.6);
    const Point3d normal = sail.GetUTangent(0.35, 0.6).cross_prod(sail.GetVTangent(0.35, 0.6)).normal();
    const Point3i off(onSurface + normal * 2000.0);
    u = 0.1;
    v = 0.9;
    const Point3i foot = sail.ProjectPointOnSurface(off, u, v, error);
    EXPECT_NEAR(u, 0.35, 2e-3);
    EXPECT_NEAR(v, 0.6, 2e-3);
    EXPECT_LE(error, std::sqrt(5.0));
    EXPECT_NEAR((Point3d(foot) - onSurface).norm(), 0.0, 200.0);

    // The difference step and its width are the single-precision 0.001 and 0.002: the
    // residual of the last round shows it in its tenth digit.
    struct Case {
        Point3i p;
        Point3i foot;
        double error;
    };
    const Case cases[] = {
        {Point3i(120000, 40000, 170000), Point3i(121177, 23106, 169501), 0.36191508081111307},
        {Point3i(200000, -3000, 90000), Point3i(201937, 22939, 89310), 1.2361177113732493},
        {Point3i(330000, 10000, 250000), Point3i(327672, 1239, 250079), 1.0125979269461387},
    };
    for (const Case& c : cases) {
        u = 0.5;
        v = 0.5;
        EXPECT_EQ(sail.ProjectPointOnSurface(c.p, u, v, error), c.foot);
        EXPECT_NEAR(error, c.error, 1e-12) << testsupport::Str(c.p);
    }

    // Beyond the right edge the projection runs on along the straight continuation.
    u = 0.5;
    v = 0.5;
    const Point3i beyond = square.ProjectPointOnSurface(Point3i(450000, 9000, 150000), u, v, error);
    EXPECT_NEAR(beyond.x, 450000, 2);
    EXPECT_EQ(beyond.y, 5000);
    EXPECT_NEAR(u, 1.5, 1e-4);
}
