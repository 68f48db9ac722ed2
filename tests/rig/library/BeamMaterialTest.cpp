// Beam materials: their library line, rejected and part-read lines, and copies.
#include "rig/library/BeamMaterial.h"

#include <gtest/gtest.h>

TEST(BeamMaterialTest, WritesTheDefaultLineAndReadsItBack)
{
    const BeamMaterial aluminium;
    CString line;
    aluminium.ToStr(line);
    // The line holds the version, the name up to the colon, then Young's modulus, Poisson's ratio,
    // density and breaking load with five decimals each.
    EXPECT_STREQ(line, "1 Aluminium:70000000000.00000 0.30000 2700.00000 0.00000");

    BeamMaterial steel("Steel 316", true);
    // The setters take GPa and MPa, while the plain getters return pascals: 193 becomes 193e9, and
    // 515 becomes 515e6.
    steel.SetYoungsGPa(193.0);
    steel.SetPoisson(0.29);
    steel.SetDensity(8000.0);
    steel.SetBreakingLoadMPa(515.0);
    steel.ToStr(line);
    BeamMaterial read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Steel 316");
    EXPECT_EQ(read.GetYoungs(), 193e9);
    EXPECT_EQ(read.GetPoisson(), 0.29);
    EXPECT_EQ(read.GetDensity(), 8000.0);
    EXPECT_EQ(read.GetBreakingLoad(), 515e6);
}

TEST(BeamMaterialTest, OnlyVersionOneIsReadAndTheIdIsTheNameSum)
{
    BeamMaterial m;
    // An unknown version is rejected before anything is assigned, so the material keeps its
    // default name and modulus.
    EXPECT_FALSE(m.FromStr("2 Steel:1 2 3 4"));
    EXPECT_EQ(m.GetName(), "Aluminium");
    EXPECT_EQ(m.GetYoungs(), 70e9);

    ASSERT_TRUE(m.FromStr("1 Rod bar:1 2 3 4"));
    EXPECT_EQ(m.GetName(), "Rod bar");
    EXPECT_EQ(m.GetYoungs(), 1.0);
    EXPECT_EQ(m.GetPoisson(), 2.0);
    EXPECT_EQ(m.GetDensity(), 3.0);
    EXPECT_EQ(m.GetBreakingLoad(), 4.0);
    // The id is the sum of the character codes of the name, here 634. It is not unique, as names
    // with the same letters in another order get the same id.
    EXPECT_EQ(m.GetId(), 82 + 111 + 100 + 32 + 98 + 97 + 114);
}

TEST(BeamMaterialTest, LineThatFailsPartWayKeepsWhatItRead)
{
    BeamMaterial m;
    // Reading stops at the x, where the density should be. Name, modulus and ratio have already
    // been replaced while the density keeps its default of 2700, so a false result does not mean
    // an unchanged material.
    EXPECT_FALSE(m.FromStr("1 Bad:5 6 x 8"));
    EXPECT_EQ(m.GetName(), "Bad");
    EXPECT_EQ(m.GetYoungs(), 5.0);
    EXPECT_EQ(m.GetPoisson(), 6.0);
    EXPECT_EQ(m.GetDensity(), 2700.0);
}

TEST(BeamMaterialTest, CopiesTakeNameConstantsAndFlagButNotTheId)
{
    BeamMaterial m;
    ASSERT_TRUE(m.FromStr("1 Rod:1 2 3 4"));
    m.SetUserData(true);
    ASSERT_NE(m.GetId(), 0);

    const BeamMaterial copy(m);
    // The id was set when the line was read, and the copy starts again at 0. Code that needs the
    // id can't take it from a copied material.
    EXPECT_EQ(copy.GetId(), 0);
    EXPECT_EQ(copy.GetName(), "Rod");
    EXPECT_TRUE(copy.IsUserData());
    EXPECT_EQ(copy.GetBreakingLoad(), 4.0);

    // This constructor takes the name from its first argument and the constants from the second.
    const BeamMaterial renamed("Rod 2", m);
    EXPECT_EQ(renamed.GetName(), "Rod 2");
    EXPECT_EQ(renamed.GetDensity(), 3.0);
}

// --- Archive and the beam material library ------------------------------------------

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

namespace {
// Reads a stored record through LoadMaterialCheckLib, the way in that consults the library, and
// not through plain Serialize. The archive is declared after its file so that it is destroyed
// first.
void LoadChecked(BeamMaterial& into, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    into.LoadMaterialCheckLib(ar);
}
} // namespace

TEST(BeamMaterialTest, DefaultRecordMatchesItsGoldenBytesAndTheSecondPoissonRatioIsKept)
{
    BeamMaterial aluminium;
    EXPECT_EQ(testsupport::Store(aluminium), testsupport::Golden("rig/BeamMaterial_default.bin"));

    // The record holds the Poisson ratio twice; the second is the one read.
    rigfixture::Bytes fixture;
    // The numbers are the first Poisson ratio, Young's modulus, density and the second ratio.
    // Because 0.1 and 0.28 differ, the check shows which of the two is kept.
    fixture.Class("BeamMaterial", 1).Double(0.1).Double(2.0e11).Double(7850.0).Double(0.28);
    fixture.Text("Steel").Bool(true).Double(5.0e8);
    BeamMaterial steel;
    rigfixture::LoadWhole(steel, fixture);
    EXPECT_EQ(steel.GetPoisson(), 0.28);
    EXPECT_EQ(steel.GetYoungs(), 2.0e11);
    EXPECT_EQ(steel.GetDensity(), 7850.0);
    EXPECT_EQ(steel.GetName(), "Steel");
    EXPECT_TRUE(steel.IsUserData());
    EXPECT_EQ(steel.GetBreakingLoad(), 5.0e8);
}

TEST(BeamMaterialTest, LoadingAgainstTheLibraryTakesItsConstantsOrAddsTheMaterial)
{
    // This library is reached through the global settings and outlives the test, so the test uses
    // names of its own and erases them at the end.
    auto& library = GetGlobalSettings()->GetBeamMaterialLib();
    auto* known = new BeamMaterial("BeamTestKnown", true);
    known->SetYoungs(1.0e11);
    library.Add(known);

    BeamMaterial stored("BeamTestKnown", true);
    stored.SetYoungs(3.0e11);
    BeamMaterial resolved;
    LoadChecked(resolved, testsupport::Store(stored));
    // The stored modulus is 3.0e11 and the library's is 1.0e11. When the name is known the
    // library's constants win over those of the record.
    EXPECT_EQ(resolved.GetYoungs(), 1.0e11);

    BeamMaterial fresh("BeamTestNew", true);
    fresh.SetDensity(1234.0);
    BeamMaterial added;
    LoadChecked(added, testsupport::Store(fresh));
    EXPECT_EQ(added.GetDensity(), 1234.0);
    // For an unknown name the stored constants are used, and the material is also entered into the
    // library under its name.
    ASSERT_NE(library.Find("BeamTestNew"), nullptr);
    EXPECT_EQ(library.Find("BeamTestNew")->GetDensity(), 1234.0);

    library.erase("BeamTestKnown");
    library.erase("BeamTestNew");
}
