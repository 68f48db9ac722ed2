// The direct fit of a cubic's inner control values in the side view (x, z) that the
// constructors from points and FitCurve of both Bezier classes share: the planar error
// of a candidate curve and the step search that moves one handle or value at a time.
#pragma once

#include "geometry/Point2d.h"

#include <functional>
#include <span>
#include <vector>

namespace bezierplanarfit {

// A candidate curve: its four x and its four z control values.
struct Candidate {
    double x[4] = {0.0, 0.0, 0.0, 0.0};
    double z[4] = {0.0, 0.0, 0.0, 0.0};
};

// The candidate through four side-view control points.
inline Candidate FromSideView(const Point2d& p0, const Point2d& p1, const Point2d& p2, const Point2d& p3)
{
    Candidate c;
    const Point2d* const p[4] = {&p0, &p1, &p2, &p3};
    for (int i = 0; i < 4; ++i) {
        c.x[i] = p[i]->x;
        c.z[i] = p[i]->y;
    }
    return c;
}

// Sum over the inner samples (x, z held as Point2d x, y) of the squared distance
// from the sample to its nearest point on the candidate, found by a coarse scan of
// the symmetric parameter s in [-1, 1] at steps of 1/n and a secant refinement.
double Error(std::span<const Point2d> samples, const Candidate& c);

// Moves the values away from (k > 0) or toward (k < 0) their anchors by the share k
// of their distance, starting with k = 0.5: a better candidate is kept, a worse one
// reverses the direction and takes a third of the step, an equal one ends the
// search, as does a step share below 0.01. error holds the current candidate's
// error on entry and on return; evaluate gives the error of the values as they are.
void SearchAlong(std::span<double* const> values, std::span<const double> anchors, double& error,
                 const std::function<double()>& evaluate);

} // namespace bezierplanarfit
