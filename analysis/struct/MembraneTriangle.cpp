// The membrane triangle's kinematics, material law and stiffness.
#include "analysis/struct/MembraneTriangle.h"

#include "geometry/GeomUtil.h"
#include "settings/Material.h"

#include <algorithm>
#include <cmath>

namespace {

// MyMatrix takes its column count first; these read in the usual order.
MyMatrix RowsByCols(int rows, int cols) { return MyMatrix(cols, rows); }

struct Principal {
    double major;
    double minor;
};

Principal PrincipalValues(double sx, double sy, double shear)
{
    const double centre = 0.5 * (sx + sy);
    const double half = 0.5 * (sx - sy);
    const double radius = std::sqrt(half * half + shear * shear);
    return {centre + radius, centre - radius};
}

} // namespace

MembraneTriangle::MembraneTriangle(const Point3d& p0, const Point3d& p1, const Point3d& p2, int n0, int n1, int n2,
                                   const Material* material, double alfa)
    : m_reference{p0, p1, p2},
      m_current{p0, p1, p2},
      m_nodes{n0, n1, n2},
      m_material(material),
      m_alfa(alfa),
      m_rotation(RowsByCols(9, 9)),
      m_strainMatrix(RowsByCols(3, 9)),
      m_gradientMatrix(RowsByCols(6, 9)),
      m_stiffness(RowsByCols(9, 9))
{
    for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d)
            m_dofs[3 * c + d] = 3 * m_nodes[c] + d;
}

void MembraneTriangle::SetStress(const double* stress)
{
    for (int c = 0; c < 3; ++c)
        m_stress[c] = stress[c];
}

void MembraneTriangle::Update(const double* u, const double* preStress)
{
    double ue[9];
    for (int i = 0; i < 9; ++i)
        ue[i] = u[m_dofs[i]];
    UpdateFrom(ue, preStress);
}

