// Beam and cable elements: kinds, sections, preload, initial moments and the stored
// record of the current and older schemas.
#include "rig/beam/BeamElem.h"

#include "rig/CableProperties.h"
#include "rig/library/BeamMaterial.h"
#include "rig/library/CompositeMaterial.h"

#include "../RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace beamelemtest {
// Must match the value used for the computed sections. EXPECT_DOUBLE_EQ allows four units in the
// last place, and pi to full double precision is about seven away from this shorter value.
constexpr double kPi = 3.14159265358979;
constexpr double kQuarterPi = 0.7853981633974475;
} // namespace beamelemtest

using namespace beamelemtest;

// The kinds seen here are 0 for a spreader, 1 for an attachment, 2 for a cable and 3 for a wire
// with a final tension. A tuning load alone leaves a wire at 2, and so does the constructor
// without node numbers, even when the final tension is set.
TEST(BeamElemTest, SolverKindFollowsTheMemberAndTheWiresTuning)
{
    EXPECT_EQ(BeamElem(BeamElem::Attachment, 0.1, 0.1, 0, 1, 0, 0).solverKind, 1);
    EXPECT_EQ(BeamElem(BeamElem::Cable, 0.1, 0.1, 0, 1, -1, 0).solverKind, 2);
    EXPECT_EQ(BeamElem(BeamElem::Spreader, 0.1, 0.1, 0, 1, 0, 2).solverKind, 0);

    CableProperties wire;
    wire.SetTuningUseLoad(true);
    wire.SetTuningLoad(1200.0);
    EXPECT_EQ(BeamElem(wire, 3, 4).solverKind, 2);
    wire.SetUseFinalTension(true);
    const BeamElem tensioned(wire, 3, 4);
    EXPECT_EQ(tensioned.solverKind, 3);
    EXPECT_EQ(BeamElem(wire).solverKind, 2);
    EXPECT_EQ(tensioned.type, BeamElem::Cable);
    EXPECT_EQ(tensioned.mastIndex, -1);
    EXPECT_TRUE(tensioned.preloadIsLoad);
    EXPECT_EQ(tensioned.preload, 1200.0);
    EXPECT_EQ(tensioned.sectionLong, wire.GetDiameter().value);
    EXPECT_EQ(tensioned.node1Id, 4);
}

TEST(BeamElemTest, TypeTextsAndSpreaderSections)
{
    // The types are given as numbers, so values without a text can be tried too: 9, 10, 11 and -1
    // must give an empty string. A jumper does not count as a spreader section, although a diamond
    // does.
    const struct {
        int type;
        const char* text;
        bool spreaderSection;
    } cases[] = {{0, "Mast", false},    {4, "Spreader", true}, {7, "Diamond", true},
                 {8, "Jumper", false},  {9, "", false},         {10, "", false},
                 {11, "", false},       {-1, "", false}};
    for (const auto& c : cases) {
        BeamElem e;
        e.type = static_cast<BeamElem::Type>(c.type);
        EXPECT_EQ(e.GetTypeString(), c.text) << c.type;
        EXPECT_EQ(e.IsSpreaderSection(), c.spreaderSection) << c.type;
    }
}

