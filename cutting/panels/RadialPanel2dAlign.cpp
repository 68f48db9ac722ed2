// The radial panel turned for output: which of its edges give the reference
// direction, the turn itself, and the angle, corner and box the writers lay it out by.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/panels/detail/RadialKeptPlacement.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/NumericLocale.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cmath>
#include <span>

namespace {

// The point turned counter-clockwise by degrees.
Point2d TurnedDegrees(Point2d p, double degrees)
{
    return p.rotate(degrees * modelunits::kPi / 180.0);
}

} // namespace

// Swaps the first and second edge for a spinnaker-flipped panel: 3 - mode turns 1 into 2 and 2
// into 1. Mode 0, the mid-line of both edges, passes through unchanged, as do fan cut panels,
// whose modes refer to bottom and top.
int RadialPanel2d::AlignmentMode() const
{
    const int mode = static_cast<int>(alignment);
    // A spinnaker-flipped panel is aligned on the other edge alone.
    if (!fanCutRadial && spinFlip && (mode == 1 || mode == 2))
        return 3 - mode;
    return mode;
}

// Picks the two cut slots whose direction aligns the panel. The branches are tried in order and
// the first match wins, so moving one changes the choice for panels that satisfy several. Nothing
// is moved here, and a chosen slot can still be empty, which do_alignment has to check.
void RadialPanel2d::GetAlignmentEdges(int& first, int& second)
{
    // A slot without a line counts as zero points even if its count says otherwise, so the tests
    // and lengths below never follow a null line.
    auto count = [&](int slot) { return cuts.lines[slot] != nullptr ? cuts.counts[slot] : 0; };
    auto has = [&](int slot, int k) { return count(slot) >= k; };
    auto length = [&](int slot) { return GeomUtil::SumLength(cuts.lines[slot], count(slot)); };
    double lt = 0.0;
    // The candidate is the top if it has two points, else the extra line, else a left edge of at
    // least three points. When none qualifies it stays TOP with length 0, so no rule asking for lt
    // to exceed another length can match.
    int candidate = TOP;
    if (has(TOP, 2)) {
        lt = length(TOP);
    } else if (has(EXTRA, 2)) {
        lt = length(EXTRA);
        candidate = EXTRA;
    } else if (has(LEFT, 3)) {
        lt = length(LEFT);
        candidate = LEFT;
    }
    // A line with too few points is given length 0 and so loses each comparison. The bottom needs
    // three points here where the sides need two.
    const double ll = has(LEFT, 2) ? length(LEFT) : 0.0;
    const double lr = has(RIGHT, 2) ? length(RIGHT) : 0.0;
    const double lb = has(BOTTOM, 3) ? length(BOTTOM) : 0.0;
    // Number of filled slots, where a single point is enough. The rules below use it to tell
    // three-sided from four-sided panels.
    int k = 0;
    for (int s = 0; s < kSlots; ++s)
        k += has(s, 1) ? 1 : 0;
    const bool extra = has(EXTRA, 1);

    first = LEFT;
    second = RIGHT;
    // Final keeps the pair as chosen. A passes on to B when the first edge is still the left one,
    // and B may put the extra line in place of the first edge.
    enum class Next { Final, A, B };
    Next next = Next::Final;
    if (fanCutRadial && has(TOP, 1) && has(BOTTOM, 1)) {
        first = BOTTOM;
        second = TOP;
        // The extra line replaces the bottom on a foot panel with four or more filled slots, or
        // from three slots on when there are bottom extra points. bottomEdgeAlignmentForce keeps
        // the bottom in both cases.
        if (!bottomEdgeAlignmentForce && ((k >= 4 && extra && foot) || (k >= 3 && extra && nBottomExtra > 0)))
            first = EXTRA;
    } else if (alignBottomToTop) {
        // With no bottom line at all, the extra line takes its place, provided it is filled and
        // bottom extra points exist.
        first = (!has(BOTTOM, 1) && nBottomExtra > 0 && extra) ? EXTRA : BOTTOM;
        second = TOP;
        next = Next::A;
    } else if (corvintPatch) {
        next = Next::B;
    } else if (triangularGaffHeadPanel) {
        first = RIGHT;
        second = LEFT;
        next = Next::A;
    } else if (((lt > std::max(lr, ll) && !mitreLowerVertical) || (luff && leech && nBottomExtra > 0)) && extra) {
        // The long top, or whichever line took its role as candidate, is paired with the lower
        // edge. That lower edge is the extra line when bottom extra points exist, unless the
        // bottom is forced.
        second = candidate;
        first = (nBottomExtra > 0 && !bottomEdgeAlignmentForce) ? EXTRA : BOTTOM;
    } else if (candidate == LEFT && lt > lr && (lb > lr || lb > ll)) {
        first = BOTTOM;
        second = LEFT;
        // On the foot the left edge becomes the first edge instead of the second. It is paired
        // with the right edge on a luff panel and with the bottom otherwise.
        if (foot) {
            first = LEFT;
            second = luff ? RIGHT : BOTTOM;
            next = Next::B;
        }
    } else if (foot && candidate == TOP && lt > lr && lb > lt) {
        first = LEFT;
        second = BOTTOM;
        next = Next::B;
    } else if (lt > lr && !has(BOTTOM, 1) && windowCutPanel < 0) {
        second = candidate;
        next = Next::A;
    } else if (has(TOP, 1) && has(BOTTOM, 1) && has(RIGHT, 1) && !has(LEFT, 1)) {
        first = BOTTOM;
        second = TOP;
    } else if (mitreLowerVertical && k == 3) {
        second = (has(LEFT, 1) && has(RIGHT, 1)) ? RIGHT : TOP;
        next = Next::B;
    } else if (nLeftExtra == 0 && nRightExtra > 0 && extra && !extraLeech && head) {
        second = EXTRA;
        next = Next::A;
    }

    // Must come before the test for B, because a left first edge under A is meant to go through
    // that test as well.
    if (next == Next::A && first == LEFT)
        next = Next::B;
    if (next == Next::B && nLeftExtra > 0 && extra && luffLeft)
        first = EXTRA;
    // Whatever rule chose the left edge, a short piece of the zone's side below the
    // panel's seam gives no direction for the panel.
    if (first == LEFT && alignOnLeftSeam && nLeftExtra > 0 && extra)
        first = EXTRA;
    // The mirror on the right, a short piece of the zone's leech side below the seam,
    // is left to the alignment on the second edge alone. The mid-line of the left edge
    // and that piece already gives the panels their width; on the two seams' mid-line
    // the seams moved, and the head panel they left at the top edge's end, measured
    // across its seam and the top edge's short piece, was taken for wider than a panel,
    // so a seam was forced into the corner.
    if (second == RIGHT && alignOnRightSeam && nRightExtra > 0 && extra && AlignmentMode() == 2)
        second = EXTRA;

    // With four filled slots there are other edges to fall back on, so an excluded edge sends the
    // choice to top and bottom, each taken if it has a point. Otherwise the remaining edge of the
    // pair serves twice.
    if (k == 4 && (excludedAlignmentEdge == first || excludedAlignmentEdge == second)) {
        if (has(BOTTOM, 1))
            second = BOTTOM;
        if (has(TOP, 1))
            first = TOP;
        return;
    }
    // Both outputs then name the same edge. With LEFT and RIGHT chosen and RIGHT excluded, the
    // pair becomes LEFT, LEFT, and the mid-line of an edge with itself is its own chord, so all
    // three modes give the same direction.
    if (first == excludedAlignmentEdge)
        first = second;
    if (second == excludedAlignmentEdge)
        second = first;
}

