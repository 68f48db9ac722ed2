// The load transfer on the hand-built two-triangle mesh: which node's cell takes each
// load, the loads no cell takes, cells kept after the nodes move, and the drawing.
#include "analysis/struct/MeshLoadTransfer.h"

#include "support/GlFixture.h"
#include "support/HandMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The hand mesh (2 m by 3 m, elements 0-1-2 and 0-2-3) with Voronoi nodes placed on
// binary fractions, so that the points on cell borders below are exactly on them.
class MltMesh : public testsupport::HandMesh {
public:
    MltMesh() { m_voronoiNodes = {Point3d(1.5, 0, 0.5), Point3d(0.5, 0, 2.5)}; }
};

struct MltCase {
    const char* what;
    Point3d at;
    int node;
};

std::unique_ptr<Point3d[]> MltTransfer(MeshLoadTransfer& t, const std::vector<Point3d>& at,
                                       const std::vector<Point3d>& loads)
{
    return std::unique_ptr<Point3d[]>(t.LoadTransfer(loads.data(), at.data(), static_cast<int>(at.size())));
}

} // namespace

TEST(MeshLoadTransfer, EachLoadGoesToTheFirstNodeWhoseCellHoldsItOrToNone)
{
    const MltCase cases[] = {
        {"near the tack", Point3d(0.1, 0, 0.05), 0},
        {"near the clew", Point3d(1.9, 0, 0.1), 1},
        {"near the head leech", Point3d(1.9, 0, 2.9), 2},
        {"near the head luff", Point3d(0.1, 0, 2.9), 3},
        // Both the tack's and the clew's cells hold the border between them: the tack,
        // first in node order, takes it.
        {"on the border of two cells", Point3d(1.25, 0, 0.25), 0},
        // The triangle test leaves out a cell's own node and its inner lines.
        {"exactly at a node", Point3d(2, 0, 0), -1},
        {"from a node to an edge midpoint", Point3d(1.5, 0, 0), -1},
        {"from a node to a Voronoi node", Point3d(1.75, 0, 0.25), -1},
        {"outside the mesh", Point3d(3, 0, 1), -1},
    };
    MltMesh mesh;
    MeshLoadTransfer transfer(mesh);
    std::vector<Point3d> at, loads;
    for (size_t k = 0; k < std::size(cases); ++k) {
        at.push_back(cases[k].at);
        loads.emplace_back(1.0, 10.0 * static_cast<double>(k + 1), 0.0);
    }
    const std::unique_ptr<Point3d[]> result = MltTransfer(transfer, at, loads);
    Point3d expected[4];
    for (size_t k = 0; k < std::size(cases); ++k) {
        if (cases[k].node >= 0)
            expected[cases[k].node] += loads[k];
        bool found = false;
        for (const MeshLoadTransfer::LoadPoint& p : transfer.GetLoadPoints()) {
            if (p.x == cases[k].at.x && p.z == cases[k].at.z) {
                EXPECT_EQ(p.node, cases[k].node) << cases[k].what;
                found = true;
            }
        }
        EXPECT_TRUE(found) << cases[k].what;
    }
    double given = 0.0, received = 0.0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(result[i], expected[i]) << "node " << i;
        received += result[i].x;
    }
    for (const Point3d& l : loads)
        given += l.x;
    // Four loads fall on no cell and are dropped.
    EXPECT_EQ(received, given - 4.0);
}

TEST(MeshLoadTransfer, LoadPointsAreSortedByHeightWithLoadsThatAreNotNumbersLast)
{
    MltMesh mesh;
    MeshLoadTransfer transfer(mesh);
    const std::vector<Point3d> at = {Point3d(0.1, 0, 2.9), Point3d(1, 0, std::nan("")), Point3d(0.1, 0, 0.05)};
    const std::vector<Point3d> loads(3, Point3d(1, 1, 1));
    const std::unique_ptr<Point3d[]> result = MltTransfer(transfer, at, loads);
    const std::vector<MeshLoadTransfer::LoadPoint>& points = transfer.GetLoadPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].z, 0.05);
    EXPECT_EQ(points[1].z, 2.9);
    EXPECT_EQ(points[2].node, -1);
    EXPECT_EQ(result[0], Point3d(1, 1, 1));
    EXPECT_EQ(result[3], Point3d(1, 1, 1));
}

TEST(MeshLoadTransfer, NoLoadsGiveZeroAtEveryNode)
{
    MltMesh mesh;
    MeshLoadTransfer transfer(mesh);
    const std::unique_ptr<Point3d[]> result(transfer.LoadTransfer(nullptr, nullptr, 0));
    for (int i = 0; i < mesh.GetNumNodes(); ++i)
        EXPECT_EQ(result[i], Point3d(0, 0, 0));
}

