// The double cubic: construction, evaluation, adaptive sampling, subdivision, length,
// drawing and the text dump.
#include "geometry/curves/BezierCurveD.h"

#include "geometry/detail/CubicBernstein.h"
#include "geometry/NewArray.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "platform/Dc.h"
#include "platform/NumericLocale.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The third as the stored shapes were computed with it, a multiplication rather than a
// division.
constexpr double kThird = 0.3333333333333333;
// Chords at most this long count as a point.
constexpr double kPointChord = 1e-6;
// Handles shorter than this have no direction for the flatness test.
constexpr double kShortHandle = 1e-5;
// A piece is flat when its end lies within 100 model units (1 mm) of both handle lines.
constexpr double kFlatDistance = 100.0;
// Two degrees: a piece whose handles stray less from its chord is flat in the side view.
constexpr double kFlatAngle = 0.034906585039886556;
constexpr double kDefaultMaxLength = 10000.0;
// Beyond this many halvings a piece of any curve a design holds (1 km at most) is a few
// model units long, below any length a caller asks for; a curve of enormous extent gets
// there on every branch, so the bound also keeps the samples to 2^24 + 1.
constexpr int kMaxDepth = 24;
// The most samples one adaptive sampling gives: 65 m of curve at a millimetre apart, 6.5 km
// at the default length. A far curve met at every depth would otherwise give 2^24, and a
// fibre bundle samples one for each of its paths; once this many are taken, each piece
// still waiting gives only its end, so the samples still run from P0 to P3 in order.
constexpr std::size_t kMaxSamples = std::size_t{1} << 16;

// The angle between two vectors, a right angle when either has no length or they are
// perpendicular.
double AngleBetween(const Point3d& u, const Point3d& v)
{
    const double lengths = u.norm() * v.norm();
    const double dot = u.dot(v);
    const double cosine = (lengths == 0.0 || dot == 0.0) ? 0.0 : dot / lengths;
    return std::acos(std::min(1.0, cosine));
}

} // namespace

BezierCurveD::BezierCurveD(const Point3d* pts, int n)
{
    if (n > 3)
        FitCurve(pts, n);
}

void BezierCurveD::SetControlPoints(const Point3d p[4])
{
    for (int i = 0; i < 4; ++i)
        m_points[i] = p[i];
}

void BezierCurveD::SetControlPoints(const int* v)
{
    for (int i = 0; i < 4; ++i)
        m_points[i] = Point3d(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
}

void BezierCurveD::SetControlPoint(int i, Point3d p)
{
    if (i >= 0 && i < 4)
        m_points[i] = p;
}

void BezierCurveD::Scale(double f)
{
    for (Point3d& p : m_points)
        p = p * f;
}

void BezierCurveD::Scale(Point3d f)
{
    for (Point3d& p : m_points)
        p = p * f;
}

void BezierCurveD::ControlFromTangents(const Point3d& start, const Point3d& end, const Point3d& startTangent,
                                       const Point3d& endTangent)
{
    const Point3d p1 = start + startTangent * kThird;
    const Point3d p2 = end - endTangent * kThird;
    m_points[0] = start;
    m_points[1] = p1;
    m_points[2] = p2;
    m_points[3] = end;
}

void BezierCurveD::ControlFromTangents(const int* v)
{
    const Point3i start(v[0], v[1], v[2]);
    const Point3i end(v[3], v[4], v[5]);
    const Point3i t0 = Point3i(v[6], v[7], v[8]) / 3;
    const Point3i t1 = Point3i(v[9], v[10], v[11]) / 3;
    m_points[0] = Point3d(start);
    m_points[1] = Point3d(start) + Point3d(t0);
    m_points[2] = Point3d(end) - Point3d(t1);
    m_points[3] = Point3d(end);
}

void BezierCurveD::MakeStraightLine()
{
    const Point3d d = (m_points[3] - m_points[0]) * kThird;
    m_points[1] = m_points[0] + d;
    m_points[2] = m_points[1] + d;
}

void BezierCurveD::MakeStraightLine(Point3d a, Point3d b)
{
    m_points[0] = a;
    m_points[3] = b;
    MakeStraightLine();
}

Point3d BezierCurveD::Evaluate(double t) const { return cubicbernstein::PointAt(m_points, t); }

Point3d* BezierCurveD::Evaluate(double t0, double t1, double step) const
{
    return newarray::Copy(Sample(t0, t1, step));
}

std::vector<Point3d> BezierCurveD::Sample(double t0, double t1, double step) const
{
    // A reversed range or a step that is not positive has no samples between the ends:
    // the single point at t1, as for a range shorter than one step.
    const int n = curvesamples::SteppedCount(t0, t1, step);
    std::vector<Point3d> pts(static_cast<std::size_t>(n));
    int written = 0;
    double last = t0;
    for (double t = t0; t < t1 + step && written < n; t += step) {
        pts[written++] = Evaluate(t);
        last = t;
    }
    if (written == 0)
        pts[written++] = Evaluate(t1);
    else if (last != t1)
        pts[written - 1] = Evaluate(t1);
    return pts;
}

Point3d* BezierCurveD::Evaluate(int& n, double maxLength) const
{
    return newarray::Copy(SampleAdaptive(maxLength), n);
}

std::vector<Point3d> BezierCurveD::SampleAdaptive(double maxLength) const
{
    if (maxLength == 0.0)
        maxLength = kDefaultMaxLength;
    std::vector<Point3d> out{m_points[0]};
    // A curve through points that are not numbers can never be found flat or short:
    // it is taken as its two ends rather than halved on every branch.
    for (const Point3d& p : m_points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            out.push_back(m_points[3]);
            return out;
        }
    }
    struct Piece {
        BezierCurveD curve;
        int depth;
    };
    std::vector<Piece> stack;
    Piece current{*this, 0};
    for (;;) {
        const BezierCurveD& c = current.curve;
        const bool done = c.IsFlatXZ() && (c.m_points[3] - c.m_points[0]).norm() < maxLength;
        if (done || current.depth >= kMaxDepth || out.size() >= kMaxSamples) {
            out.push_back(c.m_points[3]);
            if (stack.empty())
                break;
            current = stack.back();
            stack.pop_back();
        } else {
            Piece left{BezierCurveD(), current.depth + 1};
            Piece right{BezierCurveD(), current.depth + 1};
            c.split(left.curve, right.curve);
            stack.push_back(right);
            current = left;
        }
    }
    return out;
}

