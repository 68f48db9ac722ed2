// Cross cuts laid on a zone whose style was left at the vertical default of new
// contents: the zone must develop them as cross-cut bands that cover the sail once, as
// the replay of its own seam record does, not as vertical seams that overlap.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/panels/Panel2d.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include "support/CrossCutSail.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using referencedesigns::SailKind;

struct CrossStyleArea {
    int panels = 0;
    double area = 0.0;
};

CrossStyleArea CrossStyleDeveloped(testsupport::CrossCutSail& s)
{
    s.pattern.GetRootZone().DevelopPanels(&s.pattern);
    std::vector<Panel2d*> developed;
    int counter = 1;
    s.root.GetAllPanels(developed, counter);
    CrossStyleArea out;
    for (Panel2d* panel : developed) {
        ++out.panels;
        out.area += panel != nullptr ? panel->GetArea() : 0.0;
    }
    return out;
}

// The reference main with its root left at the vertical default, cut across by cloth
// width from the foot up.
struct CrossStyleMain : testsupport::CrossCutSail {
    CSailZoneContents& layout = root.GetZoneData();
    CrossStyleMain() : CrossCutSail(SailKind::Main, false)
    {
        layout.SetCrossSeamWidth(kSeam);
        layout.AddCrossPanels(&root, 0, kCloth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
    }
};

TEST(CSailZoneContentsCrossStyleTest, CrossCutsOnAVerticalZoneDevelopAsBandsCoveringTheSailOnce)
{
    CrossStyleMain s;
    ASSERT_GE(s.layout.GetNumCuts(), 5);
    EXPECT_EQ(s.layout.GetStyle(), PanelEnums::ZONE_CROSS_CUT);
    const double sailArea = s.sail->GetSurface(0.0).GetArea(s.sail.get());
    const CrossStyleArea direct = CrossStyleDeveloped(s);
    EXPECT_EQ(direct.panels, s.layout.GetNumCuts() + 1);
    // Side by side the bands cover the sail once (left vertical they came to more than
    // two and a half sails).
    EXPECT_GT(direct.area, 0.9 * sailArea);
    EXPECT_LT(direct.area, 1.05 * sailArea);

    // The seam record replays the layout as the same bands.
    s.root.GetSeamScriptData().Execute(&s.root);
    EXPECT_EQ(s.layout.GetStyle(), PanelEnums::ZONE_CROSS_CUT);
    const CrossStyleArea replayed = CrossStyleDeveloped(s);
    EXPECT_EQ(replayed.panels, direct.panels);
    EXPECT_NEAR(replayed.area, direct.area, 1e-6 * direct.area);
}

} // namespace
