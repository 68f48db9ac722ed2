// The wires of diamond and jumper struts and of gaff halyards: names, kinds, sides,
// part indices, attachments and ends.
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/RigCable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected wire. The part is the strut's number, with 100 added for a second upper wire and
// 200 for a second lower one: diamond 2 gives 2, 102 and 202.
struct CableRow {
    std::string name;
    RigCable::CableType type;
    int part;
    RigCable::Attachment a0;
    RigCable::Attachment a1;
};

// Rows are compared by position, so the order in which the wires are built is part of what is
// tested. The count is asserted first because the loop indexes the cables by row. A failed ASSERT
// leaves only this helper; the calling test goes on.
void ExpectRows(const RigCables& cables, const std::vector<CableRow>& rows)
{
    ASSERT_EQ(cables.numberRigCables(), static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const RigCable& c = cables.getRigCables()[i];
        EXPECT_EQ(std::string(c.getName().GetString()), rows[i].name) << i;
        EXPECT_EQ(c.getCableType(), rows[i].type) << i;
        EXPECT_EQ(c.getPartIndex(), rows[i].part) << i;
        EXPECT_EQ(c.getCableIndex(), -1) << i;
        EXPECT_EQ(c.GetAttachment0(), rows[i].a0) << i;
        EXPECT_EQ(c.GetAttachment1(), rows[i].a1) << i;
    }
}

constexpr auto L = RigCable::DiamondLower;
constexpr auto U = RigCable::DiamondUpper;
constexpr auto M = RigCable::Mast;
constexpr auto S = RigCable::Spreader;
constexpr auto H = RigCable::Hull;

} // namespace

TEST(StrutAndGaffCablesTest, DiamondGivesBothSidesAndItsSecondWires)
{
    // The diamond is given a pointer to the mast, so the mast is declared first and destroyed
    // last.
    CMastData mast;
    CRigDiamond d(1200000, 600000, 900000, 40000, 0);
    d.SetData(&mast);
    d.SetTopAttachHeightInferior(Point2i(100000, 0));
    d.SetBottomAttachHeightInferior(Point2i(50000, 0));
    const RigCables c = d.rigCables(2);
    // The main wires come side by side, starboard before port, each lower before its upper. The
    // second wires follow, uppers before lowers.
    ExpectRows(c, {{"Diamond Lower-2-Starboard", L, 2, M, S},
                   {"Diamond Upper-2-Starboard", U, 2, S, M},
                   {"Diamond Lower-2-Port", L, 2, M, S},
                   {"Diamond Upper-2-Port", U, 2, S, M},
                   {"Diamond Upper-2/2-Starboard", U, 102, S, M},
                   {"Diamond Upper-2/2-Port", U, 102, S, M},
                   {"Diamond Lower-2/2-Starboard", L, 202, M, S},
                   {"Diamond Lower-2/2-Port", L, 202, M, S}});
    Point2d section;
    // Besides returning the point, this call fills section, whose y the port side check below
    // subtracts.
    const Point3i bottom = d.GetCableEndPoint(600000, 0, section);
    Point3i tipS;
    Point3i tipP;
    d.GetOuterEnds(tipS, tipP);
    EXPECT_EQ(c.getRigCables()[0].getEndPoint0(), bottom);
    EXPECT_EQ(c.getRigCables()[0].getEndPoint1(), tipS);
    // The port wire leaves the mast's port side: a whole section width across.
    EXPECT_EQ(c.getRigCables()[2].getEndPoint0(),
              Point3i(bottom.x, static_cast<int>(bottom.y - section.y), bottom.z));
    EXPECT_EQ(c.getRigCables()[2].getEndPoint1(), tipP);
}

TEST(StrutAndGaffCablesTest, JumperToTheDeckHasOneUpperAndTwoDeckWires)
{
    CMastData mast;
    CRigDiamond j(1300000, 700000, 1000000, 60000, 0);
    j.SetData(&mast);
    j.SetIsJumper(true);
    j.SetHasDeckAttach(true);
    j.SetDeckFwdDist(200000);
    j.SetDeckOffset(30000);
    j.SetDeckHeight(5000);
    const RigCables c = j.rigCables(1);
    // With a deck attachment the lower wires run from the spreader to the hull instead of from the
    // mast, and port comes before starboard, the reverse of the diamond's order.
    ExpectRows(c, {{"Jumper Upper-1-Starboard", U, 1, S, M},
                   {"Jumper Lower-1-Port", L, 1, S, H},
                   {"Jumper Lower-1-Starboard", L, 1, S, H}});
    // Rebuilds the deck reference point from the mast's foot. The correction follows the global
    // reference setting, so the test holds whichever way it is set. The deck height is then used
    // directly as z.
    Point3i deck = mast.GetMastPositionAt(0, false, mast.GetActiveMast());
    if (CRigData::GetUseMastCentreReference())
        deck.x -= mast.GetMastSectionLongAt(0);
    EXPECT_EQ(c.getRigCables()[1].getEndPoint1(), Point3i(deck.x - 200000, deck.y - 30000, 5000));
    EXPECT_EQ(c.getRigCables()[2].getEndPoint1(), Point3i(deck.x - 200000, deck.y + 30000, 5000));

    // Without an offset the port and starboard deck points coincide, so a single lower wire
    // remains and its name has no side.
    j.SetDeckOffset(0);
    const RigCables single = j.rigCables(1);
    ExpectRows(single, {{"Jumper Upper-1-Starboard", U, 1, S, M}, {"Jumper Lower-1", L, 1, S, H}});
}

