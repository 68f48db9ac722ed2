// The parameters at which a model-unit cubic is sampled from t0 to t1 at a step. The
// curve's sampled Evaluate and the patch grids, which sample many curves at the same
// parameters, share them so that both give the same points.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace curvesamples {

struct Sampling {
    // Entries of the sampled array: floor((t1 - t0)/step + 0.5) + 1, at least 2.
    int count = 0;
    // The parameters of its first entries, at most count; any later entry stays the
    // zero point (a range of no length gives only its one end).
    std::vector<double> at;
};

// Accumulated steps from t0, the last replaced by t1 itself when the steps do not land
// on it. Where no sensible sampling exists (a step that is not positive, t1 before t0,
// a count that is not finite) the two ends.
inline Sampling Parameters(double t0, double t1, double step)
{
    const double count = std::floor((t1 - t0) / step + 0.5) + 1.0;
    if (!(step > 0.0) || !(t1 >= t0) || !std::isfinite(count))
        return {2, {t0, t1}};
    Sampling sampling;
    sampling.count = std::max(2, static_cast<int>(count));
    sampling.at.reserve(std::min(sampling.count, 4096));
    double last = t0;
    for (double t = t0; t < t1 + step && static_cast<int>(sampling.at.size()) < sampling.count; t += step) {
        sampling.at.push_back(t);
        last = t;
    }
    if (last != t1 && !sampling.at.empty())
        sampling.at.back() = t1;
    return sampling;
}

} // namespace curvesamples
