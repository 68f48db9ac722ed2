/*
 * Sends points to OpenGL as line strips or a filled fan; the flat variants put them in the plane y
 * = 0, and only the line calls set a colour, which stays current afterwards.
 */
#include "output/imports/GLUtil.h"

#include "geometry/colourRef.h"

#include <GL/gl.h>

namespace {

void SetByteColour(const colourRef& colour)
{
    glColor3ub(colour.GetRedb(), colour.GetGreenb(), colour.GetBlueb());
}

} // namespace

void GLUtil::DrawPolyline(polyLine3d& line, colourRef& colour)
{
    SetByteColour(colour);
    glBegin(GL_LINE_STRIP);
    for (const Point3d& p : line.points)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

void GLUtil::DrawPolylineXZ(polyLine2d& line, colourRef& colour)
{
    SetByteColour(colour);
    glBegin(GL_LINE_STRIP);
    for (const Point2d& p : line.points)
        glVertex3d(p.x, 0.0, p.y);
    glEnd();
}

void GLUtil::DrawPolygonXZ(polyLine3d& polygon)
{
    // Leaving here also keeps the mean below from dividing by zero.
    if (polygon.points.empty())
        return;
    double cx = 0.0;
    double cz = 0.0;
    for (const Point3d& p : polygon.points) {
        cx += p.x;
        cz += p.z;
    }
    const double n = static_cast<double>(polygon.points.size());
    glBegin(GL_TRIANGLE_FAN);
    // The fan's hub comes first: corners (0, 0), (4, 0), (4, 2) and (0, 2) put it at (2, 1).
    glVertex3d(cx / n, 0.0, cz / n);
    for (const Point3d& p : polygon.points)
        glVertex3d(p.x, 0.0, p.z);
    glEnd();
}
