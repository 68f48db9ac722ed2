// Spar sections: their library line, the fields each older version carries and
// rejected lines.
#include "rig/library/MastPanelSectionInfo.h"

#include "support/Points.h"

#include <gtest/gtest.h>

TEST(MastPanelSectionInfoTest, WritesItsLineAndReadsEveryFieldBack)
{
    MastPanelSectionInfo section("C1", true);
    CString line;
    section.ToStr(line);
    // After the name and material come the three moments, area, X0, T1 to T3, the two section
    // dimensions and the widest position, each with ten decimals. The order is part of the format,
    // because the numbers carry no labels.
    EXPECT_STREQ(line, "3 C1:Aluminium: 0.0000300000 0.0000200000 0.0000100000 0.0050000000 0.1000000000"
                       " 0.0050000000 0.0050000000 0.0050000000 0.2000000000 0.1000000000 0.5000000000");

    section.SetName("Boom 160");
    section.SetMaterialName("Carbon HM");
    // Moments this small set the need for ten decimals: 1.25e-6 is written as 0.0000012500 and
    // loses nothing. With five decimals it would come back as zero.
    section.SetI(Point3d(1.25e-6, 2.5e-6, 3.75e-6));
    section.SetArea(0.0012);
    section.SetX0(0.07);
    section.SetT1(0.003);
    section.SetT2(0.002);
    section.SetT3(0.004);
    section.SetSectionLong(0.16);
    section.SetSectionTran(0.09);
    section.SetMaxWidthPosition(0.4);
    section.ToStr(line);

    MastPanelSectionInfo read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Boom 160");
    EXPECT_EQ(read.GetMaterialName(), "Carbon HM");
    EXPECT_EQ(read.GetI(), Point3d(1.25e-6, 2.5e-6, 3.75e-6));
    EXPECT_EQ(read.GetArea(), 0.0012);
    EXPECT_EQ(read.GetX0(), 0.07);
    EXPECT_EQ(read.GetT1(), 0.003);
    EXPECT_EQ(read.GetT2(), 0.002);
    EXPECT_EQ(read.GetT3(), 0.004);
    EXPECT_EQ(read.GetSectionLong(), 0.16);
    EXPECT_EQ(read.GetSectionTran(), 0.09);
    EXPECT_EQ(read.GetMaxWidthPosition(), 0.4);
}

TEST(MastPanelSectionInfoTest, OlderLinesKeepTheFieldsTheyLack)
{
    MastPanelSectionInfo v1;
    // Version 1 ends after the area, so X0, the thicknesses and the section dimensions must still
    // show the defaults of a new section.
    ASSERT_TRUE(v1.FromStr("1 S:Steel: 1 2 3 4"));
    EXPECT_EQ(v1.GetI(), Point3d(1, 2, 3));
    EXPECT_EQ(v1.GetArea(), 4.0);
    EXPECT_EQ(v1.GetX0(), 0.1);
    EXPECT_EQ(v1.GetT1(), 0.005);
    EXPECT_EQ(v1.GetSectionLong(), 0.2);

    MastPanelSectionInfo v2;
    // In the text line X0 comes before the thicknesses: 5 is X0 and 6, 7, 8 are T1 to T3. The
    // archive's schema 2 orders the same four values differently, so the two readers can't share
    // an order.
    ASSERT_TRUE(v2.FromStr("2 S:Steel: 1 2 3 4 5 6 7 8"));
    EXPECT_EQ(v2.GetX0(), 5.0);
    EXPECT_EQ(v2.GetT3(), 8.0);
    EXPECT_EQ(v2.GetMaxWidthPosition(), 0.5);
}

TEST(MastPanelSectionInfoTest, RejectsOtherVersionsAndShortLines)
{
    // A version above the known range, one below it, and a line with no version number at all.
    for (const char* line : {"4 S:Steel: 1 2 3 4", "0 S:Steel: 1 2 3 4", "S:Steel: 1 2 3 4"}) {
        MastPanelSectionInfo section;
        EXPECT_FALSE(section.FromStr(line)) << line;
        // The empty name and the default material show that the version is refused before any
        // field is taken from the line.
        EXPECT_EQ(section.GetName(), "") << line;
        EXPECT_EQ(section.GetMaterialName(), "Aluminium") << line;
    }
    MastPanelSectionInfo shortLine;
    // Version 3 needs eleven numbers and this line has five. A known version does not excuse
    // missing fields, unlike an older version whose line is shorter by definition.
    EXPECT_FALSE(shortLine.FromStr("3 S:Steel: 1 2 3 4 5"));
}

