// Nodal loads from an aerodynamic lattice: the cell each node falls in, the bicubic
// weight table, and the fields that lattices of 3 x 3, 4 x 4 and 6 x 6 points carry over
// exactly (constant, bilinear, and biquadratic inside), with the degenerate cells that
// must not give loads that are not numbers.
#include "analysis/struct/CStructMesh.h"

#include "platform/CapturingMessageSink.h"

#include "StructHandMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using structtest::StructHandMesh;
using SmlField = std::function<double(double x, double z)>;

// A regular lattice in the x-z plane: point (i, j) at (x0 + i hx, 0, z0 + j hz).
std::vector<Point3d> SmlLattice(int rows, int columns, double x0, double z0, double hx, double hz)
{
    std::vector<Point3d> out(static_cast<size_t>(rows * columns));
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i)
            out[static_cast<size_t>(i + j * rows)] = Point3d(x0 + i * hx, 0.0, z0 + j * hz);
    return out;
}

// The field as the three components (f, 2 f, -f) of a vector at every lattice point.
std::vector<Point3d> SmlValues(const std::vector<Point3d>& lattice, const SmlField& f)
{
    std::vector<Point3d> out;
    for (const Point3d& p : lattice) {
        const double v = f(p.x, p.z);
        out.emplace_back(v, 2.0 * v, -v);
    }
    return out;
}

// A mesh whose nodes are the given points (one element on the first three), without
// node-to-element lists, so the loads are the interpolated values themselves.
StructHandMesh SmlNodes(const std::vector<Point3d>& nodes)
{
    StructHandMesh mesh(nodes, {{{0, 1, 2}}});
    mesh.DropNodeElemLists();
    return mesh;
}

std::unique_ptr<Point3d[]> SmlLoads(StructHandMesh& mesh, const std::vector<Point3d>& lattice,
                                    const std::vector<Point3d>& values, int rows, int columns)
{
    return std::unique_ptr<Point3d[]>(mesh.GetLoadsFromAeroMeshData(values.data(), lattice.data(), rows, columns));
}

} // namespace

TEST(StructMeshLattice, CellOfAPointGivesBottomAndLeftEdgesToTheCellAndTakesPointsBeyondTheBorder)
{
    // 4 x 4 points one metre apart from (0, 0): cells (0..2, 0..2).
    const std::vector<Point3d> lattice = SmlLattice(4, 4, 0.0, 0.0, 1.0, 1.0);
    struct Case {
        const char* what;
        Point3d p;
        int i, j;
    };
    const Case cases[] = {
        {"inside", Point3d(1.5, 0, 1.5), 1, 1},
        {"on a shared vertical edge", Point3d(1.0, 0, 1.5), 1, 1},
        {"on a shared horizontal edge", Point3d(1.5, 0, 2.0), 1, 2},
        {"on a shared corner", Point3d(2.0, 0, 2.0), 2, 2},
        {"just below an edge", Point3d(1.5, 0, 1.99999), 1, 1},
        {"beyond the left", Point3d(-7.0, 0, 1.5), 0, 1},
        {"beyond the top right", Point3d(9.0, 0, 9.0), 2, 2},
        {"below the foot", Point3d(2.5, 0, -1.0), 2, 0},
        {"on the outer right edge", Point3d(3.0, 0, 0.5), 2, 0},
    };
    for (const Case& c : cases) {
        int i = -1, j = -1;
        EXPECT_TRUE(StructHandMesh::find_quadrangle(c.p, lattice.data(), 4, 4, i, j)) << c.what;
        EXPECT_EQ(i, c.i) << c.what;
        EXPECT_EQ(j, c.j) << c.what;
    }
    int i = -1, j = -1;
    EXPECT_FALSE(StructHandMesh::find_quadrangle(Point3d(std::nan(""), 0, 1), lattice.data(), 4, 4, i, j));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 0);
}

