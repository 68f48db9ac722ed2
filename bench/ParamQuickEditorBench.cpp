// The parameter quick editor's drawing of the reference main's camber (curves, legs,
// markers and handles onto a recording canvas) beside the 42 Bezier evaluations its two
// curves are drawn through.
#include "analysis/editors/CParamQuickEditor.h"

#include "ReferenceDesigns.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <list>
#include <memory>

namespace {

void ParamQuickEditor_DrawCurve(benchmark::State& state)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    // The editor is given a bare pointer to the sail, so the sail is declared first and outlives
    // it.
    CParamQuickEditor editor(main.get(), CSailSection::Camber);
    std::list<selectPoint*> handles;
    platform::RecordingCanvas canvas(800, 500);
    Gdiplus::Graphics g(&canvas);
    for (auto _ : state) {
        // Clears the previous pass's recording, so that each pass draws onto an empty canvas.
        canvas.Reset();
        editor.DrawCurve(g, 800, 500, Point2i(60, 420), Point2d(7.0, 20.0), &handles);
        benchmark::DoNotOptimize(canvas.Primitives().data());
    }
    // The list holds bare pointers and would free only its own nodes, so the handles still in it
    // after the last draw are deleted here.
    for (selectPoint* p : handles)
        delete p;
}
BENCHMARK(ParamQuickEditor_DrawCurve)->Unit(benchmark::kMicrosecond);

void ParamQuickEditor_BezierEvaluations42(benchmark::State& state)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    const CParamQuickEditor editor(main.get(), CSailSection::Camber);
    for (auto _ : state)
        for (const BezierCurveD* curve : {&editor.GetLowerCurve(), &editor.GetUpperCurve()})
            for (int i = 0; i <= 20; ++i)
                benchmark::DoNotOptimize(curve->Evaluate(0.05 * i));
}
BENCHMARK(ParamQuickEditor_BezierEvaluations42)->Unit(benchmark::kMicrosecond);

} // namespace
