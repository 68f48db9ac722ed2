// Cloth materials: unit conversions, the archive form, the library file and the
// reconciling of a document's material with the library.
#include "settings/MaterialLib.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

Material* cloth(const char* name, double gsm, double thickness, double poisson, double youngs, bool user = false)
{
    auto* m = new Material;
    m->SetName(name);
    m->SetWeightGSM(gsm);
    m->SetThickness(thickness);
    m->SetPoisson(poisson);
    m->SetYoungs(youngs);
    m->SetUserFlag(user);
    return m;
}

// The family decides how many numbers a line holds: six for ORTHOTROPIC, with the second modulus
// and shear, and four for ISOTROPIC and LAYER.
MaterialLib library(Material::MaterialType type)
{
    MaterialLib lib;
    lib.SetTypeFlag(type);
    return lib;
}

TEST(MaterialTest, ConvertsWeightAndThicknessUnits)
{
    Material m;
    m.SetWeightSMoz(1.0);
    EXPECT_DOUBLE_EQ(m.GetWeightGSM(), 42.828);
    m.SetWeightSMoz(2.0);
    EXPECT_DOUBLE_EQ(m.GetWeightSMoz(), 2.0);
    m.SetWeightSI(0.2);
    EXPECT_DOUBLE_EQ(m.GetWeightGSM(), 200.0);
    m.SetThicknessSI(0.0001);
    EXPECT_DOUBLE_EQ(m.GetThickness(), 0.1);

    // The constructor takes the weight, 3.0, in the ounce unit and stores 3.0 * 42.828 = 128.484;
    // the second modulus and shear, which it is not given, are zero.
    const Material full("Dacron", 1000.0, 0.3, 0.25, 3.0, Material::ORTHOTROPIC, true);
    EXPECT_DOUBLE_EQ(full.GetWeightGSM(), 3.0 * 42.828);
    EXPECT_EQ(full.GetYoungs2(), 0.0);
    EXPECT_EQ(full.GetShear(), 0.0);
    EXPECT_TRUE(full.GetUserFlag());
}

