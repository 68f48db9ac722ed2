// The sail's reinforcement patch list: the patch of a location found or made, by
// location or by name, the plies cut from the panels, the spinnaker's mirrored
// locations, the list cleaned after loading and a reef's patches deleted.
#include "sail/CBasicSail.h"

#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "sail/details/CSailReefPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Location = PatchLocation::Type;

// A sail with no patches but the ones a test gives it, and reefs reefing points.
void Prepare(CBasicSail& sail, CBasicSail::SailType_t type, int reefs)
{
    // The type is set before the list is emptied, so whatever patches the sail holds by then go
    // too and a test starts from a known empty list.
    sail.SetSailType(type);
    // The list holds plain pointers, so the patches are deleted one by one before the clear, which
    // would only drop the pointers.
    for (CSailPatch* p : sail.GetPatchList())
        delete p;
    sail.GetPatchList().clear();
    for (int i = 0; i < reefs; ++i)
        sail.GetReefingPoints().push_back(new CSailReefPoint);
}

// Appends directly, without the lookup GetPatch does, so a test can set up duplicates and reef
// numbers the sail has no reefing point for. The pointer stays in the sail's list; the caller
// keeps it only to compare or to fill in layers.
CSailPatch* Add(CBasicSail& sail, Location location, int reef = 0)
{
    auto* patch = new CSailPatch(&sail, location);
    patch->SetReefNum(reef);
    sail.GetPatchList().push_back(patch);
    return patch;
}

// Reduces the list to location and reef pairs in list order, so one comparison checks the order as
// well as which patches are left.
std::vector<std::pair<Location, int>> Contents(CBasicSail& sail)
{
    std::vector<std::pair<Location, int>> out;
    for (CSailPatch* p : sail.GetPatchList())
        out.emplace_back(p->GetLocation(), p->GetReefNum());
    return out;
}

TEST(CBasicSailPatchListTest, MissingLocationIsMadeOnceAndFoundAfterwards)
{
    CBasicSail sail;
    Prepare(sail, CBasicSail::Main, 2);
    Add(sail, PatchLocation::Head);
    // No lookup here yields -7, so the 1 expected below must have been written by GetPatch: Head
    // holds place 0 and the new tack is appended after it.
    int index = -7;
    CSailPatch* tack = sail.GetPatch(PatchLocation::Tack, 0, index);
    ASSERT_NE(tack, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(tack->GetLocation(), PatchLocation::Tack);
    EXPECT_EQ(tack->GetSail(), &sail);
    EXPECT_EQ(sail.GetPatch(PatchLocation::Tack, 0, index), tack);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(sail.GetNumPatches(), 2);

    // Reef patches are told apart by reef; other locations take any reef asked for.
    CSailPatch* reef1 = sail.GetPatch(PatchLocation::ReefLuff, 1, index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(reef1->GetReefNum(), 1);
    // Reef 0 is asked for after reef 1 and still lands behind it, at 3: new patches go to the end,
    // not into reef order.
    EXPECT_NE(sail.GetPatch(PatchLocation::ReefLuff, 0, index), reef1);
    EXPECT_EQ(index, 3);
    // The tack made for reef 0 answers for reef 5 too, although the sail has only two reefs, and
    // the count stays at 4.
    EXPECT_EQ(sail.GetPatch(PatchLocation::Tack, 5, index), tack);
    EXPECT_EQ(sail.GetNumPatches(), 4);

    // A gaff low sail has no head to make a patch for.
    CBasicSail gaffLow;
    // The refused head must leave the list empty as well as return null; the peak then shows that
    // this sail type does accept other locations.
    Prepare(gaffLow, CBasicSail::GaffLow, 0);
    EXPECT_EQ(gaffLow.GetPatch(PatchLocation::Head, 0, index), nullptr);
    EXPECT_EQ(gaffLow.GetNumPatches(), 0);
    EXPECT_NE(gaffLow.GetPatch(PatchLocation::Peak, 0, index), nullptr);
}

TEST(CBasicSailPatchListTest, NamesGiveTheirLocationsAndUnknownNamesAddNothing)
{
    struct Case {
        const char* name;
        Location location;
    };
    // "Luff" and "Leech" stand for the reef patches, not for the edges. Nine names lead to eight
    // locations, since two of them share the peak.
    const Case cases[] = {
        {"Head", PatchLocation::Head},         {"Tack", PatchLocation::Tack},
        {"Clew", PatchLocation::Clew},         {"Luff", PatchLocation::ReefLuff},
        {"Leech", PatchLocation::ReefLeech},   {"Cunningham", PatchLocation::Cunningham},
        {"Throat", PatchLocation::Throat},     {"Peak", PatchLocation::Peak},
        {"Outer Head", PatchLocation::Peak},
    };
    CBasicSail sail;
    Prepare(sail, CBasicSail::Main, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int index = -1;
        CSailPatch* patch = sail.GetPatch(CString(c.name), 0, index);
        ASSERT_NE(patch, nullptr);
        EXPECT_EQ(patch->GetLocation(), c.location);
        EXPECT_EQ(sail.GetPatchList()[static_cast<size_t>(index)], patch);
    }
    // "Outer Head" found the peak "Peak" had made.
    EXPECT_EQ(sail.GetNumPatches(), 8);

    // Names must match exactly: "head" fails on case alone, although a Head patch is already in
    // the list. The index starts at 3 to show that a failed lookup overwrites it with -1.
    for (const char* name : {"head", "Reef Luff", "", "Foot"}) {
        SCOPED_TRACE(name);
        int index = 3;
        EXPECT_EQ(sail.GetPatch(CString(name), 0, index), nullptr);
        EXPECT_EQ(index, -1);
    }
    EXPECT_EQ(sail.GetNumPatches(), 8);
}

TEST(CBasicSailPatchListTest, SpinnakerMirrorsTackReefLuffAndThroatOntoTheOtherSide)
{
    // On the spinnaker a location has an equivalent on the other side, is itself replaced by a
    // mirrored one, or, like Head and Cunningham, is neither; no row has both. The asymmetric sail
    // must answer false to both questions for every row.
    struct Case {
        Location location;
        bool equivalent;
        bool replacement;
    };
    const Case cases[] = {
        {PatchLocation::Head, false, false},      {PatchLocation::Tack, true, false},
        {PatchLocation::Clew, false, true},       {PatchLocation::ReefLuff, true, false},
        {PatchLocation::ReefLeech, false, true},  {PatchLocation::Cunningham, false, false},
        {PatchLocation::Throat, true, false},     {PatchLocation::Peak, false, true},
    };
    CBasicSail spinnaker, asym;
    spinnaker.SetSailType(CBasicSail::Spinnaker);
    asym.SetSailType(CBasicSail::Asym);
    EXPECT_TRUE(spinnaker.HasSymmetricDetails());
    EXPECT_TRUE(spinnaker.HasSpinHeadCornerPatches());
    EXPECT_FALSE(asym.HasSymmetricDetails());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.location));
        EXPECT_EQ(spinnaker.GetPatchHasSymmetricEquivalent(c.location), c.equivalent);
        EXPECT_EQ(spinnaker.GetPatchHasSymmetricReplacement(c.location), c.replacement);
        EXPECT_FALSE(asym.GetPatchHasSymmetricEquivalent(c.location));
        EXPECT_FALSE(asym.GetPatchHasSymmetricReplacement(c.location));
    }
}

