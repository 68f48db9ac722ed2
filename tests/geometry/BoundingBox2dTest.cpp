// Plane bounding boxes: the zero box of no points, padding, inclusive containment and
// touching overlap.
#include "geometry/BoundingBox2d.h"

#include "support/Points.h"

#include <gtest/gtest.h>

TEST(BoundingBox2dTest, BehavesAsTheIntegerBoxInThePlane)
{
    // With no points both corners sit at the origin, so padding by 2 lowers min and raises max by
    // 2 on each axis.
    BoundingBox2d none(nullptr, 0);
    none.Pad(2);
    EXPECT_EQ(none.min, Point2d(-2, -2));
    EXPECT_EQ(none.max, Point2d(2, 2));

    const Point2d pts[] = {{1.5, -1}, {-0.5, 3}};
    BoundingBox2d b(pts, 2);
    EXPECT_EQ(b.min, Point2d(-0.5, -1));
    EXPECT_EQ(b.max, Point2d(1.5, 3));
    EXPECT_TRUE(b.PointInside(Point2d(1.5, 3)));
    EXPECT_FALSE(b.PointInside(Point2d(1.5, 3.25)));
    // The first box shares just the corner (1.5, 3) with b, while the second starts at x = 1.75,
    // past b's right side at 1.5.
    const Point2d touching[] = {{1.5, 3}, {4, 4}};
    const Point2d apart[] = {{1.75, 0}, {4, 4}};
    EXPECT_TRUE(b.BoxOverlap(BoundingBox2d(touching, 2)));
    EXPECT_FALSE(b.BoxOverlap(BoundingBox2d(apart, 2)));
    b.ExpandTo(Point2d(9, -9));
    EXPECT_EQ(b.min, Point2d(-0.5, -9));
    EXPECT_EQ(b.max, Point2d(9, 3));
}
