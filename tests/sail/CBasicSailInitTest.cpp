// A new sail: its defaults without a rig, the lengths it takes from a rig, its starting
// sections and material slots, and what it leaves to the rig and hull's owner.
#include "sail/CBasicSail.h"

#include "geometry/curves/CEditableCurve.h"
#include "hull/CHullData.h"
#include "patches/CLensFootPatch.h"
#include "patches/CSailPatch.h"
#include "rig/CRigData.h"
#include "sail/CSailSection.h"
#include "sail/details/SailSurfaceImageData.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Hypotenuse over the luff and the foot shortened by 20000, the value the first test finds as the
// default head board height. Adding 0.5 before floor rounds to the nearest unit: 1849900 and
// 599900 give the root of 1849900² + 579900², about 1938662.95, so 1938663.
int StraightLeechLength(double luff, double foot) { return static_cast<int>(std::floor(std::sqrt(luff * luff + (foot - 20000) * (foot - 20000)) + 0.5)); }

} // namespace

TEST(CBasicSailInitTest, DefaultsBeyondTheLengths)
{
    CBasicSail sail;
    EXPECT_FALSE(sail.HasRigData());
    EXPECT_EQ(sail.GetLuffPerp(), 510000);
    EXPECT_EQ(sail.GetFinihsedLP(), -1);
    EXPECT_EQ(sail.GetHeadBoardHeight(), 20000);
    EXPECT_EQ(sail.GetRigMount(), 0);
    EXPECT_TRUE(sail.GetAutoConverge());
    EXPECT_TRUE(sail.GetSpinLeechPerp());
    EXPECT_TRUE(sail.GetEnforceGirth());
    EXPECT_FALSE(sail.GetHeadPointByLeech());
    EXPECT_EQ(sail.GetSheetingPosition(), 0.6);
    // Close to pi/4 but not the same double. The comparison is exact, so a default recomputed as
    // pi/4 would fail here.
    EXPECT_EQ(sail.GetSpinPoleAngle(), 0.7853981633974475);
    EXPECT_EQ(sail.GetCunninghamHeight(), 0.05);
    EXPECT_EQ(sail.GetLeechHollow(), std::vector<double>{0.05});
    EXPECT_EQ(sail.GetNumLeechSegments(), 1);
    EXPECT_EQ(sail.GetLuffType(), 1);
    EXPECT_EQ(sail.GetGirthLoc(), 1);
    EXPECT_EQ(sail.GetDraftStripeWidth(), 2000);
    EXPECT_EQ(sail.GetTrimStripeWidth(), 2000);
    EXPECT_TRUE(sail.GetExtraDirty());
    EXPECT_TRUE(sail.IsBasicLeechDirty());
    EXPECT_TRUE(sail.GetSplitClewBattenRebuild());
    EXPECT_EQ(sail.GetParamScale(), 1.0);
    // Fatal on null, because the next line dereferences the patch.
    ASSERT_NE(sail.GetLensFootPatch(), nullptr);
    EXPECT_EQ(sail.GetLensFootPatch()->GetSail(), &sail);
    EXPECT_EQ(sail.GetSurfaceImageData()->GetSail(), &sail);
    // A set handed over becomes the sail's.
    auto* images = new SailSurfaceImageData;
    // The new set is built without a sail, so the setter has to store the pointer and also point
    // the set back at this sail. Both halves are checked below.
    sail.SetSurfaceImageData(images);
    EXPECT_EQ(sail.GetSurfaceImageData(), images);
    EXPECT_EQ(images->GetSail(), &sail);
    EXPECT_EQ(sail.GetFootCurveSection().GetSail(), &sail);
    EXPECT_EQ(sail.GetClewSection(), nullptr);
    EXPECT_TRUE(sail.GetFootCurveSection().IsDirty());
    // What construction leaves unset starts at 0.
    EXPECT_EQ(sail.GetVZoom(), 0.0);
    EXPECT_EQ(sail.GetVOffset(), Point2i());
}

TEST(CBasicSailInitTest, SixStartingSectionsFromFootToHead)
{
    struct Expected {
        double position, camber, twist, entry, exit;
    };
    // Positions run from 0 at the foot to 1 at the head, and twist grows by 3 per section. The
    // values are compared exactly: a position computed as 3 * 0.2 gives 0.6000000000000001 and
    // would not equal the 0.6 listed here.
    const Expected table[] = {{0.0, 6.9, 0, 24.7, -13.05}, {0.2, 6.9, 3, 24.7, -13.84}, {0.4, 9.1, 6, 34.8, -17.66},
                              {0.6, 9.4, 9, 37.0, -19.81}, {0.8, 7.9, 12, 36.0, -18.81}, {1.0, 7.9, 15, 36.0, -18.44}};
    CBasicSail sail;
    // Fatal on a wrong count, since the loop indexes the section list directly.
    ASSERT_EQ(sail.GetNumSections(), 6);
    for (int i = 0; i < 6; ++i) {
        const CSailSection* s = sail.GetSections()[i];
        EXPECT_EQ(s->GetSail(), &sail);
        EXPECT_EQ(s->GetPosition(), table[i].position);
        EXPECT_EQ(s->GetCamber(), table[i].camber);
        EXPECT_EQ(s->GetDraft(), 40.5);
        EXPECT_EQ(s->GetTwist(), table[i].twist);
        EXPECT_EQ(s->GetEntryA(), table[i].entry);
        EXPECT_EQ(s->GetExitA(), table[i].exit);
        EXPECT_EQ(s->GetRoach(), 0.0);
    }
    // Addresses are compared, so the foot and head accessors must return the list's own end
    // sections and not equal copies.
    EXPECT_EQ(&sail.GetFootSection(), sail.GetSections().front());
    EXPECT_EQ(&sail.GetHeadSection(), sail.GetSections().back());
}

