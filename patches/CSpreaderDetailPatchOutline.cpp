// A spreader, stanchion or slide patch's outline developed on its covering panel: the
// rounded strip and slot, the oval and the pointed patch, each cut by the sail edge
// and closed by it.
#include "patches/CSpreaderDetailPatch.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "patches/detail/PatchPatternParts.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Straight rows get a point every 0.1 m or so, and both ends.
constexpr double kRowSpacing = 10000.0;
// A rounded end is a half circle of this many points.
constexpr int kCapPoints = 24;
// The oval and the circle: 63 distinct points and the first again, as stored patterns
// were cut from them.
constexpr int kRoundPoints = 64;

// n points from `from` to `to`, n from the length the row stands for.
std::vector<Point2d> Row(Point2d from, Point2d to, double length)
{
    const int n = static_cast<int>(length / kRowSpacing + 2);
    std::vector<Point2d> row;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        row.push_back(to * t + from * (1.0 - t));
    }
    return row;
}

// start turned about centre in equal steps through sweep (radians).
std::vector<Point2d> Cap(Point2d start, Point2d centre, double sweep)
{
    std::vector<Point2d> cap;
    for (int k = 0; k < kCapPoints; ++k)
        cap.push_back(start.rotate_about(static_cast<double>(k) / (kCapPoints - 1) * sweep, centre));
    return cap;
}

std::vector<Point2d> Round(Point2d centre, Point2d v1, Point2d v2)
{
    std::vector<Point2d> round;
    for (int i = 0; i < kRoundPoints - 1; ++i) {
        const double t = modelunits::kTwoPi * i / kRoundPoints;
        round.push_back(centre + v1 * std::cos(t) + v2 * std::sin(t));
    }
    round.push_back(round.front());
    return round;
}

// The sail edge the patch sits on, on the panel: the bottom reversed, the left or the
// right edge; none for another edge.
std::vector<Point2d> EdgeLine(CrossPanel2d& panel, int sailEdge)
{
    int n = 0;
    std::unique_ptr<Point2d[]> pts;
    switch (sailEdge) {
    case EdgeEnum::Foot:
        pts.reset(panel.Get2dBottomPoints(n));
        break;
    case EdgeEnum::Luff:
        pts.reset(panel.GetLeft2d(n));
        break;
    case EdgeEnum::Leech:
        pts.reset(panel.GetRight2d(n));
        break;
    default:
        return {};
    }
    if (!pts || n < 1)
        return {};
    std::vector<Point2d> line(pts.get(), pts.get() + n);
    if (sailEdge == EdgeEnum::Foot)
        std::reverse(line.begin(), line.end());
    return line;
}

// The piece of the sail edge from its crossing with the line a1-a2 to its crossing with
// the line b1-b2. The edge is walked in its own direction and must meet a first; where
// it meets b first (a slot on the leech, whose sides lie the other way round along the
// edge than the strip's) the piece is taken the other way and turned, so the patch is
// still closed.
std::vector<Point2d> SegmentBetween(std::vector<Point2d>& edge, Point2d a1, Point2d a2, Point2d b1, Point2d b2)
{
    const auto piece = [&edge](Point2d c1, Point2d c2, Point2d d1, Point2d d2) {
        int m = 0;
        std::unique_ptr<Point2d[]> points(
            GeomUtil::GetSegmentPointsPlanes(edge.data(), static_cast<int>(edge.size()), c1, c2, d1, d2, m));
        if (!points || m < 1)
            return std::vector<Point2d>{};
        return std::vector<Point2d>(points.get(), points.get() + m);
    };
    std::vector<Point2d> forward = piece(a1, a2, b1, b2);
    if (!forward.empty())
        return forward;
    std::vector<Point2d> backward = piece(b1, b2, a1, a2);
    std::reverse(backward.begin(), backward.end());
    return backward;
}

// The part of line between two of its points, running from `from` to `to`; empty when
// it has fewer than two points.
std::vector<Point2d> LinePartBetween(const std::vector<Point2d>& line, Point2d from, Point2d to)
{
    int n = 0;
    std::unique_ptr<Point2d[]> part(GeomUtil::GetPointsFromPolyLineByPositions(
        const_cast<Point2d*>(line.data()), static_cast<int>(line.size()), from, to, n));
    if (!part || n < 2)
        return {};
    std::vector<Point2d> out(part.get(), part.get() + n);
    if ((out.front() - to).norm() < (out.front() - from).norm())
        std::reverse(out.begin(), out.end());
    return out;
}

