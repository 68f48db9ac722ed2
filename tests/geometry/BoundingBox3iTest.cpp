// Model-unit bounding boxes: the zero box of no points, padding, inclusive containment
// and touching overlap, in 3D and in the side view.
#include "geometry/BoundingBox3i.h"

#include "support/Points.h"

#include <gtest/gtest.h>

TEST(BoundingBox3iTest, EmptyListGivesTheZeroBoxAndPadGrowsIt)
{
    BoundingBox3i none(nullptr, 0);
    EXPECT_EQ(none.min, Point3i(0, 0, 0));
    EXPECT_EQ(none.max, Point3i(0, 0, 0));
    none.Pad(5);
    EXPECT_EQ(none.min, Point3i(-5, -5, -5));
    EXPECT_EQ(none.max, Point3i(5, 5, 5));
    // A negative count also gives the zero box: the point in the array is ignored, so max is not
    // (1, 2, 3).
    const Point3i one[] = {{1, 2, 3}};
    EXPECT_EQ(BoundingBox3i(one, -1).max, Point3i(0, 0, 0));
}

TEST(BoundingBox3iTest, TakesInEveryPoint)
{
    // Each axis is taken on its own, so a corner need not be one of the points: min joins x and z
    // of the second point with y of the third.
    const Point3i pts[] = {{5, 5, 5}, {-2, 9, 4}, {7, 0, 6}};
    BoundingBox3i b(pts, 3);
    EXPECT_EQ(b.min, Point3i(-2, 0, 4));
    EXPECT_EQ(b.max, Point3i(7, 9, 6));
    b.ExpandTo(Point3i(0, 0, 100));
    EXPECT_EQ(b.max, Point3i(7, 9, 100));
    const Point3i more[] = {{-50, 3, 3}, {0, -50, 0}};
    b.ExpandTo(more, 2);
    EXPECT_EQ(b.min, Point3i(-50, -50, 0));
    // A null list leaves the box as it is, even with a count of 3.
    b.ExpandTo(nullptr, 3);
    EXPECT_EQ(b.min, Point3i(-50, -50, 0));
}

TEST(BoundingBox3iTest, ContainmentAndOverlapIncludeTheFaces)
{
    const Point3i corners[] = {{0, 0, 0}, {10, 10, 10}};
    const BoundingBox3i b(corners, 2);
    EXPECT_TRUE(b.PointInside(Point3i(10, 0, 5)));
    EXPECT_FALSE(b.PointInside(Point3i(10, 11, 5)));
    // The side view ignores y, so the y = 11 that failed above passes here, while z = -1 below
    // still fails.
    EXPECT_TRUE(b.PointInsideXZ(Point3i(10, 11, 5)));
    EXPECT_FALSE(b.PointInsideXZ(Point3i(5, 5, -1)));

    const Point3i touching[] = {{10, 0, 0}, {20, 10, 10}};
    const Point3i apart[] = {{11, 0, 0}, {20, 10, 10}};
    // This box matches b in x and z but spans y from 20 to 30, clear of b's 0 to 10, so just the
    // XZ test finds an overlap.
    const Point3i aside[] = {{0, 20, 0}, {10, 30, 10}};
    EXPECT_TRUE(b.BoxOverlap(BoundingBox3i(touching, 2)));
    EXPECT_FALSE(b.BoxOverlap(BoundingBox3i(apart, 2)));
    EXPECT_FALSE(b.BoxOverlap(BoundingBox3i(aside, 2)));
    EXPECT_TRUE(b.BoxOverlapXZ(BoundingBox3i(aside, 2)));
}
