// The toolbox's primitives on single segments, infinite lines, rays, planes and
// triangles, and the unit conversions between model units, metres, inches and knots.
#include "geometry/GeomUtil.h"

#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/detail/SegmentPlaneCrossing.h"

#include <algorithm>
#include <climits>
#include <cmath>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// Two 2D directions are parallel, and a denominator of a line-plane or cut test
// counts as zero, within kParallelTol; it is also the parameter slack of the 2D
// segment tests.
using segmentplanecrossing::kIntPlaneSlack;
using segmentplanecrossing::kParallelTol;
// Parameter slack at the far end of the double segment-plane test.
constexpr double kDoublePlaneSlack = 1e-4;
// Coordinates of inSegment arguments below this count as 0.
constexpr double kZeroCoord = 1e-10;
// Far point of the crossing count of TriangleInsideTestSimple: outside any sail.
const Point2d kFarPoint(-100000000.0, -500000.0);
// The distance from a plane point to the second point of PointPlaneReflect's line.
constexpr double kReflectReach = 10.0;
// The tilt of PointPlaneDistance's plane about its side-view line, radians.
constexpr double kTiltAngle = 0.4;
// One unit is a hundredth of a millimetre, so a 32-bit int coordinate reaches about 21474 m either
// way from the origin.
constexpr double kUnitsPerMetre = 100000.0;
constexpr double kInchesPerMetre = 39.3700787;
constexpr double kKnotsPerMps = 1.9438445;
// Not the exact reciprocal of kKnotsPerMps: stored speeds were converted with it.
constexpr double kMpsPerKnot = 0.5144444;

// Positive when v lies counter-clockwise of u, and twice the signed area of the triangle the two
// span. The side tests and the line solver rely on that sign.
double Cross2(const Point2d& u, const Point2d& v) { return u.x * v.y - u.y * v.x; }

// The slack applies at both ends, so a parameter of exactly -kParallelTol still counts as on the
// segment. A NaN fails both comparisons and is therefore not reported as outside.
bool OutsideUnit(double t)
{
    return (t < 0.0 && std::fabs(t) > kParallelTol) || (t > 1.0 && t - 1.0 > kParallelTol);
}

// The shared body of the three 2D segment/line intersections. boundS and boundT say
// whether the parameter on a-b and on c-d must lie in [0, 1] (with the slack).
int Intersect2d(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, Point2d& out, bool boundS,
                bool boundT)
{
    // Solves a + u*s = c + v*t by crossing both sides with v for s and with u for t. With a=(0,0),
    // b=(4,0), c=(1,-1), d=(1,3): den is 16, s = 4/16 = 0.25 and t = 4/16 = 0.25, which both give
    // (1,0).
    const Point2d u = b - a;
    const Point2d v = d - c;
    const Point2d w = a - c;
    // Neither direction is normalised, so den is the sine of the angle times both lengths, and the
    // tolerance is compared with that product rather than with an angle.
    const double den = Cross2(u, v);
    if (std::fabs(den) >= kParallelTol) {
        const double s = (w.y * v.x - w.x * v.y) / den;
        if (boundS && OutsideUnit(s))
            return 0;
        // out is written before the test on t. A 0 returned from that test leaves the crossing of
        // line a-b in out, while a 0 from the test on s leaves out untouched.
        out = a + u * s;
        const double t = Cross2(u, w) / den;
        if (boundT && OutsideUnit(t))
            return 0;
        return 1;
    }
    // Parallel within the tolerance: collinear only when both cross products vanish
    // exactly.
    if (Cross2(u, w) != 0.0 || (w.y * v.x - w.x * v.y) != 0.0)
        return 0;
    // From here the flags boundS and boundT are not consulted: collinear input is judged by the
    // extents of the two segments, for the infinite-line callers too.
    const double uu = u.dot(u);
    const double vv = v.dot(v);
    // With both segments shrunk to points every cross product above is zero wherever the points
    // lie, so their equality has to be tested separately.
    if (uu == 0.0 && vv == 0.0) {
        if (a == c) {
            out = a;
            return 1;
        }
        return 0;
    }
    if (uu == 0.0) {
        // a is already known to be on the line c-d, which is what inSegment needs, since it
        // compares the extent along one axis.
        if (GeomUtil::inSegment(a, c, d)) {
            out = a;
            return 1;
        }
        return 0;
    }
    if (vv == 0.0) {
        if (GeomUtil::inSegment(c, a, b)) {
            out = c;
            return 1;
        }
        return 0;
    }
    double t0, t1;
    // Places a and b as parameters on c-d. The x axis serves unless c-d is upright; v has length
    // here, so v.y is then not zero and the division holds.
    if (v.x != 0.0) {
        t0 = (a.x - c.x) / v.x;
        t1 = (b.x - c.x) / v.x;
    } else {
        t0 = (a.y - c.y) / v.y;
        t1 = (b.y - c.y) / v.y;
    }
    // a-b may run against c-d, which would give the parameters in falling order; the overlap test
    // below needs t0 <= t1.
    if (t0 > t1)
        std::swap(t0, t1);
    if (t0 > 1.0 || t1 < 0.0)
        return 0;
    const double lo = std::max(0.0, t0);
    const double hi = std::min(1.0, t1);
    // The segments share a single point, such as a common end, so the answer is an ordinary
    // crossing with code 1.
    if (lo == hi) {
        out = c + v * lo;
        return 1;
    }
    // For a real overlap out receives just one end of it, the one nearer d. With a=(2,0), b=(6,0),
    // c=(0,0), d=(4,0): t0 = 0.5, t1 = 1.5, hi = 1, so out = (4,0) and the code is 2.
    out = c + v * hi;
    return 2;
}

// Parameter of the crossing x on the ray a->b, taken along the second coordinate.
// A ray with no extent there (level in y, or in z for the side view) is measured
// along its first coordinate instead; a ray of no length has no parameter (NaN).
double RayParam(const Point2d& a, const Point2d& b, const Point2d& x)
{
    if (b.y != a.y)
        return (x.y - a.y) / (b.y - a.y);
    if (b.x != a.x)
        return (x.x - a.x) / (b.x - a.x);
    // NaN fails the t >= 0 test in RayCross, so a ray without length never counts as meeting
    // anything.
    return std::nan("");
}

