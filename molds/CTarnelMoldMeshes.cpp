// The packaged mold's geodesic between two surface points and its quad meshes: plain,
// reefed and, for a gaff, below and above the throat.
#include "molds/CTarnelMold.h"
#include "molds/detail/TarnelPolylines.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Forward elimination and back substitution; false on a zero pivot.
bool SolveTridiagonal(std::vector<double> lower, std::vector<double> diag, std::vector<double> upper,
                      std::vector<double>& rhs)
{
    // Needs at least one unknown. The coefficients are taken by value because elimination
    // overwrites them; the solution replaces rhs, which is left half worked when the result is
    // false.
    const size_t k = diag.size();
    for (size_t i = 1; i < k; ++i) {
        if (diag[i - 1] == 0.0)
            return false;
        // Elimination starts at the second row, so lower[0] and the last entry of upper are never
        // read.
        const double f = lower[i] / diag[i - 1];
        diag[i] -= f * upper[i - 1];
        rhs[i] -= f * rhs[i - 1];
    }
    if (diag[k - 1] == 0.0)
        return false;
    rhs[k - 1] /= diag[k - 1];
    // The test comes before the decrement, so the unsigned index runs from k - 2 down to 0 without
    // wrapping.
    for (size_t i = k - 1; i-- > 0;) {
        if (diag[i] == 0.0)
            return false;
        rhs[i] = (rhs[i] - upper[i] * rhs[i + 1]) / diag[i];
    }
    return true;
}

bool Finite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The c x r grid read bilinearly at outC x outR evenly spaced grid positions.
std::vector<Point3d> Bilinear(const std::vector<Point3d>& src, int c, int r, int outC, int outR)
{
    std::vector<Point3d> out;
    out.reserve(static_cast<size_t>(outC) * static_cast<size_t>(outR));
    // The grid is stored row by row, c points to a row.
    auto at = [&](int row, int column) { return src[static_cast<size_t>(row) * c + column]; };
    for (int j = 0; j < outR; ++j) {
        const double fv = outR > 1 ? static_cast<double>(j) * (r - 1) / (outR - 1) : 0.0;
        // The cap keeps a next row to blend with. Three rows read at five positions give fv of 0,
        // 0.5, 1, 1.5 and 2; the last one becomes row 1 with t = 1, which is exactly row 2.
        const int row = std::min(static_cast<int>(fv), std::max(r - 2, 0));
        const double t = r > 1 ? fv - row : 0.0;
        for (int i = 0; i < outC; ++i) {
            const double fu = outC > 1 ? static_cast<double>(i) * (c - 1) / (outC - 1) : 0.0;
            const int column = std::min(static_cast<int>(fu), std::max(c - 2, 0));
            const double s = c > 1 ? fu - column : 0.0;
            // With a single column or row the neighbour is the point itself and its weight is
            // zero.
            const int column1 = std::min(column + 1, c - 1);
            const int row1 = std::min(row + 1, r - 1);
            out.push_back((at(row, column) * (1 - s) + at(row, column1) * s) * (1 - t) +
                          (at(row1, column) * (1 - s) + at(row1, column1) * s) * t);
        }
    }
    return out;
}

} // namespace

