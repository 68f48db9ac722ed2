// Searches on the model-unit cubic: a parameter or point from a given x or z, arc
// length or distance (straight or over the sail surface), the point equally far from
// two points over the surface, and crossings with planes.
#include "geometry/curves/BezierCurve.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/detail/ParameterBisection.h"
#include "geometry/detail/SegmentPlaneCrossing.h"
#include "geometry/curves/SailSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Iteration limits of the searches; part of what callers get back when a search does
// not converge (its last estimate).
constexpr int kSecantSteps = 20;
constexpr int kDistanceSteps = 20;
constexpr int kEquiPointSteps = 10;
// Distances over the surface count as found within 5 units (0.05 mm), straight ones
// within 1 unit.
constexpr double kSurfaceTolerance = 5.0;
constexpr double kStraightTolerance = 1.0;
// Each surface step moves by 0.6 of the remaining error: a full step overshoots where
// the geodesic bends.
constexpr double kSurfaceRelaxation = 0.6;

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

// t moved by num/den and clamped. A zero error over a zero tangent asks for no move
// (0/0 would otherwise leave t not a number).
double StepClamped(double t, double num, double den)
{
    double step = num / den;
    if (std::isnan(step))
        step = 0.0;
    return Clamp01(t + step);
}

double CurveSearchDistance(const Point3i& a, const Point3i& b) { return (Point3d(b) - Point3d(a)).norm(); }

// The squared distance of two integer points is a whole number, so it is at most 4
// exactly when the distance is at most 2: no square root needed.
bool WithinTwoUnits(const Point3i& m, const Point3i& q) { return (Point3d(m) - Point3d(q)).normSquared() <= 4.0; }

// Whether the crossing from + d*along, once rounded as a segment-plane crossing rounds
// it, surely lies more than `units` from q in some coordinate. Rounding moves a
// coordinate by at most half a unit (the sums here err by far less than the rest of
// the margin), so one more than units + 0.75 from q before rounding stays more than
// units away after it; with q well inside the int range no saturation brings it closer.
// Inlined: every bisection step asks it, and a call would cost more than the test.
[[gnu::always_inline]] inline bool SurelyApart(const Point3i& from, const Point3i& d, double along, const Point3i& q,
                                                int units)
{
    constexpr int kInside = 1 << 30;
    const double margin = units + 0.75;
    auto apart = [&](int start, int span, int at) {
        return at < kInside && at > -kInside && std::fabs((static_cast<double>(start) - at) + span * along) > margin;
    };
    return apart(from.x, d.x, q.x) || apart(from.y, d.y, q.y) || apart(from.z, d.z, q.z);
}

// A squared ratio this far above 1 keeps the ratio of the roots above 1 through the
// roundings of both roots and their quotient (each within 2^-53).
constexpr double kClearlyLonger = 1.0 + 0x1p-40;

// Whether |am x bm| / |am| <= 1: the third sample lies within a unit of the line
// through the other two. The squared lengths settle it as the roots' quotient would
// (a root is never smaller for a larger square); that quotient is formed only where the
// squares lie too close for their order to decide.
bool OnOneLine(const Point3i& am, const Point3i& bm)
{
    const double along = am.normSquared();
    if (!(along > 0.0))
        return false;
    // |am x bm|^2 as am.cross_prod(bm).normSquared() forms it, each component held to
    // the int range and the squares summed x then y then z, but a component at a time:
    // a partial sum already clearly longer settles the answer, as adding squares never
    // makes a sum smaller.
    const double clearly = along * kClearlyLonger;
    auto component = [](long long v) { return static_cast<double>(modelunits::clampToInt(v)); };
    const double cx = component(static_cast<long long>(am.y) * bm.z - static_cast<long long>(am.z) * bm.y);
    double across = cx * cx;
    if (across > clearly)
        return false;
    const double cy = component(static_cast<long long>(am.z) * bm.x - static_cast<long long>(am.x) * bm.z);
    across += cy * cy;
    if (across > clearly)
        return false;
    const double cz = component(static_cast<long long>(am.x) * bm.y - static_cast<long long>(am.y) * bm.x);
    across += cz * cz;
    if (across <= along)
        return true;
    if (across > clearly)
        return false;
    return std::sqrt(across) / std::sqrt(along) <= 1.0;
}

// Length over the surface from a to b: the polyline length of the surface's own
// geodesic, 0 when the surface gives none.
double GeodesicLength(SailSurface* surface, const Point3i& a, const Point3i& b)
{
    int n = 0;
    const std::unique_ptr<Point3i[]> path(surface->ComputeGeodesic(a, b, n, 1.0));
    return path ? GeomUtil::SumLength(path.get(), n) : 0.0;
}

} // namespace

