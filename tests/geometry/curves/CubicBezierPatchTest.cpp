// The bicubic patch: its net from boundary curves and from a sextic-bounded patch, grids
// and iso-curves, the row and column curves that wait for Rebuild, tangents and normals,
// net editing and rotation, copies and the dumps.
#include "geometry/curves/BezierPatch.h"
#include "geometry/curves/CubicBezierPatch.h"

#include "support/CapturedFile.h"
#include "support/CubicBezierPatchTestSupport.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace patchtest;

namespace {

using testsupport::Near;

// The members stand in the order the patch constructors take their curves, and the two builders
// below fill them by position, so reordering the fields would silently swap edges.
struct Boundaries {
    BezierCurve bottom, top, left, right;
};

// Bottom and top run towards larger x, left and right towards larger z. Each corner is an end of
// two curves, so the loop closes without a gap.
Boundaries StraightSquare()
{
    return {Straight(Point3i(0, 0, 0), Point3i(kSide, 0, 0)), Straight(Point3i(0, 0, kSide), Point3i(kSide, 0, kSide)),
            Straight(Point3i(0, 0, 0), Point3i(0, 0, kSide)), Straight(Point3i(kSide, 0, 0), Point3i(kSide, 0, kSide))};
}

// Straight edges of a trapezium whose top (z = 300000) is twice as long as its bottom.
Boundaries Trapezium()
{
    // The sides lean outwards evenly, so their handles lie at thirds: x = -50000 and -100000 on
    // the left, 350000 and 400000 on the right. That makes row 1 of the net 400000 wide and row 2
    // 500000, the chords the tests below work with.
    return {Straight(Point3i(0, 0, 0), Point3i(300000, 0, 0)),
            Straight(Point3i(-150000, 0, 300000), Point3i(450000, 0, 300000)),
            Straight(Point3i(0, 0, 0), Point3i(-150000, 0, 300000)),
            Straight(Point3i(300000, 0, 0), Point3i(450000, 0, 300000))};
}

} // namespace

// Fixes the index convention used throughout: the row i climbs in z and the column j runs in x, so
// point (2, 1) is (100000, 0, 200000). The tolerance of one unit leaves room for rounding to
// integer points.
TEST(CubicBezierPatchTest, StraightSquareBoundariesGiveTheFlatRegularNet)
{
    Boundaries b = StraightSquare();
    CubicBezierPatch patch(&b.bottom, &b.top, &b.left, &b.right);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(Near(patch.GetControlPoint(i, j), Point3i(100000 * j, 0, 100000 * i), 1));
    for (double s : {0.0, 0.3, 0.77, 1.0})
        for (double t : {0.0, 0.5, 1.0}) {
            EXPECT_EQ(patch.EvaluateP(s, t).y, 0);
            // The sign matters as much as the direction. The z direction crossed with the x
            // direction gives +y, so taking the two tangents in the other order would turn every
            // normal here round.
            const Point3d n = patch.GetSurfaceNormal(s, t);
            EXPECT_NEAR(n.x, 0.0, 1e-9);
            EXPECT_NEAR(n.y, 1.0, 1e-9);
            EXPECT_NEAR(n.z, 0.0, 1e-9);
        }
}

