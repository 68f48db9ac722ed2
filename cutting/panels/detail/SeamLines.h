// The working pieces every seam builder of the flat panels shares: a panel line as a
// vector, its move outward by an allowance, and the crossing that closes a corner.
#pragma once

#include "cutting/panels/Panel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point2d.h"

#include <vector>

namespace seamlines {

using Line = std::vector<Point2d>;

// A copy of a panel's line; empty for a missing one.
inline Line AsLine(const Point2d* pts, int n)
{
    return pts != nullptr && n > 0 ? Line(pts, pts + n) : Line();
}

// Frees a panel's line and leaves it empty.
inline void FreeLine(Point2d*& line, int& count)
{
    delete[] line;
    line = nullptr;
    count = 0;
}

// The panel's line becomes a new array of the points (null for none).
inline void SetLine(Point2d*& line, int& count, const Line& pts)
{
    newarray::ReplaceOrNull(line, count, pts);
}

// The line moved sideways by d, to the right of its direction for d > 0; every point
// moves at right angles to its own segment, with no joint correction. The panels' widths
// are whole model units. Empty for a line below two points.
inline Line Moved(const Line& line, double d)
{
    int n = 0;
    Point2d* moved = Panel2d::ProjectEdge(const_cast<Point2d*>(line.data()), static_cast<int>(line.size()),
                                          modelunits::truncate(d), n);
    return newarray::Take(moved, n);
}

// The crossing of the infinite lines a-b and c-d, or keep when they are parallel: a
// corner never jumps to the origin.
inline Point2d Crossing(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, const Point2d& keep)
{
    Point2d x = keep;
    if (GeomUtil::LineLineProjectedIntersect(a, b, c, d, x) == 0)
        return keep;
    return x;
}

// Where the line's end segment (its first two points, or its last two) taken as an
// infinite line meets the polyline other; false when it does not.
inline bool EndCrossing(const Line& line, bool atEnd, Point2d* other, int m, Point2d& x)
{
    if (line.size() < 2 || other == nullptr || m < 2)
        return false;
    const size_t n = line.size();
    const Point2d a = atEnd ? line[n - 2] : line[0];
    const Point2d b = atEnd ? line[n - 1] : line[1];
    return GeomUtil::PolylineLineProjectedIntersect(other, m, a, b, x) != 0;
}

} // namespace seamlines
