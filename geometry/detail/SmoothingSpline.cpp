// Cubic smoothing spline (Reinsch): fitted values minimising the weighted squared
// residuals plus lambda times the integral of the squared second derivative, evaluated
// through the clamped Hermite spline of the fitted values.
#include "geometry/detail/SmoothingSpline.h"

#include "geometry/HArray.h"
#include "geometry/detail/HermiteInterpolation.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The automatic smoothing parameter is searched to this width.
constexpr double kLambdaTolerance = 1e-4;
// First bracket end and step of the upward bracket search.
constexpr double kBracketStep = 10.0;

enum class Order { Increasing, Decreasing, Neither };

// Strict in both directions, so one pair of equal neighbours gives Neither. A single point passes
// both tests and counts as Increasing.
Order OrderOf(const std::vector<double>& x)
{
    bool up = true;
    bool down = true;
    for (size_t i = 1; i < x.size(); ++i) {
        up = up && x[i] > x[i - 1];
        down = down && x[i] < x[i - 1];
    }
    return up ? Order::Increasing : (down ? Order::Decreasing : Order::Neither);
}

// Weight of window position p (0-based) in a window of w points.
double WindowWeight(int p, int w)
{
    // Weights climb from 1 at the ends and are capped at k - 1, one short of a full peak: a window
    // of 5 has k = 3 and weights 1, 2, 2, 2, 1. A window of 1 would weigh 0, so w must be at least
    // 3.
    const int k = (w + 1) / 2;
    const int fromEnd = std::min(p, w - 1 - p);
    return std::min(fromEnd + 1, k - 1);
}

} // namespace

int SmoothingSpline::FilterWindow(int n)
{
    // A tenth of the points but at least 5, then made odd so that the window has a centre: 100
    // points give 10 and then 11. With 4 points the minimum of 5 does not fit, and n - 1 = 3 is
    // used.
    const int m = std::max(n / 10, 5);
    const int w = m <= n ? m : n - 1;
    return w | 1;
}

std::vector<double> SmoothingSpline::moving_weighted_mean(const std::vector<double>& y, int w)
{
    const int n = static_cast<int>(y.size());
    const int half = (w - 1) / 2;
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        double weights = 0.0;
        for (int p = 0; p < w; ++p) {
            // Positions past either end repeat the end value, so each point sees a full window and
            // the weights keep the same total.
            const int j = std::clamp(i - half + p, 0, n - 1);
            const double wt = WindowWeight(p, w);
            sum += wt * y[j];
            weights += wt;
        }
        out[i] = sum / weights;
    }
    return out;
}

std::vector<double> SmoothingSpline::moving_weighted_median(const std::vector<double>& y, int w)
{
    const int n = static_cast<int>(y.size());
    const int half = (w - 1) / 2;
    std::vector<double> out(n);
    std::vector<double> window(w);
    for (int i = 0; i < n; ++i) {
        for (int p = 0; p < w; ++p)
            window[p] = WindowWeight(p, w) * y[std::clamp(i - half + p, 0, n - 1)];
        std::sort(window.begin(), window.end());
        out[i] = window[w / 2];
    }
    return out;
}

// Solves P * z = rhs in place by elimination without row exchanges. That relies on nonzero pivots,
// which increasing abscissae, positive weights and lambda >= 0 provide by making P positive
// definite. The elimination works on copies of the bands, so P can be solved again for another
// right side without a new formSystem.
void SmoothingSpline::band_solve(std::vector<double>& rhs)
{
    const int m = m_;
    d_ = p0_;
    u1_ = p1_;
    u2_ = p2_;
    // Below the diagonal the matrix mirrors the bands; l1[k] = P(k, k-1), l2[k] = P(k, k-2).
    l1_.assign(m, 0.0);
    l2_.assign(m, 0.0);
    for (int k = 1; k < m; ++k)
        l1_[k] = p1_[k - 1];
    for (int k = 2; k < m; ++k)
        l2_[k] = p2_[k - 2];
    for (int i = 0; i < m; ++i) {
        if (i + 1 < m) {
            const double f = l1_[i + 1] / d_[i];
            d_[i + 1] -= f * u1_[i];
            u1_[i + 1] -= f * u2_[i];
            rhs[i + 1] -= f * rhs[i];
        }
        if (i + 2 < m) {
            const double f = l2_[i + 2] / d_[i];
            // Clearing the entry two below the pivot also changes its neighbour in that row, which
            // is the l1 entry the next pass divides by its pivot. u2 needs no update, because
            // nothing lies beyond the second band.
            l1_[i + 2] -= f * u1_[i];
            d_[i + 2] -= f * u2_[i];
            rhs[i + 2] -= f * rhs[i];
        }
    }
    // Back substitution runs from the last row up, as each unknown needs the two after it, already
    // solved in rhs.
    for (int i = m - 1; i >= 0; --i) {
        double v = rhs[i];
        if (i + 1 < m)
            v -= u1_[i] * rhs[i + 1];
        if (i + 2 < m)
            v -= u2_[i] * rhs[i + 2];
        rhs[i] = v / d_[i];
    }
}

