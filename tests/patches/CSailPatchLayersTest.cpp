// A patch's plies in the patch editor: copies of the patch and of a ply, removal,
// sizes scaled by group or typed for one ply, and the names of the patch's edges.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CWrapRadialGores.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The editor options set for one test, the options found put back after it.
class LayersTestEditOptions {
public:
    // The present options are copied in the initializer list, before the body replaces them.
    // Setting them first would save the test's own options and lose the ones to put back.
    explicit LayersTestEditOptions(const GlobalSettings::patch_edit_options& options)
        : m_saved(GetGlobalSettings()->GetPatchEditOptions())
    {
        GetGlobalSettings()->SetPatchEditOptions(options);
    }
    // Being a destructor, this also runs when a failed ASSERT returns early from the test, so the
    // global options don't leak into the next one.
    ~LayersTestEditOptions() { GetGlobalSettings()->SetPatchEditOptions(m_saved); }
    // A copy would put the saved options back a second time, possibly in the middle of another
    // scope, so copying is ruled out.
    LayersTestEditOptions(const LayersTestEditOptions&) = delete;
    LayersTestEditOptions& operator=(const LayersTestEditOptions&) = delete;

private:
    GlobalSettings::patch_edit_options m_saved;
};

// Appends a stack ply of the given sizes in the given group.
CPatchLayer* LayersTestAddPly(CSailPatch& patch, double length, double width, int group = 0)
{
    // The sail is taken from the patch, so a patch built without one gives plies without one. The
    // returned pointer is only for looking at the ply, which stays in the patch's list.
    auto* layer = new CPatchLayer(patch.GetSail(), &patch, length, width, CPatchLayer::Stack, false, false);
    layer->SetLayerGroup(group);
    patch.GetLayerList().push_back(layer);
    return layer;
}

TEST(CSailPatchLayersTest, CopyResetsTheEditorStateAndOwnsItsPlies)
{
    CSailPatch source(nullptr, PatchLocation::Clew);
    source.SetReefNum(2);
    source.SetLimit(4000);
    // Active, set by layer and the selected ply are all moved off the values expected in the copy,
    // so a plain member by member copy would fail the checks below.
    source.SetActive(false);
    source.SetStackSetByLayer(true);
    source.SetSelectedLayer(1);
    source.SetStackAlignment(3);
    source.SetStackClothWidth(55000.0);
    source.SetStackAlignmentAngleToEdge(0.25);
    LayersTestAddPly(source, 30.0, 20.0);
    LayersTestAddPly(source, 10.0, 5.0);

    const CSailPatch copy(source);
    EXPECT_TRUE(copy.IsActive());
    EXPECT_FALSE(copy.GetStackSetByLayer());
    EXPECT_EQ(copy.GetSelectedLayer(), -1);
    EXPECT_EQ(copy.GetLocation(), PatchLocation::Clew);
    EXPECT_EQ(copy.GetReefNum(), 2);
    EXPECT_EQ(copy.GetLimit(), 4000);
    EXPECT_EQ(copy.GetStackAlignment(), 3);
    EXPECT_EQ(copy.GetStackClothWidth(), 55000.0);
    EXPECT_EQ(copy.GetStackAlignmentAngleToEdge(), 0.25);
    ASSERT_EQ(copy.GetNumLayers(), 2);
    for (int i = 0; i < 2; ++i) {
        // A shared pointer would let an edit of the copy change the source, so each ply must be a
        // new object. Its parent must also be the copy, as a ply still naming the source would
        // look to the wrong patch.
        EXPECT_NE(copy.GetLayer(i), source.GetLayer(i));
        EXPECT_EQ(copy.GetLayer(i)->GetParent(), &copy);
        EXPECT_EQ(copy.GetLayer(i)->GetLength(), source.GetLayer(i)->GetLength());
    }

    // Assignment keeps the target's own active flag but takes the selection.
    CSailPatch target(nullptr, PatchLocation::Head);
    // The target starts active and the source is inactive, so a flag that is still true afterwards
    // was kept and not assigned. The selection does follow the source, unlike in the copy
    // constructor, which resets it to -1.
    target = source;
    EXPECT_TRUE(target.IsActive());
    EXPECT_EQ(target.GetSelectedLayer(), 1);
}

