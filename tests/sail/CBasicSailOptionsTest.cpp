// The sail's options: the switches that answer by sail type, the luff and leech
// hollows and the battens the surface is built through. How their setters mark the
// sail is proven with the other accessors'.
#include "sail/CBasicSail.h"

#include "geometry/curves/CEditableCurve.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"
#include "sail/details/SailSurfaceImageData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both styles are made from their numbers. Of the two, only style 2 makes SetLeechStyle recount
// the leech segments in the tests below.
constexpr auto kSmoothLeech = static_cast<LeechStyle_t>(1);
constexpr auto kHollowLeech = static_cast<LeechStyle_t>(2);

// The batten goes straight into the list the sail hands out, so the segment counts do not follow
// until SetLeechStyle or a getter works them out again. The pointer is returned so that a caller
// can set further flags on a batten already in the list.
CSailBatten* AddBatten(CBasicSail& sail, double leechPosition, bool full = true)
{
    auto* b = new CSailBatten(sail);
    b->SetLeechPosition(leechPosition);
    b->SetFull(full);
    sail.GetBattenList().push_back(b);
    return b;
}

} // namespace

TEST(CBasicSailOptionsTest, SwitchesThatAnswerBySailType)
{
    struct Case {
        CBasicSail::SailType_t type;
        bool headParallel, usesHeadCurve, invertedOnStarboard;
        double sheetingOnStarboard;
    };
    // Each row gives the answers after the same two settings, a parallel head section and a
    // sheeting angle of 5. The topsail alone keeps the parallel head, and the symmetric spinnaker
    // alone neither inverts nor changes the sign of its angle on starboard.
    const Case cases[] = {
        {CBasicSail::Main, false, false, true, -5.0},
        {CBasicSail::Genoa, false, false, true, -5.0},
        {CBasicSail::Spinnaker, false, false, false, 5.0},
        {CBasicSail::Asym, false, false, true, -5.0},
        {CBasicSail::GaffLow, false, true, true, -5.0},
        {CBasicSail::GaffTopsail, true, true, true, -5.0},
    };
    for (const Case& c : cases) {
        CBasicSail sail;
        sail.SetSailType(c.type);
        // Set for every type, so a false answer comes from the sail type and not from an unset
        // flag.
        sail.SetHeadParallelSection(true);
        sail.SetSheetingAngle(5.0);
        EXPECT_EQ(sail.GetHeadParallelSection(), c.headParallel) << c.type;
        EXPECT_EQ(sail.GetUsesHeadCurve(), c.usesHeadCurve) << c.type;
        EXPECT_EQ(sail.GetSheetingAngleDisplay3D(), 5.0) << c.type; // port tack
        EXPECT_FALSE(sail.GetShowInvertedSailSurface()) << c.type;
        sail.SetShowStarboardTack(true);
        EXPECT_EQ(sail.GetSheetingAngleDisplay3D(), c.sheetingOnStarboard) << c.type;
        EXPECT_EQ(sail.GetShowInvertedSailSurface(), c.invertedOnStarboard) << c.type;
    }
}

TEST(CBasicSailOptionsTest, ASpinnakerUsesAHeadCurveOnlyWithSectionsAboveTheHead)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    EXPECT_FALSE(sail.GetSpinSailHeadCurveEnabled());
    auto* high = new CSailSection(sail);
    // 1.2 lies above the head, and this section alone turns the head curve on.
    high->SetPosition(1.2);
    sail.GetSections().push_back(high);
    EXPECT_TRUE(sail.GetSpinSailHeadCurveEnabled());
    EXPECT_TRUE(sail.GetUsesHeadCurve());
    // The high section is still in the list, so the answer now turns on the type alone.
    sail.SetSailType(CBasicSail::Main);
    EXPECT_FALSE(sail.GetSpinSailHeadCurveEnabled());
}

