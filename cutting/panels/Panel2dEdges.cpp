// Cut lines and seam lines built from a developed panel's edges: offset by a seam
// allowance or an excess, carried onto the neighbouring edges, tapered along a seam or
// split at the gaff throat, trimmed against each other and chained into the outline the
// cutter follows.
#include "cutting/panels/Panel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How far a point must lie off the chord to count as on one side of it.
constexpr double kSideTolerance = 1e-5;
// Edge ends closer than this (0.1 mm) chain into one perimeter.
constexpr double kChainTolerance = 10.0;
// Perimeter points closer than this to the one before are one point.
constexpr double kDuplicateTolerance = 1.0;
// Tapered cut lines keep a point only this far (5 mm) from the one before.
constexpr double kTaperThinning = 500.0;

// +1 or -1 for a point on either side of the chord from first to last, 0 on it.
int ChordSide(const Point2d& first, const Point2d& last, const Point2d& p)
{
    if (p == first || p == last)
        return 0;
    const double v = (last - first).perp_dot(p - first);
    if (v > kSideTolerance)
        return 1;
    if (v < -kSideTolerance)
        return -1;
    return 0;
}

// The distance that puts pts offset by it (with the sign the builders use: each point
// by -d towards its successor) on the side of the chord away from far.
double AwayFrom(const Point2d* pts, int n, const Point2d& far, double dist)
{
    const Point2d& first = pts[0];
    const Point2d& last = pts[n - 1];
    const Point2d moved = first.translate_orthogonal(last, -dist);
    return ChordSide(first, last, moved) == ChordSide(first, last, far) ? -dist : dist;
}

// Point i moved by d towards its successor, or by -d towards its predecessor for the
// last point: all points to the same side. A repeated point has no direction of its
// own and takes that of the next point apart from it (else the one before).
Point2d OffsetPoint(const Point2d* pts, int n, int i, double d)
{
    for (int j = i + 1; j < n; ++j) {
        if (pts[j] != pts[i])
            return pts[i].translate_orthogonal(pts[j], d);
    }
    for (int j = i - 1; j >= 0; --j) {
        if (pts[j] != pts[i])
            return pts[i].translate_orthogonal(pts[j], -d);
    }
    return pts[i];
}

std::vector<Point2d> Offset(const Point2d* pts, int n, double d)
{
    std::vector<Point2d> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(OffsetPoint(pts, n, i, d));
    return out;
}

// The crossing of the two infinite lines, or keep when they are parallel.
Point2d CrossingOr(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, const Point2d& keep)
{
    Point2d x = keep;
    if (GeomUtil::LineLineProjectedIntersect(a, b, c, d, x) == 0)
        return keep;
    return x;
}

// The offset line with s and e as its ends; inner points outside the directed lines
// from sFoot to s and from eFoot to e are dropped.
Point2d* EndedLine(const std::vector<Point2d>& off, const Point2d& sFoot, const Point2d& s, const Point2d& eFoot,
                   const Point2d& e, int& outN)
{
    std::vector<Point2d> kept;
    kept.push_back(s);
    for (size_t i = 1; i + 1 < off.size(); ++i) {
        if (GeomUtil::IsPointBetween(off[i], sFoot, s, eFoot, e))
            kept.push_back(off[i]);
    }
    kept.push_back(e);
    return newarray::Copy(kept, outN);
}

std::vector<Point2d> Points(const Point2d* pts, int first, int last)
{
    return std::vector<Point2d>(pts + first, pts + last + 1);
}

// Adds p to the edge at the end it lies strictly nearer to, else at its back.
void AddToNearerEnd(Point2d*& line, int& count, const Point2d& p)
{
    if (line != nullptr && count > 0 && p.is_closer(line[0], line[count - 1]))
        Panel2d::pushPointFront(&line, count, p);
    else
        Panel2d::pushPointBack(&line, count, p);
}

