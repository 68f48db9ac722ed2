// The shading grids of every gore of a tack gore ply on the reference main, by gore
// count: each grid request maps all the ply's gores onto the sail again, so the whole
// set grows with the square of the count.
#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/PolygonMesh3i.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct GorePly3D {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailPatch* patch = nullptr;
    CPatchLayer* ply = nullptr;
    Point3i start1;
    Point3i start2;

    explicit GorePly3D(int gores)
    {
        int index = 0;
        patch = sail->GetPatch(PatchLocation::Tack, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 25.0, 25.0, CPatchLayer::Gores, true, false);
        patch->GetLayerList().push_back(ply);
        ply->GetRadialPatchGores()->SetNumGores(gores);
        ply->DevelopPatches(true);
        int n1 = 0, n2 = 0;
        std::unique_ptr<Point3i[]> e1(patch->GetEdge1Points3d(ply, n1));
        std::unique_ptr<Point3i[]> e2(patch->GetEdge2Points3d(ply, n2));
        start1 = e1[0];
        start2 = e2[0];
    }
};

void BM_GetGoreGeometryEveryGore(benchmark::State& state)
{
    GorePly3D p(static_cast<int>(state.range(0)));
    CRadialPatchGores* gores = p.ply->GetRadialPatchGores();
    const int n = static_cast<int>(gores->GetDevelopedGores().size());
    long triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<PolygonMesh3i> mesh(gores->GetGoreGeometry(i, p.start1, p.start2));
            triangles += mesh != nullptr ? mesh->numTriangles : 0;
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_GetGoreGeometryEveryGore)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace
