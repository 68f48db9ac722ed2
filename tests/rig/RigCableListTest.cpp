// The rig's whole wire list: order, names, kinds, sides, indices, attachments, mast
// indices and ends of whole rigs, in display and analysis mode.
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"
#include "RigArchiveFixture.h"
#include "RigTestPoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C = RigCable;

// One expected wire. The tables fill it by position, so the field order matters: a0, mast0 and p0
// describe the first end and a1, mast1 and p1 the second. Swapping the two ends of a wire makes a
// different row, which is how the lists pin the direction a wire runs in.
struct Row {
    std::string name;
    C::CableType type;
    C::CablePosition position;
    int index;
    C::Attachment a0;
    C::Attachment a1;
    // Mast 0 is the main mast and 1 the mizzen. A hull end usually carries the index of its wire's
    // own mast; the hull ends of the mizzen's backstay and of the fisherman legs to chain plates
    // carry -1 instead.
    int mast0;
    int mast1;
    Point3i p0;
    Point3i p1;
};

// Compares a built list with the expected rows position by position, so a wire in the wrong place
// fails even when its data is right. Points must match to the unit, with no tolerance.
void ExpectList(const RigCables& cables, const std::vector<Row>& rows)
{
    // A wrong count returns here, before the loop could index past the shorter list. The return
    // leaves just this helper: the calling test runs on, so cleanup after the call still happens.
    ASSERT_EQ(cables.numberRigCables(), static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const RigCable& c = cables.getRigCables()[i];
        const Row& r = rows[i];
        // The name check reports the position, since the name itself may be wrong or empty; the
        // later checks report the expected name.
        EXPECT_EQ(std::string(c.getName().GetString()), r.name) << i;
        EXPECT_EQ(c.getCableType(), r.type) << r.name;
        EXPECT_EQ(c.getCablePosition(), r.position) << r.name;
        EXPECT_EQ(c.getCableIndex(), r.index) << r.name;
        EXPECT_EQ(c.GetAttachment0(), r.a0) << r.name;
        EXPECT_EQ(c.GetAttachment1(), r.a1) << r.name;
        EXPECT_EQ(c.GetMastIndex0(), r.mast0) << r.name;
        EXPECT_EQ(c.GetMastIndex1(), r.mast1) << r.name;
        EXPECT_EQ(c.getEndPoint0(), r.p0) << r.name;
        EXPECT_EQ(c.getEndPoint1(), r.p1) << r.name;
    }
}