TEST(CBasicSailPatchListTest, PlyLayersCountOnActivePatchesThatAreNotMirrorImages)
{
    // A row expects true only when three things hold together: the layer is a ply, the patch is
    // active, and the location is not one the spinnaker replaces by a mirror image. The two Peak
    // rows differ in the sail type alone.
    struct Case {
        CBasicSail::SailType_t type;
        Location location;
        CPatchLayer::patch_type layer;
        bool active;
        bool expected;
    };
    const Case cases[] = {
        {CBasicSail::Main, PatchLocation::Clew, CPatchLayer::Ply, true, true},
        {CBasicSail::Main, PatchLocation::Clew, CPatchLayer::Ply, false, false},
        {CBasicSail::Main, PatchLocation::Clew, CPatchLayer::Stack, true, false},
        {CBasicSail::Main, PatchLocation::Clew, CPatchLayer::Gores, true, false},
        {CBasicSail::Spinnaker, PatchLocation::Clew, CPatchLayer::Ply, true, false},
        {CBasicSail::Spinnaker, PatchLocation::Peak, CPatchLayer::Ply, true, false},
        {CBasicSail::Spinnaker, PatchLocation::Tack, CPatchLayer::Ply, true, true},
        {CBasicSail::Asym, PatchLocation::Peak, CPatchLayer::Ply, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.location << " " << c.layer << " " << c.active);
        CBasicSail sail;
        Prepare(sail, c.type, 0);
        EXPECT_FALSE(sail.HasPlyPatchLayers());
        CSailPatch* patch = Add(sail, c.location);
        // A stack layer goes in first, so the ply is found only if the search looks past the first
        // layer. In the Stack row both layers are stacks and the answer stays false.
        patch->GetLayerList().push_back(new CPatchLayer(&sail, patch, 20.0, 20.0, CPatchLayer::Stack, true, false));
        patch->GetLayerList().push_back(new CPatchLayer(&sail, patch, 10.0, 10.0, c.layer, true, false));
        patch->SetActive(c.active);
        EXPECT_EQ(sail.HasPlyPatchLayers(), c.expected);
    }
}

