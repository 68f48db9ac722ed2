// A membrane model for the solver's own tests and its CalculiX comparison: nodes,
// triangles, holds, loads and an isotropic or per-element material, handed to our
// sail-and-rig entry point in its layouts, with the outputs read back per node and
// element. Also the meshes the tests share: a strip, a square and a sail-shaped fan.
#pragma once

#include "analysis/struct/solver/Tensolve.h"
#include "geometry/Point3d.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

namespace membranetest {

struct MembraneCase {
    std::vector<Point3d> nodes;
    std::vector<std::array<int, 3>> triangles;  // 0-based
    std::vector<std::array<int, 3>> holds;      // per node, 1 held
    std::vector<Point3d> loads;
    std::vector<Point3d> prescribed;
    float youngs = 1e9f;
    float poisson = 0.3f;
    float thickness = 1e-3f;
    // Per element, row by row, when not empty (the analysis type becomes 2).
    std::vector<std::array<double, 9>> dMatrices;
    bool wrinkling = false;
    float wrinklingFactor = 0.01f;
    // The luff-sag model, when it has nodes: its members (0-based ends; kinds 0 and 1
    // beams, 2 and 3 cables), its last `cableSupports` nodes held, and the couplings of
    // cable nodes to sail nodes (0-based).
    struct CableMember {
        int a;
        int b;
        int kind;
        float youngs;
        float shear;
        float area;
        std::array<float, 3> moment;  // torsion constant, I y, I z
    };
    std::vector<Point3d> cableNodes;
    std::vector<CableMember> cableMembers;
    int32_t cableSupports = 0;
    std::vector<std::array<int, 2>> couplings;
    int32_t loadSteps = 1;
    double minimumError = 1e-8;

    // Outputs.
    std::vector<double> displaced;
    std::vector<double> finalLoads;
    std::vector<float> stress1, stress2, vonMises, angle, strain1, strain2, wrinkleAmount, wrinkleDirection,
        strainComponents;
    std::vector<double> cableDisplaced;  // 6 per cable node
    std::vector<float> cableLoads;       // 6 per member
    std::vector<float> cableForces;      // 6 per cable node
    int32_t status = -1;
    int32_t iterations = 0;

    int N() const { return static_cast<int>(nodes.size()); }
    int E() const { return static_cast<int>(triangles.size()); }

    int AddNode(const Point3d& p)
    {
        nodes.push_back(p);
        holds.push_back({0, 0, 0});
        loads.emplace_back();
        prescribed.emplace_back();
        return N() - 1;
    }
    Point3d Displacement(int i) const
    {
        return Point3d(displaced[3 * i], displaced[3 * i + 1], displaced[3 * i + 2]) - nodes[static_cast<size_t>(i)];
    }
    Point3d Force(int i) const { return Point3d(finalLoads[3 * i], finalLoads[3 * i + 1], finalLoads[3 * i + 2]); }
    Point3d CableDisplacement(int j) const
    {
        return Point3d(cableDisplaced[6 * j], cableDisplaced[6 * j + 1], cableDisplaced[6 * j + 2]) -
               cableNodes[static_cast<size_t>(j)];
    }

