// The zone tree's counts and panel lists walked over its leaves, and the questions
// about the zones around a parasail's opening.
#include "cutting/zones/CSailZone.h"

#include "ParasailOpening.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// The reference main with its pattern, the root split into three bands and the middle
// band into two columns.
struct SplitMain : zonebands::PatternedSail {
    SplitMain() : PatternedSail(SailKind::Main)
    {
        root.SplitHorizontalCount(3, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        root.GetSubZone(1)->SplitVerticalCount(2, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
    }
    // The leaves from the foot up: the low band, the two columns, the high band.
    std::vector<CSailZone*> Leaves()
    {
        return {root.GetSubZone(0), root.GetSubZone(1)->GetSubZone(0), root.GetSubZone(1)->GetSubZone(1),
                root.GetSubZone(2)};
    }
};

// Luff-to-leech seams evenly up the zone, each with a panel entry of material 0.
void AddSeams(CSailZone& zone, int count)
{
    for (int i = 1; i <= count; ++i) {
        const double at = 100.0 * i / (count + 1);
        zone.GetZoneData().AddCut(CSailRadialCut(0, Point2d(0.0, at), Point2d(0.0, at)));
    }
}

// A leaf counts its seams plus one; inner zones add up their leaves, and neither their
// own contents nor their depth in the tree count.
TEST(CSailZoneWalksTest, PanelAndMaterialCountsAddUpTheLeaves)
{
    SplitMain s;
    ASSERT_EQ(s.root.GetZoneCount(), 3);
    ASSERT_EQ(s.root.GetSubZone(1)->GetZoneCount(), 2);
    EXPECT_EQ(s.root.GetTotalNumPanels(), 4);

    const std::vector<CSailZone*> leaves = s.Leaves();
    const int seams[] = {2, 0, 4, 1};
    for (size_t i = 0; i < leaves.size(); ++i)
        AddSeams(*leaves[i], seams[i]);
    // Seams left in inner zones' own contents are not panels of the tree.
    AddSeams(s.root, 5);
    AddSeams(*s.root.GetSubZone(1), 3);
    EXPECT_EQ(leaves[1]->GetTotalNumPanels(), 1);
    EXPECT_EQ(s.root.GetSubZone(1)->GetTotalNumPanels(), 1 + 5);
    EXPECT_EQ(s.root.GetTotalNumPanels(), 3 + 1 + 5 + 2);
    // Nothing developed yet.
    EXPECT_EQ(s.root.GetTotalNumDevPanels(), 0);

    // Materials in use per leaf: (0, 1, 1), (2), (0, 3, 3, 3, 3), (1, 1).
    leaves[0]->GetZoneData().SetMaterial(1, 1);
    leaves[0]->GetZoneData().SetMaterial(1, 2);
    leaves[1]->GetZoneData().SetMaterial(2, 0);
    for (int i = 1; i < 5; ++i)
        leaves[2]->GetZoneData().SetMaterial(3, i);
    leaves[3]->GetZoneData().SetMaterial(1, 0);
    leaves[3]->GetZoneData().SetMaterial(1, 1);
    s.root.GetZoneData().SetMaterial(2, 0);
    const int perLeaf[] = {2, 1, 2, 1};
    for (size_t i = 0; i < leaves.size(); ++i)
        EXPECT_EQ(leaves[i]->GetMaterialCount(), perLeaf[i]) << i;
    EXPECT_EQ(s.root.GetSubZone(1)->GetMaterialCount(), 3);
    EXPECT_EQ(s.root.GetMaterialCount(), 6);
}

// Before development no leaf holds a panel: every list stays as the caller had it,
// the label counter does not move and no label is found.
TEST(CSailZoneWalksTest, AnUndevelopedTreeListsNoPanels)
{
    SplitMain s;
    for (CSailZone* leaf : s.Leaves())
        AddSeams(*leaf, 2);
    Panel2d* const mine = nullptr;
    std::vector<Panel2d*> panels{mine};
    std::vector<int> numbers{7};
    int counter = 3;
    s.root.GetAllPanels(panels, counter);
    s.root.GetAllPanels(panels, numbers);
    s.root.GetPanelsByMaterial(panels, 0);
    int n = 0;
    Point3i* middle = s.root.GetSubZone(0)->GetLeftEdge(n);
    ASSERT_GT(n, 0);
    ASSERT_TRUE(s.root.GetSubZone(0)->PointInsideZone(middle[n / 2] + Point3i(1000, 0, 0)));
    s.root.GetAllPanelsInZoneAt(panels, middle[n / 2] + Point3i(1000, 0, 0));
    for (int i = 0; i <= s.root.GetZoneCount(); ++i) {
        s.root.GetCorvinOpeningPanels(i, panels);
        s.root.GetCorvinOpeningTopPanels(i, panels);
        s.root.GetCorvinOpeningBotPanels(i, panels);
    }
    EXPECT_EQ(panels, std::vector<Panel2d*>{mine});
    EXPECT_EQ(numbers, std::vector<int>{7});
    EXPECT_EQ(counter, 3);

    EXPECT_EQ(s.root.GetSubZone(0)->GetNumPanels(), 0);
    int count = -1;
    EXPECT_EQ(s.root.GetSubZone(0)->GetDevPanels(count), nullptr);
    EXPECT_EQ(count, 0);
    Point2d offset(4.0, 5.0);
    EXPECT_FALSE(s.root.GetPanelOutputFileOffset(CString("1"), offset));
    EXPECT_EQ(offset.x, 4.0);
    EXPECT_EQ(offset.y, 5.0);
}

// The leaves of the zones next to the opening zone (top-level zone 1) surround it,
// above for zone 2 and below for zone 0; only while the parasail detail is on, and
// never on a mainsail.
TEST(CSailZoneWalksTest, TheOpeningsNeighboursSurroundItWhileTheDetailIsOn)
{
    parasailopening::OpeningTree tree(4, 3);
    struct Case {
        int zone;
        bool above, below;
    };
    const Case cases[] = {{0, false, true}, {1, false, false}, {2, true, false}, {3, false, false}};
    for (const Case& c : cases) {
        CSailZone* leaf = tree.Leaf(c.zone);
        EXPECT_EQ(leaf->IsCorvinSurroundingAbove(), c.above) << c.zone;
        EXPECT_EQ(leaf->IsCorvinSurroundingBelow(), c.below) << c.zone;
        EXPECT_EQ(leaf->IsCorvinSurrounding(), c.above || c.below) << c.zone;
    }
    // Only the parent's number counts: the root is numbered 0, as the zone below the
    // opening is, so the top-level zones answer as that zone's leaves do; the root
    // itself has no parent to ask.
    EXPECT_TRUE(tree.root.GetSubZone(1)->IsCorvinSurroundingBelow());
    EXPECT_FALSE(tree.root.IsCorvinSurrounding());

    tree.Detail().SetEnabled(false);
    for (const Case& c : cases)
        EXPECT_FALSE(tree.Leaf(c.zone)->IsCorvinSurrounding()) << c.zone;
    tree.Detail().SetEnabled(true);
    tree.sail.SetSailType(CBasicSail::Main);
    for (const Case& c : cases)
        EXPECT_FALSE(tree.Leaf(c.zone)->IsCorvinSurrounding()) << c.zone;
}

// The seam allowances around the opening are the detail's: the cross width and the
// vertical width twice; left as they were while the detail is off.
TEST(CSailZoneWalksTest, SeamAllowancesComeFromTheDetailWhileItIsOn)
{
    parasailopening::OpeningTree tree(3, 2);
    tree.Detail().SetCrossSeamWidth(1200);
    tree.Detail().SetVertSeamWidth(800);
    int cross = -1, vertical = -1, vertical2 = -1;
    tree.Leaf(2)->GetCorvinSeamAllows(cross, vertical, vertical2);
    EXPECT_EQ(cross, 1200);
    EXPECT_EQ(vertical, 800);
    EXPECT_EQ(vertical2, 800);

    tree.Detail().SetEnabled(false);
    cross = vertical = vertical2 = -1;
    tree.Leaf(2)->GetCorvinSeamAllows(cross, vertical, vertical2);
    EXPECT_EQ(cross, -1);
    EXPECT_EQ(vertical, -1);
    EXPECT_EQ(vertical2, -1);
}

// The reference main in two bands, each a vertical zone of three radial panels.
struct VerticalBands : zonebands::PatternedSail {
    VerticalBands() : PatternedSail(SailKind::Main, {0.0, 0.5, 1.0})
    {
        pattern.SetNumMaterials(10);
        for (int z = 0; z < 2; ++z) {
            CSailZoneContents& c = Zone(z).GetZoneData();
            c.SetStyle(PanelEnums::ZONE_VERTICAL);
            c.AddCut(CSailRadialCut(30.0, 30.0, 0.0, 0.0));
            c.AddCut(CSailRadialCut(70.0, 70.0, 0.0, 0.0));
            for (int i = 0; i < 3; ++i)
                c.SetMaterial(z * 3 + i, i);
        }
        root.DevelopPanels(&pattern);
    }
};

// A corner patch's ply is cut from the panels of the leaves at that corner only, each
// with its own material; the drawing set is developed on demand in every leaf.
TEST(CSailZoneWalksTest, SecondPlyPanelsComeFromTheLeavesAtThePatchCorner)
{
    VerticalBands s;
    std::vector<Panel2d*> drawn;
    std::vector<int> drawnMaterials;
    s.root.GetAllPanelsDrawing(&s.pattern, s.sail.get(), drawn, drawnMaterials);
    EXPECT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawnMaterials, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Each listing develops the drawing set again.
    std::vector<Panel2d*> again;
    s.root.GetAllPanelsDrawing(&s.pattern, s.sail.get(), again);
    EXPECT_EQ(again.size(), 6u);

    struct Row {
        PatchLocation::Type location;
        std::vector<int> materials;
    };
    const Row rows[] = {{PatchLocation::Tack, {0, 1, 2}},
                        {PatchLocation::Head, {3, 4, 5}},
                        {PatchLocation::Cunningham, {}}};
    for (const Row& row : rows) {
        std::vector<RadialPanel2d*> panels;
        std::vector<int> materials;
        s.root.GetSecondPlyRadials(nullptr, row.location, panels, materials);
        EXPECT_EQ(materials, row.materials) << row.location;
        ASSERT_EQ(panels.size(), row.materials.size());
        panels.clear();
        materials.clear();
        s.root.GetSecondPlyDrawing(nullptr, row.location, panels, materials);
        EXPECT_EQ(materials, row.materials) << row.location;
        // The drawing ply is cut from the drawing set, not from the developed panels.
        for (RadialPanel2d* panel : panels)
            EXPECT_NE(std::find(again.begin(), again.end(), panel), again.end());
    }
}

} // namespace
