// The wrap-around reef gores laid flat: one walk round the reef point that measures a
// set's last gap while the widths are solved and develops every gore afterwards.
#include "patches/CWrapRadialGores.h"

#include "geometry/GeomUtil.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using DevelopedRun = std::unique_ptr<Point2d[]>;

struct Line {
    Point2d a;
    Point2d b;
};

// The line through a and b carried on beyond each end by twice its length.
Line Extended(const Point2d& a, const Point2d& b)
{
    // The result is five times as long as the segment: (0,0) to (10,0) becomes (-20,0) to (30,0).
    // Two equal points give d of zero and so a line without direction.
    const Point2d d = b - a;
    return {a - d * 2.0, b + d * 2.0};
}

Point2d Unit(const Point2d& v)
{
    const double len = v.norm();
    return len > 0.0 ? v * (1.0 / len) : Point2d(0.0, 0.0);
}

// Gives the unsigned angle at c, from 0 to pi, so callers must add the sense of turning
// themselves. The clamp keeps a cosine that rounding has pushed just past 1 from making acos
// return NaN, and a point lying on c gives 0 instead of a division by zero.
double AngleAt(const Point2d& c, const Point2d& p, const Point2d& q)
{
    const Point2d u = p - c;
    const Point2d v = q - c;
    const double lu = u.norm();
    const double lv = v.norm();
    if (lu == 0.0 || lv == 0.0)
        return 0.0;
    return std::acos(std::clamp((u.x * v.x + u.y * v.y) / (lu * lv), -1.0, 1.0));
}

// Copies out the part of a polyline between two cutting lines. A null run, fewer than two points
// or a cut that yields nothing all come back as an empty vector, so callers must test for empty
// before they use front() or back().
std::vector<Point2d> Cut(const Point2d* pts, int n, const Line& from, const Line& to)
{
    if (pts == nullptr || n < 2)
        return {};
    int m = 0;
    DevelopedRun piece(GeomUtil::GetSegmentPointsPlanes(const_cast<Point2d*>(pts), n, from.a, from.b, to.a, to.b, m));
    if (piece == nullptr || m < 1)
        return {};
    return std::vector<Point2d>(piece.get(), piece.get() + m);
}

// The line a piece taken from a run's first point, or up to its last, is cut at.
Line AtPoint(const Point2d& p) { return {p, p + Point2d(1.0, 1.0)}; }

std::vector<Point2d> Whole(const Point2d* pts, int n)
{
    return pts != nullptr && n > 0 ? std::vector<Point2d>(pts, pts + n) : std::vector<Point2d>();
}

} // namespace

