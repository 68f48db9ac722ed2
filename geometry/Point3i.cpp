// Integer 3D point: conversions, products, angles, rotations and sorts in model units.
#include "geometry/Point3i.h"

#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/detail/PlaneDirections.h"
#include "geometry/Point3d.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

using planedirections::PolarAngle;

// Rotation of an offset about the axes in double, each coordinate truncated.
Point3i RotateOffsetX(const Point3i& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Point3i(v.x, truncate(v.y * c - v.z * s), truncate(v.y * s + v.z * c));
}

// Turns +z toward +x, right-handed like RotateOffsetX: a quarter turn takes (0, 0, 100000) to
// (100000, 0, 0).
Point3i RotateOffsetY(const Point3i& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Point3i(truncate(v.x * c + v.z * s), v.y, truncate(-v.x * s + v.z * c));
}

// Clockwise about +z, the opposite sense to the other two; stored geometry depends on it.
Point3i RotateOffsetZ(const Point3i& v, double angle)
{
    // A quarter turn takes (100000, 0, 0) to (0, -100000, 0), where the right-handed sense would
    // give +100000.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Point3i(truncate(v.x * c + v.y * s), truncate(-v.x * s + v.y * c), v.z);
}

// Right-handed rotation of the offset v by the unit quaternion (w, q), truncated.
Point3i RotateByQuaternion(const Point3d& v, double w, const Point3d& q)
{
    // Each entry is of second degree in the quaternion, so one of length k would also scale the
    // offset by k squared; unit length is what makes this a pure rotation.
    const double r00 = w * w + q.x * q.x - q.y * q.y - q.z * q.z;
    const double r01 = 2.0 * (q.x * q.y - w * q.z);
    const double r02 = 2.0 * (q.x * q.z + w * q.y);
    const double r10 = 2.0 * (q.x * q.y + w * q.z);
    const double r11 = w * w - q.x * q.x + q.y * q.y - q.z * q.z;
    const double r12 = 2.0 * (q.y * q.z - w * q.x);
    const double r20 = 2.0 * (q.x * q.z - w * q.y);
    const double r21 = 2.0 * (q.y * q.z + w * q.x);
    const double r22 = w * w - q.x * q.x - q.y * q.y + q.z * q.z;
    return Point3i(truncate(r00 * v.x + r01 * v.y + r02 * v.z),
                   truncate(r10 * v.x + r11 * v.y + r12 * v.z),
                   truncate(r20 * v.x + r21 * v.y + r22 * v.z));
}

// Puts the first element at its sorted place within lo..hi, both inclusive, and returns that
// index, with larger keys to its right and the rest to its left. Needs lo < hi. Keys 3, 5, 1, 4
// first swap 5 with 1, then the pivot with 1, giving 1, 3, 5, 4 and index 1.
template <int Point3i::*Key>
int Partition(Point3i* pts, int lo, int hi)
{
    const Point3i pivot = pts[lo];
    const int k = pivot.*Key;
    int i = lo;
    int j = hi;
    do {
        // The bound on i matters when no key exceeds the pivot's; the scan would otherwise run
        // past hi.
        while (pts[i].*Key <= k && i < hi)
            ++i;
        // No bound is needed here: pts[lo] still holds the pivot, whose own key stops the scan.
        while (pts[j].*Key > k)
            --j;
        if (i >= j)
            break;
        std::swap(pts[i], pts[j]);
    } while (i < j);
    // j now rests on the last element whose key is not above the pivot's, so that element may move
    // to the front.
    pts[lo] = pts[j];
    pts[j] = pivot;
    return j;
}

// The partitions of disjoint ranges do not affect each other, so recursing into the
// smaller side and looping on the larger gives exactly the order of the plain scheme
// while keeping the stack depth logarithmic on sorted or reversed input.
template <int Point3i::*Key>
void Quicksort(Point3i* pts, int lo, int hi)
{
    while (lo < hi) {
        // The pivot at p is final and left out of both sides, so the range shrinks on each pass
        // even when all keys are equal.
        const int p = Partition<Key>(pts, lo, hi);
        if (p - lo < hi - p) {
            Quicksort<Key>(pts, lo, p - 1);
            lo = p + 1;
        } else {
            Quicksort<Key>(pts, p + 1, hi);
            hi = p - 1;
        }
    }
}

} // namespace