// --- Archive, library merging and section names -------------------------------------

#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <clocale>
#include <cstring>

namespace {

// This is the library held by the global settings, not a copy, so whatever a test adds stays
// visible to later tests until it is erased.
LibraryTemplateStr<MastPanelSectionInfo>& Library() { return GetGlobalSettings()->GetPanelSectionLib(); }

// Removes the named entries from the shared library when a test ends.
struct LibraryEntriesScope {
    std::vector<CString> names;
    // Cleaning up in the destructor also covers a test that leaves early through a failed ASSERT,
    // which returns from the test body.
    ~LibraryEntriesScope()
    {
        for (const CString& n : names)
            Library().erase(n);
    }
};

// The name is taken by value because the serializing call works in both directions through one
// reference: it reads the name when storing and fills it when loading, as LoadName does.
std::vector<BYTE> StoreName(CString name)
{
    return testsupport::StoreWith([&](CArchive& ar) { MastPanelSectionInfo::SerializeMaterialByName(ar, name); });
}

// Stores the entry, then resolves what was stored against the library into `into`.
void StoreAndResolve(const MastPanelSectionInfo& stored, MastPanelSectionInfo& into)
{
    MastPanelSectionInfo copy(stored);
    const std::vector<BYTE> bytes = testsupport::Store(copy);
    // The file reads from the vector's memory, so the declaration order matters: locals are
    // destroyed in reverse, which closes the archive before the file and the file before the
    // bytes.
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    into.LoadMaterialCheckLib(ar);
}

CString LoadName(const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    CString name;
    MastPanelSectionInfo::SerializeMaterialByName(ar, name);
    return name;
}

} // namespace

TEST(MastPanelSectionInfoTest, DefaultRecordMatchesItsGoldenBytesAndReadsBack)
{
    MastPanelSectionInfo section;
    const std::vector<BYTE> bytes = testsupport::Store(section);
    // The stored golden record pins the archive layout byte for byte. A round trip alone would not
    // notice a change made alike to storing and loading, yet records written earlier would no
    // longer load.
    EXPECT_EQ(bytes, testsupport::Golden("rig/MastPanelSectionInfo_default.bin"));

    MastPanelSectionInfo custom("Mast 300", false);
    custom.SetSectionLong(0.3);
    custom.SetMaxWidthPosition(0.35);
    custom.SetT2(0.004);
    MastPanelSectionInfo read;
    // The archive holds the doubles in binary, so the values are compared exactly, with no
    // rounding as in the text line.
    testsupport::Load(read, testsupport::Store(custom));
    EXPECT_EQ(read.GetName(), "Mast 300");
    EXPECT_FALSE(read.IsUserData());
    EXPECT_EQ(read.GetSectionLong(), 0.3);
    EXPECT_EQ(read.GetMaxWidthPosition(), 0.35);
    EXPECT_EQ(read.GetT2(), 0.004);
}

