// The fibre layout editor's panel mould: the flat panels, their lines and the reef marks.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "molds/PanelMoldMain.h"
#include "support/SceneFixture.h"
#include "support/SceneLookups.h"

#include "render/LineList3D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DSceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace fiberlayoutpanelmoldtest {

using PanelMoldScene = testsupport::SceneLookups<QV3DSceneManagerFiberLayout>;

// A panel mould none of whose reefs can be found on both its edges.
class UnmarkedReefMold : public CVSPanelSailMold {
public:
    using CVSPanelSailMold::CVSPanelSailMold;
    using CVSPanelSailMold::GetReefPoints;
    bool GetReefPoints(int, double&, double&, Point3i&, Point3i&) override { return false; }
};

using FiberLayoutPanelMoldTest = SceneFixture<PanelMoldScene>;

TEST_F(FiberLayoutPanelMoldTest, FlatPanelsWithTheirLinesAndReefMarks)
{
    panelmoldmain::PanelMoldMain main;
    CVSPanelSailMold& mold = main.Built();
    ASSERT_FALSE(mold.GetPanelData().empty());
    ASSERT_GT(mold.GetNumReefPoints(), 0);
    for (int pass = 0; pass < 2; ++pass) {
        scene.RebuildElementsSailMold(&mold, 100);
        const std::vector<QV3DModelEntity*> flat = scene.EntitiesOf({11, 100});
        ASSERT_EQ(flat.size(), 1u) << "a rebuild replaces the panels";
        EXPECT_EQ(flat[0]->m_materialId, scene.GetEditorMaterial(1));
        const std::vector<QV3DLinesEntity*> lines = scene.LinesOf({19, 100});
        // The edges in red and the panel outlines (this pattern's seams have no allowance).
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0]->m_style.colour[0], 1.0f);
        EXPECT_EQ(lines[0]->m_style.colour[1], 0.0f);
        EXPECT_FLOAT_EQ(lines[0]->m_style.depthBias, -0.0005f);
        const std::vector<QV3DLinesEntity*> details = scene.LinesOf({14, 100});
        ASSERT_FALSE(details.empty());
        const QV3DLinesEntity* reefs = details.back();
        EXPECT_EQ(reefs->m_style.width, 3.0f);
        // Two marks a reef, each of two ends, reaching 15 cm in from the edges.
        ASSERT_GE(reefs->m_lines->GetData().size(), 4u);
        const auto& v = reefs->m_lines->GetData();
        const double reach = std::hypot(v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z);
        EXPECT_NEAR(reach, 15000.0, 1.0);
    }
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

TEST_F(FiberLayoutPanelMoldTest, ReefsNotFoundStillLeaveAnEmptyReefLine)
{
    panelmoldmain::PanelMoldMain main;
    UnmarkedReefMold mold(main.sail.get(), &main.pattern);
    mold.MakeMoldPanels();
    ASSERT_GT(mold.GetNumReefPoints(), 0);
    scene.RebuildElementsSailMold(&mold, 100);
    const std::vector<QV3DLinesEntity*> details = scene.LinesOf({14, 100});
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(details.back()->m_style.width, 3.0f);
    EXPECT_TRUE(details.back()->m_lines->GetData().empty());

    // Without reefs there is no reef line at all.
    panelmoldmain::PanelMoldMain bare(5, false);
    CVSPanelSailMold& plain = bare.Built();
    ASSERT_EQ(plain.GetNumReefPoints(), 0);
    scene.RebuildElementsSailMold(&plain, 100);
    for (const QV3DLinesEntity* e : scene.LinesOf({14, 100}))
        EXPECT_NE(e->m_style.width, 3.0f);
}

} // namespace fiberlayoutpanelmoldtest
