// The cross fibre panel's seams: paths carried into the allowances the seams add, the
// panel built the right way up and mirrored with its details for output, turned to
// its material alignment, and single sub-panels cut between fractions of its lines.
#include "cutting/panels/FiberPanel2d.h"

#include "cutting/detail/PanelEdgeIndex.h"
#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "cutting/panels/detail/FibreSeamFix.h"
#include "geometry/GeomUtil.h"

#include <cmath>
#include <memory>

using fibreseams::Cross;
using fibreseams::Crossing;
using fibreseams::EndFirst;
using fibreseams::ForEachEnd;
using fibreseams::LaysWithTurns;

namespace {

using paneledgeindex::kBottom;
using paneledgeindex::kLeft;
using paneledgeindex::kRight;
using paneledgeindex::kTop;
// Bounds the loop in MirrorPanel, which indexes the cut, seam, pre-seam and tab arrays alike.
constexpr int kEdges = paneledgeindex::kCrossEdges;
// A crossing this close (0.05 mm) to the end or its neighbour is where the path
// already stops: the end stays.
constexpr double kNear = 5.0;

} // namespace

// Mirrors the panel into the orientation the base build expects, runs that build, hands the
// details on or moves them for output, then applies the same mirrors again. A mirror only negates
// a coordinate, so the second pass restores the panel exactly.
void FiberPanel2d::BuildSeams()
{
    // Returning here leaves out the base build and the detail handling below as well as the flips.
    if (SeamsOnCutLines())
        return;
    const auto first = [this](int edge) -> const Point2d* {
        // A missing or empty edge gives null, and a flip is decided only when both opposite edges
        // have a first point.
        return cutPoints[edge] != nullptr && cutCount[edge] > 0 ? &cutPoints[edge][0] : nullptr;
    };
    // The edge builders read the bottom below the top and the left before the right.
    const bool flipX = first(kBottom) != nullptr && first(kTop) != nullptr && first(kBottom)->y > first(kTop)->y;
    // Both flags are settled before either flip and reused at the end, because the comparison
    // would give another answer once the panel has turned. With the bottom starting at y 300 and
    // the top at y 100, the flip gives -300 and -100, so the bottom lies below.
    const bool flipY = first(kLeft) != nullptr && first(kRight) != nullptr && first(kLeft)->x > first(kRight)->x;
    if (flipX)
        flip_panel_x();
    if (flipY)
        flip_panel_y();

    // The marks the seam build lays (mid-seam ticks, sewing marks) are mirrored with
    // the panel there already; only the lines that were here before need placing.
    const size_t laidBefore = extraLines.size();
    CrossPanel2d::BuildSeams();

    // The details were placed as the mirrored output lies about x = 0; the mirror of
    // the output is about the flip origin.
    const double ox = flipOrigin.x;
    // A divided panel passes its details to the sub-panels: every line goes to each of them, but a
    // text only to those that contain its position. The shift must come before inside_test, which
    // has to see the final position. It is written into the panel's own lines and texts.
    if (!subPanels.empty()) {
        for (extra_line* line : extraLines) {
            if (flipOutput) {
                for (Point2d& p : line->points)
                    p.x += ox;
            }
            for (vertical_panel* sub : subPanels)
                sub->add_detail_line(line->points.data(), static_cast<int>(line->points.size()));
        }
        for (extra_text* text : extraTexts) {
            if (flipOutput)
                text->position.x += ox;
            for (vertical_panel* sub : subPanels) {
                if (sub->inside_test(text->position))
                    sub->add_detail_text(text->text.c_str(), text->position);
            }
        }
    } else if (flipOutput) {
        // Stops at laidBefore so that marks added by the base build are not mirrored a second
        // time. The size test covers a list that has become shorter meanwhile.
        for (size_t i = 0; i < laidBefore && i < extraLines.size(); ++i) {
            for (Point2d& p : extraLines[i]->points)
                p.x = 2.0 * ox - p.x;
        }
        for (extra_text* text : extraTexts)
            text->position.x += ox;
        // Paths still lie unmirrored, so they are negated and shifted in one step, while the texts
        // above are only shifted. With an origin of 1000, a path point at x 300 goes to 700 and a
        // text at 300 to 1300.
        for (const std::unique_ptr<stored_path_t>& path : paths) {
            for (Point2d& p : path->points)
                p.x = ox - p.x;
        }
    }

    // The order of the two flips does not matter, as one touches only y and the other only x.
    if (flipX)
        flip_panel_x();
    if (flipY)
        flip_panel_y();
}

