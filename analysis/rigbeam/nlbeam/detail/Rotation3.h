// Small fixed-size vectors and rotation matrices for the rig's beam elements: the
// rotation vector and its matrix both ways, robust near zero and near half a turn.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace nlbeam {

using Vec3 = std::array<double, 3>;
// Row-major; the columns of an element's frame are its axes.
using Mat3 = std::array<double, 9>;

inline Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 Scale(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Norm(const Vec3& a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline Mat3 Identity3() { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

inline Mat3 Mul(const Mat3& a, const Mat3& b)
{
    Mat3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    return c;
}

// aᵀ b without forming the transpose.
inline Mat3 MulTransposed(const Mat3& a, const Mat3& b)
{
    Mat3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[3 * i + j] = a[i] * b[j] + a[3 + i] * b[3 + j] + a[6 + i] * b[6 + j];
    return c;
}

inline Vec3 Column(const Mat3& m, int j) { return {m[j], m[3 + j], m[6 + j]}; }

inline Mat3 FromColumns(const Vec3& a, const Vec3& b, const Vec3& c)
{
    return {a[0], b[0], c[0], a[1], b[1], c[1], a[2], b[2], c[2]};
}

// The rotation through |w| about w (Rodrigues).
inline Mat3 RotationFromVector(const Vec3& w)
{
    const double t2 = Dot(w, w);
    const double t = std::sqrt(t2);
    double a;
    double b;
    if (t < 1e-4) {
        // Series of sin(t)/t and (1 - cos t)/t²: exact to rounding in this range.
        a = 1.0 - t2 / 6.0;
        b = 0.5 - t2 / 24.0;
    } else {
        a = std::sin(t) / t;
        b = (1.0 - std::cos(t)) / t2;
    }
    const double x = w[0], y = w[1], z = w[2];
    return {1.0 - b * (y * y + z * z), -a * z + b * x * y,         a * y + b * x * z,
            a * z + b * x * y,         1.0 - b * (x * x + z * z), -a * x + b * y * z,
            -a * y + b * x * z,        a * x + b * y * z,         1.0 - b * (x * x + y * y)};
}

// The rotation vector of R, its length in [0, π].
inline Vec3 VectorFromRotation(const Mat3& r)
{
    const Vec3 s{0.5 * (r[7] - r[5]), 0.5 * (r[2] - r[6]), 0.5 * (r[3] - r[1])};
    const double sinT = Norm(s);
    const double cosT = 0.5 * (r[0] + r[4] + r[8] - 1.0);
    const double t = std::atan2(sinT, cosT);
    if (t < 1e-4)
        return Scale(s, 1.0 + t * t / 6.0);
    if (cosT > -0.9)
        return Scale(s, t / sinT);
    // Near half a turn the skew part vanishes: the axis comes from the symmetric part,
    // its sign from the skew part.
    const double d[3] = {r[0] - cosT, r[4] - cosT, r[8] - cosT};
    int k = 0;
    if (d[1] > d[k])
        k = 1;
    if (d[2] > d[k])
        k = 2;
    const double oneMinusCos = 1.0 - cosT;
    Vec3 axis{};
    axis[k] = std::sqrt(std::max(d[k] / oneMinusCos, 0.0));
    for (int i = 0; i < 3; ++i)
        if (i != k)
            axis[i] = 0.5 * (r[3 * i + k] + r[3 * k + i]) / (oneMinusCos * axis[k]);
    axis = Scale(axis, 1.0 / Norm(axis));
    if (Dot(axis, s) < 0.0)
        axis = Scale(axis, -1.0);
    return Scale(axis, t);
}

} // namespace nlbeam
