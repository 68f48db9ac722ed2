// How a detail of the sail is laid into the developed panels of the older cross-cut
// layout, whose flat units are inches: the panel that holds a point of the luff or
// leech, the panel's edges point for point, and a sail point laid off from an edge.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <cstddef>
#include <functional>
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

// The panel whose left edge holds a detail's luff point at that height and the one
// whose right edge holds its other end; both null when either is missing. A missing
// luff panel is reported in an error box naming the detail's class
// ("<owner>::DrawToPanels():: Luff point not found in panels"); a missing other one
// is not.
struct EndPanels {
    CrossPanel2d* luff = nullptr;
    CrossPanel2d* leech = nullptr;
};
EndPanels FindEndPanels(CrossPanel2d** panels, int count, int luffZ, int leechZ, const char* owner);

// A line across the sail that leaves the luff panel for its neighbour: through the
// luff panel's bottom when the neighbour comes first in the layout, else through its
// top. The points from the luff end on that stay on the luff panel's side of the edge
// the two share are laid off from that edge into the luff panel, the rest from the same
// edge into the neighbour. False, both parts untouched, when a panel's edges do not
// have one point per line point.
bool SplitAcross(CrossPanel2d** panels, int count, CrossPanel2d& luffPanel, CrossPanel2d& leechPanel,
                 const std::vector<Point3i>& line, std::vector<Point2d>& inLuff, std::vector<Point2d>& inLeech);

// A mark of the older layout: a cross of two detail lines, its arms a quarter inch
// either side of the point.
void AddCross(CrossPanel2d& panel, const Point2d& p);

// Marks at the arc lengths first, first + step, .. (count of them) along a line laid
// into panels part by part, each part going on where the one before ended (the step
// from one panel to the next is not counted). A target before the part it falls to
// is passed over; one at or beyond the end of the last part gets no mark.
class MarkWalk {
public:
    MarkWalk(double first, double step, int count) : m_first(first), m_step(step), m_count(count) {}

    // mark(point) for every target that lies on this part.
    void Along(std::vector<Point2d>& part, const std::function<void(const Point2d&)>& mark);

private:
    double m_first;
    double m_step;
    int m_count;
    int m_done = 0;
    double m_from = 0.0;
};

} // namespace legacypanels
