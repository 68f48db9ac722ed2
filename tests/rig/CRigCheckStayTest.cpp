// Runner sets: their stored record and the wires the main mast builds from them.
#include "geometry/ModelRounding.h"
#include "rig/CRigCheckStay.h"
#include "rig/CRigData.h"
#include "rig/RigCable.h"

#include "RigArchiveFixture.h"
#include "RigTestPoints.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the list order, so comparing the result with a literal vector checks the number of wires,
// their order and their spelling at once.
std::vector<std::string> Names(const RigCables& list)
{
    std::vector<std::string> out;
    for (const RigCable& c : list.getRigCables())
        out.emplace_back(c.getNonUniqueName().GetString());
    return out;
}

// The returned reference points into the list, so the list must outlive it; callers keep the built
// wires in a local. When no name matches, the test is marked failed but runs on, and the static
// default wire gives it something valid to read.
const RigCable& Named(const RigCables& list, const std::string& name)
{
    for (const RigCable& c : list.getRigCables())
        if (name == c.getNonUniqueName().GetString())
            return c;
    ADD_FAILURE() << "no wire " << name;
    static RigCable none;
    return none;
}

// The base set: a runner without check stay, lee runner or deflectors, to which tests add what
// they need. The chain plate width is used whole as the distance off the centreline, so 150000
// gives y -150000 on port and 150000 on starboard.
CRigCheckStay Runner()
{
    CRigCheckStay s;
    s.SetAttachHeight(1500000);
    s.SetChainplateMastDist(600000);
    s.SetChainplateWidth(150000);
    s.SetChainplateHeight(20000);
    return s;
}

using rigpoints::AbsoluteMastPoint;

} // namespace

TEST(CRigCheckStayTest, DefaultRecordMatchesItsGoldenBytes)
{
    CRigCheckStay stay;
    EXPECT_EQ(testsupport::Store(stay), testsupport::Golden("rig/CRigCheckStay_default.bin"));
}

TEST(CRigCheckStayTest, AShortDistanceListIsPaddedSoEveryDeflectorHasOne)
{
    // Schema 8 with three extra deflectors but a single stored distance.
    rigfixture::Bytes fixture;
    fixture.Class("CRigCheckStay", 8).Ints({1, 2, 3, 4, 5, 6}).Bool(true).Ints({7, 8, 9, 10, 11, 12});
    // Both lists are stored as a count followed by the values: 3 deflectors, and later 1 distance.
    fixture.Bool(false).Int(0).Ints({3, 100, 200, 300}).Int(13).Ints({1, 55});
    CRigCheckStay stay;
    rigfixture::LoadWhole(stay, fixture);
    EXPECT_EQ(stay.GetExtraDeflectors(), (std::vector<int>{100, 200, 300}));
    // The stored 55 stays with the first deflector and zeros fill the rest, so one index is valid
    // in both lists.
    EXPECT_EQ(stay.GetExtraDeflectorDistances(), (std::vector<int>{55, 0, 0}));

    // A count the bytes left cannot hold raises the archive error.
    rigfixture::Bytes huge;
    huge.Class("CRigCheckStay", 8).Ints({1, 2, 3, 4, 5, 6}).Bool(true).Ints({7, 8, 9, 10, 11, 12});
    // The count claims a million deflectors while a single integer follows it.
    huge.Bool(false).Int(0).Int(1000000).Int(1);
    CRigCheckStay bad;
    EXPECT_THROW(testsupport::Load(bad, huge.Get()), CArchiveException);
    EXPECT_TRUE(bad.GetExtraDeflectors().empty());
}

TEST(CRigCheckStayTest, NoAttachHeightGivesNoWires)
{
    CRigData rig;
    CRigCheckStay stay = Runner();
    // A zero attach height switches off the whole set: the check stay and lee flags set below add
    // nothing on their own.
    stay.SetAttachHeight(0);
    stay.SetIncludeCheck(true);
    stay.SetIncludeLeeRunner(true);
    EXPECT_EQ(rig.rigCheckStayRunnerCables(stay, 0).numberRigCables(), 0);
}

