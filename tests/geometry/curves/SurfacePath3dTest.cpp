// Tow paths own their centre line and edges: copies are deep.
#include "geometry/curves/SurfacePath3d.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <utility>

// Reads back the values a default path starts with, then fills one path and passes it through
// copy, move and assignment in turn, so the later checks depend on the object made by the step
// before.
TEST(SurfacePath3dTest, StartsOpaqueBlackWithNoIndicesAndCopiesDeeply)
{
    SurfacePath3d path;
    EXPECT_EQ(path.colour.r, 0.0f);
    EXPECT_EQ(path.colour.g, 0.0f);
    EXPECT_EQ(path.colour.b, 0.0f);
    EXPECT_EQ(path.colour.a, 1.0f);
    EXPECT_TRUE(path.centreLine.empty() && path.leftEdge.empty() && path.rightEdge.empty());
    EXPECT_EQ(path.materialId, -1);
    EXPECT_EQ(path.towIndex, -1);
    EXPECT_EQ(path.groupIndex, -1);

    path.width = 1270.0;
    path.centreLine = {Point3d(0, 0, 0), Point3d(0, 0, 100000)};
    path.leftEdge = {Point3d(-635, 0, 0)};
    path.towIndex = 3;
    SurfacePath3d copy(path);
    // If the copy shared its point storage, these changes to the source would show in it: z would
    // read 5 and the left edge would be empty.
    path.centreLine[1].z = 5.0;
    path.leftEdge.clear();
    EXPECT_EQ(copy.centreLine[1], Point3d(0, 0, 100000));
    EXPECT_EQ(copy.leftEdge.size(), 1u);
    EXPECT_EQ(copy.width, 1270.0);
    EXPECT_EQ(copy.towIndex, 3);

    SurfacePath3d moved(std::move(copy));
    EXPECT_EQ(moved.centreLine.size(), 2u);
    SurfacePath3d assigned;
    assigned = moved;
    EXPECT_EQ(assigned.centreLine[1], Point3d(0, 0, 100000));
}
