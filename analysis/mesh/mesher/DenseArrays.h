// The containers the mesher layer exchanges with its callers: a vector, a matrix whose
// columns are the items (a node is a column (x, z), an edge a column (first, second),
// a triangle a column of three node indices) and a small fixed matrix. Plain types
// only, so that the mesher's own heavy headers stay inside its one source file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace cm2 {

template <class T>
class dense1D {
public:
    dense1D() = default;
    explicit dense1D(size_t n, const T& v = T()) : m_v(n, v) {}

    size_t size() const { return m_v.size(); }
    bool empty() const { return m_v.empty(); }
    void resize(size_t n, const T& v = T()) { m_v.resize(n, v); }
    void reserve(size_t n) { m_v.reserve(n); }
    void clear() { m_v.clear(); }
    void push_back(const T& v) { m_v.push_back(v); }
    T& operator[](size_t i) { return m_v[i]; }
    const T& operator[](size_t i) const { return m_v[i]; }
    T& front() { return m_v.front(); }
    const T& front() const { return m_v.front(); }
    T& back() { return m_v.back(); }
    const T& back() const { return m_v.back(); }
    T* data() { return m_v.data(); }
    const T* data() const { return m_v.data(); }
    auto begin() { return m_v.begin(); }
    auto end() { return m_v.end(); }
    auto begin() const { return m_v.begin(); }
    auto end() const { return m_v.end(); }
    bool operator==(const dense1D&) const = default;

private:
    std::vector<T> m_v;
};

// Stored column by column: entry (r, c) at r + c x rows. Growing the column count
// appends columns and keeps the existing ones.
template <class T>
class dense2D {
public:
    dense2D() = default;
    dense2D(size_t rows, size_t cols) : m_rows(rows), m_cols(cols), m_v(rows * cols) {}
    dense2D(size_t rows, size_t cols, const T& v) : m_rows(rows), m_cols(cols), m_v(rows * cols, v) {}

    size_t rows() const { return m_rows; }
    size_t cols() const { return m_cols; }
    bool empty() const { return m_cols == 0; }
    T& operator()(size_t r, size_t c) { return m_v[r + c * m_rows]; }
    const T& operator()(size_t r, size_t c) const { return m_v[r + c * m_rows]; }
    T* col(size_t c) { return m_v.data() + c * m_rows; }
    const T* col(size_t c) const { return m_v.data() + c * m_rows; }
    T* data() { return m_v.data(); }
    const T* data() const { return m_v.data(); }

    // Room for this many columns of the current row count.
    void reserve(size_t cols) { m_v.reserve(cols * m_rows); }
    // A change of the row count starts the matrix afresh; a change of the column
    // count alone keeps the columns both sizes share.
    void resize(size_t rows, size_t cols, const T& v = T())
    {
        if (rows != m_rows)
            m_v.assign(rows * cols, v);
        else
            m_v.resize(rows * cols, v);
        m_rows = rows;
        m_cols = cols;
    }
    void clear()
    {
        m_v.clear();
        m_cols = 0;
    }
    // A matrix without rows takes the column's length as its row count.
    void push_back(const T* column, size_t rows)
    {
        if (m_cols == 0 && m_rows != rows) {
            m_rows = rows;
            m_v.clear();
        }
        m_v.insert(m_v.end(), column, column + std::min(rows, m_rows));
        m_v.resize((m_cols + 1) * m_rows);
        ++m_cols;
    }
    void push_back(T a, T b)
    {
        const T column[2] = {a, b};
        push_back(column, 2);
    }
    // The column goes in at position c; the later columns move one place up.
    void insert_col(size_t c, const T* column)
    {
        m_v.insert(m_v.begin() + static_cast<std::ptrdiff_t>(std::min(c, m_cols) * m_rows), column, column + m_rows);
        ++m_cols;
    }
    void erase_col(size_t c)
    {
        auto at = m_v.begin() + static_cast<std::ptrdiff_t>(c * m_rows);
        m_v.erase(at, at + static_cast<std::ptrdiff_t>(m_rows));
        --m_cols;
    }
    // Appends the other matrix's columns; both must have the same row count.
    void append(const dense2D& o)
    {
        if (m_cols == 0)
            m_rows = o.m_rows;
        m_v.insert(m_v.end(), o.m_v.begin(), o.m_v.end());
        m_cols += o.m_cols;
    }
    bool operator==(const dense2D&) const = default;

private:
    size_t m_rows = 0;
    size_t m_cols = 0;
    std::vector<T> m_v;
};

// Stored row by row.
template <class T, int R, int C>
class matrix_fixed {
public:
    matrix_fixed() = default;
    explicit matrix_fixed(const T& v) { std::fill(m_v, m_v + R * C, v); }
    T& operator()(int r, int c) { return m_v[r * C + c]; }
    const T& operator()(int r, int c) const { return m_v[r * C + c]; }
    T* data() { return m_v; }
    const T* data() const { return m_v; }
    static constexpr int rows() { return R; }
    static constexpr int cols() { return C; }

private:
    T m_v[R * C] = {};
};

} // namespace cm2
