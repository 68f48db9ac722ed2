// A leaf zone's panel queries: all panels with their materials (nothing when the
// material list is out of step; last first for a spin-flipped vertical zone), the
// material rows and their counter, the drawing set developed on demand, and the corner
// rules of the second ply for the main and the drawing set.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/RadialPanel2d.h"

#include "FlatCrossPanel.h"
#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// Contents holding three hand-made radial panels (none developed) with materials
// 1, 2, 3 and a material list of the given length.
struct ThreePanels {
    CSailZoneContents c;
    std::vector<RadialPanel2d*> made;

    explicit ThreePanels(int materials, bool spinFlipped, PanelEnums::EnumZoneStyle_t style)
    {
        c.SetStyle(style);
        c.SetNumSegments(materials);
        c.UpdatePanelCuts(nullptr, PanelEnums::SEAM_CALC_COUNT, 0.0, 1.0, 100.0, 1.0, true);
        for (int i = 0; i < materials; ++i)
            c.SetMaterial(i + 1, i);
        for (int i = 0; i < 3; ++i) {
            made.push_back(new RadialPanel2d());
            c.PushDeveloped(made.back());
        }
        if (spinFlipped)
            made.front()->SetSpinFlip();
    }
};

// A reference main cut in two bands, each a vertical zone of three panels developed
// in both sets.
struct TwoVerticalBands : zonebands::PatternedSail {
    TwoVerticalBands() : PatternedSail(SailKind::Main, {0.0, 0.5, 1.0})
    {
        for (int z = 0; z < 2; ++z) {
            CSailZoneContents& c = Zone(z).GetZoneData();
            c.SetStyle(PanelEnums::ZONE_VERTICAL);
            c.AddCut(CSailRadialCut(30.0, 30.0, 0.0, 0.0));
            c.AddCut(CSailRadialCut(70.0, 70.0, 0.0, 0.0));
            c.SetCrossSeamWidth(1500);
            c.SetRadialSeamWidth(1500);
            c.SetSplitSeamWidth(1500);
            c.DevelopPanels(&pattern, sail.get(), &Zone(z), true);
        }
    }
};

} // namespace

TEST(CSailZoneContentsPanelsTest, AllPanelsComeWithTheirMaterialsOnlyWhenTheListIsInStep)
{
    struct Row {
        int materials;
        bool spinFlipped;
        PanelEnums::EnumZoneStyle_t style;
        std::vector<int> order;
    };
    const Row rows[] = {
        {2, false, PanelEnums::ZONE_VERTICAL, {}},
        {3, false, PanelEnums::ZONE_VERTICAL, {0, 1, 2}},
        // Panels last first, materials first first.
        {3, true, PanelEnums::ZONE_VERTICAL, {2, 1, 0}},
        {3, true, PanelEnums::ZONE_FAN_CUT, {0, 1, 2}},
    };
    for (const Row& row : rows) {
        ThreePanels z(row.materials, row.spinFlipped, row.style);
        std::vector<Panel2d*> panels;
        std::vector<int> materials;
        z.c.GetAllPanels(panels, materials);
        ASSERT_EQ(panels.size(), row.order.size()) << row.materials;
        for (size_t k = 0; k < row.order.size(); ++k) {
            EXPECT_EQ(panels[k], z.made[static_cast<size_t>(row.order[k])]);
            EXPECT_EQ(materials[k], static_cast<int>(k) + 1);
        }
        // Labelled in the same order.
        std::vector<Panel2d*> labelled;
        int counter = 0;
        z.c.GetAllPanelsWithLabels(nullptr, labelled, counter);
        ASSERT_EQ(labelled.size(), 3u);
        const bool lastFirst = row.spinFlipped && row.style == PanelEnums::ZONE_VERTICAL;
        EXPECT_EQ(labelled.front(), z.made[lastFirst ? 2 : 0]);
        // Each panel is labelled by its own place in the zone.
        if (row.style == PanelEnums::ZONE_VERTICAL) {
            EXPECT_STREQ(labelled.front()->GetPanelLabel().GetString(), lastFirst ? "3" : "1");
        }
    }
}

TEST(CSailZoneContentsPanelsTest, MaterialRowsAdvanceTheCounterForEveryPanelMatchedOrNot)
{
    ThreePanels z(3, false, PanelEnums::ZONE_VERTICAL);
    z.made[1]->SetPanelLabel(CString("B"));
    std::vector<PanelMaterialEntry> rows;
    int counter = 10;
    z.c.GetPanelsByMaterial(rows, 2, counter);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_STREQ(rows[0].label.GetString(), "B");
    EXPECT_EQ(counter, 13);
    z.c.GetPanelsByMaterial(rows, 7, counter);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(counter, 16);

    // A divided cross panel gives a row per sub-panel of the material, each sub-panel
    // taking the zone's entry of its own index; the panel after it its own entry.
    CSailZoneContents c;
    c.SetNumSegments(3);
    c.UpdatePanelCuts(nullptr, PanelEnums::SEAM_CALC_COUNT, 0.0, 1.0, 100.0, 1.0, true);
    for (int i : {1, 2})
        c.SetMaterial(2, i);
    c.PushDeveloped(flatcrosspanel::Divided().release());
    auto* after = new RadialPanel2d();
    after->SetPanelLabel(CString("R"));
    c.PushDeveloped(after);
    rows.clear();
    counter = 10;
    c.GetPanelsByMaterial(rows, 2, counter);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].area, 10000.0 * 20000.0);
    EXPECT_DOUBLE_EQ(rows[1].area, 10000.0 * 20000.0);
    EXPECT_STREQ(rows[2].label.GetString(), "R");
    EXPECT_EQ(counter, 14);
}

