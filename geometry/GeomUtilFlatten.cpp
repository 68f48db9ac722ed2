// Laying 3D polylines flat: a sail edge developed into a 2D line whose segments keep
// their true 3D lengths, as patches cut along the luff, head and foot need it, either
// in model units or placed between two given points in inches.
#include "geometry/GeomUtil.h"

#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <cmath>
#include <vector>

using modelunits::kHalfPi;
using modelunits::kPi;
using modelunits::roundHalfUp;

namespace {

// atan(num/den), with 0 for 0/0: a closed chord (ends together) has no direction to
// turn away, so it is not turned at all.
double AtanOf(double num, double den)
{
    if (num == 0.0 && den == 0.0)
        return 0.0;
    return std::atan(num / den);
}

} // namespace

Point2d* GeomUtil::RotateTo2D(const Point3i* pts, int& n, bool aboutX)
{
    if (pts == nullptr || n <= 0)
        return nullptr;
    const Point3i d = pts[n - 1] - pts[0];
    // Turning about X (or Z) by this angle removes the chord's y component.
    const double theta = aboutX ? AtanOf(d.y, d.z) : AtanOf(d.y, d.x);
    std::vector<Point2d> out(static_cast<size_t>(n));
    out[0] = ToPoint2dXZ(pts[0]);
    for (int i = 1; i < n; ++i) {
        const Point3i s = pts[i] - pts[i - 1];
        const Point3i r = aboutX ? s.rotateX(theta) : s.rotateZ(theta);
        const double len = r.norm();
        Point2d v = ToPoint2dXZ(r);
        const double vl = v.norm();
        if (vl != 0.0)
            v = v / vl * len;
        out[i] = out[i - 1] + v;
    }
    return newarray::Copy(out);
}

Point2d* GeomUtil::RotateTo2D(const Point3i* pts, int& n)
{
    if (pts == nullptr || n < 1)
        return nullptr;
    const Point3i d = pts[n - 1] - pts[0];
    return RotateTo2D(pts, n, std::abs(d.x) < std::abs(d.z));
}

Point2d* GeomUtil::RotateTo2DZ(const Point3i* pts, int& n) { return RotateTo2D(pts, n, false); }

Point2d* GeomUtil::RotateTo2D(const Point2d& a, const Point2d& b, const Point3i* pts, int& n)
{
    if (pts == nullptr || n <= 0)
        return nullptr;
    std::vector<Point3d> P(n);
    for (int i = 0; i < n; ++i)
        P[i] = ToInch(pts[i]);
    std::vector<Point2d> out(static_cast<size_t>(n));
    out[0] = a;

    const Point3d c = P[n - 1] - P[0];
    const Point3d cr = c.rotateZ(AtanOf(c.y, c.x));
    const double e = cr.x == 0.0 ? kHalfPi : std::atan(cr.z / cr.x);
    const Point2d ab = b - a;
    const double delta =
        (ab.x == 0.0 || (std::fabs(ab.x) < 1e-6 && ab.x < 0.0)) ? kHalfPi : std::atan(ab.y / ab.x);
    double phi = e - delta;
    if ((e < 0.0 && 0.0 < delta) || (delta < 0.0 && 0.0 <= e))
        phi += kPi;

    for (int i = 1; i < n; ++i) {
        const Point3d s = P[i] - P[i - 1];
        Point3d r;
        if (std::fabs(s.x) > std::fabs(s.z))
            r = s.rotateX(s.z == 0.0 ? 0.0 : std::atan(s.y / s.z)); // y folded into z
        else
            r = s.rotateZ(s.x == 0.0 ? 0.0 : std::atan(s.y / s.x)); // y folded into x
        out[i] = out[i - 1] + ToPoint2dXZ(r).rotate(-phi);
    }
    out[n - 1] = b;
    return newarray::Copy(out);
}

Point2d* GeomUtil::RotateTo2DY(const Point2d& a, const Point2d& b, const Point3i* pts, int& n, bool reverse)
{
    if (pts == nullptr || n <= 0)
        return nullptr;
    const Point3i& p0 = pts[0];
    const Point3i& pl = pts[n - 1];
    const double theta1 = AtanOf(pl.y - p0.y, pl.x - p0.x);
    std::vector<Point3d> Q(n);
    // The origin is the first point whichever way the polyline is read.
    for (int k = 0; k < n; ++k) {
        const Point3i& q = reverse ? pts[n - 1 - k] : pts[k];
        Q[k] = Point3d(q - p0).rotateZ(theta1);
    }
    const Point3d dq = Q[n - 1] - Q[0];
    const Point3i D(roundHalfUp(dq.x), roundHalfUp(dq.y), roundHalfUp(dq.z));
    const double theta2 = AtanOf(D.z, D.x);
    for (int k = 0; k < n; ++k)
        Q[k] = Q[k].rotateY(theta2);
    const double theta3 = AtanOf(b.y - a.y, b.x - a.x);
    std::vector<Point2d> out(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const Point2d w = ToInch(Point2d(Q[k].x, Q[k].y).rotate(theta3));
        out[k] = theta3 < 0.0 ? a - w : a + w;
    }
    out[0] = reverse ? b : a;
    out[n - 1] = reverse ? a : b;
    return newarray::Copy(out);
}
