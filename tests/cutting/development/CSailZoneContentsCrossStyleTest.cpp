// Cross cuts and the vertical zone style (the default of new contents): cross cuts laid
// on such a zone make it cross-cut, as the replay of its seam record does, so that its
// bands cover the sail once; a vertical zone that holds nothing but cross cuts
// refuses to develop them as overlapping vertical panels and says so.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/panels/Panel2d.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "support/CrossCutSail.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using referencedesigns::SailKind;

struct CrossStyleArea {
    int panels = 0;
    double area = 0.0;
    double sail = 0.0;
};

CrossStyleArea CrossStyleDeveloped(testsupport::CrossCutSail& s)
{
    s.root.SetDirty();
    s.root.DevelopPanels(&s.pattern);
    std::vector<Panel2d*> developed;
    int counter = 1;
    s.root.GetAllPanels(developed, counter);
    CrossStyleArea out;
    for (Panel2d* panel : developed) {
        ++out.panels;
        out.area += panel != nullptr ? panel->GetArea() : 0.0;
    }
    out.sail = s.sail->GetSurface(0.0).GetArea(s.sail.get());
    return out;
}

// The reference main with its root left at the vertical default, cut across by count
// or (count 0) by cloth width from the foot up.
struct CrossStyleMain : testsupport::CrossCutSail {
    CSailZoneContents& layout = root.GetZoneData();
    explicit CrossStyleMain(int count = 0) : CrossCutSail(SailKind::Main, false)
    {
        layout.SetCrossSeamWidth(kSeam);
        layout.AddCrossPanels(&root, count, count == 0 ? kCloth : 0.0, count == 0, 0.0,
                              PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_0);
    }
};

// Side by side the panels cover the sail once (left vertical, the reference main's
// cloth-width bands came to 2.7 sails).
void ExpectCoversTheSailOnce(const CrossStyleArea& a)
{
    EXPECT_GT(a.area, 0.95 * a.sail);
    EXPECT_LT(a.area, 1.05 * a.sail);
}

TEST(CSailZoneContentsCrossStyleTest, CrossCutsOnAVerticalZoneDevelopAsBandsCoveringTheSailOnce)
{
    platform::CapturingMessageSink boxes;
    CrossStyleMain s;
    ASSERT_GE(s.layout.GetNumCuts(), 5);
    EXPECT_EQ(s.layout.GetStyle(), PanelEnums::ZONE_CROSS_CUT);
    const CrossStyleArea direct = CrossStyleDeveloped(s);
    EXPECT_EQ(direct.panels, s.layout.GetNumCuts() + 1);
    ExpectCoversTheSailOnce(direct);

    // The seam record replays the layout as the same bands.
    s.root.GetSeamScriptData().Execute(&s.root);
    EXPECT_EQ(s.layout.GetStyle(), PanelEnums::ZONE_CROSS_CUT);
    const CrossStyleArea replayed = CrossStyleDeveloped(s);
    EXPECT_EQ(replayed.panels, direct.panels);
    EXPECT_NEAR(replayed.area, direct.area, 1e-6 * direct.area);
    EXPECT_EQ(boxes.Count(), 0);
}

// Set back to vertical afterwards (or read so from a design), two or more cross cuts
// give no panels and a message; one cross cut still develops soundly as two panels.
TEST(CSailZoneContentsCrossStyleTest, AVerticalZoneOfCrossCutsRefusesToDevelopThem)
{
    struct Case {
        int count;
        int panels;
        int messages;
    };
    for (const Case c : {Case{2, 2, 0}, Case{3, 0, 1}, Case{7, 0, 1}}) {
        platform::CapturingMessageSink boxes;
        CrossStyleMain s(c.count);
        ASSERT_EQ(s.layout.GetNumCuts(), c.count - 1) << c.count;
        s.layout.SetStyle(PanelEnums::ZONE_VERTICAL);
        const CrossStyleArea vertical = CrossStyleDeveloped(s);
        EXPECT_EQ(vertical.panels, c.panels) << c.count;
        ASSERT_EQ(boxes.Count(), c.messages) << c.count;
        if (c.panels > 0)
            ExpectCoversTheSailOnce(vertical);
        else
            EXPECT_EQ(boxes.Last().caption, "Bad zone layout");
        // The seams are kept: made cross-cut again, the zone develops them.
        s.layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        const CrossStyleArea cross = CrossStyleDeveloped(s);
        EXPECT_EQ(cross.panels, c.count) << c.count;
        ExpectCoversTheSailOnce(cross);
    }
}

} // namespace
