// The lattice cell test and its bucket index.
#include "analysis/struct/detail/LatticeCells.h"

#include <algorithm>
#include <cmath>

namespace {

// Cross-product units (length squared) of slack on a cell's bottom and left edges, and of
// margin inside its top and right edges.
constexpr double kEdgeTolerance = 1e-05;

struct PlanePoint {
    double x, z;
};

// (p - e) x (f - e) in the x-z plane, as the cell tests measure it.
double Cross(const Point3d& p, const Point3d& e, const Point3d& f)
{
    return (p.z - e.z) * (f.x - e.x) - (p.x - e.x) * (f.z - e.z);
}

bool SamePlanePoint(const Point3d& a, const Point3d& b) { return a.x == b.x && a.z == b.z; }

// The part of a convex polygon where Cross(p, e, f) >= -kEdgeTolerance.
std::vector<PlanePoint> Clip(const std::vector<PlanePoint>& poly, const Point3d& e, const Point3d& f)
{
    auto side = [&](const PlanePoint& q) { return Cross(Point3d(q.x, 0.0, q.z), e, f) + kEdgeTolerance; };
    std::vector<PlanePoint> out;
    for (size_t k = 0; k < poly.size(); ++k) {
        const PlanePoint& a = poly[k];
        const PlanePoint& b = poly[(k + 1) % poly.size()];
        const double sa = side(a), sb = side(b);
        if (sa >= 0.0)
            out.push_back(a);
        if ((sa >= 0.0) != (sb >= 0.0)) {
            const double t = sa / (sa - sb);
            out.push_back({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t});
        }
    }
    return out;
}

} // namespace

bool LatticeCells::Holds(const Point3d& p, const Point3d* points, int rows, int columns, int i, int j)
{
    const Point3d& a = points[i + j * rows];
    const Point3d& b = points[i + 1 + j * rows];
    const Point3d& c = points[i + (j + 1) * rows];
    const Point3d& d = points[i + 1 + (j + 1) * rows];
    const bool bottom =
        SamePlanePoint(p, a) || SamePlanePoint(p, b) || Cross(p, a, b) >= -kEdgeTolerance || j == 0;
    const bool top =
        (!SamePlanePoint(p, c) && !SamePlanePoint(p, d) && Cross(p, d, c) > kEdgeTolerance) || j == columns - 2;
    const bool right =
        (!SamePlanePoint(p, d) && !SamePlanePoint(p, b) && Cross(p, b, d) > kEdgeTolerance) || i == rows - 2;
    const bool left = SamePlanePoint(p, a) || SamePlanePoint(p, c) || Cross(p, c, a) >= -kEdgeTolerance || i == 0;
    return bottom && top && right && left;
}

bool LatticeCells::Scan(const Point3d& p, const Point3d* points, int rows, int columns, int& i, int& j)
{
    for (i = 0; i <= rows - 2; ++i)
        for (j = 0; j <= columns - 2; ++j)
            if (Holds(p, points, rows, columns, i, j))
                return true;
    i = j = 0;
    return false;
}

LatticeCells::LatticeCells(const Point3d* points, int rows, int columns, const Point3d* targets, int count)
    : m_points(points), m_rows(rows), m_columns(columns)
{
    const int cells = std::max(rows - 1, 0) * std::max(columns - 1, 0);
    if (cells == 0)
        return;
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    auto extend = [&](const Point3d& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.z))
            return;
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.z), top = std::max(top, p.z);
    };
    for (int k = 0; k < rows * columns; ++k)
        extend(points[k]);
    for (int k = 0; k < count; ++k)
        extend(targets[k]);
    if (!(left <= right && bottom <= top))
        return;
    // A margin so that the targets on the extent's sides lie well inside it.
    const double margin = 1e-6 * std::max({right - left, top - bottom, 1.0});
    m_left = left - margin, m_bottom = bottom - margin;
    m_width = right - left + 2.0 * margin, m_height = top - bottom + 2.0 * margin;
    // About one bucket per cell, shaped like the extent.
    m_nx = std::clamp(static_cast<int>(std::ceil(std::sqrt(cells * m_width / m_height))), 1, 1024);
    m_ny = std::clamp((cells + m_nx - 1) / m_nx, 1, 1024);
    m_buckets.assign(static_cast<size_t>(m_nx) * static_cast<size_t>(m_ny), {});
    const std::vector<PlanePoint> extent = {{m_left, m_bottom},
                                            {m_left + m_width, m_bottom},
                                            {m_left + m_width, m_bottom + m_height},
                                            {m_left, m_bottom + m_height}};
    // A cell reaches where all its edge tests can pass (with the slack, and with the
    // strict tests taken as loose ones): the extent clipped by its edges' half-planes.
    // Rounding in the clip is covered by a further margin on the reach's box.
    const double slack = 1e-9 * std::max(m_width, m_height);
    for (int i = 0; i <= rows - 2; ++i) {
        for (int j = 0; j <= columns - 2; ++j) {
            const Point3d& a = points[i + j * rows];
            const Point3d& b = points[i + 1 + j * rows];
            const Point3d& c = points[i + (j + 1) * rows];
            const Point3d& d = points[i + 1 + (j + 1) * rows];
            std::vector<PlanePoint> reach = extent;
            if (j != 0)
                reach = Clip(reach, a, b);
            if (j != columns - 2)
                reach = Clip(reach, d, c);
            if (i != rows - 2)
                reach = Clip(reach, b, d);
            if (i != 0)
                reach = Clip(reach, c, a);
            double x0 = m_left, x1 = m_left + m_width, z0 = m_bottom, z1 = m_bottom + m_height;
            // Corners that are not numbers bound nothing: such a cell stays a candidate
            // everywhere, as its border tests may still pass.
            if (std::isfinite(a.x + b.x + c.x + d.x + a.z + b.z + c.z + d.z)) {
                if (reach.empty())
                    continue;
                x0 = z0 = INFINITY;
                x1 = z1 = -INFINITY;
                for (const PlanePoint& q : reach) {
                    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
                    z0 = std::min(z0, q.z), z1 = std::max(z1, q.z);
                }
            }
            const int bx0 = BucketX(x0 - slack), bx1 = BucketX(x1 + slack);
            const int bz0 = BucketZ(z0 - slack), bz1 = BucketZ(z1 + slack);
            for (int bz = bz0; bz <= bz1; ++bz)
                for (int bx = bx0; bx <= bx1; ++bx)
                    m_buckets[static_cast<size_t>(bx + bz * m_nx)].push_back(i * (columns - 1) + j);
        }
    }
}

int LatticeCells::BucketX(double x) const
{
    return std::clamp(static_cast<int>(std::floor((x - m_left) / m_width * m_nx)), 0, m_nx - 1);
}

int LatticeCells::BucketZ(double z) const
{
    return std::clamp(static_cast<int>(std::floor((z - m_bottom) / m_height * m_ny)), 0, m_ny - 1);
}

bool LatticeCells::Find(const Point3d& p, int& i, int& j) const
{
    const bool inside = !m_buckets.empty() && p.x >= m_left && p.x <= m_left + m_width && p.z >= m_bottom &&
                        p.z <= m_bottom + m_height;
    if (!inside)
        return Scan(p, m_points, m_rows, m_columns, i, j);
    for (int cell : m_buckets[static_cast<size_t>(BucketX(p.x) + BucketZ(p.z) * m_nx)]) {
        i = cell / (m_columns - 1);
        j = cell % (m_columns - 1);
        if (Holds(p, m_points, m_rows, m_columns, i, j))
            return true;
    }
    i = j = 0;
    return false;
}
