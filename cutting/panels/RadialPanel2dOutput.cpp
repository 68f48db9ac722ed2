// The radial panel's output: the developed points cut into the seven per-edge cut
// lines, the outline closed where runs leave gaps, zone edges shaped and sharp corners
// smoothed; then the seams, the foot corner and the tablings built on those lines.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Corners nearer than this (0.1 mm) are one corner.
constexpr double kCornerGap = 10.0;
constexpr double kDegreeToRadian = 0.017453292519943278;
constexpr int kOutputSmoothingPasses = 3;

double OutputDistance(Point2d a, Point2d b) { return (b - a).norm(); }

template <class Table> bool OutputHasLine(const Table& t, int slot) { return t.lines[slot] != nullptr; }
template <class Table> bool OutputHasPoints(const Table& t, int slot) { return t.lines[slot] && t.counts[slot] > 0; }
template <class Table> Point2d& LastOf(Table& t, int slot) { return t.lines[slot][t.counts[slot] - 1]; }

// The array is allocated with new[] and handed over to the slot table that receives it.
Point2d* TwoPoints(Point2d a, Point2d b)
{
    Point2d* line = new Point2d[2];
    line[0] = a;
    line[1] = b;
    return line;
}

// Gives the change of direction at p1 in radians, without its sign: 0 for going straight on, pi
// for turning back. For (0, 0), (1, 0), (1, 1) the cross term is -1 and the dot term 0, which
// gives pi / 2.
double OutputTurn(Point2d p0, Point2d p1, Point2d p2)
{
    const Point2d u = p2 - p1;
    const Point2d v = p1 - p0;
    return std::fabs(std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y));
}

} // namespace

