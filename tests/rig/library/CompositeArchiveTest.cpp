// Stored ply materials and laminates: their records of every schema, and how a
// document's materials meet the ply, laminate and beam material libraries.
#include "rig/library/CompositeMaterial.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "../RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace comparchivetest {

void BeamPart(rigfixture::Bytes& b, const char* name, double e)
{
    // The two Poisson ratios differ on purpose: the reader keeps the second, so a ply built on
    // this part reports 0.25 and not 0.3.
    b.Class("BeamMaterial", 1).Double(0.3).Double(e).Double(1600.0).Double(0.25).Text(name).Bool(true).Double(0.0);
}

// A template, because plies, laminates and beam materials each offer LoadMaterialCheckLib and the
// library test below runs all three through it.
template <class T>
void LoadChecked(T& into, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    into.LoadMaterialCheckLib(ar);
}

} // namespace comparchivetest

using namespace comparchivetest;

TEST(CompositeArchiveTest, DefaultRecordsMatchTheirGoldenBytesAndNameCObjectAsBase)
{
    CompositeBaseMaterial ply;
    EXPECT_EQ(testsupport::Store(ply), testsupport::Golden("rig/CompositeBaseMaterial_default.bin"));
    CompositeMaterial laminate;
    EXPECT_EQ(testsupport::Store(laminate), testsupport::Golden("rig/CompositeMaterial_default.bin"));
    // The runtime class information names CObject as the base, although a ply also answers the
    // beam material's getters.
    EXPECT_STREQ(RUNTIME_CLASS(CompositeBaseMaterial)->m_pBaseClass->m_lpszClassName, "CObject");
}

TEST(CompositeArchiveTest, PlyRecordsOfOlderSchemasAndMixturesRecomputedOnReading)
{
    // Schema 1: the beam part and the three moduli only.
    rigfixture::Bytes one;
    one.Class("CompositeBaseMaterial", 1);
    BeamPart(one, "Old ply", 9e10);
    one.Double(1.3e11).Double(9e9).Double(5e9);
    CompositeBaseMaterial a;
    // A thickness other than the default is set first, to show that a schema 1 record, which has
    // none, leaves it as it was.
    a.SetThickness(0.0003);
    rigfixture::LoadWhole(a, one);
    EXPECT_EQ(a.GetName(), "Old ply");
    EXPECT_EQ(a.GetPoisson(), 0.25);
    EXPECT_EQ(a.GetYoungs1(), 1.3e11);
    EXPECT_EQ(a.GetShear(), 5e9);
    EXPECT_FALSE(a.GetIsMixture());
    EXPECT_EQ(a.GetThickness(), 0.0003);

    // Schema 2: a mixture without its thickness; the derived constants are computed.
    rigfixture::Bytes two;
    two.Class("CompositeBaseMaterial", 2);
    BeamPart(two, "Mix ply", 9e10);
    two.Double(1).Double(2).Double(3).Bool(true);
    // The pairs belong to the two constituents: moduli, Poisson ratios, two further values of 1,
    // and densities. The closing 0.6 is the share of the first constituent.
    two.Double(1e11).Double(2e10).Double(0.1).Double(0.3).Double(1).Double(1).Double(1800).Double(1200).Double(0.6);
    CompositeBaseMaterial b;
    rigfixture::LoadWhole(b, two);
    EXPECT_TRUE(b.GetIsMixture());
    // The stored modulus of 1 is replaced by the mixture value, 0.6 * 1e11 + 0.4 * 2e10 = 6.8e10.
    // The density follows the same rule and gives 1560.
    EXPECT_DOUBLE_EQ(b.GetYoungs1(), 0.6 * 1e11 + 0.4 * 2e10);
    // The second shear modulus is E / (2 * (1 + ratio)) for the second constituent, so 2e10 / (2 *
    // 1.3).
    EXPECT_DOUBLE_EQ(b.GetShear2(), 2e10 / 2.6);
    EXPECT_DOUBLE_EQ(b.GetDensity(), 0.6 * 1800 + 0.4 * 1200);
    EXPECT_EQ(b.GetThickness(), 0.0001);
}

TEST(CompositeArchiveTest, LaminateOfSchemaOneReadsItsPliesAndDropsItsExtraNumbers)
{
    // Two schema-1 plies (no thickness stored), the angles, then two dropped numbers.
    rigfixture::Bytes b;
    b.Class("CompositeMaterial", 1).Text("Old laminate").Int(2);
    b.Class("CompositeBaseMaterial", 1);
    BeamPart(b, "First ply", 9e10);
    b.Double(1).Double(2).Double(3);
    b.Class("CompositeBaseMaterial", 1);
    BeamPart(b, "Second ply", 8e10);
    b.Double(4).Double(5).Double(6);
    // The angles come after all the plies and not with each one. The 99 and 98 behind them must be
    // read as well, or whatever follows in a document would be misread.
    b.Double(0.25).Double(-0.25).Double(99).Double(98);
    CompositeMaterial lam;
    rigfixture::LoadWhole(lam, b);
    EXPECT_EQ(lam.GetName(), "Old laminate");
    ASSERT_EQ(lam.GetNumberPlies(), 2);
    CString name;
    double angle = 0;
    double thickness = 0;
    ASSERT_TRUE(lam.GetPlyData(1, name, angle, thickness));
    EXPECT_EQ(name, "Second ply");
    EXPECT_EQ(angle, -0.25);
    EXPECT_EQ(thickness, 0.0001);
    // GetYoungs1 is the first of the ply's own three moduli, while GetYoungs comes from the nested
    // beam part. The two are stored separately and need not agree.
    EXPECT_EQ(lam.GetPlyList()[0].GetYoungs1(), 1.0);
    EXPECT_EQ(lam.GetPlyList()[1].GetYoungs(), 8e10);
}

