// A spinnaker's patch partners across the sail, where a patch has its place on the
// sail, and the patch assignment the mirroring starts from.
#include "patches/CSailPatch.h"

#include "patches/CPatchLayer.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include <gtest/gtest.h>

namespace {

using Loc = PatchLocation::Type;

// Checks how patches pair up on a spinnaker, when a patch loses its place on a sail, and what
// assigning and mirroring carry from one patch to another. The first two tests run tables of
// locations through queries that depend on the sail the patch was built with, and repeat them for
// a patch with no sail. The last two use patches without a sail and push plies straight into their
// layer lists. In the validity test the order of calls matters, because asking for validity can
// also switch the patch off.
TEST(CSailPatchSymmetryTest, OnlyASpinnakersTackReefLuffAndThroatHavePartners)
{
    struct Row {
        Loc location;
        bool equivalent, replaced;
    };
    const Row rows[] = {
        {PatchLocation::Head, false, false},     {PatchLocation::Tack, true, false},
        {PatchLocation::Clew, false, true},      {PatchLocation::ReefLuff, true, false},
        {PatchLocation::ReefLeech, false, true}, {PatchLocation::Cunningham, false, false},
        {PatchLocation::Throat, true, false},    {PatchLocation::Peak, false, true},
    };
    CBasicSail sail;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.location);
        sail.SetSailType(CBasicSail::Spinnaker);
        CSailPatch patch(&sail, row.location);
        EXPECT_EQ(patch.HasSymmetricEquivalent(), row.equivalent);
        EXPECT_EQ(patch.IsReplacedSymmetricPatch(), row.replaced);
        // The sail changes type under an existing patch, so the answers must come from the sail at
        // the time of the call; a result kept from construction would still report the tack as
        // having a partner.
        sail.SetSailType(CBasicSail::Asym);
        EXPECT_FALSE(patch.HasSymmetricEquivalent());
        EXPECT_FALSE(patch.IsReplacedSymmetricPatch());
        // Without a sail there is no type to ask, and both queries must answer false instead of
        // failing.
        CSailPatch alone(nullptr, row.location);
        EXPECT_FALSE(alone.HasSymmetricEquivalent());
        EXPECT_FALSE(alone.IsReplacedSymmetricPatch());
    }
}

// An invalid place makes the patch inactive; a valid one never makes it active again.
TEST(CSailPatchSymmetryTest, APatchWithoutItsPlaceOnTheSailBecomesInactive)
{
    struct Row {
        CBasicSail::SailType_t type;
        Loc location;
        int reef;
        bool cunningham;
        bool valid;
    };
    // The reef column counts from zero. Each sail below gets one reef point, so reef 0 exists
    // while 1 and -1 fall outside the list on either side.
    const Row rows[] = {
        {CBasicSail::GaffLow, PatchLocation::Head, 0, false, false},
        {CBasicSail::Main, PatchLocation::Head, 0, false, true},
        {CBasicSail::Main, PatchLocation::ReefLuff, 0, false, true},
        {CBasicSail::Main, PatchLocation::ReefLeech, 1, false, false},
        {CBasicSail::Main, PatchLocation::ReefLuff, -1, false, false},
        {CBasicSail::Main, PatchLocation::Cunningham, 0, false, false},
        {CBasicSail::Main, PatchLocation::Cunningham, 0, true, true},
        {CBasicSail::Gaff, PatchLocation::Peak, 0, false, false},
        {CBasicSail::Dhow, PatchLocation::Peak, 0, false, false},
        {CBasicSail::Main, PatchLocation::Peak, 0, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.type << " " << row.location << " " << row.reef);
        CBasicSail sail;
        sail.SetSailType(row.type);
        sail.SetHasCunningham(row.cunningham);
        sail.GetReefingPoints().push_back(new CSailReefPoint(30.0, 30.0, 4, 0, 0));
        CSailPatch patch(&sail, row.location);
        patch.SetReefNum(row.reef);
        EXPECT_EQ(patch.GetValidPatchLocation(), row.valid);
        // Read after the validity query on purpose: that call is what turns a misplaced patch
        // inactive, so the flag mirrors its result here.
        EXPECT_EQ(patch.IsActive(), row.valid);
        patch.SetActive(false);
        patch.GetValidPatchLocation();
        EXPECT_FALSE(patch.IsActive());
    }
    // The peak is refused on the two gaff-type rows above, but with no sail to contradict it the
    // place counts as valid.
    CSailPatch alone(nullptr, PatchLocation::Peak);
    EXPECT_TRUE(alone.GetValidPatchLocation());
}