TEST(CSailPatchLayersTest, ACopiedPlyTakesTheIndexOfItsSourceAndDeletingRemovesOnlyIt)
{
    CSailPatch patch(nullptr, PatchLocation::Tack);
    CPatchLayer* a = LayersTestAddPly(patch, 30.0, 20.0);
    CPatchLayer* b = LayersTestAddPly(patch, 10.0, 5.0);
    // The copy goes in at index 0 and moves its source up to 1 and the other ply to 2.
    patch.CopyLayer(0);
    ASSERT_EQ(patch.GetNumLayers(), 3);
    CPatchLayer* copy = patch.GetLayer(0);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->GetLength(), 30.0);
    EXPECT_EQ(patch.GetLayer(1), a);
    EXPECT_EQ(patch.GetLayer(2), b);

    // With three plies the valid indexes are 0 to 2, so -1 and 3 are the nearest ones outside on
    // either side. Both calls must leave the list alone.
    for (int outside : {-1, 3}) {
        patch.CopyLayer(outside);
        patch.DeleteLayer(outside);
    }
    EXPECT_EQ(patch.GetNumLayers(), 3);

    // This removes a, the source of the copy, so that pointer must not be used from here on.
    patch.DeleteLayer(1);
    ASSERT_EQ(patch.GetNumLayers(), 2);
    EXPECT_EQ(patch.GetLayer(0), copy);
    EXPECT_EQ(patch.GetLayer(1), b);
}

// The second argument picks the plies: a number scales the plies of that group, while a ply
// pointer scales all the others whatever their group.
TEST(CSailPatchLayersTest, ScalingTakesTheGroupOrAllButOnePlyAndRefusesNonPositiveFactors)
{
    CSailPatch patch(nullptr, PatchLocation::Clew);
    CPatchLayer* a = LayersTestAddPly(patch, 30.0, 20.0, 1);
    CPatchLayer* b = LayersTestAddPly(patch, 10.0, 8.0, 1);
    CPatchLayer* other = LayersTestAddPly(patch, 40.0, 40.0, 2);

    // Zero would flatten the plies for good and a negative factor would turn their sizes round, so
    // each form must ignore both.
    for (double f : {0.0, -1.0}) {
        patch.ScaleWidthAll(f, 1);
        patch.ScaleLengthAll(f, 1);
        patch.ScaleAll(f, 1);
        patch.ScaleWidthAll(f, other);
    }
    EXPECT_EQ(a->GetLength(), 30.0);
    EXPECT_EQ(a->GetWidth(), 20.0);

    // Group 1 doubles, 30 to 60 and 10 to 20, and the ply of group 2 stays at 40.
    patch.ScaleLengthAll(2.0, 1);
    EXPECT_EQ(a->GetLength(), 60.0);
    EXPECT_EQ(b->GetLength(), 20.0);
    EXPECT_EQ(other->GetLength(), 40.0);

    // Here b is the ply left out, so it keeps its width of 8 although it shares a group with a.
    // The others halve, 20 to 10 and 40 to 20, across both groups.
    patch.ScaleWidthAll(0.5, b);
    EXPECT_EQ(a->GetWidth(), 10.0);
    EXPECT_EQ(b->GetWidth(), 8.0);
    EXPECT_EQ(other->GetWidth(), 20.0);

    // Both sizes of group 2 halve. The width goes from 20 to 10 because the call before had
    // already brought it down from 40.
    patch.ScaleAll(0.5, 2);
    EXPECT_EQ(other->GetLength(), 20.0);
    EXPECT_EQ(other->GetWidth(), 10.0);
    EXPECT_EQ(a->GetLength(), 60.0);
}

TEST(CSailPatchLayersTest, UpsideDownReefPliesScaleTheirOtherSize)
{
    struct Case {
        PatchLocation::Type location;
        bool upsideDown;
        double length;
        double width;
    };
    // Width scaled by 2 "upside down": a reef ply laid upside down scales its width,
    // its neighbour its length; off a reef the flag never holds, so the length grows.
    for (const Case c : {Case{PatchLocation::ReefLuff, true, 10.0, 40.0},
                         Case{PatchLocation::ReefLuff, false, 20.0, 20.0},
                         Case{PatchLocation::Clew, true, 20.0, 20.0}}) {
        SCOPED_TRACE(c.location);
        SCOPED_TRACE(c.upsideDown);
        // The location is given when the patch is made, before the ply's flag is set, because
        // whether the flag holds depends on the patch being at a reef.
        CSailPatch patch(nullptr, c.location);
        CPatchLayer* layer = LayersTestAddPly(patch, 10.0, 20.0);
        layer->SetReefUpsideDown(c.upsideDown);
        patch.ScaleWidthAll(2.0, 0, true);
        EXPECT_EQ(layer->GetLength(), c.length);
        EXPECT_EQ(layer->GetWidth(), c.width);
    }
}