TEST(BeamElemTest, ComputedSectionIsHollowOnlyWhileTheWallFitsAndScalesWireMoments)
{
    // 0.1 m across, 0.2 m fore and aft: semi-axes 0.05 and 0.1.
    BeamElem thick(BeamElem::MastSegment, 0.2, 0.1, 0, 1, 0, 0);
    // A wall of 0.06 is thicker than the smaller semi-axis of 0.05 and would leave a negative
    // inner axis, so the section is taken as solid. The factor 2.0 passed next changes nothing,
    // because this is not a wire.
    thick.wallThickness = 0.06;
    thick.SetComputedSection(2.0);
    EXPECT_DOUBLE_EQ(thick.GetArea(), kPi * 0.05 * 0.1);
    // The moments are those of an ellipse, pi/4 times one semi-axis times the cube of the other:
    // 0.001 is 0.1 cubed and 0.000125 is 0.05 cubed.
    EXPECT_DOUBLE_EQ(thick.GetStaticMoment().y, kQuarterPi * 0.05 * 0.001);
    EXPECT_DOUBLE_EQ(thick.GetStaticMoment().z, kQuarterPi * 0.1 * 0.000125);

    BeamElem hollow = thick;
    // Now the wall fits, and an inner ellipse with semi-axes 0.04 and 0.09 is taken away from area
    // and moments. The x moment is the sum of the other two.
    hollow.wallThickness = 0.01;
    hollow.SetComputedSection(2.0);
    EXPECT_DOUBLE_EQ(hollow.GetArea(), kPi * 0.05 * 0.1 - kPi * 0.04 * 0.09);
    const double iy = kQuarterPi * 0.05 * 0.001 - kQuarterPi * 0.04 * 0.09 * 0.09 * 0.09;
    const double iz = kQuarterPi * 0.1 * 0.000125 - kQuarterPi * 0.09 * 0.04 * 0.04 * 0.04;
    EXPECT_DOUBLE_EQ(hollow.GetStaticMoment().y, iy);
    EXPECT_DOUBLE_EQ(hollow.GetStaticMoment().x, iy + iz);

    BeamElem wire(BeamElem::Cable, 0.01, 0.01, 0, 1, -1, 0);
    wire.wallThickness = 0.001; // a wire is always solid
    wire.SetComputedSection(1.0);
    const BeamElem plain = wire;
    wire.SetComputedSection(2.0);
    EXPECT_DOUBLE_EQ(wire.GetArea(), plain.GetArea());
    // The factor acts like a scaled diameter, which enters a moment to the fourth power: 2 gives
    // 16. The area stays unscaled, so the wire's axial stiffness does not change with it.
    EXPECT_DOUBLE_EQ(wire.GetStaticMoment().x, 16.0 * plain.GetStaticMoment().x);
    EXPECT_DOUBLE_EQ(wire.GetStaticMoment().z, 16.0 * plain.GetStaticMoment().z);
}

TEST(BeamElemTest, PreloadAndInitialMomentsOfIsotropicAndLaminateElements)
{
    BeamElem e(BeamElem::Cable, 0.01, 0.01, 0, 1, -1, 0);
    e.area = 1e-4;
    e.youngs = 2e11;
    EXPECT_EQ(e.GetPreLoad(10.0), 0.0);
    e.preload = 0.01;
    // The preload is a shortening of 0.01 on a length of 10, turned into a force by logarithmic
    // strain. Area times modulus is 1e-4 * 2e11 = 2e7, which gives about 20010. With the load flag
    // set, the preload is returned as it is and the length plays no part.
    EXPECT_DOUBLE_EQ(e.GetPreLoad(10.0), 2e7 * std::log(10.0 / 9.99));
    e.preloadIsLoad = true;
    e.preload = 1234.0;
    EXPECT_EQ(e.GetPreLoad(10.0), 1234.0);

    BeamElem mast(BeamElem::MastSegment, 0.2, 0.1, 0, 1, 0, 0);
    mast.youngs = 7e10;
    mast.SetCustomSection(Point3d(3e-6, 2e-6, 1e-6), 0.001);
    mast.density = 2700.0;
    mast.ComputeYMoments(0.01, Point3d(0, 0, 0), Point3d(0, 0, 2));
    EXPECT_DOUBLE_EQ(mast.initialMomentY0, 2.0 * 7e10 * 2e-6 * 0.01 / 2.0);
    EXPECT_DOUBLE_EQ(mast.initialMomentY1, -mast.initialMomentY0);
    EXPECT_DOUBLE_EQ(mast.GetLinearDensity(), 2.7);

    // A laminate element: entry 14 holds 4 EI, and its density is already per metre.
    CompositeMaterial laminate;
    mast.SetCompositeMaterial(laminate, Point2d(0.0, 0.0), false, false);
    // The matrix is six by six in one vector, so entry 14 is row 2, column 2, counted from zero.
    // The size is asserted before that entry is read below. Dividing 4 EI by 4 matches the
    // isotropic formula at length 2.
    ASSERT_EQ(mast.elasticMatrix.size(), 36u);
    EXPECT_DOUBLE_EQ(mast.GetLinearDensity(), mast.density);
    mast.ComputeYMoments(0.01, Point3d(0, 0, 0), Point3d(0, 0, 2));
    EXPECT_DOUBLE_EQ(mast.initialMomentY0, mast.elasticMatrix[14] * 0.01 / 4.0);
    EXPECT_DOUBLE_EQ(mast.GetPreLoad(10.0), 0.0);
}

