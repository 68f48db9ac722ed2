// Which side of a line or outline a point lies on, and polylines cut to a height, a
// fore-and-aft position or a panel outline: the clipping under panel trimming.
#include "geometry/GeomUtil.h"

#include "geometry/NewArray.h"
#include "geometry/detail/PolylineStrip.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

using polylinestrip::Axis;

namespace {

// Far end of insidePolygon's probe: below and left of any sail outline in model units.
const Point2d kProbeEnd(-1.0, -500000.0);

// Within this distance (model units) two hits are one point: a crossing repeating the
// last point of a run, or an outline vertex worked out by both edges meeting there.
constexpr double kSameCrossing = 0.001;

// Hits of the 3D side-view cut closer than this are one crossing: 0.1 held in single
// precision, the value the merged outlines were made with.
constexpr double kMergeCrossings = 0.10000000149011612;

// GetPolylinesCutToPerimeter: a lone hit this close to the segment start while outside
// is the line grazing the outline; hits closer than kRunPointSpacing to the last
// crossing stored are one crossing, and line points closer than that to the last point
// stored are not stored.
constexpr double kGrazingHit = 0.5;
constexpr double kRunPointSpacing = 5.0;

int PointInOutline(const std::vector<Point2d>& outline, const Point2d& p)
{
    return GeomUtil::PointInPerimeter(const_cast<Point2d*>(outline.data()), static_cast<int>(outline.size()), p);
}

bool InsideOutline(const std::vector<Point2d>& outline, const Point2d& p) { return PointInOutline(outline, p) == 1; }

// The crossings of the segment p-q with the outline, nearest to p first. A crossing
// exactly at a vertex of the outline is reported by both edges meeting there; such a
// repeated point is one crossing when the line passes from one side of the outline to
// the other there, and none when it only touches the vertex. Without this a line
// through an outline corner would read as leaving and re-entering at one point. The
// two edges work the vertex out each in its own way, so their hits may differ in the
// last bits: hits within kSameCrossing are one point.
std::vector<Point2d> OutlineCrossings(const std::vector<Point2d>& outline, const Point2d& p, const Point2d& q)
{
    const std::vector<Point2d> hits =
        GeomUtil::PolylineLineIntersect(const_cast<Point2d*>(outline.data()), static_cast<int>(outline.size()), p, q);
    std::vector<Point2d> crossings;
    for (size_t i = 0; i < hits.size();) {
        size_t end = i + 1;
        while (end < hits.size() && (hits[end] - hits[i]).norm() <= kSameCrossing)
            ++end;
        if (end - i == 1) {
            crossings.push_back(hits[i]);
        } else {
            // Sides just before and just after the vertex, sampled halfway to the
            // neighbouring crossings (or to the segment ends).
            const Point2d before = i > 0 ? hits[i - 1] : p;
            const Point2d after = end < hits.size() ? hits[end] : q;
            const bool inBefore = InsideOutline(outline, (before + hits[i]) * 0.5);
            const bool inAfter = InsideOutline(outline, (hits[i] + after) * 0.5);
            if (inBefore != inAfter)
                crossings.push_back(hits[i]);
        }
        i = end;
    }
    return crossings;
}

// The first run inside the perimeter of a 3D polyline seen in the side view. Each hit
// is carried back onto the 3D segment at its parameter along the projected segment.
template <class P>
std::vector<P> FirstRunInsideSideView(P* pts, int n, const std::vector<Point2d>& perimeter, bool mergeNearHits)
{
    std::vector<P> run;
    if (pts == nullptr || n <= 0 || perimeter.empty())
        return run;
    const auto onSegment = [](const P& a, const P& b, const Point2d& h) -> P {
        // A segment running straight across the side view crosses at its start.
        if (ToPoint2dXZ(a) == ToPoint2dXZ(b))
            return a;
        double t = 0.0;
        GeomUtil::FindClosestPointOnLine(ToPoint2dXZ(a), ToPoint2dXZ(b), h, t);
        return GeomUtil::PointOnVector(a, b, t);
    };
    bool inside = InsideOutline(perimeter, ToPoint2dXZ(pts[0]));
    if (inside)
        run.push_back(pts[0]);
    for (int i = 1; i < n; ++i) {
        std::vector<Point2d> hits = OutlineCrossings(perimeter, ToPoint2dXZ(pts[i - 1]), ToPoint2dXZ(pts[i]));
        if (mergeNearHits)
            GeomUtil::RemoveDuplicates(hits, kMergeCrossings);
        if (hits.size() == 2)
            return {onSegment(pts[i - 1], pts[i], hits[0]), onSegment(pts[i - 1], pts[i], hits[1])};
        if (hits.size() == 1) {
            run.push_back(onSegment(pts[i - 1], pts[i], hits[0]));
            inside = !inside;
        }
        if (inside)
            run.push_back(pts[i]);
        else if (!run.empty())
            return run;
    }
    return run;
}

} // namespace

