// Newton's method on small systems, its search on a potential, the solver's lines on
// standard output and standard error, and the LU decomposition against the
// column-by-column form it must match.
#include "analysis/struct/NewtonRaphson.h"

#include "analysis/core/Constants.h"
#include "analysis/core/LibQuorr.h"

#include "platform/CapturingMessageSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A system given by a function, with the solver's settings open to the test.
class NewtonSystem : public NewtonRaphson {
public:
    using Residual = std::function<void(const double* x, double* f)>;
    explicit NewtonSystem(Residual residual) : m_residual(std::move(residual)) {}
    void vecfunc(int, double* x, double* f) override { m_residual(x, f); }
    void fdjac(int n, double* x, double* fvecAtX, double** df) override
    {
        ++jacobians;
        NewtonRaphson::fdjac(n, x, fvecAtX, df);
    }
    void SetStepLimit(double stpmx) { STPMX = stpmx; }
    void SetMaxIterations(double maxits) { MAXITS = maxits; }
    int jacobians = 0;

private:
    Residual m_residual;
};

// F(x) = A x - b for A = [2 1; 1 3], 1-based.
NewtonSystem::Residual NewtonLinear(double b1, double b2)
{
    return [=](const double* x, double* f) {
        f[1] = 2.0 * x[1] + x[2] - b1;
        f[2] = x[1] + 3.0 * x[2] - b2;
    };
}

struct NewtonRun {
    int iterations = -1;
    int check = -1;
    std::string out;
    std::string err;
    std::string thrown;
};

NewtonRun NewtonSolve(NewtonRaphson& system, std::vector<double>& x)
{
    NewtonRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        run.iterations = system.newt(x.data(), static_cast<int>(x.size()) - 1, &run.check);
    } catch (const NewtonRaphsonError& e) {
        run.thrown = e.what();
    }
    run.err = testing::internal::GetCapturedStderr();
    run.out = testing::internal::GetCapturedStdout();
    return run;
}

std::string NewtonErrorLines(const std::string& message)
{
    return "Numerical Recipes run-time error...\n" + message + "\n...now exiting to system...\n";
}

// The library's start-up state is process-wide: these tests set it as they need it.
void NewtonWithoutConstants()
{
    if (GetLibConstants() != nullptr)
        CloseLibQuorr();
}

} // namespace

TEST(NewtonRaphson, ShowsTheDefaultConstantsBoxWithoutTheLibrarysConstants)
{
    NewtonWithoutConstants();
    platform::CapturingMessageSink boxes;
    NewtonSystem system(NewtonLinear(0.0, 0.0));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Info");
    EXPECT_EQ(boxes.Last().caption, "NewtonRaphson() : Using Default Constants");
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONWARNING);
}

TEST(NewtonRaphson, TakesItsSettingsFromTheLibrarysConstants)
{
    platform::CapturingMessageSink boxes;
    Constants* constants = InitLibQuorr();
    ASSERT_NE(constants, nullptr);
    constants->SetNEWT_STPMX(100.0);
    NewtonSystem longSteps(NewtonLinear(4.0, 7.0));
    constants->SetNEWT_MAXITS(0);
    NewtonSystem noIterations(NewtonLinear(4.0, 7.0));
    CloseLibQuorr();
    EXPECT_EQ(boxes.Count(), 0);

    std::vector<double> x = {0.0, 0.0, 0.0};
    EXPECT_EQ(NewtonSolve(longSteps, x).iterations, 1);
    x = {0.0, 0.0, 0.0};
    EXPECT_EQ(NewtonSolve(noIterations, x).thrown, "MAXITS exceeded in newt");
}

TEST(NewtonRaphson, LinearSystemWithinTheStepLimitTakesOneFullStep)
{
    platform::CapturingMessageSink boxes;
    NewtonSystem system(NewtonLinear(4.0, 7.0)); // solution (1, 2)
    system.SetStepLimit(100.0);
    std::vector<double> x = {0.0, 0.0, 0.0};
    const NewtonRun run = NewtonSolve(system, x);
    EXPECT_EQ(run.iterations, 1);
    EXPECT_EQ(run.check, 0);
    EXPECT_EQ(run.out, "Delta X = 2.2360679775\n");
    EXPECT_EQ(run.err, "");
    EXPECT_NEAR(x[1], 1.0, 1e-9);
    EXPECT_NEAR(x[2], 2.0, 1e-9);
}

