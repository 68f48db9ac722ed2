// A batten pocket's band along its batten, its cached panels and the patterns it writes.
#include "patches/BattenPatchPanel.h"

#include "cutting/panels/CrossPanel2d.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/Point2i.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"

#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace battenpocketbandtest {

// Members are built in declaration order, so the boat exists before it is asked for its main sail.
struct PocketSail {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);

    // The reference handed out is the last entry of the sail's own list, not the local batten,
    // which is gone once this returns. Tests must edit and write through that reference.
    CSailBatten& Add(bool full)
    {
        CSailBatten batten(*sail, full, 50.0, 80000, 90.0, 3000);
        sail->AddBatten(&batten);
        return *sail->GetBattenList().back();
    }
};

// Switches on the band and both end patches, with a material slot of their own for each: 1 for the
// band, 2 for the inner end, 3 for the leech end. A filter or a usage count can then be traced to
// a single piece.
void EnableAll(BattenPatchPanel& pocket)
{
    pocket.SetEnabledBand(true);
    pocket.SetBandWidth(8000);
    for (DetailPatchShape* end : {&pocket.GetPatchInner(), &pocket.GetPatchLeech()}) {
        end->SetEnabled(true);
        end->SetPatchWidth(20000);
        end->SetPatchHeight(10000);
    }
    pocket.SetMaterialPocket(1);
    pocket.SetMaterialInnerEnd(2);
    pocket.SetMaterialLeechEnd(3);
}

// Keeps the names in the order they were recorded, so comparing the result checks the writing
// order as well as which pieces were written.
std::vector<std::string> PatternNames(const testsupport::RecordingPanelWriter& writer)
{
    std::vector<std::string> names;
    for (const auto& c : writer.Of("StartPattern"))
        names.push_back(c.text);
    return names;
}

TEST(BattenPatchPanelBandTest, PositioningFollowsTheDrawnBaseLine)
{
    struct Case {
        bool doubleLines;
        int baseLine;
        DetailPanelPos pos;
    };
    const Case cases[] = {{false, 0, DetailPanelCentred}, {true, 0, DetailPanelRight}, {true, 2, DetailPanelLeft},
                          {true, 1, DetailPanelCentred}};
    for (const Case& c : cases) {
        testsupport::SettingScope<bool> lines(&GlobalSettings::GetBattenDoubleLines,
                                              &GlobalSettings::SetBattenDoubleLines, c.doubleLines);
        testsupport::SettingScope<int> base(&GlobalSettings::GetBattenBaseLine, &GlobalSettings::SetBattenBaseLine,
                                            c.baseLine);
        EXPECT_EQ(BattenPatchPanel::GetBattenPositioning(), c.pos);
    }
}

TEST(BattenPatchPanelBandTest, WritesBandInnerAndLeechPatchesInOrderThroughTheFilter)
{
    testsupport::SettingScope<bool> lines(&GlobalSettings::GetBattenDoubleLines, &GlobalSettings::SetBattenDoubleLines,
                                          false);
    PocketSail s;
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        CSailBatten& batten = s.Add(full);
        BattenPatchPanel& pocket = batten.ExtraPatches();
        EnableAll(pocket);
        struct Case {
            int filter;
            std::vector<std::string> names;
        };
        // The filter is compared with each piece's material: -1 lets all three through, 1 to 3
        // pick one each, and 4 matches none, so no pattern starts. The 2 in the names is the
        // batten number passed to WritePatches, not a material.
        const Case cases[] = {
            {-1, {"batten pocket 2", "inner patch 2", "leech patch 2"}},
            {1, {"batten pocket 2"}},
            {2, {"inner patch 2"}},
            {3, {"leech patch 2"}},
            {4, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.filter);
            testsupport::RecordingPanelWriter writer;
            pocket.WritePatches(*s.sail, batten, 2, writer, Point2d(0, 0), c.filter);
            EXPECT_EQ(PatternNames(writer), c.names);
        }

        // An enabled band of no width is skipped, as in drawing.
        pocket.SetBandWidth(0);
        testsupport::RecordingPanelWriter writer;
        // Filter 1 leaves out the end patches, which are still enabled, so an empty recording
        // depends on the band alone.
        pocket.WritePatches(*s.sail, batten, 2, writer, Point2d(0, 0), 1);
        EXPECT_TRUE(writer.calls.empty());

        // The array is indexed by material slot and starts at zero. The band still counts once in
        // slot 1 although its width is now 0 and nothing is written for it.
        int counts[10] = {};
        pocket.GetPatchMaterialUsage(counts);
        EXPECT_EQ(counts[1], 1);
        EXPECT_EQ(counts[2], 1);
        EXPECT_EQ(counts[3], 1);
    }
}

