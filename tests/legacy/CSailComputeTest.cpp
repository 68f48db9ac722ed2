// The legacy head and main sails' shape computation: the head, the section tables, the
// clew solves with their rounds and beeps, the luff from the sag or the mast bend, the
// leech round, the rig a mainsail completes, and whole sails computed from their
// stored records, checked against their invariants and stored values.
#include "legacy/model/CSail.h"
#include "LegacyDesigns.h"
#include "LegacySailFixture.h"
#include "legacy/curves/LegacyUnits.h"
#include "platform/CapturingMessageSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A mainsail whose measured foot meets the design only from the given measurement on
// (never when 0); the edges are not built.
class ScriptedMain : public CMainSail {
public:
    // Sets up a foot of 150 with the clew at height 10. The solve can then be followed by hand,
    // because the only thing that varies is the measured foot length written by ComputeEdges.
    explicit ScriptedMain(int metAt) : m_metAt(metAt)
    {
        CSailSize& d = base.sizes.design;
        d.luffLength = 400;
        d.footLength = 150;
        d.leechLength = 0.5; // under 1: by height whatever the clew mode
        d.clewHeight = 10;
        base.sizes.clewMode = 0;
    }
    // Stands in for the edge building: each call counts as one measurement and reports a foot of
    // 150 when met, or 160 when not. The miss is therefore a constant 10, however far the solve
    // has moved the clew.
    void ComputeEdges() override
    {
        ++measurements;
        // The test is >= rather than ==, so a foot that has once met the design stays met if it is
        // measured again.
        const bool met = m_metAt != 0 && measurements >= m_metAt;
        base.sizes.measured.footLength = base.sizes.design.footLength + (met ? 0.0 : 10.0);
    }
    int measurements = 0;

private:
    int m_metAt;
};

// A headsail whose edges always measure the design lengths.
class MeasuredGenoa : public CGenoaSail {
public:
    // The three design lengths form a triangle: with a vertical luff of 400, a foot of 150 and a
    // leech of 380 put the clew at about x = 142, z = 48. The stations are set because the solve
    // runs on a sail that was never initialised.
    MeasuredGenoa()
    {
        CSailSize& d = base.sizes.design;
        d.luffLength = 400;
        d.footLength = 150;
        d.leechLength = 380;
        base.sizes.clewMode = 0;
        legacydesigns::SetStations(*base.shape);
    }
    // Copies the design lengths into the measured ones, so the first measurement already agrees
    // and the solve needs no correction.
    void ComputeEdges() override
    {
        ++measurements;
        base.sizes.measured.footLength = base.sizes.design.footLength;
        base.sizes.measured.leechLength = base.sizes.design.leechLength;
    }
    // A constant girth makes the LP ratio predictable: over a base of 150 it gives 300 / 150 = 2.
    double GetGirth(double) override { return 300; }
    int measurements = 0;
};

// Corners, girth tables and plot points, four places each.
std::string Digest(CHMSail& sail)
{
    // The text must keep its layout and its four decimals, since it is compared character by
    // character with the stored digests.
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "head %.4f %.4f %.4f clew %.4f %.4f %.4f aft %.4f %.4f %.4f depth %d\n",
                  sail.head.x, sail.head.y, sail.head.z, sail.clewX, sail.clewY, sail.clewHeight, sail.headAft.x,
                  sail.headAft.y, sail.headAft.z, sail.maxDepth);
    out += line;
    // The tables have to be computed before they are read. This call rebuilds them only while they
    // are marked dirty, which is how Initialise leaves them.
    sail.ComputeGirthTables();
    for (const CStaticSpline2d* table :
         {&sail.girthExcessTable, &sail.luffOffsetTable, &sail.chordTable, &sail.arcRatioTable, &sail.girthTable}) {
        for (int i = 0; i < table->GetKnots().GetSize(); ++i) {
            std::snprintf(line, sizeof line, " %.4f:%.4f", table->GetKnots().GetAt(i).x, table->GetKnots().GetAt(i).y);
            out += line;
        }
        out += "\n";
    }
    for (int i = 0; i < sail.plotPoints.GetSize(); ++i) {
        const CPlotPnt& p = *sail.plotPoints.GetAt(i);
        std::snprintf(line, sizeof line, "%c%c %.4f %.4f %d\n", p.code, p.digit, p.position.x, p.position.y, p.flags);
        out += line;
    }
    return out;
}

