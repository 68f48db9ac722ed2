// The CFD result drawn in OpenGL: the mesh with its centres and force lines, the
// polydata lines, the cells coloured by pressure and the shear vectors.
#include "exchange/VTKData.h"

#include "geometry/colourRef.h"

#include <GL/gl.h>

#include <memory>

namespace {

// Force lines are drawn ten times their length in newtons, in the file's length unit.
constexpr double kForceScale = 10.0;

// The palette entry of p between lowest and highest.
void PressureColour(double p, double lowest, double highest)
{
    const double span = highest - lowest;
    // Maps p linearly onto 0 to 1: with limits -10 and 20, a p of 5 gives 15 / 30 = 0.5. Equal
    // limits would divide by zero, so they take entry 0.
    colourRef::FromColourRange(span != 0.0 ? (p - lowest) / span : 0.0).GLColor();
}

} // namespace

void VTKData::DrawGL(bool mesh, bool centres, bool outline, double lineWidth) const
{
    if (m_points.empty() || m_cells.empty())
        return;
    glColor3d(0.4, 0.4, 0.4);
    if (mesh || outline)
        glLineWidth(static_cast<GLfloat>(2.0 * lineWidth));
    // The polygon mode affects only the triangles; the points and force lines below draw the same
    // either way.
    if (outline)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    for (const Point3i& c : m_cells) {
        m_points[c.x].GLVertex();
        m_points[c.y].GLVertex();
        m_points[c.z].GLVertex();
    }
    glEnd();
    if (centres) {
        glColor3d(0.0, 0.0, 0.0);
        glPointSize(3.0f);
        glBegin(GL_POINTS);
        for (const CellCentre& c : m_centres)
            c.pos.GLVertex();
        glEnd();
    }
    // The array belongs to the caller, so the unique_ptr frees it. It is null unless the result is
    // loaded with one pressure per centre, and then no force lines are drawn.
    const std::unique_ptr<Point3d[]> forces(GetForceVectors());
    if (forces) {
        glColor3d(1.0, 0.0, 0.0);
        glBegin(GL_LINES);
        // Forces come in the order of the centres, not of the cells, so one index serves both.
        for (size_t i = 0; i < m_centres.size(); ++i) {
            m_centres[i].pos.GLVertex();
            (m_centres[i].pos + forces[i] * kForceScale).GLVertex();
        }
        glEnd();
    }
    // The polygon mode is context state: left at GL_LINE, it would turn later drawings into
    // wireframe.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void VTKData::DrawPolyDataGL(bool coloured, double lineWidth) const
{
    if (m_linePoints.empty() || m_lines.empty())
        return;
    glLineWidth(static_cast<GLfloat>(2.0 * lineWidth));
    // Reading does not check the pressure count of polydata, so this equality is what keeps
    // m_pressures[i] in range for a point index.
    const bool byPressure = coloured && m_pressures.size() == m_linePoints.size();
    if (!byPressure)
        glColor3d(0.3, 0.5, 0.91);
    for (const std::vector<int>& line : m_lines) {
        glBegin(GL_LINE_STRIP);
        for (int i : line) {
            if (byPressure)
                PressureColour(m_pressures[i], m_pressureLow, m_pressureHigh);
            m_linePoints[i].GLVertex();
        }
        glEnd();
    }
}

void VTKData::DrawPressureGL(double lowest, double highest) const
{
    if (m_pressures.empty() || m_points.empty())
        return;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i < m_pressures.size() && i < m_cells.size(); ++i) {
        const Point3d& a = m_points[m_cells[i].x];
        const Point3d& b = m_points[m_cells[i].y];
        const Point3d& c = m_points[m_cells[i].z];
        PressureColour(m_pressures[i], lowest, highest);
        // Points opposite to the normal CellForce uses, which takes the two edges in the other
        // order.
        const Point3d n = (b - a).cross_prod(c - a);
        if (n.norm() > 0.0) {
            const Point3d unit = n.normal();
            glNormal3d(unit.x, unit.y, unit.z);
        }
        a.GLVertex();
        b.GLVertex();
        c.GLVertex();
    }
    glEnd();
}

void VTKData::DrawShearGL() const
{
    if (m_shear.empty())
        return;
    glColor3d(0.0, 1.0, 0.0);
    glBegin(GL_LINES);
    for (const CellCentre& c : m_centres) {
        // Row ordering moves the centres but leaves the shear in cell order, so the vector is
        // found through c.cell, not the centre's position.
        if (static_cast<size_t>(c.cell) >= m_shear.size())
            continue;
        c.pos.GLVertex();
        (c.pos + m_shear[c.cell]).GLVertex();
    }
    glEnd();
}
