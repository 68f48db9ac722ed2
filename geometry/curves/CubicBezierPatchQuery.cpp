// The side-view questions the sail asks of one bicubic patch: its outline and inside
// test, the surface point above an (x, z) position, and its area, whole or on one side
// of a line.
#include "geometry/curves/CubicBezierPatch.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/detail/PatchDepthSearch.h"

#include <algorithm>
#include <cmath>
#include <vector>

using modelunits::truncate;
using modelunits::roundHalfUp;

namespace {

// Residual (model units) at which a depth search counts as found: the diagonal of a
// 2 x 2 unit square.
const double kDepthTolerance = std::sqrt(8.0);
// Residual below which a depth search stops iterating.
constexpr double kDepthConverged = 2.0;
constexpr int kDepthStepsFirst = 50;
constexpr int kDepthStepsSecond = 30;
// Half-length of the vertical probe of FindPoint for a face with y normal 1: 1 m.
constexpr double kCubicPatchProbeHalfLength = 100000.0;
// FindPoint's flat-faced grid: 21 x 21 points.
constexpr double kCubicPatchFindPointStep = 0.05;
constexpr int kFindPointSamples = 21;

// The two triangles of grid cell (k, m) on an n x n grid with index k*n + m.
double CellArea(const Point3i* g, int n, int k, int m)
{
    const Point3i& p00 = g[k * n + m];
    const Point3i& p10 = g[(k + 1) * n + m];
    const Point3i& p11 = g[(k + 1) * n + m + 1];
    const Point3i& p01 = g[k * n + m + 1];
    return GeomUtil::TriArea(p00, p10, p11) + GeomUtil::TriArea(p00, p01, p11);
}

// Side of (p.x, p.z) to the side-view line a->b: +1 left, -1 right, 0 on it or at an end.
int LineSide(const Point3i& p, const Point3i& a, const Point3i& b)
{
    if ((p.x == a.x && p.z == a.z) || (p.x == b.x && p.z == b.z))
        return 0;
    const double v = (static_cast<double>(p.z) - a.z) * (static_cast<double>(b.x) - a.x) -
                     (static_cast<double>(p.x) - a.x) * (static_cast<double>(b.z) - a.z);
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

} // namespace

// ---- Outline

void CubicBezierPatch::build_control_poly()
{
    if (!m_controlPoly.empty())
        return;
    auto xz = [this](int i, int j) {
        const Point3i& p = m_controlRows[i].GetControlPoint(j);
        return Point2i(p.x, p.z);
    };
    // Up the left column, along the top row, down the right column, back along the
    // bottom row; the fourteenth entry stays zero.
    m_controlPoly.assign(14, Point2i(0, 0));
    const int order[13][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3},
                              {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}, {0, 0}};
    for (int e = 0; e < 13; ++e)
        m_controlPoly[e] = xz(order[e][0], order[e][1]);

    m_left = &m_columnCurves[0];
    m_right = &m_columnCurves[3];
    m_top = &m_rowCurves[3];
    m_bottom = &m_rowCurves[0];

    // Each edge sampled at step 0.1 (eleven samples); neighbouring edges share their
    // corner entry and entry 40 closes the outline at the bottom-left corner.
    m_outline.assign(41, Point2i(0, 0));
    const std::vector<Point3i> left = m_left->Sample(0.0, 1.0, 0.1);
    const std::vector<Point3i> top = m_top->Sample(0.0, 1.0, 0.1);
    const std::vector<Point3i> right = m_right->Sample(0.0, 1.0, 0.1);
    const std::vector<Point3i> bottom = m_bottom->Sample(0.0, 1.0, 0.1);
    for (int i = 0; i <= 10; ++i) {
        m_outline[i] = Point2i(left[i].x, left[i].z);
        m_outline[10 + i] = Point2i(top[i].x, top[i].z);
        m_outline[20 + i] = Point2i(right[10 - i].x, right[10 - i].z);
        m_outline[30 + i] = Point2i(bottom[10 - i].x, bottom[10 - i].z);
    }

    // The height range grows by a tenth of each bound's own value (not of the range),
    // each tenth truncated toward zero.
    m_lowZ = m_highZ = m_controlPoly[0].y;
    for (int e = 1; e <= 40; ++e) {
        m_lowZ = std::min(m_lowZ, m_outline[e].y);
        m_highZ = std::max(m_highZ, m_outline[e].y);
    }
    m_lowZ -= truncate(m_lowZ * 0.1);
    m_highZ -= truncate(m_highZ * -0.1);