TEST(StrutAndGaffCablesTest, GaffHalyardsSkipPositionsOffTheGaffAndKeepTheirNumbers)
{
    CRigData rig;
    CRigGaff& gaff = *rig.GetGaffData(0);
    // A gaff that has not been given its dimensions yields no halyards.
    EXPECT_TRUE(gaff.GetGaffHalyards(&rig).empty());
    gaff.SetMastHoistHeight(900000);
    gaff.SetLowerLength(50000);
    gaff.SetUpperLength(300000);
    gaff.SetGaffAngle(1.2);
    // Each point holds a distance along the gaff and a height on the mast. 400000 lies beyond the
    // upper length of 300000, so the second is skipped, and the third keeps number 3 instead of
    // moving up to 2.
    gaff.SetHoistPositions({Point2d(100000, 1100000), Point2d(400000, 1200000), Point2d(250000, 1300000)});
    const std::vector<RigCable> halyards = gaff.GetGaffHalyards(&rig);
    ASSERT_EQ(halyards.size(), 2u);
    EXPECT_EQ(halyards[0].getName(), "Gaff Halyard 1");
    EXPECT_EQ(halyards[1].getName(), "Gaff Halyard 3");
    EXPECT_EQ(halyards[1].getCableType(), RigCable::GaffHalyard);
    EXPECT_EQ(halyards[1].GetAttachment0(), RigCable::Mast);
    EXPECT_EQ(halyards[1].GetAttachment1(), RigCable::Gaff);
    Point3i mastEnd = rig.GetMastPositionAt(0, 1300000, false, rig.GetActiveMast());
    mastEnd.z += rig.GetMastBase(0);
    EXPECT_EQ(halyards[1].getEndPoint0(), mastEnd);
    // The gaff end is measured from the lower end: lower length 50000 plus hoist position 250000
    // gives 300000.
    EXPECT_EQ(halyards[1].getEndPoint1(), gaff.GetGaffTopFacePositionAt(&rig, 300000, 0.0));
}

TEST(StrutAndGaffCablesTest, RigNumbersDiamondsByHeightThenJumpersFromOneAgain)
{
    CRigData rig;
    auto* high = new CRigDiamond(1500000, 1100000, 1300000, 30000, 0);
    auto* low = new CRigDiamond(900000, 500000, 700000, 30000, 0);
    auto* jumper = new CRigDiamond(1600000, 1200000, 1400000, 40000, 0);
    jumper->SetIsJumper(true);
    // The higher diamond is added first on purpose. Numbering goes by height and not by list
    // order, so the lower one, with its top at 900000, must come out as number 1.
    rig.GetDiamonds().push_back(high);
    rig.GetDiamonds().push_back(low);
    rig.GetJumpers().push_back(jumper);
    const std::vector<RigCables> lists = rig.rigDiamondCables();
    ASSERT_EQ(lists.size(), 3u);
    Point2d section;
    const Point3i top = low->GetCableEndPoint(900000, 0, section);
    EXPECT_EQ(lists[0].getRigCables()[0].getName(), "Diamond Lower-1-Starboard");
    EXPECT_EQ(lists[0].getRigCables()[1].getEndPoint1().z, top.z);
    EXPECT_EQ(lists[1].getRigCables()[0].getName(), "Diamond Lower-2-Starboard");
    EXPECT_EQ(lists[1].getRigCables()[0].getPartIndex(), 2);
    // Jumpers have their own count and start at 1 after two diamonds. Without a deck attachment, a
    // jumper has one lower and one upper wire, both named starboard.
    ExpectRows(lists[2], {{"Jumper Lower-1-Starboard", L, 1, M, S}, {"Jumper Upper-1-Starboard", U, 1, S, M}});
}