// ---- Side tests ----

int GeomUtil::IsPointLeft(Point2d p, Point2d a, Point2d b, double tol)
{
    if (p == b || p == a)
        return 0;
    const double v = (p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x);
    if (v > tol)
        return 1;
    if (v < -tol)
        return -1;
    return 0;
}

int GeomUtil::IsPointLeft(Point2i p, Point2i a, Point2i b)
{
    return IsPointLeft(Point2d(p), Point2d(a), Point2d(b), 0.0);
}

int GeomUtil::IsPointLeft(Point2d p, Point2d* pts, int n, double tol)
{
    if (pts == nullptr || n < 2)
        return 0;
    // The first segment spanning p.x strictly, else the last one.
    int k = n - 2;
    for (int i = 0; i + 1 < n; ++i) {
        const double x0 = pts[i].x;
        const double x1 = pts[i + 1].x;
        if ((x0 < p.x && p.x < x1) || (x1 < p.x && p.x < x0)) {
            k = i;
            break;
        }
    }
    return IsPointLeft(p, pts[k], pts[k + 1], tol);
}

namespace {

// Winding number. Heights are compared in the points' own type; the cross product is
// formed in doubles.
template <class P>
int WindingPointInPerimeter(const P* pts, int n, const P& p)
{
    if (pts == nullptr || n < 2)
        return -1;
    int wn = 0;
    for (int k = 0; k + 1 < n; ++k) {
        const P& a = pts[k];
        const P& b = pts[k + 1];
        // Horizontal edges bracket no height and are skipped.
        const bool upward = a.y <= p.y && p.y < b.y;
        const bool downward = b.y <= p.y && p.y < a.y;
        if (!upward && !downward)
            continue;
        if (p == b || p == a)
            return 0;
        const double c = (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
                         (static_cast<double>(p.x) - a.x) * (static_cast<double>(b.y) - a.y);
        if (c == 0.0)
            return 0;
        if (upward && c > 0.0)
            ++wn;
        else if (downward && c < 0.0)
            --wn;
    }
    return wn != 0 ? 1 : -1;
}

} // namespace

int GeomUtil::PointInPerimeter(Point2d* pts, int n, Point2d p) { return WindingPointInPerimeter(pts, n, p); }

int GeomUtil::PointInPerimeter(Point2i* pts, int n, Point2i p) { return WindingPointInPerimeter(pts, n, p); }

bool GeomUtil::insidePolygon(Point2d* pts, int n, Point2d p)
{
    if (pts == nullptr || n < 2)
        return false;
    // Exactly one crossing, not any odd count: callers rely on this test being strict.
    int count = 0;
    Point2d h(0.0, 0.0);
    for (int k = 0; k + 1 < n; ++k)
        if (LineLineIntersect(pts[k], pts[k + 1], p, kProbeEnd, h) != 0)
            ++count;
    if (LineLineIntersect(pts[0], pts[n - 1], p, kProbeEnd, h) != 0)
        ++count;
    return count == 1;
}

double GeomUtil::GetPolygonArea(Point2d* pts, int n)
{
    if (pts == nullptr || n < 3)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const int j = i == 0 ? n - 1 : i - 1;
        sum += (pts[j].y - pts[i].y) * (pts[i].x + pts[j].x);
    }
    return std::fabs(sum * 0.5);
}

// ---- Strip family ----

namespace {

template <Axis A, class P, class L>
P* DropBelow(P* pts, int n, L limit, int& m)
{
    return newarray::Copy(polylinestrip::StripBelow<A>(newarray::View<const P>(pts, n), limit), m);
}

template <Axis A, class P, class L>
P* DropAbove(P* pts, int n, L limit, int& m)
{
    return newarray::Copy(polylinestrip::StripAbove<A>(newarray::View<const P>(pts, n), limit), m);
}

} // namespace

