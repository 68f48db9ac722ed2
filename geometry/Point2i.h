// Integer 2D point: a sail's (x, z) seen side on in model units (1e-5 m), or a screen
// position in pixels. Products with doubles truncate toward zero.
#pragma once

class Point2d;

class Point2i {
public:
    int x = 0;
    int y = 0;

    Point2i() = default;
    Point2i(int x, int y) : x(x), y(y) {}

    Point2i operator+(const Point2i& p) const { return Point2i(x + p.x, y + p.y); }
    Point2i operator-(const Point2i& p) const { return Point2i(x - p.x, y - p.y); }
    Point2i operator-() const { return Point2i(-x, -y); }
    bool operator==(const Point2i& p) const { return x == p.x && y == p.y; }
    bool operator!=(const Point2i& p) const { return !(*this == p); }
    // Orders by x alone; callers sort screen columns with it.
    bool operator<(const Point2i& p) const { return x < p.x; }

    Point2i operator*(int k) const { return Point2i(k * x, k * y); }
    // Truncates toward zero, unlike the Point3i products, which round half up.
    Point2i operator*(double d) const;
    // Scales this point (truncating) and returns a copy of the new value.
    Point2i operator*=(double d);
    // Truncates each coordinate toward zero.
    Point2i& operator=(const Point2d& p);

    double norm() const;
    // The dot product; formed in 64 bits so that long model vectors do not wrap.
    double scalar_prod(const Point2i& p) const;
    // Cosine of the angle between the two vectors, not clamped; 0 for a zero vector.
    double scalar_prod_angle(const Point2i& p) const;
    double sum() const;
    Point2i mul(const Point2i& p) const { return Point2i(x * p.x, y * p.y); }
};
