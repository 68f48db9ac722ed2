// Float points of the 3D layer: the nearest-float conversions and float arithmetic.
#include "geometry/Point2f.h"
#include "geometry/Point3f.h"

#include "support/Points.h"

#include <gtest/gtest.h>

TEST(Point3fTest, ConvertsToTheNearestFloat)
{
    // 16777217 is the first positive integer a float cannot hold. It lies midway between two
    // floats and goes to the even one, 16777216.
    const int beyond = (1 << 24) + 1; // about 167 m in model units
    EXPECT_EQ(Point3f(Point3i(beyond, -beyond, 7)).x, 16777216.0f);
    EXPECT_EQ(Point3f(Point3i(beyond, -beyond, 7)).y, -16777216.0f);
    // One below 2^24 still converts exactly.
    EXPECT_EQ(Point3f(Point3i(16777215, 0, 0)).x, 16777215.0f);
    EXPECT_EQ(Point3f(Point3d(0.1, 0, 0)).x, 0.1f);
    EXPECT_EQ(Point2f(Point2d(0.1, -1e40)).x, 0.1f);
    const Point3f zero;
    EXPECT_EQ(zero.x + zero.y + zero.z, 0.0f);
    EXPECT_EQ(Point2f().x, 0.0f);
}

TEST(Point3fTest, ComputesInFloat)
{
    const Point3f a(1, 2, 3);
    const Point3f c = a.cross_prod(Point3f(4, 5, 6));
    EXPECT_EQ(c.x, -3.0f);
    EXPECT_EQ(c.y, 6.0f);
    EXPECT_EQ(c.z, -3.0f);
    EXPECT_EQ(Point3f(2, 3, 6).norm(), 7.0f);
    EXPECT_EQ(Point3f(2, 3, 6).norm_squared(), 49.0f);
    Point3f s(1, 2, 3);
    // r copies the returned value, so this checks both the result and the change to s.
    const Point3f r = (s *= 2.0f);
    EXPECT_EQ(r.z, 6.0f);
    EXPECT_EQ(s.z, 6.0f);
    EXPECT_EQ((a / 4.0f).x, 0.25f);
    EXPECT_EQ((a - Point3f(1, 1, 1)).y, 1.0f);
    // Per coordinate this is -3 + 3*2 = 3 for z.
    EXPECT_EQ((-a + a * 2.0f).z, 3.0f);

    Point2f p(1, 2);
    const Point2f q = (p *= 3.0f);
    EXPECT_EQ(q.y, 6.0f);
    // p is already (3, 6) after the scaling above, hence 3 / 2 = 1.5 here and 6 + 1 - 2 = 5 next.
    EXPECT_EQ((p / 2.0f).x, 1.5f);
    EXPECT_EQ((p + Point2f(1, 1) - Point2f(0, 2)).y, 5.0f);
    EXPECT_EQ((-p).x, -3.0f);
}
