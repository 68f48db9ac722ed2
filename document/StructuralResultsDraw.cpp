// Structural results in OpenGL: the deformed mesh, the principal stress directions at
// the element centres and the hatching of elements in compression.
#include "document/StructuralResults.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "molds/CM2Mesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The hatch of a wrinkled element: 20 lines across it, half a hatch longer on the side
// the direction points to.
constexpr int kFirstHatch = 10;
constexpr int kLastHatch = -9;
// Hatches lie a sixth of the longer plan edge from corner a apart. No point of the triangle is
// farther from a than that edge, so six spacings either way would reach it all, and the 10 and 9
// used do.
constexpr double kHatchDivisions = 6.0;
// In the units of the coordinates; it has to exceed the element's size so that both ends of a
// hatch line fall outside the triangle.
constexpr double kHatchHalfLength = 1000.0;

// Drops y, so the y of the 2D point is the model's z.
Point2d PlanXZ(const Point3d& p) { return Point2d(p.x, p.z); }

// Where the hatch line p-q crosses the edge e0-e1 in x-z, carried onto the edge in 3D.
bool CrossEdge(const Point2d& p, const Point2d& q, const Point3d& e0, const Point3d& e1, Point3d& out)
{
    Point2d crossing;
    if (GeomUtil::LineLineIntersect(p, q, PlanXZ(e0), PlanXZ(e1), crossing) == 0)
        return false;
    const Point2d edge = PlanXZ(e1) - PlanXZ(e0);
    const double lengthSquared = edge.x * edge.x + edge.y * edge.y;
    const Point2d along = crossing - PlanXZ(e0);
    // The fraction of the edge at which the crossing lies, measured in plan and then applied to
    // the 3D edge so that y is interpolated too. For an edge from (0, 5, 0) to (4, 9, 0) crossed
    // at x = 1, t is 4 / 16 = 0.25 and the point is (1, 6, 0). An edge with no length in plan
    // gives its start.
    const double t = lengthSquared > 0.0 ? (along.x * edge.x + along.y * edge.y) / lengthSquared : 0.0;
    out = e0 + (e1 - e0) * t;
    return true;
}

} // namespace

