// Projection, unprojection and picking of the 3D view's camera.
#include "render/QV3DCADCamera.h"

#include <GL/glu.h>

#include <cmath>

namespace {
// Builds the projection and view matrices from zoom, pan, rotation and viewport size, and uses
// them to turn world points into pixels and window points back into space. UpdateViewMatrices has
// to run after a change to any of those inputs, because the projecting and picking methods read
// the stored m_projection and m_view. Picking goes through UnProject, which inverts the same
// matrices with gluUnProject. GetCameraPosition is the exception: it works directly from pan and
// rotation.
constexpr float kNear = 1.0f;
constexpr float kFar = 7.0f;
// Field of view at zoom 1, degrees.
constexpr float kFieldOfView = 50.0f;
// A mouse ray whose height changes less than this runs parallel to the ground.
constexpr double kParallelRay = 1e-8;
} // namespace

void QV3DCADCamera::InitProjection()
{
    const double aspect = static_cast<double>(m_width) / m_height;
    if (m_perspective) {
        // Zoom narrows the field of view: zoom 2 gives 25 degrees. It must not be 0.
        m_projection = Matrix4x4<float>::BuildPerspective(kFieldOfView / m_zoom, static_cast<float>(aspect), kNear, kFar);
        return;
    }
    double left = -1.0 / m_zoom, right = 1.0 / m_zoom, bottom = -1.0 / m_zoom, top = 1.0 / m_zoom;
    // The shorter side of the viewport spans -1/zoom..1/zoom and the longer one grows with the
    // aspect, so shapes keep their proportions. At zoom 1, 1600 x 800 shows 4 by 2 units and 800 x
    // 1600 shows 2 by 4.
    if (aspect >= 1.0) {
        left = -aspect / m_zoom;
        right = aspect / m_zoom;
    } else {
        bottom = -1.0 / m_zoom / aspect;
        top = 1.0 / m_zoom / aspect;
    }
    m_projection = Matrix4x4<float>::BuildOrthographic(static_cast<float>(left), static_cast<float>(right),
                                                       static_cast<float>(bottom), static_cast<float>(top), kNear, kFar);
}

void QV3DCADCamera::UpdateViewMatrices()
{
    InitProjection();
    // The offset is applied before the scale. With offset 0.5 and scale 2, the device range -1..0
    // fills the whole picture. InitProjection has just rebuilt the matrix, so tile windows do not
    // pile up over calls.
    if (m_tileMode)
        m_projection = Matrix4x4<float>::BuildScale(static_cast<float>(m_tileScale[0]), static_cast<float>(m_tileScale[1]),
                                                    1.0f) *
                       Matrix4x4<float>::BuildTranslation(static_cast<float>(m_tileOffset[0]),
                                                          static_cast<float>(m_tileOffset[1]), 0.0f) *
                       m_projection;
    m_view = Matrix4x4<float>::BuildTranslation(static_cast<float>(m_pan[0]), static_cast<float>(m_pan[1]),
                                                static_cast<float>(m_pan[2])) *
             m_rotation;
}

Point3f QV3DCADCamera::GetCameraPosition() const { return GetCameraPosition(static_cast<float>(-m_pan[2])); }

// Solves rotation * p + pan = 0 for p. The transpose serves as the inverse, so m_rotation must be
// a pure rotation. Without rotation, pan (0, 0, -4) puts the eye at (0, 0, 4).
Point3f QV3DCADCamera::GetCameraPosition(float depth) const
{
    const Matrix4x4<float> rt = m_rotation.Transpose();
    const float x = static_cast<float>(-m_pan[0]);
    const float y = static_cast<float>(-m_pan[1]);
    return Point3f(rt.Row(0, x, y, depth, 1.0f), rt.Row(1, x, y, depth, 1.0f), rt.Row(2, x, y, depth, 1.0f));
}

Point2d QV3DCADCamera::DoProjection(Point3f p) const
{
    const Point3f q = DoProjection3d(p);
    return Point2d(q.x, q.y);
}

Point3f QV3DCADCamera::DoProjection3d(Point3f p) const
{
    const Matrix4x4<float> mvp = m_projection * m_view;
    const float w = mvp.Row(3, p.x, p.y, p.z, 1.0f);
    return Point3f((mvp.Row(0, p.x, p.y, p.z, 1.0f) / w + 1.0f) * m_width * 0.5f,
                   (mvp.Row(1, p.x, p.y, p.z, 1.0f) / w + 1.0f) * m_height * 0.5f,
                   (mvp.Row(2, p.x, p.y, p.z, 1.0f) / w + 1.0f) * 0.5f);
}

// The elements are handed over in storage order, so Matrix4x4 has to keep OpenGL's column-major
// layout. The result is false when the combined matrix has no inverse.
bool QV3DCADCamera::UnProject(const Matrix4x4<float>& modelView, double x, double y, double z, double out[3]) const
{
    GLdouble mv[16], proj[16];
    for (int i = 0; i < 16; ++i) {
        mv[i] = modelView[i];
        proj[i] = m_projection[i];
    }
    const GLint viewport[4] = {0, 0, m_width, m_height};
    return gluUnProject(x, y, z, mv, proj, viewport, &out[0], &out[1], &out[2]) == GL_TRUE;
}

Point3f QV3DCADCamera::DoProjectionReverse(const Matrix4x4<float>& model, Point3f window) const
{
    double p[3] = {0.0, 0.0, 0.0};
    UnProject(m_view * model, window.x, window.y, window.z, p);
    return Point3f(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
}

float QV3DCADCamera::GetPointRadius(const Matrix4x4<float>& model, int pixels) const
{
    // Integer halves, as the pick code has always measured from that pixel.
    const int cx = m_width / 2;
    const int cy = m_height / 2;
    const Matrix4x4<float> modelView = m_view * model;
    double a[3] = {0.0, 0.0, 0.0}, b[3] = {0.0, 0.0, 0.0};
    UnProject(modelView, cx, cy, 0.0, a);
    UnProject(modelView, cx + pixels, cy + pixels, 0.0, b);
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

float QV3DCADCamera::GetPointRadius(const Matrix4x4<float>& model, int pixels, Point3f point) const
{
    const float radius = GetPointRadius(model, pixels);
    if (!m_perspective)
        return radius;
    const Matrix4x4<float> mvp = m_projection * m_view * model;
    // In perspective w is the point's distance in front of the eye, and lengths per pixel grow
    // with it. The radius was measured at near distance 1, so no division is needed: 0.01 there
    // becomes 0.04 at w = 4. Another kNear would call for dividing by it.
    return radius * mvp.Row(3, point.x, point.y, point.z, 1.0f);
}

Point2d QV3DCADCamera::GetMouseWorldPos(const Matrix4x4<float>& model, Point2d mouse) const
{
    const Matrix4x4<float> modelView = m_view * model;
    double n[3] = {0.0, 0.0, 0.0}, f[3] = {0.0, 0.0, 0.0};
    UnProject(modelView, mouse.x, mouse.y, 0.0, n);
    UnProject(modelView, mouse.x, mouse.y, 1.0, f);
    const double d[3] = {f[0] - n[0], f[1] - n[1], f[2] - n[2]};
    if (std::fabs(d[1]) <= kParallelRay)
        return Point2d(0.0, 0.0);
    // Share of the way from the near to the far point at which y becomes 0: n.y = 2 and d.y = -4
    // give 0.5. t is not limited to 0..1, so the hit may lie outside the view's depth range.
    const double t = -n[1] / d[1];
    return Point2d(n[0] + t * d[0], n[2] + t * d[2]);
}