TEST(CSailPatchLayersTest, ScalingTheReefBaseLaysTheWrapAroundGoresAgain)
{
    CSailPatch patch(nullptr, PatchLocation::ReefLuff);
    // With the gores type and the last argument true the ply gets wrap-around gores, which the
    // cast below confirms before their flags are used.
    auto* layer = new CPatchLayer(nullptr, &patch, 20.0, 20.0, CPatchLayer::Gores, false, true);
    patch.GetLayerList().push_back(layer);
    layer->SetReefBaseWidth(4.0);
    auto* gores = dynamic_cast<CWrapRadialGores*>(layer->GetRadialPatchGores());
    ASSERT_NE(gores, nullptr);
    // The flags are brought down before the scaling, by clearing and by assigning fresh gores, so
    // that those found up afterwards were raised by the scaling. The assertion stops the test if
    // the extra widths are still marked.
    gores->ClearDirty();
    CWrapRadialGores fresh(nullptr, &patch);
    *gores = fresh;
    ASSERT_FALSE(gores->IsExtraWidthsDirty());

    // The reef base goes from 4.0 to 4.0 * 1.5 = 6.0. Since the gores are laid out from it, the
    // outline, gores, widths and extra widths must all be marked to be made again.
    patch.ScaleReefBaseAll(1.5, 0);
    EXPECT_EQ(layer->GetReefBaseWidth(), 6.0);
    EXPECT_TRUE(layer->IsOutlineDirty());
    EXPECT_TRUE(gores->IsGoresDirty());
    EXPECT_TRUE(gores->IsWidthsDirty());
    EXPECT_TRUE(gores->IsExtraWidthsDirty());
}

TEST(CSailPatchLayersTest, ATypedSizeReachesThePlyOrItsGroupAsTheEditorOptionsSay)
{
    // Edit all carries the change to the plies of the same group, and scale all carries it from
    // the length to the width. With a ratio of about a third and both set, the ply becomes about
    // 10 by 6.67 and its mate 15 by 4; with neither set only the typed length changes.
    struct Case {
        bool editAll;
        bool scaleAll;
        double typedLength, typedWidth;
        double mateLength, mateWidth;
    };
    // The ply is 30 by 20 and typed 10 long; its group mate is 45 by 12. The ratio is
    // worked in single precision, as the editor always did.
    const double ratio = static_cast<double>(10.0f / 30.0f);
    for (const Case c : {Case{false, false, 10.0, 20.0, 45.0, 12.0},
                         Case{true, false, 30.0 * ratio, 20.0, 45.0 * ratio, 12.0},
                         Case{false, true, 30.0 * ratio, 20.0 * ratio, 45.0, 12.0},
                         Case{true, true, 30.0 * ratio, 20.0 * ratio, 45.0 * ratio, 12.0 * ratio}}) {
        SCOPED_TRACE(testing::Message() << c.editAll << c.scaleAll);
        GlobalSettings::patch_edit_options options;
        options.editAll = c.editAll;
        options.scaleAll = c.scaleAll;
        // The options are read from the global settings, so they have to be in force before the
        // size is typed.
        const LayersTestEditOptions scope(options);
        CSailPatch patch(nullptr, PatchLocation::Clew);
        CPatchLayer* layer = LayersTestAddPly(patch, 30.0, 20.0, 1);
        CPatchLayer* mate = LayersTestAddPly(patch, 45.0, 12.0, 1);
        CPatchLayer* stranger = LayersTestAddPly(patch, 50.0, 50.0, 2);
        // The false marks 10 as a size in the ply's own relative units, not an absolute one.
        patch.SetLengthEditUI(10.0f, false, layer);
        // The typed ply is compared with a tolerance of a few last digits, while its mate must
        // match exactly.
        EXPECT_DOUBLE_EQ(layer->GetLength(), c.typedLength);
        EXPECT_DOUBLE_EQ(layer->GetWidth(), c.typedWidth);
        EXPECT_EQ(mate->GetLength(), c.mateLength);
        EXPECT_EQ(mate->GetWidth(), c.mateWidth);
        // The ply of group 2 is never reached, whichever options are set.
        EXPECT_EQ(stranger->GetLength(), 50.0);
    }
}