TEST(StructMeshLattice, LocalCoordinatesAreLimitedAndZeroWhereACellHasNoExtent)
{
    const Point3d a(0, 0, 0), b(2, 0, 0), c(0, 0, 1), d(2, 0, 1);
    double t = -1, u = -1;
    StructHandMesh::get_tutv(Point3d(0.5, 0, 0.25), a, b, c, d, t, u);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_DOUBLE_EQ(u, 0.25);
    StructHandMesh::get_tutv(Point3d(-5, 0, 4), a, b, c, d, t, u);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(u, 1.0);
    // Both rows at one height, and left and right sides met: nothing to divide by.
    StructHandMesh::get_tutv(Point3d(0.5, 0, 3), a, b, Point3d(0, 0, 0), Point3d(2, 0, 0), t, u);
    EXPECT_EQ(u, 0.0);
    EXPECT_DOUBLE_EQ(t, 0.25);
    StructHandMesh::get_tutv(Point3d(0.5, 0, 0.5), a, a, c, c, t, u);
    EXPECT_EQ(t, 0.0);
    EXPECT_DOUBLE_EQ(u, 0.5);
}

TEST(StructMeshLattice, WeightTableReproducesABicubicFromItsCornerDerivatives)
{
    // p(x, z) = sum a_kl x^k z^l on cells of 0.5 by 0.25: with exact derivatives at the
    // corners the patch is p itself.
    const double a[4][4] = {{1.0, -2.0, 0.5, 0.25}, {3.0, 0.75, -1.5, 2.0}, {-0.5, 1.25, 1.0, -0.75}, {0.125, -1.0, 0.5, 1.5}};
    auto poly = [&](double x, double z, int dx, int dz) {
        double sum = 0.0;
        for (int k = dx; k < 4; ++k) {
            for (int l = dz; l < 4; ++l) {
                double c = a[k][l];
                for (int m = 0; m < dx; ++m)
                    c *= k - m;
                for (int m = 0; m < dz; ++m)
                    c *= l - m;
                sum += c * std::pow(x, k - dx) * std::pow(z, l - dz);
            }
        }
        return sum;
    };
    const std::vector<Point3d> lattice = SmlLattice(4, 4, 0.5, -0.25, 0.5, 0.25);
    cm2::dense2D<double> u(4, 4), v(4, 4), y(4, 4), y1(4, 4), y2(4, 4), y12(4, 4);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            const Point3d& p = lattice[static_cast<size_t>(i + 4 * j)];
            u(i, j) = 0.5 * i;
            v(i, j) = 0.25 * j;
            y(i, j) = poly(p.x, p.z, 0, 0);
            y1(i, j) = poly(p.x, p.z, 1, 0);
            y2(i, j) = poly(p.x, p.z, 0, 1);
            y12(i, j) = poly(p.x, p.z, 1, 1);
        }
    }
    StructHandMesh mesh = SmlNodes({Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 1)});
    for (auto [ci, cj] : {std::pair{1, 1}, std::pair{0, 2}, std::pair{2, 0}}) {
        cm2::matrix_fixed<double, 4, 4> c;
        mesh.get_bicubic_coefficients(u, v, y, y1, y2, y12, ci, cj, c);
        for (double r : {0.0, 0.3, 0.5, 1.0}) {
            for (double s : {0.0, 0.7, 1.0}) {
                double value = 0.0;
                for (int k = 0; k < 4; ++k)
                    for (int l = 0; l < 4; ++l)
                        value += c(k, l) * std::pow(r, k) * std::pow(s, l);
                const double x = 0.5 + 0.5 * (ci + r), z = -0.25 + 0.25 * (cj + s);
                EXPECT_NEAR(value, poly(x, z, 0, 0), 1e-12) << ci << cj << " r " << r << " s " << s;
            }
        }
    }
}

TEST(StructMeshLattice, CellSidesAreMeasuredAlongItsSecondCornerColumnAndFirstRow)
{
    // A cell whose sides differ: 2 along its first row but 5 along its second, 1 up its
    // first column but 3 up its second. The s and r slopes at the first corner scale by
    // the second column's 3 and the first row's 2.
    cm2::dense2D<double> u(2, 2, 0.0), v(2, 2, 0.0), y(2, 2, 0.0), y1(2, 2, 0.0), y2(2, 2, 0.0), y12(2, 2, 0.0);
    u(1, 0) = 2.0, u(1, 1) = 5.0;
    v(0, 1) = 1.0, v(1, 1) = 3.0;
    y1(0, 0) = 1.0;
    y2(0, 0) = 1.0;
    StructHandMesh mesh = SmlNodes({Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 0, 1)});
    cm2::matrix_fixed<double, 4, 4> c;
    mesh.get_bicubic_coefficients(u, v, y, y1, y2, y12, 0, 0, c);
    EXPECT_EQ(c(1, 0), 2.0);
    EXPECT_EQ(c(0, 1), 3.0);
    EXPECT_EQ(c(0, 0), 0.0);
}

