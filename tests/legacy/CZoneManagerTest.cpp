// The legacy zone manager, zones and cross-over fractions: their records at every
// version gate byte for byte against records built from the field tables, the version
// each sail keeps for itself, and damage that never fails the design.
#include "legacy/model/CZoneManager.h"
#include "LegacyBytes.h"
#include "legacy/curves/CPoly.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

using legacybytes::Record;

std::vector<BYTE> StoreManagerAt(CZoneManager& manager, int version)
{
    return testsupport::StoreWith([&](CArchive& ar) { manager.StoreAtVersion(ar, version); });
}

// Reads the bytes into the manager, then one WORD that follows it; the WORD read (or
// -1 when the bytes have ended) shows where the record stopped.
int LoadManagerThenWord(CZoneManager& manager, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    manager.Serialize(ar);
    WORD next = 0;
    try {
        ar >> next;
    } catch (const CArchiveException&) {
        return -1;
    }
    return next;
}

// The class record of the first CZone3d in an archive.
Record& NewZoneClass(Record& r) { return r.W(0xFFFF).W(1).W(7).Text("CZone3d"); }

} // namespace

TEST(CZoneManagerTest, FreshRecordAtEveryVersionGate)
{
    CZoneManager manager;
    Record v11;
    legacybytes::FreshZoneManager(v11);
    Record v3;
    v3.W(0x0302);
    for (int t = 0; t < 3; ++t)
        v3.D({0, 0, 50}).I(t == 0 ? 0 : 1);
    v3.W(0);
    struct Case {
        int version;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {11, v11.Bytes()},
        {4, Record().W(0x0402).W(0).Bytes()},
        {3, v3.Bytes()},
        {2, Record().W(0x0202).Bytes()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreManagerAt(manager, c.version), c.bytes) << "version " << c.version;
    EXPECT_EQ(v11.Bytes().size(), 96u);
    EXPECT_EQ(v3.Bytes().size(), 88u);
    // Serialize writes the current version.
    EXPECT_EQ(testsupport::Store(manager), v11.Bytes());
}

TEST(CZoneManagerTest, HeaderHoldsTypeInLowBitsAndVersionInHighByte)
{
    struct Case {
        WORD header;
        int type;
        int version;
    };
    // The type comes from the low four bits, limited to 2.
    const Case cases[] = {{0x0200, 0, 2}, {0x0201, 1, 2}, {0x0205, 2, 2}, {0x02F1, 1, 2}, {0x0A00, 0, 10}};
    for (const Case& c : cases) {
        CZoneManager manager;
        // A record below version 3 is its header alone: the next WORD is not consumed.
        const int next = LoadManagerThenWord(manager, Record().W(c.header).W(0x1234));
        EXPECT_EQ(manager.layoutType, c.type) << c.header;
        EXPECT_EQ(manager.version, c.version) << c.header;
        if (c.version < 3) {
            EXPECT_EQ(next, 0x1234) << c.header;
        }
    }
}

TEST(CZoneManagerTest, TypeNoneIsStoredAsTwoAndSettingsCurveFlagsAreWrittenAsOne)
{
    CZoneManager manager;
    EXPECT_EQ(manager.GetType(), 0);
    EXPECT_TRUE(manager.HasNoZones());
    manager.curves[0].curveFlag = 7;
    manager.curves[1].curveFlag = 0;
    manager.curves[2] = {1.5, -2.5, 40, 0};
    const std::vector<BYTE> bytes = StoreManagerAt(manager, 11);
    Record expected;
    expected.W(0x0B02).I(1).D({0, 0, 50}).I(7).D({0, 0, 50}).I(1).D({1.5, -2.5, 40}).I(1).W(0).W(0).W(0);
    EXPECT_EQ(bytes, expected.Bytes());

    CZoneManager read;
    testsupport::Load(read, bytes);
    EXPECT_EQ(read.layoutType, 2);
    EXPECT_EQ(read.GetType(), 2);
    EXPECT_EQ(read.curves[2].draftPercent, 40);
    EXPECT_EQ(read.curves[1].curveFlag, 1);
}

TEST(CZoneManagerTest, NewZoneWritesCountOneAndFourMapsOfTwo)
{
    CZone3d zone;
    Record expected;
    legacybytes::ZoneBody(expected, 1, {0, 0, 0, 0});
    EXPECT_EQ(testsupport::Store(zone), expected.Bytes());

    // Limits go out in the order 0, 2, 1, 3 and come back in place.
    zone.limits[0] = 1;
    zone.limits[1] = 2;
    zone.limits[2] = 3;
    zone.limits[3] = 4;
    zone.spare = 0x5555;
    zone.count = 0xFFFF;
    Record limits;
    limits.W(0x5555).W(0xFFFF).D({1, 3, 2, 4});
    legacybytes::FreshFractionMaps(limits);
    EXPECT_EQ(testsupport::Store(zone), limits.Bytes());
    CZone3d read;
    testsupport::Load(read, limits);
    EXPECT_EQ(read.count, 65535);
    EXPECT_EQ(read.spare, 0);
    EXPECT_EQ(read.limits[1], 2);
    EXPECT_EQ(read.limits[2], 3);
}

TEST(CZoneManagerTest, ZonesOfEveryMapReadAndWriteBackByteForByte)
{
    // Zone 4 of type 0 and zone 9 of type 2, the second a new object of a known class.
    Record stored;
    stored.W(0x0B01).I(1);
    for (int t = 0; t < 3; ++t)
        stored.D({0.25 * t, 1.0, 45}).I(t == 0 ? 0 : 1);
    stored.W(1).W(4);
    NewZoneClass(stored);
    legacybytes::ZoneBody(stored, 3, {0.1, 0.2, 0.3, 0.4});
    stored.W(0).W(1).W(9).W(0x8001);
    legacybytes::ZoneBody(stored, 1, {0.5, 0.6, 0.7, 0.8});

    CZoneManager manager;
    testsupport::Load(manager, stored);
    EXPECT_EQ(manager.GetType(), 1);
    EXPECT_TRUE(manager.HasNoZones());
    CZone3d* zone = nullptr;
    ASSERT_TRUE(manager.zoneMaps[0].Lookup(4, zone));
    EXPECT_EQ(zone->count, 3);
    EXPECT_EQ(zone->limits[2], 0.3);
    ASSERT_TRUE(manager.zoneMaps[2].Lookup(9, zone));
    EXPECT_EQ(zone->limits[3], 0.8);
    EXPECT_EQ(testsupport::Store(manager), stored.Bytes());
    manager.layoutType = 0;
    EXPECT_FALSE(manager.HasNoZones());
}

TEST(CZoneManagerTest, AZoneHeldTwiceIsDeletedOnce)
{
    // Map 0 holds the zone under keys 1 and 2 (the second a back reference), map 1
    // under key 5.
    Record stored;
    stored.W(0x0B00).I(1);
    for (int t = 0; t < 3; ++t)
        stored.D({0, 0, 50}).I(1);
    stored.W(2).W(1);
    NewZoneClass(stored);
    legacybytes::ZoneBody(stored, 1, {0, 0, 0, 0});
    stored.W(2).W(2).W(1).W(5).W(2).W(0);
    CZoneManager manager;
    testsupport::Load(manager, stored);
    CZone3d* a = nullptr;
    CZone3d* b = nullptr;
    ASSERT_TRUE(manager.zoneMaps[0].Lookup(1, a));
    ASSERT_TRUE(manager.zoneMaps[1].Lookup(5, b));
    EXPECT_EQ(a, b);

    // A key that repeats displaces its first zone, which no map holds any more.
    Record repeated;
    repeated.W(0x0400).W(2).W(1);
    NewZoneClass(repeated);
    legacybytes::ZoneBody(repeated, 1, {0, 0, 0, 0});
    repeated.W(1).W(0x8001);
    legacybytes::ZoneBody(repeated, 6, {0, 0, 0, 0});
    CZoneManager replaced;
    testsupport::Load(replaced, repeated);
    ASSERT_TRUE(replaced.zoneMaps[0].Lookup(1, a));
    EXPECT_EQ(a->count, 6);
    // The sanitizer build proves each zone is deleted once and none is lost.
}

TEST(CZoneManagerTest, AnyDamageInsideTheRecordIsAbsorbed)
{
    Record whole;
    whole.W(0x0B00).I(1);
    for (int t = 0; t < 3; ++t)
        whole.D({0.5, 0.25, 30}).I(1);
    whole.W(1).W(4);
    NewZoneClass(whole);
    legacybytes::ZoneBody(whole, 2, {1, 2, 3, 4});
    whole.W(0).W(0);
    const std::vector<BYTE>& bytes = whole.Bytes();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CZoneManager manager;
        const std::vector<BYTE> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_NO_THROW(LoadManagerThenWord(manager, part)) << cut;
        if (cut >= 2 + 4 + 28) {
            EXPECT_EQ(manager.curves[0].draftPercent, 30) << cut;
        }
    }

    // A zone map that names another stored class, and a count larger than the bytes.
    Record wrongClass;
    wrongClass.W(0x0300);
    for (int t = 0; t < 3; ++t)
        wrongClass.D({0, 0, 50}).I(1);
    wrongClass.W(1).W(4).W(0xFFFF).W(0).W(5).Text("CPoly").W(0);
    Record tooMany;
    tooMany.W(0x0400).W(0x7FFF).W(1);
    for (const Record* damaged : {&wrongClass, &tooMany}) {
        CZoneManager manager;
        EXPECT_NO_THROW(LoadManagerThenWord(manager, *damaged));
        EXPECT_TRUE(manager.zoneMaps[0].IsEmpty());
    }
}

