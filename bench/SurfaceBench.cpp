// The sail surface's hot operations on a 10 m sail (raked luff, leech falling in, a
// 12 cm belly), cut into 2 to 16 bands of a fore and an aft patch: the depth query that
// every surface point goes through, a level plane cut across the whole sail, and
// geodesics of 20 to 60 points from tack to head and across the sail.
#include "geometry/ModelRounding.h"
#include "geometry/curves/CGeodesic.h"
#include "BenchSail.h"
#include "geometry/curves/CubicBezierSurface.h"
#include "geometry/detail/CubicBernstein.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

Point3d SailPoint(double u, double v) { return benchsail::BellyPoint(u, v); }

std::unique_ptr<CubicBezierSurface> Sail(int bands) { return benchsail::BellySail<CubicBezierSurface>(bands); }

// Depth queries at a fresh point each time, sweeping the sail row by row as a
// surface curve does, so that the last-hit patch helps and the last answer never does.
void CubicBezierSurface_Offset_New(benchmark::State& state)
{
    auto surface = Sail(static_cast<int>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        const int i = step % 97, j = (step / 97) % 89;
        ++step;
        const double v = 0.01 + 0.98 * j / 88.0;
        const Point3d at = SailPoint(0.01 + 0.98 * i / 96.0, v);
        Point3i p(static_cast<int>(at.x), 0, static_cast<int>(at.z));
        bool onEdge = false;
        Point3d ignored;
        benchmark::DoNotOptimize(surface->Offset_New(p, onEdge, ignored));
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(CubicBezierSurface_Offset_New)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// A level cut at 4 m, every patch swept at the parameter step 0.02.
void CubicBezierSurface_PlaneIntersection(benchmark::State& state)
{
    auto surface = Sail(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int count = 0;
        std::unique_ptr<Point3i[]> pts(surface->PlaneIntersection(Point3i(0, 0, 400000), Point3i(0, 0, 1), true, 0.02, count));
        benchmark::DoNotOptimize(pts.get());
    }
}
BENCHMARK(CubicBezierSurface_PlaneIntersection)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// A column of a net as the model-unit surface holds its iso-curves: the four control
// points in whole model units, and every point of the curve rounded to whole units.
struct WholeUnitColumn {
    Point3d ctl[4];

    explicit WholeUnitColumn(const benchsail::DirectColumn& column)
    {
        for (int i = 0; i < 4; ++i)
            ctl[i] = Point3d(benchsail::Whole(Point3d(column.r[i][0], column.r[i][1], column.r[i][2])));
    }
    Point3d PointAt(double t) const
    {
        return Point3d(cubicbernstein::RoundedCombine(ctl, cubicbernstein::PointWeights(t)));
    }
};

// The same cut from a plain loop over the same control nets: every patch's t-curves at
// the step (patches whose net lies wholly on one side skipped), each crossing found by
// bisecting the height above the plane down to one model unit, the points sorted
// along x. Curve, made from a column of a net, is the curve that is bisected.
template <class Curve>
void PlainLoopCut(benchmark::State& state)
{
    auto surface = Sail(static_cast<int>(state.range(0)));
    std::vector<benchsail::DirectNet> nets;
    for (auto it = surface->rbegin(); it != surface->rend(); ++it)
        nets.emplace_back(**it);
    constexpr double kStep = 0.02, kLevel = 400000.0;
    const int samples = modelunits::roundHalfUp(1.0 / kStep) + 1;
    for (auto _ : state) {
        std::vector<Point3i> cut;
        for (const benchsail::DirectNet& net : nets) {
            if (net.Below(kLevel) || net.Above(kLevel))
                continue;
            for (int k = 0; k < samples; ++k) {
                const Curve curve(net.ColumnAt(benchsail::BasisAt(std::min(k * kStep, 1.0))));
                auto height = [&](double t) { return curve.PointAt(t).z - kLevel; };
                double lo = 0.0, hi = 1.0, fLo = height(lo);
                if ((fLo > 0.0) == (height(hi) > 0.0))
                    continue;
                double mid = 0.5;
                for (int step = 0; step < 60; ++step) {
                    mid = 0.5 * (lo + hi);
                    const double f = height(mid);
                    if (std::fabs(f) <= 1.0)
                        break;
                    if ((f > 0.0) == (fLo > 0.0)) {
                        lo = mid;
                        fLo = f;
                    } else {
                        hi = mid;
                    }
                }
                cut.push_back(benchsail::Whole(curve.PointAt(mid)));
            }
        }
        std::unique_ptr<Point3i[]> pts(new Point3i[cut.size()]);
        std::copy(cut.begin(), cut.end(), pts.get());
        std::sort(pts.get(), pts.get() + cut.size(), [](const Point3i& a, const Point3i& b) { return a.x < b.x; });
        benchmark::DoNotOptimize(pts.get());
    }
}

// The plain loop in doubles throughout, rounding only the crossings it keeps: each step
// reads only the height, some 16 to 18 steps a crossing. The surface's cut takes about 7
// steps at 2 bands and 3 at 8, each rounding a whole-unit point and testing the chords of
// the halves against the plane; it
// runs 1.14 (8 and 16 bands) to 1.44 (2 bands) times this loop's instructions, and 1.4
// to 2 times its time.
void CubicBezierSurface_PlaneIntersectionReference(benchmark::State& state)
{
    PlainLoopCut<benchsail::DirectColumn>(state);
}
BENCHMARK(CubicBezierSurface_PlaneIntersectionReference)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// The plain loop on the curves the surface's cut is defined on: each column's control
// points in whole model units and each sample a whole-unit point, as the model-unit
// surface gives its iso-curves and points (its crossings, and so the stored cuts, are
// those of these curves). Rounding all three coordinates at every step is the work the
// doubles-only loop leaves out.
void CubicBezierSurface_PlaneIntersectionWholeUnitReference(benchmark::State& state)
{
    PlainLoopCut<WholeUnitColumn>(state);
}
BENCHMARK(CubicBezierSurface_PlaneIntersectionWholeUnitReference)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// Geodesics of a given point count on the 8-band sail: up the luff side (mostly
// vertical, x free) and across the middle (mostly level, z free).
void Geodesic(benchmark::State& state, Point3d from, Point3d to)
{
    auto surface = Sail(8);
    CGeodesic geodesic(*surface);
    Point3i a(SailPoint(from.x, from.z)), b(SailPoint(to.x, to.z));
    for (auto _ : state) {
        int n = static_cast<int>(state.range(0));
        std::unique_ptr<Point3i[]> pts(geodesic.ComputeGeodesic(a, b, n, 1.0));
        benchmark::DoNotOptimize(pts.get());
    }
}

void CGeodesic_ComputeGeodesicUp(benchmark::State& state)
{
    Geodesic(state, Point3d(0.05, 0.0, 0.02), Point3d(0.3, 0.0, 0.95));
}
BENCHMARK(CGeodesic_ComputeGeodesicUp)->Arg(20)->Arg(40)->Arg(60);

void CGeodesic_ComputeGeodesicAcross(benchmark::State& state)
{
    Geodesic(state, Point3d(0.02, 0.0, 0.45), Point3d(0.98, 0.0, 0.5));
}
BENCHMARK(CGeodesic_ComputeGeodesicAcross)->Arg(20)->Arg(40)->Arg(60);

} // namespace