TEST(CubicBezierPatchTest, CornersComeFromBottomAndTopWhileSidesGiveOnlyHandles)
{
    // Left and right curves a metre off to the side: only their handle vectors count.
    BezierCurve bottom = Straight(Point3i(0, 0, 0), Point3i(300000, 0, 0));
    BezierCurve top = Straight(Point3i(0, 0, 300000), Point3i(300000, 0, 300000));
    BezierCurve left;
    // Each handle counts relative to the nearer end of its own curve. The first, (-100000, 20000,
    // 90000) less (-100000, 0, 0), is (0, 20000, 90000) and is added to the patch's bottom left
    // corner. The second, less the curve's upper end, is (0, 10000, -100000); added to the top
    // left corner (0, 0, 300000) it gives (0, 10000, 200000).
    const Point3i l[4] = {Point3i(-100000, 0, 0), Point3i(-100000, 20000, 90000), Point3i(-100000, 10000, 200000),
                          Point3i(-100000, 0, 300000)};
    left.SetControlPoints(l);
    BezierCurve right;
    const Point3i r[4] = {Point3i(400000, 0, 0), Point3i(400000, -6000, 120000), Point3i(400000, 0, 210000),
                          Point3i(400000, 0, 300000)};
    right.SetControlPoints(r);
    CubicBezierPatch patch(&bottom, &top, &left, &right);

    // The corners are compared exactly, without the tolerance given to the handles, since they are
    // copied from the ends of bottom and top.
    EXPECT_EQ(patch.GetBottomLeft(), Point3i(0, 0, 0));
    EXPECT_EQ(patch.GetBottomRight(), Point3i(300000, 0, 0));
    EXPECT_EQ(patch.GetTopLeft(), Point3i(0, 0, 300000));
    EXPECT_EQ(patch.GetTopRight(), Point3i(300000, 0, 300000));
    EXPECT_TRUE(Near(patch.GetControlPoint(1, 0), Point3i(0, 20000, 90000), 1));
    EXPECT_TRUE(Near(patch.GetControlPoint(2, 0), Point3i(0, 10000, 200000), 1));
    EXPECT_TRUE(Near(patch.GetControlPoint(1, 3), Point3i(300000, -6000, 120000), 1));
    EXPECT_TRUE(Near(patch.GetControlPoint(2, 3), Point3i(300000, 0, 210000), 1));
}

// Builds the same trapezium along two routes, straight from the four curves and through the sextic
// patch, to show that just the first one adjusts the inner points to the proportions of the bottom
// and top rows.
TEST(CubicBezierPatchTest, InnerHandlesTakeTheBottomAndTopProportionsOnlyFromBoundaryCurves)
{
    Boundaries b = Trapezium();
    CubicBezierPatch fromCurves(&b.bottom, &b.top, &b.left, &b.right);
    // Row 1 runs from (-50000, 0, 100000) to (350000, 0, 100000): its inner points move
    // to a third of its chord from their ends, as the bottom row's do.
    EXPECT_TRUE(Near(fromCurves.GetControlPoint(1, 1), Point3i(-50000 + 133333, 0, 100000), 2));
    EXPECT_TRUE(Near(fromCurves.GetControlPoint(1, 2), Point3i(350000 - 133333, 0, 100000), 2));
    // Row 2 (chord 500000) follows the top row.
    EXPECT_TRUE(Near(fromCurves.GetControlPoint(2, 1), Point3i(-100000 + 166667, 0, 200000), 2));
    EXPECT_TRUE(Near(fromCurves.GetControlPoint(2, 2), Point3i(400000 - 166667, 0, 200000), 2));

    // The reduction of the sextic patch alone keeps the parallelograms at the corners.
    BezierPatch sextic(&b.bottom, &b.top, &b.left, &b.right);
    CubicBezierPatch reduced(&sextic);
    // The parallelogram is the corner plus both of its handles: (0, 0, 0) + (100000, 0, 0) +
    // (-50000, 0, 100000) = (50000, 0, 100000). The opposite corner gives 450000 - 200000 - 50000
    // = 200000 for x in the same way.
    EXPECT_TRUE(Near(reduced.GetControlPoint(1, 1), Point3i(50000, 0, 100000), 2));
    EXPECT_TRUE(Near(reduced.GetControlPoint(2, 2), Point3i(200000, 0, 200000), 2));
    // The side columns agree exactly between the two routes, so the adjustment may move nothing
    // but columns 1 and 2.
    for (int j : {0, 3})
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(reduced.GetControlPoint(i, j), fromCurves.GetControlPoint(i, j));
}