Point3i* GeomUtil::StripBelowZ(Point3i* pts, int n, int z, int& m) { return DropBelow<Axis::Z>(pts, n, z, m); }
Point3d* GeomUtil::StripBelowZ(Point3d* pts, int n, double z, int& m) { return DropBelow<Axis::Z>(pts, n, z, m); }
Point3i* GeomUtil::StripAboveZ(Point3i* pts, int n, int z, int& m) { return DropAbove<Axis::Z>(pts, n, z, m); }
Point3d* GeomUtil::StripAboveZ(Point3d* pts, int n, double z, int& m) { return DropAbove<Axis::Z>(pts, n, z, m); }
Point3i* GeomUtil::StripBelowX(Point3i* pts, int n, int x, int& m) { return DropBelow<Axis::X>(pts, n, x, m); }
Point3d* GeomUtil::StripBelowX(Point3d* pts, int n, double x, int& m) { return DropBelow<Axis::X>(pts, n, x, m); }
Point2d* GeomUtil::StripBelowX(Point2d* pts, int n, double x, int& m) { return DropBelow<Axis::X>(pts, n, x, m); }
Point3i* GeomUtil::StripAboveX(Point3i* pts, int n, int x, int& m) { return DropAbove<Axis::X>(pts, n, x, m); }
Point3d* GeomUtil::StripAboveX(Point3d* pts, int n, double x, int& m) { return DropAbove<Axis::X>(pts, n, x, m); }
Point2d* GeomUtil::StripAboveX(Point2d* pts, int n, double x, int& m) { return DropAbove<Axis::X>(pts, n, x, m); }
Point2d* GeomUtil::StripBelowY(Point2d* pts, int n, double y, int& m) { return DropBelow<Axis::Y>(pts, n, y, m); }
Point2d* GeomUtil::StripAboveY(Point2d* pts, int n, double y, int& m) { return DropAbove<Axis::Y>(pts, n, y, m); }

// ---- Cutting to an outline ----

std::vector<Point2d> GeomUtil::GetPolylineCutToPerimeter(const std::vector<Point2d>& line,
                                                         const std::vector<Point2d>& perimeter, bool& cut)
{
    std::vector<Point2d> run;
    if (line.empty() || perimeter.empty())
        return run;
    bool inside = InsideOutline(perimeter, line[0]);
    if (inside)
        run.push_back(line[0]);
    for (size_t i = 1; i < line.size(); ++i) {
        const std::vector<Point2d> hits = OutlineCrossings(perimeter, line[i - 1], line[i]);
        if (hits.size() == 2) {
            // The segment passes right through: its two crossings are the cut line.
            cut = true;
            return hits;
        }
        if (hits.size() == 1) {
            const Point2d& h = hits[0];
            // A line point lying on the outline is met again at the next segment's start.
            const bool repeat = inside && !run.empty() && (h - run.back()).norm() <= kSameCrossing;
            if (!repeat) {
                cut = true;
                run.push_back(h);
                inside = !inside;
            }
        }
        if (inside)
            run.push_back(line[i]);
        else if (!run.empty())
            return run;
    }
    return run;
}

std::vector<Point2d> GeomUtil::GetPolylineCutToPerimeter(const std::vector<Point2d>& line,
                                                         const std::vector<Point2d>& perimeter)
{
    bool cut = false;
    return GetPolylineCutToPerimeter(line, perimeter, cut);
}

std::vector<Point3i> GeomUtil::GetPolylineCutToPerimeter(Point3i* pts, int n, const std::vector<Point2d>& perimeter)
{
    return FirstRunInsideSideView(pts, n, perimeter, false);
}

std::vector<Point3d> GeomUtil::GetPolylineCutToPerimeter(Point3d* pts, int n, const std::vector<Point2d>& perimeter)
{
    return FirstRunInsideSideView(pts, n, perimeter, true);
}

std::vector<std::vector<Point2d>> GeomUtil::GetPolylinesCutToPerimeter(const std::vector<Point2d>& line,
                                                                        const std::vector<Point2d>& perimeter)
{
    std::vector<std::vector<Point2d>> runs;
    if (line.empty() || perimeter.empty())
        return runs;
    std::vector<Point2d> cur;
    Point2d last;
    // Only a crossing can repeat a crossing: a line point kept just inside the outline
    // is followed by a real way out, however near, and skipping that would carry the
    // rest of the line as inside.
    bool lastIsCrossing = false;
    bool inside = InsideOutline(perimeter, line[0]);
    if (inside) {
        cur.push_back(line[0]);
        last = line[0];
    }
    for (size_t i = 1; i < line.size(); ++i) {
        std::vector<Point2d> hits = OutlineCrossings(perimeter, line[i - 1], line[i]);
        if (hits.size() == 1 && !inside && (hits[0] - line[i - 1]).norm() <= kGrazingHit &&
            !InsideOutline(perimeter, line[i]))
            hits.clear();
        for (const Point2d& h : hits) {
            if (lastIsCrossing && (h - last).norm() < kRunPointSpacing)
                continue;
            cur.push_back(h);
            last = h;
            lastIsCrossing = true;
            if (inside) {
                runs.push_back(cur);
                cur.clear();
                inside = false;
            } else {
                inside = true;
            }
        }
        if (inside && (line[i] - last).norm() > kRunPointSpacing) {
            cur.push_back(line[i]);
            last = line[i];
            lastIsCrossing = false;
        }
    }
    if (inside)
        runs.push_back(cur);
    return runs;
}

