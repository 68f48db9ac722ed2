// Planar error and step search of the side-view Bezier fit.
#include "geometry/detail/BezierPlanarFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSecantSteps = 1000;
constexpr double kSecantMove = 1e-5;
constexpr double kFirstShare = 0.5;
constexpr double kSmallestShare = 0.01;
// A search that keeps improving by the same share for this long has met a degenerate
// error surface; it stops there rather than spin.
constexpr int kMaxSearchSteps = 1000;

// One coordinate of the candidate in the symmetric parameter s = 2t - 1, with its
// derivative d/ds.
struct Axis {
    double a3, a2, a1, a0;
    // Turns four Bezier ordinates into powers of s. Evenly spaced ordinates 0, 1, 2, 3 give u = v
    // = 0 and leave 1.5 s + 1.5, which is 0 at s = -1 and 3 at s = 1.
    Axis(const double* p)
    {
        const double u = p[0] + p[3] - p[1] - p[2];
        const double v = 3.0 * (p[1] - p[2]) + p[3] - p[0];
        a3 = v / 8.0;
        a2 = 3.0 * u / 8.0;
        a1 = (p[3] - p[0]) / 2.0 - v / 8.0;
        a0 = (p[0] + p[3]) / 2.0 - 3.0 * u / 8.0;
    }
    double At(double s) const { return (a3 * s + a2) * s * s + a1 * s + a0; }
    double Slope(double s) const { return 3.0 * a3 * s * s + 2.0 * a2 * s + a1; }
};

} // namespace

namespace bezierplanarfit {

// Sums the squared distances from the inner samples to the candidate; the first and last samples
// are not measured, so fewer than three samples give 0. For each sample a coarse scan finds a
// starting parameter and a secant iteration refines it.
double Error(std::span<const Point2d> samples, const Candidate& c)
{
    const int n = static_cast<int>(samples.size());
    if (n < 3)
        return 0.0;
    const Axis ax(c.x);
    const Axis az(c.z);
    // The scan cuts s from -1 to 1 into 2n steps: five samples give a step of 0.2.
    const double step = 2.0 / (2.0 * n);
    auto dist2 = [&](double s, const Point2d& q) {
        const double dx = ax.At(s) - q.x;
        const double dz = az.At(s) - q.y;
        return dx * dx + dz * dz;
    };
    // Half the derivative of dist2 by s; it is zero where the line to the sample stands square on
    // the curve.
    auto slope = [&](double s, const Point2d& q) {
        return ax.Slope(s) * (ax.At(s) - q.x) + az.Slope(s) * (az.At(s) - q.y);
    };
    double total = 0.0;
    for (int k = 1; k + 1 < n; ++k) {
        const Point2d& q = samples[k];
        // Coarse scan; the first of equally near parameters wins. The bound 1.01 lets
        // the accumulated steps reach s = 1.
        double best = -1.0;
        double bestD = dist2(best, q);
        bool exact = bestD == 0.0;
        for (double s = -1.0 + step; !exact && s <= 1.01; s += step) {
            const double d = dist2(s, q);
            if (d == 0.0)
                exact = true;
            else if (d < bestD) {
                bestD = d;
                best = s;
            }
        }
        if (exact)
            continue;
        double sa = best;
        double sb = best + step;
        // The secant needs two different starts within the curve, so at the far end the second one
        // is taken on the inner side.
        if (sb > 1.0)
            sb = 1.0 - step;
        double ga = slope(sa, q);
        double gb = slope(sb, q);
        double d = dist2(sb, q);
        for (int it = 0; it < kSecantSteps; ++it) {
            // Equal slopes would divide by zero, so the midpoint is used instead. The clamp then
            // keeps an extrapolated step on the curve.
            double sn = gb == ga ? (sa + sb) / 2.0 : sb - gb * (sb - sa) / (gb - ga);
            sn = std::clamp(sn, -1.0, 1.0);
            const double gn = slope(sn, q);
            d = dist2(sn, q);
            const double moved = std::fabs(sn - sb);
            sa = sb;
            ga = gb;
            sb = sn;
            gb = gn;
            if (moved < kSecantMove || gn == 0.0 || d == 0.0)
                break;
        }
        total += d;
    }
    return total;
}

// Moves all values together along the lines from their anchors. On entry error must be the error
// of the present values, evaluate must read them through the pointers, and anchors must be at
// least as long as values. A better trial is kept and the same share tried again: value 10 with
// anchor 4 goes to 13, then 17.5.
void SearchAlong(std::span<double* const> values, std::span<const double> anchors, double& error,
                 const std::function<double()>& evaluate)
{
    std::vector<double> current(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        current[i] = *values[i];
    double k = kFirstShare;
    for (int step = 0; std::fabs(k) >= kSmallestShare && step < kMaxSearchSteps; ++step) {
        for (std::size_t i = 0; i < values.size(); ++i)
            *values[i] = current[i] + (current[i] - anchors[i]) * k;
        const double e = evaluate();
        if (e == error)
            break;
        if (e > error) {
            // A worse trial turns the search round with a third of the share: 0.5, -0.167, 0.056,
            // -0.019, after which 0.006 is below the limit and ends it.
            k = k / -3.0;
        } else {
            for (std::size_t i = 0; i < values.size(); ++i)
                current[i] = *values[i];
            error = e;
        }
    }
    // The last trial may have been rejected and still stands in the values, so the best set is put
    // back to match error.
    for (std::size_t i = 0; i < values.size(); ++i)
        *values[i] = current[i];
}

} // namespace bezierplanarfit
