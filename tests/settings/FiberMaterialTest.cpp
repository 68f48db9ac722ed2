// Fibre materials: the library line of every version, derived values, the document
// archive and the X7MP machine block.
#include "settings/FiberMaterial.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/LibraryTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The sample most tests share. The constructor takes density before denier, while the text line
// holds them the other way round. Except for 0.36, its numeric constants are exact in single
// precision, so exact comparisons after a round trip work for them.
FiberMaterial aramid()
{
    FiberMaterial m("Aramid 1", 70000.0, 1200.5, 0.36, 1440.0, 1580.0);
    m.SetGlueFraction(0.25);
    m.SetLinkShearModulus(true);
    // The last argument is the alpha, which comes back as the fourth colour number of the line.
    m.SetColor(colourRef(static_cast<unsigned char>(255), 128, 0, 204));
    return m;
}

TEST(FiberMaterialTest, WritesTheVersion6LineWithDenierBeforeDensity)
{
    CString line;
    aramid().ToStr(line);
    EXPECT_EQ(line, "Ver6 Aramid 1:70000.00000 1200.50000 0.36000 1580.00000 1440.00000 0.25000: 1 0 255, 128, 0, 204");
}

TEST(FiberMaterialTest, LineRoundTripKeepsSinglePrecisionValues)
{
    const FiberMaterial original = aramid();
    CString line;
    original.ToStr(line);
    FiberMaterial back;
    ASSERT_TRUE(back.FromStr(line));
    EXPECT_EQ(back.GetName(), "Aramid 1");
    // The id is not in the line; it is worked out from the name again, so equal names give equal
    // ids.
    EXPECT_EQ(back.GetId(), original.GetId());
    EXPECT_EQ(back.GetYoungs(), 70000.0);
    // Numbers pass through single precision: 0.36 comes back as the float nearest it.
    EXPECT_EQ(back.GetPoisson(), static_cast<double>(0.36f));
    // Shows that the loss is real: the double 0.36 must not survive the trip through text.
    EXPECT_NE(back.GetPoisson(), 0.36);
    EXPECT_EQ(back.GetDenier(), 1580.0);
    EXPECT_EQ(back.GetDensity(), 1440.0);
    EXPECT_EQ(back.GetGlueFraction(), 0.25);
    EXPECT_TRUE(back.GetLinkShearModulus());
    EXPECT_FALSE(back.GetIsInternal());
    EXPECT_EQ(back.GetColour().GetRedb(), 255);
    EXPECT_EQ(back.GetColour().GetGreenb(), 128);
    EXPECT_EQ(back.GetColour().GetAlphab(), 204);
}