// The far cap of a slot of which one side crosses the sail edge at sideCrossing and
// the other ends inside: the edge from that crossing to where the cap crosses it, then
// the cap on to its end inside (side 2 crossed, the cap's start beyond the edge), or the
// cap to the crossing and the edge on to side 1's crossing. Empty unless the cap
// crosses the edge exactly once.
std::vector<Point2d> ClosePartlyCrossedCap(const std::vector<Point2d>& cap, std::vector<Point2d>& edge,
                                           Point2d sideCrossing, bool side2Crossed)
{
    std::vector<Point2d> own = cap;
    const std::vector<Point2d> crossings = GeomUtil::PolylinePolylineIntersect(
        own.data(), static_cast<int>(own.size()), edge.data(), static_cast<int>(edge.size()));
    if (crossings.size() != 1)
        return {};
    const Point2d x = crossings[0];
    std::vector<Point2d> first =
        side2Crossed ? LinePartBetween(edge, sideCrossing, x) : LinePartBetween(cap, cap.front(), x);
    const std::vector<Point2d> second =
        side2Crossed ? LinePartBetween(cap, x, cap.back()) : LinePartBetween(edge, x, sideCrossing);
    if (first.size() < 2 || second.size() < 2)
        return {};
    first.insert(first.end(), second.begin() + 1, second.end());
    return first;
}

} // namespace

std::vector<Point2d> CSpreaderDetailPatch::GetPointsInsideEdge(const std::vector<Point2d>& line, Point2d* edge, int m)
{
    if (line.size() < 2 || edge == nullptr || m < 2)
        return line;
    std::vector<Point2d> own = line;
    const std::vector<Point2d> crossings =
        GeomUtil::PolylinePolylineIntersect(own.data(), static_cast<int>(own.size()), edge, m);
    if (crossings.size() != 2)
        return line;
    int na = 0;
    int nb = 0;
    int nc = 0;
    std::unique_ptr<Point2d[]> a(
        GeomUtil::GetPointsFromPolyLineByPositions(own.data(), static_cast<int>(own.size()), crossings[0], na));
    std::unique_ptr<Point2d[]> b(GeomUtil::GetPointsFromPolyLineByPositions(edge, m, crossings[0], crossings[1], nb));
    std::unique_ptr<Point2d[]> c(GeomUtil::GetPointsFromPolyLineByPositions(
        own.data(), static_cast<int>(own.size()), crossings[1], own.back(), nc));
    if (!a || !b || !c || na <= 1 || nb <= 1 || nc <= 1)
        return line;
    std::vector<Point2d> out(a.get(), a.get() + na);
    out.insert(out.end(), b.get() + 1, b.get() + nb - 1);
    out.insert(out.end(), c.get(), c.get() + nc);
    return out;
}

