// Whether a scale's labelled values, ascending, go by one round step (1, 2 or 5 times a
// power of ten) from a multiple of it, as a picture that is read rather than edited
// ticks its scales.
#pragma once

#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace testsupport {

inline ::testing::AssertionResult GoByRoundSteps(const std::vector<double>& values)
{
    if (values.size() < 3)
        return ::testing::AssertionFailure() << values.size() << " values, too few to show a step";
    const double step = values[1] - values[0];
    if (!(step > 0.0) || std::abs(platform::RoundStep(step * 1.0001) - step) > 1e-9 * step)
        return ::testing::AssertionFailure() << "a step of " << step << " is not round";
    for (std::size_t i = 1; i < values.size(); ++i)
        if (std::abs(values[i] - values[i - 1] - step) > 1e-9 * step)
            return ::testing::AssertionFailure()
                   << values[i - 1] << " to " << values[i] << " is not the step of " << step;
    if (std::abs(std::remainder(values[0], step)) > 1e-9 * step)
        return ::testing::AssertionFailure() << "the first value " << values[0] << " is no multiple of " << step;
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
