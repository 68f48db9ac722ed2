// The strip of triangles between two lines on the sail that a cross panel is built from,
// and the luff laid flat by chaining the developed panels of a cross-cut layout.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <vector>

class SailSurface;

namespace panelstrip {

// The triangles (vertex index triples) of the strip whose vertices are the first line's
// first points, then the second line's: for each segment t of the first line
// (t, t+1, first+t) and (t+1, first+t+1, first+t), and when the second line is longer one
// closing triangle (first-1, last, last-1). A triangle naming a vertex past the second
// line is left out, so lines of very different counts still give a strip that only
// names their own points.
std::vector<Point3i> Triangles(int first, int second);

// The developed bottom (else top) edge of the cross panel between two lines on the
// surface, the first at its bottom. Lines whose counts differ by more than one are a
// bad cross cut: the user is told ("Error") and the panel is built all the same.
std::vector<Point2d> DevelopBetween(SailSurface& surface, const std::vector<Point3i>& bottom,
                                    const std::vector<Point3i>& top, bool bottomEdge);

// A developed panel's bottom and top edges, each from its luff end.
struct Edges {
    std::vector<Point2d> bottom;
    std::vector<Point2d> top;
};

// The flat luff of panels laid bottom to top: each edge is first cut to its leading part
// of length `length` from the luff (the whole edge for a length that is not positive);
// the first panel stays where it lies, and every later one is moved so that its bottom
// luff end meets the previous top luff end and turned about it until its bottom chord
// lies along the previous top chord (no turn where either chord has no length). The
// luff ends in order, one more than the panels used; a panel without two points on
// each edge is passed over.
std::vector<Point2d> ChainLuff(const std::vector<Edges>& panels, double length);

// Turns the points about the origin so that the last one lies on the +x axis: by
// -atan(y / x) of the last point (a quarter turn for a last point straight above or
// below the origin, none for one at the origin), half a turn more when that angle is
// negative and the last point lies at negative x.
void TurnLastOntoX(std::vector<Point2d>& points);

} // namespace panelstrip