// Turns the panel about the origin so that its reference direction v lies along the x axis, and
// returns the angle in radians that was taken out. With cutsOnly the panel's own turn is limited
// to the cut lines. Without a cutting pattern nothing moves and the result is 0.
double RadialPanel2d::do_alignment(bool cutsOnly)
{
    if (cuttingPattern == nullptr)
        return 0.0;
    int first = LEFT;
    int second = RIGHT;
    GetAlignmentEdges(first, second);
    const int mode = AlignmentMode();

    // Gives an empty span for a slot out of range, a null line or a zero count, so the code below
    // can test for empty before it calls front or back.
    auto line = [](const LineTable& t, int slot) {
        const bool present = slot >= 0 && slot < kSlots && t.lines[slot] != nullptr && t.counts[slot] > 0;
        return present ? std::span<const Point2d>(t.lines[slot], static_cast<size_t>(t.counts[slot]))
                       : std::span<const Point2d>();
    };
    Point2d v(0.0, 0.0);
    const auto pb = line(preSeamCuts, BOTTOM);
    const auto pt = line(preSeamCuts, TOP);
    // Fan cut panels take their direction from the lines before seams, not from cuts. The mid-line
    // here assumes that bottom and top run the same way, whereas the general case below tests for
    // it.
    if (fanCutRadial && first == BOTTOM && second == TOP && !pb.empty() && !pt.empty()) {
        if (mode == 0)
            v = (pb.back() + pt.back()) / 2.0 - (pb.front() + pt.front()) / 2.0;
        else if (mode == 1)
            v = pb.back() - pb.front();
        else if (mode == 2)
            v = pt.back() - pt.front();
    } else {
        auto a = line(cuts, first);
        const auto c = line(cuts, second);
        if (mode == 0 && !a.empty() && !c.empty()) {
            // The two edges may run in opposite directions, so their ends are paired by distance.
            // With a from (0,0) to (0,10) and c from (4,10) to (4,0), c starts nearer to a's end,
            // and v becomes (2,0) - (2,10) = (0,-10), following c. Plain averaging of the chords
            // would cancel to zero.
            if (topAsRight && foot)
                v = (a.front() + c.back()) / 2.0 - c.front();
            else if ((c.front() - a.front()).norm() <= (c.front() - a.back()).norm())
                v = (a.back() + c.back()) / 2.0 - (a.front() + c.front()) / 2.0;
            else
                v = (a.front() + c.back()) / 2.0 - (a.back() + c.front()) / 2.0;
        } else if (mode == 1) {
            if (topAsRight && foot)
                a = line(cuts, BOTTOM);
            if (!a.empty())
                v = a.back() - a.front();
        } else if (mode == 2 && !c.empty()) {
            v = c.back() - c.front();
        }
    }

    double angle = 0.0;
    // Without a valid ply the turn is kept small: atan stays within 90 degrees either way, and
    // half a turn is added just for steep directions pointing left. For v = (-2,1) the angle is
    // about -26.6 degrees and v ends up along negative x; for (-1,2) it is about 116.6 degrees and
    // v ends up along positive x. A vertical v gives 0 and no turn.
    if (!validPly) {
        angle = v.x == 0.0 ? 0.0 : std::atan(v.y / v.x);
        if (v.x < 0.0 && std::abs(v.y) > std::abs(v.x))
            angle += modelunits::kPi;
    } else {
        // With a valid ply the sense of v matters, so the full circle is used: (0,-1) gives 270
        // degrees. The half turn added for a flipped panel outside the head leaves v along
        // negative x.
        angle = std::atan2(v.y, v.x);
        if (angle < 0.0)
            angle += modelunits::kTwoPi;
        if (flipped && (!spinFlip || !flipPanel) && !head)
            angle += modelunits::kPi;
    }

    if (angle != 0.0) {
        if (cutsOnly) {
            for (int s = 0; s < kSlots; ++s) {
                for (int i = 0; cuts.lines[s] != nullptr && i < cuts.counts[s]; ++i)
                    cuts.lines[s][i] = cuts.lines[s][i].rotate(-angle);
            }
        } else {
            // The flat points are held apart from what Rotate is called for, so they are turned
            // here by the same angle about the same origin to stay in step with the panel.
            Rotate(-angle, Point2d(0.0, 0.0));
            for (int i = 0; points2d != nullptr && i < pointCount; ++i)
                points2d[i] = points2d[i].rotate(-angle);
        }
    }
    // Child panels get the same turn with or without cutsOnly, outside the test for a zero angle.
    for (RadialPanel2d* child : cutChildPanels)
        child->Rotate(-angle, Point2d(0.0, 0.0));
    return angle;
}