// Cuts the developed points into slot lines by the run counts, closes open sides, turns a lying
// panel upright and shapes zone edges. It then stores the allowances and seam record, removes
// duplicates and smooths. The points of edge1 come first in points2d, those of edge2 follow from
// n1. It must run before BuildSeams, which works on these cuts and this record.
void RadialPanel2d::BuildOutputSimple(CSailCuttingPattern* pattern, CPanelSeamData seamRecord)
{
    // The closing steps below look for empty slots and take leaves a slot alone on a bad range, so
    // lines of an earlier build have to go first.
    if (seamsBuilt) {
        cuts.Clear();
        seams.Clear();
    }
    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    const int total = n1 + n2;
    if (points2d == nullptr || pointCount <= 0 || pointCount < total)
        return;
    const Point2d* D = points2d;

    // Slot receives D[a .. b] (or D[b] down to D[a]); a range outside the developed
    // points leaves the slot as it was.
    auto take = [&](int slot, int a, int b, bool reversed) {
        // Both ends are inclusive: a = 3, b = 5 gives three points, and reversed they come as
        // D[5], D[4], D[3].
        if (a < 0 || b < a || b >= total)
            return;
        const int n = b - a + 1;
        Point2d* line = new Point2d[static_cast<size_t>(n)];
        for (int i = 0; i < n; ++i)
            line[i] = reversed ? D[b - i] : D[a + i];
        cuts.Set(slot, line, n);
    };
    // A slot owns its array, so a line passed to another slot must be a copy; otherwise two slots
    // would hold the same memory.
    auto copyOf = [&](int slot) {
        Point2d* line = new Point2d[static_cast<size_t>(cuts.counts[slot])];
        std::copy(cuts.lines[slot], cuts.lines[slot] + cuts.counts[slot], line);
        return line;
    };

    const int L = nLeft;
    const int LX = nLeftExtra;
    const int LU = nLuffExtra;
    const int LE = nLeechExtra;
    const int B = nBottom;
    const int BX = nBottomExtra;
    const int RX = nRightExtra;
    const int RT = nRightTop;

    // Left side: the luff extension and the left line share a point, as do the left
    // line and the second left part.
    if (LX == 0) {
        if (LU > 0)
            take(EXTRA2, 0, LU - 1, false);
        // With LU = 3 and L = 8, EXTRA2 gets points 0 to 2 and LEFT points 2 to 7, sharing point
        // 2.
        const int s = LU > 0 ? LU - 1 : 0;
        if (L - s > 0)
            take(LEFT, s, L - 1, false);
    } else {
        // LX counts the points after the shared one, unlike LU: with L = 8 and LX = 3, LEFT gets 0
        // to 4 and EXTRA the four points 4 to 7.
        take(LEFT, 0, L - LX - 1, false);
        if (LX > 0)
            take(EXTRA, L - LX - 1, L - 1, false);
    }
    if (n1 - L > 0 && !topAsRight) {
        // The top starts on the left run's last point if there is such a run. With L = 8 and n1 =
        // 10 it takes points 7 to 9.
        const int c = (L != 0 || LX != 0) ? 1 : 0;
        take(TOP, L - c, n1 - 1, false);
    }

    if (B == 0 && RX == 0) {
        if (RT > 0) {
            // One more point is taken when a right part exists, so that the lines meet. With n2 =
            // 9 and RT = 3, RIGHT ends at n1 + 5 and TOP, being reversed, ends on that same point.
            const int h = n2 > RT ? 1 : 0;
            take(TOP, total - RT - h, total - 1, true);
        }
        int v = 0;
        if (LE != 0) {
            take(EXTRA2, n1, n1 + LE - 1, false);
            v = LE - 1;
        }
        take(RIGHT, n1 + v, n1 + v + (n2 - RT - v) - 1, false);
    } else {
        // v counts the corner points that neighbouring parts share. With n2 = 10, B = 4, LE = 3
        // and the rest 0, v is 2 and k is 5: BOTTOM takes n1 to n1 + 3, EXTRA2 n1 + 3 to n1 + 5,
        // RIGHT n1 + 5 to n1 + 9.
        const int v = (B != 0 ? 1 : 0) + ((BX != 0 || LE != 0) ? 1 : 0);
        const int k = n2 - LE - BX - B - RX - RT + v;
        if (k > 1) {
            const int first = n1 + LE + BX + B - v;
            take(RIGHT, first, first + k - 1, false);
            if (RT > 0)
                take(TOP, total - RT - 1, total - 1, true);
            else if (topAsRight)
                take(TOP, L - 1, n1 - 1, false);
            if (LE != 0)
                take(EXTRA2, n1 + B - 1, n1 + B - 1 + LE - 1, false);
        } else if (topAsRight) {
            take(RIGHT, L - 1, n1 - 1, true);
        }
        if (B > 0)
            take(BOTTOM, n1, n1 + B - 1, false);
        if (RX > 0) {
            int e = EXTRA;
            if (OutputHasLine(cuts, EXTRA) && LX > 0 && OutputHasPoints(cuts, RIGHT) && OutputHasPoints(cuts, LEFT)) {
                // The right run continues beyond a second left part: the old right
                // line makes room for it.
                const Point2d left0 = cuts.lines[LEFT][0];
                const Point2d right0 = cuts.lines[RIGHT][0];
                // If the two sides start apart, a two-point bottom joins them and the old right
                // line moves to EXTRA2. If they start together, the old right line itself becomes
                // the bottom.
                if (OutputDistance(right0, left0) > kCornerGap) {
                    cuts.Set(BOTTOM, TwoPoints(left0, right0), 2);
                    cuts.Set(EXTRA2, copyOf(RIGHT), cuts.counts[RIGHT]);
                } else {
                    cuts.Set(BOTTOM, copyOf(RIGHT), cuts.counts[RIGHT]);
                }
                // The old line has been copied by now, so the slot can be emptied for the RX + 1
                // points that take puts there.
                cuts.Set(RIGHT, nullptr, 0);
                e = RIGHT;
                rightEdgeReassigned = true;
            }
            take(e, total - RX - 1, total - 1, false);
        }
        if (BX > 0)
            take(EXTRA, n1 + B - 1, n1 + B - 1 + BX - 1, false);
    }

    // Closing the bottom: from the left line's start to the right side's.
    if (!OutputHasLine(cuts, BOTTOM) && cuts.counts[BOTTOM] == 0) {
        // The closing line runs from the first point of slot b to point i of slot a. Without a
        // right line the top's last point stands in, and a luff or leech extension in EXTRA2
        // replaces the side it extends. An empty top makes i = -1, which the range check below
        // turns away.
        int a = RIGHT;
        int b = LEFT;
        int i = 0;
        if (cuts.counts[RIGHT] == 0) {
            a = TOP;
            i = cuts.counts[TOP] - 1;
        }
        if (cuts.counts[EXTRA2] != 0) {
            if (LU > 0) {
                b = EXTRA2;
            } else if (LE > 0) {
                a = EXTRA2;
                i = 0;
            }
        }
        if (OutputHasPoints(cuts, a) && OutputHasPoints(cuts, b) && i >= 0 && i < cuts.counts[a]) {
            const Point2d p = cuts.lines[b][0];
            const Point2d q = cuts.lines[a][i];
            // A gap of 25 units gets a closing line; a gap of 4 is removed by moving the right
            // side's point onto the left one.
            if (OutputDistance(p, q) > kCornerGap)
                cuts.Set(BOTTOM, TwoPoints(p, q), 2);
            else
                cuts.lines[a][i] = p;
        }
    }

    // Closing the top, or the gap between the left line and the top.
    if (!OutputHasLine(cuts, TOP) && cuts.counts[TOP] == 0) {
        // EXTRA ends the right side only if the left has no second part, since that part would
        // occupy the same slot.
        int t = (RX > 0 && LX == 0) ? EXTRA : RIGHT;
        if (cuts.counts[RIGHT] == 0)
            t = BOTTOM;
        const int l = LX <= 0 ? LEFT : EXTRA;
        if (OutputHasPoints(cuts, l) && OutputHasPoints(cuts, t)) {
            const Point2d p = LastOf(cuts, l);
            const Point2d q = LastOf(cuts, t);
            // Here a small gap is closed the other way round from the bottom: the left side's end
            // moves onto the right one's.
            if (OutputDistance(p, q) > kCornerGap)
                cuts.Set(TOP, TwoPoints(p, q), 2);
            else
                LastOf(cuts, l) = q;
        }
    } else if (OutputHasPoints(cuts, TOP) && !OutputHasLine(cuts, EXTRA) && cuts.counts[EXTRA] == 0 && OutputHasPoints(cuts, LEFT) &&
               OutputDistance(LastOf(cuts, LEFT), cuts.lines[TOP][0]) > kCornerGap) {
        // The top has its own points but the left line stops short of it, so the free EXTRA slot
        // bridges the gap.
        cuts.Set(EXTRA, TwoPoints(LastOf(cuts, LEFT), cuts.lines[TOP][0]), 2);
    }

    if (LX == 0 && !OutputHasLine(cuts, LEFT) && OutputHasPoints(cuts, TOP) && OutputHasPoints(cuts, BOTTOM) &&
        OutputDistance(cuts.lines[BOTTOM][0], cuts.lines[TOP][0]) > kCornerGap)
        cuts.Set(LEFT, TwoPoints(cuts.lines[BOTTOM][0], cuts.lines[TOP][0]), 2);

    // A panel lying on its side (a two-point closing bottom, or a bottom running
    // toward -x) is turned upright: x and y exchange.
    if (OutputHasLine(cuts, BOTTOM) &&
        ((cuts.counts[BOTTOM] == 2 && B == 0) ||
         (cuts.counts[BOTTOM] > 0 && cuts.lines[BOTTOM][0].x > LastOf(cuts, BOTTOM).x))) {
        // The point (3, 7) becomes (3, -7) and, after the quarter turn, (7, 3).
        auto upright = [](Point2d& p) { p = Point2d(p.x, -p.y).rotate(modelunits::kHalfPi); };
        for (int s = 0; s < kSlots; ++s) {
            if (!OutputHasPoints(cuts, s))
                continue;
            for (int i = 0; i < cuts.counts[s]; ++i)
                upright(cuts.lines[s][i]);
        }
        // The slots hold copies, so the mesh must be turned separately to stay under the cut
        // lines.
        for (int i = 0; i < pointCount; ++i)
            upright(points2d[i]);
    }

    if (pattern != nullptr && pattern->GetSail() != nullptr && GetNumValidCuts() > 2)
        ShapeZoneEdges(pattern->GetSail());

    // Without a pattern the excess and tabling values keep what they held before, while
    // cuttingPattern below still becomes null.
    if (pattern != nullptr) {
        luffExcess = pattern->GetLuffExcess();
        leechExcess = pattern->GetLeechExcess();
        footExcess = pattern->GetFootExcess();
        gaffExcess = pattern->GetGaffExcess();
        luffTabling = pattern->GetLuffTabling();
        leechTabling = pattern->GetLeechTabling();
        footTabling = pattern->GetFootTabling();
        gaffTabling = pattern->GetGaffTabling();
    }
    seamData = seamRecord;
    cuttingPattern = pattern;

    for (int s = 0; s < kSlots; ++s) {
        // Duplicates go before the smoothing, because a step of no length has no direction for
        // OutputTurn to measure.
        if (OutputHasLine(cuts, s) && cuts.counts[s] >= 2)
            GeomUtil::RemoveDuplicates(&cuts.lines[s], cuts.counts[s]);
    }

    // The setting is in degrees; a value of zero or less leaves the lines unsmoothed.
    const double limit = GetGlobalSettings()->GetPanelSegmentSmoothingAngleLimit() * kDegreeToRadian;
    if (limit > 0.0) {
        for (int s = 0; s < kSlots; ++s) {
            if (!OutputHasPoints(cuts, s))
                continue;
            // The turn is measured again before each pass, as the inserted points change the
            // angles. The line may still exceed the limit after the last pass.
            for (int pass = 0; pass < kOutputSmoothingPasses && MaxTurnAngle(cuts.lines[s], cuts.counts[s]) > limit;
                 ++pass) {
                int n = 0;
                Point2d* smooth = SmoothSharpCorners(cuts.lines[s], cuts.counts[s], limit, n);
                cuts.Set(s, smooth, n);
            }
        }
    }
}