// Compares the origin of the written pattern with a band built separately from the same settings.
// With an inner seam of 2000, the two should lie the batten length plus 2000 apart.
TEST(BattenPatchPanelBandTest, PartialBandIsPlacedAtTheBattenLengthPlusTheInnerSeam)
{
    testsupport::SettingScope<bool> flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false);
    testsupport::SettingScope<bool> lines(&GlobalSettings::GetBattenDoubleLines, &GlobalSettings::SetBattenDoubleLines,
                                          false);
    PocketSail s;
    CSailBatten& batten = s.Add(false);
    BattenPatchPanel& pocket = batten.ExtraPatches();
    pocket.SetEnabledBand(true);
    pocket.SetBandWidth(8000);
    pocket.SetSeamWidthInner(2000);
    testsupport::RecordingPanelWriter writer;
    pocket.WritePatches(*s.sail, batten, 1, writer, Point2d(0, 0), -1);
    const auto starts = writer.Of("StartPattern");
    // Filter -1 holds nothing back, so a single pattern also shows that the end patches stay off
    // unless they are enabled.
    ASSERT_EQ(starts.size(), 1u);
    // The band's right edge on the leech: the pattern stands the placement length
    // from it, back along the band's bottom line.
    int n = 0;
    // The caller owns a panel from this build call, whereas GetBandCrossPanel hands out one the
    // pocket keeps.
    std::unique_ptr<CrossPanel2d> band(pocket.BuildBattenBandCrossPanel(*s.sail, batten));
    ASSERT_TRUE(band);
    std::unique_ptr<Point3i[]> bottom(band->Get3dBottomPoints(n));
    ASSERT_GE(n, 2);
    // The pattern origin is a point in the side view, so the surface point is reduced to x and z.
    const Point2d far(bottom[n - 1].x, bottom[n - 1].z);
    EXPECT_NEAR((starts[0].origin - far).norm(), batten.GetLength() + 2000.0, 1.0);
    // The band is the band width high at both ends.
    const auto cut = writer.Of("WritePolyLine");
    ASSERT_GE(cut.size(), 4u);
    // The second cut line is an end of the band and runs upwards, so last y minus first y is the
    // height, with its sign.
    EXPECT_NEAR(cut[1].points.back().y - cut[1].points.front().y, 8000.0, 10.0);
}

TEST(BattenPatchPanelBandTest, CachedBandsAreRebuiltOnlyAfterAChange)
{
    PocketSail s;
    CSailBatten& batten = s.Add(true);
    BattenPatchPanel& pocket = batten.ExtraPatches();
    pocket.SetEnabledBand(true);
    pocket.SetBandWidth(8000);
    CrossPanel2d* first = pocket.GetBandCrossPanel(*s.sail, batten);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(pocket.IsBandPanelStale());
    // The same pointer from a second call shows that the kept panel was reused.
    EXPECT_EQ(pocket.GetBandCrossPanel(*s.sail, batten), first);
    pocket.SetBandWidth(9000);
    EXPECT_TRUE(pocket.IsBandPanelStale());

    // A new excess reshapes the drawing band, not the band as built.
    CrossPanel2d* drawing = pocket.GetBandCrossPanelDrawing(*s.sail, batten);
    ASSERT_NE(drawing, nullptr);
    int before = 0;
    // The points are held in an array of their own, so they can still be compared after the
    // drawing band is rebuilt.
    std::unique_ptr<Point3i[]> full(drawing->Get3dBottomPoints(before));
    // Brings the built band up to date after the width change to 9000. Without this call it would
    // still be stale from that change, and the check after the new excess would fail for the wrong
    // reason.
    pocket.GetBandCrossPanel(*s.sail, batten);
    pocket.SetExcessLeech(-20000);
    EXPECT_TRUE(pocket.IsDrawingBandPanelStale());
    EXPECT_FALSE(pocket.IsBandPanelStale());
    // Fetched again after the change, since the earlier pointer may not refer to the rebuilt
    // panel.
    drawing = pocket.GetBandCrossPanelDrawing(*s.sail, batten);
    ASSERT_NE(drawing, nullptr);
    int after = 0;
    std::unique_ptr<Point3i[]> cut(drawing->Get3dBottomPoints(after));
    ASSERT_TRUE(full && cut);
    // The leech end of the band is cut back.
    EXPECT_NE(full[before - 1], cut[after - 1]);
    // Index 0 is the inner end, which a leech excess must leave where it was.
    EXPECT_EQ(full[0], cut[0]);

    LineList3D list;
    pocket.GetOutlines3D(*s.sail, batten, list);
    EXPECT_FALSE(list.Empty());
}

TEST(BattenPatchPanelBandTest, DrawsEachPieceInItsMaterialAndAnUnknownMaterialInBlack)
{
    testsupport::SettingScope<bool> lines(&GlobalSettings::GetBattenDoubleLines, &GlobalSettings::SetBattenDoubleLines,
                                          false);
    PocketSail s;
    CSailBatten& batten = s.Add(false);
    BattenPatchPanel& pocket = batten.ExtraPatches();
    EnableAll(pocket);
    // Replaces slot 1 with one the sail has no material for, while the end patches keep slots 2
    // and 3.
    pocket.SetMaterialPocket(42);
    pocket.GetPatchLeech().SetPatchExcess(500);
    pocket.SetExcessLeech(-10000);

    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    pocket.Draw(*s.sail, batten, g, Point2i(0, 0), 0.001, false);
    const auto drawn = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_FALSE(drawn.empty());
    // The band comes first, in black.
    EXPECT_EQ(drawn[0].pen.colour, (platform::Rgba{0, 0, 0, 255}));
    // Takes the sail's red, green and blue for a slot and sets alpha to 255, so a match requires
    // an opaque pen.
    auto colourOf = [&](int slot) {
        unsigned char c[4] = {};
        s.sail->GetMaterialColour(slot, c);
        return platform::Rgba{c[0], c[1], c[2], 255};
    };
    auto count = [&](const platform::Rgba& colour) {
        return std::count_if(drawn.begin(), drawn.end(), [&](const auto& p) { return p.pen.colour == colour; });
    };
    EXPECT_GT(count(colourOf(2)), 0);
    EXPECT_GT(count(colourOf(3)), 0);
    // The three counts add up to the total only if no line has a fourth colour. This also needs
    // black and the colours of slots 2 and 3 to differ, or lines would be counted twice.
    EXPECT_EQ(count(platform::Rgba{0, 0, 0, 255}) + count(colourOf(2)) + count(colourOf(3)),
              static_cast<long>(drawn.size()));
}

} // namespace battenpocketbandtest
