// The Newton iteration, its line search, the forward-difference Jacobian, the LU
// decomposition and back substitution, and the error routine of the grid solver.
#include "analysis/struct/NewtonRaphson.h"

#include "analysis/core/Constants.h"
#include "platform/NumericLocale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <new>
#include <vector>

NewtonRaphsonError::NewtonRaphsonError(const char* message) : std::runtime_error(message) {}

NewtonRaphsonError::~NewtonRaphsonError() = default;

namespace {

// The replacement of a zero pivot, so that a singular matrix still gives finite factors.
constexpr double kTinyPivot = 1.0e-20;

// Columns factored together before the rows below them are brought up to date: the
// updates of a panel pass over each trailing row once instead of once per column.
constexpr int kPanelColumns = 32;
// Trailing columns updated together, so that the panel's rows of them stay in cache.
constexpr int kTrailingChunk = 512;

// The larger of two values as the solver has always taken it: b unless a is larger,
// so that a value that is not a number gives way to b.
double Larger(double a, double b) { return a > b ? a : b; }

// Work storage with indices 1 to n, owned, so that every way out of a solve frees it;
// storage that cannot be had goes to the error routine with the given message.
template <class T>
std::vector<T> NewWork(int n, const char* failure)
{
    try {
        return std::vector<T>(static_cast<std::size_t>(n) + 1, T());
    } catch (const std::exception&) {
        NewtonRaphson::nrerror(failure);
    }
}

std::vector<double> NewVector(int n) { return NewWork<double>(n, "allocation failure in vector()"); }

std::vector<int> NewIntVector(int n) { return NewWork<int>(n, "allocation failure in ivector()"); }

double MaxAbs(const double* v, int n)
{
    double test = 0.0;
    for (int i = 1; i <= n; ++i)
        if (std::fabs(v[i]) > test)
            test = std::fabs(v[i]);
    return test;
}

// a[i][from..to] -= l * u[from..to]: one product subtracted from each element, so the
// order of the subtractions an element receives is the order of the calls.
void SubtractScaledRow(double* __restrict row, const double* __restrict u, double l, int from, int to)
{
    for (int j = from; j <= to; ++j)
        row[j] -= l * u[j];
}

// The products of the rows first ... last of a with their multipliers row[first ...
// last], subtracted from row[from..to] one after another in row order: four rows a pass
// (each element kept in a register between them), then the rest one at a time.
void SubtractScaledRows(double* __restrict row, double* const* a, int first, int last, int from, int to)
{
    int k = first;
    for (; k + 3 <= last; k += 4) {
        const double l0 = row[k];
        const double l1 = row[k + 1];
        const double l2 = row[k + 2];
        const double l3 = row[k + 3];
        const double* __restrict u0 = a[k];
        const double* __restrict u1 = a[k + 1];
        const double* __restrict u2 = a[k + 2];
        const double* __restrict u3 = a[k + 3];
        for (int j = from; j <= to; ++j) {
            double v = row[j];
            v -= l0 * u0[j];
            v -= l1 * u1[j];
            v -= l2 * u2[j];
            v -= l3 * u3[j];
            row[j] = v;
        }
    }
    for (; k <= last; ++k)
        SubtractScaledRow(row, a[k], row[k], from, to);
}

} // namespace

NewtonRaphson::NewtonRaphson()
{
    // Without the library's constants the defaults of the members stand.
    const Constants* constants = GetLibConstantsOrInform("NewtonRaphson");
    if (constants == nullptr)
        return;
    ALF = constants->GetLNSRCH_ALF();
    LNSRCH_TOLX = constants->GetLNSRCH_TOLX();
    TOLX = constants->GetNEWT_TOLX();
    MAXITS = constants->GetNEWT_MAXITS();
    TOLF = constants->GetNEWT_TOLF();
    TOLMIN = constants->GetNEWT_TOLMIN();
    STPMX = constants->GetNEWT_STPMX();
    EPS = constants->GetNEWT_eps();
}

NewtonRaphson::~NewtonRaphson() = default;

void NewtonRaphson::nrerror(const char* message)
{
    std::fprintf(stderr, "Numerical Recipes run-time error...\n");
    std::fprintf(stderr, "%s\n", message);
    std::fprintf(stderr, "...now exiting to system...\n");
    std::fflush(stderr);
    throw NewtonRaphsonError(message);
}

double NewtonRaphson::potential(double* x) { return fmin(x); }

double NewtonRaphson::fmin(double* x)
{
    vecfunc(nn, x, fvec);
    double sum = 0.0;
    for (int i = 1; i <= nn; ++i)
        sum += fvec[i] * fvec[i];
    return 0.5 * sum;
}