TEST(CBasicSailPatchListTest, CleaningDropsDuplicatesAndPatchesOfMissingReefs)
{
    CBasicSail sail;
    // Two reefs make 0 and 1 the valid reef numbers, so the patch added below for reef 2 is one
    // past the end.
    Prepare(sail, CBasicSail::Main, 2);
    Add(sail, PatchLocation::Head);
    Add(sail, PatchLocation::Tack);
    Add(sail, PatchLocation::Clew);
    sail.CleanPatchList();
    // Without duplicates nothing moves, so a sail read back keeps its list.
    EXPECT_EQ(Contents(sail), (std::vector<std::pair<Location, int>>{
                                  {PatchLocation::Head, 0}, {PatchLocation::Tack, 0}, {PatchLocation::Clew, 0}}));

    // Added in the order 0, 2, 1: once reef 2 is dropped, 0 and 1 follow each other without any
    // sorting.
    Add(sail, PatchLocation::ReefLuff, 0);
    Add(sail, PatchLocation::ReefLuff, 2);
    Add(sail, PatchLocation::ReefLuff, 1);
    // The first Head is at the front and this one at the end. As the later one survives where it
    // stands, Head moves from first to last in the expected list.
    CSailPatch* lastHead = Add(sail, PatchLocation::Head);
    sail.CleanPatchList();
    // Of duplicates the last survives; a reef past the sail's reefs is dropped.
    EXPECT_EQ(Contents(sail), (std::vector<std::pair<Location, int>>{{PatchLocation::Tack, 0},
                                                                      {PatchLocation::Clew, 0},
                                                                      {PatchLocation::ReefLuff, 0},
                                                                      {PatchLocation::ReefLuff, 1},
                                                                      {PatchLocation::Head, 0}}));
    // The pairs cannot tell the two Heads apart, so the pointer shows which of them was kept.
    EXPECT_EQ(sail.GetPatchList().back(), lastHead);
}

TEST(CBasicSailPatchListTest, DeletingAReefDropsItsPatchesAndMovesTheHigherReefsDown)
{
    CBasicSail sail;
    Prepare(sail, CBasicSail::Main, 3);
    Add(sail, PatchLocation::Head);
    CSailPatch* luff0 = Add(sail, PatchLocation::ReefLuff, 0);
    Add(sail, PatchLocation::ReefLuff, 1);
    CSailPatch* leech2 = Add(sail, PatchLocation::ReefLeech, 2);
    Add(sail, PatchLocation::ReefLeech, 1);
    auto* stack = new CPatchLayer(&sail, leech2, 10.0, 10.0, CPatchLayer::Stack, true, false);
    auto* gores = new CPatchLayer(&sail, leech2, 10.0, 10.0, CPatchLayer::Gores, true, false);
    // The gores come second, so marking them dirty takes a walk through the patch's layers and not
    // just a look at the first.
    leech2->GetLayerList() = {stack, gores};
    auto* lowGores = new CPatchLayer(&sail, luff0, 10.0, 10.0, CPatchLayer::NarrowGores, true, false);
    luff0->GetLayerList().push_back(lowGores);
    // As developing the gores leaves them.
    gores->GetRadialPatchGores()->ClearDirty();
    // Both gores start with their flags cleared; otherwise a flag left over from construction
    // could pass for one set by the deletion.
    lowGores->GetRadialPatchGores()->ClearDirty();

    // Both reef 1 patches go, luff and leech alike. The reef 2 leech becomes reef 1, while reef 0
    // and the head, which also carries number 0, stay as they are.
    sail.DeleteReefPatch(1);
    EXPECT_EQ(Contents(sail), (std::vector<std::pair<Location, int>>{{PatchLocation::Head, 0},
                                                                      {PatchLocation::ReefLuff, 0},
                                                                      {PatchLocation::ReefLeech, 1}}));
    EXPECT_EQ(sail.GetPatchList()[1], luff0);
    // The same object is renumbered rather than replaced by a new patch, so its layers stay with
    // it.
    EXPECT_EQ(sail.GetPatchList()[2], leech2);
    // The patch that moved down has its gores developed again; the lower one not.
    EXPECT_TRUE(gores->GetRadialPatchGores()->IsGoresDirty());
    // Moving down a reef marks the gores only; their widths stay as they were.
    EXPECT_FALSE(gores->GetRadialPatchGores()->IsWidthsDirty());
    EXPECT_FALSE(lowGores->GetRadialPatchGores()->IsGoresDirty());

    // Reefs 0, 1 and 2 less reef 0 leave reefs 0 and 1.
    CBasicSail other;
    Prepare(other, CBasicSail::Main, 3);
    for (int reef : {0, 1, 2})
        Add(other, PatchLocation::ReefLuff, reef);
    // Reef 1 becomes 0 and reef 2 becomes 1. A patch just renumbered to 0 must not be taken for
    // one of the deleted reef, or fewer than two would remain.
    other.DeleteReefPatch(0);
    EXPECT_EQ(Contents(other), (std::vector<std::pair<Location, int>>{{PatchLocation::ReefLuff, 0},
                                                                      {PatchLocation::ReefLuff, 1}}));
}

} // namespace