// Ray a->b against the infinite line c-d (or the ray c->d when bothRays): the
// crossing parameter on a->b in t, whether it counts in the result.
bool RayCross(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, bool bothRays, double& t)
{
    // Stays at the origin when the solver returns 0 without writing it. t is then merely the
    // parameter of the origin, so it has meaning only together with a true result or a real
    // crossing behind the ray.
    Point2d x(0.0, 0.0);
    const int code = GeomUtil::LineLineProjectedIntersect(a, b, c, d, x);
    t = RayParam(a, b, x);
    bool ok = code != 0 && t >= 0.0;
    // The crossing is already on the line c-d; the second ray adds that it must not lie behind c.
    // Code 2, an overlap, passes through the same tests with its reported end.
    if (ok && bothRays)
        ok = RayParam(c, d, x) >= 0.0;
    return ok;
}

// The ends may come in either order and both belong to the range; there is no slack.
bool InBox(double v, double e0, double e1) { return v >= std::min(e0, e1) && v <= std::max(e0, e1); }

// 64-bit vector product of integer vectors: exact for every int input's products.
struct Wide3 {
    long long x, y, z;
};

Wide3 WideCross(const Point3i& u, const Point3i& v)
{
    // The cast sits on a factor, not on the finished product, because the multiplication itself
    // must run in 64 bits: two edges of one metre already give 100000 * 100000 = 10^10, beyond an
    // int.
    return Wide3{static_cast<long long>(u.y) * v.z - static_cast<long long>(u.z) * v.y,
                 static_cast<long long>(u.z) * v.x - static_cast<long long>(u.x) * v.z,
                 static_cast<long long>(u.x) * v.y - static_cast<long long>(u.y) * v.x};
}

// Takes the 128-bit value so that the range is judged before narrowing; a plain cast would wrap a
// large coordinate to an unrelated one.
int Saturate(__int128 v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Converting a double outside the range of the target integer is undefined in C++, so NaN and
// large values are caught before the cast. The limit 9.2e18 lies slightly inside 2^63, about
// 9.223e18, and values past it jump to the extreme.
long long TruncateWide(double v)
{
    // NaN is the one value that differs from itself; it becomes 0.
    if (!(v == v))
        return 0;
    if (v >= 9.2e18)
        return LLONG_MAX;
    if (v <= -9.2e18)
        return LLONG_MIN;
    return static_cast<long long>(v);
}

double SignedArea(const Point2d& a, const Point2d& b, const Point2d& c) { return GeomUtil::TriAreaSigned(a, b, c); }

// The closest point on segment a-b to p, for each point kind; t is the parameter on
// the whole line, before the clamp to the ends.
template <class P>
P ClosestOnSegment(const P& a, const P& b, const P& p, double& t)
{
    const P ab = b - a;
    const double len2 = ab.dot(ab);
    // A segment without length would divide by zero below; a is then the closest point and t is 0.
    if (len2 == 0.0) {
        t = 0.0;
        return a;
    }
    // With a=(0,0), b=(10,0), p=(15,3) this gives t = 150/100 = 1.5: the function returns b, while
    // the caller can still see from t that p lies beyond the end.
    t = (p - a).dot(ab) / len2;
    if (t < 0.0)
        return a;
    if (t > 1.0)
        return b;
    return a + ab * t;
}

// V is the kind the direction is measured in: always double, so integer points step
// along an exact unit direction.
template <class P, class V>
P PointAlong(const P& a, const P& b, double f)
{
    const V ab(b - a);
    const double len = ab.norm();
    if (len == 0.0)
        return a;
    // f is a fraction of the distance a-b and is not clamped: 0 gives a, 1 gives b, 0.5 the
    // middle, and values outside that range continue the line on either side.
    return a + ab.normal() * (len * f);
}

template <class P, class V>
P PointBackFromEnd(const P& a, const P& b, double len)
{
    const V ab(b - a);
    if (ab.norm() == 0.0)
        return b;
    // len is a distance measured from b back towards a, in contrast to the fraction in PointAlong.
    // With a and b 10 apart and len 3 the result is 7 from a; a len above 10 passes a, a negative
    // one goes beyond b.
    return b - ab.normal() * len;
}

template <class P>
bool LinesCrossXZ(const P& a, const P& b, const P& c, const P& d, P& out)
{
    const Point2d a2 = ToPoint2dXZ(a);
    const Point2d b2 = ToPoint2dXZ(b);
    Point2d h;
    // An overlap, code 2, counts as a crossing here as well. When the segments do not meet, out
    // keeps what the caller had in it.
    if (GeomUtil::LineLineIntersect(a2, b2, ToPoint2dXZ(c), ToPoint2dXZ(d), h) == 0)
        return false;
    // The crossing's fraction of a-b carries y along; a segment standing upright in
    // the side view can only meet at its start.
    const double len = (b2 - a2).norm();
    const double r = len == 0.0 ? 0.0 : (h - a2).norm() / len;
    // The height comes from a-b alone; c-d may pass above or below the result. For a=(0,0,0),
    // b=(10,4,0) and a crossing at x = 5, r is 0.5 and out is (5,2,0).
    out = a + (b - a) * r;
    return true;
}

// The crossing of the whole line a-b with the plane through p, normal n.
bool ProjectedPlaneCross(const Point3d& a, const Point3d& b, const Point3d& p, const Point3d& n, Point3d& out)
{
    // Follows from n.(a + (b-a)*t - p) = 0. The length of n cancels in the quotient, so n need not
    // be a unit vector, but it does scale den before the comparison with the tolerance.
    const double den = n.dot(b - a);
    if (std::fabs(den) <= kParallelTol)
        return false;
    out = a + (b - a) * (n.dot(p - a) / den);
    return true;
}

// The same in whole units: the differences taken exactly and the crossing held to the
// int range, since a line nearly along the plane crosses it far outside model space.
bool ProjectedPlaneCross(const Point3i& a, const Point3i& b, const Point3i& p, const Point3d& n, Point3i& out)
{
    const Point3d along = ExactDifference(b, a);
    const double den = n.dot(along);
    if (std::fabs(den) <= kParallelTol)
        return false;
    out = segmentplanecrossing::SaturatingStep(a, along, n.dot(ExactDifference(p, a)) / den);
    return true;
}

// The point of line a-b whose coordinate named by axis is v.
bool CutAtCoordinate(const Point2d& a, const Point2d& b, double Point2d::*axis, double v, Point2d& out)
{
    // The member pointer lets one body serve both x and y. For a=(0,0), b=(10,20) and y = 5, den
    // is 20 and the result is (2.5,5).
    const double den = b.*axis - a.*axis;
    if (std::fabs(den) <= kParallelTol) {
        // Callers get the origin on failure, whereas the plane crossings above leave out
        // unchanged.
        out = Point2d(0.0, 0.0);
        return false;
    }
    out = a + (b - a) * ((v - a.*axis) / den);
    return true;
}

} // namespace

