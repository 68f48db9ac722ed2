// Entry and exit angles from camber and draft, with their table interpolation.
#include "sail/EntryExitAngles.h"

#include <algorithm>
#include <cmath>

namespace {
// Degrees per radian as the section code has always written it.
constexpr double kDegrees = 57.29577951308;
constexpr int kStations = 11;
// The run from chord position 0.8 to the leech, as 0.8 - 1.0 gives it in doubles.
constexpr double kExitRun = 0.8 - 1.0;
} // namespace

double lagrange_interpolate(const double* xs, const double* ys, int degree, double x)
{
    double sum = 0.0;
    for (int i = 0; i <= degree; ++i) {
        double term = ys[i];
        for (int j = 0; j <= degree; ++j)
            if (j != i)
                term *= (x - xs[j]) / (xs[i] - xs[j]);
        sum += term;
    }
    return sum;
}

double interpolate_cubic_table(const double* xs, const double* ys, double x, int n)
{
    int i = 2;
    while (i < n - 2 && x >= xs[i])
        ++i;
    const int j = std::min(std::max(i, 2), n - 2) - 2;
    return lagrange_interpolate(xs + j, ys + j, 3, x);
}

void compute_entry_exit_angles(const double& c, const double& d, double& entry, double& exit)
{
    const double radius = (c * c + 0.25) / (2.0 * c);
    const double e = std::pow(1.0 / d - 1.0, 0.2);
    // Arc stations as running sums of 0.1, and the chord positions they move to.
    double arc[kStations];
    double chord[kStations];
    arc[0] = 0.0;
    for (int k = 1; k < kStations; ++k)
        arc[k] = arc[k - 1] + 0.1;
    const double s = d / (1.0 + e + e * e + e * e * e + e * e * e * e);
    chord[0] = 0.0;
    double power = 1.0;
    double sum = 0.0;
    for (int k = 1; k < kStations; ++k) {
        sum += power;
        power *= e;
        chord[k] = s * sum;
    }
    auto depthAt = [&](double position) {
        const double h = 0.5 - interpolate_cubic_table(chord, arc, position, kStations);
        return c - (1.0 - std::cos(std::asin(std::fabs(h) / radius))) * radius;
    };
    entry = std::atan(depthAt(0.1) / 0.1) * kDegrees;
    exit = std::atan(depthAt(0.8) / kExitRun) * kDegrees;
}
