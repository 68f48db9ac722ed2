// The digitised-curve fitter: least-squares handle lengths along given end tangents,
// improved by Newton reparameterisation, in the plane and in space.
#include "geometry/curves/DigitisedFit.h"

#include <array>
#include <cstddef>
#include <cmath>
#include <vector>

namespace {

// Iteration limits: the space form is given far more room because the foot curves it
// fits come from dense 3D imports.
constexpr int kPlaneIterations = 100;
constexpr int kSpaceIterations = 5000;
// An arm shorter than this share of the chord (or pointing backwards) is not trusted:
// both arms fall back to a third of the chord.
constexpr double kShortArm = 1e-6;

template <std::size_t D>
using Vec = std::array<double, D>;

template <std::size_t D>
Vec<D> operator+(const Vec<D>& a, const Vec<D>& b)
{
    Vec<D> r;
    for (std::size_t i = 0; i < D; ++i)
        r[i] = a[i] + b[i];
    return r;
}

template <std::size_t D>
Vec<D> operator-(const Vec<D>& a, const Vec<D>& b)
{
    Vec<D> r;
    for (std::size_t i = 0; i < D; ++i)
        r[i] = a[i] - b[i];
    return r;
}

template <std::size_t D>
Vec<D> operator*(const Vec<D>& a, double s)
{
    Vec<D> r;
    for (std::size_t i = 0; i < D; ++i)
        r[i] = a[i] * s;
    return r;
}

template <std::size_t D>
double Dot(const Vec<D>& a, const Vec<D>& b)
{
    double s = 0.0;
    for (std::size_t i = 0; i < D; ++i)
        s += a[i] * b[i];
    return s;
}

template <std::size_t D>
double Length(const Vec<D>& a)
{
    return std::sqrt(Dot(a, a));
}

// Unit vector, or the vector itself when it has no length: a zero tangent then adds
// nothing to the fit.
template <std::size_t D>
Vec<D> UnitOrRaw(const Vec<D>& a)
{
    const double len = Length(a);
    return len == 0.0 ? a : a * (1.0 / len);
}

template <std::size_t D>
Vec<D> Lerp(const Vec<D>& a, const Vec<D>& b, double u)
{
    return a * (1.0 - u) + b * u;
}

template <std::size_t D>
using Bezier = std::array<Vec<D>, 4>;

template <std::size_t D>
Vec<D> CubicAt(const Bezier<D>& b, double u)
{
    const Vec<D> p01 = Lerp(b[0], b[1], u);
    const Vec<D> p12 = Lerp(b[1], b[2], u);
    const Vec<D> p23 = Lerp(b[2], b[3], u);
    return Lerp(Lerp(p01, p12, u), Lerp(p12, p23, u), u);
}

template <std::size_t D>
class DigitisedFitter {
public:
    DigitisedFitter(std::vector<Vec<D>> points, const Vec<D>& t1, const Vec<D>& t2)
        : m_points(std::move(points)), m_t1(UnitOrRaw(t1)), m_t2(UnitOrRaw(t2))
    {
    }

    void Run(double tolerance, int iterations, double* result) const
    {
        const int n = static_cast<int>(m_points.size());
        if (n < 2)
            return;
        const Vec<D>& first = m_points.front();
        const Vec<D>& last = m_points.back();
        if (n == 2) {
            const double s = Length(last - first) / 3.0;
            Write({first, first + m_t1 * s, last + m_t2 * s, last}, result);
            return;
        }
        std::vector<double> params = ChordParameters();
        if (params.empty()) {
            // Every point at one place: the curve is that point.
            Write({first, first, first, first}, result);
            return;
        }
        Bezier<D> curve = LeastSquares(params);
        double error = MaxError(curve, params);
        double bestError = error;
        Write(curve, result);
        std::vector<double> next(params.size());
        // The loop looks at the latest curve's error; the result keeps the best one,
        // which may come from an earlier iteration.
        for (int it = 0; error > tolerance && it < iterations; ++it) {
            for (std::size_t k = 0; k < params.size(); ++k)
                next[k] = NewtonStep(curve, m_points[k], params[k]);
            curve = LeastSquares(next);
            error = MaxError(curve, next);
            if (error < bestError) {
                bestError = error;
                Write(curve, result);
            }
            params.swap(next);
        }
    }

private:
    static void Write(const Bezier<D>& b, double* result)
    {
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t c = 0; c < D; ++c)
                result[i * D + c] = b[i][c];
    }

    // Running chord length scaled to [0, 1]; empty when the run has no length.
    std::vector<double> ChordParameters() const
    {
        std::vector<double> u(m_points.size(), 0.0);
        for (std::size_t k = 1; k < m_points.size(); ++k)
            u[k] = u[k - 1] + Length(m_points[k] - m_points[k - 1]);
        const double total = u.back();
        if (!(total > 0.0))
            return {};
        for (double& v : u)
            v /= total;
        return u;
    }

