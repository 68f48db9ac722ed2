// The dense LU factorisation with partial pivoting and its solve, over the platform's
// LAPACK, for the vortex lattices' circulation systems.
#pragma once

#include <vector>

namespace denselu {

// Solves a x = b in place for one right-hand side: a (n x n, column-major, as LAPACK
// stores it, so that nothing is copied) becomes its factors and b the solution. False
// when the factorisation or the solve reports a fault (a singular matrix included); b
// is then not a solution.
bool Solve(std::vector<double>& a, std::vector<double>& b, int n);

} // namespace denselu
