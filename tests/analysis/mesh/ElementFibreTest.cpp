// The fibre and tape pieces of elements and the element geometry they rest on, on
// hand-built triangles in the x-z plane.
#include "analysis/mesh/CMMeshBuilder.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Elements laid by hand: integer nodes in model units, metre nodes from them, and the
// normals from those.
class FibreTriangles : public CMMeshBuilder {
public:
    using CMMeshBuilder::is_point_left;

    void Node(int x, int z, int y = 0)
    {
        m_builderNodes.emplace_back(x, y, z);
        m_nodes.push_back(GeomUtil::ToMeters(m_builderNodes.back()));
    }
    void Elem(int a, int b, int c)
    {
        MeshElem e;
        e.nodes[0] = a;
        e.nodes[1] = b;
        e.nodes[2] = c;
        m_elems.push_back(e);
        ComputeElemNormals();
    }
};

TEST(ElementFibre, AngleToLocalAxisIsSignedTowardsTheThirdNode)
{
    FibreTriangles t;
    // Axis along +x, node 2 above it; the second element is its mirror, node 2 below.
    t.Node(0, 0);
    t.Node(100000, 0);
    t.Node(0, 100000);
    t.Node(0, -100000);
    t.Elem(0, 1, 2);
    t.Elem(0, 1, 3);
    const double pi = modelunits::kPi;
    const struct {
        Point3d direction;
        int element;
        double expected;
    } cases[] = {
        {{1, 0, 0}, 0, 0.0},           {{-1, 0, 0}, 0, pi},          {{0, 0, 0}, 0, pi / 2},
        {{1, 0, 1}, 0, pi / 4},        {{1, 0, -1}, 0, -pi / 4},     {{0, 0, 1}, 0, pi / 2},
        {{1, 0, 1}, 1, -pi / 4},       {{1, 0, -1}, 1, pi / 4},      {{-1, 0, -1e-9}, 0, -pi},
        {{0.5, 0, 0}, 1, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(t.GetAngleWithElemLocalXAxis(c.direction, c.element), c.expected, 1e-7)
            << c.direction.x << "," << c.direction.z << " in " << c.element;
    // Nearly opposite to the axis the cosine may round below -1: still an angle.
    EXPECT_FALSE(std::isnan(t.GetAngleWithElemLocalXAxis(Point3d(-0.1, 0, -1e-17), 0)));
}

TEST(ElementFibre, AngleFollowsATiltedElementOutOfThePlane)
{
    FibreTriangles t;
    // Local axis along z, node 2 off in y: the angle is measured in the element's own
    // plane, not in x-z.
    t.Node(0, 0);
    t.Node(0, 200000);
    t.Node(0, 0, 100000);
    t.Elem(0, 1, 2);
    EXPECT_NEAR(t.GetAngleWithElemLocalXAxis(Point3d(0, 1, 1), 0), modelunits::kPi / 4, 1e-9);
    EXPECT_NEAR(t.GetAngleWithElemLocalXAxis(Point3d(0, -1, 1), 0), -modelunits::kPi / 4, 1e-9);
}

TEST(ElementFibre, DistanceToLocalAxisIsToTheFirstEdgeSegment)
{
    FibreTriangles t;
    t.Node(0, 0);
    t.Node(100000, 0);
    t.Node(0, 100000);
    t.Elem(0, 1, 2);
    EXPECT_NEAR(t.GetDistanceToElemLocalXAxis(Point3d(0.5, 0, 0.25), 0), 0.25, 1e-12);
    EXPECT_NEAR(t.GetDistanceToElemLocalXAxis(Point3d(1.0, 0, 0), 0), 0.0, 1e-12);
}

TEST(ElementFibre, LeftOfTestReadsXAndZOnly)
{
    const struct {
        Point3i a, b, p;
        int expected;
    } cases[] = {
        {{0, 0, 0}, {100, 0, 0}, {50, 7, 10}, 1},   {{0, 0, 0}, {100, 0, 0}, {50, 0, -10}, -1},
        {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, 0},   {{0, 0, 0}, {100, 0, 0}, {0, 0, 0}, 0},
        {{5, 0, 5}, {5, 9, 5}, {50, 0, 60}, 0},     {{0, 0, 0}, {0, 0, 100}, {-1, 0, 50}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FibreTriangles::is_point_left(c.a, c.b, c.p), c.expected) << c.p.x << "," << c.p.z;
        EXPECT_EQ(FibreTriangles::is_point_left(Point3d(c.a), Point3d(c.b), Point3d(c.p)), c.expected);
    }
    // Within the tolerance of the doubled area a double point counts as on the line.
    EXPECT_EQ(FibreTriangles::is_point_left(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0.5, 0, 5e-6)), 0);
}

} // namespace
