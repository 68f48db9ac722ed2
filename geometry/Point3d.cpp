// Double 3D point: lengths, angles, rotations, offsets, point grids, dumps and the
// archive form.
#include "geometry/Point3d.h"

#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/detail/PlaneDirections.h"
#include "geometry/Point3f.h"
#include "platform/Archive.h"
#include "platform/NumericLocale.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

using planedirections::PolarAngle;

// Turns, measures and offsets 3D points in doubles, and builds, prints and frees grids of them.
// The axis rotations run through three local helpers that turn an offset about the origin; the
// forms about a centre subtract it, turn and add it back, and the matrix builders repeat the same
// signs. Grids come from one allocator as separately allocated rows, so the caller must release
// them through delete_array with the row count they were made with.
Point3d RotateOffsetX(const Point3d& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Point3d(v.x, v.y * c - v.z * s, v.y * s + v.z * c);
}

// Positive angles carry +z toward +x: (0, 0, 1) turned by pi/2 gives (1, 0, 0).
Point3d RotateOffsetY(const Point3d& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Point3d(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

// Clockwise about +z, the opposite sense to the other two; stored geometry depends on it.
Point3d RotateOffsetZ(const Point3d& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // With angle = pi/2, (1, 0, 0) goes to (0, -1, 0). rotateZMat holds the same signs, so the two
    // must change together.
    return Point3d(v.x * c + v.y * s, -v.x * s + v.y * c, v.z);
}

// Each row is its own allocation and its points start at (0, 0, 0). Zero rows still give an array
// that has to be freed.
Point3d** NewGrid(unsigned rows, unsigned cols)
{
    Point3d** grid = new Point3d*[rows];
    for (unsigned i = 0; i < rows; ++i)
        grid[i] = new Point3d[cols];
    return grid;
}

} // namespace

Point3d::Point3d(const Point3f& p) : x(p.x), y(p.y), z(p.z) {}

Point3d::Point3d(const MyMatrix& m)
{
    // A matrix of fewer than three elements leaves the missing coordinates at 0.
    const int count = m.data != nullptr ? m.rows * m.cols : 0;
    // The bound of 3 matters because operator[] maps every index above 1 to z, so a fourth element
    // would overwrite the third.
    for (int i = 0; i < count && i < 3; ++i)
        (*this)[i] = m.data[i];
}

void Point3d::normalise() { *this = *this * (1.0 / norm()); }

Point3d Point3d::normal() const { return *this * (1.0 / norm()); }

double Point3d::scalar_prod(const Point3d& p) const { return std::fabs(dot(p)); }

double Point3d::scalar_prod_angle(const Point3d& p) const
{
    const double lengths = norm() * p.norm();
    if (lengths == 0.0)
        return 0.0;
    const double d = dot(p);
    if (d == 0.0)
        return 0.0;
    // Rounding can lift the quotient for parallel vectors just above 1, where acos has no value.
    return std::min(d / lengths, 1.0);
}

// The dot product is not divided by the lengths, so tol scales with them: (1000, 0, 0) and (0.001,
// 1, 0) are almost perpendicular, yet their product is 1.
bool Point3d::isOrthogonal(const Point3d& p, double tol) const { return std::fabs(dot(p)) < tol; }

// Compares axis by axis, not by distance: with tol = 1, an offset of (0.9, 0.9, 0.9) still counts
// as the same point. The test is strict, so a tol of 0 rejects even identical points.
bool Point3d::isSamePoint(const Point3d& p, double tol) const
{
    return std::fabs(x - p.x) < tol && std::fabs(y - p.y) < tol && std::fabs(z - p.z) < tol;
}

double Point3d::distanceBetweenTwoPoints(const Point3d& p) const
{
    const double dx = p.x - x;
    const double dy = p.y - y;
    const double dz = p.z - z;
    const double sq = dx * dx + dy * dy + dz * dz;
    if (sq == 0.0)
        return 0.0;
    return std::sqrt(sq);
}

void Point3d::GLVertex() const { glVertex3d(x, y, z); }

Point3d Point3d::rotateX(double angle) const { return RotateOffsetX(*this, angle); }
Point3d Point3d::rotateY(double angle) const { return RotateOffsetY(*this, angle); }
Point3d Point3d::rotateZ(double angle) const { return RotateOffsetZ(*this, angle); }

Point3d Point3d::rotateXabout(const Point3d& c, double angle) const
{
    return c + RotateOffsetX(*this - c, angle);
}

Point3d Point3d::rotateYabout(const Point3d& c, double angle) const
{
    return c + RotateOffsetY(*this - c, angle);
}

Point3d Point3d::rotateZabout(const Point3d& c, double angle) const
{
    return c + RotateOffsetZ(*this - c, angle);
}

Point3d Point3d::rotateAbout(const Point3d& a, const Point3d& b, double angle) const
{
    const MyMatrix r = rotateAboutMat(a, b, angle);
    // An empty matrix is how rotateAboutMat reports that a and b define no axis.
    if (r.rows != 3)
        return *this;
    // The matrix turns about the origin only, so a is subtracted first and added back after the
    // product.
    const Point3d v = *this - a;
    return Point3d(r(0, 0) * v.x + r(0, 1) * v.y + r(0, 2) * v.z, r(1, 0) * v.x + r(1, 1) * v.y + r(1, 2) * v.z,
                   r(2, 0) * v.x + r(2, 1) * v.y + r(2, 2) * v.z) + a;
}

MyMatrix Point3d::rotateXMat(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double e[9] = {1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c};
    MyMatrix m;
    m.from_array(e, 3, 3);
    return m;
}

MyMatrix Point3d::rotateYMat(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double e[9] = {c, 0.0, s, 0.0, 1.0, 0.0, -s, 0.0, c};
    MyMatrix m;
    m.from_array(e, 3, 3);
    return m;
}

// Clockwise about +z, as rotateZ.
MyMatrix Point3d::rotateZMat(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double e[9] = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
    MyMatrix m;
    m.from_array(e, 3, 3);
    return m;
}

// Builds the matrix from the unit quaternion (w, q), with w = cos(angle / 2) and q the unit axis
// times sin(angle / 2). For an axis along +z and angle = pi/2, w and q.z are both about 0.7071, so
// the first two rows become (0, -1, 0) and (1, 0, 0) and x turns to +y. That is counter-clockwise,
// the opposite of rotateZMat.
MyMatrix Point3d::rotateAboutMat(const Point3d& a, const Point3d& b, double angle)
{
    const Point3d u = b - a;
    const double len = u.norm();
    if (!(len > 0.0))
        return MyMatrix();
    const double w = std::cos(angle / 2.0);
    // Dividing by len makes the quaternion of unit length; otherwise the matrix would scale points
    // as well as turn them.
    const Point3d q = (u / len) * std::sin(angle / 2.0);
    const double e[9] = {
        w * w + q.x * q.x - q.y * q.y - q.z * q.z, 2.0 * (q.x * q.y - w * q.z), 2.0 * (q.x * q.z + w * q.y),
        2.0 * (q.x * q.y + w * q.z), w * w - q.x * q.x + q.y * q.y - q.z * q.z, 2.0 * (q.y * q.z - w * q.x),
        2.0 * (q.x * q.z - w * q.y), 2.0 * (q.y * q.z + w * q.x), w * w - q.x * q.x - q.y * q.y + q.z * q.z};
    MyMatrix m;
    m.from_array(e, 3, 3);
    return m;
}

double Point3d::get_angleXZ() const { return PolarAngle(x, z); }
double Point3d::get_angleXY() const { return PolarAngle(x, y); }

double Point3d::angle_betweenXZ(const Point3d& p) const
{
    // Positive from +x toward +z: (1, 0, 0) to (0, 0, 1) gives pi/2. The y coordinates play no
    // part.
    return std::atan2(x * p.z - z * p.x, x * p.x + z * p.z);
}

double Point3d::angle_betweenXY(const Point3d& p) const
{
    return std::atan2(x * p.y - y * p.x, x * p.x + y * p.y);
}

double Point3d::angle_betweenYZ(const Point3d& p) const
{
    return std::atan2(y * p.z - z * p.y, y * p.y + z * p.z);
}

double Point3d::angle_between(const Point3d& p, const Point3d& ref) const
{
    const double lengths = norm() * p.norm();
    // Stays 0 when either vector is zero, which makes the angle pi/2.
    double cosine = 0.0;
    if (lengths != 0.0) {
        const double d = dot(p);
        if (d != 0.0)
            cosine = d / lengths;
    }
    // Clamped on both sides: rounding can take the cosine of opposite vectors just
    // below -1, where acos has no value.
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    const Point3d turn = cross_prod(p);
    // For parallel vectors turn is zero and n becomes NaN; the comparison below is then false and
    // the angle stays positive.
    const Point3d n = turn / turn.norm();
    const Point3d m = cross_prod(ref);
    // From (1, 0, 0) to (0, 1, 0) with ref (0, -1, 0), n is (0, 0, 1) and m is (0, 0, -1), so the
    // result is -pi/2.
    return m.dot(n) < 0.0 ? -angle : angle;
}

Point3d Point3d::translate_orthogonalXZ(const Point3d& p, double d) const
{
    double rx;
    double rz;
    planedirections::QuarterTurnRight(p.x - x, p.z - z, rx, rz);
    return Point3d(x + d * rx, y, z + d * rz);
}

Point3i Point3d::translate_toward(const Point3i& p, double d) const
{
    // The subtraction is the Point3i one, which rounds this point first, so the direction is taken
    // between whole model units. The unrounded point is still the start of the move below: from
    // (0.4, 0, 0) toward (10, 0, 0) with d = 5 it reaches 5.4, which rounds to 5.
    const Point3d v(p - *this);
    const double len = v.norm();
    // Coincident points give the origin, not this point: callers test for it.
    if (!(len > 0.0))
        return Point3i();
    return Point3i(*this + v * (d / len));
}

Point3d** Point3d::add(Point3d** a, Point3d** b, unsigned rows, unsigned cols)
{
    Point3d** grid = NewGrid(rows, cols);
    for (unsigned i = 0; i < rows; ++i)
        for (unsigned j = 0; j < cols; ++j)
            grid[i][j] = a[i][j] + b[i][j];
    return grid;
}

Point3d** Point3d::merge_row(Point3d** a, Point3d** b, unsigned rows, unsigned cols)
{
    return merge_row(a, b, rows, cols, cols);
}

// Sets the grids side by side: row i holds colsA points of a, then colsB of b. Both inputs need at
// least rows rows.
Point3d** Point3d::merge_row(Point3d** a, Point3d** b, unsigned rows, unsigned colsA, unsigned colsB)
{
    Point3d** grid = NewGrid(rows, colsA + colsB);
    for (unsigned i = 0; i < rows; ++i) {
        std::copy(a[i], a[i] + colsA, grid[i]);
        std::copy(b[i], b[i] + colsB, grid[i] + colsA);
    }
    return grid;
}

Point3d** Point3d::merge_column(Point3d** a, Point3d** b, unsigned rows, unsigned cols)
{
    return merge_column(a, b, rows, rows, cols);
}

// Stacks b below a, so row i of b becomes row rowsA + i. Both inputs need at least cols points in
// each row.
Point3d** Point3d::merge_column(Point3d** a, Point3d** b, unsigned rowsA, unsigned rowsB, unsigned cols)
{
    Point3d** grid = NewGrid(rowsA + rowsB, cols);
    for (unsigned i = 0; i < rowsA; ++i)
        std::copy(a[i], a[i] + cols, grid[i]);
    for (unsigned i = 0; i < rowsB; ++i)
        std::copy(b[i], b[i] + cols, grid[rowsA + i]);
    return grid;
}

Point3d** Point3d::copy_array(Point3d** a, unsigned rows, unsigned cols)
{
    Point3d** grid = NewGrid(rows, cols);
    // Copies the points and not the row pointers, so the two grids can be changed and freed
    // independently.
    for (unsigned i = 0; i < rows; ++i)
        std::copy(a[i], a[i] + cols, grid[i]);
    return grid;
}

void Point3d::delete_array(Point3d** a, unsigned rows, unsigned /*cols*/)
{
    if (a == nullptr)
        return;
    // rows must match the allocation: a smaller count leaks rows, a larger one reads past the row
    // pointers.
    for (unsigned i = 0; i < rows; ++i)
        delete[] a[i];
    delete[] a;
}

void Point3d::dump(FILE* f, Point3d** a, unsigned rows, unsigned cols)
{
    // Keeps the decimal separator a point; a locale with decimal commas would blur into the commas
    // between coordinates.
    platform::CLocaleScope cLocale;
    for (unsigned i = 0; i < rows; ++i) {
        for (unsigned j = 0; j < cols; ++j)
            std::fprintf(f, "(%0.4f, %0.4f, %0.4f) ", a[i][j].x, a[i][j].y, a[i][j].z);
        std::fprintf(f, "\n");
    }
}

void Point3d::dump(FILE* f, Point3d* pts, unsigned n)
{
    platform::CLocaleScope cLocale;
    for (unsigned i = 0; i < n; ++i)
        std::fprintf(f, "(%0.7f, %0.7f, %0.7f)\n", pts[i].x, pts[i].y, pts[i].z);
}

void Point3d::dump(FILE* f, Point3d* p)
{
    platform::CLocaleScope cLocale;
    // Ends in a space without a line break, so successive calls print along one line.
    std::fprintf(f, "(%0.4f, %0.4f, %0.4f) ", p->x, p->y, p->z);
}

CArchive& operator<<(CArchive& ar, const Point3d& p)
{
    return ar << p.x << p.y << p.z;
}

CArchive& operator>>(CArchive& ar, Point3d& p)
{
    // Read whole before assigning, so a truncated archive leaves the point as it was.
    Point3d read;
    // The order must match the one operator<< writes, as the stream has no field markers.
    ar >> read.x >> read.y >> read.z;
    p = read;
    return ar;
}

Point2d ToPoint2d(const Point3d& p) { return Point2d(p.x, p.y); }

Point3d ToPoint3d(const Point2d& p) { return Point3d(p.x, p.y, 0.0); }

namespace {

template <class P>
std::vector<Point2d> sideView(const P* pts, int n)
{
    std::vector<Point2d> out;
    // A negative n converted straight to size_t would become a huge request and make reserve
    // throw.
    out.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
    // For n of 0 or less the loop does not run, so pts is not read and may be null.
    for (int i = 0; i < n; ++i)
        out.push_back(ToPoint2dXZ(pts[i]));
    return out;
}

} // namespace

std::vector<Point2d> ToPoint2dXZ(const Point3i* pts, int n) { return sideView(pts, n); }

std::vector<Point2d> ToPoint2dXZ(const Point3d* pts, int n) { return sideView(pts, n); }
