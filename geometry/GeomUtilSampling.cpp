// Positions along polylines and the pieces cut out of them: the point at an arc length,
// a percentage, a straight distance or a chord fraction; the leading, trailing and
// middle parts of an edge; the parts between cutting planes or before a cutting line;
// and resampling at even or cosine-spaced arc lengths.
#include "geometry/GeomUtil.h"

#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/detail/PolylineWalk.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using polylinewalk::ArcLengthWalk;
using polylinewalk::SegmentLength;

namespace {

// An arc length this far beyond the end of a Point2d polyline still gives its last
// point: panel code asks for the full length of sums that differ in the last bits.
constexpr double kPoint2dEndSlack = 1e-4;

// Trimming thresholds of the extraction operations, in model units: a second point
// closer than first to the start, or a second-last point closer than last to the end,
// is a sliver left by the cut and is dropped.
struct TrimThresholds {
    double first;
    double last;
};
constexpr TrimThresholds kTrimBetween{500.0, 500.0};
// Flat panel edges keep a longer lead-in and a shorter tail.
constexpr TrimThresholds kTrimBetween2d{1000.0, 100.0};
constexpr TrimThresholds kTrimFromStart{500.0, 500.0};

// The cutting line of the before/after extraction reaches this many of its own lengths
// past its second point, and not at all before its first.
constexpr double kCutLineReach = 5.0;

// The point at distance `back` from b toward a: where an arc length falls inside the
// segment a-b. A zero-length segment, or no distance back, gives b itself.
Point3i PointBack(const Point3i& a, const Point3i& b, double back)
{
    if (back == 0.0 || a == b)
        return b;
    return GeomUtil::PointOnVectorLen(a, b, back);
}

Point3d PointBack(const Point3d& a, const Point3d& b, double back)
{
    if (back == 0.0 || a == b)
        return b;
    return GeomUtil::PointOnVectorLen(a, b, back);
}

Point2d PointBack(const Point2d& a, const Point2d& b, double back)
{
    if (back == 0.0 || a == b)
        return b;
    return b - (b - a).normal() * back;
}

// Worked in doubles, each coordinate truncated toward zero.
Point2i PointBack(const Point2i& a, const Point2i& b, double back)
{
    if (back == 0.0 || a == b)
        return b;
    const Point2d bd(b);
    const Point2d r = bd - (bd - Point2d(a)).normal() * back;
    return Point2i(modelunits::truncate(r.x), modelunits::truncate(r.y));
}

// The point at arc length s and the vertex ending its segment; false when n < 2 or s
// lies beyond the end (by more than endSlack).
template <class P>
bool LocateArcLength(const P* pts, int n, double s, double endSlack, P& out, int& vertex)
{
    if (!pts || n <= 1)
        return false;
    ArcLengthWalk<P> walk(pts, n);
    walk.AdvanceTo(s);
    const int i = walk.Vertex();
    const double acc = walk.Accumulated();
    if (s < acc)
        out = PointBack(pts[i - 1], pts[i], acc - s);
    else if (s == acc || std::fabs(acc - s) < endSlack)
        out = pts[i];
    else
        return false;
    vertex = i;
    return true;
}

template <class P>
P PointAtArcLength(const P* pts, int n, double s, double endSlack = 0.0)
{
    P out;
    int vertex = 0;
    if (!LocateArcLength(pts, n, s, endSlack, out, vertex))
        return P();
    return out;
}

// From the walk's first point to arc length d, in walking order; the whole polyline
// when d lies beyond it.
template <class P>
std::vector<P> LeadingPart(ArcLengthWalk<P> walk, int n, double d)
{
    std::vector<P> out;
    out.reserve(static_cast<size_t>(n));
    walk.AdvanceTo(d);
    const int i = walk.Vertex();
    for (int j = 0; j < i; ++j)
        out.push_back(walk.At(j));
    if (d <= walk.Accumulated())
        out.push_back(PointBack(walk.At(i - 1), walk.At(i), walk.Accumulated() - d));
    else
        out.push_back(walk.At(n - 1));
    return out;
}

template <class P>
void Trim(std::vector<P>& out, TrimThresholds t)
{
    if (out.size() <= 2)
        return;
    if (SegmentLength(out[0], out[1]) < t.first)
        out.erase(out.begin() + 1);
    const size_t m = out.size();
    if (m > 2 && SegmentLength(out[m - 2], out[m - 1]) < t.last) {
        out[m - 2] = out[m - 1];
        out.pop_back();
    }
}

// The part between arc lengths s0 and s1 of a polyline of at least two points.
template <class P>
std::vector<P> PartBetween(const P* pts, int n, double s0, double s1, TrimThresholds trim)
{
    if (s0 > s1)
        std::swap(s0, s1);
    std::vector<P> out;
    ArcLengthWalk<P> walk(pts, n);
    walk.AdvanceTo(s0);
    if (s0 > walk.Accumulated() || s0 == s1)
        return out;
    out.reserve(static_cast<size_t>(n));
    out.push_back(PointBack(pts[walk.Vertex() - 1], pts[walk.Vertex()], walk.Accumulated() - s0));
    const int firstVertex = walk.Vertex();
    walk.AdvanceTo(s1);
    const int i = walk.Vertex();
    for (int j = firstVertex; j < i; ++j)
        out.push_back(pts[j]);
    if (s1 < walk.Accumulated())
        out.push_back(PointBack(pts[i - 1], pts[i], walk.Accumulated() - s1));
    else if (pts[i] != out.back())
        out.push_back(pts[i]);
    Trim(out, trim);
    return out;
}

template <class P>
P* PartBetweenArray(const P* pts, int n, double s0, double s1, int& m, TrimThresholds trim)
{
    m = 0;
    if (!pts || n < 2)
        return nullptr;
    return newarray::Copy(PartBetween(pts, n, s0, s1, trim), m);
}

// The part from arc length d to the end of a polyline of at least two points.
template <class P>
std::vector<P> PartFromArcLength(const P* pts, int n, double d)
{
    std::vector<P> out;
    ArcLengthWalk<P> walk(pts, n);
    walk.AdvanceTo(d);
    if (d > walk.Accumulated())
        return out;
    const int i = walk.Vertex();
    out.push_back(PointBack(pts[i - 1], pts[i], walk.Accumulated() - d));
    out.insert(out.end(), pts + i, pts + n);
    Trim(out, kTrimFromStart);
    return out;
}

template <class P>
P* PartFromArcLengthArray(const P* pts, int n, double d, int& m)
{
    m = 0;
    if (!pts || n < 2)
        return nullptr;
    return newarray::Copy(PartFromArcLength(pts, n, d), m);
}

// Positions of the resampling operations; a single input point is the whole curve.
template <class P, class ArcLengthOf>
void SampleByArcLength(const P* pts, int n, std::vector<P>& out, int first, int last, ArcLengthOf arcLength)
{
    for (int i = first; i <= last; ++i)
        out[i] = n == 1 ? pts[0] : PointAtArcLength(pts, n, arcLength(i));
}

template <class P>
P* StraightEdges(const P* pts, int n, int& m)
{
    if (!pts || n <= 0 || m <= 0)
        return nullptr;
    const double total = polylinewalk::SumLength(pts, n);
    std::vector<P> out(static_cast<size_t>(m));
    out[0] = pts[0];
    out[m - 1] = pts[n - 1];
    const double segments = m - 1;
    SampleByArcLength(pts, n, out, 1, m - 2, [&](int i) { return i / segments * total; });
    return newarray::Copy(out);
}

template <class P>
P* CosineSpaced(const P* pts, int n, int& m)
{
    if (!pts || n <= 0 || m <= 0)
        return newarray::Copy(std::vector<P>(), m);
    std::vector<P> out(static_cast<size_t>(m));
    if (m == 1) {
        // One point has no spacing to follow: the start stands for the polyline.
        out[0] = pts[0];
        return newarray::Copy(out);
    }
    const double total = polylinewalk::SumLength(pts, n);
    const double segments = m - 1;
    SampleByArcLength(pts, n, out, 0, m - 1, [&](int i) {
        return total * (1.0 - (std::cos(i / segments * modelunits::kPi) + 1.0) * 0.5);
    });
    return newarray::Copy(out);
}

Point2i RoundedToModelUnits(const Point2d& p)
{
    return Point2i(modelunits::roundHalfUp(p.x), modelunits::roundHalfUp(p.y));
}

// Where the line through q perpendicular to the chord first..last meets the polyline;
// the zero point when it misses.
Point2i ChordCrossing(Point2i* pts, int n, const Point2i& q)
{
    const Point2i first = pts[0];
    const Point2i last = pts[n - 1];
    const Point2i across(last.y - first.y, first.x - last.x);
    Point2d hit(0.0, 0.0);
    if (GeomUtil::PolylineLineProjectedIntersect(pts, n, q, q + across, hit) == 0)
        return Point2i();
    return RoundedToModelUnits(hit);
}

} // namespace

