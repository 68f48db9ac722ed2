// The smooth leech: a chain of cubic segments through the leech points, split at the
// batten heights, with the depth (y) of a smooth chain through the points and battens.
#pragma once

#include "geometry/curves/LeechCurve.h"

class SmoothLeech : public LeechCurve {
public:
    // Style 1, no points.
    SmoothLeech();
    // Copies the points and builds the leech; no intermediates, so the start angle
    // carries the leech's bending factor.
    SmoothLeech(Point3i* pts, int n);
    ~SmoothLeech() override;

    using LeechCurve::ReBuild;
    // The base's end angles and tangents, smooth spans split at the intermediates,
    // then the chain's depth.
    void ReBuild() override;
};