// ---- Closest points, projections and parameters

Point3i GeomUtil::FindClosestPointOnLine(const Point3i& a, const Point3i& b, const Point3i& p)
{
    double t;
    return FindClosestPointOnLine(a, b, p, t);
}

Point3d GeomUtil::FindClosestPointOnLine(const Point3d& a, const Point3d& b, const Point3d& p)
{
    double t;
    return FindClosestPointOnLine(a, b, p, t);
}

Point2d GeomUtil::FindClosestPointOnLine(const Point2d& a, const Point2d& b, const Point2d& p)
{
    double t;
    return FindClosestPointOnLine(a, b, p, t);
}

Point3i GeomUtil::FindClosestPointOnLine(const Point3i& a, const Point3i& b, const Point3i& p, double& t)
{
    return ClosestOnSegment(a, b, p, t);
}

Point3d GeomUtil::FindClosestPointOnLine(const Point3d& a, const Point3d& b, const Point3d& p, double& t)
{
    return ClosestOnSegment(a, b, p, t);
}

Point2d GeomUtil::FindClosestPointOnLine(const Point2d& a, const Point2d& b, const Point2d& p, double& t)
{
    return ClosestOnSegment(a, b, p, t);
}

// Measures to the segment, so beyond an end the distance to that end counts. For a=(0,0),
// b=(10,0), p=(13,4) the result is 5, while LinePointDistanceProjected, which uses the infinite
// line, gives 4.
double GeomUtil::LinePointDistance(const Point2d& a, const Point2d& b, const Point2d& p)
{
    return (p - FindClosestPointOnLine(a, b, p)).norm();
}

double GeomUtil::LinePointDistance(const Point3d& a, const Point3d& b, const Point3d& p)
{
    return (p - FindClosestPointOnLine(a, b, p)).norm();
}

double GeomUtil::LinePointDistanceProjected(const Point2d& a, const Point2d& b, const Point2d& p)
{
    return (p - ProjectPointOnLine(a, b, p)).norm();
}

// There is no clamp, so the foot may lie outside a-b. If a and b coincide the parameter is 0 and
// the result is a.
Point2d GeomUtil::ProjectPointOnLine(const Point2d& a, const Point2d& b, const Point2d& p)
{
    return a + (b - a) * GetTParamAt(a, b, p);
}

Point3d GeomUtil::ProjectPointOnLine(const Point3d& a, const Point3d& b, const Point3d& p)
{
    const Point3d ab = b - a;
    const double len2 = ab.dot(ab);
    if (len2 == 0.0)
        return a;
    return a + ab * ((p - a).dot(ab) / len2);
}

// The parameter is 0 at a and 1 at b. The value 0 for a line without length is what keeps
// ProjectPointOnLine free of a division by zero.
double GeomUtil::GetTParamAt(const Point2d& a, const Point2d& b, const Point2d& p)
{
    const Point2d ab = b - a;
    const double len2 = ab.dot(ab);
    if (len2 == 0.0)
        return 0.0;
    return (p - a).dot(ab) / len2;
}

Point3i GeomUtil::PointOnVector(const Point3i& a, const Point3i& b, double f)
{
    return PointAlong<Point3i, Point3d>(a, b, f);
}

Point3d GeomUtil::PointOnVector(const Point3d& a, const Point3d& b, double f)
{
    return PointAlong<Point3d, Point3d>(a, b, f);
}

Point3i GeomUtil::PointOnVectorLen(const Point3i& a, const Point3i& b, double len)
{
    return PointBackFromEnd<Point3i, Point3d>(a, b, len);
}

Point3d GeomUtil::PointOnVectorLen(const Point3d& a, const Point3d& b, double len)
{
    return PointBackFromEnd<Point3d, Point3d>(a, b, len);
}

Point2d GeomUtil::PointOnVectorLen(const Point2d& a, const Point2d& b, double len)
{
    return PointBackFromEnd<Point2d, Point2d>(a, b, len);
}

Point3d GeomUtil::interp(const Point3d& a, const Point3d& b, int i, int n)
{
    if (n < 2)
        return a;
    const double f = static_cast<double>(i) / (n - 1);
    return a * (1.0 - f) + b * f;
}

// Steps from a along dir by the share t of the component of b - a on dir. With a unit dir, t = 1
// lands on the foot of b on that line; for a dir of another length the step scales with its
// square. For a=(0,0,0), b=(4,3,0), dir=(1,0,0), t = 0.5 the result is (2,0,0).
Point3d GeomUtil::interp_along(const Point3d& a, const Point3d& b, const Point3d& dir, double t)
{
    return a + dir * (t * dir.dot(b - a));
}

// ---- Segments and lines in 2D

