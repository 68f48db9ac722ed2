// A ply's kind, its materials and the gore settings it hands on: gores made and
// dropped with the kind, materials per piece or per gore, and the wrap-around reef
// ply's two sets of gores.
#include "patches/CPatchLayer.h"

#include "ReferenceDesigns.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/CWrapRadialGores.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using PlyMaterial = CPatchLayer::patch_material;

// Lets the tests use bare numbers as materials, without depending on the names in the enum.
PlyMaterial GoreTestMaterial(int m) { return static_cast<PlyMaterial>(m); }

// Inner widths in gore order. The ply must be of a kind with gores, since the pointer is used
// unchecked.
std::vector<double> GoreInnerWidths(CPatchLayer& layer)
{
    std::vector<double> widths;
    for (const CRadialPatchGores::RadialGore& gore : *layer.GetRadialPatchGores()->GetRadialGoreList())
        widths.push_back(gore.innerWidth);
    return widths;
}

TEST(CPatchLayerGoresTest, KindMakesAndDropsGoresAndSetsTheirInnerWidth)
{
    CSailPatch patch(nullptr, PatchLocation::Tack);
    CPatchLayer layer(nullptr, &patch, 20.0, 20.0, CPatchLayer::Stack, true, false);
    // Changing the kind makes the gores: 8 by default at a plain corner, each 100 wide on the
    // inside, and 12 for the wrap-around ply further down.
    layer.SetLayerType(CPatchLayer::Gores);
    ASSERT_NE(layer.GetRadialPatchGores(), nullptr);
    EXPECT_EQ(layer.GetNumGores(), 8);
    EXPECT_EQ(GoreInnerWidths(layer), std::vector<double>(8, 100.0));
    EXPECT_TRUE(layer.GetRadialPatchGores()->IsGoresDirty());

    // The same gores, narrow at the corner: the two kinds differ only there.
    CRadialPatchGores* gores = layer.GetRadialPatchGores();
    // A mark to show that the switch to narrow gores keeps the gore objects and their outer
    // widths, and rewrites just the inner widths from 100 to 5.
    gores->GetRadialGoreList()->at(0).width = 4.0;
    layer.SetLayerType(CPatchLayer::NarrowGores);
    EXPECT_EQ(layer.GetRadialPatchGores(), gores);
    EXPECT_EQ(GoreInnerWidths(layer), std::vector<double>(8, 5.0));
    EXPECT_EQ(gores->GetRadialGoreList()->at(0).width, 4.0);

    for (CPatchLayer::patch_type type : {CPatchLayer::Stack, CPatchLayer::Ply}) {
        // Back to gores on each pass, because the pass before dropped them; otherwise the second
        // kind would have nothing to drop.
        layer.SetLayerType(CPatchLayer::Gores);
        layer.SetLayerType(type);
        EXPECT_EQ(layer.GetRadialPatchGores(), nullptr);
        EXPECT_EQ(layer.GetNumGores(), 0);
    }

    CSailPatch reef(nullptr, PatchLocation::ReefLuff);
    // The last argument makes the ply wrap round from the start, so the gores made later are of
    // the wrap-around class.
    CPatchLayer wrap(nullptr, &reef, 20.0, 20.0, CPatchLayer::Stack, true, true);
    wrap.SetLayerType(CPatchLayer::NarrowGores);
    EXPECT_NE(dynamic_cast<CWrapRadialGores*>(wrap.GetRadialPatchGores()), nullptr);
    EXPECT_EQ(GoreInnerWidths(wrap), std::vector<double>(12, 5.0));
}

