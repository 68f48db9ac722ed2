// Hull pick points: the strict sphere and cube tests, the ray test with its origin
// rounded half up, and the assignment that keeps the target's radius.
#include "geometry/SelectablePoint3i.h"

#include "support/Points.h"

#include <gtest/gtest.h>

// Checks how a pick point is hit and how it is assigned. The hit tests use the default radius of
// 600 around the origin, so each probe sits just inside or exactly on the limit, where a strict
// comparison differs from an inclusive one. The assignment tests give every member a telling value
// first, so that a kept member can be told from a copied one.
TEST(SelectablePoint3iTest, StartsWithA6mmRadiusAndTheFirstFlagClear)
{
    const SelectablePoint3i s;
    EXPECT_EQ(s.point, Point3i(0, 0, 0));
    EXPECT_EQ(s.radius, 600);
    EXPECT_FALSE(s.flags[0]);
    EXPECT_TRUE(s.flags[1]);
    EXPECT_TRUE(s.flags[2]);
    EXPECT_TRUE(s.flags[3]);
}

TEST(SelectablePoint3iTest, SphereAndCubeTestsAreStrict)
{
    const SelectablePoint3i s;
    EXPECT_FALSE(s.pointIntersect(Point3i(600, 0, 0)));
    EXPECT_TRUE(s.pointIntersect(Point3i(599, 0, 0)));
    // Each axis is within 600, but 3 * 400 * 400 = 480000 exceeds 600 * 600 = 360000.
    EXPECT_FALSE(s.pointIntersect(Point3i(400, 400, 400)));
    EXPECT_TRUE(s.cubePointIntersect(Point3i(599, 599, 599)));
    EXPECT_FALSE(s.cubePointIntersect(Point3i(599, -600, 599)));
}

TEST(SelectablePoint3iTest, SphereTestHoldsForRadiiBeyond32BitSquares)
{
    SelectablePoint3i s;
    s.point = Point3i(2000000, 2000000, 2000000);
    s.radius = 50000; // 0.5 m: the square no longer fits 32 bits
    // 50000 squared is 2500000000, above the signed 32-bit limit of 2147483647, so the squares
    // need a wider type.
    EXPECT_TRUE(s.pointIntersect(Point3i(2049999, 2000000, 2000000)));
    EXPECT_FALSE(s.pointIntersect(Point3i(2050000, 2000000, 2000000)));
    EXPECT_TRUE(s.cubePointIntersect(Point3i(2049999, 1950001, 2049999)));
}

TEST(SelectablePoint3iTest, RayTestRoundsTheOriginHalfUp)
{
    const SelectablePoint3i s; // at the origin, radius 600
    EXPECT_TRUE(s.rayIntersection(Point3d(1, 0, 0), Point3d(-1000, 599, 0)));
    EXPECT_FALSE(s.rayIntersection(Point3d(1, 0, 0), Point3d(-1000, 600, 0)));
    // 599.5 rounds to 600 before the distance is taken.
    EXPECT_FALSE(s.rayIntersection(Point3d(5, 0, 0), Point3d(-1000, 599.5, 0)));
    // 599.49 rounds down to 599, inside the radius. The direction of length 5 must not scale the
    // distance.
    EXPECT_TRUE(s.rayIntersection(Point3d(5, 0, 0), Point3d(-1000, 599.49, 0)));
}

TEST(SelectablePoint3iTest, AssignmentKeepsTheTargetsRadiusAndSecondDatum)
{
    SelectablePoint3i source;
    source.point = Point3i(1, 2, 3);
    source.radius = 10;
    source.flags[0] = true;
    source.flags[3] = false;
    source.data1 = 11;
    source.data2 = 22;

    SelectablePoint3i target;
    target.data2 = 99;
    // The result is copied from what the assignment returns, so radius 600 shows that it yields
    // the target and not the source.
    const SelectablePoint3i result = (target = source);
    EXPECT_EQ(target.point, Point3i(1, 2, 3));
    EXPECT_EQ(target.radius, 600);
    EXPECT_TRUE(target.flags[0]);
    EXPECT_FALSE(target.flags[3]);
    EXPECT_EQ(target.data1, 11);
    EXPECT_EQ(target.data2, 99);
    EXPECT_EQ(result.radius, 600);

    // Assigning a bare point moves the position and leaves data1 as it was.
    target = Point3i(7, 8, 9);
    EXPECT_EQ(target.point, Point3i(7, 8, 9));
    EXPECT_EQ(target.data1, 11);
    // A copy is whole.
    const SelectablePoint3i copy(source);
    EXPECT_EQ(copy.radius, 10);
    EXPECT_EQ(copy.data2, 22);
}
