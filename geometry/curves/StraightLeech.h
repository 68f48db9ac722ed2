// A leech straight between its points in side view, split at the batten heights, with
// the depth (y) of a smooth chain through the points and battens.
#pragma once

#include "geometry/curves/LeechCurve.h"

class StraightLeech : public LeechCurve {
public:
    // Style 0, no points.
    StraightLeech();
    // Copies the points and builds the leech; no intermediates, so the start angle
    // carries the leech's bending factor.
    StraightLeech(Point3i* pts, int n);
    ~StraightLeech() override;

    using LeechCurve::ReBuild;
    // The base's end angles and tangents, straight spans split at the intermediates,
    // then the chain's depth.
    void ReBuild() override;
};