// The width along a whole tapered seam of length F at distance x from its start.
struct TaperWidth {
    double w0 = 0.0;
    double wT = 0.0;
    double F = 0.0;
    double e0 = 0.0;
    double e1 = 0.0;
    bool linear = true;

    double operator()(double x) const
    {
        if (linear)
            return (1.0 - x / F) * w0 + (x / F) * wT;
        double f = (x - e0) / (e1 - e0);
        f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
        return (1.0 - f) * w0 + f * wT;
    }
};

// The two-point seam S[0]-S[1] offset through the transition; the part's ends lie at
// s0 and s1 on the whole seam.
std::vector<Point2d> TaperTwoPoints(const Point2d* S, const TaperWidth& w, double s0, double s1)
{
    const Point2d a = S[0];
    const Point2d b = S[1];
    Point2d line[2] = {a, b};
    auto at = [&](double along, double width) {
        return GeomUtil::PointOnPolyLine(line, 2, along).translate_orthogonal(b, -width);
    };
    auto ends = [&](double wa, double wb) {
        return std::vector<Point2d>{a.translate_orthogonal(b, -wa), b.translate_orthogonal(a, wb)};
    };
    if (w.linear)
        return ends(modelunits::truncate(w(s0)), modelunits::truncate(w(s1)));
    if (w.e0 >= s1)
        return ends(w.w0, w.w0);
    if (s0 >= w.e1)
        return ends(w.wT, w.wT);
    if (s0 >= w.e0) {
        // The whole part inside the transition has no end of it to place.
        if (s1 <= w.e1)
            return ends(w(s0), w(s1));
        return {a.translate_orthogonal(b, -w(s0)), at(w.e1 - s0, w.wT), b.translate_orthogonal(a, w.wT)};
    }
    if (w.e1 >= s1)
        return {a.translate_orthogonal(b, -w.w0), at(w.e0 - s0, w.w0), b.translate_orthogonal(a, w(s1))};
    return {a.translate_orthogonal(b, -w.w0), at(w.e0 - s0, w.w0), at(w.e1 - s0, w.wT),
            b.translate_orthogonal(a, w.wT)};
}

// A longer seam offset point by point, the transition's ends added where the walk
// passes them and the line thinned to points 5 mm apart.
std::vector<Point2d> TaperPolyline(Point2d* S, int n, const TaperWidth& w, double s0)
{
    struct Placed {
        Point2d p;
        bool transition;
    };
    std::vector<Placed> placed;
    double x = s0;
    if (w.linear) {
        for (int i = 0; i + 1 < n; ++i) {
            placed.push_back({OffsetPoint(S, n, i, -w(x)), false});
            x += (S[i + 1] - S[i]).norm();
        }
        placed.push_back({OffsetPoint(S, n, n - 1, -w(x)), false});
        std::vector<Point2d> out;
        for (const Placed& q : placed)
            out.push_back(q.p);
        return out;
    }
    const Point2d P0 = GeomUtil::PointOnPolyLine(S, n, w.e0 - s0);
    const Point2d P1 = GeomUtil::PointOnPolyLine(S, n, w.e1 - s0);
    bool startAdded = s0 >= w.e0;
    bool endAdded = s0 >= w.e1;
    for (int i = 0; i + 1 < n; ++i) {
        // Both ends passed within one segment go in along the seam's order.
        if (x > w.e0 && !startAdded) {
            placed.push_back({P0.translate_orthogonal(S[i + 1], -w.w0), true});
            startAdded = true;
        }
        if (x > w.e1 && !endAdded) {
            placed.push_back({P1.translate_orthogonal(S[i + 1], -w.wT), true});
            endAdded = true;
        }
        placed.push_back({OffsetPoint(S, n, i, -w(x)), false});
        x += (S[i + 1] - S[i]).norm();
    }
    placed.push_back({OffsetPoint(S, n, n - 1, -w(x)), false});

    std::vector<Point2d> out;
    out.push_back(placed.front().p);
    for (size_t i = 1; i < placed.size(); ++i) {
        if ((placed[i].p - out.back()).norm() > kTaperThinning)
            out.push_back(placed[i].p);
        else if (placed[i].transition)
            out.back() = placed[i].p;
    }
    return out;
}

} // namespace

