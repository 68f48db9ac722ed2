// Scrims in the archive (their bytes, appending on loading, damaged counts), resolved
// against the scrim library on loading, and their equivalent thickness.
#include "fibres/library/CFiberScrim.h"

#include "platform/Archive.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryTemplate.h"
#include "settings/Material.h"
#include "settings/MaterialLib.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace scrimArchive_test {

using testsupport::LittleEndianBytes;

LibraryTemplateStr<CFiberScrim>& Scrims() { return GetGlobalSettings()->GetFiberScrimLibrary(); }

// The record of one entry after its class record.
LittleEndianBytes EntryFields(const char* material, double spacing, double angle)
{
    // The order of the calls is the stored order: material name, spacing, angle. A caller puts
    // NewClass or ClassRef in front.
    LittleEndianBytes b;
    b.Str(material).F64(spacing).F64(angle);
    return b;
}

// A scrim of two sheet materials and two fibre entries.
CFiberScrim TwoByTwo(const char* name)
{
    // Only index 1 of each list is set by hand. Index 0 keeps what SetNumMaterials and
    // SetNumFibers fill in, namely "HN 270 - HYDRA NET" and "Carbon 3000" with spacing 0.01 and
    // angle 0, and the expected bytes below count on that.
    CFiberScrim s(name);
    s.SetNumMaterials(2);
    s.SetMaterial(1, "Film 12");
    s.SetNumFibers(2);
    s.SetFiberSpacing(1, 0.02);
    s.SetFiberAngle(1, 1.5);
    s.SetFiberMaterial(1, "Aramid 1500");
    return s;
}

TEST(CFiberScrimArchiveTest, DefaultRecordsMatchTheGoldenBytes)
{
    CFiberScrimEntry entry;
    LittleEndianBytes expectedEntry;
    expectedEntry.NewClass("CFiberScrimEntry", 1).Append(EntryFields("Carbon 3000", 0.01, 0.0));
    // The bytes are checked twice: against a record built field by field, which shows where a
    // difference lies, and against a stored file, which would still catch a change made to the
    // class and to the builder alike.
    EXPECT_EQ(testsupport::Store(entry), expectedEntry.b);
    EXPECT_EQ(testsupport::Store(entry), testsupport::Golden("fibres/CFiberScrimEntry_default.bin"));

    CFiberScrim empty;
    LittleEndianBytes expectedScrim;
    // After the name come the user flag, the count of sheet materials and the count of fibre
    // entries. The flag is 0 for a scrim made without a name and 1 for the named one in the next
    // test.
    expectedScrim.NewClass("CFiberScrim", 1).Str("").U8(0).I32(0).I32(0);
    EXPECT_EQ(testsupport::Store(empty), expectedScrim.b);
    EXPECT_EQ(testsupport::Store(empty), testsupport::Golden("fibres/CFiberScrim_empty.bin"));
}

TEST(CFiberScrimArchiveTest, MaterialsPrecedeFibresAndLoadingAppends)
{
    CFiberScrim scrim = TwoByTwo("Quad");
    LittleEndianBytes expected;
    expected.NewClass("CFiberScrim", 1).Str("Quad").U8(1).I32(2).Str("HN 270 - HYDRA NET").Str("Film 12").I32(2);
    // The second entry refers to the entry class by the index the archive gave it,
    // after the scrim's own class.
    expected.NewClass("CFiberScrimEntry", 1).Append(EntryFields("Carbon 3000", 0.01, 0.0));
    expected.ClassRef(2).Append(EntryFields("Aramid 1500", 0.02, 1.5));
    const std::vector<BYTE> bytes = testsupport::Store(scrim);
    ASSERT_EQ(bytes, expected.b);

    // The target starts with one fibre entry, one sheet and a cleared user flag, so the checks can
    // tell what loading replaces from what it extends. Name and flag are overwritten. The lists
    // grow from 1 to 1 + 2 = 3, and the stored entries 0 and 1 land at indices 1 and 2.
    CFiberScrim read("Before");
    read.SetNumFibers(1);
    read.SetFiberMaterial(0, "Held");
    read.SetNumMaterials(1);
    read.SetUserData(false);
    testsupport::Load(read, bytes);
    EXPECT_EQ(read.GetName(), "Quad");
    EXPECT_TRUE(read.IsUserData());
    ASSERT_EQ(read.GetNumFibers(), 3);
    ASSERT_EQ(read.GetNumMaterials(), 3);
    EXPECT_EQ(read.GetFiberMaterial(0), "Held");
    EXPECT_EQ(read.GetFiberMaterial(2), "Aramid 1500");
    EXPECT_EQ(read.GetFiberSpacing(2), 0.02);
    EXPECT_EQ(read.GetFiberAngle(2), 1.5);
    EXPECT_EQ(read.GetMaterial(2), "Film 12");
}

