// Mast positions as sails place themselves on the rig: CRigData::GetMastPositionAt over
// a run of heights in each bend state, beside a plain interpolation loop over the same
// tube points as the reference.
#include "geometry/curves/CEditableCurve.h"
#include "rig/CRigData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// A rig whose mast bends 0.4 m aft at mid height (0.2 m pre-bend).
void BendRig(CRigData& rig)
{
    const double L = 1680000.0;
    Point2d max[5] = {Point2d(0, 0), Point2d(L / 4, 28000), Point2d(L / 2, 40000), Point2d(3 * L / 4, 28000),
                      Point2d(L, 0)};
    Point2d pre[5];
    for (int i = 0; i < 5; ++i)
        pre[i] = Point2d(max[i].x, max[i].y / 2);
    rig.GetMastBendDataXZ()->SetPoints(max, 5, false);
    rig.GetMastBendDataPreXZ()->SetPoints(pre, 5, false);
    rig.SetGeomDirty();
}

void RigDataGetMastPositionAt(benchmark::State& state)
{
    CRigData rig;
    BendRig(rig);
    const auto bend = static_cast<ActiveMast>(state.range(0));
    const int heights = static_cast<int>(state.range(1));
    rig.GetMastPositionAt(0, 0, false, bend); // builds the tube once
    for (auto _ : state) {
        for (int i = 0; i < heights; ++i)
            benchmark::DoNotOptimize(rig.GetMastPositionAt(0, 1720000 / heights * i, false, bend));
    }
    state.SetItemsProcessed(state.iterations() * heights);
}
BENCHMARK(RigDataGetMastPositionAt)
    ->ArgsProduct({{MAST_MAX_BEND, MAST_PRE_BEND, MAST_MID_BEND}, {10, 100, 1000}})
    ->Unit(benchmark::kMicrosecond);

// The reference: the same tube points, each height found by a binary search and a
// linear interpolation, without the raked cut plane.
void PlainTubeInterpolation(benchmark::State& state)
{
    CRigData rig;
    BendRig(rig);
    const auto bend = static_cast<ActiveMast>(state.range(0));
    const int heights = static_cast<int>(state.range(1));
    int count = 0;
    Point3i* pts = rig.GetMastPointsFromBase(0, bend, count);
    std::vector<Point3i> tube(pts, pts + count);
    for (auto _ : state) {
        for (int i = 0; i < heights; ++i) {
            const int z = 1720000 / heights * i;
            auto it = std::lower_bound(tube.begin(), tube.end(), z, [](const Point3i& p, int v) { return p.z < v; });
            if (it == tube.begin() || it == tube.end()) {
                benchmark::DoNotOptimize(it == tube.end() ? tube.back() : tube.front());
                continue;
            }
            const Point3i& a = *(it - 1);
            const Point3i& b = *it;
            const double t = static_cast<double>(z - a.z) / (b.z - a.z);
            benchmark::DoNotOptimize(Point3i(static_cast<int>(a.x + t * (b.x - a.x)), static_cast<int>(a.y + t * (b.y - a.y)), z));
        }
    }
    state.SetItemsProcessed(state.iterations() * heights);
}
BENCHMARK(PlainTubeInterpolation)
    ->ArgsProduct({{MAST_MAX_BEND, MAST_PRE_BEND, MAST_MID_BEND}, {10, 100, 1000}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
