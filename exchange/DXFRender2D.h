// A two-dimensional technical drawing being written as DXF entities: the rig's
// drawings put their lines into it block by block.
#pragma once

#include "geometry/Point2d.h"

#include <string>
#include <vector>

class DXFRender2D {
public:
    struct Line {
        Point2d a;
        Point2d b;
    };
    // A TEXT entity: its text, position, height (model units) and angle (degrees).
    struct Text {
        std::string text;
        Point2d at;
        int height = 0;
        double angle = 0.0;
    };

    // A LINE entity in the current block.
    void WriteLine(Point2d a, Point2d b) { m_lines.push_back({a, b}); }

    // A POLYLINE entity through the points in the current block; a closed outline
    // repeats its first point at the end.
    void WritePolyline(const std::vector<Point2d>& points) { m_polylines.push_back(points); }

    // The angle at centre from arm p to arm q: an arc of 24 points from p round to
    // q as a POLYLINE, and the angle in degrees with one decimal as a TEXT of the
    // given height at the arc's middle, written along the arc.
    void WriteAngleArc(Point2d p, Point2d q, Point2d centre, int textHeight);

    // The LINE entities written so far, in order.
    const std::vector<Line>& GetLines() const { return m_lines; }
    // The POLYLINE entities written so far, in order.
    const std::vector<std::vector<Point2d>>& GetPolylines() const { return m_polylines; }
    // The TEXT entities written so far, in order.
    const std::vector<Text>& GetTexts() const { return m_texts; }

private:
    std::vector<Line> m_lines;
    std::vector<std::vector<Point2d>> m_polylines;
    std::vector<Text> m_texts;
};
