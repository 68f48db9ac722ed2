// Bezier chains through n points: building (end angles, the dense tangent solve and the
// segments) and sampling them, as the sail's vertical and edge curves are evaluated.
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierChainD.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A luff-like run of n points over 10 m, bending fore and aft and in depth.
std::vector<Point3i> LuffPoints(int n)
{
    std::vector<Point3i> pts;
    for (int i = 0; i < n; ++i) {
        // Needs n of at least 2, because the divisor is n - 1. The parameter runs from 0 to 1 with
        // both ends included, and the casts cut towards zero: for n = 4 the heights are 0, 333333,
        // 666666 and 1000000.
        const double s = static_cast<double>(i) / (n - 1);
        pts.emplace_back(static_cast<int>(20000.0 * std::sin(3.0 * s)), static_cast<int>(5000.0 * s * s),
                         static_cast<int>(1000000.0 * s));
    }
    return pts;
}

void BezierChainBuild(benchmark::State& state)
{
    std::vector<Point3i> pts = LuffPoints(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Made and destroyed inside the loop, so each iteration pays for a complete build and for
        // freeing it.
        BezierChain chain(pts.data(), static_cast<int>(pts.size()));
        benchmark::DoNotOptimize(chain.GetLast());
    }
}
BENCHMARK(BezierChainBuild)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BezierChainEvaluate(benchmark::State& state)
{
    std::vector<Point3i> pts = LuffPoints(static_cast<int>(state.range(0)));
    BezierChain chain(pts.data(), static_cast<int>(pts.size()));
    for (auto _ : state) {
        int nCurves = 0;
        int perCurve = 0;
        // The array belongs to the caller; the unique_ptr releases it with delete[] each round, so
        // its release is timed along with the sampling.
        std::unique_ptr<Point3i[]> samples(chain.Evaluate(&nCurves, &perCurve, 0.05));
        benchmark::DoNotOptimize(samples.get());
    }
    // Counts n - 1 segments of 21 samples, a step of 0.05 from 0 to 1 having both ends: 4 points
    // give 3 * 21 = 63. The 21 is written out and not taken from perCurve, so it has to change
    // with the step.
    state.SetItemsProcessed(state.iterations() * (state.range(0) - 1) * 21);
}
BENCHMARK(BezierChainEvaluate)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BezierChainGetPointAtZ(benchmark::State& state)
{
    std::vector<Point3i> pts = LuffPoints(static_cast<int>(state.range(0)));
    BezierChain chain(pts.data(), static_cast<int>(pts.size()));
    for (auto _ : state)
        for (int z = 0; z <= 1000000; z += 10000)
            benchmark::DoNotOptimize(chain.GetPointAtZ(z));
    // One item is one height lookup: 0 to 1000000 in steps of 10000 is 101 heights, both ends of
    // the luff included.
    state.SetItemsProcessed(state.iterations() * 101);
}
BENCHMARK(BezierChainGetPointAtZ)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BezierChainDEvaluate(benchmark::State& state)
{
    // Starts from the same whole-unit points and uses the same step as BezierChainEvaluate, so the
    // two rows can be compared size by size.
    std::vector<Point3i> ipts = LuffPoints(static_cast<int>(state.range(0)));
    BezierChainD chain(ipts.data(), static_cast<int>(ipts.size()));
    for (auto _ : state) {
        int nCurves = 0;
        int perCurve = 0;
        std::unique_ptr<Point3d[]> samples(chain.Evaluate(&nCurves, &perCurve, 0.05));
        benchmark::DoNotOptimize(samples.get());
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) - 1) * 21);
}
BENCHMARK(BezierChainDEvaluate)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace
