// Scene lines: strips join each vertex to the one before, segment lists pair them, and
// setting the mode starts afresh.
#include "render/LineList3D.h"

#include <gtest/gtest.h>

TEST(LineList3DTest, StripsAndPairs)
{
    LineList3D lines;
    lines.SetMode(LineList3D::STRIP);
    lines.Vertex3(Point3i(0, 0, 0));
    lines.Vertex3(Point3i(1, 0, 0));
    lines.Vertex3(Point3i(2, 0, 0));
    EXPECT_EQ(lines.GetNumSegments(), 2);
    lines.SetMode(LineList3D::STRIP); // a new strip: no segment back to (2, 0, 0)
    lines.colour[0] = 1.0f;
    lines.Vertex3(5.0f, 0.0f, 0.0f);
    lines.Vertex3(6.0f, 0.0f, 0.0f);
    EXPECT_EQ(lines.GetNumSegments(), 3);
    EXPECT_EQ(lines.GetSegments()[4].x, 5.0f);
    EXPECT_EQ(lines.GetSegments()[4].rgba[0], 1.0f);
    lines.SetMode(LineList3D::SEGMENTS);
    for (int i = 0; i < 5; ++i)
        lines.Vertex3(Point3i(i, 1, 1));
    EXPECT_EQ(lines.GetNumSegments(), 5);
}