// Only inner points have a turn, so fewer than three points give 0.
double RadialPanel2d::MaxTurnAngle(const Point2d* points, int count)
{
    double largest = 0.0;
    for (int i = 1; i + 1 < count; ++i)
        largest = std::max(largest, OutputTurn(points[i - 1], points[i], points[i + 1]));
    return largest;
}

// Keeps the given points and adds one on either side of a sharp corner, halfway along the
// adjoining segments but taken from a dense interpolated curve. If no curve is available the line
// is only copied. At least one point is required. The caller owns the returned array.
Point2d* RadialPanel2d::SmoothSharpCorners(Point2d* points, int count, double limit, int& newCount)
{
    int m = 10 * count;
    Point2d* dense = GeomUtil::Interpolate(points, count, m);
    const double plain = GeomUtil::SumLength(points, count);
    // Converts a length along the given line into one along the longer curve: for lengths 100 and
    // 104 the ratio is 1.04, so the place at 25 is looked up at 26.
    const double ratio = dense != nullptr && plain > 0.0 ? GeomUtil::SumLength(dense, m) / plain : 1.0;
    std::vector<Point2d> out;
    out.reserve(static_cast<size_t>(count) * 2);
    out.push_back(points[0]);
    double s = 0.0;
    bool previousSharp = false;
    for (int i = 1; i + 1 < count; ++i) {
        // s, a and b are the lengths up to the previous, this and the next point. For 0, 10 and 30
        // the added points lie at 5 and 20.
        const double a = s + OutputDistance(points[i - 1], points[i]);
        const double b = a + OutputDistance(points[i], points[i + 1]);
        if (dense != nullptr && OutputTurn(points[i - 1], points[i], points[i + 1]) > limit) {
            // After a sharp corner the segment leading here already has its middle point, so
            // adding it again would double it.
            if (!previousSharp)
                out.push_back(GeomUtil::PointOnPolyLine(dense, m, (s + a) / 2.0 * ratio));
            out.push_back(points[i]);
            out.push_back(GeomUtil::PointOnPolyLine(dense, m, (a + b) / 2.0 * ratio));
            previousSharp = true;
        } else {
            out.push_back(points[i]);
            previousSharp = false;
        }
        s = a;
    }
    if (count > 1)
        out.push_back(points[count - 1]);
    delete[] dense;
    newCount = static_cast<int>(out.size());
    Point2d* result = new Point2d[out.size()];
    std::copy(out.begin(), out.end(), result);
    return result;
}

