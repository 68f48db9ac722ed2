// The bow of a printed piece's curved edge, measured at five stations along its chord.
#include "exchange/PrintEntityOutputData.h"

#include "geometry/GeomUtil.h"

#include <algorithm>

namespace {
// Edges whose curve departs from the chord less than this (0.1 mm) print straight.
constexpr double kEdgeCurveDepth = 10.0;
} // namespace

void PrintEntityOutputData::AddEdgeCurve(const Point2d* points, int count, int fromCorner, int toCorner,
                                         bool reversed)
{
    if (points == nullptr || count < 3)
        return;
    std::vector<Point2d> edge(points, points + count);
    if (reversed)
        std::reverse(edge.begin(), edge.end());
    PanelEdgeCurveData curve;
    curve.fromCorner = fromCorner;
    curve.toCorner = toCorner;
    const Point2d a = edge.front();
    const Point2d chord = edge.back() - a;
    bool curved = false;
    for (int k = 1; k <= PanelEdgeCurveData::kSamples; ++k) {
        const double t = k / 6.0;
        const Point2d at = a + chord * t;
        Point2d meet = at;
        if (GeomUtil::PolylineLineProjectedIntersect(edge.data(), count, at, at + chord.perp(), meet) == 0)
            continue;
        const double depth = (meet - at).norm();
        curve.samples[k - 1] = Point2d(t * chord.norm(), depth);
        curved = curved || depth >= kEdgeCurveDepth;
    }
    if (curved)
        edgeCurves.push_back(curve);
}
