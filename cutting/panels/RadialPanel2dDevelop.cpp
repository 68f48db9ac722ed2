// The radial panel laid flat: its two edge runs brought to one count, joined by a strip
// of triangles and unfolded onto the plane triangle by triangle from lengths measured
// on the sail.
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using DevelopRun = std::vector<Point3i>;

// Run starts (or ends) closer than this share one point: an apex, or one top corner.
constexpr double kSharedPoint = 5.0;
// The surface samples of one measured triangle side.
constexpr int kDistanceSamples = 5;
// A spinnaker's runs are resampled at fractions raised to this power: a little closer
// together towards their end.
constexpr double kSpinExponent = 0.9;
// The bottom run of a bi-split panel is resampled so.
constexpr double kBottomExponent = 0.9;

double DevelopChord(const Point3i& a, const Point3i& b) { return (Point3d(a) - Point3d(b)).norm(); }

Point2d DevelopUnit(const Point2d& v)
{
    const double len = v.norm();
    return len == 0.0 ? v : v * (1.0 / len);
}

// The cosine rule's angle at the corner between sides p and q opposite r; a side of no
// length, or lengths that break the triangle, give the straight angle's limits.
double CornerAngle(double p, double q, double r)
{
    if (p == 0.0 || q == 0.0)
        return 0.0;
    const double cosine = (p * p + q * q - r * r) / (2.0 * p * q);
    if (cosine > 1.0)
        return 0.0;
    return std::acos(std::max(-1.0, cosine));
}

// count points from the segment's first to its last: resampled from its own points
// when curved, else the geodesic over the surface (turned to run from the first); the
// points as they are when neither gives the count. The ends stay exactly where they
// were, so the corners the run shares with its neighbours do not move by the
// resampling's truncation.
DevelopRun Resampled(const DevelopRun& segment, int count, double exponent, bool curved, SailSurface* surface)
{
    if (segment.size() < 2 || count < 2)
        return segment;
    DevelopRun out;
    int m = count;
    if (curved || surface == nullptr) {
        DevelopRun copy = segment;
        out = newarray::Take(GeomUtil::Interpolate(copy.data(), static_cast<int>(copy.size()), m, exponent), m);
    } else {
        out = newarray::Take(surface->ComputeGeodesic(segment.front(), segment.back(), m, exponent), m);
        if (!out.empty() && DevelopChord(out.front(), segment.front()) > DevelopChord(out.front(), segment.back()))
            std::reverse(out.begin(), out.end());
    }
    if (static_cast<int>(out.size()) != count)
        return segment;
    out.front() = segment.front();
    out.back() = segment.back();
    return out;
}

Point3i DevelopMidpoint(const Point3i& a, const Point3i& b, SailSurface* surface)
{
    Point3i m = GeomUtil::PointOnVector(a, b, 0.5);
    if (surface != nullptr)
        surface->GetOffset(m);
    return m;
}

} // namespace

void RadialPanel2d::DevelopPanel(bool, SailSurface& s, bool spin, bool)
{
    surface = &s;
    spinnakerPanel = spin;
    if (!edge1.empty() && !edge2.empty()) {
        build_triangles();
        develop(s, false, false);
        const int n1 = static_cast<int>(edge1.size());
        const int last = pointCount - 1;
        if (points2d != nullptr && n1 > 0 && last >= n1 && DevelopChord(points3d[n1 - 1], points3d[last]) < kSharedPoint)
            points2d[last] = points2d[n1 - 1];
    }
    seamsBuilt = false;
}

void RadialPanel2d::build_triangles()
{
    while (edge2.size() > 1 && edge2[0] == edge2[1])
        edge2.erase(edge2.begin());
    const int first1 = static_cast<int>(edge1.size());
    const int first2 = static_cast<int>(edge2.size());
    if (first1 != first2 && first1 > 1 && first2 > 1) {
        if (first1 < first2)
            add_edge1points();
        else
            add_edge2points();
    }

    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    FreeDevelopedPoints();
    pointCount = n1 + n2;
    points3d = new Point3i[static_cast<size_t>(pointCount)];
    std::copy(edge1.begin(), edge1.end(), points3d);
    std::copy(edge2.begin(), edge2.end(), points3d + n1);
    points2d = new Point2d[static_cast<size_t>(pointCount)]();

    // Runs of different counts (a run of one point is never equalised) make only the
    // triangles whose corners exist.
    tris.clear();
    const auto add = [&](int a, int b, int c) {
        if (std::max({a, b, c}) < pointCount)
            tris.emplace_back(a, b, c);
    };
    if (n1 > 0 && n2 > 0 && DevelopChord(points3d[0], points3d[n1]) < kSharedPoint) {
        // Both runs start at one point: the strip fans out from it.
        for (int j = 1; j < n1; ++j) {
            if (j < n2)
                add(n1 + j - 1, n1 + j, j);
            if (j + 1 < n1 && j < n2)
                add(n1 + j, j + 1, j);
        }
    } else {
        for (int j = 1; j < n1; ++j) {
            if (j - 1 < n2)
                add(j - 1, j, n1 + j - 1);
            if (j < n2)
                add(j, n1 + j, n1 + j - 1);
        }
    }
}

