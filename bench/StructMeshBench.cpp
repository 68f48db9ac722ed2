// The structural mesh's hot operations, each beside a plain loop on the same data in the
// same run: the fibre model's D matrices (the reference turns each group's layer by an
// Eigen fixed-size T Q T^T product), the nodal loads from an aerodynamic lattice (the
// reference tests every cell for every node) and the load transfer (the reference tests
// every load against every cell triangle). The references check once that they give
// the operation's own results.
#include "GridMesh.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/MeshLoadTransfer.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "settings/FiberMaterial.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The grid of benchsupport as a structural mesh, its elements crossed by fibres in three
// directions of two materials, the first two pieces of each element grouping together.
class StructGrid : public benchsupport::GridMeshOf<CStructMesh> {
public:
    // The base class builds the mesh first, because the fibre pieces are then added to its
    // finished elements. The material indices returned by AddFiberMaterial are what each piece
    // stores.
    StructGrid(int nx, int nz) : GridMeshOf(nx, nz)
    {
        const FiberMaterial aramid("Aramid", 1e11, 2e9, 0.3, 1440.0, 1500.0);
        const FiberMaterial carbon("Carbon", 2.3e11, 5e9, 0.28, 1800.0, 800.0);
        const int a = AddFiberMaterial(&aramid), c = AddFiberMaterial(&carbon);
        for (size_t e = 0; e < Elems().size(); ++e) {
            // Runs from 0 to 0.12 over 13 elements, so neighbouring elements do not repeat the
            // same angles and lengths.
            const double wobble = 0.01 * static_cast<double>(e % 13);
            // The first two pieces share a material and move by the same wobble, so their angles
            // stay 0.07 apart in every element. The third turns the other way, from 0.9 down to
            // 0.78, and the fourth keeps its angle but grows from 0.02 to 0.14 in length.
            for (auto [angle, length, material] : {std::tuple{0.05 + wobble, 0.04, a}, {0.12 + wobble, 0.03, a},
                                                   {0.9 - wobble, 0.05, c}, {-0.7, 0.02 + wobble, a}}) {
                fibSegment s;
                s.angle = angle;
                s.length = length;
                s.material = material;
                Elems()[e].fibreStrings.push_back(s);
            }
        }
    }
    using CStructMesh::find_quadrangle;
    using CStructMesh::get_bicubic_coefficients;
    using CStructMesh::get_derivatives;
    using CStructMesh::get_tutv;
    using CStructMesh::GroupFibres;
    using CStructMesh::m_nodeElems;
};

// Built on the first call and kept for the whole run, so the fibre bench and its Eigen reference
// work on the same elements. Both fetch it before their timed loops.
StructGrid& FibreSail()
{
    static StructGrid grid(100, 100); // 20,000 elements
    return grid;
}

// The fibre model's D matrices for every element.
void StructMeshFiberDMatrices(benchmark::State& state)
{
    StructGrid& grid = FibreSail();
    for (auto _ : state) {
        // The caller owns the returned array. Freeing it at the end of each pass is part of the
        // time.
        std::unique_ptr<CStructMesh::DMatrix[]> d(grid.GetFiberMaterialDMatrices());
        benchmark::DoNotOptimize(d.get());
    }
    state.SetItemsProcessed(state.iterations() * grid.GetNumElems());
}
BENCHMARK(StructMeshFiberDMatrices)->Unit(benchmark::kMillisecond);

