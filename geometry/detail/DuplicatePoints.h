// The de-duplication rules of the toolbox's point arrays, on vectors: the array forms
// of GeomUtil::RemoveDuplicates and the library code that thins its own samples share
// them.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <vector>

namespace duplicatepoints {

// A point closer than tol to the last point kept is dropped; the last point always
// stays, and a run whose pairs nearly all coincide keeps its two ends.
void RemoveWithin(std::vector<Point3i>& pts, int tol);
// A point closer than 10 units to its successor is dropped; the first point always
// stays.
void RemoveBeforeNear(std::vector<Point2d>& pts);
// A point within 1e-5 of its successor in each coordinate is dropped.
void RemoveBeforeNear(std::vector<Point3d>& pts);

} // namespace duplicatepoints