TEST(CZoneManagerTest, EachManagerWritesEverythingItHoldsWhateverAnotherRead)
{
    // One sail's manager reads a version-4 record; another's, read at version 11,
    // still writes its curve settings, its CPsa integer and all three maps.
    CZoneManager current;
    Record v11;
    v11.W(0x0B01).I(1);
    for (int t = 0; t < 3; ++t)
        v11.D({2.0, 1.0, 35}).I(1);
    v11.W(0).W(0).W(0);
    testsupport::Load(current, v11);
    CZoneManager older;
    testsupport::Load(older, Record().W(0x0401).W(0));
    EXPECT_EQ(older.version, 4);
    EXPECT_EQ(current.version, 11);
    EXPECT_EQ(testsupport::Store(current), v11.Bytes());
    // The older one is saved in the current layout, losing nothing it holds.
    older.curves[1].depth = 3.0;
    const std::vector<BYTE> saved = testsupport::Store(older);
    CZoneManager again;
    testsupport::Load(again, saved);
    EXPECT_EQ(again.version, 11);
    EXPECT_EQ(again.curves[1].depth, 3.0);
    EXPECT_EQ(again.layoutType, 1);
}

TEST(CZoneManagerTest, LayoutStyleChoosesTheType)
{
    const int styles[] = {0, 1, 2, 3, 4, 5, -1};
    const int types[] = {3, 0, 1, 0, 2, 3, 3};
    for (int i = 0; i < 7; ++i) {
        CZoneManager manager;
        manager.counters[6] = 9;
        CPsms layout;
        layout.style = styles[i];
        manager.SetTypeFromLayout(layout);
        EXPECT_EQ(manager.layoutType, types[i]) << styles[i];
        EXPECT_EQ(manager.counters[6], i < 5 ? 9 : 0) << styles[i];
    }
}