int GeomUtil::LineLineIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, Point2d& out)
{
    // The code is 0 for no meeting, 1 for one point and 2 for an overlap, so callers that need a
    // single crossing must compare with 1 rather than test for non-zero.
    return Intersect2d(a, b, c, d, out, true, true);
}

// Only a-b is bounded here; c-d is taken as an infinite line, so the order of the two pairs
// matters.
int GeomUtil::LineProjectedLineIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d,
                                         Point2d& out)
{
    return Intersect2d(a, b, c, d, out, true, false);
}

int GeomUtil::LineLineProjectedIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d,
                                         Point2d& out)
{
    return Intersect2d(a, b, c, d, out, false, false);
}

int GeomUtil::LineLineIntersect(const Point2i& a, const Point2i& b, const Point2i& c, const Point2i& d, Point2i& out)
{
    // Needs a starting value because out is written whatever the code is; with code 0 the contents
    // of out are not a crossing.
    Point2d h(0.0, 0.0);
    const int code = LineLineIntersect(Point2d(a), Point2d(b), Point2d(c), Point2d(d), h);
    out = Point2i(roundHalfUp(h.x), roundHalfUp(h.y));
    return code;
}

bool GeomUtil::LineLineIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                   Point3i& out)
{
    return LinesCrossXZ(a, b, c, d, out);
}

bool GeomUtil::LineLineIntersectXZ(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d,
                                   Point3d& out)
{
    return LinesCrossXZ(a, b, c, d, out);
}

int GeomUtil::LineLineProjectedIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                           Point3i& out)
{
    Point2d h(0.0, 0.0);
    const int code = LineLineProjectedIntersect(ToPoint2dXZ(a), ToPoint2dXZ(b), ToPoint2dXZ(c), ToPoint2dXZ(d), h);
    // Here y is set to 0, unlike LineLineIntersectXZ, which carries the height along a-b. The
    // second coordinate of h is the model's z.
    out = Point3i(roundHalfUp(h.x), 0, roundHalfUp(h.y));
    return code;
}

int GeomUtil::LineLineProjectedIntersectXZ(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d,
                                           Point3d& out)
{
    Point2d h(0.0, 0.0);
    const int code = LineLineProjectedIntersect(ToPoint2dXZ(a), ToPoint2dXZ(b), ToPoint2dXZ(c), ToPoint2dXZ(d), h);
    out = Point3d(h.x, 0.0, h.y);
    return code;
}

// Assumes p is already on the line through a and b and checks its extent along one axis, x unless
// the segment is upright. A point off the line but within that extent also gives true.
bool GeomUtil::inSegment(const Point2d& p0, const Point2d& a0, const Point2d& b0)
{
    // Rounding residue around zero would otherwise push a point past an end that lies at 0: with
    // p.x = -1e-12 and a segment from 0 to 5, p.x becomes 0 and the point counts as inside.
    auto clean = [](const Point2d& q) {
        return Point2d(std::fabs(q.x) < kZeroCoord ? 0.0 : q.x, std::fabs(q.y) < kZeroCoord ? 0.0 : q.y);
    };
    const Point2d p = clean(p0);
    const Point2d a = clean(a0);
    const Point2d b = clean(b0);
    if (a.x != b.x)
        return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x);
    if (a.y != b.y)
        return p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
    return p == a;
}

bool GeomUtil::InSegmentXZ(const Point3i& p, const Point3i& a, const Point3i& b)
{
    return inSegment(ToPoint2dXZ(p), ToPoint2dXZ(a), ToPoint2dXZ(b));
}

// rect must hold four corners in order around the outline, seen from the side; null gives 0.
int GeomUtil::RectLineIntersect(const Point3i& a, const Point3i& b, const Point3i* rect)
{
    if (rect == nullptr)
        return 0;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        Point2d h;
        // The modulus closes the outline from corner 3 back to corner 0. Edges are counted, not
        // distinct points, so a line through a corner meets both edges there and adds 2.
        if (LineLineIntersect(ToPoint2dXZ(a), ToPoint2dXZ(b), ToPoint2dXZ(rect[i]), ToPoint2dXZ(rect[(i + 1) % 4]), h) != 0)
            ++count;
    }
    return count;
}

// ---- Rays

bool GeomUtil::RayLineProjectedIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d,
                                         Point2d& out)
{
    double t;
    const bool ok = RayCross(a, b, c, d, false, t);
    // Recomputed from t even when the result is false, so out must not be used without checking
    // the returned flag.
    out = a + (b - a) * t;
    return ok;
}

bool GeomUtil::RayLineIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, Point2d& out)
{
    if (!RayLineProjectedIntersect(a, b, c, d, out))
        return false;
    // The crossing is known to lie on the line c-d, so being within the box around c and d is the
    // same as being on the segment.
    return InBox(out.x, c.x, d.x) && InBox(out.y, c.y, d.y);
}

bool GeomUtil::RayRayIntersect(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d, Point2d& out)
{
    double t;
    const bool ok = RayCross(a, b, c, d, true, t);
    out = a + (b - a) * t;
    return ok;
}

bool GeomUtil::RayLineProjectedIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                           Point3i& out)
{
    double t;
    const bool ok = RayCross(ToPoint2dXZ(a), ToPoint2dXZ(b), ToPoint2dXZ(c), ToPoint2dXZ(d), false, t);
    // t was found in the side view but is applied to the 3D points, so out carries the height of
    // the ray a-b; the y of c and d plays no part.
    out = a + (b - a) * t;
    return ok;
}

bool GeomUtil::RayLineIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                  Point3i& out)
{
    if (!RayLineProjectedIntersectXZ(a, b, c, d, out))
        return false;
    // Rejects a point that is on the same side of both ends, whichever order they come in; a point
    // level with an end passes. The test sees out in whole units, and y is left out of it.
    if ((out.x < c.x && out.x < d.x) || (out.x > c.x && out.x > d.x))
        return false;
    if ((out.z < c.z && out.z < d.z) || (out.z > c.z && out.z > d.z))
        return false;
    return true;
}