Point3i BezierCurve::SearchOnX(double x) const
{
    const Point3i p = Evaluate(0.0);
    if (std::fabs(p.x - x) <= BEZ_TOL)
        return p;
    // A target the rounded x never meets ends with the point next to it.
    return Evaluate(parameterbisection::Search([&](double t) {
        const Point3i q = Evaluate(t);
        if (std::fabs(q.x - x) <= BEZ_TOL)
            return 0;
        return x > q.x ? 1 : -1;
    }));
}

double BezierCurve::FindtAtX(int x) const
{
    if (x == m_points[0].x)
        return 0.0;
    if (x == m_points[3].x)
        return 1.0;
    if (Evaluate(0.0).x == x)
        return 0.0;
    const bool rising = m_points[3].x > m_points[0].x;
    return parameterbisection::Search([&](double t) {
        const int px = Evaluate(t).x;
        if (px == x)
            return 0;
        return (px < x) == rising ? 1 : -1;
    });
}

double BezierCurve::FindtAtZ(int z) const
{
    if (z == m_points[3].z)
        return 1.0;
    if (z == m_points[0].z)
        return 0.0;
    const double target = z;
    auto f = [&](double t) { return static_cast<double>(Evaluate(t).z) - target; };
    double t0 = Clamp01((target - m_points[0].z) / (static_cast<double>(m_points[3].z) - m_points[0].z));
    double f0 = f(t0);
    // The first step is not clamped: near the top the curve is evaluated up to 0.05
    // beyond t = 1, and that estimate is returned when the secant cannot improve it.
    double t1 = t0 + 0.05;
    double f1 = f(t1);
    for (int step = 0; f1 != 0.0 && f1 != f0 && step < kSecantSteps; ++step) {
        const double t2 = Clamp01(t1 - f1 * (t0 - t1) / (f0 - f1));
        t0 = t1;
        f0 = f1;
        t1 = t2;
        f1 = f(t1);
    }
    return t1;
}

double BezierCurve::FindtAt(Point3i p) const
{
    const double dz = std::fabs(static_cast<double>(m_points[3].z) - m_points[0].z);
    const double dx = std::fabs(static_cast<double>(m_points[3].x) - m_points[0].x);
    return dz < dx ? FindtAtX(p.x) : FindtAtZ(p.z);
}

double BezierCurve::FindtAtLength(int length)
{
    double result = 1.0;
    if (std::fabs(Length() - length) <= 1.0)
        return result;
    double lo = 0.0;
    double hi = 1.0;
    while (std::fabs(hi - lo) > 1e-12) {
        const double mid = lo + (hi - lo) / 2.0;
        result = mid;
        BezierCurve left;
        BezierCurve right;
        Split(left, right, mid);
        const double l = left.Length();
        if (l > length)
            hi = mid;
        else
            lo = mid;
        if (std::fabs(l - length) <= 1.0)
            break;
    }
    return result;
}

Point3i BezierCurve::FindPointDistance(Point3i p, int distance) const
{
    double t = 0.0;
    double previous = 1.0;
    double d = 10.0;
    Point3i point = Evaluate(0.0);
    for (int step = 0; std::fabs(d) > kStraightTolerance && step < kDistanceSteps && t != previous; ++step) {
        point = Evaluate(t);
        d = distance - CurveSearchDistance(point, p);
        const double tangent = TangentAt(t).norm();
        previous = t;
        t = StepClamped(t, d, tangent);
    }
    return point;
}

int BezierCurve::FindPointDistance(SailSurface* surface, Point3i p, int distance, Point3i& out, double& t) const
{
    t = 0.0;
    double previous = 1.0;
    double d = 10.0;
    Point3i point = Evaluate(0.0);
    for (int step = 0; std::fabs(d) > kSurfaceTolerance && step < kDistanceSteps && t != previous; ++step) {
        point = Evaluate(t);
        d = GeodesicLength(surface, p, point) - distance;
        // Only the tangent's height rate: the curves searched this way run up the sail.
        const double rate = TangentAt(t).z;
        previous = t;
        t = StepClamped(t, kSurfaceRelaxation * d, rate);
    }
    out = point;
    return modelunits::roundHalfUp(d);
}