TEST(CFiberScrimArchiveTest, DamagedCountsRaiseBeforeAnythingChanges)
{
    // A sound start up to the user flag, so that a failure comes from the counts or entries that
    // each case adds.
    const auto head = [] {
        LittleEndianBytes b;
        b.NewClass("CFiberScrim", 1).Str("Bad").U8(1);
        return b;
    };
    LittleEndianBytes negativeMaterials = head();
    // The counts come in the order materials, fibres. Here the first is negative, and in the two
    // cases below a valid material count of 0 leads on to the bad fibre count.
    negativeMaterials.I32(-1).I32(0);
    LittleEndianBytes hugeFibres = head();
    hugeFibres.I32(0).I32(std::numeric_limits<int>::max());
    LittleEndianBytes negativeFibres = head();
    negativeFibres.I32(0).I32(-5);
    // Two entries promised, one given.
    LittleEndianBytes shortEntries = head();
    shortEntries.I32(0).I32(2).NewClass("CFiberScrimEntry", 1).Append(EntryFields("Carbon 3000", 0.01, 0.0));
    // The second entry has its class reference and material name but lacks the 16 bytes of its two
    // doubles. The first entry is whole, so the loader has already read a good entry when it runs
    // out of bytes.
    shortEntries.ClassRef(2).Str("Cut");
    for (const LittleEndianBytes* bytes : {&negativeMaterials, &hugeFibres, &negativeFibres, &shortEntries}) {
        // The scrim differs from the record in name and fibre count. By the time a case fails the
        // name "Bad" has been read, so "Kept" survives only if the loader holds what it reads
        // aside until the whole record is in.
        CFiberScrim scrim("Kept");
        scrim.SetNumFibers(1);
        EXPECT_THROW(testsupport::Load(scrim, bytes->b), CArchiveException);
        EXPECT_EQ(scrim.GetName(), "Kept");
        EXPECT_EQ(scrim.GetNumFibers(), 1);
        EXPECT_EQ(scrim.GetNumMaterials(), 0);
    }
}

// Scrims stored in an archive and read back through the library check.
class ScrimLibraryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The scrim library belongs to the global settings and outlives the test, so entries left
        // in it would change the counts and lookups of later tests. The list also holds names that
        // should not have been added, in case a failing test let them in, so erase gets names that
        // are not there.
        for (const char* name : {"ScrimArchive Known", "ScrimArchive New", "ScrimArchive A:B", ""})
            Scrims().erase(name);
    }
    // Taking the scrim by value lets a test pass a temporary such as TwoByTwo("") and still hands
    // Store a named object.
    static std::vector<BYTE> Stored(CFiberScrim scrim) { return testsupport::Store(scrim); }
    static void LoadChecked(CFiberScrim& into, const std::vector<BYTE>& bytes)
    {
        // The file must be declared before the archive that reads from it: locals are destroyed in
        // reverse order, so the archive goes first.
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        into.LoadMaterialCheckLib(ar);
    }
};

TEST_F(ScrimLibraryTest, TheLibraryEntryWinsAndNewNamesJoinIt)
{
    // The library entry has 3 fibres and no sheets, while the stored scrim of the same name has 2
    // of each. The counts alone then show which of the two a load ended up with.
    auto* known = new CFiberScrim("ScrimArchive Known");
    known->SetNumFibers(3);
    Scrims().Add(known);
    CFiberScrim stored = TwoByTwo("ScrimArchive Known");
    CFiberScrim read;
    LoadChecked(read, Stored(stored));
    EXPECT_EQ(read.GetNumFibers(), 3);
    EXPECT_EQ(read.GetNumMaterials(), 0);
    // Comparing the pointer shows that the entry was not swapped for a new object with the same
    // content.
    EXPECT_EQ(Scrims().Find("ScrimArchive Known"), known);
    // Loading into the library's own entry leaves it as it is.
    LoadChecked(*known, Stored(stored));
    EXPECT_EQ(known->GetNumFibers(), 3);

    // Counted after "ScrimArchive Known" joined, so the new name accounts for exactly one more.
    const int before = Scrims().GetCount();
    LoadChecked(read, Stored(TwoByTwo("ScrimArchive New")));
    EXPECT_EQ(Scrims().GetCount(), before + 1);
    const CFiberScrim* added = Scrims().Find("ScrimArchive New");
    ASSERT_NE(added, nullptr);
    // The library has to hold an object of its own, because read is a local that ends with the
    // test.
    EXPECT_NE(added, &read);
    EXPECT_EQ(read.GetName(), "ScrimArchive New");
    // read held 3 fibres from the first load. A count of 2 shows that this path replaces the
    // lists, whereas a plain load would have appended and given 5.
    EXPECT_EQ(read.GetNumFibers(), 2);
    EXPECT_EQ(added->GetFiberMaterial(1), "Aramid 1500");
}