// Appends tail to head. The head is taken by value, so the shared main-mast tables stay unchanged
// while each mode adds its own ending.
std::vector<Row> Joined(std::vector<Row> head, const std::vector<Row>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

using rigpoints::AddSpreader;

// A masthead rig: one spreader, a backstay split to two chain plates, a vang and a
// mainsheet.
void BuildMasthead(CRigData& rig)
{
    // This is the y of the shrouds' deck ends: the V1 and D1 wires start at 60000 to starboard and
    // -60000 to port.
    rig.SetShroudBaseHalfWidth(60000);
    AddSpreader(rig, 800000, 70000);
    rig.SetHasBackstay(true);
    // The pin offset moves the two backstay chain plates to y 30000 and -30000; the split distance
    // below puts the junction 200000 down the stay from the masthead.
    rig.SetPinOffset(30000);
    rig.SetSplitDistance(200000);
    rig.SetVengOffset(Point2d(100000, 0));
    rig.SetSheetBoomOffset(500000);
}

// A fractional ketch: two spreaders with diagonal bases, a forward diagonal and an
// inverse diagonal, a split forestay, a runner, a split inner forestay, a diamond
// and a jumper, a fisherman stay, and a mizzen with a cap shroud, a triatic jumper and
// the backstay.
void BuildFractionalKetch(CRigData& rig)
{
    // Stopping the forestay at 1400000 while the mast reaches 1720000 is what makes this rig
    // fractional.
    rig.SetForestayHeight(1400000);
    rig.SetShroudBaseHalfWidth(60000);
    // With a diagonal base of their own the D1 wires leave the deck at (-5000, 50000) instead of
    // sharing the cap shrouds' 60000; the forward diagonals get a third base at (-40000, 45000).
    rig.SetDiagBaseHalfWidth(50000);
    rig.SetDiagBaseOffset(-5000);
    rig.SetFwdDiagBaseOffset(-40000);
    rig.SetFwdDiagBaseHalfWidth(45000);
    AddSpreader(rig, 600000, 70000);
    CRigSpreader* upper = AddSpreader(rig, 1100000, 50000);
    upper->SetInverseDiagonal(true);
    // The offset's x counts upwards from the spreader below: 600000 + 50000 puts the mast end of
    // the ID2 wires at 650000.
    upper->SetInverseDiagonalOffset(Point2i(50000, 0));
    rig.SetSplitForestayOffset(20000);
    // Offset and distance together give three forestay parts, an upper one and two legs meeting at
    // a junction. The inner forestay below gets an offset without a distance, so its two legs both
    // run up to the mast.
    rig.SetSplitForestayDistance(100000);
    rig.GetMainRunner().SetAttachHeight(1300000);
    CForeTriangle* inner = rig.AddForestay();
    inner->SetName("Inner");
    inner->SetForestayHeight(1100000);
    inner->SetSplitOffset(10000);
    // The first three arguments are the heights of the top end, the bottom end and the strut, the
    // fourth the strut's length. This gives wires from 1200000 out to the strut tip at 1350000 and
    // back to the mast at 1500000.
    rig.GetDiamonds().push_back(new CRigDiamond(1500000, 1200000, 1350000, 30000, 0));
    auto* jumper = new CRigDiamond(1700000, 1450000, 1550000, 30000, 0);
    jumper->SetIsJumper(true);
    rig.GetJumpers().push_back(jumper);
    rig.SetHasFishermanStay(true);
    rig.SetHasBackstay(true); // the main mast's stay aft becomes the mizzen stay
    rig.SetMultiMast(true);
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMastOffset(900000);
    mizzen->SetMastHeight(1000000);
    mizzen->SetHasBackstay(true);
    mizzen->SetShroudBaseHalfWidth(40000);
    auto* tri = new CRigDiamond(900000, 700000, 800000, 20000, 0);
    tri->SetIsJumper(true);
    // The triatic stay ends at this jumper's strut tip, not on the mizzen itself: x is 900000 -
    // 20000 for the forward face, less 20000 of strut, so 860000 at height 800000.
    tri->SetJumperTriStay(true);
    mizzen->GetJumpers().push_back(tri);
}

// The wires that display and analysis mode share, ahead of the backstay. A spreader tip's y
// follows from its length: the root is at (-10000, 5000) and the tip at x 0, so a length of 70000
// reaches sqrt(70000² - 10000²) = 69282 sideways, and 69282 + 5000 = 74282.
const std::vector<Row> kMastheadStanding = {
        {"V1-Starboard", C::Straight, C::Starboard, 0, C::Hull, C::Spreader, 0, 0, {0, 60000, 0}, {0, 74282, 800000}},
        {"V1-Port", C::Straight, C::Port, 0, C::Hull, C::Spreader, 0, 0, {0, -60000, 0}, {0, -74282, 800000}},
        {"D1-Starboard", C::Diagonal, C::Starboard, 0, C::Hull, C::Mast, 0, 0, {0, 60000, 0}, {-10000, 5000, 800000}},
        {"D1-Port", C::Diagonal, C::Port, 0, C::Hull, C::Mast, 0, 0, {0, -60000, 0}, {-10000, -5000, 800000}},
        {"D2-Cap-Starboard", C::Diagonal, C::Starboard, 1, C::Spreader, C::Mast, 0, 0, {0, 74282, 800000}, {-10000, 5000, 1720000}},
        {"D2-Cap-Port", C::Diagonal, C::Port, 1, C::Spreader, C::Mast, 0, 0, {0, -74282, 800000}, {-10000, -5000, 1720000}},
        {"Forestay", C::ForeStay, C::PositionUnspecified, -1, C::Hull, C::Mast, 0, 0, {-320000, 0, 0}, {-20000, 0, 1693635}},
};

// The ketch's 26 main-mast wires, the same in both modes; other tests use the size of this table
// to find where the main mast's wires end. The forestay junction lies 100000 down a stay of length
// 1431782 that runs 300000 forward and 1400000 down: 20953 forward and 97780 down from (-20000,
// 1400000) gives (-40953, 1302220).
const std::vector<Row> kKetchMainMast = {
        {"V1-Starboard", C::Straight, C::Starboard, 0, C::Hull, C::Spreader, 0, 0, {0, 60000, 0}, {0, 74282, 600000}},
        {"V1-Port", C::Straight, C::Port, 0, C::Hull, C::Spreader, 0, 0, {0, -60000, 0}, {0, -74282, 600000}},
        {"D1-Starboard", C::Diagonal, C::Starboard, 0, C::Hull, C::Mast, 0, 0, {-5000, 50000, 0}, {-10000, 5000, 600000}},
        {"D1-Port", C::Diagonal, C::Port, 0, C::Hull, C::Mast, 0, 0, {-5000, -50000, 0}, {-10000, -5000, 600000}},
        {"FD1-Starboard", C::ForwardDiagonal, C::Starboard, 0, C::Hull, C::Mast, 0, 0, {-40000, 45000, 0}, {-10000, 5000, 600000}},
        {"FD1-Port", C::ForwardDiagonal, C::Port, 0, C::Hull, C::Mast, 0, 0, {-40000, -45000, 0}, {-10000, -5000, 600000}},
        {"V2-Starboard", C::Straight, C::Starboard, 1, C::Spreader, C::Spreader, 0, 0, {0, 74282, 600000}, {0, 53990, 1100000}},
        {"V2-Port", C::Straight, C::Port, 1, C::Spreader, C::Spreader, 0, 0, {0, -74282, 600000}, {0, -53990, 1100000}},
        {"D2-Starboard", C::Diagonal, C::Starboard, 1, C::Spreader, C::Mast, 0, 0, {0, 74282, 600000}, {-10000, 5000, 1100000}},
        {"D2-Port", C::Diagonal, C::Port, 1, C::Spreader, C::Mast, 0, 0, {0, -74282, 600000}, {-10000, -5000, 1100000}},
        {"ID2-Starboard", C::InverseDiagonal, C::Starboard, 1, C::Spreader, C::Mast, 0, 0, {0, 53990, 1100000}, {-10000, 5000, 650000}},
        {"ID2-Port", C::InverseDiagonal, C::Port, 1, C::Spreader, C::Mast, 0, 0, {0, -53990, 1100000}, {-10000, -5000, 650000}},
        {"D3-Cap-Starboard", C::Diagonal, C::Starboard, 2, C::Spreader, C::Mast, 0, 0, {0, 53990, 1100000}, {-10000, 5000, 1720000}},
        {"D3-Cap-Port", C::Diagonal, C::Port, 2, C::Spreader, C::Mast, 0, 0, {0, -53990, 1100000}, {-10000, -5000, 1720000}},
        {"Forestay-Upper", C::ForeStay, C::PositionUnspecified, -1, C::Junction, C::Mast, 0, 0, {-40953, 0, 1302220}, {-20000, 0, 1400000}},
        {"Forestay-Port", C::ForeStay, C::PositionUnspecified, -1, C::Hull, C::Junction, 0, 0, {-320000, -20000, 0}, {-40953, 0, 1302220}},
        {"Forestay-Starboard", C::ForeStay, C::PositionUnspecified, -1, C::Hull, C::Junction, 0, 0, {-320000, 20000, 0}, {-40953, 0, 1302220}},
        {"Runner", C::Runner, C::PositionUnspecified, -1, C::Mast, C::Hull, 0, 0, {0, 0, 1300000}, {0, 0, 0}},
        {"Inner-Port", C::InnerStay, C::PositionUnspecified, 0, C::Mast, C::Hull, 0, 0, {-20000, 0, 1100000}, {-320000, -10000, 0}},
        {"Inner-Starboard", C::InnerStay, C::PositionUnspecified, 0, C::Mast, C::Hull, 0, 0, {-20000, 0, 1100000}, {-320000, 10000, 0}},
        {"Diamond Lower-1-Starboard", C::DiamondLower, C::Starboard, -1, C::Mast, C::Spreader, 0, 0, {-10000, 5000, 1200000}, {0, 33284, 1350000}},
        {"Diamond Upper-1-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 0, 0, {0, 33284, 1350000}, {-10000, 5000, 1500000}},
        {"Diamond Lower-1-Port", C::DiamondLower, C::Port, -1, C::Mast, C::Spreader, 0, 0, {-10000, -5000, 1200000}, {0, -33284, 1350000}},
        {"Diamond Upper-1-Port", C::DiamondUpper, C::Port, -1, C::Spreader, C::Mast, 0, 0, {0, -33284, 1350000}, {-10000, -5000, 1500000}},
        {"Jumper Lower-1-Starboard", C::DiamondLower, C::Starboard, -1, C::Mast, C::Spreader, 0, 0, {-20000, 0, 1450000}, {-50000, 0, 1550000}},
        {"Jumper Upper-1-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 0, 0, {-50000, 0, 1550000}, {-20000, 0, 1700000}},
};

} // namespace

// Checks that the mode changes how the backstay is described but not where it runs. The junction
// is the same in both: the centreline stay runs 630000 aft and 1680000 down, 1794240 long, so
// 200000 along it lies 70225 aft and 187266 below the masthead, at (80225, 0, 1532734). Analysis
// mode gives the parts their own names, turns their ends round and lists port before starboard.
TEST(RigCableListTest, MastheadRigDisplayLegsAndAnalysisJunctionBackstay)
{
    CRigData rig;
    BuildMasthead(rig);
    // Display mode: the stay down to the junction, then both legs from it.
    ExpectList(rig.rigCables(false, nullptr), Joined(kMastheadStanding, {
        {"Backstay", C::BackStay, C::PositionUnspecified, -1, C::Crane, C::Junction, 0, 0, {10000, 0, 1720000}, {80225, 0, 1532734}},
        {"Backstay", C::BackStay, C::PositionUnspecified, -1, C::Junction, C::Hull, 0, 0, {80225, 0, 1532734}, {640000, 30000, 40000}},
        {"Backstay", C::BackStay, C::PositionUnspecified, -1, C::Junction, C::Hull, 0, 0, {80225, 0, 1532734}, {640000, -30000, 40000}},
    }));
    // The mode passed to rigCables stays set on the rig after the call, so later calls that take
    // no mode, such as GetRigCablesFisherman, follow the last one used.
    EXPECT_FALSE(rig.GetCablesInAnalysisMode());
    // Analysis mode: named parts, then the vang and the mainsheet.
    ExpectList(rig.rigCables(true, nullptr), Joined(kMastheadStanding, {
        {"Backstay-Upper", C::BackStay, C::PositionUnspecified, -1, C::Junction, C::Crane, 0, 0, {80225, 0, 1532734}, {10000, 0, 1720000}},
        {"Backstay-Port", C::BackStay, C::PositionUnspecified, -1, C::Hull, C::Junction, 0, 0, {640000, -30000, 40000}, {80225, 0, 1532734}},
        {"Backstay-Starboard", C::BackStay, C::PositionUnspecified, -1, C::Hull, C::Junction, 0, 0, {640000, 30000, 40000}, {80225, 0, 1532734}},
        {"Vang", C::Vang, C::PositionUnspecified, -1, C::Mast, C::Boom, 0, 0, {0, 0, 0}, {100000, 0, 30000}},
        {"Sheet", C::Sheet, C::PositionUnspecified, -1, C::Hull, C::Boom, 0, 0, {500000, 0, 30000}, {500000, 0, 30000}},
    }));
    EXPECT_TRUE(rig.GetCablesInAnalysisMode());
}

// Runs one ketch through both modes on the same rig, display first, so wires left over from the
// first call would show up in the second list. The mizzen's points are its local ones moved aft by
// its mast offset of 900000, for instance 900000 + 640000 = 1540000 for its backstay's chain
// plate.
TEST(RigCableListTest, FractionalKetchInBothModes)
{
    CRigData rig;
    BuildFractionalKetch(rig);
    // The main mast's wires, the fisherman stay (its own mast indices), then the
    // mizzen's wires and the stays from the main mast to the mizzen.
    ExpectList(rig.rigCables(false, nullptr), Joined(kKetchMainMast, {
        {"", C::FishermanStay, C::PositionUnspecified, 0, C::Mast, C::Mast, 0, 1, {10000, 0, 1720000}, {880000, 0, 0}},
        {"D1-Cap_M1-Starboard", C::Diagonal, C::Starboard, 0, C::Hull, C::Mast, 1, 1, {900000, 40000, 0}, {890000, 5000, 1000000}},
        {"D1-Cap_M1-Port", C::Diagonal, C::Port, 0, C::Hull, C::Mast, 1, 1, {900000, -40000, 0}, {890000, -5000, 1000000}},
        {"Jumper Lower-1_M1-Starboard", C::DiamondLower, C::Starboard, -1, C::Mast, C::Spreader, 1, 1, {880000, 0, 700000}, {860000, 0, 800000}},
        {"Jumper Upper-1_M1-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 1, 1, {860000, 0, 800000}, {880000, 0, 900000}},
        {"Backstay_M1", C::BackStay, C::PositionUnspecified, -1, C::Crane, C::Hull, 1, -1, {910000, 0, 1000000}, {1540000, 0, 40000}},
        {"Backstay_M1", C::BackStay, C::PositionUnspecified, -1, C::Crane, C::Hull, 1, -1, {910000, 0, 1000000}, {1540000, 0, 40000}},
        {"Mizzen stay 1", C::CheckStay, C::PositionUnspecified, -1, C::Mast, C::Mast, 0, 1, {10000, 0, 1720000}, {880000, 0, 1000000}},
        {"Triatic stay 1", C::CheckStay, C::PositionUnspecified, -1, C::Mast, C::Mast, 0, 1, {10000, 0, 1720000}, {860000, 0, 800000}},
    }));
    // In analysis mode the fisherman stay gets a name and starts at the mizzen, and both masts'
    // sheets come before the mizzen's own wires. The mizzen backstay appears once: with no pin
    // offset its two display legs coincide. No vang is listed, as this rig sets no offset for one.
    ExpectList(rig.rigCables(true, nullptr), Joined(kKetchMainMast, {
        {"Fisherman 1", C::FishermanStay, C::PositionUnspecified, 0, C::Mast, C::Crane, 1, 0, {880000, 0, 0}, {10000, 0, 1720000}},
        {"Sheet", C::Sheet, C::PositionUnspecified, -1, C::Hull, C::Boom, 0, 0, {0, 0, 30000}, {0, 0, 30000}},
        {"Sheet_M1", C::Sheet, C::PositionUnspecified, -1, C::Hull, C::Boom, 1, 1, {900000, 0, 30000}, {900000, 0, 30000}},
        {"D1-Cap_M1-Starboard", C::Diagonal, C::Starboard, 0, C::Hull, C::Mast, 1, 1, {900000, 40000, 0}, {890000, 5000, 1000000}},
        {"D1-Cap_M1-Port", C::Diagonal, C::Port, 0, C::Hull, C::Mast, 1, 1, {900000, -40000, 0}, {890000, -5000, 1000000}},
        {"Jumper Lower-1_M1-Starboard", C::DiamondLower, C::Starboard, -1, C::Mast, C::Spreader, 1, 1, {880000, 0, 700000}, {860000, 0, 800000}},
        {"Jumper Upper-1_M1-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 1, 1, {860000, 0, 800000}, {880000, 0, 900000}},
        {"Backstay_M1", C::BackStay, C::PositionUnspecified, -1, C::Hull, C::Crane, -1, 1, {1540000, 0, 40000}, {910000, 0, 1000000}},
        {"Mizzen stay 1", C::CheckStay, C::PositionUnspecified, -1, C::Mast, C::Mast, 0, 1, {10000, 0, 1720000}, {880000, 0, 1000000}},
        {"Triatic stay 1", C::CheckStay, C::PositionUnspecified, -1, C::Mast, C::Mast, 0, 1, {10000, 0, 1720000}, {860000, 0, 800000}},
    }));
}

// With no spreader to start from, the cap wires and both inner cap diagonals run straight from the
// deck. The forestay and backstay are switched off so that the expected list holds nothing else.
TEST(RigCableListTest, WithoutSpreadersCapsAndCapDiagonalsStartOnDeck)
{
    CRigData rig;
    rig.SetShroudBaseHalfWidth(60000);
    rig.SetForestayHeight(0);
    rig.SetHasBackstay(false);
    rig.SetIncludeInnerCapDiagonal(0, true);
    rig.SetIncludeInnerCapDiagonal(1, true);
    const RigCables cables = rig.rigCablesMainMast();
    EXPECT_EQ(rigpoints::CableNames(cables), (std::vector<std::string>{"CAPD1-Starboard", "CAPD1-Port", "CAPD2-Starboard",
                                                       "CAPD2-Port", "D1-Cap-Starboard", "D1-Cap-Port"}));
    // Without a diagonal base the second cap diagonal keeps the first one's base.
    for (const RigCable& c : cables.getRigCables()) {
        EXPECT_EQ(c.GetAttachment0(), C::Hull) << c.getName().GetString();
        EXPECT_EQ(c.getEndPoint0().y, c.isCablePositionPort() ? -60000 : 60000);
    }
    // Position 4 is D1-Cap-Starboard. Its index is 0 because with no spreaders the cap diagonal
    // belongs to the lowest panel; above two spreaders, as in the ketch, it is 2.
    EXPECT_TRUE(cables.getRigCables()[4].getIsCapCable());
    EXPECT_EQ(cables.getRigCables()[4].getCableIndex(), 0);

    // A zero base half width takes one pair out of the six wires. Other tests here use the same
    // setting to keep cap shrouds out of their lists.
    rig.SetShroudBaseHalfWidth(0);
    EXPECT_EQ(rig.rigCablesMainMast().numberRigCables(), 4);
}

// Asks for forestay parts one at a time by number. With an offset and no split distance set, the
// legs run from the hull to the mast without a junction, so part 1 is the starboard leg and there
// is no part 2.
TEST(RigCableListTest, ForestayPartsFollowTheSplit)
{
    CRigData rig;
    RigCable stay;
    rig.SetSplitForestayOffset(20000);
    ASSERT_TRUE(rig.rigForeStayCable(stay, 1));
    EXPECT_EQ(std::string(stay.getName().GetString()), "Forestay-Starboard");
    EXPECT_EQ(stay.GetAttachment0(), C::Hull);
    EXPECT_EQ(stay.GetAttachment1(), C::Mast);
    EXPECT_EQ(stay.getEndPoint0().y, 20000);
    EXPECT_FALSE(rig.rigForeStayCable(stay, 2));
    // A forestay height of zero means no forestay, so even part 0 is refused.
    rig.SetForestayHeight(0);
    EXPECT_FALSE(rig.rigForeStayCable(stay, 0));
}

TEST(RigCableListTest, BendStateIsRestoredAndMultiMastOffDropsTheMizzen)
{
    CRigData rig;
    BuildFractionalKetch(rig);
    // The rig starts in the other bend state from the one asked for below; if both were the same,
    // a call that forgot to restore the state would still pass.
    rig.SetActiveMast(MAST_MAX_BEND);
    const RigCables pre = rig.rigCables(MAST_PRE_BEND, true);
    EXPECT_EQ(rig.GetActiveMast(), MAST_MAX_BEND);
    rig.SetActiveMast(MAST_PRE_BEND);
    const RigCables direct = rig.rigCables(true, nullptr);
    // The list built directly in the pre-bend state is turned into rows to serve as the expected
    // value, so the two ways of asking are compared wire by wire without a table of numbers.
    ExpectList(pre, [&] {
        std::vector<Row> rows;
        for (const RigCable& c : direct.getRigCables())
            rows.push_back({c.getName().GetString(), c.getCableType(), c.getCablePosition(), c.getCableIndex(),
                            c.GetAttachment0(), c.GetAttachment1(), c.GetMastIndex0(), c.GetMastIndex1(),
                            c.getEndPoint0(), c.getEndPoint1()});
        return rows;
    }());

    // The mizzen's data stays in the rig; switching the flag off is enough to leave its wires out.
    rig.SetMultiMast(false);
    const std::vector<std::string> names = rigpoints::CableNames(rig.rigCables(false, nullptr));
    // The exact count, 26 + 1 = 27, is needed beside the name search below: the mizzen and triatic
    // stays run to the mizzen but have no _M in their names, so the search alone would not notice
    // them.
    EXPECT_EQ(names.size(), kKetchMainMast.size() + 1); // the fisherman stay is the main mast's
    for (const std::string& n : names)
        EXPECT_EQ(n.find("_M"), std::string::npos) << n;
}

// A fisherman stay led to chain plates becomes two legs, one on each side of its lower point. The
// second mast is there because the stay runs from a mast towards the next one aft.
TEST(RigCableListTest, FishermanStayToAChainPlate)
{
    CRigData rig;
    rig.SetHasFishermanStay(true);
    rig.SetHasFishermanChainplate(true);
    rig.SetPinOffset(25000);
    rig.AddMast()->SetMastOffset(900000);
    EXPECT_TRUE(rig.GetRigCablesFisherman(1).empty()); // the aftmost mast has none
    rig.SetCablesInAnalysisMode(true);
    const std::vector<RigCable> analysis = rig.GetRigCablesFisherman(0);
    ASSERT_EQ(analysis.size(), 2u);
    EXPECT_EQ(std::string(analysis[0].getName().GetString()), "Fisherman 1/1");
    EXPECT_EQ(std::string(analysis[1].getName().GetString()), "Fisherman 1/2");
    // The lower point comes from the rig itself, so the checks pin just the sideways shift by the
    // pin offset: +25000 for the first leg and -25000 for the second.
    const Point3i lower = rig.GetFishermanLowerPoint(0);
    EXPECT_EQ(analysis[0].getEndPoint0(), Point3i(lower.x, lower.y + 25000, lower.z));
    EXPECT_EQ(analysis[1].getEndPoint0(), Point3i(lower.x, lower.y - 25000, lower.z));
    for (const RigCable& c : analysis) {
        EXPECT_EQ(c.GetAttachment0(), C::Hull);
        EXPECT_EQ(c.GetAttachment1(), C::Crane);
        EXPECT_EQ(c.GetMastIndex0(), -1);
        EXPECT_EQ(c.GetMastIndex1(), 0);
        EXPECT_EQ(c.getCableIndex(), 0);
    }
    // Display mode: two unnamed legs from the masthead (no flicker, no split).
    rig.SetCablesInAnalysisMode(false);
    const std::vector<RigCable> display = rig.GetRigCablesFisherman(0);
    ASSERT_EQ(display.size(), 2u);
    EXPECT_TRUE(display[0].getNonUniqueName().IsEmpty());
    // Both legs leave the same masthead point. In display mode the mast end comes first, so mast
    // index 0 is now on the first end, where analysis mode has the hull's -1.
    EXPECT_EQ(display[0].getEndPoint0(), display[1].getEndPoint0());
    EXPECT_EQ(display[0].GetMastIndex0(), 0);
}

TEST(RigCableListTest, SplitStayWithCoincidentEndsKeepsItsJunctionOnTheEnd)
{
    // A stay of no length gives no direction to split along; the junction stays at
    // the top rather than turning into an undefined point.
    CRigData rig;
    CForeTriangle* inner = rig.AddForestay();
    inner->SetName("Inner");
    inner->SetForestayHeight(0);
    inner->SetSplitOffset(10000);
    inner->SetSplitDistance(50000);
    // The mast end of a stay of height zero, worked out from the rig so that the deck end can be
    // placed exactly on it.
    Point3i top = rig.GetMastPositionAtFwdFace(0, 0, false);
    top.z += rig.GetMastBase();
    // The deck end lies at x = -(base + section length), solved here for the base that gives
    // top.x. With a forward face at -20000 and a section of 20000 the base comes to 0. The pin
    // height below then matches z, leaving the stay without length.
    inner->SetForestayBase(-(top.x + rig.GetMastSectionLongAt(0, 0)));
    inner->SetForestayPin(top.z);
    const RigCables cables = rig.rigCablesInnerForestay(0);
    ASSERT_EQ(rigpoints::CableNames(cables), (std::vector<std::string>{"Inner-Upper", "Inner-Port", "Inner-Starboard"}));
    // The upper part shrinks to a point at the top, and the port leg still starts there. The three
    // parts are kept although the split distance of 50000 is longer than the stay.
    EXPECT_EQ(cables.getRigCables()[0].getEndPoint0(), top);
    EXPECT_EQ(cables.getRigCables()[0].getEndPoint1(), top);
    EXPECT_EQ(cables.getRigCables()[1].getEndPoint0(), top);
}

// Each case has one deck or junction end and one end carried by the mast, and just the second may
// turn. The two masts get different angles of opposite sign, so turning a wire by the wrong mast's
// angle gives a different point.
TEST(RigCableListTest, RotationMovesOnlyTheMastBorneEnds)
{
    CRigData rig;
    rig.SetRotationAngle(10.0);
    rig.AddMast()->SetRotationAngle(-20.0);
    const Point3i mastEnd(-10000, 5000, 1200000);
    const Point3i deckEnd(0, 60000, 0);
    struct Case {
        C::Attachment a0;
        C::Attachment a1;
        int mast;
    };
    for (const Case& k : {Case{C::Hull, C::Mast, 0}, Case{C::Junction, C::Spreader, 1}, Case{C::Hull, C::Crane, 3}}) {
        RigCable c(deckEnd, mastEnd, C::Diagonal, k.a0, k.a1);
        // Both ends get the same mast index, including the deck end, so the attachment and not the
        // index has to decide which end moves.
        c.SetMastIndex0(k.mast);
        c.SetMastIndex1(k.mast);
        rig.ApplyRigRotation(c);
        Point3i moved = mastEnd;
        // Mast index 0 is the rig's own mast, while GetMastData counts from the first mast behind
        // it, so mast 1 is GetMastData(0). Index 3 matches no mast of this rig, and the expected
        // point stays as it was.
        if (k.mast == 0)
            rig.GetRotationBackwardsLocation(moved);
        else if (k.mast == 1)
            rig.GetMastData(0)->GetRotationBackwardsLocation(moved);
        EXPECT_EQ(c.getEndPoint0(), deckEnd) << k.mast;
        EXPECT_EQ(c.getEndPoint1(), moved) << k.mast; // a mast that does not exist moves nothing
    }
    // Shows that the rotation really moves this point. If it did nothing, the comparisons in the
    // loop would pass without testing anything.
    Point3i turned = mastEnd;
    rig.GetRotationBackwardsLocation(turned);
    EXPECT_NE(turned, mastEnd);
}

// Gives both masts the same gaff and checks where the halyards land in the list. Two hoist
// positions make two halyards, numbered from 1 on each mast, with the _M1 suffix telling the
// mizzen's apart.
TEST(RigCableListTest, GaffHalyardsCloseEachMastsOwnWires)
{
    CRigData rig;
    BuildFractionalKetch(rig);
    auto rigGaff = [](CRigGaff& gaff) {
        gaff.SetMastHoistHeight(600000);
        gaff.SetLowerLength(50000);
        gaff.SetUpperLength(300000);
        gaff.SetGaffAngle(1.2);
        gaff.SetHoistPositions({Point2d(100000, 800000), Point2d(250000, 900000)});
    };
    rigGaff(*rig.GetGaffData(0));
    CMastData* mizzen = rig.GetMastData(0);
    ASSERT_NE(mizzen->GetGaffData(), nullptr);
    rigGaff(*mizzen->GetGaffData());
    const std::vector<std::string> names = rigpoints::CableNames(rig.rigCables(false, nullptr));
    const size_t main = kKetchMainMast.size();
    // Guards the three lookups below: with 26 main-mast wires they read positions 26, 27 and 28,
    // so at least 29 names are needed. Position 28 is the fisherman stay, which has no name in
    // display mode.
    ASSERT_GT(names.size(), main + 2);
    // The main gaff's halyards follow the struts, before the fisherman stay.
    EXPECT_EQ(names[main], "Gaff Halyard 1");
    EXPECT_EQ(names[main + 1], "Gaff Halyard 2");
    EXPECT_EQ(names[main + 2], "");
    RigCable halyard;
    ASSERT_TRUE(rig.rigCables(false, nullptr).GetRigCable(halyard, CString("Gaff Halyard 2_M1")));
    EXPECT_EQ(halyard.GetMastIndex0(), 1);
    EXPECT_EQ(halyard.GetMastIndex1(), 1);
    EXPECT_EQ(halyard.GetAttachment1(), C::Gaff);
}

// A spreader read from a schema 1 record has no diagonal flag of its own and takes the rig's
// lowers setting when the wires are built. Both settings are run, as a fixed default would pass
// one of them.
TEST(RigCableListTest, FirstVersionSpreadersTakeTheRigsLowersAsTheirDiagonal)
{
    for (bool lowers : {true, false}) {
        CRigData rig;
        rig.SetIncludeLowers(lowers);
        rig.SetShroudBaseHalfWidth(0); // no cap shrouds, which are diagonals too
        auto* old = new CRigSpreader(&rig);
        rigfixture::Bytes b;
        // The record is 30 bytes: tag, schema and name length at 2 each, 12 for the name and 12
        // for the three integers. LoadWhole fails if the spreader reads more or less than that.
        b.Class("CRigSpreader", 1).Ints({800000, 70000, 0});
        rigfixture::LoadWhole(*old, b);
        // Sets the flag to the opposite of the expected value after loading, so the right answer
        // can come just from the migration during the build.
        old->SetDiagonal(!lowers);
        rig.GetSpreaders().push_back(old);
        const RigCables cables = rig.rigCablesMainMast();
        // Looks at the spreader object and not at the wires: the build writes the flag back into
        // the rig's own spreader.
        EXPECT_EQ(old->GetDiagonal(), lowers); // the stored spreader keeps the migrated flag
        EXPECT_EQ(cables.containsDiagonal(), lowers);
    }
}

namespace {
// Deck-attached jumpers on both masts and nothing else: the main mast's two jumpers
// (one to two chain plates with a second upper wire, one to a single deck point) and
// the mizzen's one.
void BuildDeckJumpers(CRigData& rig)
{
    rig.SetShroudBaseHalfWidth(0);
    rig.SetForestayHeight(0);
    rig.SetHasBackstay(false);
    // The higher jumper is added first on purpose: the wires number jumpers from the lowest up, so
    // this one comes out as number 2.
    auto* high = new CRigDiamond(1700000, 1450000, 1550000, 30000, 0);
    high->SetIsJumper(true);
    high->SetHasDeckAttach(true);
    high->SetDeckFwdDist(200000);
    // A sideways deck offset splits the lower wire into a port and a starboard leg. The low jumper
    // below sets none and gets a single lower wire with no side in its name.
    high->SetDeckOffset(30000);
    high->SetDeckHeight(5000);
    // Adds a second upper wire from the strut tip, ending on the mast 50000 above the strut:
    // 1550000 + 50000 = 1600000.
    high->SetTopAttachHeightInferior(Point2i(50000, 0));
    rig.GetJumpers().push_back(high);
    auto* low = new CRigDiamond(1300000, 1000000, 1200000, 40000, 0);
    low->SetIsJumper(true);
    low->SetHasDeckAttach(true);
    low->SetDeckFwdDist(150000);
    rig.GetJumpers().push_back(low);
    rig.SetMultiMast(true);
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMastOffset(900000);
    mizzen->SetMastHeight(1000000);
    mizzen->SetHasBackstay(false);
    mizzen->SetShroudBaseHalfWidth(0);
    auto* aft = new CRigDiamond(900000, 700000, 800000, 20000, 0);
    aft->SetIsJumper(true);
    aft->SetHasDeckAttach(true);
    aft->SetDeckFwdDist(100000);
    aft->SetDeckOffset(20000);
    aft->SetDeckHeight(3000);
    mizzen->GetJumpers().push_back(aft);
}

} // namespace

// Builds the same rig under both settings of the mast-centre reference. Just the deck ends differ,
// by 20000 forward: -150000 becomes -170000, -200000 becomes -220000, and the mizzen's 800000
// becomes 780000. Strut tips and mast ends stay put.
TEST(RigCableListTest, DeckAttachedJumpersOnBothMasts)
{
    struct Golden {
        bool centreReference;
        std::vector<Row> rows;
    };
    // Under the mast-centre reference the deck points move forward by the mast's whole
    // fore-and-aft section (20 mm).
    const Golden cases[] = {
        {false, {
            {"Jumper Upper-1-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 0, 0, {-60000, 0, 1200000}, {-20000, 0, 1300000}},
            {"Jumper Lower-1", C::DiamondLower, C::PositionUnspecified, -1, C::Spreader, C::Hull, 0, 0, {-60000, 0, 1200000}, {-150000, 0, 0}},
            {"Jumper Upper-2-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 0, 0, {-50000, 0, 1550000}, {-20000, 0, 1700000}},
            {"Jumper Lower-2-Port", C::DiamondLower, C::Port, -1, C::Spreader, C::Hull, 0, 0, {-50000, 0, 1550000}, {-200000, -30000, 5000}},
            {"Jumper Lower-2-Starboard", C::DiamondLower, C::Starboard, -1, C::Spreader, C::Hull, 0, 0, {-50000, 0, 1550000}, {-200000, 30000, 5000}},
            {"Jumper Upper-2/2-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 0, 0, {-50000, 0, 1550000}, {-20000, 0, 1600000}},
            {"Jumper Upper-1_M1-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 1, 1, {860000, 0, 800000}, {880000, 0, 900000}},
            {"Jumper Lower-1_M1-Port", C::DiamondLower, C::Port, -1, C::Spreader, C::Hull, 1, 1, {860000, 0, 800000}, {800000, -20000, 3000}},
            {"Jumper Lower-1_M1-Starboard", C::DiamondLower, C::Starboard, -1, C::Spreader, C::Hull, 1, 1, {860000, 0, 800000}, {800000, 20000, 3000}},
        }},
        {true, {
            {"Jumper Upper-1-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 0, 0, {-60000, 0, 1200000}, {-20000, 0, 1300000}},
            {"Jumper Lower-1", C::DiamondLower, C::PositionUnspecified, -1, C::Spreader, C::Hull, 0, 0, {-60000, 0, 1200000}, {-170000, 0, 0}},
            {"Jumper Upper-2-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 0, 0, {-50000, 0, 1550000}, {-20000, 0, 1700000}},
            {"Jumper Lower-2-Port", C::DiamondLower, C::Port, -1, C::Spreader, C::Hull, 0, 0, {-50000, 0, 1550000}, {-220000, -30000, 5000}},
            {"Jumper Lower-2-Starboard", C::DiamondLower, C::Starboard, -1, C::Spreader, C::Hull, 0, 0, {-50000, 0, 1550000}, {-220000, 30000, 5000}},
            {"Jumper Upper-2/2-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 0, 0, {-50000, 0, 1550000}, {-20000, 0, 1600000}},
            {"Jumper Upper-1_M1-Starboard", C::DiamondUpper, C::Starboard, -1, C::Spreader, C::Mast, 1, 1, {860000, 0, 800000}, {880000, 0, 900000}},
            {"Jumper Lower-1_M1-Port", C::DiamondLower, C::Port, -1, C::Spreader, C::Hull, 1, 1, {860000, 0, 800000}, {780000, -20000, 3000}},
            {"Jumper Lower-1_M1-Starboard", C::DiamondLower, C::Starboard, -1, C::Spreader, C::Hull, 1, 1, {860000, 0, 800000}, {780000, 20000, 3000}},
        }},
    };
    // The reference is a static setting shared by all rigs in the process, so it is saved here and
    // put back after the loop; otherwise the tests that run later would see their deck points
    // moved.
    const bool reference = CRigData::GetUseMastCentreReference();
    for (const Golden& g : cases) {
        CRigData::SetUseMastCentreReference(g.centreReference);
        CRigData rig;
        BuildDeckJumpers(rig);
        const RigCables cables = rig.rigCables(false, nullptr);
        ExpectList(cables, g.rows);
        // The jumpers are numbered by height; the second upper wire carries n + 100.
        std::vector<int> parts;
        for (const RigCable& c : cables.getRigCables())
            parts.push_back(c.getPartIndex());
        EXPECT_EQ(parts, (std::vector<int>{1, 1, 2, 2, 2, 102, 1, 1, 1}));
    }
    CRigData::SetUseMastCentreReference(reference);
}

// Follows the display backstay over a bent flicker for three split distances, then checks that
// analysis mode ignores the flicker. One rig serves all cases, as just the split distance changes
// between them.
TEST(RigCableListTest, DisplayBackstayRunsOverTheFlickerToItsJunction)
{
    // A flicker of 1 m bent to a 2 m radius: its chord of 98961 reaches aft and down.
    const Point3i top(10000, 0, 1720000);
    // The flicker's end comes from the arc's chord: an arc of 100000 at radius 200000 spans 0.5
    // rad, so the chord is 2 * 200000 * sin(0.25) = 98961 and points 0.25 rad below level. That is
    // 95884 aft and 24483 down from the masthead.
    const Point3i flicker(105884, 0, 1695517);
    const std::vector<Row> tip = {
        {"Backstay", C::BackStay, C::PositionUnspecified, -1, C::Crane, C::Crane, 0, 0, top, flicker},
    };
    const std::vector<Row> legsFromFlicker = {
        {"Backstay", C::BackStay, C::PositionUnspecified, -1, C::Crane, C::Hull, 0, 0, flicker, {640000, 30000, 40000}},
        {"Backstay", C::BackStay, C::PositionUnspecified, -1, C::Crane, C::Hull, 0, 0, flicker, {640000, -30000, 40000}},
    };
    struct Golden {
        int splitDistance;
        std::vector<Row> rows;
    };
    // For the first case 200000 - 98961 = 101039 is left to run from the flicker's end towards the
    // centreline point between the chain plates. That stretch is 1739545 long, so the junction
    // lies 31024 further aft and 96159 lower, at (136908, 0, 1599358).
    const Golden cases[] = {
        // The split distance counts from the masthead: the flicker's chord takes its
        // share, the junction lies the rest of the way down the stay.
        {200000, Joined(tip, {
            {"Backstay", C::BackStay, C::PositionUnspecified, -1, C::Crane, C::Junction, 0, 0, flicker, {136908, 0, 1599358}},
            {"Backstay", C::BackStay, C::PositionUnspecified, -1, C::Junction, C::Hull, 0, 0, {136908, 0, 1599358}, {640000, 30000, 40000}},
            {"Backstay", C::BackStay, C::PositionUnspecified, -1, C::Junction, C::Hull, 0, 0, {136908, 0, 1599358}, {640000, -30000, 40000}},
        })},
        // A split shorter than the chord joins the legs at the flicker's end.
        {50000, Joined(tip, legsFromFlicker)},
        {0, Joined(tip, legsFromFlicker)},
    };
    CRigData rig;
    BuildMasthead(rig);
    rig.GetFlicker().SetBattenLen(100000);
    rig.GetFlicker().SetRadius(200000);
    for (const Golden& g : cases) {
        rig.SetSplitDistance(g.splitDistance);
        ExpectList(rig.rigCables(false, nullptr), Joined(kMastheadStanding, g.rows));
    }
    // Analysis mode leaves the flicker out: both legs reach the masthead.
    int stays = 0;
    // The split distance is still 0 from the last case, so there is no separate upper part, just
    // one leg to each chain plate with the masthead as its second end.
    const RigCables analysis = rig.rigCables(true, nullptr);
    for (const RigCable& c : analysis.getRigCables())
        if (c.getCableType() == C::BackStay) {
            EXPECT_EQ(c.getEndPoint1(), top);
            ++stays;
        }
    // The count makes sure the loop met both legs; with no backstay in the list the end point
    // check would never have run.
    EXPECT_EQ(stays, 2);
}