bool GeomUtil::RayRayIntersectXZ(const Point3i& a, const Point3i& b, const Point3i& c, const Point3i& d,
                                 Point3i& out)
{
    double t;
    const bool ok = RayCross(ToPoint2dXZ(a), ToPoint2dXZ(b), ToPoint2dXZ(c), ToPoint2dXZ(d), true, t);
    out = a + (b - a) * t;
    return ok;
}

// ---- Segments and planes

bool GeomUtil::LinePlaneIntersect(const Point3d& a, const Point3d& b, const Point3d& p, const Point3d& n,
                                  Point3d& out)
{
    const double den = n.dot(b - a);
    if (std::fabs(den) <= kParallelTol)
        return false;
    const double t = n.dot(p - a) / den;
    // The start of the segment is strict and the far end has slack, and out is not clamped to b.
    // For a at z = 0, b at z = 10 and a plane at z = 10.0005, t is 1.00005 and the point at
    // 10.0005 is accepted.
    if (t >= 0.0 && (t <= 1.0 || std::fabs(t - 1.0) <= kDoublePlaneSlack)) {
        out = a + (b - a) * t;
        return true;
    }
    return false;
}

bool GeomUtil::LinePlaneIntersect(const Point3i& a, const Point3i& b, const Point3i& p, const Point3i& n,
                                  Point3i& out)
{
    return segmentplanecrossing::CrossingIntNormal(a, b, p, Point3d(n), out);
}

bool GeomUtil::LinePlaneIntersect(const Point3i& a, const Point3i& b, const Point3i& p, const Point3d& n,
                                  Point3i& out)
{
    return segmentplanecrossing::Crossing(a, b, p, n, out);
}

bool GeomUtil::LinePlaneIntersect(const Point3i& a, const Point3i& b, const Point2d& p0, const Point2d& p1,
                                  Point3i& out)
{
    Point3i p;
    Point3d n;
    segmentplanecrossing::SideViewPlane(p0, p1, p, n);
    return segmentplanecrossing::CrossingIntNormal(a, b, p, n, out);
}

bool GeomUtil::LinePlaneIntersect(const Point3d& a, const Point3d& b, const Point2d& p0, const Point2d& p1,
                                  Point3d& out)
{
    // The side-view line is swept along y into a plane, with the second coordinate of p0 and p1
    // used as z. For p0=(0,0), p1=(10,5) the normal is (-5,0,10), at right angles to (10,0,5). The
    // x difference enters the normal without its fraction.
    const double w = std::trunc(p1.x - p0.x);
    return LinePlaneIntersect(a, b, Point3d(p0.x, 0.0, p0.y), Point3d(-(p1.y - p0.y), 0.0, w), out);
}

bool GeomUtil::ProjectedLinePlaneIntersect(const Point3d& a, const Point3d& b, const Point3d& p, const Point3d& n,
                                           Point3d& out)
{
    return ProjectedPlaneCross(a, b, p, n, out);
}

bool GeomUtil::ProjectedLinePlaneIntersect(const Point3i& a, const Point3i& b, const Point3i& p, const Point3d& n,
                                           Point3i& out)
{
    return ProjectedPlaneCross(a, b, p, n, out);
}

bool GeomUtil::CutAtX(const Point3i& a, const Point3i& b, int x, Point3i& out)
{
    // The whole line through a and b is cut, so x may lie beyond both ends. With this normal the
    // denominator is simply b.x - a.x, and a line of constant x returns false.
    return ProjectedLinePlaneIntersect(a, b, Point3i(x, 0, 0), Point3d(1.0, 0.0, 0.0), out);
}

bool GeomUtil::CutAtZ(const Point3i& a, const Point3i& b, int z, Point3i& out)
{
    return ProjectedLinePlaneIntersect(a, b, Point3i(0, 0, z), Point3d(0.0, 0.0, 1.0), out);
}

bool GeomUtil::CutAtX(const Point3d& a, const Point3d& b, double x, Point3d& out)
{
    return ProjectedLinePlaneIntersect(a, b, Point3d(x, 0.0, 0.0), Point3d(1.0, 0.0, 0.0), out);
}

bool GeomUtil::CutAtZ(const Point3d& a, const Point3d& b, double z, Point3d& out)
{
    return ProjectedLinePlaneIntersect(a, b, Point3d(0.0, 0.0, z), Point3d(0.0, 0.0, 1.0), out);
}

bool GeomUtil::CutAtX(const Point2d& a, const Point2d& b, double x, Point2d& out)
{
    return CutAtCoordinate(a, b, &Point2d::x, x, out);
}

bool GeomUtil::CutAtY(const Point2d& a, const Point2d& b, double y, Point2d& out)
{
    return CutAtCoordinate(a, b, &Point2d::y, y, out);
}

bool GeomUtil::PlanePlaneIntersect(const Point3d& p1, const Point3d& n1, const Point3d& p2, const Point3d& n2,
                                   Point3d& a, Point3d& b)
{
    // The cross product of the normals runs along both planes, hence along their common line; it
    // vanishes when the planes are parallel.
    const Point3d dir = n1.cross_prod(n2);
    const double ax = std::fabs(dir.x);
    const double ay = std::fabs(dir.y);
    const double az = std::fabs(dir.z);
    if (ax + ay + az < kParallelTol)
        return false;
    // Both planes are written as n.x + d = 0. One coordinate of a is set to 0 and the other two
    // are solved from the pair of equations, whose determinant is the matching component of dir.
    // Taking the largest component keeps the divisor away from zero. For the planes z = 2 and x =
    // 3 with unit normals, dir = (0,1,0), d1 = -2, d2 = -3, and a = (3,0,2).
    const double d1 = -p1.dot(n1);
    const double d2 = -p2.dot(n2);
    if (ax > ay && ax > az)
        a = Point3d(0.0, (d2 * n1.z - d1 * n2.z) / dir.x, (d1 * n2.y - d2 * n1.y) / dir.x);
    else if (ay > az)
        a = Point3d((d1 * n2.z - d2 * n1.z) / dir.y, 0.0, (d2 * n1.x - d1 * n2.x) / dir.y);
    else
        a = Point3d((d2 * n1.y - d1 * n2.y) / dir.z, (d1 * n2.x - d2 * n1.x) / dir.z, 0.0);
    // b merely marks the direction: its distance from a depends on the lengths of the normals and
    // the angle between the planes.
    b = a + dir;
    return true;
}