// Cuts the line where it meets the line through a and b, keeping the part after the crossing if
// keepEnd is set and the part before it otherwise. On failure it returns false and line and count
// are unchanged.
bool RadialPanel2d::TruncateEdgeToLine(Point2d** line, int& count, Point2d a, Point2d b, bool keepEnd)
{
    if (line == nullptr || *line == nullptr || count < 2)
        return false;
    Point2d x;
    if (!GeomUtil::PolylineLineIntersect(*line, count, a, b, x))
        return false;
    int n = 0;
    Point2d* kept = keepEnd ? GeomUtil::GetPointsFromPolyLineByPositions(*line, count, x, (*line)[count - 1], n)
                            : GeomUtil::GetPointsFromPolyLineByPositions(*line, count, (*line)[0], x, n);
    if (kept == nullptr || n <= 0) {
        delete[] kept;
        return false;
    }
    // Freed only now, since the kept points were read from it. Pointers to the old array taken by
    // a caller end here.
    delete[] *line;
    *line = kept;
    count = n;
    return true;
}

// Edges without cut points are skipped. The top normally comes before the sides, but after the
// right edge when topEdgeIsZoneRight is set. BuildSeams runs this twice for an English seam.
void RadialPanel2d::BuildEdgeSeams()
{
    if (cuts.counts[BOTTOM] > 0)
        build_bottom();
    if (cuts.counts[TOP] > 0 && !topEdgeIsZoneRight)
        build_top();
    if (cuts.counts[LEFT] > 0)
        build_left();
    if (cuts.counts[RIGHT] > 0)
        build_right();
    if (cuts.counts[TOP] > 0 && topEdgeIsZoneRight)
        build_top();
    if (cuts.counts[EXTRA] > 0)
        build_extra();
    if (cuts.counts[EXTRA2] > 0)
        build_extra2();
}

