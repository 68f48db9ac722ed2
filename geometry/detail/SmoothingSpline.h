// The working state of one cubic smoothing spline fit (Reinsch): the band matrices R
// and Q'W^-1 Q, Q'y and the pre-filtered residuals that the automatic choice of the
// smoothing parameter reads. Each call builds its own, so fits may run on several
// threads at once.
#pragma once

#include <vector>

class SmoothingSpline {
public:
    // See GeomUtil::SmoothSpline.
    static double* smoothing_spline(const double* data, const double* weights, double lambda, double* at,
                                    short mode);

    // The upward search for a bracket of the automatic smoothing parameter steps by 10
    // from 10 at most this many times: data already smoother than its filtered copy
    // would otherwise step on forever.
    static constexpr int kMaxBracketSteps = 1000;

    // The pre-filters: windows of w (odd) points centred on each value, ends extended
    // with copies of the end values, weights 1, 2, .., k-1, k-1, k-1, .., 2, 1 with
    // k = (w + 1)/2.
    static std::vector<double> moving_weighted_mean(const std::vector<double>& y, int w);
    // The middle of the sorted weighted values (weight times value, not the value).
    static std::vector<double> moving_weighted_median(const std::vector<double>& y, int w);
    // The pre-filter window for n points.
    static int FilterWindow(int n);

private:
    SmoothingSpline() = default;

    // Solves the system P x = rhs of the last formSystem by elimination without
    // pivoting, on copies of P's bands; rhs is replaced by the solution.
    void band_solve(std::vector<double>& rhs);
    void setUp(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& w);
    // P = R + lambda Q'W^-1 Q, symmetric with two diagonals on each side.
    void formSystem(double lambda);
    // gamma of P gamma = Q'y for the last formSystem.
    void solveGamma(std::vector<double>& gamma);
    void timesR(const std::vector<double>& v, std::vector<double>& out) const;
    // Q v, n values.
    void timesQ(const std::vector<double>& v, std::vector<double>& out) const;
    double smoothing_criterion(double lambda);
    double chooseLambda(double lambda);

    int n_ = 0;
    int m_ = 0; // n - 2
    std::vector<double> y_;
    std::vector<double> w_;
    // Column j of Q holds q0, q1, q2 in rows j, j + 1, j + 2.
    std::vector<double> q0_, q1_, q2_;
    std::vector<double> r0_, r1_;          // R: diagonal, first off-diagonal
    std::vector<double> s0_, s1_, s2_;     // Q'W^-1 Q: diagonal and two off-diagonals
    std::vector<double> qty_;              // Q'y
    std::vector<double> residual_;         // filtered - y
    // Working storage of the criterion, sized once per fit: the search calls it some
    // hundreds of times on long data.
    std::vector<double> p0_, p1_, p2_;     // bands of P
    std::vector<double> d_, u1_, u2_, l1_, l2_;
    std::vector<double> gamma_, rgamma_, qg_, qz_;
};
