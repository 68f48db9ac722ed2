// The dense matrix: element storage, algebra, cofactor inverse, the OpenGL transforms
// and the LU inverse and solve, which run on Eigen (its headers stay in this file).
#include "geometry/MyMatrix.h"

#include "geometry/ModelRounding.h"
#include "geometry/MtlTypes.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Rand.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <utility>

using modelunits::truncate;

namespace {

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The projection takes the half field of view in radians from degrees with this
// literal, not M_PI: stored views were computed with it.
using modelunits::kPi;

// Shared by operator+ and add, so both report a mismatch in the same words on standard output;
// operator- has no message.
const char* const kAddMismatch = "MyMatrix addition: sizes don't match\n";
const char* const kMultiplyMismatch = "MyMatrix multiplication: sizes don't match";
const char* const kInsertTooLarge = "Error: the MyMatrix you want to insert is too large";
const char* const kNotColumnVector = "Error: MyMatrix::norm() Matrix Not column Vector\n ";
const char* const kSingular = "Cannot iverse: determinant = 0";

// Each factor is widened before the multiplication: 50000 x 50000 elements is 2.5e9, which would
// overflow an int product.
std::size_t ElementCount(int cols, int rows)
{
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

// The length must not be zero: 0/0 would put NaN in all three components and from there into the
// rotation or view matrix built on them.
Point3d Unit(const Point3d& p)
{
    const double len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return Point3d(p.x / len, p.y / len, p.z / len);
}

// Right-handed: x cross y gives z. For unit vectors the length of the result is the sine of the
// angle between them, so it is a unit vector just when they are perpendicular.
Point3d CrossOf(const Point3d& a, const Point3d& b)
{
    return Point3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// a with each entry combined with b's entry at the same place; the caller has checked
// that the sizes match.
template <class Combine>
MyMatrix Elementwise(const MyMatrix& a, const MyMatrix& b, Combine combine)
{
    QUORR_ASSERT(a.rows == b.rows && a.cols == b.cols);
    // The result starts as a copy of a, so combine gets a's entry first and b's second;
    // subtraction depends on that order.
    MyMatrix r(a);
    for (std::size_t i = 0, n = ElementCount(a.cols, a.rows); i < n; ++i)
        r.data[i] = combine(r.data[i], b.data[i]);
    return r;
}

// Combines m's entries into the block of `into` whose top left is (row, col); a block
// that does not fit is reported and leaves `into` as it was.
template <class Combine>
void PlaceBlock(MyMatrix& into, const MyMatrix& m, int col, int row, bool fits, Combine combine)
{
    if (!fits) {
        std::printf("%s", kInsertTooLarge);
        return;
    }
    for (int i = 0; i < m.rows; ++i)
        for (int j = 0; j < m.cols; ++j) {
            // The two matrices have different strides, into.cols and m.cols. A 2x2 block at col 1,
            // row 1 of a 3x3 matrix lands on elements 4, 5, 7 and 8.
            double& e = into.data[(row + i) * into.cols + col + j];
            // The old entry is the first argument and the block's entry the second; insert ignores
            // the old one, the add and subtract forms use both.
            e = combine(e, m.data[i * m.cols + j]);
        }
}

// The point as the homogeneous vector (x, y, z, 1) in m's four entries.
MyMatrix Homogeneous(MyMatrix m, const Point3d& p)
{
    // m must hold exactly four elements. Row and column vectors are both one contiguous run, so
    // the same four writes serve either shape.
    m.data[0] = p.x;
    m.data[1] = p.y;
    m.data[2] = p.z;
    m.data[3] = 1.0;
    return m;
}

} // namespace

// ---- storage -------------------------------------------------------------------

void MyMatrix::allocate(int newCols, int newRows)
{
    delete[] data;
    // Cleared before the new below: if that throws, the destructor finds null and does not free
    // the old block a second time.
    data = nullptr;
    // Negative counts become 0. A single zero dimension leaves the other one as given, with data
    // null, so a non-zero rows or cols alone does not prove there is a block.
    cols = newCols > 0 ? newCols : 0;
    rows = newRows > 0 ? newRows : 0;
    if (rows > 0 && cols > 0)
        data = new double[ElementCount(cols, rows)]();
}

MyMatrix::MyMatrix(int newCols, int newRows)
{
    allocate(newCols, newRows);
}

MyMatrix::MyMatrix(const MyMatrix& m) : rows(m.rows), cols(m.cols)
{
    // The dimensions are taken over even when the source has no block. Where there is one, it need
    // not be zeroed first because memcpy fills every element.
    if (m.rows > 0 && m.cols > 0 && m.data) {
        data = new double[ElementCount(cols, rows)];
        std::memcpy(data, m.data, ElementCount(cols, rows) * sizeof(double));
    }
    std::memcpy(glMatrix, m.glMatrix, sizeof(glMatrix));
}

MyMatrix::MyMatrix(MyMatrix&& m) noexcept : rows(m.rows), cols(m.cols), data(m.data)
{
    std::memcpy(glMatrix, m.glMatrix, sizeof(glMatrix));
    // The source becomes a valid empty matrix. Without this both objects would own the same block
    // and both destructors would free it.
    m.rows = 0;
    m.cols = 0;
    m.data = nullptr;
}

MyMatrix::MyMatrix(const Point3d& p)
{
    // Column count first: one column of three rows.
    allocate(1, 3);
    data[0] = p.x;
    data[1] = p.y;
    data[2] = p.z;
}

MyMatrix::MyMatrix(const Point3i& p)
{
    allocate(1, 3);
    data[0] = p.x;
    data[1] = p.y;
    data[2] = p.z;
}

MyMatrix& MyMatrix::operator=(const MyMatrix& m)
{
    // Without this test a self-assignment would free the elements it is about to copy.
    if (this == &m)
        return *this;
    rows = m.rows;
    cols = m.cols;
    // An empty source leaves no block behind, so that an empty matrix never holds one.
    delete[] data;
    data = nullptr;
    if (m.rows > 0 && m.cols > 0 && m.data) {
        data = new double[ElementCount(cols, rows)];
        std::memcpy(data, m.data, ElementCount(cols, rows) * sizeof(double));
    }
    std::memcpy(glMatrix, m.glMatrix, sizeof(glMatrix));
    return *this;
}

MyMatrix& MyMatrix::operator=(MyMatrix&& m) noexcept
{
    // On self-assignment the steps below would free the block and then leave the matrix empty.
    if (this == &m)
        return *this;
    delete[] data;
    rows = m.rows;
    cols = m.cols;
    data = m.data;
    std::memcpy(glMatrix, m.glMatrix, sizeof(glMatrix));
    m.rows = 0;
    m.cols = 0;
    m.data = nullptr;
    return *this;
}

MyMatrix::~MyMatrix()
{
    delete[] data;
}

void MyMatrix::size(int newCols, int newRows)
{
    allocate(newCols, newRows);
}

double* MyMatrix::to_array() const
{
    // An empty matrix still yields a non-null array of length zero, which the caller frees like
    // any other.
    const std::size_t n = data ? ElementCount(cols, rows) : 0;
    double* out = new double[n];
    if (n > 0)
        std::memcpy(out, data, n * sizeof(double));
    return out;
}

void MyMatrix::from_array(const double* src, int newCols, int newRows)
{
    // With an unchanged shape the block is reused, so src must not be expected to survive a change
    // of shape if it points into this matrix: allocate frees the block first. A null src leaves
    // the old elements when the shape stays and zeros when it changes.
    if (newCols != cols || newRows != rows || !data)
        allocate(newCols, newRows);
    if (src && data)
        std::memcpy(data, src, ElementCount(cols, rows) * sizeof(double));
}

void MyMatrix::Zero()
{
    if (data)
        std::fill(data, data + ElementCount(cols, rows), 0.0);
}

// ---- algebra -------------------------------------------------------------------

MyMatrix MyMatrix::operator+(const MyMatrix& m) const
{
    if (rows != m.rows || cols != m.cols) {
        std::printf("%s", kAddMismatch);
        return *this;
    }
    return Elementwise(*this, m, [](double u, double v) { return u + v; });
}

MyMatrix MyMatrix::operator-(const MyMatrix& m) const
{
    if (rows != m.rows || cols != m.cols)
        return *this;
    return Elementwise(*this, m, [](double u, double v) { return u - v; });
}

MyMatrix MyMatrix::operator*(const MyMatrix& m) const
{
    // The inner dimensions must agree: this matrix's columns against m's rows. A 2-row, 3-column
    // matrix times a 3-row column vector gives a 2-row column vector.
    if (cols != m.rows) {
        std::printf("%s", kMultiplyMismatch);
        return *this;
    }
    MyMatrix r(m.cols, rows);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < m.cols; ++j) {
            // Each element is row i of this matrix times column j of m. The product goes into a
            // separate matrix, so m may be this same matrix.
            double s = 0.0;
            for (int k = 0; k < cols; ++k)
                s += data[i * cols + k] * m.data[k * m.cols + j];
            r.data[i * m.cols + j] = s;
        }
    return r;
}

MyMatrix MyMatrix::operator*(double s) const
{
    MyMatrix r(*this);
    for (std::size_t i = 0, n = r.data ? ElementCount(cols, rows) : 0; i < n; ++i)
        r.data[i] *= s;
    return r;
}

MyMatrix* MyMatrix::add(const MyMatrix* m) const
{
    // A null argument is treated as a size mismatch. The sizes are tested here because operator+
    // would answer a mismatch with a copy, not with null.
    if (!m || rows != m->rows || cols != m->cols) {
        std::printf("%s", kAddMismatch);
        return nullptr;
    }
    return new MyMatrix(*this + *m);
}

MyMatrix* MyMatrix::multiply(const MyMatrix* m) const
{
    if (!m || cols != m->rows) {
        std::printf("%s", kMultiplyMismatch);
        return nullptr;
    }
    return new MyMatrix(*this * *m);
}

// The sums are made in 64 bits so that a large offset cannot wrap and appear to fit. In a 4x4
// matrix a 2x2 block fits at col 2 (2 + 2 = 4) but not at col 3.
bool MyMatrix::block_fits(const MyMatrix& m, int col, int row) const
{
    // Offsets below zero would write before the block as surely as a large block
    // writes past it.
    return col >= 0 && row >= 0 && static_cast<long long>(cols) >= static_cast<long long>(col) + m.cols
        && static_cast<long long>(rows) >= static_cast<long long>(row) + m.rows;
}

void MyMatrix::insert(const MyMatrix& m, int col, int row)
{
    PlaceBlock(*this, m, col, row, block_fits(m, col, row), [](double, double v) { return v; });
}

void MyMatrix::insert_add(const MyMatrix* m, int col, int row)
{
    if (m)
        PlaceBlock(*this, *m, col, row, block_fits(*m, col, row), [](double e, double v) { return e + v; });
}

void MyMatrix::insert_subtract(const MyMatrix* m, int col, int row)
{
    if (m)
        PlaceBlock(*this, *m, col, row, block_fits(*m, col, row), [](double e, double v) { return e - v; });
}

MyMatrix MyMatrix::transpose() const
{
    // The constructor takes columns first, so passing (rows, cols) swaps the shape. With 2 rows
    // and 3 columns, element (0, 2) moves from place 2 to place 2 * 2 + 0 = 4.
    MyMatrix t(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            t.data[j * rows + i] = data[i * cols + j];
    return t;
}

MyMatrix MyMatrix::submatrix(int col, int row) const
{
    if (col < 0 || col >= cols || row < 0 || row >= rows)
        return MyMatrix();
    MyMatrix s(cols - 1, rows - 1);
    // The kept elements are met in row-major order, so a running index fills the result. Dropping
    // row 0 and column 1 of a 3x3 matrix copies elements 3, 5, 6 and 8.
    int k = 0;
    for (int i = 0; i < rows; ++i) {
        if (i == row)
            continue;
        for (int j = 0; j < cols; ++j)
            if (j != col)
                s.data[k++] = data[i * cols + j];
    }
    return s;
}

double MyMatrix::determinant() const
{
    if (rows == 0 || cols == 0 || !data)
        return 0.0;
    if (rows == 1 && cols == 1)
        return data[0];
    if (rows == 2 && cols == 2)
        return data[0] * data[3] - data[2] * data[1];
    double det = 0.0;
    double sign = 1.0;
    // A square matrix is expanded along its first row with alternating signs. For rows (2, 0, 1),
    // (0, 3, 0), (1, 0, 1) this is 2 * 3 - 0 + 1 * (-3) = 3. Each level makes a new submatrix per
    // term, so the work grows factorially with the size.
    if (rows >= cols) {
        for (int i = 0; i < cols; ++i) {
            det += sign * data[i] * submatrix(i, 0).determinant();
            sign = -sign;
        }
    } else {
        for (int i = 0; i < rows; ++i) {
            det += sign * data[i * cols] * submatrix(0, i).determinant();
            sign = -sign;
        }
    }
    return det;
}

MyMatrix MyMatrix::cofactors() const
{
    MyMatrix c(cols, rows);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
            // submatrix takes the column first, hence (j, i) for row i and column j.
            c.data[i * cols + j] = sign * submatrix(j, i).determinant();
        }
    return c;
}

MyMatrix MyMatrix::inverse() const
{
    const double d = determinant();
    // The test is for exactly zero; a very small determinant still goes on to the division.
    if (d == 0.0) {
        std::printf("%s", kSingular);
        return *this;
    }
    // The transposed cofactors divided by the determinant. For rows (4, 7), (2, 6) the determinant
    // is 10 and the cofactors are (6, -2), (-7, 4), so the inverse is (0.6, -0.7), (-0.2, 0.4).
    return cofactors().transpose() * (1.0 / d);
}

MyMatrix MyMatrix::colVector(int c) const
{
    MyMatrix v(1, rows);
    // The shape is checked before anything is read: three rows and an existing column.
    if (rows < 3 || c < 0 || c >= cols || !data)
        return v;
    for (int i = 0; i < 3; ++i)
        v.data[i] = data[i * cols + c];
    return v;
}

void MyMatrix::setColVector(int c, const Point3d& p)
{
    if (rows < 3 || c < 0 || c >= cols || !data)
        return;
    // The elements of a column lie cols apart in the row-major block. Rows after the third keep
    // their values.
    data[c] = p.x;
    data[cols + c] = p.y;
    data[2 * cols + c] = p.z;
}

double MyMatrix::norm() const
{
    // A row vector is refused as well, although its elements are stored the same way. An empty
    // matrix passes and gives 0.
    if (cols > 1) {
        std::printf("%s", kNotColumnVector);
        return 0.0;
    }
    double s = 0.0;
    for (int i = 0; data && i < rows * cols; ++i)
        s += data[i] * data[i];
    return std::sqrt(s);
}

double MyMatrix::trace() const
{
    double s = 0.0;
    // The diagonal ends at the shorter side. If either dimension is 0 the loop does not run and
    // data is not read.
    const int n = std::min(rows, cols);
    for (int i = 0; i < n; ++i)
        s += data[i * cols + i];
    return s;
}

double MyMatrix::sum() const
{
    double s = 0.0;
    for (std::size_t i = 0, n = data ? ElementCount(cols, rows) : 0; i < n; ++i)
        s += data[i];
    return s;
}

double MyMatrix::find_max() const
{
    if (!data)
        return 0.0;
    // Starting from the first element and not from 0 keeps the result right when everything is
    // negative: -5 and -2 give -2.
    double m = data[0];
    for (std::size_t i = 1, n = ElementCount(cols, rows); i < n; ++i)
        if (data[i] > m)
            m = data[i];
    return m;
}

Point3d MyMatrix::operator*(const Point3d& p) const
{
    const double* e = data;
    if (rows == 3 && cols == 3)
        return Point3d(e[0] * p.x + e[1] * p.y + e[2] * p.z,
                       e[3] * p.x + e[4] * p.y + e[5] * p.z,
                       e[6] * p.x + e[7] * p.y + e[8] * p.z);
    if (rows == 4 && cols == 4)
        return Point3d(e[0] * p.x + e[1] * p.y + e[2] * p.z + e[3],
                       e[4] * p.x + e[5] * p.y + e[6] * p.z + e[7],
                       e[8] * p.x + e[9] * p.y + e[10] * p.z + e[11]);
    return Point3d(0.0, 0.0, 0.0);
}

Point3i MyMatrix::operator*(const Point3i& p) const
{
    const double* e = data;
    const double x = p.x;
    const double y = p.y;
    const double z = p.z;
    if (rows == 3 && cols == 3)
        return Point3i(truncate(e[0] * x + e[1] * y + e[2] * z),
                       truncate(e[3] * x + e[4] * y + e[5] * z),
                       truncate(e[6] * x + e[7] * y + e[8] * z));
    if (rows == 4 && cols == 4) {
        // The rotated part is truncated to model units before the translation is added,
        // and the sum truncated again: stored geometry was moved this way.
        const int rx = truncate(e[0] * x + e[1] * y + e[2] * z);
        const int ry = truncate(e[4] * x + e[5] * y + e[6] * z);
        const int rz = truncate(e[8] * x + e[9] * y + e[10] * z);
        // Truncating twice can differ from truncating once: a rotated 10.6 becomes 10, and with a
        // translation of 0.6 the result is 10, while 11.2 truncated once would be 11.
        return Point3i(truncate(rx + e[3]), truncate(ry + e[7]), truncate(rz + e[11]));
    }
    return Point3i(0, 0, 0);
}

Point3d MyMatrix::GetQuadVector() const
{
    // The shape is checked before element 3 is read.
    if (!data || !((rows == 4 && cols == 1) || (rows == 1 && cols == 4)))
        return Point3d(0.0, 0.0, 0.0);
    const double w = data[3];
    if (w == 0.0)
        return Point3d(0.0, 0.0, 0.0);
    // Completes a projection: (2, 4, 6, 2) becomes (1, 2, 3). The product with a Point3d leaves
    // this division out, so a perspective result has to go through a four-element vector.
    return Point3d(data[0] / w, data[1] / w, data[2] / w);
}

void MyMatrix::printout() const
{
    printout(stdout);
}

void MyMatrix::printout(FILE* f) const
{
    if (!f)
        return;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j)
            std::fprintf(f, "%f  ", data[i * cols + j]);
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "\n");
}

