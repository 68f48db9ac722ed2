// Camera-facing billboards and the standard light set-up of the immediate-mode 3D
// views, read from and written to the current OpenGL context's matrices.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

class unitquaternion;

class GLUtils {
public:
    // The point on the near plane at the middle of the viewport, unprojected through
    // the current modelview and projection matrices (the viewport's offsets are not
    // added).
    static Point3d GetCameraPosition();
    // The unit direction from the middle of the viewport to the middle of its top edge,
    // on the near plane.
    static Point3d GetCameraUpVector();
    // Multiplies the current matrix so that local x faces right, y up and z towards the
    // camera, with the origin at position.
    static void BillboardPoint(Point3d& position);
    // The same, turning about the vertical z axis only.
    static void BillboardAxisZ(Point3d& position);
    // The 16 floats column by column: right, 0, up, 0, look, 0, position, 1.
    static void CreateBillboardMatrix(float matrix[16], Point3d& right, Point3d& up, Point3d& look,
                                      Point3d& position);
    // Lighting on with a light fixed to the viewer and two that turn and pan with the
    // model (the rotation and the pan in x and y); leaves the modelview matrix mode.
    static void SetupStandardLightingFor3DView(unitquaternion& rotation, Point2d pan);
};