Point3i::Point3i(const MyMatrix& m)
{
    // A matrix of fewer than three elements leaves the missing coordinates at 0.
    const int count = m.data != nullptr ? m.rows * m.cols : 0;
    // Elements are taken in storage order whatever the matrix's shape, and those past the third
    // are ignored.
    int* coords[3] = {&x, &y, &z};
    for (int i = 0; i < count && i < 3; ++i)
        *coords[i] = roundHalfUp(m.data[i]);
}

Point3d Point3i::normal() const
{
    // A zero vector makes this 0, and the divisions below then give NaN coordinates.
    const double n = norm();
    return Point3d(x / n, y / n, z / n);
}

Point3d Point3i::normalize() const { return normal(); }

long long Point3i::cross(const Point3i& p) const
{
    return static_cast<long long>(x) * p.x + static_cast<long long>(y) * p.y + static_cast<long long>(z) * p.z;
}

long long Point3i::scalar_prod(const Point3i& p) const
{
    const double d = dot(p);
    const long long t = static_cast<long long>(d);
    return t < 0 ? -t : t;
}

// Each product is formed in double, so sums beyond 2^53 may be rounded where cross stays exact.
double Point3i::dot(const Point3i& p) const
{
    return static_cast<double>(x) * p.x + static_cast<double>(y) * p.y + static_cast<double>(z) * p.z;
}

double Point3i::scalar_prod_angle(const Point3i& p) const
{
    const double lengths = norm() * p.norm();
    if (lengths == 0.0)
        return 0.0;
    const double d = dot(p);
    if (d == 0.0)
        return 0.0;
    // Rounding can leave parallel vectors slightly above 1, so a caller taking the arc cosine has
    // to clamp first.
    return d / lengths;
}

double Point3i::sum() const
{
    return static_cast<double>(x) + static_cast<double>(y) + static_cast<double>(z);
}

Point3d Point3i::mul(const Point3i& p) const
{
    return Point3d(static_cast<double>(x) * p.x, static_cast<double>(y) * p.y, static_cast<double>(z) * p.z);
}

int Point3i::distanceBetweenTwoPoints(const Point3i& p) const
{
    // Subtracting in 64 bits keeps coordinates of opposite sign and large size from overflowing
    // int.
    const double dx = static_cast<double>(static_cast<long long>(p.x) - x);
    const double dy = static_cast<double>(static_cast<long long>(p.y) - y);
    const double dz = static_cast<double>(static_cast<long long>(p.z) - z);
    const double sq = dx * dx + dy * dy + dz * dz;
    if (sq == 0.0)
        return 0;
    // Distinct points lie at least one unit apart, so 0 comes back only for coincident ones; (0,
    // 0, 0) to (1, 1, 1) gives 1.
    return truncate(std::sqrt(sq));
}

Point3i Point3i::average(const Point3i& a, const Point3i& b)
{
    // The sum is widened because two large coordinates can exceed int. Coordinates -3 and 0 give
    // -1, not -2.
    return Point3i(static_cast<int>((static_cast<long long>(a.x) + b.x) / 2),
                   static_cast<int>((static_cast<long long>(a.y) + b.y) / 2),
                   static_cast<int>((static_cast<long long>(a.z) + b.z) / 2));
}

double Point3i::get_angleXZ() const { return PolarAngle(x, z); }
double Point3i::get_angleXY() const { return PolarAngle(x, y); }
double Point3i::get_angleYZ() const { return PolarAngle(y, z); }

double Point3i::angle_betweenXZ(const Point3i& p) const
{
    const long long crossXZ = static_cast<long long>(x) * p.z - static_cast<long long>(z) * p.x;
    const long long dotXZ = static_cast<long long>(x) * p.x + static_cast<long long>(z) * p.z;
    // Both arguments carry the same factor, the product of the lengths, so no normalizing is
    // needed. An integer zero converts to +0.0, so opposite vectors give +pi and not -pi.
    return std::atan2(static_cast<double>(crossXZ), static_cast<double>(dotXZ));
}

