/*
 * Trims a panel's flat cut lines against an outline and stores the results in the slots of cuts.
 * CutSecondPly drives this: GetCutEdge picks the part of a line to keep, the parts go back into
 * their slots, and add_outline_cut adds the stretch of outline joining the trimmed ends. That last
 * step searches the line ends already in cuts, so it must follow the trimming. Separate helpers
 * turn 3D polylines into flat runs, bisect for the panel's border and bow an edge.
 */
#include "cutting/panels/UVPanel2d.h"

#include "geometry/curves/BezierCurveD.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/UnitVector.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using unitvector::Unit;

using Line = std::vector<Point2d>;

// Crossings closer than this (model units) are the one point met twice.
constexpr double kSameCrossing = 1e-6;

// The caller owns the new[] array; the callers here pass it straight to cuts.Set.
Point2d* NewArray(const Line& line, int& n)
{
    n = static_cast<int>(line.size());
    auto* a = new Point2d[line.size()];
    std::copy(line.begin(), line.end(), a);
    return a;
}

Line FromArray(const Point2d* points, int n)
{
    return points == nullptr || n <= 0 ? Line{} : Line(points, points + n);
}

// The part of the polyline between the feet of a and b; empty when one has none.
Line Between(Point2d* points, int n, Point2d a, Point2d b)
{
    int m = 0;
    // The returned array belongs to this function, which copies it before the delete[].
    Point2d* part = GeomUtil::GetPointsFromPolyLineByPositions(points, n, a, b, m);
    Line out = FromArray(part, m);
    delete[] part;
    return out;
}

double Cross(Point2d u, Point2d v) { return u.x * v.y - u.y * v.x; }

// How far a developed run is carried past its ends (0.5 m).
constexpr double kRunExtension = 50000.0;

} // namespace

// Prefers TOP, then BOTTOM unless BottomReserved is set, then the extras. Callers must test for
// -1, which means that no slot is free.
int UVPanel2d::FreeSlot() const
{
    auto empty = [this](int slot) { return cuts.lines[slot] == nullptr || cuts.counts[slot] <= 0; };
    if (empty(TOP))
        return TOP;
    if (empty(BOTTOM) && !BottomReserved)
        return BOTTOM;
    for (int slot : {EXTRA, EXTRA2, EXTRA3})
        if (empty(slot))
            return slot;
    return -1;
}

// The number of crossings decides the result: one keeps the stretch before or after it, two keep
// the middle or the outer stretches. Any other number gives no pieces, which CutSecondPly takes as
// a line to leave alone.
std::vector<Line> UVPanel2d::GetCutEdge(Line outline, Point2d* edge, int count, bool side)
{
    const int m = static_cast<int>(outline.size());
    if (m < 2 || edge == nullptr || count < 2)
        return {};
    struct Crossing {
        Point2d at, start, end;
    };
    std::vector<Crossing> crossings;
    for (int i = 1; i < m; ++i) {
        Point2d x;
        if (!GeomUtil::PolylineLineIntersect(edge, count, outline[i - 1], outline[i], x))
            continue;
        // An outline point lying on the line is met by both segments it joins (a
        // cover's outline starts on the sail's edge): one crossing, not two.
        if (!crossings.empty() && (crossings.back().at - x).norm() < kSameCrossing)
            continue;
        crossings.push_back({x, outline[i - 1], outline[i]});
    }
    std::vector<Line> pieces;
    auto keep = [&pieces](Line piece) {
        if (!piece.empty())
            pieces.push_back(std::move(piece));
    };
    if (crossings.size() == 1) {
        const Point2d x = crossings[0].at;
        const Point2d a = outline[1];
        const Point2d b = outline[static_cast<size_t>(m - 2)];
        // The side is judged by where the edge starts, seen from the chord a to b. With a = (0,
        // 0), b = (10, 0) and a start at (5, 3), Cross gives 10 * 3 - 0 * 5 = 30, so left is true
        // and side = true keeps the start up to x.
        const bool left = Cross(b - a, edge[0] - a) > 0.0;
        if (left == side)
            keep(Between(edge, count, edge[0], x));
        else
            keep(Between(edge, count, x, edge[count - 1]));
    } else if (crossings.size() == 2) {
        const Crossing& first = crossings[0];
        // The midpoint stands for the whole stretch between the crossings. It is tested against
        // the outline segment of the first crossing, so the outline's direction matters.
        const Point2d mid = (crossings[0].at + crossings[1].at) / 2.0;
        const bool inner = Cross(first.end - first.start, mid - first.start) > 0.0;
        // Crossings come in outline order; the outer pieces need them ordered from the edge's
        // start.
        const bool secondNearer = (crossings[1].at - edge[0]).norm() < (crossings[0].at - edge[0]).norm();
        const Point2d nearX = secondNearer ? crossings[1].at : crossings[0].at;
        const Point2d farX = secondNearer ? crossings[0].at : crossings[1].at;
        if (inner == side) {
            keep(Between(edge, count, nearX, farX));
        } else {
            keep(Between(edge, count, edge[0], nearX));
            keep(Between(edge, count, farX, edge[count - 1]));
        }
    }
    return pieces;
}

