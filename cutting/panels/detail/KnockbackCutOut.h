// The region a knockback cut-out removes behind one of its cutting chains, and its
// removal from a panel's lines: one rule for the panels and for the sub-panels of
// divided cross panels.
#pragma once

#include "cutting/panels/Panel2d.h"
#include "geometry/Point2d.h"

#include <vector>

namespace knockbackcutout {

// Lines of a panel held as arrays with their counts; the arrays are changed in place.
struct LineSet {
    Point2d** lines = nullptr;
    int* counts = nullptr;
    int n = 0;
    bool Has(int i) const { return lines && counts && i >= 0 && i < n && lines[i] != nullptr && counts[i] > 0; }
};

// The region behind the chain as seen from r, a point the panel keeps: the chain
// carried on past both ends, turned back on the far side of r when an end lies above
// it, and closed. Empty for a chain of fewer than two points.
std::vector<Point2d> Region(const std::vector<Point2d>& chain, Point2d r);

// Removes what lies inside the region from the lines, where the region reaches into
// the perimeter: the first cut line that changes follows the region's outline in place
// of what it loses, every later line is only cut back; a detail line left without
// points is removed and freed. True when a cut line changed; nothing changes when the
// region misses the perimeter.
bool Subtract(const std::vector<Point2d>& region, const std::vector<Point2d>& perimeter, LineSet cuts,
              LineSet seams, LineSet tabs, std::vector<Panel2d::extra_line*>* extras);

} // namespace knockbackcutout
