// Radial zones of the reference main laid to a panel width and developed: every gore
// comes out with its cut lines, its seam lines and the width the layout fitted.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/RadialPanel2d.h"
#include "settings/GlobalSettings.h"

#include "LaidRadialZone.h"

#include <gtest/gtest.h>

#include <memory>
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

// With the zone's seams shaped, the builders hand each gore the pieces of the zone's
// boundary it lies on, and the gore's cut line of that edge follows the piece as it
// lies on the sail instead of the plain line between its corners.
TEST(RadialZoneOutput, ShapedZoneSeamsGiveTheGoresZoneEdgesThatFollowTheSail)
{
    const auto laid = [](bool shaped) {
        GlobalSettings* settings = GetGlobalSettings();
        const bool kept = settings->GetZoneSeamsShaped();
        settings->SetZoneSeamsShaped(shaped);
        auto z = std::make_unique<LaidRadialZone>(PanelEnums::ZONE_RADIAL_AFT);
        settings->SetZoneSeamsShaped(kept);
        return z;
    };
    const auto plain = laid(false);
    const auto shaped = laid(true);
    const auto& plainGores = plain->Contents().GetPanelSet();
    const auto& shapedGores = shaped->Contents().GetPanelSet();
    ASSERT_EQ(shapedGores.size(), plainGores.size());
    int withPieces = 0;
    for (size_t i = 0; i < shapedGores.size(); ++i) {
        auto& gore = dynamic_cast<RadialPanel2d&>(*shapedGores[i]);
        auto& before = dynamic_cast<RadialPanel2d&>(*plainGores[i]);
        EXPECT_TRUE(before.GetZoneEdges().empty());
        for (const RadialPanel2d::zone_edge& e : gore.GetZoneEdges()) {
            ++withPieces;
            int n = 0;
            int m = 0;
            gore.GetCut(e.edge, n);
            before.GetCut(e.edge, m);
            // The piece's points (and the corners the seams put on), where the plain
            // line has a few.
            const int piece = static_cast<int>(e.points.size());
            EXPECT_GE(n, piece) << "gore " << i << " edge " << e.edge;
            EXPECT_LT(m, piece) << "gore " << i << " edge " << e.edge;
        }
    }
    EXPECT_GT(withPieces, 0);
}
