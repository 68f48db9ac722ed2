// Gore development: the fan centre, each gore's two sides laid from the previous seam
// and the ply's edge runs and outline cut between them, the extra gores at either end,
// and the seam ends on the outline.
#include "patches/CRadialPatchGores.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/UnitVector.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

using unitvector::Unit;

using Piece = std::vector<Point2d>;
using Line = std::pair<Point2d, Point2d>;

// Crossings are found on segments, so every construction line is lengthened by k
// times itself at both ends first.
Line Extend(Point2d p, Point2d q, double k)
{
    // With k = 2 a segment from 0 to 10 becomes -20 to 30, five times its length. Two equal points
    // stay a single point, so a line of no length gains no reach here.
    const Point2d d = q - p;
    return {p - d * k, q + d * k};
}

// The short segment that makes a cut start at a polyline's first point.
Line Tiny(Point2d p, double sign = 1.0) { return {p, p + Point2d(sign, sign)}; }

// The part of the polyline from its first crossing with a to the following crossing
// with b; empty when either is missing.
Piece GoreCut(const Point2d* pts, int n, const Line& a, const Line& b)
{
    int m = 0;
    // The helper answers with a new array and puts its count in m. The unique_ptr frees the array
    // once its points are copied into the piece, so callers hold plain vectors and have nothing to
    // delete.
    std::unique_ptr<Point2d[]> part(GeomUtil::GetSegmentPointsPlanes(const_cast<Point2d*>(pts), n, a.first, a.second,
                                                                     b.first, b.second, m));
    if (part == nullptr || m <= 0)
        return {};
    return Piece(part.get(), part.get() + m);
}

// The outline may stop a few units short of edge run 2's end and so never cross its
// chord: a cut towards the end that finds no second crossing runs to the outline's end.
Piece CutToEnd(const Point2d* pts, int n, const Line& a, const Line& b)
{
    Piece piece = GoreCut(pts, n, a, b);
    if (!piece.empty())
        return piece;
    // Only the first cut is passed on and the second is given as null with a count of 0, which
    // lets the part run on to the end of the polyline.
    Point2d cutA[2] = {a.first, a.second};
    int m = 0;
    std::unique_ptr<Point2d[]> part(
        GeomUtil::GetSegmentPointsPlanes(const_cast<Point2d*>(pts), n, cutA, 2, nullptr, 0, m, false));
    // A lone point has no length to serve as an outline piece, so it counts as no cut, just as a
    // null answer does.
    if (part == nullptr || m < 2)
        return {};
    return Piece(part.get(), part.get() + m);
}

Piece WholeRun(const Point2d* pts, int n) { return Piece(pts, pts + n); }

// The first crossing of the polyline with the segment; hit untouched when none.
bool FirstCrossing(const Point2d* pts, int n, const Line& line, Point2d& hit)
{
    // The answer goes through a local so that a failed search cannot disturb hit. DevelopGores
    // relies on that for the seam points it carries from one gore to the next.
    Point2d out;
    if (!GeomUtil::PolylineLineIntersect(const_cast<Point2d*>(pts), n, line.first, line.second, out))
        return false;
    hit = out;
    return true;
}

// The crossing of two segments; hit untouched when they do not meet.
bool SegmentCrossing(const Line& a, const Line& b, Point2d& hit)
{
    Point2d out;
    // Any non-zero kind counts as a crossing here. DevelopGores calls the same helper directly
    // where it has to tell kind 1 from kind 2.
    if (GeomUtil::LineLineIntersect(a.first, a.second, b.first, b.second, out) == 0)
        return false;
    hit = out;
    return true;
}

// The trim line is carried this far on past its ends (200 mm).
constexpr double kTrimReach = 20000.0;

} // namespace

// Gives the unsigned angle at centre between a and b, from 0 to pi, using the dot product. Because
// the sign is lost, the callers choose the sense of the turn themselves: DevelopGores turns by
// -theta, AddExtraGores by +phi at the first end and -phi at the last. A point lying on the centre
// has no direction and gives a quarter turn.
double CRadialPatchGores::angle_about(Point2d a, Point2d b, Point2d centre)
{
    const Point2d va = a - centre;
    const Point2d vb = b - centre;
    const double lengths = va.norm() * vb.norm();
    const double dot = va.dot(vb);
    if (lengths == 0.0 || dot == 0.0)
        return std::acos(0.0);
    // Clamped: nearly parallel directions can put the quotient a rounding step past 1,
    // and acos would answer NaN, which then spreads through every later gore.
    return std::acos(std::clamp(dot / lengths, -1.0, 1.0));
}

