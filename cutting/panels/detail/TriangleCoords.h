// The flat panels place sail points in their developed triangles by the same plane
// coordinates: one definition, so the picture, cross and radial panels agree on which
// triangle holds a point.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <algorithm>
#include <cmath>

namespace trianglecoords {

// (s, t) with p = a + s (b - a) + t (c - a); false for a triangle without area.
inline bool Barycentric(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& p, double& s, double& t)
{
    const Point2d e1 = b - a;
    const Point2d e2 = c - a;
    const double det = e1.perp_dot(e2);
    if (det == 0.0)
        return false;
    const Point2d d = p - a;
    s = d.perp_dot(e2) / det;
    t = e1.perp_dot(d) / det;
    return true;
}

// A sail point seen from the side, x forward and z up: the view in which a developed
// strip's triangles are searched.
inline Point2d SideView(const Point3i& p) { return Point2d(p.x, p.z); }

// The angle at corner between the directions to p and to m, by the cosine rule; 0 when
// either direction has no length.
inline double AngleAt(const Point3d& corner, const Point3d& p, const Point3d& m)
{
    const double toP = (p - corner).norm();
    const double toM = (m - corner).norm();
    if (toP == 0.0 || toM == 0.0)
        return 0.0;
    const double across = (p - m).norm();
    const double cosine = (toM * toM + toP * toP - across * across) / (2.0 * toP * toM);
    // Rounding can carry the cosine just past 1 for a point on the line.
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

// The two places a sail point P takes in a developed triangle (a2, b2, c2) whose first
// and third sail corners are a and c: laid off from the corner that sees P at the
// larger angle from the sail triangle's middle, at that angle (first) and turned back
// (the retry when the first falls outside).
struct LaidOff {
    Point2d first;
    Point2d turnedBack;
};

inline LaidOff LayOff(const Point3i& a, const Point3i& c, const Point3d& P, const Point2d& a2, const Point2d& b2,
                      const Point2d& c2)
{
    const Point3d A(a);
    const Point3d C(c);
    // The sail's own middle is a model-unit point.
    const Point3d M(static_cast<double>((static_cast<long long>(a.x) + c.x) / 2),
                    static_cast<double>((static_cast<long long>(a.y) + c.y) / 2),
                    static_cast<double>((static_cast<long long>(a.z) + c.z) / 2));
    const double qA = AngleAt(A, P, M);
    const double qC = AngleAt(C, P, M);
    Point2d base = c2;
    double length = (P - C).norm();
    double angle = qC;
    if (std::fabs(qA) > std::fabs(qC)) {
        base = a2;
        length = (P - A).norm();
        angle = qA;
        if ((b2 - a2).dot(c2 - a2) < 0.0)
            angle = -angle;
    } else if ((b2 - c2).dot(a2 - c2) < 0.0) {
        angle = -angle;
    }
    const Point2d towards = (a2 + c2) / 2.0 - base;
    const double len = towards.norm();
    const Point2d u = len > 0.0 ? towards / len : towards;
    return {base + u.rotate(angle) * length, base + u.rotate(-angle) * length};
}

} // namespace trianglecoords
