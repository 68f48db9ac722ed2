// Sheet-like geometry of the triangle mesh: strips between polylines, grids of points,
// subdivided planes, Bezier patches and offset layers of triangle meshes.
#include "render/Model3D.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/CubicBezierPatch.h"

#include <cmath>
#include <memory>

namespace {

// x of a hole in a grid: the largest integers become 2^31 as floats.
constexpr float kHoleX = 2147483648.0f;

// Floats near 2^31 are 128 apart, so every x from 2147483584 up rounds to kHoleX and counts as a
// hole, not only the largest int. Real coordinates must stay below that. y and z are not looked
// at.
bool IsHole(const Point3i& p) { return static_cast<float>(p.x) == kHoleX; }

// The fraction of step i of n - 1; a single row or column lies at 0.
float Fraction(int i, int n) { return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f; }

} // namespace

// Joins two rows of n vertices that are already in the mesh, two triangles per step. With n = 3
// and base = 10, b holds 10..12 and a holds 13..15; step 0 gives (10, 11, 14) and (10, 14, 13).
// Callers must therefore add b's row first and a's directly after it.
void Model3D::PushStripFaces(int n, int base)
{
    // b's points from base, a's from base + n.
    for (int i = 0; i + 1 < n; ++i) {
        const auto b0 = static_cast<std::uint32_t>(base + i);
        const auto a0 = static_cast<std::uint32_t>(base + n + i);
        m_faces.push_back({b0, b0 + 1, a0 + 1});
        m_faces.push_back({b0, a0 + 1, a0});
    }
}

void Model3D::PushStrip(const Point3d* a, const Point3d* b, int n)
{
    if (!a || !b || n < 2)
        return;
    // Taken before any vertex is added: face indices count from the start of the whole mesh, so
    // the strip has to know where its own vertices begin.
    const int base = VertexCount();
    Reserve(2 * n, 2 * (n - 1));
    for (const Point3d* line : {b, a})
        for (int i = 0; i < n; ++i)
            AddVertex(Point3f(line[i]), Point3f(), Point2f());
    PushStripFaces(n, base);
}

void Model3D::PushStrip(const Point3i* a, const Point3i* b, int n)
{
    if (!a || !b || n < 2)
        return;
    const int base = VertexCount();
    Reserve(2 * n, 2 * (n - 1));
    for (const Point3i* line : {b, a})
        for (int i = 0; i < n; ++i)
            AddVertex(Point3f(line[i]), Point3f(), Point2f());
    PushStripFaces(n, base);
}

// Lays the texture along the straight line between the midpoints of the strip's two ends. u is the
// distance from the first midpoint to the vertex's closest point on that line, divided by
// textureLength, which must not be 0; v is 0 along b and 1 along a.
void Model3D::PushTexturedStrip(const Point3d* a, const Point3d* b, int n, float textureLength)
{
    if (!a || !b || n < 2)
        return;
    const Point3d m0 = (a[0] + b[0]) / 2.0;
    const Point3d m1 = (a[n - 1] + b[n - 1]) / 2.0;
    const int base = VertexCount();
    Reserve(2 * n, 2 * (n - 1));
    for (const Point3d* line : {b, a}) {
        const float v = line == b ? 0.0f : 1.0f;
        for (int i = 0; i < n; ++i) {
            const Point3d q = GeomUtil::FindClosestPointOnLine(m0, m1, line[i]);
            // With textureLength 5, a vertex whose closest point lies 4 from m0 gets u = 0.8.
            // Beyond one texture length u passes 1, so the texture has to repeat.
            const float u = static_cast<float>((q - m0).norm() / textureLength);
            AddVertex(Point3f(line[i]), Point3f(), Point2f(u, v));
        }
    }
    PushStripFaces(n, base);
}

