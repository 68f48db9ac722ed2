// Point-array plumbing and basic polyline measures of the geometry toolbox: growing,
// copying, reversing and de-duplicating point arrays, moving whole arrays, and the
// length, extent and position-along measures that sail and panel code reads edges by.
#include "geometry/GeomUtil.h"

#include "geometry/ModelRounding.h"
#include "geometry/detail/DuplicatePoints.h"
#include "geometry/NewArray.h"
#include "geometry/detail/PolylineWalk.h"

#include <algorithm>
#include <cmath>
#include <vector>

using polylinewalk::SegmentLength;

namespace {

// A quarter turn clockwise, evaluated through cos and sin as the offsets always were.
constexpr double kQuarterTurnClockwise = -modelunits::kHalfPi;
// Far end of the horizontal probing line when a polyline's ends share their x.
constexpr int kProbeLineFarX = 100000;

// capacity points: the first min(count, capacity) of src, default points after them.
template <class P>
std::vector<P> Resized(const P* src, int count, int capacity)
{
    // Clamping here keeps a negative capacity from becoming a huge size_t. The clamp in the copy
    // likewise stops a negative count from forming an end pointer before src. A null src still
    // yields capacity default points.
    std::vector<P> out(static_cast<size_t>(std::max(capacity, 0)));
    if (src)
        std::copy(src, src + std::max(std::min(count, capacity), 0), out.begin());
    return out;
}

// Swaps mirrored pairs up to the middle, so five points take two swaps and the third stays put. A
// count of zero or less does nothing.
template <class P>
void ReverseInPlace(P* pts, int n)
{
    if (!pts)
        return;
    for (int i = 0; i < n / 2; ++i)
        std::swap(pts[i], pts[n - 1 - i]);
}

// Runs a vector rule over the caller's array, replacing the array only when the rule
// dropped points.
template <class P, class Rule>
void RemoveFromArray(P** arr, int& n, Rule rule)
{
    if (!arr || !*arr || n <= 1)
        return;
    std::vector<P> pts(*arr, *arr + n);
    rule(pts);
    // An unchanged count still copies back, so coordinates the rule altered reach the caller while
    // the array pointer stays the same. Only a changed count goes through Replace, which updates
    // both the pointer and n.
    if (static_cast<int>(pts.size()) == n)
        std::copy(pts.begin(), pts.end(), *arr);
    else
        newarray::Replace(*arr, n, pts);
}

// Each point is measured from the last kept point, not from its direct neighbour, so small steps
// add up. With tol 1 and x values 0, 0.6, 1.2, the 0.6 is dropped and 1.2 is kept. The first point
// survives while the last may not, and a distance of exactly tol counts as distinct.
template <class P>
void RemoveDuplicatesFromReference(std::vector<P>& pts, double tol)
{
    if (pts.size() < 2)
        return;
    size_t reference = 0;
    for (size_t j = 1; j < pts.size(); ++j) {
        if (SegmentLength(pts[reference], pts[j]) < tol)
            continue;
        // Compacts in place: reference never passes j, so no point is overwritten before it has
        // been read.
        pts[++reference] = pts[j];
    }
    pts.resize(reference + 1);
}

// (1, 0) becomes about (0, -1). The cosine of the rounded angle is not exactly zero, so a tiny
// residue stays in the result, and swapping in (y, -x) would change the low bits.
Point2d TurnedClockwise(const Point2d& u)
{
    const double c = std::cos(kQuarterTurnClockwise);
    const double s = std::sin(kQuarterTurnClockwise);
    return Point2d(c * u.x - s * u.y, s * u.x + c * u.y);
}

// The sideways offset of a point whose direction of travel is `along`; a zero
// direction has no side, so the point stays.
Point2d SideOffset(const Point2d& along, double d)
{
    const double len = along.norm();
    if (len == 0.0)
        return Point2d();
    return TurnedClockwise(along.normal()) * d;
}

// Requires points ascending in the chosen coordinate. Values outside the range clamp to the nearer
// end point instead of extrapolating, and the first bracketing segment wins. Between coordinates 0
// and 10, c = 2.5 gives t = 0.25, a quarter of the way along.
template <class P, class Coord>
P InterpolateAscending(const P* pts, int n, double c, Coord coord)
{
    if (!pts || n <= 0)
        return P();
    if (c < coord(pts[0]))
        return pts[0];
    if (c > coord(pts[n - 1]))
        return pts[n - 1];
    for (int i = 1; i < n; ++i) {
        const double lo = coord(pts[i - 1]);
        const double hi = coord(pts[i]);
        if (lo <= c && c <= hi) {
            // A segment flat in the coordinate brackets c only at its own value: its
            // start stands for it.
            const double t = hi == lo ? 0.0 : (c - lo) / (hi - lo);
            return pts[i - 1] * (1.0 - t) + pts[i] * t;
        }
    }
    // Reached by a single point whose coordinate equals c, and by a NaN c, for which every
    // comparison above is false.
    return pts[n - 1];
}

// Gives the position as a percentage of travelled length, not of coordinate extent. For (0,0,0),
// (30,40,0), (60,40,0) and x = 30, the walk has covered 50 of 80, so the answer is 62.5, although
// 30 is half the x extent. The points must ascend in the chosen coordinate.
template <class Coord>
double EdgePosition(const Point3i* pts, int n, int v, Coord coord)
{
    if (!pts || n < 1)
        return 0.0;
    if (v < coord(pts[0]))
        return 0.0;
    if (v > coord(pts[n - 1]))
        return 100.0;
    const double total = polylinewalk::SumLength(pts, n);
    if (total == 0.0)
        return 0.0;
    double s = 0.0;
    int i = 1;
    // Stops at the first point that has reached v. Starting at 1 means pts[i - 1] exists for the
    // partial segment that follows.
    while (i < n && coord(pts[i]) < v) {
        s += SegmentLength(pts[i - 1], pts[i]);
        ++i;
    }
    if (i < n) {
        const Point3i& a = pts[i - 1];
        const Point3i& b = pts[i];
        // Subtracting as doubles keeps widely separated integer coordinates from overflowing. The
        // extent can be zero only on the first segment, because later ones start below v and end
        // at or above it.
        const double extent = static_cast<double>(coord(b)) - coord(a);
        const double f = extent == 0.0 ? 0.0 : (v - static_cast<double>(coord(a))) / extent;
        // The offset is truncated before it is added, so the crossing rounds towards a. From -10
        // to -3 at f = 0.5, the offset 3.5 becomes 3 and gives -7, where truncating the sum -6.5
        // would give -6.
        Point3i crossing(modelunits::truncate(a.x + std::trunc((static_cast<double>(b.x) - a.x) * f)),
                         modelunits::truncate(a.y + std::trunc((static_cast<double>(b.y) - a.y) * f)),
                         modelunits::truncate(a.z + std::trunc((static_cast<double>(b.z) - a.z) * f)));
        // The crossing keeps the queried value exactly in its own coordinate.
        coord(crossing) = v;
        s += SegmentLength(a, crossing);
    }
    return s / total * 100.0;
}

} // namespace

