// The fibre and tape pieces of elements and the element geometry they rest on, on
// hand-built triangles in the x-z plane.
#include "analysis/mesh/CMMeshBuilder.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Elements laid by hand: integer nodes in model units, metre nodes from them, and the
// normals from those.
class FibreTriangles : public CMMeshBuilder {
public:
    using CMMeshBuilder::AddFiberPath;
    using CMMeshBuilder::AddTapePath;
    using CMMeshBuilder::FindTapeSegmentOppSide;
    using CMMeshBuilder::GetElemPathIntersections;
    using CMMeshBuilder::elem_edge_intersection;
    using CMMeshBuilder::is_point_left;
    using CMMeshBuilder::remove_duplicates;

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
        Elems().push_back(e);
        ComputeElemNormals();
    }
    // The square 0..1 m cut by its diagonal from node 0 to node 2: element 0 below it
    // (axis along +x), element 1 above it (axis along the diagonal).
    void Square()
    {
        Node(0, 0);
        Node(100000, 0);
        Node(100000, 100000);
        Node(0, 100000);
        Elem(0, 1, 2);
        Elem(0, 2, 3);
    }
    // The path through the sorted element boxes.
    // A path's segments are walked only where an end lies within the elements' bounds:
    // a straight run is given points 10 cm apart, as laid paths have.
    static std::vector<Point3d> Dense(Point3d a, Point3d b)
    {
        std::vector<Point3d> out;
        const int n = static_cast<int>((b - a).norm() / 10000.0 + 0.5);
        for (int i = 0; i <= n; ++i)
            out.push_back(a + (b - a) * (static_cast<double>(i) / n));
        return out;
    }
    void Fibre(std::vector<Point3d> pts, int material = 3, int bundle = 7, bool path = false)
    {
        std::vector<Box2d> boxes;
        for (int e = 0; e < GetNumElems(); ++e)
            boxes.push_back(get_elem_AABB(e));
        Box2d bounds = boxes[0];
        for (const Box2d& b : boxes)
            bounds = bounds * b;
        std::stable_sort(boxes.begin(), boxes.end());
        EXPECT_TRUE(AddFiberPath(pts.data(), static_cast<int>(pts.size()), material, boxes.data(), bounds, bundle, path));
    }
    const MeshElem& E(int i) const { return GetElems()[i]; }
};

