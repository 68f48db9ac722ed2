// The two-triangle split of a lattice's cells that both vortex-lattice analyses spread
// their cell forces and pressures over, and the triangle area they share them by.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace latticetri {

// Heron's formula on the three side lengths. Rounding can make the product slightly
// negative for a triangle of no area: that area is 0, not NaN.
inline double HeronArea(const Point3d& p, const Point3d& q, const Point3d& r)
{
    const double a = (q - p).norm();
    const double b = (r - q).norm();
    const double c = (p - r).norm();
    const double s = (a + b + c) * 0.5;
    return std::sqrt(std::max(0.0, (s - a) * s * (s - b) * (s - c)));
}

// The unit vector of (q - p) x (r - p); (0, 0, 0) for a triangle of no area, whose
// share of a cell is nothing.
inline Point3d UnitNormal(const Point3d& p, const Point3d& q, const Point3d& r)
{
    const Point3d n = (q - p).cross_prod(r - p);
    const double length = n.norm();
    return length > 0.0 ? n / length : Point3d();
}

// The triangles of a perRow x rows node grid, 0-based, strip by strip: first every
// cell's (r, c), (r, c+1), (r+1, c), then every cell's (r+1, c+1), (r+1, c), (r, c+1).
// Read as 2 (rows - 1) triangle rows of perRow - 1 triangles.
inline std::vector<Point3i> MakeFEM(int perRow, int rows)
{
    std::vector<Point3i> triangles;
    if (perRow < 2 || rows < 2)
        return triangles;
    triangles.reserve(static_cast<size_t>(perRow - 1) * static_cast<size_t>(2 * rows - 2));
    for (int j = 0; j + 1 < rows; ++j) {
        const int base = j * perRow;
        for (int p = base; p <= base + perRow - 2; ++p)
            triangles.emplace_back(p, p + 1, p + perRow);
        for (int i = 1; i <= perRow - 1; ++i)
            triangles.emplace_back(base + perRow + i, base + perRow + i - 1, base + i);
    }
    return triangles;
}

} // namespace latticetri