// Unlike angle_about this keeps the sense of the turn: it takes the direction of each point from
// the centre and subtracts a's from b's.
double CRadialPatchGores::get_angle_about(Point2d a, Point2d b, Point2d centre)
{
    const auto direction = [&centre](Point2d p) {
        // A point straight above or below the centre divides by zero; the infinity that results
        // makes atan answer plus or minus a quarter turn, which is the right direction. Points to
        // the left get pi added, because atan alone cannot tell them from their opposites.
        double t = std::atan((p.y - centre.y) / (p.x - centre.x));
        if (p.x - centre.x < 0.0)
            t += modelunits::kPi;
        return t;
    };
    const double d = direction(b) - direction(a);
    // Directions run from -90 up to 270 degrees, so a difference can exceed half a turn. With a at
    // (1,-1) and b at (-1,-1) about the origin they are -45 and 225; the difference of 270 becomes
    // -90, the shorter way round.
    if (d > modelunits::kPi)
        return -(modelunits::kTwoPi - d);
    return d;
}

// The head base is the distance between the first points of the two edge runs. Zero stands for a
// missing run. DevelopGores compares it with the gore width and shares it out among the gores.
double CRadialPatchGores::GetBaseForHeadPatch() const
{
    if (m_edge1Points == nullptr || m_edge2Points == nullptr || m_numEdge1Points < 1 || m_numEdge2Points < 1)
        return 0.0;
    return (m_edge1Points[0] - m_edge2Points[0]).norm();
}

// Finds the point about which the seams are turned. Without a standard head it is the start of
// edge run 1, or the second knockback point on a tack that asks for it and has at least three.
// With a standard head it lies on the head base. The origin is the answer when there is nothing to
// fan.
Point2d CRadialPatchGores::find_centroid() const
{
    if (m_radialGoreList.empty() || m_parent == nullptr || m_edge1Points == nullptr || m_edge2Points == nullptr ||
        m_curvePoints == nullptr || m_patchAngle <= 0.0)
        return Point2d(0.0, 0.0);
    const Point2d h1 = m_edge1Points[0];
    const Point2d h2 = m_edge2Points[0];
    if (!m_standardHead) {
        CSailCuttingPattern* pattern = m_sail != nullptr ? m_sail->GetCuttingPattern() : nullptr;
        if (m_knockbackCenter && pattern != nullptr && m_parent->GetLocation() == PatchLocation::Tack) {
            const std::vector<Point2d> knockback = m_parent->GetKnockback(pattern->GetKnockbackData());
            if (knockback.size() >= 3)
                return knockback[1];
        }
        return h1;
    }
    const RadialGore& first = m_radialGoreList.front();
    // Without a sail the type falls back to Main, so the width of the first gore decides the
    // centre unless its inner width is negative.
    const CBasicSail::SailType_t type = m_sail != nullptr ? m_sail->GetSailType() : CBasicSail::Main;
    if (type == CBasicSail::Spinnaker || type == CBasicSail::Asym || first.innerWidth < 0.0)
        return (h1 + h2) * 0.5;
    // Half the first gore's inner width, measured back from h2 towards h1. Width 1000 at 50
    // percent gives 250: on a head base of 400 the centre lies 250 from h2, while on one of 200 v
    // keeps its full length and the centre is h1.
    const double r = WidthAbs(first.width) * 0.5 * first.innerWidth / 100.0;
    Point2d v = h2 - h1;
    const double len = v.norm();
    if (r < len)
        v = v * (r / len);
    return h2 - v;
}

