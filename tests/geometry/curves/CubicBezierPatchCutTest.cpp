// Plane cuts of the bicubic patch: the single cubic across the patch and the ordered
// points swept along its iso-curves and completed with edge crossings.
#include "geometry/curves/CubicBezierPatch.h"

#include "support/CubicBezierPatchTestSupport.h"
#include "support/OwnedArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

using namespace patchtest;

namespace {

// The cut's points, or none; the array is freed.
std::vector<Point3i> Cut(CubicBezierPatch& patch, Point3i p0, Point3d n, double step)
{
    testsupport::OwnedArray<Point3i> out(nullptr);
    const int m = patch.PlaneIntersections(p0, n, step, out.Out());
    std::vector<Point3i> points(out.get(), out.get() + m);
    return points;
}

} // namespace

TEST(CubicBezierPatchCutTest, PlaneMissingTheCornerChordsLeavesTheResultAlone)
{
    CubicBezierPatch patch = SquarePatch();
    Point3i sentinel[1];
    // Above the patch.
    Point3i* out = sentinel;
    EXPECT_EQ(patch.PlaneIntersections(Point3i(0, 0, 500000), Point3d(0.0, 0.0, 1.0), 0.1, &out), 0);
    EXPECT_EQ(out, sentinel);
    // The patch's own plane: every chord lies in it and none is crossed.
    out = sentinel;
    EXPECT_EQ(patch.PlaneIntersections(Point3i(0, 0, 0), Point3d(0.0, 1.0, 0.0), 0.1, &out), 0);
    EXPECT_EQ(out, sentinel);

    BezierCurve curve = Straight(Point3i(1, 2, 3), Point3i(4, 5, 6));
    EXPECT_FALSE(patch.PlaneIntersect(Point3i(0, 0, 500000), Point3i(0, 0, 1), curve));
    EXPECT_EQ(curve.GetControlPoint(1), Straight(Point3i(1, 2, 3), Point3i(4, 5, 6)).GetControlPoint(1));
}

TEST(CubicBezierPatchCutTest, HorizontalPlaneSweepsTheColumnsInIncreasingX)
{
    CubicBezierPatch patch = SquarePatch();
    struct Case {
        double step;
        int count;
        int lastX;
    };
    // 0.3 does not divide the patch: the sweep stops at 0.9 and fills the list, so no
    // edge point follows. A step just above a third reaches 1 within the sweep's
    // slack and takes the far edge as a sample beyond the step's count of 3, which the
    // result holds.
    for (const Case& c : {Case{0.1, 11, 300000}, Case{0.25, 5, 300000}, Case{0.3, 4, 270000},
                          Case{0.33333334, 4, 300000}}) {
        SCOPED_TRACE(c.step);
        const std::vector<Point3i> points = Cut(patch, Point3i(0, 0, 250000), Point3d(0.0, 0.0, 1.0), c.step);
        ASSERT_EQ(static_cast<int>(points.size()), c.count);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].z, 250000);
            EXPECT_EQ(points[i].y, 0);
            if (i > 0) {
                EXPECT_GT(points[i].x, points[i - 1].x);
            }
        }
        EXPECT_EQ(points.front().x, 0);
        EXPECT_EQ(points.back().x, c.lastX);
    }
}

TEST(CubicBezierPatchCutTest, VerticalPlaneSweepsTheRowsInIncreasingZ)
{
    CubicBezierPatch patch = SquarePatch();
    const std::vector<Point3i> points = Cut(patch, Point3i(150000, 0, 0), Point3d(1.0, 0.0, 0.0), 0.1);
    ASSERT_EQ(points.size(), 11u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, 150000);
        EXPECT_EQ(points[i].z, static_cast<int>(30000 * i));
    }
}

TEST(CubicBezierPatchCutTest, TiltedPlanesComeOutInIncreasingSWhateverTheSignOfNx)
{
    CubicBezierPatch patch = SquarePatch();
    // z = 75000 + x/2 and z = 225000 - x/2: both run more across z than across x.
    for (const Point3d n : {Point3d(-1.0, 0.0, 2.0), Point3d(1.0, 0.0, 2.0)}) {
        SCOPED_TRACE(n.x);
        const Point3i p0 = n.x < 0 ? Point3i(0, 0, 75000) : Point3i(0, 0, 225000);
        const std::vector<Point3i> points = Cut(patch, p0, n, 0.1);
        ASSERT_EQ(points.size(), 11u);
        for (std::size_t i = 1; i < points.size(); ++i)
            EXPECT_GT(points[i].x, points[i - 1].x);
        EXPECT_EQ(points.front().x, 0);
        EXPECT_EQ(points.back().x, 300000);
    }
}

TEST(CubicBezierPatchCutTest, EdgeCrossingCompletesACutThatLeavesThroughASide)
{
    CubicBezierPatch patch = SquarePatch();
    // x + z = 150000 swept along the rows at 0, 0.3, 0.6, ...: two sweep points, then
    // the left edge crossing appended at the end that runs towards it.
    const std::vector<Point3i> points = Cut(patch, Point3i(150000, 0, 0), Point3d(1.0, 0.0, 1.0), 0.3);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], Point3i(150000, 0, 0));
    EXPECT_EQ(points[1], Point3i(60000, 0, 90000));
    EXPECT_EQ(points[2], Point3i(0, 0, 150000));
}

TEST(CubicBezierPatchCutTest, PlaneIntersectBuildsOneCubicFromTheFirstTwoCutEdges)
{
    CubicBezierPatch patch = SquarePatch();
    BezierCurve curve;
    ASSERT_TRUE(patch.PlaneIntersect(Point3i(150000, 0, 0), Point3i(1, 0, 0), curve));
    // Top edge first, then bottom; handles of 0.35 of the chord along the cut.
    EXPECT_EQ(curve.GetControlPoint(0), Point3i(150000, 0, 300000));
    EXPECT_EQ(curve.GetControlPoint(1), Point3i(150000, 0, 195000));
    EXPECT_EQ(curve.GetControlPoint(2), Point3i(150000, 0, 105000));
    EXPECT_EQ(curve.GetControlPoint(3), Point3i(150000, 0, 0));
}

TEST(CubicBezierPatchCutTest, PlaneIntersectOnASailSizedPatchKeepsItsHandleDirections)
{
    // 10 m square: the surface normals reach 9e12 and their products with the plane
    // normal far more, beyond 32 bits.
    CubicBezierPatch patch = SquarePatch(1000000);
    BezierCurve curve;
    ASSERT_TRUE(patch.PlaneIntersect(Point3i(500000, 0, 0), Point3i(100000, 0, 0), curve));
    EXPECT_EQ(curve.GetControlPoint(0), Point3i(500000, 0, 1000000));
    EXPECT_EQ(curve.GetControlPoint(1), Point3i(500000, 0, 650000));
    EXPECT_EQ(curve.GetControlPoint(2), Point3i(500000, 0, 350000));
    EXPECT_EQ(curve.GetControlPoint(3), Point3i(500000, 0, 0));
}
