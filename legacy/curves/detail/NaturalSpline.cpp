// The shared natural-spline recurrence of the legacy curves.
#include "legacy/curves/detail/NaturalSpline.h"

namespace naturalspline {

void SecondDerivatives(std::span<const double> t, std::span<const double> c, std::span<double> y2,
                       std::span<double> work, Coincident rule)
{
    const size_t n = t.size();
    if (n < 2)
        return;
    y2[0] = 0;
    work[0] = 0;
    // Forward elimination: until the backward pass, y2 holds the factor on the next knot's value
    // and work the constant part. With even spacing the first inner knot has sigma 0.5, p 2 and
    // factor -0.25.
    for (size_t i = 1; i + 1 < n; ++i) {
        const bool coincident = t[i + 1] == t[i] || t[i] == t[i - 1];
        if (coincident && rule == Coincident::ZeroBoth) {
            // Zero factor and zero constant make the backward pass give exactly 0 here.
            y2[i] = 0;
            work[i] = 0;
            continue;
        }
        const double sigma = (t[i] - t[i - 1]) / (t[i + 1] - t[i - 1]);
        const double p = sigma * y2[i - 1] + 2.0;
        y2[i] = (sigma - 1.0) / p;
        double u = 0;
        if (!(coincident && rule == Coincident::ZeroDifference))
            u = (c[i + 1] - c[i]) / (t[i + 1] - t[i]) - (c[i] - c[i - 1]) / (t[i] - t[i - 1]);
        work[i] = (6.0 * u / (t[i + 1] - t[i - 1]) - sigma * work[i - 1]) / p;
    }
    y2[n - 1] = 0;
    // Runs from the last inner knot down; y2[0] stays 0.
    for (size_t k = n - 1; k-- > 0;)
        y2[k] = y2[k] * y2[k + 1] + work[k];
}

bool WeightsAt(std::span<const double> t, double x, Weights& w)
{
    w.lo = Bisect(t, x);
    w.hi = w.lo + 1;
    const double tLo = t[static_cast<size_t>(w.lo)];
    const double tHi = t[static_cast<size_t>(w.hi)];
    w.h = tHi - tLo;
    if (w.h == 0)
        return false;
    // For an interval from 2 to 6, x = 3 gives a = 0.75 and b = 0.25; outside it one weight is
    // negative.
    w.a = (tHi - x) / w.h;
    w.b = (x - tLo) / w.h;
    return true;
}

} // namespace naturalspline