void CSpreaderDetailPatch::Rebuild2d(Point2d edgeMark, Point2d patchMark, CrossPanel2d& panel)
{
    m_edgeMark = edgeMark;
    m_patchMark = patchMark;
    m_outline2d.clear();
    m_side1_2d.clear();
    m_side2_2d.clear();
    m_edge2d.clear();
    m_aligned = false;
    const Point2d& M = edgeMark;
    const Point2d& Q = patchMark;
    // A patch whose marks coincide has no direction to lay its shape along.
    if (M == Q)
        return;
    const Point2d u = (M - Q).normal();
    const std::vector<Point2d> perimeter = panel.GetPerimeter2DPoints();
    const double w = m_width;
    const double L = m_length;

    if (m_shape == kRoundedStrip) {
        const double sgn = m_sailEdge == EdgeEnum::Leech ? -1.0 : 1.0;
        const Point2d a1 = Q.translate_orthogonal(M, sgn * w * 0.5);
        const Point2d b1 = a1 + u * (2.0 * L);
        const Point2d a2 = Q.translate_orthogonal(M, -sgn * w * 0.5);
        const Point2d b2 = a2 + u * (2.0 * L);
        m_side1_2d = GeomUtil::GetPolylineCutToPerimeter(Row(b1, a1, L), perimeter);
        m_side2_2d = GeomUtil::GetPolylineCutToPerimeter(Row(b2, a2, L), perimeter);
        if (m_side2_2d.size() > 1 && m_side1_2d.size() > 1 && m_side2_2d.size() != m_side1_2d.size())
            GeomUtil::Interpolate(m_side2_2d, static_cast<int>(m_side1_2d.size()));
        m_outline2d = Cap(a2, Q, modelunits::kPi * sgn);
        std::vector<Point2d> edge = EdgeLine(panel, m_sailEdge);
        if (!edge.empty())
            m_edge2d = SegmentBetween(edge, a2, b2, a1, b1);
        return;
    }

    if (m_shape == kRoundedSlot) {
        if (m_innerLength < m_width)
            m_innerLength = m_width;
        const double D = static_cast<double>(m_innerLength) - w;
        if (D > 0.0) {
            const Point2d c1 = Q.translate_orthogonal(M, w * 0.5);
            const Point2d d1 = c1 + u * D;
            const Point2d c2 = Q.translate_orthogonal(M, -w * 0.5);
            const Point2d d2 = c2 + u * D;
            bool f1 = false;
            bool f2 = false;
            m_side1_2d = GeomUtil::GetPolylineCutToPerimeter(Row(d1, c1, D), perimeter, f1);
            m_side2_2d = GeomUtil::GetPolylineCutToPerimeter(Row(d2, c2, D), perimeter, f2);
            m_outline2d = Cap(c2, Q, modelunits::kPi);
            std::vector<Point2d> edge = EdgeLine(panel, m_sailEdge);
            if (edge.empty())
                return;
            if (f1 && f2) {
                m_edge2d = SegmentBetween(edge, c2, d2, c1, d1);
                return;
            }
            // The slot ends inside the sail or crosses its edge only partly: its far
            // cap, with any part beyond the edge replaced by the edge.
            const Point2d e = Q + u * D;
            const Point2d s = e.translate_orthogonal(Q, w * 0.5);
            const std::vector<Point2d> cap = Cap(s, e, -modelunits::kPi);
            if (f1 != f2 && !(f2 ? m_side2_2d : m_side1_2d).empty()) {
                // One side runs over the edge and the other ends inside: the cap
                // crosses the edge once, and the edge from that side to the crossing
                // closes the patch in place of the cap's part beyond the sail.
                std::vector<Point2d> closing = ClosePartlyCrossedCap(
                    cap, edge, f2 ? m_side2_2d.front() : m_side1_2d.front(), f2);
                if (!closing.empty()) {
                    m_edge2d = std::move(closing);
                    return;
                }
            }
            m_edge2d = GetPointsInsideEdge(cap, edge.data(), static_cast<int>(edge.size()));
            return;
        }
        const std::vector<Point2d> circle = Round(Q, u * (-w / 2.0), u.perp() * (-w / 2.0));
        patchpattern::JoinInsidePieces(GeomUtil::GetPolylinesCutToPerimeter(circle, perimeter), m_outline2d);
        m_edge2d = GeomUtil::GetPolylineCutToPerimeter(perimeter, circle);
        return;
    }

    // The oval and the pointed patch are centred on the edge mark; their outer half
    // lies beyond the sail and is cut away.
    const Point2d vl = u * (-L);
    const Point2d vw = u.perp() * (-w / 2.0);
    const Point2d vs = u.perp() * (-m_sideHeight / 2.0);
    std::vector<Point2d> shape;
    if (m_shape == 1) {
        shape = Round(Point2d(0.0, 0.0), vl, vw);
    } else if (m_sideHeight == 0) {
        shape = {vl, vw, vw.translate_toward(vl, -L), (-vw).translate_toward(vl, -L), -vw, vl};
    } else {
        shape = {vl - vs, vl + vs, vw, vw.translate_toward(vl + vs, -L), (-vw).translate_toward(vl - vs, -L), -vw,
                 vl - vs};
    }
    for (Point2d& p : shape)
        p = p + M;
    patchpattern::JoinInsidePieces(GeomUtil::GetPolylinesCutToPerimeter(shape, perimeter), m_outline2d);
    m_edge2d = GeomUtil::GetPolylineCutToPerimeter(perimeter, shape);
}