TEST(CBasicSailOptionsTest, ParasailDetailsNeedTheFeatureASpinnakerAndTheDetail)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Asym);
    sail.SetCorvinFeaturesEnabled(true);
    EXPECT_FALSE(sail.IsCorvinCustomDetailEnabled()); // the detail is off
    sail.GetCorvinData().SetEnabled(true);
    EXPECT_TRUE(sail.IsCorvinCustomDetailEnabled());
    sail.SetSailType(CBasicSail::Genoa);
    EXPECT_FALSE(sail.IsCorvinCustomDetailEnabled());
    sail.SetSailType(CBasicSail::Spinnaker);
    // The type is a spinnaker again and the detail is still on, so the feature switch is the one
    // condition that fails.
    sail.SetCorvinFeaturesEnabled(false);
    EXPECT_FALSE(sail.IsCorvinCustomDetailEnabled());
}

TEST(CBasicSailOptionsTest, DisplayFlagsAreStoredAsSet)
{
    CBasicSail sail;
    sail.ShowRig(true);
    sail.ShowMesh(false);
    sail.ShowBattens(true);
    sail.ShowPatchesOutlines(true);
    EXPECT_FALSE(sail.GetShowGeodesics());
    sail.ShowGeodesics(true);
    EXPECT_TRUE(sail.getShowMast());
    EXPECT_FALSE(sail.getShowMesh());
    EXPECT_TRUE(sail.getShowBattens());
    EXPECT_TRUE(sail.ShowPatchesOutlines());
    EXPECT_TRUE(sail.GetShowGeodesics());
    // Filled beforehand, so that a call which clears or overwrites the message would show.
    CString message = "kept";
    EXPECT_TRUE(sail.CanDeleteSection(0, message));
    EXPECT_EQ(message, "kept");
}

TEST(CBasicSailOptionsTest, LeechSegmentsKeepTheirValuesWhenResized)
{
    CBasicSail sail;
    ASSERT_EQ(sail.GetNumLeechSegments(), 1);
    EXPECT_EQ(sail.GetLeechHollow(0), 0.05);
    sail.SetNumLeechSegments(3);
    EXPECT_EQ(sail.GetLeechHollow(), (std::vector<double>{0.05, 0.0, 0.0}));
    sail.SetLeechHollow(2, 0.08);
    // Setting the count it already has must not reset the values: the 0.08 in the last segment
    // stays.
    sail.SetNumLeechSegments(3);
    EXPECT_EQ(sail.GetLeechHollow(), (std::vector<double>{0.05, 0.0, 0.08}));
    sail.SetNumLeechSegments(2);
    EXPECT_EQ(sail.GetLeechHollow(), (std::vector<double>{0.05, 0.0}));
    // Outside the segments: nothing read, nothing stored.
    sail.SetLeechHollow(-1, 0.3);
    // Index 2 was valid while there were three segments; with two it is one past the end.
    sail.SetLeechHollow(2, 0.3);
    EXPECT_EQ(sail.GetLeechHollow(-1), 0.0);
    EXPECT_EQ(sail.GetLeechHollow(2), 0.0);
    EXPECT_EQ(sail.GetLeechHollow(), (std::vector<double>{0.05, 0.0}));
    // A negative count has no array: refused, the values stay.
    sail.SetNumLeechSegments(-3);
    EXPECT_EQ(sail.GetNumLeechSegments(), 2);
    EXPECT_EQ(sail.GetLeechHollow(), (std::vector<double>{0.05, 0.0}));
    // Zero, unlike a negative count, is accepted: it empties the array, and reading index 0 then
    // gives 0.0.
    sail.SetNumLeechSegments(0);
    EXPECT_TRUE(sail.GetLeechHollow().empty());
    EXPECT_EQ(sail.GetLeechHollow(0), 0.0);
}