// Prepares all that does not depend on lambda, so that each trial of the search only recombines
// bands. Requires at least three points, strictly increasing x and nonzero weights, since spacings
// and weights are divisors.
void SmoothingSpline::setUp(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& w)
{
    n_ = static_cast<int>(x.size());
    m_ = n_ - 2;
    y_ = y;
    w_ = w;
    std::vector<double> h(n_ - 1);
    for (int i = 0; i + 1 < n_; ++i)
        h[i] = x[i + 1] - x[i];
    q0_.assign(m_, 0.0);
    q1_.assign(m_, 0.0);
    q2_.assign(m_, 0.0);
    r0_.assign(m_, 0.0);
    r1_.assign(m_, 0.0);
    // Column j of Q takes the change of slope at point j + 1 from points j to j + 2. With spacings
    // of 1 it is 1, -2, 1, and R has 2/3 on the diagonal and 1/6 beside it.
    for (int j = 0; j < m_; ++j) {
        q0_[j] = 1.0 / h[j];
        q1_[j] = -(1.0 / h[j] + 1.0 / h[j + 1]);
        q2_[j] = 1.0 / h[j + 1];
        r0_[j] = (h[j] + h[j + 1]) / 3.0;
        r1_[j] = h[j + 1] / 6.0;
    }
    s0_.assign(m_, 0.0);
    s1_.assign(m_, 0.0);
    s2_.assign(m_, 0.0);
    qty_.assign(m_, 0.0);
    for (int j = 0; j < m_; ++j) {
        // The bands of Q^T W^-1 Q: neighbouring columns share two points and columns two apart
        // share one, hence no more than two bands off the diagonal.
        s0_[j] = q0_[j] * q0_[j] / w_[j] + q1_[j] * q1_[j] / w_[j + 1] + q2_[j] * q2_[j] / w_[j + 2];
        if (j + 1 < m_)
            s1_[j] = q1_[j] * q0_[j + 1] / w_[j + 1] + q2_[j] * q1_[j + 1] / w_[j + 2];
        if (j + 2 < m_)
            s2_[j] = q2_[j] * q0_[j + 2] / w_[j + 2];
        qty_[j] = q0_[j] * y[j] + q1_[j] * y[j + 1] + q2_[j] * y[j + 2];
    }
    p0_.assign(m_, 0.0);
    p1_.assign(m_, 0.0);
    p2_.assign(m_, 0.0);
}

// Must run before solveGamma or band_solve whenever lambda changes, because both read the bands
// p0_, p1_ and p2_ left here.
void SmoothingSpline::formSystem(double lambda)
{
    for (int j = 0; j < m_; ++j) {
        p0_[j] = r0_[j] + lambda * s0_[j];
        p1_[j] = r1_[j] + lambda * s1_[j];
        p2_[j] = lambda * s2_[j];
    }
}

void SmoothingSpline::solveGamma(std::vector<double>& gamma)
{
    // Copied because band_solve overwrites its right side, and qty_ is needed again for the next
    // lambda.
    gamma = qty_;
    band_solve(gamma);
}

void SmoothingSpline::timesR(const std::vector<double>& v, std::vector<double>& out) const
{
    out.resize(m_);
    for (int j = 0; j < m_; ++j) {
        double s = r0_[j] * v[j];
        // R is symmetric and only its upper band is stored, so the entry left of the diagonal is
        // read from the row above.
        if (j > 0)
            s += r1_[j - 1] * v[j - 1];
        if (j + 1 < m_)
            s += r1_[j] * v[j + 1];
        out[j] = s;
    }
}

// Spreads m_ interior values over n_ points, each adding to three neighbouring results, which is
// why out has to start at zero.
void SmoothingSpline::timesQ(const std::vector<double>& v, std::vector<double>& out) const
{
    out.assign(n_, 0.0);
    for (int j = 0; j < m_; ++j) {
        out[j] += q0_[j] * v[j];
        out[j + 1] += q1_[j] * v[j];
        out[j + 2] += q2_[j] * v[j];
    }
}

// Half the derivative with respect to lambda of the squared distance between the
// fitted and the pre-filtered values: its root is the lambda that fits the filtered
// data best.
double SmoothingSpline::smoothing_criterion(double lambda)
{
    formSystem(lambda);
    solveGamma(gamma_);
    timesQ(gamma_, qg_);
    timesR(gamma_, rgamma_);
    band_solve(rgamma_); // P^-1 R gamma
    timesQ(rgamma_, qz_);
    double sum = 0.0;
    // The fit is y - lambda * qg / w, so the bracket is the filtered value minus the fitted one,
    // and qz / w is the rate at which the fit falls as lambda grows. A negative sum means that a
    // larger lambda still brings the two closer.
    for (int i = 0; i < n_; ++i)
        sum += (qz_[i] / w_[i]) * (lambda * (qg_[i] / w_[i]) + residual_[i]);
    return sum;
}

