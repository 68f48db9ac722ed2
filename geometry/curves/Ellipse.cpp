// Fitting the girth ellipse and its cubic Bezier control data.
#include "geometry/curves/Ellipse.h"
#include "geometry/ModelRounding.h"

#include <cmath>

namespace {

// The kernel's pi: stored sections were shaped with it.
using modelunits::kHalfPi;
using modelunits::kPi;

constexpr double kAngleStart = 0.1;
constexpr double kAngleTolerance = 1e-6;
// Arc lengths are sums of chords over this parameter step (radians).
constexpr double kArcStep = 0.001;
// Half the girth is matched to within one model unit (0.01 mm).
constexpr double kGirthTolerance = 1.0;

} // namespace

double Ellipse::SolveStartAngle() const
{
    // f(t) = 2 h a cos t + b sin t - b: where the arc starts for the section's height.
    double t = kAngleStart;
    for (int step = 0; step < kMaxAngleSteps; ++step) {
        const double f = 2.0 * heightFraction * a * std::cos(t) + b * std::sin(t) - b;
        const double df = b * std::cos(t) - 2.0 * heightFraction * a * std::sin(t);
        const double next = t - f / df;
        if (!std::isfinite(next))
            break;
        const double change = std::fabs(next - t);
        t = next;
        if (change <= kAngleTolerance)
            break;
    }
    return t;
}

void Ellipse::FitToGirth(double chord)
{
    const double across = std::sqrt(1.0 - eccentricity * eccentricity);
    a = chord * 0.5 / eccentricity;
    b = across * a;
    startAngle = SolveStartAngle();
    double L = ArcLength(kHalfPi, startAngle);
    const double g = girth * 0.5;
    if (g == 0.0) {
        startAngle = 1.0;
        return;
    }
    for (int step = 0; step < kMaxFitSteps && std::fabs(L - g) > kGirthTolerance && L != 0.0; ++step) {
        const double miss = std::fabs(L - g);
        const double rho = g > miss ? miss / g : g / miss;
        // Too short an arc grows the ellipse, too long a one shrinks it.
        const double nextA = g > L ? a * (1.0 + rho) : a * (1.0 - rho);
        const double nextB = across * nextA;
        if (!std::isfinite(nextA) || !std::isfinite(nextB))
            break;
        a = nextA;
        b = nextB;
        startAngle = SolveStartAngle();
        L = ArcLength(kHalfPi, startAngle);
        if (!std::isfinite(L))
            break;
    }
}

double Ellipse::ArmFactor() const
{
    // The control-arm factor of a cubic Bezier approximating an elliptic arc of span phi.
    const double phi = kHalfPi - startAngle;
    const double t = std::tan(phi / 2.0);
    return std::sin(phi) * (std::sqrt(4.0 + 3.0 * t * t) - 1.0) / 3.0;
}

double Ellipse::GetStartTangent()
{
    const double alpha = ArmFactor();
    const double dx = -std::sin(startAngle) * a * alpha;
    const double dy = std::cos(startAngle) * b * alpha;
    armLength = std::sqrt(dx * dx + dy * dy);
    return std::atan(dy / dx) * (-180.0 / kPi);
}

double Ellipse::GetControlLength(bool flag) const
{
    if (!flag)
        return armLength / 3.0;
    return ArmFactor() * a * 1.5;
}

double Ellipse::GetStartX() const
{
    return a * std::cos(startAngle);
}

double Ellipse::ArcLength(double toAngle, double fromAngle) const
{
    if (!(fromAngle < toAngle) || !std::isfinite(fromAngle) || !std::isfinite(toAngle))
        return 0.0;
    double length = 0.0;
    double t = fromAngle;
    double px = a * std::cos(t);
    double py = b * std::sin(t);
    while (t < toAngle) {
        double next = t + kArcStep;
        if (next > toAngle)
            next = toAngle;
        // Angles so large that the step is lost in rounding would never arrive.
        if (!(next > t))
            break;
        const double qx = a * std::cos(next);
        const double qy = b * std::sin(next);
        length += std::sqrt((qx - px) * (qx - px) + (qy - py) * (qy - py));
        px = qx;
        py = qy;
        t = next;
    }
    return length;
}
