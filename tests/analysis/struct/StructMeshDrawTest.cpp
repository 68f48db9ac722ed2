// The structural mesh's checking display in the headless OpenGL context: the load
// transfer's cells and the Voronoi dual graph of a valid mesh, and the mesher input of a
// failed one with its crossing segments and stray nodes.
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/MeshLoadTransfer.h"

#include "support/GlFixture.h"

#include "StructHandMesh.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using structtest::StructHandMesh;

class StructMeshDrawing : public GlTest {
protected:
    static constexpr Rgb kSmdGreen{0, 1, 0};
    static constexpr Rgb kSmdBlack{0, 0, 0};
    static constexpr Rgb kSmdYellow{1, 1, 0};
    static constexpr Rgb kSmdRed{1, 0, 0};
    static constexpr Rgb kSmdBlue{0, 0, 1};

    // Points, or lines, drawn, counted by colour.
    std::map<Rgb, int> SmdCount(const std::function<void()>& draw, bool lines)
    {
        std::map<Rgb, int> out;
        for (const Primitive& p : DrawnPrimitives(draw)) {
            const bool line = p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN;
            if (lines ? line : p.token == GL_POINT_TOKEN)
                ++out[Rgb{p.vertices[0][3], p.vertices[0][4], p.vertices[0][5]}];
        }
        return out;
    }
    std::map<Rgb, int> SmdPoints(const std::function<void()>& draw) { return SmdCount(draw, false); }
    std::map<Rgb, int> SmdLines(const std::function<void()>& draw) { return SmdCount(draw, true); }
};

} // namespace

TEST_F(StructMeshDrawing, ValidMeshShowsTheTransferCellsAndTheDualGraph)
{
    StructHandMesh mesh({Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 0, 3), Point3d(0, 0, 3)},
                        {{{0, 1, 2}}, {{0, 2, 3}}});
    const std::vector<Point3d> at = {Point3d(1.9, 0, 0.1)}, loads = {Point3d(1, 0, 0)};
    std::unique_ptr<Point3d[]>(mesh.LoadTransfer(loads.data(), at.data(), 1));
    const auto plain = [&] { mesh.DrawGL(1.0, false, false, false); };
    const auto checking = [&] { mesh.DrawGL(1.0, false, false, true); };
    EXPECT_EQ(SmdLines(plain).count(kSmdGreen), 0u);
    // The two elements are neighbours: a line each way between their Voronoi nodes.
    EXPECT_EQ(SmdLines(checking)[kSmdGreen], 2);
    EXPECT_EQ(SmdPoints(checking)[kSmdBlack], 2);
    // Every cell triangle filled but the selected node's (the head luff's two).
    const int selected = MeshLoadTransfer::m_sel;
    MeshLoadTransfer::IncSel(3 - selected);
    int cells = 0;
    for (const Primitive& p : DrawnPrimitives(checking))
        cells += p.token == GL_POLYGON_TOKEN;
    MeshLoadTransfer::IncSel(selected - 3);
    EXPECT_EQ(cells, 12 - 2);
}

TEST_F(StructMeshDrawing, FailedMeshShowsItsBoundaryCrossingsAndStrayNodes)
{
    // A square with both diagonals (crossing at (1, 1)), a short segment 4-5 whose first
    // node lies 0.5 mm from the foot 0-1, and node 6 that no segment uses.
    StructHandMesh mesh({Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 0, 2), Point3d(0, 0, 2),
                         Point3d(1, 0, 0.0005), Point3d(1.4, 0, 0.4), Point3d(5, 0, 5)},
                        {{{0, 1, 2}}});
    mesh.SetValidity(-106);
    for (auto [a, b] : {std::pair{0u, 1u}, {1u, 2u}, {2u, 3u}, {3u, 0u}, {0u, 2u}, {1u, 3u}, {4u, 5u}})
        mesh.m_boundarySegments.push_back(a, b);
    const auto draw = [&] { mesh.DrawGL(1.0, false, false, false); };
    const std::map<Rgb, int> points = SmdPoints(draw);
    EXPECT_EQ(points.at(kSmdYellow), 14);
    EXPECT_EQ(points.at(kSmdGreen), 1);
    EXPECT_EQ(points.at(kSmdBlue), 2);
    EXPECT_EQ(SmdLines(draw)[kSmdRed], 7);
    // The crossing at (1, 0, 1), drawn at y = 0: in a view of +-4 on a 64-pixel
    // context, at window x 40 and window y 32.
    int crossings = 0;
    for (const Primitive& p : DrawnPrimitives(draw, 4.0)) {
        if (p.token == GL_POINT_TOKEN && p.vertices[0][3] == 0 && p.vertices[0][4] == 1 && p.vertices[0][5] == 0) {
            EXPECT_NEAR(p.vertices[0][0], 40.0, 1e-4);
            EXPECT_NEAR(p.vertices[0][1], 32.0, 1e-4);
            ++crossings;
        }
    }
    EXPECT_EQ(crossings, 1);
}
