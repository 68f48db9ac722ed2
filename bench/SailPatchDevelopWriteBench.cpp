// Every patch of the reference main developed and written to a cutting file: the
// default head, clew and tack patches, each with a stacked ply and a gore ply, and a
// wrap-around reef luff ply, as a sail's output runs them.
#include "DroppingPanelWriter.h"
#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/CWrapRadialGores.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct DevelopedPatchMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);

    DevelopedPatchMain()
    {
        sail->GetReefingPoints().push_back(new CSailReefPoint(20.0, 25.0, 3, 0, 0));
        sail->InitDefaultPatches();
        for (CSailPatch* patch : sail->GetPatchList()) {
            patch->SetActive(true);
            patch->GetLayerList().push_back(new CPatchLayer(sail.get(), patch, 20.0, 20.0, CPatchLayer::Stack, false, false));
            patch->GetLayerList().push_back(new CPatchLayer(sail.get(), patch, 15.0, 15.0, CPatchLayer::Gores, false, false));
        }
        int index = 0;
        CSailPatch* reef = sail->GetPatch(PatchLocation::ReefLuff, 0, index);
        reef->SetActive(true);
        auto* ply = new CPatchLayer(sail.get(), reef, 8.0, 8.0, CPatchLayer::Gores, false, true);
        ply->SetReefBaseWidth(8.0);
        ply->SetGoreDivision(3);
        reef->GetLayerList().push_back(ply);
        ply->UpdateOutline(true);
        dynamic_cast<CWrapRadialGores*>(ply->GetRadialPatchGores())->SetNumGores(6);
    }
};

void BM_SailPatchDevelopWrite(benchmark::State& state)
{
    DevelopedPatchMain main;
    DroppingPanelWriter writer;
    for (auto _ : state) {
        for (CSailPatch* patch : main.sail->GetPatchList()) {
            patch->SetDirty(true, true, true);
            patch->DevelopPatches(nullptr, nullptr, 0);
            benchmark::DoNotOptimize(patch->Write(writer, Point2d(0.0, 0.0), -1));
        }
    }
    state.counters["patterns/write"] =
        state.iterations() > 0 ? static_cast<double>(writer.patterns) / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_SailPatchDevelopWrite)->Unit(benchmark::kMillisecond);

} // namespace
