// The analysis mesh's geometry on the hand-built rectangle: the edge walk, the corner
// directions, Voronoi areas, centres, point location and interpolation.
#include "molds/CM2Mesh.h"

#include "geometry/GeomUtil.h"
#include "support/HandMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cm2mesh_geometry_test {

using testsupport::HandMesh;

// The rectangle with its edge lists still to be walked.
struct UnwalkedMesh : HandMesh {
    UnwalkedMesh()
    {
        m_footNodes.clear();
        m_leechNodes.clear();
        m_headNodes.clear();
        m_luffNodes.clear();
    }
};

TEST(CM2MeshGeometryTest, EdgeWalkAndCornerDirections)
{
    UnwalkedMesh mesh;
    mesh.build_edge_indices();
    EXPECT_EQ(mesh.m_footNodes, (std::vector<int>{0, 1}));
    EXPECT_EQ(mesh.m_leechNodes, (std::vector<int>{1, 2}));
    EXPECT_EQ(mesh.m_headNodes, (std::vector<int>{2, 3}));
    EXPECT_EQ(mesh.m_luffNodes, (std::vector<int>{3, 0}));

    struct Case {
        const char* what;
        Point3d got, expected;
    };
    const Case cases[] = {
        {"first luff: up from the tack", mesh.GetFirstLuffSegmentDir(), {0, 0, 1}},
        {"last luff: down from the head", mesh.GetLastLuffSegmentDir(), {0, 0, -1}},
        {"first foot: aft from the tack", mesh.GetFirstFootSegmentDir(), {1, 0, 0}},
        {"last foot: forward from the clew", mesh.GetLastFootSegmentDir(), {-1, 0, 0}},
        {"first leech: up from the clew", mesh.GetFirstLeechSegmentDir(), {0, 0, 1}},
        {"last leech: down from the head", mesh.GetLastLeechSegmentDir(mesh.GetNodes3d()), {0, 0, -1}},
        {"first head: aft from the head luff", mesh.GetFirstHeadSegmentDir(), {1, 0, 0}},
        {"last head: forward from the head leech", mesh.GetLastHeadSegmentDir(), {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
    // Displaced nodes: the luff leans aft.
    std::vector<Point3d> moved(mesh.GetNodes3d(), mesh.GetNodes3d() + 4);
    moved[3] = Point3d(3, 0, 4);
    const Point3d leaning = mesh.GetFirstLuffSegmentDir(moved.data());
    EXPECT_NEAR(leaning.x, 0.6, 1e-12);
    EXPECT_NEAR(leaning.z, 0.8, 1e-12);

    mesh.m_luffNodes = {3};
    EXPECT_EQ(mesh.GetFirstLuffSegmentDir(), Point3d());
    EXPECT_EQ(mesh.GetLastLuffSegmentDir(), Point3d());
}

TEST(CM2MeshGeometryTest, EdgeWalkEndsWithMinusOne)
{
    // Without any boundary edge the walk finds no next node.
    UnwalkedMesh closed;
    closed.m_neighbours.data = {1, 1, 1, 0, 0, 0};
    closed.build_edge_indices();
    EXPECT_EQ(closed.m_footNodes, (std::vector<int>{0, -1}));
    // No direction and no clew neighbour from a list that ends with -1.
    EXPECT_EQ(closed.GetFirstFootSegmentDir(), Point3d());
    EXPECT_EQ(closed.GetLastFootSegmentDir(), Point3d());
    Point3d foot(7, 7, 7), leech(7, 7, 7);
    closed.GetPointsConnectedToClew(foot, leech);
    EXPECT_EQ(leech, Point3d(7, 7, 7));

    // A clew that is no boundary node: the walk goes round and round until it has
    // taken as many steps as there are nodes.
    struct Lost : UnwalkedMesh {
        Lost()
        {
            m_clew = 5;
            m_nodes.push_back({1, 0, 1});
            m_nodes.push_back({1, 0, 1.5});
            m_nodeElems.push_back({0});
            m_nodeElems.push_back({0});
        }
    } walk;
    walk.build_edge_indices();
    ASSERT_FALSE(walk.m_footNodes.empty());
    EXPECT_EQ(walk.m_footNodes.back(), -1);
    EXPECT_LE(walk.m_footNodes.size(), 8u);
}

TEST(CM2MeshGeometryTest, VoronoiAreasAndCentres)
{
    HandMesh mesh;
    std::unique_ptr<Point3d[]> areas(mesh.get_voronoi_elem_areas());
    ASSERT_NE(areas, nullptr);
    for (int e = 0; e < 2; ++e)
        EXPECT_NEAR(areas[e].x + areas[e].y + areas[e].z, 3.0, 1e-12);
    std::unique_ptr<Point3d[]> voronoi(mesh.compute_voronoi_nodes());
    EXPECT_EQ(voronoi[1], mesh.GetVoronoiNodes()[1]);

    mesh.m_voronoiNodes.clear();
    EXPECT_EQ(mesh.get_voronoi_elem_areas(), nullptr);

    std::unique_ptr<Point3d[]> centres(mesh.GetElemCentres());
    EXPECT_NEAR(centres[0].x, 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(centres[0].z, 1.0, 1e-12);
    EXPECT_NEAR(centres[1].x, 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(centres[1].z, 2.0, 1e-12);

    // The plane coordinate along W = C - A comes first: in a plane where U and W have
    // different lengths, the crossing lands where both lines meet.
    Point3d hit;
    EXPECT_TRUE(HandMesh::LineLineProjIntersectInPlane({0, 0, 0}, {4, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1},
                                                       {0, 0, 0.5}, {4, 0, 0.5}, hit));
    EXPECT_NEAR(hit.x, 1.0, 1e-12);
    EXPECT_NEAR(hit.z, 0.5, 1e-12);
    EXPECT_FALSE(HandMesh::LineLineProjIntersectInPlane({0, 0, 0}, {4, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1},
                                                        {2, 0, 0}, {2, 0, 1}, hit));
}

TEST(CM2MeshGeometryTest, PointLocationAndInterpolation)
{
    HandMesh mesh;
    // Element 0 runs 0 (0,0) -> 1 (2,0) -> 2 (2,3) in x-z.
    struct Case {
        const char* what;
        Point2d p;
        bool inside;
    };
    const Case cases[] = {
        {"inside", {1.5, 0.5}, true},
        {"on the edge 0-1", {1.0, 0.0}, true},
        {"on the edge 1-2", {2.0, 1.0}, false},
        {"outside", {0.5, 2.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mesh.PointInElem2dSI(c.p, 0), c.inside);
    }
    EXPECT_FALSE(CM2Mesh().PointInElem2dSI({0, 0}, 0));

    const double nodeValues[4] = {1.0, 2.0, 3.0, 4.0};
    EXPECT_EQ(mesh.GetInterpolatedFromValuesOnNodes({2, 3}, nodeValues, 0), 3.0);
    // Equidistant from nodes 0, 1 and 2 of element 0: the plain mean.
    EXPECT_NEAR(mesh.GetInterpolatedFromValuesOnNodes({1.0, 1.5}, nodeValues, 0), 2.0, 1e-12);

    const double elemValues[2] = {10.0, 20.0};
    const Point3d v1 = mesh.GetVoronoiNodes()[1];
    EXPECT_EQ(mesh.GetInterpolatedFromValuesOnElems({v1.x, v1.z}, elemValues, 0), 20.0);
    const double mid = mesh.GetInterpolatedFromValuesOnElems({0.1, 0.1}, elemValues, 0);
    EXPECT_GT(mid, 10.0);
    EXPECT_LT(mid, 20.0);
    mesh.m_nodeElems[0] = {0};
    EXPECT_EQ(mesh.GetInterpolatedFromValuesOnElems({0.1, 0.1}, elemValues, 0), 0.0);

    EXPECT_EQ(mesh.GetElementNeighbourAtPoint(0, {1.2, 0, 1.5}), 1); // nearest the diagonal
    EXPECT_EQ(mesh.GetElementNeighbourAtPoint(0, {1.9, 0, 1.0}), -1); // nearest the leech
    EXPECT_EQ(mesh.GetElementNeighbourAtPoint(2, {1.2, 0, 1.5}), -1);
}

} // namespace cm2mesh_geometry_test
