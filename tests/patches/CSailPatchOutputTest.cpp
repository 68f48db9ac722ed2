// A patch before its cutting files: plies developed and checked with a warning box
// for a bad one, the names of ply pieces, the materials the plies use, and the outline
// edits made on every ply at once.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CRadialPatchGores.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

CPatchLayer* OutputTestAddPly(CSailPatch& patch, CPatchLayer::patch_type type, int group = 0)
{
    // Length and width differ, 20 and 10, so that an exchange of the two can be seen in the tests
    // below.
    auto* layer = new CPatchLayer(patch.GetSail(), &patch, 20.0, 10.0, type, false, false);
    layer->SetLayerGroup(group);
    patch.GetLayerList().push_back(layer);
    return layer;
}

TEST(CSailPatchOutputTest, ABadDevelopmentIsReportedInAWarningBoxAndAGoodOneIsNot)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    // The sink takes the message boxes so that they can be counted and read, and it has to exist
    // before the first patch is developed.
    platform::CapturingMessageSink boxes;

    CSailPatch good(sail.get(), PatchLocation::Clew);
    OutputTestAddPly(good, CPatchLayer::Stack);
    OutputTestAddPly(good, CPatchLayer::NarrowGores)->SetNumGores(4);
    good.DevelopPatches(nullptr, nullptr, 3);
    EXPECT_EQ(boxes.Count(), 0);
    // Ply 1 is the one with gores. Checking for its four developed pieces shows that the silence
    // came from a good development and not from a skipped one.
    EXPECT_EQ(good.GetLayer(1)->GetRadialPatchGores()->GetDevelopedGores().size(), 4u);

    // Without a sail the gores have no edges to develop between.
    CSailPatch bad(nullptr, PatchLocation::Clew);
    OutputTestAddPly(bad, CPatchLayer::Gores)->SetNumGores(4);
    // The same bad patch is first developed while inactive, which must raise no box. Once it is
    // active again one box appears, so the count of 1 belongs to the second call alone.
    bad.SetActive(false);
    bad.DevelopPatches(nullptr, nullptr, 0);
    EXPECT_EQ(boxes.Count(), 0);
    bad.SetActive(true);
    bad.DevelopPatches(nullptr, nullptr, 0);
    ASSERT_EQ(boxes.Count(), 1);
    const platform::MessageBoxRequest box = boxes.Last();
    EXPECT_STREQ(static_cast<const char*>(box.caption), "Patch Development Issue");
    EXPECT_EQ(box.type, MB_ICONEXCLAMATION | MB_OK);
    // The text is a heading with the patch's place, followed by the ply's own report. Taking that
    // report from the ply keeps its wording out of this test.
    EXPECT_EQ(std::string(static_cast<const char*>(box.text)),
              "Clew Patch has the following problems:\n" + bad.GetLayer(0)->CheckGoodDevelopment());
    EXPECT_EQ(good.CheckGoodDevelopment(), "");
}

TEST(CSailPatchOutputTest, PlyPieceLabelsNameThePlaceReefPlyAndPiece)
{
    struct Case {
        int location;
        int reef;
        int layer, panel;
        const char* label;
    };
    // The separator is a setting, so the expected labels carry a bar in its place and the real one
    // is put in below.
    const std::string separator = static_cast<const char*>(GetGlobalSettings()->GetPanelLabelSeparator());
    // Place 8 has no label of its own: its pieces go by number alone.
    for (const Case c : {Case{PatchLocation::Clew, 0, 0, 1, "C1|2"}, Case{PatchLocation::ReefLuff, 1, 0, 0, "TR2|1_1"},
                         Case{PatchLocation::ReefLeech, 0, 2, 3, "CR1|3_4"}, Case{8, 0, 1, 1, "2|2"},
                         Case{42, 0, 0, 0, "1|1"}}) {
        SCOPED_TRACE(c.label);
        CSailPatch patch(nullptr, static_cast<PatchLocation::Type>(c.location));
        patch.SetReefNum(c.reef);
        std::string expected = c.label;
        expected.replace(expected.find('|'), 1, separator);
        EXPECT_EQ(std::string(static_cast<const char*>(patch.GetPlyPanelLabel(c.layer, c.panel))), expected);
    }
}