// Every edge meets its neighbours at the corners, and every seam lies on the surface.
void ExpectSoundSail(CHMSail& sail)
{
    const point3d clew = sail.ClewPoint();
    // The tolerances differ by edge: the ends of the luff and leech must match their corners to
    // rounding error, while the foot may miss the tack and clew by up to 0.01.
    EXPECT_LT(Distance3(sail.luff.GetFirstPoint(), sail.tack), 1e-9);
    EXPECT_LT(Distance3(sail.foot.GetFirstPoint(), sail.tack), 0.01);
    EXPECT_LT(Distance3(sail.foot.GetLastPoint(), clew), 0.01);
    EXPECT_LT(Distance3(sail.leech.GetFirstPoint(), clew), 1e-9);
    EXPECT_LT(Distance3(sail.leech.GetLastPoint(), sail.headAft), 1e-9);
    // The top of the luff is compared with y = 0 and not with head.y, so it has to end in the
    // centre plane.
    EXPECT_LT(Distance3(sail.luff.GetLastPoint(), {sail.head.x, 0, sail.head.z}), 1e-9);
    for (const CSeam3D* seam : {&sail.luffSeam, &sail.leechSeam, &sail.draftSeam, &sail.stationSeams[1],
                                &sail.stationSeams[3]}) {
        // Samples ten points on each seam, at indices 2, 6, ... 38, which leaves out the end at
        // index 0.
        for (int j = 2; j < 39; j += 4) {
            // This is a copy, because ComputeOffset overwrites the point. The seam's own y is
            // saved first and then compared with the depth the surface gives at the same x and z.
            point3d p = seam->finePoints.GetAt(j);
            const double y = p.y;
            sail.ComputeOffset(p, 0);
            EXPECT_NEAR(p.y, y, 0.05) << seam->mode << " " << j;
        }
    }
}

// Golden values of the two designs, checked by hand against the invariants above when
// they were stored.
const std::string kMainDigest =
    "head 9.6774 0.0000 599.9220 clew 208.4506 7.6601 4.1842 aft 15.4152 1.7542 599.9220 depth 30\n"
    " 0.0000:0.0000 119.9844:8.9772 239.9688:9.7173 359.9532:7.1553 479.9376:3.3975 599.9220:0.0937\n"
    " 0.0000:0.0000 119.9844:1.6480 239.9688:2.7840 359.9532:2.7840 479.9376:1.6480 599.9220:0.0000\n"
    " 0.0000:209.5533 119.9844:180.9994 239.9688:147.4191 359.9532:107.4059 479.9376:60.3441 599.9220:6.0000\n"
    " 0.0000:0.9993 119.9844:1.0038 239.9688:1.0044 359.9532:1.0039 479.9376:1.0028 599.9220:1.0013\n"
    " 0.0000:223.6256 119.9844:188.3367 239.9688:154.3249 359.9532:111.7489 479.9376:62.1003 599.9220:6.0937\n"
    "B1 72.9667 456.3816 2\n"
    "B1 5.6807 456.3816 1\n"
    "B2 125.0174 307.9155 2\n"
    "B2 85.7674 307.9155 0\n"
    "B3 170.0926 157.0295 2\n"
    "B3 120.8426 157.0295 0\n"
    "D1 162.9874 179.9766 0\n"
    "D1 0.8200 179.9766 1\n"
    "D2 106.5235 359.9532 0\n"
    "D2 3.2433 359.9532 1\n"
    "W1 82.5420 179.9766 0\n"
    "M1 29.5195 479.9376 0\n"
    "R1 189.0736 79.8970 0\n"
    "R1 0.3740 60.0000 1\n"
    "R1 141.8987 72.9228 0\n"
    "R1 94.7238 67.9485 0\n"
    "R1 47.5489 62.9743 0\n";
