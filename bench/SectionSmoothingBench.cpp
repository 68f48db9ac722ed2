// Reading a design section off measured points: the parametric smoothing (seventy step
// searches, each error read at twenty stations along the point polyline, so the time
// grows with the points), the raw measures of the same points beside it, and the 3DM
// import's form on the same section in model units.
#include "geometry/curves/SectionSmoothing.h"

#include "platform/Rand.h"
#include "sail/CSailSection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// n points of a 3 m section of 10 % camber at 42 % of the chord, turned 10 degrees in
// plan and shaken by up to 2 mm with a fixed seed.
std::vector<Point3d> MeasuredSection(int n)
{
    BezierCurveD fwd;
    BezierCurveD aft;
    const Point3d f[4] = {{0, 0, 0}, {30000, 18000, 0}, {90000, 30000, 0}, {126000, 30000, 0}};
    const Point3d a[4] = {{126000, 30000, 0}, {180000, 30000, 0}, {260000, 15000, 0}, {300000, 0, 0}};
    fwd.SetControlPoints(f);
    aft.SetControlPoints(a);
    platform::srand(4711);
    auto jitter = [] { return static_cast<double>(platform::rand() % 401 - 200); };
    const double turn = 10.0 * 0.017453292519943278;
    std::vector<Point3d> pts;
    for (int i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / (n - 1);
        const Point3d q = s < 0.5 ? fwd.Evaluate(2 * s) : aft.Evaluate(2 * s - 1);
        const Point3d turned(q.x * std::cos(turn) - q.y * std::sin(turn), q.x * std::sin(turn) + q.y * std::cos(turn),
                             800000.0);
        const bool end = i == 0 || i == n - 1;
        pts.push_back(end ? turned : turned + Point3d(jitter(), jitter(), jitter()));
    }
    return pts;
}

void SectionSmoothingGetSectionParams(benchmark::State& state)
{
    const std::vector<Point3d> pts = MeasuredSection(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CSailSection section;
        BezierCurveD fwd;
        BezierCurveD aft;
        double error = 0.0;
        SectionSmoothing::GetSectionParams(pts, fwd, aft, section, error);
        benchmark::DoNotOptimize(section.GetCamber());
    }
}
BENCHMARK(SectionSmoothingGetSectionParams)->Arg(18)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);

// The raw measures: one dense resampling and one pass over it, no fitting.
void SectionSmoothingRawMeasures(benchmark::State& state)
{
    const std::vector<Point3d> pts = MeasuredSection(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double draft = 0.0, camber = 0.0, entry = 0.0, exit = 0.0;
        SectionSmoothing::GetSectionParams(pts, draft, camber, entry, exit);
        benchmark::DoNotOptimize(camber);
    }
}
BENCHMARK(SectionSmoothingRawMeasures)->Arg(60)->Unit(benchmark::kMicrosecond);

void SectionSmoothingGetSectionParams3DM(benchmark::State& state)
{
    std::vector<Point3i> pts;
    for (const Point3d& p : MeasuredSection(static_cast<int>(state.range(0))))
        pts.emplace_back(p);
    for (auto _ : state) {
        CSailSection section;
        Point3i deepest;
        SectionSmoothing::GetSectionParams3DM(pts, section, false, deepest);
        benchmark::DoNotOptimize(section.GetCamber());
    }
}
BENCHMARK(SectionSmoothingGetSectionParams3DM)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace
