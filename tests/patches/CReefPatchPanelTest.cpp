// A reef's band and eyelet patches as a record: their materials, what marks the cached
// band stale, the eyelet count a record may hold and the stored default.
#include "patches/CReefPatchPanel.h"

#include "cutting/panels/CrossPanel2d.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/Point2i.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "platform/Exceptions.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace reefpatchpaneltest {

// Material slots run from 0 to 9 in the usage table, but an eyelet may hold a number outside it;
// this test follows materials inside and outside that range through storing, counting, capping and
// overwriting.
TEST(CReefPatchPanelTest, EyeletMaterialsByIndexAndTheirCounts)
{
    CReefPatchPanel reef;
    reef.SetNumEyeletPatches(3);
    reef.SetEyeletMaterial(1, 4);
    // With three patches the valid indices are 0 to 2, so 3 and -1 must both be ignored; reading
    // index 3 then gives 0 and not the 9 passed here.
    reef.SetEyeletMaterial(3, 9);
    reef.SetEyeletMaterial(-1, 9);
    EXPECT_EQ(reef.GetEyeletMaterial(0), 0);
    EXPECT_EQ(reef.GetEyeletMaterial(1), 4);
    EXPECT_EQ(reef.GetEyeletMaterial(3), 0);
    // Twelve is past the ten-slot table yet is still stored, which the cap further down shows when
    // it turns this eyelet's material into 2.
    reef.SetEyeletMaterial(2, 12);
    reef.SetBandMaterial(6);

    // Zeroed once and passed to both calls, so a count wrongly made while everything is disabled
    // could also show up in the totals checked after the second call.
    int counts[10] = {};
    reef.GetPatchMaterialUsage(counts);
    EXPECT_EQ(counts[6], 0) << "a disabled band is not counted";
    reef.SetBandEnabled(true);
    reef.SetEyeletEnabled(true);
    reef.GetPatchMaterialUsage(counts);
    // The band's 6, eyelets 0 and 4; the eyelet of material 12 counts nowhere.
    const int expect[10] = {1, 0, 0, 0, 1, 0, 1, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(counts[i], expect[i]) << i;

    // Materials above 5 become 2: the band's 6 and eyelet 2's 12 are replaced, while eyelet 1's 4
    // is within the limit and stays.
    reef.SetMaxMaterial(5, 2);
    EXPECT_EQ(reef.GetBandMaterial(), 2);
    EXPECT_EQ(reef.GetEyeletMaterial(1), 4);
    EXPECT_EQ(reef.GetEyeletMaterial(2), 2);
    reef.SetAllMaterial(7);
    EXPECT_EQ(reef.GetBandMaterial(), 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reef.GetEyeletMaterial(i), 7);
}

TEST(CReefPatchPanelTest, BandSettingsMarkTheBandStaleAndEyeletSettingsDoNot)
{
    // The lambdas capture nothing, so they convert to this plain function pointer, and a new
    // setter needs just one more row in the table.
    struct Case {
        const char* what;
        void (*change)(CReefPatchPanel&);
        bool stale;
    };
    const Case cases[] = {
        {"band enabled", [](CReefPatchPanel& r) { r.SetBandEnabled(true); }, true},
        {"band width", [](CReefPatchPanel& r) { r.SetBandWidth(5000.0); }, true},
        {"band position", [](CReefPatchPanel& r) { r.SetBandPosition(1); }, true},
        {"excess inner", [](CReefPatchPanel& r) { r.SetExcessInner(100); }, true},
        {"excess leech", [](CReefPatchPanel& r) { r.SetExcessLeech(100); }, true},
        {"band material", [](CReefPatchPanel& r) { r.SetBandMaterial(3); }, false},
        {"eyelet width", [](CReefPatchPanel& r) { r.SetEyeletWidth(3000.0); }, false},
        {"all materials", [](CReefPatchPanel& r) { r.SetAllMaterial(3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new reef for each row keeps one setter's effect out of the next, and clearing the flag
        // first means that a true afterwards can come only from the change.
        CReefPatchPanel reef;
        reef.ClearDirty();
        c.change(reef);
        EXPECT_EQ(reef.IsDirty(), c.stale);
    }

    // Enabled alone is not valid, because the default sizes are zero. The band needs a width; an
    // eyelet needs both width and height, so it is still invalid after the width alone.
    CReefPatchPanel reef;
    reef.SetBandEnabled(true);
    EXPECT_FALSE(reef.GetBandEnabledAndValid());
    reef.SetBandWidth(1.0);
    EXPECT_TRUE(reef.GetBandEnabledAndValid());
    reef.SetEyeletEnabled(true);
    reef.SetEyeletWidth(1.0);
    EXPECT_FALSE(reef.GetEyeletEnabledAndValid());
    reef.SetEyeletHeight(1.0);
    EXPECT_TRUE(reef.GetEyeletEnabledAndValid());
}

TEST(CReefPatchPanelTest, EyeletOutlinesStartAcrossTheReefLine)
{
    CReefPatchPanel reef;
    // The odd width shows the halving: 3001 / 2 is 1500.5, and the corner is expected at exactly
    // -1500, the fraction dropped.
    reef.SetEyeletWidth(3001.0);
    reef.SetEyeletHeight(5000.0);
    int n = 0;
    std::unique_ptr<Point2d[]> diamond(reef.GetEyeletShape2d(n));
    // Four corners plus the first one repeated to close the outline.
    ASSERT_EQ(n, 5);
    EXPECT_EQ(diamond[0], Point2d(-1500, 0));
    EXPECT_EQ(diamond[1], Point2d(0, -2500));
    EXPECT_EQ(diamond[4], diamond[0]);

    // A side height splits the left corner in two, at half of 1000 above and below the reef line,
    // so the diamond becomes a hexagon with six corners and the closing point.
    reef.SetEyeletHeightSide(1000.0);
    // Each call hands over a new array that the caller must free, and overwrites n with its
    // length.
    std::unique_ptr<Point2d[]> hexagon(reef.GetEyeletShape2d(n));
    ASSERT_EQ(n, 7);
    EXPECT_EQ(hexagon[0], Point2d(-1500, 500));
    EXPECT_EQ(hexagon[1], Point2d(-1500, -500));
    EXPECT_EQ(hexagon[6], hexagon[0]);

    reef.SetEyeletType(SimplePatchOval);
    std::unique_ptr<Point2d[]> oval(reef.GetEyeletShape2d(n));
    // Sixty-four sides and the closing point. The ends are compared with a tolerance here, unlike
    // the corner shapes, whose ends must match exactly.
    ASSERT_EQ(n, 65);
    EXPECT_NEAR(oval[0].x, oval[64].x, 1e-6);
    EXPECT_NEAR(oval[0].y, oval[64].y, 1e-6);

    // No shape belongs to type 3, so the result is null, and n must be reset to 0 rather than keep
    // the oval's 65.
    reef.SetEyeletType(3);
    EXPECT_EQ(reef.GetEyeletShape2d(n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(CReefPatchPanelTest, BandRunsAlongTheReefLineAndItsDrawingBandIsCached)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    // The 3 is the reef's own eyelet count. It is separate from the number of eyelet patches in
    // the record, and the line count and the colours below depend on that difference.
    CSailReefPoint reefPoint(20.0, 25.0, 3, 0, 0);
    CReefPatchPanel reef;
    reef.SetBandEnabled(true);
    reef.SetBandWidth(6000.0);
    // The caller owns this panel, unlike the drawing band fetched later in the test, which stays
    // with the reef.
    std::unique_ptr<CrossPanel2d> band(reef.BuildReefBandCrossPanel(*sail, reefPoint));
    ASSERT_TRUE(band);
    int nl = 0;
    std::unique_ptr<Point3i[]> left(band->GetLeft3d(nl));
    ASSERT_TRUE(left);
    ASSERT_GE(nl, 2);
    // The band's luff end spans the band width about the reef's luff point (a little
    // more where the sloping band meets the luff), running down from its upper side.
    const Point3i luff = reefPoint.GetLuffPoint(sail.get(), 0);
    // The signed difference also fixes the direction: the first point must be the upper one, or
    // the result would be near -6000.
    EXPECT_NEAR(left[0].z - left[nl - 1].z, 6000, 200);
    EXPECT_LT(std::min(left[0].z, left[nl - 1].z), luff.z);
    EXPECT_GT(std::max(left[0].z, left[nl - 1].z), luff.z);

    // This pointer belongs to the reef's cache and must not be deleted here. Building it clears
    // the stale flag, so the second request, with nothing changed, must give the same object.
    CrossPanel2d* drawing = reef.GetBandCrossPanelDrawing(*sail, reefPoint);
    ASSERT_NE(drawing, nullptr);
    EXPECT_FALSE(reef.IsDirty());
    EXPECT_EQ(reef.GetBandCrossPanelDrawing(*sail, reefPoint), drawing);

    // Band lines, then one outline for each of the three eyelets.
    reef.SetEyeletEnabled(true);
    reef.SetEyeletWidth(3000.0);
    reef.SetEyeletHeight(5000.0);
    LineList3D bandOnly;
    // Switched off and on again around two separate lists, so that the eyelets alone account for
    // the difference between them.
    reef.SetEyeletEnabled(false);
    reef.GetOutlines3D(*sail, reefPoint, bandOnly);
    reef.SetEyeletEnabled(true);
    LineList3D withEyelets;
    reef.GetOutlines3D(*sail, reefPoint, withEyelets);
    EXPECT_FALSE(bandOnly.Empty());
    // Each diamond adds its four sides.
    EXPECT_EQ(withEyelets.GetData().size(), bandOnly.GetData().size() + 3 * 4 * 2);

    // Drawn: the band in its material, the eyelets in theirs (an unknown one in black).
    reef.SetBandMaterial(1);
    // The record now has two eyelet patches while the reef still has three eyelets, which leaves
    // the last one without a material.
    reef.SetNumEyeletPatches(2);
    reef.SetEyeletMaterial(0, 2);
    reef.SetEyeletMaterial(1, 40);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    reef.Draw(*sail, reefPoint, g, Point2i(100, 400), 0.0005, false);
    const auto drawn = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_FALSE(drawn.empty());
    // Expected colours are read from the sail's own table, so the test doesn't depend on what the
    // reference design puts in each slot.
    auto colourOf = [&](int slot) {
        unsigned char c[4] = {};
        sail->GetMaterialColour(slot, c);
        return platform::Rgba{c[0], c[1], c[2], 255};
    };
    // The front and back checks rely on drawing order: the band comes first and the last eyelet
    // comes last.
    EXPECT_EQ(drawn.front().pen.colour, colourOf(1));
    // The third eyelet has no material of its own and takes slot 0.
    EXPECT_EQ(drawn.back().pen.colour, colourOf(0));
    const bool black = std::any_of(drawn.begin(), drawn.end(),
                                   [](const auto& p) { return p.pen.colour == platform::Rgba{0, 0, 0, 255}; });
    EXPECT_TRUE(black);
}

TEST(CReefPatchPanelTest, ImpossibleEyeletCountsAreRefused)
{
    // A negative count, the largest int, whose size at four bytes an entry no longer fits in 32
    // bits, and a believable count with no data behind it. All three must end in an archive
    // exception.
    for (int count : {-1, 0x7FFFFFFF, 3}) {
        SCOPED_TRACE(count);
        // A record that ends after its count: three eyelets need twelve more bytes.
        CReefPatchPanel reef;
        // The values must go in as the record stores them, in both order and type, up to the
        // eyelet count; otherwise the load could fail on an earlier field and the count would
        // never be tested.
        EXPECT_THROW(testsupport::Load(reef, testsupport::StoreWith([&](CArchive& ar) {
                         testsupport::WriteClassRecord(ar, "CReefPatchPanel", 4);
                         ar << true << 1000.0 << 0 << 0 << 0 << 0.0 << 0.0 << false << 0.0 << count;
                     })),
                     CArchiveException);
    }
}

TEST(CReefPatchPanelTest, DefaultRecordIsTheGoldenFile)
{
    // The expected bytes are spelled out by hand and compared with both a fresh store and the file
    // on disk, so a change to the format shows up even if the golden file is regenerated along
    // with it.
    testsupport::LittleEndianBytes bytes;
    // Band enabled, width, material, position; eyelet type, width, height, enabled,
    // side height; no eyelet materials; excesses and the eyelet seam.
    bytes.NewClass("CReefPatchPanel", 4).U8(0).F64(0.0).I32(0).I32(0).I32(0).F64(0.0).F64(0.0).U8(0).F64(0.0);
    // The first zero is the eyelet count. As it is zero, no materials follow and the next four
    // bytes are already the first excess.
    bytes.I32(0).I32(0).I32(0).I32(0);
    CReefPatchPanel reef;
    EXPECT_EQ(testsupport::Store(reef), bytes.b);
    EXPECT_EQ(testsupport::Golden("patches/CReefPatchPanel_default.bin"), bytes.b);
}

} // namespace reefpatchpaneltest