TEST(CPatchLayerGoresTest, MaterialsBelongToPiecesOrGoresByKind)
{
    CPatchLayer ply(nullptr, nullptr, 20.0, 20.0, CPatchLayer::Ply, true, false);
    ply.SetMaterialAll(GoreTestMaterial(6));
    // Index 3 grows the list of pieces to {0, 0, 0, 2}. The negative index on the next line is
    // ignored.
    ply.SetMaterial(GoreTestMaterial(2), 3);
    ply.SetMaterial(GoreTestMaterial(9), -1);
    EXPECT_EQ(ply.GetMaterial(3), 2);
    EXPECT_EQ(ply.GetMaterial(0), 0); // grown with 0
    EXPECT_EQ(ply.GetMaterial(4), 6); // past the pieces: the ply's own
    EXPECT_EQ(ply.GetMaterial(-1), 6);
    // Replaces materials above the limit and keeps the rest: the ply's own 6 becomes 1, while
    // piece 3 keeps its 2.
    ply.SetMaxMaterials(5, GoreTestMaterial(1));
    EXPECT_EQ(ply.GetMaterial(), 1);
    EXPECT_EQ(ply.GetMaterial(3), 2);

    CPatchLayer gores(nullptr, nullptr, 20.0, 20.0, CPatchLayer::Gores, true, false);
    gores.SetNumGores(3);
    gores.SetMaterialAll(GoreTestMaterial(7));
    gores.SetMaterial(GoreTestMaterial(4), 1);
    gores.SetMaterial(GoreTestMaterial(5), 3); // past the gores: ignored
    EXPECT_EQ(gores.GetMaterial(), 7);
    EXPECT_EQ(gores.GetMaterial(0), 7);
    EXPECT_EQ(gores.GetMaterial(1), 4);
    // Outside the gores the answer is 0, whereas a ply of pieces falls back on its own material.
    EXPECT_EQ(gores.GetMaterial(3), 0);
    EXPECT_EQ(gores.GetMaterial(-1), 0);
    // Indexed by material number, so the array must reach past the highest material in use, 7
    // here.
    std::array<int, 10> counts{};
    // Counts one for each gore: with materials 7, 4, 7 that makes two of 7 and one of 4. The stack
    // ply below counts once as a whole.
    gores.GetMaterialUse(counts.data());
    EXPECT_EQ(counts[7], 2);
    EXPECT_EQ(counts[4], 1);
    gores.SetMaxMaterials(5, GoreTestMaterial(0));
    EXPECT_EQ(gores.GetMaterial(0), 0);
    EXPECT_EQ(gores.GetMaterial(1), 4);
    EXPECT_EQ(gores.GetMaterial(), 0);

    CPatchLayer stack(nullptr, nullptr, 20.0, 20.0, CPatchLayer::Stack, true, false);
    stack.SetMaterialAll(GoreTestMaterial(3));
    std::array<int, 10> stackCounts{};
    stack.GetMaterialUse(stackCounts.data());
    EXPECT_EQ(stackCounts[3], 1);
    // A stack ply has no pieces, so any index gives the ply's own material.
    EXPECT_EQ(stack.GetMaterial(5), 3);
}

