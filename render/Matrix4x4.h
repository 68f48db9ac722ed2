// The 4x4 matrix of the 3D layer's transforms (scene nodes, models, shaders, the
// camera), stored column-major as OpenGL's matrix calls and uniforms expect.
#pragma once

#include "geometry/Point3d.h"

#include <array>
#include <cmath>
#include <numbers>

template <typename T>
class Matrix4x4 {
public:
    // Element (row r, column c) lies at index 4c + r; a translation in 12, 13, 14.
    std::array<T, 16> m{};

    // The identity.
    Matrix4x4() { m[0] = m[5] = m[10] = m[15] = T(1); }

    T& operator[](int i) { return m[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return m[static_cast<std::size_t>(i)]; }
    T& At(int r, int c) { return m[static_cast<std::size_t>(4 * c + r)]; }
    const T& At(int r, int c) const { return m[static_cast<std::size_t>(4 * c + r)]; }
    const T* Data() const { return m.data(); }

    // this x rhs.
    Matrix4x4 operator*(const Matrix4x4& rhs) const
    {
        Matrix4x4 out = Zero();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                T sum = T(0);
                for (int k = 0; k < 4; ++k)
                    sum += At(r, k) * rhs.At(k, c);
                out.At(r, c) = sum;
            }
        return out;
    }

    Matrix4x4 Transpose() const
    {
        Matrix4x4 out;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                out.At(r, c) = At(c, r);
        return out;
    }

    static Matrix4x4 Zero()
    {
        Matrix4x4 out;
        out.m.fill(T(0));
        return out;
    }

    static Matrix4x4 BuildScale(T sx, T sy, T sz)
    {
        Matrix4x4 out;
        out.m[0] = sx;
        out.m[5] = sy;
        out.m[10] = sz;
        return out;
    }

    static Matrix4x4 BuildTranslation(T tx, T ty, T tz)
    {
        Matrix4x4 out;
        out.m[12] = tx;
        out.m[13] = ty;
        out.m[14] = tz;
        return out;
    }

    // The turn by angle (radians) about the axis from a towards b, through the unit
    // quaternion; the identity when a and b coincide.
    static Matrix4x4 BuildRotation(const Point3d& a, const Point3d& b, T angle)
    {
        Matrix4x4 out;
        const double ax = b.x - a.x, ay = b.y - a.y, az = b.z - a.z;
        const double length = std::sqrt(ax * ax + ay * ay + az * az);
        if (!(length > 0.0))
            return out;
        const double h = static_cast<double>(angle) * 0.5;
        const double s = std::sin(h) / length;
        const T w = static_cast<T>(std::cos(h));
        const T x = static_cast<T>(ax * s), y = static_cast<T>(ay * s), z = static_cast<T>(az * s);
        out.m = {w * w + x * x - y * y - z * z, T(2) * (z * w + x * y), T(2) * (x * z - y * w), T(0),
                 T(2) * (x * y - z * w), w * w - x * x + y * y - z * z, T(2) * (x * w + y * z), T(0),
                 T(2) * (y * w + x * z), T(2) * (y * z - x * w), w * w - x * x - y * y + z * z, T(0),
                 T(0), T(0), T(0), T(1)};
        return out;
    }

    // gluPerspective's matrix; fovy in degrees.
    static Matrix4x4 BuildPerspective(T fovy, T aspect, T zNear, T zFar)
    {
        const T d = static_cast<T>(std::tan(static_cast<double>(fovy) * std::numbers::pi / 180.0 * 0.5));
        Matrix4x4 out = Zero();
        out.m[0] = T(1) / d / aspect;
        out.m[5] = T(1) / d;
        out.m[10] = (zNear + zFar) / (zNear - zFar);
        out.m[11] = T(-1);
        out.m[14] = T(2) * zFar * zNear / (zNear - zFar);
        return out;
    }

    // glOrtho's matrix.
    static Matrix4x4 BuildOrthographic(T left, T right, T bottom, T top, T zNear, T zFar)
    {
        Matrix4x4 out = Zero();
        out.m[0] = T(2) / (right - left);
        out.m[5] = T(2) / (top - bottom);
        out.m[10] = T(-2) / (zFar - zNear);
        out.m[12] = -(right + left) / (right - left);
        out.m[13] = -(top + bottom) / (top - bottom);
        out.m[14] = -(zFar + zNear) / (zFar - zNear);
        out.m[15] = T(1);
        return out;
    }

    // Row r of the matrix applied to (x, y, z, w).
    T Row(int r, T x, T y, T z, T w) const { return At(r, 0) * x + At(r, 1) * y + At(r, 2) * z + At(r, 3) * w; }
};