// ---- Array growth, insertion and copies

void GeomUtil::ArrayPushBack(Point3i** arr, int& n, Point3i* more, int m)
{
    const int old = std::max(n, 0);
    const int added = more ? std::max(m, 0) : 0;
    std::vector<Point3i> grown = Resized(*arr, old, old + added);
    // The new points are read before Replace touches *arr, so more may point into the same array.
    if (added > 0)
        std::copy(more, more + added, grown.begin() + old);
    newarray::Replace(*arr, n, grown);
}

void GeomUtil::ArrayPushBack(Point2d** arr, int& n, Point2d p)
{
    const int old = std::max(n, 0);
    std::vector<Point2d> grown = Resized(*arr, old, old + 1);
    grown[old] = p;
    newarray::Replace(*arr, n, grown);
}

void GeomUtil::ArrayPushFront(Point2d** arr, int& n, Point2d p)
{
    const int old = std::max(n, 0);
    std::vector<Point2d> grown{p};
    // A null array with a positive n counts as that many default points, matching what the
    // push-back versions do through Resized.
    if (*arr)
        grown.insert(grown.end(), *arr, *arr + old);
    else
        grown.resize(static_cast<size_t>(old) + 1);
    newarray::Replace(*arr, n, grown);
}

Point3i* GeomUtil::renew(Point3i* old, int oldCount, int newCount)
{
    // A shrinking call keeps what fits rather than writing past the new array.
    int count = 0;
    // Replace changes only the local pointer and a throwaway count. The caller must therefore take
    // the returned pointer and record the new size itself.
    newarray::Replace(old, count, Resized(old, std::max(oldCount, 0), newCount));
    return old;
}

