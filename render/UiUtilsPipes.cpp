// Rods and pipes along integer paths, drawn segment by segment with the shared rod:
// the hull's guard rails.
#include "render/UiUtils.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {
constexpr int kJointSlices = 12;
Point3d ToDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }
} // namespace

void UiUtils::GLDrawRod(GLUquadric* quadric, Point3i* path, int n, double w1, double w2, bool caps)
{
    if (path == nullptr)
        return;
    for (int k = 0; k + 1 < n; ++k)
        GLDrawSimpleRod(quadric, ToDouble(path[k]), ToDouble(path[k + 1]), w1, w2, caps);
}

void UiUtils::GLDrawPipe(GLUquadric* quadric, Point3i* path, int n, double w1, double w2, bool caps)
{
    GLDrawRod(quadric, path, n, w1, w2, caps);
    if (quadric == nullptr || path == nullptr)
        return;
    // A joint at each bend keeps the pipe closed where two rods meet at an angle.
    for (int k = 1; k + 1 < n; ++k) {
        glPushMatrix();
        glTranslated(path[k].x, path[k].y, path[k].z);
        glScaled(w1, w2, std::sqrt(w1 * w2));
        gluSphere(quadric, 1.0, kJointSlices, kJointSlices);
        glPopMatrix();
    }
}
