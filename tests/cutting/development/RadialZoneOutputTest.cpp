// Radial zones of the reference main laid to a panel width and developed: every gore
// comes out with its cut lines, its seam lines and the width the layout fitted.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/RadialPanel2d.h"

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
    for (const auto style : {PanelEnums::ZONE_RADIAL_AFT, PanelEnums::ZONE_RADIAL_FWD}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        LaidRadialZone z(style);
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
            // Every gore but the last (the rest of the zone) is the width the layout
            // fitted its trial panel to.
            const int width = gore->GetWidth();
            if (i + 1 < panels.size()) {
                EXPECT_NEAR(width, kPanelWidth, 10) << "panel " << i;
            } else {
                EXPECT_GT(width, 0) << "panel " << i;
                EXPECT_LT(width, kPanelWidth) << "panel " << i;
            }
        }
        // The gore at the zone's far side has only sail edges and no allowance.
        EXPECT_GE(seamed, panels.size() - 1);
    }
}
