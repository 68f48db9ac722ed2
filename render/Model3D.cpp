// The triangle mesh's lists, validity and low-level appends.
#include "render/Model3D.h"

#include <cmath>
#include <memory>

namespace {

// Grows a triangle mesh by appending to shared vertex and face arrays. Face indices count from the
// start of the whole mesh, so each builder notes the vertex count before adding its own vertices
// and offsets its faces by it. Flat faces get vertices of their own with one normal, while smooth
// and sub-mesh triangles share a vertex per node. PushSubMesh then closes a range over the faces
// added since the previous one, so it is called after the faces it is to cover.
Point3d Cross(const Point3d& a, const Point3d& b) { return a.cross_prod(b); }

// The unit normal of a flat triangle or quad from integer or double corners; a
// triangle of no area gets the up normal rather than a division by zero.
Point3f FlatNormal(const Point3d& n)
{
    const double length = n.norm();
    // The negated test catches a NaN length as well as zero.
    if (!(length > 0.0))
        return Point3f(0.0f, 1.0f, 0.0f);
    return Point3f(n / length);
}

} // namespace

void Model3D::Reserve(int extraVertices, int extraFaces)
{
    if (extraVertices > 0)
        m_vertices.reserve(m_vertices.size() + static_cast<std::size_t>(extraVertices));
    if (extraFaces > 0)
        m_faces.reserve(m_faces.size() + static_cast<std::size_t>(extraFaces));
}

void Model3D::Clear()
{
    m_vertices.clear();
    m_faces.clear();
}

bool Model3D::Empty() const { return m_vertices.empty() || m_faces.empty(); }

bool Model3D::CheckValid() const
{
    if (Empty())
        return false;
    const std::size_t n = m_vertices.size();
    // The indices are unsigned, so the upper bound is the only one to test.
    for (const ModelFace& f : m_faces)
        if (f.a >= n || f.b >= n || f.c >= n)
            return false;
    // The range end is summed in 64 bits, as firstFace + faceCount could overflow 32.
    const long long faces = static_cast<long long>(m_faces.size());
    for (const ModelSubMesh& s : m_subMeshes)
        if (s.firstFace < 0 || static_cast<long long>(s.firstFace) + s.faceCount > faces)
            return false;
    return true;
}

void Model3D::AddVertex(Point3f position, Point3f normal, Point2f texture)
{
    m_vertices.push_back(ModelVertex{position, normal, texture});
}

void Model3D::PushQuadFace()
{
    // The indices point at vertices that do not exist yet: with 8 vertices present the faces are
    // (8, 9, 10) and (8, 10, 11), and the mesh is valid only once four more are added.
    const auto n = static_cast<std::uint32_t>(m_vertices.size());
    m_faces.push_back({n, n + 1, n + 2});
    m_faces.push_back({n, n + 2, n + 3});
}

int Model3D::PushVertex(int node, const Point3i* nodes, const Point3f* normals, int* map)
{
    return PushVertex(node, nodes, normals, nullptr, map);
}

int Model3D::PushVertex(int node, const Point3i* nodes, const Point3f* normals, const Point2f* texture, int* map)
{
    // The map holds -1 for a node not yet added, otherwise its index in the whole mesh.
    if (map[node] >= 0)
        return map[node];
    AddVertex(Point3f(nodes[node]), normals[node], texture ? texture[node] : Point2f());
    map[node] = VertexCount() - 1;
    return map[node];
}

void Model3D::PushTris(const Point3i* nodes, int nodeCount, const Point3i* triangles, int triangleCount, bool smooth)
{
    if (!nodes || !triangles || nodeCount <= 0 || triangleCount <= 0)
        return;
    if (smooth) {
        // The averaging returns a new[] array that the caller owns, hence the array form of
        // unique_ptr.
        std::unique_ptr<Point3f[]> normals(GetAveragedNormalsForTriMesh(nodes, nodeCount, triangles, triangleCount));
        // Every node is added, used or not, so that node i sits at base + i and the triangles need
        // no map.
        const auto base = static_cast<std::uint32_t>(m_vertices.size());
        Reserve(nodeCount, triangleCount);
        for (int i = 0; i < nodeCount; ++i)
            AddVertex(Point3f(nodes[i]), normals[i], Point2f());
        for (int t = 0; t < triangleCount; ++t)
            if (TriangleInRange(triangles[t], nodeCount))
                m_faces.push_back({base + static_cast<std::uint32_t>(triangles[t].x),
                               base + static_cast<std::uint32_t>(triangles[t].y),
                               base + static_cast<std::uint32_t>(triangles[t].z)});
        return;
    }
    Reserve(3 * triangleCount, triangleCount);
    for (int t = 0; t < triangleCount; ++t) {
        if (!TriangleInRange(triangles[t], nodeCount))
            continue;
        const Point3i& a = nodes[triangles[t].x];
        const Point3i& b = nodes[triangles[t].y];
        const Point3i& c = nodes[triangles[t].z];
        // (a - b) x (a - c) equals (b - a) x (c - a), so the normal faces the side from which a,
        // b, c run counter-clockwise: (0,0,0), (1,0,0), (0,1,0) give (0, 0, 1).
        const Point3f n = FlatNormal(Cross(Point3d(a - b), Point3d(a - c)));
        const auto v = static_cast<std::uint32_t>(m_vertices.size());
        for (const Point3i* p : {&a, &b, &c})
            AddVertex(Point3f(*p), n, Point2f());
        m_faces.push_back({v, v + 1, v + 2});
    }
}