std::vector<Point2d> GeomUtil::GetPolylineCutToOutsidePerimeter(const std::vector<Point2d>& line,
                                                                const std::vector<Point2d>& perimeter)
{
    std::vector<Point2d> run;
    if (line.empty() || perimeter.empty())
        return run;
    bool inside = InsideOutline(perimeter, line[0]);
    if (!inside)
        run.push_back(line[0]);
    for (size_t i = 1; i < line.size(); ++i) {
        const std::vector<Point2d> hits = OutlineCrossings(perimeter, line[i - 1], line[i]);
        if (hits.size() == 1) {
            run.push_back(hits[0]);
            inside = !inside;
        } else if (hits.size() == 2 && !run.empty()) {
            const Point2d& end = run.back();
            run.push_back((hits[0] - end).norm() < (hits[1] - end).norm() ? hits[0] : hits[1]);
            return run;
        }
        if (!inside)
            run.push_back(line[i]);
        else if (!run.empty())
            return run;
    }
    return run;
}

bool GeomUtil::GetPolylineCutToOutsidePerimeter(Point2d*& pts, int& n, const std::vector<Point2d>& perimeter)
{
    const std::span<const Point2d> given = newarray::View<const Point2d>(pts, n);
    const std::vector<Point2d> run = GetPolylineCutToOutsidePerimeter({given.begin(), given.end()}, perimeter);
    const bool changed = !std::ranges::equal(run, given);
    newarray::ReplaceOrNull(pts, n, run);
    return changed;
}

bool GeomUtil::GetPolylineSimpleDifference(Point2d*& pts, int& n, const std::vector<Point2d>& region,
                                           std::vector<Point2d> path, bool join)
{
    if (pts == nullptr || n <= 0)
        return false;
    std::vector<Point2d> line(pts, pts + n);
    if (!GetPolylineSimpleDifference(line, region, path, join))
        return false;
    newarray::ReplaceOrNull(pts, n, line);
    return true;
}

bool GeomUtil::GetPolylineSimpleDifference(std::vector<Point2d>& pts, const std::vector<Point2d>& region,
                                           const std::vector<Point2d>& givenPath, bool join)
{
    if (givenPath.empty() || region.empty() || pts.empty())
        return false;
    std::vector<Point2d> path = givenPath;
    const std::vector<Point2d> forward = pts;
    const std::vector<Point2d> backward(forward.rbegin(), forward.rend());
    if ((forward.back() - forward.front()).dot(path.back() - path.front()) < 0.0)
        std::reverse(path.begin(), path.end());

    const std::vector<Point2d> headRun = GetPolylineCutToOutsidePerimeter(forward, region);
    // The last outside run, turned back to the polyline's own direction.
    std::vector<Point2d> tailRun = GetPolylineCutToOutsidePerimeter(backward, region);
    const bool headChanged = headRun != forward;
    const bool tailChanged = tailRun != backward;
    std::reverse(tailRun.begin(), tailRun.end());
    if (!headChanged || !tailChanged)
        return false;

    const auto appendFromSecond = [](std::vector<Point2d>& to, const std::vector<Point2d>& from) {
        if (from.size() > 1)
            to.insert(to.end(), from.begin() + 1, from.end());
    };
    std::vector<Point2d> result;
    if (!join) {
        result = !headRun.empty() ? headRun : tailRun;
    } else {
        const int s = PointInOutline(region, forward.front());
        const int e = PointInOutline(region, forward.back());
        if (s != -1) {
            result = path;
            if (!tailRun.empty()) {
                if ((result[0] - tailRun[0]).norm() < kSameCrossing)
                    std::reverse(result.begin(), result.end());
                appendFromSecond(result, tailRun);
            }
        } else if (e != -1) {
            if (!headRun.empty()) {
                result = headRun;
                if ((headRun.back() - path.back()).norm() < kSameCrossing)
                    std::reverse(path.begin(), path.end());
                appendFromSecond(result, path);
            } else {
                result = path;
            }
        } else {
            result = headRun;
            appendFromSecond(result, path);
            appendFromSecond(result, tailRun);
        }
    }
    pts = result;
    return true;
}