Point3d BezierCurveD::TangentAt(double t) const
{
    return cubicbernstein::TangentAt(m_points, t);
}

void BezierCurveD::Split(BezierCurveD& left, BezierCurveD& right, double t) const
{
    // Both halves are made before either is written: either may be this curve.
    Point3d l[4];
    Point3d r[4];
    cubicbernstein::Split(m_points, t, l, r);
    left.SetControlPoints(l);
    right.SetControlPoints(r);
}

void BezierCurveD::Split(BezierCurveD& left, BezierCurveD& right) const { split(left, right); }

void BezierCurveD::split(BezierCurveD& left, BezierCurveD& right) const { Split(left, right, 0.5); }

bool BezierCurveD::IsFlat() const
{
    const Point3d c = m_points[3] - m_points[0];
    for (int i = 1; i <= 2; ++i) {
        const Point3d h = m_points[0] - m_points[i];
        const double len = h.norm();
        const double distance = len <= kShortHandle ? 0.0 : c.cross_prod(h).norm() / len;
        if (!(distance < kFlatDistance))
            return false;
    }
    return true;
}

bool BezierCurveD::IsFlatXZ() const
{
    const Point3d chord = m_points[3] - m_points[0];
    if (chord.norm() < kPointChord)
        return true;
    return AngleBetween(m_points[1] - m_points[0], chord) < kFlatAngle &&
           AngleBetween(m_points[2] - m_points[3], m_points[0] - m_points[3]) < kFlatAngle;
}

double BezierCurveD::LengthWhole(int depth) const
{
    const double chord = (m_points[3] - m_points[0]).norm();
    if (chord <= kPointChord || IsFlat() || depth >= kMaxDepth)
        return chord;
    BezierCurveD left;
    BezierCurveD right;
    split(left, right);
    return left.LengthWhole(depth + 1) + right.LengthWhole(depth + 1);
}

double BezierCurveD::Length() const { return LengthWhole(0); }

double BezierCurveD::LengthRec(double t, double a, double b, int depth) const
{
    const double chord = (m_points[3] - m_points[0]).norm();
    if (IsFlat()) {
        if (t >= b)
            return chord;
        if (t <= a)
            return 0.0;
        // The part before t: the chord to the piece's own point at t.
        return (Evaluate((t - a) / (b - a)) - m_points[0]).norm();
    }
    if (chord > kPointChord && depth < kMaxDepth) {
        BezierCurveD left;
        BezierCurveD right;
        split(left, right);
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

double BezierCurveD::Length(double t) const { return LengthRec(t, 0.0, 1.0, 0); }

void BezierCurveD::DrawGL() const
{
    const std::vector<Point3d> pts = Sample(0.0, 1.0, 0.05);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < 21; ++i)
        glVertex3d(pts[i].x, pts[i].y, pts[i].z);
    glEnd();
}

void BezierCurveD::DrawXZ(CDC* dc, int /*width*/, int height, Point2i origin, double scale) const
{
    // The side view starts 10 pixels right of the origin and 20 pixels above the bottom.
    const std::vector<Point3d> pts = Sample(0.0, 1.0, 0.05);
    const double baseX = origin.x + 10;
    const double baseY = height + origin.y - 20;
    for (int i = 0; i < 21; ++i) {
        const int dx = modelunits::roundHalfUp(pts[i].x * scale + baseX);
        const int dy = modelunits::roundHalfUp(baseY - pts[i].z * scale);
        if (i == 0)
            dc->MoveTo(dx, dy);
        else
            dc->LineTo(dx, dy);
    }
}

void BezierCurveD::Dump(FILE* file) const
{
    if (file == nullptr)
        return;
    platform::CLocaleScope cLocale;
    // The control point lines have no closing parenthesis, as in the model-unit dump.
    for (int i = 0; i < 4; ++i)
        std::fprintf(file, "CP%d : (%f, %f, %f\n", i, m_points[i].x, m_points[i].y, m_points[i].z);
    const std::vector<Point3d> pts = Sample(0.0, 1.0, 0.05);
    double u = 0.0;
    for (int i = 0; i < 21; ++i, u += 0.05)
        std::fprintf(file, "u = %f (%f, %f, %f)\n", u, pts[i].x, pts[i].y, pts[i].z);
    std::fprintf(file, "\n\n");
}
