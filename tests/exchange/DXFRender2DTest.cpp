#include "exchange/DXFRender2D.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DXFRender2DTest, AnAngleArcIsA24PointPolylineAndItsDegreesAlongTheArc)
{
    DXFRender2D dxf;
    dxf.WriteAngleArc(Point2d(1000, 0), Point2d(0, 1000), Point2d(0, 0), 50);
    ASSERT_EQ(dxf.GetPolylines().size(), 1u);
    const std::vector<Point2d>& arc = dxf.GetPolylines()[0];
    ASSERT_EQ(arc.size(), 24u);
    EXPECT_EQ(arc.front(), Point2d(1000, 0));
    EXPECT_NEAR(arc.back().x, 0.0, 1e-4);
    EXPECT_NEAR(arc.back().y, 1000.0, 1e-4);
    for (const Point2d& p : arc)
        EXPECT_NEAR(std::hypot(p.x, p.y), 1000.0, 1e-9);
    ASSERT_EQ(dxf.GetTexts().size(), 1u);
    const DXFRender2D::Text& t = dxf.GetTexts()[0];
    EXPECT_EQ(t.text, "90.0");
    EXPECT_NEAR(t.at.x, 707.1, 0.05);
    EXPECT_NEAR(t.at.y, 707.1, 0.05);
    EXPECT_NEAR(t.angle, 135.0, 1e-9);
    EXPECT_EQ(t.height, 50);

    // Clockwise arms: the number reads the other way along the arc.
    dxf.WriteAngleArc(Point2d(0, 1000), Point2d(1000, 0), Point2d(0, 0), 50);
    EXPECT_EQ(dxf.GetTexts()[1].text, "90.0");
    EXPECT_NEAR(dxf.GetTexts()[1].angle, 315.0, 1e-9);
}
