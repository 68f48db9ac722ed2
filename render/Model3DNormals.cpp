// Normals, noise offsets, measures, back sides and drawing of the triangle mesh.
#include "render/Model3D.h"

#include "geometry/GeomUtil.h"
#include "render/LineList3D.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

namespace {

// Ken Perlin's permutation of his reference improved noise.
constexpr std::array<unsigned char, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask keeps the table index in range for sums and negative cells alike: 300 becomes 44 and -1
// becomes 255.
int Perm(int i) { return kPermutation[static_cast<std::size_t>(i & 255)]; }

// The gradient of a hash: its low six bits pick the axes and signs.
float Grad(int hash, float x, float y)
{
    const int h = hash % 64;
    const float u = h < 4 ? x : y;
    const float v = h < 4 ? y : x;
    // One coordinate counts once and the other twice, each with its own sign bit: a hash of 3
    // gives -x - 2y.
    return ((h & 1) ? -u : u) + ((h & 2) ? -2.0f * v : 2.0f * v);
}

// Share of one lattice corner at offset (x, y): its gradient value times (0.5 - r²) to the fourth
// power. The clamp to zero beyond that radius lets a corner fade out smoothly instead of stopping
// at a cell edge.
float Corner(int hash, float x, float y)
{
    float t = 0.5f - x * x - y * y;
    if (t < 0.0f)
        return 0.0f;
    t *= t;
    return t * t * Grad(hash, x, y);
}

// Not normalised: the length is twice the triangle's area, so large triangles weigh more when the
// results are summed at a vertex.
Point3f FaceCross(const ModelVertex& a, const ModelVertex& b, const ModelVertex& c)
{
    return (a.position - b.position).cross_prod(a.position - c.position);
}

} // namespace

// Simplex noise: the plane is skewed so that pairs of triangles become unit squares, the cell is
// found there, and the three corners of the triangle around the point are summed. The result is 0
// at (0, 0), where the near corner has a zero offset and the other two lie out of reach.
float Model3D::SimplexNoise2D(float x, float y)
{
    constexpr float kSkew = 0.3660254f;   // (sqrt 3 - 1) / 2
    constexpr float kUnskew = 0.21132487f; // (3 - sqrt 3) / 6
    const float s = (x + y) * kSkew;
    // Floor, not a plain cast, so that negative coordinates go to the cell below: -0.3 belongs to
    // cell -1, not 0.
    const int i = static_cast<int>(std::floor(x + s));
    const int j = static_cast<int>(std::floor(y + s));
    const float t = static_cast<float>(i + j) * kUnskew;
    const float x0 = x - (static_cast<float>(i) - t);
    const float y0 = y - (static_cast<float>(j) - t);
    // Picks the middle corner of the triangle: (1, 0) when x0 is the larger offset, otherwise (0,
    // 1), which also takes the tie.
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = x0 > y0 ? 0 : 1;
    const float x1 = x0 - static_cast<float>(i1) + kUnskew;
    const float y1 = y0 - static_cast<float>(j1) + kUnskew;
    const float x2 = x0 - 1.0f + 2.0f * kUnskew;
    const float y2 = y0 - 1.0f + 2.0f * kUnskew;
    // The hash depends on the lattice corner alone, so neighbouring cells agree on the corners
    // they share and the noise has no seams. The pattern repeats after 256 cells.
    const int g0 = Perm(i + Perm(j));
    const int g1 = Perm(i + i1 + Perm(j + j1));
    const int g2 = Perm(i + 1 + Perm(j + 1));
    return 45.23065f * (Corner(g0, x0, y0) + Corner(g1, x1, y1) + Corner(g2, x2, y2));
}

// Rebuilds the normals of the entire mesh from its faces, weighted by area, and discards what was
// set before. Faces sharing a vertex are smoothed together, while separate copies at one place
// keep a sharp edge. A vertex without a usable face gets (0, 1, 0).
void Model3D::RecalculateNormals()
{
    for (ModelVertex& v : m_vertices)
        v.normal = Point3f();
    for (const ModelFace& f : m_faces) {
        const Point3f n = FaceCross(m_vertices[f.a], m_vertices[f.b], m_vertices[f.c]);
        m_vertices[f.a].normal += n;
        m_vertices[f.b].normal += n;
        m_vertices[f.c].normal += n;
    }
    for (ModelVertex& v : m_vertices) {
        const float length = v.normal.norm();
        v.normal = length > 0.0f ? v.normal / length : Point3f(0.0f, 1.0f, 0.0f);
    }
}

