// One side of a panel a zone developer is about to build: a seam's line on the sail (new,
// held here) or one of the zone's boundary arrays (the contents' own, which the panel
// builders recognise by the pointer), with the seam's four positions as fractions and
// whether it is curved. Shared by the radial-forward, fan-cut and vertical developers.
#pragma once

#include "cutting/zones/CSailCut.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <memory>
#include <vector>

namespace seamside {

struct Side {
    Point3i* points = nullptr;
    int n = 0;
    // The seam line's own array; none for a boundary.
    std::unique_ptr<Point3i[]> owned;
    // (top, left) and (bottom, right), fractions.
    Point2d topLeft;
    Point2d bottomRight;
    bool curved = false;

    // Whether the side has a line to build a panel from.
    bool Exists() const { return points != nullptr && n > 0; }
};

// A zone boundary array itself, not a copy.
inline Side Boundary(std::vector<Point3i>& edge, Point2d topLeft, Point2d bottomRight, bool curved)
{
    Side side;
    side.points = edge.empty() ? nullptr : edge.data();
    side.n = static_cast<int>(edge.size());
    side.topLeft = topLeft;
    side.bottomRight = bottomRight;
    side.curved = curved;
    return side;
}

// A seam with its line taken over (null when the surface gave none).
inline Side Seam(const CSailCut& cut, Point3i* line, int n)
{
    Side side;
    side.owned.reset(line);
    side.points = line;
    side.n = line != nullptr ? n : 0;
    side.topLeft = cut.GetTopLeft() / 100.0;
    side.bottomRight = cut.GetBottomRight() / 100.0;
    side.curved = cut.IsUserCurved() || cut.IsUserCustomCurved();
    return side;
}

} // namespace seamside