TEST(CBasicSailInitTest, TenMaterialSlotsRepeatTheFourDefaultColours)
{
    CBasicSail sail;
    const GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    for (int i = 0; i < CBasicSail::kNumMaterials; ++i) {
        CString name;
        // Slots count from 0 but their names from 1, so slot 0 is "Material 1" and slot 9 is
        // "Material 10".
        name.Format("Material %d", i + 1);
        EXPECT_EQ(sail.GetMaterialName(i), name);
        const colourRef& c = sail.GetMaterialColour(i);
        // The defaults wrap by remainder: slot 4 takes colour 0, slot 7 colour 3 and slot 9 colour
        // 1.
        const colourRef& d = settings->GetDefaultMaterialColour(i % 4);
        EXPECT_TRUE(c.r == d.r && c.g == d.g && c.b == d.b && c.a == d.a) << "slot " << i;
        EXPECT_EQ(sail.GetMaterialID(i), 0);
    }
    // Slots 4 to 9 repeat 0 to 3, which differ from each other.
    const colourRef& a = sail.GetMaterialColour(1);
    // Slot 5 must match slot 1 because 5 % 4 is 1. Slot 2 is the counterexample: were all defaults
    // one colour, the loop above would pass without proving any repetition.
    const colourRef& b = sail.GetMaterialColour(5);
    const colourRef& c = sail.GetMaterialColour(2);
    EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b);
    EXPECT_FALSE(a.r == c.r && a.g == c.g && a.b == c.b);
}

TEST(CBasicSailInitTest, ASailOnARigTakesItsLengthsFromTheMainMast)
{
    CRigData rig;
    rig.SetMastHeight(2000000);
    rig.SetBoomHeight(150000);
    rig.SetBoomLength(600000);
    rig.SetForestayBase(700000);
    auto hull = std::make_unique<CHullData>();
    {
        // The sail gets its own scope so that its destructor runs before the checks at the end,
        // while rig and hull are still held by the test.
        CBasicSail sail(rig, *hull);
        EXPECT_TRUE(sail.HasRigData());
        EXPECT_EQ(sail.GetHullData(), hull.get());
        // Mast height less boom height less 100 gives 1849900; the foot is likewise the boom
        // length less 100, or 599900.
        EXPECT_EQ(sail.GetLuffLength(), 2000000 - 150000 - 100);
        EXPECT_EQ(sail.GetFootLength(), 600000 - 100);
        // One and a half times the forestay base of 700000, in place of the 510000 a sail has
        // without a rig.
        EXPECT_EQ(sail.GetLuffPerp(), 1050000);
        EXPECT_EQ(sail.GetLeechLength(), StraightLeechLength(1849900, 599900));
        // The edge offsets span the rig-derived lengths.
        EXPECT_EQ(sail.GetFootCurveData()->GetPoint(4).x, 599900.0);
        EXPECT_EQ(sail.GetLuffCurveData()->GetPoint(4).x, 1849900.0);
    }
    // The sail is gone; the rig and hull it was set on are not.
    EXPECT_EQ(rig.GetMastHeight(), 2000000);
    // Asking the object for its class reads the hull itself, so it must still exist. Had the sail
    // deleted it, the unique_ptr would delete it a second time.
    EXPECT_EQ(hull->GetRuntimeClass(), RUNTIME_CLASS(CHullData));
}

TEST(CBasicSailInitTest, DefaultPatchesFollowTheSailType)
{
    using L = PatchLocation::Type;
    // Returns the locations in list order, so the comparisons below fix the order of the patches
    // as well as their set. It also checks each patch's link back to the sail.
    auto locations = [](CBasicSail& sail) {
        std::vector<int> out;
        for (CSailPatch* p : sail.GetPatchList()) {
            EXPECT_EQ(p->GetSail(), &sail);
            out.push_back(p->GetLocation());
        }
        return out;
    };
    CBasicSail sail;
    // Construction alone already fills the patch list; InitDefaultPatches has not been called yet.
    EXPECT_EQ(locations(sail), (std::vector<int>{L::Head, L::Clew, L::Tack}));

    struct Case {
        CBasicSail::SailType_t type;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {CBasicSail::GaffLow, {L::Clew, L::Tack, L::Peak, L::Throat}},
        {CBasicSail::GaffTopsail, {9, L::Peak, L::Throat}},
        {CBasicSail::Genoa, {L::Head, L::Clew, L::Tack}},
    };
    // One sail goes through all the cases, so patches left over from the previous type would show
    // up as extra entries.
    for (const Case& c : cases) {
        sail.SetSailType(c.type);
        sail.InitDefaultPatches();
        sail.InitDefaultPatches(); // a second call replaces, never adds
        EXPECT_EQ(locations(sail), c.expected) << c.type;
    }
    EXPECT_EQ(PatchLocation::ToString(L::ReefLeech), "Reef Leech");
    EXPECT_EQ(PatchLocation::ToString(static_cast<L>(8)), "P");
    // Location 9 has no name although the gaff topsail's first default patch uses it, so an empty
    // string does not mean the location is unused.
    EXPECT_EQ(PatchLocation::ToString(static_cast<L>(9)), "");
}
