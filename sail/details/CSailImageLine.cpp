// Laying the artwork's lines into the picture's rectangle.
#include "sail/details/CSailImageLine.h"

#include "geometry/curves/BezierCurveD.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>

// Turns each line of the artwork into points, segments and one colour in a shared layout. A line
// takes its factors from Scale, puts its coordinates through Map, and appends to lists that may
// already hold other lines, so segments refer to points and colours by index. The artwork box is
// only pointed to and must be set before a layout; without it the factors are 0 and every mapped
// point falls on o. ExtendBounds works on the unscaled artwork and needs no box.
Point2d CSailImageLineBase::Scale(Point2d o, Point2d t) const
{
    if (!m_min || !m_max)
        return Point2d(0.0, 0.0);
    const double dx = m_max->x - m_min->x;
    const double dy = m_max->y - m_min->y;
    return Point2d(dx > 0.0 ? (t.x - o.x) / dx : 0.0, dy > 0.0 ? (t.y - o.y) / dy : 0.0);
}

// The box's minimum lands on o and its maximum on t. With a minimum of 50, a factor of 20 and o at
// 1000, an x of 100 becomes 50 * 20 + 1000 = 2000.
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

void Widen(Point2d& minimum, Point2d& maximum, Point2d p)
{
    minimum = Point2d(std::min(minimum.x, p.x), std::min(minimum.y, p.y));
    maximum = Point2d(std::max(maximum.x, p.x), std::max(maximum.y, p.y));
}

bool Finite(const Point3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

int CSailImageLineBase::AppendColour(SailImageLayout& layout, int colour)
{
    layout.colours.push_back(colour);
    return static_cast<int>(layout.colours.size()) - 1;
}

void CSailImageLineBase::AppendChain(SailImageLayout& layout, const std::vector<Point2d>& points, int colourIndex)
{
    int last = -1;
    for (const Point2d& p : points) {
        const int here = Append(layout, p);
        if (last >= 0)
            Link(layout, last, here, colourIndex);
        last = here;
    }
}

// Each edge appends its own start again, so neighbouring edges share no point index: three
// vertices with undivided edges give five points and two segments. An empty polyline still adds
// its colour.
void CSailImagePolyline::AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const
{
    const Point2d scale = Scale(o, t);
    const int c = AppendColour(layout, colour);
    if (vertices.empty())
        return;
    Point2d previous = Map(vertices.front(), scale, o);
    Append(layout, previous);
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const Point2d next = Map(vertices[i], scale, o);
        const Point2d edge = next - previous;
        const double len = edge.norm();
        // Rounded to the nearest whole number of pieces: a length of 260 with a step of 100 gives
        // 3 pieces of about 86.7. An edge shorter than half a step gives 0 and stays whole.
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
        // The edge closes on the mapped vertex itself, so rounding in the divided points never
        // shifts a corner.
        Link(layout, last, Append(layout, next), c);
        previous = next;
    }
}

void CSailImagePolyline::ExtendBounds(Point2d& minimum, Point2d& maximum) const
{
    for (const Point2d& v : vertices)
        Widen(minimum, maximum, v);
}

// The mirror negates x after the centre is added, so the centre moves too: cx 10 and radius 5 at
// angle 0 give -15.
Point2d CSailImageArc::At(double angle) const
{
    const double x = cx + radius * std::cos(angle);
    return Point2d(mirrored ? -x : x, cy + radius * std::sin(angle));
}

void CSailImageArc::AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const
{
    const Point2d scale = Scale(o, t);
    const int c = AppendColour(layout, colour);
    // An end below the start runs on through zero: from 6.0 to 1.0 the sweep is -5.0 + 6.283 =
    // 1.283. Equal angles give no sweep, not a full circle, and lay out the colour only.
    double sweep = end - start;
    if (sweep < 0.0)
        sweep += modelunits::kTwoPi;
    if (radius <= 0.0 || sweep <= 0.0 || step <= 0.0)
        return;
    // The norm of both factors is at least the larger one, so the spacing stays within the step
    // unless the cap applies. Radius 100, sweep 1, factors 2 and 2 and step 10 give 28.3, so 29
    // pieces. The cap is one below the point limit because n pieces have n + 1 points.
    const int n = std::min(modelunits::saturateToInt(std::ceil(radius * sweep * scale.norm() / step)),
                           kMaxLinePoints - 1);
    if (n <= 0)
        return;
    std::vector<Point2d> points;
    for (int i = 0; i <= n; ++i)
        points.push_back(Map(At(start + i * sweep / n), scale, o));
    AppendChain(layout, points, c);
}

void CSailImageArc::ExtendBounds(Point2d& minimum, Point2d& maximum) const
{
    double sweep = end - start;
    if (sweep < 0.0)
        sweep += modelunits::kTwoPi;
    for (int i = 0; i <= 9; ++i)
        Widen(minimum, maximum, At(start + i * sweep / 9));
}

void CSailImageBezierLine::AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const
{
    const Point2d scale = Scale(o, t);
    const int c = AppendColour(layout, colour);
    // The curve's y plays no part in the picture: it is left out of the mapped curve,
    // so that a spline far out of the artwork plane is not split for a length that
    // never shows.
    Point3d mapped[4];
    for (int i = 0; i < 4; ++i) {
        // Scaling and shifting the control points scales and shifts the whole curve, so the
        // sampling step below is measured in the rectangle's units, not the artwork's.
        const Point2d q = Map(Point2d(controlPoints[i].x, controlPoints[i].z), scale, o);
        mapped[i] = Point3d(q.x, 0.0, q.y);
        // The sampling halves a curve until it is flat: never, with a coordinate that
        // is not a number.
        if (!Finite(mapped[i]) || step <= 0.0)
            return;
    }
    BezierCurveD curve;
    curve.SetControlPoints(mapped);
    std::vector<Point2d> points;
    for (const Point3d& p : curve.SampleAdaptive(step))
        points.emplace_back(p.x, p.z);
    AppendChain(layout, points, c);
}

// A Bezier curve stays within the hull of its control points, so this box holds the curve but can
// be larger than it.
void CSailImageBezierLine::ExtendBounds(Point2d& minimum, Point2d& maximum) const
{
    for (const Point3d& p : controlPoints)
        Widen(minimum, maximum, Point2d(p.x, p.z));
}

void CSailImageNURBLine::AppendSegments(Point2d o, Point2d t, double step, SailImageLayout& layout) const
{
    const Point2d scale = Scale(o, t);
    const int c = AppendColour(layout, colour);
    const double length = curve.GetLength();
    if (length == 0.0 || step <= 0.0)
        return;
    const double factor = std::max(std::fabs(scale.x), std::fabs(scale.y));
    // At least two points keep n - 1 from being zero and include both ends. A length of 500 at
    // factor 2 and step 10 gives 100 points.
    const int n = std::clamp(modelunits::truncate(factor * length / step), 2, kMaxLinePoints);
    std::vector<Point2d> points;
    for (int j = 0; j < n; ++j) {
        const Point3d p = curve.Evaluate(static_cast<double>(j) / (n - 1));
        points.push_back(Map(Point2d(p.x, p.z), scale, o));
    }
    AppendChain(layout, points, c);
}

void CSailImageNURBLine::ExtendBounds(Point2d& minimum, Point2d& maximum) const
{
    if (curve.GetNumControlPoints() == 0)
        return;
    const Point3d lo = curve.GetBBmin();
    const Point3d hi = curve.GetBBmax();
    Widen(minimum, maximum, Point2d(lo.x, lo.z));
    Widen(minimum, maximum, Point2d(hi.x, hi.z));
}
