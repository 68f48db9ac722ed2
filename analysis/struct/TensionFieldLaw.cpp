// The tension-field law of sailcloth: taut, wrinkled or slack from the membrane's stress
// and strain, with the resultants and the tangent of each state.
#include "analysis/struct/TensionFieldLaw.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace tensionfield {
namespace {

using Vec3 = Eigen::Vector3d;
using Mat3 = Eigen::Matrix3d;

// Principal values and the angle of the first from the x axis of a symmetric 2 x 2
// tensor (xx, yy, xy).
void LawPrincipal(double xx, double yy, double xy, double& p1, double& p2, double& angle)
{
    const double mean = 0.5 * (xx + yy);
    const double radius = std::hypot(0.5 * (xx - yy), xy);
    p1 = mean + radius;
    p2 = mean - radius;
    angle = 0.5 * std::atan2(2.0 * xy, xx - yy);
}

void Store(const Vec3& resultant, const Mat3& tangent, TensionFieldState& s)
{
    for (int i = 0; i < 3; ++i) {
        s.resultant[i] = resultant(i);
        for (int j = 0; j < 3; ++j)
            s.tangent[3 * i + j] = tangent(i, j);
    }
}

} // namespace

TensionFieldState ApplyTensionFieldLaw(const double stiffness[9], const double strain[3],
                                       const double initialResultant[3], double slackStiffnessFactor,
                                       double unstrainedNoise)
{
    TensionFieldState s;
    const Mat3 C = Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(stiffness);
    const Vec3 eps(strain[0], strain[1], strain[2]);
    const Vec3 full = C * eps + Vec3(initialResultant[0], initialResultant[1], initialResultant[2]);
    Store(full, C, s);
    double n1 = 0.0;
    double n2 = 0.0;
    double angle = 0.0;
    LawPrincipal(full(0), full(1), full(2), n1, n2, angle);
    // An unstrained element's stresses are rounding noise of either sign: taken at face
    // value they would call it wrinkled or slack, and a flat start whose held nodes
    // leave free edges would lose nearly all its stiffness there (a tangent that cannot
    // be factorised, or a first step thrown metres away).
    if (n2 >= -unstrainedNoise * C(0, 0))
        return s;
    double e1 = 0.0;
    double e2 = 0.0;
    double strainAngle = 0.0;
    LawPrincipal(eps(0), eps(1), 0.5 * eps(2), e1, e2, strainAngle);
    if (e1 <= 0.0) {
        // Slack: no stress at all; the small remaining stiffness keeps it solvable.
        s.state = kSlack;
        Store(Vec3::Zero(), slackStiffnessFactor * C, s);
        s.wrinkleAmount = -e2;
        s.tensionAngle = strainAngle;
        return s;
    }
    // Wrinkled: uniaxial tension along the first principal strain, free to contract
    // across it.
    const Mat3 Cinv = C.inverse();
    const double c = std::cos(strainAngle);
    const double sn = std::sin(strainAngle);
    const Vec3 m(c * c, sn * sn, c * sn);
    const double k = m.dot(Cinv * m);
    const double sigma = m.dot(eps) / k;
    s.state = kWrinkled;
    const Vec3 resultant = sigma * m;
    // The tension's own stiffness and the turning of its direction with the strain (the
    // second term; exact for an isotropic sheet), and the kept fraction of the full one.
    const Vec3 turn(-2.0 * c * sn, 2.0 * c * sn, c * c - sn * sn);
    const double spread = e1 - e2;
    Mat3 tangent = (m * m.transpose()) / k + slackStiffnessFactor * C;
    if (spread > 1e-12)
        tangent += (sigma / (2.0 * spread)) * (turn * turn.transpose());
    Store(resultant, tangent, s);
    s.tensionAngle = strainAngle;
    // The contraction across the tension beyond what the tension itself causes.
    const Vec3 elastic = Cinv * resultant;
    const Vec3 mAcross(sn * sn, c * c, -c * sn);
    s.wrinkleAmount = std::max(0.0, mAcross.dot(elastic) - mAcross.dot(eps));
    return s;
}

} // namespace tensionfield
