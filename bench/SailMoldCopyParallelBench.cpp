// Parallel copies on the reference main's surface mold: a 1,000-point path up the
// middle of the sail copied 250 mm to either side, with the depth lookups per point
// the secant refinement needed. Beside it, the same path placed on the surface point
// by point with one lookup each, the floor any copy pays.
#include "examples/reference/ReferenceDesigns.h"
#include "molds/CVSSailMold.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Counts the depth lookups the copy asks for.
class CountingSurfaceMold : public CVSSailMold {
public:
    explicit CountingSurfaceMold(CBasicSail* sail) : CVSSailMold(sail) {}
    using CVSSailMold::ComputeOffset;
    bool ComputeOffset(Point3d& p) override
    {
        ++lookups;
        return CVSSailMold::ComputeOffset(p);
    }
    long long lookups = 0;
};

struct MainMold {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    std::unique_ptr<CountingSurfaceMold> mold;
    std::vector<Point3d> path;
    MainMold()
    {
        sail->GetSurface(0.0);
        mold = std::make_unique<CountingSurfaceMold>(sail.get());
        for (int i = 0; i < 1000; ++i) {
            const double t = 0.05 + 0.9 * i / 999.0;
            Point3d p = (mold->GetLuffAt(t) + mold->GetLeechAt(t)) * 0.5;
            mold->ComputeOffset(p);
            path.push_back(p);
        }
        mold->lookups = 0;
    }
};

void SailMold_CopyParallel1000(benchmark::State& state)
{
    MainMold m;
    const int offset = static_cast<int>(state.range(0));
    std::vector<Point3d> out(m.path.size());
    long long copies = 0;
    for (auto _ : state) {
        m.mold->CopyParallel(m.path.data(), static_cast<int>(m.path.size()), offset, out.data());
        benchmark::DoNotOptimize(out.data());
        ++copies;
    }
    state.counters["lookups_per_point"] =
        static_cast<double>(m.mold->lookups) / static_cast<double>(copies * static_cast<long long>(m.path.size()));
}
BENCHMARK(SailMold_CopyParallel1000)->Arg(25000)->Arg(-25000)->Unit(benchmark::kMillisecond);

void SailMold_PlaceOnSurface1000(benchmark::State& state)
{
    MainMold m;
    std::vector<Point3d> out(m.path.size());
    for (auto _ : state) {
        for (size_t i = 0; i < m.path.size(); ++i) {
            out[i] = Point3d(m.path[i].x + 25000.0, m.path[i].y, m.path[i].z);
            m.mold->ComputeOffset(out[i]);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(SailMold_PlaceOnSurface1000)->Unit(benchmark::kMillisecond);

} // namespace