TEST(CSailZoneContentsPanelsTest, TheDrawingSetIsDevelopedOnDemandAndTheFlagsComeBack)
{
    TwoVerticalBands s;
    CSailZoneContents& c = s.Zone(0).GetZoneData();
    ASSERT_EQ(c.GetNumDevPanels(), 3);
    std::vector<Panel2d*> panels;
    std::vector<int> materials;
    c.GetAllPanelsDrawing(&s.pattern, s.sail.get(), &s.Zone(0), panels, materials);
    EXPECT_EQ(panels.size(), 3u);
    EXPECT_EQ(materials.size(), 3u);
    EXPECT_FALSE(c.GetIsDrawing());
    EXPECT_TRUE(c.GetTrueRadial());
    // Neither set is the other.
    int n = 0;
    std::unique_ptr<Panel2d*[]> main(c.GetPanels(n));
    ASSERT_EQ(n, 3);
    EXPECT_NE(main[0], panels[0]);

    // The tree lists every leaf's rows, the counter running on from leaf to leaf.
    std::vector<PanelMaterialEntry> rows;
    int counter = 1;
    s.root.GetPanelsByMaterial(rows, 0, counter);
    EXPECT_EQ(rows.size(), 6u);
    EXPECT_EQ(counter, 7);
}

TEST(CSailZoneContentsPanelsTest, TheSecondPlyIsCutOnlyAtTheZonesOwnCorner)
{
    TwoVerticalBands s;
    for (int z = 0; z < 2; ++z) {
        std::vector<Panel2d*> drawn;
        s.Zone(z).GetZoneData().GetAllPanelsDrawing(&s.pattern, s.sail.get(), &s.Zone(z), drawn);
    }
    // The lower band lies on the foot, luff and leech; the upper on the head, luff and
    // leech. Location 9 (the whole foot) counts only for the main set.
    struct Row {
        int zone, location;
        bool main, drawing;
    };
    const Row rows[] = {
        {0, 1, true, true},   {0, 2, true, true},  {0, 0, false, false}, {0, 9, true, false},
        {1, 0, true, true},   {1, 1, false, false}, {1, 2, false, false}, {1, 5, false, false},
    };
    for (const Row& row : rows) {
        CSailZoneContents& c = s.Zone(row.zone).GetZoneData();
        const auto location = static_cast<PatchLocation::Type>(row.location);
        std::vector<RadialPanel2d*> panels;
        std::vector<int> materials;
        c.GetSecondPly(nullptr, location, panels, materials);
        EXPECT_EQ(panels.size(), row.main ? 3u : 0u) << row.zone << " " << row.location;
        EXPECT_EQ(materials.size(), panels.size());
        panels.clear();
        materials.clear();
        c.GetSecondPlyDrawing(nullptr, location, panels, materials);
        EXPECT_EQ(panels.size(), row.drawing ? 3u : 0u) << row.zone << " " << row.location;
    }
}

TEST(CSailZoneContentsPanelsTest, AttachmentCrossingsFollowTheSeamsAsTheyAreNow)
{
    TwoVerticalBands s;
    CSailZone& zone = s.Zone(0);
    CSailZoneContents& c = zone.GetZoneData();
    // A level line across the band at the height of its luff side's middle.
    const std::vector<Point3i>& luff = c.GetBoundaryLuff();
    const std::vector<Point3i>& leech = c.GetBoundaryLeech();
    const Point3i a = luff[luff.size() / 2];
    Point3i line[2] = {Point3i(a.x - 100000, 0, a.z), Point3i(leech.back().x + 100000, 0, a.z)};
    const auto firstCrossing = [&] {
        const std::vector<Point3i> hits = c.GetCorvinLineAttachSeamPoints(s.sail.get(), &zone, line, 2, {1, 0, 0});
        EXPECT_FALSE(hits.empty());
        return hits.empty() ? 0 : hits.front().x;
    };
    const int before = firstCrossing();
    // The first seam moved aft: its crossing moves with it.
    CSailRadialCut* seam = c.GetCut(0);
    seam->SetTop(50.0);
    seam->SetBot(50.0);
    c.SetPanelsDirty();
    EXPECT_GT(firstCrossing(), before + 1000);
}
