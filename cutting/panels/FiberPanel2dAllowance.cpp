// The allowance outline a turning fibre machine lays out to: one line per panel edge,
// parallel to its cut line outside the panel, the lines joined at the corners; and the
// turnaround excess that carries every fibre piece out to that outline, where the
// machine turns.
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <array>
#include <span>
#include <vector>

namespace {

// An end segment at most this long (10 mm) gives too uncertain a direction: the point
// one further in gives it instead.
constexpr double kShortEndSegment = 1000.0;
// The inside test runs from here, far outside any panel.
const Point2d kFarPoint(-10000000.0, -10000000.0);

using Line = std::vector<Point2d>;
using LineViews = std::vector<std::span<Point2d>>;

enum class End { First, Last };

// The cut line moved by s to the left of its running direction; empty for fewer than
// two points, which give no direction.
Line AllowanceLine(Point2d* cut, int n, int s)
{
    int m = 0;
    Point2d* moved = Panel2d::ProjectEdge(cut, n, -s, m);
    return newarray::Take(moved, m);
}

void EndSegment(const Line& line, End end, Point2d& a, Point2d& b)
{
    const size_t n = line.size();
    if (end == End::First) {
        a = line[0];
        b = line[1];
    } else {
        a = line[n - 2];
        b = line[n - 1];
    }
}

// The crossing of the two lines' named end segments (both produced) put at that end of
// each line. Lines without two points, and end segments that are parallel, have no
// corner: nothing is put then, rather than a point from nowhere.
void JoinCorner(Line& first, End firstEnd, Line& second, End secondEnd)
{
    if (first.size() < 2 || second.size() < 2)
        return;
    Point2d a, b, c, d;
    EndSegment(first, firstEnd, a, b);
    EndSegment(second, secondEnd, c, d);
    Point2d x(0.0, 0.0);
    if (GeomUtil::LineLineProjectedIntersect(a, b, c, d, x) != 1)
        return;
    for (auto [line, end] : {std::pair<Line*, End>{&first, firstEnd}, {&second, secondEnd}}) {
        if (end == End::First)
            line->insert(line->begin(), x);
        else
            line->push_back(x);
    }
}

// Cuts off the small loops offsetting leaves at concave corners: a segment crossed by a
// later one is joined to it at the crossing. The walk goes on from the crossing's own
// segment end, so the point that ends the loop stays on the line (the last point of the
// line may be such a point: it is the corner).
void RemoveLoops(Line& pts)
{
    const size_t n = pts.size();
    if (n < 3)
        return;
    Line out{pts[0]};
    size_t i = 1;
    while (i < n) {
        bool crossed = false;
        for (size_t j = i + 2; j < n; ++j) {
            Point2d x(0.0, 0.0);
            if (GeomUtil::LineLineIntersect(pts[i - 1], pts[i], pts[j - 1], pts[j], x) == 1) {
                out.push_back(x);
                i = j;
                crossed = true;
                break;
            }
        }
        if (!crossed) {
            out.push_back(pts[i]);
            ++i;
        }
    }
    pts = std::move(out);
}

// Points closer than 10 units to the next one dropped, the outline rule of the geometry.
void RemoveDuplicates(Line& pts)
{
    if (pts.size() < 2)
        return;
    int n = 0;
    Point2d* arr = newarray::Copy(pts, n);
    GeomUtil::RemoveDuplicates(&arr, n);
    pts = newarray::Take(arr, n);
}

// Inside the outline: the way in from far outside crosses exactly one allowance line.
bool InsideOutline(const LineViews& lines, const Point2d& p)
{
    int crossings = 0;
    for (const std::span<Point2d>& line : lines) {
        Point2d hit(0.0, 0.0);
        if (line.size() >= 2 &&
            GeomUtil::PolylineLineIntersect(line.data(), static_cast<int>(line.size()), kFarPoint, p, hit))
            ++crossings;
    }
    return crossings == 1;
}

void KeepInside(const LineViews& lines, std::vector<Point2d>& points)
{
    std::erase_if(points, [&lines](const Point2d& p) { return !InsideOutline(lines, p); });
}

// Where the piece, carried on beyond that end along its end direction, meets the first
// allowance line (in slot order) ahead of it. A single point has no direction.
bool TurnPoint(const LineViews& lines, const std::vector<Point2d>& points, End end, Point2d& out)
{
    const int count = static_cast<int>(points.size());
    if (count < 2)
        return false;
    const int at = end == End::First ? 0 : count - 1;
    const int step = end == End::First ? 1 : -1;
    const Point2d p = points[at];
    Point2d q = points[at + step];
    if ((p - q).norm() <= kShortEndSegment && count >= 3)
        q = points[at + 2 * step];
    const int ahead = (p - q).quad();
    for (const std::span<Point2d>& line : lines) {
        Point2d x(0.0, 0.0);
        if (line.size() < 2 ||
            GeomUtil::PolylineLineProjectedIntersect(line.data(), static_cast<int>(line.size()), p, q, x) == 0)
            continue;
        // Only a hit beyond the end counts, never one behind it.
        if ((x - p).quad() == ahead) {
            out = x;
            return true;
        }
    }
    return false;
}

void AddTurnaroundExcess(const LineViews& lines, std::vector<Point2d>& points)
{
    KeepInside(lines, points);
    Point2d x(0.0, 0.0);
    if (TurnPoint(lines, points, End::First, x))
        FiberPanel2d::insert_front(points, x);
    if (TurnPoint(lines, points, End::Last, x))
        FiberPanel2d::insert_back(points, x);
}

LineViews Views(Point2d* const* lines, const int* counts, int slots)
{
    LineViews views;
    for (int slot = 0; slot < slots; ++slot)
        views.emplace_back(lines[slot], lines[slot] == nullptr ? 0 : static_cast<size_t>(counts[slot]));
    return views;
}

} // namespace