    m_minX = m_maxX = m_outline[0].x;
    m_minZ = m_maxZ = m_outline[0].y;
    for (int e = 1; e <= 40; ++e) {
        m_minX = std::min(m_minX, m_outline[e].x);
        m_maxX = std::max(m_maxX, m_outline[e].x);
        m_minZ = std::min(m_minZ, m_outline[e].y);
        m_maxZ = std::max(m_maxZ, m_outline[e].y);
    }
}

bool CubicBezierPatch::InsideTest(Point3i& p)
{
    build_control_poly();
    if (p.z >= m_highZ || p.z <= m_lowZ)
        return false;
    return GeomUtil::PointInPerimeter(m_outline.data(), static_cast<int>(m_outline.size()), Point2i(p.x, p.z)) == 1;
}

Point2i CubicBezierPatch::GetMinmax_x() const
{
    return m_outline.empty() ? Point2i(0, 0) : Point2i(m_minX, m_maxX);
}

Point2i CubicBezierPatch::GetMinmax_z() const
{
    return m_outline.empty() ? Point2i(0, 0) : Point2i(m_minZ, m_maxZ);
}

// ---- Surface point above (x, z)

bool CubicBezierPatch::FindPoint(Point2d xz, Point3i& out)
{
    const double x = xz.x;
    const double z = xz.y;
    const int X = roundHalfUp(x);
    const int Z = roundHalfUp(z);
    const Point3i p00 = GetControlPoint(0, 0);
    const Point3i p03 = GetControlPoint(0, 3);
    const Point3i p30 = GetControlPoint(3, 0);
    const Point3i p33 = GetControlPoint(3, 3);
    if ((X <= p00.x && X <= p30.x) || (X >= p03.x && X >= p33.x) || (Z <= p00.z && Z <= p03.z) ||
        (Z >= p30.z && Z >= p33.z))
        return false;

    const std::vector<Point3i> grid = Grid(kCubicPatchFindPointStep, kCubicPatchFindPointStep);
    const int n = kFindPointSamples;
    auto G = [&grid](int k, int m) -> const Point3i& { return grid[k * n + m]; };
    // Weights of A and B in doubles with the given (unrounded) x and z: the side A-B
    // counts, B-C and C-A do not.
    auto contains = [x, z](const Point3d& A, const Point3d& B, const Point3d& C) {
        const double area = 0.5 * ((C.z - A.z) * (B.x - A.x) - (B.z - A.z) * (C.x - A.x));
        const double u = 0.5 * ((z - B.z) * (C.x - B.x) - (x - B.x) * (C.z - B.z)) / area;
        const double v = 0.5 * ((z - C.z) * (A.x - C.x) - (x - C.x) * (A.z - C.z)) / area;
        return u > 0.0 && v > 0.0 && u + v <= 1.0;
    };

    const Point3i* face[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < n - 1 && face[0] == nullptr; ++k)
        for (int m = 0; m < n - 1; ++m) {
            if (contains(G(k, m), G(k, m + 1), G(k + 1, m))) {
                face[0] = &G(k, m);
                face[1] = &G(k, m + 1);
                face[2] = &G(k + 1, m);
                break;
            }
            if (contains(G(k, m + 1), G(k + 1, m), G(k + 1, m + 1))) {
                face[0] = &G(k, m + 1);
                face[1] = &G(k + 1, m);
                face[2] = &G(k + 1, m + 1);
                break;
            }
        }
    if (face[0] == nullptr)
        return false;

    const Point3i A = *face[0];
    const Point3d normal = (Point3d(*face[1]) - Point3d(A)).cross_prod(Point3d(*face[2]) - Point3d(A));
    const Point3d unit = normal * (1.0 / normal.norm());
    // The vertical probe through (x, z) reaches 1 m either side of y = 0, less where the
    // face is steep in y.
    const Point3i q(truncate(x), 0, truncate(z));
    const Point3d h(0.0, kCubicPatchProbeHalfLength * unit.y, 0.0);
    Point3i crossing;
    if (!GeomUtil::LinePlaneIntersect(q + h, q - h, A, unit, crossing))
        return false;
    out = crossing;
    return true;
}

// ---- Depth search

