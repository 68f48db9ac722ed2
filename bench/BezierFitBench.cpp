// Fitting one cubic to digitised points in space, as the 3D design imports do for foot
// curves. The end directions taken from the first and last point pairs keep a real foot
// above the 10-unit tolerance, so the fitter runs its full 5000 rounds: the time grows
// with the number of points.
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/curves/DigitisedFit.h"
#include "platform/Rand.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// n points along a foot-like cubic, each coordinate moved by up to 20 model units (the
// digitiser's scatter) with a fixed seed, so every run fits the same points.
std::vector<Point3i> Digitised(int n)
{
    BezierCurveD foot;
    const Point3d p[4] = {{0, 0, 0}, {150000, 60000, 20000}, {350000, 80000, 30000}, {500000, 20000, 60000}};
    foot.SetControlPoints(p);
    platform::srand(4711);
    std::vector<Point3i> pts;
    for (int i = 0; i < n; ++i) {
        const Point3d q = foot.Evaluate(static_cast<double>(i) / (n - 1));
        auto jitter = [] { return platform::rand() % 41 - 20; };
        pts.push_back(Point3i(q) + Point3i(jitter(), jitter(), jitter()));
    }
    return pts;
}

void BezierCurveFitCurveXYZ(benchmark::State& state)
{
    const std::vector<Point3i> pts = Digitised(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BezierCurve c;
        c.FitCurveXYZ(pts.data(), static_cast<int>(pts.size()));
        benchmark::DoNotOptimize(c.GetControlPoint(1));
    }
}
BENCHMARK(BezierCurveFitCurveXYZ)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
