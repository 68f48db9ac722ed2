// Laying the artwork's lines into the picture's rectangle.
#include "sail/CSailImageLine.h"

#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>

// Turns a drawing's polylines and arcs into points and coloured segments in the rectangle from o
// to t. Each AppendSegments takes its factors from Scale, enters its colour, passes its points
// through Map and links them by index. ExtendBounds works in the drawing's own coordinates. The
// bounds must be set before the layout: without them the scale is zero and every point lands on o.
Point2d CSailImageLineBase::Scale(Point2d o, Point2d t) const
{
    if (!m_min || !m_max)
        return Point2d(0.0, 0.0);
    const double dx = m_max->x - m_min->x;
    const double dy = m_max->y - m_min->y;
    // An axis without extent gets factor 0 instead of a division by zero. Bounds 0 to 50 laid on
    // 100 to 300 give 200 / 50 = 4, and Map then takes 10 to 10 * 4 + 100 = 140.
    return Point2d(dx > 0.0 ? (t.x - o.x) / dx : 0.0, dy > 0.0 ? (t.y - o.y) / dy : 0.0);
}

Point2d CSailImageLineBase::Map(Point2d q, Point2d scale, Point2d o) const
{
    const Point2d min = m_min ? *m_min : Point2d(0.0, 0.0);
    return Point2d((q.x - min.x) * scale.x + o.x, (q.y - min.y) * scale.y + o.y);
}

namespace {

int Append(SailImageLayout& layout, Point2d p)
{
    layout.points.push_back(p);
    return static_cast<int>(layout.points.size()) - 1;
}

void Link(SailImageLayout& layout, int a, int b, int colour)
{
    layout.segments.push_back({a, b, colour});
}

} // namespace

void CSailImagePolyline::AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const
{
    const Point2d scale = Scale(o, t);
    // Entered before the empty check, and equal colours are not merged, so each shape has its own
    // entry.
    layout.colours.push_back(colour);
    const int c = static_cast<int>(layout.colours.size()) - 1;
    if (vertices.empty())
        return;
    Point2d previous = Map(vertices.front(), scale, o);
    Append(layout, previous);
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const Point2d next = Map(vertices[i], scale, o);
        const Point2d edge = next - previous;
        const double len = edge.norm();
        // The number of pieces is rounded to the nearest: length 10 and step 2.4 give 4 pieces of
        // 2.5, with inner points at 2.5, 5 and 7.5. At 0 the edge stays one segment.
        const int m = step > 0.0 ? modelunits::truncate(len / step + 0.5) : 0;
        int last = Append(layout, previous);
        if (m > 0 && len > 0.0) {
            const double d = len / m;
            const Point2d unit = edge * (1.0 / len);
            for (int j = 1; j * d < len; ++j) {
                const int here = Append(layout, previous + unit * (j * d));
                Link(layout, last, here, c);
                last = here;
            }
        }
        // The edge ends on the mapped vertex itself, so rounding in j * d cannot shift it.
        Link(layout, last, Append(layout, next), c);
        previous = next;
    }
}

// Only widens the box it is given, so one box can be passed from shape to shape.
void CSailImagePolyline::ExtendBounds(Point2d& minimum, Point2d& maximum) const
{
    for (const Point2d& v : vertices) {
        minimum = Point2d(std::min(minimum.x, v.x), std::min(minimum.y, v.y));
        maximum = Point2d(std::max(maximum.x, v.x), std::max(maximum.y, v.y));
    }
}

Point2d CSailImageArc::At(double angle) const
{
    const double x = cx + radius * std::cos(angle);
    // The flip comes after cx is added, so the centre changes sides too.
    return Point2d(mirrored ? -x : x, cy + radius * std::sin(angle));
}

void CSailImageArc::AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const
{
    const Point2d scale = Scale(o, t);
    layout.colours.push_back(colour);
    const int c = static_cast<int>(layout.colours.size()) - 1;
    double sweep = end - start;
    // An end below the start runs on through the zero angle: 5.5 to 1.0 gives -4.5 + 6.283 =
    // 1.783. Equal angles give no sweep and draw nothing.
    if (sweep < 0.0)
        sweep += modelunits::kTwoPi;
    if (radius <= 0.0 || sweep <= 0.0 || step <= 0.0)
        return;
    // The norm of both factors is at least as large as either, so no piece is longer than step.
    const int n = modelunits::saturateToInt(std::ceil(radius * sweep * scale.norm() / step));
    if (n <= 0)
        return;
    int last = Append(layout, Map(At(start), scale, o));
    for (int i = 1; i <= n; ++i) {
        const int here = Append(layout, Map(At(start + i * sweep / n), scale, o));
        Link(layout, last, here, c);
        last = here;
    }
}

void CSailImageArc::ExtendBounds(Point2d& minimum, Point2d& maximum) const
{
    double sweep = end - start;
    if (sweep < 0.0)
        sweep += modelunits::kTwoPi;
    for (int i = 0; i <= 9; ++i) {
        const Point2d p = At(start + i * sweep / 9);
        minimum = Point2d(std::min(minimum.x, p.x), std::min(minimum.y, p.y));
        maximum = Point2d(std::max(maximum.x, p.x), std::max(maximum.y, p.y));
    }
}
