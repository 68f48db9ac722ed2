// Batches of quad strips, quads, triangles and fans turned into model faces.
#include "render/Model3DBuilder.h"

// Turns a batch of loose vertices into indexed triangles at the end of a model. Begin sets the
// mode and empties the batch, the inline setters and Vertex3 fill it, and End copies it into the
// model with indices shifted past the vertices already there. The batch outlives End, while
// normals and back faces are worked out on the model's copies.
void Model3DBuilder::Begin(Mode mode)
{
    m_mode = mode;
    m_vertices.clear();
}

void Model3DBuilder::End(Model3D& model, bool computeNormals, bool addBackFaces)
{
    const int n = static_cast<int>(m_vertices.size());
    std::vector<ModelVertex>& vertices = model.Vertices();
    std::vector<ModelFace>& faces = model.Faces();
    // Index the first batch vertex will have in the model. It must be read before the insert
    // below, since the faces are pushed ahead of their vertices.
    const auto v = static_cast<std::uint32_t>(vertices.size());
    const int firstFace = static_cast<int>(faces.size());
    switch (m_mode) {
    case QuadStrip:
        if (n % 2 != 0 || n < 4)
            return;
        // Six vertices give two quads: k = 0 makes faces 0 3 1 and 0 2 3, k = 1 makes 2 5 3 and 2
        // 4 5.
        for (std::uint32_t k = 0; 2 * k + 2 < static_cast<std::uint32_t>(n); ++k) {
            faces.push_back({v + 2 * k, v + 2 * k + 3, v + 2 * k + 1});
            faces.push_back({v + 2 * k, v + 2 * k + 2, v + 2 * k + 3});
        }
        break;
    case Quads:
        for (std::uint32_t k = 0; 4 * k + 3 < static_cast<std::uint32_t>(n); ++k) {
            faces.push_back({v + 4 * k, v + 4 * k + 1, v + 4 * k + 2});
            faces.push_back({v + 4 * k, v + 4 * k + 2, v + 4 * k + 3});
        }
        break;
    case Triangles:
        for (std::uint32_t k = 0; 3 * k + 2 < static_cast<std::uint32_t>(n); ++k)
            faces.push_back({v + 3 * k, v + 3 * k + 1, v + 3 * k + 2});
        break;
    case TriangleFan:
        if (n < 3)
            return;
        for (std::uint32_t k = 1; k + 1 < static_cast<std::uint32_t>(n); ++k)
            faces.push_back({v, v + k, v + k + 1});
        break;
    default:
        return;
    }
    vertices.insert(vertices.end(), m_vertices.begin(), m_vertices.end());
    if (computeNormals) {
        for (std::size_t f = static_cast<std::size_t>(firstFace); f < faces.size(); ++f) {
            const ModelFace face = faces[f];
            const Point3f& p0 = vertices[face.a].position;
            const Point3f normal = (vertices[face.b].position - p0).cross_prod(vertices[face.c].position - p0);
            for (std::uint32_t i : {face.a, face.b, face.c}) {
                if (m_mode == QuadStrip)
                    vertices[i].normal += normal;
                else
                    vertices[i].normal = normal;
            }
        }
        if (m_mode == QuadStrip)
            for (std::size_t i = v; i < vertices.size(); ++i) {
                const float length = vertices[i].normal.norm();
                // A sum of zero length is left as zero.
                if (length > 0.0f)
                    vertices[i].normal = vertices[i].normal / length;
            }
    }
    // Runs after the normals are finished, because the back side takes their negated copies.
    if (addBackFaces)
        model.AddBackFacingSurface(static_cast<int>(v), firstFace);
}
