// The sail's batten list on the reference sails: standard sets, the order kept up the
// leech, the host told of a removed batten while it still exists, re-orienting and
// sorting.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "platform/CapturingHostMessageSink.h"
#include "platform/HostMessages.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "sail/details/CSailBatten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// Exercises a sail's batten list through the calls that fill, reorder and thin it, reading the
// result back from GetBattenList and the leech segment count. GoogleTest makes a new fixture for
// each test, so a test starts from its own boat and main. The boat is declared first because the
// main's initializer calls it; members are destroyed in reverse, so the main goes before the boat.
// Tests that need another sail kind ask a boat for it.
struct BattenList : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
};

TEST_F(BattenList, StandardSetSpacesTheBattensAndSizesThemFromTheFoot)
{
    main->AddBattens(3, ParallelToWater, false);
    const std::vector<CSailBatten*>& list = main->GetBattenList();
    ASSERT_EQ(list.size(), 3u);
    const double foot = main->GetFootSerial();
    const double fractions[] = {0.25, 0.3, 0.21};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Three battens cut the leech into four equal parts, 100 / (3 + 1) = 25, so they stand at
        // 25, 50 and 75 percent.
        EXPECT_EQ(list[i]->GetLeechPosition(), 25.0 * (i + 1));
        const double l = foot * fractions[i];
        // Length and roach are both cut to whole units, not rounded: a foot of 1003 gives l =
        // 250.75 for the first batten, stored as 250, with a roach of 50 from 50.15.
        EXPECT_EQ(list[i]->GetStoredLength(), static_cast<int>(l));
        EXPECT_EQ(list[i]->GetRoach(), static_cast<int>(0.2 * l));
        EXPECT_FALSE(list[i]->IsFullBatten());
    }
    EXPECT_EQ(main->GetNumLeechSegments(), 4);
    EXPECT_TRUE(main->IsGeomDirty());
}

// Outside angle mode a horizontal set aims each batten at the luff point level with
// its leech point.
TEST_F(BattenList, HorizontalSetAimsAtTheLuffLevelWithTheLeechPoint)
{
    main->SetBattensUseAngle(false);
    const double pos = main->GetBattenLuffPos(50.0, ParallelToWater, 0.0);
    const Point3i C = main->GetClew();
    const Point3i A = main->GetHeadAft();
    const Point3i O = main->GetOrigin(MAST_MAX_BEND);
    const Point3i H = main->GetHead(true, MAST_MAX_BEND);
    // Position 50 is halfway up from the clew to the aft head corner, hence the factor 0.5.
    const double z = C.z + (A.z - C.z) * 0.5;
    // The share of the luff's height reached at that level, times the straight distance from tack
    // to head, gives the distance along the luff. The next check turns it into a percentage of the
    // luff length.
    const double along = (z - O.z) / (H.z - O.z) * (H - O).norm();
    EXPECT_NEAR(pos, along / main->GetLuffLength() * 100, 0.01);
    // For the other two directions the leech position comes back unchanged as the luff position.
    EXPECT_EQ(main->GetBattenLuffPos(37.5, ParallelToFoot, 0.0), 37.5);
    EXPECT_EQ(main->GetBattenLuffPos(37.5, ParallelToLuff, 0.0), 37.5);
    main->AddBattens(1, ParallelToWater, false);
    // A single batten stands at 100 / 2 = 50, the position pos was worked out for.
    EXPECT_NEAR(main->GetBattenList()[0]->GetLuffPosition(), pos, 0.01);
}

