// The lean copy of a bicubic patch: Bernstein evaluation on sixteen doubles, grids,
// area and surface elements, the point search by x and z, and the projection of a point
// onto the patch and its straight continuation.
#include "geometry/curves/CubicBezierPatchLean.h"

#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/CurveSamples.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// Margin of parameter beyond the patch over which the Bezier form itself is used; past
// it the surface continues in a straight line.
constexpr double kMargin = 0.1;
// The projection's difference step and its doubled width are the single-precision
// values 0.001f and 0.002f, as the stored projections were computed with them.
constexpr double kProjectionStep = static_cast<double>(0.001f);
constexpr double kProjectionWidth = static_cast<double>(0.002f);
// The projection stops once its squared in-plane residual is at most 5 square units,
// or after 100 rounds.
constexpr double kProjectionConverged = 5.0;
constexpr int kProjectionRounds = 100;
constexpr double kProjectionStart = 1000.0;
// The point search: at most 50 rounds, done below a residual of 2 units (squared 4),
// found within sqrt(8) units.
constexpr int kSearchRounds = 50;
constexpr double kSearchConvergedSquared = 4.0;
const double kSearchFound = std::sqrt(8.0);
constexpr double kThird = 0.3333333333333333;

void Bernstein(double t, double b[4])
{
    const double s = 1.0 - t;
    b[0] = s * s * s;
    b[1] = 3.0 * t * s * s;
    b[2] = 3.0 * t * t * s;
    b[3] = t * t * t;
}

Point3d Cubic(const Point3d q[4], double t)
{
    double b[4];
    Bernstein(t, b);
    return q[0] * b[0] + q[1] * b[1] + q[2] * b[2] + q[3] * b[3];
}

Point3d CubicDerivative(const Point3d q[4], double t)
{
    const double s = 1.0 - t;
    return q[0] * (-3.0 * s * s) + q[1] * (3.0 * (3.0 * t * t - 4.0 * t + 1.0)) + q[2] * (3.0 * (2.0 * t - 3.0 * t * t)) +
           q[3] * (3.0 * t * t);
}

// 1 - int(-1/h), or 0 for a step that is not positive and finite or would pass the cap.
int SampleCount(double h) { return curvesamples::GridCount(h, CubicBezierPatchLean::kMaxSamples); }

// Parameter of sample i of n; a single sample sits at 0.
double SampleParameter(int i, int n) { return n > 1 ? static_cast<double>(i) / (n - 1) : 0.0; }

// The cubic of the four points at the step's samples; none for a refused step.
std::vector<Point3d> CubicSamples(const Point3d (&q)[4], double step)
{
    const int n = SampleCount(step);
    std::vector<Point3d> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out[i] = Cubic(q, SampleParameter(i, n));
    return out;
}

// The n x n grid of the net's rows sampled along u and each sample's column along v.
std::vector<Point3d> GridSamples(const Point3d (&net)[16], double step)
{
    const int n = SampleCount(step);
    if (n == 0)
        return {};
    std::vector<Point3d> rows[4];
    for (int r = 0; r < 4; ++r)
        rows[r] = CubicSamples({net[4 * r], net[4 * r + 1], net[4 * r + 2], net[4 * r + 3]}, step);
    std::vector<Point3d> out;
    out.reserve(static_cast<std::size_t>(n) * n);
    for (int k = 0; k < n; ++k) {
        const std::vector<Point3d> column = CubicSamples({rows[0][k], rows[1][k], rows[2][k], rows[3][k]}, step);
        out.insert(out.end(), column.begin(), column.end());
    }
    return out;
}

// The fraction a/b, 0 when b is 0 (a span of zero width says nothing about position).
double Fraction(double a, double b) { return b != 0.0 ? a / b : 0.0; }

double Clamp01(double v) { return v >= 0.0 ? std::min(v, 1.0) : 0.0; }

} // namespace

CubicBezierPatchLean::CubicBezierPatchLean(CubicBezierPatch& patch)
{
    patch.GetControlsPointsFinal(m_points);
    const Point2i x = patch.GetMinmax_x();
    const Point2i z = patch.GetMinmax_z();
    m_minX = x.x;
    m_maxX = x.y;
    m_minZ = z.x;
    m_maxZ = z.y;
}

void CubicBezierPatchLean::Evaluate_U(double v, Point3d out[4]) const
{
    double b[4];
    Bernstein(v, b);
    for (int c = 0; c < 4; ++c)
        out[c] = m_points[c] * b[0] + m_points[4 + c] * b[1] + m_points[8 + c] * b[2] + m_points[12 + c] * b[3];
}

