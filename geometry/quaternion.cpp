// Rotation matrices of general and unit quaternions.
#include "geometry/quaternion.h"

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