TEST(MastPanelSectionInfoTest, OlderSchemasKeepTheFieldsTheyLack)
{
    // Schema 1: name, flag, material, moments and area only.
    rigfixture::Bytes v1;
    // The record is built by hand, value by value, because the class stores its current schema and
    // can't produce an older one itself.
    v1.Class("MastPanelSectionInfo", 1).Text("Old").Bool(false).Text("Steel");
    v1.Double(1.0).Double(2.0).Double(3.0).Double(4.0);
    MastPanelSectionInfo a;
    rigfixture::LoadWhole(a, v1);
    EXPECT_EQ(a.GetName(), "Old");
    EXPECT_EQ(a.GetMaterialName(), "Steel");
    EXPECT_EQ(a.GetArea(), 4.0);
    EXPECT_EQ(a.GetT1(), 0.005);
    EXPECT_EQ(a.GetX0(), 0.1);
    EXPECT_EQ(a.GetSectionLong(), 0.2);
    EXPECT_EQ(a.GetMaxWidthPosition(), 0.5);

    // Schema 2 adds the thicknesses, then X0, in the object's order.
    rigfixture::Bytes v2;
    v2.Class("MastPanelSectionInfo", 2).Text("Old").Bool(true).Text("Steel");
    // Here 5, 6, 7 are T1 to T3 and 8 is X0, so X0 comes last, whereas the version 2 text line
    // puts it first. Distinct numbers make any swap show up in the checks below.
    v2.Double(1.0).Double(2.0).Double(3.0).Double(4.0).Double(5.0).Double(6.0).Double(7.0).Double(8.0);
    MastPanelSectionInfo b;
    rigfixture::LoadWhole(b, v2);
    EXPECT_EQ(b.GetT1(), 5.0);
    EXPECT_EQ(b.GetT3(), 7.0);
    EXPECT_EQ(b.GetX0(), 8.0);
    EXPECT_EQ(b.GetSectionTran(), 0.1);
}

TEST(MastPanelSectionInfoTest, ATruncatedRecordRaisesTheArchiveError)
{
    std::vector<BYTE> bytes = testsupport::Golden("rig/MastPanelSectionInfo_default.bin");
    // The size is unsigned, so subtracting 8 from a shorter record would wrap round to a huge
    // length in the resize below.
    ASSERT_GT(bytes.size(), 8u);
    // Eight bytes are the size of one double, so the record breaks off at its end after a valid
    // class header and name.
    bytes.resize(bytes.size() - 8);
    MastPanelSectionInfo section;
    EXPECT_THROW(testsupport::Load(section, bytes), CArchiveException);
}

TEST(MastPanelSectionInfoTest, LoadingAgainstTheLibraryKeepsTheLibrarysEntry)
{
    LibraryEntriesScope scope{{"SectTestKnown", "SectTestNew"}};
    auto* known = new MastPanelSectionInfo("SectTestKnown", true);
    known->SetArea(0.25);
    Library().Add(known);

    // Same name, different area: 0.75 in the archive against 0.25 in the library, so the area
    // tells which of the two was taken.
    MastPanelSectionInfo stored("SectTestKnown", true);
    stored.SetArea(0.75);
    MastPanelSectionInfo resolved;
    StoreAndResolve(stored, resolved);
    EXPECT_EQ(resolved.GetArea(), 0.25); // the library's version wins
    // The unchanged pointer shows that the entry was not replaced by a new object under the same
    // name.
    EXPECT_EQ(Library().Find("SectTestKnown"), known);

    MastPanelSectionInfo fresh("SectTestNew", false);
    fresh.SetArea(0.5);
    MastPanelSectionInfo added;
    StoreAndResolve(fresh, added);
    // With no entry of that name the stored values are used, and the library gains an entry
    // holding them too.
    EXPECT_EQ(added.GetArea(), 0.5);
    ASSERT_NE(Library().Find("SectTestNew"), nullptr);
    EXPECT_EQ(Library().Find("SectTestNew")->GetArea(), 0.5);

    // An unnamed stored entry is taken but never joins the library.
    const int before = Library().GetCount();
    // The target still holds SectTestNew from the step above, so the empty name checked below
    // proves that the unnamed entry was really loaded into it.
    MastPanelSectionInfo unnamed;
    StoreAndResolve(unnamed, added);
    EXPECT_EQ(added.GetName(), "");
    EXPECT_EQ(Library().GetCount(), before);
}

