// Ply materials: their library line after the beam part, the mixture computation on
// copies and reads, and lines without a ply part.
#include "rig/library/CompositeBaseMaterial.h"

#include <gtest/gtest.h>

TEST(CompositeBaseMaterialTest, WritesItsLineAfterTheBeamPartAndReadsItBack)
{
    CompositeBaseMaterial ply("Ply", true);
    CString line;
    ply.ToStr(line);
    EXPECT_STREQ(line, "1 Ply:70000000000.00000 0.30000 2700.00000 0.00000"
                       "::3 70000000000.00000 70000000000.00000 20000000000.00000 0.00010"
                       " 0 0.60000"
                       " 100000000000.00000 0.10000 10000000000.00000"
                       " 20000000000.00000 0.30000 5000000000.00000"
                       " 0.00000 0.00000");

    ply.SetYoungs1GPa(135.0);
    ply.SetYoungs2GPa(9.5);
    ply.SetShearGPa(4.5);
    ply.SetThicknessMM(0.25);
    ply.ToStr(line);
    CompositeBaseMaterial read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Ply");
    EXPECT_EQ(read.GetYoungs1(), 135e9);
    EXPECT_EQ(read.GetYoungs2(), 9.5e9);
    EXPECT_EQ(read.GetShear(), 4.5e9);
    EXPECT_EQ(read.GetThickness(), 0.00025);
    EXPECT_FALSE(read.GetIsMixture());

    // The ply line reads as a beam material line as well.
    BeamMaterial beam;
    EXPECT_TRUE(beam.FromStr(line));
    EXPECT_EQ(beam.GetName(), "Ply");
}

TEST(CompositeBaseMaterialTest, MixturePlyTakesDerivedConstantsWhenCopied)
{
    CompositeBaseMaterial ply;
    ply.SetVolumeFrac(0.6);
    // Setters do not run the mixture computation.
    EXPECT_EQ(ply.GetYoungs1(), 70e9);

    const CompositeBaseMaterial copy(ply);
    EXPECT_NEAR(copy.GetYoungs1(), 68e9, 1e-3);
    double e = 0.0, nu = 0.0, g = 0.0;
    copy.GetFiberProp(e, nu, g);
    EXPECT_DOUBLE_EQ(g, 100e9 / 2.2);
    copy.GetMatrixProp(e, nu, g);
    EXPECT_DOUBLE_EQ(g, 20e9 / 2.6);
    EXPECT_DOUBLE_EQ(copy.GetShear2(), 20e9 / 2.6);
    EXPECT_DOUBLE_EQ(copy.GetPoisson1(), 0.6 * 0.1 + 0.4 * 0.3);
    // Zero fibre and matrix densities give a massless mixture ply.
    EXPECT_EQ(copy.GetDensity(), 0.0);
}

TEST(CompositeBaseMaterialTest, MixtureLineRunsTheMixtureComputation)
{
    CompositeBaseMaterial ply;
    ply.SetVolumeFrac(0.6);
    CString line;
    ply.ToStr(line);

    CompositeBaseMaterial read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_TRUE(read.GetIsMixture());
    EXPECT_NEAR(read.GetYoungs1(), 68e9, 1e-3);
}

TEST(CompositeBaseMaterialTest, LineWithOnlyTheBeamPartKeepsThePlyValues)
{
    CompositeBaseMaterial ply;
    ply.SetThickness(0.0003);
    ASSERT_TRUE(ply.FromStr("1 Glass:72000000000 0.22 2540 0"));
    EXPECT_EQ(ply.GetName(), "Glass");
    EXPECT_EQ(ply.GetYoungs(), 72e9);
    EXPECT_EQ(ply.GetThickness(), 0.0003);
    EXPECT_EQ(ply.GetYoungs1(), 70e9);

    // A version 2 ply part has no thickness; version 1 no densities.
    CompositeBaseMaterial v2;
    ASSERT_TRUE(v2.FromStr("1 P:1 0.3 2 0::2 5 6 7 1 0.5 8 0.2 9 10 0.3 11 1200 1300"));
    EXPECT_EQ(v2.GetThickness(), 0.0001);
    double fibre = 0.0, matrix = 0.0;
    v2.GetDensity(fibre, matrix);
    EXPECT_EQ(fibre, 1200.0);
    EXPECT_EQ(matrix, 1300.0);
    EXPECT_EQ(v2.GetDensity(), 0.5 * 1200.0 + 0.5 * 1300.0);

    CompositeBaseMaterial bad;
    EXPECT_FALSE(bad.FromStr("2 P:1 0.3 2 0::3 5 6"));
    // A zero matrix modulus gives the mixture no finite moduli: its written line
    // would carry "nan" and lose the ply part on the next reading.
    EXPECT_FALSE(bad.FromStr("1 P:1 0.3 2 0::3 5 6 7 0.1 1 0.5 8 0.2 9 0 0.3 11 1200 1300"));
    EXPECT_TRUE(bad.FromStr("1 P:1 0.3 2 0::3 5 6 7 0.1 1 0.5 8 0.2 9 10 0.3 11 1200 1300"));
}
