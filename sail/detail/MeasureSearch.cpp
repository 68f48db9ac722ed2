// The searches of the sail's measure along its edges.
#include "sail/detail/MeasureSearch.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace measuresearch {

std::vector<Point3i> Geodesic(SailSurface& surface, Point3i a, Point3i b)
{
    int n = 0;
    // The array from ComputeGeodesic is owned here and released with delete[] on both returns; the
    // caller gets a copy.
    std::unique_ptr<Point3i[]> path(surface.ComputeGeodesic(a, b, n, 1.0));
    if (!path || n < 2)
        return {};
    return std::vector<Point3i>(path.get(), path.get() + n);
}

Point3i NearestPoint(std::span<const Point3i> edge, Point3i p)
{
    if (edge.empty())
        return p;
    Point3i best = edge[0];
    double bestDistance = (Point3d(best) - Point3d(p)).norm();
    for (const Point3i& q : edge.subspan(1)) {
        const double d = (Point3d(q) - Point3d(p)).norm();
        // The strict comparison is what keeps the first of several equally near points.
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

double ShareAlong(std::span<const Point3i> edge, Point3i p)
{
    if (edge.size() < 2)
        return 0.0;
    std::vector<Point3i> pts(edge.begin(), edge.end());
    const int n = static_cast<int>(pts.size());
    // The negative start value marks "no share found", so a search that succeeds without setting a
    // share still falls through to the nearest point.
    double share = -1.0;
    if (GeomUtil::FindClosestPointOnPolyLineFraction(pts.data(), n, p, share) && share >= 0.0)
        return share;
    const Point3i nearest = NearestPoint(edge, p);
    const auto at = std::find(pts.begin(), pts.end(), nearest);
    // The nearest point is a copy of an edge point, so the find succeeds. This counts the points
    // up to and including it: with segments of 100, 100 and 200 and the third point nearest, upTo
    // is 3 and the share is 200 / 400 = 0.5. The first point gives a count of 1 and so a share of
    // 0.
    const int upTo = static_cast<int>(at - pts.begin()) + 1;
    const double total = GeomUtil::SumLength(pts.data(), n);
    return upTo < 2 || total <= 0.0 ? 0.0 : GeomUtil::SumLength(pts.data(), upTo) / total;
}

MaxGirthResult MaxGirth(std::span<const int> samples, const std::function<double(double)>& girth)
{
    MaxGirthResult result;
    if (samples.empty())
        return result;
    const int n = static_cast<int>(samples.size());
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (samples[i] > samples[best])
            best = i;
    result.girth = samples[best];
    auto fraction = [n](int i) { return n == 1 ? 0.0 : static_cast<double>(i) / (n - 1); };
    // The bracket is cut off at the ends of the leech. With five samples and the third the best it
    // runs from 0.25 to 0.75; with a single sample it has no width, so the loop is skipped and the
    // position stays 0.
    double a = fraction(std::max(best - 1, 0));
    double b = fraction(std::min(best + 1, n - 1));
    const double phi = (std::sqrt(5.0) + 1.0) / 2.0;
    // This is about 0.618, the golden ratio's share; for the bracket 0.25 to 0.75 the first d is
    // about 0.559.
    const double c = phi / (phi + 1.0);
    double d = a + c * (b - a);
    double bestGirth = girth(d);
    constexpr double kPositionTolerance = 0.01;
    // Each pass costs one call of girth, because the value at d is carried over, and leaves about
    // 0.618 of the bracket. A width of 0.5 falls below the tolerance after nine passes.
    while (b - a > kPositionTolerance) {
        // Probe the larger side of the bracket; only a strictly larger girth moves d.
        if (d - a > b - d) {
            const double e = a + c * (d - a);
            const double g = girth(e);
            if (g > bestGirth) {
                b = d;
                d = e;
                bestGirth = g;
            } else {
                a = e;
            }
        } else {
            // The mirror of the step above: e lies about 0.382 of the way from d to b, so that
            // either outcome shrinks the bracket by the same ratio.
            const double e = d + (1.0 - c) * (b - d);
            const double g = girth(e);
            if (g > bestGirth) {
                a = d;
                d = e;
                bestGirth = g;
            } else {
                b = e;
            }
        }
    }
    result.position = d;
    return result;
}

} // namespace measuresearch