void RadialPanel2d::DoAlignment()
{
    do_alignment(false);
}

// Sets the corner, aligns the panel, then works out the remaining turn in degrees that the writers
// apply to each point. The outputs are not reset: angle keeps the caller's value if no chord is
// found, offset is adjusted in place, and translation is written in the last branch alone. Callers
// therefore pass zeros, or a running offset.
void RadialPanel2d::DoAlignmentRotTrans(double& angle, Point2d& offset, Point2d& translation)
{
    auto line = [&](int slot) {
        const bool present = cuts.lines[slot] != nullptr && cuts.counts[slot] > 0;
        return present ? std::span<const Point2d>(cuts.lines[slot], static_cast<size_t>(cuts.counts[slot]))
                       : std::span<const Point2d>();
    };
    // The corner is set once: a second call must not move the panel again.
    if (!alignTranslated) {
        const auto bottom = line(BOTTOM);
        const auto right = line(RIGHT);
        // For flipped panels the corner is the bottom's start on a spinnaker foot, else the
        // bottom's end when the top serves as right edge, else the right edge's start, and the
        // bottom's end as a last resort.
        if (spinFlip || flipPanel) {
            if (!bottom.empty() && spinFlip && GetIsRadialFoot())
                Translate(bottom.front());
            else if (topAsRight && !bottom.empty())
                Translate(bottom.back());
            else if (!right.empty())
                Translate(right.front());
            else if (!bottom.empty())
                Translate(bottom.back());
        } else if (topAsRight && !bottom.empty()) {
            Translate(bottom.back());
        } else if (flipped && !bottom.empty() && line(TOP).empty() && bottom.front().x > bottom.back().x &&
                   !rightEdgeReassigned) {
            Translate(bottom.front());
        }
        alignTranslated = true;
    }

    do_alignment(false);

    const bool mirrored = flipped && (!spinFlip || !flipPanel);
    // Fetched after do_alignment so that the chords below are measured on the turned lines.
    const auto right = line(RIGHT);
    const auto left = line(LEFT);
    const auto bottom = line(BOTTOM);
    if (!right.empty() && !edge1.empty() && !edge2.empty()) {
        // The chord is taken in the x and z plane, leaving y out. Converting to double before
        // subtracting keeps large integer coordinates from overflowing.
        auto chord = [](const Point3i& to, const Point3i& from) {
            return Point2d(static_cast<double>(to.x) - from.x, static_cast<double>(to.z) - from.z);
        };
        const int n1 = static_cast<int>(edge1.size());
        const int n2 = static_cast<int>(edge2.size());
        auto in2 = [&](int i) { return i >= 0 && i < n2; };
        bool known = false;
        Point2d u(0.0, 0.0);
        Point2d w(0.0, 0.0);
        // A foot panel is matched on its bottom; one without a bottom point in the
        // second run has no bottom chord and is matched on its right edge instead.
        if (GetIsRadialFoot() && in2(nBottom - 1) && !bottom.empty()) {
            // u is the bottom's direction in the 3D run and w the same edge in the flat panel.
            // Each flip mirrors w in x, so two flips cancel.
            u = chord(edge2[static_cast<size_t>(nBottom - 1)], edge2.front());
            w = bottom.back() - bottom.front();
            if (spinFlip)
                w.x = -w.x;
            if (flipPanel)
                w.x = -w.x;
            known = true;
        } else {
            if (rightEdgeReassigned && nRightExtra > 0) {
                if (in2(nRightExtra)) {
                    u = chord(edge2.back(), edge2[static_cast<size_t>(nRightExtra)]);
                    known = true;
                }
            } else if (!topAsRight) {
                // The second run is indexed past its bottom points to reach the right edge. With
                // nBottom 2, nBottomExtra 1, no right extras and 6 points, the chord goes from
                // index 3 to 5. With nRightExtra 2 and 8 points it goes from index 2 to 5, leaving
                // the extras out.
                const int past = nBottom + nBottomExtra;
                if (nBottomExtra > 0 && nRightExtra == 0 && past < n2) {
                    u = chord(edge2.back(), edge2[static_cast<size_t>(past)]);
                    known = true;
                } else if (in2(n2 - nRightExtra - 1) && in2(nBottom)) {
                    u = chord(edge2[static_cast<size_t>(n2 - nRightExtra - 1)], edge2[static_cast<size_t>(nBottom)]);
                    known = true;
                }
            } else if (n1 >= 2) {
                u = chord(edge1[static_cast<size_t>(n1 - 2)], edge1.back());
                known = true;
            }
            if (spinFlip) {
                // The spinnaker flip exchanges the sides, so the left edge, taken backwards,
                // stands for the right one. Without a left edge there is nothing to compare and
                // the angle is left alone.
                if (left.empty())
                    known = false;
                else
                    w = -(left.back() - left.front());
            } else {
                w = right.back() - right.front();
            }
            if (mirrored)
                w.x = -w.x;
        }
        // The cross and dot products give the signed angle from u to w, and the negative factor
        // converts it to degrees and reverses it. With u = (1,0) and w = (0,1) the result is -90,
        // the turn that brings w back onto u.
        if (known)
            angle = std::atan2(u.x * w.y - u.y * w.x, u.x * w.x + u.y * w.y) * -57.29577951308238;
    }
    // Each mirroring reverses the sense of rotation, so a panel that has both keeps its sign.
    if (spinFlip)
        angle = -angle;
    if (mirrored)
        angle = -angle;

    if ((spinFlip || (flipped && flipPanel)) && !left.empty() && !right.empty() && !luff && !foot) {
        // The distance between the starts of the left and right edges, measured after the turn.
        // Just its x part is taken off the offset.
        translation = TurnedDegrees(left.front(), angle) - TurnedDegrees(right.front(), angle);
        offset.x -= translation.x;
    }
}

