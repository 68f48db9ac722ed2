// Plane boxes: x and z of 3D points, inclusive containment, touching overlap and the
// segment test that also catches segments passing through without an end inside.
#include "geometry/Box2d.h"

#include "support/Points.h"

#include <gtest/gtest.h>

namespace {

void expectBox(const Box2d& b, double left, double bottom, double right, double top)
{
    EXPECT_EQ(b.Left(), left);
    EXPECT_EQ(b.Bottom(), bottom);
    EXPECT_EQ(b.Right(), right);
    EXPECT_EQ(b.Top(), top);
    EXPECT_EQ(b.id, -1);
}

} // namespace

TEST(Box2dTest, SpansXAndZOfThreeDimensionalPoints)
{
    Point3d bl(0, 5, 0), br(10, 5, 0), tl(0, 5, 8), tr(10, 5, 8);
    expectBox(Box2d(bl, br, tl, tr), 0, 0, 10, 8);
    const Point3d pts[] = {{3, 100, -2}, {-1, -100, 4}, {7, 0, 1}};
    expectBox(Box2d(pts, 3), -1, -2, 7, 4);
    expectBox(Box2d(pts[0], pts[1], pts[2]), -1, -2, 7, 4);
    const Point2d flat[] = {{3, -2}, {-1, 4}, {7, 1}};
    expectBox(Box2d(flat, 3), -1, -2, 7, 4);
    expectBox(Box2d(flat[0], flat[1], flat[2]), -1, -2, 7, 4);
    expectBox(Box2d(static_cast<const Point3d*>(nullptr), 0), 0, 0, 0, 0);
    expectBox(Box2d(pts, 0), 0, 0, 0, 0);
    // From four corners each edge takes the two corners on its side.
    expectBox(Box2d(Point3d(1, 0, 2), Point3d(9, 0, 1), Point3d(0, 0, 7), Point3d(10, 0, 8)), 0, 1, 10, 8);
}

TEST(Box2dTest, ReportsSizesCornersAndMidPoint)
{
    const Box2d b(1, 2, 5, 10);
    EXPECT_EQ(b.Width(), 4.0);
    EXPECT_EQ(b.Height(), 8.0);
    EXPECT_EQ(b.BL(), Point2d(1, 2));
    EXPECT_EQ(b.BR(), Point2d(5, 2));
    EXPECT_EQ(b.TL(), Point2d(1, 10));
    EXPECT_EQ(b.TR(), Point2d(5, 10));
    EXPECT_EQ(b.MidPoint(), Point2d(3, 6));
    EXPECT_TRUE(Box2d(0, 1, 0, 0) < Box2d(0, 2, 0, 0));
    expectBox(Box2d(0, 0, 2, 2) * Box2d(1, -1, 5, 1), 0, -1, 5, 2);
}

TEST(Box2dTest, ContainmentIncludesTheEdges)
{
    const Box2d b(0, 0, 10, 8);
    EXPECT_TRUE(b.PointInside(Point2d(0, 8)));
    EXPECT_TRUE(b.PointInside(Point3d(10, -99, 0)));
    EXPECT_FALSE(b.PointInside(Point2d(10.001, 4)));
    EXPECT_FALSE(b.PointInside(Point3d(5, 4, -0.001)));
}

TEST(Box2dTest, OverlapIncludesSharedEdges)
{
    const Box2d b(0, 0, 10, 8);
    EXPECT_TRUE(b.OverlapTest(Box2d(10, 0, 20, 8)));
    EXPECT_TRUE(b.OverlapTest(Box2d(2, 8, 4, 9)));
    EXPECT_TRUE(b.OverlapTest(Box2d(-5, -5, 50, 50)));
    EXPECT_FALSE(b.OverlapTest(Box2d(10.5, 0, 20, 8)));
    EXPECT_FALSE(b.OverlapTest(Box2d(0, -3, 10, -0.5)));
}

TEST(Box2dTest, SegmentTestUsesXAndZ)
{
    const Box2d b(0, 0, 10, 8);
    struct Case {
        Point3d a;
        Point3d e;
        bool meets;
    };
    const Case cases[] = {
        {{-5, 0, 4}, {15, 0, 4}, true},   // through, neither end inside
        {{-5, 0, 9}, {15, 0, 9}, false},  // above
        {{5, 50, 4}, {50, 50, 50}, true}, // one end inside
        {{11, 0, 1}, {12, 0, 7}, false},  // both right
        {{-5, 0, 2}, {4, 0, 11}, true},   // cuts the top-left corner
        {{-5, 0, 7}, {1, 0, 13}, false},  // passes beyond the top-left corner
        {{-5, 0, 3}, {3, 0, 11}, true},   // through the corner (0, 8) exactly
        {{-1, 0, -1}, {11, 0, 9}, true},  // diagonal
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.SegmentIntersect(c.a, c.e), c.meets)
            << "(" << c.a.x << ", " << c.a.z << ")-(" << c.e.x << ", " << c.e.z << ")";
}