namespace {

// Moves x forward by the difference step of its size (eps of it, or eps at 0) and gives
// the step actually taken, after rounding of x + h.
double StepForward(double& x, double eps)
{
    const double from = x;
    double h = eps * std::fabs(from);
    if (h == 0.0)
        h = eps;
    x = from + h;
    return x - from;
}

} // namespace

void NewtonRaphson::fdjac(int n, double* x, double* fvecAtX, double** df)
{
    std::vector<double> f = NewVector(n);
    for (int j = 1; j <= n; ++j) {
        const double temp = x[j];
        const double h = StepForward(x[j], EPS);
        vecfunc(n, x, f.data());
        x[j] = temp;
        for (int i = 1; i <= n; ++i)
            df[i][j] = (f[i] - fvecAtX[i]) / h;
    }
}

bool NewtonRaphson::jacobianBand(int /*n*/, int* /*lower*/, int* /*upper*/) const { return false; }

void NewtonRaphson::fdjacBand(int n, double* x, double* fvecAtX, BandMatrix& df)
{
    // Columns a band's width apart touch no row in common: one evaluation of F gives the
    // differences of all of them.
    const int width = df.Lower() + df.Upper() + 1;
    std::vector<double> f = NewVector(n);
    std::vector<double> h = NewVector(n);
    std::vector<double> saved = NewVector(n);
    for (int first = 1; first <= std::min(width, n); ++first) {
        for (int j = first; j <= n; j += width) {
            saved[j] = x[j];
            h[j] = StepForward(x[j], EPS);
        }
        vecfunc(n, x, f.data());
        for (int j = first; j <= n; j += width) {
            x[j] = saved[j];
            const int top = std::max(1, j - df.Upper());
            const int bottom = std::min(n, j + df.Lower());
            for (int i = top; i <= bottom; ++i)
                df(i - 1, j - 1) = (f[i] - fvecAtX[i]) / h[j];
        }
    }
}

void NewtonRaphson::newtonStep(int n, double* x, double* fvecAtX, double* g, double* p)
{
    StepWork& work = m_stepWork;
    int lower = 0;
    int upper = 0;
    if (jacobianBand(n, &lower, &upper)) {
        BandMatrix& band = work.band;
        try {
            if (band.Size() != n || band.Lower() != lower || band.Upper() != upper)
                band.Reset(n, lower, upper);
            else
                band.Zero();
        } catch (const std::exception&) {
            nrerror("allocation failure 2 in matrix()");
        }
        fdjacBand(n, x, fvecAtX, band);
        if (g != nullptr)
            band.TransposeTimes(fvecAtX + 1, g + 1);
        for (int i = 1; i <= n; ++i)
            p[i] = -fvecAtX[i];
        if (!band.Factorize())
            nrerror("Singular matrix in routine ludcmp");
        band.Solve(p + 1);
        return;
    }
    const std::size_t width = static_cast<std::size_t>(n) + 1;
    // The rows are pointed last, so that storage only partly had is never used.
    if (work.rows.size() != width || work.block.size() != static_cast<std::size_t>(n) * width) {
        work.rows.clear();
        try {
            work.block.assign(static_cast<std::size_t>(n) * width, 0.0);
        } catch (const std::exception&) {
            nrerror("allocation failure 2 in matrix()");
        }
        work.pivots = NewIntVector(n);
        try {
            work.rows.assign(width, nullptr);
        } catch (const std::exception&) {
            nrerror("allocation failure 1 in matrix()");
        }
        for (int i = 1; i <= n; ++i)
            work.rows[i] = work.block.data() + static_cast<std::size_t>(i - 1) * width;
    }
    double** fjac = work.rows.data();
    fdjac(n, x, fvecAtX, fjac);
    if (g != nullptr) {
        // g = J^T F, each g[i] summed over the rows in order.
        std::fill(g, g + width, 0.0);
        for (int j = 1; j <= n; ++j) {
            const double fj = fvecAtX[j];
            const double* row = fjac[j];
            for (int i = 1; i <= n; ++i)
                g[i] += row[i] * fj;
        }
    }
    for (int i = 1; i <= n; ++i)
        p[i] = -fvecAtX[i];
    double d = 0.0;
    ludcmp(fjac, n, work.pivots.data(), &d);
    lubksb(fjac, n, work.pivots.data(), p);
}

void NewtonRaphson::releaseStepWork()
{
    m_stepWork.band.Release();
    m_stepWork.block = std::vector<double>();
    m_stepWork.rows = std::vector<double*>();
    m_stepWork.pivots = std::vector<int>();
}