TEST(BeamElemTest, SwapIndicesRenamesEitherEnd)
{
    // Both ends match here, so they must be renamed in one step. Changing 3 to 7 and then 7 to 3
    // would leave both ends at 3. The second element shows that an end with neither number stays
    // as it is.
    BeamElem a(BeamElem::MastSegment, 0.1, 0.1, 3, 7, 0, 0);
    a.swap_indices(3, 7);
    EXPECT_EQ(a.node0Id, 7);
    EXPECT_EQ(a.node1Id, 3);
    BeamElem b(BeamElem::MastSegment, 0.1, 0.1, 7, 9, 0, 0);
    b.swap_indices(3, 7);
    EXPECT_EQ(b.node0Id, 3);
    EXPECT_EQ(b.node1Id, 9);
}

TEST(BeamElemTest, DefaultRecordMatchesItsGoldenBytesAndAFullOneReadsBack)
{
    BeamElem e;
    EXPECT_EQ(testsupport::Store(e), testsupport::Golden("rig/BeamElem_default.bin"));

    BeamElem full(BeamElem::Diamond, 0.05, 0.03, 4, 5, 1, 2);
    full.preload = 0.002;
    full.preloadIsLoad = true;
    full.initialMomentY0 = 1.5;
    full.endMoment1 = Point3d(0, 2, 3);
    full.SetCustomSection(Point3d(1e-7, 2e-7, 3e-7), 4e-4);
    full.T2 = 0.003;
    full.node1Weight = 0.4;
    full.maxWidthPosition = 0.4;
    BeamElem read;
    testsupport::Load(read, testsupport::Store(full));
    EXPECT_EQ(testsupport::Store(read), testsupport::Store(full));
    EXPECT_EQ(read.partIndex, 0); // not stored

    // The section's transverse dimension is stored before the fore-and-aft one, the
    // load flag before the preload.
    const std::vector<BYTE> bytes = testsupport::Store(full);
    rigfixture::Bytes head;
    head.Class("BeamElem", 12).Int(4).Int(5).Double(0.03).Double(0.05).Int(0);
    head.Double(0).Double(0).Double(0).Double(0).Double(0).Bool(true).Double(0.002).Int(7);
    // The three-iterator std::equal does not check the length of the second range, so the stored
    // bytes must be at least as long as the expected head.
    ASSERT_GE(bytes.size(), head.Get().size());
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), bytes.begin()));
}

// Every value of an element distinct, so that any two swapped in the stored record
// show; a record cut anywhere is an end of file.
TEST(BeamElemTest, RecordLaysEveryValueInItsPlace)
{
    BeamElem e;
    e.node0Id = 3;
    e.node1Id = 4;
    e.sectionTran = 0.5;
    e.sectionLong = 0.25;
    e.solverKind = 2;
    e.axialForce = 11;
    e.density = 12;
    e.youngs = 13;
    e.shear = 14;
    e.wallThickness = 15;
    e.preloadIsLoad = true;
    e.preload = 16;
    e.type = BeamElem::Jumper;
    e.initialMomentY0 = 17;
    e.initialMomentY1 = 18;
    e.endMoment0 = Point3d(19, 20, 21);
    e.endMoment1 = Point3d(22, 23, 24);
    e.area = 25;
    e.staticMoment = Point3d(26, 27, 28);
    e.X0 = 29;
    e.T1 = 30;
    e.T2 = 31;
    e.T3 = 32;
    e.mastIndex = 5;
    e.node0Weight = 33;
    e.node1Weight = 34;
    e.maxWidthPosition = 0.375;

    rigfixture::Bytes expected;
    expected.Class("BeamElem", 12).Int(3).Int(4).Double(0.5).Double(0.25).Int(2);
    for (double v : {11, 12, 13, 14, 15})
        expected.Double(v);
    expected.Bool(true).Double(16).Int(static_cast<int>(BeamElem::Jumper));
    for (double v : {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32})
        expected.Double(v);
    expected.Int(5).Double(33).Double(34).Double(0.375);
    EXPECT_EQ(testsupport::Store(e), expected.Get());

    BeamElem read;
    rigfixture::LoadWhole(read, expected);
    EXPECT_EQ(testsupport::Store(read), expected.Get());
    EXPECT_EQ(read.type, BeamElem::Jumper);

    // Cuts off just the last byte, then half the record. Both must raise the archive exception, so
    // a record that is complete but for its last value is still refused.
    for (size_t keep : {expected.Get().size() - 1, expected.Get().size() / 2}) {
        std::vector<BYTE> cut = expected.Get();
        cut.resize(keep);
        BeamElem partial;
        EXPECT_THROW(testsupport::Load(partial, cut), CArchiveException) << keep;
    }
}

