// The stay chooser: its strings and their entries in the order added, the selection
// of a sail's stay (the last match wins, the fisherman flag separates the two mount-0
// entries), the choice written back, and a sail without a rig.
#include "rig/CForestayComboBox.h"

#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The chooser on a box that records every selection made.
class RecordingChooser : public CForestayComboBox {
public:
    int SetCurSel(int i) override
    {
        selections.push_back(i);
        return CForestayComboBox::SetCurSel(i);
    }
    std::vector<int> selections;
};

std::vector<std::string> Strings(const CComboBox& box)
{
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i)
        out.emplace_back(box.GetLBText(i).GetString());
    return out;
}

// One inner stay on the main mast; extra mast 1 without stays, extra mast 2 with two.
void ThreeMastRig(CRigData& rig)
{
    rig.AddForestay();
    rig.AddMast();
    CMastData* mizzen = rig.AddMast();
    mizzen->AddForestay();
    mizzen->AddForestay();
}

} // namespace

TEST(CForestayComboBoxTest, StringsPairWithTheirEntriesInOrder)
{
    CRigData rig;
    ThreeMastRig(rig);
    rig.SetHasFishermanStay(true);
    rig.GetMastData(1)->SetHasFishermanStay(true);
    CForestayComboBox box;
    box.InitCombo(3, false, rig);
    EXPECT_EQ(Strings(box), (std::vector<std::string>{"Forestay", "Inner Stay 1", "Extra Mast 2 Stay 1",
                                                      "Extra Mast 2 Stay 2", "Fisherman Stay",
                                                      "Extra Mast 2 Fisherman Stay"}));
    const struct {
        int stay, mast, mount;
        bool fisherman;
    } expected[] = {{0, 0, 0, false}, {1, 0, 1, false}, {0, 2, 2, false},
                    {1, 2, 3, false}, {0, 0, 0, true},  {0, 2, 0, true}};
    ASSERT_EQ(box.GetItems().size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        const ForestayComboItem& e = box.GetItems()[k];
        EXPECT_EQ(e.stay, expected[k].stay) << k;
        EXPECT_EQ(e.mast, expected[k].mast) << k;
        EXPECT_EQ(e.mount, expected[k].mount) << k;
        EXPECT_EQ(e.fisherman, expected[k].fisherman) << k;
    }
    EXPECT_EQ(box.GetCurSel(), 3);
    int value = -7;
    bool fisherman = true;
    box.UpdateSail(value, fisherman);
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(fisherman);
}

// The main forestay and the main fisherman both have mount 0; a fisherman entry
// stands for its mast.
TEST(CForestayComboBoxTest, FishermanFlagSelectsBetweenTheMountZeroEntries)
{
    CRigData rig;
    ThreeMastRig(rig);
    rig.SetHasFishermanStay(true);
    rig.GetMastData(0)->SetHasFishermanStay(true);
    const struct {
        int value;
        bool fisherman;
        int selected;
    } cases[] = {{0, false, 0}, {0, true, 4}, {1, true, 5}, {2, true, -1}, {9, false, -1}};
    for (const auto& c : cases) {
        CForestayComboBox box;
        box.InitCombo(c.value, c.fisherman, rig);
        EXPECT_EQ(box.GetCurSel(), c.selected) << c.value << " " << c.fisherman;
    }
    CForestayComboBox box;
    box.InitCombo(1, true, rig);
    EXPECT_EQ(box.GetLBText(box.GetCurSel()), CString("Extra Mast 1 Fisherman Stay"));
    CBasicSail sail;
    sail.SetRigMount(7);
    sail.rebuild_surface();
    box.UpdateSail(sail);
    EXPECT_EQ(sail.GetRigMount(), 1);
    EXPECT_TRUE(sail.GetIsFisherman());
    EXPECT_TRUE(sail.IsGeomDirty());
}

// A second fill appends to the first: every match selects, the last one stays.
TEST(CForestayComboBoxTest, InitComboAppendsWithoutClearingAndTheLastMatchWins)
{
    CRigData rig;
    ThreeMastRig(rig);
    RecordingChooser box;
    box.InitCombo(1, false, rig);
    EXPECT_EQ(box.selections, (std::vector<int>{1}));
    box.InitCombo(1, false, rig);
    EXPECT_EQ(box.GetCount(), 8);
    EXPECT_EQ(box.GetItems().size(), 8u);
    EXPECT_EQ(box.selections, (std::vector<int>{1, 1, 5}));
    EXPECT_EQ(box.GetCurSel(), 5);
    // Without a match the selection stays.
    box.InitCombo(42, false, rig);
    EXPECT_EQ(box.GetCurSel(), 5);
}

// Nothing selected: the sail and the out-values keep what they held. A sail without a
// rig throws its text and leaves the box as it was.
TEST(CForestayComboBoxTest, NoSelectionAndNoRig)
{
    CForestayComboBox box;
    CBasicSail sail;
    sail.SetRigMount(2);
    sail.rebuild_surface();
    box.UpdateSail(sail);
    EXPECT_EQ(sail.GetRigMount(), 2);
    EXPECT_FALSE(sail.GetIsFisherman());
    EXPECT_FALSE(sail.IsGeomDirty());
    int value = 5;
    bool fisherman = true;
    box.UpdateSail(value, fisherman);
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(fisherman);

    try {
        box.InitCombo(sail);
        FAIL() << "a sail without a rig fills nothing";
    } catch (const char* text) {
        EXPECT_STREQ(text, "No Rig Data CBasicSail::GetRigData()");
    }
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_TRUE(box.GetItems().empty());

    CRigData rig;
    sail.SetRigData(&rig);
    sail.SetRigMount(0);
    box.InitCombo(sail);
    EXPECT_EQ(Strings(box), (std::vector<std::string>{"Forestay"}));
    EXPECT_EQ(box.GetCurSel(), 0);
}
