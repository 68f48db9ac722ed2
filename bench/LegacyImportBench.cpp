// A legacy main design file imported into a finished sail on a rig (file read, legacy
// computation, conversion), and the legacy mold's drawing, which samples its grid from
// the legacy sail on every call, beside drawing a grid sampled once.
#include "legacy/LegacyDesignFiles.h"
#include "legacy/documents/CBrel6Import.h"
#include "legacy/documents/CBrelSailMold.h"
#include "legacy/documents/LegacyDesignFile.h"
#include "platform/HeadlessGL.h"
#include "render/UiUtils.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "support/ScratchFolder.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace legacyimportbench {

// Member order matters: the folder must exist before the path is formed and the design written
// into it, and it is destroyed last. Callers test the flag before opening the path.
struct MainDesignFile {
    testsupport::ScratchFolder folder;
    std::string path = folder / "main.mnd";
    bool written = legacyfiles::WriteMainDesign(path, folder / "main.rig");
};

void LegacyImportMainToSail(benchmark::State& state)
{
    MainDesignFile file;
    if (!file.written) {
        state.SkipWithError("the design file was not written");
        return;
    }
    // The design is written once before timing starts; each pass then opens it anew. The sail is
    // declared after the rig and importer, so it is destroyed before them, and that teardown is
    // timed as well.
    for (auto _ : state) {
        CBrel6Import importer(file.path.c_str());
        CRigData rig;
        std::unique_ptr<CBasicSail> sail(importer.GetDesign(&rig));
        benchmark::DoNotOptimize(sail->GetLuffLength());
    }
}
BENCHMARK(LegacyImportMainToSail)->Unit(benchmark::kMillisecond);

// The GL context comes first so that it is set up before the mold and outlives it. The mold stays
// null when the design file could not be written.
struct ShownMold {
    platform::HeadlessGLContext gl{256, 256};
    MainDesignFile file;
    std::unique_ptr<CBrelSailMold> mold =
        file.written ? std::make_unique<CBrelSailMold>(file.path.c_str()) : nullptr;

    ShownMold()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -4, 4);
        // Leaving the modelview matrix selected lets the timed loops call glLoadIdentity without
        // wiping out the projection set above.
        glMatrixMode(GL_MODELVIEW);
    }
};

void LegacyMoldDrawGL(benchmark::State& state)
{
    ShownMold m;
    if (!m.gl.IsValid() || !m.mold) {
        state.SkipWithError(m.gl.IsValid() ? "no mold" : m.gl.Error().c_str());
        return;
    }
    for (auto _ : state) {
        glLoadIdentity();
        m.mold->DrawGL(1.0, false, false, false, false);
        // GL may queue commands, so waiting here counts the drawing itself in the pass, not just
        // its submission.
        glFinish();
    }
}
BENCHMARK(LegacyMoldDrawGL)->Unit(benchmark::kMicrosecond);

void LegacyMoldStoredGridRender(benchmark::State& state)
{
    ShownMold m;
    if (!m.gl.IsValid() || !m.mold) {
        state.SkipWithError(m.gl.IsValid() ? "no mold" : m.gl.Error().c_str());
        return;
    }
    // Sampling happens once, ahead of the timed loop, so the passes measure rendering alone.
    std::vector<Point3d> grid = legacydesign::BuildMeshGrid(m.mold->GetDocument(), m.mold->GetRows(),
                                                            m.mold->GetColumns(), 0.0);
    // The luff is scaled to 2 units, half the height of the projection box. With a luff of 10 the
    // scale is 0.2, and a point 5 above the centre lands at 1.
    const double scale = 2.0 / m.mold->GetLuffLength();
    const Point3d centre = m.mold->GetLuffAt(0.5);
    for (auto _ : state) {
        glLoadIdentity();
        glScaled(scale, scale, scale);
        // GL applies the last matrix call to the points first, so the mid-luff point moves to the
        // origin before scaling.
        glTranslated(-centre.x, -centre.y, -centre.z);
        // Columns go before rows here, the reverse of the grid builder's order.
        UiUtils::SurfaceRender(grid.data(), m.mold->GetColumns(), m.mold->GetRows(), true, true, 1.0, nullptr,
                               nullptr);
        glFinish();
    }
}
BENCHMARK(LegacyMoldStoredGridRender)->Unit(benchmark::kMicrosecond);

} // namespace legacyimportbench
