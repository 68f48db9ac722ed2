// The tow material of a tape panel: one entry per active tow laid more than 5 cm over
// the panel, a free end carried to where the tow's band leaves the cut outline, a fixed
// end kept, and the weight from the material's density.
#include "cutting/panels/FiberPanel2d.h"

#include "fibres/library/CUDMaterialEntry.h"
#include "fibres/library/CUDTapeMachine.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Line = std::vector<Point2d>;

// A panel 1 m long and 20 cm high whose left side slants (x = y): a tow's free start
// lies farther left the lower its band.
struct TapePanel : FiberPanel2d {
    TapePanel()
        : FiberPanel2d({Point2d(0, 0), Point2d(20000, 20000)}, {Point2d(20000, 20000), Point2d(100000, 20000)},
                       {Point2d(100000, 0), Point2d(100000, 20000)}, {Point2d(0, 0), Point2d(100000, 0)})
    {
    }
    void Tape(const Line& points, int group, int mode, bool startFixed, bool endFixed)
    {
        CUDTapeConfig config;
        config.SetMode(mode);
        AddTapePath(points.data(), static_cast<int>(points.size()), group, config, startFixed, endFixed, 0, {});
    }
};

struct TapeMaterial : ::testing::Test {
    int materialId = 0;
    CUDTapeMachine machine{CString("material length test")};
    TapePanel panel;
    std::vector<CUDMaterialEntry> entries;
    void SetUp() override
    {
        auto* tape = new FiberMaterial("material length test tape", 1.0, 1.0, 0.3, 1500.0, 0.0002);
        GetGlobalSettings()->GetTapeMaterialLib().Add(tape);
        materialId = tape->GetId();
        Head(5000, 5000);
    }
    void TearDown() override { GetGlobalSettings()->GetTapeMaterialLib().erase(materialId); }
    // Two tows of width w, pitch s apart, both of the test tape, no inner block.
    void Head(int w, int s)
    {
        machine.SetNumTows(2);
        machine.SetNumInnerTows(0);
        machine.SetTowWidth(w);
        machine.SetSpacing(s, 0);
        machine.SetMaterial(materialId, 0);
        machine.SetMaterial(materialId, 1);
    }
    std::vector<double> Lengths() const
    {
        std::vector<double> out;
        for (const CUDMaterialEntry& e : entries)
            out.push_back(e.length);
        return out;
    }
};

TEST_F(TapeMaterial, FreeEndsRunToWhereEachTowsBandLeavesTheOutline)
{
    // Along y = 1 dm to the right. Tow 0 lies 2500 to the right of the path (y 7500,
    // band 5000 to 10000: it starts at the slant at x = 5000), tow 1 2500 to the left
    // (band 10000 to 15000: from x = 10000); both end at x = 100000.
    panel.Tape({Point2d(50000, 10000), Point2d(60000, 10000)}, 3, CUDTapeConfig::TOWS_ALL, false, false);
    panel.AddMaterialLengths(nullptr, &machine, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NEAR(entries[0].length, 95000.0, 1e-6);
    EXPECT_NEAR(entries[1].length, 90000.0, 1e-6);
    for (const CUDMaterialEntry& e : entries) {
        EXPECT_STREQ(e.name, "material length test tape");
        EXPECT_DOUBLE_EQ(e.area, 5000.0 * e.length);
        EXPECT_EQ(e.groupNumber, 3);
        EXPECT_EQ(e.groupIndex, -1);
        EXPECT_EQ(e.materialId, materialId);
    }
}

TEST_F(TapeMaterial, OneOuterBlockIsLaidOnThePathThroughTheCentreOffset)
{
    // Outer block 1 is tow 0 alone: the head's centre moves 2500 to the path's left,
    // which puts tow 0 on the path itself (band 7500 to 12500, from x = 7500).
    panel.Tape({Point2d(50000, 10000), Point2d(60000, 10000)}, 1, CUDTapeConfig::TOWS_OUTER_1, false, false);
    panel.AddMaterialLengths(nullptr, &machine, entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NEAR(entries[0].length, 92500.0, 1e-6);
}

TEST_F(TapeMaterial, HalfTheTowWidthIsAnIntegerHalf)
{
    // Width 5001: tow 0 lies 2501 to the right (y 7499) and its band reaches 2500 below
    // that, not 2500.5: it starts at x = 4999.
    Head(5001, 5001);
    panel.Tape({Point2d(50000, 10000), Point2d(60000, 10000)}, 1, CUDTapeConfig::TOWS_ALL, false, false);
    panel.AddMaterialLengths(nullptr, &machine, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NEAR(entries[0].length, 95001.0, 1e-6);
}

TEST_F(TapeMaterial, FixedEndsTakeTheWholeOffsetSegmentAndShortTowsNothing)
{
    struct Case {
        double length;
        size_t entries;
    };
    for (const Case& c : {Case{80000.0, 2}, Case{5001.0, 2}, Case{5000.0, 0}, Case{100.0, 0}}) {
        TapePanel fixed;
        fixed.Tape({Point2d(10000, 10000), Point2d(10000 + c.length, 10000)}, 1, CUDTapeConfig::TOWS_ALL, true, true);
        entries.clear();
        fixed.AddMaterialLengths(nullptr, &machine, entries);
        ASSERT_EQ(entries.size(), c.entries) << c.length;
        for (const CUDMaterialEntry& e : entries)
            EXPECT_DOUBLE_EQ(e.length, c.length);
    }
}

TEST_F(TapeMaterial, WeightTakesTheWholeLengthInUnitsBelowAMetreOff)
{
    // 80000.7 units of tape weigh as 0.8 m: density x 0.8 m x 0.05 m.
    panel.Tape({Point2d(10000, 10000), Point2d(90000.7, 10000)}, 1, CUDTapeConfig::TOWS_ALL, true, true);
    panel.AddMaterialLengths(nullptr, &machine, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NEAR(entries[0].length, 80000.7, 1e-6);
    EXPECT_DOUBLE_EQ(entries[0].weight, 1500.0 * 0.8 * 0.05);
}

TEST_F(TapeMaterial, TowsLeftInactiveOrBesideThePanelAddNothing)
{
    // Outer block 2 of a two-tow head without an inner block is tow 1 alone: the head's
    // centre moves 2500 to the path's right, which puts tow 1 on the path.
    panel.Tape({Point2d(50000, 10000), Point2d(60000, 10000)}, 1, CUDTapeConfig::TOWS_OUTER_2, false, false);
    // Upright beside the panel: no tow's band meets its outline.
    panel.Tape({Point2d(-50000, 10000), Point2d(-50000, 20000)}, 2, CUDTapeConfig::TOWS_ALL, false, false);
    panel.AddMaterialLengths(nullptr, &machine, entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].groupNumber, 1);
    EXPECT_NEAR(entries[0].length, 92500.0, 1e-6);
}

} // namespace