Point2d* GeomUtil::renew(Point2d* old, int oldCount, int newCount)
{
    int count = 0;
    newarray::Replace(old, count, Resized(old, std::max(oldCount, 0), newCount));
    return old;
}

void GeomUtil::insert_point(Point3i p, int index, Point3i** arr, int& n)
{
    const int old = std::max(n, 0);
    // Out-of-range indexes are pulled to the nearer end: with four points, index 9 appends and
    // index -1 puts p first.
    const int at = std::clamp(index, 0, old);
    std::vector<Point3i> grown = Resized(*arr, old, old);
    grown.insert(grown.begin() + at, p);
    newarray::Replace(*arr, n, grown);
}

Point2d* GeomUtil::CopyPoints(Point2d* pts, int n)
{
    if (!pts || n <= 0)
        return nullptr;
    return newarray::Copy(Resized(pts, n, n));
}

// Unlike the Point2d version, this has no early null return: a null pts with n = 3 goes on as
// three default points.
Point3i* GeomUtil::CopyPoints(Point3i* pts, int n) { return newarray::Copy(Resized(pts, n, n)); }

Point3d* GeomUtil::CopyPoints(Point3d* pts, int n) { return newarray::Copy(Resized(pts, n, n)); }

void GeomUtil::AddUnique(Point3i* arr, int& n, int capacity, Point3i p)
{
    if (!arr)
        return;
    for (int i = 0; i < n; ++i)
        if (arr[i] == p)
            return;
    // A full array drops p and leaves n as it was, which the caller cannot tell apart from a
    // duplicate. The array must really hold capacity elements.
    if (n < capacity)
        arr[n++] = p;
}

// ---- Order and in-place transforms

void GeomUtil::Reverse(Point2d* pts, int n) { ReverseInPlace(pts, n); }
void GeomUtil::Reverse(Point3i* pts, int n) { ReverseInPlace(pts, n); }
void GeomUtil::Reverse(Point3d* pts, int n) { ReverseInPlace(pts, n); }

void GeomUtil::RemoveDuplicates(Point3i** arr, int& n, int tol)
{
    RemoveFromArray(arr, n, [tol](std::vector<Point3i>& pts) { duplicatepoints::RemoveWithin(pts, tol); });
}

void GeomUtil::RemoveDuplicates(Point2d** arr, int& n)
{
    RemoveFromArray(arr, n, [](std::vector<Point2d>& pts) { duplicatepoints::RemoveBeforeNear(pts); });
}

void GeomUtil::RemoveDuplicates(Point3d** arr, int& n)
{
    RemoveFromArray(arr, n, [](std::vector<Point3d>& pts) { duplicatepoints::RemoveBeforeNear(pts); });
}

// The vector versions measure from the last kept point, while the array versions use the
// duplicatepoints rules, so results should be compared before exchanging one for the other.
void GeomUtil::RemoveDuplicates(std::vector<Point3d>& pts, double tol) { RemoveDuplicatesFromReference(pts, tol); }
void GeomUtil::RemoveDuplicates(std::vector<Point3i>& pts, double tol) { RemoveDuplicatesFromReference(pts, tol); }
void GeomUtil::RemoveDuplicates(std::vector<Point2d>& pts, double tol) { RemoveDuplicatesFromReference(pts, tol); }

void GeomUtil::MirrorPointsX(Point2d* pts, int n, int x0)
{
    if (!pts)
        return;
    // Reflects about the line x = x0: with x0 = 100, 130 becomes 70. Point order is kept, so a
    // closed outline changes its winding direction.
    for (int i = 0; i < n; ++i)
        pts[i].x = 2.0 * x0 - pts[i].x;
}

void GeomUtil::MirrorPointsX(Point3i* pts, int n, int x0)
{
    if (!pts)
        return;
    // The arithmetic is done in integers, so both 2 * x0 and the difference must fit in an int.
    for (int i = 0; i < n; ++i)
        pts[i].x = 2 * x0 - pts[i].x;
}

void GeomUtil::MirrorPointsX(Point3d* pts, int n, int x0)
{
    if (!pts)
        return;
    for (int i = 0; i < n; ++i)
        pts[i].x = 2.0 * x0 - pts[i].x;
}

void GeomUtil::flipx(Point2d* pts, int n)
{
    if (!pts)
        return;
    for (int i = 0; i < n; ++i)
        pts[i].x = -pts[i].x;
}