TEST(CompositeArchiveTest, StoredCountsAreCheckedBeforeAnythingIsMade)
{
    for (int count : {-1, 1000000}) {
        rigfixture::Bytes b;
        // Nothing follows the count, so a reader that trusted it would try to make a million plies
        // or a negative number of them. The laminate must still have its four default plies after
        // the exception.
        b.Class("CompositeMaterial", 2).Text("Short").Int(count);
        CompositeMaterial lam;
        EXPECT_THROW(testsupport::Load(lam, b.Get()), CArchiveException) << count;
        EXPECT_EQ(lam.GetNumberPlies(), 4) << count;
    }
}

TEST(CompositeArchiveTest, LibraryEntriesReplaceStoredOnesAndNewOnesJoinUnlessTheirNameBreaksALine)
{
    GlobalSettings& settings = *GetGlobalSettings();
    auto* known = new CompositeBaseMaterial(CString("CompArchKnownPly"), true);
    known->SetYoungs1(2e11);
    settings.GetCompositeBaseMaterialLib().Add(known);
    CompositeBaseMaterial stored(CString("CompArchKnownPly"), true);
    stored.SetYoungs1(5e10);
    CompositeBaseMaterial ply;
    LoadChecked(ply, testsupport::Store(stored));
    EXPECT_EQ(ply.GetYoungs1(), 2e11);

    auto* knownLam = new CompositeMaterial(CString("CompArchKnownLam"));
    // Six plies differ from the four a new laminate has, so the count tells whether the library's
    // entry or the stored one was taken.
    knownLam->SetNumPlies(6);
    settings.GetCompositeMaterialLib().Add(knownLam);
    CompositeMaterial storedLam(CString("CompArchKnownLam"));
    CompositeMaterial lam;
    LoadChecked(lam, testsupport::Store(storedLam));
    EXPECT_EQ(lam.GetNumberPlies(), 6);

    CompositeMaterial fresh(CString("CompArchNewLam"));
    fresh.SetNumPlies(2);
    // The target still holds the six plies from the load before. An unknown laminate replaces them
    // with its own two and joins the library.
    LoadChecked(lam, testsupport::Store(fresh));
    EXPECT_EQ(lam.GetNumberPlies(), 2);
    ASSERT_NE(settings.GetCompositeMaterialLib().Find("CompArchNewLam"), nullptr);

    // Names the library's lines would split: used as stored, kept out of the library.
    for (const char* bad : {"CompArch:Split", "CompArch;Ply", "CompArch@Angle", "CompArch\nLine"}) {
        // The material itself has to load with its name and plies intact, since a document may use
        // such a name. Only the entry in the library is withheld, for laminates and beam materials
        // alike.
        CompositeMaterial odd{CString(bad)};
        odd.SetNumPlies(3);
        CompositeMaterial into;
        LoadChecked(into, testsupport::Store(odd));
        EXPECT_EQ(into.GetName(), bad);
        EXPECT_EQ(into.GetNumberPlies(), 3);
        EXPECT_EQ(settings.GetCompositeMaterialLib().Find(bad), nullptr) << bad;
        BeamMaterial oddBeam(CString(bad), true);
        BeamMaterial beam;
        LoadChecked(beam, testsupport::Store(oddBeam));
        EXPECT_EQ(beam.GetName(), bad);
        EXPECT_EQ(settings.GetBeamMaterialLib().Find(bad), nullptr) << bad;
    }

    // A laminate refreshed from the ply library takes the entries of its plies' names.
    CompositeMaterial refreshed;
    // Only ply 1 carries the known name, with a modulus of 5e10. After the refresh it has the
    // library's 2e11 while ply 0 is at 7e10, so entries are matched by name, ply by ply.
    refreshed.SetPly(1, 0.0, stored);
    refreshed.UpdateFromBaseLibrary(settings.GetCompositeBaseMaterialLib());
    EXPECT_EQ(refreshed.GetPlyList()[1].GetYoungs1(), 2e11);
    EXPECT_EQ(refreshed.GetPlyList()[0].GetYoungs1(), 7e10);

    // The libraries are shared with other tests in the same process, so the three added entries
    // are removed. The names with separators never joined and need no cleanup.
    settings.GetCompositeBaseMaterialLib().erase("CompArchKnownPly");
    settings.GetCompositeMaterialLib().erase("CompArchKnownLam");
    settings.GetCompositeMaterialLib().erase("CompArchNewLam");
}