int BezierCurve::FindEquiPoint(SailSurface* surface, Point3i a, Point3i b, Point3i& out, double& t) const
{
    t = 0.5;
    double previous = 1.0;
    double d = 10.0;
    Point3i point = Evaluate(0.5);
    for (int step = 0; std::fabs(d) > kSurfaceTolerance && step < kEquiPointSteps && t != previous; ++step) {
        point = Evaluate(t);
        d = GeodesicLength(surface, b, point) - GeodesicLength(surface, a, point);
        const double tangent = TangentAt(t).norm();
        previous = t;
        t = StepClamped(t, kSurfaceRelaxation * d, tangent);
    }
    out = point;
    return modelunits::roundHalfUp(d);
}

bool BezierCurve::PlaneIntersectPoint(Point3i p, Point3d n, Point3i& out, double& t) const
{
    using segmentplanecrossing::Crossing;
    using segmentplanecrossing::CrossingParameter;
    using segmentplanecrossing::SaturatingSum;
    const Point3i& start = m_points[0];
    const Point3i& end = m_points[3];
    // A crossing is found at a parameter along a segment and rounded into out only
    // where it is read, as most tests decide without it.
    double startToPlane = 0.0;
    double along = 0.0;
    if (!CrossingParameter(start, end, p, n, startToPlane, along)) {
        // A chord that misses still leaves its line's point in out unless it lies along
        // the plane.
        Crossing(start, end, p, n, out);
        return false;
    }
    const Point3i chord = end - start;
    if (!SurelyApart(start, chord, along, start, 0) || !SurelyApart(start, chord, along, end, 0)) {
        out = SaturatingSum(start, chord * along);
        if (out == start) {
            t = 0.0;
            return true;
        }
        if (out == end) {
            t = 1.0;
            return true;
        }
    }
    double lo = 0.0;
    double hi = 1.0;
    // The curve points at lo and hi: each step evaluates only its middle, which becomes
    // the end it replaces, and its distance term, which serves both halves it bounds.
    // At 0 and 1 the Bernstein sums give the end controls exactly.
    Point3i a = RoundedCopy(0);
    Point3i b = RoundedCopy(3);
    double aToPlane = a == start ? startToPlane : n.dot(p - a);
    // After a step that finds a crossing it lies on the halved segment a-b; every step
    // leaves out or that crossing to round into it.
    bool unsettled = false;
    bool found = false;
    // The parameter of the last middle sample, handed out once the search ends.
    double mid = 0.5;
    while (hi != lo) {
        mid = lo + (hi - lo) / 2.0;
        const Point3i m = Evaluate(mid);
        const bool r1 = CrossingParameter(a, m, aToPlane, n, along);
        // The far half, and the middle's distance term that it starts from, matter only
        // when the near half holds no crossing.
        const double mToPlane = r1 ? 0.0 : n.dot(p - m);
        const bool r2 = !r1 && CrossingParameter(m, b, mToPlane, n, along);
        unsettled = r1 || r2;
        if (!unsettled) {
            // A miss of both halves leaves the far half's line point in out (the zero
            // point when that half lies along the plane), where callers that read it
            // after a false return have always found it.
            Point3i far;
            Crossing(m, b, p, n, far);
            out = far;
        }
        const double oldLo = lo;
        const double oldHi = hi;
        const Point3i am = a - m;
        const Point3i bm = b - m;
        if (r1) {
            hi = mid;
            b = m;
        } else {
            lo = mid;
            a = m;
            aToPlane = mToPlane;
        }
        // Done when the crossing lies within 2 units of the middle sample, or the three
        // samples lie on one line to within a unit.
        if (unsettled) {
            bool near = false;
            if (!SurelyApart(a, b - a, along, m, 2)) {
                out = SaturatingSum(a, (b - a) * along);
                unsettled = false;
                near = WithinTwoUnits(m, out);
            }
            if (near || OnOneLine(am, bm)) {
                found = true;
                break;
            }
        }
        // The interval no longer shrinks: the bisection has collapsed without a hit.
        if (lo == oldLo && hi == oldHi)
            break;
    }
    if (unsettled)
        out = SaturatingSum(a, (b - a) * along);
    t = mid;
    return found;
}

bool BezierCurve::PlaneIntersectPoint(Point3i p, Point3i n, Point3i& out, double& t) const
{
    return PlaneIntersectPoint(p, Point3d(n), out, t);
}

bool BezierCurve::PlaneIntersectPoint(Point3i p, Point3i n, Point3i& out) const
{
    double t = 0.0;
    return PlaneIntersectPoint(p, Point3d(n), out, t);
}

bool BezierCurve::SegmentIntersectPoint(Point3i a, Point3i b, Point3i& out) const
{
    const Point3d normal(static_cast<double>(a.z) - b.z, static_cast<double>(b.y) - a.y,
                         static_cast<double>(b.x) - a.x);
    double t = 0.0;
    return PlaneIntersectPoint(a, normal, out, t);
}
