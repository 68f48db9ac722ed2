/*
 * Turns a panel's flattened points into cut lines, one per slot, and then adds seams and excess
 * widths. BuildPlotterOutput runs the whole path: BuildOutputSimple slices points2d into cuts,
 * closes open corners and lays the panel in the cover's direction; BuildSeams then works on those
 * lines. A seam step moves the old cut line to seams, puts an offset line in its place and extends
 * the neighbours to the new corners. Later steps therefore read what earlier ones left in cuts.
 */
#include "cutting/panels/UVPanel2d.h"

#include "geometry/GeomUtil.h"

#include <cmath>
#include <utility>

namespace {

// How near two corner points must lie to count as one (0.1 mm).
constexpr double kUVOutputCornerTol = 10.0;

} // namespace

// Copies the points into an array of its own, so lines may share corner points in points2d. A
// range that does not fit leaves the slot as it was.
void UVPanel2d::SetRange(int slot, int first, int count, bool reversed)
{
    if (count <= 0 || first < 0 || first + count > pointCount || points2d == nullptr)
        return;
    auto* line = new Point2d[static_cast<size_t>(count)];
    for (int i = 0; i < count; ++i)
        line[i] = points2d[reversed ? first + count - 1 - i : first + i];
    cuts.Set(slot, line, count);
}

void UVPanel2d::BuildOutputSimple(int seamWidth, int luffValue, int leechValue, int footValue, int headValue,
                                  int outlineValue)
{
    // After a plotter run the tables hold offset lines and seams, which must not mix with the new
    // ranges.
    if (seamsBuilt) {
        cuts.Clear();
        seams.Clear();
    }
    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    const int l = nLeft;
    const int le = nLeftExtra;
    const int b = nBottom;
    const int re = nRightExtra;
    const int be = nBottomExtra;
    auto has = [this](int slot) { return cuts.lines[slot] != nullptr && cuts.counts[slot] > 0; };
    auto first = [this](int slot) { return cuts.lines[slot][0]; };
    auto last = [this](int slot) { return cuts.lines[slot][cuts.counts[slot] - 1]; };

    // points2d holds edge1 followed by edge2, and neighbouring ranges share their corner point.
    // With l = 8 and le = 3, LEFT takes 0 to 4 and EXTRA 4 to 7.
    if (le != 0) {
        SetRange(LEFT, 0, l - le, false);
        if (le > 0)
            SetRange(EXTRA, l - le - 1, le + 1, false);
    } else {
        SetRange(LEFT, 0, l, false);
    }
    if (n1 - l > 0 && !topAsRight) {
        // Starts the top at the last left point when there is a left run.
        const int s = (l != 0 || le != 0) ? 1 : 0;
        SetRange(TOP, l - s, n1 - l + s, false);
    }
    if (b != 0 || re != 0) {
        const int f = n2 - be - b - re;
        if (f > 0) {
            // Steps back over one shared corner per run in front. With n1 = 12, n2 = 12, b = 4, be
            // = 3 and re = 0, f is 5 and c is 2: BOTTOM takes 12 to 15, EXTRA 15 to 17 and RIGHT
            // 17 to 23.
            const int c = (be != 0 ? 1 : 0) + (b != 0 ? 1 : 0);
            SetRange(RIGHT, n1 + be + b - c, f + c, false);
        } else if (topAsRight) {
            // The top run serves as the right side, read backwards so that it ends at the last
            // left point.
            SetRange(RIGHT, l - 1, n1 - l + 1, true);
        }
        if (b > 0)
            SetRange(BOTTOM, n1, b, false);
        if (re > 0)
            SetRange(EXTRA, n1 + n2 - re - 1, re + 1, false);
        if (be > 0)
            SetRange(EXTRA, n1 + b - 1, be, false);
    } else {
        SetRange(RIGHT, n1, n2, false);
    }

    // The foot and head are closed by straight lines where the runs leave them open.
    if (!has(BOTTOM) && has(LEFT) && has(RIGHT)) {
        // Corners farther apart than the tolerance get a joining line; closer ones are made equal
        // instead, and BOTTOM stays empty.
        if ((first(LEFT) - first(RIGHT)).norm() > kUVOutputCornerTol)
            cuts.Set(BOTTOM, new Point2d[2]{first(LEFT), first(RIGHT)}, 2);
        else
            cuts.lines[RIGHT][0] = first(LEFT);
    }
    if (!has(TOP)) {
        const int start = le >= 1 ? EXTRA : LEFT;
        // The right side ends in EXTRA when there are right extras, otherwise in RIGHT.
        const int end = has(RIGHT) && re <= 0 ? RIGHT : (has(EXTRA) && re > 0 ? EXTRA : BOTTOM);
        if (has(start) && has(end)) {
            if ((last(start) - last(end)).norm() > kUVOutputCornerTol)
                cuts.Set(TOP, new Point2d[2]{last(start), last(end)}, 2);
            else
                cuts.lines[start][cuts.counts[start] - 1] = last(end);
        }
    }

    if (TransformSet && has(LEFT) && has(RIGHT)) {
        // The panel is laid the way the cover lies on the sail: mirrored when its
        // sides disagree with the cover's, then turned so its left edge runs as the
        // cover's start-to-end direction.
        const int c = is_point_left(TransformSide, TransformStart, TransformEnd);
        const int d = is_point_left(cuts.lines[RIGHT][cuts.counts[RIGHT] / 2], first(LEFT), last(LEFT));
        if ((!UVPanelFlip && c != d) || (UVPanelFlip && c == d))
            ForEachOutputPoint([](Point2d& p) { p.y = -p.y; });
        Point2d v = TransformEnd - TransformStart;
        if (UVPanelFlip)
            v.x = -v.x;
        // Measured after the mirroring, which changes the left edge's direction.
        const Point2d w = last(LEFT) - first(LEFT);
        // The signed angle from v to w; turning by -t brings w onto v. For v = (1, 0) and w = (0,
        // 1), atan2(1, 0) is 90 degrees.
        const double t = std::atan2(v.x * w.y - v.y * w.x, v.x * w.x + v.y * w.y);
        ForEachOutputPoint([t](Point2d& p) { p = p.rotate(-t); });
    }

    SeamWidth = seamWidth;
    cuttingPattern = nullptr;
    luffExcess = luffValue;
    leechExcess = leechValue;
    footExcess = footValue;
    HeadExcess = headValue;
    OutlineExcess = outlineValue;
    leechTabling = 0.0;
    footTabling = 0.0;
    gaffTabling = 0.0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!has(slot))
            continue;
        Point2d* line = cuts.lines[slot];
        int count = cuts.counts[slot];
        // Pointer and count may both change, so they are written back to the slot.
        GeomUtil::RemoveDuplicates(&line, count);
        cuts.lines[slot] = line;
        cuts.counts[slot] = count;
    }
}

