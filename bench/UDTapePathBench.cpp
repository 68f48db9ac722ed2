// UD-tape paths at work on a cambered test mold: a parallel group of 1,000 paths
// brought onto the mold with the lines of every tow of the 16-tow default head, and
// the segment parameters of a curved "Fiber" path.
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDTapeMachine.h"
#include "support/TestMold.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

testsupport::TestMold& TapeBenchMold()
{
    // Built on the first call and kept until the program ends, so every path in every run is laid
    // on the same mold.
    static testsupport::TestMold mold(1000000.0, 2000000.0, 200000.0, 20000.0);
    return mold;
}

void BM_UDTapeParallelGroupTowLines(benchmark::State& state)
{
    const CUDTapeGroup group;
    const CUDTapeMachine machine("Bench head");
    const CUDTapeConfig config;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // New paths on each pass, so nothing a path holds from the last pass shortens this one;
        // freeing them at the end of the pass is timed too.
        std::vector<std::unique_ptr<CUDTapePath>> paths;
        size_t points = 0;
        for (int i = 0; i < count; ++i) {
            auto path = std::make_unique<CUDTapePath>(group);
            // Horizontal lanes up the sail, one tape width apart.
            const double z = 50000.0 + i * 1800.0;
            // Both ends share z, which keeps the lane level; of 1,000 lanes the last lies at z =
            // 50000 + 999 * 1800 = 1848200.
            path->SetOrig(Point2d(100000, z));
            path->SetEnd(Point2d(600000, z));
            path->UpdatePath(&TapeBenchMold(), machine.GetTapeWidth(), machine);
            for (int tow = 0; tow < machine.GetNumTows(); ++tow)
                points += path->GetTowPathPointsLeft(tow, &TapeBenchMold(), machine, config).size();
            paths.push_back(std::move(path));
        }
        benchmark::DoNotOptimize(points);
    }
    // An item is a path with all its tow lines, not a single tow line.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UDTapeParallelGroupTowLines)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_UDTapeFiberCurveParams(benchmark::State& state)
{
    const CUDTapeMachine machine("Bench head");
    std::vector<BezierCurveD> curves;
    for (int i = 0; i < 100; ++i) {
        // The bow grows from 20000 to 218000, and the inner control points lie on opposite sides
        // of the chord, so each curve bends both ways: the last has them at x = 318000 and x =
        // -9000.
        const double bow = 20000.0 + 2000.0 * i;
        const Point3d pts[4] = {Point3d(100000, 0, 100000), Point3d(100000 + bow, 0, 500000),
                                Point3d(100000 - bow / 2, 0, 1000000), Point3d(150000, 0, 1500000)};
        BezierCurveD c;
        c.SetControlPoints(pts);
        curves.push_back(c);
    }
    // The curves are made before the loop, so only working out their parameters is timed.
    for (auto _ : state) {
        size_t pieces = 0;
        for (const BezierCurveD& c : curves)
            pieces += CUDTapePath::EvaluateCurveParams(c, machine.GetFiberSegmentAngle(),
                                                       machine.GetFiberSegmentLength(),
                                                       machine.GetFiberSegmentDepthLimit())
                          .size();
        // The summed sizes depend on every result, which keeps the compiler from dropping the
        // calls.
        benchmark::DoNotOptimize(pieces);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(curves.size()));
}
BENCHMARK(BM_UDTapeFiberCurveParams);

} // namespace
