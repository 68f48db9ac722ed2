// The reference main as the loft cuts it: every panel the demonstration lists fits its
// cloth, and none is a sliver a sailmaker would not cut.
#include "ReferenceMainCutting.h"

#include "ReferenceDesigns.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailZone.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(ReferenceMainCuttingTest, EveryPanelFitsItsClothAndNoneIsASliver)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->rebuild_surface();
    CSailCuttingPattern pattern;
    ASSERT_TRUE(referencedesigns::LayMainCrossCuts(*sail, pattern));
    // The foot's excess is the pattern's before the cuts are laid, so the layout keeps
    // room for it.
    EXPECT_EQ(pattern.GetFootExcess(), referencedesigns::kMainEdgeExcess);
    const std::vector<std::unique_ptr<CrossPanel2d>> panels = referencedesigns::DevelopMainBands(pattern);
    ASSERT_EQ(panels.size(), static_cast<size_t>(pattern.GetRootZone().GetZoneData().GetNumCuts() + 1));
    // A band narrower than a quarter of its cloth, seams and all, is a sliver.
    constexpr double kSliver = referencedesigns::kMainClothWidth / 4;
    for (size_t b = 0; b < panels.size(); ++b) {
        ASSERT_NE(panels[b], nullptr) << "band " << b + 1;
        EXPECT_LE(panels[b]->GetWidth(), referencedesigns::kMainClothWidth) << "panel " << b + 1;
        EXPECT_GE(panels[b]->GetWidth(), kSliver) << "panel " << b + 1;
    }
    sail->SetCuttingPattern(nullptr);
}
