// The dense matrix's LU solve against Eigen's own on the same system: what the copies
// in and out of MyMatrix cost on top of the factorisation the curve chains rely on.
#include "geometry/MyMatrix.h"
#include "geometry/Point3d.h"
#include "platform/Rand.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

namespace {

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// A diagonally dominant n x n system with a fixed seed, so that every run and both
// solvers see the same numbers.
struct System {
    explicit System(int n) : a(n, n), b(1, n)
    {
        platform::srand(12345);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c)
                a(r, c) = platform::rand() / 32767.0 - 0.5;
            a(r, r) += n;
            b.data[r] = platform::rand() / 32767.0;
        }
    }
    MyMatrix a;
    MyMatrix b;
};

void MyMatrixLuSolve(benchmark::State& state)
{
    const System s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MyMatrix x = MyMatrix::luSolve(s.a, s.b);
        benchmark::DoNotOptimize(x.data);
    }
}
BENCHMARK(MyMatrixLuSolve)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void EigenLuSolve(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const System s(n);
    const RowMajorMatrix a = Eigen::Map<const RowMajorMatrix>(s.a.data, n, n);
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(s.b.data, n);
    for (auto _ : state) {
        Eigen::VectorXd x = Eigen::PartialPivLU<RowMajorMatrix>(a).solve(b);
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(EigenLuSolve)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void MyMatrixLuInverse(benchmark::State& state)
{
    const System s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MyMatrix inv = MyMatrix::luInverse(s.a);
        benchmark::DoNotOptimize(inv.data);
    }
}
BENCHMARK(MyMatrixLuInverse)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The cofactor inverse of the 4x4 transforms, the size it serves.
void MyMatrixCofactorInverse4x4(benchmark::State& state)
{
    MyMatrix m = MyMatrix::BuildRotation(Point3d(1, 2, 3), 0.7) * MyMatrix::BuildTranslation(Point3d(4, 5, 6));
    for (auto _ : state) {
        MyMatrix inv = m.inverse();
        benchmark::DoNotOptimize(inv.data);
    }
}
BENCHMARK(MyMatrixCofactorInverse4x4);

} // namespace
