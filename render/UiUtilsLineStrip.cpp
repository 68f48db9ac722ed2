// Line strips through model points, for the paths and tapes drawn in the 3D views.
#include "render/UiUtils.h"

#include <GL/gl.h>

void UiUtils::GLDrawLineStrip(const Point3d* pts, int n)
{
    glBegin(GL_LINE_STRIP);
    for (int i = 0; pts && i < n; ++i)
        glVertex3d(pts[i].x, pts[i].y, pts[i].z);
    glEnd();
}

void UiUtils::GLDrawLineStrip(const std::vector<Point3d>& pts)
{
    GLDrawLineStrip(pts.data(), static_cast<int>(pts.size()));
}

void UiUtils::GLDrawLineStrip(const Point3i* pts, int n)
{
    glBegin(GL_LINE_STRIP);
    for (int i = 0; pts && i < n; ++i)
        glVertex3d(pts[i].x, pts[i].y, pts[i].z);
    glEnd();
}

void UiUtils::GLDrawLineStrip(const std::vector<Point3i>& pts)
{
    GLDrawLineStrip(pts.data(), static_cast<int>(pts.size()));
}
