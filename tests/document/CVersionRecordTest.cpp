/*
 * Pins the byte layout, the defaults and the load rules of the record base part. Expected bytes
 * are built by hand with VersionBasePart and compared with what testsupport::Store writes; the
 * same bytes go through testsupport::Load for the reading side. A derived record shows that its
 * own class record and fields come after the base part.
 */
#include "document/CQBMeshRecord.h"
#include "document/CVersionRecord.h"

#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

using testsupport::LittleEndianBytes;

namespace {

// The base part as a record stores it: its class record, 8 bytes of seconds, the two
// strings, version and id.
LittleEndianBytes VersionBasePart(long long seconds, const std::string& comments, const std::string& user,
                                  int version, int id)
{
    LittleEndianBytes b;
    b.NewClass("CVersionRecord", 1).Put<long long>(seconds).Str(comments).Str(user).I32(version).I32(id);
    return b;
}

} // namespace

TEST(CVersionRecordTest, DefaultRecordIsVersionOneIdZeroDatedNow)
{
    // Taken before the record is made, so the default date can only be equal or later, even when
    // the clock ticks in between.
    const time_t before = CTime::GetCurrentTime().GetTime();
    CVersionRecord record;
    EXPECT_EQ(record.GetVersion(), 1);
    EXPECT_EQ(record.GetID(), 0);
    EXPECT_EQ(record.GetVersionString(), "v1");
    EXPECT_GE(record.GetDate().GetTime(), before);
    EXPECT_EQ(record.GetComments(), "");

    const CVersionRecord given(7, 3); // id first, then version
    EXPECT_EQ(given.GetID(), 7);
    EXPECT_EQ(given.GetVersionString(), "v3");
}

TEST(CVersionRecordTest, StoresTheBasePartByteForByte)
{
    // The constructor takes id 12 before version 4, while the bytes hold the version first, so the
    // two change places in the expected part.
    CVersionRecord record(12, 4);
    record.SetDate(CTime(1700000000));
    record.SetComments("first");
    record.SetUserName("sm");
    EXPECT_EQ(testsupport::Store(record), VersionBasePart(1700000000, "first", "sm", 4, 12).b);

    CVersionRecord fresh;
    fresh.SetDate(CTime(0));
    EXPECT_EQ(testsupport::Store(fresh), VersionBasePart(0, "", "", 1, 0).b);
}

TEST(CVersionRecordTest, LoadsEveryFieldAndReplacesANegativeIdByTheVersion)
{
    struct Case {
        int storedId;
        int storedVersion;
        int id;
    };
    // Only a negative id is replaced: -1 with version 4 loads as id 4, while 0 stays 0.
    for (const Case c : {Case{-1, 4, 4}, Case{0, 4, 0}, Case{9, 2, 9}}) {
        CVersionRecord loaded;
        testsupport::Load(loaded, VersionBasePart(1234567890, "note", "user", c.storedVersion, c.storedId).b);
        EXPECT_EQ(loaded.GetID(), c.id) << c.storedId;
        EXPECT_EQ(loaded.GetVersion(), c.storedVersion);
        EXPECT_EQ(loaded.GetDate().GetTime(), 1234567890);
        EXPECT_EQ(loaded.GetComments(), "note");
        EXPECT_EQ(loaded.GetUserName(), "user");
    }
}

TEST(CVersionRecordTest, TruncatedBasePartRaisesTheArchiveError)
{
    std::vector<BYTE> bytes = VersionBasePart(5, "c", "u", 2, 3).b;
    // The id is stored last in four bytes, so cutting two leaves half of it and the load runs out
    // in the final field.
    bytes.resize(bytes.size() - 2);
    CVersionRecord loaded;
    EXPECT_THROW(testsupport::Load(loaded, bytes), CArchiveException);
}

TEST(CVersionRecordTest, DerivedRecordCarriesTheBaseClassRecordThenItsOwn)
{
    CQBMeshRecord record("Upwind", 5, 2);
    record.SetDate(CTime(86400));
    LittleEndianBytes expected = VersionBasePart(86400, "", "", 2, 5);
    expected.NewClass("CQBMeshRecord", 1).Str("Upwind").I32(0);
    EXPECT_EQ(testsupport::Store(record), expected.b);

    CQBMeshRecord loaded;
    testsupport::Load(loaded, expected.b);
    EXPECT_EQ(loaded.GetName(), "Upwind");
    EXPECT_EQ(loaded.GetID(), 5);
    EXPECT_EQ(loaded.GetVersion(), 2);
}
