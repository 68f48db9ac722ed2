// Rotation matrices of general and unit quaternions.
#include "geometry/quaternion.h"

#include "geometry/Point3d.h"

#include <cmath>

namespace {

// Rows (1 - s(y² + z²), s(xy - wz), s(xz + wy)) and so on, completed to 4x4 with a
// zero translation and 1 at (3, 3).
QuatMatrix4 RotationWithScale(const quaternion& q, double s)
{
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    QuatMatrix4 r;
    r(0, 0) = 1.0 - s * (y * y + z * z);
    r(0, 1) = s * (x * y - w * z);
    r(0, 2) = s * (x * z + w * y);
    r(1, 0) = s * (x * y + w * z);
    r(1, 1) = 1.0 - s * (x * x + z * z);
    r(1, 2) = s * (y * z - w * x);
    r(2, 0) = s * (x * z - w * y);
    r(2, 1) = s * (y * z + w * x);
    r(2, 2) = 1.0 - s * (x * x + y * y);
    return r;
}

} // namespace

QuatMatrix4 quaternion::GetRotationMatrix() const
{
    const double n = w * w + x * x + y * y + z * z;
    const double s = n > 0.0 ? 2.0 / n : 0.0;
    return RotationWithScale(*this, s);
}

QuatMatrix4 unitquaternion::GetRotationMatrix() const
{
    // The diagonal is formed term by term (1 - 2y² - 2z²), not as 1 - 2(y² + z²): the
    // two round differently and stored orientations were turned with this one.
    QuatMatrix4 r;
    r(0, 0) = 1.0 - 2.0 * y * y - 2.0 * z * z;
    r(0, 1) = 2.0 * x * y - 2.0 * w * z;
    r(0, 2) = 2.0 * x * z + 2.0 * w * y;
    r(1, 0) = 2.0 * x * y + 2.0 * w * z;
    r(1, 1) = 1.0 - 2.0 * x * x - 2.0 * z * z;
    r(1, 2) = 2.0 * y * z - 2.0 * w * x;
    r(2, 0) = 2.0 * x * z - 2.0 * w * y;
    r(2, 1) = 2.0 * y * z + 2.0 * w * x;
    r(2, 2) = 1.0 - 2.0 * x * x - 2.0 * y * y;
    return r;
}

quaternion operator*(const quaternion& a, const quaternion& b)
{
    return quaternion(a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z),
                      a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y),
                      a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
                      a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x));
}

quaternion& quaternion::operator*=(const quaternion& q)
{
    const quaternion product = *this * q;
    w = product.w;
    x = product.x;
    y = product.y;
    z = product.z;
    return *this;
}

void quaternion::normalise()
{
    const double length = std::sqrt(w * w + x * x + y * y + z * z);
    if (length <= 0.0)
        return;
    w /= length;
    x /= length;
    y /= length;
    z /= length;
}

unitquaternion::unitquaternion(double angle, const Point3d& axis) : quaternion(1.0, 0.0, 0.0, 0.0)
{
    const double length = axis.norm();
    if (!(length > 0.0))
        return;
    const double s = std::sin(angle / 2.0);
    w = std::cos(angle / 2.0);
    x = s * (axis.x / length);
    y = s * (axis.y / length);
    z = s * (axis.z / length);
}
