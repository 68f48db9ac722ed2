// 2D overlay triangles.
#include "render/Model2D.h"


// Appends each rectangle as six vertices of two separate triangles, so the list needs no indices.
// The short form only fills in the texture window, and CheckValid tests the total for whole
// triangles.
void Model2D::PushRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                       const colourRef& colour)
{
    const unsigned char r = colour.GetRedb(), g = colour.GetGreenb(), b = colour.GetBlueb(), a = colour.GetAlphab();
    // Both triangles share the diagonal (x0, y1) to (x1, y0) and wind the same way.
    const Vertex corners[6] = {{x0, y1, u0, v1, r, g, b, a}, {x1, y0, u1, v0, r, g, b, a},
                               {x0, y0, u0, v0, r, g, b, a}, {x0, y1, u0, v1, r, g, b, a},
                               {x1, y1, u1, v1, r, g, b, a}, {x1, y0, u1, v0, r, g, b, a}};
    m_vertices.insert(m_vertices.end(), corners, corners + 6);
}

void Model2D::PushRect(float x0, float y0, float x1, float y1, const colourRef& colour)
{
    PushRect(x0, y0, x1, y1, 0.0f, 1.0f, 1.0f, 0.0f, colour);
}

bool Model2D::CheckValid() const { return !m_vertices.empty() && m_vertices.size() % 3 == 0; }