TEST_F(ScrimLibraryTest, UnnamedScrimsChangeNothingAndLineBreakingNamesStayOut)
{
    const int before = Scrims().GetCount();
    CFiberScrim read = TwoByTwo("Mine");
    LoadChecked(read, Stored(TwoByTwo("")));
    EXPECT_EQ(read.GetName(), "Mine");
    // Both scrims have 2 fibres, so appending the unnamed one would show up as 4.
    EXPECT_EQ(read.GetNumFibers(), 2);
    EXPECT_EQ(Scrims().GetCount(), before);

    // A name holding ':' cannot come back from the library line, so the scrim is
    // used as read and not written into the library.
    CFiberScrim colon("ScrimArchive A:B");
    // The line written is "1 ScrimArchive A:B: 0 0 ". The reader ends the name at the first colon,
    // so it gets "ScrimArchive A" and finds "B:" where the counts should be.
    CString line;
    colon.ToStr(line);
    CFiberScrim fromLine;
    fromLine.FromStr(line);
    EXPECT_EQ(fromLine.GetName(), "ScrimArchive A");
    LoadChecked(read, Stored(colon));
    EXPECT_EQ(read.GetName(), "ScrimArchive A:B");
    EXPECT_EQ(Scrims().Find("ScrimArchive A:B"), nullptr);
    EXPECT_EQ(Scrims().GetCount(), before);
}

// A fibre material and a sheet material in the settings' libraries for one test.
class ScrimThicknessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 9000 denier at 1000 kg/m^3: a cross-section of 1e-6 m^2.
        auto* fibre = new FiberMaterial("ScrimArchive Fibre", 1.0, 1.0, 0.3, 1000.0, 9000.0);
        // The id is kept because TearDown erases the material by it.
        fibreId = fibre->GetId();
        GetGlobalSettings()->GetFiberMaterialLib().Add(fibre);
        // A density of 0 gives no cross-section, since mass per length would be divided by zero.
        // GetThickness has to leave such a fibre out.
        auto* light = new FiberMaterial("ScrimArchive Weightless", 1.0, 1.0, 0.3, 0.0, 9000.0);
        lightId = light->GetId();
        GetGlobalSettings()->GetFiberMaterialLib().Add(light);
        auto* sheet = new Material;
        sheet->SetName("ScrimArchive Sheet");
        sheet->SetThickness(0.05); // millimetres
        GetGlobalSettings()->GetIsoMatLib().Add(sheet);
    }
    void TearDown() override
    {
        GetGlobalSettings()->GetFiberMaterialLib().erase(fibreId);
        GetGlobalSettings()->GetFiberMaterialLib().erase(lightId);
        // The sheet is taken out as the last entry of its library, which is right only while a
        // test adds no further sheet after SetUp.
        MaterialLib& iso = GetGlobalSettings()->GetIsoMatLib();
        iso.erase(iso.size() - 1);
    }
    int fibreId = 0;
    int lightId = 0;
};

TEST_F(ScrimThicknessTest, FibreSectionsOverTheirSpacingPlusSheets)
{
    EXPECT_EQ(CFiberScrim("Bare").GetThickness(), 0.0);

    CFiberScrim s("T");
    // Entries 0 and 1 count towards the thickness and entries 2 to 4 must not. Entries 2 and 3
    // keep the default spacing of 0.01, so it is their material alone that rules them out, while
    // entry 4 has a good material and a bad spacing.
    s.SetNumFibers(5);
    s.SetFiberMaterial(0, "ScrimArchive Fibre");
    s.SetFiberSpacing(0, 0.01);
    s.SetFiberMaterial(1, "ScrimArchive Fibre");
    s.SetFiberSpacing(1, 0.02);
    // No density, no library entry, and spacings that cannot spread a fibre.
    s.SetFiberMaterial(2, "ScrimArchive Weightless");
    s.SetFiberMaterial(3, "ScrimArchive Nowhere");
    s.SetFiberMaterial(4, "ScrimArchive Fibre");
    s.SetFiberSpacing(4, 0.0);
    s.SetNumMaterials(2);
    s.SetMaterial(0, "ScrimArchive Sheet");
    s.SetMaterial(1, "ScrimArchive Missing");
    // In metres: 1e-6 / 0.01 = 1e-4 for entry 0, 1e-6 / 0.02 = 5e-5 for entry 1 and 0.05 mm = 5e-5
    // for the sheet, 2e-4 together. The sheet missing from the library adds nothing.
    EXPECT_NEAR(s.GetThickness(), 1e-6 / 0.01 + 1e-6 / 0.02 + 0.05e-3, 1e-15);

    // Put into the formula, a negative spacing would take 1e-4 off the sum instead of being left
    // out.
    s.SetFiberSpacing(4, -0.01);
    EXPECT_NEAR(s.GetThickness(), 1e-6 / 0.01 + 1e-6 / 0.02 + 0.05e-3, 1e-15);
}

} // namespace scrimArchive_test