void MembraneTriangle::UpdateFrom(const double* ue, const double* preStress)
{
    for (int c = 0; c < 3; ++c)
        m_preStress[c] = preStress[c];
    for (int i = 0; i < 9; ++i)
        m_globalDisplacement[i] = ue[i];
    for (int c = 0; c < 3; ++c)
        m_current[c] = m_reference[c] + Point3d(m_globalDisplacement[3 * c], m_globalDisplacement[3 * c + 1],
                                                m_globalDisplacement[3 * c + 2]);

    // The frame of the deformed triangle.
    const Point3d side1 = m_current[1] - m_current[0];
    const Point3d side2 = m_current[2] - m_current[0];
    const Point3d ex = side1.normal();
    const Point3d ez = ex.cross_prod(side2).normal();
    const Point3d ey = ez.cross_prod(ex);
    m_rotation.Zero();
    for (int block = 0; block < 3; ++block)
        for (int r = 0; r < 3; ++r) {
            m_rotation(3 * block + r, 3 * block + 0) = ex[r];
            m_rotation(3 * block + r, 3 * block + 1) = ey[r];
            m_rotation(3 * block + r, 3 * block + 2) = ez[r];
        }
    for (int c = 0; c < 3; ++c) {
        const Point3d g(m_globalDisplacement[3 * c], m_globalDisplacement[3 * c + 1], m_globalDisplacement[3 * c + 2]);
        m_localDisplacement[3 * c] = ex.dot(g);
        m_localDisplacement[3 * c + 1] = ey.dot(g);
        m_localDisplacement[3 * c + 2] = ez.dot(g);
    }

    // Local coordinates: the first side along x, the third node on the y axis.
    const double h = side1.norm();
    const double l = side2.norm();
    double cosine = side1.dot(side2) / (h * l);
    if (cosine > 1.0)
        cosine = 1.0;
    const double angle = std::acos(cosine);
    m_localX[0] = -l * std::cos(angle);
    m_localY[0] = 0.0;
    m_localX[1] = h - l * std::cos(angle);
    m_localY[1] = 0.0;
    m_localX[2] = 0.0;
    m_localY[2] = l * std::sin(angle);

    // Constant-strain derivatives of the shape functions.
    const double area = GeomUtil::TriArea(m_current[0], m_current[1], m_current[2]);
    double b[3];
    double c[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        b[i] = (m_localY[j] - m_localY[k]) / (2.0 * area);
        c[i] = (m_localX[k] - m_localX[j]) / (2.0 * area);
    }
    m_strainMatrix.Zero();
    m_gradientMatrix.Zero();
    for (int i = 0; i < 3; ++i) {
        m_strainMatrix(0, 3 * i) = b[i];
        m_strainMatrix(1, 3 * i + 1) = c[i];
        m_strainMatrix(2, 3 * i) = c[i];
        m_strainMatrix(2, 3 * i + 1) = b[i];
        for (int d = 0; d < 3; ++d) {
            m_gradientMatrix(d, 3 * i + d) = b[i];
            m_gradientMatrix(3 + d, 3 * i + d) = c[i];
        }
    }

    // Displacement gradients theta = (u,x v,x w,x u,y v,y w,y) and A(theta).
    double theta[6] = {};
    for (int r = 0; r < 6; ++r)
        for (int i = 0; i < 9; ++i)
            theta[r] += m_gradientMatrix(r, i) * m_localDisplacement[i];
    MyMatrix a = RowsByCols(3, 6);
    for (int d = 0; d < 3; ++d) {
        a(0, d) = theta[d];
        a(1, 3 + d) = theta[3 + d];
        a(2, d) = theta[3 + d];
        a(2, 3 + d) = theta[d];
    }
    // Green-Lagrange strain B u + A(theta) theta / 2.
    for (int r = 0; r < 3; ++r) {
        double linear = 0.0;
        for (int i = 0; i < 9; ++i)
            linear += m_strainMatrix(r, i) * m_localDisplacement[i];
        double quadratic = 0.0;
        for (int s = 0; s < 6; ++s)
            quadratic += a(r, s) * theta[s];
        m_strain[r] = linear + 0.5 * quadratic;
    }

    MyMatrix d = RowsByCols(3, 3);
    ApplyMaterialLaw(d);

    // K = V [(B + A G)^T D (B + A G) + G^T S G].
    const MyMatrix bl = m_strainMatrix + a * m_gradientMatrix;
    MyMatrix s = RowsByCols(6, 6);
    for (int i = 0; i < 3; ++i) {
        s(i, i) = m_stress[0];
        s(i, 3 + i) = m_stress[2];
        s(3 + i, i) = m_stress[2];
        s(3 + i, 3 + i) = m_stress[1];
    }
    const double volume = area * m_material->GetThicknessSI();
    m_stiffness = (bl.transpose() * d * bl + m_gradientMatrix.transpose() * s * m_gradientMatrix) * volume;
}

