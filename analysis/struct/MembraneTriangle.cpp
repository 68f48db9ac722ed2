// The grid solver's membrane triangle: the shared kinematics of the unstressed shape
// with the tension-field law on an isotropic cloth.
#include "analysis/struct/MembraneTriangle.h"

#include "analysis/struct/BandMatrix.h"
#include "analysis/struct/TensionFieldLaw.h"
#include "settings/Material.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A minor principal resultant above minus this share of the stiffness is no compression:
// it is what rounding leaves of a uniaxial pre-stress or an unstrained element.
constexpr double kTriangleUnstrainedNoise = 1e-9;

} // namespace

MembraneTriangle::MembraneTriangle(const Point3d& p0, const Point3d& p1, const Point3d& p2, int n0, int n1, int n2,
                                   const Material* material, double alfa)
    : m_reference{p0, p1, p2},
      m_nodes{n0, n1, n2},
      m_material(material),
      m_alfa(alfa)
{
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d)
            m_dofs[3 * c + d] = 3 * m_nodes[c] + d;
    const double X[3][3] = {{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}, {p2.x, p2.y, p2.z}};
    m_hasArea = membranekinematics::MakeTriangleShape(X[0], X[1], X[2], m_shape);
}

void MembraneTriangle::SetStress(const double* stress)
{
    for (int c = 0; c < 3; ++c)
        m_stress[c] = stress[c];
}

void MembraneTriangle::Update(const double* u, const double* preStress)
{
    if (!m_hasArea) {
        // No shape to measure a strain from: nothing it gives may pass for a number.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (double& f : m_forces)
            f = nan;
        for (double& s : m_stress)
            s = nan;
        return;
    }
    double x[3][3];
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d)
            x[c][d] = m_reference[c][d] + u[m_dofs[3 * c + d]];
    membranekinematics::DeformTriangle(m_shape, x[0], x[1], x[2], m_deformation);

    const double youngs = m_material->GetYoungs();
    const double poisson = m_material->GetPoisson();
    m_thickness = m_material->GetThicknessSI();
    const double factor = m_thickness * youngs / (1.0 - poisson * poisson);
    const double stiffness[9] = {factor, factor * poisson, 0.0, factor * poisson, factor, 0.0,
                                 0.0,    0.0,              factor * (1.0 - poisson) / 2.0};
    // The pre-stress is the resultant the cloth carries at zero strain.
    const double initial[3] = {m_thickness * preStress[0], m_thickness * preStress[1], m_thickness * preStress[2]};
    const tensionfield::TensionFieldState law = tensionfield::ApplyTensionFieldLaw(
        stiffness, m_deformation.strain, initial, m_alfa / youngs, kTriangleUnstrainedNoise);
    m_state = law.state;
    m_energy = m_shape.area * law.energy;
    for (int i = 0; i < 9; ++i)
        m_lawTangent[i] = law.tangent[i];
    for (int c = 0; c < 3; ++c)
        m_pk2[c] = law.resultant[c] / m_thickness;
    for (double& f : m_forces)
        f = 0.0;
    membranekinematics::AddTriangleForces(m_shape, m_deformation, law.resultant, m_forces);

    // The true stress in the deformed frame: F S F^T over the area's stretch, its
    // components along the deformed first side (a) and across it (b) in the plane.
    double side1[3];
    double side2[3];
    for (int d = 0; d < 3; ++d) {
        side1[d] = x[1][d] - x[0][d];
        side2[d] = x[2][d] - x[0][d];
    }
    const Point3d ex = Point3d(side1[0], side1[1], side1[2]).normal();
    const Point3d ez = ex.cross_prod(Point3d(side2[0], side2[1], side2[2])).normal();
    const Point3d ey = ez.cross_prod(ex);
    const double(&F)[3][2] = m_deformation.F;
    const Point3d f0(F[0][0], F[1][0], F[2][0]);
    const Point3d f1(F[0][1], F[1][1], F[2][1]);
    const double stretch = f0.cross_prod(f1).norm();
    const double a[2] = {f0.dot(ex), f1.dot(ex)};
    const double b[2] = {f0.dot(ey), f1.dot(ey)};
    auto project = [&](const double* p, const double* q) {
        return (p[0] * (m_pk2[0] * q[0] + m_pk2[2] * q[1]) + p[1] * (m_pk2[2] * q[0] + m_pk2[1] * q[1])) / stretch;
    };
    m_stress[0] = project(a, a);
    m_stress[1] = project(b, b);
    m_stress[2] = project(a, b);
}

void MembraneTriangle::AddGlobalForces(double* f) const
{
    for (int i = 0; i < 9; ++i)
        f[m_dofs[i]] += m_forces[i];
}

void MembraneTriangle::GlobalTangent(double* tangent) const
{
    std::fill(tangent, tangent + 81, 0.0);
    if (!m_hasArea)
        return;
    membranekinematics::AddTriangleMaterialTangent(m_shape, m_deformation, m_lawTangent, tangent);
    double resultant[3] = {m_pk2[0] * m_thickness, m_pk2[1] * m_thickness, m_pk2[2] * m_thickness};
    if (m_state != tensionfield::kTaut) {
        const double start = kSteadyingTensionShare * m_material->GetYoungs() * m_thickness;
        resultant[0] += start;
        resultant[1] += start;
    }
    membranekinematics::AddTriangleGeometricTangent(m_shape, resultant, tangent);
}

bool MembraneTriangle::AddGlobalTangent(BandMatrix& k) const
{
    const auto [lowest, highest] = std::minmax_element(m_dofs, m_dofs + 9);
    if (!k.InBand(*highest, *lowest) || !k.InBand(*lowest, *highest))
        return false;
    double tangent[81];
    GlobalTangent(tangent);
    for (int i = 0; i < 9; ++i) {
        const int row = m_dofs[i];
        for (int j = 0; j < 9; ++j)
            k(row, m_dofs[j]) += tangent[9 * i + j];
    }
    return true;
}
