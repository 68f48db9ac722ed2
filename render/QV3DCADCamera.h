// What one 3D view needs to turn world points into pixels and back: viewport,
// the user's rotation and pan, the projection, the view matrix and the tile window
// of a picture rendered in pieces.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3f.h"
#include "render/Matrix4x4.h"

class QV3DCADCamera {
public:
    QV3DCADCamera() = default;
    QV3DCADCamera(const QV3DCADCamera&) = default;
    QV3DCADCamera& operator=(const QV3DCADCamera&) = default;
    ~QV3DCADCamera() = default;

    // The projection from zoom, viewport and the perspective flag; near 1, far 7.
    void InitProjection();
    // The camera's share of a render system's viewport set-up: the projection, the
    // tile window over it, and view = translation(pan) x rotation.
    void UpdateViewMatrices();

    // The eye in world coordinates; the second form with depth in place of -pan.z.
    Point3f GetCameraPosition() const;
    Point3f GetCameraPosition(float depth) const;

    // Pixel position (y up from the bottom of the viewport) of a world point.
    Point2d DoProjection(Point3f p) const;
    // Pixel x, pixel y and window depth 0..1.
    Point3f DoProjection3d(Point3f p) const;
    // The object-space point of a window point (pixels and depth) under the model matrix.
    Point3f DoProjectionReverse(const Matrix4x4<float>& model, Point3f window) const;
    // World length spanning the pixel offset, diagonally, at the near plane; the
    // second form at the depth of the point in perspective.
    float GetPointRadius(const Matrix4x4<float>& model, int pixels) const;
    float GetPointRadius(const Matrix4x4<float>& model, int pixels, Point3f point) const;
    // (x, z) where the ray under the mouse meets the plane y = 0; (0, 0) for a ray
    // running parallel to it.
    Point2d GetMouseWorldPos(const Matrix4x4<float>& model, Point2d mouse) const;

    float m_background[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool m_perspective = true;
    float m_zoom = 1.0f;
    // Applied after the rotation in view space; the viewer keeps z at -4.
    double m_pan[3] = {0.0, 0.0, 0.0};
    int m_width = 0;
    int m_height = 0;
    // Set by the host from its arcball.
    Matrix4x4<float> m_rotation;
    Matrix4x4<float> m_projection;
    Matrix4x4<float> m_view;
    bool m_tileMode = false;
    // In normalised device units.
    double m_tileOffset[2] = {1.0, 1.0};
    double m_tileScale[2] = {1.0, 1.0};

private:
    bool UnProject(const Matrix4x4<float>& modelView, double x, double y, double z, double out[3]) const;
};