void CRadialPatchGores::DevelopGores()
{
    // This comes before the dirty test, so pieces left from an earlier list go even when nothing
    // is marked as changed.
    if (m_radialGoreList.empty())
        DeleteDevelopedGores();
    if (m_radialGoreList.empty() || m_sail == nullptr || m_parent == nullptr || !m_goresDirty)
        return;
    // Without both runs and the outline there is nothing to cut the gores from.
    if (m_edge1Points == nullptr || m_edge2Points == nullptr || m_curvePoints == nullptr || m_numEdge1Points < 2 ||
        m_numEdge2Points < 2 || m_numCurvePoints < 2)
        return;
    // The old pieces are dropped only after every input has been checked. A call that comes too
    // early keeps them, and the flag stays set for a later try.
    DeleteDevelopedGores();

    const Point2d* e1 = m_edge1Points;
    const Point2d* e2 = m_edge2Points;
    const Point2d* curve = m_curvePoints;
    const int n1 = m_numEdge1Points;
    const int n2 = m_numEdge2Points;
    const int nc = m_numCurvePoints;
    const Point2d h1 = e1[0];
    const Point2d h2 = e2[0];
    const Point2d corner = h1;
    const Line headBase(h1, h2);

    // Fixed once for the whole walk, because all the seam angles below are measured about the same
    // point.
    const Point2d c = find_centroid();
    Point2d I = h1;
    Point2d O = e1[n1 - 1];
    Line e1Chord(h1, e1[n1 - 1]);
    const Point2d b2 = m_standardHead ? h2 : Point2d(0.0, 0.0);

    const double base = GetBaseForHeadPatch();
    const double w1 = WidthAbs(m_radialGoreList.front().width);
    // An inner width of exactly 100 percent means that the sides run parallel.
    const bool parallel = m_radialGoreList.front().innerWidth == 100.0;
    // Wide means parallel gores and a head base more than three gores across: with a first width
    // of 1000 the base must exceed 3000. The gores then start along the head instead of fanning
    // out from near one point.
    const bool wide = base > 3.0 * w1 && parallel;
    const bool wideHead = m_standardHead && wide;
    // Sharing out the head base only means something where there is a head base.
    const bool nonOverlapping = m_standardHead && m_nonOverlappingHead;
    // On a wide head the first seam lies along the head base, from h2 to h1. The chord of edge run
    // 1 shrinks to a point, which the search for innerNext below recognises and passes over.
    if (wideHead) {
        I = h2;
        O = h1;
        e1Chord = Line(h1, h1);
    }

    double sumInner = 0.0;
    for (const RadialGore& gore : m_radialGoreList)
        sumInner += gore.innerWidth;
    // Tells on which side in x edge run 2 ends. The half widths laid off from the centre take
    // their sign from it, so that the fan opens from run 1 towards run 2 on either hand.
    const bool right = e2[n2 - 1].x > e1[n1 - 1].x;
    double cumBase = 0.0;

    // These live outside the loop on purpose: when a line misses what it should cross, its point
    // keeps the value from the gore before.
    Point2d nextOuter, side1Outer, innerNext;
    Point2d firstInner;
    const int count = static_cast<int>(m_radialGoreList.size());
    for (int i = 0; i < count; ++i) {
        const RadialGore& input = m_radialGoreList[static_cast<size_t>(i)];
        const bool first = i == 0;
        const bool last = i == count - 1;
        const double W = WidthAbs(input.width);
        const double overlap = input.overlap;
        // The last gore has no neighbour to lie over, so its outer width goes without the overlap.
        const double Wout = last ? W : W + overlap;

        double Win = 0.0;
        double WinOv = 0.0;
        if (nonOverlapping) {
            // A zero sum of inner widths has no share to hand out.
            Win = sumInner != 0.0 ? input.innerWidth * base / sumInner : 0.0;
            // The running sum takes the bare share, before the overlap is added, so the boundaries
            // fill the head base exactly. Two gores of inner width 50 on a base of 400 with
            // overlap 20 end at 200 and 400, while their inner widths are 220 and 200.
            cumBase += Win;
            if (!last)
                Win += overlap;
            WinOv = Win;
        } else if (m_standardHead && input.innerWidth < 0.0) {
            // A negative inner width at a standard head asks for the whole head base. The matching
            // percentage is written back to the input after the loop.
            Win = WinOv = base;
        } else {
            // The inner width is a percentage of the outer one: 40 with a width of 1000 gives 400.
            Win = input.innerWidth * W / 100.0;
            WinOv = Win + overlap;
        }

        const bool narrowHeadStart = first && m_standardHead && !wide && !nonOverlapping;
        if (first) {
            // The first seam starts half an inner width back, against the direction of edge run
            // 2's chord, or on a wide head beyond h2, away from h1. The shifted point is kept in
            // firstInner because the step to the next seam starts from it.
            const Point2d u = wideHead ? Unit(h1 - h2) : Unit(e2[n2 - 1] - h2);
            I = I - u * (Win / 2.0);
            firstInner = I;
        }
        const Point2d A = O.translate_orthogonal(I, -Wout);
        Point2d Bs;
        if (narrowHeadStart)
            Bs = right ? c + Point2d(WinOv / 2.0, 0.0) : c - Point2d(WinOv / 2.0, 0.0);
        else if (nonOverlapping)
            Bs = h1.translate_toward(h2, cumBase).translate_orthogonal(A, overlap);
        else
            Bs = I.translate_orthogonal(O, WinOv);

        // C2 and D2 mark the same side without the overlap, which is where the next gore's seam
        // belongs. The gore is cut along side2Line, but the walk goes on from nextLine; using one
        // for the other would add an overlap to the spacing at each seam.
        const Point2d C2 = O.translate_orthogonal(I, -W);
        Point2d D2 = I.translate_orthogonal(O, Win);
        if (narrowHeadStart)
            D2 = right ? c + Point2d(Win / 2.0, 0.0) : c - Point2d(Win / 2.0, 0.0);
        const Line nextLine = Extend(D2, C2, 2.0);
        const Line side2Line = Extend(Bs, A, 3.0);
        Line side1Line = Extend(I, O, 3.0);

        // At a standard head a side can leave through edge run 1 before it reaches the outline, so
        // that run is tried second.
        if (!FirstCrossing(curve, nc, nextLine, nextOuter) && m_standardHead)
            FirstCrossing(e1, n1, nextLine, nextOuter);
        // The same second try for the near side, except that the first gore simply starts at h1.
        if (!FirstCrossing(curve, nc, side1Line, side1Outer) && m_standardHead) {
            if (first)
                side1Outer = h1;
            else
                FirstCrossing(e1, n1, side1Line, side1Outer);
        }
        {
            // Finds the inner end of the present seam, which the move to the next one starts from.
            // It is the crossing with edge run 1's chord, or h1 for kind 2; failing both, the line
            // from h1 to b2 is tried, which is the head base at a standard head.
            Point2d hit;
            const bool degenerate = e1Chord.first == e1Chord.second;
            const int kind =
                degenerate ? 0 : GeomUtil::LineLineIntersect(side1Line.first, side1Line.second, e1Chord.first,
                                                             e1Chord.second, hit);
            if (kind == 1)
                innerNext = hit;
            else if (kind == 2)
                innerNext = h1;
            else
                SegmentCrossing(side1Line, Line(h1, b2), innerNext);
        }
        // The first gore is bounded by the ply's own edge and not by the shifted seam. The swap
        // has to wait until here, because side1Outer and innerNext are found from the unswapped
        // line.
        if (first)
            side1Line = wideHead ? Extend(h1, h2, 2.0) : Extend(h1, e1[n1 - 1], 2.0);

        // The gore is a bare pointer until m_developedGores takes it at the end of the pass; from
        // then on the list owns it and the destructor deletes it.
        auto* gore = new DevelopedGore;
        gore->overlap = overlap;
        gore->material = input.material;
        if (!m_standardHead) {
            // A single gore is both first and last, and this branch wins: edge run 2 is then cut
            // at the far side instead of being taken whole.
            if (first) {
                gore->edge1Piece = WholeRun(e1, n1);
                gore->edge2Piece = GoreCut(e2, n2, Line(corner, side1Line.second), side2Line);
                gore->outerPiece = GoreCut(curve, nc, side1Line, side2Line);
                if (!gore->edge2Piece.empty() && !gore->outerPiece.empty())
                    gore->side2 = {gore->edge2Piece.back(), gore->outerPiece.back()};
            } else if (last) {
                gore->edge1Piece = GoreCut(e1, n1, Line(corner, side2Line.first), side1Line);
                gore->edge2Piece = WholeRun(e2, n2);
                gore->outerPiece = CutToEnd(curve, nc, side1Line, Line(h2, e2[n2 - 1]));
                if (!gore->edge1Piece.empty() && !gore->outerPiece.empty())
                    gore->side1 = {gore->edge1Piece.back(), gore->outerPiece.front()};
            } else {
                // A middle gore takes each run from the corner as far as its own side line. A
                // piece stays empty where that line does not cross the run.
                gore->edge1Piece = GoreCut(e1, n1, Tiny(corner), side1Line);
                gore->edge2Piece = GoreCut(e2, n2, Tiny(corner), side2Line);
                gore->outerPiece = GoreCut(curve, nc, side1Line, side2Line);
                const Piece& p1 = gore->edge1Piece;
                const Piece& p2 = gore->edge2Piece;
                const Piece& outer = gore->outerPiece;
                // Without an outline piece there is no outer end for either side, so both stay
                // empty, and later code has to test them before taking their ends.
                if (!outer.empty()) {
                    if (!p1.empty() && !p2.empty()) {
                        gore->side1 = {p1.back(), outer.front()};
                        gore->side2 = {p2.back(), outer.back()};
                    } else if (!p1.empty()) {
                        // When only one run is reached, both sides start on it: one where the side
                        // line cuts the run, the other at the run's corner end.
                        gore->side1 = {p1.back(), outer.front()};
                        gore->side2 = {p1.front(), outer.back()};
                    } else if (!p2.empty()) {
                        gore->side1 = {p2.front(), outer.front()};
                        gore->side2 = {p2.back(), outer.back()};
                    }
                }
            }
        } else {
            // The feet of the two sides on the head base, used wherever a side does not reach its
            // edge run. A side that misses the base too falls back to the head's end on its own
            // hand.
            Point2d x1 = h1, x2 = h2;
            const bool hasX1 = SegmentCrossing(side1Line, headBase, x1);
            const bool hasX2 = SegmentCrossing(side2Line, headBase, x2);
            if (!hasX1)
                x1 = h1;
            if (!hasX2)
                x2 = h2;
            Piece& p1 = gore->edge1Piece;
            Piece& p2 = gore->edge2Piece;
            Piece& outer = gore->outerPiece;
            if (first) {
                // When the far side does not cross edge run 1, the first gore borders the whole of
                // that run.
                p1 = GoreCut(e1, n1, Tiny(h1), side2Line);
                if (p1.empty())
                    p1 = WholeRun(e1, n1);
                p2 = GoreCut(e2, n2, Tiny(h2), side2Line);
                outer = wide ? GoreCut(curve, nc, Tiny(curve[0]), side2Line) : GoreCut(curve, nc, side1Line, side2Line);
                // An empty piece of edge run 2 means that the far side comes down on the head
                // base, so the base ends at its foot x2. Otherwise the side stands on the run and
                // the base spans the whole head.
                if (p2.empty()) {
                    gore->basePiece = {p1.front(), x2};
                    if (!outer.empty())
                        gore->side2 = {x2, outer.back()};
                } else if (!outer.empty()) {
                    gore->side2 = {p2.back(), outer.back()};
                    gore->basePiece = {p1.front(), p2.front()};
                } else {
                    // No outline lies between the sides here, so the gore is closed by one line
                    // from edge run 1 straight to edge run 2.
                    gore->side1 = {p1.back(), p2.back()};
                    gore->basePiece = {p1.front(), p2.front()};
                }
            } else if (last) {
                p2 = WholeRun(e2, n2);
                outer = CutToEnd(curve, nc, side1Line, Line(side2Line.second, e2[n2 - 1]));
                // The stretch of edge run 1 between the two sides is tried first, then the stretch
                // from h1 to the near side. If neither exists the near side stands on the head
                // base at x1.
                p1 = GoreCut(e1, n1, side1Line, side2Line);
                if (p1.empty())
                    p1 = GoreCut(e1, n1, Tiny(h1), side1Line);
                if (p1.empty()) {
                    gore->basePiece = {x1, h2};
                    if (!outer.empty())
                        gore->side1 = {gore->basePiece.front(), outer.front()};
                } else if (!outer.empty()) {
                    gore->side1 = {p1.back(), outer.front()};
                    gore->basePiece = {p1.front(), p2.front()};
                }
            } else {
                p1 = wide ? GoreCut(e1, n1, side1Line, side2Line) : GoreCut(e1, n1, Tiny(h1, -1.0), side1Line);
                p2 = GoreCut(e2, n2, Tiny(h2), side2Line);
                outer = GoreCut(curve, nc, side1Line, side2Line);
                if (!outer.empty()) {
                    // Each side stands on its edge run where it reaches it and on the head base
                    // otherwise. A gore in the middle of a wide head may touch neither run; its
                    // sides then start at x1 and x2 and its base is the line between them.
                    const Point2d s1 = !p1.empty() ? p1.back() : x1;
                    const Point2d s2 = !p2.empty() ? p2.back() : x2;
                    gore->side1 = {s1, outer.front()};
                    gore->side2 = {s2, outer.back()};
                    gore->basePiece = {!p1.empty() ? p1.front() : s1, !p2.empty() ? p2.front() : s2};
                } else if (!p1.empty() && !p2.empty()) {
                    gore->side1 = {p1.back(), p2.back()};
                    gore->basePiece = {p1.front(), p2.front()};
                }
            }
        }

        // The next seam.
        const Point2d oldI = first ? firstInner : innerNext;
        I = oldI;
        O = side1Outer;
        // The angle between this seam's outline point and the next one's, seen from the fan
        // centre. Turning the inner end by the same angle keeps it in step with the outer end.
        const double theta = angle_about(side1Outer, nextOuter, c);
        if (!m_standardHead && !last) {
            // Corrects the seam by half the difference between this gore's and the next
            // one's width where the centre projects onto the seam.
            const RadialGore& next = m_radialGoreList[static_cast<size_t>(i + 1)];
            // The next gore's widths as they will be laid: the outer one with its overlap, the
            // inner one as a percentage of that.
            const double Wn = WidthAbs(next.width) + next.overlap;
            const double WnIn = next.innerWidth * Wn / 100.0;
            Point2d outerPt, innerPt;
            if (first && !gore->edge1Piece.empty()) {
                outerPt = gore->edge1Piece.back();
                innerPt = gore->edge1Piece.front();
            } else if (!first && !gore->outerPiece.empty() && !gore->side1.empty()) {
                outerPt = gore->outerPiece.front();
                innerPt = gore->side1.front();
            }
            double t = 0.0;
            GeomUtil::FindClosestPointOnLine(outerPt, innerPt, c, t);
            // t runs from 0 at the outer end to 1 at the inner end, and both widths are
            // interpolated there. For 1000 to 400 against 800 to 320 at t = 0.5 they are 700 and
            // 560, so the seam moves by half the difference, 70. Equal gores without overlap give
            // 0.
            const double d = ((Wout + t * (Win - Wout)) - (Wn + t * (WnIn - Wn))) * 0.5;
            I = oldI.translate_orthogonal(O, d);
            O = O.translate_orthogonal(oldI, -d);
        }
        m_developedGores.push_back(gore);
        // At a standard head the seams after the first gore and before the last start half an
        // inner width from the centre along x, since turning about a centre on the head base
        // itself would not place them there.
        if (m_standardHead && (first || i == count - 2))
            I = right ? c - Point2d(WinOv / 2.0, 0.0) : c + Point2d(WinOv / 2.0, 0.0);
        else
            I = I.rotate_about(-theta, c);
        O = nextOuter;
        // Shared head bases override the turned point: the next seam starts exactly where the
        // shares so far end. This has to follow the steps above, which would otherwise overwrite
        // it.
        if (nonOverlapping)
            I = h1.translate_toward(h2, cumBase);
    }

    // Has to follow the loop, since each extra gore is derived from the finished side of the gore
    // it lies beside.
    AddExtraGores(c, m_curvePoints, m_numCurvePoints);

    if (m_standardHead) {
        // Replaces the negative marker with the percentage that was used: a base of 300 and a
        // width of 1200 store 25, which gives 300 again. It waits until the loop is done because
        // the marker selects the branch there.
        for (RadialGore& gore : m_radialGoreList) {
            const double W = WidthAbs(gore.width);
            // A gore without width has no inner share to write back.
            if (gore.innerWidth < 0.0 && W > 0.0)
                gore.innerWidth = base * 100.0 / W;
        }
    }
    // Cleared last, so that every early return above leaves the gores due for development.
    m_goresDirty = false;
}