void RadialPanel2d::add_edge1points()
{
    const double exponent = spinnakerPanel ? kSpinExponent : 1.0;
    // Each pass must add points; a pass that cannot ends the equalising.
    for (int guard = 0; edge1.size() < edge2.size() && guard < static_cast<int>(edge2.size()); ++guard) {
        const int n1 = static_cast<int>(edge1.size());
        const int n2 = static_cast<int>(edge2.size());
        const bool topRun = n1 > nLeft;
        if ((n1 == nLeft && !luff) || topAsLuff || nLeftExtra > 0 || nLuffExtra > 0) {
            // The left edge proper (after any luff piece, before any second part) is
            // laid again with the points missing.
            const int u = nLuffExtra > 0 ? nLuffExtra - 1 : 0;
            const int m = nLeft - nLeftExtra;
            if (u < 0 || m - 1 <= u || m > n1)
                return;
            const int v = (m - u) + (n2 - n1);
            DevelopRun segment(edge1.begin() + u, edge1.begin() + m);
            DevelopRun laid = Resampled(segment, v, exponent, leftCurved, surface);
            if (static_cast<int>(laid.size()) != v)
                return;
            DevelopRun run(edge1.begin(), edge1.begin() + u);
            run.insert(run.end(), laid.begin(), laid.end());
            run.insert(run.end(), edge1.begin() + m, edge1.end());
            edge1 = std::move(run);
            nLeft = nLeftExtra + v + u;
        } else if (luff && n1 == nLeft) {
            DevelopRun laid = Resampled(edge1, n2, 1.0, true, nullptr);
            if (static_cast<int>(laid.size()) != n2)
                return;
            edge1 = std::move(laid);
            nLeft = n2;
        } else {
            // Midpoints: along the left edge from its start on a head panel, else spread
            // back from the run's end.
            const bool fromStart = topRun && head;
            const int step = std::max(1, n1 / (n2 - n1));
            int i = fromStart ? 1 : n1 - 1;
            const int before = n1;
            while (static_cast<int>(edge1.size()) < n2 && (fromStart ? i < nLeft : i > 0)) {
                edge1.insert(edge1.begin() + i, DevelopMidpoint(edge1[static_cast<size_t>(i - 1)],
                                                         edge1[static_cast<size_t>(i)], surface));
                if (i < nLeft)
                    ++nLeft;
                if (nLeftExtra > 0 && nLeft - nLeftExtra - 2 < i && i < nLeft)
                    ++nLeftExtra;
                i = fromStart ? i + 2 : i - step;
            }
            if (static_cast<int>(edge1.size()) == before)
                return;
        }
    }
}

