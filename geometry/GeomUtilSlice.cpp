// Knockback cut-outs on flat panels: panel edge polylines are sliced where a cutting
// line crosses them and rebuilt so that the edges follow the cut around the notch.
#include "geometry/GeomUtil.h"

#include "geometry/NewArray.h"
#include "geometry/detail/PolylineStrip.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

using polylinestrip::Axis;

namespace {

// The cut is carried 1 m (model units) past both of its ends for the crossing search,
// so that a cut drawn just short of a panel edge still meets it.
constexpr double kCutExtension = 100000.0;

using Piece = std::vector<Point2d>;
using StripFn = Piece (*)(std::span<const Point2d>, double);

// Moves end e of the cut away from the nearest point of the cut that differs from it,
// searching inward from neighbour `from` in steps of `step`. An end whose points all
// coincide has no direction and stays where it is.
void LengthenEnd(std::vector<Point2d>& cut, int e, int from, int step)
{
    for (int i = from; i >= 0 && i < static_cast<int>(cut.size()); i += step) {
        if (cut[i] != cut[e]) {
            cut[e] = cut[e].translate_toward(cut[i], -kCutExtension);
            return;
        }
    }
}

// Crossings in the order of the polyline's segments. A crossing exactly at a vertex of
// either polyline is reported by both segments meeting there; it is one crossing.
std::vector<Point2d> DistinctCrossings(std::vector<Point2d> hits)
{
    std::vector<Point2d> distinct;
    for (const Point2d& h : hits)
        if (std::find(distinct.begin(), distinct.end(), h) == distinct.end())
            distinct.push_back(h);
    return distinct;
}

void AppendFromFirst(std::vector<Point2d>& to, const Piece& piece) { to.insert(to.end(), piece.begin(), piece.end()); }

// Appends the cut so that its end nearer to the last point gathered comes first (the
// reverse order on a tie, and the given order when nothing is gathered yet).
void AppendCutOriented(std::vector<Point2d>& to, const Point2d* cut, int n)
{
    bool given = true;
    if (!to.empty()) {
        const double d1 = (cut[0] - to.back()).norm();
        const double d2 = (cut[n - 1] - to.back()).norm();
        given = d2 > d1;
    }
    if (given)
        to.insert(to.end(), cut, cut + n);
    else
        for (int i = n - 1; i >= 0; --i)
            to.push_back(cut[i]);
}

void Replace(Point2d**& polys, int*& counts, int i, const std::vector<Point2d>& pts)
{
    newarray::Replace(polys[i], counts[i], pts);
}

// The end of segment a0-al nearer to the point of the segment closest to p (al when
// equally near).
Point2d NearerEnd(const Point2d& a0, const Point2d& al, const Point2d& p)
{
    const Point2d f = GeomUtil::FindClosestPointOnLine(a0, al, p);
    return (a0 - f).norm() < (al - f).norm() ? a0 : al;
}

bool SharesEnd(const Point2d& e0, const Point2d& el, const Point2d& x0, const Point2d& xl)
{
    return e0 == x0 || e0 == xl || el == x0 || el == xl;
}

} // namespace

namespace {

// The pieces of SlicePolyline, in vectors.
std::vector<Piece> Slices(Point2d* pts, int n, Point2d* cut, int m)
{
    std::vector<Piece> pieces;
    if (pts == nullptr || n <= 0)
        return pieces;
    if (n <= 1 || m <= 1 || cut == nullptr) {
        pieces.emplace_back(pts, pts + n);
        return pieces;
    }

    std::vector<Point2d> C(cut, cut + m);
    LengthenEnd(C, 0, 1, 1);
    LengthenEnd(C, m - 1, m - 2, -1);
    std::vector<Point2d> X = DistinctCrossings(GeomUtil::PolylinePolylineIntersect(pts, n, C.data(), m));
    if (X.empty()) {
        pieces.emplace_back(pts, pts + n);
        return pieces;
    }

    // Pieces are cut by the coordinate of the polyline's main direction, not by arc
    // length: the edges sliced here are monotone in it.
    const Point2d d = pts[n - 1] - pts[0];
    const bool acrossX = std::fabs(d.x) > std::fabs(d.y);
    const bool ascending = acrossX ? d.x > 0.0 : d.y > 0.0;
    const auto coord = [acrossX](const Point2d& p) { return acrossX ? p.x : p.y; };
    StripFn above = acrossX ? &polylinestrip::StripAbove<Axis::X, Point2d, double>
                            : &polylinestrip::StripAbove<Axis::Y, Point2d, double>;
    StripFn below = acrossX ? &polylinestrip::StripBelow<Axis::X, Point2d, double>
                            : &polylinestrip::StripBelow<Axis::Y, Point2d, double>;
    StripFn upTo = ascending ? above : below;
    StripFn from = ascending ? below : above;
    // Crossings come in the order of the polyline's segments, but several on one
    // segment come in the order of the cut's segments, which depends on the way the
    // cut was drawn. Pieces must follow the edge, so the crossings are put in the
    // edge's direction (a stable sort: an edge walked in order is left as it is).
    std::stable_sort(X.begin(), X.end(), [&](const Point2d& p, const Point2d& q) {
        return ascending ? coord(p) < coord(q) : coord(p) > coord(q);
    });

    const std::span<const Point2d> line(pts, static_cast<size_t>(n));
    pieces.push_back(upTo(line, coord(X[0])));
    Piece rest = from(line, coord(X[0]));
    for (size_t j = 1; j < X.size() && !rest.empty(); ++j) {
        pieces.push_back(upTo(rest, coord(X[j])));
        rest = from(line, coord(X[j]));
    }
    if (!rest.empty())
        pieces.push_back(std::move(rest));
    return pieces;
}

} // namespace

