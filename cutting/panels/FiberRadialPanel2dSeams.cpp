// The radial fibre panel's seams: each edge's builder followed by its path fix, so that
// the paths run into the allowances; and the paths and allowance lines carried along
// when the panel is turned, mirrored or moved.
#include "cutting/panels/FiberRadialPanel2d.h"

#include "cutting/panels/detail/FibreSeamFix.h"

#include <memory>

using fibreseams::Cross;
using fibreseams::Crossing;
using fibreseams::EndFirst;
using fibreseams::ForEachEnd;
using fibreseams::LaysWithTurns;

namespace {

// f gets each point by reference and changes it in place; whatever else is stored with a path is
// left alone.
template <class F>
void EachPathPoint(std::vector<std::unique_ptr<FiberPanel2d::stored_path_t>>& paths, F f)
{
    for (const std::unique_ptr<FiberPanel2d::stored_path_t>& path : paths) {
        for (Point2d& p : path->points)
            f(p);
    }
}

// Every point of the owned lines of a slot table.
template <class Table, class F>
void EachLinePoint(Table& table, F f)
{
    for (int s = 0; s < RadialPanel2d::kSlots; ++s) {
        // The null test is part of the loop condition, so a slot without a line is passed over
        // whatever its count says.
        for (int i = 0; table.lines[s] != nullptr && i < table.counts[s]; ++i)
            f(table.lines[s][i]);
    }
}

} // namespace

void FiberRadialPanel2d::flip_panel_x() { MirrorGore(false); }

void FiberRadialPanel2d::flip_panel_y() { MirrorGore(true); }

// The points keep their order, so a walk round the outline turns the other way afterwards. The
// allowance lines are not touched here, unlike in do_delayed_flip.
void FiberRadialPanel2d::MirrorGore(bool negateX)
{
    const auto mirror = [negateX](Point2d& p) {
        if (negateX)
            p.x = -p.x;
        else
            p.y = -p.y;
    };
    EachLinePoint(cuts, mirror);
    EachLinePoint(seams, mirror);
    EachPathPoint(paths, mirror);
}

Point2d FiberRadialPanel2d::Flip()
{
    // A toggle, so two calls cancel out.
    delayedFlip = !delayedFlip;
    return Point2d(0.0, 0.0);
}

Point2d FiberRadialPanel2d::do_delayed_flip()
{
    if (!delayedFlip)
        return Point2d(0.0, 0.0);
    // The base class is named on purpose: this class's own Flip would only toggle the flag and
    // answer (0, 0).
    const Point2d o = RadialPanel2d::Flip();
    // Mirrors about the line x = o.x / 2: with o.x = 1000 a point at 300 goes to 700.
    const auto mirror = [o](Point2d& p) { p.x = o.x - p.x; };
    EachPathPoint(paths, mirror);
    EachLinePoint(allowanceLines, mirror);
    flipOffset = o;
    return o;
}

void FiberRadialPanel2d::Translate(Point2d d)
{
    RadialPanel2d::Translate(d);
    // Subtracts, in step with the base: d = (100, 0) takes a point from x 300 to 200. Adding would
    // pull the paths away from the panel.
    const auto move = [d](Point2d& p) { p = p - d; };
    EachPathPoint(paths, move);
    EachLinePoint(allowanceLines, move);
}

double FiberRadialPanel2d::do_alignment(bool cutsOnly)
{
    const double angle = RadialPanel2d::do_alignment(cutsOnly);
    if (angle == 0.0)
        return angle;
    // The points turn by the negative of the angle that is answered, so a caller turning further
    // data along must use the same sign.
    const auto turn = [angle](Point2d& p) { p = p.rotate(-angle); };
    EachPathPoint(paths, turn);
    EachLinePoint(allowanceLines, turn);
    return angle;
}

void FiberRadialPanel2d::build_bottom()
{
    // The base builder runs first because the fix reads the cut line it leaves behind; the same
    // order holds for the other five edges.
    RadialPanel2d::build_bottom();
    fix_path_seamed_bottom();
}