Point2d* Panel2d::ExtendCutPoints(Point2d* pts, int n, Point2d a1, Point2d a2, Point2d b1, Point2d b2, double dist,
                                  int& outN, bool useChord)
{
    outN = 0;
    if (pts == nullptr || n < 2)
        return nullptr;
    const double d = AwayFrom(pts, n, a1, dist);
    const std::vector<Point2d> off = Offset(pts, n, -d);
    const size_t last = off.size() - 1;
    const Point2d& sNext = useChord ? off[last] : off[1];
    const Point2d& ePrev = useChord ? off[0] : off[last - 1];
    const Point2d s = CrossingOr(a1, a2, off[0], sNext, off[0]);
    const Point2d e = CrossingOr(b1, b2, ePrev, off[last], off[last]);
    const Point2d sFoot = GeomUtil::FindClosestPointOnLine(pts[0], pts[n - 1], s);
    const Point2d eFoot = GeomUtil::FindClosestPointOnLine(pts[0], pts[n - 1], e);
    return EndedLine(off, sFoot, s, eFoot, e, outN);
}

Point2d* Panel2d::ExtendCutPoints(Point2d* pts, int n, Point2d a, Point2d b, double dist, int& outN, bool useChord)
{
    outN = 0;
    if (pts == nullptr || n < 2)
        return nullptr;
    return ExtendCutPoints(pts, n, a, pts[0], b, pts[n - 1], dist, outN, useChord);
}

Point2d* Panel2d::ExtendCutPointsOrtho(Point2d* pts, int n, Point2d ref, double dist, int& outN)
{
    outN = 0;
    if (pts == nullptr || n <= 1)
        return nullptr;
    const double d = AwayFrom(pts, n, ref, dist);
    const Point2d g = pts[n - 1] - pts[n - 2];
    Point2d startRef = ref;
    Point2d endRef = pts[0] + g.perp();
    if ((ref - pts[0]).norm() > (ref - pts[n - 1]).norm())
        std::swap(startRef, endRef);
    const std::vector<Point2d> off = Offset(pts, n, -d);
    const size_t last = off.size() - 1;
    const Point2d s = CrossingOr(startRef, pts[0], off[0], off[1], off[0]);
    const Point2d e = CrossingOr(endRef, pts[n - 1], off[last - 1], off[last], off[last]);
    return EndedLine(off, pts[0], s, pts[n - 1], e, outN);
}

int Panel2d::ProjectTaperedSeam(Point2d** cuts, int* cutCounts, Point2d** seams, int* seamCounts, int edge, int width,
                                CPanelSeamTaper taper, bool flip)
{
    Point2d* S = seams[edge];
    const int n = seamCounts[edge];
    const double L = GeomUtil::SumLength(S, n);
    if (S == nullptr || n < 2 || !(taper.end > taper.start) || L <= 0.0)
        return 0;
    TaperWidth w;
    w.w0 = flip ? -width : width;
    w.wT = flip ? -taper.width : taper.width;
    w.F = L / (taper.end - taper.start);
    w.linear = taper.transitionLength == 0;
    w.e1 = w.F - taper.endOffset;
    w.e0 = w.e1 - taper.transitionLength;
    const double s0 = taper.start * w.F;
    const double s1 = taper.end * w.F;
    const std::vector<Point2d> line = n == 2 ? TaperTwoPoints(S, w, s0, s1) : TaperPolyline(S, n, w, s0);
    cuts[edge] = newarray::Copy(line, cutCounts[edge]);
    return cutCounts[edge] - n;
}

