// How a detail of the sail is laid into the developed panels of the older cross-cut
// layout, whose flat units are inches: the panel that holds a point of the luff or
// leech, the panel's edges point for point, and a sail point laid off from an edge.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <cstddef>
#include <vector>

class CrossPanel2d;

namespace legacypanels {

// A model length in the layout's inches, from whole model units (rounded half up).
double Inches(double length);

// A panel's bottom and top edges on the sail and flat.
struct StripEdges {
    std::vector<Point3i> bottom3d;
    std::vector<Point3i> top3d;
    std::vector<Point2d> bottom2d;
    std::vector<Point2d> top2d;
};

// Reads the edges; true when the bottom on the sail and both flat edges have n points.
bool ReadEdges(CrossPanel2d& panel, size_t n, StripEdges& e);

// The unit vector of the flat edge point i from bottom to top (zero for a zero span).
Point2d Upward(const StripEdges& e, size_t i);

// Point p laid off from the flat bottom point i towards the top point i by its
// distance from the bottom point i on the sail.
Point2d MapPoint(const StripEdges& e, size_t i, const Point3i& p);

// Every point of a line on the sail laid off from the panel's edges, point for point;
// false, flat untouched, when the edges do not have one point per line point.
bool MapLine(CrossPanel2d& panel, const std::vector<Point3i>& line, std::vector<Point2d>& flat);

// The first panel whose left (luff) or right edge on the sail spans that height; null
// when none does.
CrossPanel2d* SpanningPanel(CrossPanel2d** panels, int count, bool left, int z);

} // namespace legacypanels