void StructuralResults::DrawDeformedMeshGL(const CM2Mesh* mesh) const
{
    // NodesMatch has checked every corner index, so the loop below can index m_nodes without a
    // test of its own.
    if (mesh == nullptr || !NodesMatch(*mesh))
        return;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3ub(255, 0, 0);
    glBegin(GL_TRIANGLES);
    // The mesh supplies just the connectivity; the positions are the displaced ones.
    const CM2Mesh::MeshElem* elems = mesh->GetElems();
    for (int e = 0; e < mesh->GetNumElems(); ++e)
        for (int k = 0; k < 3; ++k) {
            const Point3d& p = m_nodes[static_cast<size_t>(elems[e].nodes[k])];
            glVertex3d(p.x, p.y, p.z);
        }
    glEnd();
    // Polygon mode is global OpenGL state, so filling is switched back on for whatever is drawn
    // next.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void StructuralResults::DrawPrinStressGL(const CM2Mesh* mesh, bool noDepthTest, double lineWidth) const
{
    // The element centres and edge lengths are the mesh's own; the values must be one
    // per element of it.
    if (mesh == nullptr || !ElementsMatch(*mesh))
        return;
    // The centres come as an array this method owns; the smart pointer frees it with delete[].
    const std::unique_ptr<Point3d[]> centres(mesh->GetElemCentres());
    const std::vector<Point3d> first = PrincipalVectors(*mesh, 0.0);
    const std::vector<Point3d> second = PrincipalVectors(*mesh, modelunits::kHalfPi);
    mesh->DrawGL(0.0, false, noDepthTest, true);
    if (noDepthTest)
        glDisable(GL_DEPTH_TEST);
    // Line width cannot be changed between glBegin and glEnd, so it is set here for all the lines.
    glLineWidth(static_cast<GLfloat>(2.0 * lineWidth));
    glBegin(GL_LINES);
    for (int e = 0; e < mesh->GetNumElems(); ++e) {
        const size_t i = static_cast<size_t>(e);
        // Such an element has no direction to draw, though its centre still gets a point in the
        // loop further down.
        if (std::isnan(m_angle[i]))
            continue;
        // Each line runs from the centre to one side, a third of the longest edge long: 0.6 gives
        // 0.2.
        const double length = mesh->GetElemMaxEdgeLength(e) / 3.0;
        const Point3d& c = centres[i];
        // Set again for each element, because the one before may have left the colour grey.
        glColor3ub(245, 15, 10);
        const Point3d a = c + first[i] * length;
        glVertex3d(c.x, c.y, c.z);
        glVertex3d(a.x, a.y, a.z);
        // Only compression shows the second direction apart.
        if (m_stress2[i] < 0.0f)
            glColor3ub(70, 70, 70);
        const Point3d b = c + second[i] * length;
        glVertex3d(c.x, c.y, c.z);
        glVertex3d(b.x, b.y, b.z);
    }
    glEnd();
    glPointSize(3.0f);
    glColor3ub(0, 0, 0);
    glBegin(GL_POINTS);
    for (int e = 0; e < mesh->GetNumElems(); ++e)
        glVertex3d(centres[e].x, centres[e].y, centres[e].z);
    glEnd();
    if (noDepthTest)
        glEnable(GL_DEPTH_TEST);
    glLineWidth(static_cast<GLfloat>(lineWidth));
}

void StructuralResults::DrawWrinklesGL(const CM2Mesh* mesh, double lineWidth) const
{
    if (mesh == nullptr || !NodesMatch(*mesh) || !ElementsMatch(*mesh))
        return;
    // The directions are worked out on the mesh's own nodes, while the hatching below is laid over
    // the displaced corners.
    const std::vector<Point3d> second = PrincipalVectors(*mesh, modelunits::kHalfPi);
    DrawDeformedMeshGL(mesh);
    const CM2Mesh::MeshElem* elems = mesh->GetElems();
    for (int e = 0; e < mesh->GetNumElems(); ++e) {
        const size_t i = static_cast<size_t>(e);
        // Written as a negation so that a stress that is not a number is skipped along with zero
        // and tension.
        if (!(m_stress2[i] < 0.0f))
            continue;
        const int* n = elems[e].nodes;
        DrawWrinkledElementGL(m_nodes[static_cast<size_t>(n[0])], m_nodes[static_cast<size_t>(n[1])],
                              m_nodes[static_cast<size_t>(n[2])], second[i], lineWidth);
    }
}

void StructuralResults::DrawWrinkledElementGL(const Point3d& a, const Point3d& b, const Point3d& c,
                                              const Point3d& direction, double lineWidth)
{
    // Plan edges of 3 and 6 from corner a give a spacing of 1.
    const double spacing = std::max((PlanXZ(c) - PlanXZ(a)).norm(), (PlanXZ(b) - PlanXZ(a)).norm()) / kHatchDivisions;
    // The hatch runs across the direction; an element without one gets none.
    Point2d base(-direction.z, direction.x);
    const double baseLength = base.norm();
    // Catches a zero direction, one that points purely along y, and one that is not a number,
    // before the division.
    if (!(baseLength > 0.0))
        return;
    base = base / baseLength;
    // Turning base back a quarter gives the plan direction itself: for (0, 0, 1), base is (-1, 0)
    // and across is (0, 1). The hatches run along base and are stepped along across.
    const Point2d across(base.y, -base.x);
    const Point2d origin = PlanXZ(a);
    glColor3ub(0, 0, 255);
    glLineWidth(static_cast<GLfloat>(2.5 * lineWidth));
    glBegin(GL_LINES);
    for (int k = kFirstHatch; k >= kLastHatch; --k) {
        const Point2d centre = origin + across * (k * spacing);
        const Point2d p = centre - base * kHatchHalfLength;
        const Point2d q = centre + base * kHatchHalfLength;
        Point3d crossings[3];
        int found = 0;
        // found is also the next free slot, so an edge that is missed leaves its slot to the next
        // edge.
        if (CrossEdge(p, q, a, b, crossings[found]))
            ++found;
        if (CrossEdge(p, q, a, c, crossings[found]))
            ++found;
        if (found < 2 && CrossEdge(p, q, b, c, crossings[found]))
            ++found;
        // GL_LINES takes vertices in pairs; a single one emitted here would shift the pairing of
        // all the hatches after it.
        if (found != 2)
            continue;
        glVertex3d(crossings[0].x, crossings[0].y, crossings[0].z);
        glVertex3d(crossings[1].x, crossings[1].y, crossings[1].z);
    }
    glEnd();
}
