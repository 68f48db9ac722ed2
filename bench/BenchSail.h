// The 10 m benchmark sail (raked luff, leech falling in, a 12 cm belly) cut into
// bands of a fore and an aft patch, shared by the surface benches.
#pragma once

#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/ModelRounding.h"

#include <cmath>
#include <memory>

namespace benchsail {

constexpr double kSail = 1000000.0; // 10 m in model units

inline Point3d BellyPoint(double u, double v)
{
    const double z = kSail * v;
    const double luff = 0.1 * z;
    const double leech = kSail - 0.3 * z;
    const double depth = 12000.0 * 4.0 * u * (1.0 - u) * (1.0 - 0.5 * v);
    return Point3d(luff + (leech - luff) * u, depth, z);
}

// Any patch-list surface (the plain one or the sail surface) built on that sail.
template <class Surface>
std::unique_ptr<Surface> BellySail(int bands)
{
    auto surface = std::make_unique<Surface>();
    for (int k = 0; k < bands; ++k) {
        const double v0 = static_cast<double>(k) / bands, v1 = static_cast<double>(k + 1) / bands;
        for (double u0 : {0.0, 0.5}) {
            Point3d net[16];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    net[4 * i + j] = BellyPoint(u0 + 0.5 * j / 3.0, v0 + (v1 - v0) * i / 3.0);
            surface->AddPatch(new CubicBezierPatch(net));
        }
    }
    surface->RebuildSurfaceTangents(false);
    return surface;
}

// ---- The reference the surface benches run beside ours: a plain loop over the same
// ---- control nets, the tensor-product sums evaluated directly in doubles.

// Each coordinate rounded half up to whole model units.
inline Point3i Whole(const Point3d& v)
{
    return Point3i(modelunits::roundHalfUp(v.x), modelunits::roundHalfUp(v.y), modelunits::roundHalfUp(v.z));
}

// The cubic Bernstein weights at a parameter and their derivatives.
struct Basis {
    double b[4];
    double d[4];
};

inline Basis BasisAt(double t)
{
    const double u = 1.0 - t;
    return {{u * u * u, 3.0 * u * u * t, 3.0 * u * t * t, t * t * t},
            {-3.0 * u * u, 3.0 * u * (u - 2.0 * t), 3.0 * t * (2.0 * u - t), 3.0 * t * t}};
}

// The four control rows of a patch evaluated at one s: their points and derivatives,
// from which every sample of that column follows with four-term sums.
struct DirectColumn {
    double r[4][3];
    double dr[4][3];

    Point3d PointAt(double t) const
    {
        const double u = 1.0 - t;
        return Sum(r, u * u * u, 3.0 * u * u * t, 3.0 * u * t * t, t * t * t);
    }
    Point3d PointAt(const Basis& t) const { return Sum(r, t.b[0], t.b[1], t.b[2], t.b[3]); }
    // The unit normal (dS/dt) x (dS/ds), the tangents taken to whole model units as the
    // surface's own normals take them.
    Point3d NormalAt(const Basis& t) const
    {
        const Point3d q(Whole(Sum(r, t.d[0], t.d[1], t.d[2], t.d[3])));
        const Point3d w(Whole(Sum(dr, t.b[0], t.b[1], t.b[2], t.b[3])));
        const Point3d n(q.y * w.z - q.z * w.y, q.z * w.x - q.x * w.z, q.x * w.y - q.y * w.x);
        return n * (1.0 / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z));
    }

private:
    static Point3d Sum(const double (&v)[4][3], double b0, double b1, double b2, double b3)
    {
        return Point3d(b0 * v[0][0] + b1 * v[1][0] + b2 * v[2][0] + b3 * v[3][0],
                       b0 * v[0][1] + b1 * v[1][1] + b2 * v[2][1] + b3 * v[3][1],
                       b0 * v[0][2] + b1 * v[1][2] + b2 * v[2][2] + b3 * v[3][2]);
    }
};

// A patch's sixteen control points, row i (t) by column j (s).
struct DirectNet {
    double p[4][4][3];

    explicit DirectNet(const CubicBezierPatch& patch)
    {
        Point3d net[16];
        patch.GetControlsPointsFinal(net);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                p[i][j][0] = net[4 * i + j].x;
                p[i][j][1] = net[4 * i + j].y;
                p[i][j][2] = net[4 * i + j].z;
            }
    }

    DirectColumn ColumnAt(const Basis& s) const
    {
        DirectColumn column;
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 3; ++c) {
                column.r[i][c] = s.b[0] * p[i][0][c] + s.b[1] * p[i][1][c] + s.b[2] * p[i][2][c] + s.b[3] * p[i][3][c];
                column.dr[i][c] = s.d[0] * p[i][0][c] + s.d[1] * p[i][1][c] + s.d[2] * p[i][2][c] + s.d[3] * p[i][3][c];
            }
        return column;
    }

    // Whether all sixteen points lie on one side of the level z, so that the patch
    // cannot reach it.
    bool Below(double z) const { return Side(z, -1.0); }
    bool Above(double z) const { return Side(z, 1.0); }

private:
    bool Side(double z, double sign) const
    {
        for (const auto& row : p)
            for (const auto& q : row)
                if (sign * (q[2] - z) <= 0.0)
                    return false;
        return true;
    }
};

} // namespace benchsail
