// A spreader, stanchion or slide patch on the reference main: each shape developed and
// cut by its sail edge, carried onto the sail, drawn, meshed and written as a pattern
// mirrored for the other side of the boat.
#include "patches/CSpreaderDetailPatch.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/EdgeEnum.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace spreaderoutlinetest {

using testsupport::RecordingPanelWriter;

struct SpreaderOnMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);

    static CSpreaderDetailPatch Make(CSpreaderDetailPatch::DetailPatchObjectType kind, int edge, int shape,
                                     double at)
    {
        CSpreaderDetailPatch patch(kind);
        patch.SetSailEdge(edge);
        patch.SetPatchShape(shape);
        patch.SetEdgePosition(at);
        return patch;
    }
};

TEST_F(SpreaderOnMain, Probe)
{
    struct Case { int edge, shape; int inner; };
    for (Case c : {Case{1, 2, 0}, Case{2, 2, 0}, Case{0, 2, 0}, Case{1, 3, 50000}, Case{1, 3, 300000}, Case{1, 3, 0}, Case{1, 1, 0}, Case{2, 0, 0}}) {
        CSpreaderDetailPatch p = Make(CSpreaderDetailPatch::Spreader, c.edge, c.shape, 0.5);
        if (c.inner) p.SetPatchInnerLength(c.inner);
        p.RebuildNow(*sail);
        std::printf("edge %d shape %d stale %d: o2 %zu s1 %zu s2 %zu e2 %zu | o3 %zu s13 %zu s23 %zu e3 %zu  M %.0f %.0f Q %.0f %.0f\n", c.edge, c.shape, p.IsStale(),
            p.GetOutline2d().size(), p.GetSide1_2d().size(), p.GetSide2_2d().size(), p.GetEdge2d().size(),
            p.GetOutline3d().size(), p.GetSide1_3d().size(), p.GetSide2_3d().size(), p.GetEdge3d().size(),
            p.GetEdgeMark().x, p.GetEdgeMark().y, p.GetPatchMark().x, p.GetPatchMark().y);
        RecordingPanelWriter w(false, true);
        p.WritePatches(*sail, 0, w, Point2d(0,0), -1, false);
        for (auto& call : w.calls) std::printf("   %s %s %s %zu %.1f (%.0f %.0f)\n", call.op.c_str(), call.layer.c_str(), call.text.c_str(), call.points.size(), call.angle, call.origin.x, call.origin.y);
    }
}

} // namespace spreaderoutlinetest
