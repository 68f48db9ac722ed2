// The cubic Bezier arithmetic on four double control points that the model-unit and
// double cubics share: the point (also rounded to model units) and the tangent in
// Bernstein form, and de Casteljau's split. The sums run in this order because stored
// shapes were computed in it.
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Combine rounded half up to model units, Point3i(Combine(d, w)) to the bit. Where the
// processor has two-lane doubles x and y are summed and rounded side by side, each lane
// in the same order as alone; a lane outside the int range takes the one-value rule.
inline Point3i RoundedCombine(const Point3d* d, const Weights& w)
{
#if defined(__SSE2__)
    auto xy = [&](int i) { return _mm_mul_pd(_mm_set1_pd(w.b[i]), _mm_loadu_pd(&d[i].x)); };
    const __m128d sum = _mm_add_pd(_mm_add_pd(_mm_add_pd(xy(0), xy(1)), xy(2)), xy(3));
    const int z = modelunits::roundHalfUp(w.b[0] * d[0].z + w.b[1] * d[1].z + w.b[2] * d[2].z + w.b[3] * d[3].z);
    // floor(v + 0.5) as roundHalfUp forms it: truncate, then one less where that went up.
    const __m128d half = _mm_add_pd(sum, _mm_set1_pd(0.5));
    const __m128d inRange =
        _mm_and_pd(_mm_cmpgt_pd(half, _mm_set1_pd(-2147483648.0)), _mm_cmplt_pd(half, _mm_set1_pd(2147483647.0)));
    if (_mm_movemask_pd(inRange) != 3) {
        double lanes[2];
        _mm_storeu_pd(lanes, sum);
        return Point3i(modelunits::roundHalfUp(lanes[0]), modelunits::roundHalfUp(lanes[1]), z);
    }
    const __m128i truncated = _mm_cvttpd_epi32(half);
    const __m128d wentUp = _mm_cmplt_pd(half, _mm_cvtepi32_pd(truncated));
    // Each lane's mask is all ones (-1) or zero; its low half moves beside the other's.
    const __m128i down = _mm_shuffle_epi32(_mm_castpd_si128(wentUp), _MM_SHUFFLE(3, 3, 2, 0));
    const __m128i rounded = _mm_add_epi32(truncated, down);
    return Point3i(_mm_cvtsi128_si32(rounded), _mm_cvtsi128_si32(_mm_srli_si128(rounded, 4)), z);
#else
    return Point3i(Combine(d, w));
#endif
}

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
