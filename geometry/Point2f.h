// Single-precision 2D point: texture coordinates and screen data handed to OpenGL.
#pragma once

#include "geometry/Point2d.h"

class Point2f {
public:
    float x = 0.0f;
    float y = 0.0f;

    Point2f() = default;
    Point2f(float x, float y) : x(x), y(y) {}
    // Each coordinate rounded to the nearest float.
    Point2f(const Point2d& p) : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}

    Point2f operator+(const Point2f& p) const { return Point2f(x + p.x, y + p.y); }
    Point2f operator-(const Point2f& p) const { return Point2f(x - p.x, y - p.y); }
    Point2f operator-() const { return Point2f(-x, -y); }
    Point2f operator*(float s) const { return Point2f(x * s, y * s); }
    // Scales this point and returns a copy of the new value.
    Point2f operator*=(float s) { x *= s; y *= s; return *this; }
    // Multiplies by the reciprocal.
    Point2f operator/(float d) const { return *this * (1.0f / d); }
};