TEST(CubicBezierPatchTest, RowOneTakesTheBottomProportionsAndRowTwoTheTop)
{
    // Uneven handles: the bottom's at 0.25 and 0.1 of its chord from its ends, the top's
    // at 0.2 and 0.4. The sides are the trapezium's, so row 1 spans 400000 and row 2 500000.
    Boundaries b = Trapezium();
    // Four different fractions are used so that mixing up the two ends of a row, or the bottom
    // with the top, changes at least one expected point.
    const Point3i bottom[4] = {Point3i(0, 0, 0), Point3i(75000, 0, 0), Point3i(270000, 0, 0), Point3i(300000, 0, 0)};
    const Point3i top[4] = {Point3i(-150000, 0, 300000), Point3i(-30000, 0, 300000), Point3i(210000, 0, 300000),
                            Point3i(450000, 0, 300000)};
    b.bottom.SetControlPoints(bottom);
    b.top.SetControlPoints(top);
    CubicBezierPatch patch(&b.bottom, &b.top, &b.left, &b.right);
    // Row 1 takes 0.25 x 400000 = 100000 from its left end and 0.1 x 400000 = 40000 from its
    // right; row 2 takes 0.2 x 500000 = 100000 and 0.4 x 500000 = 200000.
    EXPECT_TRUE(Near(patch.GetControlPoint(1, 1), Point3i(-50000 + 100000, 0, 100000), 2));
    EXPECT_TRUE(Near(patch.GetControlPoint(1, 2), Point3i(350000 - 40000, 0, 100000), 2));
    EXPECT_TRUE(Near(patch.GetControlPoint(2, 1), Point3i(-100000 + 100000, 0, 200000), 2));
    EXPECT_TRUE(Near(patch.GetControlPoint(2, 2), Point3i(400000 - 200000, 0, 200000), 2));
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(patch.GetControlPoint(0, j), bottom[j]);
        EXPECT_EQ(patch.GetControlPoint(3, j), top[j]);
    }
}

TEST(CubicBezierPatchTest, CollapsedBottomRowKeepsItsHandlesInsteadOfBreakingTheNet)
{
    // A triangular patch: the bottom row is a single point, so its proportions are
    // undefined and the inner points of row 1 stay where the reduction put them.
    const Point3i tack(0, 0, 0);
    BezierCurve bottom = Straight(tack, tack);
    BezierCurve top = Straight(Point3i(-100000, 0, 300000), Point3i(200000, 0, 300000));
    BezierCurve left = Straight(tack, Point3i(-100000, 0, 300000));
    BezierCurve right = Straight(tack, Point3i(200000, 0, 300000));
    CubicBezierPatch patch(&bottom, &top, &left, &right);
    BezierPatch sextic(&bottom, &top, &left, &right);
    CubicBezierPatch reduced(&sextic);
    // Only row 1 is compared with the plain reduction. The top row has a real chord of 300000, so
    // row 2 still has proportions to follow.
    EXPECT_EQ(patch.GetControlPoint(1, 1), reduced.GetControlPoint(1, 1));
    EXPECT_EQ(patch.GetControlPoint(1, 2), reduced.GetControlPoint(1, 2));
    // The middle of the patch must still lie strictly between the tack and the top edge, which
    // shows that the zero chord has not spoilt the points the surface is evaluated from.
    const Point3i mid = patch.EvaluateP(0.5, 0.5);
    EXPECT_GT(mid.z, 0);
    EXPECT_LT(mid.z, 300000);
}

