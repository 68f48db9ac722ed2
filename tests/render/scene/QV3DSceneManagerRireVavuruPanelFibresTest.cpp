// The design scene's fibres of a layout on a panel mould: the paths carried onto the
// sail through the mould's panels, which are developed before anything is mapped.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "molds/PanelMoldMain.h"
#include "support/SceneFixture.h"
#include "support/SceneLookups.h"
#include "support/SettingScope.h"

#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "render/LineList3D.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DSceneGraph.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace designpanelfibrestest {

using PanelFibresScene = testsupport::SceneLookups<QV3DSceneManagerRireVavuru>;

class DesignPanelFibresTest : public SceneFixture<PanelFibresScene> {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        yarn->SetColor(colourRef(0.2f, 0.4f, 0.6f));
        GetGlobalSettings()->GetFiberMaterialLib().Add(yarn);
        head->SetName("DesignPanelFibresHead");
        head->SetNumStrings(2);
        const int spacing[1] = {3000};
        head->SetSpacings(spacing);
        head->SetMaterials({yarn->GetId(), yarn->GetId()});
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        panels.Built();
        layout->SetMold(panels.mold.get());
        // Every string in its yarn, only the paths in the group colour, and a hidden group.
        for (int i = 0; i < 3; ++i) {
            auto* bundle = new CSailFiberBundle(CSailFiberBundle::luff, CSailFiberBundle::leech, 0, 0,
                                                panels.mold.get(), false);
            bundle->SetNumPaths(2);
            bundle->SetHeadConfig(head->GetId());
            bundle->SetGroupCol(colourRef(0.9f, 0.1f, 0.1f));
            layout->AddNewBundle(bundle);
        }
        layout->GetFiberAt(0)->SetShowAll(true);
        layout->GetFiberAt(2)->SetShow(false);
        panels.sail->SetFiberLayout(layout.get());
    }
    void TearDown() override
    {
        panels.sail->SetFiberLayout(nullptr);
        layout.reset();
        GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
        GetGlobalSettings()->GetFiberMaterialLib().erase(yarn->GetId());
        SceneFixture::TearDown();
    }

    panelmoldmain::PanelMoldMain panels{5, false};
    std::unique_ptr<CSailFiberLayout> layout = std::make_unique<CSailFiberLayout>();
    FiberMaterial* yarn = new FiberMaterial(CString("DesignPanelFibresYarn"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    CFiberHeadConfig* head = new CFiberHeadConfig;
};

TEST_F(DesignPanelFibresTest, PathsAreMappedOntoThePanelsDevelopedAfresh)
{
    testsupport::SettingScope<bool> lines(&GlobalSettings::GetFiberShowDiameter, &GlobalSettings::SetFiberShowDiameter,
                                          false);
    for (int pass = 0; pass < 2; ++pass)
        scene.RebuildElementsFibers(panels.sail.get(), 100);
    // The panels are developed again for the rebuild (a pattern of five panels).
    EXPECT_EQ(panels.mold->GetPanelData().size(), 5u);
    const std::vector<QV3DLinesEntity*> entities = scene.LinesOf({23, 100});
    ASSERT_EQ(entities.size(), 2u) << "the yarn, then the second group in its colour";
    EXPECT_FLOAT_EQ(entities[0]->m_style.colour[2], 0.6f);
    EXPECT_FLOAT_EQ(entities[1]->m_style.colour[0], 0.9f);
    for (const QV3DLinesEntity* e : entities) {
        EXPECT_FLOAT_EQ(e->m_style.width, 0.7f);
        // Carried onto the cambered sail, off the flat layout table.
        float camber = 0.0f;
        for (const LineList3D::Vertex& v : e->m_lines->GetData())
            camber = std::max(camber, std::abs(v.y));
        EXPECT_GT(camber, 1000.0f);
    }
    // The lines are those of the group's own mapping.
    LineList3D own;
    layout->GetFiberAt(1)->GetSurfacePoints3d(own, panels.mold.get(), layout->GetFiberAt(1)->GetSystem(), -1);
    EXPECT_EQ(entities[1]->m_lines->GetData().size(), own.GetData().size());
}

} // namespace designpanelfibrestest