TEST(StructMeshLattice, FieldsTheLatticeCarriesOverExactly)
{
    struct Case {
        const char* what;
        int rows, columns;
        SmlField field;
        // Nodes and the value each must take (NaN: the field's own value).
        std::vector<std::pair<Point3d, double>> nodes;
    };
    const double own = std::nan("");
    const SmlField bilinear = [](double x, double z) { return 2.0 + 0.5 * x - 1.25 * z + 0.75 * x * z; };
    const SmlField biquadratic = [](double x, double z) { return x * x * z * z - 3.0 * x * z + z * z; };
    const SmlField constant = [](double, double) { return 4.2; };
    const Case cases[] = {
        // Every cell of 3 x 3 points touches the border: bilinear throughout.
        {"3 x 3 bilinear", 3, 3, bilinear,
         {{Point3d(0.3, 0, 0.2), own}, {Point3d(1.7, 0, 1.9), own}, {Point3d(1.0, 0, 0.5), own}}},
        // Only cell (1, 1) of 4 x 4 points is bicubic (exact for a biquadratic with
        // central differences); cell (0, 0) is bilinear: at its centre the mean of its
        // corners' 0, 0, 1 and -1, where the field itself is -0.4375.
        {"4 x 4 biquadratic", 4, 4, biquadratic,
         {{Point3d(1.5, 0, 1.5), own}, {Point3d(1.2, 0, 1.9), own}, {Point3d(0.5, 0, 0.5), (0.0 + 0.0 + 1.0 - 1.0) / 4.0}}},
        {"6 x 6 biquadratic inside", 6, 6, biquadratic,
         {{Point3d(1.5, 0, 1.5), own}, {Point3d(3.9, 0, 1.1), own}, {Point3d(2.0, 0, 3.25), own}}},
        {"6 x 6 constant, inside, on the border and beyond", 6, 6, constant,
         {{Point3d(2.5, 0, 2.5), own}, {Point3d(0.1, 0, 4.9), own}, {Point3d(-3.0, 0, 8.0), own},
          {Point3d(11.0, 0, -2.0), own}}},
    };
    for (const Case& c : cases) {
        const std::vector<Point3d> lattice = SmlLattice(c.rows, c.columns, 0.0, 0.0, 1.0, 1.0);
        const std::vector<Point3d> values = SmlValues(lattice, c.field);
        std::vector<Point3d> nodes;
        for (const auto& [p, v] : c.nodes)
            nodes.push_back(p);
        StructHandMesh mesh = SmlNodes(nodes);
        const std::unique_ptr<Point3d[]> loads = SmlLoads(mesh, lattice, values, c.rows, c.columns);
        for (size_t n = 0; n < nodes.size(); ++n) {
            const double want = std::isnan(c.nodes[n].second) ? c.field(nodes[n].x, nodes[n].z) : c.nodes[n].second;
            EXPECT_NEAR(loads[n].x, want, 1e-12) << c.what << " node " << n;
            EXPECT_NEAR(loads[n].y, 2.0 * want, 1e-12) << c.what << " node " << n;
            EXPECT_NEAR(loads[n].z, -want, 1e-12) << c.what << " node " << n;
        }
    }
}

