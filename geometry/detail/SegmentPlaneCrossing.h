// Where a model-unit segment crosses a plane given by a point and a double normal: the
// test that the curves' plane bisections repeat at every step, inline so that their
// loops carry no call, and the toolbox's segment-plane test of that form.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3i.h"

#include <cmath>
#include <limits>

namespace segmentplanecrossing {

// A denominator within this of 0 counts as parallel (the segment lies along the plane).
inline constexpr double kParallelTol = 1e-8;
// Parameter slack at both ends of the integer segment-plane tests.
inline constexpr double kIntPlaneSlack = 1e-5;

// a + d per coordinate, saturating at the int range instead of wrapping: a crossing
// far beyond a nearly parallel segment lies outside model space.
inline Point3i SaturatingSum(const Point3i& a, const Point3i& d)
{
    using modelunits::saturateToInt;
    return Point3i(saturateToInt(static_cast<double>(a.x) + d.x), saturateToInt(static_cast<double>(a.y) + d.y),
                   saturateToInt(static_cast<double>(a.z) + d.z));
}

// Whether a crossing at parameter t along a segment lies on it, ends included.
inline bool OnSegment(double t)
{
    return (std::fabs(t) < kIntPlaneSlack || t >= 0.0) && (t <= 1.0 || std::fabs(t - 1.0) <= kIntPlaneSlack);
}

// Whether the segment a-b meets the plane through p with normal n. out is the point of
// the segment's line on the plane, rounded half up and held to the int range, written
// whenever the segment is not parallel, also when false is returned.
inline bool Crossing(const Point3i& a, const Point3i& b, const Point3i& p, const Point3d& n, Point3i& out)
{
    const double den = n.dot(b - a);
    if (std::fabs(den) <= kParallelTol)
        return false;
    const double t = n.dot(p - a) / den;
    out = SaturatingSum(a, (b - a) * t);
    return OnSegment(t);
}

// Whether a segment whose normal term is den = n.(b - a), not parallel, meets the plane,
// its distance term being toPlane = n.(p - a); t receives the quotient. The terms' signs
// and sizes settle most cases without waiting for it: a quotient in [0, 1] stays there
// when rounded, and one beyond the slack by twice the slack stays beyond it. The rest
// (anything infinite or not a number among them) goes by the quotient.
inline bool MeetsFrom(double den, double toPlane, double& t)
{
    const double span = std::fabs(den);
    t = toPlane / den;
    const double size = std::fabs(toPlane);
    const bool sameSign = (toPlane < 0.0) == (den < 0.0);
    if (sameSign && size <= span && span <= std::numeric_limits<double>::max())
        return true;
    if (sameSign ? size > span * (1.0 + 2.0 * kIntPlaneSlack) : size > span * (2.0 * kIntPlaneSlack))
        return false;
    return OnSegment(t);
}

// The parameter along a-b where it meets the plane, for a bisection that keeps each
// sample's distance term toPlane = n.(p - a) for both halves it bounds: true exactly when
// Crossing is, with the t from which Crossing forms its point.
inline bool CrossingParameter(const Point3i& a, const Point3i& b, double toPlane, const Point3d& n, double& t)
{
    const double den = n.dot(b - a);
    if (std::fabs(den) <= kParallelTol)
        return false;
    return MeetsFrom(den, toPlane, t);
}

// The same from the plane's point, whose distance term toPlane is formed, as Crossing
// forms it, only for a segment that is not parallel.
inline bool CrossingParameter(const Point3i& a, const Point3i& b, const Point3i& p, const Point3d& n,
                              double& toPlane, double& t)
{
    const double den = n.dot(b - a);
    if (std::fabs(den) <= kParallelTol)
        return false;
    toPlane = n.dot(p - a);
    return MeetsFrom(den, toPlane, t);
}

// a + d * t per coordinate, d * t rounded half up to whole units first (as a Point3i's
// product with a double rounds), the sum held to the int range.
inline Point3i SaturatingStep(const Point3i& a, const Point3d& d, double t)
{
    const auto step = [t](int from, double by) {
        return modelunits::saturateToInt(from + std::floor(by * t + 0.5));
    };
    return Point3i(step(a.x, d.x), step(a.y, d.y), step(a.z, d.z));
}

// Whether the segment a-b meets the plane through p with the whole-unit normal n, ends
// included within the slack (strictly); out is then the meeting point, held to the int
// range. A segment in a parallel plane meets it only when it starts at the plane point.
// Any ints may be given: the differences are taken exactly.
inline bool CrossingIntNormal(const Point3i& a, const Point3i& b, const Point3i& p, const Point3d& n, Point3i& out)
{
    // The dot product formed here so that a polyline's loop carries no call.
    const auto dot = [](const Point3d& u, const Point3d& v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    const Point3d along = ExactDifference(b, a);
    const double den = dot(n, along);
    if (std::fabs(den) <= kParallelTol) {
        if (a == p) {
            out = p;
            return true;
        }
        return false;
    }
    const double t = dot(n, ExactDifference(p, a)) / den;
    if ((std::fabs(t) < kIntPlaneSlack || t >= 0.0) && (t <= 1.0 || std::fabs(t - 1.0) < kIntPlaneSlack)) {
        out = SaturatingStep(a, along, t);
        return true;
    }
    return false;
}

// The plane of a side-view line p0-p1 (x, z), as the integer line tests take it: the
// ends cut to whole units, the normal in the x-z plane. The normal's parts are
// differences of two ints, held exactly in doubles.
inline void SideViewPlane(const Point2d& p0, const Point2d& p1, Point3i& p, Point3d& n)
{
    using modelunits::truncate;
    const int x0 = truncate(p0.x);
    const int z0 = truncate(p0.y);
    const int x1 = truncate(p1.x);
    const int z1 = truncate(p1.y);
    p = Point3i(x0, 0, z0);
    n = Point3d(static_cast<double>(z0) - z1, 0.0, static_cast<double>(x1) - x0);
}

} // namespace segmentplanecrossing