// The assignment the mirroring starts from: the other's place, limit and copies of its
// plies, now the target's own; the target stays as active as it was.
TEST(CSailPatchSymmetryTest, AssignmentTakesCopiesOfThePliesAndKeepsItsOwnActiveFlag)
{
    // Each value set here is looked for on the target afterwards. The inactive flag is the
    // exception: it must not travel.
    CSailPatch source(nullptr, PatchLocation::ReefLuff);
    source.SetReefNum(1);
    source.SetLimit(5000);
    source.SetStackAlignment(3);
    source.SetActive(false);
    for (double size : {20.0, 30.0})
        source.GetLayerList().push_back(new CPatchLayer(nullptr, &source, size, size, CPatchLayer::Ply, true, false));
    CSailPatch target(nullptr, PatchLocation::Head);
    // The target starts with a ply of its own, so the count of 2 below shows that assignment
    // replaces the list; appending would give 3.
    target.GetLayerList().push_back(new CPatchLayer(nullptr, &target, 5.0, 5.0, CPatchLayer::Stack, true, false));
    target = source;
    EXPECT_TRUE(target.IsActive());
    EXPECT_EQ(target.GetLocation(), PatchLocation::ReefLuff);
    EXPECT_EQ(target.GetReefNum(), 1);
    EXPECT_EQ(target.GetLimit(), 5000);
    EXPECT_EQ(target.GetStackAlignment(), 3);
    ASSERT_EQ(target.GetNumLayers(), 2);
    for (int i = 0; i < 2; ++i) {
        // Different pointers with the new parent show that the plies were duplicated, not shared
        // between the two patches.
        EXPECT_NE(target.GetLayer(i), source.GetLayer(i));
        EXPECT_EQ(target.GetLayer(i)->GetParent(), &target);
        EXPECT_EQ(target.GetLayer(i)->GetLength(), source.GetLayer(i)->GetLength());
    }
    // Self-assignment through a reference. Clearing the target's list before copying from the
    // source would leave no plies here.
    const CSailPatch& same = target;
    target = same;
    EXPECT_EQ(target.GetNumLayers(), 2);
}

// A stack ply's mirror takes the other's stack settings, which a ply copy leaves at
// their defaults; without stack panels nothing more is built.
TEST(CSailPatchSymmetryTest, StackPlyPanelsTakeTheOthersStackSettings)
{
    CSailPatch tack(nullptr, PatchLocation::Tack);
    CSailPatch clew(nullptr, PatchLocation::Clew);
    auto* from = new CPatchLayer(nullptr, &tack, 30.0, 30.0, CPatchLayer::Stack, true, false);
    auto* to = new CPatchLayer(nullptr, &clew, 30.0, 30.0, CPatchLayer::Stack, true, false);
    tack.GetLayerList().push_back(from);
    clew.GetLayerList().push_back(to);
    // Only the tack's ply is configured, so these values can reach the clew's ply only through the
    // mirroring call, which is made on the receiving patch.
    from->GetStackSeams().SetSeamWidth(1500);
    from->GetStackSeams().SetClothWidth(90000);
    from->GetStackSeams().SetAlignment(2);
    clew.SymmetricReplacePatchPanels(&tack);
    EXPECT_EQ(to->GetStackSeams().GetSeamWidth(), 1500);
    EXPECT_EQ(to->GetStackSeams().GetClothWidth(), 90000);
    EXPECT_EQ(to->GetStackSeams().GetAlignment(), 2);
    EXPECT_EQ(to->GetStackSeams().GetNumPanels(), 0);
}


} // namespace