void RadialPanel2d::CutFootCorner()
{
    if (!foot || extraAsFoot || mitreLowerVertical || luff)
        return;
    if (!OutputHasLine(cuts, BOTTOM) || cuts.counts[BOTTOM] <= 3 || !OutputHasLine(seams, BOTTOM) || seams.counts[BOTTOM] <= 3)
        return;
    // This pointer stays valid below because the bottom seam itself is not truncated.
    const Point2d* S = seams.lines[BOTTOM];
    const int m = seams.counts[BOTTOM];
    auto perp = [](Point2d d) { return Point2d(-d.y, d.x); };
    if (topAsRight && nLeechExtra == 0 && !OutputHasLine(cuts, EXTRA2)) {
        // The corner at the end of the bottom is cut square to the bottom seam.
        const Point2d q = S[m - 1];
        // w is square to the last segment and as long as it. For a step of (-4, 0) it is (0, -4),
        // and the cutting line reaches 40 units each way from q.
        const Point2d w = perp(S[m - 2] - S[m - 1]);
        const Point2d p1 = q + w * 10.0;
        const Point2d p2 = q - w * 10.0;
        TruncateEdgeToLine(&cuts.lines[BOTTOM], cuts.counts[BOTTOM], p1, p2, false);
        TruncateEdgeToLine(&cuts.lines[RIGHT], cuts.counts[RIGHT], p1, p2, true);
        TruncateEdgeToLine(&seams.lines[RIGHT], seams.counts[RIGHT], p1, p2, true);
        if (OutputHasPoints(cuts, RIGHT)) {
            // The new edge joins the two cut ends. Filling EXTRA2 and the count also keeps a later
            // call from cutting this corner again.
            cuts.Set(EXTRA2, TwoPoints(LastOf(cuts, BOTTOM), cuts.lines[RIGHT][0]), 2);
            nLeechExtra = 2;
        }
    } else if (nLuffExtra == 0 && !OutputHasLine(cuts, EXTRA2) && cuts.counts[LEFT] > 0) {
        // The corner at the start of the bottom.
        const Point2d q = S[0];
        const Point2d w = perp(S[1] - S[0]);
        const Point2d q1 = q + w * 10.0;
        const Point2d q2 = q - w * 10.0;
        // Bottom and left both start at this corner, so all three lines keep their end part.
        TruncateEdgeToLine(&cuts.lines[BOTTOM], cuts.counts[BOTTOM], q1, q2, true);
        TruncateEdgeToLine(&cuts.lines[LEFT], cuts.counts[LEFT], q1, q2, true);
        TruncateEdgeToLine(&seams.lines[LEFT], seams.counts[LEFT], q1, q2, true);
        cuts.Set(EXTRA2, TwoPoints(cuts.lines[BOTTOM][0], cuts.lines[LEFT][0]), 2);
        nLuffExtra = 2;
    }
}