// The plane offsets are truncated to whole numbers and the quotients truncated toward
// zero, as always; the products are held in 128 bits, since a normal made from two
// model vectors is already beyond 32 bits and its products with an offset beyond 64.
bool GeomUtil::PlanePlaneIntersect(const Point3i& p1, const Point3i& n1, const Point3i& p2, const Point3i& n2,
                                   Point3i& a, Point3i& b)
{
    const Wide3 dir = WideCross(n1, n2);
    // Whole numbers allow an exact test, so nearly parallel planes still produce a line here,
    // where the double version applies a tolerance.
    if (dir.x == 0 && dir.y == 0 && dir.z == 0)
        return false;
    const __int128 d1 = TruncateWide(-Point3d(p1).dot(Point3d(n1)));
    const __int128 d2 = TruncateWide(-Point3d(p2).dot(Point3d(n2)));
    const long long ax = dir.x < 0 ? -dir.x : dir.x;
    const long long ay = dir.y < 0 ? -dir.y : dir.y;
    const long long az = dir.z < 0 ? -dir.z : dir.z;
    if (ax > ay && ax > az)
        a = Point3i(0, Saturate((d2 * n1.z - d1 * n2.z) / dir.x), Saturate((d1 * n2.y - d2 * n1.y) / dir.x));
    else if (ay > az)
        a = Point3i(Saturate((d1 * n2.z - d2 * n1.z) / dir.y), 0, Saturate((d2 * n1.x - d1 * n2.x) / dir.y));
    else
        a = Point3i(Saturate((d2 * n1.y - d1 * n2.y) / dir.z), Saturate((d1 * n2.x - d2 * n1.x) / dir.z), 0);
    // The sum is formed in 128 bits because dir is 64 bits wide, and it is brought into the int
    // range afterwards.
    b = Point3i(Saturate(static_cast<__int128>(a.x) + dir.x), Saturate(static_cast<__int128>(a.y) + dir.y),
                Saturate(static_cast<__int128>(a.z) + dir.z));
    return true;
}

// ---- Planes, sides and frames

Point3d GeomUtil::ProjectPointOnPlane(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& p)
{
    // n must have unit length: n.dot(p - a) is then the signed distance from the plane, and
    // stepping back by it lands on the plane. a, b and c must not be collinear, since they would
    // define no normal.
    const Point3d n = (b - a).cross_prod(c - a).normal();
    return p - n * n.dot(p - a);
}

double GeomUtil::PointPlaneDistance(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& p)
{
    return (p - ProjectPointOnPlane(a, b, c, p)).norm();
}

double GeomUtil::PointPlaneDistance(const Point3d& a, const Point3d& b, const Point3d& p)
{
    const double w = std::trunc(b.x - a.x);
    const Point3d r = (b - a).rotateAbout(a, Point3d(-(b.z - a.z), 0.0, w), kTiltAngle);
    // The height of a and b is dropped here, so these two points depend only on the side view.
    const Point3d pa(a.x, 0.0, a.z);
    const Point3d pb(b.x, 0.0, b.z);
    const Point3d pc(a.x + r.x, r.y, a.z + r.z);
    return (p - ProjectPointOnPlane(pa, pb, pc, p)).norm();
}

void GeomUtil::PointPlaneReflect(const Point3d& p, const Point3d& n, const Point3d& q, Point3d& out)
{
    Point3d f;
    // The line through p along n meets the plane at the foot of p. The projected form is needed
    // because p may lie on either side, giving a negative parameter. For p=(0,0,5), q at the
    // origin, n=(0,0,1): t = -5/10, f is the origin and out is (0,0,-5).
    if (!ProjectedLinePlaneIntersect(p, p + n * kReflectReach, q, n, f)) {
        // A normal of practically no length gives no foot point, and p is handed back unmoved.
        out = p;
        return;
    }
    out = f * 2.0 - p;
}

// Here the points come first and the line second; the 2D overload takes them the other way round.
// Both cross products are perpendicular to the line and point the same way for points on the same
// side. A point on the line gives 0 and counts as being on the same side.
bool GeomUtil::SameSide(const Point3d& p1, const Point3d& p2, const Point3d& a, const Point3d& b)
{
    const Point3d ab = b - a;
    return ab.cross_prod(p1 - a).dot(ab.cross_prod(p2 - a)) >= 0.0;
}

bool GeomUtil::SameSide(const Point2d& a, const Point2d& b, const Point2d& p1, const Point2d& p2)
{
    const Point2d ab = b - a;
    return Cross2(ab, p1 - a) * Cross2(ab, p2 - a) >= 0.0;
}

bool GeomUtil::IsPointBetween(const Point2d& p, const Point2d& a1, const Point2d& a2, const Point2d& b1,
                              const Point2d& b2)
{
    // Gives 1 to the left of s-e, -1 to the right and 0 on the line. The ends are compared first,
    // so that a point equal to one gives exactly 0 regardless of rounding.
    auto side = [&p](const Point2d& s, const Point2d& e) {
        if (p == s || p == e)
            return 0;
        const double v = (p.y - s.y) * (e.x - s.x) - (e.y - s.y) * (p.x - s.x);
        return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
    };
    const int s1 = side(a1, a2);
    const int s2 = side(b1, b2);
    // Works for two lines running in the same direction: a point between them is left of one and
    // right of the other. With lines at y = 0 and y = 4, both towards +x, (5,2) gives 1 and -1, so
    // true; (5,6) gives 1 twice, so false. Reversing one line would swap these answers.
    return !((s1 == -1 && s2 == -1) || (s1 == 1 && s2 == 1));
}