MyMatrix MyMatrix::rand(int newCols, int newRows)
{
    MyMatrix m(newCols, newRows);
    // The seed has a resolution of one second, so two calls within the same second start from the
    // same seed.
    platform::srand(static_cast<unsigned>(std::time(nullptr)));
    for (std::size_t i = 1, n = m.data ? ElementCount(m.cols, m.rows) : 0; i < n; ++i)
        m.data[i] = platform::rand() / 32767.0 * 0.001;
    return m;
}

// ---- transforms ----------------------------------------------------------------

MyMatrix MyMatrix::BuildIdentity()
{
    MyMatrix m(4, 4);
    m.data[0] = m.data[5] = m.data[10] = m.data[15] = 1.0;
    return m;
}

MyMatrix MyMatrix::BuildTranslation(const Point3d& t)
{
    MyMatrix m = BuildIdentity();
    // The translation sits in the last column because points are column vectors on the right; the
    // 4x4 product with a point adds elements 3, 7 and 11.
    m.data[3] = t.x;
    m.data[7] = t.y;
    m.data[11] = t.z;
    return m;
}

MyMatrix MyMatrix::BuildScale(const Point3d& s)
{
    MyMatrix m(4, 4);
    m.data[0] = s.x;
    m.data[5] = s.y;
    m.data[10] = s.z;
    // The fourth diagonal element stays 1, so scaling leaves the homogeneous w as it was.
    m.data[15] = 1.0;
    return m;
}

