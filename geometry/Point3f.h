// Single-precision 3D point: vertex and normal data handed to OpenGL by the 3D layer.
// Model units stay exact up to 2^24 (about 167 m).
#pragma once

#include "geometry/Point3d.h"

class Point3f {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Point3f() = default;
    Point3f(float x, float y, float z) : x(x), y(y), z(z) {}
    // Each coordinate rounded to the nearest float.
    Point3f(const Point3d& p)
        : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)), z(static_cast<float>(p.z)) {}
    Point3f(const Point3i& p)
        : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)), z(static_cast<float>(p.z)) {}

    Point3f operator+(const Point3f& p) const { return Point3f(x + p.x, y + p.y, z + p.z); }
    Point3f& operator+=(const Point3f& p) { x += p.x; y += p.y; z += p.z; return *this; }
    Point3f operator-(const Point3f& p) const { return Point3f(x - p.x, y - p.y, z - p.z); }
    Point3f operator-() const { return Point3f(-x, -y, -z); }
    Point3f operator*(float s) const { return Point3f(x * s, y * s, z * s); }
    // Multiplies by the reciprocal.
    Point3f operator/(float d) const { return *this * (1.0f / d); }
    // Scales this point and returns a copy of the new value.
    Point3f operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // The vector product this x p in float.
    Point3f cross_prod(const Point3f& p) const
    {
        return Point3f(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x);
    }
    float norm() const;
    float norm_squared() const { return x * x + y * y + z * z; }
};
