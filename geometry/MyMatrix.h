// The dense matrix of doubles: the small linear algebra of curve chains and patches,
// the 4x4 transforms handed to OpenGL, and column vectors of points.
// Sizes are given column count first everywhere except operator(), which takes (row, col).
#pragma once

#include "platform/Assert.h"

#include <cstdio>

class Point2d;
class Point3d;
class Point3i;

namespace mtl {
class row_matrix;
class dense1D;
}

class MyMatrix {
public:
    int rows = 0;
    int cols = 0;
    // rows * cols elements, row-major; null for an empty matrix.
    double* data = nullptr;
    // Column-major copy of a 4x4 matrix for OpenGL, filled only by GetGLMatrix.
    double glMatrix[16] = {};

    MyMatrix() = default;
    // rows x cols of zeros.
    MyMatrix(int cols, int rows);
    MyMatrix(const MyMatrix& m);
    MyMatrix(MyMatrix&& m) noexcept;
    // 3x1 column vectors (x, y, z).
    explicit MyMatrix(const Point3d& p);
    explicit MyMatrix(const Point3i& p);
    MyMatrix& operator=(const MyMatrix& m);
    MyMatrix& operator=(MyMatrix&& m) noexcept;
    ~MyMatrix();

    // Frees the block and allocates a new zeroed one.
    void size(int cols, int rows);
    // A copy of the elements, row-major, from array new; the caller frees it.
    double* to_array() const;
    // Takes rows * cols doubles from src and the given dimensions.
    void from_array(const double* src, int cols, int rows);
    void Zero();

    void operator()(int row, int col, double v) { data[index(row, col)] = v; }
    double& operator()(int row, int col) { return data[index(row, col)]; }
    const double& operator()(int row, int col) const { return data[index(row, col)]; }

    // Size mismatches give a copy of this matrix (with a message for + and *).
    MyMatrix operator+(const MyMatrix& m) const;
    MyMatrix operator-(const MyMatrix& m) const;
    MyMatrix operator*(const MyMatrix& m) const;
    MyMatrix operator*(double s) const;
    // New heap matrices, deleted by the caller; null on a size mismatch.
    MyMatrix* add(const MyMatrix* m) const;
    MyMatrix* multiply(const MyMatrix* m) const;

    // Block operations with m's top-left element at (row, col). A block that does not
    // fit is reported and leaves this matrix unchanged.
    void insert(const MyMatrix& m, int col, int row);
    void insert_add(const MyMatrix* m, int col, int row);
    void insert_subtract(const MyMatrix* m, int col, int row);

    MyMatrix transpose() const;
    // Without the given row and column.
    MyMatrix submatrix(int col, int row) const;
    // Cofactor expansion: meant for square matrices of size 2 to 4.
    double determinant() const;
    MyMatrix cofactors() const;
    // Cofactor inverse; a singular matrix is reported and returned unchanged.
    MyMatrix inverse() const;

    // Rows 0-2 of column c as a rows x 1 matrix, further elements 0.
    MyMatrix colVector(int c) const;
    void setColVector(int c, const Point3d& p);
    double norm() const;
    double trace() const;
    double sum() const;
    // The largest element (not the largest magnitude).
    double find_max() const;

    // 3x3: M p; 4x4: affine, without division by the fourth row; else (0, 0, 0).
    Point3d operator*(const Point3d& p) const;
    // As above, each component truncated toward zero (for 4x4 truncated before and
    // after the translation is added).
    Point3i operator*(const Point3i& p) const;
    // (e0/w, e1/w, e2/w) of a 4x1 or 1x4 matrix with w = e3 != 0, else (0, 0, 0).
    Point3d GetQuadVector() const;

    void printout() const;
    void printout(FILE* f) const;

    // Small random values (rand()/32767 * 0.001) everywhere but element 0, after
    // seeding the run-time generator with the current time.
    static MyMatrix rand(int cols, int rows);

    static MyMatrix BuildIdentity();
    static MyMatrix BuildTranslation(const Point3d& t);
    static MyMatrix BuildScale(const Point3d& s);
    static MyMatrix BuildScale(double s);
    // Right-handed rotation by angle radians about the axis (normalised here).
    static MyMatrix BuildRotation(const Point3d& axis, double angle);
    // fovy in degrees.
    static MyMatrix BuildProjectionMatrix(double fovy, double aspect, double zNear, double zFar);
    static MyMatrix BuildOrtho(const Point3d& lo, const Point3d& hi);
    static MyMatrix BuildLookAtMatrix(const Point3d& eye, const Point3d& target, const Point3d& up);
    static MyMatrix BuildVertVector(const Point3d& p);
    static MyMatrix BuildHorizVector(const Point3d& p);
    // The column-major copy of a 4x4 matrix; other sizes leave the buffer untouched.
    double* GetGLMatrix();

    // Bridge to the dense row matrix and vector of the matrix library's interface.
    void copyMtl(mtl::row_matrix& m) const;
    void copyMtl(mtl::dense1D& v) const;
    static MyMatrix fromMtl(const mtl::row_matrix& m);
    static MyMatrix fromMtl(const mtl::dense1D& v);
    // Inverse and solve through an LU factorisation with partial pivoting. A singular
    // matrix is not detected: its factors give non-finite elements.
    static MyMatrix luInverse(MyMatrix A);
    static MyMatrix luSolve(MyMatrix A, MyMatrix b);

private:
    // The row-major place of (row, col), which must lie inside the matrix.
    int index(int row, int col) const
    {
        QUORR_ASSERT(row >= 0 && row < rows && col >= 0 && col < cols);
        return row * cols + col;
    }
    void allocate(int cols, int rows);
    bool block_fits(const MyMatrix& m, int col, int row) const;
};