// ---- The shared polyline operations

void FiberPanel2d::insert_front(std::vector<Point2d>& points, Point2d p)
{
    points.insert(points.begin(), p);
}

void FiberPanel2d::insert_back(std::vector<Point2d>& points, Point2d p)
{
    points.push_back(p);
}

std::vector<Point2d> FiberPanel2d::copyParallel(const std::vector<Point2d>& points, int distance)
{
    // A single point has no running direction to move square to.
    if (points.size() < 2)
        return points;
    int n = 0;
    Point2d* moved = Panel2d::ProjectEdge(const_cast<Point2d*>(points.data()), static_cast<int>(points.size()),
                                          distance, n);
    return newarray::Take(moved, n);
}

// ---- The cross fibre panel: four edges

void FiberPanel2d::build_allowance()
{
    enum { kBottom = 0, kLeft = 1, kTop = 2, kRight = 3 };
    int n[4] = {};
    Point2d* cut[4] = {};
    for (int e = 0; e < 4; ++e)
        cut[e] = GetCutPoints(e, n[e]);

    int sign = 1;
    // A panel laid the other way round (its top running right to left above its bottom)
    // has every edge running backwards: the outside is on the other hand.
    if (cut[kTop] != nullptr && n[kTop] > 0 && cut[kTop][0].x > cut[kTop][n[kTop] - 1].x &&
        cut[kBottom] != nullptr && n[kBottom] > 0 && cut[kBottom][0].y < cut[kTop][0].y)
        sign = -1;
    const int distance[4] = {-bottomAllowance, sideAllowance, topAllowance, -sideAllowance};

    std::array<Line, 4> lines;
    for (int e = 0; e < 4; ++e)
        lines[e] = cut[e] == nullptr ? Line() : AllowanceLine(cut[e], n[e], sign * distance[e]);

    JoinCorner(lines[kTop], End::First, lines[kLeft], End::Last);
    JoinCorner(lines[kRight], End::Last, lines[kTop], End::Last);
    JoinCorner(lines[kBottom], End::First, lines[kLeft], End::First);
    JoinCorner(lines[kRight], End::First, lines[kBottom], End::Last);

    for (Line& line : lines) {
        RemoveLoops(line);
        RemoveDuplicates(line);
    }
    allowanceLines = std::move(lines);
}

void FiberPanel2d::remove_outside_allowance(std::vector<Point2d>& points)
{
    KeepInside(LineViews(allowanceLines.begin(), allowanceLines.end()), points);
}

