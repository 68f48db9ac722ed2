/*
 * Joins the pieces of a fibre group into one polyline, in the order and direction LayOrder picks.
 * MergeShort links them with straight cross-overs, while MergeLoops asks the caller's builders for
 * arcs and loops and keeps a running total of the turning. Both ask LeavesPanel whether the way to
 * the next piece needs a detour round an allowance corner. Links are made only once more than two
 * points are laid; after a shorter start the next piece is simply appended.
 */
#include "cutting/panels/detail/FibreMerge.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/MessageSink.h"

#include <cmath>

namespace fibremerge {

namespace {

bool SegmentsMeet(Point2d a, Point2d b, Point2d c, Point2d d)
{
    Point2d hit;
    return GeomUtil::LineLineIntersect(a, b, c, d, hit) != 0;
}

// The piece's points in laying order.
std::vector<Point2d> InLayingOrder(std::span<const Point2d> points, bool forward)
{
    if (forward)
        return {points.begin(), points.end()};
    return {points.rbegin(), points.rend()};
}

// Index in the piece's own array of its i-th point in laying order.
std::size_t LaidIndex(std::size_t count, bool forward, std::size_t i)
{
    return forward ? i : count - 1 - i;
}

} // namespace

// If piece 2 continues piece 1 and piece 0 was laid forward, the order is 0 forward, 2 backward, 1
// backward, so the shared path is walked from its far end. Such a pair takes two passes: swapped
// marks it as open, steppedBack that its first half is laid, and i stays put until both are done.
std::vector<Lay> LayOrder(std::span<const PieceView> pieces)
{
    std::vector<int> laid;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        if (!pieces[i].points.empty())
            laid.push_back(i);

    std::vector<Lay> order;
    bool forward = false;
    bool swapped = false;
    bool steppedBack = false;
    std::size_t i = 0;
    while (i < laid.size()) {
        const bool previousForward = forward;
        forward = !forward;
        const PieceView& piece = pieces[laid[i]];
        if (piece.continued)
            forward = true;
        std::size_t now = i;
        if (!piece.continued && i + 1 < laid.size() && pieces[laid[i + 1]].continued && previousForward &&
            !swapped) {
            swapped = true;
            now = i + 1;
        }
        order.push_back({laid[now], forward});
        if (!swapped) {
            ++i;
        } else if (!steppedBack) {
            // The passed-over piece comes next, laid the same way as its continuation.
            steppedBack = true;
            // The next pass flips this to false, the direction the continuation was just laid in.
            forward = true;
        } else {
            swapped = false;
            steppedBack = false;
            i += 2;
        }
    }
    return order;
}

double Winding(std::span<const Point2d> p)
{
    double total = 0.0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const Point2d u = p[i - 1] - p[i];
        const Point2d v = p[i + 1] - p[i];
        if (u.norm() <= 2.0 || v.norm() <= 2.0)
            continue;
        // The signed angle between the two arms at the vertex; a straight run gives plus or minus
        // pi and adds nothing. For (0, 0), (10, 0), (10, 10) it is -pi/2, and the left turn adds
        // -pi/2.
        const double angle = std::atan2(u.x * v.y - u.y * v.x, u.scalar_prod(v));
        total += angle > 0.0 ? modelunits::kPi - angle : -(angle + modelunits::kPi);
    }
    return total;
}

bool Crossed(std::span<const Point2d> a, std::span<const Point2d> b)
{
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
        for (std::size_t j = 0; j + 1 < b.size(); ++j)
            if (SegmentsMeet(a[i], a[i + 1], b[j], b[j + 1]))
                return true;
    return false;
}

namespace {

struct Hits {
    bool top = false;
    bool bottom = false;
    bool endSide = false;
    bool startSide = false;
};

// Guards the front() and back() calls in Test and LeavesPanel, which an empty span does not allow.
bool HasAllLines(const PanelLines& l)
{
    return !l.bottomCut.empty() && !l.topCut.empty() && !l.bottomAllowance.empty() && !l.topAllowance.empty();
}

Hits Test(const PanelLines& l, Point2d p, Point2d q)
{
    Hits h;
    h.top = SegmentsMeet(p, q, l.topCut.front(), l.topCut.back());
    h.bottom = SegmentsMeet(p, q, l.bottomCut.front(), l.bottomCut.back());
    h.endSide = SegmentsMeet(p, q, l.topCut.back(), l.bottomCut.back());
    h.startSide = SegmentsMeet(p, q, l.topCut.front(), l.bottomCut.front());
    return h;
}

} // namespace

bool Touches(const PanelLines& lines, Point2d p, Point2d q)
{
    if (!HasAllLines(lines))
        return false;
    const Hits h = Test(lines, p, q);
    return h.top || h.bottom || h.endSide || h.startSide;
}

