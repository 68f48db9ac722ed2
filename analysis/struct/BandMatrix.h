// A square band matrix, stored as LAPACK stores one (column by column, with room for the
// fill-in of row swaps), with its LU factorisation with partial pivoting and the solve on
// the factors. Indices are 0-based.
#pragma once

#include <vector>

class BandMatrix {
public:
    BandMatrix() = default;
    // n x n, every element more than `lower` below or `upper` above the diagonal zero;
    // all elements 0. Storage of the same shape is reused.
    BandMatrix(int n, int lower, int upper) { Reset(n, lower, upper); }
    void Reset(int n, int lower, int upper);
    void Zero();
    // Gives back the storage; the matrix is then 0 x 0.
    void Release();

    int Size() const { return m_n; }
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    bool InBand(int i, int j) const { return i - j <= m_lower && j - i <= m_upper; }
    // An element inside the band (InBand), before Factorize.
    double& operator()(int i, int j) { return m_store[Offset(i, j)]; }
    double operator()(int i, int j) const { return m_store[Offset(i, j)]; }
    // Any element: 0 outside the band.
    double At(int i, int j) const { return InBand(i, j) ? (*this)(i, j) : 0.0; }

    // y = A^T x (n values each), each y[j] summed over the rows in order.
    void TransposeTimes(const double* x, double* y) const;

    // LU factorisation with partial pivoting in place. False, the matrix unchanged, when a
    // row is all zeros. A zero pivot is replaced by 1e-20 so that the factors stay finite.
    bool Factorize();
    // Solves A x = b with the factors; b (n values) is replaced by x.
    void Solve(double* b) const;

private:
    int Offset(int i, int j) const { return j * m_stride + m_lower + m_upper + i - j; }

    int m_n = 0;
    int m_lower = 0;
    int m_upper = 0;
    // Rows of LAPACK's band storage a column: the band and `lower` more for the fill-in.
    int m_stride = 1;
    std::vector<double> m_store;
    std::vector<int> m_pivots;
};
