// Sun cover cuts made from the zone tree of the reference main: one where each seam
// crosses the cover's strip, and the count of them that leaves the cover as it was.
#include "cutting/development/CUVCoverSeamGenerator.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "patches/CUVCover.h"

#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using referencedesigns::SailKind;

TEST(CUVCoverSeamGeneratorTest, EachSeamCrossingTheStripCutsItAndTheCountLeavesNoCuts)
{
    zonebands::PatternedSail s(SailKind::Main);
    CSailZoneContents& contents = s.root.GetZoneData();
    contents.SetStyle(PanelEnums::ZONE_VERTICAL);
    contents.AddCut(CSailRadialCut(30.0, 30.0, 0.0, 0.0));
    contents.AddCut(CSailRadialCut(60.0, 60.0, 0.0, 0.0));
    CUVCover cover;
    cover.SetSailData(s.sail.get());
    // From 20 % up the luff round the foot to 30 % up the leech.
    cover.GetOutline().SetEnds(EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0);

    CUVCoverSeamGenerator::GenerateCutsFromZone(&cover, &s.root, false);
    ASSERT_EQ(cover.GetCuts().size(), 2u);
    for (const CUVCover::CutLine& cut : cover.GetCuts())
        EXPECT_EQ(cut.edge, EdgeEnum::Foot);

    // The count starts from an empty list and leaves it empty.
    EXPECT_EQ(CUVCoverSeamGenerator::GetCutsFromZoneCount(&cover, &s.root, false), 2);
    EXPECT_TRUE(cover.GetCuts().empty());
    // Only cross-cut leaves give their seams when the cuts are to lie across.
    EXPECT_EQ(CUVCoverSeamGenerator::GetCutsFromZoneCount(&cover, &s.root, true), 0);
    CUVCoverSeamGenerator::GenerateCutsFromZone(&cover, nullptr, false);
    EXPECT_TRUE(cover.GetCuts().empty());
}

} // namespace

namespace {

TEST(CUVCoverSeamGeneratorTest, ZoneEdgesCutTheStripWhereTheyCrossIt)
{
    zonebands::PatternedSail s(SailKind::Main);
    s.root.AddZone(zonebands::Column(0.0, 0.5));
    s.root.AddZone(zonebands::Column(0.5, 1.0));
    CUVCover cover;
    cover.SetSailData(s.sail.get());
    cover.GetOutline().SetEnds(EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0);

    CUVCoverSeamGenerator::GenerateCutsFromZone(&cover, &s.root, false);
    // The boundary between the columns runs from the head down to the middle of the foot.
    bool middle = false;
    for (const CUVCover::CutLine& cut : cover.GetCuts())
        middle = middle || (cut.edge == EdgeEnum::Foot && std::abs(cut.edgePos - 50.0) < 1.0);
    EXPECT_TRUE(middle);
    // Both columns reach the head: across the sail nothing cuts.
    EXPECT_EQ(CUVCoverSeamGenerator::GetCutsFromZoneCount(&cover, &s.root, true), 0);
}

} // namespace
