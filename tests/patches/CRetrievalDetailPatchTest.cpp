// A retrieval patch keeps its layers' outlines honest: moving the patch makes every
// layer build its outline again.
#include "patches/CRetrievalDetailPatch.h"

#include "patches/CRetrievalDetailPatchLayer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(CRetrievalDetailPatchTest, MovingThePatchMakesEveryLayerStale)
{
    // Each setter gets its own entry, so one that forgets to mark the layers fails under its own
    // index.
    const std::function<void(CRetrievalDetailPatch&)> moves[] = {
        [](CRetrievalDetailPatch& p) { p.SetLuffHeight(10000.0); },
        [](CRetrievalDetailPatch& p) { p.SetLuffDistance(10000.0); },
        [](CRetrievalDetailPatch& p) { p.SetLuffHeightRelative(0.5); },
        [](CRetrievalDetailPatch& p) { p.SetLuffDistanceRelative(0.5); },
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        // A new patch per setter keeps the staleness left by one move from satisfying the next
        // check.
        CRetrievalDetailPatch patch;
        // Two layers, because a setter that reached only the first would pass with one.
        for (int k = 0; k < 2; ++k) {
            auto* layer = new CRetrievalDetailPatchLayer;
            // Cleared first: a layer already dirty would prove nothing.
            layer->SetDirty(false);
            patch.AddLayer(layer);
        }
        moves[i](patch);
        EXPECT_TRUE(patch.GetLayer(0)->IsDirty());
        EXPECT_TRUE(patch.GetLayer(1)->IsDirty());
    }
}

} // namespace