void RadialPanel2d::ComputeFileMinMax(Point2d& min, Point2d& max)
{
    // Measured as written: aligned, then put back.
    const KeptPlacement kept(*this);
    double angle = 0.0;
    Point2d offset(0.0, 0.0);
    Point2d translation(0.0, 0.0);
    DoAlignmentRotTrans(angle, offset, translation);
    // The bounds start inverted, so the first point sets both. A panel with no cut lines returns
    // them that way, with min above max.
    min = Point2d(INT_MAX, INT_MAX);
    max = Point2d(INT_MIN, INT_MIN);
    for (int s = 0; s < kSlots; ++s) {
        if (cuts.lines[s] == nullptr || cuts.counts[s] <= 0)
            continue;
        // The box covers the two end points of each line, so a curve bulging beyond its ends is
        // not included. Neither offset nor translation is applied.
        for (const Point2d& end : {cuts.lines[s][0], cuts.lines[s][cuts.counts[s] - 1]}) {
            const Point2d p = TurnedDegrees(end, angle);
            min = Point2d::min(min, p);
            max = Point2d::max(max, p);
        }
    }
}

// ---- Size of the aligned panel.

bool RadialPanel2d::AlignForSize(LineTable& kept)
{
    // The whole panel is aligned first. If its points were replaced, the source lines are then
    // swapped in and the current ones saved in kept. The second pass turns just the lines being
    // measured, by an angle found from them. The result must go to RestoreSizeLines with the same
    // table.
    do_alignment(false);
    if (pointsReplaced) {
        kept.CopyFrom(cuts);
        cuts.CopyFrom(sourceCuts);
    }
    do_alignment(true);
    return pointsReplaced;
}

