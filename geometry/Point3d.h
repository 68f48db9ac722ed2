// Double 3D point and vector: the working type of every computation that leaves the
// integer model grid (curve evaluation, projections, offsets, rotations, angles). A
// Point3d made from a Point3i holds the same model units as doubles. Stored in
// archives as three raw little-endian doubles with no header.
#pragma once

#include "geometry/ON_3dPoint.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <cmath>
#include <cstdio>
#include <vector>

class CArchive;
class MyMatrix;
class Point3f;

class Point3d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Point3d() = default;
    Point3d(double x, double y, double z) : x(x), y(y), z(z) {}
    Point3d(const Point3i& p) : x(p.x), y(p.y), z(p.z) {}
    Point3d(const Point3f& p);
    Point3d(const ON_3dPoint& p) : x(p.x), y(p.y), z(p.z) {}
    // Scaled, with y and z exchanged: the 3DM model's y-up frame becomes the model's z-up.
    Point3d(const ON_3dPoint& p, double s) : x(p.x * s), y(p.z * s), z(p.y * s) {}
    // The first three elements of the matrix, unchanged.
    Point3d(const MyMatrix& m);

    Point3d operator+(const Point3d& p) const { return Point3d(x + p.x, y + p.y, z + p.z); }
    Point3d& operator+=(const Point3d& p) { x += p.x; y += p.y; z += p.z; return *this; }
    Point3d operator-(const Point3d& p) const { return Point3d(x - p.x, y - p.y, z - p.z); }
    Point3d operator-() const { return Point3d(-x, -y, -z); }
    Point3d operator*(double d) const { return Point3d(x * d, y * d, z * d); }
    // Multiplies by the reciprocal, as stored geometry was computed that way.
    Point3d operator/(double d) const { return *this * (1.0 / d); }
    // Scales this point and returns a copy of the new value.
    Point3d operator*=(double d) { x *= d; y *= d; z *= d; return *this; }
    // Component-wise product.
    Point3d operator*(const Point3d& p) const { return Point3d(x * p.x, y * p.y, z * p.z); }
    Point3d operator*=(const Point3d& p) { x *= p.x; y *= p.y; z *= p.z; return *this; }
    bool operator==(const Point3d& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const Point3d& p) const { return !(*this == p); }
    // 0 gives x, 1 gives y, every other index gives z.
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const double& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    double norm() const { return std::sqrt(x * x + y * y + z * z); }
    double normSquared() const { return x * x + y * y + z * z; }
    // Scales this point to unit length.
    void normalise();
    // The unit vector; this point is left unchanged.
    Point3d normal() const;
    double dot(const Point3d& p) const { return x * p.x + y * p.y + z * p.z; }
    double dotProduct(const Point3d& p) const { return dot(p); }
    double dot(const Point3i& p) const { return x * p.x + y * p.y + z * p.z; }
    // The dot product, not a vector product (cross_prod is that).
    double cross(const Point3d& p) const { return x * p.x + y * p.y + z * p.z; }
    // The vector product this x p.
    Point3d cross_prod(const Point3d& p) const
    {
        return Point3d(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x);
    }
    // Absolute value of the dot product.
    double scalar_prod(const Point3d& p) const;
    // Cosine of the angle between the vectors, clamped to at most 1 (no lower clamp);
    // 0 for a zero vector.
    double scalar_prod_angle(const Point3d& p) const;
    double sum() const { return x + y + z; }
    Point3d mul(const Point3d& p) const { return Point3d(x * p.x, y * p.y, z * p.z); }
    bool isOrthogonal(const Point3d& p, double tol) const;
    bool isSamePoint(const Point3d& p, double tol) const;
    double distanceBetweenTwoPoints(const Point3d& p) const;

    // Emits the point to OpenGL.
    void GLVertex() const;

    // rotateZ turns clockwise about +z, the opposite sense to rotateX and rotateY.
    Point3d rotateX(double angle) const;
    Point3d rotateY(double angle) const;
    Point3d rotateZ(double angle) const;
    Point3d rotateXabout(const Point3d& c, double angle) const;
    Point3d rotateYabout(const Point3d& c, double angle) const;
    Point3d rotateZabout(const Point3d& c, double angle) const;
    // Right-handed rotation about the axis from a to b; unchanged when a equals b.
    Point3d rotateAbout(const Point3d& a, const Point3d& b, double angle) const;
    // 3x3 rotation matrices in the same senses as the rotations above.
    static MyMatrix rotateXMat(double angle);
    static MyMatrix rotateYMat(double angle);
    static MyMatrix rotateZMat(double angle);
    // The empty matrix when a equals b.
    static MyMatrix rotateAboutMat(const Point3d& a, const Point3d& b, double angle);

    // Polar angles in [0, 2*pi), radians.
    double get_angleXZ() const;
    double get_angleXY() const;
    // Signed angles from this vector to p in one plane, (-pi, pi].
    double angle_betweenXZ(const Point3d& p) const;
    double angle_betweenXY(const Point3d& p) const;
    double angle_betweenYZ(const Point3d& p) const;
    // Angle between this vector and p, negative when (this x p) points against
    // (this x ref).
    double angle_between(const Point3d& p, const Point3d& ref) const;

    // This point moved by d at right angles to the direction toward p in the XZ plane,
    // to its right for d > 0; y is kept.
    Point3d translate_orthogonalXZ(const Point3d& p, double d) const;
    // The model-unit point at distance d toward p, rounded half up; (0, 0, 0) when p is
    // this point rounded.
    Point3i translate_toward(const Point3i& p, double d) const;

    // Orders by height, for the standard sort.
    static bool CompareZAscending(const Point3d& a, const Point3d& b) { return a.z < b.z; }

    // Grids of points: `rows` row pointers, each to `cols` points, all from array new.
    // Results are fresh grids owned by the caller; the inputs are never changed.
    static Point3d** add(Point3d** a, Point3d** b, unsigned rows, unsigned cols);
    static Point3d** merge_row(Point3d** a, Point3d** b, unsigned rows, unsigned cols);
    static Point3d** merge_row(Point3d** a, Point3d** b, unsigned rows, unsigned colsA, unsigned colsB);
    static Point3d** merge_column(Point3d** a, Point3d** b, unsigned rows, unsigned cols);
    static Point3d** merge_column(Point3d** a, Point3d** b, unsigned rowsA, unsigned rowsB, unsigned cols);
    static Point3d** copy_array(Point3d** a, unsigned rows, unsigned cols);
    static void delete_array(Point3d** a, unsigned rows, unsigned cols);
    // Diagnostic dumps in the C locale.
    static void dump(FILE* f, Point3d** a, unsigned rows, unsigned cols);
    static void dump(FILE* f, Point3d* pts, unsigned n);
    static void dump(FILE* f, Point3d* p);
};