bool CubicBezierPatch::PointAtXZ(Point3i& p, Point3d& /*n*/, int& dist)
{
    // Started from p's place in the outline's box; the box comes from the outline, which
    // the patch-list surface builds first.
    const double width = std::abs(static_cast<double>(m_maxX) - m_minX);
    const double height = std::abs(static_cast<double>(m_maxZ) - m_minZ);
    const Point3i p00 = GetControlPoint(0, 0);
    double s = width != 0.0 ? (static_cast<double>(p.x) - p00.x) / width : 0.0;
    double t = height != 0.0 ? (static_cast<double>(p.z) - p00.z) / height : 0.0;
    // A bottom row running towards smaller x (a mirrored patch).
    if (GetControlPoint(0, 2).x < p00.x && s < 0.5)
        s += 0.5;
    // A start outside the patch would evaluate the cubic's continuation, which on a
    // nearly flat patch matches a point beyond the edge at once and claims it; from
    // the edge the search reports such a point as not found.
    s = std::clamp(s, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    auto isoU = [this](double u) -> const BezierCurve& { return *Evaluate_U(u); };
    auto isoV = [this](double v) -> const BezierCurve& { return *Evaluate_V(v); };
    PatchDepthSearch search(p, s, t, s + 0.05, t + 0.05, isoU, isoV);
    for (int i = 0; search.Residual() > kDepthConverged && i < kDepthStepsFirst; ++i) {
        if (search.Stalled())
            break;
        search.Step();
    }
    return search.Finish(p, dist, kDepthTolerance);
}

bool CubicBezierPatch::PointAtXZ(Point3i& p, Point3d& n, int& dist, double& s, double& t)
{
    // Started from p's place along the bottom row's and the left column's chords.
    const Point3i p00 = GetControlPoint(0, 0);
    const double spanX = static_cast<double>(GetControlPoint(0, 3).x) - p00.x;
    const double spanZ = static_cast<double>(GetControlPoint(3, 0).z) - p00.z;
    s = spanX != 0.0 ? (static_cast<double>(p.x) - p00.x) / spanX : 0.0;
    t = spanZ != 0.0 ? (static_cast<double>(p.z) - p00.z) / spanZ : 0.0;
    s = std::clamp(s, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    // The start of s is never tested for a stall here.
    auto isoU = [this](double u) -> const BezierCurve& { return *Evaluate_U(u); };
    auto isoV = [this](double v) -> const BezierCurve& { return *Evaluate_V(v); };
    PatchDepthSearch search(p, s, t, 0.0, 0.5, isoU, isoV);
    for (int i = 0; search.Residual() > kDepthConverged && i < kDepthStepsSecond; ++i)
        search.Step();
    const bool found = search.Finish(p, dist, kDepthTolerance);
    n = GetSurfaceNormal(s, t);
    return found;
}

bool CubicBezierPatch::PointAtXZ(Point3i& p)
{
    Point3d n;
    int dist = -1;
    return PointAtXZ(p, n, dist);
}

bool CubicBezierPatch::PointAtXZ(Point3i& p, int& dist)
{
    Point3d n;
    return PointAtXZ(p, n, dist);
}

bool CubicBezierPatch::PointAtXZ(Point3i& p, Point3d& n)
{
    int dist = -1;
    return PointAtXZ(p, n, dist);
}

// ---- Areas

std::vector<Point3i> CubicBezierPatch::area_grid(double step, int& n)
{
    n = 0;
    std::vector<Point3i> grid = Grid(step, step);
    // The grid's own count, 1 - trunc(-1/step), which is trunc(1/step + 1) for every
    // positive step.
    if (!grid.empty())
        n = truncate(curvesamples::GridSide(step));
    return grid;
}

double CubicBezierPatch::CalculateArea(double step)
{
    int n = 0;
    const std::vector<Point3i> grid = area_grid(step, n);
    double sum = 0.0;
    for (int k = 0; k + 1 < n; ++k)
        for (int m = 0; m + 1 < n; ++m)
            sum += CellArea(grid.data(), n, k, m);
    return sum;
}

double CubicBezierPatch::get_fraction_below(Point2d, Point2d, Point2d, Point2d, Point2d, Point2d) const
{
    return 0.5;
}

namespace {

// The share of the grid right of a line, given the side of every grid point; the
// classification and the cell sum stop at the first row wholly on the uncounted side.
template <class Side>
double AreaRightOf(const Point3i* grid, int n, Side side, double fraction, bool& above)
{
    auto G = [grid, n](int k, int m) -> const Point3i& { return grid[k * n + m]; };
    const int bl = side(G(0, 0));
    const int tl = side(G(0, n - 1));
    const int br = side(G(n - 1, 0));
    const int tr = side(G(n - 1, n - 1));
    double sum = 0.0;
    if (bl == -1 && br == -1 && tl != 1 && tr != 1) {
        for (int k = 0; k + 1 < n; ++k)
            for (int m = 0; m + 1 < n; ++m)
                sum += CellArea(grid, n, k, m);
        return sum;
    }
    if (bl != -1 && tl == 1 && br != -1 && tr == 1) {
        above = true;
        return 0.0;
    }

    std::vector<int> sign(static_cast<std::size_t>(n) * n, 1);
    for (int m = 0; m < n; ++m) {
        bool anyRight = false;
        for (int k = 0; k < n; ++k) {
            const int s = side(G(k, m));
            sign[k * n + m] = s;
            anyRight = anyRight || s == -1;
        }
        if (!anyRight)
            break;
    }
    for (int m = 0; m + 1 < n; ++m) {
        bool allLeft = true;
        for (int k = 0; k + 1 < n; ++k) {
            const int a = sign[k * n + m];
            const int b = sign[(k + 1) * n + m];
            const int c = sign[k * n + m + 1];
            const int d = sign[(k + 1) * n + m + 1];
            if (a == -1 && b == -1 && c == -1 && d == -1) {
                sum += CellArea(grid, n, k, m);
                allLeft = false;
            } else if (!(a == 1 && b == 1 && c == 1 && d == 1)) {
                sum += CellArea(grid, n, k, m) * fraction;
                allLeft = false;
            }
        }
        if (allLeft)
            break;
    }
    return sum;
}

} // namespace

double CubicBezierPatch::CalculateAreaBelow(double step, Point3i a, Point3i b, bool& above)
{
    above = false;
    int n = 0;
    const std::vector<Point3i> grid = area_grid(step, n);
    if (grid.empty())
        return 0.0;
    const double fraction = get_fraction_below(Point2d(), Point2d(), Point2d(), Point2d(), Point2d(), Point2d());
    return AreaRightOf(grid.data(), n, [&](const Point3i& p) { return LineSide(p, a, b); }, fraction, above);
}

double CubicBezierPatch::CalculateAreaBelow(double step, Point3i* line, int n, bool& above)
{
    above = false;
    int size = 0;
    const std::vector<Point3i> grid = area_grid(step, size);
    if (grid.empty())
        return 0.0;
    std::vector<Point2d> sideView = line != nullptr ? ToPoint2dXZ(line, n) : std::vector<Point2d>();
    const int count = static_cast<int>(sideView.size());
    const double fraction = get_fraction_below(Point2d(), Point2d(), Point2d(), Point2d(), Point2d(), Point2d());
    auto side = [&](const Point3i& p) {
        return GeomUtil::IsPointLeft(ToPoint2dXZ(p), sideView.data(), count, 0.0);
    };
    return AreaRightOf(grid.data(), size, side, fraction, above);
}

double CubicBezierPatch::CalculateAreaLeft(double step, Point3i a, Point3i b)
{
    int n = 0;
    const std::vector<Point3i> grid = area_grid(step, n);
    if (grid.empty())
        return 0.0;
    auto G = [&grid, n](int k, int m) -> const Point3i& { return grid[k * n + m]; };
    auto side = [&](const Point3i& p) { return LineSide(p, a, b); };
    const int bl = side(G(0, 0));
    const int tl = side(G(0, n - 1));
    const int br = side(G(n - 1, 0));
    const int tr = side(G(n - 1, n - 1));
    double sum = 0.0;
    if (bl == 1 && tl == 1 && br == 1 && tr == 1) {
        sum = CalculateArea(step);
    } else if (!(bl == -1 && tl == -1 && br == -1 && tr == -1)) {
        const double fraction = get_fraction_below(Point2d(), Point2d(), Point2d(), Point2d(), Point2d(), Point2d());
        std::vector<int> sign(static_cast<std::size_t>(n) * n);
        for (int k = 0; k < n; ++k)
            for (int m = 0; m < n; ++m)
                sign[k * n + m] = side(G(k, m));
        for (int m = 0; m + 1 < n; ++m)
            for (int k = 0; k + 1 < n; ++k) {
                const int s[4] = {sign[k * n + m], sign[(k + 1) * n + m], sign[k * n + m + 1],
                                  sign[(k + 1) * n + m + 1]};
                if (s[0] == 1 && s[1] == 1 && s[2] == 1 && s[3] == 1)
                    sum += CellArea(grid.data(), n, k, m);
                else if (!(s[0] == -1 && s[1] == -1 && s[2] == -1 && s[3] == -1))
                    sum += CellArea(grid.data(), n, k, m) * fraction;
            }
    }
    return sum;
}
