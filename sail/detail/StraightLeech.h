// The straight leech a hollow-leeched sail is measured to: the line through its
// battens' leech ends. A girth that stops on the hollow is carried on to that line.
#pragma once

#include "geometry/Point3i.h"

#include <span>

namespace straightleech {

// Where the line from p1 through p2, carried on beyond p2, meets the straight-leech
// segment that spans p2's height (strictly: a p2 at a corner's height meets none).
// Each segment stands for the vertical plane through it. False when none spans it.
bool Cross(std::span<const Point3i> leech, Point3i p1, Point3i p2, Point3i& out);

} // namespace straightleech