TEST(MastPanelSectionInfoTest, SectionNamesTravelWithTheirLibraryEntry)
{
    LibraryEntriesScope scope{{"SectTestCarried"}};
    // A name the library lacks: the name and a 0 byte; loading changes no library.
    const std::vector<BYTE> bare = StoreName("SectTestMissing");
    ASSERT_FALSE(bare.empty());
    // The byte after the name tells the loader whether an entry follows. For a name the library
    // lacks it is 0 and ends the record.
    EXPECT_EQ(bare.back(), 0);
    const int before = Library().GetCount();
    EXPECT_EQ(LoadName(bare), "SectTestMissing");
    EXPECT_EQ(Library().GetCount(), before);

    // A name the library holds: a 1 byte and the entry; another installation whose
    // library lacks it gains it, one that has it keeps its own.
    auto* carried = new MastPanelSectionInfo("SectTestCarried", true);
    carried->SetSectionLong(0.33);
    Library().Add(carried);
    const std::vector<BYTE> full = StoreName("SectTestCarried");
    // Erasing the entry after storing plays the part of the other installation. From here on it is
    // looked up by name, not through the old pointer, because loading puts its own entry in the
    // library.
    Library().erase("SectTestCarried");
    EXPECT_EQ(LoadName(full), "SectTestCarried");
    ASSERT_NE(Library().Find("SectTestCarried"), nullptr);
    EXPECT_EQ(Library().Find("SectTestCarried")->GetSectionLong(), 0.33);

    // The bytes still carry 0.33. Setting 0.44 first makes the two differ, so the last check would
    // fail if loading overwrote an entry already present.
    Library().Find("SectTestCarried")->SetSectionLong(0.44);
    LoadName(full);
    EXPECT_EQ(Library().Find("SectTestCarried")->GetSectionLong(), 0.44);
}

TEST(MastPanelSectionInfoTest, SpreaderDiamondAndJumperNamesPerMast)
{
    // Mast index 0 means the rig's own lists, and the first mast added is index 1. The names
    // differ per mast and per kind, so a lookup in the wrong list returns a visibly wrong name.
    CRigData rig;
    auto* s = new CRigSpreader(&rig);
    s->SetSpreaderSectionLib("Main S1");
    rig.GetSpreaders().push_back(s);
    CMastData* mizzen = rig.AddMast();
    auto* ms = new CRigSpreader(mizzen);
    ms->SetSpreaderSectionLib("Mizzen S1");
    mizzen->GetSpreaders().push_back(ms);
    auto* j = new CRigDiamond();
    j->SetSpreaderSectionLib("Mizzen J1");
    mizzen->GetJumpers().push_back(j);

    EXPECT_EQ(rig.GetSpreaderSectionLibName(0, 0), "Main S1");
    EXPECT_EQ(rig.GetSpreaderSectionLibName(1, 0), "Mizzen S1");
    EXPECT_EQ(rig.GetJumperSectionLibName(1, 0), "Mizzen J1");
    EXPECT_EQ(rig.GetSpreaderSectionLibName(2, 0), ""); // no such mast
    EXPECT_EQ(rig.GetSpreaderSectionLibName(0, 1), ""); // no such spreader
    EXPECT_EQ(rig.GetSpreaderSectionLibName(0, -1), "");
    // The first mast exists but has no diamonds, which gives an empty name just like an index out
    // of range.
    EXPECT_EQ(rig.GetDiamondSectionLibName(0, 0), "");

    mizzen->SetCraneSectionLibName("Mizzen crane");
    EXPECT_EQ(rig.GetCraneSectionLibName(1), "Mizzen crane");
    EXPECT_EQ(rig.GetCraneSectionLibName(5), "");
    // The setting is made on the rig and read on the added mast, so it has to reach the other
    // masts as well.
    rig.SetRigUseSectionLib(true);
    EXPECT_TRUE(mizzen->GetRigUseSectionLib());
}

TEST(MastPanelSectionInfoTest, ALineWrittenAndReadUnderADecimalCommaLocaleKeepsThePoint)
{
    const char* had = std::setlocale(LC_ALL, nullptr);
    // The text returned by setlocale may be overwritten by the next call, so it is copied before
    // the locale is changed.
    const std::string previous = had ? had : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restoring.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no decimal-comma locale installed (scripts/install-deps generates de_DE.UTF-8)";
    MastPanelSectionInfo section("Komma", true);
    section.SetArea(0.0125);
    CString line;
    section.ToStr(line);
    MastPanelSectionInfo read;
    // The result is kept and checked after the locale is back, so the comma setting covers just
    // the writing and reading and does not leak into other tests.
    const bool ok = read.FromStr(line);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_NE(std::strstr(line.GetString(), "0.0125000000"), nullptr) << line.GetString();
    EXPECT_TRUE(ok);
    EXPECT_EQ(read.GetArea(), 0.0125);
}