MyMatrix MyMatrix::BuildScale(double s)
{
    return BuildScale(Point3d(s, s, s));
}

MyMatrix MyMatrix::BuildRotation(const Point3d& axis, double angle)
{
    const Point3d a = Unit(axis);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double k = 1.0 - c;
    // Rodrigues' formula with k = 1 - cos. For the z axis and a quarter turn, c = 0 and s = 1, the
    // first two rows are (0, -1, 0) and (1, 0, 0), which turns x into y.
    const double v[16] = {
        a.x * a.x * k + c,       a.x * a.y * k - a.z * s, a.x * a.z * k + a.y * s, 0.0,
        a.x * a.y * k + a.z * s, a.y * a.y * k + c,       a.y * a.z * k - a.x * s, 0.0,
        a.x * a.z * k - a.y * s, a.y * a.z * k + a.x * s, a.z * a.z * k + c,       0.0,
        0.0,                     0.0,                     0.0,                     1.0,
    };
    MyMatrix m;
    m.from_array(v, 4, 4);
    return m;
}

MyMatrix MyMatrix::BuildProjectionMatrix(double fovy, double aspect, double zNear, double zFar)
{
    // Dividing by 360 instead of 180 halves the angle as it converts it: 90 degrees gives tan(45
    // degrees), so f is 1.
    const double f = 1.0 / std::tan(fovy * kPi / 360.0);
    MyMatrix m(4, 4);
    m.data[0] = f / aspect;
    m.data[5] = f;
    // These two elements map the near plane to -1 and the far plane to 1 after the division by w.
    // With near 1 and far 3 they are -2 and -3: z = -1 gives -1 / 1 and z = -3 gives 3 / 3. The
    // two distances must differ.
    m.data[10] = (zNear + zFar) / (zNear - zFar);
    m.data[11] = 2.0 * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, the distance in front of the eye; element 15 keeps its 0 from the
    // constructor.
    m.data[14] = -1.0;
    return m;
}

