// The width of a sun cover's strip across a point of its inner outline, measured
// along the sail's surface to the sail edge the strip follows there.
#include "patches/CUVCover.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <cmath>
#include <memory>
#include <numbers>

using EdgeType = EdgeEnum::EdgeType;

namespace {

// The probe across the strip reaches 5 m.
constexpr double kProbeReach = 500000.0;
// A run counts when its chord lies within 45 degrees of the outline's tangent, either way.
constexpr double kAlongRun = std::numbers::pi / 4.0;
constexpr int kStripWidthGeodesicSteps = 10;

} // namespace

double CUVCover::GetWidthAtOutlinePoint(Point2d p, Point2d t, Point3d& hit)
{
    if (m_sail == nullptr)
        return 0.0;
    Point3i start(static_cast<int>(p.x), 0, static_cast<int>(p.y));
    double radius = m_sail->GetLuffLength() / 2.0;
    // Into the strip: to the right of the outline's direction on a clockwise walk.
    const double a = m_clockwise ? -std::numbers::pi / 2.0 : std::numbers::pi / 2.0;
    Point2d across(t.x * std::cos(a) + t.y * std::sin(a), -t.x * std::sin(a) + t.y * std::cos(a));
    const double length = across.norm();
    if (!(length > 0.0))
        return 0.0;
    across = across * (kProbeReach / length);
    const Point2d from(start.x, start.z);
    const Point2d to = from + across;
    const int k = GetNumEdges();
    bool found = false;
    Point3i nearest;
    for (int run = k == 5 ? 1 : 0; run < k; ++run) {
        int n = 0;
        std::unique_ptr<Point3i[]> points(GetEdgePoints(run, n));
        Point3i at;
        if (points == nullptr || n < 2 || !GeomUtil::PolylinePlaneIntersect(points.get(), n, from, to, at))
            continue;
        const double distance = Point3d(at - start).norm();
        const double dx = points[n - 1].x - points[0].x;
        const double dz = points[n - 1].z - points[0].z;
        const double angle = std::fabs(std::atan2(dx * t.y - dz * t.x, dx * t.x + dz * t.y));
        if (distance < radius && (angle < kAlongRun || angle > std::numbers::pi - kAlongRun)) {
            nearest = at;
            radius = distance;
            found = true;
        }
    }
    if (!found)
        return 0.0;
    SailSurface& surface = m_sail->GetSurface(0.0);
    surface.GetOffset(start);
    hit = Point3d(std::floor(nearest.x + 0.5), std::floor(nearest.y + 0.5), std::floor(nearest.z + 0.5));
    int steps = kStripWidthGeodesicSteps;
    return surface.ComputeGeoDistance(start, Point3i(hit), steps);
}