// The headsail's digest stops after the five tables, so a plot point turning up on this sail would
// also fail the comparison. The keys are fifths of the head height: 529.4089 / 5 = 105.8818.
const std::string kGenoaDigest =
    "head 182.5548 0.0000 529.4089 clew 296.5089 14.5627 24.9264 aft 184.4674 0.5847 529.4089 depth 44\n"
    " 0.0000:0.0000 105.8818:3.3066 211.7635:1.1345 317.6453:-1.4831 423.5271:-2.1260 529.4089:0.0296\n"
    " 0.0000:0.0000 105.8818:4.6392 211.7635:5.8552 317.6453:5.4515 423.5271:3.5469 529.4089:0.0000\n"
    " 0.0000:302.6261 105.8818:237.1747 211.7635:175.9359 317.6453:116.6626 423.5271:58.7825 529.4089:2.0000\n"
    " 0.0000:0.9998 105.8818:1.0038 211.7635:1.0048 317.6453:1.0047 423.5271:1.0035 529.4089:1.0013\n"
    " 0.0000:304.4777 105.8818:246.7930 211.7635:184.1021 317.6453:121.2860 423.5271:60.4509 529.4089:2.0313\n";

} // namespace

TEST(CSailComputeTest, HeadPlacedUpTheRakedLuff)
{
    CMainSail sail;
    sail.base.sizes.design.luffLength = 400;
    sail.base.sizes.design.headWidth = 6;
    sail.cosRake = 1;
    sail.PlaceHead();
    EXPECT_EQ(sail.head, (point3d{0, 0, 400}));
    EXPECT_EQ(sail.headAft, (point3d{6, 0, 400}));
    sail.sinRake = 0.1;
    // The sine and cosine are set separately, so the cosine is derived to keep their squares
    // summing to 1. The head then lies 400 * 0.1 = 40 aft, and the 6 of head width puts its aft
    // end at 46.
    sail.cosRake = std::sqrt(0.99);
    sail.PlaceHead();
    EXPECT_NEAR(sail.head.x, 40, 1e-12);
    EXPECT_NEAR(sail.headAft.x, 46, 1e-12);
}

// Meeting the design at measurement 42 stays silent, but at 43 it beeps even though that
// measurement agrees: the 42 corrections are already used up. A foot that never meets also stops
// at 43 measurements, with a single beep.
TEST(CSailComputeTest, ClewSolveBeepsOnlyAfterFortyTwoCorrections)
{
    const struct {
        int metAt;
        int measurements;
        int beeps;
    } cases[] = {{1, 1, 0}, {42, 42, 0}, {43, 43, 1}, {0, 43, 1}};
    for (const auto& c : cases) {
        platform::CapturingMessageSink sink;
        ScriptedMain sail(c.metAt);
        // The head is set by hand because the solve is called directly, without PlaceHead before
        // it.
        sail.head.z = 400;
        sail.SolveClew();
        EXPECT_EQ(sail.measurements, c.measurements) << c.metAt;
        EXPECT_EQ(sink.Beeps().size(), static_cast<size_t>(c.beeps)) << c.metAt;
        EXPECT_EQ(sail.clewHeight, 10) << "by height: the design leech is under 1";
        // Each unmet measurement moved the clew by 0.9 of the miss along the foot; the
        // solve goes on with the last clew.
        const double cosFoot = std::cos(std::asin(10 / 150.0));
        // Only the unmet measurements count, so the one that met is subtracted. Met at 42, there
        // are 41 moves of 9 and x is cosFoot * (150 - 369); never met, all 43 count and x is
        // cosFoot * (150 - 387). Negative positions are expected here, as nothing holds the clew
        // aft of the tack.
        EXPECT_NEAR(sail.clewX, cosFoot * 150 - (c.measurements - (c.metAt == 0 ? 0 : 1)) * 9 * cosFoot, 1e-9);
    }
}