// Takes the negative lambda as a selector: below -2 the median filter, otherwise, -2 included, the
// mean. residual_ must be filled before the first call of smoothing_criterion, which reads it.
double SmoothingSpline::chooseLambda(double lambda)
{
    const int w = FilterWindow(n_);
    const std::vector<double> filtered = lambda < -2.0 ? moving_weighted_median(y_, w) : moving_weighted_mean(y_, w);
    residual_.resize(n_);
    for (int i = 0; i < n_; ++i)
        residual_[i] = filtered[i] - y_[i];
    double hi = kBracketStep;
    // The step limit ends the search when the criterion stays negative; the bisection then closes
    // in on the last hi.
    for (int step = 0; step < kMaxBracketSteps && smoothing_criterion(hi) < 0.0; ++step)
        hi += kBracketStep;
    double lo = 0.0;
    double mid;
    // lo stays at 0 even when hi has moved, so the whole range is halved. From a width of 10 it
    // takes 17 halvings to get within the tolerance (10 / 131072 is about 0.00008).
    do {
        mid = (lo + hi) / 2.0;
        if (smoothing_criterion(mid) <= 0.0)
            lo = mid;
        else
            hi = mid;
    } while (hi - lo > kLambdaTolerance);
    return mid;
}

// A lambda of 0, or fewer than three points, leaves the values as given and only interpolates; a
// positive lambda is used directly and a negative one has chooseLambda pick it.
double* SmoothingSpline::smoothing_spline(const double* data, const double* weights, double lambda, double* at,
                                          short mode)
{
    const int n = HArray::Rows(data);
    if (data == nullptr || n <= 0 || HArray::Cols(data) < 2)
        return nullptr;
    if (weights != nullptr && HArray::Count(weights) < n)
        return nullptr;
    std::vector<double> x(n), y(n), w(n, 1.0);
    for (int i = 0; i < n; ++i) {
        x[i] = HArray::At(data, i + 1, 1);
        y[i] = HArray::At(data, i + 1, 2);
        if (weights != nullptr)
            w[i] = HArray::Value(weights, i);
    }
    HArrayOwner ownAt;
    if (at == nullptr) {
        ownAt.reset(HArray::Alloc(n, 1));
        if (ownAt == nullptr)
            return nullptr;
        // Filled before any reversal below, so with decreasing data the default positions keep the
        // caller's order.
        for (int i = 0; i < n; ++i)
            HArray::Value(ownAt.get(), i) = x[i];
        at = ownAt.get();
    }
    // The fit does not depend on the order of the points; the spline through the fitted
    // values needs them by increasing x.
    const Order order = OrderOf(x);
    if (order == Order::Decreasing) {
        std::reverse(x.begin(), x.end());
        std::reverse(y.begin(), y.end());
        std::reverse(w.begin(), w.end());
    }
    std::vector<double> g = y;
    if (n >= 3 && lambda != 0.0) {
        // Equal or unordered abscissae leave the smoothing system undefined.
        if (order == Order::Neither)
            return nullptr;
        SmoothingSpline fit;
        fit.setUp(x, y, w);
        const double lam = lambda >= 0.0 ? lambda : fit.chooseLambda(lambda);
        fit.formSystem(lam);
        fit.solveGamma(fit.gamma_);
        fit.timesQ(fit.gamma_, fit.qg_);
        // The correction is divided by the point's weight, so heavier points stay closer to their
        // data: with lam = 4 and qg = 0.5 the value moves by 2 at weight 1 but by 0.5 at weight 4.
        for (int i = 0; i < n; ++i)
            g[i] = y[i] - lam / w[i] * fit.qg_[i];
    }
    const HArrayOwner table(HArray::Alloc(n, 2));
    double* result = nullptr;
    if (table != nullptr) {
        for (int i = 0; i < n; ++i) {
            HArray::At(table.get(), i + 1, 1) = x[i];
            HArray::At(table.get(), i + 1, 2) = g[i];
        }
        result = HermiteInterpolation::Run(table.get(), at, 1.0, 0, nullptr, 5, mode);
    }
    // For a nonzero mode the first column is overwritten with the evaluation positions, row k + 1
    // taking position k.
    if (result != nullptr && mode != 0) {
        const long long count = HArray::Count(at);
        for (long long k = 0; k < count; ++k)
            HArray::At(result, static_cast<int>(k + 1), 1) = HArray::Value(at, k);
    }
    return result;
}
