// One constant-strain membrane triangle of the grid solver, measured from its undeformed
// shape: its Green-Lagrange strain, the second Piola-Kirchhoff stress that the
// tension-field law of sailcloth gives for it (taut, wrinkled or slack) with the
// pre-stress carried from the start, the forces that stress exerts on its nodes and
// their tangent (material and geometric), Newton's Jacobian.
//
// The pre-stress is (sigma_x, sigma_y, tau_xy) in pascals in the undeformed triangle's
// frame: x from its first node to its second, y in its plane towards the third. The
// cloth is plane-stress isotropic, D = E / (1 - nu^2) [1, nu, 0; nu, 1, 0; 0, 0,
// (1 - nu) / 2]; taut, its stress is D eps + sigma0.
#pragma once

#include "analysis/struct/MembraneKinematics.h"
#include "geometry/Point3d.h"

class BandMatrix;
class Material;

class MembraneTriangle {
public:
    // The material is the analysis's, not owned; alfa (pascals) is the stiffness that
    // slack and wrinkled directions keep in the tangent, never in the forces.
    MembraneTriangle(const Point3d& p0, const Point3d& p1, const Point3d& p2, int n0, int n1, int n2,
                     const Material* material, double alfa);

    // From the global displacements u (three per node, 0-based) and the pre-stress of
    // this element (three values): strain, the material law on it, and the forces. A
    // triangle without area gives forces that are not numbers.
    void Update(const double* u, const double* preStress);
    // Adds the forces the element's stress exerts on its nodes (global axes) at its
    // degrees of freedom of f (all degrees of freedom, 0-based): the internal force.
    void AddGlobalForces(double* f) const;
    // Adds the derivative of those forces with respect to the displacements at the last
    // update (material and geometric parts) at its degrees of freedom of k. A wrinkled
    // or slack element adds a small tension of its own to the geometric part, this share
    // of E t both ways, so that cloth that carries nothing across itself still has a
    // direction to move in; the forces never see it.
    // False, and nothing added, when the element's degrees of freedom reach outside the
    // band of k.
    static constexpr double kSteadyingTensionShare = 1e-4;
    bool AddGlobalTangent(BandMatrix& k) const;

    int GetNode(int corner) const { return m_nodes[corner]; }
    const Point3d& GetReference(int corner) const { return m_reference[corner]; }
    // The true (Cauchy) stress (sigma_x, sigma_y, tau_xy) of the last update, in pascals
    // in the deformed triangle's frame (x from its first node to its second): at rest, the
    // pre-stress. SetStress replaces it until the next update.
    const double* GetStress() const { return m_stress; }
    void SetStress(const double* stress);
    // The Green-Lagrange strain (eps_x, eps_y, gamma_xy) in the undeformed frame.
    const double* GetStrain() const { return m_deformation.strain; }
    // The second Piola-Kirchhoff stress (pascals, undeformed frame).
    const double* GetSecondPiolaKirchhoffStress() const { return m_pk2; }
    // A tensionfield::TensionFieldCondition: taut, wrinkled or slack.
    int GetState() const { return m_state; }
    // The nine nodal forces of the last update, global axes.
    const double* GetForces() const { return m_forces; }
    // The strain energy of the last update (joules): the law's energy per unit of
    // undeformed area over the triangle's area.
    double GetEnergy() const { return m_energy; }

private:
    // The tangent of AddGlobalTangent, 9 x 9 row by row, in the order of m_dofs.
    void GlobalTangent(double* tangent) const;

    Point3d m_reference[3];
    int m_nodes[3];
    const Material* m_material;
    double m_alfa;
    int m_dofs[9];
    bool m_hasArea = false;
    membranekinematics::TriangleShape m_shape;
    membranekinematics::TriangleDeformation m_deformation;
    double m_thickness = 0.0;
    double m_pk2[3] = {0.0, 0.0, 0.0};
    // d resultant / d strain of the law's state (3 x 3, row by row).
    double m_lawTangent[9] = {};
    double m_forces[9] = {};
    double m_stress[3] = {0.0, 0.0, 0.0};
    int m_state = 0;
    double m_energy = 0.0;
};