// Mirrors across the x axis, so it is y that changes sign.
void FiberPanel2d::flip_panel_x() { MirrorPanel(false); }

void FiberPanel2d::flip_panel_y() { MirrorPanel(true); }

// Negates one coordinate in place in every point list named here. A new list of panel points has
// to be added as well, or it would stay behind while BuildSeams has the panel flipped. Point order
// is kept, so each edge's first point stays first, although the outline's turning sense reverses.
void FiberPanel2d::MirrorPanel(bool negateX)
{
    const auto mirror = [negateX](Point2d* points, int n) {
        // The null test sits in the loop condition so that absent edges pass through untouched.
        for (int i = 0; points != nullptr && i < n; ++i) {
            if (negateX)
                points[i].x = -points[i].x;
            else
                points[i].y = -points[i].y;
        }
    };
    for (int e = 0; e < kEdges; ++e) {
        mirror(cutPoints[e], cutCount[e]);
        mirror(seamPoints[e], seamCount[e]);
        mirror(preSeamPoints[e], preSeamCount[e]);
        mirror(tabPoints[e], tabCount[e]);
    }
    for (std::vector<extra_line*>* lines : {&extraLines, &edgeExtraLines}) {
        for (extra_line* line : *lines)
            mirror(line->points.data(), static_cast<int>(line->points.size()));
    }
    for (extra_text* text : extraTexts)
        mirror(&text->position, 1);
    for (const std::unique_ptr<stored_path_t>& path : paths)
        mirror(path->points.data(), static_cast<int>(path->points.size()));
}

// The order matters: each step starts from the path ends as the earlier ones left them, so a start
// already moved to the left line by the top step is tested again by the left and right steps.
void FiberPanel2d::fix_paths_for_seams()
{
    fix_path_seamed_top();
    fix_path_seamed_bottom();
    fix_path_seamed_left();
    fix_path_seamed_right();
}

// Moves an end only downwards, onto the bottom cut line. An end at y 40 whose crossing is at y -10
// drops to -10, while one already below its crossing stays.
void FiberPanel2d::fix_path_seamed_bottom()
{
    if (LaysWithTurns(fibreMachine))
        return;
    const fibreseams::Line line{cutPoints[kBottom], cutCount[kBottom]};
    // Both ends keep clear of a crossing where they already stop, the end as the start.
    ForEachEnd(paths, EndFirst::Start, [&](Point2d& e, Point2d f, size_t n, bool) {
        const Crossing c = Cross(line, e, f, n);
        if (c.found && c.fromEnd > kNear && c.fromNeighbour > kNear && e.y > c.X.y && c.sameSide && c.xInside)
            e = c.X;
    });
}

// The last end may only move up to the top cut line. The start has no such height test, and has
// the left line as a second choice.
void FiberPanel2d::fix_path_seamed_top()
{
    if (LaysWithTurns(fibreMachine))
        return;
    const fibreseams::Line line{cutPoints[kTop], cutCount[kTop]};
    const fibreseams::Line left{cutPoints[kLeft], cutCount[kLeft]};
    ForEachEnd(paths, EndFirst::Last, [&](Point2d& e, Point2d f, size_t n, bool start) {
        const Crossing c = Cross(line, e, f, n);
        if (!c.found)
            return;
        if (!start) {
            if (c.fromEnd > kNear && c.X.y > e.y && c.xInside && c.sameSide)
                e = c.X;
            return;
        }
        if (c.fromEnd > kNear && c.xInside) {
            if (c.sameSide)
                e = c.X;
        } else if (c.sameSide && c.X.x < line.First().x) {
            // The start runs out over the top's left end: it meets the left line.
            const Crossing s = Cross(left, e, f, n);
            if (s.found && s.fromEnd > kNear && s.yInside && s.sameSide)
                e = s.X;
        }
    });
}