// ---- Points at a position

Point3i GeomUtil::PointOnPolyLine(Point3i* pts, int n, double s) { return PointAtArcLength(pts, n, s); }
Point3d GeomUtil::PointOnPolyLine(Point3d* pts, int n, double s) { return PointAtArcLength(pts, n, s); }
Point2d GeomUtil::PointOnPolyLine(Point2d* pts, int n, double s)
{
    return PointAtArcLength(pts, n, s, kPoint2dEndSlack);
}
Point2i GeomUtil::PointOnPolyLine(Point2i* pts, int n, double s) { return PointAtArcLength(pts, n, s); }

Point2d GeomUtil::PointOnPolyLineWithTangent(Point2d* pts, int n, double s, Point2d& tangent)
{
    Point2d out;
    int vertex = 0;
    if (!LocateArcLength(pts, n, s, kPoint2dEndSlack, out, vertex))
        return Point2d();
    tangent = pts[vertex] - pts[vertex - 1];
    return out;
}

Point3i GeomUtil::PointOnPolyLinePercentage(Point3i* pts, int n, double pct)
{
    return PointOnPolyLine(pts, n, SumLength(pts, n) * pct / 100.0);
}

Point3d GeomUtil::PointOnPolyLinePercentage(Point3d* pts, int n, double pct)
{
    return PointOnPolyLine(pts, n, SumLength(pts, n) * pct / 100.0);
}

