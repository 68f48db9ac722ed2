// The section axes of a model's tubes follow their element.
#include "render/Model3D.h"

#include "support/Points.h"

#include <gtest/gtest.h>

TEST(Model3DTest, AStrutKeepsItsSectionForeAndAftWhereOtherElementsStandItUpright)
{
    struct Case {
        Point3d direction;
        int element;
        Point3d t1;
        Point3d t2;
    };
    const Case cases[] = {
        {Point3d(0, 1, 0), 2, Point3d(1, 0, 0), Point3d(0, 0, -1)},
        {Point3d(0, 1, 0), 3, Point3d(0, 0, 1), Point3d(1, 0, 0)},
        {Point3d(0, 0, 5), 1, Point3d(1, 0, 0), Point3d(0, 1, 0)},
        {Point3d(3, 0, 0), 4, Point3d(0, 0, 1), Point3d(0, -1, 0)},
        // A strut along the boat has no fore-and-aft axis across it: it takes the vertical.
        {Point3d(-2, 0, 0), 2, Point3d(0, 0, 1), Point3d(0, 1, 0)},
    };
    for (const Case& c : cases) {
        Point3d t1;
        Point3d t2;
        Model3D::GetOvalTangents(c.direction, t1, t2, c.element);
        EXPECT_TRUE(testsupport::Within(t1, c.t1)) << c.element;
        EXPECT_TRUE(testsupport::Within(t2, c.t2)) << c.element;
    }
}

namespace {

TEST(Model3DTest, AQuadIsTwoTrianglesOfItsOwnFourVerticesTurnedByFlip)
{
    Model3D model;
    const Point3d a(0, 0, 0), b(1, 0, 0), c(1, 0, 1), d(0, 0, 1);
    model.PushQuad(a, b, c, d, false);
    model.PushQuad(a, b, c, d, true);
    ASSERT_EQ(model.Vertices().size(), 8u);
    EXPECT_EQ(model.Vertices()[6], c);
    ASSERT_EQ(model.Triangles().size(), 4u);
    EXPECT_EQ(model.Triangles()[0], (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(model.Triangles()[1], (std::array<int, 3>{0, 2, 3}));
    EXPECT_EQ(model.Triangles()[2], (std::array<int, 3>{4, 7, 6}));
    EXPECT_EQ(model.Triangles()[3], (std::array<int, 3>{4, 6, 5}));
}

} // namespace