// Builds a plain strip, then gives it smooth normals by summing the face normals at each vertex
// and scaling the sums to length 1. Only faces from f0 and vertices from v0 are touched, so
// geometry pushed earlier keeps its normals.
void Model3D::PushTriangleStrip(const Point3i* a, const Point3i* b, int n, float /*thickness*/, bool twoSided)
{
    if (!a || !b || n < 2)
        return;
    const int v0 = VertexCount();
    const int f0 = static_cast<int>(m_faces.size());
    PushStrip(a, b, n);
    for (std::size_t f = static_cast<std::size_t>(f0); f < m_faces.size(); ++f) {
        const ModelFace& face = m_faces[f];
        const Point3f& pa = m_vertices[face.a].position;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // large triangles weigh more in the sum.
        const Point3f n3 = (pa - m_vertices[face.b].position).cross_prod(pa - m_vertices[face.c].position);
        m_vertices[face.a].normal += n3;
        m_vertices[face.b].normal += n3;
        m_vertices[face.c].normal += n3;
    }
    for (std::size_t i = static_cast<std::size_t>(v0); i < m_vertices.size(); ++i) {
        Point3f& normal = m_vertices[i].normal;
        const float length = normal.norm();
        // A vertex with only zero-area faces, or whose face normals cancel out, has a zero sum; it
        // gets +y instead of a division by zero.
        normal = length > 0.0f ? normal / length : Point3f(0.0f, 1.0f, 0.0f);
    }
    if (twoSided)
        AddBackFacingSurface(v0, f0);
}

// Copies a triangle mesh shifted by offset along its averaged node normals. The second side is
// shifted the other way, with negated normals and reversed winding, so with offset 2 the two
// layers lie 4 apart, measured along a unit normal. Null triangleFlags keep every triangle whose
// indices are in range.
void Model3D::PushTriangleLayer(const Point3i* nodes, int nodeCount, const Point3i* triangles, int triangleCount,
                                const bool* triangleFlags, float offset, bool twoSided)
{
    if (!nodes || !triangles || nodeCount <= 0)
        return;
    std::unique_ptr<Point3f[]> normals(GetAveragedNormalsForTriMesh(nodes, nodeCount, triangles, triangleCount));
    for (int side = 0; side < (twoSided ? 2 : 1); ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        const auto base = static_cast<std::uint32_t>(VertexCount());
        Reserve(nodeCount, triangleCount);
        // Every node becomes a vertex, even if its triangles are skipped below, so that base plus
        // the node index stays the right vertex index.
        for (int i = 0; i < nodeCount; ++i)
            AddVertex(Point3f(nodes[i]) + normals[i] * (sign * offset), normals[i] * sign, Point2f());
        for (int t = 0; t < triangleCount; ++t) {
            if ((triangleFlags && !triangleFlags[t]) || !TriangleInRange(triangles[t], nodeCount))
                continue;
            const auto i = base + static_cast<std::uint32_t>(triangles[t].x);
            const auto j = base + static_cast<std::uint32_t>(triangles[t].y);
            const auto k = base + static_cast<std::uint32_t>(triangles[t].z);
            m_faces.push_back(side == 0 ? ModelFace{i, j, k} : ModelFace{i, k, j});
        }
    }
}

// Expects the vertices row by row with u running fastest, so the neighbour in v is nu further on.
// For nu = 3 and base = 0 the first cell has g = 0 and above = 3 and gives (0, 4, 1) and (0, 3,
// 4).
void Model3D::PushSurfaceGridFaces(int nu, int nv, int base)
{
    for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i) {
            const auto g = static_cast<std::uint32_t>(base + j * nu + i);
            const auto above = g + static_cast<std::uint32_t>(nu);
            m_faces.push_back({g, above + 1, g + 1});
            m_faces.push_back({g, above, above + 1});
        }
}

namespace {
template <typename P>
Point3f AsFloat(const P& p)
{
    return Point3f(p);
}
} // namespace