void RadialPanel2d::RestoreSizeLines(bool swapped, const LineTable& kept)
{
    if (swapped)
        cuts.CopyFrom(kept);
}

// Extent across the reference direction, over all cut points and not just line ends. The swapped
// lines are restored afterwards, but the panel stays aligned.
int RadialPanel2d::GetWidth()
{
    LineTable kept;
    const bool swapped = AlignForSize(kept);
    double low = INT_MAX, high = INT_MIN;
    bool any = false;
    for (int s = 0; s < kSlots; ++s)
        for (int i = 0; cuts.lines[s] != nullptr && i < cuts.counts[s]; ++i) {
            low = std::min(low, cuts.lines[s][i].y);
            high = std::max(high, cuts.lines[s][i].y);
            any = true;
        }
    RestoreSizeLines(swapped, kept);
    // A panel without a cut point has no extent (the bare bounds would measure the
    // whole int range).
    return any ? modelunits::truncate(std::fabs(low - high)) : 0;
}

int RadialPanel2d::GetLength()
{
    LineTable kept;
    const bool swapped = AlignForSize(kept);
    const auto line = [this](int slot) {
        return cuts.lines[slot] != nullptr && cuts.counts[slot] > 0
                   ? std::span<const Point2d>(cuts.lines[slot], static_cast<size_t>(cuts.counts[slot]))
                   : std::span<const Point2d>();
    };
    // Only lines of more than two points count towards the choice of direction.
    const auto length = [&](int slot) {
        return line(slot).size() > 2 ? GeomUtil::SumLength(cuts.lines[slot], cuts.counts[slot]) : 0.0;
    };
    const double bottom = length(BOTTOM), top = length(TOP), left = length(LEFT), right = length(RIGHT);
    const double extra = nBottomExtra > 0 ? length(EXTRA) : 0.0;
    const double sides = std::max(right, left);
    double angle = 0.0;
    Point2d origin(0.0, 0.0);
    const auto topLine = line(TOP);
    // The length runs along the top edge instead of the x axis when there is an extra bottom line,
    // or when top or bottom is longer than both sides. With bottom 4000, right 1500 and a
    // two-point left counted as 0, the top's direction is used. A two-point right edge also counts
    // as 0 and rules out the second case.
    if (!topLine.empty() && (extra > 0.0 || ((top > sides || bottom > sides) && right > 0.0))) {
        const Point2d v = topLine.back() - topLine.front();
        angle = v.x != 0.0 ? std::atan(v.y / v.x) : (v.y > 0.0 ? modelunits::kHalfPi : 0.0);
        origin = topLine.front();
    }
    double low = INT_MAX, high = -INT_MAX;
    bool any = false;
    for (int s = 0; s <= EXTRA; ++s)
        for (const Point2d& p : line(s)) {
            // Turning by -angle lays the chosen direction on x. Subtracting the origin shifts low
            // and high alike and does not change their difference.
            const double x = (p - origin).rotate(-angle).x;
            low = std::min(low, x);
            high = std::max(high, x);
            any = true;
        }
    RestoreSizeLines(swapped, kept);
    return any ? modelunits::truncate(std::fabs(low - high)) : 0;
}

