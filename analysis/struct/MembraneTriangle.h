// One constant-strain membrane triangle of the grid solver: its frame on the deformed
// geometry, its Green-Lagrange strain, the tension-field law of sailcloth (slack,
// wrinkled or taut) and its stiffness with the geometric part of its stress.
//
// Stresses and strains are (x, y, xy) in the element's local frame: x from its first
// node to its second, z the normal (second - first) x (third - first). The taut law
// is plane-stress isotropic:
// D = E / (1 - nu^2) [1, nu, 0; nu, 1, 0; 0, 0, (1 - nu) / 2] and sigma = D eps + sigma0.
// The state follows the current strain with the pre-stress, as a tension-field membrane
// does: taut while that stress's minor principal value is positive, otherwise slack
// where the major principal strain of eps + D^-1 sigma0 is not positive, and wrinkled
// along that major strain, with the tension E times it, where it is.
#pragma once

#include "geometry/MyMatrix.h"
#include "geometry/Point3d.h"

class Material;

class MembraneTriangle {
public:
    // The material is the analysis's, not owned; alfa is the stiffness of slack and
    // wrinkled directions.
    MembraneTriangle(const Point3d& p0, const Point3d& p1, const Point3d& p2, int n0, int n1, int n2,
                     const Material* material, double alfa);

    // From the global displacements u (three per node, 0-based) and the pre-stress of
    // this element (three values): current positions, frame, local displacements and
    // coordinates, strain, the material law on that strain, and the stiffness.
    void Update(const double* u, const double* preStress);
    // Adds R K R^T (the stiffness in global axes) at the element's degrees of freedom of
    // a square matrix of all degrees of freedom.
    void AddGlobalStiffness(MyMatrix& k) const;
    // Adds the derivative of the element's nodal forces K u (global axes) with respect to
    // its nine displacements, about those of the last update, at its degrees of freedom
    // of k: the tangent whose Newton steps lead to K u = F, which K itself, changing
    // with u, does not give.
    void AddGlobalTangent(MyMatrix& k) const;

    int GetNode(int corner) const { return m_nodes[corner]; }
    const Point3d& GetReference(int corner) const { return m_reference[corner]; }
    // (sigma_x, sigma_y, tau_xy) as the last update left it.
    const double* GetStress() const { return m_stress; }
    void SetStress(const double* stress);
    const double* GetStrain() const { return m_strain; }
    // The local stiffness of the last update (9 x 9).
    const MyMatrix& GetStiffness() const { return m_stiffness; }

private:
    // Update from the element's own nine global displacements.
    void UpdateFrom(const double* ue, const double* preStress);
    void ApplyMaterialLaw(MyMatrix& d);
    // R K R^T: the stiffness of the last update in global axes (9 x 9).
    MyMatrix GlobalStiffness() const;

    Point3d m_reference[3];
    Point3d m_current[3];
    int m_nodes[3];
    const Material* m_material;
    double m_alfa;
    int m_dofs[9];
    MyMatrix m_rotation;   // 9 x 9, three equal 3 x 3 blocks with the local axes as columns
    double m_globalDisplacement[9] = {};
    double m_localDisplacement[9] = {};
    double m_localX[3] = {};
    double m_localY[3] = {};
    MyMatrix m_strainMatrix;   // B, 3 x 9
    MyMatrix m_gradientMatrix; // G, 6 x 9
    double m_strain[3] = {};
    double m_stress[3] = {};
    double m_preStress[3] = {};
    MyMatrix m_stiffness;      // 9 x 9, local axes
};