TEST(CPatchLayerGoresTest, GoreSettingsReachTheGoresAndTheExtraSetRoundAReefPoint)
{
    CPatchLayer stack(nullptr, nullptr, 20.0, 20.0, CPatchLayer::Stack, true, false);
    // Without gores these setters must do nothing and must not fail, and the alignment reads as 0.
    stack.SetNumGores(4);
    stack.SetGoreAlignment(2);
    stack.SetGoresDirty();
    stack.SetGoreWidthsDirty();
    EXPECT_EQ(stack.GetGoreAlignment(), 0);

    CPatchLayer plain(nullptr, nullptr, 20.0, 20.0, CPatchLayer::Gores, true, false);
    plain.SetNumGores(4);
    // Set through the ply, the count also fills the gore list at once, with no development needed.
    EXPECT_EQ(plain.GetRadialPatchGores()->GetRadialGoreList()->size(), 4u);
    plain.SetGoreAlignment(2);
    EXPECT_EQ(plain.GetGoreAlignment(), 2);
    plain.SetGoreDivision(2);
    plain.SetNumGoresReefNormal(3, 2.0); // not round a reef point: nothing
    EXPECT_EQ(plain.GetNumGores(), 4);

    CSailPatch reef(nullptr, PatchLocation::ReefLeech);
    CPatchLayer wrap(nullptr, &reef, 20.0, 20.0, CPatchLayer::Gores, true, true);
    auto* gores = dynamic_cast<CWrapRadialGores*>(wrap.GetRadialPatchGores());
    ASSERT_NE(gores, nullptr);
    wrap.SetNumGores(12);
    // With no division yet every gore is before it: none is kept as an extra gore.
    wrap.SetNumGoresReefNormal(10, 1.0);
    EXPECT_EQ(wrap.GetNumGores(), 10);
    // All ten gores count as normal ones, so the division moves to the end of them.
    EXPECT_EQ(wrap.GetGoreDivision(), 10);
    wrap.SetNumGores(12);
    wrap.SetGoreDivision(0);
    wrap.SetNumGoresReefExtra(3, 2.0); // no division yet: nothing
    EXPECT_EQ(wrap.GetNumGores(), 12);
    // Splits the 12 gores into 8 normal and 4 extra. Setting 5 normal ones then gives 5 + 4 = 9
    // with the division at 5, and setting 2 extra ones gives 5 + 2 = 7.
    wrap.SetGoreDivision(8);
    wrap.SetNumGoresReefNormal(5, 1.5); // the four extra gores stay
    EXPECT_EQ(wrap.GetNumGores(), 9);
    EXPECT_EQ(wrap.GetGoreDivision(), 5);
    EXPECT_EQ(gores->GetWidthSpreadFunc(), 1.5);
    EXPECT_EQ(gores->GetRadialGoreList()->size(), 9u);
    wrap.SetNumGoresReefExtra(2, 0.5);
    EXPECT_EQ(wrap.GetNumGores(), 7);
    EXPECT_EQ(gores->GetExtraSpreadFunction(), 0.5);
    EXPECT_TRUE(gores->IsExtraWidthsDirty());

    CWrapRadialGores copy(*gores);
    EXPECT_EQ(copy.GetExtraSpreadFunction(), 0.5);
    // The copy takes the extra spread but not the flag that the extra widths are due, so whoever
    // needs them recalculated must mark the copy again.
    EXPECT_FALSE(copy.IsExtraWidthsDirty());
    // Clears what the calls above left set, so the flag checked next can come from
    // SetGoreWidthsDirty alone.
    gores->ClearDirty();
    wrap.SetGoreWidthsDirty();
    EXPECT_TRUE(gores->IsWidthsDirty());

    // Plain gores made before the ply wrapped round keep their kind: the extra set's
    // settings are skipped, the count still follows.
    CPatchLayer late(nullptr, &reef, 20.0, 20.0, CPatchLayer::Gores, true, false);
    // Sets the flag without remaking the gores, so code must check the gores' class and not rely
    // on the flag.
    late.SetReefWrapAround(true);
    EXPECT_TRUE(late.GetReefWrapAround());
    EXPECT_EQ(dynamic_cast<CWrapRadialGores*>(late.GetRadialPatchGores()), nullptr);
    late.SetGoreDivision(2);
    late.SetNumGoresReefExtra(3, 0.5);
    // Two gores before the division and three extra make five, even though the spread has nowhere
    // to go.
    EXPECT_EQ(late.GetNumGores(), 5);
    late.SetGoreWidthsDirty();

    // A copy of a wrap-around ply has wrap-around gores with the extra spread.
    CPatchLayer copied(wrap);
    auto* copiedGores = dynamic_cast<CWrapRadialGores*>(copied.GetRadialPatchGores());
    ASSERT_NE(copiedGores, nullptr);
    EXPECT_EQ(copiedGores->GetExtraSpreadFunction(), 0.5);
}

TEST(CPatchLayerGoresTest, OnlyAStackPlyDrawsItsStackSeams)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    int index = 0;
    CSailPatch* patch = sail->GetPatch(PatchLocation::Clew, 0, index);
    auto* ply = new CPatchLayer(sail.get(), patch, 30.0, 30.0, CPatchLayer::Stack, true, false);
    patch->GetLayerList().push_back(ply);
    CPatchStackSeams& seams = ply->GetStackSeams();
    // Seams need alignment switched on, and the cloth is set to 400 mm, narrower than the default
    // 500 mm, so that it has to be joined within the ply.
    seams.SetAlignmentEnabled(true);
    seams.SetClothWidth(40000);
    // With no seams the comparison of line counts below would pass as 0 against 0.
    ASSERT_GT(ply->GetNumStackSeams(), 0);

    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    ply->DrawStackSeams(g, Point2i(20, 400), 0.003, false);
    EXPECT_EQ(canvas.OfKind(platform::RecordingCanvas::Kind::Polyline).size(),
              static_cast<size_t>(ply->GetNumStackSeams()));
    // Removes the first drawing, so that an empty canvas speaks for the second one.
    canvas.Reset();
    ply->SetLayerType(CPatchLayer::Ply);
    ply->DrawStackSeams(g, Point2i(20, 400), 0.003, false);
    EXPECT_TRUE(canvas.Primitives().empty());
}

} // namespace
