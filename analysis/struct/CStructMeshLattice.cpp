// The structural mesh's nodal loads from the aerodynamic lattice: every node's lattice
// cell and place in it, and each load component interpolated there by bicubic patches
// (bilinearly in the cells along the lattice's border).
#include "analysis/struct/CStructMesh.h"

#include "analysis/struct/detail/LatticeCells.h"
#include "geometry/NewArray.h"
#include "platform/MessageSink.h"

#include <algorithm>
#include <memory>

namespace {

using Grid = cm2::dense2D<double>;

constexpr const char* kNoCellText = "Quadrangle not found!";

// The casts let the callers keep signed indices, which expressions such as i - 1 and rows - 3
// need.
double At(const Grid& g, int i, int j) { return g(static_cast<size_t>(i), static_cast<size_t>(j)); }
double& At(Grid& g, int i, int j) { return g(static_cast<size_t>(i), static_cast<size_t>(j)); }

// a / b, or 0 where b measures no distance.
double Ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

} // namespace

bool CStructMesh::find_quadrangle(const Point3d& p, const Point3d* points, int rows, int columns, int& i, int& j)
{
    return LatticeCells::Scan(p, points, rows, columns, i, j);
}

// The corners a and b form one edge of the cell, c and d the opposite one, with c following a and
// d following b. Only x and z count. First s is taken from the mean heights of the two edges, then
// r between the points that s marks on the sides a-c and b-d. With a (0, 0), b (2, 0), c (1, 4), d
// (3, 4) and p (1.5, 2) in x and z, s is 0.5, the sides lie at 0.5 and 2.5, and r is 0.5.
void CStructMesh::get_tutv(const Point3d& p, const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d,
                           double& t, double& u)
{
    const double low = (a.z + b.z) / 2.0;
    const double s = Ratio(p.z - low, (c.z + d.z) / 2.0 - low);
    const double xl = a.x + s * (c.x - a.x);
    const double xr = b.x + s * (d.x - b.x);
    const double r = Ratio(p.x - xl, xr - xl);
    // Clamping keeps a point outside the cell from extrapolating: it takes a value from the cell's
    // border.
    t = std::clamp(r, 0.0, 1.0);
    u = std::clamp(s, 0.0, 1.0);
}

// Central differences over the lattice distances u and v, which may be unevenly spaced. Only
// interior points are written. The border entries keep what the caller put there, so the patches
// must not use them.
void CStructMesh::get_derivatives(const Grid& u, const Grid& v, const Grid& y, Grid& y1, Grid& y2, Grid& y12)
{
    const int rows = static_cast<int>(y.rows()), columns = static_cast<int>(y.cols());
    for (int i = 1; i <= rows - 2; ++i) {
        for (int j = 1; j <= columns - 2; ++j) {
            const double du = At(u, i + 1, j) - At(u, i - 1, j);
            const double dv = At(v, i, j + 1) - At(v, i, j - 1);
            // With u at 0, 1 and 3 and y at 10, 14 and 22, the slope at the middle point is (22 -
            // 10) / 3 = 4. Where the neighbours coincide, Ratio gives a slope of 0.
            At(y1, i, j) = Ratio(At(y, i + 1, j) - At(y, i - 1, j), du);
            At(y2, i, j) = Ratio(At(y, i, j + 1) - At(y, i, j - 1), dv);
            At(y12, i, j) =
                Ratio(At(y, i + 1, j + 1) - At(y, i + 1, j - 1) - At(y, i - 1, j + 1) + At(y, i - 1, j - 1), du * dv);
        }
    }
}

