// The reference main drawn in OpenGL with every display flag on (headless, legacy
// context): the immediate-mode drawing beside replaying it from the sail's compiled
// list, and the list compiled again after a change of shape beside the surface
// rebuild alone, which that compile starts.
#include "examples/reference/ReferenceDesigns.h"
#include "platform/HeadlessGL.h"
#include "sail/CBasicSail.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace drawglbench {

using referencedesigns::SailKind;

struct ShownMain {
    // Declared first so that the context exists before the sail is made and, members being
    // destroyed in reverse order, outlives it.
    platform::HeadlessGLContext gl{256, 256};
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);

    ShownMain()
    {
        using Show = void (CBasicSail::*)(bool);
        // The member pointer type fixes the signature, so a setter added here must be a void
        // member of CBasicSail taking one bool.
        const Show shows[] = {&CBasicSail::ShowSurface, &CBasicSail::ShowMesh, &CBasicSail::ShowSections,
                          &CBasicSail::ShowChords, &CBasicSail::ShowVerticals, &CBasicSail::ShowSheetLines,
                          &CBasicSail::ShowBattens, &CBasicSail::ShowPanels, &CBasicSail::ShowSeams,
                          &CBasicSail::ShowPatches, &CBasicSail::ShowDetails, &CBasicSail::ShowTangents,
                              &CBasicSail::ShowGeodesics, &CBasicSail::ShowPatchesOutlines, &CBasicSail::ShowRig};
        for (Show show : shows)
            (sail.get()->*show)(true);
        // Builds the surface during set-up, so that the first timed draw does not carry that cost.
        sail->GetSurface(0.0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A fixed box of 2e6 model units to each side, 40 m across at 1000000 units to 10 m. The
        // modelview matrix is left current and at identity for the drawing that follows.
        glOrtho(-2e6, 2e6, -2e6, 2e6, -4e6, 4e6);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

void MainDrawGLEveryFlag(benchmark::State& state)
{
    ShownMain m;
    if (!m.gl.IsValid()) {
        // Without a usable context the row is reported as an error and returns before its timing
        // loop starts.
        state.SkipWithError(m.gl.Error().c_str());
        return;
    }
    for (auto _ : state) {
        m.sail->DrawGL(nullptr, nullptr, 1.0, true, false, false);
        // Waits until the drawing is complete; otherwise an iteration could end with commands only
        // queued, and their cost would fall on a later one.
        glFinish();
    }
}

void MainDrawGLFromItsList(benchmark::State& state)
{
    ShownMain m;
    if (!m.gl.IsValid()) {
        state.SkipWithError(m.gl.Error().c_str());
        return;
    }
    // Fetched once before the loop, so only the replay is timed; the sail must not change while
    // this id is in use.
    const GLuint list = m.sail->GetGLDispList(nullptr, true, false)->GetListId();
    for (auto _ : state) {
        glCallList(list);
        glFinish();
    }
}

void MainGetGLDispListAfterAChange(benchmark::State& state)
{
    ShownMain m;
    if (!m.gl.IsValid()) {
        state.SkipWithError(m.gl.Error().c_str());
        return;
    }
    for (auto _ : state) {
        // Marked again every round, so that each request has a change of shape to answer and not
        // just the list from the round before.
        m.sail->SetGeomDirty(true);
        benchmark::DoNotOptimize(m.sail->GetGLDispList(nullptr, true, false));
        glFinish();
    }
}

void MainRebuildSurfaceOfTheDrawing(benchmark::State& state)
{
    ShownMain m;
    // Does no drawing, so the context is not checked; taking this row from the one after a change
    // leaves roughly the cost of compiling the list.
    for (auto _ : state) {
        m.sail->SetGeomDirty(true);
        m.sail->rebuild_surface();
    }
}

} // namespace drawglbench

BENCHMARK(drawglbench::MainDrawGLEveryFlag)->Unit(benchmark::kMillisecond);
BENCHMARK(drawglbench::MainDrawGLFromItsList)->Unit(benchmark::kMillisecond);
BENCHMARK(drawglbench::MainGetGLDispListAfterAChange)->Unit(benchmark::kMillisecond);
BENCHMARK(drawglbench::MainRebuildSurfaceOfTheDrawing)->Unit(benchmark::kMillisecond);