void FiberPanel2d::add_turnaround_excess(std::vector<path_t*>& list, int, int)
{
    const LineViews lines(allowanceLines.begin(), allowanceLines.end());
    for (path_t* piece : list)
        AddTurnaroundExcess(lines, piece->points);
}

// ---- The radial fibre panel: seven edge slots

void FiberRadialPanel2d::build_allowance()
{
    const int s = sideAllowance;
    // The extra line bounds the luff side when there is a luff or left extra run, and
    // the foot side otherwise. The third extra slot never has a cut line.
    const int distance[kSlots] = {-s, s, s, -s, (nLuffExtra == 0 && nLeftExtra == 0) ? -s : s, -s, 0};

    std::array<Line, kSlots> lines;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (slot != EXTRA3 && cuts.lines[slot] != nullptr && cuts.counts[slot] > 0)
            lines[slot] = AllowanceLine(cuts.lines[slot], cuts.counts[slot], distance[slot]);
    }

    auto join = [&lines](int a, End aEnd, int b, End bEnd) {
        if (a != b)
            JoinCorner(lines[a], aEnd, lines[b], bEnd);
    };
    bool extraOnLeft = false;
    auto bottomExtra = [&extraOnLeft] { return extraOnLeft ? EXTRA2 : EXTRA; };
    auto rightSide = [&] { return nRightExtra > 0 ? (extraOnLeft ? EXTRA2 : EXTRA) : RIGHT; };

    int current = LEFT;
    if (nLuffExtra > 0 || nLeft == nLeftExtra) {
        current = EXTRA;
        extraOnLeft = true;
    }
    const int bottom = nBottom != 0 ? BOTTOM : nBottomExtra > 0 ? bottomExtra() : RIGHT;
    join(current, End::First, bottom, End::First);

    if (current == EXTRA && nLuffExtra > 0) {
        const int next = nLeft != nLeftExtra ? LEFT : TOP;
        join(EXTRA, End::Last, next, End::First);
        current = next;
    }
    if (current == LEFT) {
        if (nLeftExtra != 0) {
            join(LEFT, End::Last, EXTRA, End::First);
            extraOnLeft = true;
            current = EXTRA;
        } else if (nRightTop > 0) {
            join(LEFT, End::Last, TOP, End::First);
            current = TOP;
        } else {
            const int k = rightSide();
            join(LEFT, End::Last, k, End::Last);
            current = k;
        }
    }
    // An extra line reached as the right side is already joined to what came before;
    // it goes on to the right line below.
    if (current == EXTRA && extraOnLeft) {
        if (nRightTop > 0) {
            join(EXTRA, End::Last, TOP, End::First);
            current = TOP;
        } else {
            const int k = rightSide();
            join(EXTRA, End::Last, k, End::Last);
            current = k;
        }
    }
    if (current == TOP) {
        const int k = rightSide();
        join(TOP, End::Last, k, End::Last);
        current = k;
    }
    if (current == EXTRA || current == EXTRA2) {
        join(current, End::Last, RIGHT, End::First);
        current = RIGHT;
    }
    if (current == RIGHT) {
        const int next = nBottomExtra > 0 ? bottomExtra() : nBottom > 0 ? BOTTOM : -1;
        if (next >= 0) {
            join(RIGHT, End::Last, next, End::First);
            current = next;
        }
    }
    if ((current == EXTRA || current == EXTRA2) && nBottom > 0)
        join(current, End::Last, BOTTOM, End::First);

    allowanceLines.Clear();
    for (int slot = 0; slot < kSlots; ++slot) {
        RemoveDuplicates(lines[slot]);
        int n = 0;
        Point2d* line = newarray::CopyOrNull(lines[slot], n);
        allowanceLines.Set(slot, line, n);
    }
}

void FiberRadialPanel2d::remove_outside_allowance(std::vector<Point2d>& points)
{
    KeepInside(Views(allowanceLines.lines, allowanceLines.counts, kSlots), points);
}

void FiberRadialPanel2d::add_turnaround_excess(std::vector<path_t*>& list, int, int)
{
    const LineViews lines = Views(allowanceLines.lines, allowanceLines.counts, kSlots);
    for (path_t* piece : list)
        AddTurnaroundExcess(lines, piece->points);
}
