// Ovals, arcs, spar section outlines, smoothed quad meshes, path smoothing and edge
// flattening: point counts, step literals, truncation and the heap arrays handed back.
#include "geometry/GeomUtil.h"

#include "support/OwnedArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Owner for the arrays the functions return; the array form matters because it releases them with
// delete[].
template <class P>
using Arr = std::unique_ptr<P[]>;

// Radians per degree, pi / 180.
const double kShapeDegree = 0.017453292519943295;

TEST(GeomUtilShapes, ComputeOvalClosesWithACopyOfTheFirstPoint)
{
    int n = 0;
    // Four segments need five points. The radii are half-axes, so the points lie at distance 1;
    // cos(pi/2) is not exactly 0 in doubles, hence the small tolerance.
    Arr<Point2d> o(GeomUtil::ComputeOval(1, 1, n, 4));
    ASSERT_EQ(5, n);
    const Point2d expected[5] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(expected[i].x, o[i].x, 1e-14) << i;
        EXPECT_NEAR(expected[i].y, o[i].y, 1e-14) << i;
    }
    // Compared exactly: a last point computed from the angle of a full turn could differ from the
    // first in its final digits.
    EXPECT_EQ(o[0], o[4]);
    Arr<Point2d> wide(GeomUtil::ComputeOval(3, 2, n, 64));
    EXPECT_EQ(65, n);
    // Index 32 of 64 segments is half a turn, the far end of the half-axis 3.
    EXPECT_NEAR(-3.0, wide[32].x, 1e-12);
    // No segment: an empty, still allocated, array.
    Arr<Point2d> none(GeomUtil::ComputeOval(3, 2, n, 0));
    // The closing copy is left out as well, so the count is 0 and not 1.
    EXPECT_EQ(0, n);
    EXPECT_NE(nullptr, none);
}

TEST(GeomUtilShapes, CompactOvalMirrorsItsFirstQuadrant)
{
    int n = 0;
    // Receives a second heap array, one direction for each point; it needs its own owner or it
    // leaks.
    Point3d* dirs = nullptr;
    Arr<Point3d> o(GeomUtil::compute_oval(8, 4, &dirs, n));
    Arr<Point3d> d(dirs);
    ASSERT_EQ(33, n);
    EXPECT_EQ(o[0], o[32]);
    // Here the sizes are full widths, unlike ComputeOval: 8 gives x = 4 at the start, and 4 gives
    // y = 2 a quarter turn on, at index 8.
    EXPECT_EQ(Point3d(4, 0, 0), o[0]);
    EXPECT_NEAR(-4.0, o[16].x, 1e-12);
    EXPECT_NEAR(0.0, o[16].y, 1e-12);
    EXPECT_NEAR(2.0, o[8].y, 1e-12);
    // Points 0 to 8 form the first quadrant. Indices 9 to 16 repeat 7 down to 0 with x negated, 17
    // to 24 repeat the heights of 1 to 8 with y negated, and 24 to 31 those of 8 down to 1. The
    // comparison is exact, since mirroring changes just the sign.
    for (int k = 0; k <= 7; ++k) {
        EXPECT_EQ(-o[7 - k].x, o[9 + k].x);
        EXPECT_EQ(o[7 - k].y, o[9 + k].y);
        EXPECT_EQ(-o[1 + k].y, o[17 + k].y);
        EXPECT_EQ(-o[8 - k].y, o[24 + k].y);
    }
    // Directions are radial, not normal to the ellipse.
    for (int i = 0; i < 33; ++i) {
        EXPECT_NEAR(1.0, d[i].norm(), 1e-12) << i;
        // A zero cross product means the direction is parallel to the point's own vector. Off the
        // axes an ellipse normal would fail this: at (2.83, 1.41) it points along (0.45, 0.89),
        // not (0.89, 0.45).
        EXPECT_NEAR(0.0, d[i].cross_prod(o[i]).norm(), 1e-12) << i;
    }
    // The directions are optional; null asks for the points alone.
    Arr<Point3d> alone(GeomUtil::compute_oval(8, 4, nullptr, n));
    EXPECT_EQ(33, n);
}