// Three raw doubles, x, y, z.
CArchive& operator<<(CArchive& ar, const Point3d& p);
CArchive& operator>>(CArchive& ar, Point3d& p);

// (x, y) of a 3D point.
Point2d ToPoint2d(const Point3d& p);
// (x, y, 0).
Point3d ToPoint3d(const Point2d& p);
// (x, z): model geometry projected into the plane in which sections and outlines are
// worked, the side view. The one projection every side-view operation uses.
inline Point2d ToPoint2dXZ(const Point3d& p) { return Point2d(p.x, p.z); }
inline Point2d ToPoint2dXZ(const Point3i& p) { return Point2d(p.x, p.z); }
// The side view of n points in order; nothing for n of 0 or less.
std::vector<Point2d> ToPoint2dXZ(const Point3i* pts, int n);
std::vector<Point2d> ToPoint2dXZ(const Point3d* pts, int n);

// The conversions to model units that every evaluation goes through, inline here where
// both point types are complete.
inline Point3i::Point3i(const Point3d& p)
    : x(modelunits::roundHalfUp(p.x)), y(modelunits::roundHalfUp(p.y)), z(modelunits::roundHalfUp(p.z))
{
}

inline Point3i Point3i::operator+(const Point3d& p) const
{
    return Point3i(x + modelunits::roundHalfUp(p.x), y + modelunits::roundHalfUp(p.y), z + modelunits::roundHalfUp(p.z));
}

inline Point3i Point3i::operator-(const Point3d& p) const
{
    return Point3i(x - modelunits::roundHalfUp(p.x), y - modelunits::roundHalfUp(p.y), z - modelunits::roundHalfUp(p.z));
}

// u - v per coordinate in double: the difference of two ints needs more than an int, and
// a double holds every one exactly.
inline Point3d ExactDifference(const Point3i& u, const Point3i& v)
{
    return Point3d(static_cast<double>(u.x) - v.x, static_cast<double>(u.y) - v.y, static_cast<double>(u.z) - v.z);
}
