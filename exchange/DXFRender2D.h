// A two-dimensional technical drawing being written as DXF entities: the rig's
// drawings put their lines into it block by block.
#pragma once

#include "geometry/Point2d.h"

#include <vector>

class DXFRender2D {
public:
    struct Line {
        Point2d a;
        Point2d b;
    };

    // A LINE entity in the current block.
    void WriteLine(Point2d a, Point2d b) { m_lines.push_back({a, b}); }

    // A POLYLINE entity through the points in the current block; a closed outline
    // repeats its first point at the end.
    void WritePolyline(const std::vector<Point2d>& points) { m_polylines.push_back(points); }

    // The LINE entities written so far, in order.
    const std::vector<Line>& GetLines() const { return m_lines; }
    // The POLYLINE entities written so far, in order.
    const std::vector<std::vector<Point2d>>& GetPolylines() const { return m_polylines; }

private:
    std::vector<Line> m_lines;
    std::vector<std::vector<Point2d>> m_polylines;
};
