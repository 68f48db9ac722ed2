// The mesh writer's default forms.
#include "geometry/curves/MeshWriter.h"

#include <vector>

void MeshWriter::WritePolyLine(Point3d* points, int n)
{
    if (!points || n <= 0)
        return;
    std::vector<Point3i> rounded;
    rounded.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rounded.emplace_back(points[i]);
    WritePolyLine(rounded.data(), n);
}

void MeshWriter::PushTris(Point3i* nodes, int n, Point3i* triangles, int count)
{
    if (!nodes || !triangles)
        return;
    auto inside = [n](int i) { return i >= 0 && i < n; };
    for (int t = 0; t < count; ++t) {
        const Point3i& tri = triangles[t];
        if (inside(tri.x) && inside(tri.y) && inside(tri.z))
            PushFace(Point3d(nodes[tri.x]), Point3d(nodes[tri.y]), Point3d(nodes[tri.z]));
    }
}