// A grid is one flat array with s as the outer index and t as the inner, so sample (a, b) of an n
// by n grid is at a * n + b. The caller owns the array and must release it with delete[].
TEST(CubicBezierPatchTest, GridsSampleTheControlRowsAtTheirCounts)
{
    CubicBezierPatch patch = SquarePatch();
    // The expected samples per side and the position of the last one. As the steps are equal and
    // the patch is square, lastX serves for z as well.
    struct Case {
        double step;
        int side;
        int lastX; // x of the last s sample
    };
    // The last sample may be moved onto the edge: step 0.3 gives four samples, the last at 300000
    // rather than at 0.9 of the side, 270000. Step 0.4 gives three, and its last stays at 0.8,
    // which is 240000.
    for (const Case& c : {Case{0.1, 11, 300000}, Case{0.2, 6, 300000}, Case{0.05, 21, 300000},
                          Case{0.3, 4, 300000}, Case{0.4, 3, 240000}}) {
        SCOPED_TRACE(c.step);
        std::unique_ptr<Point3i[]> grid(patch.Evaluate(c.step, c.step));
        const int n = c.side;
        EXPECT_EQ(grid[0], Point3i(0, 0, 0));
        EXPECT_EQ(grid[n - 1].z, c.lastX); // s = 0, last t
        EXPECT_EQ(grid[(n - 1) * n].x, c.lastX);
        EXPECT_EQ(grid[n * n - 1], Point3i(c.lastX, 0, c.lastX));
    }
    // The samples before the last keep their plain multiples of the step: with four to a side,
    // index 4 is s = 0.3 and index 8 is s = 0.6.
    std::unique_ptr<Point3i[]> grid(patch.Evaluate(0.3, 0.3));
    EXPECT_EQ(grid[4].x, 90000); // second s sample at 0.3
    EXPECT_EQ(grid[8].x, 180000);
    // A zero or negative step in either direction yields no array at all, so a caller has to test
    // the pointer before indexing.
    EXPECT_EQ(patch.Evaluate(0.0, 0.1), nullptr);
    EXPECT_EQ(patch.Evaluate(0.1, -0.1), nullptr);
}

// The window form takes start and step for s, then start and step for t, and reports the two
// counts separately, as they can differ even for equal starts and steps.
TEST(CubicBezierPatchTest, WindowGridCountsStopTheSideOneStepSoonerThanTheOther)
{
    CubicBezierPatch patch = SquarePatch();
    // Starting at -1 shows that the call itself writes both counts.
    int ns = -1;
    int nt = -1;
    const std::unique_ptr<Point3i[]> window(patch.Evaluate(0.0, 0.1, 0.0, 0.1, &ns, &nt));
    EXPECT_EQ(ns, 11);
    EXPECT_EQ(nt, 11);

    // From 0.5 in steps of 0.25, s is sampled at 0.5 and 0.75 while t also reaches 1.0. The stride
    // is therefore nt = 3, and index 5 is the second s sample with the third t sample: (225000, 0,
    // 300000).
    std::unique_ptr<Point3i[]> grid(patch.Evaluate(0.5, 0.25, 0.5, 0.25, &ns, &nt));
    ASSERT_EQ(ns, 2);
    ASSERT_EQ(nt, 3);
    EXPECT_EQ(grid[0], Point3i(150000, 0, 150000));
    EXPECT_EQ(grid[2], Point3i(150000, 0, 300000));
    EXPECT_EQ(grid[5], Point3i(225000, 0, 300000));

    // Starts beyond the patch and steps that are no steps give an empty grid.
    for (double s0 : {1.5, 3.0}) {
        grid.reset(patch.Evaluate(s0, 0.25, 0.0, 0.25, &ns, &nt));
        EXPECT_EQ(ns, 0);
        EXPECT_EQ(nt, 0);
    }
    grid.reset(patch.Evaluate(0.0, 0.0, 0.0, 0.25, &ns, &nt));
    // Only the product is checked, so either count may be the one that is zero; a caller should
    // loop over both and not rely on one.
    EXPECT_EQ(ns * nt, 0);
}

// The patch holds its shape twice, as the net and as curves derived from it. The grid samples the
// net, while EvaluateP reads the curves, which stay as they were until Rebuild derives them again.
TEST(CubicBezierPatchTest, EditsReachTheGridAtOnceButEvaluatePOnlyAfterRebuild)
{
    CubicBezierPatch patch = SquarePatch();
    patch.SetControlPoint(0, 0, Point3i(0, 50000, 0));
    EXPECT_EQ(patch.EvaluateP(0.0, 0.0), Point3i(0, 0, 0));
    std::unique_ptr<Point3i[]> grid(patch.Evaluate(0.1, 0.1));
    EXPECT_EQ(grid[0], Point3i(0, 50000, 0));
    patch.Rebuild();
    EXPECT_EQ(patch.EvaluateP(0.0, 0.0), Point3i(0, 50000, 0));
    EXPECT_EQ(patch.EvaluateP(1.0, 1.0), Point3i(300000, 0, 300000));
}

