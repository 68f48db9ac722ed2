// The band matrix's factorisation and solve through LAPACKE, on LAPACK's own column-major
// band storage so that nothing is copied or transposed on the way.
#include "analysis/struct/BandMatrix.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

static_assert(std::is_same_v<lapack_int, int>, "the pivots are kept as int");

namespace {

constexpr double kTinyPivot = 1.0e-20;

} // namespace

void BandMatrix::Reset(int n, int lower, int upper)
{
    m_n = std::max(n, 0);
    m_lower = std::clamp(lower, 0, std::max(m_n - 1, 0));
    m_upper = std::clamp(upper, 0, std::max(m_n - 1, 0));
    m_stride = 2 * m_lower + m_upper + 1;
    m_store.assign(static_cast<std::size_t>(m_stride) * m_n, 0.0);
    m_pivots.assign(static_cast<std::size_t>(m_n), 0);
}

void BandMatrix::Zero() { std::fill(m_store.begin(), m_store.end(), 0.0); }

void BandMatrix::Release()
{
    m_n = m_lower = m_upper = 0;
    m_stride = 1;
    m_store = std::vector<double>();
    m_pivots = std::vector<int>();
}

void BandMatrix::TransposeTimes(const double* x, double* y) const
{
    for (int j = 0; j < m_n; ++j) {
        const int first = std::max(0, j - m_upper);
        const int last = std::min(m_n - 1, j + m_lower);
        const double* column = m_store.data() + Offset(0, j);
        double sum = 0.0;
        for (int i = first; i <= last; ++i)
            sum += column[i] * x[i];
        y[j] = sum;
    }
}

bool BandMatrix::Factorize()
{
    if (m_n == 0)
        return true;
    // A row of zeros has no pivot whatever the row swaps: singular, before anything moves.
    // A row's own diagonal is almost always a value, so only the rows without one are
    // read along: the whole band is read again by the factorisation, not here.
    for (int i = 0; i < m_n; ++i) {
        if ((*this)(i, i) != 0.0)
            continue;
        const int first = std::max(0, i - m_lower);
        const int last = std::min(m_n - 1, i + m_upper);
        bool hasValue = false;
        for (int j = first; j <= last && !hasValue; ++j)
            hasValue = (*this)(i, j) != 0.0;
        if (!hasValue)
            return false;
    }
    const lapack_int info = LAPACKE_dgbtrf(LAPACK_COL_MAJOR, m_n, m_n, m_lower, m_upper, m_store.data(), m_stride,
                                           m_pivots.data());
    if (info > 0) {
        // A column with no pivot was left unreduced, its multipliers zero: a tiny pivot
        // makes the factors those of a matrix that differs from this one by that much.
        // U's diagonal is row kl + ku of the storage.
        for (int j = 0; j < m_n; ++j) {
            double& pivot = m_store[static_cast<std::size_t>(j) * m_stride + m_lower + m_upper];
            if (pivot == 0.0)
                pivot = kTinyPivot;
        }
    }
    return true;
}

void BandMatrix::Solve(double* b) const
{
    if (m_n == 0)
        return;
    LAPACKE_dgbtrs(LAPACK_COL_MAJOR, 'N', m_n, m_lower, m_upper, 1, m_store.data(), m_stride, m_pivots.data(), b,
                   m_n);
}
