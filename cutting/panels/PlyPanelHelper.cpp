// The ply panel's edge records: connection by end points and the outside pieces of
// edges cut back to a panel's perimeter.
#include "cutting/panels/PlyPanelHelper.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <algorithm>

namespace {

// Two edge ends closer than this (model units) connect.
constexpr double kConnectTolerance = 1.0;
// The crossed perimeter segment reaches this far (model units, 500 mm) beyond each end,
// so that the edge beside a seam still meets it.
constexpr double kPerimeterReach = 50000.0;

// Null or a count below one gives an empty vector, so callers test only for empty. The points are
// copied, which lets InsertOutsidePart reverse them without touching the caller's array.
std::vector<Point2d> Points(const Point2d* pts, int n)
{
    return pts == nullptr || n < 1 ? std::vector<Point2d>() : std::vector<Point2d>(pts, pts + n);
}

// The points of line up to its first crossing of the perimeter, the crossing last;
// false when the line does not reach the perimeter.
template <class Crossing>
bool WalkToCrossing(const std::vector<Point2d>& line, std::vector<Point2d>& walked, Crossing crosses)
{
    // The line must have at least one point; InsertOutsidePart checks that before each walk. On
    // failure walked holds the whole line, so callers must discard it.
    walked.assign(1, line.front());
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        Point2d at;
        if (crosses(line[i], line[i + 1], at)) {
            // The segment's far end is left out. A line of four points crossed on its second
            // segment gives points 0 and 1 and then the crossing.
            walked.push_back(at);
            return true;
        }
        walked.push_back(line[i + 1]);
    }
    return false;
}

} // namespace

void PlyPanelHelper::InsertEdge(Point2d* edge, int n, Point2d* seam, int m, int number)
{
    m_edges.push_back(EdgeRecord{Points(edge, n), Points(seam, m), number});
}

bool PlyPanelHelper::PolylineLineIntersect(const Point2d* pts, int n, Point2d a, Point2d b,
                                           IntersectionResult& result)
{
    // Segments are tried in the polyline's order, so the hit is not necessarily the one nearest to
    // a. The stretch from the last point back to the first is not tried; a closed outline has to
    // repeat its first point. The result is written only on a hit.
    for (int i = 0; pts != nullptr && i + 1 < n; ++i) {
        Point2d at;
        if (GeomUtil::LineLineIntersect(pts[i], pts[i + 1], a, b, at) != 0) {
            result = IntersectionResult{at, pts[i], pts[i + 1]};
            return true;
        }
    }
    return false;
}

// The first record in insertion order that matches decides, and its first point is tested before
// its last, so a closed edge answers ConnectsFirst. The comparison is strict: a distance of
// exactly 1.0 does not connect.
PlyPanelHelper::ConnectResult PlyPanelHelper::FindConnection(Point2d p, int& number) const
{
    number = -1;
    for (const EdgeRecord& record : m_edges) {
        if (record.edge.empty())
            continue;
        if ((p - record.edge.front()).norm() < kConnectTolerance) {
            number = record.number;
            return ConnectsFirst;
        }
        if ((p - record.edge.back()).norm() < kConnectTolerance) {
            number = record.number;
            return ConnectsLast;
        }
    }
    return NoConnection;
}

void PlyPanelHelper::InsertConnectedEdge(Point2d* edge, int n, Point2d* seam, int m, int number)
{
    if (edge == nullptr || n < 1)
        return;
    int ignored = -1;
    // Both ends are tested before anything is added, otherwise the new edge would connect to
    // itself. With no edges held nothing connects, so the first edge has to come in through
    // InsertEdge or one of the cut functions.
    const ConnectResult first = FindConnection(edge[0], ignored);
    const ConnectResult last = FindConnection(edge[n - 1], ignored);
    if (number < 0) {
        // The two ends may meet different held edges; only the kind of end has to agree, first
        // with first or last with last.
        if (first == NoConnection || last != first)
            return;
        // Edges inserted without a number take the extra edge numbers in turn.
        for (const int extra : {4, 5, 6}) {
            // With 4 held and 5 free the edge becomes 5, and a later one 6.
            if (!FindEdge(extra)) {
                InsertEdge(edge, n, seam, m, extra);
                return;
            }
        }
        return;
    }
    // With a number given, one connecting end is enough, and the number may already be in use.
    if (first == NoConnection && last == NoConnection)
        return;
    InsertEdge(edge, n, seam, m, number);
}

