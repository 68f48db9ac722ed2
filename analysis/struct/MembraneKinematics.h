// The kinematics of a constant-strain membrane triangle measured from its unstressed
// shape, which both membrane solvers' triangles share: the shape-function gradients of
// that shape, the deformation gradient and Green-Lagrange strain at the current
// positions, and the nodal forces and tangent (material and geometric) of the second
// Piola-Kirchhoff stress resultants that a material law gives for that strain. Measured
// from the unstressed shape, a triangle that only turns keeps its strain exactly.
//
// Vectors (x, y, xy) are in the triangle's reference frame: x along its first edge
// (first node to second), y in its plane towards the third node. Strains carry the
// engineering shear (2 E_xy); resultants are in N/m. Nodal vectors hold the three nodes'
// (x, y, z) in node order, nine values; 9 x 9 matrices are stored row by row.
#pragma once

namespace membranekinematics {

struct TriangleShape {
    double area = 0.0;  // m^2
    // d N_i / d X and d N_i / d Y of the three shape functions N_i.
    double gx[3] = {0.0, 0.0, 0.0};
    double gy[3] = {0.0, 0.0, 0.0};
};

// The shape of the triangle X0 X1 X2 (three coordinates each). False, with the shape
// untouched, when it has no area to speak of: twice its area not above 1e-14 of
// max(1, |X1 - X0|^2 + |X2 - X0|^2) in the coordinates' units.
bool MakeTriangleShape(const double* X0, const double* X1, const double* X2, TriangleShape& shape);

struct TriangleDeformation {
    // The deformation gradient: its columns are dx/dX and dx/dY.
    double F[3][2] = {};
    // Green-Lagrange strain (E_xx, E_yy, 2 E_xy).
    double strain[3] = {0.0, 0.0, 0.0};
    // d strain / d positions (3 x 9).
    double B[3][9] = {};
};

// The deformation at the current positions x0, x1, x2 (three coordinates each).
void DeformTriangle(const TriangleShape& shape, const double* x0, const double* x1, const double* x2,
                    TriangleDeformation& deformation);

// forces += area B^T resultant: the forces the resultants exert on the nodes, the
// internal force that balances the applied ones.
void AddTriangleForces(const TriangleShape& shape, const TriangleDeformation& deformation,
                       const double resultant[3], double forces[9]);

// k += area B^T T B, with T = d resultant / d strain (3 x 3, row by row).
void AddTriangleMaterialTangent(const TriangleShape& shape, const TriangleDeformation& deformation,
                                const double tangent[9], double k[81]);

// k += the geometric part of the resultants (sxx, syy, sxy): the change of B^T n with the
// positions, the same for each of the three directions.
void AddTriangleGeometricTangent(const TriangleShape& shape, const double resultant[3], double k[81]);

} // namespace membranekinematics