TEST(CubicBezierPatchTest, ControlPointsOutsideTheNetReadZeroAndWriteNothing)
{
    CubicBezierPatch patch = SquarePatch();
    EXPECT_EQ(patch.GetControlPoint(-1, 0), Point3i(0, 0, 0));
    EXPECT_EQ(patch.GetControlPoint(4, 0), Point3i(0, 0, 0));
    EXPECT_EQ(patch.GetControlPoint(0, 4), Point3i(0, 0, 0));
    patch.SetControlPoint(0, 4, Point3i(1, 2, 3));
    patch.SetControlPoint(-1, 0, Point3i(1, 2, 3));
    // The whole net is compared because a flat row-major index would map (0, 4) onto (1, 0): an
    // unchecked column would overwrite a valid point instead of failing visibly.
    Point3d pts[16];
    patch.GetControlsPointsFinal(pts);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(Point3i(pts[k]), Point3i(100000 * (k % 4), 0, 100000 * (k / 4)));
    float a[4][4][3];
    patch.putPointsInFloatArray(a);
    EXPECT_EQ(a[2][1][0], 100000.0f);
    EXPECT_EQ(a[2][1][2], 200000.0f);
}

// Evaluate_U fixes t and returns a curve running along s; Evaluate_V fixes s and returns one
// running along t. The patch keeps ownership, so a caller must not delete the curve and must
// finish with it, or copy it, before the next call.
TEST(CubicBezierPatchTest, IsoCurvesRunAlongTheirParameterAndBelongToThePatch)
{
    CubicBezierPatch patch = SailPatch();
    BezierCurve* s = patch.Evaluate_U(0.4);
    EXPECT_EQ(s, patch.Evaluate_U(0.7)); // one scratch curve, overwritten
    // The pointer was obtained for 0.4 but now describes 0.7, because the second call refilled the
    // same curve.
    EXPECT_EQ(s->Evaluate(0.0), patch.GetLeft()->Evaluate(0.7));
    EXPECT_EQ(s->Evaluate(1.0), patch.GetRight()->Evaluate(0.7));
    BezierCurve* t = patch.Evaluate_V(0.25);
    EXPECT_EQ(t->Evaluate(0.0), patch.GetBottom()->Evaluate(0.25));
    EXPECT_EQ(t->Evaluate(1.0), patch.GetTop()->Evaluate(0.25));
    EXPECT_TRUE(Near(patch.EvaluateP(0.25, 0.6), t->Evaluate(0.6), 1));
}

TEST(CubicBezierPatchTest, TangentsAreTheIsoCurveDerivativesAndTheirRatiosAreUnguarded)
{
    CubicBezierPatch square = SquarePatch();
    // The suffix names the parameter held fixed, not the one differentiated: the T form is the
    // derivative along s and the S form the one along t. On the square each is three times the
    // handle, 3 x 100000 = 300000.
    const Point3d ds = square.GetNonNormalisedTangentT(0.3, 0.6);
    const Point3d dt = square.GetNonNormalisedTangentS(0.3, 0.6);
    EXPECT_EQ(ds.x, 300000.0);
    EXPECT_EQ(dt.z, 300000.0);
    EXPECT_EQ(square.GetXTangent(0.3, 0.6), 300000.0);
    EXPECT_EQ(square.GetZTangent(0.3, 0.6), 300000.0);
    // These are ratios of components within one tangent: z over x for the derivative along s, x
    // over z for the one along t.
    EXPECT_EQ(square.GetZTangentDT(0.3, 0.6), 0.0);
    EXPECT_EQ(square.GetXTangentDS(0.3, 0.6), 0.0);
    EXPECT_EQ(square.GetTangentT(0.3, 0.6).x, 1.0);
    EXPECT_EQ(square.GetTangentS(0.3, 0.6).z, 1.0);
    EXPECT_EQ(square.GetYTangentDT(0.3, 0.6), 0.0);

    // Rows running across the sail (along y): dS/ds has no x, so y/x is not finite.
    Point3d pts[16];
    for (int k = 0; k < 16; ++k)
        pts[k] = Point3d(0.0, 100000.0 * (k % 4), 100000.0 * (k / 4));
    CubicBezierPatch across(pts);
    // The derivative along s is (0, 300000, 0) here, so the ratio divides by zero. Callers that
    // may meet such a patch have to check the result themselves.
    EXPECT_FALSE(std::isfinite(across.GetYTangentDT(0.5, 0.5)));
}

