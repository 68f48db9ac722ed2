/*
 * Lays seam allowances onto a ply's edges from the entries InitPly left in EdgeExcessList. For an
 * active edge the present cut line becomes the seam line, and a new cut line is built from it by
 * the width. The ends of the new line are then joined onto the neighbouring cut lines, so a slot
 * worked later starts from an outline that earlier ones may have changed. The side-of-line tests
 * at the end share no state with this.
 */
#include "cutting/panels/UVPanel2d.h"

#include "geometry/GeomUtil.h"

void UVPanel2d::BuildPlySeams()
{
    // Meant to run once per panel: a second pass would take the widened cut line for the seam and
    // add the width again.
    for (int slot = 0; slot < kSlots; ++slot) {
        const EdgeExcess excess = EdgeExcessList[slot];
        if (excess.Active && excess.Width > 0.0)
            AddExcess(slot, excess.Width, excess.Square);
    }
    seamsBuilt = true;
}

void UVPanel2d::AddExcess(int edge, double width, bool square)
{
    if (edge < 0 || edge >= kSlots || cuts.lines[edge] == nullptr || cuts.counts[edge] < 2)
        return;
    Point2d prevPoint;
    Point2d nextPoint;
    const int prev = GetPrevEdge(edge, prevPoint);
    const int next = GetNextEdge(edge, nextPoint);
    // Checked before any array moves, so an edge lacking a neighbour stays as it was.
    if (prev < 0 || next < 0)
        return;
    // The edge as it lies becomes its seam line; the cut line is laid out by the width.
    Point2d* old = cuts.lines[edge];
    const int count = cuts.counts[edge];
    cuts.lines[edge] = nullptr;
    cuts.counts[edge] = 0;
    seams.Set(edge, old, count);
    int n = 0;
    if (square) {
        Point2d* line = Panel2d::ExtendCutPointsOrtho(old, count, nextPoint, width, n);
        cuts.Set(edge, line, n);
        JoinNextEdge(edge, next);
        if (line != nullptr && n > 0 && cuts.lines[prev] != nullptr && cuts.counts[prev] > 0) {
            // The square end closes the foot straight from the previous edge's start.
            Point2d* foot = new Point2d[2]{cuts.lines[prev][0], line[0]};
            cuts.Set(BOTTOM, foot, 2);
        }
        return;
    }
    Point2d* line = Panel2d::ExtendCutPoints(old, count, prevPoint, nextPoint, width, n, false);
    cuts.Set(edge, line, n);
    if (line != nullptr && n > 0) {
        JoinPrevEdge(edge, prev);
        JoinNextEdge(edge, next);
    }
}

void UVPanel2d::JoinPoint(int edge, Point2d p)
{
    if (edge < 0 || edge >= kSlots)
        return;
    Point2d* line = cuts.lines[edge];
    int count = cuts.counts[edge];
    // The point goes to the nearer end, and to the back on a tie or an empty slot. For a line from
    // (0, 0) to (10, 0), the point (12, 0) is 12 from the front and 2 from the back, so it is
    // pushed last.
    const bool front = line != nullptr && count > 0 && (p - line[0]).norm() < (p - line[count - 1]).norm();
    if (front)
        GeomUtil::ArrayPushFront(&line, count, p);
    else
        GeomUtil::ArrayPushBack(&line, count, p);
    // The push replaced the array: the slot takes the new one without freeing.
    cuts.lines[edge] = line;
    cuts.counts[edge] = count;
}

void UVPanel2d::JoinNextEdge(int edge, int next)
{
    if (edge < 0 || edge >= kSlots || cuts.lines[edge] == nullptr || cuts.counts[edge] <= 0)
        return;
    JoinPoint(next, cuts.lines[edge][cuts.counts[edge] - 1]);
}

void UVPanel2d::JoinPrevEdge(int edge, int prev)
{
    if (edge < 0 || edge >= kSlots || cuts.lines[edge] == nullptr || cuts.counts[edge] <= 0)
        return;
    JoinPoint(prev, cuts.lines[edge][0]);
}

int UVPanel2d::is_point_left(Point2d p, Point2d a, Point2d b)
{
    if (p == a || p == b)
        return 0;
    // Positive when p lies left of a to b: with a (0, 0), b (10, 0) and p (5, 1) it is 10. It
    // grows with the segment's length, so 1e-5 is not a distance.
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 1e-5)
        return 1;
    return cross < -1e-5 ? -1 : 0;
}

// Both lines must run the same way. With lines at y 0 and y 4 running right, (5, 2) is between and
// (5, 6) is not; a point on either line counts as between.
bool UVPanel2d::is_point_between(Point2d p, Point2d a1, Point2d a2, Point2d b1, Point2d b2)
{
    const int a = is_point_left(p, a1, a2);
    const int b = is_point_left(p, b1, b2);
    return !((a < 0 && b < 0) || (a > 0 && b > 0));
}
