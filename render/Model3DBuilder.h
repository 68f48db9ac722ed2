// Collects vertices with a current normal and texture coordinate in the manner of
// immediate-mode drawing and, at End, appends them to a triangle model as quad
// strips, quads, triangles or fans, optionally with normals and back faces.
#pragma once

#include "render/Model3D.h"

#include <vector>

class Model3DBuilder {
public:
    enum Mode : int { QuadStrip = 0, Quads = 1, Triangles = 2, TriangleFan = 3 };

    Model3DBuilder() = default;

    // Starts a batch; the current normal and texture coordinate are kept.
    void Begin(Mode mode);
    void Normal3(float x, float y, float z) { m_normal = Point3f(x, y, z); }
    void Normal3(Point3f n) { m_normal = n; }
    void Tex2(float u, float v) { m_texture = Point2f(u, v); }
    void Tex2(Point2f t) { m_texture = t; }
    void Vertex3(float x, float y, float z) { Vertex3(Point3f(x, y, z)); }
    void Vertex3(Point3f p) { m_vertices.push_back(ModelVertex{p, m_normal, m_texture}); }

    // Appends the batch to the model as faces of the mode; the batch stays until the
    // next Begin, so a second End appends it again. A quad strip needs an even count
    // of at least four and a fan three, or nothing (not even a vertex) is added.
    // Quad strips add the face normals to the given ones and normalise; the other
    // modes give each vertex the raw normal of the last face using it.
    void End(Model3D& model, bool computeNormals, bool addBackFaces);

private:
    Mode m_mode = QuadStrip;
    std::vector<ModelVertex> m_vertices;
    Point3f m_normal;
    Point2f m_texture;
};
