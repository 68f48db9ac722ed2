// The point de-duplication rules on vectors.
#include "geometry/detail/DuplicatePoints.h"

#include "geometry/detail/PolylineWalk.h"

#include <cmath>

using polylinewalk::SegmentLength;

namespace duplicatepoints {

namespace {

// Points closer than this are one point in the Point2d rule (model units: 0.1 mm).
constexpr double kDuplicate2dDistance = 10.0;
// Per-coordinate coincidence of the Point3d rule.
constexpr double kDuplicate3dCoordinate = 1e-5;

// Counts the neighbouring pairs that near calls one point. True when the rule has
// nothing more to do: no pair is close, or nearly all are and only the two ends stay.
template <class P, class Near>
bool SettledByEnds(std::vector<P>& pts, Near near)
{
    int close = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (near(pts[i], pts[i + 1]))
            ++close;
    if (close == 0)
        return true;
    if (static_cast<int>(pts.size()) - close > 1)
        return false;
    pts = {pts.front(), pts.back()};
    return true;
}

template <class P, class Near>
void RemoveBeforeNearRule(std::vector<P>& pts, Near near)
{
    const int n = static_cast<int>(pts.size());
    if (n <= 1 || SettledByEnds(pts, near))
        return;
    std::vector<P> kept;
    kept.reserve(static_cast<size_t>(n));
    for (int j = 0; j + 1 < n; ++j)
        if (!near(pts[j], pts[j + 1]))
            kept.push_back(pts[j]);
    kept.push_back(pts[n - 1]);
    pts.swap(kept);
}

} // namespace

void RemoveWithin(std::vector<Point3i>& pts, int tol)
{
    const int n = static_cast<int>(pts.size());
    if (n <= 1 || SettledByEnds(pts, [tol](const Point3i& a, const Point3i& b) { return SegmentLength(a, b) < tol; }))
        return;
    std::vector<Point3i> kept;
    kept.reserve(static_cast<size_t>(n));
    kept.push_back(pts[0]);
    for (int j = 1; j + 1 < n; ++j)
        if (SegmentLength(kept.back(), pts[j]) >= tol)
            kept.push_back(pts[j]);
    kept.push_back(pts[n - 1]);
    pts.swap(kept);
}

void RemoveBeforeNear(std::vector<Point2d>& pts)
{
    if (pts.size() <= 1)
        return;
    const Point2d first = pts[0];
    RemoveBeforeNearRule(pts, [](const Point2d& a, const Point2d& b) {
        return SegmentLength(a, b) < kDuplicate2dDistance;
    });
    // This rule drops the earlier of two close points, yet an outline keeps its start.
    pts[0] = first;
}

void RemoveBeforeNear(std::vector<Point3d>& pts)
{
    RemoveBeforeNearRule(pts, [](const Point3d& a, const Point3d& b) {
        return std::fabs(a.x - b.x) < kDuplicate3dCoordinate && std::fabs(a.y - b.y) < kDuplicate3dCoordinate &&
               std::fabs(a.z - b.z) < kDuplicate3dCoordinate;
    });
}

} // namespace duplicatepoints
