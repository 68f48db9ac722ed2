// The cubic Bezier arithmetic on four double control points that the model-unit and
// double cubics share: the point and the tangent in Bernstein form, and de Casteljau's
// split. The sums run in this order because stored shapes were computed in it.
#pragma once

#include "geometry/Point3d.h"

namespace cubicbernstein {

inline Point3d Combine(const Point3d* d, double b0, double b1, double b2, double b3)
{
    return Point3d(b0 * d[0].x + b1 * d[1].x + b2 * d[2].x + b3 * d[3].x,
                   b0 * d[0].y + b1 * d[1].y + b2 * d[2].y + b3 * d[3].y,
                   b0 * d[0].z + b1 * d[1].z + b2 * d[2].z + b3 * d[3].z);
}

// The four weights of one parameter, for sampling many curves at the same parameters.
struct Weights {
    double b[4];
};

inline Point3d Combine(const Point3d* d, const Weights& w) { return Combine(d, w.b[0], w.b[1], w.b[2], w.b[3]); }

inline Weights PointWeights(double t)
{
    const double u = 1.0 - t;
    return {{u * u * u, 3.0 * u * u * t, 3.0 * u * t * t, t * t * t}};
}

// The weights of dP/dt.
inline Weights TangentWeights(double t)
{
    const double u = 1.0 - t;
    return {{-3.0 * u * u, 3.0 * (1.0 - 4.0 * t + 3.0 * t * t), 3.0 * (2.0 * t - 3.0 * t * t), 3.0 * t * t}};
}

inline Point3d PointAt(const Point3d* d, double t) { return Combine(d, PointWeights(t)); }

// dP/dt, not a unit vector.
inline Point3d TangentAt(const Point3d* d, double t) { return Combine(d, TangentWeights(t)); }

// The halves at t; left[3] and right[0] are the same point.
inline void Split(const Point3d* p, double t, Point3d left[4], Point3d right[4])
{
    const double u = 1.0 - t;
    const Point3d a = p[0] * u + p[1] * t;
    const Point3d b = p[1] * u + p[2] * t;
    const Point3d c = p[2] * u + p[3] * t;
    const Point3d ab = a * u + b * t;
    const Point3d bc = b * u + c * t;
    const Point3d m = ab * u + bc * t;
    left[0] = p[0];
    left[1] = a;
    left[2] = ab;
    left[3] = m;
    right[0] = m;
    right[1] = bc;
    right[2] = c;
    right[3] = p[3];
}

} // namespace cubicbernstein
