// Wire properties: unit forms, section figures, tuning conversions, edits that switch
// the tuning mode, and the stored record of every schema.
#include "rig/CableProperties.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace cablepropstest {

// 12 mm rod of 200 GPa, 8000 kg/m3, 1000 MPa.
CableProperties Rod()
{
    // Round figures keep the expected values easy to derive: the area is about 1.131e-4 m², so the
    // stiffness EA is about 2.262e7 N and the breaking load about 113100 N.
    BeamMaterial steel("CablePropsTestSteel", true);
    steel.SetYoungs(2.0e11);
    steel.SetDensity(8000.0);
    steel.SetBreakingLoadMPa(1000.0);
    CableProperties c;
    c.SetMaterial(steel);
    c.SetDiameterMM(12.0);
    return c;
}

// The beam material record inside a wire's record.
void CableRecordMaterial(rigfixture::Bytes& b, const char* name, double e)
{
    // Appends to the caller's buffer, so it has to be called exactly where the material sits in
    // the wire's record. Only the name and Young's modulus vary between callers.
    b.Class("BeamMaterial", 1).Double(0.3).Double(e).Double(7850.0).Double(0.3).Text(name).Bool(true).Double(0.0);
}

} // namespace cablepropstest

using namespace cablepropstest;

TEST(CablePropertiesTest, MillimetreFormsAndSectionFigures)
{
    CableProperties c = Rod();
    EXPECT_DOUBLE_EQ(c.GetDiameter().value, 0.012);
    EXPECT_DOUBLE_EQ(c.GetDiameterMM(), 12.0);
    c.SetTuningLengthMM(25.0);
    EXPECT_DOUBLE_EQ(c.GetTuningLength().value, 0.025);
    EXPECT_DOUBLE_EQ(c.GetTuningLengthMM(), 25.0);

    const double area = 0.012 * 0.012 * std::numbers::pi * 0.25;
    EXPECT_DOUBLE_EQ(c.GetArea(), area);
    EXPECT_DOUBLE_EQ(c.GetLinearDens(), area * 8000.0);
    // The custom breaking load is a figure of its own, not the wire's.
    c.SetCustomBreakingLoad(1.0);
    EXPECT_DOUBLE_EQ(c.GetBreakingLoad(), area * 1.0e9);
    EXPECT_DOUBLE_EQ(c.GetYoungsGPa(), 200.0);
    // The shear modulus is E / (2 * (1 + 0.3)), which is where 2.6 comes from.
    EXPECT_DOUBLE_EQ(c.GetShear(), 2.0e11 / 2.6);
    c.SetFinalLength(9.5);
    EXPECT_DOUBLE_EQ(c.GetTuningLengthFromFinal(10.0), 0.5);
}

TEST(CablePropertiesTest, TuningConversionsInvertEachOther)
{
    CableProperties c = Rod();
    const double ea = c.GetArea() * 2.0e11;
    c.SetTuningLoad(20000.0);
    const double shortening = c.GetTuningLengthFromLoad(10.0);
    // The stretch is exponential, not linear: the unstretched length is 10 / exp(T / EA). For
    // 20000 N that makes the wire about 8.84 mm shorter than 10 m.
    EXPECT_DOUBLE_EQ(shortening, 10.0 - 10.0 / std::exp(20000.0 / ea));
    c.SetTuningLength(shortening);
    EXPECT_NEAR(c.GetTuningLoadFromLength(10.0), 20000.0, 1e-6);

    // A tension reached at the final length: the unstretched length carries it there.
    c.SetUseFinalTension(true);
    // The load of 20000 set earlier now counts as the tension at this length. At 10.01 m the same
    // unstretched wire is pulled further, so its load must be higher.
    c.SetFinalLength(10.0);
    EXPECT_NEAR(c.GetTuningLoadFromLength(10.0), 20000.0, 1e-6);
    EXPECT_GT(c.GetTuningLoadFromLength(10.01), 20000.0);
}

TEST(CablePropertiesTest, EditsSwitchingTheTuningModeConvertAtTheWiresLength)
{
    // Length to load: the load the old shortening gave, plus the edit's delta.
    CableProperties byLength = Rod();
    byLength.SetTuningLength(0.01);
    // Read before the edit is applied, because the edit changes both the mode and the load. A
    // shortening of 0.01 on 10 m gives about 22631 N, so 23131 N is expected afterwards.
    const double loadBefore = byLength.GetTuningLoadFromLength(10.0);
    CableProperties edit = Rod();
    // Turns the fields into zero deltas, which is why the rod's own 12 mm is not added to the
    // target's diameter. It has to come before the 500 is set. The tuning mode is not added but
    // taken over as it stands.
    edit.InitAllToDelta(true);
    edit.SetTuningUseLoad(true);
    edit.SetTuningLoad(500.0);
    byLength.ApplyDelta(edit, 10.0);
    EXPECT_TRUE(byLength.TuningUseLoad());
    EXPECT_DOUBLE_EQ(byLength.GetTuningLoad().value, loadBefore + 500.0);
    // Untouched delta fields change nothing.
    EXPECT_DOUBLE_EQ(byLength.GetDiameter().value, 0.012);
    EXPECT_DOUBLE_EQ(byLength.GetTuningLength().value, 0.01);

    // Load to length: the shortening that load gave.
    CableProperties byLoad = Rod();
    byLoad.SetTuningUseLoad(true);
    byLoad.SetTuningLoad(20000.0);
    const double shortening = byLoad.GetTuningLengthFromLoad(10.0);
    // This edit never asks for load mode, so applying it switches the wire back to length, even
    // though all its deltas are zero.
    CableProperties toLength = Rod();
    toLength.InitAllToDelta(true);
    byLoad.ApplyDelta(toLength, 10.0);
    EXPECT_FALSE(byLoad.TuningUseLoad());
    EXPECT_DOUBLE_EQ(byLoad.GetTuningLength().value, shortening);

    // Leaving the final-tension mode turns the tension at the final length into the
    // load and shortening at the current length.
    CableProperties finalTension = Rod();
    finalTension.SetTuningUseLoad(true);
    finalTension.SetUseFinalTension(true);
    // The final length equals the length passed to the edit, so the tension carries over unchanged
    // and the shortening matches that of the load case above.
    finalTension.SetFinalLength(10.0);
    finalTension.SetTuningLoad(20000.0);
    CableProperties plain = Rod();
    plain.InitAllToDelta(true);
    plain.SetTuningUseLoad(true);
    finalTension.ApplyDelta(plain, 10.0);
    EXPECT_FALSE(finalTension.GetUseFinalTension());
    EXPECT_NEAR(finalTension.GetTuningLoad().value, 20000.0, 1e-6);
    EXPECT_NEAR(finalTension.GetTuningLength().value, shortening, 1e-12);
}