// Unlike the point grid, the normal grid does not move its last sample to the edge. For a step of
// 0.3, the last entries of the two grids therefore belong to different places on the surface.
TEST(CubicBezierPatchTest, NormalGridUsesThePlainMultiplesOfTheSteps)
{
    CubicBezierPatch patch = SailPatch();
    std::unique_ptr<Point3d[]> normals(patch.GetSurfaceNormals(0.3, 0.3));
    // 4 x 4, and the last one is taken at (0.9, 0.9), not at the corner.
    const Point3d last = normals[15];
    const Point3d atMultiple = patch.GetSurfaceNormal(0.9, 0.9);
    const Point3d atCorner = patch.GetSurfaceNormal(1.0, 1.0);
    EXPECT_NEAR(last.x, atMultiple.x, 1e-12);
    EXPECT_NEAR(last.y, atMultiple.y, 1e-12);
    EXPECT_NEAR(last.z, atMultiple.z, 1e-12);
    // Makes sure the sail bends enough between 0.9 and 1.0 for the comparisons above to tell the
    // two positions apart.
    EXPECT_GT((last - atCorner).norm(), 1e-3);
    const Point3d second = normals[1]; // s = 0, t = 0.3
    EXPECT_NEAR((second - patch.GetSurfaceNormal(0.0, 0.3)).norm(), 0.0, 1e-12);
    EXPECT_NEAR(last.norm(), 1.0, 1e-12);
}

TEST(CubicBezierPatchTest, RotationTurnsAboutZThenXTruncatingAndDropsTheOutline)
{
    Point3d pts[16] = {};
    // The array is row-major, so these entries are net points (0, 1), (0, 2) and (3, 3); the
    // others stay zero.
    pts[1] = Point3d(100000.0, 0.0, 0.0);
    pts[2] = Point3d(0.0, 100000.0, 0.0);
    pts[15] = Point3d(1000.0, 1000.0, 300000.0);
    CubicBezierPatch aboutZ(pts);
    // A positive quarter turn about z takes +x to -y, and the one about x below takes +y to +z.
    // The tiny remainder left in the other coordinate is truncated to 0.
    aboutZ.RotatePatch(Point3d(0.0, 0.0, 1.570796326794895));
    EXPECT_EQ(aboutZ.GetControlPoint(0, 1), Point3i(0, -100000, 0));

    CubicBezierPatch aboutX(pts);
    Point3i p(50000, 0, 100000);
    // Called for its side effect: it builds the outline whose z range GetMinmax_z reports. Without
    // the assertion after it, the zero range expected after the rotation could have been there
    // from the start.
    aboutX.InsideTest(p);
    ASSERT_NE(aboutX.GetMinmax_z(), Point2i(0, 0));
    aboutX.RotatePatch(Point3d(1.570796326794895, 0.0, 0.0));
    EXPECT_EQ(aboutX.GetControlPoint(0, 2), Point3i(0, 0, 100000));
    EXPECT_EQ(aboutX.GetMinmax_z(), Point2i(0, 0));
    // The curves follow the rotated net at once.
    EXPECT_EQ(aboutX.EvaluateP(1.0, 1.0), aboutX.GetControlPoint(3, 3));
}

