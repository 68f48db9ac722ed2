// An owned, ordered list of points, kept by value in the containers of other objects.
// Segment i joins points i and i + 1; an outline is closed only when its last point
// repeats its first.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <vector>

template <class T>
class PolyLine {
public:
    std::vector<T> points;

    PolyLine() = default;
    PolyLine(const std::vector<T>& pts) : points(pts) {}
};

extern template class PolyLine<Point2i>;
extern template class PolyLine<Point3i>;
extern template class PolyLine<Point2d>;
extern template class PolyLine<Point3d>;

using polyLine2i = PolyLine<Point2i>;
using polyLine3i = PolyLine<Point3i>;
using polyLine2d = PolyLine<Point2d>;
using polyLine3d = PolyLine<Point3d>;
