// Gathers one batch of vertices in an OpenGL-like primitive form (quad strip, quads,
// triangle fan) and appends it to a triangle model, so that shapes written for
// immediate-mode drawing also become scene models and mesh output.
#pragma once

#include "geometry/Point3d.h"

#include <vector>

class Model3D;

class Model3DBuilder {
public:
    // How the batch's vertices form faces.
    enum Mode : int { QuadStrip = 0, Quads = 1, TriangleFan = 3 };

    explicit Model3DBuilder(int mode = QuadStrip) : m_mode(mode) {}

    // Starts a fresh batch of the given form; vertices not ended are dropped.
    void Begin(int mode)
    {
        m_mode = mode;
        m_vertices.clear();
    }
    void Vertex3(double x, double y, double z) { m_vertices.emplace_back(x, y, z); }
    void Vertex3(const Point3d& p) { m_vertices.push_back(p); }

    // Appends the batch as triangles (a quad as two, wound as it was given) and empties
    // it; vertices that make no whole face join no triangle. The model forms each
    // triangle's normal when it is drawn, so recomputeNormals asks for nothing more
    // and shareVertices is kept for callers that pass it.
    void End(Model3D& model, bool recomputeNormals, bool shareVertices);

private:
    int m_mode;
    std::vector<Point3d> m_vertices;
};
