// A spreader, stanchion or slide patch's placement: when it is placed well enough to
// be drawn and written, and the edges a fit to a sail point leaves alone.
#include "patches/CSpreaderDetailPatch.h"

#include "geometry/EdgeEnum.h"
#include "sail/CBasicSail.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

// Each row sets all four values on a fresh patch, so no row depends on the one before it.
TEST(CSpreaderDetailPatchTest, ValidInputWantsAPlaceStrictlyInsideTheEdgeAndSomeSize)
{
    struct Case {
        double position;
        int offset;
        int length;
        int width;
        bool valid;
    };
    // The rows fit two size rules: width must be above zero, and so must offset plus length. An
    // offset of 100000 with length 0 passes, while -100000 + 100000 = 0 fails.
    const Case cases[] = {
        {0.5, 0, 100000, 25000, true},    {0.0, 0, 100000, 25000, false}, {1.0, 0, 100000, 25000, false},
        {1e-9, 0, 1, 1, true},            {-0.1, 0, 100000, 25000, false}, {0.5, 100000, 0, 25000, true},
        {0.5, -100000, 100000, 25000, false}, {0.5, 0, -1, 25000, false}, {0.5, 0, 100000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.offset << " " << c.length << " " << c.width);
        CSpreaderDetailPatch patch(CSpreaderDetailPatch::Spreader);
        patch.SetEdgePosition(c.position);
        patch.SetPatchPositionOffset(c.offset);
        patch.SetPatchLength(c.length);
        patch.SetPatchWidth(c.width);
        EXPECT_EQ(patch.ValidInput(), c.valid);
    }
    // A new patch sits at the edge's start until it is placed.
    EXPECT_FALSE(CSpreaderDetailPatch(CSpreaderDetailPatch::Stanchion).ValidInput());
}

TEST(CSpreaderDetailPatchTest, FittingLeavesFootPatchesAndOtherEdgesAsTheyAre)
{
    CBasicSail sail;
    for (int edge : {int{EdgeEnum::Foot}, int{EdgeEnum::Head}, 7}) {
        SCOPED_TRACE(edge);
        CSpreaderDetailPatch patch(CSpreaderDetailPatch::Stanchion);
        patch.SetSailEdge(edge);
        patch.SetEdgePosition(0.3);
        // Clearing the flag after the setters means a stale patch below can only come from the
        // fit.
        patch.ClearStale();
        patch.FitPatchToPoint(sail, Point3i(100000, 0, 300000));
        EXPECT_EQ(patch.GetEdgePosition(), 0.3);
        // No length is set in this test, so the check relies on a patch starting out at 100000.
        EXPECT_EQ(patch.GetPatchLength(), 100000);
        EXPECT_FALSE(patch.IsStale());
    }
}

TEST(CSpreaderDetailPatchTest, ImportPositionFlagIsNotPartOfTheRecord)
{
    CSpreaderDetailPatch patch(CSpreaderDetailPatch::Spreader), read(CSpreaderDetailPatch::Spreader);
    EXPECT_FALSE(patch.GetPatchImportPosFound());
    patch.SetPatchImportPosFound(true);
    const std::vector<BYTE> stored = testsupport::Store(patch);
    // Only the flag differs between the two stores, so equal bytes show that it is not written.
    patch.SetPatchImportPosFound(false);
    EXPECT_EQ(testsupport::Store(patch), stored);
    // Set before loading, so that a load which reset the flag would be caught as well.
    read.SetPatchImportPosFound(true);
    testsupport::Load(read, stored);
    EXPECT_TRUE(read.GetPatchImportPosFound());
}

} // namespace
