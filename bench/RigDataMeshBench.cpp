// The whole two-mast rig written to a mesh writer that only counts what it is given
// (CRigData::DrawMesh), in each of the writers' three modes.
#include "BenchRig.h"

#include "geometry/curves/MeshWriter.h"

#include <benchmark/benchmark.h>

namespace {

// Each override adds to one of two tallies, entities or points, and drops the geometry, so the
// writer itself puts no output cost into the timing. The benchmark draws once with a throwaway
// writer before the loop, then times a new writer per pass in the mode its argument selects. The
// last pass's entity tally becomes the reported counter.
class RigCountingWriter : public MeshWriter {
public:
    void WritePolyLine(Point3i*, int n) override { points += n; }
    void WritePolyLine(CString, Point3i*, int n) override { points += n; }
    void StartBlock(CString, CString, Point3d, Point3d) override { ++entities; }
    void WriteFace(Point3d, Point3d, Point3d, Point3d) override { ++entities; }
    void WriteLine(Point3d, Point3d) override { ++entities; }
    void WriteLine(CString, Point3d, Point3d) override { ++entities; }
    int WriteString(const char*, const char*, Point3d, Point3d, double) override
    {
        ++entities;
        return 0;
    }
    // Takes the vertex count from the inherited list when the mesh ends, so it relies on that list
    // still being filled here.
    void EndPolyFaceMesh() override { points += static_cast<long>(m_polyVertices.size()); }
    void WriteOvalPipe(CString, Point3d*, int segments, Point3d, Point3d) override { points += segments; }

    long entities = 0;
    long points = 0;
};

void RigDataDrawMeshTwoMasts(benchmark::State& state)
{
    CRigData rig;
    benchrig::BuildKetch(rig);
    const auto mode = static_cast<MeshWriter::PolyFaceMode>(state.range(0));
    RigCountingWriter warm;
    warm.SetPolyfaceMode(mode);
    rig.DrawMesh(warm); // builds the tubes once
    long entities = 0;
    for (auto _ : state) {
        // A new writer starts both tallies at zero, so the counter shows one drawing, not a sum
        // over the iterations.
        RigCountingWriter w;
        w.SetPolyfaceMode(mode);
        rig.DrawMesh(w);
        entities = w.entities;
        benchmark::DoNotOptimize(w.points);
    }
    state.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(RigDataDrawMeshTwoMasts)
    ->Arg(MeshWriter::Faces)
    ->Arg(MeshWriter::Lines)
    ->Arg(MeshWriter::Surfaces)
    ->Unit(benchmark::kMicrosecond);

} // namespace
