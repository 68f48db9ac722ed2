// Tessellates lists of bicubic patches (the hull, deck and coach-roof surfaces) on a
// parameter grid, with their mirror images in y, for OpenGL and for a mesh writer.
#pragma once

#include "geometry/Point3i.h"

#include <vector>

class CubicBezierPatch;
class MeshWriter;

class RenderingResourceFactory {
public:
    // The specular exponent of every patch drawn in OpenGL.
    static float m_shininess;

    // Each patch at steps 1/a and 1/b as lit quads in rgba, then mirrored in y with
    // the same winding.
    void RenderSurface(const std::vector<CubicBezierPatch*>& patches, int a, int b, float* rgba);
    // Each patch's grid cells as faces, then the same faces mirrored in y.
    void RenderSurface(MeshWriter& w, const std::vector<CubicBezierPatch*>& patches, int a, int b, float* rgba);
    // Nothing in the system asks for this grid; null.
    Point3i* RenderSurface(const std::vector<CubicBezierPatch*>& patches, int a, int b);
};
