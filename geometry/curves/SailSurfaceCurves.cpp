// Curves laid on the sail surface: the geodesic engine's operations, the geodesic
// pushed sideways by a depth profile (foot and head rounds, cut shapes, depth
// functions of cuts), and the searches for points on a list of curves at surface
// distances.
#include "geometry/curves/SailSurface.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <list>

using modelunits::truncate;

namespace {

// A geodesic whose first point lies within this of b (and not of a) runs backwards.
constexpr double kEndMatch = 5.0;
// A curve search within this many model units of its target stands.
constexpr int kSearchAccept = 5;
// pi/2 written out, as the chord angle of a vertical chord always was.
constexpr double kVerticalChord = modelunits::kHalfPi;

double SurfaceCurveDistance(const Point3i& a, const Point3i& b) { return (a - b).norm(); }

// The chord a-b in the side view (x, z): its length and the two sideways directions.
struct SurfaceCurveChord {
    Point2d a;
    Point2d b;
    double length = 0.0;
    // (-sin t, 0, cos t) for the chord's angle t: never points down.
    Point3d angleSide;
    // The chord direction turned a quarter: down for a chord running forward.
    Point3d normal;

    SurfaceCurveChord(const Point3i& from, const Point3i& to) : a(ToPoint2dXZ(from)), b(ToPoint2dXZ(to))
    {
        length = (b - a).norm();
        const double t = from.x == to.x ? kVerticalChord
                                        : std::atan(static_cast<double>(to.z - from.z) / (to.x - from.x));
        angleSide = Point3d(-std::sin(t), 0.0, std::cos(t));
        const Point3d m(-(to.z - from.z), 0.0, to.x - from.x);
        normal = m.norm() > 0.0 ? m.normal() : Point3d();
    }

    // Distance from a to the chord point nearest to p's side view.
    double Along(const Point3i& p) const
    {
        return (GeomUtil::FindClosestPointOnLine(a, b, ToPoint2dXZ(p)) - a).norm();
    }
};

BezierCurveD Span(Point2d p0, Point2d p1, Point2d p2, Point2d p3, double scale)
{
    // First coordinate the depth (x), second the distance along the chord (z).
    const Point3d pts[4] = {Point3d(p0.x * scale, 0.0, p0.y * scale), Point3d(p1.x * scale, 0.0, p1.y * scale),
                            Point3d(p2.x * scale, 0.0, p2.y * scale), Point3d(p3.x * scale, 0.0, p3.y * scale)};
    BezierCurveD span;
    span.SetControlPoints(pts);
    return span;
}

// One curve's search, and when the point lies past that curve's end one more try on
// the neighbour there (never the list's first curve), whose answer is taken as it is.
template <class Search>
Point3i SearchWithNeighbourRetry(std::list<BezierCurve*>& curves, std::list<BezierCurve*>::iterator it,
                                 Search search)
{
    Point3i result;
    double t = 0.0;
    const int miss = search(*it, result, t);
    if (std::abs(miss) <= kSearchAccept)
        return result;
    auto neighbour = curves.end();
    if (t == 1.0)
        neighbour = std::next(it);
    else if (t == 0.0 && it != curves.begin())
        neighbour = std::prev(it);
    if (neighbour != curves.end() && neighbour != curves.begin()) {
        Point3i retry;
        search(*neighbour, retry, t);
        result = retry;
    }
    return result;
}

} // namespace

// ---- The geodesic engine ---------------------------------------------------------------

Point3i* SailSurface::ComputeGeodesic(Point3i from, Point3i to, int& n, double power)
{
    if (Empty() || m_sail == nullptr) {
        n = 0;
        return nullptr;
    }
    return m_geodesic.ComputeGeodesic(from, to, n, power);
}

Point3i* SailSurface::GetSurfacePoints(Point3i a, Point3i b, int& n) { return m_geodesic.GetSurfacePoints(a, b, n); }

bool SailSurface::GetOffset(Point3i& p)
{
    // On a spinnaker the engine first lowers its slope step to 20 units.
    return m_geodesic.GetOffset(p);
}

