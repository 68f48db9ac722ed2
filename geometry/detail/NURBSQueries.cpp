// Point searches on NURBS surfaces: Newton steps in the unit parameters, each limited
// to one unit, with the parameters kept in [0, 1].
#include "geometry/detail/NURBSQueries.h"

#include <cmath>

namespace nurbsqueries {

namespace {

// Where the search starts each parameter from, and how far the "previous" values are
// set apart so that the first step is always taken.
constexpr double kFirstStepGap = 0.05;

double Clamp01(double t)
{
    if (t < 0.0)
        return 0.0;
    if (t > 1.0)
        return 1.0;
    return t;
}

// The share of the way from `from` to `to` at which `value` lies; 0 for no span.
double Share(double value, double from, double to)
{
    const double d = to - from;
    return d != 0.0 ? (value - from) / d : 0.0;
}

Point3d At(const Evaluator& s, double u, double v)
{
    Point3d cu;
    Point3d cv;
    return s.At(u, v, cu, cv);
}

// Doubles g until it is at least as large as the residual, so that residual / g is a
// step of at most one unit.
double Limited(double g, double residual)
{
    while (std::fabs(g) < std::fabs(residual))
        g *= 2.0;
    return g;
}

} // namespace

bool PointAtXZ(const Evaluator& s, Point3d& p, bool eachWithin)
{
    const Point3d c00 = At(s, 0.0, 0.0);
    const Point3d c10 = At(s, 1.0, 0.0);
    double u = Share(p.z, c00.z, c10.z);
    double v = Share(p.x, At(s, u, 0.0).x, At(s, u, 1.0).x);
    double previousU = u + kFirstStepGap;
    double previousV = v + kFirstStepGap;

    Point3d cu;
    Point3d cv;
    Point3d c = s.At(u, v, cu, cv);
    double hx = p.x - c.x;
    double hz = p.z - c.z;
    for (int step = 0; std::sqrt(hx * hx + hz * hz) > kSearchTolerance && step < kMaxSearchSteps &&
                       (u != previousU || v != previousV);
         ++step) {
        const double g = cv.x;
        if (g != 0.0) {
            const double limited = Limited(g, hx);
            previousV = v;
            if (hx != 0.0)
                v += hx / limited;
            else if (u == previousU)
                v += hz / limited;
        }
        v = Clamp01(v);

        c = s.At(u, v, cu, cv);
        const double h = cu.z;
        if (h != 0.0) {
            previousU = u;
            u += (p.z - c.z) / h;
        }
        u = Clamp01(u);

        c = s.At(u, v, cu, cv);
        hx = p.x - c.x;
        hz = p.z - c.z;
    }
    p.y = c.y;
    if (eachWithin)
        return std::fabs(hx) <= kSearchTolerance && std::fabs(hz) <= kSearchTolerance;
    return std::sqrt(hx * hx + hz * hz) <= kSearchTolerance;
}

bool PointAtX(const Evaluator& s, Point3d& p, double u)
{
    double v = Share(p.x, At(s, u, 0.0).x, At(s, u, 1.0).x);
    double previousV = v + kFirstStepGap;
    Point3d cu;
    Point3d cv;
    Point3d c = s.At(u, v, cu, cv);
    double f = p.x - c.x;
    for (int step = 0; std::fabs(f) > kSearchTolerance && step < kMaxSearchSteps && v != previousV; ++step) {
        const double g = cv.x;
        if (g != 0.0) {
            const double limited = Limited(g, f);
            previousV = v;
            v += f / limited;
        }
        v = Clamp01(v);
        c = s.At(u, v, cu, cv);
        f = p.x - c.x;
    }
    p.y = c.y;
    p.z = c.z;
    return std::fabs(f) <= kSearchTolerance;
}

bool PointAtZ(const Evaluator& s, Point3d& p, double v)
{
    double u = Share(p.z, At(s, 0.0, v).z, At(s, 1.0, v).z);
    double previousU = u + kFirstStepGap;
    Point3d cu;
    Point3d cv;
    Point3d c = s.At(u, v, cu, cv);
    double e = p.z - c.z;
    for (int step = 0; std::fabs(e) > kSearchTolerance && step < kMaxSearchSteps && u != previousU; ++step) {
        // No doubling here: the height along an iso-line is well behaved.
        const double h = cu.z;
        if (h != 0.0) {
            previousU = u;
            u += e / h;
        }
        u = Clamp01(u);
        c = s.At(u, v, cu, cv);
        e = p.z - c.z;
    }
    p.x = c.x;
    p.y = c.y;
    return std::fabs(e) <= kSearchTolerance;
}

namespace {

enum class Stepped { XZ, X, Z };

// Point 0 is a and point n - 1 is b as given; each inner point is its predecessor moved
// by one step in the stepped coordinates and completed by its search.
template <class Complete>
std::vector<Point3d> Between(Point3d a, Point3d b, int n, Stepped stepped, Complete complete)
{
    if (n < 2)
        return {};
    std::vector<Point3d> points(static_cast<size_t>(n));
    const Point3d step = (b - a) * (1.0 / (n - 1));
    points[0] = a;
    for (int i = 1; i < n - 1; ++i) {
        Point3d p = points[i - 1];
        if (stepped != Stepped::Z)
            p.x += step.x;
        if (stepped != Stepped::X)
            p.z += step.z;
        complete(p);
        points[i] = p;
    }
    points[n - 1] = b;
    return points;
}

} // namespace

std::vector<Point3d> SurfacePoints(const Evaluator& s, Point3d a, Point3d b, int n, bool eachWithin)
{
    return Between(a, b, n, Stepped::XZ, [&](Point3d& p) { PointAtXZ(s, p, eachWithin); });
}

std::vector<Point3d> SurfacePointsAtU(const Evaluator& s, Point3d a, Point3d b, int n, double u)
{
    return Between(a, b, n, Stepped::X, [&](Point3d& p) { PointAtX(s, p, u); });
}

std::vector<Point3d> VerticalSurfacePoints(const Evaluator& s, Point3d a, Point3d b, int n, double v)
{
    return Between(a, b, n, Stepped::Z, [&](Point3d& p) { PointAtZ(s, p, v); });
}

std::vector<Point3d> Mesh(const Evaluator& s, int nAcross, int nUp, bool eachWithin)
{
    if (nAcross < 2 || nUp < 2)
        return {};
    const Point3d c00 = At(s, 0.0, 0.0);
    const Point3d c01 = At(s, 0.0, 1.0);
    const Point3d c10 = At(s, 1.0, 0.0);
    const Point3d c11 = At(s, 1.0, 1.0);
    const std::vector<Point3d> luff = VerticalSurfacePoints(s, c00, c10, nUp, 0.0);
    const std::vector<Point3d> leech = VerticalSurfacePoints(s, c01, c11, nUp, 1.0);
    std::vector<Point3d> mesh(static_cast<size_t>(nAcross) * static_cast<size_t>(nUp));
    for (int k = 0; k < nUp; ++k) {
        std::vector<Point3d> row;
        if (k == 0)
            row = SurfacePointsAtU(s, c00, c01, nAcross, 0.0);
        else if (k == nUp - 1)
            row = SurfacePointsAtU(s, c10, c11, nAcross, 1.0);
        else
            row = SurfacePoints(s, luff[k], leech[k], nAcross, eachWithin);
        for (int i = 0; i < nAcross; ++i)
            mesh[static_cast<size_t>(k) * nAcross + i] = row[i];
    }
    return mesh;
}

std::vector<Point3d> IsoLine(const Evaluator& s, int n, bool alongU, double fixed)
{
    if (n < 2)
        return {};
    std::vector<Point3d> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // i / (n - 1) rather than a summed step, so that the last point is exactly at 1.
        const double t = static_cast<double>(i) / (n - 1);
        points[i] = alongU ? At(s, t, fixed) : At(s, fixed, t);
    }
    return points;
}

} // namespace nurbsqueries