TEST(CSailPatchOutputTest, MaterialUseCountsGoresAndPliesInTheTableOnly)
{
    CSailPatch patch(nullptr, PatchLocation::Tack);
    // A stack ply counts once for its material.
    OutputTestAddPly(patch, CPatchLayer::Stack)->SetMaterialAll(static_cast<CPatchLayer::patch_material>(2));
    // Material 12 lies beyond the ten counters passed in, so it must be left out and not written
    // past the end of the array.
    OutputTestAddPly(patch, CPatchLayer::Stack)->SetMaterialAll(static_cast<CPatchLayer::patch_material>(12));
    CPatchLayer* gores = OutputTestAddPly(patch, CPatchLayer::Gores);
    // Gores count piece by piece, so three of them add 3 to material 5.
    gores->SetNumGores(3);
    gores->SetMaterialAll(static_cast<CPatchLayer::patch_material>(5));
    int counts[10] = {};
    patch.GetMaterialUse(counts);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[5], 3);
    int total = 0;
    for (int count : counts)
        total += count;
    // The stack ply and the three gores make 4. The sum would show a count that had landed under
    // some other material.
    EXPECT_EQ(total, 4);
}

TEST(CSailPatchOutputTest, OutlineEditsReachEveryPlyAsTheirOwn)
{
    CSailPatch patch(nullptr, PatchLocation::Tack);
    CPatchLayer* a = OutputTestAddPly(patch, CPatchLayer::Stack);
    CPatchLayer* b = OutputTestAddPly(patch, CPatchLayer::Gores);

    // Mirrored across one axis a ply's length and width change places; across both not.
    patch.MirrorOutlines(true, false);
    EXPECT_EQ(a->GetLength(), 10.0);
    EXPECT_EQ(b->GetWidth(), 20.0);
    patch.MirrorOutlines(true, true);
    EXPECT_EQ(a->GetLength(), 10.0);
    // Exchanging the edge widths brings both plies back to 20 by 10.
    patch.SwapEdgeWidths();
    EXPECT_EQ(a->GetLength(), 20.0);
    EXPECT_EQ(b->GetWidth(), 10.0);

    // Turning ignores its angle: the outline is only made again.
    const std::vector<Point2d> before = a->GetOutline()->GetControlPoints();
    // The gores are marked clean first, so the mark found afterwards can only come from the
    // turning.
    b->GetRadialPatchGores()->ClearDirty();
    patch.RotateOutlines(1.0);
    EXPECT_EQ(a->GetOutline()->GetControlPoints(), before);
    EXPECT_TRUE(a->IsOutlineDirty());
    EXPECT_TRUE(b->GetRadialPatchGores()->IsGoresDirty());
}

TEST(CSailPatchOutputTest, SnappingTakesTheSelectedPlysGroupOrTheChosenPlies)
{
    // On a sail, so that the outlines have anchors apart to scale between.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    // All three plies sit at indexes 0, 1 and 2 in the order they are added, which the choice by
    // ply at the end relies on.
    CSailPatch patch(sail.get(), PatchLocation::Tack);
    CPatchLayer* selected = OutputTestAddPly(patch, CPatchLayer::Stack, 1);
    CPatchLayer* mate = OutputTestAddPly(patch, CPatchLayer::Stack, 1);
    CPatchLayer* stranger = OutputTestAddPly(patch, CPatchLayer::Stack, 2);
    // The curve is picked from the ply's outline below, so the outlines are made first.
    for (CPatchLayer* layer : patch.GetLayerList())
        layer->UpdateOutline(false);
    int n = 0;
    Point2d* curve = selected->GetCurvePoints(n);
    ASSERT_GT(n, 2);
    // One more point on the middle of the curve gives the selected ply a count of control points
    // that the others don't have.
    selected->AddPoint(curve[n / 2]);
    const int snapped = selected->GetNumControlPoints();
    const int unsnapped = mate->GetNumControlPoints();
    // If the counts were equal, the checks below would pass without any snapping, so the test
    // stops here.
    ASSERT_NE(snapped, unsnapped);

    // Without a list of plies the group decides: the mate in group 1 takes the outline and the ply
    // in group 2 keeps its own.
    patch.SnapToSelectedOutline(selected);
    EXPECT_EQ(mate->GetNumControlPoints(), snapped);
    EXPECT_EQ(stranger->GetNumControlPoints(), unsnapped);

    // The flags go by ply index, so only ply 2 is chosen. It takes the outline although it belongs
    // to another group.
    patch.SnapToSelectedOutline(selected, {false, false, true});
    EXPECT_EQ(stranger->GetNumControlPoints(), snapped);
}

} // namespace