// The angle of each listed point of an arc, in degrees, about the origin.
std::vector<double> ArcAngles(const Point2d* pts, int n)
{
    std::vector<double> a;
    // Skips the first and last entries, which are the given start and end points and not steps of
    // the arc.
    for (int i = 1; i < n - 1; ++i)
        a.push_back(std::atan2(pts[i].y, pts[i].x) / kShapeDegree);
    return a;
}

TEST(GeomUtilShapes, ArcStepsFiveDegreesFromStartToEnd)
{
    const Point2d c(0, 0), s(2, 0);
    // The end lies at 102.5 degrees, midway between two steps, so rounding cannot change how many
    // steps are listed.
    const Point2d e(2 * std::cos(102.5 * kShapeDegree), 2 * std::sin(102.5 * kShapeDegree));
    struct Case {
        bool ccw;
        int n;
        double firstListed, lastListed, step;
    } cases[] = {
        {true, 23, 0.0, 100.0, 5.0},       // 0, 5, .., 100, then e
        {false, 54, 360.0, 105.0, -5.0},   // 360, 355, .., 105, then e
    };
    for (const Case& k : cases) {
        int n = 0;
        Arr<Point2d> arc(GeomUtil::make_arc(c, s, e, k.ccw, n));
        ASSERT_EQ(k.n, n) << k.ccw;
        EXPECT_EQ(s, arc[0]);
        EXPECT_EQ(e, arc[n - 1]);
        // The start therefore appears twice, as the given point and as the first step.
        EXPECT_NEAR(s.x, arc[1].x, 1e-12); // the list starts at the start angle
        const std::vector<double> angles = ArcAngles(arc.get(), n);
        for (size_t i = 0; i < angles.size(); ++i) {
            const double expected = k.firstListed + k.step * static_cast<double>(i);
            // atan2 answers between -180 and 180 while the list may run from 360 down. The
            // remainder removes whole turns: a measured -5 against an expected 355 differs by
            // -360, which becomes 0.
            EXPECT_NEAR(0.0, std::remainder(angles[i] - expected, 360.0), 1e-9) << k.ccw << " " << i;
            EXPECT_NEAR(2.0, arc[i + 1].norm(), 1e-12);
        }
    }
}

TEST(GeomUtilShapes, ArcAroundACentreAwayFromTheOrigin)
{
    const Point2d c(10, 20);
    int n = 0;
    Arr<Point2d> arc(GeomUtil::make_arc(c, Point2d(13, 20), Point2d(7, 20), true, n));
    // +x is the angle 360 (not 0), the end at 180: listed 360, 5, .., 180, the 36
    // accumulated steps landing just below the stored pi.
    ASSERT_EQ(39, n);
    // Only the listed points are measured from the centre; the two ends are copies of the
    // arguments.
    for (int i = 1; i < n - 1; ++i)
        EXPECT_NEAR(3.0, (arc[i] - c).norm(), 1e-12);
    // Index 2 is the first point that has moved, as 0 and 1 both lie at the start: 5 degrees up
    // gives y of about 20.26.
    EXPECT_GT(arc[2].y, 20.0); // counter-clockwise goes up first
    Arr<Point2d> cw(GeomUtil::make_arc(c, Point2d(13, 20), Point2d(7, 20), false, n));
    EXPECT_LT(cw[2].y, 20.0);
}

