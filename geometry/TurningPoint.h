// Where a smooth curve through digitised points turns: the curves fitted to such
// points, in geometry and in the saved-curve library, place their middle handles by it.
#pragma once

#include "geometry/Point2d.h"

#include <span>

namespace turningpoint {

// A chain through pts sampled at step, near-duplicate samples dropped; the x of the
// middle one of the first sample and the samples where the distance from the chord of
// the samples turns from falling to rising or back. Half the last sample's x when there
// are not two of them (half the last point's x when the chain gives no samples), 0
// without points.
double MiddleTurnX(std::span<const Point2d> pts, double step);

} // namespace turningpoint