// Covers points2d as well as cuts, so both stay in the same position. The lines are copies, so no
// point is moved twice.
template <class F>
void UVPanel2d::ForEachOutputPoint(F f)
{
    for (int slot = 0; slot < kSlots; ++slot)
        for (int i = 0; cuts.lines[slot] != nullptr && i < cuts.counts[slot]; ++i)
            f(cuts.lines[slot][i]);
    for (int i = 0; points2d != nullptr && i < pointCount; ++i)
        f(points2d[i]);
}

// The order matters: a seam adds its new corner points to the neighbouring lines, which the next
// seam then offsets or measures from. A SeamWidth of zero skips the seams but not the excesses.
void UVPanel2d::BuildSeams()
{
    if (SeamWidth > 0) {
        if (HasTopCut)
            build_top_seam();
        if (HasBottomCut)
            build_bottom_seam();
        if (HasLeftRadialCut)
            build_left_seam();
        if (HasRightRadialCut)
            build_right_seam();
    }
    if (luffExcess > 0.0)
        add_luff_excess();
    if (leechExcess > 0.0)
        add_leech_excess();
    if (footExcess > 0.0)
        add_foot_excess();
    if (HeadExcess > 0.0)
        add_head_excess();
    if (OutlineExcess > 0.0)
        add_outline_excess();
}

// An edge of -1 means that no slot has this role.
void UVPanel2d::AddRoleExcess(int edge, double width)
{
    if (edge != -1)
        AddExcess(edge, width, false);
}

void UVPanel2d::add_luff_excess() { AddRoleExcess(LuffEdge, luffExcess); }
void UVPanel2d::add_leech_excess() { AddRoleExcess(LeechEdge, leechExcess); }
void UVPanel2d::add_foot_excess() { AddRoleExcess(FootEdge, footExcess); }
void UVPanel2d::add_head_excess() { AddRoleExcess(HeadEdge, HeadExcess); }
void UVPanel2d::add_outline_excess() { AddRoleExcess(OutlineEdge, OutlineExcess); }

void UVPanel2d::BuildPlotterOutput(int seamWidth, int luffValue, int leechValue, int footValue, int headValue,
                                   int outlineValue)
{
    BuildOutputSimple(seamWidth, luffValue, leechValue, footValue, headValue, outlineValue);
    BuildSeams();
    // Tells the next BuildOutputSimple to clear both tables first.
    seamsBuilt = true;
}

bool UVPanel2d::HasLine(int slot, int atLeast) const
{
    return cuts.lines[slot] != nullptr && cuts.counts[slot] >= atLeast;
}

// The slot's line becomes its seam line; the new cut line is the offset the caller
// builds from the old one.
Point2d* UVPanel2d::TakeCutAsSeam(int slot, int& count)
{
    Point2d* old = cuts.lines[slot];
    count = cuts.counts[slot];
    // The slot lets go of the array before seams takes it, so the two tables never share it. The
    // returned pointer is for reading only.
    cuts.lines[slot] = nullptr;
    cuts.counts[slot] = 0;
    seams.Set(slot, old, count);
    return old;
}

void UVPanel2d::build_top_seam() { SeamAcross(TOP); }

void UVPanel2d::build_bottom_seam() { SeamAcross(BOTTOM); }