TEST(CSailComputeTest, FirstHeadsailClewIsAdoptedOnlyWhenFarFromThePresentOne)
{
    MeasuredGenoa first;
    first.head.z = 400;
    first.SolveClew();
    EXPECT_EQ(first.measurements, 1);
    const double x = first.clewX;
    const double z = first.clewHeight;
    EXPECT_GT(x, 100);
    // UpdateLP: the girth at the clew over the forestay base.
    first.base.sizes.rigging.foretriangle[4] = 150;
    // Solving again with the base set gives 300 / 150 = 2 and also writes the solved clew height
    // back into the design.
    first.SolveClew();
    EXPECT_EQ(first.base.sizes.design.lpRatio, 2.0);
    EXPECT_EQ(first.base.sizes.design.clewHeight, first.clewHeight);

    // The two shifts straddle the limit of 4. The height of -50 is far from the solved one in both
    // cases, yet at 3.9 the old clew is kept whole, so only the distance in x decides.
    for (double shift : {3.9, 4.1}) {
        MeasuredGenoa sail;
        sail.head.z = 400;
        sail.clewX = x + shift;
        sail.clewHeight = -50;
        sail.SolveClew();
        EXPECT_EQ(sail.clewX, shift < 4 ? x + shift : x) << shift;
        EXPECT_EQ(sail.clewHeight, shift < 4 ? -50 : z) << shift;
    }
}

TEST(CSailComputeTest, ForestaySagFormula)
{
    CGenoaSail sail;
    CSailSize& d = sail.base.sizes.design;
    d.luffLength = 500;
    d.lpRatio = 1.5;
    sail.base.sizes.rigging.foretriangle[5] = 200;
    sail.cosRake = 0.95;
    const double c = 0.12;
    // With c = 0.12 the angle is 216.28 * 0.12 + 0.675 = 26.6286 degrees, converted to radians for
    // the cosine.
    const double a = (216.28 * c + 0.675) / legacyunits::kDegreesPerRadian;
    const auto expected = [&](double g, double e, double lp) {
        return g * lp * g * 500 * 500 * 1.19e-7 * (0.95 * e) / (std::cos(a) * (3000 * c));
    };
    // The LP here is 1.5 * 200 = 300. At g = 20 the factor e is 1.09 - 0.1125 = 0.9775, while at g
    // = 14 the reduction does not apply and it stays 1.09.
    EXPECT_NEAR(sail.ComputeForestaySag(c, 3000, 20), expected(20, 5.75 * c + 0.4 - 0.1125, 300), 1e-12);
    EXPECT_NEAR(sail.ComputeForestaySag(c, 3000, 14), expected(14, 5.75 * c + 0.4, 300), 1e-12);
    // The LP is at least the clew's distance from the luff.
    d.leechLength = 450;
    d.footLength = 400;
    // The angle at the head, between luff and leech, has a cosine of 0.65, so the clew lies about
    // 342 from the luff. That exceeds 300 and must replace it in the formula.
    const double base = std::sin(TriangleAngle(400, 500, 450)) * 450;
    ASSERT_GT(base, 300);
    EXPECT_NEAR(sail.ComputeForestaySag(c, 3000, 14), expected(14, 5.75 * c + 0.4, base), 1e-12);
}

TEST(CSailComputeTest, HeadsailLuffFromItsOwnSagOffsets)
{
    CGenoaSail sail;
    legacydesigns::SetStations(*sail.base.shape);
    sail.base.sizes.rig.sheetingAngle = 0;
    sail.head = {0, 0, 400};
    sail.cosRake = 1;
    CSag& sag = static_cast<CGenoaShape&>(*sail.base.shape).sag;
    // Kind 1 makes BuildLuff take the six offsets as they are given. They belong to evenly spaced
    // heights, so the knots are expected at multiples of 400 / 5 = 80.
    sag.kind = 1;
    const double offsets[6] = {0, 3, 5, 6, 4, 0};
    std::copy(offsets, offsets + 6, sag.offsets);
    sail.BuildLuff();
    EXPECT_EQ(sail.maxSag, 6);
    ASSERT_EQ(sail.luff.GetKnots().GetSize(), 6);
    for (int j = 1; j <= 4; ++j) {
        const point3d k = sail.luff.GetKnots().GetAt(j);
        // The sag is checked as a horizontal distance, so the test does not depend on how it is
        // split between x and y.
        EXPECT_NEAR(std::hypot(k.x, k.y), offsets[j], 1e-9) << j;
        EXPECT_NEAR(k.z, 80 * j, 1e-9);
    }
}

