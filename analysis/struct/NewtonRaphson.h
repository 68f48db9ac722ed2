// The globally convergent Newton method that the grid membrane solver runs on: a
// Newton step from an LU decomposition of the Jacobian, shortened by a backtracking
// line search on f = F.F/2 (or on a potential whose gradient F is), with the LU
// decomposition and back substitution it uses.
//
// Every vector and matrix here is used with indices 1 to n: a vector x addresses its
// values as x[1] ... x[n] (n + 1 doubles), a matrix is n + 1 row pointers whose rows
// 1 ... n each hold n + 1 doubles. Element 0 of each is never read.
#pragma once

#include "analysis/struct/BandMatrix.h"

#include <stdexcept>
#include <vector>

// A solve that was abandoned: too many iterations, a singular Jacobian, a search
// direction that does not descend, or work arrays that could not be had. The three
// lines of the error routine are on standard error before it is thrown; no result of
// the abandoned solve may be used.
class NewtonRaphsonError : public std::runtime_error {
public:
    explicit NewtonRaphsonError(const char* message);
    ~NewtonRaphsonError() override;
};

class NewtonRaphson {
public:
    // Takes the eight settings from the library's constants; without them a box says
    // so ("Info", "NewtonRaphson() : Using Default Constants") and the defaults are used.
    NewtonRaphson();
    NewtonRaphson(const NewtonRaphson&) = default;
    NewtonRaphson& operator=(const NewtonRaphson&) = default;
    // Virtual: a derived analysis is also deleted through this base.
    virtual ~NewtonRaphson();

    // F(x) into f, both 1-based.
    virtual void vecfunc(int n, double* x, double* f) = 0;
    // The Jacobian dF_i/dx_j into df[i][j] at x, where F(x) is fvec; forward differences
    // unless a derived class knows it. x is restored before the call returns.
    virtual void fdjac(int n, double* x, double* fvec, double** df);

    // Solves F(x) = 0 in place from the starting point x; returns the iterations made
    // (0 when x already satisfies the first test). check is 1 when the line search
    // ended at a local minimum of f that is not a root, 0 otherwise. Writes
    // "Delta X = <|p|>" with ten decimals per iteration to standard output.
    // Throws NewtonRaphsonError when the solve is abandoned (x then holds a point of
    // the abandoned search, not a result), also when F at the start or a Newton step is
    // not finite ("Non-finite function value in newt", "Non-finite step in newt").
    int newt(double* x, int n, int* check);

    // Crout's LU decomposition with implicit partial pivoting, in place: a becomes its
    // LU factors of the row-permuted matrix, indx the permutation, d +1 or -1 by the
    // parity of the row swaps. A row of zeros is "Singular matrix in routine ludcmp";
    // a zero pivot is replaced by 1e-20.
    static void ludcmp(double** a, int n, int* indx, double* d);
    // Solves a x = b with the factors of ludcmp; b is replaced by x.
    static void lubksb(double** a, int n, const int* indx, double* b);
    // Writes the error routine's three lines to standard error and throws.
    [[noreturn]] static void nrerror(const char* message);

protected:
    // A Jacobian that is a band: every element more than lower below or upper above the
    // diagonal is zero. Each Newton step then takes it from fdjacBand and factorises the
    // band, never the square. False (the default): fdjac and ludcmp.
    virtual bool jacobianBand(int n, int* lower, int* upper) const;
    // The Jacobian at x (1-based; F(x) is fvec) into df (0-based), shaped by
    // jacobianBand. The default takes forward differences as fdjac does, moving together
    // the columns whose rows cannot overlap.
    virtual void fdjacBand(int n, double* x, double* fvec, BandMatrix& df);
    // One Newton step at x (1-based, F(x) in fvecAtX): p solves J p = -F and, unless g is
    // null, g = J^T F. The Jacobian is the band's (fdjacBand) when there is one, else the
    // square's (fdjac). A singular one goes to the error routine. Its storage is kept
    // for the next step until releaseStepWork.
    void newtonStep(int n, double* x, double* fvecAtX, double* g, double* p);
    void releaseStepWork();

    // A residual that is the gradient of a potential (an elastic body under loads that
    // do not follow it) may have the line search lower that potential rather than
    // F.F/2, along every Newton step that descends it: F.F/2 refuses the long steps a
    // slack or wrinkled membrane needs, where a quadratic model of F is poor far from
    // the root, and backtracks to a crawl. potential(x) returns the potential and
    // leaves F(x) in fvec. Without one (the default) the search lowers F.F/2 alone.
    virtual bool hasPotential() const { return false; }
    virtual double potential(double* x);

    int nn = 0;
    // F at the current point while newt runs (its work storage); null otherwise.
    double* fvec = nullptr;
    double ALF = 1e-4;
    double LNSRCH_TOLX = 1e-6;
    double TOLX = 1e-5;
    // An integer setting kept as a double, as the solver compares it with its count.
    double MAXITS = 500.0;
    double TOLF = 1e-6;
    double TOLMIN = 1e-4;
    double STPMX = 0.001;
    double EPS = 1e-4;

private:
    // With byPotential the search lowers potential(x) and also takes a step that lowers
    // the largest residual below largestBefore: near the root the potential's changes
    // drown in its rounding.
    void lnsrch(int n, double* xold, double fold, double* g, double* p, double* x, double* f, double stpmax,
                int* check, bool byPotential = false, double largestBefore = 0.0);
    double fmin(double* x);

    // The Newton steps' Jacobian and its factors: a band, or n + 1 row pointers into a
    // block of n rows of n + 1 doubles with the permutation of ludcmp. Work of one
    // solver's steps: a copy of the solver starts without it.
    struct StepWork {
        StepWork() = default;
        StepWork(const StepWork&) {}
        StepWork& operator=(const StepWork&) { return *this; }
        BandMatrix band;
        std::vector<double> block;
        std::vector<double*> rows;
        std::vector<int> pivots;
    } m_stepWork;
};
