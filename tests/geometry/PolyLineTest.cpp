// Point lists own their points: copies are independent.
#include "geometry/PolyLine.h"

#include "support/Points.h"

#include <gtest/gtest.h>

// Checks that a point list built from a vector, copied or assigned shares no storage with its
// source, and that default-constructed lists start empty.
TEST(PolyLineTest, CopiesOwnTheirPoints)
{
    std::vector<Point3i> pts = {{1, 2, 3}, {4, 5, 6}};
    polyLine3i line(pts);
    pts[0] = Point3i(9, 9, 9);
    EXPECT_EQ(line.points[0], Point3i(1, 2, 3));

    polyLine3i copy = line;
    // Growing the copy to three points would show in line if they shared storage.
    copy.points.push_back(Point3i(7, 8, 9));
    EXPECT_EQ(line.points.size(), 2u);
    polyLine3i assigned;
    assigned = copy;
    EXPECT_EQ(assigned.points.size(), 3u);

    EXPECT_TRUE(polyLine2i().points.empty());
    EXPECT_TRUE(polyLine2d(std::vector<Point2d>{{0.5, 1}}).points[0] == Point2d(0.5, 1));
    EXPECT_TRUE(polyLine3d().points.empty());
}