void GeomUtil::RotateAbout(Point2d* pts, int n, Point2d c, double angle)
{
    if (!pts || n <= 0)
        return;
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    for (int i = 0; i < n; ++i) {
        // Both coordinates are saved first, because the y formula needs the x from before the
        // rotation.
        const double x = pts[i].x;
        const double y = pts[i].y;
        pts[i].x = cs * (x - c.x) - sn * (y - c.y) + c.x;
        pts[i].y = cs * (y - c.y) + sn * (x - c.x) + c.y;
    }
}

// Moves each point by d to the right of its direction of travel, or to the left for a negative d.
// With d = 2, (0,0), (10,0) becomes (0,-2), (10,-2). Corners are not mitred: a corner point
// follows only its outgoing segment.
void GeomUtil::TranslateOrthogonal(Point2d* pts, int n, double d)
{
    if (!pts || n < 2)
        return;
    // The last point takes its side from the segment before it, read backwards,
    // before that segment's start has moved.
    const Point2d beforeLast = pts[n - 2];
    // Ascending order matters: each direction is read from a next point that has not moved yet.
    for (int i = 0; i + 1 < n; ++i)
        pts[i] = pts[i] + SideOffset(pts[i + 1] - pts[i], d);
    pts[n - 1] = pts[n - 1] + SideOffset(beforeLast - pts[n - 1], -d);
}

void GeomUtil::TranslateOrthogonalXZ(Point3i* pts, int n, int d)
{
    if (!pts || n < 2)
        return;
    // The offset's second component goes to z, and y is untouched. Travelling from (0,0) to
    // (10,10) in x and z with d = 10, the first point moves by about (7.07, -7.07) and is stored
    // as (7, -7).
    auto moved = [](Point3i& p, const Point2d& offset) {
        p.x = modelunits::truncate(p.x + offset.x);
        p.z = modelunits::truncate(p.z + offset.y);
    };
    auto along = [](const Point3i& from, const Point3i& to) {
        return Point2d(static_cast<double>(to.x) - from.x, static_cast<double>(to.z) - from.z);
    };
    const Point3i beforeLast = pts[n - 2];
    for (int i = 0; i + 1 < n; ++i)
        moved(pts[i], SideOffset(along(pts[i], pts[i + 1]), d));
    moved(pts[n - 1], SideOffset(along(pts[n - 1], beforeLast), -static_cast<double>(d)));
}

// ---- Measures and positions

double GeomUtil::SumLength(Point2d* pts, int n) { return polylinewalk::SumLength(pts, n); }
double GeomUtil::SumLength(Point2i* pts, int n) { return polylinewalk::SumLength(pts, n); }
double GeomUtil::SumLength(Point3i* pts, int n) { return polylinewalk::SumLength(pts, n); }
double GeomUtil::SumLength(Point3d* pts, int n) { return polylinewalk::SumLength(pts, n); }

void GeomUtil::GetPolylineBoundingBox(Point2d* pts, int n, Point2d& min, Point2d& max)
{
    // Empty input leaves min and max as the caller set them, so they need values beforehand if the
    // array may be empty.
    if (!pts || n <= 0)
        return;
    min = max = pts[0];
    for (int i = 1; i < n; ++i) {
        min = Point2d::min(min, pts[i]);
        max = Point2d::max(max, pts[i]);
    }
}

void GeomUtil::GetPolylineBoundingBox(Point3i* pts, int n, Point3i& min, Point3i& max)
{
    if (!pts || n <= 0)
        return;
    min = max = pts[0];
    for (int i = 1; i < n; ++i) {
        min = Point3i(std::min(min.x, pts[i].x), std::min(min.y, pts[i].y), std::min(min.z, pts[i].z));
        max = Point3i(std::max(max.x, pts[i].x), std::max(max.y, pts[i].y), std::max(max.z, pts[i].z));
    }
}

void GeomUtil::GetPolylineBoundingBox(Point3d* pts, int n, Point3d& min, Point3d& max)
{
    if (!pts || n <= 0)
        return;
    min = max = pts[0];
    for (int i = 1; i < n; ++i) {
        min = Point3d(std::min(min.x, pts[i].x), std::min(min.y, pts[i].y), std::min(min.z, pts[i].z));
        max = Point3d(std::max(max.x, pts[i].x), std::max(max.y, pts[i].y), std::max(max.z, pts[i].z));
    }
}

