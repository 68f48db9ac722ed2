// The picture's grid as the panels take it: copied point for point, boxed over the
// points that have a place on the sail.
#include "sail/details/PanelRasterImage3dData.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(PanelRasterImage3dDataTest, BoxCoversOnlyThePointsWithAPlaceOnTheSail)
{
    // dimX 3 by dimY 2, x-major: (x, y) at y + 2x. Only x marks a point off the sail.
    const std::vector<Point3i> grid = {Point3i(500, 10, 700),  Point3i(INT_MAX, 0, 0),     Point3i(600, -20, 900),
                                       Point3i(800, 30, 650),  Point3i(INT_MAX, INT_MAX, INT_MAX),
                                       Point3i(1200, 5, 1000)};
    const PanelRasterImage3dData data(grid.data(), 3, 2, Point2d(0.5, 0.25), "logo.png");
    EXPECT_EQ(data.GetGrid(), grid);
    EXPECT_EQ(data.GetDimX(), 3);
    EXPECT_EQ(data.GetDimY(), 2);
    EXPECT_EQ(data.GetFilePath(), CString("logo.png"));
    EXPECT_EQ(data.GetTextureExtent(), Point2d(0.5, 0.25));
    // The first point sets both corners: nothing reaches down to zero.
    EXPECT_EQ(data.GetBounds().min, Point3i(500, -20, 650));
    EXPECT_EQ(data.GetBounds().max, Point3i(1200, 30, 1000));

    const std::vector<Point3i> none(4, Point3i(INT_MAX, INT_MAX, INT_MAX));
    const PanelRasterImage3dData off(none.data(), 2, 2, Point2d(1, 1), "logo.png");
    EXPECT_EQ(off.GetGrid().size(), 4u);
    EXPECT_EQ(off.GetBounds().min, Point3i(0, 0, 0));
    EXPECT_EQ(off.GetBounds().max, Point3i(0, 0, 0));
}

} // namespace