TEST_F(BattenList, SquareSetPutsAFullTopBattenAtTheHead)
{
    main->AddIMSBattens(4, true);
    const std::vector<CSailBatten*>& list = main->GetBattenList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(main->GetUseAutoTopBatten());
    EXPECT_EQ(list[3]->GetLeechPosition(), 100.0);
    EXPECT_TRUE(list[3]->IsFullBatten());
    EXPECT_EQ(list[3]->GetStoredLength(), static_cast<int>(main->GetFootSerial() * 0.21));
    EXPECT_FALSE(list[0]->IsFullBatten());
    EXPECT_EQ(list[0]->GetAngle(), 90.0);
    // With the top batten at 100, four battens are spaced by 100 / 4, so the first stands at 25; a
    // standard set of four would start at 20.
    EXPECT_EQ(list[0]->GetLeechPosition(), 25.0);

    std::unique_ptr<CBasicSail> gaff = boat.Sail(SailKind::GaffMain);
    gaff->AddIMSBattens(2, false);
    EXPECT_FALSE(gaff->GetBattenList()[1]->IsFullBatten());
}

TEST_F(BattenList, EqualLeechPositionGoesAfterTheListedBatten)
{
    // The differing lengths serve as labels, since the battens in the list cannot be recognised by
    // address.
    CSailBatten first(*main, false, 50.0, 1111, 90.0, 0);
    CSailBatten second(*main, false, 50.0, 2222, 90.0, 0);
    CSailBatten low(*main, false, 20.0, 3333, 90.0, 0);
    main->AddBatten(&first);
    main->AddBatten(&second);
    main->AddBatten(&low);
    const std::vector<CSailBatten*>& list = main->GetBattenList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetStoredLength(), 3333);
    EXPECT_EQ(list[1]->GetStoredLength(), 1111);
    EXPECT_EQ(list[2]->GetStoredLength(), 2222);
    // The list holds copies.
    EXPECT_NE(list[1], &first);
}

TEST(BattenListSpinnaker, SpinnakerBattensAreIntermediateAndAddNoLeechSegment)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    spin->AddBattens(3, ParallelToFoot, false);
    for (CSailBatten* b : spin->GetBattenList())
        EXPECT_TRUE(b->GetIsIntermediateBatten());
    // One segment is the whole leech undivided; three ordinary battens on the main make four.
    EXPECT_EQ(spin->GetNumLeechSegments(), 1);
}

// The host's handler reads the batten it is told of: under the sanitizers a batten
// deleted before the call would fail here.
struct ReadingHost : platform::HostMessageSink {
    std::vector<platform::HostMessage> sent;
    std::vector<double> leechPositions;
    LRESULT OnSend(const platform::HostMessage& m) override
    {
        sent.push_back(m);
        // The position is copied out during the call because the pointer must not be followed once
        // the batten is deleted.
        leechPositions.push_back(reinterpret_cast<CSailBatten*>(m.wParam)->GetLeechPosition());
        return 0;
    }
    void OnPosted(const platform::HostMessage&) override {}
};

TEST_F(BattenList, HostHearsOfTheBattenBeforeItIsDeleted)
{
    auto host = std::make_shared<ReadingHost>();
    std::shared_ptr<platform::HostMessageSink> previous = platform::SetHostMessageSink(host);
    CWinApp app("Sailglance");
    CWnd frame(platform::NewWindowHandle());
    // The message is expected at the application's main window, so the frame has to be set before
    // a batten is deleted.
    app.m_pMainWnd = &frame;

    main->AddBattens(3, ParallelToWater, false);
    CSailBatten* middle = main->GetBattenList()[1];
    main->DeleteBatten(1);
    ASSERT_EQ(host->sent.size(), 1u);
    EXPECT_EQ(host->sent[0].message, 0x8004u);
    EXPECT_EQ(host->sent[0].hWnd, frame.m_hWnd);
    // Only the address is compared here; the batten behind middle is already gone.
    EXPECT_EQ(host->sent[0].wParam, reinterpret_cast<WPARAM>(middle));
    EXPECT_EQ(host->sent[0].lParam, 0);
    EXPECT_EQ(host->leechPositions[0], 50.0);
    ASSERT_EQ(main->GetNumBattens(), 2u);
    EXPECT_EQ(main->GetNumLeechSegments(), 3);

    // Beyond the list nothing goes, yet the segments are counted again and the
    // geometry is marked.
    main->rebuild_surface();
    main->DeleteBatten(7);
    EXPECT_EQ(host->sent.size(), 1u);
    EXPECT_EQ(main->GetNumBattens(), 2u);
    // The rebuild just before cleared the mark, so it can only have been set again by the call
    // with index 7.
    EXPECT_TRUE(main->IsGeomDirty());
    // An index below the list takes the first.
    main->DeleteBatten(-3);
    ASSERT_EQ(host->sent.size(), 2u);
    // Deleting the middle batten left those at 25 and 75, so the first is the one at 25.
    EXPECT_EQ(host->leechPositions[1], 25.0);
    platform::SetHostMessageSink(previous);
}