// A last end is moved only when it lies to the right of its crossing: from x 50 it goes to a
// crossing at 20, but from x 10 it stays. The start goes by the longer flag instead.
void FiberPanel2d::fix_path_seamed_left()
{
    if (LaysWithTurns(fibreMachine))
        return;
    const fibreseams::Line line{cutPoints[kLeft], cutCount[kLeft]};
    ForEachEnd(paths, EndFirst::Last, [&](Point2d& e, Point2d f, size_t n, bool start) {
        const Crossing c = Cross(line, e, f, n);
        if (!c.found || !c.yInside || !c.sameSide)
            return;
        if (start ? c.longer : e.x > c.X.x)
            e = c.X;
    });
}

// The last end may only move to the right. A start whose crossing lies left of the top's first
// point is tried against the left line instead.
void FiberPanel2d::fix_path_seamed_right()
{
    if (LaysWithTurns(fibreMachine))
        return;
    const fibreseams::Line line{cutPoints[kRight], cutCount[kRight]};
    const fibreseams::Line left{cutPoints[kLeft], cutCount[kLeft]};
    const fibreseams::Line top{cutPoints[kTop], cutCount[kTop]};
    ForEachEnd(paths, EndFirst::Last, [&](Point2d& e, Point2d f, size_t n, bool start) {
        const Crossing c = Cross(line, e, f, n);
        if (!c.found)
            return;
        if (!start) {
            if (c.longer && c.X.x > e.x && c.yInside && c.sameSide)
                e = c.X;
            return;
        }
        // The fallback reads the top line, which Cross was not given here, so its pointer and
        // count are checked before First().
        if (c.longer && c.yInside) {
            if (c.sameSide)
                e = c.X;
        } else if (c.sameSide && top.points != nullptr && top.count > 0 && c.X.x < top.First().x) {
            const Crossing s = Cross(left, e, f, n);
            if (s.found && s.yInside && s.sameSide)
                e = s.X;
        }
    });
}

// Turns the panel so that the chosen chord becomes level. The arctangent of the slope stays within
// a quarter turn either way, so a chord running right to left is levelled without turning the
// panel upside down.
void FiberPanel2d::do_alignment()
{
    const auto line = [this](int edge) -> const Point2d* {
        return cutPoints[edge] != nullptr && cutCount[edge] > 0 ? cutPoints[edge] : nullptr;
    };
    const Point2d* bottom = line(kBottom);
    const Point2d* top = line(kTop);
    Point2d chord(0.0, 0.0);
    switch (static_cast<int>(alignment)) {
    case 0:
        if (bottom == nullptr || top == nullptr)
            return;
        // Joins the midpoint of the two first points to that of the two last. A bottom from (0,0)
        // to (1000,0) and a top from (0,500) to (1000,540) give the chord (1000,20), about 0.02
        // radians.
        chord = (bottom[cutCount[kBottom] - 1] + top[cutCount[kTop] - 1]) / 2.0 - (bottom[0] + top[0]) / 2.0;
        break;
    case 1:
        if (bottom == nullptr)
            return;
        chord = bottom[cutCount[kBottom] - 1] - bottom[0];
        break;
    case 2:
        if (top == nullptr)
            return;
        chord = top[cutCount[kTop] - 1] - top[0];
        break;
    default:
        return;
    }
    // An upright chord would divide by zero below, so the panel stays as it is.
    if (chord.x == 0.0)
        return;
    const double angle = std::atan(chord.y / chord.x);
    if (angle == 0.0)
        return;
    // The whole panel turns, its developed strip and every line with it, so that
    // paths laid later and the lines drawn stay together.
    RotatePanel(-angle);
    // Must use the same angle as RotatePanel, or the paths and allowances would lie askew to the
    // edges.
    const auto turn = [angle](Point2d& p) { p = p.rotate(-angle); };
    for (const std::unique_ptr<stored_path_t>& path : paths) {
        for (Point2d& p : path->points)
            turn(p);
    }
    for (std::vector<Point2d>& allowance : allowanceLines) {
        for (Point2d& p : allowance)
            turn(p);
    }
}

