// The tension-field law of sailcloth, for any plane-stress stiffness (a woven cloth is
// stiffer along its warp than its fill): taut, wrinkled or slack, with the resultants
// and the tangent of each state.
//
// The law is the relaxed one: with eps* = eps + C^-1 n0 (the strain the pre-stress n0
// stands for), the membrane carries the stress n that maximises n . eps* - n C^-1 n / 2
// among stresses without compression. Taut: C eps + n0 has no compression and is that
// stress. Slack: eps* stretches nowhere, and n = 0. Wrinkled: n is a uniaxial tension
// T m(theta), m = (c^2, s^2, c s), whose elastic strain T C^-1 m differs from eps* by a
// pure contraction across theta (the wrinkles); T = (m . eps*) / (m^T C^-1 m), and theta
// maximises the energy of that tension, F(theta) = (m . eps*)^2 / (m^T C^-1 m). For an
// isotropic cloth theta is the first principal strain's direction; for a woven one the
// tension leans towards the warp. The law has an energy, so its tangent is symmetric and
// its three states meet without a jump.
#include "analysis/struct/TensionFieldLaw.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tensionfield {
namespace {

using Vec3 = Eigen::Vector3d;
using Mat3 = Eigen::Matrix3d;

// The search for the tension's direction: samples over half a turn, then Newton's method
// on dF/dtheta from each sample that rises above its neighbours (F may have more than one
// hump for a strongly anisotropic cloth; the highest is the law's).
constexpr int kDirectionSamples = 24;
constexpr int kNewtonSteps = 40;
// A Newton step turns the direction by no more than a sample's spacing.
constexpr double kLargestTurn = std::numbers::pi / kDirectionSamples;
// cos and sin of that spacing.
const double kSampleCos = std::cos(kLargestTurn);
const double kSampleSin = std::sin(kLargestTurn);
constexpr double kAngleTolerance = 1e-14;
// Newton's steps below this turn (radians) are taken as they come.
constexpr double kNearTop = 1e-3;

void StoreTensionResult(const Vec3& resultant, const Mat3& tangent, TensionFieldState& s)
{
    for (int i = 0; i < 3; ++i) {
        s.resultant[i] = resultant(i);
        for (int j = 0; j < 3; ++j)
            s.tangent[3 * i + j] = tangent(i, j);
    }
}

// A uniaxial tension along theta fitted to the strain eps*, with F and its first two
// derivatives in theta.
struct UniaxialFit {
    double theta = 0.0;
    Vec3 m;        // (c^2, s^2, c s)
    Vec3 dm;       // dm / dtheta; dm . eps* is the shear strain of theta and its normal
    double a = 0;  // m . eps*: the strain along theta
    double b = 0;  // dm . eps*
    double k = 0;  // m^T C^-1 m: the compliance along theta
    double dk = 0;
    double F = 0;  // (m . eps*)^2 / k where m . eps* > 0; else 0
    double dF = 0;
    double ddF = 0;
};

UniaxialFit Fit(const Mat3& Cinv, const Vec3& eps, double theta)
{
    UniaxialFit f;
    f.theta = theta;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    f.m = Vec3(c * c, s * s, c * s);
    f.dm = Vec3(-2.0 * c * s, 2.0 * c * s, c * c - s * s);
    const Vec3 ddm(-2.0 * (c * c - s * s), 2.0 * (c * c - s * s), -4.0 * c * s);
    const Vec3 Km = Cinv * f.m;
    f.a = f.m.dot(eps);
    f.b = f.dm.dot(eps);
    const double bb = ddm.dot(eps);
    f.k = f.m.dot(Km);
    f.dk = 2.0 * f.dm.dot(Km);
    const double ddk = 2.0 * ddm.dot(Km) + 2.0 * f.dm.dot(Cinv * f.dm);
    if (!(f.a > 0.0))
        return f;
    const double a = f.a, b = f.b, k = f.k, dk = f.dk;
    f.F = a * a / k;
    f.dF = 2.0 * a * b / k - a * a * dk / (k * k);
    f.ddF = 2.0 * b * b / k + 2.0 * a * bb / k - 4.0 * a * b * dk / (k * k) - a * a * ddk / (k * k) +
            2.0 * a * a * dk * dk / (k * k * k);
    return f;
}

// Newton's method on dF = 0 from a start near a hump of F. Far from the top a step is
// kept only if F does not fall (else halved); near it F is flat to rounding and cannot
// judge a step, and Newton's own steps are taken.
UniaxialFit Climb(const Mat3& Cinv, const Vec3& eps, UniaxialFit f)
{
    for (int n = 0; n < kNewtonSteps; ++n) {
        double step = f.ddF < 0.0 ? -f.dF / f.ddF : std::copysign(kLargestTurn, f.dF);
        if (f.ddF < 0.0 && std::fabs(step) < kNearTop) {
            f = Fit(Cinv, eps, f.theta + step);
            if (std::fabs(step) < kAngleTolerance)
                break;
            continue;
        }
        step = std::clamp(step, -kLargestTurn, kLargestTurn);
        UniaxialFit next = Fit(Cinv, eps, f.theta + step);
        for (int h = 0; h < 30 && next.F < f.F; ++h) {
            step *= 0.5;
            next = Fit(Cinv, eps, f.theta + step);
        }
        if (next.F < f.F)
            break;
        f = next;
    }
    return f;
}

// The angle taken into (-pi / 2, pi / 2], as the principal angles are given.
double HalfTurn(double theta)
{
    theta = std::remainder(theta, std::numbers::pi);
    return theta <= -0.5 * std::numbers::pi ? theta + std::numbers::pi : theta;
}

} // namespace