TEST(GeomUtilShapes, ArcInTheSameDirectionRunsTheFullCircleAndStopsAt73Points)
{
    int n = 0;
    // The end angle never falls strictly between two steps: 73 listed points, s and e.
    Arr<Point2d> arc(GeomUtil::make_arc(Point2d(0, 0), Point2d(1, 0), Point2d(2, 0), true, n));
    EXPECT_EQ(75, n);
    // The end point is stored as given, at radius 2, though the arc itself has the start's radius
    // 1.
    EXPECT_EQ(Point2d(2, 0), arc[74]);
    Arr<Point2d> cw(GeomUtil::make_arc(Point2d(0, 0), Point2d(0, 1), Point2d(0, 3), false, n));
    EXPECT_EQ(75, n);
    // Start at the centre: no angle, just the two ends.
    Arr<Point2d> none(GeomUtil::make_arc(Point2d(0, 0), Point2d(0, 0), Point2d(0, 3), true, n));
    // A start on the centre gives a radius of zero, so no steps are listed between the two ends.
    EXPECT_EQ(2, n);
}

TEST(GeomUtilShapes, SectionOutlineSpansFromFrontToBack)
{
    int n = 0;
    // The fraction 0.3 of the width 100 lies in front of the origin and the rest behind it, so x
    // runs from -30 to 70; the height 40 is split evenly into -20 and 20.
    Arr<Point3i> o(GeomUtil::GetSectionShapeOuter(100, 40, 0.3, n));
    ASSERT_EQ(33, n);
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < n; ++i) {
        minX = std::min(minX, o[i].x);
        maxX = std::max(maxX, o[i].x);
        minY = std::min(minY, o[i].y);
        maxY = std::max(maxY, o[i].y);
        EXPECT_EQ(0, o[i].z);
    }
    EXPECT_EQ(-30, minX);
    EXPECT_EQ(70, maxX);
    EXPECT_EQ(-20, minY);
    EXPECT_EQ(20, maxY);
    // The outline starts at the top, reaches the front at index 8 and the bottom at 16, and the
    // back at 24. The checks below depend on this order.
    EXPECT_EQ(Point3i(-30, 0, 0), o[8]);
    EXPECT_EQ(o[0], o[32]);
    EXPECT_EQ(Point3i(0, 20, 0), o[0]);

    // Truncation toward zero: half-widths of +-2.5 become +-2.
    Arr<Point3i> small(GeomUtil::GetSectionShapeOuter(10, 5, 0.5, n));
    EXPECT_EQ(2, small[0].y);
    EXPECT_EQ(-2, small[16].y);

    // The three thicknesses shrink front, top and back separately: -30 + 2 = -28, 20 - 3 = 17 and
    // 70 - 4 = 66.
    Arr<Point3d> inner(GeomUtil::GetSectionShapeInner3d(100, 40, 0.3, 2, 3, 4, n));
    EXPECT_NEAR(-28.0, inner[8].x, 1e-12);
    EXPECT_NEAR(66.0, inner[24].x, 1e-12);
    EXPECT_NEAR(17.0, inner[0].y, 1e-12);
    Arr<Point3i> inneri(GeomUtil::GetSectionShapeInner(100, 40, 0.3, 2.5, 3, 4, n));
    EXPECT_EQ(-27, inneri[8].x); // -27.5 truncated
    Arr<Point3d> outer(GeomUtil::GetSectionShapeOuter3d(100, 40, 0.3, n));
    EXPECT_NEAR(70.0, outer[24].x, 1e-12);
}

TEST(GeomUtilShapes, SmoothPathWeightsInnerPointsOneTwoOne)
{
    testsupport::OwnedArray<Point2d> path(new Point2d[4]{{0, 0}, {4, 8}, {8, 0}, {12, 4}});
    // Kept for comparing addresses; SmoothPath replaces the array, so the old pointer must not be
    // read afterwards.
    const Point2d* old = path.get();
    GeomUtil::SmoothPath(path.InOut(), 4);
    EXPECT_NE(old, path.get());
    EXPECT_EQ(Point2d(0, 0), path[0]);
    EXPECT_EQ(Point2d(4, 4), path[1]);
    // (8 + 2 * 0 + 4) / 4 = 3 uses the original neighbour height 8. Smoothing in place would use
    // the new 4 and give 2.
    EXPECT_EQ(Point2d(8, 3), path[2]);
    EXPECT_EQ(Point2d(12, 4), path[3]);

    // Two points have no inner point, so the values stay as they are.
    testsupport::OwnedArray<Point2d> two(new Point2d[2]{{1, 2}, {3, 4}});
    GeomUtil::SmoothPath(two.InOut(), 2);
    EXPECT_EQ(Point2d(1, 2), two[0]);
    EXPECT_EQ(Point2d(3, 4), two[1]);

    // A null array is left null even when the count says 3.
    Point2d* none = nullptr;
    GeomUtil::SmoothPath(&none, 3);
    EXPECT_EQ(nullptr, none);
}

