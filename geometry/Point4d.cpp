// Homogeneous point: its length over all four components and its archive form.
#include "geometry/Point4d.h"

#include "platform/Archive.h"

#include <cmath>

double Point4d::norm() const { return std::sqrt(x * x + y * y + z * z + w * w); }

CArchive& operator<<(CArchive& ar, const Point4d& p)
{
    return ar << p.x << p.y << p.z << p.w;
}

CArchive& operator>>(CArchive& ar, Point4d& p)
{
    // Read whole before assigning, so a truncated archive leaves the point as it was.
    Point4d read;
    ar >> read.x >> read.y >> read.z >> read.w;
    p = read;
    return ar;
}