TEST(CRigCheckStayTest, AFullSetComesInTheContractedOrderWithItsLeeTwins)
{
    CRigData rig;
    CRigCheckStay stay = Runner();
    stay.SetIncludeCheck(true);
    stay.SetCheckAttachHeight(1200000);
    stay.SetCheckAttachDist(300000);
    stay.SetRunnerDeflector(1000000);
    stay.SetRunnerDeflectorFixedDistance(200000);
    // Deflector heights and fixed distances are parallel lists, so a push to one needs a push to
    // the other. A distance of 0 means none is fixed.
    stay.GetExtraDeflectors().push_back(800000);
    stay.GetExtraDeflectorDistances().push_back(0);
    stay.SetCheckstayDeflector(900000);
    stay.SetIncludeLeeRunner(true);
    const RigCables wires = rig.rigCheckStayRunnerCables(stay, 0);
    // The order is part of the contract: the runner and its parts, the check stay and its
    // deflector, then the twins in the same order. Lookups by name must match exactly: the lower
    // part's twin ends in "-lee", the others in "-Lee".
    EXPECT_EQ(Names(wires), (std::vector<std::string>{
                                "Runner", "Runner - lower", "Runner Deflector 1", "Runner Deflector 2", "Checkstay",
                                "Checkstay Deflector", "Runner-Lee", "Runner - lower-lee", "Runner Deflector 1-Lee",
                                "Runner Deflector 2-Lee", "Checkstay-Lee", "Checkstay Deflector-Lee"}));

    // The port chain plate that Runner() describes: mast distance, negated width, height.
    const Point3i plate(600000, -150000, 20000);
    const RigCable& runner = Named(wires, "Runner");
    EXPECT_EQ(runner.getCableType(), RigCable::Runner);
    EXPECT_EQ(runner.GetAttachment0(), RigCable::Mast);
    EXPECT_EQ(runner.GetAttachment1(), RigCable::Junction);
    EXPECT_LT(runner.getEndPoint0().y, 0); // placed on the port face of the mast
    const RigCable& lower = Named(wires, "Runner - lower");
    EXPECT_EQ(lower.getEndPoint1(), plate);
    EXPECT_EQ(lower.getEndPoint0(), runner.getEndPoint1());
    // The block sits 300000 from the chain plate, the check attach distance. Its coordinates are
    // whole units, so an error below one unit on each axis stays under 2 in the length.
    EXPECT_NEAR((lower.getEndPoint0() - plate).norm(), 300000.0, 2.0);
    // The fixed distance is laid off from the chain plate, though there is a block.
    const RigCable& fixed = Named(wires, "Runner Deflector 1");
    EXPECT_EQ(fixed.getEndPoint1(), plate.translate_toward(runner.getEndPoint0(), 200000));
    EXPECT_EQ(fixed.getCableType(), RigCable::Deflector);
    const RigCable& checkstay = Named(wires, "Checkstay");
    // The check stay ends at the same block as the runner and the lower part.
    EXPECT_EQ(checkstay.getEndPoint1(), runner.getEndPoint1());
    EXPECT_EQ(checkstay.GetAttachment1(), RigCable::Junction);
    // The lee twin mirrors y; the lower part's twin ends at the starboard chain plate.
    const RigCable& leeLower = Named(wires, "Runner - lower-lee");
    EXPECT_EQ(leeLower.getEndPoint1(), Point3i(600000, 150000, 20000));
    // The loop takes in the lee twins, which must be as unassigned as the wires they mirror.
    for (const RigCable& c : wires.getRigCables()) {
        EXPECT_EQ(c.getCableIndex(), -1);
        EXPECT_EQ(c.GetMastIndex0(), -1);
        EXPECT_TRUE(c.isCablePositionUnspecified());
    }
}

TEST(CRigCheckStayTest, DeflectorMastPointsTakeTheSectionAtTheRunnersAttachHeight)
{
    CRigData rig;
    CRigCheckStay stay = Runner();
    stay.SetRunnerDeflector(400000);
    const RigCables wires = rig.rigCheckStayRunnerCables(stay, 0);
    // The point is taken at the deflector's height, 400000, but the section sizes below come from
    // the runner's attach height, 1500000.
    const Point3i q = AbsoluteMastPoint(rig, 400000);
    const double along = rig.GetMastSectionLongAt(0, 1500000);
    const double across = rig.GetMastSectionTranAt(0, 1500000);
    const RigCable& deflector = Named(wires, "Runner Deflector");
    // The expected value goes through the same truncation as the code, because half of an odd
    // section size leaves a fraction.
    EXPECT_EQ(deflector.getEndPoint0().x, modelunits::truncate(q.x - along * 0.5));
    EXPECT_EQ(deflector.getEndPoint0().y, modelunits::truncate(q.y - across * 0.5));
}