TEST(GeomUtilShapes, FlattenEdgeTakesTheEdgesShapeOffTheReference)
{
    std::vector<Point2d> ref;
    // Each step (3, 4) has length 5, so eleven points span 50. A straight edge has no offset from
    // its chord, and the reference must come back unchanged.
    for (int i = 0; i <= 10; ++i)
        ref.push_back(Point2d(100 + i * 3.0, 50 + i * 4.0)); // a straight chord of length 50
    int k = 0;
    Arr<Point2d> same(GeomUtil::FlattenEdge(ref.data(), 11, ref.data(), 11, k));
    ASSERT_EQ(11, k);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(ref[i].x, same[i].x, 1e-9);
        EXPECT_NEAR(ref[i].y, same[i].y, 1e-9);
    }

    // A developed edge with a bump of 1 in the middle of a chord of 10 (scaled to 50:
    // a bump of 5) is taken off a straight reference along x.
    const std::vector<Point2d> edge = {{0, 0}, {5, 1}, {10, 0}};
    std::vector<Point2d> flat;
    for (int i = 0; i <= 10; ++i)
        flat.push_back(Point2d(i * 5.0, 0));
    Arr<Point2d> off(GeomUtil::FlattenEdge(edge.data(), 3, flat.data(), 11, k));
    // Index 5 is the middle of the reference, x = 25. The bump moves the point across the chord,
    // not along it, so x stays and y becomes 0 - 1 * 50 / 10 = -5.
    EXPECT_NEAR(25.0, off[5].x, 1e-9);
    EXPECT_NEAR(-5.0, off[5].y, 1e-9);
    EXPECT_NEAR(0.0, off[0].y, 1e-9);
    EXPECT_NEAR(0.0, off[10].y, 1e-9);

    struct Bad {
        const char* name;
        const Point2d* e;
        int n;
        const Point2d* r;
        int m;
    };
    const std::vector<Point2d> closed = {{0, 0}, {5, 1}, {0, 0}};
    // Both inputs need at least three points, and the edge needs distinct ends, because its chord
    // length is the divisor when scaling to the reference.
    const Bad bad[] = {
        {"no edge", nullptr, 3, flat.data(), 11},
        {"two edge points", edge.data(), 2, flat.data(), 11},
        {"two reference points", edge.data(), 3, flat.data(), 2},
        {"closed edge", closed.data(), 3, flat.data(), 11},
    };
    for (const Bad& b : bad) {
        // A stale count that each failing call must overwrite with 0.
        k = 7;
        EXPECT_EQ(nullptr, GeomUtil::FlattenEdge(b.e, b.n, b.r, b.m, k)) << b.name;
        EXPECT_EQ(0, k) << b.name;
    }
}

