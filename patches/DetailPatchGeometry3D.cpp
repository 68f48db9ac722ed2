// A detail patch that sits on a sail edge meshed on the sail, from its outline to the
// middle of the edge piece, for the 3D views.
#include "patches/DetailPatch.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "patches/PolygonMesh3i.h"
#include "render/Model3D.h"
#include "render/Model3DBuilder.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Vertices along each row, from the outline (or edge) point to the middle of the edge.
constexpr int kEdgeMeshColumns = 10;
// Two triangles for each of the nine cells of a row.
constexpr int kEdgeMeshTrianglesPerRow = 2 * (kEdgeMeshColumns - 1);

} // namespace

// Both halves of the edge piece are turned to run outward from the middle M, so column 9 of each
// row ends there, put onto the surface in the inner rows. The outline must run from the end of the
// edge piece back to its start, because row 0 takes the second half and row n - 1 the first; the
// opposite order would cross the triangles. Those two rows ignore their own outline points.
PolygonMesh3i* DetailPatch::GetPatchGeometry3D(CBasicSail& sail, const Point3i* outline, int n, const Point3i* edge,
                                               int m)
{
    if (outline == nullptr || edge == nullptr || n < 1 || m < 2)
        return nullptr;
    std::vector<Point3i> edgeCopy(edge, edge + m);
    // Truncated to whole units, with the halves meeting at length / 2: 1001 gives 0 to 500 and 500
    // to 1001.
    const int length = static_cast<int>(GeomUtil::SumLength(edgeCopy.data(), m));
    const int half = length / 2;
    int n1 = 0;
    int n2 = 0;
    std::unique_ptr<Point3i[]> first(GeomUtil::GetPointsFromPolyLine(edgeCopy.data(), m, 0.0, half, n1));
    std::unique_ptr<Point3i[]> second(GeomUtil::GetPointsFromPolyLine(edgeCopy.data(), m, half, length, n2));
    if (!first || !second || n1 < 1 || n2 < 1)
        return nullptr;
    const Point3i middle = second[0];
    // Reversed, the first half starts at the middle like the second. Its first point is then
    // overwritten so that both edge rows share exactly one middle point.
    std::reverse(first.get(), first.get() + n1);
    first[0] = middle;
    const double l1 = GeomUtil::SumLength(first.get(), n1);
    const double l2 = GeomUtil::SumLength(second.get(), n2);

    SailSurface& surface = sail.GetSurface(0.0);
    const int numVertices = n * kEdgeMeshColumns;
    auto* vertices = new Point3i[static_cast<size_t>(numVertices)];
    auto* vertexValid = new bool[static_cast<size_t>(numVertices)];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < kEdgeMeshColumns; ++j) {
            const double t = static_cast<double>(j) / (kEdgeMeshColumns - 1);
            const int v = i * kEdgeMeshColumns + j;
            if (i == 0) {
                // Distance counts from M, so t = 0 gives the far end of the edge piece and t = 1
                // gives M itself.
                vertices[v] = GeomUtil::PointOnPolyLine(second.get(), n2, (1.0 - t) * l2);
                vertexValid[v] = true;
            } else if (i == n - 1) {
                vertices[v] = GeomUtil::PointOnPolyLine(first.get(), n1, (1.0 - t) * l1);
                vertexValid[v] = true;
            } else {
                Point3i p = outline[i] + (middle - outline[i]) * t;
                // Moves p onto the surface in place, so p is stored only after this call.
                vertexValid[v] = surface.GetOffset(p);
                vertices[v] = p;
            }
        }
    }
    const int numTriangles = (n - 1) * kEdgeMeshTrianglesPerRow;
    auto* triangles = new Point3i[static_cast<size_t>(std::max(numTriangles, 1))];
    auto* triangleValid = new bool[static_cast<size_t>(std::max(numTriangles, 1))];
    for (int k = 0; k < numTriangles; ++k) {
        // Each row of cells skips the last vertex of its row.
        const int base = k / 2 + k / kEdgeMeshTrianglesPerRow;
        // Even k is a cell's first triangle, odd k its second. For k = 17 base is 8 + 0, giving 9,
        // 19, 18 in the last cell of row 0; for k = 18 it is 9 + 1 = 10, the first vertex of row
        // 1.
        triangles[k] = k % 2 == 0 ? Point3i(base, base + 1, base + kEdgeMeshColumns)
                                  : Point3i(base + 1, base + kEdgeMeshColumns + 1, base + kEdgeMeshColumns);
        triangleValid[k] = vertexValid[triangles[k].x] && vertexValid[triangles[k].y] && vertexValid[triangles[k].z];
    }
    return new PolygonMesh3i(vertices, vertexValid, numVertices, triangles, triangleValid, numTriangles);
}

bool DetailPatch::PushPatchGeometry3D(Model3D& model, CBasicSail& sail, const std::vector<Point3i>& outline,
                                      const std::vector<Point3i>& edge)
{
    // An empty outline or an edge of fewer than two points gives no mesh, and so false.
    std::unique_ptr<PolygonMesh3i> mesh(GetPatchGeometry3D(sail, outline.data(), static_cast<int>(outline.size()),
                                                           edge.data(), static_cast<int>(edge.size())));
    if (!mesh)
        return false;
    model.PushTriangleLayer(mesh->vertices, mesh->numVertices, mesh->triangles, mesh->numTriangles,
                            mesh->triangleVisible, 0.0f, true);
    return true;
}

// The centre goes in first, then the points in the order given. Nothing here closes the loop, so a
// closed outline must repeat its first point: the five points of a diamond give four triangles.
void DetailPatch::PushFan(Model3D& model, Point3i centre, const std::vector<Point3i>& points, bool backFaces)
{
    Model3DBuilder builder;
    builder.Begin(Model3DBuilder::TriangleFan);
    builder.Vertex3(static_cast<float>(centre.x), static_cast<float>(centre.y), static_cast<float>(centre.z));
    for (const Point3i& p : points)
        builder.Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    builder.End(model, true, backFaces);
}
