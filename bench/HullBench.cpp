// The hull's hot operations: rebuilding every surface of a boat from its parameters,
// and writing the whole boat as faces into a writer that only counts them. The
// argument is the boat type: 1 a monohull, 3 the trimaran, 5 and 9 boats of three and
// five hulls by the general rule.
#include "geometry/curves/MeshWriter.h"
#include "hull/CHullData.h"

#include <benchmark/benchmark.h>

namespace {

class HullCountingWriter final : public MeshWriter {
public:
    long long faces = 0;
    void WritePolyLine(Point3i*, int) override {}
    void WriteFace(Point3d, Point3d, Point3d, Point3d) override { ++faces; }
};

void SetUp(CHullData& hull, int type)
{
    hull.SetBoat(real_boat_data(type, 0, real_boat_data::COACH_PER_HULL));
    hull.SetDirty();
}

void CHullData_BuildGeometry(benchmark::State& state)
{
    CHullData hull;
    SetUp(hull, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hull.SetDirty();
        hull.BuildGeometry();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CHullData_BuildGeometry)->Arg(1)->Arg(3)->Arg(5)->Arg(9);

void CHullData_DrawMesh(benchmark::State& state)
{
    CHullData hull;
    SetUp(hull, static_cast<int>(state.range(0)));
    hull.BuildGeometry();
    HullCountingWriter writer;
    for (auto _ : state) {
        hull.DrawMesh(writer, 0.0);
        benchmark::DoNotOptimize(writer.faces);
    }
    state.counters["faces"] = benchmark::Counter(static_cast<double>(writer.faces) / state.iterations());
}
BENCHMARK(CHullData_DrawMesh)->Arg(1)->Arg(3)->Arg(5)->Arg(9);

} // namespace
