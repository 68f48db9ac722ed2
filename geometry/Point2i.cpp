// Integer 2D point: the truncating conversions and the lengths and angles in double.
#include "geometry/Point2i.h"

#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"

#include <cmath>

// Truncation toward zero is the rule of every Point2i conversion from double.
using modelunits::truncate;

Point2i Point2i::operator*(double d) const
{
    return Point2i(truncate(x * d), truncate(y * d));
}

Point2i Point2i::operator*=(double d)
{
    x = truncate(x * d);
    y = truncate(y * d);
    return *this;
}

Point2i& Point2i::operator=(const Point2d& p)
{
    x = truncate(p.x);
    y = truncate(p.y);
    return *this;
}

double Point2i::norm() const
{
    const double dx = x;
    const double dy = y;
    return std::sqrt(dx * dx + dy * dy);
}

double Point2i::scalar_prod(const Point2i& p) const
{
    return static_cast<double>(static_cast<long long>(x) * p.x + static_cast<long long>(y) * p.y);
}

double Point2i::scalar_prod_angle(const Point2i& p) const
{
    const double lengths = norm() * p.norm();
    if (lengths == 0.0)
        return 0.0;
    const double dot = static_cast<double>(x) * p.x + static_cast<double>(y) * p.y;
    if (dot == 0.0)
        return 0.0;
    return dot / lengths;
}

double Point2i::sum() const
{
    return static_cast<double>(static_cast<long long>(x) + y);
}