double SailSurface::ComputeGeoDistance(Point3i a, Point3i b, int& n) { return m_geodesic.ComputeGeoDistance(a, b, n); }

double SailSurface::ComputeSurfaceDistance(Point3i a, Point3i b, int& n)
{
    return m_geodesic.ComputeSurfaceDistance(a, b, n);
}

// ---- Curves on the surface ---------------------------------------------------------------

Point3i* SailSurface::OrientedGeodesic(Point3i a, Point3i b, int& n, double power)
{
    Point3i* g = ComputeGeodesic(a, b, n, power);
    if (g == nullptr) {
        n = 0;
        return nullptr;
    }
    // The engine lays a path upward (or aft); the profile is read from a.
    if (n > 0 && SurfaceCurveDistance(g[0], a) > kEndMatch && SurfaceCurveDistance(g[0], b) < kEndMatch)
        GeomUtil::Reverse(g, n);
    return g;
}

Point3i* SailSurface::ComputeSurfaceCurve(Point3i a, Point3i b, Point2d c1, Point2d c2, Point2d c3, double w, int& n,
                                          double power, bool flip)
{
    Point3i* g = OrientedGeodesic(a, b, n, power);
    if (g == nullptr)
        return nullptr;
    const SurfaceCurveChord chord(a, b);
    if (chord.length > 0.0) {
        const double sign = flip ? -1.0 : 1.0;
        const double L = chord.length;
        // c3 is the deepest point, its tangent flat for w either side.
        const BezierCurveD first = Span(Point2d(0.0, 0.0), Point2d(c1.y, c1.x), Point2d(c3.y, c3.x - w),
                                        Point2d(c3.y, c3.x), L);
        const BezierCurveD second = Span(Point2d(c3.y, c3.x), Point2d(c3.y, c3.x + w), Point2d(c2.y, c2.x),
                                         Point2d(0.0, 1.0), L);
        for (int i = 1; i < n - 1; ++i) {
            const double s = chord.Along(g[i]);
            const double k = first.FindtAtZ(s);
            const double depth = k < 1.0 ? first.Evaluate(k).x : second.Evaluate(second.FindtAtZ(s)).x;
            g[i] = g[i] + chord.angleSide * (-sign * depth);
            GetOffset(g[i]);
        }
    }
    return g;
}

Point3i* SailSurface::ComputeSurfaceCurve(Point3i a, Point3i b, CEditableCurve curve, int& n, double power, bool add)
{
    Point3i* g = OrientedGeodesic(a, b, n, power);
    if (g == nullptr)
        return nullptr;
    const SurfaceCurveChord chord(a, b);
    if (chord.length > 0.0) {
        curve.Scale(chord.length, false);
        for (int i = 1; i < n - 1; ++i) {
            const double y = curve.GetYAt(chord.Along(g[i]));
            g[i] = g[i] + chord.normal * (add ? y : -y);
            GetOffset(g[i]);
        }
    }
    g[0] = a;
    g[n - 1] = b;
    return g;
}

Point3i* SailSurface::ComputeSurfaceCurve(Point3i a, Point3i b, double pos, double depth, int& n, double power,
                                          bool flip)
{
    Point3i* g = OrientedGeodesic(a, b, n, power);
    if (g == nullptr)
        return nullptr;
    const SurfaceCurveChord chord(a, b);
    if (!(chord.length > 0.0))
        return g;
    const double d = std::fabs(depth);
    double sign = depth < 0.0 ? -1.0 : 1.0;
    if (flip)
        sign = -sign;
    const double L = chord.length;
    if (pos == 0.0 || pos == 0.5) {
        // A circular arc along z bulging to negative x.
        BezierCurveD arc;
        arc.MakeBezierArc(Point3d(0.0, 0.0, 0.0), Point3d(0.0, 0.0, L), d);
        for (int i = 1; i < n - 1; ++i) {
            const double x = arc.Evaluate(arc.FindtAtZ(chord.Along(g[i]))).x;
            g[i] = g[i] + chord.angleSide * (-sign * x);
            GetOffset(g[i]);
        }
    } else {
        Point2d shape[5] = {Point2d(0.0, 0.0), Point2d(pos * L / 2.0, 0.75 * d), Point2d(pos * L, d),
                            Point2d((1.0 + pos) * L / 2.0, 0.75 * d), Point2d(L, 0.0)};
        CEditableCurve curve;
        curve.SetPoints(shape, 5, false);
        for (int i = 1; i < n - 1; ++i) {
            const int y = curve.GetYAt(chord.Along(g[i]));
            g[i] = g[i] + chord.angleSide * (sign * y);
            GetOffset(g[i]);
        }
    }
    return g;
}

