// The reference main's root zone of cross cuts in the 3D view: its outline cache made
// again and drawn, drawn from the cache alone, and beside them a plain immediate-mode
// loop over the same polylines.
#include "PatternedMain.h"

#include "cutting/development/CSailZoneContents.h"
#include "platform/HeadlessGL.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct CrossCutZone : patternedmain::PatternedMain {
    platform::HeadlessGLContext gl{256, 256};
    CSailZoneContents& contents = root.GetZoneData();
    float colour[4] = {0.0f, 0.0f, 1.0f, 1.0f};

    explicit CrossCutZone(int seams)
    {
        contents.SetSail(sail.get());
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        for (int i = 1; i <= seams; ++i) {
            const double at = 100.0 * i / (seams + 1);
            contents.AddCrossCut(at, at);
        }
        // The whole sail in view.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2e6, 2e6, -2e6, 2e6, -2e6, 2e6);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

void ZoneOutlinesRebuildAndDrawGL(benchmark::State& state)
{
    CrossCutZone z(static_cast<int>(state.range(0)));
    if (!z.gl.IsValid()) {
        state.SkipWithError(z.gl.Error().c_str());
        return;
    }
    for (auto _ : state) {
        z.contents.Set3DGeomDirty();
        z.contents.DrawGLAndCache(&z.root, 1.0, z.colour);
        glFinish();
    }
    state.counters["outlines"] = static_cast<double>(z.contents.GetOutlines3d(&z.root).size());
}

void ZoneOutlinesDrawGLFromCache(benchmark::State& state)
{
    CrossCutZone z(static_cast<int>(state.range(0)));
    if (!z.gl.IsValid()) {
        state.SkipWithError(z.gl.Error().c_str());
        return;
    }
    z.contents.GetOutlines3d(&z.root);
    for (auto _ : state) {
        z.contents.DrawGLAndCache(&z.root, 1.0, z.colour);
        glFinish();
    }
}

// The reference: the same polylines as line strips, with nothing of the zone around.
void PlainLineStripsOverTheSamePolylines(benchmark::State& state)
{
    CrossCutZone z(static_cast<int>(state.range(0)));
    if (!z.gl.IsValid()) {
        state.SkipWithError(z.gl.Error().c_str());
        return;
    }
    const std::vector<polyLine3i> lines = z.contents.GetOutlines3d(&z.root);
    for (auto _ : state) {
        glColor4fv(z.colour);
        for (const polyLine3i& line : lines) {
            glBegin(GL_LINE_STRIP);
            for (const Point3i& p : line.points)
                glVertex3i(p.x, p.y, p.z);
            glEnd();
        }
        glFinish();
    }
}

BENCHMARK(ZoneOutlinesRebuildAndDrawGL)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoneOutlinesDrawGLFromCache)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLineStripsOverTheSamePolylines)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