Point2d GeomUtil::PointOnPolyLinePercentage(Point2d* pts, int n, double pct)
{
    return PointOnPolyLine(pts, n, SumLength(pts, n) * pct / 100.0);
}

Point2i GeomUtil::PointOnPolyLinePercentage(Point2i* pts, int n, double pct)
{
    return PointOnPolyLine(pts, n, SumLength(pts, n) * pct / 100.0);
}

Point2d GeomUtil::PointOnPolyLineStraightDistance(Point2d* pts, int n, double d)
{
    if (!pts || n <= 0)
        return Point2d();
    int i = 0;
    while (i < n && !(d < SegmentLength(pts[0], pts[i])))
        ++i;
    if (i == n || i == 0)
        return Point2d();
    // Linear in the straight distances of the two points that bracket d; the earlier
    // one is no farther than d, so the two distances differ.
    const double e = SegmentLength(pts[0], pts[i - 1]);
    const double h = SegmentLength(pts[0], pts[i]);
    const double t = (d - e) / (h - e);
    return pts[i - 1] + (pts[i] - pts[i - 1]) * t;
}

Point2i GeomUtil::PointOnPolyLineChord(Point2i* pts, int n, double d)
{
    if (!pts || n <= 0)
        return Point2i();
    const Point2i first = pts[0];
    const Point2i last = pts[n - 1];
    const double chord = SegmentLength(first, last);
    // A closed outline has no chord to measure along.
    if (chord == 0.0)
        return Point2i();
    const double f = d / chord;
    const Point2i q(first.x + modelunits::truncate((static_cast<double>(last.x) - first.x) * f),
                    first.y + modelunits::truncate((static_cast<double>(last.y) - first.y) * f));
    return ChordCrossing(pts, n, q);
}