TEST(NewtonRaphson, LongStepIsCutToTheStepLimitEachIteration)
{
    // stpmax = 0.001 max(|x|, n) = 0.002 from the origin; the solution (0.003, 0.004)
    // lies 0.005 away, so two cut steps come before the full one.
    platform::CapturingMessageSink boxes;
    NewtonSystem system(NewtonLinear(2.0 * 0.003 + 0.004, 0.003 + 3.0 * 0.004));
    std::vector<double> x = {0.0, 0.0, 0.0};
    const NewtonRun run = NewtonSolve(system, x);
    EXPECT_EQ(run.iterations, 3);
    EXPECT_EQ(run.check, 0);
    EXPECT_EQ(run.out, "Delta X = 0.0050000000\nDelta X = 0.0030000000\nDelta X = 0.0010000000\n");
    EXPECT_NEAR(x[1], 0.003, 1e-12);
    EXPECT_NEAR(x[2], 0.004, 1e-12);
}

TEST(NewtonRaphson, NonlinearPairConvergesToItsRoot)
{
    platform::CapturingMessageSink boxes;
    NewtonSystem system([](const double* x, double* f) {
        f[1] = x[1] * x[1] + x[2] * x[2] - 4.0;
        f[2] = x[1] - x[2];
    });
    system.SetStepLimit(100.0);
    std::vector<double> x = {0.0, 1.0, 0.5};
    const NewtonRun run = NewtonSolve(system, x);
    EXPECT_GT(run.iterations, 1);
    EXPECT_EQ(run.check, 0);
    EXPECT_NEAR(x[1], std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(x[2], std::sqrt(2.0), 1e-6);
    // One line per iteration, each with ten decimals.
    int lines = 0;
    for (std::size_t at = run.out.find("Delta X = "); at != std::string::npos;
         at = run.out.find("Delta X = ", at + 1)) {
        const std::size_t end = run.out.find('\n', at);
        const std::string value = run.out.substr(at + 10, end - at - 10);
        EXPECT_EQ(value.size() - value.find('.') - 1, 10u) << value;
        ++lines;
    }
    EXPECT_EQ(lines, run.iterations);
}

TEST(NewtonRaphson, StartAtARootReturnsWithoutAJacobian)
{
    platform::CapturingMessageSink boxes;
    NewtonSystem system(NewtonLinear(4.0, 7.0));
    std::vector<double> x = {0.0, 1.0, 2.0};
    const NewtonRun run = NewtonSolve(system, x);
    EXPECT_EQ(run.iterations, 0);
    EXPECT_EQ(run.check, 0);
    EXPECT_EQ(system.jacobians, 0);
    EXPECT_EQ(run.out, "");
}

TEST(NewtonRaphson, AbandonedSolvesWriteThreeLinesAndThrow)
{
    platform::CapturingMessageSink boxes;
    {
        SCOPED_TRACE("a Jacobian with a row of zeros");
        NewtonSystem system([](const double* x, double* f) {
            f[1] = x[1] + x[2] - 1.0;
            f[2] = 1.0;
        });
        std::vector<double> x = {0.0, 0.0, 0.0};
        const NewtonRun run = NewtonSolve(system, x);
        EXPECT_EQ(run.thrown, "Singular matrix in routine ludcmp");
        EXPECT_EQ(run.err, NewtonErrorLines("Singular matrix in routine ludcmp"));
        EXPECT_EQ(run.out, "");
    }
    {
        SCOPED_TRACE("a residual that is not a number");
        NewtonSystem system([](const double* x, double* f) {
            f[1] = std::sqrt(x[1] - 1.0);
            f[2] = x[2];
        });
        std::vector<double> x = {0.0, 0.0, 1.0};
        const NewtonRun run = NewtonSolve(system, x);
        EXPECT_EQ(run.thrown, "Non-finite function value in newt");
        EXPECT_EQ(system.jacobians, 0);
    }
    {
        SCOPED_TRACE("MAXITS 0 stops at the first check");
        NewtonSystem system(NewtonLinear(4.0, 7.0));
        system.SetMaxIterations(0.0);
        std::vector<double> x = {0.0, 0.0, 0.0};
        const NewtonRun run = NewtonSolve(system, x);
        EXPECT_EQ(run.thrown, "MAXITS exceeded in newt");
        EXPECT_EQ(run.err, NewtonErrorLines("MAXITS exceeded in newt"));
        EXPECT_EQ(system.jacobians, 0);
    }
    {
        SCOPED_TRACE("too few iterations for the cut steps");
        NewtonSystem system(NewtonLinear(4.0, 7.0));
        system.SetMaxIterations(2.0);
        std::vector<double> x = {0.0, 0.0, 0.0};
        const NewtonRun run = NewtonSolve(system, x);
        EXPECT_EQ(run.thrown, "MAXITS exceeded in newt");
        EXPECT_EQ(system.jacobians, 2);
        // The second step is 0.002 shorter, up to the forward differences' error.
        EXPECT_EQ(run.out.substr(0, 40), "Delta X = 2.2360679775\nDelta X = 2.23406");
    }
}

namespace {

// F(x) = A x - b of NewtonLinear as the gradient of the potential c + x.Ax/2 - b.x, with
// the exact Jacobian A: a constant c far above the potential's changes stands for the
// energy a pre-stressed sail holds beside what its last Newton steps change.
class NewtonPotentialSystem : public NewtonRaphson {
public:
    NewtonPotentialSystem(double c, double b1, double b2) : m_c(c), m_b1(b1), m_b2(b2) {}
    void vecfunc(int, double* x, double* f) override { NewtonLinear(m_b1, m_b2)(x, f); }
    void fdjac(int, double*, double*, double** df) override
    {
        df[1][1] = 2.0;
        df[1][2] = 1.0;
        df[2][1] = 1.0;
        df[2][2] = 3.0;
    }
    // Summed as an energy is: the stored part, the strain energy, then the loads' work.
    double Potential(const double* x) const
    {
        const double strain = 0.5 * (x[1] * (2.0 * x[1] + x[2]) + x[2] * (x[1] + 3.0 * x[2]));
        return m_c + strain - (m_b1 * x[1] + m_b2 * x[2]);
    }

protected:
    bool hasPotential() const override { return true; }
    double potential(double* x) override
    {
        vecfunc(nn, x, fvec);
        return Potential(x);
    }

private:
    double m_c;
    double m_b1;
    double m_b2;
};

} // namespace

TEST(NewtonRaphson, PotentialSearchTakesTheNewtonStepWhosePotentialFallIsLostInRounding)
{
    // From 1 mm off the root (1.6, -0.2) the Newton step lowers the potential by 1.5e-6,
    // below the rounding of a potential of 1e12 (1.2e-4), while the residual falls from
    // 3e-3 to nothing: the step is taken, and the root reached in one iteration. Judged
    // by the potential alone it is refused, the search backtracks, and newt stops short of
    // the root, its steps too small to go on, as though it had converged.
    platform::CapturingMessageSink boxes;
    const double root[] = {0.0, 1.6, -0.2};
    const double start[] = {0.0, 1.6, -0.201};
    for (double stored : {0.0, 1e12}) {
        SCOPED_TRACE(stored);
        NewtonPotentialSystem system(stored, 3.0, 1.0);
        if (stored > 0.0) {
            // The rounding even puts the root above the start.
            ASSERT_GT(system.Potential(root), system.Potential(start));
        }
        std::vector<double> x(start, start + 3);
        const NewtonRun run = NewtonSolve(system, x);
        EXPECT_EQ(run.thrown, "");
        EXPECT_EQ(run.iterations, 1);
        EXPECT_EQ(run.check, 0);
        EXPECT_NEAR(x[1], 1.6, 1e-12);
        EXPECT_NEAR(x[2], -0.2, 1e-12);
    }
}

namespace {

// The column-by-column Crout decomposition, written as the published routine has it:
// the factors the reordered one must give bit for bit.
void NewtonReferenceCrout(std::vector<std::vector<double>>& a, int n, std::vector<int>& indx, double& d)
{
    std::vector<double> vv(n + 1);
    d = 1.0;
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int j = 1; j <= n; ++j)
            big = std::max(big, std::fabs(a[i][j]));
        vv[i] = 1.0 / big;
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i <= n; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const double dum = vv[i] * std::fabs(sum);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            std::swap(a[imax], a[j]);
            d = -d;
            vv[imax] = vv[j];
        }
        indx[j] = imax;
        if (a[j][j] == 0.0)
            a[j][j] = 1.0e-20;
        if (j != n) {
            const double dum = 1.0 / a[j][j];
            for (int i = j + 1; i <= n; ++i)
                a[i][j] *= dum;
        }
    }
}