// Lays one additional gore along the whole of edge run 1, of edge run 2, or both. Its outline
// point Q comes from the run's chord offset by the neighbour's overlap; the neighbour's side is
// then turned about the fan centre until it passes Q, and its crossing with the opposite run gives
// the other point of the new side. The runs are not checked here: DevelopGores has done so before
// the call.
void CRadialPatchGores::AddExtraGores(Point2d centre, Point2d* curve, int n)
{
    if (m_developedGores.empty() || m_radialGoreList.empty() || curve == nullptr || n < 2)
        return;
    const Point2d* e1 = m_edge1Points;
    const Point2d* e2 = m_edge2Points;
    const int n1 = m_numEdge1Points;
    const int n2 = m_numEdge2Points;
    const Point2d h1 = e1[0];
    const Point2d h2 = e2[0];
    const Line headBase(h1, h2);

    if (m_firstExtraGoresEnabled) {
        const double X = m_radialGoreList.front().overlap;
        const Point2d farEnd = e1[n1 - 1].translate_orthogonal(h1, -X);
        const Point2d start = h1.translate_orthogonal(farEnd, X);
        Point2d Q;
        FirstCrossing(curve, n, Extend(start, farEnd, 2.0), Q);
        const DevelopedGore* firstGore = m_developedGores.front();
        const Point2d si = !firstGore->side2.empty() ? firstGore->side2.front() : Point2d();
        const Point2d so = !firstGore->side2.empty() ? firstGore->side2.back() : Point2d();
        // angle_about gives no sign, so the sense is chosen here: plus turns the first gore's far
        // side, and the extra gore at the other end uses minus.
        const double phi = angle_about(so, Q, centre);
        Point2d E;
        FirstCrossing(e2, n2, Extend(si.rotate_about(phi, centre), so.rotate_about(phi, centre), 2.0), E);
        const Line sideLine = Extend(E, Q, 2.0);
        const Line chord1 = Extend(h1, e1[n1 - 1], 2.0);

        auto* gore = new DevelopedGore;
        gore->edge1Piece = WholeRun(e1, n1);
        gore->edge2Piece = m_standardHead ? GoreCut(e2, n2, Tiny(h2), sideLine) : GoreCut(e2, n2, chord1, sideLine);
        gore->outerPiece = GoreCut(curve, n, chord1, sideLine);
        const Piece& p2 = gore->edge2Piece;
        const Piece& outer = gore->outerPiece;
        if (!m_standardHead) {
            if (!p2.empty() && !outer.empty())
                gore->side2 = {p2.back(), outer.back()};
        } else if (!outer.empty()) {
            Point2d x = h2;
            if (!SegmentCrossing(sideLine, headBase, x))
                x = h2;
            gore->side2 = {!p2.empty() ? p2.back() : x, outer.back()};
            // The base spans the whole head when the side reaches edge run 2, and otherwise stops
            // where the side meets the head base.
            gore->basePiece = {h1, !p2.empty() ? h2 : gore->side2.front()};
        }
        gore->material = m_firstExtraGoreMaterial;
        gore->overlap = 0.0;
        // Going in at the front moves every other gore up by one, which
        // GetOutlineGoreIntersectPoints allows for by passing over index 0.
        m_developedGores.insert(m_developedGores.begin(), gore);
    }

    if (m_lastExtraGoresEnabled) {
        const double Z = m_radialGoreList.back().overlap;
        const Point2d farEnd = e2[n2 - 1].translate_orthogonal(h2, Z);
        const Point2d start = h2.translate_orthogonal(farEnd, -Z);
        Point2d Q;
        FirstCrossing(curve, n, Extend(start, farEnd, 2.0), Q);
        // The first extra gore may already be in the list, but it went in at the front, so the
        // back is still the last gore of the ply's own.
        const DevelopedGore* lastGore = m_developedGores.back();
        const Point2d si = !lastGore->side1.empty() ? lastGore->side1.front() : Point2d();
        const Point2d so = !lastGore->side1.empty() ? lastGore->side1.back() : Point2d();
        const double phi = angle_about(so, Q, centre);
        Point2d E;
        FirstCrossing(e1, n1, Extend(si.rotate_about(-phi, centre), so.rotate_about(-phi, centre), 2.0), E);
        const Line sideLine = Extend(E, Q, 2.0);
        const Line chord2 = Extend(h2, e2[n2 - 1], 2.0);

        auto* gore = new DevelopedGore;
        gore->edge2Piece = WholeRun(e2, n2);
        gore->edge1Piece = GoreCut(e1, n1, chord2, sideLine);
        gore->outerPiece = CutToEnd(curve, n, sideLine, chord2);
        const bool atHead = m_parent != nullptr && m_parent->GetLocation() == PatchLocation::Head;
        // A base is also needed without a standard head when the side never reaches edge run 1, or
        // when the ply sits at the head.
        if (m_standardHead || gore->edge1Piece.empty() || atHead) {
            Point2d x = h1;
            if (!SegmentCrossing(sideLine, headBase, x))
                x = h1;
            gore->basePiece = {x, h2};
        }
        if (!gore->outerPiece.empty()) {
            if (!gore->edge1Piece.empty())
                gore->side1 = {gore->edge1Piece.back(), gore->outerPiece.front()};
            else if (!gore->basePiece.empty())
                gore->side1 = {gore->basePiece.front(), gore->outerPiece.front()};
        }
        gore->material = m_lastExtraGoreMaterial;
        gore->overlap = 0.0;
        m_developedGores.push_back(gore);
    }
}