Point2i GeomUtil::PointOnPolyLineChordPercentage(Point2i* pts, int n, double pct)
{
    if (!pts || n <= 0)
        return Point2i();
    const Point2i first = pts[0];
    const Point2i last = pts[n - 1];
    const Point2i q(modelunits::roundHalfUp(first.x + (static_cast<double>(last.x) - first.x) * pct / 100.0),
                    modelunits::roundHalfUp(first.y + (static_cast<double>(last.y) - first.y) * pct / 100.0));
    return ChordCrossing(pts, n, q);
}

Point3i GeomUtil::PointOnPolyLineChordPercentage(Point3i* pts, int n, double pct)
{
    if (!pts || n <= 0)
        return Point3i();
    const Point3i first = pts[0];
    const Point3i chord = pts[n - 1] - first;
    if (chord == Point3i())
        return Point3i();
    const Point3i q = first + chord * (pct / 100.0);
    Point3i out;
    if (!PolylinePlaneIntersect(pts, n, q, chord.normal(), out))
        return Point3i();
    return out;
}

// ---- Sub-polylines

Point3i* GeomUtil::GetPointsFromPolyLine(Point3i* pts, int n, double d, int& m)
{
    m = 0;
    if (!pts || n < 2)
        return nullptr;
    return newarray::Copy(LeadingPart(ArcLengthWalk<Point3i>(pts, n), n, d), m);
}

Point3d* GeomUtil::GetPointsFromPolyLine(Point3d* pts, int n, double d, int& m)
{
    m = 0;
    if (!pts || n < 2)
        return nullptr;
    return newarray::Copy(LeadingPart(ArcLengthWalk<Point3d>(pts, n), n, d), m);
}

Point2d* GeomUtil::GetPointsFromPolyLine(Point2d* pts, int n, double d, int& m)
{
    m = 0;
    if (!pts || n < 2)
        return nullptr;
    return newarray::Copy(LeadingPart(ArcLengthWalk<Point2d>(pts, n), n, d), m);
}

std::vector<Point3i> GeomUtil::GetPointsFromPolyLine(std::vector<Point3i>& pts, int d)
{
    const int n = static_cast<int>(pts.size());
    if (n < 2)
        return {};
    return LeadingPart(ArcLengthWalk<Point3i>(pts.data(), n), n, static_cast<double>(d));
}

Point3i* GeomUtil::GetPointsFromPolyLineReverse(Point3i* pts, int n, double d, int& m)
{
    m = 0;
    if (!pts || n < 2)
        return nullptr;
    return newarray::Copy(LeadingPart(ArcLengthWalk<Point3i>(pts, n, -1), n, d), m);
}

std::vector<Point3i> GeomUtil::GetPointsFromPolyLineReverse(std::vector<Point3i>& pts, int d)
{
    std::vector<Point3i> reversed(pts.rbegin(), pts.rend());
    std::vector<Point3i> part = GetPointsFromPolyLine(reversed, d);
    std::reverse(part.begin(), part.end());
    return part;
}

Point3i* GeomUtil::GetPointsFromPolyLine(Point3i* pts, int n, double s0, double s1, int& m)
{
    return PartBetweenArray(pts, n, s0, s1, m, kTrimBetween);
}

Point3d* GeomUtil::GetPointsFromPolyLine(Point3d* pts, int n, double s0, double s1, int& m)
{
    return PartBetweenArray(pts, n, s0, s1, m, kTrimBetween);
}

Point2d* GeomUtil::GetPointsFromPolyLine(Point2d* pts, int n, double s0, double s1, int& m)
{
    return PartBetweenArray(pts, n, s0, s1, m, kTrimBetween2d);
}

Point3i* GeomUtil::GetPointsFromPolyLineFromStartPos(Point3i* pts, int n, double d, int& m)
{
    return PartFromArcLengthArray(pts, n, d, m);
}

Point2d* GeomUtil::GetPointsFromPolyLineFromStartPos(Point2d* pts, int n, double d, int& m)
{
    return PartFromArcLengthArray(pts, n, d, m);
}

