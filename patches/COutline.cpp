// Sampling an outline: straight through its points, or along a smooth chain at a
// minimum spacing, and the part between two percentages of its length.
#include "patches/COutline.h"

#include "geometry/BezierChainD.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/PolylinePart.h"

#include <algorithm>
#include <memory>

namespace {

// Chain samples nearer than this to the one before add nothing to the outline.
constexpr double kDuplicateTolerance = 10.0;

} // namespace

void COutline::SetDirty()
{
    m_polylineCache.clear();
    m_spacedPolylineCache.clear();
    m_cachedSpacing = 0;
    m_pointsPerCurve = 0;
    m_curveCount = 0;
}

Point2d* COutline::GetPolylineStraight(int& n)
{
    std::vector<Point2d> points;
    points.reserve(m_controlPoints.size() + 2);
    points.push_back(GetAbsSrc());
    for (const Point2d& p : m_controlPoints)
        points.push_back(relativeToAbs(p));
    points.push_back(GetAbsDest());
    return newarray::Copy(points, n);
}

Point2d* COutline::GetPolyline(int& curves, int& perCurve)
{
    if (m_polylineCache.empty()) {
        // Each curve of a smooth outline is sampled at this parameter step.
        constexpr double kCurveStep = 0.025;
        if (m_isSpline) {
            std::unique_ptr<BezierChainD> chain(GetBezierChain());
            const std::vector<Point3d> sampled = chain->Sample(&m_curveCount, &m_pointsPerCurve, kCurveStep);
            for (const Point3d& p : sampled)
                m_polylineCache.emplace_back(p.x, p.y);
        } else {
            int n = 0;
            std::unique_ptr<Point2d[]> straight(GetPolylineStraight(n));
            m_polylineCache.assign(straight.get(), straight.get() + n);
            m_curveCount = n;
            m_pointsPerCurve = 1;
        }
    }
    curves = m_curveCount;
    perCurve = m_pointsPerCurve;
    int n = 0;
    return newarray::Copy(m_polylineCache, n);
}

Point2d* COutline::GetPolyline(int& n)
{
    int curves = 0;
    int perCurve = 0;
    Point2d* points = GetPolyline(curves, perCurve);
    n = curves * perCurve;
    return points;
}

BezierChainD* COutline::GetBezierChain()
{
    int n = 0;
    std::unique_ptr<Point2d[]> flat(GetPolylineStraight(n));
    std::vector<Point3d> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(flat[i].x, flat[i].y, 0.0);
    return new BezierChainD(points.data(), n);
}

Point2d* COutline::GetPolylineMinSpacing(int& n, int spacing, bool subdivide)
{
    if (!m_spacedPolylineCache.empty() && spacing == m_cachedSpacing) {
        return newarray::Copy(m_spacedPolylineCache, n);
    }
    std::vector<Point2d> points;
    if (m_isSpline) {
        std::unique_ptr<BezierChainD> chain(GetBezierChain());
        int m = 0;
        std::unique_ptr<Point3d[]> sampled(chain->EvaluateMinSpacing(m, spacing));
        for (int i = 0; i < m; ++i)
            points.emplace_back(sampled[i].x, sampled[i].y);
        GeomUtil::RemoveDuplicates(points, kDuplicateTolerance);
    } else {
        int m = 0;
        std::unique_ptr<Point2d[]> straight(GetPolylineStraight(m));
        if (subdivide) {
            for (int i = 0; i + 1 < m; ++i) {
                const Point2d a = straight[i];
                const Point2d b = straight[i + 1];
                points.push_back(a);
                // A spacing of 0 or less cannot split a segment.
                if (spacing <= 0)
                    continue;
                const int parts = static_cast<int>((b - a).norm() / spacing + 1.0) - 1;
                for (int t = 1; parts > 1 && t < parts; ++t)
                    points.push_back(a + (b - a) * (static_cast<double>(t) / parts));
            }
            points.push_back(straight[m - 1]);
        } else {
            points.assign(straight.get(), straight.get() + m);
        }
    }
    m_spacedPolylineCache = points;
    m_cachedSpacing = spacing;
    return newarray::Copy(points, n);
}

Point2d* COutline::GetPolylineByPercentage(double from, double to, int& n, int spacing)
{
    int count = 0;
    std::unique_ptr<Point2d[]> line(GetPolylineMinSpacing(count, spacing, true));
    const double total = GeomUtil::SumLength(line.get(), count);
    const double a = std::min(total, from / 100.0 * total);
    const double b = std::min(total, to / 100.0 * total);
    return polylinepart::Between(line.get(), count, a, b, from >= 100.0, to >= 100.0, n);
}