// Lays the gores one after another, carrying the outer point P along the outline and the inner
// point S round the centre. Develop fills m_developedGores and returns 0; the other walks stop
// before the last gore and return the gap left, as a signed percentage of the luff length. With ok
// false the returned number must not be used as a width.
double CWrapRadialGores::WalkGores(Walk walk, bool& ok)
{
    ok = true;
    const int n = static_cast<int>(m_radialGoreList.size());
    const double luff = m_sail != nullptr ? m_sail->GetLuffLength() : 0.0;
    if (n == 0 || luff == 0.0 || m_edgeRun == nullptr || m_reefBase == nullptr || m_reefBaseCount < 1 ||
        m_curvePoints == nullptr || m_numCurvePoints < 2 || m_edge1Points == nullptr || m_numEdge1Points < 1 ||
        m_edge2Points == nullptr || m_numEdge2Points < 1) {
        ok = false;
        return 0.0;
    }
    const bool develop = walk == Walk::Develop;
    const bool leech = m_parent != nullptr && m_parent->GetLocation() == PatchLocation::ReefLeech;
    const int upperCount = GetNumUpper();
    const Point2d base0 = m_reefBase[0];
    const Point2d baseEnd = m_reefBase[m_reefBaseCount - 1];
    const Point2d u = Unit(baseEnd - base0);
    const Point2d a0 = m_edge1Points[0];
    const Point2d aEnd = m_edge1Points[m_numEdge1Points - 1];
    const Line chordA = Extended(a0, aEnd);
    const Point2d c = find_centroid();
    // S and P are the inner and outer ends of the current gore's near side. K is the point that
    // gets turned about c to give the next S, and outwardEnd keeps the outer end of the latest far
    // side for the gap measurement after the loop.
    Point2d S = base0;
    Point2d P = m_edgeRun[m_edgeRunCount - 1];
    Point2d K = S;
    Point2d outwardEnd = P;
    int lastLaid = -1;
    for (int k = 0; k < n; ++k) {
        const RadialGore& gore = m_radialGoreList[static_cast<size_t>(k)];
        const bool first = k == 0;
        const bool last = k == n - 1;
        const bool lastUpper = k + 1 == upperCount;
        const bool upper = k < upperCount;
        const bool firstLower = k == upperCount;
        // E and G are the outer and inner widths, O and B the same with the overlap added. With an
        // outer width of 2000, innerWidth 10 and overlap 300, G is 200, O is 2300 and B is 500.
        // The last gore has no neighbour to lap onto, so its O stays at E.
        double E = WidthAbs(gore.width);
        double O = last ? E : E + gore.overlap;
        double G = gore.innerWidth * E / 100.0;
        double B = gore.overlap + G;
        double overlap = gore.overlap;
        if (first)
            S = S - u * (G / 2.0);
        // On the leech the gores are laid towards the other side, so all offsets along the normal
        // change sign together. The half-width shift of the first S comes before this and
        // therefore uses the positive G.
        if (leech) {
            E = -E;
            O = -O;
            G = -G;
            B = -B;
            overlap = -overlap;
        }
        // The first lower gore does not continue from the turned S: it starts again beside base0,
        // square to the reef base, by half of B. B already carries the leech sign here, so this
        // must stay below the sign change.
        if (firstLower)
            S = base0 + u.perp() * (B / 2.0);
        const Line nearLine = first ? chordA : Line{P - (S - P) * 2.0, S + (S - P) * 2.0};
        Line farSide;
        Line farCut;
        if (lastUpper) {
            const Point2d shift = Unit(base0 - baseEnd).rotate(-M_PI / 2.0) * overlap;
            farCut = {base0, baseEnd};
            // The reef base ends on the outline, so the chord moved off it stops short
            // of the outline: it is carried on as the other far sides are.
            farSide = Extended(base0 + shift, baseEnd + shift);
            outwardEnd = farSide.b;
        } else {
            // The far side is set off square to the near side, by the inner widths at S and the
            // outer widths at P. Extended is given the inner point first, so that farSide.b lies
            // beyond the outer end; swapping the arguments would turn outwardEnd inward and spoil
            // the measured gap.
            const Point2d nrm = Unit(S - P).perp();
            const Point2d q1 = P + nrm * O;
            const Point2d q2 = S + nrm * B;
            const Point2d f1 = P + nrm * E;
            const Point2d f2 = S + nrm * G;
            farSide = Extended(f2, f1);
            farCut = Extended(q2, q1);
            outwardEnd = farSide.b;
        }
        Point2d nextP = P;
        const bool met = GeomUtil::PolylineLineIntersect(m_curvePoints, m_numCurvePoints, farSide.a, farSide.b, nextP);
        Point2d X = P;
        GeomUtil::PolylineLineIntersect(m_curvePoints, m_numCurvePoints, nearLine.a, nearLine.b, X);
        if (first) {
            K = S;
        } else {
            Point2d hit;
            // K is where the near side meets the chord of edge 1. When the intersection returns 2,
            // base0 stands in for it, and otherwise only the developing walk tries the line from
            // a0 to the origin.
            const int r = GeomUtil::LineLineIntersect(nearLine.a, nearLine.b, chordA.a, chordA.b, hit);
            if (r == 1) {
                K = hit;
            } else if (r == 2) {
                K = base0;
            } else if (develop &&
                       GeomUtil::LineLineIntersect(nearLine.a, nearLine.b, a0, Point2d(0.0, 0.0), hit) == 1) {
                // The measuring walk keeps the previous reference here.
                K = hit;
            }
        }
        if (develop) {
            auto* developed = new DevelopedGore();
            developed->overlap = overlap;
            developed->material = gore.material;
            const int nc = m_numCurvePoints;
            // The last lower gore runs to the end of the outline and has no far side. The cut on
            // the edge run lies at the back of the piece, or at the front once it is reversed,
            // which is why side1 picks its inner end by case. An uncut run is used whole and
            // unreversed, so there the back is taken again.
            if (last && !upper) {
                const bool onlyLower = firstLower;
                std::vector<Point2d> inner = Cut(m_edgeRun, m_edgeRunCount, AtPoint(m_edgeRun[0]), nearLine);
                bool whole = false;
                if (!onlyLower) {
                    std::reverse(inner.begin(), inner.end());
                    if (inner.empty()) {
                        inner = Whole(m_edgeRun, m_edgeRunCount);
                        whole = true;
                    }
                }
                developed->edge2Piece = inner;
                // Unless it is the only lower gore, the outline is searched from its middle point
                // on, so a crossing in the first half cannot be picked up. With nc of 9 the search
                // starts at index 4 and covers 5 points.
                const int half = onlyLower ? 0 : nc / 2;
                developed->outerPiece =
                    Cut(m_curvePoints + half, nc - half, nearLine, AtPoint(m_curvePoints[nc - 1]));
                if (!inner.empty() && !developed->outerPiece.empty())
                    developed->side1 = {onlyLower || whole ? inner.back() : inner.front(),
                                        developed->outerPiece.front()};
            } else if (first && !lastUpper) {
                developed->edge1Piece = Whole(m_edge1Points, m_numEdge1Points);
                developed->edge2Piece = Cut(m_reefBase, m_reefBaseCount, AtPoint(base0), farCut);
                developed->outerPiece = Cut(m_curvePoints, nc, nearLine, farCut);
                if (!developed->edge2Piece.empty() && !developed->outerPiece.empty())
                    developed->side2 = {developed->edge2Piece.back(), developed->outerPiece.back()};
            } else if (lastUpper) {
                developed->edge1Piece = first ? Whole(m_edge1Points, m_numEdge1Points)
                                              : Cut(m_edge1Points, m_numEdge1Points, AtPoint(a0), nearLine);
                developed->edge2Piece = Whole(m_reefBase, m_reefBaseCount);
                developed->outerPiece = Cut(m_curvePoints, nc, nearLine, farCut);
                if (!developed->edge1Piece.empty() && !developed->outerPiece.empty())
                    developed->side1 = {developed->edge1Piece.back(), developed->outerPiece.front()};
            } else if (upper) {
                // If the far cut leaves a piece of the reef base, the gore spans the corner at a0
                // and takes a piece of both edges. If not, both cuts fall on edge 1, and side2
                // then starts at the front of that piece instead of the back of the reef base
                // piece.
                developed->edge2Piece = Cut(m_reefBase, m_reefBaseCount, AtPoint(base0), farCut);
                developed->edge1Piece = developed->edge2Piece.empty()
                                            ? Cut(m_edge1Points, m_numEdge1Points, farCut, nearLine)
                                            : Cut(m_edge1Points, m_numEdge1Points, AtPoint(a0), nearLine);
                developed->outerPiece = Cut(m_curvePoints, nc, nearLine, farCut);
                if (!developed->edge1Piece.empty() && !developed->outerPiece.empty()) {
                    developed->side1 = {developed->edge1Piece.back(), developed->outerPiece.front()};
                    developed->side2 = {developed->edge2Piece.empty() ? developed->edge1Piece.front()
                                                                      : developed->edge2Piece.back(),
                                        developed->outerPiece.back()};
                }
            } else {
                developed->edge1Piece = Cut(m_edgeRun, m_edgeRunCount, farCut, nearLine);
                developed->outerPiece = Cut(m_curvePoints, nc, nearLine, farCut);
                if (!developed->edge1Piece.empty() && !developed->outerPiece.empty()) {
                    developed->side1 = {developed->edge1Piece.back(), developed->outerPiece.front()};
                    developed->side2 = {developed->edge1Piece.front(), developed->outerPiece.back()};
                }
            }
            // A gore is added even when some of its pieces came out empty, so that its index here
            // stays the same as in m_radialGoreList.
            m_developedGores.push_back(developed);
        } else if (!met) {
            ok = false;
        }
        // A measuring walk that misses the outline leaves P where it was and carries on with ok
        // false, while the developing walk takes nextP in either case.
        P = develop || met ? nextP : P;
        lastLaid = k;
        // Measuring stops one gore short, because that gore's width is what is being sought: with
        // five gores it stops after index 3, and the Upper walk with three upper gores stops after
        // index 1. A single gore is laid and then ends the loop.
        if (!develop && (k + 1 >= n || k + 2 == n || (walk == Walk::Upper && k + 2 == upperCount)))
            break;
        // The next gore's inner end turns round the centre as far as its outer end
        // moved along the outline.
        const double a = AngleAt(c, P, X);
        S = K.rotate_about(leech ? a : -a, c);
    }
    if (develop)
        return 0.0;
    const bool endedUpper = lastLaid < upperCount - 1;
    const Point2d T = endedUpper ? baseEnd : m_edge2Points[m_numEdge2Points - 1];
    // The foot of T on the segment from the last outer point to the far side's end.
    const Point2d d = outwardEnd - P;
    // t is held to the segment. For P (0,0), outwardEnd (10,0) and T (4,3), t is 0.4, F is (4,0)
    // and the gap is 3. A segment of no length gives t of 0 and measures from P.
    const double dd = d.x * d.x + d.y * d.y;
    const double t = dd > 0.0 ? ((T - P).x * d.x + (T - P).y * d.y) / dd : 0.0;
    const Point2d F = t < 0.0 ? P : t > 1.0 ? outwardEnd : P + d * t;
    double width = (T - F).norm() * 100.0 / luff;
    Point2d hit;
    // The distance alone cannot tell a gap from an overrun, so a crossing of the reef base or of
    // edge 2 on the way to F makes the width negative. The reef base counts only in the Upper
    // walk, since lower gores lie beyond it.
    const bool overshotBase =
        walk == Walk::Upper && GeomUtil::LineProjectedLineIntersect(aEnd, F, base0, baseEnd, hit) == 1;
    const bool overshotB = GeomUtil::LineProjectedLineIntersect(baseEnd, F, m_edge2Points[0],
                                                                m_edge2Points[m_numEdge2Points - 1], hit) == 1;
    if (overshotBase || overshotB)
        width = -width;
    return width;
}