TEST(CablePropertiesTest, DefaultRecordMatchesItsGoldenBytesAndReadsBackWhole)
{
    CableProperties c;
    EXPECT_EQ(testsupport::Store(c), testsupport::Golden("rig/CableProperties_default.bin"));

    CableProperties edited = Rod();
    // Sets the delta flags as well, so that the round trip covers them and not just the values.
    edited.InitAllToDelta(true);
    edited.SetTuningLoad(750.0);
    edited.SetUseFinalTension(true);
    edited.SetFinalLength(12.5);
    edited.SetCustomBreakingLoad(9000.0);
    edited.SetEnabled(false);
    CableProperties read;
    testsupport::Load(read, testsupport::Store(edited));
    EXPECT_EQ(testsupport::Store(read), testsupport::Store(edited));
    // The enabled flag is not stored.
    EXPECT_TRUE(read.GetEnabled());
    GetGlobalSettings()->GetBeamMaterialLib().erase("CablePropsTestSteel");
}

// Each older schema: what it holds and which fields it leaves as they were.
TEST(CablePropertiesTest, ReadsEveryOlderSchema)
{
    // The load arrives with schema 3, the attachment weights with 4 and the final tension with 6.
    // Schema 5 adds no new figure but puts a delta flag after each value.
    struct Case {
        int schema;
        bool hasLoad, hasWeights, hasFinal;
    };
    const Case cases[] = {
        {1, false, false, false}, {2, false, false, false}, {3, true, false, false},
        {4, true, true, false},   {5, true, true, false},   {6, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.schema);
        rigfixture::Bytes b;
        b.Class("CableProperties", static_cast<WORD>(k.schema));
        if (k.schema < 5) {
            b.Double(0.008).Double(0.02);
            // Schema 1 alone has an extra int here. No field is checked against it, but the reader
            // must step over it or the material after it would be read from the wrong place.
            if (k.schema == 1)
                b.Int(77);
            CableRecordMaterial(b, "CablePropsTestOld", 1.5e11);
            if (k.hasLoad)
                b.Bool(true).Double(3000.0);
            if (k.hasWeights)
                b.Double(1.5).Double(2.5);
        } else {
            // Flags alternate between true and false, so a reader that mixed up neighbouring flags
            // would fail on the lower attachment weight.
            b.Double(0.008).Bool(true).Double(0.02).Bool(false);
            CableRecordMaterial(b, "CablePropsTestOld", 1.5e11);
            b.Bool(true).Double(3000.0).Bool(false).Double(1.5).Bool(true).Double(2.5).Bool(false);
            if (k.hasFinal)
                b.Bool(true).Double(11.0);
        }
        CableProperties c;
        // None of these schemas holds the custom breaking load, so a value set before loading must
        // survive it.
        c.SetCustomBreakingLoad(42.0);
        rigfixture::LoadWhole(c, b);
        EXPECT_DOUBLE_EQ(c.GetDiameter().value, 0.008);
        // Records older than schema 5 have no flags, and their values must come back as absolute
        // ones.
        EXPECT_EQ(c.GetDiameter().isDelta, k.schema >= 5);
        EXPECT_DOUBLE_EQ(c.GetTuningLength().value, 0.02);
        EXPECT_EQ(c.GetMaterialName(), "CablePropsTestOld");
        EXPECT_EQ(c.TuningUseLoad(), k.hasLoad);
        EXPECT_DOUBLE_EQ(c.GetTuningLoad().value, k.hasLoad ? 3000.0 : 0.0);
        EXPECT_DOUBLE_EQ(c.GetLowerAttachWeight().value, k.hasWeights ? 1.5 : 0.0);
        EXPECT_EQ(c.GetLowerAttachWeight().isDelta, k.schema >= 5);
        EXPECT_DOUBLE_EQ(c.GetUpperAttachWeight().value, k.hasWeights ? 2.5 : 0.0);
        EXPECT_EQ(c.GetUseFinalTension(), k.hasFinal);
        EXPECT_DOUBLE_EQ(c.GetFinalLength(), k.hasFinal ? 11.0 : 0.0);
        EXPECT_DOUBLE_EQ(c.GetCustomBreakingLoad().value, 42.0);
    }
    // The material library is global, so the test's entry is removed to keep it out of later
    // tests.
    GetGlobalSettings()->GetBeamMaterialLib().erase("CablePropsTestOld");
}