TEST(CBasicSailOptionsTest, AHollowLeechGetsASegmentPerGap)
{
    CBasicSail plain;
    // The list holds plain pointers, so the section is deleted before its entry is removed. With
    // no battens the gaps between sections count: five sections give four segments.
    delete plain.GetSections().back();
    plain.GetSections().pop_back(); // five sections
    plain.SetLeechStyle(kHollowLeech);
    EXPECT_EQ(plain.GetLeechStyle(), 2);
    EXPECT_EQ(plain.GetNumLeechSegments(), 4);

    CBasicSail main;
    AddBatten(main, 30.0);
    AddBatten(main, 60.0)->SetIsIntermediateBatten(true);
    AddBatten(main, 90.0);
    main.SetLeechStyle(kHollowLeech);
    // The intermediate batten at 60 does not divide the leech. The two at 30 and 90 do, which
    // gives 2 + 1 = 3 segments.
    EXPECT_EQ(main.GetNumLeechSegments(), 3);
    // Other styles leave the segments alone.
    main.SetLeechStyle(kSmoothLeech);
    EXPECT_EQ(main.GetNumLeechSegments(), 3);

    CBasicSail spinnaker;
    spinnaker.SetSailType(CBasicSail::Spinnaker);
    AddBatten(spinnaker, 40.0);
    AddBatten(spinnaker, 80.0);
    spinnaker.SetLeechStyle(kHollowLeech);
    // SetLeechStyle turns both battens of a spinnaker into intermediate ones, so none divides the
    // leech and one segment is left.
    EXPECT_EQ(spinnaker.GetNumLeechSegments(), 1);
    for (CSailBatten* b : spinnaker.GetBattenList())
        EXPECT_TRUE(b->GetIsIntermediateBatten());
}

TEST(CBasicSailOptionsTest, AbsoluteLeechHollowNeedsAHollowLeech)
{
    CBasicSail sail;
    sail.SetLeechHollow(0, 0.2);
    // This getter is not a plain read: it rebuilds a dirty sail first, which clears the mark.
    EXPECT_EQ(sail.GetLeechHollowAbs(0), 0); // not a hollow style
    EXPECT_FALSE(sail.IsGeomDirty());        // rebuilt before reading
    sail.SetLeechStyle(kHollowLeech);
    // Built hollow, the value is a fraction of the first segment's chord.
    const int abs = sail.GetLeechHollowAbs(0);
    EXPECT_GT(abs, 0);
    EXPECT_EQ(sail.GetLeechHollowAbs(-1), 0);
    // The way back divides by the same chord: abs stands for 0.2, so half of it must read as 0.1.
    // The tolerance takes up the rounding to whole units.
    sail.SetLeechHollowAbs(0, abs / 2);
    EXPECT_NEAR(sail.GetLeechHollow(0), 0.1, 1e-4);
    EXPECT_TRUE(sail.IsGeomDirty());
}

TEST(CBasicSailOptionsTest, LuffHollowHasASegmentPerGapBetweenFullOrdinaryBattens)
{
    CBasicSail sail;
    EXPECT_EQ(sail.GetLuffHollow(), std::vector<double>{0.0});
    sail.SetLuffHollow({0.3, 0.4});
    EXPECT_EQ(sail.GetLuffHollow(), std::vector<double>{0.3}); // no battens: one segment

    AddBatten(sail, 25.0);
    AddBatten(sail, 50.0, false);                             // not full
    AddBatten(sail, 75.0)->SetIsIntermediateBatten(true);     // intermediate
    AddBatten(sail, 90.0);
    // Cleared just before the read, so a mark found afterwards could only come from the getter's
    // own resizing.
    sail.SetGeomDirty(false);
    // Only the battens at 25 and 90 count, giving three segments. The 0.3 stays and the new
    // segments start at 0.0; the 0.4 cut off earlier does not come back.
    EXPECT_EQ(sail.GetLuffHollow(), (std::vector<double>{0.3, 0.0, 0.0}));
    EXPECT_FALSE(sail.IsGeomDirty()); // resizing marks nothing
}

