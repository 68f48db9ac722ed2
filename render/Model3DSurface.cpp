// Hull scene geometry in the triangle model: Bezier patches on a parameter grid and
// tubes of one section size.
#include "render/Model3D.h"

#include "geometry/curves/CubicBezierPatch.h"

#include <memory>

void Model3D::PushOvalPipe(Point3i* points, int count, Point2d size, OvalElement element)
{
    if (count < 2)
        return;
    std::vector<Point2d> sizes(static_cast<size_t>(count), size);
    PushOvalPipe(points, sizes.data(), count, element);
}

void Model3D::PushSurface(CubicBezierPatch* patch, int a, int b, bool mirror, bool flipNormals, Point3i offset)
{
    if (patch == nullptr || a <= 0 || b <= 0)
        return;
    int ns = 0;
    int nt = 0;
    std::unique_ptr<Point3i[]> grid(patch->Evaluate(0.0, 1.0 / a, 0.0, 1.0 / b, &ns, &nt));
    if (!grid || ns < 2 || nt < 2)
        return;
    for (int side = 0; side < (mirror ? 2 : 1); ++side) {
        const int ySign = side == 0 ? 1 : -1;
        const int first = static_cast<int>(m_vertices.size());
        for (int k = 0; k < ns * nt; ++k)
            m_vertices.emplace_back(grid[k].x + offset.x, ySign * grid[k].y + offset.y, grid[k].z + offset.z);
        // The mirror image turns its triangles the other way, so both sides face out.
        const bool reversed = flipNormals != (side == 1);
        for (int i = 0; i + 1 < ns; ++i)
            for (int j = 0; j + 1 < nt; ++j) {
                const int v00 = first + i * nt + j;
                const int v10 = v00 + nt;
                const int v01 = v00 + 1;
                const int v11 = v10 + 1;
                if (reversed) {
                    m_triangles.push_back({v00, v11, v10});
                    m_triangles.push_back({v00, v01, v11});
                } else {
                    m_triangles.push_back({v00, v10, v11});
                    m_triangles.push_back({v00, v11, v01});
                }
            }
    }
}
