// The edges of a ply panel (a second ply or window cut from a developed panel) kept as
// the pieces that lie outside the panel's perimeter, each with its seam line and edge
// number, so that a radial panel can rebuild a cut-out panel's outline from them.
#pragma once

#include "geometry/Point2d.h"

#include <vector>

class PlyPanelHelper {
public:
    // Where a segment crosses a polyline, and the crossed polyline segment's ends.
    struct IntersectionResult {
        Point2d point;
        Point2d start;
        Point2d end;
    };
    // How a point meets the edges held (within 1 model unit).
    enum ConnectResult { NoConnection = 0, ConnectsFirst = 1, ConnectsLast = 2 };
    // One edge: its points, its seam line (may be empty) and its edge number (the
    // radial panel's numbering; 4, 5 and 6 for edges inserted without one).
    struct EdgeRecord {
        std::vector<Point2d> edge;
        std::vector<Point2d> seam;
        int number = -1;
    };

    // Appends a record with copies of both polylines (either may be null).
    void InsertEdge(Point2d* edge, int n, Point2d* seam, int m, int number);
    // Appends the edge only when it connects to the ones held. A negative number asks
    // for the first free of 4, 5 and 6 and both ends must meet the same end of held
    // edges; nothing when all three are taken.
    void InsertConnectedEdge(Point2d* edge, int n, Point2d* seam, int m, int number);
    // The part of an edge that starts outside the perimeter, up to where it enters it.
    // With a seam the seam's crossing decides: the edge is cut where it meets the
    // crossed perimeter segment lengthened beyond both ends. Nothing unless the walks
    // reach a crossing.
    void InsertEdgeCutToPerimeterPanelFirst(Point2d* edge, int n, Point2d* seam, int m, int number,
                                            std::vector<Point2d>& perimeter);
    // The same for the part of an edge that ends outside the perimeter, from where it
    // leaves it; the pieces keep the polylines' own direction.
    void InsertEdgeCutToPerimeterPanelEnd(Point2d* edge, int n, Point2d* seam, int m, int number,
                                          std::vector<Point2d>& perimeter);
    bool FindEdge(int number) const;
    // A new copy (the caller's) of the first non-empty edge (or seam) polyline of a
    // record with that number; null with n = 0 when there is none.
    Point2d* GetEdgePoints(int number, int& n) const;
    Point2d* GetSeamPoints(int number, int& n) const;
    const std::vector<EdgeRecord>& GetEdges() const { return m_edges; }

private:
    // The first segment of pts that the segment a-b crosses.
    static bool PolylineLineIntersect(const Point2d* pts, int n, Point2d a, Point2d b, IntersectionResult& result);
    // How p meets the first or last point of a held edge; number the edge's number, -1
    // when none.
    ConnectResult FindConnection(Point2d p, int& number) const;
    // The outside part of an edge walked from its first point (the caller reverses for
    // the other end).
    void InsertOutsidePart(std::vector<Point2d> edge, std::vector<Point2d> seam, int number,
                           std::vector<Point2d>& perimeter, bool reversed);

    std::vector<EdgeRecord> m_edges;
};