// True when an end of line lies within 1.0 unit of an end of a stored line; touching a stored line
// midway does not count.
bool UVPanel2d::check_connecting_edge(Point2d* line, int count, Point2d** lines, int* counts)
{
    if (line == nullptr || count < 1)
        return false;
    const Point2d ends[2] = {line[0], line[count - 1]};
    for (int slot = 0; slot < kSlots; ++slot) {
        if (lines[slot] == nullptr || counts[slot] <= 1)
            continue;
        for (const Point2d& e : ends)
            if ((e - lines[slot][0]).norm() < 1.0 || (e - lines[slot][counts[slot] - 1]).norm() < 1.0)
                return true;
    }
    return false;
}

bool UVPanel2d::CutSecondPly(Line outline, std::vector<Point3i>, bool side)
{
    if (outline.empty())
        return false;
    // Pieces are gathered before anything is written, so a call without a crossing leaves cuts
    // unchanged and a second piece cannot land in a slot this loop has yet to visit.
    std::optional<Line> replaced[kSlots];
    Line split;
    int splitFrom = -1;
    bool crossed = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (cuts.lines[slot] == nullptr || cuts.counts[slot] <= 1)
            continue;
        std::vector<Line> pieces = GetCutEdge(outline, cuts.lines[slot], cuts.counts[slot], side);
        if (pieces.empty())
            continue;
        replaced[slot] = std::move(pieces[0]);
        if (pieces.size() > 1) {
            split = std::move(pieces[1]);
            splitFrom = slot;
        }
        crossed = true;
    }
    if (!crossed)
        return false;

    for (int slot = 0; slot < kSlots; ++slot) {
        if (!replaced[slot])
            continue;
        int n = 0;
        Point2d* line = NewArray(*replaced[slot], n);
        cuts.Set(slot, line, n);
    }
    int splitSlot = -1;
    if (splitFrom >= 0) {
        // The second piece takes its slot before add_outline_cut looks for one.
        splitSlot = FreeSlot();
        if (splitSlot >= 0) {
            int n = 0;
            Point2d* line = NewArray(split, n);
            cuts.Set(splitSlot, line, n);
        }
    }
    bool flags[kSlots] = {};
    add_outline_cut(outline, flags);
    // Both pieces come from one edge, so the second takes over its excess settings.
    if (splitSlot >= 0)
        EdgeExcessList[splitSlot] = EdgeExcessList[splitFrom];
    return true;
}