// Like the other grid overloads, adds all points before the faces that index them. A grid with one
// row or column still adds its vertices but gets no faces. Null normals leave Point3f() in each
// vertex.
void Model3D::PushSurfaceGrid(const Point3i* grid, const Point3d* normals, int nu, int nv)
{
    if (!grid || nu <= 0 || nv <= 0)
        return;
    const int base = VertexCount();
    Reserve(nu * nv, 2 * (nu - 1) * (nv - 1));
    for (int k = 0; k < nu * nv; ++k)
        AddVertex(AsFloat(grid[k]), normals ? Point3f(normals[k]) : Point3f(), Point2f());
    PushSurfaceGridFaces(nu, nv, base);
}

void Model3D::PushSurfaceGrid(const Point3i* grid, const Point2d* texture, int nu, int nv)
{
    if (!grid || nu <= 0 || nv <= 0)
        return;
    const int base = VertexCount();
    Reserve(nu * nv, 2 * (nu - 1) * (nv - 1));
    for (int k = 0; k < nu * nv; ++k)
        AddVertex(AsFloat(grid[k]), Point3f(), texture ? Point2f(texture[k]) : Point2f());
    PushSurfaceGridFaces(nu, nv, base);
}

void Model3D::PushSurfaceGrid(const Point3d* grid, const Point3d* normals, int nu, int nv)
{
    if (!grid || nu <= 0 || nv <= 0)
        return;
    const int base = VertexCount();
    Reserve(nu * nv, 2 * (nu - 1) * (nv - 1));
    for (int k = 0; k < nu * nv; ++k)
        AddVertex(AsFloat(grid[k]), normals ? Point3f(normals[k]) : Point3f(), Point2f());
    PushSurfaceGridFaces(nu, nv, base);
}

void Model3D::PushSurfaceGrid(const Point3d* grid, int nu, int nv)
{
    // The cast picks the overload that takes normals; a bare nullptr would fit the texture
    // overload equally well and not compile.
    PushSurfaceGrid(grid, static_cast<const Point3d*>(nullptr), nu, nv);
}

void Model3D::PushSurfaceGrid(const Point3d* grid, const Point2d* texture, int nu, int nv)
{
    if (!grid || nu <= 0 || nv <= 0)
        return;
    const int base = VertexCount();
    Reserve(nu * nv, 2 * (nu - 1) * (nv - 1));
    for (int k = 0; k < nu * nv; ++k)
        AddVertex(AsFloat(grid[k]), Point3f(), texture ? Point2f(texture[k]) : Point2f());
    PushSurfaceGridFaces(nu, nv, base);
}

// Leaves out triangles that touch a hole. Holes still become vertices, so that grid index plus
// base remains valid, but no face refers to them.
void Model3D::PushSurfaceGridAndCheckValid(const Point3i* grid, const Point2d* texture, int nu, int nv)
{
    if (!grid || nu <= 0 || nv <= 0)
        return;
    const int base = VertexCount();
    Reserve(nu * nv, 2 * (nu - 1) * (nv - 1));
    for (int k = 0; k < nu * nv; ++k)
        AddVertex(AsFloat(grid[k]), Point3f(), texture ? Point2f(texture[k]) : Point2f());
    for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i) {
            const int a = j * nu + i, b = a + 1, c = a + nu, d = c + 1;
            const bool ha = IsHole(grid[a]), hb = IsHole(grid[b]), hc = IsHole(grid[c]), hd = IsHole(grid[d]);
            auto face = [&](int x, int y, int z) {
                m_faces.push_back({static_cast<std::uint32_t>(base + x), static_cast<std::uint32_t>(base + y),
                                   static_cast<std::uint32_t>(base + z)});
            };
            bool any = false;
            // A full cell is split along the diagonal a-d, with the same winding as
            // PushSurfaceGridFaces. If only b is a hole, just (a, c, d) remains; if only c is,
            // just (a, d, b).
            if (!ha && !hd && !hb) {
                face(a, d, b);
                any = true;
            }
            if (!ha && !hc && !hd) {
                face(a, c, d);
                any = true;
            }
            // Reached with a, b and c all valid only when d is the hole, since d is part of both
            // triangles above. The cell is then cut along b-c and keeps the half without d.
            if (!any && !ha && !hc && !hb)
                face(a, c, b);
        }
}