// Values with repeats (ties in the pivot choice) and small integers.
std::vector<std::vector<double>> NewtonTestMatrix(int n)
{
    std::vector<std::vector<double>> a(n + 1, std::vector<double>(n + 1, 0.0));
    unsigned state = 12345u;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            state = state * 1103515245u + 12345u;
            a[i][j] = static_cast<double>((state >> 16) % 19) - 9.0 + (i == j ? 0.5 : 0.0);
        }
    return a;
}

} // namespace

TEST(NewtonRaphson, LuFactorsMatchTheColumnByColumnFormBitForBit)
{
    // Sizes below one panel, across panels, and across the trailing column chunks.
    for (int n : {5, 33, 70, 600}) {
        SCOPED_TRACE(n);
        std::vector<std::vector<double>> expected = NewtonTestMatrix(n);
        std::vector<int> expectedIndx(n + 1);
        double expectedD = 0.0;
        NewtonReferenceCrout(expected, n, expectedIndx, expectedD);

        std::vector<std::vector<double>> a = NewtonTestMatrix(n);
        std::vector<double*> rows(n + 1);
        for (int i = 1; i <= n; ++i)
            rows[i] = a[i].data();
        std::vector<int> indx(n + 1);
        double d = 0.0;
        NewtonRaphson::ludcmp(rows.data(), n, indx.data(), &d);
        EXPECT_EQ(d, expectedD);
        EXPECT_EQ(indx, expectedIndx);
        int differing = 0;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                differing += rows[i][j] != expected[i][j];
        EXPECT_EQ(differing, 0);

        // The factors solve the original system.
        const std::vector<std::vector<double>> original = NewtonTestMatrix(n);
        std::vector<double> b(n + 1);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                b[i] += original[i][j] * j;
        NewtonRaphson::lubksb(rows.data(), n, indx.data(), b.data());
        for (int j = 1; j <= n; ++j)
            EXPECT_NEAR(b[j], j, 1e-6 * n);
    }
}