// Looks for two stored line ends within 1.0 unit of the outline, one towards each end of it, and
// stores the outline between them. If several ends qualify for the same role, the last one found
// wins. Without both, or without a slot, nothing changes.
void UVPanel2d::add_outline_cut(Line outline, bool* slotFlags)
{
    const int m = static_cast<int>(outline.size());
    if (m < 2)
        return;
    const Point2d second = outline[1];
    const Point2d beforeLast = outline[static_cast<size_t>(m - 2)];
    std::optional<Point2d> start;
    std::optional<Point2d> end;
    int startSlot = -1;
    int endSlot = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        const Point2d* line = cuts.lines[slot];
        const int n = cuts.counts[slot];
        if (line == nullptr || n <= 0)
            continue;
        for (const Point2d q : {line[0], line[n - 1]}) {
            double frac = 0.0;
            Point2d c;
            if (!GeomUtil::FindClosestPointOnPolyLineFraction(outline.data(), m, q, frac, c) || (c - q).norm() >= 1.0)
                continue;
            // With second at (0, 0), beforeLast at (100, 0) and c at (30, 0), 30 < 70 makes q the
            // start; a tie makes it the end.
            if ((c - second).norm() < (c - beforeLast).norm()) {
                start = q;
                startSlot = slot;
            } else {
                end = q;
                endSlot = slot;
            }
        }
    }
    if (!start || !end)
        return;
    Line piece = Between(outline.data(), m, *start, *end);
    if (piece.empty())
        return;
    int g = -1;
    // The lowest flagged slot is used even if it holds a line; without a flag FreeSlot chooses.
    for (int slot = 0; slot < kSlots && g < 0; ++slot)
        if (slotFlags != nullptr && slotFlags[slot])
            g = slot;
    if (g < 0)
        g = FreeSlot();
    if (g < 0)
        return;
    // Turned round, the stretch runs from bottom to top, as LEFT and RIGHT do.
    if (startSlot == TOP && endSlot == BOTTOM)
        std::reverse(piece.begin(), piece.end());
    int n = 0;
    Point2d* line = NewArray(piece, n);
    cuts.Set(g, line, n);
    excludedAlignmentEdge = g;
    EdgeExcess& excess = EdgeExcessList[g];
    excess.Active = OutlineExcess > 0.0;
    if (excess.Active)
        excess.Width = OutlineExcess;
}

// Bisects the segment for the place where mapping to the panel starts or stops, narrowing it to
// 1/4096 of its length in twelve probes. The outputs hold the last probe that mapped, in whole
// units; if none did, they stay untouched and the result is false.
bool UVPanel2d::find3d_triangle_intersection(Point3i inside, Point3i outside, Point3i& point3d, Point2d& point2d)
{
    constexpr int kProbes = 12;
    const Point3i span = outside - inside;
    auto at = [&](double t) {
        return Point3i(inside.x + modelunits::roundHalfUp(span.x * t), inside.y + modelunits::roundHalfUp(span.y * t),
                       inside.z + modelunits::roundHalfUp(span.z * t));
    };
    Point2d flat;
    Point3i tri;
    // The boundary lies where the answer changes from the one at inside.
    const bool insideMaps = find2d_from_3d_triangle(inside, flat, tri);
    double low = 0.0;
    double high = 1.0;
    double t = 0.5;
    bool found = false;
    for (int probe = 0; probe < kProbes; ++probe) {
        const Point3i q = at(t);
        const bool maps = find2d_from_3d_triangle(q, flat, tri);
        if (maps) {
            point3d = q;
            point2d = flat;
            found = true;
        }
        (maps == insideMaps ? low : high) = t;
        // With inside mapping and the border at 0.3, the probes run 0.5 (no), 0.25 (yes), 0.375
        // (no), 0.3125 (no), 0.28125 (yes).
        t = (low + high) / 2.0;
    }
    return found;
}

// Works in the x-z plane and takes an edge as the straight line between its end points, so points
// in between have no influence.
bool UVPanel2d::point_between_edges(Point3i p)
{
    if (edge1.empty() || edge2.empty())
        return false;
    auto side = [](const Point3i& q) { return Point2d(q.x, q.z); };
    return GeomUtil::IsPointBetween(side(p), side(edge1.front()), side(edge1.back()), side(edge2.front()),
                                    side(edge2.back()));
}