// Keeps a copy of the cut lines in preSeamCuts, from which revert_pre_seams restores them, and
// then builds the seams. A valid ply gets left and right seams only, except on its cut edge; other
// panels get all edges, the foot corner and tablings. BuildOutputSimple must have set the cuts and
// seamData before.
void RadialPanel2d::BuildSeams(bool flip)
{
    for (int s = 0; s < kSlots; ++s) {
        if (!OutputHasPoints(cuts, s))
            continue;
        Point2d* copy = new Point2d[static_cast<size_t>(cuts.counts[s])];
        std::copy(cuts.lines[s], cuts.lines[s] + cuts.counts[s], copy);
        preSeamCuts.Set(s, copy, cuts.counts[s]);
    }
    const CPanelSeamData saved = seamData;

    if (validPly) {
        // A second ply of a mirrored spinnaker half lays its radial allowance on the
        // other side; the record stays so.
        if (spinnakerPanel && spinFlip)
            seamData.radialSeam = -seamData.radialSeam;
        if (cuts.counts[LEFT] > 0 && plyCutEdge != LEFT)
            build_left();
        if (cuts.counts[RIGHT] > 0 && plyCutEdge != RIGHT)
            build_right();
        seamsBuilt = true;
    } else {
        // An English seam moves each edge by half its allowance first; the full
        // allowance then lies outside that.
        if (englishSeam)
            seamData.ApplyEnglishSeam();
        BuildEdgeSeams();
        if (englishSeam) {
            // The record is restored before the second pass, so the full allowance is applied to
            // edges already moved by the first.
            seamData = saved;
            BuildEdgeSeams();
        }
        CutFootCorner();
        seamsBuilt = true;
        // Taken after the foot corner is cut, so it is the right line's new start. Flip reads it
        // below when flipPanel is set.
        flipReference = OutputHasLine(cuts, RIGHT) && OutputHasLine(cuts, BOTTOM) && cuts.counts[RIGHT] > 0
                            ? cuts.lines[RIGHT][0]
                            : Point2d(0.0, 0.0);
        do_luff_tabling();
        do_leech_tabling();
        do_foot_tabling();
        do_gaff_tabling();
    }
    if (numSewingMarks > 0)
        AddSewingMarkDetail();
    // Mirroring comes last, so that the seams and tablings built above are carried along.
    if (flipPanel && flip)
        Flip();
}
