// The stored forms of the default stack seam settings and lens foot patch byte for
// byte, and a lens foot patch of the first schema, as kept under tests/data.
#include "patches/CLensFootPatch.h"
#include "patches/CPatchStackSeams.h"

#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

namespace stackseamslensgolden {
namespace {

using testsupport::LittleEndianBytes;

LittleEndianBytes& Curve(LittleEndianBytes& bytes, std::initializer_list<std::pair<double, double>> pts)
{
    bytes.I32(static_cast<int>(pts.size()));
    for (const auto& [x, y] : pts)
        bytes.Point(x, y);
    return bytes;
}

TEST(StackSeamsLensGoldenTest, DefaultRecordsAreTheGoldenFiles)
{
    // Seam width, cloth width, enabled, alignment, alignment angle, turn to the edge.
    LittleEndianBytes seamBytes;
    seamBytes.NewClass("CPatchStackSeams", 2).I32(1000).I32(50000).U8(0).I32(0).I32(0).F64(0.0);
    CPatchStackSeams seams;
    EXPECT_EQ(testsupport::Store(seams), seamBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/CPatchStackSeams_default.bin"), seamBytes.b);

    // Tack and clew heights, active, material, seam width, then both edges as the same
    // flat arch, the second naming the class the first recorded.
    LittleEndianBytes lensBytes;
    lensBytes.NewClass("CLensFootPatch", 2).F64(5000.0).F64(5000.0).U8(0).I32(0).I32(0);
    lensBytes.NewClass("CEditableCurve", 1);
    Curve(lensBytes, {{0.0, 0.0}, {0.33, 5000.0}, {0.66, 5000.0}, {1.0, 0.0}});
    lensBytes.ClassRef(2);
    Curve(lensBytes, {{0.0, 0.0}, {0.33, 5000.0}, {0.66, 5000.0}, {1.0, 0.0}});
    CLensFootPatch lens;
    EXPECT_EQ(testsupport::Store(lens), lensBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/CLensFootPatch_default.bin"), lensBytes.b);
}

TEST(StackSeamsLensGoldenTest, FirstLensFootRecordHasNoSeamWidthAndKeepsThePresentOne)
{
    LittleEndianBytes bytes;
    bytes.NewClass("CLensFootPatch", 1).F64(7000.0).F64(6000.0).U8(1).I32(3);
    bytes.NewClass("CEditableCurve", 1);
    Curve(bytes, {{0.0, 0.0}, {0.5, 8000.0}, {1.0, 0.0}});
    bytes.ClassRef(2);
    Curve(bytes, {{0.0, 0.0}, {0.25, 2000.0}, {0.75, 2000.0}, {1.0, 0.0}});
    ASSERT_EQ(testsupport::Golden("patches/CLensFootPatch_schema1.bin"), bytes.b);

    CLensFootPatch lens;
    lens.SetSeamWidth(700);
    testsupport::Load(lens, bytes.b);
    EXPECT_EQ(lens.GetTackHeight(), 7000.0);
    EXPECT_EQ(lens.GetClewHeight(), 6000.0);
    EXPECT_TRUE(lens.IsActive());
    EXPECT_EQ(lens.GetMaterial(), 3);
    EXPECT_EQ(lens.GetSeamWidth(), 700);
    ASSERT_EQ(lens.GetTopCurve().GetNumPoints(), 3);
    EXPECT_EQ(lens.GetTopCurve().GetPoint(1), Point2d(0.5, 8000.0));
    ASSERT_EQ(lens.GetBottomCurve().GetNumPoints(), 4);
    EXPECT_EQ(lens.GetBottomCurve().GetPoint(2), Point2d(0.75, 2000.0));
}

} // namespace
} // namespace stackseamslensgolden
