// The cut of one surface patch with a plane as an ordered list of model-unit points:
// crossings of the patch's iso-curves at a parameter step, completed with the points
// where the plane crosses the patch's edges. The bicubic and the sextic-bounded patches
// share it; each supplies the crossings of its own curves.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <functional>
#include <vector>

namespace patchplanecut {

enum class Edge { Bottom, Right, Top, Left };

// Crossing of the plane with an iso-curve: the t-curve of s = w when tCurves is set,
// else the s-curve of t = w.
using IsoCrossing = std::function<bool(bool tCurves, double w, Point3i& q)>;
// Crossing of the plane with one edge curve of the patch.
using EdgeCrossing = std::function<bool(Edge edge, Point3i& q)>;

// chords: the four chords between neighbouring corners (left, top, right, bottom), each
// oriented as its patch kind tests it. The plane passes through p0 with normal n. out
// receives the points, at most 1 + trunc(1/step) + surplus; false with out untouched
// when fewer than two chords are cut or the step is not positive. surplus is the room
// for sweep points that accumulated steps land beyond the count (at most 2): the
// bicubic patch keeps them, the sextic-bounded patch drops them (surplus 0).
bool Intersections(const Point3i (&chords)[4][2], Point3i p0, Point3d n, double step, int surplus,
                   std::vector<Point3i>& out, const IsoCrossing& isoCrossing, const EdgeCrossing& edgeCrossing);

// Intersections handed to a patch's caller: *out receives a new array (delete[]) and
// the count is returned; 0 with *out untouched when Intersections finds no cut.
int IntersectionsToArray(const Point3i (&chords)[4][2], Point3i p0, Point3d n, double step, int surplus,
                         Point3i** out, const IsoCrossing& isoCrossing, const EdgeCrossing& edgeCrossing);

} // namespace patchplanecut