TEST(CBasicSailOptionsTest, SurfaceBattensLeaveOutIntermediateAndImportedOnes)
{
    CBasicSail main;
    CSailBatten* low = AddBatten(main, 20.0);
    AddBatten(main, 40.0)->SetIsIntermediateBatten(true);
    AddBatten(main, 60.0)->SetImported(true);
    CSailBatten* high = AddBatten(main, 80.0);
    // The same pointers come back in list order, without copies.
    EXPECT_EQ(main.GetSurfaceBattens(), (std::vector<CSailBatten*>{low, high}));

    CBasicSail asym;
    asym.SetSailType(CBasicSail::Asym);
    CSailBatten* b = AddBatten(asym, 50.0);
    // For this type the getter itself marks the battens as intermediate, so merely asking for the
    // surface battens changes the sail.
    EXPECT_TRUE(asym.GetSurfaceBattens().empty());
    EXPECT_TRUE(b->GetIsIntermediateBatten()); // the stored flag changed
}

TEST(CBasicSailOptionsTest, HeadboardWidthFollowsTheModeAndRescalesATopsailHead)
{
    CBasicSail sail;
    // The second argument asks for the finished width to be stored too, but outside
    // finished-lengths mode it has no effect and the finished width stays at -1.
    sail.SetHeadBoardWidth(30000, true); // not in finished-lengths mode
    EXPECT_EQ(sail.GetHeadBoardWidth(), 30000);
    EXPECT_EQ(sail.GetFinishedHeadBoardWidth(), -1);
    sail.SetUsingFinishedLengths(true);
    sail.SetHeadBoardWidth(32000, true);
    EXPECT_EQ(sail.GetHeadBoardWidth(), 32000);
    EXPECT_EQ(sail.GetFinishedHeadBoardWidth(), 32000);
    // With false only the working width moves, even in finished-lengths mode: 33000 is set while
    // the finished width stays 32000.
    sail.SetHeadBoardWidth(33000, false);
    EXPECT_EQ(sail.GetFinishedHeadBoardWidth(), 32000);

    CEditableCurve* gaff = sail.GetGaffCurveData();
    const double before = gaff->GetPoint(gaff->GetNumPoints() - 1).x;
    sail.SetHeadBoardWidth(40000, false);
    EXPECT_EQ(gaff->GetPoint(gaff->GetNumPoints() - 1).x, before); // a main has no head curve
    sail.SetSailType(CBasicSail::GaffTopsail);
    // The width is already 40000 from the call on the main, yet the curve's last point must still
    // end up at x = 40000. Skipping the rescale because the width is unchanged could leave the
    // curve at its old length.
    sail.SetHeadBoardWidth(40000, false);
    EXPECT_DOUBLE_EQ(gaff->GetPoint(gaff->GetNumPoints() - 1).x, 40000.0);
}

TEST(CBasicSailOptionsTest, PhotoShapeDataIsReplacedButNeverFreedInUseOrLost)
{
    CBasicSail sail;
    SailSurfaceImageData* held = sail.GetSurfaceImageData();
    // Freeing the old set before comparing the pointers would leave the sail holding freed memory
    // here.
    sail.SetSurfaceImageData(held); // the same set: kept, not freed
    EXPECT_EQ(sail.GetSurfaceImageData(), held);
    EXPECT_EQ(held->GetSail(), &sail);
    sail.SetSurfaceImageData(nullptr); // refused: the sail always holds a set
    EXPECT_EQ(sail.GetSurfaceImageData(), held);
    auto* other = new SailSurfaceImageData;
    // From here on the old set must not be used through held. The new one is tied to this sail by
    // the setter, as GetSail shows, and the test leaves its deletion to the sail.
    sail.SetSurfaceImageData(other);
    EXPECT_EQ(sail.GetSurfaceImageData(), other);
    EXPECT_EQ(other->GetSail(), &sail);
}
