// Homogeneous point (x, y, z, w): a weighted NURBS control point, stored as
// (w*X, w*Y, w*Z, w). Stored in archives as four raw doubles x, y, z, w.
#pragma once

class CArchive;

class Point4d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // Starts at 0 so that a default point serves as the accumulator of a weighted sum.
    double w = 0.0;

    Point4d() = default;
    Point4d(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}

    Point4d operator+(const Point4d& p) const { return Point4d(x + p.x, y + p.y, z + p.z, w + p.w); }
    Point4d& operator+=(const Point4d& p) { x += p.x; y += p.y; z += p.z; w += p.w; return *this; }
    Point4d operator-(const Point4d& p) const { return Point4d(x - p.x, y - p.y, z - p.z, w - p.w); }
    Point4d operator-() const { return Point4d(-x, -y, -z, -w); }
    Point4d operator*(double s) const { return Point4d(x * s, y * s, z * s, w * s); }
    // Multiplies by the reciprocal.
    Point4d operator/(double d) const { return *this * (1.0 / d); }
    // Component-wise product.
    Point4d operator*(const Point4d& p) const { return Point4d(x * p.x, y * p.y, z * p.z, w * p.w); }

    // The projected point (x/w, y/w, z/w) with w kept.
    Point4d weight() const { return Point4d(x / w, y / w, z / w, w); }
    double norm() const;
    double dot(const Point4d& p) const { return x * p.x + y * p.y + z * p.z + w * p.w; }
    double sum() const { return x + y + z + w; }
};

CArchive& operator<<(CArchive& ar, const Point4d& p);
CArchive& operator>>(CArchive& ar, Point4d& p);