TEST(MeshLoadTransfer, CellsOfTheFirstTransferServeAfterTheNodesMove)
{
    MltMesh mesh;
    MeshLoadTransfer transfer(mesh);
    const std::vector<Point3d> at = {Point3d(1.9, 0, 0.1)};
    const std::vector<Point3d> loads = {Point3d(0, 0, 5)};
    EXPECT_EQ(MltTransfer(transfer, at, loads)[1], Point3d(0, 0, 5));
    // Moved far away, the nodes would hold nothing near the load any more.
    std::vector<Point3d> moved(mesh.GetNodes3d(), mesh.GetNodes3d() + mesh.GetNumNodes());
    for (Point3d& p : moved)
        p = p + Point3d(100, 0, 100);
    mesh.SetNodes3d(moved.data(), mesh.GetNumNodes());
    EXPECT_EQ(MltTransfer(transfer, at, loads)[1], Point3d(0, 0, 5));
    // A new transfer builds its cells from the nodes as they stand now.
    MeshLoadTransfer fresh(mesh);
    EXPECT_EQ(MltTransfer(fresh, at, loads)[1], Point3d(0, 0, 0));
}

TEST(MeshLoadTransfer, MeshWithoutVoronoiNodesDropsEveryLoad)
{
    testsupport::HandMesh mesh;
    mesh.m_voronoiNodes.clear();
    MeshLoadTransfer transfer(mesh);
    const std::vector<Point3d> at = {Point3d(0.1, 0, 0.05), Point3d(1.9, 0, 2.9)};
    const std::vector<Point3d> loads(2, Point3d(1, 2, 3));
    const std::unique_ptr<Point3d[]> result = MltTransfer(transfer, at, loads);
    for (int i = 0; i < mesh.GetNumNodes(); ++i)
        EXPECT_EQ(result[i], Point3d(0, 0, 0));
}

TEST(MeshLoadTransfer, MeshWithoutNodeElementListsHasEmptyCells)
{
    testsupport::HandMesh mesh;
    mesh.m_nodeElems.clear();
    MeshLoadTransfer transfer(mesh);
    const std::vector<Point3d> at = {Point3d(0.1, 0, 0.05)};
    const std::vector<Point3d> loads = {Point3d(1, 2, 3)};
    const std::unique_ptr<Point3d[]> result = MltTransfer(transfer, at, loads);
    EXPECT_EQ(result[0], Point3d(0, 0, 0));
}

class MeshLoadTransferDrawing : public GlTest {};

TEST_F(MeshLoadTransferDrawing, SelectedCellIsOutlinedOnlyAndItsLoadsWhite)
{
    MltMesh mesh;
    MeshLoadTransfer transfer(mesh);
    const auto drawn = [&] {
        return DrawnPrimitives([&] { transfer.DrawGL(1.0); });
    };
    EXPECT_TRUE(drawn().empty()) << "nothing before the first transfer";
    const std::vector<Point3d> at = {Point3d(1.9, 0, 0.1), Point3d(0.1, 0, 2.9), Point3d(5, 0, 5)};
    const std::vector<Point3d> loads(3, Point3d(1, 0, 0));
    MltTransfer(transfer, at, loads);
    const int before = MeshLoadTransfer::m_sel;
    MeshLoadTransfer::IncSel(1 - before);
    ASSERT_EQ(MeshLoadTransfer::m_sel, 1);
    int polygons = 0, lines = 0;
    std::vector<std::array<GLfloat, 4>> points;
    for (const Primitive& p : drawn()) {
        if (p.token == GL_POLYGON_TOKEN)
            ++polygons;
        else if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN)
            ++lines;
        else if (p.token == GL_POINT_TOKEN)
            points.push_back({p.vertices[0][3], p.vertices[0][4], p.vertices[0][5], p.vertices[0][6]});
    }
    MeshLoadTransfer::IncSel(before - 1);
    // Cells: node 0 and node 2 have four triangles, nodes 1 and 3 two; the clew's two
    // are drawn outlined only.
    EXPECT_EQ(polygons, 12 - 2);
    EXPECT_EQ(lines, 12 * 3);
    ASSERT_EQ(points.size(), 3u);
    // Sorted by height: the clew's load (selected: white), the head luff's (its cell's
    // colour, 3/4 of the way), the lost one (black).
    EXPECT_EQ(points[0], (std::array<GLfloat, 4>{1, 1, 1, 1}));
    EXPECT_EQ(points[1], (std::array<GLfloat, 4>{0.75f, 0.25f, 0.25f, 1}));
    EXPECT_EQ(points[2], (std::array<GLfloat, 4>{0, 0, 0, 1}));
}
