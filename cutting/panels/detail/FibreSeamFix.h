// How a fibre path's end meets an edge's cut line once the seams have moved it: the
// measures both fibre panel kinds test before carrying the end onto the line.
#pragma once

#include "cutting/panels/FiberPanel2d.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace fibreseams {

// A machine that lays with turns has run its paths out to the allowance lines itself:
// the seam fixes leave them alone.
inline bool LaysWithTurns(const CFiberMachine* machine) { return machine != nullptr && machine->GetUseTurn(); }

// A cut line (the panel's own array) with its count.
struct Line {
    Point2d* points = nullptr;
    int count = 0;
    bool Present() const { return points != nullptr && count > 1; }
    const Point2d& First() const { return points[0]; }
    const Point2d& Last() const { return points[count - 1]; }
};

// Where the infinite line through a path end e and its neighbour f meets a cut line.
struct Crossing {
    bool found = false;
    Point2d X{0.0, 0.0};
    // X lies from f the way e does (the quadrant codes of X - f and e - f agree). A
    // crossing at f itself lies on no side: the end would fold back onto its
    // neighbour.
    bool sameSide = false;
    // X lies strictly between the line's first and last point in x (in y).
    bool xInside = false;
    bool yInside = false;
    // The path has more than two points, or X lies farther from f than e does: a
    // two-point path is never shortened.
    bool longer = false;
    double fromEnd = 0.0;
    double fromNeighbour = 0.0;
};

// Nearer than this the crossing is the neighbour itself (the tolerance of the
// quadrant codes).
constexpr double kAtNeighbour = 1e-6;

inline Crossing Cross(const Line& line, Point2d e, Point2d f, size_t pathCount)
{
    Crossing c;
    if (!line.Present())
        return c;
    c.found = GeomUtil::PolylineLineProjectedIntersect(line.points, line.count, e, f, c.X) != 0;
    if (!c.found)
        return c;
    const Point2d& a = line.First();
    const Point2d& b = line.Last();
    c.fromEnd = (c.X - e).norm();
    c.fromNeighbour = (c.X - f).norm();
    c.sameSide = c.fromNeighbour > kAtNeighbour && (c.X - f).quad() == (e - f).quad();
    c.xInside = a.x < c.X.x && c.X.x < b.x;
    c.yInside = a.y < c.X.y && c.X.y < b.y;
    c.longer = pathCount > 2 || c.fromNeighbour > (e - f).norm();
    return c;
}

// Which end of each path an edge's fix visits first.
enum class EndFirst { Start, Last };

// Runs the step on both ends of every path, in the order asked, leaving fixed ends
// and paths of fewer than two points alone. The step takes the end point (moved in
// place), its neighbour, the path's point count and whether it is the start.
template <class Step>
void ForEachEnd(std::vector<std::unique_ptr<FiberPanel2d::stored_path_t>>& paths, EndFirst order, Step step)
{
    for (const std::unique_ptr<FiberPanel2d::stored_path_t>& path : paths) {
        std::vector<Point2d>& p = path->points;
        const size_t n = p.size();
        if (n < 2)
            continue;
        const auto start = [&] {
            if (!path->startFixed)
                step(p[0], p[1], n, true);
        };
        const auto last = [&] {
            if (!path->endFixed)
                step(p[n - 1], p[n - 2], n, false);
        };
        if (order == EndFirst::Start) {
            start();
            last();
        } else {
            last();
            start();
        }
    }
}

} // namespace fibreseams