// Offsets the top or bottom line by SeamWidth, using the neighbours' inner points as the
// directions in which its corners move. Does nothing unless this line, LEFT and RIGHT have two
// points each.
void UVPanel2d::SeamAcross(int slot)
{
    if (!HasLine(slot, 2) || !HasLine(LEFT, 2) || !HasLine(RIGHT, 2))
        return;
    // The neighbours' points next to the corners they share with this edge: the top
    // meets their ends, the bottom their starts.
    const bool top = slot == TOP;
    auto inner = [this, top](int edge) { return cuts.lines[edge][top ? cuts.counts[edge] - 2 : 1]; };
    Point2d startRef = inner(LEFT);
    Point2d endRef = inner(RIGHT);
    int startEdge = LEFT;
    int endEdge = RIGHT;
    const Point2d first = cuts.lines[slot][0];
    const Point2d last = cuts.lines[slot][cuts.counts[slot] - 1];
    // An extra piece may lie between this edge and a side. If its inner point is at least as near
    // to the corner as the side's, it is the real neighbour: 40 against 300 at the first corner
    // picks EXTRA over LEFT.
    if (HasLine(EXTRA, 2)) {
        const Point2d e = inner(EXTRA);
        if ((e - first).norm() <= (startRef - first).norm()) {
            startRef = e;
            startEdge = EXTRA;
        } else if ((e - last).norm() <= (endRef - last).norm()) {
            endRef = e;
            endEdge = EXTRA;
        }
    }
    int count = 0;
    Point2d* old = TakeCutAsSeam(slot, count);
    int n = 0;
    Point2d* line = Panel2d::ExtendCutPoints(old, count, startRef, endRef, SeamWidth, n, false);
    cuts.Set(slot, line, n);
    if (line == nullptr || n <= 0)
        return;
    // Takes the neighbours on to the new corners, at their ends for the top and at their starts
    // for the bottom.
    if (top) {
        AppendPoint(startEdge, line[0]);
        AppendPoint(endEdge, line[n - 1]);
    } else {
        PrependPoint(startEdge, line[0]);
        PrependPoint(endEdge, line[n - 1]);
    }
}

// Expects RIGHT to begin where LEFT begins and TOP where LEFT ends, so both new corners go to the
// front of those lines.
void UVPanel2d::build_left_seam()
{
    if (!HasLine(TOP, 2) || !HasLine(LEFT, 2) || !HasLine(RIGHT, 2))
        return;
    const Point2d startRef = cuts.lines[RIGHT][1];
    const Point2d endRef = cuts.lines[TOP][1];
    int count = 0;
    Point2d* old = TakeCutAsSeam(LEFT, count);
    int n = 0;
    Point2d* line = Panel2d::ExtendCutPoints(old, count, startRef, endRef, SeamWidth, n, false);
    cuts.Set(LEFT, line, n);
    if (line == nullptr || n <= 0)
        return;
    PrependPoint(RIGHT, line[0]);
    PrependPoint(TOP, line[n - 1]);
}

// The line that closes the panel at the end of RIGHT is TOP, or EXTRA when there is no usable top.
// Only its end is extended to the new corner.
void UVPanel2d::build_right_seam()
{
    int closing = -1;
    if (HasLine(TOP, 2) && HasLine(LEFT, 2) && HasLine(RIGHT, 2))
        closing = TOP;
    else if (HasLine(EXTRA, 2) && HasLine(LEFT, 2) && HasLine(RIGHT, 2))
        closing = EXTRA;
    if (closing < 0)
        return;
    const Point2d ref = cuts.lines[closing][cuts.counts[closing] - 2];
    int count = 0;
    Point2d* old = TakeCutAsSeam(RIGHT, count);
    int n = 0;
    Point2d* line = Panel2d::ExtendCutPointsOrtho(old, count, ref, SeamWidth, n);
    cuts.Set(RIGHT, line, n);
    if (line != nullptr && n > 0)
        AppendPoint(closing, line[n - 1]);
    // Lays the foot again as a straight line, since the start of RIGHT has moved.
    if (HasLine(LEFT, 1) && HasLine(RIGHT, 1))
        cuts.Set(BOTTOM, new Point2d[2]{cuts.lines[LEFT][0], cuts.lines[RIGHT][0]}, 2);
}

// The push may replace the array, so a pointer to the slot's line taken earlier must not be used
// after this call.
void UVPanel2d::AppendPoint(int slot, Point2d p)
{
    Point2d* line = cuts.lines[slot];
    int count = cuts.counts[slot];
    GeomUtil::ArrayPushBack(&line, count, p);
    cuts.lines[slot] = line;
    cuts.counts[slot] = count;
}

// Shifts the indices of the points already in the line by one.
void UVPanel2d::PrependPoint(int slot, Point2d p)
{
    Point2d* line = cuts.lines[slot];
    int count = cuts.counts[slot];
    GeomUtil::ArrayPushFront(&line, count, p);
    cuts.lines[slot] = line;
    cuts.counts[slot] = count;
}