Point3i Point3i::rotateX(double angle) const { return RotateOffsetX(*this, angle); }
Point3i Point3i::rotateY(double angle) const { return RotateOffsetY(*this, angle); }
Point3i Point3i::rotateZ(double angle) const { return RotateOffsetZ(*this, angle); }

Point3i Point3i::rotateXabout(const Point3i& c, double angle) const
{
    // The offset is truncated before c is added, so coordinates are pulled toward c rather than
    // the origin: an offset of -2.7 from 100 gives 98, not 97.
    return RotateOffsetX(*this - c, angle) + c;
}

Point3i Point3i::rotateYabout(const Point3i& c, double angle) const
{
    return RotateOffsetY(*this - c, angle) + c;
}

Point3i Point3i::rotateZabout(const Point3i& c, double angle) const
{
    return RotateOffsetZ(*this - c, angle) + c;
}

Point3i Point3i::rotateAbout(const Point3i& a, const Point3i& b, double angle) const
{
    const Point3d u = Point3d(b) - Point3d(a);
    const double len = u.norm();
    if (!(len > 0.0))
        return *this;
    // The quaternion holds the half angle because its entries enter the matrix in pairs, which
    // doubles it. Swapping a and b reverses the turn.
    const double s = std::sin(angle / 2.0);
    const Point3d q = (u / len) * s;
    const Point3d v = Point3d(*this) - Point3d(a);
    return RotateByQuaternion(v, std::cos(angle / 2.0), q) + a;
}

Point3i Point3i::rotateAboutNormal(const Point3i& c, const Point3d& n, double angle) const
{
    // Without this exit a zero axis would leave only the cosine term, and a quarter turn would
    // halve the offset from c.
    if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0)
        return *this;
    // n is used at the length given, with no division as in rotateAbout.
    const Point3d q = n * std::sin(angle / 2.0);
    const Point3d v = Point3d(*this) - Point3d(c);
    return RotateByQuaternion(v, std::cos(angle / 2.0), q) + c;
}

Point3i Point3i::translate_orthogonalXZ(const Point3i& p, double d) const
{
    double rx;
    double rz;
    planedirections::QuarterTurnRight(static_cast<double>(p.x) - x, static_cast<double>(p.z) - z, rx, rz);
    // Truncating the sum, not the step, makes the result depend on the sign of the coordinate: a
    // step of 0.5 takes -10 to -9 but leaves 10 at 10.
    return Point3i(truncate(x + d * rx), y, truncate(z + d * rz));
}

Point3i Point3i::translate_orthogonalXY(const Point3i& p, double d) const
{
    double rx;
    double ry;
    planedirections::QuarterTurnRight(static_cast<double>(p.x) - x, static_cast<double>(p.y) - y, rx, ry);
    return Point3i(truncate(x + d * rx), truncate(y + d * ry), z);
}

Point3i Point3i::translate_toward(const Point3i& p, double d) const
{
    const Point3d v(p - *this);
    const double len = v.norm();
    // Coincident points give the origin, not this point: callers test for it.
    if (!(len > 0.0))
        return Point3i();
    // The step is rounded per coordinate before the addition, so the distance moved can differ
    // from d: from the origin toward (3, 4, 0), d = 1 gives (1, 1, 0). A d beyond len passes p,
    // and a negative one moves away.
    return *this + v * (d / len);
}

void Point3i::GLVertex() const
{
    // Takes effect as a vertex only between glBegin and glEnd.
    glVertex3d(x, y, z);
}

void Point3i::sortZasscending(Point3i* pts, int n)
{
    // n is a count, while the sort takes the inclusive index of the last element.
    if (pts != nullptr && n > 1)
        quicksortZ(pts, 0, n - 1);
}

void Point3i::sortXasscending(Point3i* pts, int n)
{
    if (pts != nullptr && n > 1)
        quicksortX(pts, 0, n - 1);
}

// Neither pts nor the inclusive bounds are checked here; a range with lo >= hi is left as it is.
void Point3i::quicksortZ(Point3i* pts, int lo, int hi) { Quicksort<&Point3i::z>(pts, lo, hi); }
void Point3i::quicksortX(Point3i* pts, int lo, int hi) { Quicksort<&Point3i::x>(pts, lo, hi); }