// The same sums with each group's layer turned as T Q T^T in Eigen's fixed-size
// matrices, from the groups and thicknesses worked out before the loop, into a new
// array each time.
void StructMeshFiberDMatricesEigenReference(benchmark::State& state)
{
    StructGrid& grid = FibreSail();
    // What the timed loop needs from one fibre group: its total length, mean angle, three material
    // constants and the cross-section area of one fibre.
    struct Group {
        double total, angle, youngs, shear, poisson, section;
    };
    std::vector<std::vector<Group>> groups(static_cast<size_t>(grid.GetNumElems()));
    std::vector<double> volumes(groups.size());
    const std::unique_ptr<float[]> thickness(grid.GetElementThickness({}, STRUCT_FIBER));
    for (int e = 0; e < grid.GetNumElems(); ++e) {
        const int* n = grid.GetElems()[e].nodes;
        // The element's volume starts as area times thickness. The volume of each fibre group is
        // added below, so the total is complete only after the group loop and must not be used for
        // a fraction before that.
        double v = GeomUtil::TriArea(grid.GetNodes3d()[n[0]], grid.GetNodes3d()[n[1]], grid.GetNodes3d()[n[2]]) *
                   thickness[static_cast<size_t>(e)];
        for (const CStructMesh::fibGroup& g : grid.GroupFibres(e)) {
            const FiberMaterial* m = grid.GetFiberMaterial(g.material);
            const double r = m->GetDiameter() / 2.0, section = modelunits::kPi * r * r;
            double angle = 0.0;
            for (double a : g.angles)
                angle += a;
            // The group's angle is the plain mean of its pieces. Pieces at 0.05 and 0.12 give
            // 0.085.
            groups[static_cast<size_t>(e)].push_back(
                {g.total, angle / static_cast<double>(g.angles.size()), m->GetYoungs(), m->GetShear(), m->GetPoisson(),
                 section});
            v += g.total * section;
        }
        volumes[static_cast<size_t>(e)] = v;
    }
    std::vector<Eigen::Matrix3d> out;
    for (auto _ : state) {
        // A new array each time, as the operation hands one out.
        out = std::vector<Eigen::Matrix3d>(groups.size());
        for (size_t e = 0; e < groups.size(); ++e) {
            Eigen::Matrix3d d = Eigen::Matrix3d::Zero();
            for (const Group& g : groups[e]) {
                // The group's share of the element's volume, between 0 and 1. The remaining 1 - c
                // is filled by the fixed constants in the next lines.
                const double c = g.total * g.section / volumes[e];
                // Stiffness along the fibre and Poisson's ratio mix linearly with c.
                const double e1 = c * g.youngs + (1 - c) * 2.5e9, nu = c * g.poisson + (1 - c) * 0.33;
                // Across the fibre and in shear the mix is harmonic. With c = 0 the result is
                // 2.5e9, with c = 1 it is g.youngs, and in between the softer part dominates.
                const double e2 = g.youngs * 2.5e9 / ((1 - c) * g.youngs + c * 2.5e9);
                const double shear = g.shear * 1.2e9 / ((1 - c) * g.shear + c * 1.2e9);
                const double den = 1.0 - nu * nu;
                Eigen::Matrix3d q;
                // The layer's stiffness in its own axes, filled row by row. The same nu stands in
                // both off-diagonal terms, which keeps the matrix symmetric, and shear is not
                // coupled to the other two.
                q << e1 / den, nu * e1 / den, 0, nu * e1 / den, e2 / den, 0, 0, 0, shear;
                const double s = std::sin(g.angle), co = std::cos(g.angle);
                Eigen::Matrix3d t;
                // At angle 0 this is the identity. At a right angle it swaps the first two axes,
                // so e1 and e2 change places in the turned layer.
                t << co * co, s * s, -2 * s * co, s * s, co * co, 2 * s * co, s * co, -s * co, co * co - s * s;
                // The target d does not appear in the product, so noalias can let Eigen skip the
                // temporary it would otherwise make.
                d.noalias() += t * q * t.transpose();
            }
            out[e] = d;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // The check runs after the loop and so outside the timing, on the matrices of the last pass.
    // Each term may differ by a millionth of that element's first diagonal term, since the
    // stiffnesses are far too large for a fixed tolerance.
    const std::unique_ptr<CStructMesh::DMatrix[]> ours(grid.GetFiberMaterialDMatrices());
    for (size_t e = 0; e < out.size(); ++e)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (std::fabs(out[e](r, c) - ours[e](r, c)) > 1e-6 * std::fabs(out[e](0, 0))) {
                    state.SkipWithError("the reference's matrices differ");
                    return;
                }
    state.SetItemsProcessed(state.iterations() * grid.GetNumElems());
}
BENCHMARK(StructMeshFiberDMatricesEigenReference)->Unit(benchmark::kMillisecond);

// A 25 x 73 lattice over the grid's 10 m by 20 m, a little wider than the sail and
// sheared, with a smooth pressure field.
struct AeroLattice {
    // Rows count along x and columns along z. A point (i, j) is stored at i + j * kRows, the order
    // the reference below indexes by.
    static constexpr int kRows = 25, kColumns = 73;
    std::vector<Point3d> points, values;
    AeroLattice()
    {
        for (int j = 0; j < kColumns; ++j) {
            for (int i = 0; i < kRows; ++i) {
                // z runs from -0.5 to 20.5, and the 0.02 * z term shifts each column sideways. At
                // z = 0 x spans -0.5 to 10.5, at z = 20 it spans -0.1 to 10.9, so the 10 m width
                // stays covered at every height.
                const double z = -0.5 + 21.0 * j / (kColumns - 1);
                const double x = -0.5 + 0.02 * z + 11.0 * i / (kRows - 1);
                points.emplace_back(x, 0.1 * std::sin(x), z);
                // The three components follow different fields: zero, a wave around 100, and a
                // ramp in x. A mix-up of components would therefore change the loads.
                values.emplace_back(0.0, 100.0 + 10.0 * std::sin(x) * std::cos(0.3 * z), 5.0 * x);
            }
        }
    }
};

// Both grids are built on the first call, whichever is asked for, and then shared by the later
// benches. A count of 5,041 (71 x 71) or less gives the small one, and anything larger gives the
// 141 x 143 one.
StructGrid& AeroGrid(int nodes)
{
    static StructGrid small(70, 70);  // 5,041 nodes
    static StructGrid large(140, 142); // 20,163 nodes
    return nodes <= 5041 ? small : large;
}

void StructMeshLoadsFromAeroLattice(benchmark::State& state)
{
    StructGrid& grid = AeroGrid(static_cast<int>(state.range(0)));
    const AeroLattice lattice;
    for (auto _ : state) {
        // The values go first and the points second. Both are Point3d arrays, so swapping them
        // would still compile.
        std::unique_ptr<Point3d[]> loads(grid.GetLoadsFromAeroMeshData(lattice.values.data(), lattice.points.data(),
                                                                      AeroLattice::kRows, AeroLattice::kColumns));
        benchmark::DoNotOptimize(loads.get());
    }
    state.SetItemsProcessed(state.iterations() * grid.GetNumNodes());
}
BENCHMARK(StructMeshLoadsFromAeroLattice)->Arg(5041)->Arg(20163)->Unit(benchmark::kMillisecond);

// Every cell tested for every node (the first that holds it wins), then the same
// patches evaluated and the same areas applied.
void StructMeshLoadsFromAeroLatticePlainReference(benchmark::State& state)
{
    StructGrid& grid = AeroGrid(static_cast<int>(state.range(0)));
    const AeroLattice lattice;
    const int rows = AeroLattice::kRows, columns = AeroLattice::kColumns;
    // Worked out once before the loop, so the areas are not part of the reference's time.
    const std::unique_ptr<double[]> areas(grid.GetVoronoiElemAreas());
    std::vector<Point3d> loads(static_cast<size_t>(grid.GetNumNodes()));
    using Grid = cm2::dense2D<double>;
    for (auto _ : state) {
        // Running lengths along the lattice lines: u adds up the distances between neighbours
        // along a column, v along a row. Both loops start at 1 because the first entry stays at
        // zero, and each entry builds on the one before it.
        Grid u(rows, columns, 0.0), v(rows, columns, 0.0);
        for (int j = 0; j < columns; ++j)
            for (int i = 1; i < rows; ++i)
                u(i, j) = u(i - 1, j) + (lattice.points[i - 1 + j * rows] - lattice.points[i + j * rows]).norm();
        for (int i = 0; i < rows; ++i)
            for (int j = 1; j < columns; ++j)
                v(i, j) = v(i, j - 1) + (lattice.points[i + (j - 1) * rows] - lattice.points[i + j * rows]).norm();
        // The lattice cell that holds a node, by its lowest corner, and the node's local position
        // within it.
        struct Spot {
            int i, j;
            double r, s;
        };
        std::vector<Spot> spots(loads.size());
        // Located once per pass and reused for all three load components, because the position
        // does not depend on the values.
        for (size_t n = 0; n < loads.size(); ++n) {
            Spot& spot = spots[n];
            const Point3d& p = grid.GetNodes3d()[n];
            StructGrid::find_quadrangle(p, lattice.points.data(), rows, columns, spot.i, spot.j);
            const Point3d* q = lattice.points.data();
            // The corners go in the order (i, j), (i + 1, j), (i, j + 1), (i + 1, j + 1), so r
            // belongs to the row direction and s to the column direction, as the bilinear weights
            // below expect.
            StructGrid::get_tutv(p, q[spot.i + spot.j * rows], q[spot.i + 1 + spot.j * rows],
                                 q[spot.i + (spot.j + 1) * rows], q[spot.i + 1 + (spot.j + 1) * rows], spot.r, spot.s);
        }
        for (int k = 0; k < 3; ++k) {
            Grid y(rows, columns, 0.0), y1(rows, columns, 0.0), y2(rows, columns, 0.0), y12(rows, columns, 0.0);
            for (int j = 0; j < columns; ++j)
                for (int i = 0; i < rows; ++i)
                    y(i, j) = lattice.values[i + j * rows][k];
            // The derivatives depend on y, so they are worked out afresh for each component,
            // before any node is evaluated.
            StructGrid::get_derivatives(u, v, y, y1, y2, y12);
            for (size_t n = 0; n < loads.size(); ++n) {
                const Spot& s = spots[n];
                double value = 0.0;
                // Only cells with a neighbour on every side get the bicubic patch. With 25 rows
                // the cells run from 0 to 23, and 1 to 22 pass; with 73 columns 1 to 70 pass. The
                // outer ring takes the bilinear branch.
                if (s.i >= 1 && s.i <= rows - 3 && s.j >= 1 && s.j <= columns - 3) {
                    cm2::matrix_fixed<double, 4, 4> c;
                    grid.get_bicubic_coefficients(u, v, y, y1, y2, y12, s.i, s.j, c);
                    // rk and sl hold the running powers of r and s, so the sum is c(a, b) * r^a *
                    // s^b without calling pow. sl must restart at 1 for each a.
                    double rk = 1.0;
                    for (int a = 0; a < 4; ++a, rk *= s.r) {
                        double sl = 1.0;
                        for (int b = 0; b < 4; ++b, sl *= s.s)
                            value += c(a, b) * rk * sl;
                    }
                } else {
                    // The four weights add up to 1. At r = 0 and s = 0 only the value at (i, j)
                    // remains.
                    value = (1.0 - s.r) * (1.0 - s.s) * y(s.i, s.j) + s.r * (1.0 - s.s) * y(s.i + 1, s.j) +
                            (1.0 - s.r) * s.s * y(s.i, s.j + 1) + s.r * s.s * y(s.i + 1, s.j + 1);
                }
                // The interpolated value times the node's area gives its load. This assigns
                // instead of adding, so the array needs no clearing between passes.
                loads[n][k] = value * areas[n];
            }
        }
        benchmark::DoNotOptimize(loads.data());
    }
    const std::unique_ptr<Point3d[]> ours(
        grid.GetLoadsFromAeroMeshData(lattice.values.data(), lattice.points.data(), rows, columns));
    for (size_t n = 0; n < loads.size(); ++n) {
        // This relies on Point3d's own comparison, where the other two checks in this file set a
        // tolerance.
        if (!(loads[n] == ours[n])) {
            state.SkipWithError("the reference's loads differ");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * grid.GetNumNodes());
}
BENCHMARK(StructMeshLoadsFromAeroLatticePlainReference)->Arg(5041)->Arg(20163)->Unit(benchmark::kMillisecond);

// 10,000 loads spread over the 20,163-node grid and a little beyond it.
struct PointLoads {
    std::vector<Point3d> at, loads;
    PointLoads()
    {
        for (int k = 0; k < 10000; ++k) {
            // The fractional parts of multiples of two irrational-like steps scatter the points
            // evenly and identically in every run. For k = 1 the point is about (6.23, 15.20). x
            // stays within -0.2 to 10.2 and z within -0.2 to 20.2, so some loads fall just off the
            // grid.
            const double x = -0.2 + 10.4 * std::fmod(k * 0.6180339887, 1.0);
            const double z = -0.2 + 20.4 * std::fmod(k * 0.7548776662, 1.0);
            at.emplace_back(x, 0.0, z);
            // The middle component grows with k, so two loads exchanged between nodes would show
            // in the sums.
            loads.emplace_back(1.0, 0.01 * k, -1.0);
        }
    }
};

void StructMeshLoadTransfer(benchmark::State& state)
{
    StructGrid& grid = AeroGrid(20163);
    const PointLoads p;
    for (auto _ : state) {
        std::unique_ptr<Point3d[]> out(grid.LoadTransfer(p.loads.data(), p.at.data(), static_cast<int>(p.at.size())));
        benchmark::DoNotOptimize(out.get());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.at.size()));
}
BENCHMARK(StructMeshLoadTransfer)->Unit(benchmark::kMillisecond);

// Every load against every triangle of every cell, in node order: the first that holds
// it takes it.
void StructMeshLoadTransferPlainReference(benchmark::State& state)
{
    StructGrid& grid = AeroGrid(20163);
    const PointLoads p;
    MeshLoadTransfer transfer(grid);
    // Called with no loads, and the returned array is freed at once; the cells are read from the
    // same object right after. This happens before the loop, so it is not timed.
    std::unique_ptr<Point3d[]>(transfer.LoadTransfer(nullptr, nullptr, 0));
    const auto& cells = transfer.GetCells();
    // One sum per cell. Cell i stands for node i, which is what allows the check at the end to
    // compare by index.
    std::vector<Point3d> out(cells.size());
    for (auto _ : state) {
        // Loads are added to the sums, so a further pass would double them without this reset.
        std::fill(out.begin(), out.end(), Point3d(0, 0, 0));
        for (size_t k = 0; k < p.at.size(); ++k) {
            const Point2d at(p.at[k].x, p.at[k].z);
            bool taken = false;
            // The break below leaves only the triangle loop, so the flag is needed to end the cell
            // loop too. A load on a shared border is thus counted once, for the lowest node, and a
            // load that no triangle holds is added nowhere.
            for (size_t i = 0; i < cells.size() && !taken; ++i) {
                for (const MeshLoadTransfer::Triangle& t : cells[i]) {
                    if (GeomUtil::TriangleInsideTest(t.p[0], t.p[1], t.p[2], at, 0.0)) {
                        out[i] += p.loads[k];
                        taken = true;
                        break;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    const std::unique_ptr<Point3d[]> ours(
        transfer.LoadTransfer(p.loads.data(), p.at.data(), static_cast<int>(p.at.size())));
    for (size_t i = 0; i < out.size(); ++i) {
        // The limit is an absolute distance of 1e-9, which leaves room for rounding when the loads
        // are summed in another order.
        if ((out[i] - ours[i]).norm() > 1e-9) {
            state.SkipWithError("the reference's nodal loads differ");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(p.at.size()));
}
// Fixed at one iteration, since a single pass may already visit up to 10,000 x 20,163 cells, about
// 200 million.
BENCHMARK(StructMeshLoadTransferPlainReference)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