void GeomUtil::FindMinMaxY(Point2d* pts, int n, Point2d& range)
{
    if (!pts)
        return;
    // Widens the range passed in, with the lowest y in range.x and the highest in range.y, so
    // several arrays can share one range. The seed counts too: starting from (0, 0), y values 5 to
    // 8 give (0, 8).
    for (int i = 0; i < n; ++i) {
        range.x = std::min(range.x, pts[i].y);
        range.y = std::max(range.y, pts[i].y);
    }
}

double GeomUtil::FindEdgePosX(Point3i* pts, int n, int x)
{
    // The lambda returns a reference because EdgePosition also assigns through it when it pins the
    // crossing's coordinate.
    return EdgePosition(pts, n, x, [](auto& p) -> auto& { return p.x; });
}

double GeomUtil::FindEdgePosZ(Point3i* pts, int n, int z)
{
    return EdgePosition(pts, n, z, [](auto& p) -> auto& { return p.z; });
}

Point3i GeomUtil::PointAtX(Point3i a, Point3i b, double x)
{
    // A segment with equal x values has no unique answer and returns a default point, so callers
    // that must tell this case apart have to test it first.
    if (a.x == b.x)
        return Point3i();
    const double t = (x - a.x) / (static_cast<double>(b.x) - a.x);
    return a + (b - a) * t;
}

Point3d GeomUtil::PointAtX(Point3d a, Point3d b, double x)
{
    if (a.x == b.x)
        return Point3d();
    // t is not limited to 0..1, so the line extends past both ends: from x 0 to 10, x = 15 gives t
    // = 1.5.
    const double t = (x - a.x) / (b.x - a.x);
    return a + (b - a) * t;
}

Point2d GeomUtil::PointAtX(Point2d a, Point2d b, double x)
{
    if (a.x == b.x)
        return Point2d();
    const double t = (x - a.x) / (b.x - a.x);
    return a + (b - a) * t;
}

Point3d GeomUtil::PointAtZ(Point3d* pts, int n, double z)
{
    return InterpolateAscending(pts, n, z, [](const Point3d& p) { return p.z; });
}

// Clamps to the end points, unlike the two-point versions, which extrapolate.
Point2d GeomUtil::PointAtX(Point2d* pts, int n, double x)
{
    return InterpolateAscending(pts, n, x, [](const Point2d& p) { return p.x; });
}

Point2d GeomUtil::PointAtY(Point2d* pts, int n, double y)
{
    return InterpolateAscending(pts, n, y, [](const Point2d& p) { return p.y; });
}

Point3i GeomUtil::PolylineLineFracAtZ(Point3i* pts, int n, int z, double& len)
{
    Point3i out;
    if (!pts || n <= 0) {
        len = 0.0;
        return out;
    }
    Point3i a(pts[0].x, 0, z);
    Point3i b(pts[n - 1].x, 0, z);
    // With equal end x values, a and b would coincide and define no line, so two distinct points
    // at the same z replace them.
    if (pts[0].x == pts[n - 1].x) {
        a = Point3i(0, 0, z);
        b = Point3i(kProbeLineFarX, 0, z);
    }
    // Whether it crossed is not passed on: len already says so (the whole length).
    PolylinePlaneIntersect(pts, n, a, b, out, len);
    return out;
}

bool GeomUtil::InsertPoint(Point2d p, std::vector<Point2d>& pts, double tol)
{
    if (pts.size() < 2)
        return false;
    size_t best = 0;
    double bestDistance = -1.0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const Point2d a = pts[i - 1];
        const Point2d ab = pts[i] - a;
        // A zero-length segment gives no parameter (NaN) and is never a candidate.
        const double t = (p - a).dot(ab) / ab.normSquared();
        // The negated test also rejects NaN, which a plain check for t < 0 or t > 1 would let
        // through. A point past an outer corner can miss both segments and find no candidate,
        // however near the corner is.
        if (!(t >= 0.0 && t <= 1.0))
            continue;
        const double d = (p - (a + ab * t)).norm();
        // The strict comparison keeps the earlier segment on a tie, so a point lying exactly on an
        // inner vertex is inserted just before it.
        if (bestDistance < 0.0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (bestDistance < 0.0 || !(bestDistance < tol))
        return false;
    // best is the index of the segment's end, so p lands between its two ends. For (0,0), (10,0)
    // and p = (4,1), t is 0.4 and the distance 1, so tol 2 inserts at index 1. The point itself is
    // stored, not its foot on the segment.
    pts.insert(pts.begin() + static_cast<long>(best), p);
    return true;
}