// Rebuilds the developed gores only when they are marked dirty. The old ones must go first because
// WalkGores appends. The mark is cleared whatever ok says, so a walk that gave up leaves the list
// empty until something marks the gores dirty again.
void CWrapRadialGores::DevelopGores()
{
    if (m_radialGoreList.empty())
        DeleteDevelopedGores();
    if (m_radialGoreList.empty() || m_sail == nullptr || m_parent == nullptr || !m_goresDirty)
        return;
    DeleteDevelopedGores();
    bool ok = true;
    WalkGores(Walk::Develop, ok);
    m_goresDirty = false;
}

// Collects the outline corner between each gore and the next, which is the last point of the
// gore's outer piece. The caller owns the returned array and must free it with delete[]; with
// nothing to give, the result is null and n is 0.
Point2d* CWrapRadialGores::GetOutlineGoreIntersectPoints(int& n, bool lower)
{
    n = 0;
    if (m_developedGores.empty() || m_edge1Points == nullptr || m_radialGoreList.empty())
        return nullptr;
    std::vector<Point2d> corners;
    const int count = static_cast<int>(m_developedGores.size());
    for (int i = 0; i + 1 < count; ++i) {
        if ((i == 0 && m_firstExtraGoresEnabled) || (i == count - 2 && m_lastExtraGoresEnabled))
            continue;
        const std::vector<Point2d>& outer = m_developedGores[static_cast<size_t>(i)]->outerPiece;
        if (!outer.empty())
            corners.push_back(outer.back());
    }
    const int collected = static_cast<int>(corners.size());
    // Only the points collected are handed out, however many the division asks for.
    const int from = lower ? std::clamp(m_goreDivision, 0, collected) : 0;
    const int to = lower ? collected : std::clamp(m_goreDivision - 1, 0, collected);
    if (to - from <= 0)
        return nullptr;
    n = to - from;
    auto* points = new Point2d[static_cast<size_t>(n)];
    std::copy(corners.begin() + from, corners.begin() + to, points);
    return points;
}