// Hitting just one of the four outline segments needs no detour. A side hit together with another
// segment goes round a corner at that side's end, and top with bottom alone has to try all four
// corners. The corner argument is written only when the answer is true.
bool LeavesPanel(const PanelLines& lines, Point2d p, Point2d q, Point2d& corner)
{
    if (!HasAllLines(lines))
        return false;
    const Hits h = Test(lines, p, q);
    const auto& ba = lines.bottomAllowance;
    const auto& ta = lines.topAllowance;
    if (h.startSide) {
        if (!h.top && !h.bottom && !h.endSide)
            return false;
        corner = h.top || !h.bottom ? ta.front() : ba.front();
        return true;
    }
    if (h.endSide) {
        if (!h.top && !h.bottom)
            return false;
        corner = h.top ? ta.back() : ba.back();
        return true;
    }
    if (!(h.top && h.bottom))
        return false;
    // Across the panel from top to bottom: round whichever allowance corner both
    // halves of the detour stay clear of.
    for (const Point2d c : {ba.front(), ta.front(), ta.back(), ba.back()}) {
        if (!Touches(lines, p, c) && !Touches(lines, c, q)) {
            corner = c;
            return true;
        }
    }
    return false;
}

std::vector<Point2d> MergeShort(std::span<PieceView> pieces, const PanelLines& lines)
{
    std::vector<Point2d> merged;
    for (const Lay lay : LayOrder(pieces)) {
        std::span<Point2d> own = pieces[lay.piece].points;
        const std::size_t n = own.size();
        if (merged.size() > 2) {
            const Point2d a = merged.back();
            const Point2d b = merged[merged.size() - 2];
            Point2d& first = own[LaidIndex(n, lay.forward, 0)];
            // A single point has no first segment to cross over onto.
            if (n > 1) {
                const Point2d s0 = first;
                const Point2d s1 = own[LaidIndex(n, lay.forward, 1)];
                if (SegmentsMeet(a, b, s0, s1)) {
                    // The old end a gives way to the middle of its segment and is laid again after
                    // s0. With b (0, 0), a (10, 0), s0 (8, -2) and s1 (8, 4) the run becomes (0,
                    // 0), (5, 0), (8, -2), (10, 0), (8, 1), (8, 4).
                    merged.push_back(s0);
                    merged.push_back(a);
                    merged[merged.size() - 3] = (b + a) * 0.5;
                    // This moves the point in the piece's own storage, so it has to come before
                    // the piece is copied in laying order below, and the caller sees the change.
                    first = (s0 + s1) * 0.5;
                }
            }
            Point2d corner;
            if (LeavesPanel(lines, merged.back(), first, corner))
                merged.push_back(corner);
        }
        const std::vector<Point2d> laid = InLayingOrder(own, lay.forward);
        merged.insert(merged.end(), laid.begin(), laid.end());
    }
    return merged;
}

std::vector<Point2d> MergeLoops(std::span<PieceView> pieces, const PanelLines& lines, double turnRadius,
                                const LoopBuilders& builders)
{
    std::vector<Point2d> merged;
    double winding = 0.0;
    const PieceView* previous = nullptr;
    for (const Lay lay : LayOrder(pieces)) {
        const PieceView& piece = pieces[lay.piece];
        const std::vector<Point2d> laid = InLayingOrder(piece.points, lay.forward);
        bool crossed = previous != nullptr && Crossed(previous->points, piece.points);
        if (merged.size() > 2) {
            const Point2d s0 = laid.front();
            const Point2d a = merged.back();
            const Point2d b = merged[merged.size() - 2];
            Point2d corner;
            if (LeavesPanel(lines, a, s0, corner)) {
                const std::vector<Point2d> arc = builders.corner(a, b, corner);
                merged.insert(merged.end(), arc.begin(), arc.end());
                winding += Winding(arc);
                // Both points were read before the arc went in, so this is the direction of the
                // run, not of the arc. With a (100, 0), b (90, 0), corner (120, 10) and a radius
                // of 5, the added point is (125, 10).
                const Point2d along = a - b;
                const double length = along.norm();
                // Past the corner by one turn radius along the run that reached it, so the
                // loop after it has room; a run that ends on its own point has no direction.
                merged.push_back(length > 0.0 ? corner + along / length * turnRadius : corner);
            }
            // A single point has no direction to leave in, so no loop reaches it.
            if (laid.size() > 1) {
                // Read afresh, since a corner detour may have added points.
                const Point2d la = merged.back();
                const Point2d lb = merged[merged.size() - 2];
                std::vector<Point2d> loop = builders.loop(la, lb, s0, laid[1], crossed);
                if (!loop.empty()) {
                    double w = Winding(loop);
                    // With 1.0 already wound, a crossed loop of 3.0 makes 4.0, past the limit of
                    // about 3.77, so a straight one is asked for; after -1.0 the sum is 2.0 and
                    // the loop stays. The replacement is taken without a second test.
                    if (std::fabs(w + winding) > kCrossedLoopWindingLimit && crossed) {
                        crossed = false;
                        loop = builders.loop(la, lb, s0, laid[1], crossed);
                        w = Winding(loop);
                    }
                    winding += w;
                    merged.insert(merged.end(), loop.begin(), loop.end());
                }
            }
        }
        merged.insert(merged.end(), laid.begin(), laid.end());
        const double own = Winding(piece.points);
        // Laid backwards, the same points turn the other way.
        winding += lay.forward ? own : -own;
        previous = &piece;
    }
    // Measured over the finished run, because the running total leaves out the turns where arcs,
    // loops and pieces meet. The run is returned with or without the warning.
    if (std::fabs(Winding(merged)) > kHeadWindingLimit)
        MessageBoxA(nullptr, "Head Winding Issue on Complete path", "Error", MB_OK);
    return merged;
}

} // namespace fibremerge
