// Shape operations of the double cubic: S-shapes in the side view, circular arcs,
// parallel copies and the points of greatest depth and height.
#include "geometry/curves/BezierCurveD.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTiny = 1e-10;
constexpr int kHeightSamples = 999;

double Cross2d(const Point2d& a, const Point2d& b) { return a.x * b.y - a.y * b.x; }

} // namespace

bool BezierCurveD::IsSShapeXZ() const
{
    const std::vector<Point3d> samples = Sample(0.0, 1.0, 0.01);
    Point2d side[101];
    for (int i = 0; i < 101; ++i)
        side[i] = ToPoint2dXZ(samples[i]);
    const Point2d a = ToPoint2dXZ(m_points[1]);
    const Point2d b = ToPoint2dXZ(m_points[2]);
    Point2d hit;
    return GeomUtil::PolylineLineIntersect(side, 101, a, b, hit) && GeomUtil::inSegment(hit, a, b);
}

void BezierCurveD::RemoveSXZ()
{
    // A handle that coincides with the far point gives no line to move onto; the curve
    // is left as it is rather than filled with non-numbers.
    if (m_points[1].z > m_points[2].z) {
        const double far = (m_points[1] - m_points[3]).norm();
        if (far > 0.0)
            m_points[2] = m_points[3] + (m_points[1] - m_points[3]) * ((m_points[2] - m_points[3]).norm() / far);
    } else {
        const double far = (m_points[2] - m_points[0]).norm();
        if (far > 0.0)
            m_points[1] = m_points[0] + (m_points[2] - m_points[0]) * ((m_points[1] - m_points[0]).norm() / far);
    }
}

void BezierCurveD::MakeBezierArc(Point3d a, Point3d b, double depth)
{
    m_points[0] = a;
    m_points[3] = b;
    const Point3d d = b - a;
    const double c = d.norm();
    // No depth, or no chord to bend: a straight curve with its handles on its ends.
    if (depth == 0.0 || c == 0.0) {
        m_points[1] = m_points[0];
        m_points[2] = m_points[3];
        return;
    }
    const double r = (4.0 * depth * depth + c * c) / (8.0 * depth);
    // A half-circle has its centre on the chord; rounding must not make that a root of
    // a negative number.
    const double h = std::sqrt(std::max(0.0, r * r - (c / 2.0) * (c / 2.0)));
    const Point3d centre = (a + b) * 0.5 + Point3d(d.z, d.y, -d.x) * (h / c);
    const Point3d ca = centre - a;
    const Point3d cb = centre - b;
    const double lengths = ca.norm() * cb.norm();
    const double dot = cb.dot(ca);
    const double cosine = (lengths == 0.0 || dot == 0.0) ? 0.0 : dot / lengths;
    const double theta = std::acos(std::min(1.0, cosine)) / 2.0;
    const double ct = std::cos(theta);
    const double st = std::sin(theta);
    const double l = (4.0 * r - r * ct) / 3.0 - r * ct;
    const double k = (((4.0 * r - r * ct) * ct - 3.0 * r) / (3.0 * st) - r * st) * 0.5;
    // The one-argument arctangent of the quotient, not atan2: stored arcs were made so,
    // and a chord running down in z gets the handles of the chord running up.
    const double phi = std::atan(d.x / d.z);
    const double cp = std::cos(phi);
    const double sp = std::sin(phi);
    m_points[1] = m_points[0] - Point3d(cp * l + sp * k, 0.0, -sp * l + cp * k);
    m_points[2] = m_points[3] + Point3d(-cp * l + sp * k, 0.0, sp * l + cp * k);
}

void BezierCurveD::MakeParallel(BezierCurveD other, bool keepStart)
{
    const Point3d* o = other.m_points;
    // The other curve's shape is measured against its chord; without one there is no
    // shape to copy, and the curve is left as it is.
    const double otherLength = (o[3] - o[0]).norm();
    if (!(otherLength > 0.0))
        return;
    const Point3d otherChord = keepStart ? o[3] - o[0] : o[0] - o[3];
    const Point3d v = keepStart ? m_points[3] - m_points[0] : m_points[0] - m_points[3];
    auto angle = [](const Point3d& w) {
        double a = std::atan2(w.z, w.x);
        if (a < 0.0)
            a += modelunits::kTwoPi;
        return a;
    };
    const double alpha = angle(v) - angle(otherChord);
    const double ca = std::cos(alpha);
    const double sa = std::sin(alpha);
    const Point3d turned(v.x * ca + v.z * sa, v.y, -v.x * sa + v.z * ca);
    if (keepStart)
        m_points[3] = m_points[0] + turned;
    else
        m_points[0] = m_points[3] + turned;
    const double k = turned.norm() / otherLength;
    m_points[1] = m_points[0] + (o[1] - o[0]) * k;
    m_points[2] = m_points[3] + (o[2] - o[3]) * k;
}

double BezierCurveD::ComputeMaxDepthParamXZ() const
{
    const Point2d p0 = ToPoint2dXZ(m_points[0]);
    const Point2d p1 = ToPoint2dXZ(m_points[1]);
    const Point2d p2 = ToPoint2dXZ(m_points[2]);
    const Point2d p3 = ToPoint2dXZ(m_points[3]);
    const Point2d d = p3 - p0;
    // The derivative is a t^2 + b t + c; it is parallel to the chord where its cross
    // product with the chord vanishes.
    const Point2d a = (p3 - p2 * 3.0 + p1 * 3.0 - p0) * 3.0;
    const Point2d b = (p0 - p1 * 2.0 + p2) * 6.0;
    const Point2d c = (p1 - p0) * 3.0;
    const double qa = Cross2d(a, d);
    const double qb = Cross2d(b, d);
    const double qc = Cross2d(c, d);
    double candidates[2];
    int count = 0;
    auto keep = [&](double t) {
        if (t >= 0.0 && t <= 1.0)
            candidates[count++] = t;
    };
    if (std::fabs(qa) < kTiny) {
        if (std::fabs(qb) > kTiny)
            keep(-qc / qb);
    } else {
        const double disc = qb * qb - 4.0 * qa * qc;
        if (disc >= 0.0) {
            keep((-qb + std::sqrt(disc)) / (2.0 * qa));
            keep((-qb - std::sqrt(disc)) / (2.0 * qa));
        }
    }
    double best = 0.0;
    double bestDistance = 0.0;
    for (int i = 0; i < count; ++i) {
        const double distance = GeomUtil::LinePointDistance(p0, p3, ToPoint2dXZ(Evaluate(candidates[i])));
        if (distance > bestDistance) {
            bestDistance = distance;
            best = candidates[i];
        }
    }
    return best;
}

double BezierCurveD::FindMaxZ() const
{
    double best = m_points[0].z;
    double bestT = 0.0;
    for (int i = 1; i <= kHeightSamples; ++i) {
        const double t = static_cast<double>(i) / kHeightSamples;
        const double z = Evaluate(t).z;
        if (z > best) {
            best = z;
            bestT = t;
        }
    }
    return bestT;
}