// Expects non-zero normals, as RecalculateNormals leaves them, because the length is used as a
// divisor unchecked.
void Model3D::NormalizeNormals()
{
    for (ModelVertex& v : m_vertices)
        v.normal = v.normal / v.normal.norm();
}

// Dividing by the normal's length makes the step exact for normals that are not of unit length:
// normal (0, 0, 2) and distance 3 move a vertex by 3 in z. Copies of a point with differing
// normals move apart.
void Model3D::OffsetAlongNormals(double distance)
{
    for (ModelVertex& v : m_vertices)
        v.position += v.normal * static_cast<float>(distance / v.normal.norm());
}

void Model3D::OffsetAlongNormalsAndAddNoise(double offset, double amplitude, double scale)
{
    for (ModelVertex& v : m_vertices) {
        // The noise is sampled at x and z before the move, so vertices above one another get the
        // same distance. A larger scale stretches the bumps, and it must not be zero.
        const float s = SimplexNoise2D(static_cast<float>(v.position.x / scale), static_cast<float>(v.position.z / scale));
        const float d = static_cast<float>(offset + amplitude * s);
        v.position += v.normal * (d / v.normal.norm());
    }
}

// Returns one normal per node in an array from new[], which the caller must release with delete[].
// A count of zero or less gives null, and null nodes or triangles give an array nothing was added
// to.
Point3f* Model3D::GetAveragedNormalsForTriMesh(const Point3i* nodes, int nodeCount, const Point3i* triangles,
                                               int triangleCount)
{
    if (nodeCount <= 0)
        return nullptr;
    auto* normals = new Point3f[static_cast<std::size_t>(nodeCount)];
    for (int t = 0; nodes && triangles && t < triangleCount; ++t) {
        // A rejected triangle is skipped on its own and the others still count.
        if (!TriangleInRange(triangles[t], nodeCount))
            continue;
        const Point3i& a = nodes[triangles[t].x];
        // Differences on the integers, then to float.
        const Point3f n = Point3f(a - nodes[triangles[t].y]).cross_prod(Point3f(a - nodes[triangles[t].z]));
        normals[triangles[t].x] += n;
        normals[triangles[t].y] += n;
        normals[triangles[t].z] += n;
    }
    for (int i = 0; i < nodeCount; ++i) {
        const float length = normals[i].norm();
        // Unlike RecalculateNormals, a node without a usable triangle keeps its zero normal.
        if (length > 0.0f)
            normals[i] = normals[i] / length;
    }
    return normals;
}

void Model3D::Translate(Point3f offset)
{
    for (ModelVertex& v : m_vertices)
        v.position += offset;
}

// An empty mesh leaves min and max as the caller passed them, so they need values beforehand.
void Model3D::GetBounds(Point3f& min, Point3f& max) const
{
    if (m_vertices.empty())
        return;
    min = max = m_vertices.front().position;
    for (const ModelVertex& v : m_vertices) {
        min = Point3f(std::fmin(min.x, v.position.x), std::fmin(min.y, v.position.y), std::fmin(min.z, v.position.z));
        max = Point3f(std::fmax(max.x, v.position.x), std::fmax(max.y, v.position.y), std::fmax(max.z, v.position.z));
    }
}

// Mean of the vertices, not of the surface: a point stored three times counts three times. Needs
// at least one vertex.
Point3f Model3D::GetCentreOfGeometry() const
{
    Point3f sum;
    for (const ModelVertex& v : m_vertices)
        sum += v.position;
    return sum * (1.0f / static_cast<float>(m_vertices.size()));
}

// The mean is not normalised, and opposite normals cancel, so it comes out as zero for a mesh
// doubled by AddBackFacingSurface.
Point3f Model3D::GetNormalAverage() const
{
    Point3f sum;
    for (const ModelVertex& v : m_vertices)
        sum += v.normal;
    return sum * (1.0f / static_cast<float>(m_vertices.size()));
}

