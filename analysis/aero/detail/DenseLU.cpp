// The LU solve of the circulation systems through LAPACKE, on the caller's column-major
// matrix: the row-major interface would transpose it into a copy of its own and back.
#include "analysis/aero/detail/DenseLU.h"

#include <lapacke.h>

namespace denselu {

bool Solve(std::vector<double>& a, std::vector<double>& b, int n)
{
    if (n <= 0 || a.size() < static_cast<size_t>(n) * static_cast<size_t>(n) || b.size() < static_cast<size_t>(n))
        return false;
    std::vector<lapack_int> pivots(static_cast<size_t>(n));
    return LAPACKE_dgesv(LAPACK_COL_MAJOR, n, 1, a.data(), n, pivots.data(), b.data(), n) == 0;
}

} // namespace denselu
