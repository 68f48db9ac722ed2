// The triangles of a 2D overlay item (text, logo, quads) in pixels, with texture
// coordinates and byte colours: also the vertex-buffer format of all 2D drawing.
#pragma once

#include "geometry/colourRef.h"

#include <vector>

class Model2D {
public:
#pragma pack(push, 1)
    struct Vertex {
        float x, y;
        float u, v;
        unsigned char r, g, b, a;
    };
#pragma pack(pop)

    // Two triangles over the rectangle with the texture window given; the second
    // form takes the whole texture with its row 0 at the top edge y1.
    void PushRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  const colourRef& colour);
    void PushRect(float x0, float y0, float x1, float y1, const colourRef& colour);
    // A non-zero multiple of three vertices.
    bool CheckValid() const;
    const std::vector<Vertex>& GetData() const { return m_vertices; }

private:
    std::vector<Vertex> m_vertices;
};

static_assert(sizeof(Model2D::Vertex) == 20, "the 2D vertex buffer's stride");