bool Panel2d::BuildLeftThroat(Point2d** lines, int* counts, Point2d** seams, int* seamCounts, int throatIndex,
                              int edge, int edgeBefore, int edgeAfter, int widthAbove, int widthBelow, bool useChord)
{
    Point2d* E = lines[edge];
    const int n = counts[edge];
    if (E == nullptr || throatIndex < 1 || throatIndex >= n || (widthAbove < 1 && widthBelow < 1))
        return false;
    if (lines[edgeBefore] == nullptr || counts[edgeBefore] < 2 || lines[edgeAfter] == nullptr ||
        counts[edgeAfter] < 2)
        return false;
    std::vector<Point2d> lower = Points(E, 0, throatIndex);
    std::vector<Point2d> upper = Points(E, throatIndex, n - 1);
    if (lower.size() == 2 && GeomUtil::SumLength(lower.data(), 2) < widthBelow)
        widthBelow = 0;
    const Point2d beforeNext = lines[edgeBefore][1];
    const Point2d afterNext = lines[edgeAfter][1];

    std::vector<Point2d> lowerPart;
    std::vector<Point2d> upperPart;
    Point2d* seam = E;
    int seamCount = n;
    bool freeEdge = false;
    if (widthAbove < widthBelow) {
        int m = 0;
        const std::vector<Point2d> lowerCut = newarray::Take(
            ExtendCutPoints(lower.data(), static_cast<int>(lower.size()), beforeNext, E[n - 1], widthBelow, m,
                            useChord),
            m);
        if (lowerCut.size() < 2 || !(lowerCut.back().y > lower[0].y && lowerCut.back().y < E[n - 1].y))
            return false;
        lowerPart = lowerCut;
        if (widthAbove < 1) {
            upperPart = upper;
            seamCount = throatIndex + 1;
        } else {
            upper.insert(upper.begin(), lowerCut.back());
            upperPart = newarray::Take(ExtendCutPoints(upper.data(), static_cast<int>(upper.size()),
                                                       lowerCut[lowerCut.size() - 2], afterNext, widthAbove, m,
                                                       useChord),
                                       m);
            if (upperPart.size() < 2)
                return false;
        }
    } else {
        int m = 0;
        const std::vector<Point2d> upperCut = newarray::Take(
            ExtendCutPoints(upper.data(), static_cast<int>(upper.size()), E[throatIndex - 1], afterNext, widthAbove,
                            m, useChord),
            m);
        if (upperCut.size() < 2 || !(upperCut.back().x > upper[0].x) || !(upperCut.back().y > upperCut[0].y))
            return false;
        upperPart = upperCut;
        if (widthBelow < 1) {
            lowerPart = lower;
            seam = newarray::Copy(upper, seamCount);
            freeEdge = true;
        } else {
            lower.push_back(upperCut[0]);
            lowerPart = newarray::Take(ExtendCutPoints(lower.data(), static_cast<int>(lower.size()), beforeNext,
                                                       upperCut[1], widthBelow, m, useChord),
                                       m);
            if (lowerPart.size() < 2)
                return false;
        }
    }

    std::vector<Point2d> whole = lowerPart;
    whole.insert(whole.end(), upperPart.begin(), upperPart.end());
    seams[edge] = seam;
    seamCounts[edge] = seamCount;
    if (freeEdge)
        delete[] E;
    lines[edge] = newarray::Copy(whole, counts[edge]);
    if (widthBelow > 0)
        AddToNearerEnd(lines[edgeBefore], counts[edgeBefore], whole.front());
    if (widthAbove > 0)
        AddToNearerEnd(lines[edgeAfter], counts[edgeAfter], whole.back());
    return true;
}

Point2d* Panel2d::TrimFront(Point2d* pts, int n, Point2d a, Point2d b, int& outN)
{
    outN = 0;
    if (pts == nullptr || n < 2)
        return nullptr;
    const Point2d x = CrossingOr(a, b, pts[0], pts[1], pts[0]);
    auto side = [&](const Point2d& p) { return (x - b).perp_dot(p - b); };
    const double lastSide = side(pts[n - 1]);
    Point2d* out = new Point2d[n]();
    out[outN++] = x;
    for (int i = 1; i < n; ++i) {
        if (i == n - 1 || side(pts[i]) * lastSide >= 0.0)
            out[outN++] = pts[i];
    }
    return out;
}