void CubicBezierPatchLean::Evaluate_V(double u, Point3d out[4]) const
{
    double b[4];
    Bernstein(u, b);
    for (int r = 0; r < 4; ++r)
        out[r] = m_points[4 * r] * b[0] + m_points[4 * r + 1] * b[1] + m_points[4 * r + 2] * b[2] +
                 m_points[4 * r + 3] * b[3];
}

Point3d CubicBezierPatchLean::EvaluateP3D(double u, double v) const
{
    Point3d q[4];
    Evaluate_U(v, q);
    return Cubic(q, u);
}

Point3i CubicBezierPatchLean::EvaluateP(double u, double v) const { return Point3i(EvaluateP3D(u, v)); }

Point3d CubicBezierPatchLean::EvaluateP3DLinearBoundary(double u, double v) const
{
    const double lo = -kMargin;
    const double hi = 1.0 + kMargin;
    if (u >= lo && u <= hi && v >= lo && v <= hi)
        return EvaluateP3D(u, v);
    const double uc = std::clamp(u, lo, hi);
    const double vc = std::clamp(v, lo, hi);
    const Point3d x = EvaluateP3D(uc, vc);
    Point3d result = x;
    if (u > hi)
        result += (x - EvaluateP3D(1.0, vc)) * ((u - hi) / kMargin);
    else if (u < lo)
        result += (x - EvaluateP3D(0.0, vc)) * ((lo - u) / kMargin);
    if (v > hi)
        result += (x - EvaluateP3D(uc, 1.0)) * ((v - hi) / kMargin);
    else if (v < lo)
        result += (x - EvaluateP3D(uc, 0.0)) * ((lo - v) / kMargin);
    return result;
}

Point3d CubicBezierPatchLean::GetUTangent(double u, double v) const
{
    Point3d q[4];
    Evaluate_U(v, q);
    return CubicDerivative(q, u);
}

Point3d CubicBezierPatchLean::GetVTangent(double u, double v) const
{
    Point3d r[4];
    Evaluate_V(u, r);
    return CubicDerivative(r, v);
}

double CubicBezierPatchLean::GetXTangent(double u, double v) const { return GetUTangent(u, v).x; }

double CubicBezierPatchLean::GetZTangent(double u, double v) const { return GetVTangent(u, v).z; }

// ---- Grids, area and surface elements

Point3i* CubicBezierPatchLean::Evaluate(double hu, double hv, int& nu, int& nv) const
{
    nu = SampleCount(hu);
    nv = SampleCount(hv);
    if (nu == 0 || nv == 0) {
        nu = nv = 0;
        return nullptr;
    }
    std::vector<Point3i> out(static_cast<std::size_t>(nu) * nv);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            out[static_cast<std::size_t>(i) * nv + j] = EvaluateP(SampleParameter(i, nu), SampleParameter(j, nv));
    return newarray::Copy(out);
}

Point3d* CubicBezierPatchLean::EvaluatePointsU(Point3d p0, Point3d p1, Point3d p2, Point3d p3, double step, int& n)
{
    n = SampleCount(step);
    if (n == 0)
        return nullptr;
    return newarray::Copy(CubicSamples({p0, p1, p2, p3}, step));
}

Point3d* CubicBezierPatchLean::EvaluatePointsGrid(double step, int& n) const
{
    n = SampleCount(step);
    if (n == 0)
        return nullptr;
    return newarray::Copy(GridSamples(m_points, step));
}

double CubicBezierPatchLean::CalculateArea(double step) const
{
    std::vector<CentroidPoint> elements;
    GetCentroidPoints(elements, step);
    double sum = 0.0;
    for (const CentroidPoint& e : elements)
        sum += e.area;
    return sum;
}

void CubicBezierPatchLean::GetCentroidPoints(std::vector<CentroidPoint>& elements, double step) const
{
    const int n = SampleCount(step);
    const std::vector<Point3d> g = GridSamples(m_points, step);
    if (g.empty())
        return;
    elements.reserve(elements.size() + 2 * static_cast<std::size_t>(n > 1 ? (n - 1) * (n - 1) : 0));
    // Each cell split along its diagonal g[k] to g[k + n + 1].
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const std::size_t k = static_cast<std::size_t>(i) * n + j;
            const Point3d& a = g[k];
            const Point3d& right = g[k + 1];
            const Point3d& up = g[k + n];
            const Point3d& diagonal = g[k + n + 1];
            elements.push_back({(a + up + diagonal) * kThird, GeomUtil::TriArea(a, up, diagonal)});
            elements.push_back({(a + right + diagonal) * kThird, GeomUtil::TriArea(a, right, diagonal)});
        }
}

// ---- Point search and projection

bool CubicBezierPatchLean::PointAtXZ(Point3i& p) const
{
    int dist = -1;
    return PointAtXZ(p, dist);
}

