// Integer 3D point in model units (1e-5 m, 100000 per metre): the coordinates of every
// sail, rig, hull, panel and fibre. x runs fore and aft, y across (depth), z up.
// Each conversion from double follows a fixed rule, part of the operation's contract:
// round half up, floor(v + 0.5), or truncation toward zero, as each member says.
#pragma once

#include "geometry/ModelRounding.h"

#include <cmath>

class Point3d;
class MyMatrix;

class Point3i {
public:
    int x = 0;
    int y = 0;
    int z = 0;

    Point3i() = default;
    Point3i(int x, int y, int z) : x(x), y(y), z(z) {}
    // Rounds each coordinate half up: floor(v + 0.5), so -2.5 becomes -2.
    inline Point3i(const Point3d& p);
    // The first three elements of a column vector, each rounded half up.
    Point3i(const MyMatrix& m);

    void setXYZ(int nx, int ny, int nz) { x = nx; y = ny; z = nz; }

    Point3i operator+(const Point3i& p) const { return Point3i(x + p.x, y + p.y, z + p.z); }
    Point3i& operator+=(const Point3i& p) { x += p.x; y += p.y; z += p.z; return *this; }
    Point3i operator-(const Point3i& p) const { return Point3i(x - p.x, y - p.y, z - p.z); }
    Point3i operator-() const { return Point3i(-x, -y, -z); }
    // Each double coordinate is rounded half up before it is added or subtracted.
    inline Point3i operator+(const Point3d& p) const;
    inline Point3i operator-(const Point3d& p) const;
    Point3i operator*(int k) const { return Point3i(x * k, y * k, z * k); }
    // Integer division, truncating toward zero.
    Point3i operator/(int k) const { return Point3i(x / k, y / k, z / k); }
    // floor(c * d + 0.5) and floor(c / d + 0.5) per coordinate.
    Point3i operator*(double d) const
    {
        return Point3i(modelunits::roundHalfUp(x * d), modelunits::roundHalfUp(y * d), modelunits::roundHalfUp(z * d));
    }
    Point3i operator/(double d) const
    {
        return Point3i(modelunits::roundHalfUp(x / d), modelunits::roundHalfUp(y / d), modelunits::roundHalfUp(z / d));
    }
    bool operator==(const Point3i& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const Point3i& p) const { return !(*this == p); }

    double norm() const { return std::sqrt(normSquared()); }
    // The squared length in double, as norm forms it before its root.
    double normSquared() const
    {
        const double dx = x;
        const double dy = y;
        const double dz = z;
        return dx * dx + dy * dy + dz * dz;
    }
    // Unit vector as doubles; the zero vector has no defined result.
    Point3d normal() const;
    Point3d normalize() const;

    // The dot product, not a vector product (cross_prod is that). Formed in 64 bits:
    // two sail-sized vectors give products far beyond 32 bits.
    long long cross(const Point3i& p) const;
    // Absolute value of the dot product, formed in double and truncated toward zero.
    long long scalar_prod(const Point3i& p) const;
    double dot(const Point3i& p) const;
    // Cosine of the angle between the vectors, not clamped; 0 for a zero vector.
    double scalar_prod_angle(const Point3i& p) const;
    double sum() const;
    Point3d mul(const Point3i& p) const;
    // The vector product this x p, each component rounded half up. Each product of two
    // sail-sized coordinates exceeds 32 bits even where the component itself does not;
    // 64 bits hold every product exactly.
    Point3i cross_prod(const Point3i& p) const
    {
        const long long cx = static_cast<long long>(y) * p.z - static_cast<long long>(z) * p.y;
        const long long cy = static_cast<long long>(z) * p.x - static_cast<long long>(x) * p.z;
        const long long cz = static_cast<long long>(x) * p.y - static_cast<long long>(y) * p.x;
        return Point3i(modelunits::clampToInt(cx), modelunits::clampToInt(cy), modelunits::clampToInt(cz));
    }
    // Euclidean distance truncated toward zero.
    int distanceBetweenTwoPoints(const Point3i& p) const;
    // Component-wise midpoint, truncating toward zero.
    static Point3i average(const Point3i& a, const Point3i& b);

    // Polar angles in [0, 2*pi), radians.
    double get_angleXZ() const;
    double get_angleXY() const;
    double get_angleYZ() const;
    // Signed angle from this vector to p in the XZ plane, (-pi, pi]; y is ignored.
    double angle_betweenXZ(const Point3i& p) const;

    // Rotations truncate each coordinate toward zero. rotateZ turns clockwise about +z,
    // the opposite sense to rotateX and rotateY.
    Point3i rotateX(double angle) const;
    Point3i rotateY(double angle) const;
    Point3i rotateZ(double angle) const;
    Point3i rotateXabout(const Point3i& c, double angle) const;
    Point3i rotateYabout(const Point3i& c, double angle) const;
    Point3i rotateZabout(const Point3i& c, double angle) const;
    // Right-handed rotation about the axis from a to b; unchanged when a equals b.
    Point3i rotateAbout(const Point3i& a, const Point3i& b, double angle) const;
    // Right-handed rotation about the axis through c along n, which callers pass as a
    // unit vector; unchanged when n is exactly zero.
    Point3i rotateAboutNormal(const Point3i& c, const Point3d& n, double angle) const;

    // This point moved by d at right angles to the direction toward p (to its right for
    // d > 0), the sum truncated toward zero; the third coordinate is kept.
    Point3i translate_orthogonalXZ(const Point3i& p, double d) const;
    Point3i translate_orthogonalXY(const Point3i& p, double d) const;
    // The point at distance d toward p, rounded half up; (0, 0, 0) when p is this point.
    Point3i translate_toward(const Point3i& p, double d) const;

    // Emits the point to OpenGL in model units.
    void GLVertex() const;

    // In-place quicksort by ascending z or x with the first element of each range as
    // pivot. Not stable: the order of equal keys is the one this scheme gives, which
    // callers see, so the scheme must not change.
    static void sortZasscending(Point3i* pts, int n);
    static void sortXasscending(Point3i* pts, int n);
    static void quicksortZ(Point3i* pts, int lo, int hi);
    static void quicksortX(Point3i* pts, int lo, int hi);
};

#include "geometry/Point3d.h"