// Starts from a straight run between a and b and shifts the inner points along one coordinate,
// sweep by sweep, until the path over the surface stops getting straighter. A count of zero asks
// for a number chosen by distance, which is written back. The array returned belongs to the
// caller.
Point3d* CTarnelMold::ComputeGeodesic(Point3d a, Point3d b, int& count, double power)
{
    const double span = (b - a).norm();
    if (count == 0 && span > 0.005) {
        // About one point for every 0.2 of distance, held between 20 and 60: a span of 6 gives 31
        // points, a span of 1 gives 20 and a span of 20 gives 60.
        const double wanted = std::floor(span / 0.2 + 0.5) + 1.0;
        count = static_cast<int>(std::clamp(wanted, 20.0, 60.0));
    } else if (count < 2) {
        count = 2;
    }
    // Two points leave no inner point to move, and the equations below need at least one unknown.
    if (count == 2)
        return newarray::Copy(Polyline{a, b});

    const int m = count - 1;
    Polyline p(static_cast<size_t>(count));
    p[0] = a;
    p[static_cast<size_t>(m)] = b;
    for (int j = 1; j < m; ++j) {
        // A power of 1 spaces the points evenly; a larger one crowds them towards a. With m = 4
        // and power 2 the fractions are 0.0625, 0.25 and 0.5625. The depth of zero is a
        // placeholder until GetOffset sets it.
        const double t = std::pow(static_cast<double>(j) / m, power);
        p[static_cast<size_t>(j)] = Point3d(a.x + t * (b.x - a.x), 0.0, a.z + t * (b.z - a.z));
    }
    // The factor makes z the free coordinate only when the x run is more than 1.25 times the z
    // run: runs of 6 and 4 compare as 4.8 to 4 and free z, while 5 and 4 leave x free.
    const double sx = 0.8 * std::abs(b.x - a.x) / m;
    const double sz = std::abs(b.z - a.z) / m;
    // Running along x the free coordinate is z, otherwise x.
    double Point3d::*freeCoord = sx > sz ? &Point3d::z : &Point3d::x;

    const int k = m - 1;
    // The two end entries stay zero, since the ends do not move.
    std::vector<double> slope(static_cast<size_t>(count), 0.0);
    std::vector<double> d(static_cast<size_t>(m));
    double change = 1.0;
    for (int sweep = 0; sweep < 13 && change > 2e-5; ++sweep) {
        for (int j = 1; j < m; ++j) {
            Point3d& q = p[static_cast<size_t>(j)];
            GetOffset(q);
            const double kept = q.y;
            // The slope is measured by stepping the free coordinate 0.005 and dropping the point
            // again: a depth going from 0.300 to 0.301 gives 0.2. Coordinate and depth are then
            // put back so that the sweep works on the path itself.
            q.*freeCoord += 0.005;
            GetOffset(q);
            const double moved = q.y;
            q.*freeCoord -= 0.005;
            q.y = kept;
            slope[static_cast<size_t>(j)] = (moved - kept) / 0.005;
        }
        bool degenerate = false;
        for (int i = 0; i < m; ++i) {
            d[static_cast<size_t>(i)] = (p[static_cast<size_t>(i) + 1] - p[static_cast<size_t>(i)]).norm();
            // Every length that divides below, up to d(m - 2), ends the iteration at zero.
            if (d[static_cast<size_t>(i)] == 0.0 && i <= m - 2)
                degenerate = true;
        }
        if (degenerate)
            break;
        std::vector<double> lower(static_cast<size_t>(k)), diag(static_cast<size_t>(k)), upper(static_cast<size_t>(k)),
            rhs(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i) {
            const auto u = static_cast<size_t>(i);
            // Row u balances inner point u + 1: the steps to its two neighbours, each divided by
            // its length, must have equal parts along the surface. Lengths and slopes count as
            // fixed within a sweep. On a flat surface with equal lengths and free coordinates 0,
            // 0.3, 0, rhs is -0.6 and diag 2, so the point moves by -0.3 onto the straight line.
            const double r = d[u + 1] / d[u];
            const double s = slope[u + 1];
            auto w = [&](size_t n) { return p[n].*freeCoord + s * p[n].y; };
            rhs[u] = r * w(u) - (r + 1.0) * w(u + 1) + w(u + 2);
            diag[u] = (s * s + 1.0) * (r + 1.0);
            lower[u] = i == 0 ? 0.0 : -(slope[u + 1] * slope[u] + 1.0) * r;
            upper[u] = i == k - 1 ? 0.0 : -1.0 - slope[u + 2] * slope[u + 1];
        }
        // Leaving here means the half-worked rhs is never applied and the points of the previous
        // sweep stand.
        if (!SolveTridiagonal(lower, diag, upper, rhs))
            break;
        double sum = 0.0;
        for (int i = 0; i < k; ++i) {
            // Only the free coordinate moves; the depth catches up in the next sweep or in the
            // pass after the loop.
            p[static_cast<size_t>(i) + 1].*freeCoord += rhs[static_cast<size_t>(i)];
            if (i < k - 1)
                sum += rhs[static_cast<size_t>(i)] * rhs[static_cast<size_t>(i)];
        }
        change = std::sqrt(sum / k);
    }
    // The last corrections left the depths behind, so every inner point is dropped once more. One
    // that is off the surface is offered to the luff, the leech and then the foot, stopping at the
    // first that takes it.
    for (int j = 1; j < m; ++j) {
        Point3d& q = p[static_cast<size_t>(j)];
        if (!GetOffset(q) && !check_luff(q) && !check_leech(q))
            check_foot(q);
    }
    const double dz = p.back().z - p.front().z;
    const double dx = p.back().x - p.front().x;
    // A mainly vertical path is returned running upwards, so the result may start at b: from z = 5
    // down to z = 0 it is reversed. A mainly sideways path is reversed only when both z and x
    // fall.
    if ((std::abs(dz) > std::abs(dx) && dz < 0.0) || (std::abs(dz) <= std::abs(dx) && dz < 0.0 && dx < 0.0))
        std::reverse(p.begin(), p.end());
    return newarray::Copy(p);
}

