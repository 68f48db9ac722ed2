/*
 * Lifts the points into the z = 0 plane, samples a smooth chain through them and follows each
 * sample's distance from the line joining the first and last samples. Where that distance switches
 * between growing and not growing, a turn is noted, and the middle one's x is the result.
 */
#include "geometry/TurningPoint.h"

#include "geometry/curves/BezierChainD.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/detail/DuplicatePoints.h"

#include <vector>

namespace turningpoint {

double MiddleTurnX(std::span<const Point2d> pts, double step)
{
    if (pts.empty())
        return 0.0;
    std::vector<Point3d> lifted;
    lifted.reserve(pts.size());
    for (const Point2d& p : pts)
        lifted.emplace_back(p.x, p.y, 0.0);
    BezierChainD chain(lifted.data(), static_cast<int>(lifted.size()));
    int nCurves = 0;
    int perCurve = 0;
    std::vector<Point3d> samples = chain.Sample(&nCurves, &perCurve, step);
    duplicatepoints::RemoveBeforeNear(samples);
    const int m = static_cast<int>(samples.size());
    // Fewer than three samples leave no inner sample to test for a turn.
    if (m < 3)
        return (m > 0 ? samples[m - 1].x : pts.back().x) / 2.0;

    std::vector<double> distance(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i)
        distance[i] = (samples[i] - GeomUtil::FindClosestPointOnLine(samples[0], samples[m - 1], samples[i])).norm();

    std::vector<int> turns{0};
    bool rising = distance[1] > distance[0];
    for (int i = 1; i + 1 < m; ++i) {
        const bool next = distance[i + 1] > distance[i];
        if (next != rising)
            turns.push_back(i);
        rising = next;
    }
    const int j = static_cast<int>(turns.size());
    // With turns {0, 12, 30}, j is 3 and index 1 picks sample 12; {0, 12} gives the same.
    return j < 2 ? samples[m - 1].x / 2.0 : samples[turns[j / 2]].x;
}

} // namespace turningpoint