// ---- Panels of a vertical zone laid side by side.

bool RadialPanel2d::GetPositioningOffset(Panel2d* other, PanelEnums::EnumZoneStyle_t style, Point2d& offset)
{
    // Panels of a vertical zone stand beside each other this far apart (50 mm).
    constexpr double kApart = 5000.0;
    auto* next = dynamic_cast<RadialPanel2d*>(other);
    if (style != PanelEnums::ZONE_VERTICAL || next == nullptr)
        return false;
    int unused = LEFT;
    int s = RIGHT;
    GetAlignmentEdges(unused, s);
    int f = LEFT;
    unused = RIGHT;
    next->GetAlignmentEdges(f, unused);
    int ns = 0;
    int nf = 0;
    if (GetCut(s, ns) == nullptr || ns <= 0 || next->GetCut(f, nf) == nullptr || nf <= 0)
        return false;
    // Both panels are measured as they are written, and put back.
    const KeptPlacement keptThis(*this);
    const KeptPlacement keptNext(*next);

    double a1 = 0.0;
    double a2 = 0.0;
    Point2d scratchOffset(0.0, 0.0);
    Point2d scratchTranslation(0.0, 0.0);
    DoAlignmentRotTrans(a1, scratchOffset, scratchTranslation);
    // Cleared because the first call may have changed them, and DoAlignmentRotTrans builds on the
    // values it receives.
    scratchOffset = Point2d(0.0, 0.0);
    scratchTranslation = Point2d(0.0, 0.0);
    next->DoAlignmentRotTrans(a2, scratchOffset, scratchTranslation);

    // Read after the alignment, which may have moved and turned either panel.
    const Point2d* mine = GetCut(s, ns);
    const Point2d* theirs = next->GetCut(f, nf);
    if (mine == nullptr || ns <= 0 || theirs == nullptr || nf <= 0)
        return false;
    // Brings the starts of the two edges together, each turned by its own panel's angle. The gap
    // is added afterwards.
    offset = TurnedDegrees(mine[0], a1) - TurnedDegrees(theirs[0], a2);
    const Point2d chord = mine[ns - 1] - mine[0];
    // An edge without length gives no side to step to.
    const Point2d d = chord.norm() > 0.0 ? TurnedDegrees(chord * (kApart / chord.norm()), a1) : Point2d(0.0, 0.0);
    // The step goes to the side away from the centroid. For an edge running straight up, d is
    // (0,5000), and a centroid on its left gives a step of (5000,0). The side is tested on
    // unturned points, which is valid because a rotation does not change it.
    if (GeomUtil::IsPointLeft(GetCentroid(), mine[0], mine[ns - 1], 0.0) == 1)
        offset = offset + Point2d(d.y, -d.x);
    else
        offset = offset + Point2d(-d.y, d.x);
    return true;
}

