// The sail's material slots with their range rule, the folding of every detail's
// material number when the number of materials shrinks, and the sail type names.
#include "sail/CBasicSail.h"

#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CPatchLayer.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CSailPatch.h"
#include "patches/CUVCover.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"

#include <gtest/gtest.h>

TEST(CBasicSailMaterialsTest, SlotsOutsideZeroToNineReadDefaultsAndStoreNothing)
{
    CBasicSail sail;
    sail.SetMaterialName(4, "Dacron");
    sail.SetMaterialID(4, 17);
    // Slot 0 gets a colour of its own, so a write that strays into it from a bad slot number can
    // be seen afterwards.
    const colourRef red(1.0f, 0.0f, 0.0f);
    sail.SetMaterialColour(red, 0);
    // -1 and 10 sit just outside the range on either side. The last value is the smallest int,
    // written as a subtraction because 2147483648 does not fit an int literal.
    for (int slot : {-1, 10, 12, -2147483647 - 1}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(sail.GetMaterialName(slot), "Material");
        EXPECT_EQ(sail.GetMaterialID(slot), 0);
        // The same address is expected: a bad slot reads slot 0's live colour, here the red set
        // above, and not a separate default.
        EXPECT_EQ(&sail.GetMaterialColour(slot), &sail.GetMaterialColour(0));
        // Marker values show whether the array overloads write at all. Unlike the reference
        // overload, they do not fall back to slot 0 but leave the caller's buffer as it was, so
        // callers must initialise it.
        float f[4] = {9, 9, 9, 9};
        unsigned char b[4] = {7, 7, 7, 7};
        sail.GetMaterialColour(slot, f);
        sail.GetMaterialColour(slot, b);
        EXPECT_EQ(f[0], 9.0f);
        EXPECT_EQ(b[3], 7);
        sail.SetMaterialName(slot, "x");
        sail.SetMaterialID(slot, 99);
        sail.SetMaterialColour(colourRef(0.0f, 1.0f, 0.0f), slot);
    }
    EXPECT_EQ(sail.GetMaterialName(4), "Dacron");
    EXPECT_EQ(sail.GetMaterialID(4), 17);
    // Slot 9 keeps its starting name, so 10 and 12 were not clamped to the last slot.
    EXPECT_EQ(sail.GetMaterialName(9), "Material 10");
    EXPECT_EQ(sail.GetMaterialColour(0).r, 1.0f);
    EXPECT_EQ(sail.GetMaterialColour(0).g, 0.0f);
}

TEST(CBasicSailMaterialsTest, ColourBytesRoundHalfUpFromTheComponents)
{
    CBasicSail sail;
    colourRef c(0.5f, 1.0f, 0.0f);
    c.SetAlpha(0.5f);
    sail.SetMaterialColour(c, 3);
    unsigned char b[4] = {};
    sail.GetMaterialColour(3, b);
    // 0.5 * 255 is 127.5, which rounds up to 128; truncation would give 127. Alpha follows the
    // same rule.
    EXPECT_EQ(b[0], 128);
    EXPECT_EQ(b[1], 255);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 128);
    float f[4] = {};
    sail.GetMaterialColour(3, f);
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(f[3], 0.5f);
}

TEST(CBasicSailMaterialsTest, NumbersAtOrAboveTheLimitBecomeTheReplacementInEveryDetail)
{
    CBasicSail sail;
    auto* batten = new CSailBatten(sail);
    // The numbers straddle the limit of 3 used below: 3 is the first to be replaced, 2 the last to
    // be kept, and 9 lies well above.
    batten->ExtraPatches().SetMaterialPocket(3);
    batten->ExtraPatches().SetMaterialInnerEnd(2);
    batten->ExtraPatches().SetMaterialLeechEnd(9);
    sail.GetBattenList().push_back(batten);
    auto* reef = new CSailReefPoint();
    reef->ExtraPatches().SetBandMaterial(5);
    reef->ExtraPatches().GetEyeletMaterials() = {1, 3, 4};
    sail.GetReefingPoints().push_back(reef);
    sail.GetLensFootPatch()->SetMaterial(7);
    SailWindowLinkGroup group;
    group.m_material = 3;
    sail.GetWindowLinks().push_back(group);
    auto* cover = new CUVCover();
    cover->GetMaterials() = {0, 6, 2};
    sail.GetUVCovers().push_back(cover);
    // Slot 8 is beyond the new limit too, yet its name must survive: the call changes the numbers
    // that details refer to, not the slots themselves.
    sail.SetMaterialName(8, "Kept");
    ASSERT_GE(sail.GetNumPatches(), 1);
    std::vector<CPatchLayer*>& plies = sail.GetPatch(0)->GetLayerList();
    // The final checks read these plies as entries 0 and 1, which relies on the sail's first
    // default patch starting without layers.
    for (int m : {5, 2}) {
        plies.push_back(new CPatchLayer());
        plies.back()->SetMaterialAll(static_cast<CPatchLayer::patch_material>(m));
    }

    // The first argument is the limit and the second the replacement, so the eyelets {1, 3, 4}
    // become {1, 0, 0}.
    sail.SetMaxMaterials(3, 0);

    EXPECT_EQ(batten->ExtraPatches().GetMaterialPocket(), 0);
    EXPECT_EQ(batten->ExtraPatches().GetMaterialInnerEnd(), 2);
    EXPECT_EQ(batten->ExtraPatches().GetMaterialLeechEnd(), 0);
    EXPECT_EQ(reef->ExtraPatches().GetBandMaterial(), 0);
    EXPECT_EQ(reef->ExtraPatches().GetEyeletMaterials(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(sail.GetLensFootPatch()->GetMaterial(), 0);
    EXPECT_EQ(sail.GetWindowLinks()[0].m_material, 0);
    EXPECT_EQ(cover->GetMaterials(), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(sail.GetMaterialName(8), "Kept");
    EXPECT_EQ(plies[0]->GetMaterial(), 0);
    EXPECT_EQ(plies[1]->GetMaterial(), 2);
}

TEST(CBasicSailMaterialsTest, SailTypesAreNamedAndReadBackExactly)
{
    const struct {
        int type;
        const char* name;
    } named[] = {{0, "Main"}, {1, "Genoa"}, {2, "Spinnaker"}, {3, "Asym"},
                 {4, "Gaff"}, {5, "Gaff Low"}, {7, "Dhow"},     {9, "Gaff Topsail"}};
    for (const auto& entry : named) {
        const auto type = static_cast<CBasicSail::SailType_t>(entry.type);
        EXPECT_EQ(CBasicSail::SailTypeEnumToStr(type), entry.name);
        EXPECT_EQ(CBasicSail::SailTypeEnumFromStr(entry.name), type);
    }
    // The numbering has gaps at 6 and 8. Such a type gives an empty name, which reads back as
    // Main, so it does not survive being saved by name.
    for (int unnamed : {6, 8, 10, -1})
        EXPECT_EQ(CBasicSail::SailTypeEnumToStr(static_cast<CBasicSail::SailType_t>(unnamed)), "");
    // Matching is by case and whole string: lower case, a longer word or a trailing space each
    // fall back to Main, with no separate sign that the name was unknown.
    for (const char* other : {"gaff", "Mainsail", "", "Gaff Low "})
        EXPECT_EQ(CBasicSail::SailTypeEnumFromStr(other), CBasicSail::Main) << other;
}
