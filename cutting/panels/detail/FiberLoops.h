// The turnarounds of a fibre-laying head between two runs of a group, drawn with
// circular arcs of the machine's turn radius R. a is the end of the run just laid
// and b the point before it; c starts the next run and d follows it. Each builder
// answers a new[] array the caller frees, its count in count (0: nothing to add).
#pragma once

#include "geometry/Point2d.h"

namespace fiberloops {

// A crossed loop when the end segments a-b and c-d cross or crossed asks for one,
// else a straight loop.
Point2d* build_loop(Point2d a, Point2d b, Point2d c, Point2d d, double R, int& count, bool crossed);
// The runs lie side by side: a three-arc bulb when they are closer than 2R, else
// the two-arc loop.
Point2d* do_straight_loop(Point2d a, Point2d b, Point2d c, Point2d d, double R, int& count);
// Two arcs joined by the implied straight segment between them.
Point2d* do_straight_loop_wide(Point2d a, Point2d b, Point2d c, Point2d d, double R, int& count);
// The runs cross: a bulb or a two-arc loop turning the other way.
Point2d* do_crossed_loop(Point2d a, Point2d b, Point2d c, Point2d d, double R, int& count);
// One arc from a, tangent to b-a, turning the head towards the corner c.
Point2d* turn_corner(Point2d a, Point2d b, Point2d c, double R, int& count);

} // namespace fiberloops