bool GeomUtil::isCoPlanar(const std::vector<Point3d>& pts, double tol)
{
    // Fewer than four points give false, although three points always share a plane.
    if (pts.size() < 4)
        return false;
    // Compares each coordinate on its own. tol therefore serves here as a distance and further
    // down as a cosine, so changing it moves both limits.
    auto same = [tol](const Point3d& u, const Point3d& v) {
        return std::fabs(u.x - v.x) < tol && std::fabs(u.y - v.y) < tol && std::fabs(u.z - v.z) < tol;
    };
    if (same(pts[0], pts[1]) || same(pts[0], pts[2]) || same(pts[1], pts[2]))
        return true;
    const Point3d n = (pts[1] - pts[0]).cross_prod(pts[2] - pts[0]).normal();
    for (size_t i = 3; i < pts.size(); ++i) {
        const Point3d& q = pts[i];
        // A point close to one of the first three is accepted without the angle test; next to
        // pts[0] its direction would be mostly rounding.
        if (same(q, pts[0]) || same(q, pts[1]) || same(q, pts[2]))
            continue;
        // tol is compared with the cosine between the point's direction and the normal.
        if (std::fabs((q - pts[0]).normal().dot(n)) >= tol)
            return false;
    }
    return true;
}

bool GeomUtil::isCoPlanar(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d, double tol)
{
    return isCoPlanar(std::vector<Point3d>{a, b, c, d}, tol);
}

MyMatrix GeomUtil::GetLocalAxisTransform(const Point3d& p0, const Point3d& p1)
{
    // yaw turns about z and pitch lifts out of the xy plane, which gives the unit direction of d.
    // The nine numbers are three perpendicular axes: along d, level across it, and their cross
    // product. If p0 equals p1, both angles are 0 and the axes are those of the model. The
    // position of p0 is not stored.
    const Point3d d = p1 - p0;
    const double yaw = std::atan2(d.y, d.x);
    const double pitch = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y));
    const double cy = std::cos(yaw);
    const double sy = std::sin(yaw);
    const double cp = std::cos(pitch);
    const double sp = std::sin(pitch);
    const double e[9] = {cp * cy, cp * sy, sp, -sy, cy, 0.0, -sp * cy, -sp * sy, cp};
    MyMatrix m;
    m.from_array(e, 3, 3);
    return m;
}

void GeomUtil::GetSheetHeelRotation(const Point3d& a, const Point3d& b, const Point3d& c, double& first,
                                    double& second)
{
    // second must be found before first: it is the turn about x that brings c - a to y = 0, and
    // first is measured on b - a after that turn. For c - a = (0,1,1) and b - a = (1,1,0), second
    // is pi/4, the turned y is 0.707 and first is about 0.615.
    second = std::atan2(c.y - a.y, c.z - a.z);
    // Shifts a negative angle by a full turn; its sine and cosine, used just below, stay the same
    // up to rounding.
    if (second < 0.0)
        second += modelunits::kTwoPi;
    const double cs = std::cos(second);
    const double sn = std::sin(second);
    first = std::atan2(cs * (b.y - a.y) - sn * (b.z - a.z), b.x - a.x);
    if (first < 0.0)
        first += modelunits::kTwoPi;
}

// ---- Triangles

// The edges are formed in 64 bits and the vector product in 128: the edges of a panel
// triangle in model units give components far beyond 32 bits, and no three int points
// overflow either.
double GeomUtil::TriArea(const Point3i& a, const Point3i& b, const Point3i& c)
{
    const __int128 ux = static_cast<long long>(c.x) - a.x;
    const __int128 uy = static_cast<long long>(c.y) - a.y;
    const __int128 uz = static_cast<long long>(c.z) - a.z;
    const __int128 vx = static_cast<long long>(b.x) - a.x;
    const __int128 vy = static_cast<long long>(b.y) - a.y;
    const __int128 vz = static_cast<long long>(b.z) - a.z;
    // The conversion comes after the subtraction, so products that nearly cancel do so in exact
    // integers.
    const double x = static_cast<double>(uy * vz - uz * vy);
    const double y = static_cast<double>(uz * vx - ux * vz);
    const double z = static_cast<double>(ux * vy - uy * vx);
    return std::sqrt(x * x + y * y + z * z) / 2.0;
}

// For nearly collinear points rounding can make the radicand slightly negative: the
// area is then 0.
double GeomUtil::TriArea(const Point3d& a, const Point3d& b, const Point3d& c)
{
    // Heron's formula in squared side lengths, which needs no root per side; the radicand is 16
    // times the squared area, hence 0.0625. For sides 3, 4, 5 the squares 9, 16, 25 give 1538 -
    // 962 = 576, then 36, and the area is 6.
    const double A = (b - a).normSquared();
    const double B = (c - b).normSquared();
    const double C = (c - a).normSquared();
    const double r = (2.0 * A * B + 2.0 * B * C + 2.0 * C * A - A * A - B * B - C * C) * 0.0625;
    return r > 0.0 ? std::sqrt(r) : 0.0;
}

double GeomUtil::TriArea(const Point2d& a, const Point2d& b, const Point2d& c)
{
    return std::fabs(TriAreaSigned(a, b, c));
}

// Positive for corners running counter-clockwise, negative for clockwise. Swapping two arguments
// flips the sign, so the barycentric functions depend on their order.
double GeomUtil::TriAreaSigned(const Point2d& a, const Point2d& b, const Point2d& c)
{
    return ((c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x)) / 2.0;
}

Point2d GeomUtil::GetBarycentricCoords(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p)
{
    return GetBarycentricCoords(a, b, c, p, SignedArea(a, b, c));
}

Point2d GeomUtil::GetBarycentricCoords(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p,
                                       double area)
{
    // x is the weight of a and y that of b; c has the rest. area must be the signed area of the
    // same triangle and not 0, so that the signs cancel for either winding. For (0,0), (4,0),
    // (0,4) and p=(1,1) the areas 4 and 2 over 8 give (0.5,0.25).
    return Point2d(SignedArea(b, c, p) / area, SignedArea(c, a, p) / area);
}

