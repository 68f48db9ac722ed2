// Solving both sets of a six-gore wrap-around reef ply on the reference main: the
// width search of the two sets whole, beside one development of all six gores (the
// walk each search pass makes is the same walk round the reef point).
#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/CWrapRadialGores.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct WrapReefPly {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CPatchLayer* ply = nullptr;
    CWrapRadialGores* gores = nullptr;

    WrapReefPly()
    {
        sail->GetReefingPoints().push_back(new CSailReefPoint(20.0, 25.0, 3, 0, 0));
        int index = 0;
        CSailPatch* patch = sail->GetPatch(PatchLocation::ReefLuff, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 8.0, 8.0, CPatchLayer::Gores, false, true);
        ply->SetReefBaseWidth(8.0);
        ply->SetGoreDivision(3);
        patch->GetLayerList().push_back(ply);
        ply->UpdateOutline(true);
        gores = dynamic_cast<CWrapRadialGores*>(ply->GetRadialPatchGores());
        gores->SetNumGores(6);
        ply->DevelopPatches(true);
    }
};

void BM_WrapGoresIterate(benchmark::State& state)
{
    WrapReefPly w;
    for (auto _ : state) {
        w.gores->SetWidthsDirty();
        w.gores->SetExtraWidthsDirty();
        int n = 0;
        Point2d* curve = w.gores->GetCurvePoints(n);
        w.gores->CalculateWidthsIterative(curve, n);
    }
}
BENCHMARK(BM_WrapGoresIterate)->Unit(benchmark::kMicrosecond);

// The reference: one development of the six gores.
void BM_WrapGoresDevelopOnce(benchmark::State& state)
{
    WrapReefPly w;
    for (auto _ : state) {
        w.gores->SetGoresDirty();
        w.gores->DevelopGores();
    }
}
BENCHMARK(BM_WrapGoresDevelopOnce)->Unit(benchmark::kMicrosecond);

} // namespace