void FiberRadialPanel2d::build_top()
{
    RadialPanel2d::build_top();
    fix_path_seamed_top();
}

void FiberRadialPanel2d::build_left()
{
    RadialPanel2d::build_left();
    fix_path_seamed_left();
}

void FiberRadialPanel2d::build_right()
{
    RadialPanel2d::build_right();
    fix_path_seamed_right();
}

void FiberRadialPanel2d::build_extra()
{
    RadialPanel2d::build_extra();
    fix_path_seamed_extra();
}

void FiberRadialPanel2d::build_extra2()
{
    RadialPanel2d::build_extra2();
    fix_path_seamed_extra2();
}

void FiberRadialPanel2d::fix_path_seamed_bottom()
{
    if (LaysWithTurns(fibreMachine))
        return;
    const fibreseams::Line line{cuts.lines[BOTTOM], cuts.counts[BOTTOM]};
    ForEachEnd(paths, EndFirst::Start, [&](Point2d& e, Point2d f, size_t n, bool) {
        const Crossing c = Cross(line, e, f, n);
        // Both ends follow one rule and are only carried downwards: an end at y 50 moves to a
        // crossing at y 20, but not to one at y 80.
        if (c.found && c.X.y < e.y && c.xInside && c.sameSide)
            e = c.X;
    });
}

void FiberRadialPanel2d::fix_path_seamed_top()
{
    if (LaysWithTurns(fibreMachine))
        return;
    const fibreseams::Line line{cuts.lines[TOP], cuts.counts[TOP]};
    // Read as it stands when the top is built; it serves only path starts that miss the top on its
    // left.
    const fibreseams::Line left{cuts.lines[LEFT], cuts.counts[LEFT]};
    ForEachEnd(paths, EndFirst::Last, [&](Point2d& e, Point2d f, size_t n, bool start) {
        const Crossing c = Cross(line, e, f, n);
        if (!c.found)
            return;
        // The last end is only carried upwards, and does nothing when the crossing lies outside
        // the top line's x range.
        if (!start) {
            if (c.X.y > e.y && c.xInside && c.sameSide)
                e = c.X;
            return;
        }
        // A start has no height test: a crossing within the top's x range and on the same side is
        // taken whether it lies above or below.
        if (c.xInside) {
            if (c.sameSide)
                e = c.X;
        } else if (c.sameSide && c.X.x < line.First().x) {
            // The start runs out over the top's left end: it meets the left line.
            const Crossing s = Cross(left, e, f, n);
            // The left line is judged by its y range, where the top was judged by x. If this fails
            // too, the start stays where it is.
            if (s.found && s.yInside && s.sameSide)
                e = s.X;
        }
    });
}

void FiberRadialPanel2d::fix_path_seamed_left() { fix_path_seamed_side(LEFT); }

void FiberRadialPanel2d::fix_path_seamed_right() { fix_path_seamed_side(RIGHT); }

void FiberRadialPanel2d::fix_path_seamed_extra() { fix_path_seamed_side(EXTRA); }

void FiberRadialPanel2d::fix_path_seamed_extra2() { fix_path_seamed_side(EXTRA2); }

// One rule serves all four side slots, so a change made for one edge changes the others as well.
void FiberRadialPanel2d::fix_path_seamed_side(int slot)
{
    if (LaysWithTurns(fibreMachine))
        return;
    const fibreseams::Line line{cuts.lines[slot], cuts.counts[slot]};
    ForEachEnd(paths, EndFirst::Last, [&](Point2d& e, Point2d f, size_t n, bool start) {
        const Crossing c = Cross(line, e, f, n);
        // A start takes the crossing whatever its x, while the last end only moves to a greater x:
        // from 400 it goes to a crossing at 450 and ignores one at 350.
        if (c.found && c.yInside && c.sameSide && (start || c.X.x > e.x))
            e = c.X;
    });
}