void CStructMesh::get_bicubic_coefficients(const Grid& u, const Grid& v, const Grid& y, const Grid& y1,
                                           const Grid& y2, const Grid& y12, int i, int j,
                                           cm2::matrix_fixed<double, 4, 4>& out) const
{
    // The corners go round the cell: (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1). The columns
    // of m_bicubicWeights rely on this order and on the four blocks of x: values, both slopes,
    // cross derivative.
    const int ci[4] = {i, i + 1, i + 1, i};
    const int cj[4] = {j, j, j + 1, j + 1};
    // The sides as the i + 1 edge of the cell measures them.
    const double d1 = At(u, i + 1, j) - At(u, i, j);
    const double d2 = At(v, i + 1, j + 1) - At(v, i + 1, j);
    double x[16];
    for (int k = 0; k < 4; ++k) {
        x[k] = At(y, ci[k], cj[k]);
        // The slopes are per unit of lattice distance, while the patch runs from 0 to 1 in each
        // direction. Multiplying by the cell's sides converts them.
        x[k + 4] = At(y1, ci[k], cj[k]) * d1;
        x[k + 8] = At(y2, ci[k], cj[k]) * d2;
        x[k + 12] = At(y12, ci[k], cj[k]) * d1 * d2;
    }
    for (int row = 0; row < 16; ++row) {
        double c = 0.0;
        for (int col = 0; col < 16; ++col)
            c += m_bicubicWeights(static_cast<size_t>(row), static_cast<size_t>(col)) * x[col];
        // The sixteen results fill the matrix row by row: row 6 goes to out(1, 2), the factor of r
        // * s^2 in EvaluateAtNodes.
        out(row / 4, row % 4) = c;
    }
}

// Depends on the geometry alone, so one result serves all load components. Both dimensions must be
// at least 2, which the callers check before they come here.
std::vector<CStructMesh::LatticeSpot> CStructMesh::LocateNodes(const Point3d* points, int rows, int columns,
                                                               bool& lost) const
{
    lost = false;
    std::vector<LatticeSpot> spots(m_nodes.size());
    const LatticeCells cells(points, rows, columns, m_nodes.data(), GetNumNodes());
    for (size_t n = 0; n < m_nodes.size(); ++n) {
        LatticeSpot& spot = spots[n];
        // A miss only raises the flag and the loop goes on. The corners are still read at spot.i
        // and spot.j, so these have to name a real cell after a miss too.
        if (!cells.Find(m_nodes[n], spot.i, spot.j))
            lost = true;
        const int i = spot.i, j = spot.j;
        // The lattice is stored with i running fastest, so a step in j is a step of rows entries.
        get_tutv(m_nodes[n], points[i + j * rows], points[i + 1 + j * rows], points[i + (j + 1) * rows],
                 points[i + 1 + (j + 1) * rows], spot.r, spot.s);
    }
    return spots;
}

void CStructMesh::EvaluateAtNodes(const std::vector<LatticeSpot>& spots, const Grid& u, const Grid& v, const Grid& y,
                                  const Grid& y1, const Grid& y2, const Grid& y12, int rows, int columns,
                                  double* out) const
{
    for (size_t n = 0; n < spots.size(); ++n) {
        const LatticeSpot& spot = spots[n];
        const int i = spot.i, j = spot.j;
        const double r = spot.r, s = spot.s;
        // Slopes exist only at points 1 to rows - 2, and a patch needs them at both i and i + 1.
        // With five rows, cells 1 and 2 get a patch and cells 0 and 3 are bilinear. With fewer
        // than four rows or columns every cell is bilinear.
        if (i >= 1 && i <= rows - 3 && j >= 1 && j <= columns - 3) {
            cm2::matrix_fixed<double, 4, 4> c;
            get_bicubic_coefficients(u, v, y, y1, y2, y12, i, j, c);
            double value = 0.0, rk = 1.0;
            // Sums c(k, l) * r^k * s^l, with rk and sl carrying the powers from one step to the
            // next.
            for (int k = 0; k < 4; ++k, rk *= r) {
                double sl = 1.0;
                for (int l = 0; l < 4; ++l, sl *= s)
                    value += c(k, l) * rk * sl;
            }
            out[n] = value;
        } else {
            // The four weights add up to 1. For r = 0.25 and s = 0.5 they are 0.375, 0.125, 0.375
            // and 0.125.
            out[n] = (1.0 - r) * (1.0 - s) * At(y, i, j) + r * (1.0 - s) * At(y, i + 1, j) +
                     (1.0 - r) * s * At(y, i, j + 1) + r * s * At(y, i + 1, j + 1);
        }
    }
}