Point2d GeomUtil::GetBarycentricCoords(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& p)
{
    const Point3d v0 = b - a;
    const Point3d v1 = c - a;
    const Point3d v2 = p - a;
    const double d00 = v0.dot(v0);
    const double d01 = v0.dot(v1);
    const double d11 = v1.dot(v1);
    const double d20 = v2.dot(v0);
    const double d21 = v2.dot(v1);
    // Unlike the 2D versions, x is the weight of b and y that of c, so results of the two must not
    // be mixed. den vanishes for collinear corners. A point off the plane gets the weights of its
    // foot on the plane.
    const double den = d00 * d11 - d01 * d01;
    return Point2d((d11 * d20 - d01 * d21) / den, (d00 * d21 - d01 * d20) / den);
}

bool GeomUtil::TriangleInsideTest(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p, double tol)
{
    // A triangle without area holds no point.
    if (SignedArea(a, b, c) == 0.0)
        return false;
    const Point2d l = GetBarycentricCoords(a, b, c, p);
    // The last test is the weight of c held to -tol. tol is a share of the triangle's area, not a
    // distance. With tol 0 the edge a-b belongs to the triangle, while the other two edges do not.
    return l.x > -tol && l.y > -tol && l.x + l.y <= 1.0 + tol;
}

bool GeomUtil::TriangleInsideTestSimple(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p)
{
    int count = 0;
    const Point2d edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (const auto& e : edges) {
        Point2d h;
        if (LineLineIntersect(e[0], e[1], p, kFarPoint, h) != 0)
            ++count;
    }
    // At a corner the segment from p starts on two edges at once, which would count at least 2, so
    // the answer is set directly.
    if (p == a || p == b || p == c)
        count = 1;
    return count == 1;
}

Point3d GeomUtil::GetTriangleIncentre(const Point3d& a, const Point3d& b, const Point3d& c)
{
    // Each corner is weighted by the length of the side opposite to it. For (0,0), (4,0), (0,3)
    // the weights 5, 3, 4 over 12 give (1,1). The corners must not all coincide, since the sum
    // would be 0.
    const double la = (b - c).norm();
    const double lb = (c - a).norm();
    const double lc = (a - b).norm();
    return (a * la + b * lb + c * lc) / (la + lb + lc);
}

Point3d GeomUtil::GetTriangleCircumcentre(const Point3d& a, const Point3d& b, const Point3d& c)
{
    const double A = (b - c).normSquared();
    const double B = (c - a).normSquared();
    const double C = (a - b).normSquared();
    const double wa = A * (B + C - A);
    const double wb = B * (C + A - B);
    const double wc = C * (A + B - C);
    // Equal to wa + wb + wc and to 16 times the squared area, so it is zero for collinear corners,
    // which have no circumcentre. With squared sides 25, 9, 16 the weights are 0, 288, 288 over
    // 576: the middle of the longest side.
    const double den = 2.0 * (A * B + B * C + C * A) - (A * A + B * B + C * C);
    return (a * wa + b * wb + c * wc) / den;
}

double GeomUtil::GetTriangleCircumcircleRadius(const Point3d& a, const Point3d& b, const Point3d& c)
{
    const double la = (b - c).norm();
    const double lb = (c - a).norm();
    const double lc = (a - b).norm();
    // The root is four times the area, so this is the product of the sides over that. Sides 5, 3,
    // 4 give 60 / sqrt(12*2*6*4) = 60/24 = 2.5. Collinear corners make the root zero.
    return la * lb * lc / std::sqrt((la + lb + lc) * (-la + lb + lc) * (la - lb + lc) * (la + lb - lc));
}

// ---- Unit conversion

double GeomUtil::ToMeters(int v) { return v / kUnitsPerMetre; }

Point3d GeomUtil::ToMeters(const Point3i& p)
{
    return Point3d(p.x / kUnitsPerMetre, p.y / kUnitsPerMetre, p.z / kUnitsPerMetre);
}

Point2d GeomUtil::ToMeters(const Point2d& p) { return Point2d(p.x / kUnitsPerMetre, p.y / kUnitsPerMetre); }

// Rounding matters because the product can land just below a whole number, where truncation would
// lose a unit.
int GeomUtil::FromMeters(double m) { return roundHalfUp(m * kUnitsPerMetre); }

Point3i GeomUtil::FromMeters(const Point3d& p)
{
    return Point3i(FromMeters(p.x), FromMeters(p.y), FromMeters(p.z));
}

Point2i GeomUtil::FromMeters(const Point2d& p) { return Point2i(FromMeters(p.x), FromMeters(p.y)); }

// Divided first, then multiplied: stored inch values were computed in this order.
double GeomUtil::ToInch(int v) { return v / kUnitsPerMetre * kInchesPerMetre; }

Point2d GeomUtil::ToInch(const Point2d& p)
{
    return Point2d(p.x / kUnitsPerMetre * kInchesPerMetre, p.y / kUnitsPerMetre * kInchesPerMetre);
}

Point3d GeomUtil::ToInch(const Point3i& p)
{
    return Point3d(ToInch(p.x), ToInch(p.y), ToInch(p.z));
}

Point2d GeomUtil::FromInch(const Point2d& p)
{
    // Stays in doubles without rounding and divides first, whereas the single-value FromInch below
    // multiplies first and rounds to whole units.
    return Point2d(p.x / kInchesPerMetre * kUnitsPerMetre, p.y / kInchesPerMetre * kUnitsPerMetre);
}

int GeomUtil::FromInch(double v) { return roundHalfUp(v * kUnitsPerMetre / kInchesPerMetre); }

double GeomUtil::Mps2Knts(double v) { return v * kKnotsPerMps; }

// Converting to knots and back multiplies by about 0.99999992, so a speed should not be sent
// through both repeatedly or compared for equality afterwards.
double GeomUtil::Knts2Mps(double v) { return v * kMpsPerKnot; }