// Collects the outline points where the ply's own gores meet, leaving out those next to an extra
// gore. n is set to 0 first, so it is valid on the null returns too.
Point2d* CRadialPatchGores::GetOutlineGoreIntersectPoints(int& n, bool)
{
    n = 0;
    if (m_developedGores.empty() || m_edge1Points == nullptr || m_radialGoreList.empty())
        return nullptr;
    std::vector<Point2d> points;
    const size_t count = m_developedGores.size();
    // The last piece ends at the end of the outline and not at a seam, so the loop stops before
    // it. Three gores with both extras make five pieces: of 0 to 3, the first and the last are
    // passed over, which leaves the two seams between the three.
    for (size_t k = 0; k + 1 < count; ++k) {
        if (k == 0 && m_firstExtraGoresEnabled)
            continue;
        // This is the last of the ply's own gores, and its far end borders the extra one.
        if (k + 2 == count && m_lastExtraGoresEnabled)
            continue;
        const DevelopedGore* gore = m_developedGores[k];
        // A gore that never reaches the outline at a standard head has its seam end on edge run 1
        // instead.
        if (!gore->outerPiece.empty())
            points.push_back(gore->outerPiece.back());
        else if (m_standardHead && !gore->edge1Piece.empty())
            points.push_back(gore->edge1Piece.back());
    }
    return newarray::CopyOrNull(points, n);
}