TEST(NewtonRaphson, ZeroPivotIsReplacedByATinyValue)
{
    double row1[3] = {0.0, 1.0, 1.0};
    double row2[3] = {0.0, 1.0, 1.0};
    double* rows[3] = {nullptr, row1, row2};
    int indx[3] = {};
    double d = 0.0;
    NewtonRaphson::ludcmp(rows, 2, indx, &d);
    EXPECT_EQ(rows[2][2], 1e-20);
    // Equal scaled candidates: the last of them is the pivot.
    EXPECT_EQ(indx[1], 2);
    EXPECT_EQ(d, -1.0);
}

namespace {

// A band matrix of the given shape, its elements from a small generator, the diagonal
// weak so that the factorisation must swap rows; and the same as a dense matrix.
BandMatrix NewtonBandMatrix(int n, int lower, int upper, std::vector<std::vector<double>>* dense)
{
    BandMatrix a(n, lower, upper);
    dense->assign(n, std::vector<double>(n, 0.0));
    unsigned state = 7u + n;
    for (int i = 0; i < n; ++i)
        for (int j = std::max(0, i - lower); j <= std::min(n - 1, i + upper); ++j) {
            state = state * 1103515245u + 12345u;
            const double v = static_cast<double>((state >> 16) % 19) - 9.0 + (i == j ? 0.25 : 0.0);
            a(i, j) = v;
            (*dense)[i][j] = v;
        }
    return a;
}

} // namespace