std::vector<std::pair<int, Point2d*>> GeomUtil::SlicePolyline(Point2d* pts, int n, Point2d* cut, int m)
{
    std::vector<std::pair<int, Point2d*>> out;
    for (const Piece& piece : Slices(pts, n, cut, m)) {
        int count = 0;
        Point2d* arr = newarray::Copy(piece, count);
        out.emplace_back(count, arr);
    }
    return out;
}

int GeomUtil::CutAndAddPolylines(Point2d**& polys, int*& counts, int k, Point2d* cut, int n, bool insertCut,
                                 bool guessCorner)
{
    if (polys == nullptr || counts == nullptr || k <= 0)
        return 0;
    std::vector<std::vector<Piece>> slices(k);
    std::vector<int> crossed;
    for (int i = 0; i < k; ++i) {
        slices[i] = Slices(polys[i], counts[i], cut, n);
        if (slices[i].size() >= 2)
            crossed.push_back(i);
    }
    const int m = static_cast<int>(crossed.size());

    if (m == 1) {
        const int i = crossed[0];
        const std::vector<Piece>& pieces = slices[i];
        std::vector<Point2d> edge;
        if (pieces.size() == 2) {
            edge = pieces[1];
        } else {
            edge = pieces[0];
            if (insertCut)
                AppendCutOriented(edge, cut, n);
            AppendFromFirst(edge, pieces[2]);
        }
        Replace(polys, counts, i, edge);
    } else if (m == 2) {
        const int a = crossed[0];
        const int b = crossed[1];
        const Point2d A0 = polys[a][0];
        const Point2d Al = polys[a][counts[a] - 1];
        const Point2d B0 = polys[b][0];
        const Point2d Bl = polys[b][counts[b] - 1];

        Point2d cornerA;
        Point2d cornerB;
        int connector = -1;
        const std::pair<Point2d, Point2d> ends[] = {{A0, B0}, {A0, Bl}, {Al, B0}, {Al, Bl}};
        bool shared = false;
        for (const auto& e : ends) {
            if (e.first == e.second) {
                cornerA = cornerB = e.first;
                shared = true;
            }
        }
        if (!shared && guessCorner) {
            cornerA = NearerEnd(A0, Al, B0);
            cornerB = NearerEnd(B0, Bl, A0);
        } else if (!shared) {
            // The polyline of the set that joins A and B, shortest chord first.
            double bestChord = 0.0;
            for (int i = 0; i < k; ++i) {
                if (i == a || i == b || polys[i] == nullptr || counts[i] < 1)
                    continue;
                const Point2d X0 = polys[i][0];
                const Point2d Xl = polys[i][counts[i] - 1];
                if (!SharesEnd(A0, Al, X0, Xl) || !SharesEnd(B0, Bl, X0, Xl))
                    continue;
                const double chord = (Xl - X0).norm();
                if (connector < 0 || chord < bestChord) {
                    connector = i;
                    bestChord = chord;
                }
            }
            if (connector < 0)
                return m;
            const Point2d X0 = polys[connector][0];
            const Point2d Xl = polys[connector][counts[connector] - 1];
            cornerA = (A0 == X0 || A0 == Xl) ? A0 : Al;
            cornerB = (B0 == X0 || B0 == Xl) ? B0 : Bl;
        }

        const std::vector<Piece>& pa = slices[a];
        const std::vector<Piece>& pb = slices[b];
        // Where the cut crosses B: the boundary between its first two pieces.
        Point2d Bx;
        if (!pb[0].empty())
            Bx = pb[0].back();
        else if (!pb[1].empty())
            Bx = pb[1].front();
        else
            return m;

        std::vector<Point2d> newA;
        if (cornerA == A0) {
            if (insertCut) {
                newA.push_back(Bx);
                AppendCutOriented(newA, cut, n);
            }
            AppendFromFirst(newA, pa[1]);
        } else {
            newA = pa[0];
            if (insertCut) {
                AppendCutOriented(newA, cut, n);
                newA.push_back(Bx);
            }
        }
        const std::vector<Point2d> newB = cornerB == B0 ? pb[1] : pb[0];
        Replace(polys, counts, a, newA);
        Replace(polys, counts, b, newB);
        // The connector is used up by the joined edges: its array goes.
        if (connector >= 0)
            newarray::ReplaceOrNull(polys[connector], counts[connector], std::span<const Point2d>());
    }
    return m;
}
