// The parameters at which a model-unit cubic is sampled from t0 to t1 at a step. The
// curve's sampled Evaluate and the patch grids, which sample many curves at the same
// parameters, share them so that both give the same points.
#pragma once

#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace curvesamples {

// count = floor((t1 - t0)/step + 0.5) + 1; false where no sensible sampling exists:
// a step that is not positive, t1 before t0, a count that is not finite.
inline bool Samples(double t0, double t1, double step, double& count)
{
    count = std::floor((t1 - t0) / step + 0.5) + 1.0;
    return step > 0.0 && t1 >= t0 && std::isfinite(count);
}

// The entries of the sampled array: that count, at least 2, or 2 (the two ends) without
// a sampling. A count beyond the int range saturates.
inline int Count(double t0, double t1, double step)
{
    double count = 0.0;
    return Samples(t0, t1, step, count) ? std::max(2, modelunits::truncate(count)) : 2;
}

// The samples of a curve stepped from t0 that stays inside the range, its last step
// short of t1: trunc((t1 - t0)/step) + 1, or the single point for a step that is not
// positive, a reversed range or a count that is not finite. Beyond the int range it
// saturates.
inline int SteppedCount(double t0, double t1, double step)
{
    const double count = std::trunc((t1 - t0) / step) + 1.0;
    return (step > 0.0 && count >= 1.0 && std::isfinite(count)) ? modelunits::truncate(count) : 1;
}

// The samples a grid side takes at a step: 1 - trunc(-1/step), which is 1 + trunc(1/step)
// for a positive step. A double, so that a limit is checked before it becomes an int.
inline double GridSide(double step) { return 1.0 - std::trunc(-1.0 / step); }

// That side as an int: 0 for a step that is not positive and finite, or whose side
// passes limit.
inline int GridCount(double step, int limit)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return 0;
    const double n = GridSide(step);
    return n <= limit ? static_cast<int>(n) : 0;
}

struct Sampling {
    // Entries of the sampled array: Count(t0, t1, step).
    int count = 0;
    // The parameters of its first entries, at most count; any later entry stays the
    // zero point.
    std::vector<double> at;
};

// Accumulated steps from t0, the last replaced by t1 itself when the steps do not land
// on it. Where no sensible sampling exists, and for a range of no length, the two ends.
inline Sampling Parameters(double t0, double t1, double step)
{
    double count = 0.0;
    if (!Samples(t0, t1, step, count) || t1 == t0)
        return {2, {t0, t1}};
    Sampling sampling;
    sampling.count = Count(t0, t1, step);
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
