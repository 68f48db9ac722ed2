// The dense row matrix and vector in which matrices cross to and from the matrix
// library's interface (MyMatrix::copyMtl, MyMatrix::fromMtl). Our own plain holders:
// only their shape and row-major elements cross the boundary.
#pragma once

#include <cstddef>
#include <vector>

namespace mtl {

// nrows x ncols doubles, row-major, zero when made.
class row_matrix {
public:
    row_matrix() = default;
    row_matrix(int nrows, int ncols)
        : m_rows(nrows > 0 ? nrows : 0), m_cols(ncols > 0 ? ncols : 0),
          m_values(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols), 0.0)
    {
    }

    int nrows() const { return m_rows; }
    int ncols() const { return m_cols; }
    double& operator()(int r, int c) { return m_values[index(r, c)]; }
    double operator()(int r, int c) const { return m_values[index(r, c)]; }
    double* data() { return m_values.data(); }
    const double* data() const { return m_values.data(); }

private:
    std::size_t index(int r, int c) const
    {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(c);
    }

    int m_rows = 0;
    int m_cols = 0;
    std::vector<double> m_values;
};

// n doubles, zero when made.
class dense1D {
public:
    dense1D() = default;
    explicit dense1D(int n) : m_values(static_cast<std::size_t>(n > 0 ? n : 0), 0.0) {}

    int size() const { return static_cast<int>(m_values.size()); }
    double& operator[](int i) { return m_values[static_cast<std::size_t>(i)]; }
    double operator[](int i) const { return m_values[static_cast<std::size_t>(i)]; }
    double* data() { return m_values.data(); }
    const double* data() const { return m_values.data(); }

private:
    std::vector<double> m_values;
};

} // namespace mtl
