// Solving the common width of a 12-gore tack ply on the reference main: the secant
// search whole, beside one development of the gores repeated as many times as the
// search developed them (each of its passes develops once).
#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPatchGores = 12;

// Gores whose width search is reached from here, counting the developments it makes.
class CountedGores : public CRadialPatchGores {
public:
    using CRadialPatchGores::CRadialPatchGores;
    using CRadialPatchGores::CalculateWidthsIterative;
    int passes = 0;

protected:
    void ComputeLastGoreWidth(Point2d* curve, int n, double& width, bool& ok) override
    {
        ++passes;
        CRadialPatchGores::ComputeLastGoreWidth(curve, n, width, ok);
    }
};

struct TackPly {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailPatch* patch = nullptr;
    CPatchLayer* ply = nullptr;
    std::unique_ptr<CountedGores> gores;

    TackPly()
    {
        int index = 0;
        patch = sail->GetPatch(PatchLocation::Tack, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 25.0, 25.0, CPatchLayer::Gores, true, false);
        patch->GetLayerList().push_back(ply);
        gores = std::make_unique<CountedGores>(sail.get(), patch);
        gores->SetNumGores(kPatchGores);
        gores->UpdateGores(CPatchLayer::Gores);
        gores->SetLayerData(ply);
    }
    // One whole search; the passes it made.
    int Solve()
    {
        gores->passes = 0;
        gores->SetWidthsDirty();
        int n = 0;
        Point2d* curve = gores->GetCurvePoints(n);
        gores->CalculateWidthsIterative(curve, n);
        return gores->passes;
    }
};

void BM_CalculateWidthsIterative(benchmark::State& state)
{
    TackPly t;
    int passes = 0;
    for (auto _ : state)
        passes = t.Solve();
    state.counters["passes"] = passes;
}
BENCHMARK(BM_CalculateWidthsIterative)->Unit(benchmark::kMillisecond);

// The reference: the developments alone, as many as the search used.
void BM_DevelopGoresTimesPasses(benchmark::State& state)
{
    TackPly t;
    const int passes = t.Solve();
    for (auto _ : state) {
        for (int i = 0; i < passes; ++i) {
            t.gores->SetGoresDirty();
            t.gores->DevelopGores();
        }
    }
    state.counters["passes"] = passes;
}
BENCHMARK(BM_DevelopGoresTimesPasses)->Unit(benchmark::kMillisecond);

} // namespace