TEST(BeamElemTest, OlderSchemasReadTheirOwnLayout)
{
    // Schema 1: a beam flag where the kind stands, no load flag, no mast index.
    auto schema1 = [](bool isBeam, int type) {
        rigfixture::Bytes b;
        b.Class("BeamElem", 1).Int(1).Int(2).Double(0.01).Double(0.02).Bool(isBeam);
        b.Double(10).Double(2700).Double(7e10).Double(2.6e10).Double(0.002).Double(0.005).Int(type);
        return b;
    };
    BeamElem beam;
    // Set beforehand to show that loading schema 1 clears the load flag, so its preload is taken
    // as a length and not as a force.
    beam.preloadIsLoad = true;
    rigfixture::LoadWhole(beam, schema1(true, 0));
    EXPECT_EQ(beam.solverKind, 0);
    EXPECT_FALSE(beam.preloadIsLoad);
    EXPECT_EQ(beam.preload, 0.005);
    EXPECT_EQ(beam.mastIndex, 0);
    BeamElem wire;
    rigfixture::LoadWhole(wire, schema1(false, 5));
    // A false beam flag becomes solver kind 2 and a true one kind 0. The mast index is not in the
    // record either: type 5 gets -1 and type 0 gets 0.
    EXPECT_EQ(wire.solverKind, 2);
    EXPECT_EQ(wire.mastIndex, -1);

    // Schema 7 holds one dropped flag after the section; schema 8 does not.
    for (int schema : {7, 8}) {
        rigfixture::Bytes b;
        b.Class("BeamElem", static_cast<WORD>(schema)).Int(1).Int(2).Double(0.01).Double(0.02).Int(2);
        b.Double(10).Double(2700).Double(7e10).Double(2.6e10).Double(0.0).Bool(false).Double(0.0).Int(5);
        b.Double(0.5).Double(-0.5);
        // Six different numbers fill the two end moments, so the 6.0 expected in the last
        // component shows that both were read whole and in order.
        b.Double(1).Double(2).Double(3).Double(4).Double(5).Double(6);
        b.Double(7.8e-5).Double(1e-9).Double(2e-9).Double(3e-9);
        if (schema == 7)
            b.Bool(true);
        BeamElem e;
        // Neither schema holds this value, and loading must leave it at 0.25. The maximum width
        // position is missing too and keeps its default of 0.5.
        e.X0 = 0.25;
        rigfixture::LoadWhole(e, b);
        EXPECT_EQ(e.initialMomentY1, -0.5) << schema;
        EXPECT_EQ(e.endMoment1.z, 6.0) << schema;
        EXPECT_EQ(e.area, 7.8e-5) << schema;
        EXPECT_EQ(e.staticMoment.z, 3e-9) << schema;
        EXPECT_EQ(e.mastIndex, -1) << schema;
        EXPECT_EQ(e.X0, 0.25) << schema;
        EXPECT_EQ(e.maxWidthPosition, 0.5) << schema;
    }
}