// Evaluates one quantity whose distances and slopes the caller has already prepared. The returned
// array has one entry per node and belongs to the caller, who frees it with delete[].
double* CStructMesh::interpolate_nodes(const Grid& u, const Grid& v, const Grid& y, const Grid& y1, const Grid& y2,
                                       const Grid& y12, const Point3d* points, int rows, int columns)
{
    std::unique_ptr<double[]> out = newarray::Make<double>(m_nodes.size());
    if (rows < 2 || columns < 2) {
        AfxMessageBox(kNoCellText, MB_OK);
        return out.release();
    }
    bool lost = false;
    const std::vector<LatticeSpot> spots = LocateNodes(points, rows, columns, lost);
    if (lost)
        AfxMessageBox(kNoCellText, MB_OK);
    EvaluateAtNodes(spots, u, v, y, y1, y2, y12, rows, columns, out.get());
    return out.release();
}

// The values lie in the same order as the points, rows * columns of each. The caller owns the
// returned array, which has one load per node.
Point3d* CStructMesh::GetLoadsFromAeroMeshData(const Point3d* values, const Point3d* points, int rows, int columns)
{
    std::unique_ptr<Point3d[]> out = newarray::Make<Point3d>(m_nodes.size());
    // Without a cell no node can be placed; the user hears of it once, not per node.
    if (rows < 2 || columns < 2) {
        AfxMessageBox(kNoCellText, MB_OK);
        return out.release();
    }
    const size_t r = static_cast<size_t>(rows), c = static_cast<size_t>(columns);
    auto point = [&](int i, int j) { return points[i + j * rows]; };
    Grid u(r, c, 0.0), v(r, c, 0.0);
    // u is the distance walked along i within each column, starting from 0: gaps of 1 and 2 give
    // 0, 1 and 3. v does the same along j.
    for (int j = 0; j < columns; ++j)
        for (int i = 1; i < rows; ++i)
            At(u, i, j) = At(u, i - 1, j) + (point(i - 1, j) - point(i, j)).norm();
    for (int i = 0; i < rows; ++i)
        for (int j = 1; j < columns; ++j)
            At(v, i, j) = At(v, i, j - 1) + (point(i, j - 1) - point(i, j)).norm();
    bool lost = false;
    const std::vector<LatticeSpot> spots = LocateNodes(points, rows, columns, lost);
    if (lost)
        AfxMessageBox(kNoCellText, MB_OK);
    std::vector<double> component(m_nodes.size());
    for (int k = 0; k < 3; ++k) {
        // Fresh zero grids for each component, because get_derivatives leaves the border entries
        // alone.
        Grid y(r, c, 0.0), y1(r, c, 0.0), y2(r, c, 0.0), y12(r, c, 0.0);
        for (int j = 0; j < columns; ++j)
            for (int i = 0; i < rows; ++i)
                At(y, i, j) = values[i + j * rows][k];
        get_derivatives(u, v, y, y1, y2, y12);
        EvaluateAtNodes(spots, u, v, y, y1, y2, y12, rows, columns, component.data());
        for (size_t n = 0; n < m_nodes.size(); ++n)
            out[n][k] = component[n];
    }
    // Scales each interpolated load by its node's area: 5 over an area of 0.2 becomes 1. Without
    // the node lists, or when no areas come back, the interpolated values are returned unscaled.
    if (HasNodeElemLists()) {
        const std::unique_ptr<double[]> areas(GetVoronoiElemAreas());
        if (areas)
            for (size_t n = 0; n < m_nodes.size(); ++n)
                out[n] *= areas[n];
    }
    return out.release();
}
