// Weighted transforms of homogeneous control points; w is always kept.
#include "geometry/detail/NURBSControlNet.h"

#include "geometry/MyMatrix.h"

namespace nurbscontrolnet {

namespace {

void SetXYZ(Point4d& p, const Point3d& q)
{
    p.x = q.x;
    p.y = q.y;
    p.z = q.z;
}

} // namespace

void Transform(std::vector<Point4d>& points, const MyMatrix& m)
{
    const Point3d translation = m * Point3d(0.0, 0.0, 0.0);
    for (Point4d& p : points) {
        Point3d q = m * Point3d(p.x, p.y, p.z);
        if (p.w != 1.0)
            q += translation * (p.w - 1.0);
        SetXYZ(p, q);
    }
}

void Rotate(std::vector<Point4d>& points, double angle, const Point3d& direction, const Point3d& origin)
{
    for (Point4d& p : points) {
        // The axis through w times the origin turns the weighted point as the axis
        // through the origin turns the point itself.
        const Point3d axisPoint = p.w != 1.0 ? origin * p.w : origin;
        SetXYZ(p, Point3d(p.x, p.y, p.z).rotateAbout(axisPoint, axisPoint + direction, angle));
    }
}

void Move(std::vector<Point4d>& points, const Point3d& d)
{
    for (Point4d& p : points) {
        const Point3d step = p.w != 1.0 ? d * p.w : d;
        p.x += step.x;
        p.y += step.y;
        p.z += step.z;
    }
}

} // namespace nurbscontrolnet
