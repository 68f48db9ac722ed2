// Sampling an outline: straight through its points, or along a smooth chain at a
// minimum spacing, and the part between two percentages of its length; and editing
// it: points added, moved and removed, the whole turned, mirrored, scaled or snapped
// to another outline's shape.
#include "patches/COutline.h"

#include "geometry/curves/BezierChainD.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/PolylinePart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Chain samples nearer than this to the one before add nothing to the outline.
constexpr double kDuplicateTolerance = 10.0;
// The tangent at a percentage is the chord over this many percent either side.
constexpr double kTangentHalfSpan = 0.1;

// The projection parameter of p on the segment a-b and the segment's point nearest p.
Point2d NearestOnSegment(const Point2d& a, const Point2d& b, const Point2d& p, double& t)
{
    const Point2d d = b - a;
    const double len2 = d.x * d.x + d.y * d.y;
    t = len2 > 0.0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0.0;
    if (t < 0.0)
        return a;
    if (t > 1.0)
        return b;
    return a + d * t;
}

} // namespace

void COutline::SetDirty()
{
    m_polylineCache.clear();
    m_spacedPolylineCache.clear();
    m_cachedSpacing = 0;
    m_cachedSubdivide = false;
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
    // Keyed by the subdivision too: a straight outline sampled whole must not answer
    // a call that asks for it in pieces, nor the other way round.
    if (!m_spacedPolylineCache.empty() && spacing == m_cachedSpacing && subdivide == m_cachedSubdivide)
        return newarray::Copy(m_spacedPolylineCache, n);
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
    m_cachedSubdivide = subdivide;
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

Point2d* COutline::GetPolylineByPercentage(double from, double to, int& n)
{
    int count = 0;
    std::unique_ptr<Point2d[]> line(GetPolyline(count));
    const double total = GeomUtil::SumLength(line.get(), count);
    const double a = std::min(total, from / 100.0 * total);
    const double b = std::min(total, to / 100.0 * total);
    return polylinepart::Between(line.get(), count, a, b, from >= 100.0, to >= 100.0, n);
}

Point2d COutline::GetPointByPercentage(double percent)
{
    int n = 0;
    std::unique_ptr<Point2d[]> line(GetPolyline(n));
    return GeomUtil::PointOnPolyLine(line.get(), n, percent / 100.0 * GeomUtil::SumLength(line.get(), n));
}

Point2d COutline::GetTangentAtPercentage(double percent)
{
    // Read past either end the polyline has no point (the kernel answers the origin),
    // so the chord is held inside the outline there.
    const Point2d a = GetPointByPercentage(std::max(0.0, percent - kTangentHalfSpan));
    const Point2d b = GetPointByPercentage(std::min(100.0, percent + kTangentHalfSpan));
    const Point2d d = b - a;
    const double len = d.norm();
    return len > 0.0 ? d / len : Point2d(0.0, 0.0);
}

bool COutline::IsPointOnLine(Point2d p, double tolerance)
{
    int n = 0;
    std::unique_ptr<Point2d[]> line(GetPolyline(n));
    for (int i = 0; i + 1 < n; ++i) {
        double t = 0.0;
        if ((p - NearestOnSegment(line[i], line[i + 1], p, t)).norm() < tolerance)
            return true;
    }
    return false;
}

int COutline::AddPoint(Point2d p)
{
    SetDirty();
    int n = 0;
    std::unique_ptr<Point2d[]> straight(GetPolylineStraight(n));
    double nearest = std::numeric_limits<double>::max();
    int chosen = -1;
    for (int i = 0; i + 1 < n; ++i) {
        double t = 0.0;
        const double d = (p - NearestOnSegment(straight[i], straight[i + 1], p, t)).norm();
        if (t >= 0.0 && t <= 1.0 && d < nearest) {
            nearest = d;
            chosen = i;
        }
    }
    if (chosen < 0)
        return 0;
    m_controlPoints.insert(m_controlPoints.begin() + chosen, absToRelative(p));
    return chosen + 1;
}

void COutline::DeletePoint(int index)
{
    SetDirty();
    const int count = static_cast<int>(m_controlPoints.size());
    if (index <= 0 || index > count)
        return;
    if (count < 2)
        m_controlPoints.clear();
    else
        m_controlPoints.erase(m_controlPoints.begin() + (index - 1));
}

void COutline::UpdatePoint(int index, Point2d p)
{
    const int count = static_cast<int>(m_controlPoints.size());
    if (index > 0 && index < count + 1)
        m_controlPoints[static_cast<size_t>(index - 1)] = absToRelative(p);
    else if (index == 0)
        SetSrcAbs(p);
    else if (index == count + 1)
        SetDestAbs(p);
    SetDirty();
}

void COutline::Rotate(double /*angle*/) { SetDirty(); }

void COutline::RotateAbout(Point2d centre, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (Point2d& point : m_controlPoints) {
        const Point2d q = relativeToAbs(point) - centre;
        point = absToRelative(Point2d(centre.x + c * q.x - s * q.y, centre.y + s * q.x + c * q.y));
    }
}

void COutline::Mirror(bool negateX, bool negateY)
{
    SetDirty();
    if (!negateX && !negateY)
        return;
    for (Point2d& point : m_controlPoints) {
        if (negateX)
            point.x = -point.x;
        if (negateY)
            point.y = -point.y;
    }
    if (negateX != negateY)
        std::reverse(m_controlPoints.begin(), m_controlPoints.end());
}

void COutline::Scale(double f)
{
    SetDirty();
    if (f <= 0.0)
        return;
    for (Point2d& point : m_controlPoints)
        point = point * f;
}

void COutline::SnapToOutline(COutline* other)
{
    SetDirty();
    if (other == nullptr)
        return;
    int n = 0;
    std::unique_ptr<Point2d[]> q(other->GetPolylineStraight(n));
    if (n < 3) {
        m_controlPoints.clear();
        return;
    }
    const double otherChord = (q[n - 1] - q[0]).norm();
    // An outline whose anchors meet has no size to scale from: its shape would land
    // here as infinities, so this outline keeps its own.
    if (!(otherChord > 0.0))
        return;
    const Point2d s0 = GetAbsSrc();
    const double scale = (GetAbsDest() - s0).norm() / otherChord;
    m_controlPoints.resize(static_cast<size_t>(n - 2));
    for (int g = 1; g <= n - 2; ++g)
        UpdatePoint(g, s0 + (q[g] - q[0]) * scale);
}