MyMatrix MyMatrix::BuildOrtho(const Point3d& lo, const Point3d& hi)
{
    MyMatrix m(4, 4);
    // Each axis is mapped so that lo goes to -1 and hi to 1, z included and without a change of
    // sign. For 2 to 6 the scale is 0.5 and the offset -2. lo and hi must differ on every axis.
    m.data[0] = 2.0 / (hi.x - lo.x);
    m.data[5] = 2.0 / (hi.y - lo.y);
    m.data[10] = 2.0 / (hi.z - lo.z);
    m.data[15] = 1.0;
    m.data[3] = -(lo.x + hi.x) / (hi.x - lo.x);
    m.data[7] = -(lo.y + hi.y) / (hi.y - lo.y);
    m.data[11] = -(lo.z + hi.z) / (hi.z - lo.z);
    return m;
}

MyMatrix MyMatrix::BuildLookAtMatrix(const Point3d& eye, const Point3d& target, const Point3d& up)
{
    // F points from the target back to the eye, so rows 0 and 2 are the negatives of
    // the common convention; the result is still a rotation after moving the eye to
    // the origin.
    const Point3d F = Unit(Point3d(eye.x - target.x, eye.y - target.y, eye.z - target.z));
    const Point3d U = Unit(up);
    // up need not be perpendicular to the view, so this product is normalised; up must not be
    // parallel to it, or the length is zero. S and F are then perpendicular unit vectors, and V
    // needs no normalising.
    const Point3d S = Unit(CrossOf(F, U));
    const Point3d V = CrossOf(S, F);
    const double r[16] = {
        S.x,  S.y,  S.z,  0.0,
        V.x,  V.y,  V.z,  0.0,
        -F.x, -F.y, -F.z, 0.0,
        0.0,  0.0,  0.0,  1.0,
    };
    MyMatrix R;
    R.from_array(r, 4, 4);
    // The right-hand factor acts first on a column vector: the eye is moved to the origin, then
    // the axes are turned.
    return R * BuildTranslation(Point3d(-eye.x, -eye.y, -eye.z));
}