// Spreads nu by nv points evenly from the origin to (width, depth): width 10 with nu = 5 puts x at
// 0, 2.5, 5, 7.5 and 10. Texture coordinates run from 0 to textureU and textureV in the same
// steps.
void Model3D::PushPlaneXY(float width, float depth, int nu, int nv, float textureU, float textureV)
{
    if (nu <= 0 || nv <= 0)
        return;
    const int base = VertexCount();
    Reserve(nu * nv, 2 * (nu - 1) * (nv - 1));
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const float h = Fraction(i, nu), g = Fraction(j, nv);
            AddVertex(Point3f(width * h, depth * g, 0.0f), Point3f(0.0f, 0.0f, 1.0f), Point2f(textureU * h, textureV * g));
        }
    for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i) {
            const auto g = static_cast<std::uint32_t>(base + j * nu + i);
            const auto above = g + static_cast<std::uint32_t>(nu);
            // Wound opposite to PushSurfaceGridFaces, whose order would turn these faces towards
            // -z, against the +z normals set above.
            m_faces.push_back({g, g + 1, above + 1});
            m_faces.push_back({g, above + 1, above});
        }
}

void Model3D::PushPlaneXZ(float width, float depth, int nu, int nv, float textureU, float textureV)
{
    if (nu <= 0 || nv <= 0)
        return;
    const int base = VertexCount();
    Reserve(nu * nv, 2 * (nu - 1) * (nv - 1));
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const float h = Fraction(i, nu), g = Fraction(j, nv);
            AddVertex(Point3f(width * h, 0.0f, depth * g), Point3f(0.0f, 0.0f, 1.0f), Point2f(textureU * h, textureV * g));
        }
    PushSurfaceGridFaces(nu, nv, base);
}

// Samples the patch into a grid, applies the offset and the normal flip, and pushes it; mirrorY
// then adds a second copy reflected in the plane y = 0. flipNormals changes the normals only, not
// the winding.
void Model3D::PushSurface(CubicBezierPatch* patch, int nu, int nv, bool mirrorY, bool flipNormals, Point3i offset)
{
    if (!patch || nu <= 0 || nv <= 0)
        return;
    int ns = 0, nt = 0;
    // ns and nt, written by Evaluate, give the real grid size; nu and nv only set the parameter
    // steps. The normals are read with the same index as the points, so both calls need the same
    // steps.
    std::unique_ptr<Point3i[]> points(patch->Evaluate(0.0, 1.0 / nu, 0.0, 1.0 / nv, &ns, &nt));
    std::unique_ptr<Point3d[]> normals(patch->GetSurfaceNormals(1.0 / nu, 1.0 / nv));
    if (!points || !normals || ns <= 0 || nt <= 0)
        return;
    const int count = ns * nt;
    if (offset.x != 0 || offset.y != 0 || offset.z != 0)
        for (int k = 0; k < count; ++k)
            points[k] += offset;
    if (flipNormals)
        for (int k = 0; k < count; ++k)
            normals[k] = -normals[k];
    // v runs fastest: it is the grid's first dimension.
    PushSurfaceGrid(points.get(), normals.get(), nt, ns);
    if (!mirrorY)
        return;
    // The arrays can be changed in place because the first copy is already in the mesh. The offset
    // is included in the reflection: y = 3 with offset 2 is drawn at 5 and at -5.
    for (int k = 0; k < count; ++k) {
        points[k].y = -points[k].y;
        normals[k].y = -normals[k].y;
    }
    const std::size_t firstFace = m_faces.size();
    PushSurfaceGrid(points.get(), normals.get(), nt, ns);
    // A reflection reverses the winding, so two corners of each new face are swapped to keep it
    // facing along its mirrored normal.
    for (std::size_t f = firstFace; f < m_faces.size(); ++f)
        std::swap(m_faces[f].b, m_faces[f].c);
}

void Model3D::PushSurface(CubicBezierPatch* patch, int nu, int nv) { PushSurface(patch, nu, nv, false, false, Point3i()); }