TEST(CSailComputeTest, MastBendFromTheRecordsOffsetsOrFromItsPoints)
{
    CMainSail sail;
    CBend& bend = *sail.GetBend();
    // Five points at quarter heights, each with a second value half the first. Their count differs
    // from the six offsets, so the number of knots shows which source built the curve.
    const double bendAt[5] = {0, 2, 3, 2, 0};
    for (int j = 0; j < 5; ++j)
        bend.AddPoint(new CHtP(bendAt[j], 0.5 * bendAt[j], j / 4.0));
    bend.kind = 1;
    const double offsets[6] = {0, 1, 1.5, 1.5, 1, 0};
    std::copy(offsets, offsets + 6, bend.offsets);
    sail.BuildMastBend(0);
    const CStaticSpline3d& curve = sail.base.sizes.rigging.mastBend;
    ASSERT_EQ(curve.GetKnots().GetSize(), 6);
    EXPECT_EQ(curve.GetKnots().GetAt(2).x, 1.5);
    EXPECT_EQ(bend.offsets[2], 1.5) << "kept";

    // Kind 0 builds the curve from the points and overwrites the offsets with values read from it.
    // Offset 2 belongs to height 2 / 5 = 0.4, between the points of 2 and 3, so it must change
    // from 1.5 to more than 2.5.
    bend.kind = 0;
    sail.BuildMastBend(0);
    ASSERT_EQ(curve.GetKnots().GetSize(), 5);
    EXPECT_NEAR(bend.offsets[2], curve.Evaluate(0.4).x, 1e-12);
    EXPECT_GT(bend.offsets[2], 2.5);
    EXPECT_NEAR(bend.secondLuff.offsets[2], 0.5 * bend.offsets[2], 1e-9);
}

TEST(CSailComputeTest, LeechRoundAndOffsets)
{
    auto sail = legacydesigns::MainFromRecord();
    ASSERT_EQ(sail->Initialise(), 1);
    CSailSize& d = sail->base.sizes.design;
    // A depth of zero is replaced by 0.001 in the design record itself, not just in the curve.
    d.leechRoundDepth = 0;
    sail->BuildLeech();
    EXPECT_EQ(d.leechRoundDepth, 0.001);
    d.leechRoundDepth = 15;
    d.leechOffsetsGiven = 0;
    sail->BuildLeech();
    const point3d before = sail->leech.PointAtHeight(300);
    // Turns the built round into six offsets and sets leechOffsetsGiven, so the next BuildLeech
    // works from the offsets instead of the depth.
    sail->ComputeLeechOffsets();
    EXPECT_EQ(d.leechOffsetsGiven, 1);
    EXPECT_EQ(d.leechOffsets[0], 0);
    EXPECT_EQ(d.leechOffsets[5], 0);
    // Only the four inner offsets are searched. The deepest point may fall between two of them,
    // hence the wide tolerance around 15.
    EXPECT_NEAR(*std::max_element(d.leechOffsets + 1, d.leechOffsets + 5), 15, 1.5);
    // The given offsets build the same round as the depth they came from.
    sail->BuildLeech();
    EXPECT_NEAR(sail->leech.PointAtHeight(300).x, before.x, 0.5);
}

TEST(CSailComputeTest, CheckRigFillsOnlyAnEmptyMastAndBoom)
{
    auto sail = legacydesigns::MainFromRecord();
    ASSERT_EQ(sail->Initialise(), 1);
    CRigging& rig = sail->base.sizes.rigging;
    EXPECT_EQ(sail->CheckRig(), 0);
    // The rig is filled only when both lengths are zero. The mast then takes the height of the
    // luff's top and the boom the foot length of 210.
    rig.mast[0] = 0;
    EXPECT_EQ(sail->CheckRig(), 0) << "the boom still has its length";
    rig.mast[1] = 0;
    EXPECT_EQ(sail->CheckRig(), 1);
    EXPECT_EQ(rig.mast[0], sail->luff.GetLastPoint().z);
    EXPECT_EQ(rig.mast[1], 210);

    // Without a luff length there is no sail to measure, and the mast gets 12 instead.
    CMainSail incomplete;
    incomplete.base.sizes.design.luffLength = 0;
    EXPECT_EQ(incomplete.CheckRig(), 1);
    EXPECT_EQ(incomplete.base.sizes.rigging.mast[0], 12.0);
}