// One column of four rows, to stand to the right of a 4x4 matrix; the horizontal form below stands
// to the left.
MyMatrix MyMatrix::BuildVertVector(const Point3d& p) { return Homogeneous(MyMatrix(1, 4), p); }

MyMatrix MyMatrix::BuildHorizVector(const Point3d& p) { return Homogeneous(MyMatrix(4, 1), p); }

double* MyMatrix::GetGLMatrix()
{
    // The buffer belongs to this object and is refreshed just by this call, so call again after
    // changing an element. The translation moves from elements 3, 7 and 11 to 12, 13 and 14.
    if (rows == 4 && cols == 4 && data)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                glMatrix[4 * c + r] = data[4 * r + c];
    return glMatrix;
}

// ---- matrix library bridge -----------------------------------------------------

void MyMatrix::copyMtl(mtl::row_matrix& m) const
{
    // The target must already have this matrix's shape; it is not resized, and on a mismatch it is
    // left as it was.
    if (m.nrows() != rows || m.ncols() != cols || !data)
        return;
    // Both sides are row-major without gaps, so one block copy is enough.
    std::memcpy(m.data(), data, ElementCount(cols, rows) * sizeof(double));
}

void MyMatrix::copyMtl(mtl::dense1D& v) const
{
    if (cols != 1 || v.size() != rows || !data)
        return;
    std::memcpy(v.data(), data, static_cast<std::size_t>(rows) * sizeof(double));
}

