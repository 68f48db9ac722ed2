// Drawing the analysis mesh in OpenGL and writing it as a polyface mesh.
#include "molds/CM2Mesh.h"
#include "geometry/ModelRounding.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "render/UiUtils.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>

namespace {
void Vertex(const Point3d& p) { glVertex3d(p.x, p.y, p.z); }
} // namespace

// An empty mesh draws nothing, and one with a non-zero m_validity shows only its coincident nodes.
// Otherwise the triangles come first, then the battens, then the plies, fibres and tape that were
// asked for.
void CM2Mesh::DrawGL(double lineWidth, bool scaleToFit, bool drawPlies, bool drawFibres) const
{
    if (m_nodes.empty())
        return;
    // Must come before the ply section, which reads m_normals and m_voronoiNodes directly.
    EnsureDerived();
    // top starts at 1, so the divisor is never zero and a low mesh is enlarged at most twice: a
    // highest z of 8 gives 2 / 8 = 0.25. glScaled multiplies the caller's current matrix, which is
    // not restored here.
    if (scaleToFit) {
        double top = 1.0;
        for (const Point3d& p : m_nodes)
            top = std::max(top, p.z);
        glScaled(2.0 / top, 2.0 / top, 2.0 / top);
    }
    if (m_validity != 0) {
        glLineWidth(static_cast<GLfloat>(lineWidth));
        glPointSize(5.0f);
        glColor3d(1.0, 0.0, 0.0);
        glBegin(GL_POINTS);
        // Each node is compared with the later ones only, and the break allows it one point: three
        // nodes in one place give two points. Only a distance of exactly zero counts.
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            for (size_t j = i + 1; j < m_nodes.size(); ++j) {
                if ((m_nodes[j] - m_nodes[i]).norm() == 0.0) {
                    Vertex(m_nodes[i]);
                    break;
                }
            }
        }
        glEnd();
        glPointSize(1.0f);
        return;
    }
    glColor3d(0.165, 0.67, 0.894);
    // The polygon mode outlives this call, so it is set back to GL_FILL once the triangles are
    // done. It may not be changed between glBegin and glEnd.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    for (const MeshElem& e : Elems()) {
        // The last ply in the list colours the element. An element without plies sets no colour
        // and is drawn in the current one.
        if (m_hasMaterials && !e.plies.empty()) {
            unsigned char c[4] = {0, 0, 0, 255};
            GetMaterialColour(e.plies.back().material, c);
            glColor4ub(c[0], c[1], c[2], c[3]);
        }
        for (int v : e.nodes)
            Vertex(m_nodes[static_cast<size_t>(v)]);
    }
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Called outside any glBegin pair, because such pairs cannot be nested and quadric drawing
    // opens its own.
    DrawBattensGL();

    if (drawPlies) {
        // GetElemCentres hands over a new[] array, hence the array form of unique_ptr.
        const std::unique_ptr<Point3d[]> centres(GetElemCentres());
        glBegin(GL_LINES);
        const std::vector<MeshElem>& elems = Elems();
        for (size_t i = 0; i < elems.size(); ++i) {
            const MeshElem& e = elems[i];
            const Point3d& p0 = m_nodes[static_cast<size_t>(e.nodes[0])];
            const Point3d& p1 = m_nodes[static_cast<size_t>(e.nodes[1])];
            const Point3d normal = i < m_normals.size() ? m_normals[i] : Point3d();
            for (const matPly& ply : e.plies) {
                // A third of the element's first edge, turned about the element normal by the ply
                // angle: an edge of length 3 gives a line of length 1. Turning about the origin
                // keeps it a pure direction, which is then added to the centre.
                const Point3d r = ((p1 - p0) / 3.0).rotateAbout(Point3d(), normal, ply.angle);
                glColor3d(0.0, 0.0, 0.0);
                Vertex(centres[i]);
                const colourRef& c = GetMaterialColour(ply.material);
                glColor4f(c.r, c.g, c.b, c.a);
                Vertex(centres[i] + r);
            }
        }
        glEnd();
        if (!m_voronoiNodes.empty()) {
            glPointSize(3.0f);
            glColor3d(0.835, 0.33, 0.11);
            glBegin(GL_POINTS);
            for (const Point3d& v : m_voronoiNodes)
                Vertex(v);
            glEnd();
            glColor3d(0.0, 0.9, 0.11);
            glBegin(GL_LINES);
            // The neighbour table is used only when it has a row for each element and a column for
            // each side.
            const bool haveNeighbours = m_neighbours.rows == GetNumElems() && m_neighbours.cols >= 3;
            for (int e = 0; haveNeighbours && e < GetNumElems(); ++e) {
                for (int k = 0; k < 3; ++k) {
                    const int other = m_neighbours(e, k);
                    if (other == -1)
                        continue;
                    // Joins the two elements' Voronoi nodes. Elements that list each other as
                    // neighbours get this line twice, once from each row.
                    Vertex(m_voronoiNodes[static_cast<size_t>(e)]);
                    Vertex(m_voronoiNodes[static_cast<size_t>(other)]);
                }
            }
            glEnd();
        }
    }
    if (drawFibres && m_hasFibres) {
        glColor3d(0.0, 0.0, 0.0);
        glBegin(GL_LINES);
        for (const MeshElem& e : Elems()) {
            for (const fibSegment& f : e.fibreStrings) {
                // A piece whose material is gone keeps the colour before it.
                if (const FiberMaterial* m = GetFiberMaterial(f.material)) {
                    const colourRef& c = m->GetColour();
                    glColor3f(c.r, c.g, c.b);
                }
                Vertex(f.start);
                Vertex(f.end);
            }
        }
        glEnd();
    }
    if (drawFibres && m_hasTape) {
        glBegin(GL_LINES);
        for (const MeshElem& e : Elems()) {
            for (const tapeSegment& t : e.tapes) {
                if (const FiberMaterial* m = GetFiberMaterial(t.material)) {
                    const colourRef& c = m->GetColour();
                    // The alpha of 0.6 shows only if the caller has blending enabled.
                    glColor4f(c.r, c.g, c.b, 0.6f);
                }
                for (const Point3d& p : t.corners)
                    Vertex(p);
            }
        }
        glEnd();
    }
}