TEST(StructMeshLattice, ConstantPressureGivesEachNodeItsTributaryArea)
{
    // Two elements of 1 m^2 under the lattice; the node forces add up to pressure x area.
    StructHandMesh mesh({Point3d(0.5, 0, 0.5), Point3d(2.5, 0, 0.5), Point3d(2.5, 0, 1.5), Point3d(0.5, 0, 1.5)},
                        {{{0, 1, 2}}, {{0, 2, 3}}});
    const std::vector<Point3d> lattice = SmlLattice(5, 5, 0.0, 0.0, 1.0, 0.5);
    const std::vector<Point3d> values(lattice.size(), Point3d(0, 0, 150.0));
    const std::unique_ptr<Point3d[]> loads = SmlLoads(mesh, lattice, values, 5, 5);
    const std::unique_ptr<double[]> areas(mesh.GetVoronoiElemAreas());
    double total = 0.0;
    for (int n = 0; n < 4; ++n) {
        EXPECT_DOUBLE_EQ(loads[n].z, 150.0 * areas[n]) << n;
        EXPECT_EQ(loads[n].x, 0.0);
        total += loads[n].z;
    }
    EXPECT_NEAR(total, 300.0, 1e-9);
}

TEST(StructMeshLattice, CollapsedLatticeGivesNumbersNotNaN)
{
    // The top two rows of the lattice gathered into the head, as over a sail's head: the
    // cells there have no height and no width, and the points no spacing.
    std::vector<Point3d> lattice = SmlLattice(5, 5, 0.0, 0.0, 1.0, 1.0);
    const Point3d head(2.0, 0.0, 3.0);
    for (int j = 3; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            lattice[static_cast<size_t>(i + 5 * j)] = head;
    std::vector<Point3d> values = SmlValues(lattice, [](double x, double z) { return 1.0 + x + z * z; });
    values[static_cast<size_t>(2 + 5 * 3)] = Point3d(7, 7, 7); // panels may meet at the head with other values
    StructHandMesh mesh = SmlNodes({head, Point3d(1.8, 0, 2.5), Point3d(0.5, 0, 0.5), Point3d(3.9, 0, 2.9)});
    const std::unique_ptr<Point3d[]> loads = SmlLoads(mesh, lattice, values, 5, 5);
    for (int n = 0; n < mesh.GetNumNodes(); ++n)
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(std::isfinite(loads[n][k])) << "node " << n << " component " << k;
    EXPECT_DOUBLE_EQ(loads[2].x, (1.0 + 2.0 + 2.0 + 3.0) / 4.0); // bilinear in cell (0, 0)

    // Differences over no distance are 0; the others are still taken.
    cm2::dense2D<double> u(3, 3, 0.0), v(3, 3, 0.0), y(3, 3, 0.0), y1(3, 3, -1.0), y2(3, 3, -1.0), y12(3, 3, -1.0);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            v(i, j) = j;
            y(i, j) = 10.0 * i + j;
        }
    StructHandMesh::get_derivatives(u, v, y, y1, y2, y12);
    EXPECT_EQ(y1(1, 1), 0.0);
    EXPECT_EQ(y12(1, 1), 0.0);
    EXPECT_EQ(y2(1, 1), 1.0);
    EXPECT_EQ(y1(0, 1), -1.0) << "border entries are not written";
}

TEST(StructMeshLattice, NodesInNoCellAreReportedOncePerCall)
{
    const std::vector<Point3d> lattice = SmlLattice(4, 4, 0.0, 0.0, 1.0, 1.0);
    const std::vector<Point3d> values(lattice.size(), Point3d(1, 1, 1));
    const double nan = std::nan("");
    StructHandMesh mesh = SmlNodes({Point3d(1.5, 0, 1.5), Point3d(nan, 0, nan), Point3d(nan, 0, 1.0)});
    platform::CapturingMessageSink sink;
    const std::unique_ptr<Point3d[]> loads = SmlLoads(mesh, lattice, values, 4, 4);
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].text, "Quadrangle not found!");
    EXPECT_EQ(loads[0], Point3d(1, 1, 1));
    // One component on its own: once more, once.
    const cm2::dense2D<double> zero(4, 4, 0.0), two(4, 4, 2.0);
    const std::unique_ptr<double[]> component(
        mesh.interpolate_nodes(zero, zero, two, zero, zero, zero, lattice.data(), 4, 4));
    EXPECT_EQ(sink.Messages().size(), 2u);
    EXPECT_EQ(component[0], 2.0);
    // A lattice without cells places no node at all.
    const std::unique_ptr<Point3d[]> none = SmlLoads(mesh, lattice, values, 1, 16);
    EXPECT_EQ(sink.Messages().size(), 3u);
    EXPECT_EQ(none[0], Point3d(0, 0, 0));
}
