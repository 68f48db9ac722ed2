// Spars and fittings drawn in OpenGL: elliptic rods, oval rings and boxes.
#include "render/UiUtils.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <memory>

namespace {

// Slices around a rod.
constexpr int kRodSlices = 16;

void drawRod(GLUquadric* quadric, Point3d a, Point3d b, double sx, double sy, bool caps)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length <= 0.0 || quadric == nullptr)
        return;
    glPushMatrix();
    glTranslated(a.x, a.y, a.z);
    // Turn +z onto the rod: about the axis z x d by the angle between them.
    const double angle = std::acos(dz / length) * 180.0 / modelunits::kPi;
    if (std::fabs(dx) + std::fabs(dy) > 0.0)
        glRotated(angle, -dy, dx, 0.0);
    else if (dz < 0.0)
        glRotated(180.0, 1.0, 0.0, 0.0);
    glScaled(sx, sy, 1.0);
    gluCylinder(quadric, 1.0, 1.0, length, kRodSlices, 1);
    if (caps) {
        gluQuadricOrientation(quadric, GLU_INSIDE);
        gluDisk(quadric, 0.0, 1.0, kRodSlices, 1);
        gluQuadricOrientation(quadric, GLU_OUTSIDE);
        glTranslated(0.0, 0.0, length);
        gluDisk(quadric, 0.0, 1.0, kRodSlices, 1);
    }
    glPopMatrix();
}

} // namespace

void UiUtils::GLDrawRod(GLUquadric* quadric, Point3d a, Point3d b, double semiAxisX, double semiAxisY, bool caps)
{
    if (quadric)
        gluQuadricTexture(quadric, GL_TRUE);
    drawRod(quadric, a, b, semiAxisX, semiAxisY, caps);
}

void UiUtils::GLDrawSimpleRod(GLUquadric* quadric, Point3d a, Point3d b, double semiAxisX, double semiAxisY, bool)
{
    if (quadric)
        gluQuadricTexture(quadric, GL_FALSE);
    drawRod(quadric, a, b, semiAxisX, semiAxisY, false);
}

void UiUtils::GLDrawOval(Point3i centre, Point3i, double sizeX, double sizeY)
{
    int n = 0;
    std::unique_ptr<Point3d[]> ring(GeomUtil::compute_oval(sizeX, sizeY, nullptr, n));
    if (!ring)
        return;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i)
        glVertex3d(centre.x + ring[i].x, centre.y + ring[i].y, centre.z + ring[i].z);
    glEnd();
}

void UiUtils::GLDrawCuboid(Point3d c, double dx, double dy, double dz)
{
    const double x0 = c.x - dx / 2, x1 = c.x + dx / 2;
    const double y0 = c.y - dy / 2, y1 = c.y + dy / 2;
    const double z0 = c.z - dz / 2, z1 = c.z + dz / 2;
    glBegin(GL_QUADS);
    glNormal3d(0, 0, 1);
    glVertex3d(x0, y0, z1); glVertex3d(x1, y0, z1); glVertex3d(x1, y1, z1); glVertex3d(x0, y1, z1);
    glNormal3d(0, 0, -1);
    glVertex3d(x0, y0, z0); glVertex3d(x0, y1, z0); glVertex3d(x1, y1, z0); glVertex3d(x1, y0, z0);
    glNormal3d(1, 0, 0);
    glVertex3d(x1, y0, z0); glVertex3d(x1, y1, z0); glVertex3d(x1, y1, z1); glVertex3d(x1, y0, z1);
    glNormal3d(-1, 0, 0);
    glVertex3d(x0, y0, z0); glVertex3d(x0, y0, z1); glVertex3d(x0, y1, z1); glVertex3d(x0, y1, z0);
    glNormal3d(0, 1, 0);
    glVertex3d(x0, y1, z0); glVertex3d(x0, y1, z1); glVertex3d(x1, y1, z1); glVertex3d(x1, y1, z0);
    glNormal3d(0, -1, 0);
    glVertex3d(x0, y0, z0); glVertex3d(x1, y0, z0); glVertex3d(x1, y0, z1); glVertex3d(x0, y0, z1);
    glEnd();
}

void UiUtils::GLDrawArrow(GLUquadric* quadric, Point3d from, Point3d to, double size)
{
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    const Point3d d = to - from;
    const double length = d.norm();
    Point3d axis(-d.y, d.x, 0.0);
    double angle = 0.0;
    if (axis.norm() > 0.0) {
        angle = std::acos(std::min(1.0, d.z / length));
        axis = axis / axis.norm();
    } else if (d.z < 0.0) {
        axis = Point3d(1.0, 0.0, 0.0);
        angle = -modelunits::kPi;
    }
    const double degrees = angle * 180.0 / modelunits::kPi;
    const double r = std::min(size, 4.0 * size);
    const double head = std::min(0.5 * length, 7.5 * r);
    const double shaft = length - head;
    if (shaft > 0.0) {
        glPushMatrix();
        glTranslated(from.x, from.y, from.z);
        if (angle != 0.0)
            glRotated(degrees, axis.x, axis.y, axis.z);
        gluCylinder(quadric, r, r, shaft, 12, 4);
        glPopMatrix();
    }
    if (head > 0.0) {
        const Point3d start = from + d * (shaft / length);
        glPushMatrix();
        glTranslated(start.x, start.y, start.z);
        if (angle != 0.0)
            glRotated(degrees, axis.x, axis.y, axis.z);
        gluCylinder(quadric, 1.5 * r, 0.0, head, 12, 4);
        glPopMatrix();
    }
}
