// The direct fit of a cubic's inner control values in the side view (x, z) that the
// constructors from points and FitCurve of both Bezier classes share: the planar error
// of a candidate curve and the step search that moves one handle or value at a time.
#pragma once

#include "geometry/Point2d.h"

#include <functional>
#include <span>

class BezierPlanarFit {
public:
    // A candidate curve: its four x and its four z control values.
    struct Candidate {
        double x[4] = {0.0, 0.0, 0.0, 0.0};
        double z[4] = {0.0, 0.0, 0.0, 0.0};
    };

    // Sum over the inner samples (x, z held as Point2d x, y) of the squared distance
    // from the sample to its nearest point on the candidate, found by a coarse scan of
    // the symmetric parameter s in [-1, 1] at steps of 1/n and a secant refinement.
    static double Error(std::span<const Point2d> samples, const Candidate& c);

    // Moves the values away from (k > 0) or toward (k < 0) their anchors by the share k
    // of their distance, starting with k = 0.5: a better candidate is kept, a worse one
    // reverses the direction and takes a third of the step, an equal one ends the
    // search, as does a step share below 0.01. error holds the current candidate's
    // error on entry and on return; evaluate gives the error of the values as they are.
    static void SearchAlong(std::span<double* const> values, std::span<const double> anchors, double& error,
                            const std::function<double()>& evaluate);
};