// Turns a dragged corner into a width by passing the gore's near side, from a to its outline end
// b, and the angle at b to SolveWidthThroughPoint. The index is checked against both lists because
// they may differ in length until the gores are developed again. The leech works with the angle
// negated.
bool CWrapRadialGores::SetWidthFromCornerPoint(int gore, Point2d p)
{
    if (m_developedGores.empty() || m_edge1Points == nullptr || m_sail == nullptr || m_sail->GetLuffLength() == 0)
        return false;
    if (gore < 0 || gore >= static_cast<int>(m_developedGores.size()) ||
        gore >= static_cast<int>(m_radialGoreList.size()))
        return false;
    const DevelopedGore& d = *m_developedGores[static_cast<size_t>(gore)];
    Point2d a;
    Point2d b;
    if (gore == 0 && !d.edge1Piece.empty()) {
        a = d.edge1Piece.front();
        b = d.edge1Piece.back();
    } else if (!d.side1.empty() && !d.outerPiece.empty()) {
        a = d.side1.front();
        b = d.outerPiece.front();
    } else {
        return false;
    }
    const bool leech = m_parent != nullptr && m_parent->GetLocation() == PatchLocation::ReefLeech;
    const double angle = get_angle_about(b, p, a);
    return SolveWidthThroughPoint(a, b, gore, p, leech, leech ? -angle : angle);
}