// Gives one flat line per unbroken run of inside points. A line may be empty or a single point
// when points fail to map, so callers must check its size.
std::vector<Line> UVPanel2d::Get2dPointsInPanelEx(std::vector<Point3i> polyline)
{
    std::vector<Line> result;
    const int count = static_cast<int>(polyline.size());
    int k = 0;
    while (k < count) {
        if (!inside_test(polyline[static_cast<size_t>(k)])) {
            ++k;
            continue;
        }
        const int first = k;
        while (k < count && inside_test(polyline[static_cast<size_t>(k)]))
            ++k;
        std::vector<Point3i> run(polyline.begin() + first, polyline.begin() + k);
        if (run.size() == 1) {
            // A touching point alone gives no direction: the samples towards its
            // neighbours that still lie inside widen it.
            const Point3i p = run[0];
            auto firstInside = [this, p](Point3i from, Point3i& out) {
                // Starts at the neighbour, which is outside, so the first hit lies farthest from
                // p. A hit on p itself is dropped by the 0.1 filter below.
                for (int i = 0; i <= 9; ++i) {
                    const Point3i q = GeomUtil::PointOnVector(from, p, i / 9.0);
                    if (inside_test(q)) {
                        out = q;
                        return true;
                    }
                }
                return false;
            };
            Point3i q;
            if (first > 0 && firstInside(polyline[static_cast<size_t>(first - 1)], q))
                run.insert(run.begin(), q);
            if (first < count - 1 && firstInside(polyline[static_cast<size_t>(first + 1)], q))
                run.push_back(q);
        }
        Line flat;
        for (const Point3i& p : run) {
            Point2d q;
            if (!find2d_from_3d_triangle(p, q))
                continue;
            // Keeps successive points apart, so that the end directions below have a length.
            if (!flat.empty() && (q - flat.back()).norm() < 0.1)
                continue;
            flat.push_back(q);
        }
        if (flat.size() >= 2) {
            const size_t n = flat.size();
            // Both extensions are computed before the inserts shift the indices. A run (0, 0),
            // (100, 0) gets the tail (50100, 0) and the head (-50000, 0).
            const Point2d tail = flat[n - 1] + Unit(flat[n - 1] - flat[n - 2]) * kRunExtension;
            const Point2d head = flat[0] + Unit(flat[0] - flat[1]) * kRunExtension;
            flat.push_back(tail);
            flat.insert(flat.begin(), head);
        }
        result.push_back(std::move(flat));
    }
    return result;
}

// Replaces the line with two cubic arcs that meet at an apex set off from the chord's midpoint.
// End points and end directions survive, the other points do not; the sign of offset picks the
// side.
void UVPanel2d::MakeCorvinCurvedEdge(int offset, int edge)
{
    if (edge < 0 || edge >= kSlots || cuts.lines[edge] == nullptr || cuts.counts[edge] < 2)
        return;
    const Point2d* line = cuts.lines[edge];
    const int n = cuts.counts[edge];
    auto at = [line](int i) { return Point3d(line[i].x, 0.0, line[i].y); };
    const Point3d p0 = at(0);
    const Point3d pn = at(n - 1);
    const Point3d mid = (p0 + pn) / 2.0;
    const Point3d d = Unit(p0 - mid);
    // For ends (0, 0) and (600, 0) with offset 50, t is 300 / 3 = 100, the apex (300, -50), m1
    // (200, -50) and m2 (400, -50). These three lie on one line, so the arcs join without a kink.
    const double t = (p0 - mid).norm() / 3.0;
    const Point3d c1 = p0 + Unit(at(1) - p0) * t;
    const Point3d c2 = pn + Unit(at(n - 2) - pn) * t;
    const Point3d apex = mid + Point3d(-d.z, 0.0, d.x) * static_cast<double>(offset);
    const Point3d m1 = apex + d * t;
    const Point3d m2 = apex - d * t;
    const Point3d firstControls[4] = {p0, c1, m1, apex};
    const Point3d secondControls[4] = {apex, m2, c2, pn};
    BezierCurveD firstArc;
    BezierCurveD secondArc;
    firstArc.SetControlPoints(firstControls);
    secondArc.SetControlPoints(secondControls);
    const std::vector<Point3d> a = firstArc.SampleAdaptive(0.0);
    const std::vector<Point3d> b = secondArc.SampleAdaptive(0.0);
    if (a.size() + b.size() <= 2)
        return;
    Line bowed;
    for (const Point3d& p : a)
        bowed.emplace_back(p.x, p.z);
    // Skips the apex, which already closes the first arc.
    for (size_t i = 1; i < b.size(); ++i)
        bowed.emplace_back(b[i].x, b[i].z);
    int m = 0;
    Point2d* out = NewArray(bowed, m);
    cuts.Set(edge, out, m);
}