bool CTarnelMold::check_luff(Point3d& p) const
{
    Point3d luff = p;
    Point3d leech = p;
    GetLuffAt(luff);
    GetLeechAt(leech);
    // The point must lie ahead of both edges. A failed edge lookup returns the origin, which the
    // comparison of heights rejects unless p is at height zero itself.
    if (p.x < luff.x && p.x < leech.x && luff.z == p.z) {
        p = luff;
        return true;
    }
    return false;
}

bool CTarnelMold::check_leech(Point3d& p) const
{
    Point3d luff = p;
    Point3d leech = p;
    GetLuffAt(luff);
    GetLeechAt(leech);
    // The mirror of check_luff: the point must lie beyond both edges before it is put on the
    // leech.
    if (p.x > luff.x && p.x > leech.x && leech.z == p.z) {
        p = leech;
        return true;
    }
    return false;
}

bool CTarnelMold::check_foot(Point3d& p) const
{
    const Point3d given = p;
    GetFootAt(p);
    // A point above the foot between tack and clew is restored as given. In the other cases p
    // keeps what GetFootAt wrote, even though the result is false.
    if (GetTack().x <= p.x && p.x <= GetClew().x && given.z > p.z) {
        p = given;
        return true;
    }
    return false;
}

// Needs at least two columns: GetSurfacePoints takes zero as a request to choose its own number
// and raises one to two, and either would break the width of the grid.
void CTarnelMold::AppendSurfaceRow(std::vector<Point3d>& grid, Point3d a, Point3d b, int columns)
{
    int n = columns;
    std::unique_ptr<Point3d[]> row(GetSurfacePoints(a, b, n, 0.2));
    grid.insert(grid.end(), row.get(), row.get() + n);
}

void CTarnelMold::AppendEdgeRow(std::vector<Point3d>& grid, const Polyline& edge, double spacing, bool head,
                                int columns) const
{
    int n = 0;
    std::unique_ptr<Point3d[]> pts(EdgeCurve(edge, n, spacing, head));
    // The edge comes with as many points as its spacing gives, so it is brought to the grid's
    // width before it is added.
    const Polyline row = tarnelpolylines::Resample(Polyline(pts.get(), pts.get() + n), columns);
    grid.insert(grid.end(), row.begin(), row.end());
    // An empty edge gives a row of origins: the grid keeps its shape.
    grid.resize(grid.size() + static_cast<size_t>(columns) - row.size());
}

// Rows run from the reef line up to the head, the first along the geodesic between the reef
// points. At least two rows are needed, since rows - 1 divides below.
std::vector<Point3d> CTarnelMold::GetReefedQuadMesh(int columns, int rows)
{
    std::vector<Point3d> grid;
    int n = 0;
    std::unique_ptr<Point3d[]> reef(ComputeGeodesic(GetReefLuffPosition(), GetReefLeechPosition(), n, 1.0));
    const Polyline row0 = tarnelpolylines::Resample(Polyline(reef.get(), reef.get() + n), columns);
    grid.insert(grid.end(), row0.begin(), row0.end());
    // Luff and leech climb from their own reef heights. With five rows and a luff reef at 0.2 the
    // step is 0.2, the inner rows lie at 0.4, 0.6 and 0.8, and the head edge stands for 1.
    const double fl = (1.0 - m_reefLuffHeight) / (rows - 1);
    const double fe = (1.0 - m_reefLeechHeight) / (rows - 1);
    for (int i = 1; i <= rows - 2; ++i) {
        const double a = m_reefLuffHeight + i * fl;
        const double b = m_reefLeechHeight + i * fe;
        AppendSurfaceRow(grid, GetLuffAt(a, b), GetLeechAt(a, b), columns);
    }
    AppendEdgeRow(grid, m_head, 0.0, true, columns);
    return grid;
}