// Builds a closed region on the corner side of the trim line and cuts each gore's pieces to it.
// Gores that the line does not cross are only marked, not changed.
void CRadialPatchGores::TrimDevelopedGores(std::vector<Point2d> line, Point2d corner, Point2d edge1End,
                                           Point2d edge2End)
{
    if (line.size() < 2)
        return;
    // The trim line carried 200 mm on past both ends, closed round the corner side.
    std::vector<Point2d> region;
    // A negative distance moves the point away from its neighbour, so each end is carried on in
    // its own direction and the region reaches past the gores.
    region.push_back(line[0].translate_toward(line[1], -kTrimReach));
    region.insert(region.end(), line.begin(), line.end());
    region.push_back(line.back().translate_toward(line[line.size() - 2], -kTrimReach));
    // The sum of the directions from both run ends to the corner points out beyond the corner.
    // With the corner at (0,0) and ends at (1000,0) and (0,1000) it is (-1000,-1000), so the added
    // vertex lies well behind the corner.
    const Point2d v = (corner - edge1End) + (corner - edge2End);
    if (corner.y < region.front().y || corner.y < region.back().y)
        region.push_back(corner + v);
    region.push_back(region.front());

    Point2d* perimeter = region.data();
    const int count = static_cast<int>(region.size());
    // Only a negative answer counts as outside; any other leaves the point in the region.
    const auto outside = [&](const Point2d& p) { return GeomUtil::PointInPerimeter(perimeter, count, p) < 0; };
    for (DevelopedGore* gore : m_developedGores) {
        const std::vector<Point2d> outline = gore->GetOutline();
        // No cut means that the gore lies wholly on one side of the region's border, so testing
        // the ends of its pieces is enough to tell which. It is marked as trimmed when none of
        // them is outside, and the mark is cleared otherwise.
        if (GeomUtil::GetPolylineCutToPerimeter(outline, region).empty()) {
            bool inside = true;
            for (const Piece* piece : {&gore->edge1Piece, &gore->edge2Piece, &gore->side1})
                if (!piece->empty() && (outside(piece->front()) || outside(piece->back())))
                    inside = false;
            if (!gore->side2.empty() && (outside(gore->side2.front()) || outside(gore->side2.back())))
                inside = false;
            gore->trimmed = inside;
            continue;
        }
        bool changed = false;
        // The pieces are taken in order round the gore, and changed tells each call whether an
        // earlier piece was already cut. The call stands before the ||, since the other way round
        // the first cut would stop the remaining pieces from being processed.
        for (Piece* piece : {&gore->edge1Piece, &gore->side1, &gore->outerPiece, &gore->side2, &gore->edge2Piece})
            if (!piece->empty())
                changed = GeomUtil::GetPolylineSimpleDifference(*piece, region, line, changed) || changed;
        // The detail lines come last so that they get the final state of changed; their own
        // results do not alter it.
        for (Piece& detail : gore->detailLines)
            GeomUtil::GetPolylineSimpleDifference(detail, region, line, changed);
    }
}
