// Head configurations in the archive (their bytes, older schemas, the materials they
// carry into the library, damaged counts), the band a head sweeps and the deniers of
// the strings that cross a line.
#include "fibres/library/CFiberHeadConfig.h"

#include "platform/Archive.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace headrecord_test {

using testsupport::LittleEndianBytes;

// A material in the global fibre material library for the length of a test.
class LibraryMaterial {
public:
    LibraryMaterial(const char* name, double denier)
    {
        auto* m = new FiberMaterial(CString(name), 1.0, 1.0, 0.3, 1400.0, denier);
        GetGlobalSettings()->GetFiberMaterialLib().Add(m);
        // Only the id is kept, not the pointer: the destructor erases by it and the tests look the
        // material up by it.
        id = m->GetId();
    }
    ~LibraryMaterial() { GetGlobalSettings()->GetFiberMaterialLib().erase(id); }
    // A copy would erase the same id a second time when it went out of scope.
    LibraryMaterial(const LibraryMaterial&) = delete;
    LibraryMaterial& operator=(const LibraryMaterial&) = delete;
    int id = 0;
};

// Channels go in as floats in the order r, g, b, a and close the record in both schemas used here,
// 2 and 3.
LittleEndianBytes Colour(float r, float g, float b, float a)
{
    LittleEndianBytes c;
    c.Put(r).Put(g).Put(b).Put(a);
    return c;
}


TEST(CFiberHeadConfigRecordTest, DefaultRecordMatchesTheGoldenBytes)
{
    CFiberHeadConfig head;
    LittleEndianBytes expected;
    // With zero strings there are no spacings or materials, so the colour follows the count
    // directly.
    expected.NewClass("CFiberHeadConfig", 3).Str("New Config").I32(0).Append(Colour(0, 0, 0, 1));
    const std::vector<BYTE> bytes = testsupport::Store(head);
    EXPECT_EQ(bytes, expected.b);
    // The stored file is a second witness: a mistake shared by the class and the byte builder
    // above would still show here.
    EXPECT_EQ(bytes, testsupport::Golden("fibres/CFiberHeadConfig_default.bin"));
}