    Bezier<D> LeastSquares(const std::vector<double>& params) const
    {
        const Vec<D>& p0 = m_points.front();
        const Vec<D>& pl = m_points.back();
        double c11 = 0.0, c12 = 0.0, c22 = 0.0, x1 = 0.0, x2 = 0.0;
        for (std::size_t k = 0; k < params.size(); ++k) {
            const double u = params[k];
            const double w = 1.0 - u;
            const double b0 = w * w * w;
            const double b1 = 3.0 * u * w * w;
            const double b2 = 3.0 * u * u * w;
            const double b3 = u * u * u;
            const Vec<D> a1 = m_t1 * b1;
            const Vec<D> a2 = m_t2 * b2;
            const Vec<D> r = m_points[k] - (p0 * (b0 + b1) + pl * (b2 + b3));
            c11 += Dot(a1, a1);
            c12 += Dot(a1, a2);
            c22 += Dot(a2, a2);
            x1 += Dot(a1, r);
            x2 += Dot(a2, r);
        }
        const double det = c11 * c22 - c12 * c12;
        double alpha1 = 0.0;
        double alpha2 = 0.0;
        if (det != 0.0) {
            alpha1 = (x1 * c22 - x2 * c12) / det;
            alpha2 = (c11 * x2 - c12 * x1) / det;
        }
        const double seg = Length(pl - p0);
        if (alpha1 < kShortArm * seg || alpha2 < kShortArm * seg) {
            alpha1 = seg / 3.0;
            alpha2 = seg / 3.0;
        }
        return {p0, p0 + m_t1 * alpha1, pl + m_t2 * alpha2, pl};
    }

    // Largest squared distance of an inner point from its curve point.
    double MaxError(const Bezier<D>& curve, const std::vector<double>& params) const
    {
        double worst = 0.0;
        for (std::size_t k = 1; k + 1 < params.size(); ++k) {
            const Vec<D> d = CubicAt(curve, params[k]) - m_points[k];
            const double e = Dot(d, d);
            if (e > worst)
                worst = e;
        }
        return worst;
    }

    // One Newton step of u toward the curve point nearest to p; parameters are not
    // clamped and may leave [0, 1].
    static double NewtonStep(const Bezier<D>& b, const Vec<D>& p, double u)
    {
        const Vec<D> d0 = (b[1] - b[0]) * 3.0;
        const Vec<D> d1 = (b[2] - b[1]) * 3.0;
        const Vec<D> d2 = (b[3] - b[2]) * 3.0;
        const Vec<D> q = CubicAt(b, u);
        const Vec<D> q1 = Lerp(Lerp(d0, d1, u), Lerp(d1, d2, u), u);
        const Vec<D> q2 = Lerp((d1 - d0) * 2.0, (d2 - d1) * 2.0, u);
        const Vec<D> diff = q - p;
        const double num = Dot(diff, q1);
        const double den = Dot(q1, q1) + Dot(diff, q2);
        return den == 0.0 ? u : u - num / den;
    }

    std::vector<Vec<D>> m_points;
    Vec<D> m_t1;
    Vec<D> m_t2;
};

template <std::size_t D>
std::vector<Vec<D>> CopyPoints(const double* points, int n)
{
    std::vector<Vec<D>> out(n > 0 ? static_cast<std::size_t>(n) : 0);
    for (std::size_t k = 0; k < out.size(); ++k)
        for (std::size_t c = 0; c < D; ++c)
            out[k][c] = points[k * D + c];
    return out;
}

enum class PlaneEnds { Free, LevelEnd, LevelStart };

void FitPlane(const double* points, int count, double tolerance, double* result, PlaneEnds ends)
{
    const int n = count / 2;
    if (points == nullptr || result == nullptr || n < 2)
        return;
    std::vector<Vec<2>> pts = CopyPoints<2>(points, n);
    Vec<2> t1 = pts[1] - pts[0];
    Vec<2> t2 = pts[n - 2] - pts[n - 1];
    if (ends == PlaneEnds::LevelEnd)
        t2 = {-1.0, 0.0};
    if (ends == PlaneEnds::LevelStart)
        t1 = {1.0, 0.0};
    DigitisedFitter<2>(std::move(pts), t1, t2).Run(tolerance, kPlaneIterations, result);
}

} // namespace

void fit_bezier_free_ends(const double* points, int count, double tolerance, double* result)
{
    FitPlane(points, count, tolerance, result, PlaneEnds::Free);
}

void fit_bezier_level_end(const double* points, int count, double tolerance, double* result)
{
    FitPlane(points, count, tolerance, result, PlaneEnds::LevelEnd);
}

void fit_bezier_level_start(const double* points, int count, double tolerance, double* result)
{
    FitPlane(points, count, tolerance, result, PlaneEnds::LevelStart);
}

void fit_bezier_xyz(const double* points, int count, double tolerance, double* result)
{
    if (points == nullptr || result == nullptr || count < 2)
        return;
    std::vector<Vec<3>> pts = CopyPoints<3>(points, count);
    const Vec<3> t1 = pts[1] - pts[0];
    const Vec<3> t2 = pts[count - 2] - pts[count - 1];
    DigitisedFitter<3>(std::move(pts), t1, t2).Run(tolerance, kSpaceIterations, result);
}