// Each row holds two node indices, which are not range-checked here. Further columns are ignored.
void CM2Mesh::DrawLineGL(RectArray<int>& pairs) const
{
    if (pairs.rows == 0 || pairs.cols < 2)
        return;
    glBegin(GL_LINES);
    for (int r = 0; r < pairs.rows; ++r) {
        Vertex(m_nodes[static_cast<size_t>(pairs(r, 0))]);
        Vertex(m_nodes[static_cast<size_t>(pairs(r, 1))]);
    }
    glEnd();
}

// Takes the same table as DrawLineGL, so a node named in several rows is drawn once for each.
void CM2Mesh::DrawPointsGL(RectArray<int>& pairs) const
{
    if (pairs.rows == 0 || pairs.cols < 2)
        return;
    glBegin(GL_POINTS);
    for (int r = 0; r < pairs.rows; ++r) {
        Vertex(m_nodes[static_cast<size_t>(pairs(r, 0))]);
        Vertex(m_nodes[static_cast<size_t>(pairs(r, 1))]);
    }
    glEnd();
}

void CM2Mesh::DrawRodGL(RectArray<int>& pairs) const
{
    if (pairs.rows == 0 || pairs.cols < 2)
        return;
    // One quadric serves all the rods and is freed after the last.
    GLUquadric* quadric = gluNewQuadric();
    for (int r = 0; r < pairs.rows; ++r)
        UiUtils::GLDrawSimpleRod(quadric, m_nodes[static_cast<size_t>(pairs(r, 0))],
                                 m_nodes[static_cast<size_t>(pairs(r, 1))], 0.01, 0.01, false);
    gluDeleteQuadric(quadric);
}

void CM2Mesh::DrawBattensGL() const
{
    glColor3d(0.0, 0.0, 0.0);
    for (const MeshBatten& b : m_battens) {
        // DrawRodGL takes a non-const reference, which a temporary cannot bind to, so the table
        // needs a name.
        RectArray<int> segs = b.GetBattenSegments();
        DrawRodGL(segs);
    }
}

void CM2Mesh::DrawMesh(MeshWriter& writer, double angleDegrees) const
{
    if (m_nodes.empty())
        return;
    // The rotation axis and the faces go through the same conversion, so that they stay in one
    // unit.
    auto model = [](const Point3d& p) { return Point3d(GeomUtil::FromMeters(p)); };
    // The axis runs from the tack to the luff end of the head. The angle is passed on in radians:
    // 90 degrees becomes about 1.571.
    writer.SetRotation(model(GetTack()), model(GetHeadLuff()), angleDegrees * modelunits::kFullPi / 180.0);
    writer.StartBlock("mesh", "mesh", Point3d(), Point3d());
    writer.StartPolyFaceMesh();
    // Each face carries its own three corner points, so nodes shared by several elements are
    // written again for each.
    for (const MeshElem& e : Elems())
        writer.PushFace(model(m_nodes[static_cast<size_t>(e.nodes[0])]), model(m_nodes[static_cast<size_t>(e.nodes[1])]),
                        model(m_nodes[static_cast<size_t>(e.nodes[2])]));
    writer.EndPolyFaceMesh();
    writer.EndBlock("mesh");
}
