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