TEST(FiberMaterialTest, ReadsEveryOlderVersionItsOwnWay)
{
    // One line and what it must give. For rejected lines the remaining columns are placeholders
    // and are not compared.
    struct Case {
        const char* line;
        bool accepted;
        double density;
        double glue;
        bool link;
        bool internal;
    };
    // The rejected lines each break one rule: a missing glue number from version 5 on, a missing
    // alpha in version 6, an empty name, no colons, an unknown version, or no version at all.
    const Case cases[] = {
        {"Ver1 Old:10 2 0.3 100 1.5", true, 1.5, 0, false, false},
        {"Ver1 Old:10 2 0.3 100 1.5 0.9", true, 1.5, 0, false, false},
        // Versions 2 and 3 held the density in g/cm^3.
        {"Ver3 Old:10 2 0.3 100 1.5 0.9: 1 10, 20, 30", true, 1500, 0, false, true},
        {"Ver2 Old:10 2 0.3 100 1.5: 0 10, 20, 30", true, 1500, 0, false, false},
        // Version 4 lines carry five constants; a sixth before the colon is passed over.
        {"Ver4 Old:10 2 0.3 100 1.5 7: 1 1 10, 20, 30", true, 1.5, 0, true, true},
        {"Ver4 Old:10 2 0.3 100 1.5: 0 1 10, 20, 30", true, 1.5, 0, false, true},
        {"Ver5 Old:10 2 0.3 100 1.5 0.2: 1 0 10, 20, 30", true, 1.5, 0.2f, true, false},
        {"Ver5 Old:10 2 0.3 100 1.5: 1 0 10, 20, 30", false, 0, 0, false, false},
        {"Ver6 Old:10 2 0.3 100 1.5: 1 0 10, 20, 30, 40", false, 0, 0, false, false},
        {"Ver6 Old:10 2 0.3 100 1.5 0.2: 1 0 10, 20, 30", false, 0, 0, false, false},
        {"Ver6 :10 2 0.3 100 1.5 0.2: 1 0 10, 20, 30, 40", false, 0, 0, false, false},
        {"Ver6 Old10 2 0.3 100 1.5 0.2 1 0 10 20 30 40", false, 0, 0, false, false},
        {"Ver7 Old:10 2 0.3 100 1.5 0.2: 1 0 10, 20, 30, 40", false, 0, 0, false, false},
        {"Old:10 2 0.3 100 1.5 0.2: 1 0 10, 20, 30, 40", false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        FiberMaterial m;
        ASSERT_EQ(m.FromStr(c.line), c.accepted) << c.line;
        // What a failed FromStr leaves in the object is checked in a test of its own.
        if (!c.accepted)
            continue;
        EXPECT_EQ(m.GetName(), "Old") << c.line;
        EXPECT_EQ(m.GetYoungs(), 10.0) << c.line;
        EXPECT_EQ(m.GetDenier(), 100.0) << c.line;
        // An expected density above 100 marks the g/cm^3 versions, where 1.5 becomes 1500 kg/m^3;
        // the other versions keep 1.5 as it stands.
        EXPECT_DOUBLE_EQ(m.GetDensity(), static_cast<double>(1.5f) * (c.density > 100 ? 1000 : 1)) << c.line;
        // The glue fraction also passes through single precision, so 0.2 is compared as the float
        // nearest to it.
        EXPECT_EQ(m.GetGlueFraction(), static_cast<double>(static_cast<float>(c.glue))) << c.line;
        EXPECT_EQ(m.GetLinkShearModulus(), c.link) << c.line;
        EXPECT_EQ(m.GetIsInternal(), c.internal) << c.line;
        EXPECT_EQ(m.GetColour().a, 1.0f) << c.line; // no alpha before version 6
    }
}

TEST(FiberMaterialTest, RejectedVersionLeavesTheIdAloneAndABadNameRecomputesIt)
{
    FiberMaterial m("abc", 1, 1, 0, 1, 1);
    // Moves the id one above the sum of the name's bytes: 97 + 98 + 99 = 294 for "abc" becomes
    // 295. That makes a later recomputation visible.
    m.update_id();
    const int bumped = m.GetId();
    // The version is checked before anything is changed, so both id and name survive.
    EXPECT_FALSE(m.FromStr("Ver7 xyz:1 2 3 4 5 6: 1 1 1, 1, 1, 1"));
    EXPECT_EQ(m.GetId(), bumped);
    EXPECT_EQ(m.GetName(), "abc");
    // Here the version is accepted and the name fails; the id falls back from 295 to 294, so an id
    // moved by a library does not survive such a line.
    EXPECT_FALSE(m.FromStr("Ver6 no colon here"));
    EXPECT_EQ(m.GetId(), bumped - 1);
}

TEST(FiberMaterialTest, ColourBytesKeepTheirLowBitsButAlphaIsTakenWhole)
{
    FiberMaterial m;
    // 300 is 256 + 44, so the colour parts keep 44. The alpha is divided as it is and ends above
    // 1.
    ASSERT_TRUE(m.FromStr("Ver6 C:1 1 1 1 1 1: 0 0 300, 300, 300, 300"));
    EXPECT_EQ(m.GetColour().r, static_cast<float>(44 / 255.0));
    EXPECT_EQ(m.GetColour().b, static_cast<float>(44 / 255.0));
    EXPECT_EQ(m.GetColour().a, static_cast<float>(300 / 255.0));
}

TEST(FiberMaterialTest, DerivesShearDiameterAndDtex)
{
    FiberMaterial m;
    // Linked, the shear modulus is E / (2 (1 + nu)): 100 / (2 * 1.25) = 40. Unlinked, the value
    // set by hand, 7, is returned.
    m.SetYoungs(100);
    m.SetPoisson(0.25);
    m.SetShear(7);
    EXPECT_EQ(m.GetShear(), 7.0);
    m.SetLinkShearModulus(true);
    EXPECT_DOUBLE_EQ(m.GetShear(), 40.0);

    // Denier is grams per 9000 m, so 9 denier is 1 g per km, or 1e-6 kg/m. Until a density is set
    // the diameter is 0 instead of a division by zero.
    m.SetDenier(9);
    EXPECT_EQ(m.GetDiameter(), 0.0);
    // 1e-6 kg/m over 1000 kg/m^3 is a cross-section of 1e-9 m^2, and the diameter is that of a
    // circle of this area.
    m.SetDensity(1000);
    EXPECT_DOUBLE_EQ(m.GetDiameter(), 2 * std::sqrt(1e-9 / 3.14159265358979));
    EXPECT_DOUBLE_EQ(m.GetLinearDensityKgM(), 1e-6);
    // Dtex is grams per 10000 m, so 10 dtex equals 9 denier.
    m.SetDtex(10);
    EXPECT_DOUBLE_EQ(m.GetDenier(), 9.0);
}

TEST(FiberMaterialTest, AnagramsShareAnIdAndTheLibraryMovesTheSecondUp)
{
    // Both names sum to 528, since the letters differ only in order and in which one is the
    // capital: N + l equals L + n. The entries are handed to the library below and not deleted
    // here.
    auto* first = new FiberMaterial("Nylon", 1, 1, 0, 1, 1);
    auto* second = new FiberMaterial("Lynon", 1, 1, 0, 1, 1);
    EXPECT_EQ(first->GetId(), second->GetId());
    // The id sums the name's bytes as signed chars: 0xB2 counts -78.
    EXPECT_EQ(FiberMaterial("\xB2", 0, 0, 0, 0, 0).GetId(), -78);
    LibraryTemplate<FiberMaterial> lib;
    lib.Add(first);
    lib.Add(second);
    // Add raises the id of the newcomer from 528 to 529 and leaves the entry already stored alone,
    // so ids depend on the order of adding.
    EXPECT_EQ(second->GetId(), first->GetId() + 1);
    EXPECT_EQ(lib.Find(CString("Lynon")), second);
}

// Returns the whole content and leaves the file at its beginning, so a loading archive can be
// opened on it straight away.
std::vector<BYTE> bytesOf(CMemFile& file)
{
    std::vector<BYTE> out(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(out.data(), static_cast<UINT>(out.size()));
    file.SeekToBegin();
    return out;
}

TEST(FiberMaterialTest, ArchiveRoundTripKeepsEverythingButTheUserFlag)
{
    CMemFile file;
    FiberMaterial original = aramid();
    original.SetIsInternal(true);
    // Set against the default, so the check at the end shows that the flag is not in the stream
    // and the reader keeps its own.
    original.SetUserData(false);
    {
        // The inner scope matters: the archive buffers its output and hands the rest to the file
        // when it is destroyed, before the bytes are counted.
        CArchive ar(&file, CArchive::store);
        original.Serialize(ar);
    }
    // Class record (2 + 2 + 2 + 13 bytes), five doubles, the name, id, flag, colour, link, glue.
    EXPECT_EQ(bytesOf(file).size(), 19u + 40 + 9 + 4 + 1 + 16 + 1 + 8);
    CArchive ar(&file, CArchive::load);
    FiberMaterial back;
    back.Serialize(ar);
    CString a;
    CString b;
    original.ToStr(a);
    back.ToStr(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(back.GetId(), original.GetId());
    EXPECT_TRUE(back.IsUserData());
}

TEST(FiberMaterialTest, ReadsSchema1WithItsDroppedDouble)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // A class record written by hand: the new-class tag, schema 1, the length of the class
        // name and then the name without a terminating zero.
        ar << WORD(0xFFFF) << WORD(1) << WORD(13);
        ar.Write("FiberMaterial", 13);
        // Schema 1 has the density as its fourth double, then one that is read and thrown away
        // (99.0), then name and id. It has no denier.
        ar << 10.0 << 2.0 << 0.3 << 1.5 << 99.0 << CString("Old") << 77;
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    FiberMaterial back;
    // With no denier in the stream, the value set before loading has to remain.
    back.SetDenier(5.0);
    back.Serialize(ar);
    EXPECT_EQ(back.GetDensity(), 1.5);
    EXPECT_EQ(back.GetDenier(), 5.0);
    EXPECT_EQ(back.GetName(), "Old");
    EXPECT_EQ(back.GetId(), 77);
    double beyond = 0.0;
    // Reading past the end throws, so fewer than eight bytes are left and the dropped double was
    // really consumed.
    EXPECT_THROW(ar >> beyond, CArchiveException);
}

TEST(FiberMaterialTest, MachineBlockCarriesNoGlueAndIsWrittenOnlyWhenStoring)
{
    CMemFile file;
    const FiberMaterial original = aramid();
    {
        CArchive ar(&file, CArchive::store);
        original.WriteX7MP(ar);
        FiberMaterial ignored;
        ignored.ReadX7MP(ar); // a storing archive is not read from
    }
    const std::vector<BYTE> bytes = bytesOf(file);
    // The extra 4 bytes are the block's version number, right behind the 19 bytes of the class
    // record. The archive form's last 8 bytes, the glue fraction, are absent.
    ASSERT_EQ(bytes.size(), 19u + 4 + 40 + 9 + 4 + 1 + 16 + 1);
    EXPECT_EQ(bytes[19], 1); // block version
    CArchive ar(&file, CArchive::load);
    FiberMaterial back;
    // Differs from the original's 0.25, so a glue value coming out of the block would show.
    back.SetGlueFraction(0.5);
    back.WriteX7MP(ar); // a loading archive is not written to
    back.ReadX7MP(ar);
    EXPECT_EQ(back.GetName(), "Aramid 1");
    EXPECT_EQ(back.GetShear(), original.GetShear());
    EXPECT_EQ(back.GetGlueFraction(), 0.5);
    EXPECT_TRUE(back.GetLinkShearModulus());
}

} // namespace