TEST(ElementFibre, PathPiecesRunFromEntryToExitOfEachElement)
{
    const double pi = modelunits::kPi;
    const struct {
        const char* what;
        std::vector<Point3d> path;
        // Per element: piece count, start x, end x (metres), length, angle.
        struct Piece {
            size_t count;
            double startX, endX, length, angle;
        } pieces[2];
    } cases[] = {
        {"across, both ends outside",
         FibreTriangles::Dense({-50000, 0, 25000}, {150000, 0, 25000}),
         {{1, 0.25, 1.0, 0.75, 0.0}, {1, 0.0, 0.25, 0.25, -pi / 4}}},
        {"starting inside the lower element",
         FibreTriangles::Dense({50000, 0, 25000}, {150000, 0, 25000}),
         {{1, 0.5, 1.0, 0.5, 0.0}, {0, 0, 0, 0, 0}}},
        // 31622.78 units long: whole units, then metres.
        {"wholly inside one element",
         {{60000, 0, 10000}, {75000, 0, 15000}, {90000, 0, 20000}},
         {{1, 0.6, 0.9, 0.31622, std::atan(1.0 / 3.0)}, {0, 0, 0, 0, 0}}},
        {"wholly outside", FibreTriangles::Dense({-50000, 0, 200000}, {150000, 0, 200000}),
         {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        // A single segment whose ends both lie outside the elements' bounds is not walked.
        {"one long segment", {{-50000, 0, 25000}, {150000, 0, 25000}}, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        FibreTriangles t;
        t.Square();
        t.Fibre(c.path);
        for (int e = 0; e < 2; ++e) {
            const auto& want = c.pieces[e];
            ASSERT_EQ(t.E(e).fibreStrings.size(), want.count) << c.what << " in " << e;
            EXPECT_TRUE(t.E(e).fibrePaths.empty());
            if (want.count == 0)
                continue;
            const CM2Mesh::fibSegment& p = t.E(e).fibreStrings[0];
            EXPECT_NEAR(p.start.x, want.startX, 1e-12) << c.what;
            EXPECT_NEAR(p.end.x, want.endX, 1e-12) << c.what;
            EXPECT_DOUBLE_EQ(p.length, want.length) << c.what;
            EXPECT_NEAR(p.angle, want.angle, 1e-9) << c.what;
            EXPECT_EQ(p.material, 3);
            EXPECT_EQ(p.group, 7);
        }
    }
}

TEST(ElementFibre, PathFlagChoosesTheListAndAZeroPieceIsDropped)
{
    FibreTriangles t;
    t.Square();
    t.Fibre(FibreTriangles::Dense({-50000, 0, 25000}, {150000, 0, 25000}), 0, 1, true);
    EXPECT_EQ(t.E(0).fibrePaths.size(), 1u);
    EXPECT_TRUE(t.E(0).fibreStrings.empty());
    // Less than a whole model unit inside the element: nothing is stored.
    FibreTriangles u;
    u.Square();
    u.Fibre({{60000, 0, 10000}, {60000.6, 0, 10000}});
    EXPECT_TRUE(u.E(0).fibreStrings.empty());
}

TEST(ElementFibre, RepeatsKeepTheirLaterCopy)
{
    std::vector<Point3d> pts{{1, 0, 1}, {2, 0, 2}, {1, 0, 1}, {3, 0, 3}, {2, 0, 2}};
    FibreTriangles::remove_duplicates(pts);
    EXPECT_EQ(pts, (std::vector<Point3d>{{1, 0, 1}, {3, 0, 3}, {2, 0, 2}}));
}

TEST(ElementFibre, EdgeCrossingsComeInOrderAlongTheSegment)
{
    FibreTriangles t;
    t.Square();
    std::vector<Point3d> out;
    // Running -x, it meets edge 1-2 (x = 1 m) before the diagonal.
    t.elem_edge_intersection(0, Point3d(150000, 0, 25000), Point3d(-50000, 0, 25000), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].x, 100000, 1e-6);
    EXPECT_NEAR(out[1].x, 25000, 1e-6);
}

TEST(ElementFibre, OtherTowEdgeFromTheNodesOnItsSide)
{
    FibreTriangles t;
    const Point3d a(0, 0, 500), b(1000, 0, 500);
    const struct {
        Point3d n1;
        int width;
        Point3d out0, out1;
    } cases[] = {
        // Both lower nodes 500 units off, within the width + 100: they are the edge.
        {{1000, 0, 0}, 450, {0, 0, 0}, {1000, 0, 0}},
        // Only node 0 within reach: a piece of 100 units along the tow from it.
        {{1000, 0, -1000}, 450, {0, 0, 0}, {100, 0, 0}},
        // None within reach: the known edge itself.
        {{1000, 0, 0}, 350, a, b},
    };
    for (const auto& c : cases) {
        Point3d o0, o1;
        EXPECT_TRUE(t.FindTapeSegmentOppSide(Point3d(0, 0, 0), c.n1, Point3d(0, 0, 1000), a, b, -1, c.width, o0, o1));
        EXPECT_EQ(o0, c.out0) << c.width;
        EXPECT_EQ(o1, c.out1) << c.width;
    }
    // Given in reverse order along the edge, two nodes are put in order.
    Point3d o0, o1;
    t.FindTapeSegmentOppSide(Point3d(1000, 0, 0), Point3d(0, 0, 0), Point3d(0, 0, 1000), a, b, -1, 450, o0, o1);
    EXPECT_EQ(o0, Point3d(0, 0, 0));
    EXPECT_EQ(o1, Point3d(1000, 0, 0));
}

TEST(ElementFibre, TowPieceSpansBothEdgesWithItsArea)
{
    FibreTriangles t;
    t.Square();
    std::vector<Point3d> left{{-50000, 0, 60000}, {150000, 0, 60000}};
    std::vector<Point3d> right{{-50000, 0, 40000}, {150000, 0, 40000}};
    t.AddTapePath(left.data(), right.data(), 2, 2, 4, 9, 2, 20000);
    ASSERT_EQ(t.E(0).tapes.size(), 1u);
    const tapeSegment& piece = t.E(0).tapes[0];
    EXPECT_EQ(piece.corners[0], Point3d(0.6, 0, 0.6));
    EXPECT_EQ(piece.corners[1], Point3d(1.0, 0, 0.6));
    EXPECT_EQ(piece.corners[2], Point3d(0.4, 0, 0.4));
    EXPECT_EQ(piece.corners[3], Point3d(1.0, 0, 0.4));
    EXPECT_NEAR(piece.area, 0.1, 1e-12);
    EXPECT_NEAR(piece.angle, 0.0, 1e-12);
    EXPECT_EQ(piece.material, 4);
    EXPECT_EQ(piece.tapeMaterialEntry, 2);
    EXPECT_EQ(piece.tapePathValue, 9);

    // Edges wholly inside one element cross none of its edges: no piece.
    FibreTriangles u;
    u.Square();
    std::vector<Point3d> l2{{60000, 0, 30000}, {90000, 0, 30000}};
    std::vector<Point3d> r2{{60000, 0, 20000}, {90000, 0, 20000}};
    u.AddTapePath(l2.data(), r2.data(), 2, 2, 0, 0, 0, 10000);
    EXPECT_TRUE(u.E(0).tapes.empty());
    EXPECT_TRUE(u.E(1).tapes.empty());
}

TEST(ElementFibre, TowEdgeCrossingsWithinTenUnitsAreOne)
{
    FibreTriangles t;
    t.Square();
    // The edge dips back across the diagonal 5 units after crossing it.
    std::vector<Point3d> edge{{20000, 0, 25000}, {25003, 0, 25000}, {24998, 0, 25000}, {150000, 0, 25000}};
    std::vector<Point3d> out;
    t.GetElemPathIntersections(edge.data(), 4, Box2d(edge.data(), 4), 0, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].x, 25000, 1e-6);
    EXPECT_NEAR(out[1].x, 100000, 1e-6);
}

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