// flipAboutY reverses the column order and negates y, so applying it twice restores the net
// exactly. reverse swaps the columns but leaves y alone.
TEST(CubicBezierPatchTest, ReverseAndFlipMirrorTheRows)
{
    CubicBezierPatch patch = SailPatch();
    const CubicBezierPatch original = SailPatch();
    patch.flipAboutY();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const Point3i p = original.GetControlPoint(i, 3 - j);
            EXPECT_EQ(patch.GetControlPoint(i, j), Point3i(p.x, -p.y, p.z));
        }
    patch.flipAboutY();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(patch.GetControlPoint(i, j), original.GetControlPoint(i, j));
    patch.reverse();
    EXPECT_EQ(patch.GetControlPoint(2, 0), original.GetControlPoint(2, 3));
}

TEST(CubicBezierPatchTest, CopiesAndAssignmentsOwnTheirOwnCurves)
{
    CubicBezierPatch source = SailPatch();
    CubicBezierPatch copy(source);
    CubicBezierPatch assigned = SquarePatch();
    assigned = source;
    // Different addresses show that the curves were duplicated. With shared ones, Rebuild on the
    // source would change the copies and both destructors would delete the same curves.
    EXPECT_NE(copy.GetLeft(), source.GetLeft());
    EXPECT_NE(assigned.GetLeft(), source.GetLeft());

    source.SetControlPoint(1, 1, Point3i(1, 2, 3));
    source.Rebuild();
    EXPECT_EQ(copy.GetControlPoint(1, 1), SailPatch().GetControlPoint(1, 1));
    EXPECT_EQ(assigned.GetControlPoint(1, 1), SailPatch().GetControlPoint(1, 1));
    EXPECT_EQ(assigned.EvaluateP(0.5, 0.5), SailPatch().EvaluateP(0.5, 0.5));

    // Self-assignment must not release the patch's curves before reading from them.
    assigned = assigned;
    EXPECT_EQ(assigned.EvaluateP(0.5, 0.5), SailPatch().EvaluateP(0.5, 0.5));
    {
        // The source dies first; the assigned patch must not notice.
        CubicBezierPatch temporary = SquarePatch(600000);
        assigned = temporary;
    }
    EXPECT_EQ(assigned.EvaluateP(1.0, 1.0), Point3i(600000, 0, 600000));
    // Reads through a curve pointer after the temporary is gone, which works only if assignment
    // copied the curve and not its address.
    EXPECT_EQ(assigned.GetTop()->Evaluate(1.0), Point3i(600000, 0, 600000));
}

TEST(CubicBezierPatchTest, DumpsWriteTheNetByColumnAndTheCoarseMesh)
{
    CubicBezierPatch patch = SquarePatch();
    const std::string net = testsupport::Captured([&](FILE* f) { patch.Dump(f); });
    const std::string expectedStart = "  0.0000   0.0000   0.0000   0.0000 \n"       // x of column 0
                                      "  0.0000   0.0000   0.0000   0.0000 \n"       // y
                                      "  0.0000 100000.0000 200000.0000 300000.0000 \n" // z
                                      "100000.0000 100000.0000 100000.0000 100000.0000 \n";
    EXPECT_EQ(net.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(net.substr(net.size() - 4), " \n\n\n");
    // Four columns of three lines make 12, and the two blank lines at the end bring it to 14.
    EXPECT_EQ(std::count(net.begin(), net.end(), '\n'), 14);

    const std::string mesh = testsupport::Captured([&](FILE* f) { patch.DumpMesh(f); });
    const std::string meshStart = "  0.0000   0.0000   0.0000\n  0.0000   0.0000 60000.0000\n";
    EXPECT_EQ(mesh.substr(0, meshStart.size()), meshStart);
    // One line per point of a 6 by 6 grid, that is a step of 0.2. The second line has z = 60000,
    // so t varies fastest here too.
    EXPECT_EQ(std::count(mesh.begin(), mesh.end(), '\n'), 36);
    EXPECT_NE(mesh.find("300000.0000   0.0000 300000.0000\n"), std::string::npos);
    // A null file must be accepted quietly; reaching the end of the test is the check.
    patch.Dump(nullptr);
    patch.DumpMesh(nullptr);
}
