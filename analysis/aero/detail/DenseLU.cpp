// The LU solve of the circulation systems through LAPACKE (row-major).
#include "analysis/aero/detail/DenseLU.h"

#include <lapacke.h>

namespace denselu {

bool Solve(std::vector<double>& a, std::vector<double>& b, int n)
{
    if (n <= 0 || a.size() < static_cast<size_t>(n) * static_cast<size_t>(n) || b.size() < static_cast<size_t>(n))
        return false;
    std::vector<lapack_int> pivots(static_cast<size_t>(n));
    if (LAPACKE_dgetrf(LAPACK_ROW_MAJOR, n, n, a.data(), n, pivots.data()) != 0)
        return false;
    return LAPACKE_dgetrs(LAPACK_ROW_MAJOR, 'N', n, 1, a.data(), n, pivots.data(), b.data(), 1) == 0;
}

} // namespace denselu
