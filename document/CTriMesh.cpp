// The imported hull's triangle meshes: their normals, drawing and archive form.
#include "document/CTriMesh.h"

#include "geometry/StoredVectors.h"
#include "platform/Archive.h"

#include <GL/gl.h>

#include <cmath>

// Holds nodes and index triples and draws them as flat-shaded triangles with one normal each. Both
// SetData forms and loading clear m_normals, and DrawGL computes them again when their number
// differs from the triangles'. SetData stores indices unchecked, so HoldsNodes guards the places
// that look nodes up, whereas loading rejects a bad index outright.
IMPLEMENT_SERIAL(CTriMesh, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr ULONGLONG kStoredNodeBytes = 3 * sizeof(double);

} // namespace

void CTriMesh::SetData(const Point3d* nodes, int n, const Point3i* triangles, int m)
{
    // A null pointer or a count of zero or less turns into the empty range from nullptr to
    // nullptr, which clears the vector.
    m_nodes.assign(nodes != nullptr && n > 0 ? nodes : nullptr, nodes != nullptr && n > 0 ? nodes + n : nullptr);
    m_triangles.assign(triangles != nullptr && m > 0 ? triangles : nullptr,
                       triangles != nullptr && m > 0 ? triangles + m : nullptr);
    m_normals.clear();
}

void CTriMesh::SetData(const float* nodes, int n, const int* triangles, int m)
{
    m_nodes.clear();
    m_triangles.clear();
    m_normals.clear();
    // The arrays are flat with three values per entry, so node 2 is read from positions 6, 7 and
    // 8.
    for (int i = 0; nodes != nullptr && i < n; ++i)
        m_nodes.emplace_back(nodes[3 * i], nodes[3 * i + 1], nodes[3 * i + 2]);
    for (int i = 0; triangles != nullptr && i < m; ++i)
        m_triangles.emplace_back(triangles[3 * i], triangles[3 * i + 1], triangles[3 * i + 2]);
}

bool CTriMesh::HoldsNodes(const Point3i& t) const
{
    const auto holds = [&](int k) { return k >= 0 && static_cast<size_t>(k) < m_nodes.size(); };
    return holds(t.x) && holds(t.y) && holds(t.z);
}

void CTriMesh::ComputeNormals()
{
    m_normals.clear();
    m_normals.reserve(m_triangles.size());
    for (const Point3i& t : m_triangles) {
        // A triangle with a missing node or no area keeps this default value. It still gets an
        // entry, because DrawGL pairs normals and triangles by position.
        Point3d normal;
        if (HoldsNodes(t)) {
            const Point3d& a = m_nodes[static_cast<size_t>(t.x)];
            const Point3d& b = m_nodes[static_cast<size_t>(t.y)];
            const Point3d& c = m_nodes[static_cast<size_t>(t.z)];
            const Point3d u = b - a;
            const Point3d v = c - a;
            // The cross product of two edges from a: with a at the origin, b = (2, 0, 0) and c =
            // (0, 3, 0) it is (0, 0, 6), scaled to (0, 0, 1). Swapping b and c would flip the
            // normal.
            const Point3d cross(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
            const double length = std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z);
            if (length > 0.0)
                normal = Point3d(cross.x / length, cross.y / length, cross.z / length);
        }
        m_normals.push_back(normal);
    }
}

void CTriMesh::DrawGL()
{
    if (m_nodes.empty() || m_triangles.empty())
        return;
    // Only the counts are compared, so code that changes nodes or triangles in place must also
    // clear m_normals.
    if (m_normals.size() != m_triangles.size())
        ComputeNormals();
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i < m_triangles.size(); ++i) {
        const Point3i& t = m_triangles[i];
        if (!HoldsNodes(t))
            continue;
        glNormal3d(m_normals[i].x, m_normals[i].y, m_normals[i].z);
        for (int k : {t.x, t.y, t.z}) {
            const Point3d& p = m_nodes[static_cast<size_t>(k)];
            glVertex3d(p.x, p.y, p.z);
        }
    }
    glEnd();
}

void CTriMesh::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CTriMesh));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_nodes.size());
        for (const Point3d& p : m_nodes)
            ar << p.x << p.y << p.z;
        storedvectors::Write(ar, m_triangles);
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    // The sizeof(int) allows for the triangle count that follows the nodes.
    std::vector<Point3d> nodes(static_cast<size_t>(platform::ReadStoredCount(ar, kStoredNodeBytes, sizeof(int))));
    for (Point3d& p : nodes)
        ar >> p.x >> p.y >> p.z;
    std::vector<Point3i> triangles;
    storedvectors::ReadAppend(ar, triangles);
    // This is the length the node list will have after the append: with 4 nodes in all, index 3
    // passes and 4 throws. The check runs before the members are touched, so a refused archive
    // changes nothing.
    const size_t nodeCount = m_nodes.size() + nodes.size();
    for (const Point3i& t : triangles)
        for (int k : {t.x, t.y, t.z})
            if (k < 0 || static_cast<size_t>(k) >= nodeCount)
                throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    m_nodes.insert(m_nodes.end(), nodes.begin(), nodes.end());
    m_triangles.insert(m_triangles.end(), triangles.begin(), triangles.end());
    m_normals.clear();
}
