// The cutting pattern's sun covers on the reference main: developing the pattern
// rebuilds every cover's panels after the zone tree's, a ply cover's as plies of the
// developed panels.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/panels/UVPanel2d.h"
#include "patches/CUVCover.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using referencedesigns::SailKind;

// The reference main in six cross-cut panels with two covers from 20 % up the luff
// round the foot to 30 % up the leech.
struct CoveredPattern {
    zonebands::PatternedSail s{SailKind::Main};
    CUVCover* plain = AddCover();
    CUVCover* ply = AddCover();

    CoveredPattern()
    {
        CSailZoneContents& contents = s.root.GetZoneData();
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        contents.AddCrossPanels(&s.root, 6, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                                PanelEnums::MATERIAL_ALIGNMENT_0);
        ply->SetPlyCover(true);
    }
    CUVCover* AddCover()
    {
        auto* cover = new CUVCover;
        cover->SetSailData(s.sail.get());
        cover->GetOutline().SetEnds(EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0);
        s.sail->GetUVCovers().push_back(cover);
        return cover;
    }
};

TEST(CSailCuttingPatternCoversTest, DevelopingThePatternBuildsTheCoversAfterTheZoneTree)
{
    const testsupport::SettingScope<bool> unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    CoveredPattern c;
    c.s.pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
    ASSERT_EQ(c.s.root.GetZoneData().GetNumDevPanels(), 6);
    EXPECT_TRUE(c.plain->GetDeveloped());
    ASSERT_EQ(c.plain->GetPanels().size(), 1u);
    EXPECT_FALSE(c.plain->GetPanels()[0]->GetPlyPanel());
    // The ply cover lies over the foot panel and the one above it; its plies carry
    // their panels' labels, numbered from 1.
    EXPECT_TRUE(c.ply->GetDeveloped());
    ASSERT_EQ(c.ply->GetPanels().size(), 2u);
    EXPECT_EQ(c.ply->GetPlyPanelCount(), 2);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(c.ply->GetPanels()[i]->GetPlyPanel());
        EXPECT_EQ(std::string(c.ply->GetPanels()[i]->GetPanelLabel()), std::to_string(i + 1));
    }
}

// Counting the plies develops the zone tree for the ply covers alone.
TEST(CSailCuttingPatternCoversTest, CountingThePliesBuildsOnlyThePlyCovers)
{
    const testsupport::SettingScope<bool> unflipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    CoveredPattern c;
    EXPECT_TRUE(c.s.pattern.GetUVPlyPanelCountDirty());
    c.s.pattern.SetUVPlyPanelCount();
    EXPECT_FALSE(c.s.pattern.GetUVPlyPanelCountDirty());
    EXPECT_EQ(c.s.root.GetZoneData().GetNumDevPanels(), 6);
    EXPECT_EQ(c.ply->GetPlyPanelCount(), 2);
    EXPECT_FALSE(c.plain->GetDeveloped());
    EXPECT_TRUE(c.plain->GetPanels().empty());
}

} // namespace