namespace {

// The part of a polyline of at least two points between the vertical planes of the
// side-view lines a-b and c-e.
std::vector<Point3i> PartBetweenPlanes(const Point3i* pts, int n, Point3i a, Point3i b, Point3i c, Point3i e)
{
    // Vertical planes: each contains its side-view line and the y direction.
    const Point3i normalA(a.z - b.z, 0, b.x - a.x);
    const Point3i normalC(c.z - e.z, 0, e.x - c.x);
    auto meetsC = [&](int j, Point3i& x) { return GeomUtil::LinePlaneIntersect(pts[j], pts[j + 1], c, normalC, x); };

    std::vector<Point3i> out;
    Point3i x1;
    int i = 0;
    while (i < n - 1 && !GeomUtil::LinePlaneIntersect(pts[i], pts[i + 1], a, normalA, x1))
        ++i;
    if (i == n - 1)
        return out;
    auto crossingsOnly = [&](const Point3i& x2) {
        out = {x1};
        if (x2 != x1)
            out.push_back(x2);
        return out;
    };

    // A first crossing on the first segment makes the part start at the first point,
    // which stored cut layouts depend on.
    int j = 0;
    if (i > 0) {
        out.push_back(x1);
        j = i + 1;
    }
    Point3i x2;
    for (; j < n - 1; ++j) {
        if (meetsC(j, x2)) {
            if (i == 0 && j == 0)
                return crossingsOnly(x2);
            out.push_back(pts[j]);
            if (x2 != pts[j])
                out.push_back(x2);
            return out;
        }
        out.push_back(pts[j]);
    }
    // The second plane crosses no later segment: it may cross the first crossing's own
    // segment; otherwise the polyline's end closes the part.
    if (i > 0 && meetsC(i, x2))
        return crossingsOnly(x2);
    out.push_back(pts[n - 1]);
    return out;
}

// The part of a polyline of at least one point before (or after) its first crossing
// with the line a-b carried on past b.
std::vector<Point2d> PartAtLine(const Point2d* pts, int n, Point2d a, Point2d b, bool before)
{
    const Point2d far = b + (b - a) * kCutLineReach;
    std::vector<Point2d> out;
    for (int i = 0; i + 1 < n; ++i) {
        Point2d x;
        if (GeomUtil::LineLineIntersect(pts[i], pts[i + 1], a, far, x) == 0) {
            if (before)
                out.push_back(pts[i]);
            continue;
        }
        if (before) {
            out.push_back(pts[i]);
            out.push_back(x);
        } else {
            out.push_back(x);
            out.insert(out.end(), pts + i + 1, pts + n);
        }
        return out;
    }
    // Nothing crosses: everything lies before the line (but the last point, as the
    // part always ended on a crossing), nothing after it.
    if (!before)
        out.clear();
    return out;
}

} // namespace

Point3i* GeomUtil::GetPointsFromPolyLine(Point3i* pts, int n, Point3i a, Point3i b, Point3i c, Point3i e, int& m)
{
    m = 0;
    if (!pts || n < 2)
        return nullptr;
    return newarray::Copy(PartBetweenPlanes(pts, n, a, b, c, e), m);
}

Point2d* GeomUtil::GetPointsFromPolyLine(Point2d* pts, int n, Point2d a, Point2d b, int& m, bool before)
{
    if (!pts || n < 1)
        return nullptr;
    return newarray::Copy(PartAtLine(pts, n, a, b, before), m);
}

std::vector<Point2d> GeomUtil::GetPointsFromPolyLine(std::vector<Point2d> pts, Point2d a, Point2d b, bool before)
{
    if (pts.empty())
        return {};
    return PartAtLine(pts.data(), static_cast<int>(pts.size()), a, b, before);
}

// ---- Resampling by arc length

Point3i* GeomUtil::InterpolateStraightEdges(Point3i* pts, int n, int& m, double) { return StraightEdges(pts, n, m); }
Point3d* GeomUtil::InterpolateStraightEdges(Point3d* pts, int n, int& m, double) { return StraightEdges(pts, n, m); }
Point2d* GeomUtil::InterpolateStraightEdges(Point2d* pts, int n, int& m, double) { return StraightEdges(pts, n, m); }

Point3i* GeomUtil::InterpolateCosine(Point3i* pts, int n, int& m) { return CosineSpaced(pts, n, m); }
Point3d* GeomUtil::InterpolateCosine(Point3d* pts, int n, int& m) { return CosineSpaced(pts, n, m); }
