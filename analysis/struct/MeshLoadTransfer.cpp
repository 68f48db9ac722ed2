// The node cells of the load transfer, the transfer itself and its drawing.
#include "analysis/struct/MeshLoadTransfer.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "molds/CM2Mesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Shares point loads out among the mesh's nodes: a load goes whole to the node whose cell holds
// its point in x and z. The cells, with a box round each, are made by the first LoadTransfer that
// finds Voronoi points, and later calls reuse them. Each call replaces the load points and records
// which node took each; DrawGL colours them by that record, so it shows the last transfer. m_sel,
// shared by all objects, is the node drawn apart.
int MeshLoadTransfer::m_sel = 0;

namespace {

// The cell colour of node j of n: from blue at the first node to red at the last.
void CellColour(int j, int n, double alpha)
{
    // Green is least half way along: node 1 of 4 gets (0.25, 0.25, 0.75).
    const double f = n > 0 ? static_cast<double>(j) / n : 0.0;
    glColor4d(f, std::fabs(0.5 - f), 1.0 - f, alpha);
}

} // namespace

MeshLoadTransfer::MeshLoadTransfer(CM2Mesh& mesh) : m_mesh(mesh) {}

void MeshLoadTransfer::build_voronoi_tris()
{
    const Point3d* voronoi = m_mesh.GetVoronoiNodes();
    // Cells already made are kept, so nodes moved later do not change them. Without Voronoi points
    // there are no cells, and LoadTransfer hands out no load.
    if (!m_cells.empty() || voronoi == nullptr)
        return;
    const int nodes = m_mesh.GetNumNodes();
    const Point3d* xyz = m_mesh.GetNodes3d();
    const CM2Mesh::MeshElem* elems = m_mesh.GetElems();
    m_cells.assign(static_cast<size_t>(nodes), {});
    m_boxes.assign(static_cast<size_t>(nodes), Box{});
    for (int i = 0; i < nodes; ++i) {
        int count = 0;
        const int* around = m_mesh.GetElemsConnectedToNode(i, count);
        std::vector<Triangle>& cell = m_cells[static_cast<size_t>(i)];
        for (int k = 0; k < count; ++k) {
            const int e = around[k];
            const int* n = elems[e].nodes;
            const Point2d a = ToPoint2dXZ(xyz[n[0]]), b = ToPoint2dXZ(xyz[n[1]]), c = ToPoint2dXZ(xyz[n[2]]);
            const Point2d v = ToPoint2dXZ(voronoi[e]);
            const Point2d ab = (a + b) * 0.5, bc = (b + c) * 0.5, ca = (c + a) * 0.5;
            // An element gives its corner a four-sided piece, between the corner, the middles of
            // its two edges there and the Voronoi point, cut in two along the line from corner to
            // Voronoi point.
            if (i == n[0]) {
                cell.push_back({{ca, v, a}});
                cell.push_back({{ab, v, a}});
            } else if (i == n[1]) {
                cell.push_back({{bc, v, b}});
                cell.push_back({{ab, v, b}});
            } else {
                cell.push_back({{ca, v, c}});
                cell.push_back({{bc, v, c}});
            }
        }
        // A node without elements has no point to start a box from.
        if (cell.empty())
            continue;
        Box& box = m_boxes[static_cast<size_t>(i)];
        // Starts from a point of the cell, as starting from zeros would stretch the box to the
        // origin.
        box = {cell[0].p[0].x, cell[0].p[0].y, cell[0].p[0].x, cell[0].p[0].y};
        for (const Triangle& t : cell)
            for (const Point2d& p : t.p) {
                box.left = std::min(box.left, p.x);
                box.right = std::max(box.right, p.x);
                box.bottom = std::min(box.bottom, p.y);
                box.top = std::max(box.top, p.y);
            }
    }
}

Point3d* MeshLoadTransfer::LoadTransfer(const Point3d* loads, const Point3d* positions, int n)
{
    const int nodes = m_mesh.GetNumNodes();
    std::unique_ptr<Point3d[]> result = newarray::Make<Point3d>(static_cast<size_t>(std::max(nodes, 0)));
    m_loadPoints.clear();
    for (int k = 0; k < n; ++k)
        m_loadPoints.push_back({positions[k].x, positions[k].z, loads[k], -1});
    // Heights that are not numbers go last (no cell holds them); they would otherwise
    // break the ordering the scan below relies on.
    std::stable_sort(m_loadPoints.begin(), m_loadPoints.end(), [](const LoadPoint& a, const LoadPoint& b) {
        return a.z < b.z || (!std::isnan(a.z) && std::isnan(b.z));
    });
    build_voronoi_tris();
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const std::vector<Triangle>& cell = m_cells[i];
        const Box& box = m_boxes[i];
        // Points below the box cannot be in it: the scan starts at the first that may
        // be, and stops at the first above it.
        auto first = std::lower_bound(m_loadPoints.begin(), m_loadPoints.end(), box.bottom,
                                      [](const LoadPoint& p, double z) { return p.z < z; });
        for (auto it = first; it != m_loadPoints.end(); ++it) {
            LoadPoint& p = *it;
            // The test of node lets only one cell take a load, so on a border shared by two cells
            // it goes to the lower node and is not counted twice. A load in no cell stays at -1
            // and is missing from the result.
            if (p.node < 0 && p.x >= box.left && p.x <= box.right && p.z >= box.bottom && p.z <= box.top) {
                const Point2d at(p.x, p.z);
                for (const Triangle& t : cell) {
                    if (GeomUtil::TriangleInsideTest(t.p[0], t.p[1], t.p[2], at, 0.0)) {
                        result[i] += p.load;
                        p.node = static_cast<std::int32_t>(i);
                        break;
                    }
                }
            } else if (p.z > box.top) {
                // Heights rise along the list, so nothing further can fit: a box from 1 to 2 stops
                // at a point at 2.5.
                break;
            }
        }
    }
    return result.release();
}

void MeshLoadTransfer::DrawGL(double lineWidth) const
{
    if (m_cells.empty())
        return;
    const int count = m_mesh.GetNumNodes();
    auto drawCell = [](const std::vector<Triangle>& cell) {
        for (const Triangle& t : cell)
            for (const Point2d& p : t.p)
                glVertex3d(p.x, 0.0, p.y);
    };
    glLineWidth(static_cast<GLfloat>(3.5 * lineWidth));
    glBegin(GL_TRIANGLES);
    for (size_t j = 0; j < m_cells.size(); ++j) {
        // The chosen cell is left unfilled, but still gets its outline below.
        if (static_cast<int>(j) == m_sel)
            continue;
        CellColour(static_cast<int>(j), count, 0.5);
        drawCell(m_cells[j]);
    }
    glEnd();
    // Draws the same triangles as outlines. The mode can only change outside a glBegin and glEnd
    // pair.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    for (size_t j = 0; j < m_cells.size(); ++j) {
        CellColour(static_cast<int>(j), count, 0.5);
        drawCell(m_cells[j]);
    }
    glEnd();
    glPointSize(3.0f);
    glBegin(GL_POINTS);
    for (const LoadPoint& p : m_loadPoints) {
        if (p.node < 0)
            glColor4d(0.0, 0.0, 0.0, 1.0);
        else if (p.node == m_sel)
            glColor4d(1.0, 1.0, 1.0, 1.0);
        else
            CellColour(p.node, count, 1.0);
        glVertex3d(p.x, 0.0, p.z);
    }
    glEnd();
    // GL state outlives the call, so filled polygons and the caller's width are put back; the
    // point size stays at 3.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(static_cast<GLfloat>(lineWidth));
}