TEST_F(BattenList, ReorientingLeavesTheHeadBattenAndTheAutoTopBattenAlone)
{
    main->AddIMSBattens(3, true);
    std::vector<CSailBatten*>& list = main->GetBattenList();
    ASSERT_TRUE(main->GetBattensUseAngle());
    main->SetBattenOrientation(ParallelToWater);
    EXPECT_EQ(main->GetAutoBattenDirection(), ParallelToWater);
    EXPECT_NE(list[0]->GetAngle(), 90.0);
    EXPECT_EQ(list[1]->GetAngle(), list[0]->GetAngle());
    EXPECT_EQ(list[2]->GetAngle(), 90.0);

    // With the automatic top batten off, only its position at 100 still keeps the last batten from
    // being turned.
    main->SetUseAutoTopBatten(false);
    main->SetBattenOrientation(PerpendicularToLeech);
    EXPECT_EQ(list[0]->GetAngle(), 90.0);
    // At leech position 100 the batten keeps its angle.
    list[2]->SetAngle(70.0);
    main->SetBattenOrientation(ParallelToWater);
    EXPECT_EQ(list[2]->GetAngle(), 70.0);
}

TEST_F(BattenList, SortingPutsFootBattensFirstThenTheLeechFromTheClew)
{
    // Pushing straight into the list bypasses the ordered insertion of AddBatten, so the sort has
    // something to do. The battens come from new because DeleteBatten deletes what the list holds.
    std::vector<CSailBatten*>& list = main->GetBattenList();
    for (double p : {70.0, 30.0})
        list.push_back(new CSailBatten(*main, false, p, 1000, 90.0, 0));
    auto* foot = new CSailBatten(*main, false, 10.0, 1000, 90.0, 0);
    foot->SetLuffFootFlag(true);
    // Compared directly with the leech positions 30 and 70, a foot position of 60 would land in
    // the middle; the foot flag has to decide first.
    foot->SetFootPosition(60.0);
    list.push_back(foot);
    main->SortBattens();
    EXPECT_EQ(list[0], foot);
    EXPECT_EQ(list[1]->GetLeechPosition(), 30.0);
    EXPECT_EQ(list[2]->GetLeechPosition(), 70.0);
    main->SetBattensFollowLuffCurve(true);
    for (CSailBatten* b : list)
        EXPECT_TRUE(b->GetFollowLuffCurve());
}


// A full batten aimed down at the foot looks for the foot while the sections are being
// built; the build takes the surface as it stands there rather than starting again.
TEST_F(BattenList, AFullBattenAimedAtTheFootBuildsOnce)
{
    main->rebuild_surface();
    CSailBatten down(*main, true, 10.0, 0, 160.0, 0);
    main->AddBatten(&down);
    main->rebuild_surface();
    int n = 0;
    // GetFootPoints hands over an array and sets n to its size; the array form of unique_ptr frees
    // it with delete[].
    std::unique_ptr<Point3i[]> foot(main->GetFootPoints(n));
    EXPECT_GE(n, 2);
    // Reading the foot must leave the sail built, with no further rebuild pending.
    EXPECT_FALSE(main->IsGeomDirty());
}

} // namespace
