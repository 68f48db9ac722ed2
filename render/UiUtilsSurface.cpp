// Surface grids drawn in OpenGL: shaded quad strips and the wire frame.
#include "render/UiUtils.h"

#include "geometry/Point3d.h"

#include <GL/gl.h>

namespace {

Point3d Scaled(const Point3i& p, double yscale) { return Point3d(p.x, p.y * yscale, p.z); }

// The grid's normal at a point from its neighbours across and up (one-sided at the
// borders); zero where the grid gives no direction.
Point3d GridNormal(Point3i* grid, int nu, int nv, int i, int j, double yscale)
{
    const int i0 = i > 0 ? i - 1 : i, i1 = i + 1 < nu ? i + 1 : i;
    const int j0 = j > 0 ? j - 1 : j, j1 = j + 1 < nv ? j + 1 : j;
    const Point3d across = Scaled(grid[j * nu + i1], yscale) - Scaled(grid[j * nu + i0], yscale);
    const Point3d up = Scaled(grid[j1 * nu + i], yscale) - Scaled(grid[j0 * nu + i], yscale);
    const Point3d n = up.cross_prod(across);
    return n.norm() > 0.0 ? n.normal() : Point3d();
}

void Vertex(Point3i* grid, int nu, int nv, int i, int j, double yscale)
{
    const Point3d n = GridNormal(grid, nu, nv, i, j, yscale);
    glNormal3d(n.x, n.y, n.z);
    const Point3d p = Scaled(grid[j * nu + i], yscale);
    glVertex3d(p.x, p.y, p.z);
}

} // namespace

void UiUtils::SurfaceRender(Point3i* grid, int nu, int nv, bool fill, bool wire, double yscale, float* front,
                            float* back)
{
    if (grid == nullptr || nu < 2 || nv < 2)
        return;
    if (fill) {
        glEnable(GL_LIGHTING);
        if (front != nullptr)
            glMaterialfv(back != nullptr ? GL_FRONT : GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, front);
        if (back != nullptr)
            glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, back);
        for (int j = 0; j + 1 < nv; ++j) {
            glBegin(GL_QUAD_STRIP);
            for (int i = 0; i < nu; ++i) {
                Vertex(grid, nu, nv, i, j, yscale);
                Vertex(grid, nu, nv, i, j + 1, yscale);
            }
            glEnd();
        }
    }
    if (wire) {
        glDisable(GL_LIGHTING);
        for (int j = 0; j < nv; ++j) {
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i < nu; ++i) {
                const Point3d p = Scaled(grid[j * nu + i], yscale);
                glVertex3d(p.x, p.y, p.z);
            }
            glEnd();
        }
        for (int i = 0; i < nu; ++i) {
            glBegin(GL_LINE_STRIP);
            for (int j = 0; j < nv; ++j) {
                const Point3d p = Scaled(grid[j * nu + i], yscale);
                glVertex3d(p.x, p.y, p.z);
            }
            glEnd();
        }
    }
}