bool CubicBezierPatchLean::PointAtXZ(Point3i& p, int& dist) const
{
    const double width = std::abs(static_cast<double>(m_maxX) - m_minX);
    const double height = std::abs(static_cast<double>(m_maxZ) - m_minZ);
    double u = Fraction(static_cast<double>(p.x) - m_minX, width);
    // A patch whose bottom row runs towards smaller x (a mirrored patch).
    if (m_points[0].x > m_points[2].x && u < 0.5)
        u += 0.5;
    double v = Fraction(static_cast<double>(p.z) - m_minZ, height);
    // Started inside the patch: a start beyond the edge would evaluate the cubic's
    // continuation, which on a nearly flat patch matches an outside point at once and
    // claims it for this patch.
    u = Clamp01(u);
    v = Clamp01(v);
    double previousU = u + 0.05;
    double previousV = v + 0.05;

    Point3i q = EvaluateP(u, v);
    double dx = static_cast<double>(p.x) - q.x;
    double dz = static_cast<double>(p.z) - q.z;
    for (int round = 0; dx * dx + dz * dz > kSearchConvergedSquared && round < kSearchRounds &&
                        (u != previousU || v != previousV);
         ++round) {
        double g = GetXTangent(u, v);
        if (g != 0.0) {
            // Doubled until the step stays within one parameter length.
            while (std::fabs(dx) > std::fabs(g))
                g *= 2.0;
            previousU = u;
            u += dx / g;
        }
        u = Clamp01(u);
        q = EvaluateP(u, v);
        dz = static_cast<double>(p.z) - q.z;
        const double k = GetZTangent(u, v);
        if (k != 0.0) {
            previousV = v;
            v += dz / k;
        }
        v = Clamp01(v);
        q = EvaluateP(u, v);
        dx = static_cast<double>(p.x) - q.x;
        dz = static_cast<double>(p.z) - q.z;
    }

    const double d = std::sqrt(dx * dx + dz * dz);
    if (dist < 0) {
        p.y = q.y;
    } else if (d < dist) {
        dist = truncate(d);
        p.y = q.y;
    }
    return d <= kSearchFound;
}

Point2d CubicBezierPatchLean::GetParamStartingGuess(Point3i& p) const
{
    const Point3d& p0 = m_points[0];
    const Point3d& p3 = m_points[3];
    const Point3d& p12 = m_points[12];
    const Point3d& p15 = m_points[15];
    const double u = (Fraction(p.x - p0.x, p3.x - p0.x) + Fraction(p.x - p12.x, p15.x - p12.x)) / 2.0;
    const double v = (Fraction(p.z - p0.z, p12.z - p0.z) + Fraction(p.z - p3.z, p15.z - p3.z)) / 2.0;
    return Point2d(Clamp01(u), Clamp01(v));
}

void CubicBezierPatchLean::GetTangentPlaneDeltas(Point3d target, Point3d current, double u, double v, double& su,
                                                 double& sv, double& err) const
{
    const Point3d tu = EvaluateP3DLinearBoundary(u + kProjectionStep, v) -
                       EvaluateP3DLinearBoundary(u - kProjectionStep, v);
    const Point3d tv = EvaluateP3DLinearBoundary(u, v + kProjectionStep) -
                       EvaluateP3DLinearBoundary(u, v - kProjectionStep);
    const Point3d d = target - current;
    const double lu = tu.norm();
    const double lv = tv.norm();
    // A direction in which the patch does not move (a collapsed edge) takes no step;
    // when neither moves the residual is the whole distance.
    const bool movesU = lu > 0.0 && std::isfinite(lu);
    const bool movesV = lv > 0.0 && std::isfinite(lv);
    const double a = movesU ? d.dot(tu) / lu : 0.0;
    const double b = movesV ? d.dot(tv) / lv : 0.0;
    su = movesU ? a / (lu / kProjectionWidth) : 0.0;
    sv = movesV ? b / (lv / kProjectionWidth) : 0.0;
    err = (movesU || movesV) ? a * a + b * b : d.normSquared();
}

Point3i CubicBezierPatchLean::ProjectPointOnSurface(Point3i p, double& u, double& v, double& error) const
{
    const Point3d target(p);
    Point3d s = EvaluateP3DLinearBoundary(u, v);
    double r = kProjectionStart;
    for (int round = 0; r > kProjectionConverged && round < kProjectionRounds; ++round) {
        double su = 0.0;
        double sv = 0.0;
        GetTangentPlaneDeltas(target, s, u, v, su, sv, r);
        u += su;
        v += sv;
        s = EvaluateP3DLinearBoundary(u, v);
    }
    error = std::sqrt(r);
    return Point3i(s);
}