// Fractions a and c run along the top, b and d along the bottom; a and b place the left side, c
// and d the right. Zero stands for the panel's own edge, and each pair should be zero together, or
// the corners do not meet. With a and b 0.25 on a bottom of 4000 and a top of 3600, the left side
// joins 1000 to 900.
CrossPanel2d::vertical_panel* FiberPanel2d::build_vertical_panel(double a, double b, double c, double d)
{
    Point2d* B = cutPoints[kBottom];
    Point2d* T = cutPoints[kTop];
    const int nB = cutCount[kBottom];
    const int nT = cutCount[kTop];
    const double lenB = cutLength[kBottom];
    const double lenT = cutLength[kTop];
    auto* sub = new vertical_panel;
    if (a == 0.0 || b == 0.0) {
        sub->set_edge(kLeft, cutPoints[kLeft], cutCount[kLeft]);
        sub->luff = true;
    } else {
        Point2d side[2] = {GeomUtil::PointOnPolyLine(B, nB, lenB * b), GeomUtil::PointOnPolyLine(T, nT, lenT * a)};
        sub->set_edge(kLeft, side, 2);
    }
    if (d == 0.0 || c == 0.0) {
        sub->set_edge(kRight, cutPoints[kRight], cutCount[kRight]);
        sub->leech = true;
    } else {
        Point2d side[2] = {GeomUtil::PointOnPolyLine(B, nB, lenB * d), GeomUtil::PointOnPolyLine(T, nT, lenT * c)};
        sub->set_edge(kRight, side, 2);
    }
    int m = 0;
    // A zero end fraction has to be read as the full length, whereas a zero start already means
    // the line's beginning. The count m is reused for the top, so set_edge must take it first.
    std::unique_ptr<Point2d[]> bottom(GeomUtil::GetPointsFromPolyLine(B, nB, lenB * b, d == 0.0 ? lenB : lenB * d, m));
    sub->set_edge(kBottom, bottom.get(), m);
    std::unique_ptr<Point2d[]> top(GeomUtil::GetPointsFromPolyLine(T, nT, lenT * a, c == 0.0 ? lenT : lenT * c, m));
    sub->set_edge(kTop, top.get(), m);
    sub->head = GetHead();
    return sub;
}

// The arguments pair differently from build_vertical_panel: c and d place the bottom, a and b the
// top, with a and c measured along the left and b and d along the right. With c 0.2 and a 0.6 on a
// left edge of 5000, that side runs from 1000 to 3000.
CrossPanel2d::vertical_panel* FiberPanel2d::build_fancut_panel(double a, double b, double c, double d)
{
    Point2d* Lf = cutPoints[kLeft];
    Point2d* R = cutPoints[kRight];
    const int nL = cutCount[kLeft];
    const int nR = cutCount[kRight];
    const double lenL = cutLength[kLeft];
    const double lenR = cutLength[kRight];
    auto* sub = new vertical_panel;
    if (c == 0.0 || d == 0.0) {
        sub->set_edge(kBottom, cutPoints[kBottom], cutCount[kBottom]);
    } else {
        Point2d side[2] = {GeomUtil::PointOnPolyLine(Lf, nL, lenL * c), GeomUtil::PointOnPolyLine(R, nR, lenR * d)};
        sub->set_edge(kBottom, side, 2);
    }
    if (a == 0.0 || b == 0.0) {
        sub->set_edge(kTop, cutPoints[kTop], cutCount[kTop]);
    } else {
        Point2d side[2] = {GeomUtil::PointOnPolyLine(Lf, nL, lenL * a), GeomUtil::PointOnPolyLine(R, nR, lenR * b)};
        sub->set_edge(kTop, side, 2);
    }
    int m = 0;
    std::unique_ptr<Point2d[]> left(GeomUtil::GetPointsFromPolyLine(Lf, nL, lenL * c, a == 0.0 ? lenL : lenL * a, m));
    sub->set_edge(kLeft, left.get(), m);
    std::unique_ptr<Point2d[]> right(GeomUtil::GetPointsFromPolyLine(R, nR, lenR * d, b == 0.0 ? lenR : lenR * b, m));
    sub->set_edge(kRight, right.get(), m);
    sub->head = GetHead();
    return sub;
}
