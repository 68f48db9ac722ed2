// The cubic Bezier curve on model-unit points: construction, evaluation, subdivision,
// length and the small shape operations.
#include "geometry/curves/BezierCurve.h"

#include "geometry/detail/CubicBernstein.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/NewArray.h"
#include "geometry/ModelRounding.h"
#include "platform/NumericLocale.h"

#include <algorithm>
#include <cmath>

using modelunits::roundHalfUp;

namespace {

// Deeper than this the pieces of a length recursion are far below one model unit; a
// piece that still asks to be split there (only non-finite input does) gives its chord.
constexpr int kMaxLengthDepth = 64;

Point3d ToDouble(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

double Distance(const Point3i& a, const Point3i& b) { return (ToDouble(b) - ToDouble(a)).norm(); }

} // namespace

BezierCurve::BezierCurve(BezierCurve* other)
{
    for (int i = 0; i < 4; ++i)
        m_points[i] = other->m_points[i];
    make_doubles();
}

BezierCurve::BezierCurve(const Point3i* pts, int n)
{
    if (n > 3)
        FitCurve(pts, n);
}

void BezierCurve::SetControlPoints(const int* v)
{
    for (int i = 0; i < 4; ++i)
        m_points[i] = Point3i(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
    make_doubles();
}

void BezierCurve::SetControlPoint(int i, Point3i p)
{
    QUORR_ASSERT(i >= 0 && i < 4);
    m_points[i] = p;
    make_doubles();
}

void BezierCurve::MakeStraightLine(Point3i a, Point3i b)
{
    m_points[0] = a;
    m_points[3] = b;
    straighten();
    make_doubles();
}

void BezierCurve::straighten()
{
    const Point3i d = (m_points[3] - m_points[0]) / 3;
    m_points[1] = m_points[0] + d;
    m_points[2] = m_points[0] + d * 2;
}

void BezierCurve::reverse()
{
    std::swap(m_points[0], m_points[3]);
    std::swap(m_points[1], m_points[2]);
}

void BezierCurve::ControlFromTangents(const Point3i& start, const Point3i& end, const Point3i& startTangent,
                                      const Point3i& endTangent)
{
    // The ends and tangents may each lie anywhere in the int range (a tangent saturated
    // on its way to ints), so each inner control point is summed wide and saturated.
    const auto offset = [](const Point3i& p, const Point3i& d, int sign) {
        const auto at = [sign](int a, int b) { return modelunits::clampToInt(a + static_cast<long long>(sign) * b); };
        return Point3i(at(p.x, d.x), at(p.y, d.y), at(p.z, d.z));
    };
    m_points[0] = start;
    m_points[1] = offset(start, startTangent / 3, 1);
    m_points[2] = offset(end, endTangent / 3, -1);
    m_points[3] = end;
    make_doubles();
}

void BezierCurve::ControlFromTangents(const int* v)
{
    ControlFromTangents(Point3i(v[0], v[1], v[2]), Point3i(v[3], v[4], v[5]), Point3i(v[6], v[7], v[8]),
                        Point3i(v[9], v[10], v[11]));
}

int BezierCurve::SampleCount(double t0, double t1, double step) { return curvesamples::Count(t0, t1, step); }

Point3i* BezierCurve::Evaluate(double t0, double t1, double step) { return newarray::Copy(Sample(t0, t1, step)); }

std::vector<Point3i> BezierCurve::Sample(double t0, double t1, double step)
{
    make_doubles();
    // With no sensible sampling the two ends, so that callers still get at least two
    // points that end at t1. A range shorter than half a step rounds to one point; the
    // curve always gives both of its ends.
    const curvesamples::Sampling sampling = curvesamples::Parameters(t0, t1, step);
    std::vector<Point3i> pts(static_cast<std::size_t>(sampling.count));
    for (size_t i = 0; i < sampling.at.size(); ++i)
        pts[i] = Evaluate(sampling.at[i]);
    return pts;
}

Point3i BezierCurve::TangentAt(double t) const
{
    return Point3i(cubicbernstein::TangentAt(m_doubles, t));
}

void BezierCurve::Split(BezierCurve& left, BezierCurve& right, double t) const
{
    const Point3d p[4] = {ToDouble(m_points[0]), ToDouble(m_points[1]), ToDouble(m_points[2]),
                          ToDouble(m_points[3])};
    Point3d dl[4];
    Point3d dr[4];
    cubicbernstein::Split(p, t, dl, dr);
    const Point3i m(dl[3]);
    // Read every point before writing: either half may be this curve.
    const Point3i l[4] = {m_points[0], Point3i(dl[1]), Point3i(dl[2]), m};
    const Point3i r[4] = {m, Point3i(dr[1]), Point3i(dr[2]), m_points[3]};
    left.SetControlPoints(l);
    right.SetControlPoints(r);
}

void BezierCurve::split(BezierCurve* left, BezierCurve* right) const
{
    const Point3d p0 = ToDouble(m_points[0]);
    const Point3d p1 = ToDouble(m_points[1]);
    const Point3d p2 = ToDouble(m_points[2]);
    const Point3d p3 = ToDouble(m_points[3]);
    const Point3i m((p0 + p1 * 3.0 + p2 * 3.0 + p3) / 8.0);
    const Point3i l[4] = {m_points[0], Point3i((p0 + p1) / 2.0), Point3i((p0 + p1 * 2.0 + p2) / 4.0), m};
    const Point3i r[4] = {m, Point3i((p1 + p2 * 2.0 + p3) / 4.0), Point3i((p2 + p3) / 2.0), m_points[3]};
    for (int i = 0; i < 4; ++i) {
        left->m_points[i] = l[i];
        right->m_points[i] = r[i];
    }
}

double BezierCurve::Length()
{
    const std::vector<Point3i> pts = Sample(0.0, 1.0, 0.01);
    double sum = 0.0;
    for (int i = 0; i < 100; ++i)
        sum += Distance(pts[i], pts[i + 1]);
    return sum;
}

double BezierCurve::Length(double t) const { return LengthRec(t, 0.0, 1.0, 0); }

bool BezierCurve::IsFlatFast() const
{
    const Point3i c = m_points[3] - m_points[0];
    // Within one unit of both handle lines; a handle on P0 gives no line.
    for (int i = 1; i <= 2; ++i) {
        const Point3i h = m_points[0] - m_points[i];
        const double len = h.norm();
        if (len == 0.0)
            return false;
        if (!(c.cross_prod(h).norm() / len < 1.0))
            return false;
    }
    return true;
}

double BezierCurve::LengthRec(double t, double a, double b, int depth) const
{
    const double chord = Distance(m_points[0], m_points[3]);
    if (IsFlatFast()) {
        if (t >= b)
            return chord;
        if (t <= a)
            return 0.0;
        // The part before t: the chord to the piece's own point at t, evaluated from
        // its integer points without rounding.
        const Point3d d[4] = {ToDouble(m_points[0]), ToDouble(m_points[1]), ToDouble(m_points[2]),
                              ToDouble(m_points[3])};
        return (cubicbernstein::PointAt(d, (t - a) / (b - a)) - d[0]).norm();
    }
    if (chord > 2.0 && depth < kMaxLengthDepth) {
        BezierCurve left;
        BezierCurve right;
        split(&left, &right);
        const double m = (a + b) / 2.0;
        double sum = 0.0;
        if (t > a)
            sum += left.LengthRec(t, a, m, depth + 1);
        if (t > m)
            sum += right.LengthRec(t, m, b, depth + 1);
        return sum;
    }
    return chord;
}

double BezierCurve::LengthQuick(double t) const
{
    BezierCurve left;
    BezierCurve right;
    Split(left, right, t);
    return left.Length();
}

int BezierCurve::GetMaxDepth()
{
    const std::vector<Point3i> pts = Sample(0.0, 1.0, 0.01);
    int depth = pts[0].x;
    for (int i = 1; i < 101; ++i)
        depth = std::max(depth, pts[i].x);
    return depth;
}

void BezierCurve::putPointsInFloatArray(float (&a)[4][3]) const
{
    for (int i = 0; i < 4; ++i) {
        a[i][0] = static_cast<float>(m_points[i].x);
        a[i][1] = static_cast<float>(m_points[i].y);
        a[i][2] = static_cast<float>(m_points[i].z);
    }
}

void BezierCurve::Dump(FILE* file)
{
    if (file == nullptr)
        return;
    platform::CLocaleScope cLocale;
    // The control point lines have no closing parenthesis; readers of old dumps
    // expect them that way.
    for (int i = 0; i < 4; ++i)
        std::fprintf(file, "CP%d : (%f, %f, %f\n", i, static_cast<double>(m_points[i].x),
                     static_cast<double>(m_points[i].y), static_cast<double>(m_points[i].z));
    const std::vector<Point3i> pts = Sample(0.0, 1.0, 0.05);
    double u = 0.0;
    for (int i = 0; i < 21; ++i, u += 0.05)
        std::fprintf(file, "u = %f (%f, %f, %f)\n", u, static_cast<double>(pts[i].x), static_cast<double>(pts[i].y),
                     static_cast<double>(pts[i].z));
    std::fprintf(file, "\n\n");
}