Point3f Model3D::GetMiddleFaceInCentre() const
{
    if (m_faces.empty())
        return Point3f();
    // Middle by position in the face list, not in space: of five faces it is index 2.
    const ModelFace& f = m_faces[m_faces.size() / 2];
    auto at = [this](std::uint32_t i) {
        const Point3f& p = m_vertices[i].position;
        return Point3d(p.x, p.y, p.z);
    };
    return Point3f(GeomUtil::GetTriangleIncentre(at(f.a), at(f.b), at(f.c)));
}

// Doubles the mesh with a reversed copy. The copy needs vertices of its own because its normals
// point the other way, and swapping two corners turns the winding: with four vertices, face 0 1 2
// gains 4 6 5.
void Model3D::AddBackFacingSurface()
{
    const auto v = static_cast<std::uint32_t>(m_vertices.size());
    const std::size_t f = m_faces.size();
    m_vertices.reserve(2 * m_vertices.size());
    m_faces.reserve(2 * f);
    for (std::uint32_t i = 0; i < v; ++i) {
        ModelVertex copy = m_vertices[i];
        copy.normal = -copy.normal;
        m_vertices.push_back(copy);
    }
    for (std::size_t i = 0; i < f; ++i) {
        const ModelFace face = m_faces[i];
        m_faces.push_back({v + face.a, v + face.c, v + face.b});
    }
}

// Doubles only the tail of the mesh, and does nothing when either start is out of range. Faces
// from firstFace on must use vertices from firstVertex on, since others have no copy.
void Model3D::AddBackFacingSurface(int firstVertex, int firstFace)
{
    if (firstVertex < 0 || firstFace < 0 || firstVertex >= VertexCount() ||
        firstFace >= static_cast<int>(m_faces.size()))
        return;
    // Distance from a vertex to its copy. With 10 vertices and firstVertex 6, k is 4 and face 6 7
    // 8 gains 10 12 11.
    const auto k = static_cast<std::uint32_t>(VertexCount() - firstVertex);
    // The old ends are stored because both lists grow while they are being walked.
    const std::size_t vertexEnd = m_vertices.size();
    const std::size_t faceEnd = m_faces.size();
    Reserve(static_cast<int>(k), static_cast<int>(faceEnd) - firstFace);
    for (std::size_t i = static_cast<std::size_t>(firstVertex); i < vertexEnd; ++i) {
        ModelVertex copy = m_vertices[i];
        copy.normal = -copy.normal;
        m_vertices.push_back(copy);
    }
    for (std::size_t i = static_cast<std::size_t>(firstFace); i < faceEnd; ++i) {
        const ModelFace face = m_faces[i];
        m_faces.push_back({face.a + k, face.c + k, face.b + k});
    }
}

// Turns the surface inside out in place. Winding and normals change together so that culling and
// lighting agree, and a second call restores the mesh.
void Model3D::FlipBackFacingSurface()
{
    for (ModelFace& f : m_faces)
        std::swap(f.b, f.c);
    for (ModelVertex& v : m_vertices)
        v.normal = -v.normal;
}

// Needs a current OpenGL context. Texture coordinates are not sent, and colour, material and
// culling stay as the caller set them.
void Model3D::DrawGL() const
{
    glBegin(GL_TRIANGLES);
    for (const ModelFace& f : m_faces)
        for (std::uint32_t i : {f.a, f.b, f.c}) {
            const ModelVertex& v = m_vertices[i];
            glNormal3f(v.normal.x, v.normal.y, v.normal.z);
            glVertex3f(v.position.x, v.position.y, v.position.z);
        }
    glEnd();
}

// One line per vertex, drawn as long as length times the normal's own length, so normals that are
// not of unit length show up.
void Model3D::GetNormals(LineList3D* lines, float length) const
{
    if (!lines)
        return;
    lines->Begin(LineList3D::Lines, 2 * VertexCount());
    for (const ModelVertex& v : m_vertices) {
        lines->Vertex3(v.position);
        lines->Vertex3(v.position + v.normal * length);
    }
}
