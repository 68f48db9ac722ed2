// Immediate-mode drawing of the polylines and flat outlines of imported molds and
// their fibre groups, in the current OpenGL context.
#pragma once

#include "geometry/PolyLine.h"

class colourRef;

class GLUtil {
public:
    // One line strip through the points; the colour is set as bytes
    // floor(c * 255 + 0.5) of red, green and blue, alpha left out.
    static void DrawPolyline(polyLine3d& line, colourRef& colour);
    // The same through (x, 0, y) of each 2D point.
    static void DrawPolylineXZ(polyLine2d& line, colourRef& colour);
    // A triangle fan from the mean (x, z) through every point, flat in XZ. The fan is
    // not closed: an outline that should be filled all round ends on its first point.
    // No colour is set, so the caller's colour or material applies; no points, no fan.
    static void DrawPolygonXZ(polyLine3d& polygon);
};
