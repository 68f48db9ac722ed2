// A reinforcement patch's plies as the sail uses them: reached by index, marked for
// rebuilding, and refused by the patch's record until plies have one.
#include "patches/CSailPatch.h"

#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

// Covers a patch's list of plies without any sail: lookup by index, which ply types carry radial
// gores, and how a rebuild request passes from the patch down to them. Plies are pushed into the
// patch's list first, and are then reached either through the patch or through the pointer kept by
// the test.
TEST(CSailPatchTest, PliesAreReachedByIndexAndOnlyGorePliesHaveGores)
{
    CSailPatch patch(nullptr, PatchLocation::Clew);
    EXPECT_EQ(patch.GetNumLayers(), 0);
    EXPECT_EQ(patch.GetLayer(0), nullptr);
    // The types alternate between gored and plain, so an index that is off by one would find the
    // wrong answer.
    for (CPatchLayer::patch_type type : {CPatchLayer::Gores, CPatchLayer::Stack, CPatchLayer::NarrowGores,
                                         CPatchLayer::Ply})
        patch.GetLayerList().push_back(new CPatchLayer(nullptr, &patch, 30.0, 20.0, type, true, false));
    ASSERT_EQ(patch.GetNumLayers(), 4);
    EXPECT_EQ(patch.GetLayer(-1), nullptr);
    EXPECT_EQ(patch.GetLayer(4), nullptr);
    EXPECT_EQ(patch.GetLayer(3)->GetLayerType(), CPatchLayer::Ply);
    EXPECT_NE(patch.GetLayer(0)->GetRadialPatchGores(), nullptr);
    EXPECT_EQ(patch.GetLayer(1)->GetRadialPatchGores(), nullptr);
    EXPECT_NE(patch.GetLayer(2)->GetRadialPatchGores(), nullptr);
    EXPECT_EQ(patch.GetLayer(3)->GetRadialPatchGores(), nullptr);
    EXPECT_EQ(patch.GetLayer(0)->GetRadialPatchGores()->GetParent(), &patch);
    EXPECT_EQ(CPatchLayer().GetLayerType(), CPatchLayer::Stack);
}

TEST(CSailPatchTest, MarkingForRebuildReachesTheGoresAsAsked)
{
    struct Case {
        bool gores;
        bool widths;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.gores << c.widths);
        CSailPatch patch(nullptr, PatchLocation::Tack);
        auto* layer = new CPatchLayer(nullptr, &patch, 30.0, 20.0, CPatchLayer::Gores, false, false);
        patch.GetLayerList().push_back(layer);
        // Clears the marks first, so that whatever is set afterwards was put there by the patch's
        // own call.
        layer->GetRadialPatchGores()->ClearDirty();
        patch.SetDirty(true, c.gores, c.widths);
        EXPECT_EQ(layer->GetRadialPatchGores()->IsGoresDirty(), c.gores);
        EXPECT_EQ(layer->GetRadialPatchGores()->IsWidthsDirty(), c.widths);
        // Holds in all four cases: the outline is marked even when neither gores nor widths are
        // asked for.
        EXPECT_TRUE(layer->IsOutlineDirty());
    }
}

} // namespace