void RadialPanel2d::add_edge2points()
{
    for (int guard = 0; edge2.size() < edge1.size() && guard < static_cast<int>(edge1.size()); ++guard) {
        const int n1 = static_cast<int>(edge1.size());
        const int n2 = static_cast<int>(edge2.size());
        const bool plain = nBottom == 0 && nRightExtra == 0 && nRightTop == 0;
        if (nBottomExtra > 0) {
            const int first = nBottom - 1;
            const int end = nBottom + nBottomExtra - 1;
            if (first < 0 || end > n2 || end - first < 2)
                return;
            const int v = n1 - n2 + nBottomExtra;
            DevelopRun laid = Resampled(DevelopRun(edge2.begin() + first, edge2.begin() + end), v, 1.0, rightCurved, surface);
            if (static_cast<int>(laid.size()) != v)
                return;
            DevelopRun run(edge2.begin(), edge2.begin() + first);
            run.insert(run.end(), laid.begin(), laid.end());
            run.insert(run.end(), edge2.begin() + end, edge2.end());
            edge2 = std::move(run);
            nBottomExtra = v;
        } else if (plain && !leech) {
            const int u = nLeechExtra > 0 ? nLeechExtra - 1 : 0;
            if (n2 - 1 <= u)
                return;
            const int v = n1 - u;
            DevelopRun laid = Resampled(DevelopRun(edge2.begin() + u, edge2.end()), v, 1.0, rightCurved, surface);
            if (static_cast<int>(laid.size()) != v)
                return;
            DevelopRun run(edge2.begin(), edge2.begin() + u);
            run.insert(run.end(), laid.begin(), laid.end());
            edge2 = std::move(run);
        } else if (!plain && nRightTop == 0 && nRightExtra == 0 && biSplit && nBottom >= 2) {
            const int v = nBottom + (n1 - n2);
            DevelopRun laid = Resampled(DevelopRun(edge2.begin(), edge2.begin() + nBottom), v, kBottomExponent, true, nullptr);
            if (static_cast<int>(laid.size()) != v)
                return;
            laid.insert(laid.end(), edge2.begin() + nBottom, edge2.end());
            edge2 = std::move(laid);
            nBottom = v;
        } else {
            // Midpoints spread back from the run's end; the leech's own points stay off
            // the surface.
            const int step = std::max(1, plain ? n2 / (n1 - n2) : (n2 - nBottom) / (n1 - n2));
            SailSurface* onto = plain ? nullptr : surface;
            int i = n2 - 1;
            while (edge2.size() < edge1.size() && i > 0) {
                edge2.insert(edge2.begin() + i, DevelopMidpoint(edge2[static_cast<size_t>(i - 1)],
                                                         edge2[static_cast<size_t>(i)], onto));
                const int count = static_cast<int>(edge2.size());
                if (i < nBottom)
                    ++nBottom;
                if (nRightTop > 0 && i > count - nRightTop - 2)
                    ++nRightTop;
                if (nRightExtra > 0 && i > count - nRightExtra - 2)
                    ++nRightExtra;
                i -= step;
            }
            if (static_cast<int>(edge2.size()) == n2)
                return;
        }
    }
}

void RadialPanel2d::develop(SailSurface& s, bool, bool)
{
    if (points2d == nullptr || points3d == nullptr)
        return;
    std::fill(points2d, points2d + pointCount, Point2d(0.0, 0.0));
    const Point3i* P = points3d;
    Point2d* Q = points2d;
    const auto distance = [&](int i, int j) {
        int samples = kDistanceSamples;
        return triDevelUseGeo ? s.ComputeGeoDistance(P[i], P[j], samples)
                              : s.ComputeSurfaceDistance(P[i], P[j], samples);
    };
    // a: the side the next odd triangle shares; b: the one the next even one shares.
    double a = 0.0, b = 0.0;
    for (size_t k = 0; k < tris.size(); ++k) {
        const int t0 = tris[k].x, t1 = tris[k].y, t2 = tris[k].z;
        if (k == 0) {
            const double first = distance(t0, t1);
            Q[t0] = Point2d(0.0, 0.0);
            Q[t1] = Point2d(first, 0.0);
            a = distance(t1, t2);
            b = distance(t2, t0);
            Q[t2] = Q[t0] + DevelopUnit((Q[t1] - Q[t0]).rotate(CornerAngle(first, b, a))) * b;
        } else if (k % 2 == 1) {
            const double u = distance(t2, t1);
            const double w = distance(t1, t0);
            Q[t1] = Q[t2] + DevelopUnit((Q[t0] - Q[t2]).rotate(CornerAngle(u, a, w))) * u;
            b = w;
        } else {
            // The step along the run is the straight chord, rounded to a whole unit; a
            // foot panel never takes less than the surface length.
            double c = static_cast<double>(modelunits::roundHalfUp(DevelopChord(P[t0], P[t1])));
            if (foot)
                c = std::max(c, distance(t0, t1));
            a = distance(t1, t2);
            Q[t1] = Q[t0] + DevelopUnit((Q[t2] - Q[t0]).rotate(modelunits::kTwoPi - CornerAngle(c, b, a))) * c;
        }
    }
}

void RadialPanel2d::RemoveDuplicates1()
{
    DevelopRun kept;
    int dropped = 0;
    for (size_t i = 0; i < edge1.size(); ++i) {
        if (i + 1 < edge1.size() && edge1[i] == edge1[i + 1]) {
            if (static_cast<int>(i) < nLeft)
                ++dropped;
            continue;
        }
        kept.push_back(edge1[i]);
    }
    edge1 = std::move(kept);
    nLeft -= dropped;
}

void RadialPanel2d::RemoveDuplicates2()
{
    DevelopRun kept;
    int dropped = 0;
    for (size_t i = 0; i < edge2.size(); ++i) {
        if (i + 1 < edge2.size() && edge2[i] == edge2[i + 1]) {
            if (static_cast<int>(i) < nBottom)
                ++dropped;
            continue;
        }
        kept.push_back(edge2[i]);
    }
    edge2 = std::move(kept);
    nBottom -= dropped;
}