TEST(CSailComputeTest, MainAndHeadsailFromTheirRecordsMeetTheDesign)
{
    // Created before the sails, so that the check for no beeps further down covers all three of
    // them.
    platform::CapturingMessageSink sink;
    auto main = legacydesigns::MainFromRecord();
    ASSERT_EQ(main->Initialise(), 1);
    EXPECT_EQ(main->IsIncomplete(), 0);
    const CSailSize& measured = main->base.sizes.measured;
    EXPECT_NEAR(measured.leechLength, 630, 0.3);
    EXPECT_NEAR(measured.footLength, 210, 0.3);
    ExpectSoundSail(*main);
    ASSERT_EQ(main->IsBattenedMain(), 1);
    EXPECT_EQ(main->battenPlotPoints.GetSize(), 4);
    EXPECT_GT(main->base.details.battens.Get(0)->length, 40) << "the full batten measured on the surface";

    auto genoa = legacydesigns::GenoaFromRecord();
    ASSERT_EQ(genoa->Initialise(), 1);
    EXPECT_NEAR(genoa->base.sizes.measured.leechLength, 520, 0.3);
    EXPECT_NEAR(genoa->base.sizes.measured.footLength, 300, 0.3);
    ExpectSoundSail(*genoa);

    // By height, the measured LP meets the design LP.
    auto byHeight = legacydesigns::GenoaFromRecord();
    byHeight->base.sizes.clewMode = 1;
    ASSERT_EQ(byHeight->Initialise(), 1);
    // The measured lpRatio holds a length, not a ratio, so it is compared with 1.5 * 200 = 300.
    EXPECT_NEAR(byHeight->base.sizes.measured.lpRatio, 1.5 * 200, 0.3);
    // By height, the leech is a result of the solve: the design length is overwritten with the
    // measured one.
    EXPECT_EQ(byHeight->base.sizes.design.leechLength, byHeight->base.sizes.measured.leechLength);
    ExpectSoundSail(*byHeight);
    EXPECT_TRUE(sink.Beeps().empty());

    const std::string mainDigest = Digest(*main);
    const std::string genoaDigest = Digest(*genoa);
    EXPECT_EQ(mainDigest, kMainDigest);
    EXPECT_EQ(genoaDigest, kGenoaDigest);
    // The comparisons above do not end the test when they fail, so the new digests can still be
    // printed after a mismatch.
    if (std::getenv("LEGACY_PRINT_DIGEST"))
        std::printf("MAIN\n%sGENOA\n%sEND\n", mainDigest.c_str(), genoaDigest.c_str());
}

TEST(CSailComputeTest, SectionTablesFromTheStationsAtTheirHeights)
{
    auto sail = legacydesigns::GenoaFromRecord();
    // The sheeting angle is added to the twist of every station, so a value other than zero shows
    // up in the twist table.
    sail->base.sizes.rig.sheetingAngle = 3;
    // Moves one station off its even fifth, so keys spaced evenly instead of taken from the
    // station heights would fail. Both changes must come before Initialise, which builds the
    // tables.
    sail->base.shape->sections[1].height = 0.25;
    ASSERT_EQ(sail->Initialise(), 1);
    for (int k = 0; k < 6; ++k) {
        const CSection& s = sail->base.shape->sections[k];
        const double h = sail->head.z * s.height;
        double e = 0;
        double x = 0;
        // Gives the end angles that follow from camber and draft alone. The total tables hold
        // these plus the station's own entry and exit, while the plain tables hold only the
        // station's values.
        SectionEndAngles(s.camber, s.draft, e, x);
        const struct {
            const CStaticSpline2d* table;
            double value;
        } cases[] = {{&sail->camberTable, s.camber},           {&sail->draftTable, s.draft},
                     {&sail->twistTable, s.twist + 3},         {&sail->entryTotalTable, s.entry + e},
                     {&sail->exitTotalTable, x + s.exit},      {&sail->entryTable, s.entry},
                     {&sail->exitTable, s.exit},               {&sail->entryTangentTable, s.tangents.entryTangent},
                     {&sail->exitTangentTable, s.tangents.exitTangent}, {&sail->topTangentTable, s.tangents.topTangent}};
        for (const auto& c : cases) {
            EXPECT_EQ(c.table->GetKnots().GetAt(k).x, h) << k;
            EXPECT_EQ(c.table->GetKnots().GetAt(k).y, c.value) << k;
        }
    }
}
