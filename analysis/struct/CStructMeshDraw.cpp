// The structural mesh drawn for checking: the mesh, the load transfer's cells and the
// Voronoi dual graph, and for a mesh that failed, the mesher's input with what broke it.
#include "analysis/struct/CStructMesh.h"

#include "analysis/struct/MeshLoadTransfer.h"
#include "geometry/GeomUtil.h"

#include <GL/gl.h>

namespace {

// Nodes nearer than this (metres) to a boundary segment that does not end at them sit on
// it unseen by the mesher.
constexpr double kNodeOnSegment = 0.001;

void Vertex(const Point3d& p) { glVertex3d(p.x, p.y, p.z); }

} // namespace

// The base mesh is drawn first and the transfer and Voronoi layer only on request. The boundary
// check below does not depend on showTransfer: it runs whenever the mesh is not valid. It draws
// segment ends yellow, segments red, crossings green and suspect nodes blue, in that order.
void CStructMesh::DrawGL(double lineWidth, bool scaleToFit, bool drawPlies, bool showTransfer) const
{
    CM2Mesh::DrawGL(lineWidth, scaleToFit, drawPlies, true);
    if (showTransfer) {
        m_loadTransfer->DrawGL(lineWidth);
        const Point3d* voronoi = GetVoronoiNodes();
        if (voronoi) {
            // Under lighting, glColor has no effect on a lit primitive unless colour material is
            // on.
            glEnable(GL_COLOR_MATERIAL);
            glColor3d(0.0, 1.0, 0.0);
            glBegin(GL_LINES);
            const int elems = GetNumElems();
            for (int e = 0; e < elems; ++e) {
                for (int k = 0; k < 3; ++k) {
                    // A neighbour table that does not match the element count, or has fewer than
                    // three columns, yields -1 throughout. Then no dual edges are drawn, and only
                    // the Voronoi points appear.
                    const int other = m_neighbours.rows == elems && m_neighbours.cols >= 3 ? m_neighbours(e, k) : -1;
                    if (other < 0 || other >= elems)
                        continue;
                    Vertex(voronoi[e]);
                    Vertex(voronoi[other]);
                }
            }
            glEnd();
            glColor3d(0.0, 0.0, 0.0);
            glPointSize(3.0f);
            glBegin(GL_POINTS);
            for (int e = 0; e < elems; ++e)
                Vertex(voronoi[e]);
            glEnd();
        }
    }
    if (GetIsValid())
        return;
    // After a failure the nodes are the mesher's boundary nodes, which the boundary
    // segments index.
    const SegmentMatrix& segments = GetBoundarySegments();
    const int nodes = GetNumNodes();
    std::vector<std::pair<int, int>> lines;
    // Marks the nodes that end at least one kept segment; the last pass shows the others as stray.
    std::vector<bool> used(static_cast<size_t>(nodes), false);
    for (size_t s = 0; s < segments.cols(); ++s) {
        const int a = static_cast<int>(segments(0, s)), b = static_cast<int>(segments(1, s));
        // Segments with an index outside the nodes are dropped here, so the passes below can index
        // by a and b without checking again.
        if (a < 0 || a >= nodes || b < 0 || b >= nodes)
            continue;
        lines.emplace_back(a, b);
        used[static_cast<size_t>(a)] = used[static_cast<size_t>(b)] = true;
    }
    glLineWidth(static_cast<GLfloat>(lineWidth));
    glColor3d(1.0, 1.0, 0.0);
    glPointSize(4.0f);
    glBegin(GL_POINTS);
    for (const auto& [a, b] : lines) {
        Vertex(m_nodes[static_cast<size_t>(a)]);
        Vertex(m_nodes[static_cast<size_t>(b)]);
    }
    glEnd();
    glColor3d(1.0, 0.0, 0.0);
    glBegin(GL_LINES);
    for (const auto& [a, b] : lines) {
        Vertex(m_nodes[static_cast<size_t>(a)]);
        Vertex(m_nodes[static_cast<size_t>(b)]);
    }
    glEnd();
    glColor3d(0.0, 1.0, 0.0);
    glPointSize(8.0f);
    glBegin(GL_POINTS);
    for (size_t s = 0; s < lines.size(); ++s) {
        // Starting at s + 1 tests each pair once. The work grows with the square of the segment
        // count.
        for (size_t t = s + 1; t < lines.size(); ++t) {
            const auto [a, b] = lines[s];
            const auto [c, d] = lines[t];
            // Segments that share an end node meet there by construction, so that contact is not a
            // crossing. Two copies of one segment are passed over for the same reason.
            if (a == c || a == d || b == c || b == d)
                continue;
            Point2d hit;
            // The test works in the XZ projection, so hit.y holds a z coordinate. The marker is
            // therefore placed at y = 0 and not at the height of the segments.
            if (GeomUtil::LineLineIntersect(ToPoint2dXZ(m_nodes[static_cast<size_t>(a)]),
                                            ToPoint2dXZ(m_nodes[static_cast<size_t>(b)]),
                                            ToPoint2dXZ(m_nodes[static_cast<size_t>(c)]),
                                            ToPoint2dXZ(m_nodes[static_cast<size_t>(d)]), hit) != 0)
                glVertex3d(hit.x, 0.0, hit.y);
        }
    }
    glEnd();
    glColor3d(0.0, 0.0, 1.0);
    glBegin(GL_POINTS);
    for (int n = 0; n < nodes; ++n) {
        const Point3d& p = m_nodes[static_cast<size_t>(n)];
        // A node that no kept segment uses is stray at once, and the loop is skipped. Otherwise
        // the loop stops at the first segment that passes too close.
        bool stray = !used[static_cast<size_t>(n)];
        for (size_t s = 0; s < lines.size() && !stray; ++s) {
            const auto [a, b] = lines[s];
            // Segments that end at the node lie at distance zero from it and have to be left out,
            // or every used node would be marked.
            stray = a != n && b != n &&
                    GeomUtil::LinePointDistance(m_nodes[static_cast<size_t>(a)], m_nodes[static_cast<size_t>(b)], p) <
                        kNodeOnSegment;
        }
        if (stray)
            Vertex(p);
    }
    glEnd();
}