Point3i* SailSurface::ComputeSurfaceCurveDepthFunction(Point3i a, Point3i b,
                                                       const std::vector<Point2d>& depthFunction, int& n, double power,
                                                       bool add)
{
    Point3i* g = OrientedGeodesic(a, b, n, power);
    if (g == nullptr)
        return nullptr;
    const SurfaceCurveChord chord(a, b);
    const double dx = b.x - a.x;
    const double dz = b.z - a.z;
    const double chord2 = dz * dz + dx * dx;
    // A chord without extent in the side view has no sideways direction: the geodesic
    // stays as laid.
    if (chord.length > 0.0 && chord2 > 0.0) {
        for (int i = 1; i < n - 1; ++i) {
            const double k = ((g[i].z - a.z) * dz + (g[i].x - a.x) * dx) / chord2;
            const Point2d nearest = k < 0.0 ? chord.a : (k > 1.0 ? chord.b : chord.a + (chord.b - chord.a) * k);
            const double f = (nearest - chord.a).norm() / chord.length;
            // Piecewise linear between the entries; 0 outside them.
            double D = 0.0;
            for (size_t j = 1; j < depthFunction.size(); ++j) {
                const Point2d& lo = depthFunction[j - 1];
                const Point2d& hi = depthFunction[j];
                if (lo.x <= f && f < hi.x) {
                    D = lo.y + (f - lo.x) / (hi.x - lo.x) * (hi.y - lo.y);
                    break;
                }
            }
            const Point3i shift(chord.normal * D);
            g[i] = add ? g[i] + shift : g[i] - shift;
            GetOffset(g[i]);
        }
    }
    g[0] = a;
    g[n - 1] = b;
    return g;
}

// ---- Points on a list of curves at surface distances ----------------------------------------

Point3i SailSurface::FindCurveEquiDistancePoint(std::list<BezierCurve*>* curves, Point3i a, Point3i b)
{
    if (curves == nullptr)
        return Point3i();
    auto it = curves->begin();
    for (; it != curves->end(); ++it) {
        const Point3i S = (*it)->GetControlPoint(0);
        const Point3i E = (*it)->GetControlPoint(3);
        if (SurfaceCurveDistance(S, b) >= SurfaceCurveDistance(S, a) && SurfaceCurveDistance(E, b) <= SurfaceCurveDistance(E, a))
            break;
    }
    if (it == curves->end())
        return Point3i();

    return SearchWithNeighbourRetry(*curves, it, [&](BezierCurve* c, Point3i& out, double& t) {
        return c->FindEquiPoint(this, a, b, out, t);
    });
}

Point3i SailSurface::FindSurfacePointDistanceFromPoint(std::list<BezierCurve*>* curves, Point3i p, double d,
                                                       bool& found)
{
    found = false;
    if (curves == nullptr)
        return Point3i();
    auto it = curves->begin();
    for (; it != curves->end(); ++it) {
        const double dS = SurfaceCurveDistance((*it)->GetControlPoint(0), p);
        const double dE = SurfaceCurveDistance((*it)->GetControlPoint(3), p);
        if ((dS <= d && d <= dE) || (dE <= d && d <= dS))
            break;
    }
    if (it == curves->end())
        return Point3i();
    found = true;

    return SearchWithNeighbourRetry(*curves, it, [&](BezierCurve* c, Point3i& out, double& t) {
        return c->FindPointDistance(this, p, truncate(d), out, t);
    });
}

Point3i SailSurface::FindSurfacePointDistanceFromPoint(std::list<BezierCurve*>* curves, Point3i p, double d)
{
    bool found = false;
    return FindSurfacePointDistanceFromPoint(curves, p, d, found);
}