TEST(NewtonRaphson, BandFactorisationSolvesItsBandWithRowSwaps)
{
    struct Shape {
        int n, lower, upper;
    };
    for (const Shape& s : {Shape{1, 0, 0}, Shape{6, 1, 1}, Shape{40, 3, 5}, Shape{40, 7, 2}, Shape{40, 0, 4},
                           Shape{300, 41, 41}}) {
        SCOPED_TRACE(testing::Message() << s.n << " " << s.lower << " " << s.upper);
        std::vector<std::vector<double>> dense;
        BandMatrix a = NewtonBandMatrix(s.n, s.lower, s.upper, &dense);
        for (int i = 0; i < s.n; ++i)
            for (int j = 0; j < s.n; ++j)
                ASSERT_EQ(a.At(i, j), dense[i][j]) << i << " " << j;
        std::vector<double> x(s.n);
        std::vector<double> atx(s.n);
        for (int i = 0; i < s.n; ++i)
            x[i] = std::sin(i + 1.0);
        a.TransposeTimes(x.data(), atx.data());
        std::vector<double> b(s.n, 0.0);
        for (int j = 0; j < s.n; ++j) {
            double expected = 0.0;
            for (int i = 0; i < s.n; ++i) {
                expected += dense[i][j] * x[i];
                b[i] += dense[i][j] * (j + 1);
            }
            EXPECT_NEAR(atx[j], expected, 1e-12 * s.n * 10.0) << j;
        }
        ASSERT_TRUE(a.Factorize());
        a.Solve(b.data());
        for (int j = 0; j < s.n; ++j)
            EXPECT_NEAR(b[j], j + 1, 1e-8 * s.n) << j;
    }

    // A row of zeros is singular, as ludcmp says; a zero pivot leaves finite factors.
    BandMatrix zeroRow(3, 1, 1);
    zeroRow(0, 0) = 1.0;
    zeroRow(2, 2) = 1.0;
    EXPECT_FALSE(zeroRow.Factorize());
    BandMatrix zeroPivot(2, 1, 1);
    zeroPivot(0, 1) = 1.0;
    zeroPivot(1, 1) = 1.0;
    ASSERT_TRUE(zeroPivot.Factorize());
    double rhs[2] = {1.0, 1.0};
    zeroPivot.Solve(rhs);
    EXPECT_TRUE(std::isfinite(rhs[0]) && std::isfinite(rhs[1]));
}

namespace {

// F_i = 2 x_i - x_(i-1) - x_(i+1) + x_i^3 / 10 - 1: each equation reaches its two
// neighbours, a band of one each side (wider when told).
class NewtonChain : public NewtonRaphson {
public:
    NewtonChain(bool banded, int width) : m_banded(banded), m_width(width) {}
    void vecfunc(int n, double* x, double* f) override
    {
        for (int i = 1; i <= n; ++i)
            f[i] = 2.0 * x[i] - (i > 1 ? x[i - 1] : 0.0) - (i < n ? x[i + 1] : 0.0) + 0.1 * x[i] * x[i] * x[i] - 1.0;
    }
    void fdjac(int n, double* x, double* fvecAtX, double** df) override
    {
        ++denseJacobians;
        NewtonRaphson::fdjac(n, x, fvecAtX, df);
    }
    bool jacobianBand(int, int* lower, int* upper) const override
    {
        *lower = m_width;
        *upper = m_width;
        return m_banded;
    }
    int denseJacobians = 0;

private:
    bool m_banded;
    int m_width;
};

} // namespace

TEST(NewtonRaphson, BandedJacobianByGroupedDifferencesGivesTheSquaresSteps)
{
    platform::CapturingMessageSink boxes;
    const int n = 50;
    NewtonChain square(false, 1);
    std::vector<double> xSquare(n + 1, 0.0);
    const NewtonRun squareRun = NewtonSolve(square, xSquare);
    ASSERT_TRUE(squareRun.thrown.empty()) << squareRun.thrown;
    ASSERT_GT(squareRun.iterations, 1);
    EXPECT_EQ(square.denseJacobians, squareRun.iterations);
    // The band as it is, and wider than it needs: the same steps, never the square.
    for (int width : {1, 4}) {
        SCOPED_TRACE(width);
        NewtonChain band(true, width);
        std::vector<double> xBand(n + 1, 0.0);
        const NewtonRun bandRun = NewtonSolve(band, xBand);
        ASSERT_TRUE(bandRun.thrown.empty()) << bandRun.thrown;
        EXPECT_EQ(band.denseJacobians, 0);
        EXPECT_EQ(bandRun.iterations, squareRun.iterations);
        EXPECT_EQ(bandRun.check, 0);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(xBand[i], xSquare[i], 1e-9) << i;
    }
}