    int32_t Solve()
    {
        const int n = N();
        const int e = E();
        displaced.assign(3 * static_cast<size_t>(n), 0.0);
        std::vector<double> mesh(3 * static_cast<size_t>(n));
        std::vector<float> f(3 * static_cast<size_t>(n)), d(3 * static_cast<size_t>(n));
        std::vector<int32_t> c(3 * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Point3d& p = nodes[static_cast<size_t>(i)];
            const double xyz[3] = {p.x, p.y, p.z};
            const double l[3] = {loads[i].x, loads[i].y, loads[i].z};
            const double u[3] = {prescribed[i].x, prescribed[i].y, prescribed[i].z};
            for (int k = 0; k < 3; ++k) {
                displaced[3 * i + k] = mesh[3 * i + k] = xyz[k];
                f[3 * i + k] = static_cast<float>(l[k]);
                d[3 * i + k] = static_cast<float>(u[k]);
                c[3 * i + k] = holds[static_cast<size_t>(i)][static_cast<size_t>(k)];
            }
        }
        std::vector<int32_t> conn(3 * static_cast<size_t>(e));
        for (int t = 0; t < e; ++t)
            for (int k = 0; k < 3; ++k)
                conn[static_cast<size_t>(k * e + t)] = triangles[static_cast<size_t>(t)][static_cast<size_t>(k)] + 1;
        std::vector<double> dm;
        std::vector<float> th;
        if (!dMatrices.empty()) {
            dm.assign(9 * static_cast<size_t>(e), 0.0);
            th.assign(static_cast<size_t>(e), thickness);
            for (int t = 0; t < e; ++t)
                for (int k = 0; k < 9; ++k)
                    dm[static_cast<size_t>(k * e + t)] = dMatrices[static_cast<size_t>(t)][static_cast<size_t>(k)];
        }
        finalLoads.assign(3 * static_cast<size_t>(n), 0.0);
        for (std::vector<float>* v : {&stress1, &stress2, &vonMises, &angle, &strain1, &strain2, &wrinkleAmount,
                                      &wrinkleDirection})
            v->assign(static_cast<size_t>(e), 0.0f);
        strainComponents.assign(3 * static_cast<size_t>(e), 0.0f);
        std::vector<float> correction(3 * static_cast<size_t>(e), 0.0f);
        const int32_t type = (dMatrices.empty() ? 0 : 2) + (wrinkling ? 1 : 0);
        const int32_t M = static_cast<int32_t>(cableNodes.size());
        const int32_t B = static_cast<int32_t>(cableMembers.size());
        const int32_t L = static_cast<int32_t>(couplings.size());
        cableDisplaced.assign(6 * static_cast<size_t>(M), 0.0);
        for (int32_t j = 0; j < M; ++j) {
            cableDisplaced[6 * static_cast<size_t>(j)] = cableNodes[static_cast<size_t>(j)].x;
            cableDisplaced[6 * static_cast<size_t>(j) + 1] = cableNodes[static_cast<size_t>(j)].y;
            cableDisplaced[6 * static_cast<size_t>(j) + 2] = cableNodes[static_cast<size_t>(j)].z;
        }
        const std::vector<double> cableStart = cableDisplaced;
        cableForces.assign(6 * static_cast<size_t>(M), 0.0f);
        cableLoads.assign(6 * static_cast<size_t>(B), 0.0f);
        std::vector<float> ca, cmx, cmy, cmz, cy, cg;
        std::vector<int32_t> kind, first, second, work(6 * static_cast<size_t>(M) + 1, 0), joins;
        for (const CableMember& m : cableMembers) {
            ca.push_back(m.area);
            cmx.push_back(m.moment[0]);
            cmy.push_back(m.moment[1]);
            cmz.push_back(m.moment[2]);
            cy.push_back(m.youngs);
            cg.push_back(m.shear);
            kind.push_back(m.kind);
            first.push_back(m.a + 1);
            second.push_back(m.b + 1);
        }
        for (const auto& c : couplings) {
            joins.push_back(c[0] + 1);
            joins.push_back(c[1] + 1);
        }
        auto data = [](auto& v) { return v.empty() ? nullptr : v.data(); };
        const int32_t solver = 3, option = 0, index = 0, S = 0, Nb = 0;
        const int32_t sc = cableSupports;
        const double damping = 0.0;
        const float coefficient = 0.29f;
        std::atomic<int32_t> iteration{0}, step{0}, word{-1};
        std::atomic<double> residual{0.0}, cable{0.0};
        const float* youngsArg = &youngs;
        SAILRIG_mp_RUNSAILRIG(&type, &solver, &damping, &minimumError, &option, &index, &loadSteps, &iteration, &step,
                              &residual, &word, &e, &n, &S, displaced.data(), correction.data(), nullptr, f.data(),
                              conn.data(), c.data(), youngsArg, &poisson, &thickness, dm.empty() ? nullptr : dm.data(),
                              th.empty() ? nullptr : th.data(), &wrinklingFactor, nullptr, nullptr, nullptr, &Nb,
                              &coefficient, finalLoads.data(), stress1.data(), stress2.data(), vonMises.data(),
                              angle.data(), strain1.data(), strain2.data(), wrinkleAmount.data(),
                              wrinkleDirection.data(), nullptr, data(ca), data(cmx), data(cmy), data(cmz), data(cy),
                              data(cg), work.data(), data(kind), data(first), data(second), work.data(), &M, &B, &sc,
                              data(cableDisplaced), data(cableLoads), data(cableForces), &cable, &index, data(joins),
                              &L, d.data(), M > 0 ? cableStart.data() : nullptr, mesh.data(), strainComponents.data());
        status = word.load();
        iterations = iteration.load();
        return status;
    }
};

// The plane-stress stiffness D (Pa, row by row) of a woven cloth: modulus `warp` along
// its warp and `fill` across it, nu the contraction of a pull along the warp, g its
// shear modulus, and the warp at `angle` radians from the x axis of the frame D is given
// in: R Q R^T, R turning the warp frame's stresses into that frame's.
inline std::array<double, 9> WovenStiffness(double warp, double fill, double nu, double g, double angle)
{
    const double d = 1.0 - nu * nu * fill / warp;
    const double q[9] = {warp / d, nu * fill / d, 0.0, nu * fill / d, fill / d, 0.0, 0.0, 0.0, g};
    const double c = std::cos(angle), s = std::sin(angle);
    const double r[9] = {c * c, s * s, -2.0 * c * s, s * s, c * c, 2.0 * c * s, c * s, -c * s, c * c - s * s};
    std::array<double, 9> out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    out[static_cast<size_t>(3 * i + j)] += r[3 * i + k] * q[3 * k + l] * r[3 * j + l];
    return out;
}

// Every element of a flat case in the x-z plane made of that woven cloth, its warp at
// `angle` from x, each D given in its element's frame (x along its first edge).
inline void LayWovenCloth(MembraneCase& c, double warp, double fill, double nu, double g, double angle)
{
    c.dMatrices.clear();
    for (const auto& t : c.triangles) {
        const Point3d& a = c.nodes[static_cast<size_t>(t[0])];
        const Point3d& b = c.nodes[static_cast<size_t>(t[1])];
        const Point3d& d = c.nodes[static_cast<size_t>(t[2])];
        const double edge = std::atan2(b.z - a.z, b.x - a.x);
        // The element's y axis is its normal (b - a) x (d - a) crossed with the edge: the
        // plane's z turned by the edge where the normal points along -y, -z where along +y.
        const double turn = (b.x - a.x) * (d.z - a.z) - (b.z - a.z) * (d.x - a.x);
        c.dMatrices.push_back(WovenStiffness(warp, fill, nu, g, turn > 0.0 ? angle - edge : edge - angle));
    }
}

// A rows x cols grid of squares, each cut into two triangles, in the x-z plane at y = 0.
inline MembraneCase GridCase(int cols, int rows, double width, double height)
{
    MembraneCase c;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i)
            c.AddNode(Point3d(width * i / cols, 0.0, height * j / rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int a = i + (cols + 1) * j;
            const int b = a + 1;
            const int d = a + cols + 1;
            c.triangles.push_back({a, b, d + 1});
            c.triangles.push_back({a, d + 1, d});
        }
    return c;
}

// A strip length x width along x, held at x = 0 in x (and y, z at one node), pulled by
// `force` in x shared over the far end.
inline MembraneCase StripCase(double length, double width, double force, int cols = 4, int rows = 1)
{
    MembraneCase c = GridCase(cols, rows, length, width);
    for (int j = 0; j <= rows; ++j) {
        const int first = (cols + 1) * j;
        c.holds[static_cast<size_t>(first)] = {1, 1, j == 0 ? 1 : 0};
        const int last = first + cols;
        c.holds[static_cast<size_t>(last)][1] = 1;
        const double share = (j == 0 || j == rows) ? 0.5 / rows : 1.0 / rows;
        c.loads[static_cast<size_t>(last)].x = force * share;
    }
    return c;
}

// A sail-shaped triangle (tack at the origin, clew at `foot` along x, head at `luff` up
// z) meshed in `rows` rows of triangles: row j has j + 1 nodes... as a fan of strips.
inline MembraneCase SailCase(double foot, double luff, int rows)
{
    MembraneCase c;
    std::vector<std::vector<int>> row(static_cast<size_t>(rows + 1));
    for (int j = 0; j <= rows; ++j) {
        const double z = luff * j / rows;
        const int count = rows - j;
        const double chord = foot * (1.0 - static_cast<double>(j) / rows);
        for (int i = 0; i <= count; ++i)
            row[static_cast<size_t>(j)].push_back(
                c.AddNode(Point3d(count == 0 ? 0.0 : chord * i / count, 0.0, z)));
    }
    for (int j = 0; j < rows; ++j) {
        const std::vector<int>& lo = row[static_cast<size_t>(j)];
        const std::vector<int>& hi = row[static_cast<size_t>(j + 1)];
        for (size_t i = 0; i + 1 < lo.size(); ++i) {
            c.triangles.push_back({lo[i], lo[i + 1], hi[i]});
            if (i + 1 < hi.size())
                c.triangles.push_back({lo[i + 1], hi[i + 1], hi[i]});
        }
    }
    return c;
}

} // namespace membranetest