// A bilinear patch: every resampled point lies on the plane z = x + 2y.
TEST(GeomUtilShapes, SmoothedMeshesResampleRowsThenColumns)
{
    // The grid is stored row by row, point (r, c) at r * cols + c; the functions take the column
    // count before the row count.
    const int cols = 4, rows = 3;
    std::vector<Point3i> grid;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.push_back(Point3i(c * 1000, r * 1000, c * 1000 + 2 * r * 1000));
    // Even and cosine spacing place the points differently, but both must stay on the plane.
    for (bool cosine : {false, true}) {
        // Seven columns by five rows make the 35 points checked below. The tolerance of 3 allows
        // for x, y and z each being stored as an integer, with the error in y counted twice.
        Arr<Point3i> both(GeomUtil::SmoothedQuadMeshHorizonalAndVerticalCurves(grid.data(), cols, rows, cosine, 7, 5));
        ASSERT_NE(nullptr, both);
        for (int i = 0; i < 35; ++i)
            EXPECT_NEAR(both[i].x + 2 * both[i].y, both[i].z, 3) << i;
        EXPECT_EQ(grid[0], both[0]);
    }
    // Only the columns are resampled, so the three rows remain and a row now has 7 points; the
    // last index is 2 * 7 + 6 = 20.
    Arr<Point3i> wider(GeomUtil::SmoothedQuadMeshHorizonalCurves(grid.data(), cols, rows, false, 7));
    EXPECT_EQ(Point3i(3000, 2000, 7000), wider[2 * 7 + 6]); // row 2 ends at the old row's end
    // Only the rows are resampled: the row length stays at 4 and the last of five rows ends at 4 *
    // 4 + 3 = 19.
    Arr<Point3i> taller(GeomUtil::SmoothedQuadMeshVerticalCurves(grid.data(), cols, rows, 5));
    EXPECT_EQ(Point3i(3000, 2000, 7000), taller[4 * cols + 3]);
    EXPECT_EQ(nullptr, GeomUtil::SmoothedQuadMeshHorizonalCurves(static_cast<const Point3i*>(nullptr), cols, rows,
                                                                 false, 7));
    // A zero count of new columns, or of existing rows below, gives null and not an empty array.
    EXPECT_EQ(nullptr, GeomUtil::SmoothedQuadMeshHorizonalCurves(grid.data(), cols, rows, false, 0));
    EXPECT_EQ(nullptr, GeomUtil::SmoothedQuadMeshVerticalCurves(grid.data(), cols, 0, 5));

    std::vector<Point3d> gridd(grid.begin(), grid.end());
    // In doubles there is no integer step, so the same plane is checked far more tightly.
    Arr<Point3d> bothd(GeomUtil::SmoothedQuadMeshHorizonalAndVerticalCurves(gridd.data(), cols, rows, false, 6, 6));
    for (int i = 0; i < 36; ++i)
        EXPECT_NEAR(bothd[i].x + 2 * bothd[i].y, bothd[i].z, 1e-6) << i;
}

TEST(GeomUtilShapes, ShortDoubleRowsAreSpacedOnTheirChord)
{
    struct Case {
        double end;
        bool onChord;
    } cases[] = {{0.05, true}, {0.0500001, false}};
    for (const Case& k : cases) {
        // The middle point sits 1 off the chord, far more than the chord is long, so it is obvious
        // whether the result follows it.
        const Point3d row[3] = {{0, 0, 0}, {k.end / 2, 1, 0}, {k.end, 0, 0}};
        Arr<Point3d> out(GeomUtil::SmoothedQuadMeshHorizonalCurves(row, 3, 1, false, 5));
        ASSERT_NE(nullptr, out);
        EXPECT_NEAR(k.end, out[4].x, 1e-12);
        if (k.onChord) {
            EXPECT_EQ(Point3d(k.end, 0, 0), out[4]); // the row's last point exactly
            for (int i = 0; i < 5; ++i) {
                // On the chord the points are spaced evenly: the five samples are at 0, 1/4, 1/2,
                // 3/4 and all of the length, with y at 0 because the middle point is ignored.
                EXPECT_NEAR(k.end * i / 4, out[i].x, 1e-15) << i;
                EXPECT_EQ(0.0, out[i].y) << i;
            }
        } else {
            EXPECT_GT(out[2].y, 0.5); // the spline follows the middle point
        }
    }
    // Ends together: every point stays at the first.
    const Point3d ring[3] = {{1, 1, 1}, {2, 5, 1}, {1, 1, 1}};
    Arr<Point3d> out(GeomUtil::SmoothedQuadMeshHorizonalCurves(ring, 3, 1, false, 4));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Point3d(1, 1, 1), out[i]);
}

} // namespace