int NewtonRaphson::newt(double* x, int n, int* check)
{
    if (n < 0)
        nrerror("allocation failure in vector()");
    std::vector<double> g = NewVector(n);
    std::vector<double> p = NewVector(n);
    std::vector<double> xold = NewVector(n);
    std::vector<double> gPotential = hasPotential() ? NewVector(n) : std::vector<double>();
    std::vector<double> fvecStore = NewVector(n);

    // fvec and nn belong to this solve only: cleared on every way out.
    struct SolveScope {
        NewtonRaphson& solver;
        ~SolveScope()
        {
            solver.fvec = nullptr;
            solver.nn = 0;
            solver.releaseStepWork();
        }
    } scope{*this};
    fvec = fvecStore.data();
    nn = n;

    double f = fmin(x);
    // A residual that is not a number would pass every test below as small, and a step
    // that is not a number would keep the line search from ever ending.
    if (!std::isfinite(f))
        nrerror("Non-finite function value in newt");
    if (MaxAbs(fvec, n) < 0.01 * TOLF) {
        *check = 0;
        return 0;
    }
    double sum = 0.0;
    for (int i = 1; i <= n; ++i)
        sum += x[i] * x[i];
    const double stpmax = STPMX * Larger(std::sqrt(sum), static_cast<double>(n));
    int its = 1;
    if (MAXITS < its)
        nrerror("MAXITS exceeded in newt");
    for (;;) {
        newtonStep(n, x, fvec, g.data(), p.data());
        for (int i = 1; i <= n; ++i)
            xold[i] = x[i];
        const double fold = f;
        double step = 0.0;
        for (int i = 1; i <= n; ++i)
            step += p[i] * p[i];
        if (!std::isfinite(step))
            nrerror("Non-finite step in newt");
        {
            platform::CLocaleScope cLocale;
            std::printf("Delta X = %.10f\n", std::sqrt(step));
        }
        std::fflush(stdout);
        // The residual at xold is the potential's gradient there: a step along which it
        // falls descends the potential.
        double descent = 0.0;
        if (hasPotential())
            for (int i = 1; i <= n; ++i)
                descent += fvec[i] * p[i];
        if (descent < 0.0) {
            const double largestBefore = MaxAbs(fvec, n);
            for (int i = 1; i <= n; ++i)
                gPotential[i] = fvec[i];
            const double potentialBefore = potential(xold.data());
            lnsrch(n, xold.data(), potentialBefore, gPotential.data(), p.data(), x, &f, stpmax, check, true,
                   largestBefore);
            // The tests below read f as F.F/2 at the new point.
            f = 0.0;
            for (int i = 1; i <= n; ++i)
                f += 0.5 * fvec[i] * fvec[i];
        } else {
            lnsrch(n, xold.data(), fold, g.data(), p.data(), x, &f, stpmax, check);
        }
        if (MaxAbs(fvec, n) < TOLF) {
            *check = 0;
            return its;
        }
        if (*check) {
            const double den = Larger(f, 0.5 * n);
            double test = 0.0;
            for (int i = 1; i <= n; ++i) {
                const double temp = std::fabs(g[i]) * Larger(std::fabs(x[i]), 1.0) / den;
                if (temp > test)
                    test = temp;
            }
            *check = test < TOLMIN ? 1 : 0;
            return its;
        }
        double test = 0.0;
        for (int i = 1; i <= n; ++i) {
            const double temp = std::fabs(x[i] - xold[i]) / Larger(std::fabs(x[i]), 1.0);
            if (temp > test)
                test = temp;
        }
        if (test < TOLX)
            return its;
        ++its;
        if (MAXITS < its)
            nrerror("MAXITS exceeded in newt");
    }
}

void NewtonRaphson::lnsrch(int n, double* xold, double fold, double* g, double* p, double* x, double* f,
                           double stpmax, int* check, bool byPotential, double largestBefore)
{
    *check = 0;
    double sum = 0.0;
    for (int i = 1; i <= n; ++i)
        sum += p[i] * p[i];
    sum = std::sqrt(sum);
    if (sum > stpmax) {
        const double scale = stpmax / sum;
        for (int i = 1; i <= n; ++i)
            p[i] *= scale;
    }
    double slope = 0.0;
    for (int i = 1; i <= n; ++i)
        slope += g[i] * p[i];
    if (slope >= 0.0)
        nrerror("Roundoff problem in lnsrch.");
    double test = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double temp = std::fabs(p[i]) / Larger(std::fabs(xold[i]), 1.0);
        if (temp > test)
            test = temp;
    }
    const double alamin = LNSRCH_TOLX / test;
    double alam = 1.0;
    double alam2 = 0.0;
    double f2 = 0.0;
    for (;;) {
        for (int i = 1; i <= n; ++i)
            x[i] = xold[i] + alam * p[i];
        *f = byPotential ? potential(x) : fmin(x);
        if (alam < alamin) {
            for (int i = 1; i <= n; ++i)
                x[i] = xold[i];
            *check = 1;
            return;
        }
        if (*f <= fold + ALF * alam * slope || (byPotential && MaxAbs(fvec, n) < largestBefore))
            return;
        double tmplam = 0.0;
        if (alam == 1.0) {
            tmplam = -slope / (2.0 * (*f - fold - slope));
        } else {
            const double rhs1 = *f - fold - alam * slope;
            const double rhs2 = f2 - fold - alam2 * slope;
            const double a = (rhs1 / (alam * alam) - rhs2 / (alam2 * alam2)) / (alam - alam2);
            const double b = (-alam2 * rhs1 / (alam * alam) + alam * rhs2 / (alam2 * alam2)) / (alam - alam2);
            if (a == 0.0) {
                tmplam = -slope / (2.0 * b);
            } else {
                const double disc = b * b - 3.0 * a * slope;
                if (disc < 0.0)
                    tmplam = 0.5 * alam;
                else if (b <= 0.0)
                    tmplam = (-b + std::sqrt(disc)) / (3.0 * a);
                else
                    tmplam = -slope / (b + std::sqrt(disc));
            }
            if (tmplam > 0.5 * alam)
                tmplam = 0.5 * alam;
        }
        alam2 = alam;
        f2 = *f;
        alam = Larger(tmplam, 0.1 * alam);
    }
}

