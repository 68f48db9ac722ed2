// The cut of one surface patch with a plane as an ordered list of model-unit points:
// crossings of the patch's iso-curves at a parameter step, completed with the points
// where the plane crosses the patch's edges. The bicubic and the sextic-bounded patches
// share it; each supplies the crossings of its own curves.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <functional>

namespace patchplanecut {

enum class Edge { Bottom, Right, Top, Left };

// Crossing of the plane with an iso-curve: the t-curve of s = w when tCurves is set,
// else the s-curve of t = w.
using IsoCrossing = std::function<bool(bool tCurves, double w, Point3i& q)>;
// Crossing of the plane with one edge curve of the patch.
using EdgeCrossing = std::function<bool(Edge edge, Point3i& q)>;

// chords: the four chords between neighbouring corners (left, top, right, bottom), each
// oriented as its patch kind tests it. The plane passes through p0 with normal n. *out
// receives a new array (delete[]) of 1 + trunc(1/step) + surplus entries of which the
// result counts those in use (a new array of exactly that many when the points were
// reversed for a plane facing backwards); 0 with *out untouched when fewer than two
// chords are cut or the step is not positive. surplus is the room for sweep points
// that accumulated steps land beyond the count (at most 2): the bicubic patch keeps
// them, the sextic-bounded patch drops them (surplus 0).
int Intersections(const Point3i (&chords)[4][2], Point3i p0, Point3d n, double step, int surplus, Point3i** out,
                  const IsoCrossing& isoCrossing, const EdgeCrossing& edgeCrossing);

} // namespace patchplanecut
