// A finished radial panel moved, turned or mirrored as a whole (its developed mesh
// stays where development put it), and the seam edge of a mirrored copy cut back to
// its seam line and built again for the other half of a symmetric sail.
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/GeomUtil.h"
#include "sail/details/PanelRasterImage.h"

#include <cmath>

namespace {

// Hands f a reference to the points of a slot table, so f edits them in place. Slots with a null
// line are passed over, and a count of zero yields no calls under either flag.
template <class Table, class F> void EachPoint(Table& t, bool presentOnly, F&& f)
{
    for (int s = 0; s < RadialPanel2d::kSlots; ++s) {
        if (t.lines[s] == nullptr || (presentOnly && t.counts[s] <= 0))
            continue;
        for (int i = 0; i < t.counts[s]; ++i)
            f(t.lines[s][i]);
    }
}

template <class Table> bool MovesHasLine(const Table& t, int slot) { return t.lines[slot] && t.counts[slot] > 0; }

// The seam line becomes the slot's cut line again (no copy); the seam slot is emptied.
template <class Table> void SeamBecomesCut(Table& cuts, Table& seams, int slot)
{
    cuts.Set(slot, seams.lines[slot], seams.counts[slot]);
    // Cleared by hand, because the array now belongs to the cut slot and must not be held by both
    // tables.
    seams.lines[slot] = nullptr;
    seams.counts[slot] = 0;
}

// Drops a line's last point: the corner an old allowance put there.
template <class Table> void DropLastPoint(Table& t, int slot)
{
    // Only the count goes down; the array keeps its size and stays with the slot.
    if (MovesHasLine(t, slot))
        --t.counts[slot];
}

} // namespace

// Takes the right edge back to its seam line, drops the corner points its neighbours had gained,
// and builds the right seam again. Without a seam line the cutting back is skipped but build_right
// still runs. When topEdgeIsZoneRight is set nothing happens here, and TrimExtra deals with the
// top edge instead.
void RadialPanel2d::TrimRight()
{
    if (biSplitSeamBoth || topEdgeIsZoneRight)
        return;
    if (MovesHasLine(cuts, RIGHT) && MovesHasLine(seams, RIGHT)) {
        SeamBecomesCut(cuts, seams, RIGHT);
        if (MovesHasLine(cuts, TOP))
            DropLastPoint(cuts, TOP);
        else
            DropLastPoint(cuts, LEFT);
        DropLastPoint(cuts, BOTTOM);
    }
    // A panel mirrored for output lays its radial allowances on the other side.
    if (flipPanel)
        seamData.ApplyRadialFlip();
    build_right();
    if (flipPanel)
        seamData.ApplyRadialFlip();
}

// Does for the extra edge, or for the top when topEdgeIsZoneRight is set, what TrimRight does for
// the right one. It also toggles the seam side flags, so a second call turns them back.
void RadialPanel2d::TrimExtra()
{
    if (biSplitSeamBoth)
        return;
    if (topEdgeIsZoneRight) {
        if (MovesHasLine(cuts, TOP) && MovesHasLine(seams, TOP)) {
            SeamBecomesCut(cuts, seams, TOP);
            DropLastPoint(cuts, LEFT);
            DropLastPoint(cuts, RIGHT);
            if (nBottom > 0)
                DropLastPoint(cuts, BOTTOM);
        }
    } else if (MovesHasLine(cuts, EXTRA) && MovesHasLine(seams, EXTRA)) {
        SeamBecomesCut(cuts, seams, EXTRA);
        DropLastPoint(cuts, TOP);
        // Tested after the drop above: a top line that was missing, or has just lost its single
        // point, leaves the corner to the left line, which then gives up its last point too.
        if (cuts.counts[TOP] == 0)
            DropLastPoint(cuts, LEFT);
        DropLastPoint(cuts, RIGHT);
    }
    // The mirrored copy's seams lie on the other panel of each pair.
    leftSeam = !leftSeam;
    // Both flags change before the builder below is called, so that it works with the exchanged
    // sides.
    biSplitLeftSeam = !biSplitLeftSeam;
    if (flipPanel)
        seamData.ApplyRadialFlip();
    if (topEdgeIsZoneRight)
        build_top();
    else
        build_extra();
    if (flipPanel)
        seamData.ApplyRadialFlip();
}

