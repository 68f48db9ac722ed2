// Axis-aligned box in model units, with containment, overlap and growth; the XZ forms
// work in the side view.
#pragma once

#include "geometry/Point3i.h"

class BoundingBox3i {
public:
    Point3i min;
    Point3i max;

    BoundingBox3i() = default;
    // The zero box for an empty or null list.
    BoundingBox3i(const Point3i* pts, int n);

    // Inclusive in every coordinate.
    bool PointInside(const Point3i& p) const;
    bool PointInsideXZ(const Point3i& p) const;
    // Touching boxes overlap.
    bool BoxOverlap(const BoundingBox3i& o) const;
    bool BoxOverlapXZ(const BoundingBox3i& o) const;
    void ExpandTo(const Point3i& p);
    void ExpandTo(const Point3i* pts, int n);
    // Grows the box by d on every side.
    void Pad(int d);
};
