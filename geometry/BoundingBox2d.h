// Axis-aligned box in a plane of doubles, with containment, overlap and growth.
#pragma once

#include "geometry/Point2d.h"

class BoundingBox2d {
public:
    Point2d min;
    Point2d max;

    BoundingBox2d() = default;
    // The zero box for an empty or null list.
    BoundingBox2d(const Point2d* pts, int n);

    // Inclusive in both coordinates.
    bool PointInside(const Point2d& p) const;
    // Touching boxes overlap.
    bool BoxOverlap(const BoundingBox2d& o) const;
    void ExpandTo(const Point2d& p);
    void ExpandTo(const Point2d* pts, int n);
    // Grows the box by d on every side.
    void Pad(int d);
};