TEST(CRigCheckStayTest, PlacementFollowsTheChainPlateTackAndCrane)
{
    CRigData rig;
    // Width 0: the plain mast point, no section or offset adjustment.
    CRigCheckStay centre = Runner();
    centre.SetChainplateWidth(0);
    // A nonzero offset is set so that the check below shows it being ignored at width 0.
    centre.SetRunnerOffset(5000);
    EXPECT_EQ(rig.rigCheckStayRunnerCables(centre, 0).getRigCable(0).getEndPoint0(), AbsoluteMastPoint(rig, 1500000));

    // A check stay without a block distance: both wires end at the chain plate and
    // there is no lower part.
    CRigCheckStay noBlock = Runner();
    noBlock.SetIncludeCheck(true);
    noBlock.SetCheckAttachHeight(1100000);
    const RigCables both = rig.rigCheckStayRunnerCables(noBlock, 0);
    EXPECT_EQ(Names(both), (std::vector<std::string>{"Runner", "Checkstay"}));
    for (const RigCable& c : both.getRigCables()) {
        EXPECT_EQ(c.getEndPoint1(), Point3i(600000, -150000, 20000));
        EXPECT_EQ(c.GetAttachment1(), RigCable::Hull);
    }

    // No lee runner on starboard tack: one set, on starboard, without lee names.
    rig.SetShowStarboardTack(true);
    // The second argument is the set's number: 0 gives plain names, 2 gives "Extra Runner 2".
    const RigCables starboard = rig.rigCheckStayRunnerCables(Runner(), 2);
    EXPECT_EQ(Names(starboard), (std::vector<std::string>{"Extra Runner 2"}));
    EXPECT_EQ(starboard.getRigCables()[0].getEndPoint1(), Point3i(600000, 150000, 20000));
    EXPECT_GT(starboard.getRigCables()[0].getEndPoint0().y, 0);
    rig.SetShowStarboardTack(false);

    // A masthead crane carries the runner from its tip.
    CRigCheckStay craned = Runner();
    craned.SetCraneLength(30000);
    // Copied by value, since the list it comes from is a temporary that ends with this statement.
    const RigCable c = rig.rigCheckStayRunnerCables(craned, 0).getRigCable(0);
    Point3i tip = rig.GetMastTop(0);
    // The crane tip replaces the attach height of 1500000 as the runner's upper end.
    tip.x += 30000;
    EXPECT_EQ(c.getEndPoint0(), tip);
    EXPECT_EQ(c.GetAttachment0(), RigCable::Crane);
}

TEST(CRigCheckStayTest, ADeflectorOffTheRunnerIsLeftOutAndTheNextKeepsItsNumber)
{
    CRigData rig;
    CRigCheckStay stay = Runner();
    stay.SetIncludeLeeRunner(true);
    // A high chain plate: square to the runner, a point near the mast foot falls
    // beyond the runner's lower end.
    stay.SetChainplateHeight(1000000);
    stay.SetRunnerDeflector(1000000);
    // These become deflectors 2 and 3, after the main one at 1000000. The one at 10000 is dropped.
    stay.GetExtraDeflectors() = {10000, 1200000};
    stay.GetExtraDeflectorDistances() = {0, 0};
    const RigCables wires = rig.rigCheckStayRunnerCables(stay, 0);
    // Numbers come from the place in the list, not from the wires built, so 3 stays 3. The dropped
    // deflector has no lee twin either.
    EXPECT_EQ(Names(wires), (std::vector<std::string>{"Runner", "Runner Deflector 1", "Runner Deflector 3",
                                                      "Runner-Lee", "Runner Deflector 1-Lee", "Runner Deflector 3-Lee"}));
}

TEST(CRigCheckStayTest, ExtraSetsFollowInListOrderNumberedFromOne)
{
    CRigData rig;
    rig.GetExtraCheckStays().push_back(Runner());
    CRigCheckStay second = Runner();
    second.SetIncludeCheck(true);
    second.SetCheckAttachHeight(1100000);
    rig.GetExtraCheckStays().push_back(second);
    // The number is the list position plus one and is shared by the wires of a set. The first set
    // has no check stay, so "Extra Checkstay 1" does not appear.
    EXPECT_EQ(Names(rig.rigExtraCheckStayCables()),
              (std::vector<std::string>{"Extra Runner 1", "Extra Runner 2", "Extra Checkstay 2"}));
}
