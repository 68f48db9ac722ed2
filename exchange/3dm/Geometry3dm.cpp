// Evaluation of the 3DM file's NURBS curves and surfaces by de Boor's scheme on
// homogeneous points. A file's knot list lacks the two end knots of the textbook
// form; they never change a point inside the domain, so the neighbours stand in.
#include "exchange/3dm/Geometry3dm.h"

#include <algorithm>
#include <cmath>

namespace file3dm {

namespace {

using Homogeneous = std::array<double, 4>;

// Writers keep degrees in single figures; evaluation costs the order squared a point,
// so an order far past any real one is damage, not a curve.
constexpr int kMaxOrder = 64;

bool KnotsValid(const std::vector<double>& knots, int order, int count)
{
    // The stated counts are the file's: their sum is formed wide, so a damaged pair
    // cannot wrap into a size that matches.
    if (order < 2 || order > kMaxOrder || count < order ||
        static_cast<long long>(knots.size()) != static_cast<long long>(order) + count - 2)
        return false;
    for (size_t i = 0; i < knots.size(); ++i) {
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    }
    // An empty domain has no point to give.
    return knots[static_cast<size_t>(count) - 1] > knots[static_cast<size_t>(order) - 2];
}

// The file's knot k, with the two missing end knots standing in at either end.
double Knot(const std::vector<double>& knots, int k)
{
    const int n = static_cast<int>(knots.size());
    return knots[static_cast<size_t>(std::clamp(k - 1, 0, n - 1))];
}

// The span s (degree <= s < count) whose knot interval holds t, t held to the domain.
int FindSpan(const std::vector<double>& knots, int order, int count, double& t)
{
    const int degree = order - 1;
    t = std::clamp(t, Knot(knots, degree), Knot(knots, count));
    int s = degree;
    while (s + 1 < count && Knot(knots, s + 1) <= t)
        ++s;
    return s;
}

// de Boor on the degree + 1 points of span s.
Homogeneous DeBoor(const std::vector<double>& knots, int order, int s, double t, std::vector<Homogeneous>& d)
{
    const int degree = order - 1;
    for (int r = 1; r <= degree; ++r) {
        for (int j = degree; j >= r; --j) {
            const double a = Knot(knots, j + s - degree), b = Knot(knots, j + 1 + s - r);
            const double alpha = b > a ? (t - a) / (b - a) : 0.0;
            for (int c = 0; c < 4; ++c)
                d[static_cast<size_t>(j)][c] = (1.0 - alpha) * d[static_cast<size_t>(j) - 1][c] + alpha * d[static_cast<size_t>(j)][c];
        }
    }
    return d[static_cast<size_t>(degree)];
}

Homogeneous ControlPoint(const std::vector<double>& cvs, size_t at, int dim, bool rational)
{
    Homogeneous h{0.0, 0.0, 0.0, 1.0};
    for (int c = 0; c < std::min(dim, 3); ++c)
        h[c] = cvs[at + static_cast<size_t>(c)];
    if (rational)
        h[3] = cvs[at + static_cast<size_t>(dim)];
    return h;
}

Point3d Euclidean(const Homogeneous& h)
{
    const double w = h[3] != 0.0 ? h[3] : 1.0;
    return Point3d(h[0] / w, h[1] / w, h[2] / w);
}

} // namespace

bool NurbsCurve::IsValid() const
{
    const int stride = dim + (rational ? 1 : 0);
    return dim >= 1 && dim <= 3 && KnotsValid(knots, order, count) &&
           cvs.size() == static_cast<size_t>(count) * static_cast<size_t>(stride);
}

Point3d NurbsCurve::PointAt(double t) const
{
    const int stride = dim + (rational ? 1 : 0);
    const int s = FindSpan(knots, order, count, t);
    std::vector<Homogeneous> d(static_cast<size_t>(order));
    for (int j = 0; j < order; ++j)
        d[static_cast<size_t>(j)] = ControlPoint(cvs, static_cast<size_t>(s - order + 1 + j) * stride, dim, rational);
    return Euclidean(DeBoor(knots, order, s, t, d));
}

bool NurbsSurface::IsValid() const
{
    const int stride = dim + (rational ? 1 : 0);
    return dim >= 1 && dim <= 3 && KnotsValid(knots[0], order[0], count[0]) &&
           KnotsValid(knots[1], order[1], count[1]) &&
           cvs.size() == static_cast<size_t>(count[0]) * static_cast<size_t>(count[1]) * static_cast<size_t>(stride);
}

Point3d NurbsSurface::PointAt(double u, double v) const
{
    const size_t stride = static_cast<size_t>(dim + (rational ? 1 : 0));
    const int su = FindSpan(knots[0], order[0], count[0], u);
    const int sv = FindSpan(knots[1], order[1], count[1], v);
    std::vector<Homogeneous> rows(static_cast<size_t>(order[0]));
    std::vector<Homogeneous> d(static_cast<size_t>(order[1]));
    for (int i = 0; i < order[0]; ++i) {
        const size_t row = static_cast<size_t>(su - order[0] + 1 + i);
        for (int j = 0; j < order[1]; ++j) {
            const size_t col = static_cast<size_t>(sv - order[1] + 1 + j);
            d[static_cast<size_t>(j)] = ControlPoint(cvs, (row * static_cast<size_t>(count[1]) + col) * stride, dim, rational);
        }
        rows[static_cast<size_t>(i)] = DeBoor(knots[1], order[1], sv, v, d);
    }
    return Euclidean(DeBoor(knots[0], order[0], su, u, rows));
}

Point3d NurbsSurface::NormalAt(double u, double v) const
{
    // Central differences, one-sided at the domain's edges.
    auto derivative = [&](int dir) {
        const double lo = Start(dir), hi = End(dir);
        const double h = (hi - lo) * 1e-6;
        const double at = dir == 0 ? u : v;
        const double a = std::max(lo, at - h), b = std::min(hi, at + h);
        const Point3d pa = dir == 0 ? PointAt(a, v) : PointAt(u, a);
        const Point3d pb = dir == 0 ? PointAt(b, v) : PointAt(u, b);
        return (pb - pa) / (b - a);
    };
    Point3d n = derivative(0).cross_prod(derivative(1));
    const double len = n.norm();
    return len > 0.0 ? n / len : Point3d(0, 0, 0);
}

NurbsCurve PolylineForm(const std::vector<Point3d>& vertices, const std::vector<double>& parameters)
{
    NurbsCurve c;
    c.order = 2;
    c.count = static_cast<int>(vertices.size());
    c.knots = parameters;
    c.cvs.reserve(vertices.size() * 3);
    for (const Point3d& p : vertices) {
        c.cvs.push_back(p.x);
        c.cvs.push_back(p.y);
        c.cvs.push_back(p.z);
    }
    return c;
}

} // namespace file3dm