TEST(MaterialTest, ArchiveHoldsModuliThicknessWeightAndNameButNotTypeOrFlag)
{
    CMemFile file;
    {
        // The storing archive ends with this block, so whatever it has buffered is in the file
        // before the file is rewound.
        CArchive ar(&file, CArchive::store);
        std::unique_ptr<Material> m(cloth("Mylar", 200, 0.1, 0.3, 1000));
        m->SetYoungs2(500);
        m->SetShear(50);
        m->SetType(Material::LAYER);
        m->Serialize(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    Material back;
    // Type and flag are set to values other than the stored material's, LAYER and false, so
    // finding them unchanged shows that loading does not touch them.
    back.SetType(Material::ORTHOTROPIC);
    back.SetUserFlag(true);
    back.Serialize(ar);
    EXPECT_EQ(back.GetName(), "Mylar");
    EXPECT_EQ(back.GetYoungs2(), 500.0);
    EXPECT_EQ(back.GetShear(), 50.0);
    EXPECT_EQ(back.GetWeightGSM(), 200.0);
    EXPECT_EQ(back.GetType(), Material::ORTHOTROPIC);
    EXPECT_TRUE(back.GetUserFlag());
}

TEST(MaterialTest, ReadsTheOlderArchiveWithoutSecondModulusAndShear)
{
    // Schema 1: class record, then Youngs, Poisson, Thickness, WeightGSM and the name.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The class record is built by hand: the new-class tag, the schema number 1, and 8 as the
        // length of "Material", whose bytes follow without a terminator.
        ar << WORD(0xFFFF) << WORD(1) << WORD(8);
        ar.Write("Material", 8);
        ar << 900.0 << 0.2 << 0.15 << 180.0 << CString("Old");
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    Material back;
    // The older form has no shear field, so this value has to survive the load instead of being
    // cleared.
    back.SetShear(7.0);
    back.Serialize(ar);
    EXPECT_EQ(back.GetYoungs(), 900.0);
    EXPECT_EQ(back.GetPoisson(), 0.2);
    EXPECT_EQ(back.GetThickness(), 0.15);
    EXPECT_EQ(back.GetWeightGSM(), 180.0);
    EXPECT_EQ(back.GetName(), "Old");
    EXPECT_EQ(back.GetShear(), 7.0);
}

TEST(MaterialLibTest, LinesCarryTheNumbersOfTheLibrarysFamilyInStreamFormat)
{
    std::unique_ptr<Material> m(cloth("Test", 200, 0.1, 0.3, 1000));
    m->SetYoungs2(500);
    m->SetShear(50);
    // Weight and thickness are written in SI units, 200 as 0.2 and 0.1 as 0.0001; then come
    // Poisson, Young's modulus and, for this family, the second modulus and shear.
    EXPECT_EQ(library(Material::ORTHOTROPIC).FormatLine(*m), "Test: 0.2 0.0001 0.3 1000 500 50");
    EXPECT_EQ(library(Material::ISOTROPIC).FormatLine(*m), "Test: 0.2 0.0001 0.3 1000");
    m->SetThickness(0.125);
    m->SetYoungs(2.5e9);
    EXPECT_EQ(library(Material::LAYER).FormatLine(*m), "Test: 0.2 0.000125 0.3 2.5e+09");
}

TEST(MaterialLibTest, PositionsOutsideTheListGiveNothingAndChangeNothing)
{
    MaterialLib lib;
    lib.Add(cloth("a", 1, 1, 0, 1));
    lib.Add(cloth("b", 1, 1, 0, 1));
    EXPECT_EQ(lib.at(-1), nullptr);
    EXPECT_EQ(lib.at(2), nullptr);
    EXPECT_EQ(lib.at(1)->GetName(), "b");
    lib.erase(2);
    lib.erase(-1);
    EXPECT_EQ(lib.size(), 2);
    // Later positions move down by one, so "b" is now at 0.
    lib.erase(0);
    ASSERT_EQ(lib.size(), 1);
    EXPECT_EQ(lib.at(0)->GetName(), "b");
    EXPECT_EQ(lib.Find("B"), nullptr);
}

TEST(MaterialLibTest, DocumentMaterialTakesTheLibrarysOrJoinsItAsTheUsersWhileTheReadHolds)
{
    MaterialLib lib = library(Material::LAYER);
    lib.Add(cloth("Scrim 1", 30, 0.05, 0.1, 5000));
    // An array cannot have zero elements, so one dummy byte is given with a length of 0; the
    // archive is needed for its state, not its data.
    const BYTE nothing[1] = {0};
    CMemFile mem(nothing, 0);
    // Abort below takes a material out of lib again, so this archive keeps a link to the library;
    // lib is declared first and therefore outlives it.
    CArchive ar(&mem, CArchive::load);

    Material known;
    known.SetName("Scrim 1");
    known.SetWeightGSM(99);
    lib.CheckSavedMaterial(ar, known);
    EXPECT_EQ(known.GetWeightGSM(), 30.0);
    EXPECT_EQ(lib.size(), 1);

    Material unnamed;
    unnamed.SetWeightGSM(12);
    lib.CheckSavedMaterial(ar, unnamed);
    EXPECT_EQ(unnamed.GetWeightGSM(), 12.0);
    EXPECT_EQ(lib.size(), 1);

    Material fresh;
    fresh.SetName("Scrim 2");
    fresh.SetWeightGSM(40);
    // The library adds a copy marked as the user's; the document's own material stays separate and
    // keeps its flag.
    lib.CheckSavedMaterial(ar, fresh);
    ASSERT_EQ(lib.size(), 2);
    EXPECT_TRUE(lib.at(1)->GetUserFlag());
    EXPECT_FALSE(fresh.GetUserFlag());
    EXPECT_NE(lib.at(1), &fresh);

    // A read that breaks off takes the joined material out again.
    ar.Abort();
    ASSERT_EQ(lib.size(), 1);
    EXPECT_EQ(lib.Find("Scrim 2"), nullptr);
}

TEST(MaterialLibTest, CopiesOwnTheirMaterials)
{
    MaterialLib lib = library(Material::ORTHOTROPIC);
    lib.Add(cloth("a", 1, 1, 0, 1));
    MaterialLib copy(lib);
    MaterialLib assigned;
    assigned = lib;
    EXPECT_NE(copy.at(0), lib.at(0));
    EXPECT_NE(assigned.at(0), lib.at(0));
    // The type flag is copied along with the materials; without it an assigned library could read
    // and write lines of the wrong family.
    EXPECT_EQ(assigned.GetTypeFlag(), Material::ORTHOTROPIC);
    copy.at(0)->SetName("changed");
    EXPECT_EQ(lib.at(0)->GetName(), "a");
}

TEST(MaterialLibTest, ReadingStopsAtTheFirstUnreadableLine)
{
    testsupport::ScratchFolder folder;
    // The first line keeps its leading blanks in the name, and the second ignores the text after
    // its fourth number. The third has x for a thickness and ends the reading, so the fourth,
    // though well formed, is not reached.
    const std::string path = folder.WriteBytes("isomatlib.txt",
                                               "  Padded: 0.2 0.0001 0.3 1000\r\n"
                                               "Second: 0.3 0.0002 0.25 2000 trailing text\r\n"
                                               "Third: 0.3 x 0.25 2000\r\n"
                                               "Fourth: 0.3 0.0002 0.25 2000\r\n");
    MaterialLib lib = library(Material::LAYER);
    ASSERT_TRUE(lib.AppendFromTextFile(path.c_str(), true));
    ASSERT_EQ(lib.size(), 2);
    EXPECT_EQ(lib.at(0)->GetName(), "  Padded");
    EXPECT_DOUBLE_EQ(lib.at(0)->GetWeightGSM(), 200.0);
    EXPECT_DOUBLE_EQ(lib.at(0)->GetThickness(), 0.1);
    EXPECT_EQ(lib.at(1)->GetYoungs(), 2000.0);
    EXPECT_EQ(lib.at(1)->GetType(), Material::LAYER);
    EXPECT_TRUE(lib.at(1)->GetUserFlag());

    // Reading again never replaces: every material comes twice.
    lib.AppendFromTextFile(path.c_str(), true);
    EXPECT_EQ(lib.size(), 4);
}

// A line whose weight, thickness or modulus is below nothing, or whose number is no
// finite one, is a line the library cannot read: a mistyped sign would otherwise
// weigh a sail less than nothing.
TEST(MaterialLibTest, ALineOfANegativeOrInfiniteValueIsUnreadable)
{
    // 1e400 and 1e999 exceed the largest double, about 1.8e308, and so stand for the infinite
    // case. Poisson's ratio is the one value that may be negative.
    const struct {
        Material::MaterialType type;
        const char* line;
        bool read;
    } lines[] = {
        {Material::ISOTROPIC, "Dacron: -0.342624 0.00036 0.28 2.6e+09", false},
        {Material::ISOTROPIC, "Dacron: 0.342624 -0.00036 0.28 2.6e+09", false},
        {Material::ISOTROPIC, "Dacron: 0.342624 0.00036 0.28 -2.6e+09", false},
        {Material::ISOTROPIC, "Dacron: 1e400 0.00036 0.28 2.6e+09", false},
        {Material::ISOTROPIC, "Dacron: 0.342624 0.00036 1e999 2.6e+09", false},
        {Material::ORTHOTROPIC, "Laminate: 0.2 0.0001 0.3 1000 -500 50", false},
        {Material::ORTHOTROPIC, "Laminate: 0.2 0.0001 0.3 1000 500 -50", false},
        {Material::ORTHOTROPIC, "Laminate: 0.2 0.0001 0.3 1000 500 1e400", false},
        // Nothing is no error, nor is a cloth that grows wider as it is stretched.
        {Material::ISOTROPIC, "Blank: 0 0 0 0", true},
        {Material::ORTHOTROPIC, "Auxetic: 0.2 0.0001 -0.2 1000 500 50", true},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        Material* m = nullptr;
        // The library here is a temporary that ends with this statement, so a parsed material
        // belongs to the caller, who deletes it; on a refused line m stays null and delete does
        // nothing.
        EXPECT_EQ(library(l.type).ParseLine(l.line, false, m), l.read);
        EXPECT_EQ(m != nullptr, l.read);
        delete m;
    }

    // In a file such a line ends the reading as every unreadable line does.
    testsupport::ScratchFolder folder;
    const std::string path = folder.WriteBytes("isomatlib.txt", "Dacron 6.2oz: 0.265534 0.00029 0.3 2.2e+09\n"
                                                                "Dacron 8.0oz: -0.342624 0.00036 0.28 2.6e+09\n"
                                                                "Nylon 0.75oz: 0.032121 5e-05 0.35 6e+08\n");
    MaterialLib lib = library(Material::ISOTROPIC);
    ASSERT_TRUE(lib.AppendFromTextFile(path.c_str(), false));
    ASSERT_EQ(lib.size(), 1);
    EXPECT_EQ(lib.Find("Dacron 8.0oz"), nullptr);
}

TEST(MaterialLibTest, OrthotropicFileNeedsSixNumbersAndLastLineNeedsNoLineEnd)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.WriteBytes("orthomatlib.txt",
                                               "Laminate: 0.2 0.0001 0.3 1000 500 50\n"
                                               "Last: 0.2 0.0001 0.3 1000 400 40");
    MaterialLib lib = library(Material::ORTHOTROPIC);
    lib.AppendFromTextFile(path.c_str(), false);
    ASSERT_EQ(lib.size(), 2);
    EXPECT_EQ(lib.at(1)->GetShear(), 40.0);
    EXPECT_EQ(lib.at(1)->GetType(), Material::ORTHOTROPIC);

    // Four numbers would do for the other families, but here the line is refused rather than
    // filled up with zeros.
    const std::string four = folder.WriteBytes("short.txt", "Short: 0.2 0.0001 0.3 1000\n");
    MaterialLib other = library(Material::ORTHOTROPIC);
    other.AppendFromTextFile(four.c_str(), false);
    EXPECT_EQ(other.size(), 0);
}

TEST(MaterialLibTest, WritesOnlyTheOwnersMaterialsAndRewritesEvenWhenNoneAre)
{
    testsupport::ScratchFolder folder;
    MaterialLib lib = library(Material::ISOTROPIC);
    lib.Add(cloth("Factory", 200, 0.1, 0.3, 1000, false));
    lib.Add(cloth("Mine", 250, 0.12, 0.3, 1200, true));
    const std::string path = folder.WriteBytes("isomatlib_user.txt", "Old: 1 1 1 1\n");
    ASSERT_TRUE(lib.WriteToTextFile(path.c_str(), true));
    // There is no count line; 250 is written as 0.25 and 0.12 as 0.00012, and the old contents are
    // gone.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), "Mine: 0.25 0.00012 0.3 1200\r\n");

    MaterialLib back = library(Material::ISOTROPIC);
    back.AppendFromTextFile(path.c_str(), true);
    ASSERT_EQ(back.size(), 1);
    EXPECT_DOUBLE_EQ(back.at(0)->GetWeightGSM(), 250.0);

    MaterialLib empty;
    // Here an empty result still truncates the file and returns true. If the file were left alone,
    // materials removed from the library would come back at the next read.
    ASSERT_TRUE(empty.WriteToTextFile(path.c_str(), true));
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), "");
}

} // namespace