// ---- The file extent a layout places the next panel by.

Point2d RadialPanel2d::ComputeFileExtent(Point2d offset)
{
    const KeptPlacement kept(*this);
    double angle = 0.0;
    Point2d translation(0.0, 0.0);
    DoAlignmentRotTrans(angle, offset, translation);
    // Starting from zero keeps the returned height from going negative, even if the panel lies
    // wholly below the axis.
    double maxY = 0.0;
    double minX = INT_MAX;
    double maxX = INT_MIN;
    for (int s = 0; s < kSlots; ++s) {
        if (cuts.lines[s] == nullptr || cuts.counts[s] <= 0)
            continue;
        for (const Point2d& end : {cuts.lines[s][0], cuts.lines[s][cuts.counts[s] - 1]}) {
            const Point2d p = TurnedDegrees(end, angle);
            maxY = std::max(maxY, p.y);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    }
    // Either flag is enough here, unlike the mirroring test in DoAlignmentRotTrans. A mirrored
    // panel grows towards negative x, so its far side is minX.
    const bool mirrored = flipPanel || spinFlip;
    // A short or non-foot bottom ends where the next panel starts.
    if (cuts.lines[BOTTOM] != nullptr && cuts.counts[BOTTOM] >= 1 && (cuts.counts[BOTTOM] <= 3 || !foot)) {
        // Replaces the measured extreme even when it reaches less far: if the ends go out to 9000
        // but a two-point bottom ends at 8200, the result is based on 8200.
        const double x = TurnedDegrees(cuts.lines[BOTTOM][cuts.counts[BOTTOM] - 1], angle).x;
        (mirrored ? minX : maxX) = x;
    }
    return Point2d((mirrored ? minX : maxX) - translation.x, maxY);
}

// Returns the lowest y as x and the highest as y, from the lines as they currently stand, without
// aligning them. Both start at zero, so the range includes the axis: points between 300 and 900
// give (0, 900).
Point2d RadialPanel2d::GetMinMaxY()
{
    double minY = 0.0;
    double maxY = 0.0;
    for (int s = BOTTOM; s <= EXTRA; ++s) {
        for (int i = 0; cuts.lines[s] != nullptr && i < cuts.counts[s]; ++i) {
            minY = std::min(minY, cuts.lines[s][i].y);
            maxY = std::max(maxY, cuts.lines[s][i].y);
        }
    }
    return Point2d(minY, maxY);
}

// Writes one line per point, its index followed by the three integer coordinates. The file stays
// open for the caller, and a missing file or point array writes nothing.
void RadialPanel2d::Dump3dPoints(FILE* file)
{
    if (file == nullptr || points3d == nullptr)
        return;
    // The dump reads the same whatever the host's locale.
    const platform::CLocaleScope cLocale;
    for (int i = 0; i < pointCount; ++i)
        std::fprintf(file, "%d (%d, %d, %d)\n", i, points3d[i].x, points3d[i].y, points3d[i].z);
}
