// Searches on the double cubic: parameters from a coordinate, crossings with a plane
// and with a 2D segment.
#include "geometry/curves/BezierCurveD.h"

#include "geometry/GeomUtil.h"
#include "geometry/detail/ParameterBisection.h"

#include <cmath>

namespace {

// Axis 0 reads x, axis 1 reads y, and any other value reads z.
double Coordinate(const Point3d& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

} // namespace

Point3d BezierCurveD::SearchOnX(double x) const
{
    const Point3d p = Evaluate(0.0);
    // P0 is tested before the bisection starts, so a target at the very start returns at once.
    if (std::fabs(p.x - x) <= BEZ_TOL)
        return p;
    return Evaluate(parameterbisection::Search([&](double t) {
        const Point3d q = Evaluate(t);
        if (std::fabs(q.x - x) <= BEZ_TOL)
            return 0;
        return x > q.x ? 1 : -1;
    }));
}

// Bisection on one coordinate; rising tells which way the coordinate runs along the
// curve.
double BezierCurveD::FindtAtAxis(double target, int axis, bool rising) const
{
    if (std::fabs(Coordinate(Evaluate(0.0), axis) - target) <= BEZ_TOL)
        return 0.0;
    return parameterbisection::Search([&](double t) {
        const double v = Coordinate(Evaluate(t), axis);
        if (std::fabs(v - target) <= BEZ_TOL)
            return 0;
        // A result of 1 means the target lies at a larger t. On a falling curve with v = 5 and
        // target 3, both sides of the comparison are false, so the answer is still 1.
        return (v < target) == rising ? 1 : -1;
    });
}

// Ends with equal x count as falling.
double BezierCurveD::FindtAtX(double x) const { return FindtAtAxis(x, 0, m_points[3].x > m_points[0].x); }

double BezierCurveD::FindtAtY(double y) const { return FindtAtAxis(y, 1, m_points[3].y > m_points[0].y); }

// Always as for a rising z: callers use it on curves that climb from P0 to P3, and on a
// falling curve it runs to an end instead of the target.
double BezierCurveD::FindtAtZ(double z) const { return FindtAtAxis(z, 2, true); }

double BezierCurveD::FindtAt2D(Point2d p) const
{
    // Magnitudes are compared, so the chord's direction does not matter: a chord of (-300, 100)
    // searches by x. A tie goes to y.
    if (std::fabs(m_points[3].x - m_points[0].x) > std::fabs(m_points[3].y - m_points[0].y))
        return FindtAtX(p.x);
    return FindtAtY(p.y);
}

// Follows the crossing down through the halves, with lo and hi bounding the parameter range of the
// current piece. Taking the left half and then its right half gives 0 to 0.5, then 0.25 to 0.5.
bool BezierCurveD::PlaneIntersectPoint(Point3d p, Point3d n, Point3d& out, double& t) const
{
    bool result = GeomUtil::LinePlaneIntersect(m_points[0], m_points[3], p, n, out);
    if (!result)
        return false;
    BezierCurveD left;
    BezierCurveD right;
    split(left, right);
    BezierCurveD current;
    double lo = 0.0;
    double hi = 1.0;
    while (hi != lo) {
        result = GeomUtil::LinePlaneIntersect(left.m_points[0], left.m_points[3], p, n, out);
        const double oldLo = lo;
        const double oldHi = hi;
        if (result) {
            current = left;
            hi = hi - (hi - lo) / 2.0;
        } else {
            // The right half is taken untested: when a chord crosses the plane and its left half
            // does not, the crossing is in the right half.
            current = right;
            lo = lo + (hi - lo) / 2.0;
        }
        if (current.IsFlat()) {
            // After a step to the right, out does not yet belong to this piece, so its own chord
            // is intersected again.
            GeomUtil::LinePlaneIntersect(current.m_points[0], current.m_points[3], p, n, out);
            t = FindtAtZ(out.z);
            return true;
        }
        // Halving that no longer moves either bound has run out of double precision; without this
        // exit a piece that never tests flat could loop forever.
        if (lo == oldLo && hi == oldHi)
            break;
        current.split(left, right);
    }
    return result;
}

bool BezierCurveD::PlaneIntersectPoint(Point3d a, Point3d b, Point3d& out) const
{
    double t = 0.0;
    // This normal's dot product with b - a is (b.y - a.y) squared, so the plane holds b only when
    // both y values agree. For a = (0, 0, 0) and b = (4, 0, 3) the normal is (-3, 0, 4), and -12 +
    // 12 = 0.
    return PlaneIntersectPoint(a, Point3d(a.z - b.z, b.y - a.y, b.x - a.x), out, t);
}

bool BezierCurveD::LineIntersectPoint(Point2d a, Point2d b, Point2d& out, double& t) const
{
    // Each call may overwrite the caller's out, which the flat-piece step below reads.
    auto chordHit = [&](const BezierCurveD& c) {
        const Point2d s(c.m_points[0].x, c.m_points[0].y);
        const Point2d e(c.m_points[3].x, c.m_points[3].y);
        const int code = GeomUtil::LineLineIntersect(s, e, a, b, out);
        // On a collinear overlap the piece's start stands for the crossing.
        if (code == 2)
            out = s;
        return code == 1 || code == 2;
    };
    bool found = chordHit(*this);
    BezierCurveD left;
    BezierCurveD right;
    split(left, right);
    BezierCurveD current;
    double lo = 0.0;
    double hi = 1.0;
    if (found) {
        while (hi != lo) {
            const double oldLo = lo;
            const double oldHi = hi;
            if (chordHit(left)) {
                current = left;
                hi = hi - (hi - lo) / 2.0;
            } else {
                current = right;
                lo = lo + (hi - lo) / 2.0;
                found = false;
            }
            if (current.IsFlat()) {
                // The hit lies on the piece's chord, so it only serves to find t; out is then
                // replaced by the curve's own point there, which makes the two agree.
                t = FindtAt2D(out);
                const Point3d p = Evaluate(t);
                out = Point2d(p.x, p.y);
                return true;
            }
            if (lo == oldLo && hi == oldHi)
                break;
            current.split(left, right);
        }
    }
    if (hi == 0.0 && lo == 0.0)
        t = 0.0;
    return found;
}