void Model3D::PushTrisSubMeshRange(const Point3i* nodes, Point3f* normals, const Point2f* texture, int nodeCount,
                                   const Point3i* triangles, int first, int end, bool twoSided)
{
    if (!nodes || !normals || !triangles || nodeCount <= 0 || first < 0 || end <= first)
        return;
    // A fresh map per call means that vertices are shared within this range but never with earlier
    // ones.
    std::vector<int> map(static_cast<std::size_t>(nodeCount), -1);
    auto face = [&](int i, int j, int k) {
        const auto a = static_cast<std::uint32_t>(PushVertex(i, nodes, normals, texture, map.data()));
        const auto b = static_cast<std::uint32_t>(PushVertex(j, nodes, normals, texture, map.data()));
        const auto c = static_cast<std::uint32_t>(PushVertex(k, nodes, normals, texture, map.data()));
        m_faces.push_back({a, b, c});
    };
    // Only the node indices are checked; end itself must not exceed the length of the triangle
    // array.
    for (int t = first; t < end; ++t)
        if (TriangleInRange(triangles[t], nodeCount))
            face(triangles[t].x, triangles[t].y, triangles[t].z);
    if (!twoSided)
        return;
    // The back needs vertices of its own: with the old map its faces would reuse the front's
    // vertices and their normals.
    std::fill(map.begin(), map.end(), -1);
    // PushVertex copies normals straight from this array, so it is negated in place; nothing else
    // may read it until the loop at the end restores it.
    for (int i = 0; i < nodeCount; ++i)
        normals[i] = -normals[i];
    // Swapping the last two corners reverses the winding, (1, 2, 3) becoming (1, 3, 2).
    for (int t = first; t < end; ++t)
        if (TriangleInRange(triangles[t], nodeCount))
            face(triangles[t].x, triangles[t].z, triangles[t].y);
    for (int i = 0; i < nodeCount; ++i)
        normals[i] = -normals[i];
}

void Model3D::PushTrisSubMesh(const Point3i* nodes, Point3f* normals, int nodeCount, const Point3i* triangles,
                              int /*triangleCount*/, int first, int end, bool twoSided)
{
    PushTrisSubMeshRange(nodes, normals, nullptr, nodeCount, triangles, first, end, twoSided);
}

void Model3D::PushTrisSubMesh(const Point3i* nodes, Point3f* normals, const Point2f* texture, int nodeCount,
                              const Point3i* triangles, int /*triangleCount*/, int first, int end, bool twoSided)
{
    PushTrisSubMeshRange(nodes, normals, texture, nodeCount, triangles, first, end, twoSided);
}

void Model3D::PushQuad(Point3d a, Point3d b, Point3d c, Point3d d, bool flip)
{
    // The fourth corner has no part in the normal, so a quad that is not planar is still shaded by
    // the plane of a, b, c.
    Point3f n = FlatNormal(Cross(b - a, c - a));
    if (flip)
        n = -n;
    const auto v = static_cast<std::uint32_t>(m_vertices.size());
    for (const Point3d* p : {&a, &b, &c, &d})
        AddVertex(Point3f(*p), n, Point2f());
    // Normal and winding are reversed together; both cases split the quad along the same diagonal
    // a-c.
    if (flip) {
        m_faces.push_back({v, v + 3, v + 2});
        m_faces.push_back({v, v + 2, v + 1});
    } else {
        m_faces.push_back({v, v + 1, v + 2});
        m_faces.push_back({v, v + 2, v + 3});
    }
}

int Model3D::PushSubMesh()
{
    // Ranges follow one another without gaps: after a sub-mesh {0, 12}, a mesh of 20 faces yields
    // {12, 8}.
    const int first = m_subMeshes.empty() ? 0 : m_subMeshes.back().firstFace + m_subMeshes.back().faceCount;
    const int count = static_cast<int>(m_faces.size()) - first;
    if (count <= 0)
        return -1;
    m_subMeshes.push_back({first, count});
    return static_cast<int>(m_subMeshes.size()) - 1;
}