// Crout's decomposition, reordered so that its loops run along rows: column k is
// finished, pivoted and scaled, then its products are subtracted from the elements to
// its right. Every element still receives the same subtractions in the same order as in
// the column-by-column form (a[i][j] minus a[i][0]a[0][j], then a[i][1]a[1][j], ...),
// and the reciprocal of the pivot scales the column below it, so the factors are those
// of the column-by-column form bit for bit. Columns are taken in panels: a panel's
// columns are factored among themselves, then its rows to the right are finished and
// its products reach the trailing rows in one pass per row.
void NewtonRaphson::ludcmp(double** a, int n, int* indx, double* d)
{
    std::vector<double> vv = NewVector(n);
    *d = 1.0;
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int j = 1; j <= n; ++j) {
            const double temp = std::fabs(a[i][j]);
            if (temp > big)
                big = temp;
        }
        if (big == 0.0)
            nrerror("Singular matrix in routine ludcmp");
        vv[i] = 1.0 / big;
    }
    for (int panel = 1; panel <= n; panel += kPanelColumns) {
        const int panelEnd = std::min(panel + kPanelColumns - 1, n);
        for (int k = panel; k <= panelEnd; ++k) {
            // Column k is up to date in every row at or below k: choose the pivot, the
            // last of equal scaled values.
            double big = 0.0;
            int imax = k;
            for (int i = k; i <= n; ++i) {
                const double dum = vv[i] * std::fabs(a[i][k]);
                if (dum >= big) {
                    big = dum;
                    imax = i;
                }
            }
            if (k != imax) {
                // Contents, not row pointers: the caller's rows keep their storage.
                double* rowMax = a[imax];
                double* rowK = a[k];
                for (int j = 1; j <= n; ++j)
                    std::swap(rowMax[j], rowK[j]);
                *d = -(*d);
                vv[imax] = vv[k];
            }
            indx[k] = imax;
            if (a[k][k] == 0.0)
                a[k][k] = kTinyPivot;
            if (k != n) {
                const double dum = 1.0 / a[k][k];
                for (int i = k + 1; i <= n; ++i)
                    a[i][k] *= dum;
            }
            // The products of column k within the panel.
            if (k < panelEnd)
                for (int i = k + 1; i <= n; ++i)
                    SubtractScaledRow(a[i], a[k], a[i][k], k + 1, panelEnd);
        }
        if (panelEnd == n)
            break;
        // The panel's rows to its right: row r takes the products of the panel's
        // columns before r.
        for (int r = panel + 1; r <= panelEnd; ++r)
            SubtractScaledRows(a[r], a, panel, r - 1, panelEnd + 1, n);
        // The trailing rows take the panel's products, chunk by chunk of columns.
        for (int from = panelEnd + 1; from <= n; from += kTrailingChunk) {
            const int to = std::min(from + kTrailingChunk - 1, n);
            for (int i = panelEnd + 1; i <= n; ++i)
                SubtractScaledRows(a[i], a, panel, panelEnd, from, to);
        }
    }
}

void NewtonRaphson::lubksb(double** a, int n, const int* indx, double* b)
{
    int ii = 0;
    for (int i = 1; i <= n; ++i) {
        const int ip = indx[i];
        double sum = b[ip];
        b[ip] = b[i];
        if (ii != 0) {
            const double* row = a[i];
            for (int j = ii; j <= i - 1; ++j)
                sum -= row[j] * b[j];
        } else if (sum != 0.0) {
            ii = i;
        }
        b[i] = sum;
    }
    for (int i = n; i >= 1; --i) {
        const double* row = a[i];
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j)
            sum -= row[j] * b[j];
        b[i] = sum / row[i];
    }
}
