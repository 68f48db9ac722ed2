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