MyMatrix MyMatrix::fromMtl(const mtl::row_matrix& m)
{
    // The library holder names rows first and this constructor columns first, hence the swap.
    MyMatrix r(m.ncols(), m.nrows());
    if (r.data)
        std::memcpy(r.data, m.data(), ElementCount(r.cols, r.rows) * sizeof(double));
    return r;
}

MyMatrix MyMatrix::fromMtl(const mtl::dense1D& v)
{
    MyMatrix r(1, v.size());
    if (r.data)
        std::memcpy(r.data, v.data(), static_cast<std::size_t>(r.rows) * sizeof(double));
    return r;
}

// A and b arrive as copies of the caller's matrices, so the factorisation works in
// A's own block rather than in a further copy, and the result is written straight
// into the matrix returned.

MyMatrix MyMatrix::luInverse(MyMatrix A)
{
    // Only a square matrix has an inverse; anything else gives the empty matrix.
    if (A.rows != A.cols || !A.data)
        return MyMatrix();
    Eigen::Map<RowMajorMatrix> a(A.data, A.rows, A.cols);
    // Through Ref the factors overwrite A's own elements, so A holds no usable matrix afterwards
    // and must outlive lu.
    const Eigen::PartialPivLU<Eigen::Ref<RowMajorMatrix>> lu(a);
    MyMatrix r(A.cols, A.rows);
    // The map is a view of r's block, so the inverse is stored in r without a further matrix to
    // copy from.
    Eigen::Map<RowMajorMatrix>(r.data, r.rows, r.cols) = lu.inverse();
    return r;
}

MyMatrix MyMatrix::luSolve(MyMatrix A, MyMatrix b)
{
    // A square system and one right side of its height; anything else gives the
    // empty matrix.
    if (A.rows != A.cols || !A.data || b.cols != 1 || b.rows != A.rows || !b.data)
        return MyMatrix();
    Eigen::Map<RowMajorMatrix> a(A.data, A.rows, A.cols);
    const Eigen::PartialPivLU<Eigen::Ref<RowMajorMatrix>> lu(a);
    MyMatrix x(1, A.rows);
    // b is read through a view and x is written through one; x is a separate block, so the right
    // side is not overwritten while it is being solved.
    Eigen::Map<Eigen::VectorXd>(x.data, x.rows) = lu.solve(Eigen::Map<const Eigen::VectorXd>(b.data, b.rows));
    return x;
}
