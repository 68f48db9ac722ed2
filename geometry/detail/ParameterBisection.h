// The bisection of a curve's parameter range [0, 1] that the coordinate searches of
// the model-unit and double cubics share.
#pragma once

namespace parameterbisection {

// Halves [0, 1] towards a target: side(t) is 0 when t hits it, positive when it lies
// beyond t, negative when before. Returns the last parameter tried: the hit, or where
// the interval stops shrinking between two neighbouring doubles (a target the curve
// never meets would otherwise keep the loop turning).
template <class Side>
double Search(Side side)
{
    double lo = 0.0;
    double hi = 1.0;
    double mid = 0.0;
    while (hi != lo) {
        mid = lo + (hi - lo) / 2.0;
        const int s = side(mid);
        if (s == 0)
            break;
        const double oldLo = lo;
        const double oldHi = hi;
        if (s > 0)
            lo = mid;
        else
            hi = mid;
        if (lo == oldLo && hi == oldHi)
            break;
    }
    return mid;
}

} // namespace parameterbisection
