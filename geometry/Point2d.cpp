// Double 2D point: lengths, angles, polar forms, offsets and the archive form.
#include "geometry/Point2d.h"

#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/detail/PlaneDirections.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

// Measures, turns and offsets 2D points in doubles. Apart from the constructor and the archive
// read, the methods return a result and leave the point as it was. Moving toward or away from
// another point follows one pattern: form the difference vector, take its length and scale by d /
// length, so that d is a true distance. Angles are in radians, except in toRect and toPolar, which
// use degrees.
Point2d::Point2d(const MyMatrix& m)
{
    // A matrix of fewer than two elements leaves the missing coordinates at 0.
    const int count = m.data != nullptr ? m.rows * m.cols : 0;
    if (count > 0)
        x = m.data[0];
    if (count > 1)
        y = m.data[1];
}

double Point2d::norm() const { return std::sqrt(x * x + y * y); }

Point2d Point2d::normal() const { return *this * (1.0 / norm()); }

double Point2d::scalar_prod_angle(const Point2d& p) const
{
    const double lengths = norm() * p.norm();
    if (lengths == 0.0)
        return 0.0;
    const double d = scalar_prod(p);
    if (d == 0.0)
        return 0.0;
    return d / lengths;
}

int Point2d::quad() const
{
    // Coordinates within 1e-6 of zero count as non-negative.
    const double qx = std::fabs(x) < 1e-6 ? 0.0 : x;
    // The code is a sum of flags, 2 for y and 1 for x: (-2, -3) gives 3, while (-1e-7, 5) gives 0.
    int code = 0;
    if (std::fabs(y) >= 1e-6 && y < 0.0)
        code += 2;
    if (qx < 0.0)
        code += 1;
    return code;
}

Point2d Point2d::toRect() const
{
    const double theta = y * modelunits::kPi / 180.0;
    return Point2d(x * std::cos(theta), x * std::sin(theta));
}

Point2d Point2d::toPolar() const
{
    return Point2d(std::sqrt(x * x + y * y), std::atan(y / x) * 180.0 / modelunits::kPi);
}

Point2d Point2d::min(const Point2d& a, const Point2d& b)
{
    // The std:: is needed, since a bare min would find this member. The result is a box corner and
    // may be neither input: (1, 5) and (3, 2) give (1, 2).
    return Point2d(std::min(a.x, b.x), std::min(a.y, b.y));
}

Point2d Point2d::max(const Point2d& a, const Point2d& b)
{
    return Point2d(std::max(a.x, b.x), std::max(a.y, b.y));
}

Point2d Point2d::rotate(double angle) const
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Point2d(x * c - y * s, x * s + y * c);
}

Point2d Point2d::rotate(double angle, const Point2d& v) const
{
    const Point2d turned = v.rotate(angle);
    const double len = turned.norm();
    if (len == 0.0)
        return turned;
    return turned * (1.0 / len);
}

Point2d Point2d::rotate_about(double angle, const Point2d& c) const
{
    return c + (*this - c).rotate(angle);
}

double Point2d::get_angle() const
{
    return planedirections::PolarAngle(x, y);
}

double Point2d::angle_between(const Point2d& p) const
{
    // Both arguments carry the product of the two lengths, which cancels, so neither vector needs
    // unit length: (1, 0) to (0, 2) gives atan2(2, 0) = pi/2.
    return std::atan2(x * p.y - y * p.x, x * p.x + y * p.y);
}

bool Point2d::is_closer(const Point2d& a, const Point2d& b) const
{
    return (*this - b).normSquared() > (*this - a).normSquared();
}

Point2d Point2d::translate_toward(const Point2d& p, double d) const
{
    const Point2d v = p - *this;
    const double len = v.norm();
    // Written as a negation so that a NaN length returns here too.
    if (!(len > 0.0))
        return Point2d();
    // d is not limited to the gap: from (0, 0) toward (3, 4) with d = 10 the factor is 2 and the
    // result (6, 8), beyond p.
    return *this + v * (d / len);
}

Point2d Point2d::translate_to_dist(const Point2d& p, double d) const
{
    const Point2d v = *this - p;
    const double len = v.norm();
    if (!(len > 0.0))
        return Point2d();
    return p + v * (d / len);
}

Point2d Point2d::translate_orthogonal(const Point2d& p, double d) const
{
    double rx;
    double ry;
    planedirections::QuarterTurnRight(p.x - x, p.y - y, rx, ry);
    return Point2d(x + d * rx, y + d * ry);
}

CArchive& operator<<(CArchive& ar, const Point2d& p)
{
    return ar << p.x << p.y;
}

CArchive& operator>>(CArchive& ar, Point2d& p)
{
    // Read whole before assigning, so a truncated archive leaves the point as it was.
    Point2d read;
    ar >> read.x >> read.y;
    p = read;
    return ar;
}