TEST(CFiberHeadConfigRecordTest, StringsCarryTheirMaterialRecordOnlyWhenTheLibraryHasIt)
{
    LibraryMaterial kevlar("HeadRecKevlar", 1500.0);
    CFiberHeadConfig head;
    head.SetName("H2");
    head.SetNumStrings(2);
    head.SetSpacing(750, 0);
    // 4242 stands for an id the library does not hold, so the two strings take the two different
    // paths through the record.
    head.SetMaterials({kevlar.id, 4242});
    head.SetColour(0.25f, 0.5f, 0.75f, 1.0f);

    const std::vector<BYTE> bytes = testsupport::Store(head);
    FiberMaterial* stored = GetGlobalSettings()->GetFiberMaterialLib().Find(kevlar.id);
    ASSERT_NE(stored, nullptr);
    const std::vector<BYTE> materialRecord = testsupport::Store(*stored);

    LittleEndianBytes expected;
    // Two strings have one gap, hence a single spacing after the count. Each string then gives its
    // material id and a byte: 1 with the material's record behind it, or 0 with nothing.
    expected.NewClass("CFiberHeadConfig", 3).Str("H2").I32(2).I32(750);
    expected.I32(kevlar.id).U8(1);
    // The separately stored record can be spliced in whole because this is the first material in
    // the archive. A later object of the same class would name it by a short reference instead.
    expected.b.insert(expected.b.end(), materialRecord.begin(), materialRecord.end());
    expected.I32(4242).U8(0).Append(Colour(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(bytes, expected.b);

    CFiberHeadConfig read;
    testsupport::Load(read, bytes);
    EXPECT_EQ(read.GetName(), CString("H2"));
    // The id is not among the stored bytes, so it has to come out of the name again on loading.
    EXPECT_EQ(read.GetId(), head.GetId());
    ASSERT_EQ(read.GetNumStrings(), 2);
    EXPECT_EQ(read.GetSpacings()[0], 750);
    EXPECT_EQ(read.GetMaterials(), (std::vector<int>{kevlar.id, 4242}));
    EXPECT_FLOAT_EQ(read.GetColour().b, 0.75f);
    // Only the first string counts here; the id missing from the library adds nothing to the 1500.
    EXPECT_DOUBLE_EQ(read.GetDensity(), 1500.0);
}

TEST(CFiberHeadConfigRecordTest, MaterialsTheLibraryLacksAreAddedAsTheUsersOwn)
{
    std::vector<BYTE> bytes;
    int materialId = 0;
    {
        // Lives only to the end of this block. Its destructor takes it out of the library, so the
        // bytes end up carrying a material the library no longer has.
        LibraryMaterial aramid("HeadRecAramid", 800.0);
        materialId = aramid.id;
        CFiberHeadConfig head;
        head.SetNumStrings(1);
        head.SetMaterials({aramid.id});
        bytes = testsupport::Store(head);
    }
    ASSERT_EQ(GetGlobalSettings()->GetFiberMaterialLib().Find(materialId), nullptr);

    CFiberHeadConfig read;
    testsupport::Load(read, bytes);
    FiberMaterial* added = GetGlobalSettings()->GetFiberMaterialLib().Find(materialId);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->IsUserData());
    EXPECT_DOUBLE_EQ(added->GetDenier(), 800.0);
    // Read again with the material in the library: the record read is not added twice.
    CFiberHeadConfig again;
    testsupport::Load(again, bytes);
    EXPECT_EQ(GetGlobalSettings()->GetFiberMaterialLib().Find(materialId), added);
    // No LibraryMaterial owns what loading added, so it is erased by hand; otherwise it would stay
    // in the global library for later tests.
    GetGlobalSettings()->GetFiberMaterialLib().erase(materialId);
}

TEST(CFiberHeadConfigRecordTest, SchemaTwoStringsHaveNoMaterialByte)
{
    LittleEndianBytes old;
    // Three strings give two spacings, 100 and 200, and then the ids 5, 6, 5 back to back. A
    // reader expecting schema 3's byte after each id would run out of step here.
    old.NewClass("CFiberHeadConfig", 2).Str("Old").I32(3).I32(100).I32(200).I32(5).I32(6).I32(5);
    old.Append(Colour(1, 0, 0, 1));
    CFiberHeadConfig read;
    testsupport::Load(read, old.b);
    EXPECT_EQ(read.GetNumStrings(), 3);
    EXPECT_EQ(read.GetSpacings()[1], 200);
    EXPECT_EQ(read.GetMaterials(), (std::vector<int>{5, 6, 5}));
    // The id used by two strings is listed once.
    EXPECT_EQ(read.GetMaterialTypes(), (std::vector<int>{5, 6}));
    EXPECT_FLOAT_EQ(read.GetColour().r, 1.0f);
}

TEST(CFiberHeadConfigRecordTest, DamagedStringCountsAreRefusedBeforeAllocating)
{
    struct Case {
        int count;
        int cause;
    };
    // After the count come only 4 + 16 = 20 bytes. Five strings would need 4 spacings (16 bytes)
    // and 5 ids with their bytes (25), 41 in all, so even a modest count must end in endOfFile. A
    // negative count has its own cause, badIndex.
    for (const Case c : {Case{-1, CArchiveException::badIndex}, Case{0x40000000, CArchiveException::endOfFile},
                         Case{5, CArchiveException::endOfFile}}) {
        LittleEndianBytes bad;
        bad.NewClass("CFiberHeadConfig", 3).Str("X").I32(c.count).I32(1).Append(Colour(0, 0, 0, 1));
        CFiberHeadConfig read;
        try {
            testsupport::Load(read, bad.b);
            // Reached only when loading returned without throwing.
            ADD_FAILURE() << c.count;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.count;
        }
    }
    // A record of another class where the configuration's class record belongs.
    LittleEndianBytes wrong;
    wrong.NewClass("CFiberMachine", 6).Str("X").I32(0).Append(Colour(0, 0, 0, 1));
    CFiberHeadConfig read;
    EXPECT_THROW(testsupport::Load(read, wrong.b), CArchiveException);
}

TEST(CFiberHeadConfigRecordTest, SegmentBandLiesOnTheSideItsOriginSays)
{
    CFiberHeadConfig head;
    head.SetNumStrings(3);
    head.SetSpacing(100, 0);
    head.SetSpacing(300, 1);
    // Along +x the band's normal (u.z, -u.x) points to -z.
    const Point3i a(0, 5, 0);
    const Point3i b(1000, 7, 0);
    struct Case {
        CFiberMachine::origin_t origin;
        int nearZ;
        int farZ;
    };
    // The band is as wide as the spacings together, 100 + 300 = 400. The middle origin splits it
    // into 200 on either side of the path, the first string's origin puts all of it on the
    // normal's side, down to -400, and the last string's puts it on the other side.
    for (const Case c : {Case{CFiberMachine::ORIGIN_MIDDLE, 200, -200}, Case{CFiberMachine::ORIGIN_FIRST, 0, -400},
                         Case{CFiberMachine::ORIGIN_LAST, 400, 0}}) {
        std::array<Point3i, 4> r;
        head.BuildSegmentRect(a, b, c.origin, r.data());
        // The corners run round the band: along the near side from a to b, then back along the far
        // side. Height goes by side, not by end: both near corners take a's 5 and both far ones
        // b's 7.
        EXPECT_EQ(r[0], Point3i(0, 5, c.nearZ)) << c.origin;
        EXPECT_EQ(r[1], Point3i(1000, 5, c.nearZ)) << c.origin;
        EXPECT_EQ(r[2], Point3i(1000, 7, c.farZ)) << c.origin;
        EXPECT_EQ(r[3], Point3i(0, 7, c.farZ)) << c.origin;
    }
}

TEST(CFiberHeadConfigRecordTest, DensityAddsTheDeniersOfTheStringsTheLineCrosses)
{
    LibraryMaterial light("HeadRecLight", 100.0);
    LibraryMaterial heavy("HeadRecHeavy", 1000.0);
    CFiberHeadConfig head;
    head.SetNumStrings(3);
    head.SetSpacing(100, 0);
    head.SetSpacing(300, 1);
    head.SetMaterials({light.id, heavy.id, 4243});
    // Without a line, the deniers of the whole head are added: 100 + 1000, and nothing for 4243.
    EXPECT_DOUBLE_EQ(head.GetDensity(), 1100.0);

    std::array<Point3i, 4> r;
    head.BuildSegmentRect(Point3i(0, 0, 0), Point3i(1000, 0, 0), CFiberMachine::ORIGIN_FIRST, r.data());
    // Tracks at z = 0, -100 and -400; the last string's material is not in the library.
    EXPECT_DOUBLE_EQ(head.GetDensity(Point3i(500, 0, 50), Point3i(500, 0, -500), r.data()), 1100.0);
    // From z = 50 to -50 the line meets only the track at 0, the light string.
    EXPECT_DOUBLE_EQ(head.GetDensity(Point3i(500, 0, 50), Point3i(500, 0, -50), r.data()), 100.0);
    // From -50 to -200 it meets only the track at -100, the heavy one.
    EXPECT_DOUBLE_EQ(head.GetDensity(Point3i(500, 0, -50), Point3i(500, 0, -200), r.data()), 1000.0);
    // x = 1500 lies past the segment's end at 1000, so no track is crossed although the z range
    // covers them all.
    EXPECT_DOUBLE_EQ(head.GetDensity(Point3i(1500, 0, 50), Point3i(1500, 0, -500), r.data()), 0.0);

    // The cache follows the materials.
    head.SetMaterials({heavy.id});
    EXPECT_DOUBLE_EQ(head.GetDensity(), 1000.0);
}

} // namespace headrecord_test