TEST(CSailPatchLayersTest, ASizeTypedAgainstAPlyOfNoSizeChangesNothing)
{
    GlobalSettings::patch_edit_options options;
    // Editing all plies works through the ratio of the typed size to the old one. With an old size
    // of 0 there is no usable ratio, so neither the ply nor its mate in the same group may change.
    options.editAll = true;
    const LayersTestEditOptions scope(options);
    CSailPatch patch(nullptr, PatchLocation::Clew);
    // Without a sail a ply has no absolute size to scale from.
    CPatchLayer* layer = LayersTestAddPly(patch, 30.0, 20.0);
    CPatchLayer* mate = LayersTestAddPly(patch, 45.0, 12.0);
    patch.SetWidthEditUI(5000.0f, true, layer);
    patch.SetReefBaseEditUI(5000.0f, true, layer);
    EXPECT_EQ(layer->GetWidth(), 20.0);
    EXPECT_EQ(mate->GetWidth(), 12.0);
    // No starting value is written down for the reef base. Both plies begin with the same one, so
    // they must still agree.
    EXPECT_EQ(mate->GetReefBaseWidth(), layer->GetReefBaseWidth());
}

TEST(CSailPatchLayersTest, AnAbsoluteSizeTypedForOnePlyIsTakenInModelUnits)
{
    GlobalSettings::patch_edit_options options;
    options.editAll = false;
    const LayersTestEditOptions scope(options);
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    // The patch keeps a pointer to the sail, and being declared after it, is destroyed before it.
    CSailPatch patch(sail.get(), PatchLocation::Clew);
    CPatchLayer* layer = LayersTestAddPly(patch, 10.0, 10.0);
    // The true marks the number as an absolute size. The ply stores a relative length, so the
    // typed value has to be converted on the way in and come back through GetLengthAbs to within
    // rounding.
    patch.SetLengthEditUI(50000.0f, true, layer);
    patch.SetWidthEditUI(40000.0f, true, layer);
    EXPECT_NEAR(layer->GetLengthAbs(), 50000.0, 1e-6);
    EXPECT_NEAR(layer->GetWidthAbs(), 40000.0, 1e-6);
}

TEST(CSailPatchLayersTest, EveryPlaceNamesItsLabelAndEdges)
{
    struct Case {
        int location;
        const wchar_t* label;
        const char* edge1;
        const char* edge2;
    };
    // Places are given as plain numbers so that 8 and 10, which have neither label nor edge names,
    // can be tried too. Labels are not unique: 1 and 9 are both T and differ only in their second
    // edge.
    for (const Case c : {Case{0, L"H", "Leech/Head", "Luff"}, Case{1, L"T", "Luff", "Foot"},
                         Case{2, L"C", "Foot", "Leech"}, Case{3, L"TR", "Luff", "Reef/Luff"},
                         Case{4, L"CR", "Reef/Leech", "Leech"}, Case{5, L"CU", "Luff", "Reef"},
                         Case{6, L"TH", "Head", "Luff"}, Case{7, L"P", "Leech", "Head"}, Case{8, L"", "", ""},
                         Case{9, L"T", "Luff", "Leech"}, Case{10, L"", "", ""}}) {
        SCOPED_TRACE(c.location);
        const CSailPatch patch(nullptr, static_cast<PatchLocation::Type>(c.location));
        EXPECT_EQ(patch.GetPositionLabelW(), std::wstring(c.label));
        EXPECT_STREQ(static_cast<const char*>(patch.GetEdge1Text()), c.edge1);
        EXPECT_STREQ(static_cast<const char*>(patch.GetEdge2Text()), c.edge2);
    }
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    // The edge names also depend on the sail. The head's second edge is the luff when there is no
    // sail, as in the table, but the gaff on a gaff sail.
    sail->SetSailType(CBasicSail::Gaff);
    const CSailPatch head(sail.get(), PatchLocation::Head);
    EXPECT_STREQ(static_cast<const char*>(head.GetEdge2Text()), "Gaff");
}

} // namespace