Principal PrincipalOf(double xx, double yy, double xy)
{
    const double mean = 0.5 * (xx + yy);
    const double radius = std::hypot(0.5 * (xx - yy), xy);
    return {mean + radius, mean - radius, 0.5 * std::atan2(2.0 * xy, xx - yy)};
}

TensionFieldState ApplyTensionFieldLaw(const double stiffness[9], const double strain[3],
                                       const double initialResultant[3], double slackStiffnessFactor,
                                       double unstrainedNoise)
{
    TensionFieldState s;
    const Mat3 C = Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(stiffness);
    const Vec3 eps(strain[0], strain[1], strain[2]);
    const Vec3 n0(initialResultant[0], initialResultant[1], initialResultant[2]);
    const Vec3 full = C * eps + n0;
    StoreTensionResult(full, C, s);
    s.energy = 0.5 * eps.dot(C * eps) + n0.dot(eps);
    const Principal stress = PrincipalOf(full(0), full(1), full(2));
    // An unstrained element's stresses are rounding noise of either sign: taken at face
    // value they would call it wrinkled or slack, and a flat start whose held nodes
    // leave free edges would lose nearly all its stiffness there (a tangent that cannot
    // be factorised, or a first step thrown metres away).
    if (stress.minor >= -unstrainedNoise * C(0, 0))
        return s;
    const Mat3 Cinv = C.inverse();
    // The energies of the three states are measured from the same zero: the taut one's
    // at eps = 0.
    const double preStressEnergy = 0.5 * n0.dot(Cinv * n0);
    const Vec3 effective = eps + Cinv * n0;
    const Principal stretch = PrincipalOf(effective(0), effective(1), 0.5 * effective(2));
    if (stretch.major <= 0.0) {
        // Slack: no stress at all; the small remaining stiffness keeps it solvable.
        s.state = kSlack;
        StoreTensionResult(Vec3::Zero(), slackStiffnessFactor * C, s);
        s.wrinkleAmount = -stretch.minor;
        s.tensionAngle = stretch.angle;
        s.energy = -preStressEnergy;
        return s;
    }
    // Wrinkled. The first principal strain's direction is the answer for an isotropic
    // cloth and a start among the samples for any other.
    UniaxialFit best = Climb(Cinv, effective, Fit(Cinv, effective, stretch.angle));
    // The samples' heights alone, their directions turned on by a fixed step.
    double heights[kDirectionSamples];
    double c = std::cos(stretch.angle);
    double sn = std::sin(stretch.angle);
    for (int i = 0; i < kDirectionSamples; ++i) {
        const Vec3 m(c * c, sn * sn, c * sn);
        const double a = m.dot(effective);
        heights[i] = a > 0.0 ? a * a / m.dot(Cinv * m) : 0.0;
        const double turned = c * kSampleCos - sn * kSampleSin;
        sn = sn * kSampleCos + c * kSampleSin;
        c = turned;
    }
    for (int i = 1; i < kDirectionSamples; ++i) {
        const double F = heights[i];
        const double theta = stretch.angle + std::numbers::pi * i / kDirectionSamples;
        // A hump the first climb has already topped is not climbed again.
        if (F > 0.0 && F >= heights[i - 1] && F >= heights[(i + 1) % kDirectionSamples] &&
            std::fabs(std::remainder(theta - best.theta, std::numbers::pi)) > kLargestTurn) {
            const UniaxialFit top = Climb(Cinv, effective, Fit(Cinv, effective, theta));
            if (top.F > best.F)
                best = top;
        }
    }
    s.state = kWrinkled;
    const double tension = best.a / best.k;
    const Vec3 resultant = tension * best.m;
    // The tension's own stiffness, and the turning of its direction with the strain:
    // d theta / d eps = -2 h / F'' (F is stationary in theta), where h is how the
    // resultant moves as theta turns.
    Mat3 tangent = (best.m * best.m.transpose()) / best.k + slackStiffnessFactor * C;
    const Vec3 h = ((best.b - tension * best.dk) / best.k) * best.m + tension * best.dm;
    // For an isotropic cloth -F'' is 4 T (e1 - e2): a turn is left out where the strains'
    // spread is below 1e-12, as the direction then hangs on rounding.
    if (-best.ddF > 4e-12 * tension)
        tangent -= (2.0 / best.ddF) * (h * h.transpose());
    StoreTensionResult(resultant, tangent, s);
    s.tensionAngle = HalfTurn(best.theta);
    // The contraction across the tension beyond what the tension itself causes.
    c = std::cos(best.theta);
    sn = std::sin(best.theta);
    const Vec3 elastic = Cinv * resultant;
    const Vec3 mAcross(sn * sn, c * c, -c * sn);
    s.wrinkleAmount = std::max(0.0, mAcross.dot(elastic) - mAcross.dot(effective));
    s.energy = 0.5 * tension * tension * best.k - preStressEnergy;
    return s;
}

} // namespace tensionfield
