// The degree-six curve: elevation from a cubic, reduction back, evaluation, tangents,
// plane crossings, sums, drawing and the dump.
#include "geometry/curves/SexticBezierCurve.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/NewArray.h"
#include "platform/NumericLocale.h"

#include <GL/gl.h>

#include <cmath>

using modelunits::roundHalfUp;

namespace {

// C(5, i), for the derivative.
constexpr double kBinomial5[6] = {1.0, 5.0, 10.0, 10.0, 5.0, 1.0};
// Crossings this close to an end (5 units, 0.05 mm) are taken as that end.
constexpr double kEndTolerance = 5.0;

Point3d ToDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

double Bernstein6(double coefficient, double t, int i)
{
    // At t = 0 or 1 one power is pow(0, 0), which is 1, so the ends of a curve come out exactly as
    // its first and last control points.
    return coefficient * std::pow(t, i) * std::pow(1.0 - t, 6 - i);
}

} // namespace

// The cubic is only read, never kept, and must not be null. Weight j of new point i is C(3, j)
// C(3, i - j) / C(6, i), so each row adds up to 1; for i = 2 that gives 3/15, 9/15 and 3/15, the
// 1, 3, 1 over 5 below.
SexticBezierCurve::SexticBezierCurve(BezierCurve* cubic)
{
    const Point3d p0 = ToDouble(cubic->GetControlPoint(0));
    const Point3d p1 = ToDouble(cubic->GetControlPoint(1));
    const Point3d p2 = ToDouble(cubic->GetControlPoint(2));
    const Point3d p3 = ToDouble(cubic->GetControlPoint(3));
    // The divisions by 2, 5 and 20 are multiplications, as the stored patches were made.
    m_points[0] = Point3i(p0);
    m_points[1] = Point3i((p0 + p1) * 0.5);
    m_points[2] = Point3i((p0 + p1 * 3.0 + p2) * 0.2);
    m_points[3] = Point3i((p0 + p1 * 9.0 + p2 * 9.0 + p3) * 0.05);
    m_points[4] = Point3i((p1 + p2 * 3.0 + p3) * 0.2);
    m_points[5] = Point3i((p2 + p3) * 0.5);
    m_points[6] = Point3i(p3);
}

void SexticBezierCurve::SetControlPoints(const Point3i* p)
{
    for (int i = 0; i < 7; ++i)
        m_points[i] = p[i];
}