void PlyPanelHelper::InsertOutsidePart(std::vector<Point2d> edge, std::vector<Point2d> seam, int number,
                                       std::vector<Point2d>& perimeter, bool reversed)
{
    if (edge.empty() || perimeter.empty())
        return;
    // The walk starts at the first point, so the end piece is found by turning both polylines
    // round. They are turned together to keep edge and seam running the same way.
    if (reversed) {
        std::reverse(edge.begin(), edge.end());
        std::reverse(seam.begin(), seam.end());
    }
    Point2d* outline = perimeter.data();
    const int count = static_cast<int>(perimeter.size());
    std::vector<Point2d> edgePart;
    std::vector<Point2d> seamPart;
    if (seam.empty()) {
        // Only -1, a start outside the perimeter, lets the walk go on.
        if (GeomUtil::PointInPerimeter(outline, count, edge.front()) != -1)
            return;
        const bool crossed = WalkToCrossing(edge, edgePart, [&](Point2d a, Point2d b, Point2d& at) {
            IntersectionResult hit;
            if (!PolylineLineIntersect(outline, count, a, b, hit))
                return false;
            at = hit.point;
            return true;
        });
        if (!crossed)
            return;
    } else {
        if (GeomUtil::PointInPerimeter(outline, count, seam.front()) != -1)
            return;
        // Declared outside the lambda because the ends of the crossed segment are needed after the
        // seam's walk. Misses leave it untouched, so it holds exactly the hit that ended the walk.
        IntersectionResult crossing;
        const bool seamCrossed = WalkToCrossing(seam, seamPart, [&](Point2d a, Point2d b, Point2d& at) {
            if (!PolylineLineIntersect(outline, count, a, b, crossing))
                return false;
            at = crossing.point;
            return true;
        });
        if (!seamCrossed)
            return;
        Point2d along = crossing.end - crossing.start;
        const double length = along.norm();
        // A segment without length keeps a zero direction instead of dividing by zero. For a
        // segment from (0, 0) to (300, 0) the direction is (1, 0) and the cutting line runs from
        // (-50000, 0) to (50300, 0).
        if (length > 0.0)
            along = along / length;
        const Point2d from = crossing.start - along * kPerimeterReach;
        const Point2d to = crossing.end + along * kPerimeterReach;
        const bool edgeCrossed = WalkToCrossing(edge, edgePart, [&](Point2d a, Point2d b, Point2d& at) {
            // Only the result 1 counts here, while PolylineLineIntersect takes every nonzero
            // result as a crossing.
            return GeomUtil::LineLineIntersect(a, b, from, to, at) == 1;
        });
        if (!edgeCrossed)
            return;
    }
    // Turned back, a piece of the edge's end begins at the crossing and finishes at the polyline's
    // own last point.
    if (reversed) {
        std::reverse(edgePart.begin(), edgePart.end());
        std::reverse(seamPart.begin(), seamPart.end());
    }
    m_edges.push_back(EdgeRecord{std::move(edgePart), std::move(seamPart), number});
}

void PlyPanelHelper::InsertEdgeCutToPerimeterPanelFirst(Point2d* edge, int n, Point2d* seam, int m, int number,
                                                        std::vector<Point2d>& perimeter)
{
    InsertOutsidePart(Points(edge, n), Points(seam, m), number, perimeter, false);
}

void PlyPanelHelper::InsertEdgeCutToPerimeterPanelEnd(Point2d* edge, int n, Point2d* seam, int m, int number,
                                                      std::vector<Point2d>& perimeter)
{
    InsertOutsidePart(Points(edge, n), Points(seam, m), number, perimeter, true);
}

bool PlyPanelHelper::FindEdge(int number) const
{
    // Finds a record even when its polylines are empty, so a true answer does not promise that
    // GetEdgePoints returns points.
    return std::any_of(m_edges.begin(), m_edges.end(), [number](const EdgeRecord& r) { return r.number == number; });
}

Point2d* PlyPanelHelper::GetEdgePoints(int number, int& n) const
{
    n = 0;
    for (const EdgeRecord& record : m_edges)
        if (record.number == number && !record.edge.empty())
            return newarray::Copy(record.edge, n);
    return nullptr;
}

Point2d* PlyPanelHelper::GetSeamPoints(int number, int& n) const
{
    n = 0;
    // A record with the number but no seam is passed over, so the seam may come from a later
    // record than the edge that GetEdgePoints returns.
    for (const EdgeRecord& record : m_edges)
        if (record.number == number && !record.seam.empty())
            return newarray::Copy(record.seam, n);
    return nullptr;
}
