// An editable point of the hull model that can be picked in 3D: the point, its pick
// radius in model units and the flags with which the hull model constrains its editing.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

class SelectablePoint3i {
public:
    static constexpr int kDefaultRadius = 600; // 6 mm in model units

    Point3i point;
    int radius = kDefaultRadius;
    bool flags[4] = {false, true, true, true};
    int data1 = 0;
    int data2 = 0;

    SelectablePoint3i() = default;
    SelectablePoint3i(const SelectablePoint3i&) = default;
    // Takes over the point, the flags and data1; the target keeps its own radius and data2.
    SelectablePoint3i operator=(const SelectablePoint3i& o);
    // Replaces the point only.
    SelectablePoint3i operator=(const Point3i& p);

    // p lies strictly inside the pick sphere.
    bool pointIntersect(const Point3i& p) const;
    // p lies strictly inside the pick cube.
    bool cubePointIntersect(const Point3i& p) const;
    // The line through origin along dir passes closer than the pick radius.
    bool rayIntersection(const Point3d& dir, const Point3d& origin) const;
};