// The array must hold 21 values, three for each point in turn.
void SexticBezierCurve::SetControlPoints(const int* v)
{
    for (int i = 0; i < 7; ++i)
        m_points[i] = Point3i(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
}

// Undoes the elevation from the outer points alone: Q1 = (P0 + P1)/2 gives P1 = 2 Q1 - Q0, and the
// far end mirrors it. Q2, Q3 and Q4 are ignored, so a curve whose inner points were changed loses
// that change. Doubling also doubles the rounding of Q1: with P0 = 0 and P1 = 5, Q1 is stored as a
// whole number and P1 comes back one unit off.
BezierCurve* SexticBezierCurve::Reduce() const
{
    BezierCurve* cubic = new BezierCurve();
    cubic->GetControlPoint(0) = m_points[0];
    cubic->GetControlPoint(1) = m_points[1] * 2 - m_points[0];
    cubic->GetControlPoint(2) = m_points[5] * 2 - m_points[6];
    cubic->GetControlPoint(3) = m_points[6];
    return cubic;
}

Point3i SexticBezierCurve::Evaluate(double t) const
{
    Point3d sum;
    for (int i = 0; i < 7; ++i)
        sum += ToDouble(m_points[i]) * Bernstein6(kBinomial[i], t, i);
    return Point3i(sum);
}

Point3i* SexticBezierCurve::Evaluate(double t0, double t1, double step) const
{
    return newarray::Copy(Sample(t0, t1, step));
}

std::vector<Point3i> SexticBezierCurve::Sample(double t0, double t1, double step) const
{
    // A reversed range or a step that is not positive gives the one point at t0.
    const int n = curvesamples::SteppedCount(t0, t1, step);
    std::vector<Point3i> pts(static_cast<std::size_t>(n));
    double t = t0;
    // The count k ends the loop, not t, so rounding in the accumulated t cannot add or drop a
    // sample.
    for (int k = 0; k < n; ++k, t += step) {
        Point3i p;
        for (int i = 0; i < 7; ++i) {
            const double w = Bernstein6(kBinomial[i], t, i);
            // Rounding each term can lose small coordinates: with all seven x equal to 1 and t =
            // 0.5, the largest weight is 20/64, every term rounds to 0 and the sample's x is 0,
            // where Evaluate(t) gives 1.
            p += Point3i(roundHalfUp(m_points[i].x * w), roundHalfUp(m_points[i].y * w),
                         roundHalfUp(m_points[i].z * w));
        }
        pts[k] = p;
    }
    return pts;
}

// The derivative by t, not a unit vector: six times the weighted differences of neighbouring
// points. At t = 0 it is 6 (Q1 - Q0), which for an elevated cubic equals its own 3 (P1 - P0) apart
// from rounding. Coinciding end points give a zero vector there.
Point3i SexticBezierCurve::TangentAt(double t) const
{
    Point3d sum;
    for (int i = 0; i < 6; ++i) {
        const double w = kBinomial5[i] * std::pow(t, i) * std::pow(1.0 - t, 5 - i);
        sum += (ToDouble(m_points[i + 1]) - ToDouble(m_points[i])) * w;
    }
    return Point3i(sum * 6.0);
}

// The chord between the ends is tried first, and without a crossing there the result is false
// before the curve itself is looked at, with t untouched. Otherwise the interval is halved until
// its piece is flat enough for a chord's crossing to stand for the curve's. The t returned is the
// middle of the last interval, not the exact parameter of out.
bool SexticBezierCurve::PlaneIntersectPoint(Point3i p, Point3d n, Point3i& out, double& t) const
{
    if (!GeomUtil::LinePlaneIntersect(m_points[0], m_points[6], p, n, out))
        return false;
    auto distance = [](const Point3i& a, const Point3i& b) { return (ToDouble(a) - ToDouble(b)).norm(); };
    // Only t snaps to the end; out keeps the crossing found on the chord.
    if (distance(out, m_points[0]) <= kEndTolerance) {
        t = 0.0;
        return true;
    }
    if (distance(out, m_points[6]) <= kEndTolerance) {
        t = 1.0;
        return true;
    }
    double lo = 0.0;
    double hi = 1.0;
    while (hi != lo) {
        const Point3i a = Evaluate(lo);
        const double mid = lo + (hi - lo) / 2.0;
        t = mid;
        const Point3i m = Evaluate(mid);
        const Point3i b = Evaluate(hi);
        const double oldLo = lo;
        const double oldHi = hi;
        // Keeps the half whose chord meets the plane, the first half being preferred; out then
        // holds that chord's crossing.
        if (GeomUtil::LinePlaneIntersect(a, m, p, n, out)) {
            hi = mid;
        } else {
            lo = mid;
            GeomUtil::LinePlaneIntersect(m, b, p, n, out);
        }
        const Point3i am = a - m;
        const double amLength = am.norm();
        // The cross product over the length of am is the distance of b from the line through a and
        // m; one unit or less counts as flat. With a = (0, 0, 0), m = (100, 0, 0) and b = (200, 0,
        // 1) it is 100/100 = 1, which is accepted. The length test keeps a coinciding a and m from
        // dividing by zero.
        if ((amLength > 0.0 && am.cross_prod(b - m).norm() / amLength <= 1.0) || out == m)
            return true;
        // The interval no longer shrinks: the bisection has collapsed without a hit.
        if (lo == oldLo && hi == oldHi)
            return false;
    }
    return false;
}

// A Bezier curve is linear in its points, so the sum at t is the two curves' points at t added,
// apart from rounding.
SexticBezierCurve SexticBezierCurve::operator+(const SexticBezierCurve& other) const
{
    SexticBezierCurve sum;
    for (int i = 0; i < 7; ++i)
        sum.m_points[i] = m_points[i] + other.m_points[i];
    return sum;
}

void SexticBezierCurve::DrawGL() const
{
    // Step 0.05 gives the 21 samples the loop below counts on; change both together. A GL context
    // must be current.
    const std::vector<Point3i> pts = Sample(0.0, 1.0, 0.05);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < 21; ++i)
        glVertex3d(pts[i].x, pts[i].y, pts[i].z);
    glEnd();
}

void SexticBezierCurve::Dump(FILE* file) const
{
    if (file == nullptr)
        return;
    // Printing with %f takes the decimal mark from the locale, so this scope has to last until the
    // final print.
    platform::CLocaleScope cLocale;
    for (int i = 0; i < 7; ++i)
        std::fprintf(file, "CP%d : (%f, %f, %f)\n", i, static_cast<double>(m_points[i].x),
                     static_cast<double>(m_points[i].y), static_cast<double>(m_points[i].z));
    std::fprintf(file, "\n\n");
}
