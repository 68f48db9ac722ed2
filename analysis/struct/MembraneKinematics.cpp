// The constant-strain membrane triangle measured from its unstressed shape: its shape
// gradients, deformation gradient, Green-Lagrange strain, nodal forces and tangent.
#include "analysis/struct/MembraneKinematics.h"

#include <algorithm>
#include <cmath>

namespace membranekinematics {
namespace {

// Works out how a flat three-node element strains and what forces and stiffness follow.
// MakeTriangleShape takes the unstressed corners and must return true before its gradients are
// used; DeformTriangle joins them with the current positions into F, strain and B. The caller puts
// the strain through its material law and hands the results to the Add functions, which add to
// what the array already holds, so it must start at zero.
double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The smallest twice-area a triangle may have against its squared sides.
constexpr double kDegenerateShare = 1e-14;

} // namespace

bool MakeTriangleShape(const double* X0, const double* X1, const double* X2, TriangleShape& shape)
{
    const double a[3] = {X1[0] - X0[0], X1[1] - X0[1], X1[2] - X0[2]};
    const double b[3] = {X2[0] - X0[0], X2[1] - X0[1], X2[2] - X0[2]};
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double twiceArea = std::sqrt(Dot(n, n));
    // Written as a negation so that a twice-area that is not a number also fails. Passing means
    // the first edge has a length to divide by.
    if (!(twiceArea > kDegenerateShare * std::max(1.0, Dot(a, a) + Dot(b, b))))
        return false;
    // The frame of the first edge: ex along it, ey = the unit normal x ex.
    const double lengthA = std::sqrt(Dot(a, a));
    const double ex[3] = {a[0] / lengthA, a[1] / lengthA, a[2] / lengthA};
    const double nz[3] = {n[0] / twiceArea, n[1] / twiceArea, n[2] / twiceArea};
    const double ey[3] = {nz[1] * ex[2] - nz[2] * ex[1], nz[2] * ex[0] - nz[0] * ex[2], nz[0] * ex[1] - nz[1] * ex[0]};
    const double x[3] = {0.0, lengthA, Dot(b, ex)};
    const double y[3] = {0.0, 0.0, Dot(b, ey)};
    shape.area = 0.5 * twiceArea;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        // Legs of 1 along x and y give gx = (-1, 1, 0) and gy = (-1, 0, 1). Each set sums to zero,
        // so shifting the whole triangle leaves F as it was.
        shape.gx[i] = (y[j] - y[k]) / twiceArea;
        shape.gy[i] = (x[k] - x[j]) / twiceArea;
    }
    return true;
}

void DeformTriangle(const TriangleShape& shape, const double* x0, const double* x1, const double* x2,
                    TriangleDeformation& deformation)
{
    const double* x[3] = {x0, x1, x2};
    double(&F)[3][2] = deformation.F;
    for (int r = 0; r < 3; ++r) {
        F[r][0] = shape.gx[0] * x[0][r] + shape.gx[1] * x[1][r] + shape.gx[2] * x[2][r];
        F[r][1] = shape.gy[0] * x[0][r] + shape.gy[1] * x[1][r] + shape.gy[2] * x[2][r];
    }
    const double f0[3] = {F[0][0], F[1][0], F[2][0]};
    const double f1[3] = {F[0][1], F[1][1], F[2][1]};
    // A stretch of 1.1 along X gives 0.5 * (1.21 - 1) = 0.105. A pure turn keeps both columns at
    // unit length and square to each other, so all three strains stay 0.
    deformation.strain[0] = 0.5 * (Dot(f0, f0) - 1.0);
    deformation.strain[1] = 0.5 * (Dot(f1, f1) - 1.0);
    deformation.strain[2] = Dot(f0, f1);
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 3; ++r) {
            // Derivatives of the strains above by coordinate r of node i. They contain F, so B
            // holds only for these positions.
            deformation.B[0][3 * i + r] = shape.gx[i] * f0[r];
            deformation.B[1][3 * i + r] = shape.gy[i] * f1[r];
            deformation.B[2][3 * i + r] = shape.gx[i] * f1[r] + shape.gy[i] * f0[r];
        }
}

void AddTriangleForces(const TriangleShape& shape, const TriangleDeformation& deformation,
                       const double resultant[3], double forces[9])
{
    // The area is the unstressed one, as the strain behind B is measured from that shape.
    for (int a = 0; a < 9; ++a)
        forces[a] += shape.area * (deformation.B[0][a] * resultant[0] + deformation.B[1][a] * resultant[1] +
                                   deformation.B[2][a] * resultant[2]);
}

void AddTriangleMaterialTangent(const TriangleShape& shape, const TriangleDeformation& deformation,
                                const double tangent[9], double k[81])
{
    // T B first (3 x 9), then B^T (T B).
    double tb[3][9];
    for (int r = 0; r < 3; ++r)
        for (int a = 0; a < 9; ++a)
            tb[r][a] = tangent[3 * r] * deformation.B[0][a] + tangent[3 * r + 1] * deformation.B[1][a] +
                       tangent[3 * r + 2] * deformation.B[2][a];
    // k comes out symmetric when tangent is.
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            k[9 * a + b] += shape.area * (deformation.B[0][a] * tb[0][b] + deformation.B[1][a] * tb[1][b] +
                                          deformation.B[2][a] * tb[2][b]);
}

void AddTriangleGeometricTangent(const TriangleShape& shape, const double resultant[3], double k[81])
{
    const double sxx = resultant[0];
    const double syy = resultant[1];
    const double sxy = resultant[2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double g = shape.area * (shape.gx[i] * (sxx * shape.gx[j] + sxy * shape.gy[j]) +
                                           shape.gy[i] * (sxy * shape.gx[j] + syy * shape.gy[j]));
            // The strain's second derivative couples only like directions, so one g per pair of
            // nodes fills the diagonal of their 3 x 3 block: nodes 1 and 2 with r = 0 meet at
            // k[33].
            for (int r = 0; r < 3; ++r)
                k[9 * (3 * i + r) + 3 * j + r] += g;
        }
}

} // namespace membranekinematics
