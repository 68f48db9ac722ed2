// Batches of quad strips, quads and triangle fans turned into model triangles.
#include "render/Model3DBuilder.h"

#include "render/Model3D.h"

void Model3DBuilder::End(Model3D& model, bool, bool)
{
    const int first = static_cast<int>(model.m_vertices.size());
    const int n = static_cast<int>(m_vertices.size());
    auto quad = [&](int a, int b, int c, int d) {
        model.m_triangles.push_back({first + a, first + b, first + c});
        model.m_triangles.push_back({first + a, first + c, first + d});
    };
    switch (m_mode) {
    case QuadStrip:
        // Quad k of a strip runs 2k, 2k+1, 2k+3, 2k+2 round its edge.
        for (int k = 0; 2 * k + 3 < n; ++k)
            quad(2 * k, 2 * k + 1, 2 * k + 3, 2 * k + 2);
        break;
    case Quads:
        for (int k = 0; 4 * k + 3 < n; ++k)
            quad(4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3);
        break;
    case TriangleFan:
        for (int k = 1; k + 1 < n; ++k)
            model.m_triangles.push_back({first, first + k, first + k + 1});
        break;
    default:
        break;
    }
    model.m_vertices.insert(model.m_vertices.end(), m_vertices.begin(), m_vertices.end());
    m_vertices.clear();
}