Point2d RadialPanel2d::Flip()
{
    // Copied by value, since the mirroring below also moves the right line's last point. With
    // flipPanel set, or without a right or bottom line, the reference stored by BuildSeams serves
    // instead.
    const Point2d ref = !flipPanel && MovesHasLine(cuts, RIGHT) && MovesHasLine(cuts, BOTTOM)
                            ? cuts.lines[RIGHT][cuts.counts[RIGHT] - 1]
                            : flipReference;
    // This mirrors and shifts in one step: with ref.x = 500, a point at 120 goes to 380 and the
    // reference itself to 0.
    auto mirror = [&](Point2d& p) { p.x = ref.x - p.x; };
    EachPoint(cuts, true, mirror);
    EachPoint(seams, true, mirror);
    EachPoint(preSeamCuts, true, mirror);
    EachPoint(tabs, false, mirror);
    for (std::vector<extra_line*>* lines : {&extraLines, &edgeExtraLines})
        for (extra_line* line : *lines)
            for (Point2d& p : line->points)
                mirror(p);
    for (extra_text* text : extraTexts)
        mirror(text->position);
    flipped = !flipped;
    return ref;
}

// Mirrors about a given x through GeomUtil, taking the detail lines and texts along. The flipped
// flag is not changed, unlike in Flip.
void RadialPanel2d::MirrorX(int x0)
{
    auto mirror = [&](Point2d& p) { GeomUtil::MirrorPointsX(&p, 1, x0); };
    EachPoint(cuts, false, mirror);
    EachPoint(preSeamCuts, false, mirror);
    EachPoint(seams, false, mirror);
    EachPoint(tabs, false, mirror);
    for (std::vector<extra_line*>* lines : {&extraLines, &edgeExtraLines})
        for (extra_line* line : *lines)
            GeomUtil::MirrorPointsX(line->points.data(), static_cast<int>(line->points.size()), x0);
    for (extra_text* text : extraTexts)
        mirror(text->position);
}

void RadialPanel2d::FlipX()
{
    auto flip = [](Point2d& p) { GeomUtil::flipx(&p, 1); };
    EachPoint(cuts, false, flip);
    EachPoint(preSeamCuts, false, flip);
    EachPoint(seams, false, flip);
    EachPoint(tabs, false, flip);
}

// The vector is subtracted: d = (4, 1) takes (10, 5) to (6, 4), so passing a point of the panel
// brings that point to the origin.
void RadialPanel2d::Translate(Point2d d)
{
    auto move = [&](Point2d& p) { p = p - d; };
    EachPoint(cuts, true, move);
    EachPoint(seams, true, move);
    EachPoint(preSeamCuts, true, move);
    EachPoint(tabs, false, move);
    for (std::vector<extra_line*>* lines : {&extraLines, &edgeExtraLines})
        for (extra_line* line : *lines)
            for (Point2d& p : line->points)
                move(p);
    for (extra_text* text : extraTexts)
        move(text->position);
    // The images receive the negated vector because the points above move by -d.
    for (PanelRasterImage* image : rasterImages)
        image->Translate(Point2d(-d.x, -d.y));
}

// The angle is in radians. A quarter turn about (0, 0) takes (1, 0) to (0, 1). The offset v is
// taken before p is overwritten, as both new coordinates need the old x and y.
void RadialPanel2d::Rotate(double angle, Point2d centre)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    auto turn = [&](Point2d& p) {
        const Point2d v = p - centre;
        p = Point2d(centre.x + v.x * c - v.y * s, centre.y + v.x * s + v.y * c);
    };
    EachPoint(cuts, true, turn);
    EachPoint(preSeamCuts, true, turn);
    EachPoint(seams, true, turn);
    EachPoint(tabs, false, turn);
    for (std::vector<extra_line*>* lines : {&extraLines, &edgeExtraLines})
        for (extra_line* line : *lines)
            for (Point2d& p : line->points)
                turn(p);
    for (extra_text* text : extraTexts)
        turn(text->position);
    for (PanelRasterImage* image : rasterImages)
        image->RotateAbout(angle, centre);
}
