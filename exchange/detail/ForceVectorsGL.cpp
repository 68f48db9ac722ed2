// Force vectors of imported loads in OpenGL.
#include "exchange/detail/ForceVectorsGL.h"

#include <GL/gl.h>

namespace forcevectors {

namespace {
// How long a unit force is drawn, in the loads' length unit.
constexpr double kDrawScale = 5.0;
} // namespace

void DrawGL(const std::vector<Point3d>& points, const std::vector<Point3d>& forces, unsigned char endRed,
            unsigned char endGreen, unsigned char endBlue)
{
    glBegin(GL_LINES);
    for (size_t i = 0; i < points.size() && i < forces.size(); ++i) {
        const Point3d& p = points[i];
        const Point3d q = p + forces[i] * kDrawScale;
        glColor4ub(0, 0, 0, 0);
        glVertex3d(p.x, p.y, p.z);
        glColor4ub(endRed, endGreen, endBlue, 255);
        glVertex3d(q.x, q.y, q.z);
    }
    glEnd();
}

} // namespace forcevectors