void MembraneTriangle::ApplyMaterialLaw(MyMatrix& d)
{
    // The state is the current strain's and the pre-stress's alone, not the stress a
    // previous update left: a state carried over locks a wrinkle across a pull (a strip
    // pre-stressed across its length wrinkles that way and can never take the load) and
    // a slack element slack for good. The pre-stress counts as the elastic strain that
    // would give it, D^-1 sigma0, so that the element's elastic strain is
    // eps + D^-1 sigma0 and its taut stress D eps + sigma0.
    const double youngs = m_material->GetYoungs();
    const double poisson = m_material->GetPoisson();
    const double factor = youngs / (1.0 - poisson * poisson);
    const double preStrain[3] = {(m_preStress[0] - poisson * m_preStress[1]) / youngs,
                                 (m_preStress[1] - poisson * m_preStress[0]) / youngs,
                                 2.0 * (1.0 + poisson) * m_preStress[2] / youngs};
    double elastic[3];
    for (int i = 0; i < 3; ++i)
        elastic[i] = m_strain[i] + preStrain[i];
    double taut[3] = {factor * (elastic[0] + poisson * elastic[1]), factor * (elastic[1] + poisson * elastic[0]),
                      factor * (1.0 - poisson) / 2.0 * elastic[2]};
    d.Zero();
    if (PrincipalValues(taut[0], taut[1], taut[2]).minor > 0.0) {
        // Taut: plane-stress isotropic about the pre-stress.
        d(0, 0) = factor;
        d(0, 1) = factor * poisson;
        d(1, 0) = factor * poisson;
        d(1, 1) = factor;
        d(2, 2) = factor * (1.0 - poisson) / 2.0;
        for (int i = 0; i < 3; ++i)
            m_stress[i] = taut[i];
        return;
    }
    // The strain tensor's shear is half the engineering one.
    const Principal strain = PrincipalValues(elastic[0], elastic[1], 0.5 * elastic[2]);
    if (strain.major <= 0.0) {
        // Slack: no stress, a small stiffness in every direction.
        for (int i = 0; i < 3; ++i)
            d(i, i) = m_alfa;
        m_stress[0] = m_stress[1] = m_stress[2] = 0.0;
        return;
    }
    // Wrinkled: tension along the major principal strain only, over the whole half turn
    // (atan of the ratio alone gives the minor direction whenever eps y exceeds eps x).
    const double thetaP = 0.5 * std::atan2(elastic[2], elastic[0] - elastic[1]);
    const double tension = youngs * strain.major;
    const double co = std::cos(thetaP);
    const double si = std::sin(thetaP);
    MyMatrix q = RowsByCols(3, 3);
    q(0, 0) = co * co;
    q(0, 1) = si * si;
    q(0, 2) = co * si;
    q(1, 0) = si * si;
    q(1, 1) = co * co;
    q(1, 2) = -co * si;
    q(2, 0) = -2.0 * co * si;
    q(2, 1) = 2.0 * co * si;
    q(2, 2) = co * co - si * si;
    MyMatrix diagonal = RowsByCols(3, 3);
    diagonal(0, 0) = youngs;
    diagonal(1, 1) = m_alfa;
    diagonal(2, 2) = m_alfa;
    d = q.transpose() * diagonal * q;
    // Q^T (t, 0, 0): the first row of Q times the tension.
    for (int i = 0; i < 3; ++i)
        m_stress[i] = q(0, i) * tension;
}

MyMatrix MembraneTriangle::GlobalStiffness() const { return m_rotation * m_stiffness * m_rotation.transpose(); }

void MembraneTriangle::AddGlobalStiffness(MyMatrix& k) const
{
    const MyMatrix global = GlobalStiffness();
    for (int i = 0; i < 9; ++i) {
        const int row = m_dofs[i];
        for (int j = 0; j < 9; ++j)
            k(row, m_dofs[j]) += global(i, j);
    }
}

void MembraneTriangle::AddGlobalTangent(MyMatrix& k) const
{
    // Central differences on a copy: the forces are smooth within each state of the
    // material law, and a step of a millionth of the element's size is far below any
    // displacement that moves the answer yet well above the rounding of K u.
    double size = 0.0;
    for (int c = 0; c < 3; ++c)
        size = std::max(size, (m_reference[(c + 1) % 3] - m_reference[c]).norm());
    const double h = 1e-6 * size;
    auto forces = [&](const double* ue, double* f) {
        MembraneTriangle moved(*this);
        moved.UpdateFrom(ue, m_preStress);
        const MyMatrix global = moved.GlobalStiffness();
        for (int i = 0; i < 9; ++i) {
            f[i] = 0.0;
            for (int j = 0; j < 9; ++j)
                f[i] += global(i, j) * ue[j];
        }
    };
    for (int j = 0; j < 9; ++j) {
        double ue[9];
        double ahead[9];
        double behind[9];
        std::copy(m_globalDisplacement, m_globalDisplacement + 9, ue);
        ue[j] = m_globalDisplacement[j] + h;
        forces(ue, ahead);
        ue[j] = m_globalDisplacement[j] - h;
        forces(ue, behind);
        for (int i = 0; i < 9; ++i)
            k(m_dofs[i], m_dofs[j]) += (ahead[i] - behind[i]) / (2.0 * h);
    }
}
