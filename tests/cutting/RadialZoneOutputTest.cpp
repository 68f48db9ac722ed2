// Radial zones of the reference main laid to a panel width and developed: every gore
// comes out with its cut lines, its seam lines and the width the layout fitted.
#include "cutting/CSailZoneContents.h"

#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailZone.h"
#include "cutting/RadialPanel2d.h"

#include "LaidRadialZone.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kPanelWidth = 100000.0;

struct LaidRadialZone : laidradialzone::LaidRadialZone {
    explicit LaidRadialZone(PanelEnums::EnumZoneStyle_t style) : laidradialzone::LaidRadialZone(style, kPanelWidth) {}
};

bool HasSeamLine(RadialPanel2d& panel)
{
    for (int s = 0; s < RadialPanel2d::kSlots; ++s) {
        int n = 0;
        if (panel.GetSeam(s, n) != nullptr && n >= 2)
            return true;
    }
    return false;
}

} // namespace

TEST(RadialZoneOutput, EveryGoreOfALaidRadialZoneHasItsOutlineSeamsAndFittedWidth)
{
    struct Case {
        PanelEnums::EnumZoneStyle_t style;
        // How far above the target the fitted gores measure (the forward fan's gores
        // come out wider than the trial panels the fit measured).
        double over;
    };
    for (const Case& c : {Case{PanelEnums::ZONE_RADIAL_AFT, 0.15}, Case{PanelEnums::ZONE_RADIAL_FWD, 0.35}}) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        LaidRadialZone z(c.style);
        const auto& panels = z.Contents().GetPanelSet();
        ASSERT_GE(panels.size(), 3u);
        size_t seamed = 0;
        for (size_t i = 0; i < panels.size(); ++i) {
            auto* gore = dynamic_cast<RadialPanel2d*>(panels[i].get());
            ASSERT_NE(gore, nullptr) << "panel " << i;
            EXPECT_GE(gore->GetNumValidCuts(), 3) << "panel " << i;
            EXPECT_FALSE(gore->GetCutPerimeter(false, 0).empty()) << "panel " << i;
            if (HasSeamLine(*gore))
                ++seamed;
            // Every gore but the last (the rest of the zone) is fitted to the width.
            const int width = gore->GetWidth();
            if (i + 1 < panels.size()) {
                EXPECT_GT(width, 0.9 * kPanelWidth) << "panel " << i;
                EXPECT_LT(width, (1.0 + c.over) * kPanelWidth) << "panel " << i;
            } else {
                EXPECT_GT(width, 0) << "panel " << i;
                EXPECT_LT(width, (1.0 + c.over) * kPanelWidth) << "panel " << i;
            }
        }
        // The gore at the zone's far side has only sail edges and no allowance.
        EXPECT_GE(seamed, panels.size() - 1);
    }
}
