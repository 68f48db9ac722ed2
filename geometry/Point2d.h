// Double 2D point and vector: flat panel geometry, drawing coordinates and sail
// sections worked in the side view, where x stands for model x and y for model z.
// Stored in archives as two raw little-endian doubles with no header.
#pragma once

#include "geometry/Point2i.h"

class CArchive;
class MyMatrix;

class Point2d {
public:
    double x = 0.0;
    double y = 0.0;

    Point2d() = default;
    Point2d(double x, double y) : x(x), y(y) {}
    Point2d(const Point2i& p) : x(p.x), y(p.y) {}
    // The first two elements of the matrix, unchanged.
    Point2d(const MyMatrix& m);

    Point2d operator+(const Point2d& p) const { return Point2d(x + p.x, y + p.y); }
    Point2d operator-(const Point2d& p) const { return Point2d(x - p.x, y - p.y); }
    Point2d operator-() const { return Point2d(-x, -y); }
    Point2d operator*(double d) const { return Point2d(x * d, y * d); }
    // Multiplies by the reciprocal, as stored geometry was computed that way.
    Point2d operator/(double d) const { return *this * (1.0 / d); }
    bool operator==(const Point2d& p) const { return x == p.x && y == p.y; }
    bool operator!=(const Point2d& p) const { return !(*this == p); }

    double norm() const;
    double normSquared() const { return x * x + y * y; }
    Point2d normal() const;
    double scalar_prod(const Point2d& p) const { return x * p.x + y * p.y; }
    double dot(const Point2d& p) const { return scalar_prod(p); }
    // The dot product too, as in every point class.
    double cross(const Point2d& p) const { return p.y * y + p.x * x; }
    // The crosswise products (y*p.x, x*p.y): neither a rotation nor a vector product.
    Point2d cross_prod(const Point2d& p) const { return Point2d(y * p.x, x * p.y); }
    // The 2D cross product x*p.y - y*p.x.
    double perp_dot(const Point2d& p) const { return x * p.y - y * p.x; }
    // This vector turned by +90 degrees.
    Point2d perp() const { return Point2d(-y, x); }
    // Cosine of the angle between the vectors, not clamped; 0 for a zero vector.
    double scalar_prod_angle(const Point2d& p) const;
    double sum() const { return x + y; }
    Point2d mul(const Point2d& p) const { return Point2d(x * p.x, y * p.y); }
    Point2d div(const Point2d& p) const { return Point2d(x / p.x, y / p.y); }
    // 0: x >= 0, y >= 0; 1: x < 0; 2: y < 0; 3: both; a coordinate counts as negative
    // only below -1e-6.
    int quad() const;
    // Reads (x, y) as (radius, angle in degrees).
    Point2d toRect() const;
    // (radius, degrees) with atan of the quotient: the angle lies in [-90, 90].
    Point2d toPolar() const;
    static Point2d min(const Point2d& a, const Point2d& b);
    static Point2d max(const Point2d& a, const Point2d& b);
    // This point turned counter-clockwise.
    Point2d rotate(double angle) const;
    // v (not this point) turned counter-clockwise and scaled to unit length.
    Point2d rotate(double angle, const Point2d& v) const;
    Point2d rotate_about(double angle, const Point2d& c) const;
    Point2d mirrorX() const { return Point2d(x, -y); }
    // atan2(y, x) in [0, 2*pi).
    double get_angle() const;
    // Signed angle from this vector to p, (-pi, pi].
    double angle_between(const Point2d& p) const;
    // True when a is strictly closer to this point than b.
    bool is_closer(const Point2d& a, const Point2d& b) const;
    // The point at distance d toward p; (0, 0) when p is this point.
    Point2d translate_toward(const Point2d& p, double d) const;
    // The point at distance d from p on the ray from p through this point; (0, 0)
    // when they coincide.
    Point2d translate_to_dist(const Point2d& p, double d) const;
    // This point moved by d at right angles to the direction toward p, to its right
    // for d > 0.
    Point2d translate_orthogonal(const Point2d& p, double d) const;
};

// Two raw doubles, x then y.
CArchive& operator<<(CArchive& ar, const Point2d& p);
CArchive& operator>>(CArchive& ar, Point2d& p);
