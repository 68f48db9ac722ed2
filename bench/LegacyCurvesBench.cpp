// The legacy curves' hot paths: the height search on a luff spline beside as many
// plain evaluations of the same spline (the search's overhead), and arc sections
// built beside the draft station tables alone.
#include "legacy/curves/CPoly.h"
#include "legacy/curves/Splines3d.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Six knots climb in steps of 120 from z = 0 to 600, with y held at 0. The x value is a straight
// rake of 0.08 per unit of height plus a half sine wave 6 deep: at z = 240 it is 19.2 + 5.7, about
// 24.9, while the bump vanishes at both ends.
CPoly3 BenchLuffKnots()
{
    CPoly3 knots;
    for (int i = 0; i < 6; ++i) {
        const double z = i * 120.0;
        knots.Add({z * 0.08 + 6 * std::sin(z / 600 * 3.14159), 0, z});
    }
    return knots;
}

void LegacyPointAtHeight(benchmark::State& state)
{
    CStaticSplinePoly3 spline;
    spline.SetPoints(BenchLuffKnots());
    const int calls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Heights cycle through 1 to 598, so each search falls strictly inside the knots' range of
        // 0 to 600.
        for (int i = 0; i < calls; ++i)
            benchmark::DoNotOptimize(spline.PointAtHeight(1.0 + (i % 598)));
    }
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(LegacyPointAtHeight)->Arg(1000000)->Unit(benchmark::kMillisecond);

void LegacyChordSplineEvaluate(benchmark::State& state)
{
    CPoly3 knots = BenchLuffKnots();
    ChordSpline3d spline;
    spline.Bind(knots);
    // The parameter at the last knot is the spline's full range, which the loop divides into 598
    // steps to match the height search's cycle. The fraction runs from 0 to 597/598, so the end
    // itself is not evaluated.
    const double total = spline.KnotParameter(knots.GetUpperBound());
    const int calls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < calls; ++i)
            benchmark::DoNotOptimize(spline.Evaluate(total * (i % 598) / 598.0));
    }
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(LegacyChordSplineEvaluate)->Arg(1000000)->Unit(benchmark::kMillisecond);

void LegacyBuildArcSection(benchmark::State& state)
{
    const int sections = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < sections; ++i) {
            // A fresh polygon is needed for each section, because the build starts from just the
            // two ends of a 100-long chord. Its construction is therefore timed too.
            CPoly poly;
            poly.Add({0, 0});
            poly.Add({100, 0});
            poly.BuildArcSection(21, 0.1f, 0.35f + 0.0001f * static_cast<float>(i % 100));
            benchmark::DoNotOptimize(poly.GetData());
        }
    }
    state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(LegacyBuildArcSection)->Arg(1000)->Unit(benchmark::kMillisecond);

void LegacyDraftStations(benchmark::State& state)
{
    const int sections = static_cast<int>(state.range(0));
    double xs[11];
    double ys[11];
    for (auto _ : state) {
        for (int i = 0; i < sections; ++i) {
            // The first argument cycles through the same hundred values as the section build, 0.35
            // to 0.3599, so the two timings cover matching inputs.
            DraftStations(0.35 + 0.0001 * (i % 100), xs, ys);
            benchmark::DoNotOptimize(xs[5]);
        }
    }
    state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(LegacyDraftStations)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