std::vector<Point3d> CTarnelMold::GetGaffMeshToThroatPoint(int columns, int rows)
{
    std::vector<Point3d> grid;
    AppendEdgeRow(grid, m_foot, 0.5, false, columns);
    const double throat = GetThroatPointMeshPosition();
    for (int i = 1; i < rows; ++i) {
        // The throat position is a percentage. At 70 with 50 rows, row 7 lies at 0.1 and the last
        // row at 0.7, the height at which the upper mesh starts.
        const double f = i * throat / (rows - 1) / 100.0;
        AppendSurfaceRow(grid, GetLuffAt(f, f), GetLeechAt(f, f), columns);
    }
    return grid;
}

std::vector<Point3d> CTarnelMold::GetGaffMeshAboveThroatPoint(int columns, int rows)
{
    std::vector<Point3d> grid;
    const double throat = GetThroatPointMeshPosition();
    for (int i = 0; i <= rows - 2; ++i) {
        // Starts at the throat and stops one step short of 1, because the head edge supplies the
        // last row.
        const double f = (throat + i * (100.0 - throat) / (rows - 1)) / 100.0;
        AppendSurfaceRow(grid, GetLuffAt(f, f), GetLeechAt(f, f), columns);
    }
    AppendEdgeRow(grid, m_head, 0.2, true, columns);
    return grid;
}

// Returns columns times rows points, row by row from the bottom, in an array the caller owns. A
// reefed sail and a gaff get a grid built for the purpose; otherwise the stored grid is resampled.
Point3d* CTarnelMold::GetQuadMesh(int columns, int rows)
{
    const size_t size = static_cast<size_t>(std::max(columns, 0)) * static_cast<size_t>(std::max(rows, 0));
    // An empty mold, or a mesh of no rows or columns, is all origins.
    if (m_grid.empty() || columns < 2 || rows < 2)
        return newarray::Copy(Polyline(size));
    auto smoothed = [](const std::vector<Point3d>& src, int c, int r, int outC, int outR) {
        std::unique_ptr<Point3d[]> out(
            GeomUtil::SmoothedQuadMeshHorizonalAndVerticalCurves(src.data(), c, r, true, outC, outR));
        Polyline mesh(out.get(), out.get() + static_cast<size_t>(outC) * static_cast<size_t>(outR));
        // A grid whose rows or columns collapse to a point leaves the smoothing splines
        // nothing to divide by: such a grid is read bilinearly instead.
        if (!std::ranges::all_of(mesh, Finite))
            mesh = Bilinear(src, c, r, outC, outR);
        return mesh;
    };
    if (m_type != GaffMainsail) {
        // A reef on either edge is enough to leave the stored grid aside.
        if (m_reefLuffHeight > 0.0 || m_reefLeechHeight > 0.0)
            return newarray::Copy(smoothed(GetReefedQuadMesh(columns, rows), columns, rows, columns, rows));
        return newarray::Copy(smoothed(m_grid, m_columns, m_rows, columns, rows));
    }
    constexpr int kColumns = 25;
    constexpr int kRows = 50;
    const Polyline lower = GetGaffMeshToThroatPoint(kColumns, kRows);
    const Polyline upper = GetGaffMeshAboveThroatPoint(kColumns, kRows);
    // Rows are shared out by the height of the throat, with an odd number below. For 20 rows and a
    // throat at 50, n goes from 10 to 11, the upper part gets 10, and the shared row brings the
    // sum back to 20.
    int n = modelunits::truncate(GetThroatPointMeshPosition() / 100.0 * rows);
    if (n % 2 == 0)
        ++n;
    // Below the throat at least one row, above it at least one.
    n = std::clamp(n, 1, rows - 1);
    Polyline mesh = smoothed(lower, kColumns, kRows, columns, n);
    const Polyline top = smoothed(upper, kColumns, kRows, columns, rows - n + 1);
    // The first row of the upper part is the throat row that already ends the lower part, so it is
    // left out.
    mesh.insert(mesh.end(), top.begin() + columns, top.end());
    return newarray::Copy(mesh);
}