Point2d* Panel2d::ProjectEdge(Point2d* pts, int n, int dist, int& outN)
{
    outN = 0;
    if (pts == nullptr || n < 2)
        return nullptr;
    return newarray::Copy(Offset(pts, n, dist), outN);
}

int Panel2d::TrimVerticalEdgeBack(Point2d* pts, int n, Point2d* other, int m, int& outN)
{
    if (other == nullptr)
        return 0;
    outN = n;
    if (pts == nullptr || n < 2)
        return 0;
    Point2d x;
    const int code = GeomUtil::PolylineLineProjectedIntersect(other, m, pts[n - 2], pts[n - 1], x);
    if (code == 0)
        return 0;
    int kept = n;
    while (kept > 0 && pts[kept - 1].y > x.y)
        --kept;
    // A line lying wholly above the crossing has nothing to end there.
    if (kept == 0)
        return 0;
    pts[kept - 1] = x;
    outN = kept;
    return code;
}

int Panel2d::TrimVerticalEdgeFront(Point2d* pts, int n, Point2d* other, int m, int& outN)
{
    outN = n;
    if (other == nullptr || pts == nullptr || n < 2)
        return 0;
    Point2d x;
    const int code = GeomUtil::PolylineLineProjectedIntersect(other, m, pts[0], pts[1], x);
    if (code == 0)
        return 0;
    if (x.y > pts[0].y) {
        int j = 1;
        while (j < n && pts[j].y < x.y)
            ++j;
        // A line lying wholly below the crossing has nothing to start there.
        if (j == n)
            return 0;
        if (j > 1) {
            std::copy(pts + j, pts + n, pts + 1);
            outN = n - (j - 1);
        }
    }
    pts[0] = x;
    return code;
}

std::vector<Panel2d::ChainedLine> Panel2d::ChainLines(Point2d** lines, const int* counts, int count)
{
    std::vector<ChainedLine> chain;
    for (int i = 0; i < count; ++i) {
        if (lines[i] != nullptr && counts[i] > 0)
            chain.push_back({i, false});
    }
    const auto first = [&](const ChainedLine& c) { return lines[c.index][0]; };
    const auto last = [&](const ChainedLine& c) { return lines[c.index][counts[c.index] - 1]; };
    for (size_t pos = 1; pos < chain.size(); ++pos) {
        const ChainedLine& prev = chain[pos - 1];
        const Point2d end = prev.reversed ? first(prev) : last(prev);
        size_t found = chain.size();
        for (size_t k = pos; k < chain.size() && found == chain.size(); ++k) {
            if ((first(chain[k]) - end).norm() < kChainTolerance) {
                found = k;
                chain[k].reversed = false;
            } else if ((last(chain[k]) - end).norm() < kChainTolerance) {
                found = k;
                chain[k].reversed = true;
            }
        }
        if (found == chain.size())
            return {};
        const ChainedLine next = chain[found];
        chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(found));
        chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(pos), next);
    }
    return chain;
}

bool Panel2d::MakePerimeter(Point2d** lines, int* counts, int count, std::vector<Point2d>& out)
{
    const std::vector<ChainedLine> chain = ChainLines(lines, counts, count);
    if (chain.empty())
        return false;
    for (const ChainedLine& e : chain) {
        const Point2d* line = lines[e.index];
        const int n = counts[e.index];
        if (e.reversed) {
            for (int i = n - 1; i >= 0; --i)
                out.push_back(line[i]);
        } else {
            out.insert(out.end(), line, line + n);
        }
    }
    GeomUtil::RemoveDuplicates(out, kDuplicateTolerance);
    return true;
}
