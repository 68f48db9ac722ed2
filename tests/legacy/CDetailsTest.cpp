// The legacy details record by version and format, byte for byte against records
// built from the field tables: the older lists, the batten settings of each version,
// the sorting, the reef reset and the counts kept in range.
#include "legacy/model/CDetails.h"
#include "LegacyBytes.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

using legacybytes::Record;

std::vector<BYTE> StoreDetails(CDetails& details, int type)
{
    return testsupport::StoreWith([&](CArchive& ar) { details.SerializeWithKind(ar, type); });
}

void LoadDetails(CDetails& details, int type, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    details.SerializeWithKind(ar, type);
}

// An older headsail's details: 10 batten records, 3 reefs, 4 windows, the stripes,
// and no batten settings, ratio or mark.
Record OlderHeadsailDetails()
{
    Record r;
    r.W(2).W(1);
    for (int i = 0; i < 10; ++i)
        r.D({i == 0 ? 1.0 : 0.0, 0.1 * (i + 1), 20.0 + i, 0.05});
    r.W(1).D({30, 28}).W(4).D(2.5);
    for (int i = 1; i < 3; ++i)
        r.D({7, 7}).W(3).D(1);
    r.W(2);
    for (int i = 0; i < 4; ++i)
        r.D({0.1 * i, 0.5});
    r.W(3).D({0.25, 0.5, 0.75, 0});
    return r;
}

} // namespace

TEST(CDetailsTest, FreshRecordInBothFormats)
{
    for (int newFormat : {1, 0}) {
        CDetails details;
        details.newFormat = newFormat;
        Record expected;
        legacybytes::FreshDetails(expected, newFormat != 0);
        EXPECT_EQ(StoreDetails(details, 1), expected.Bytes()) << newFormat;
    }
}

TEST(CDetailsTest, OlderHeadsailHoldsTenBattensAndFourWindowsAndIsWrittenInFull)
{
    CDetails details;
    details.newFormat = 0;
    LoadDetails(details, 0, OlderHeadsailDetails());
    EXPECT_EQ(details.battens.inUse, 2);
    EXPECT_EQ(details.battens.style, 1);
    EXPECT_EQ(details.battens.leechRatio, -0.0075);
    // Sorted highest first: batten 10 (0.2 .. 1.0) leads; the two never read trail.
    EXPECT_DOUBLE_EQ(details.battens.Get(0)->leechPosition, 1.0);
    EXPECT_EQ(details.battens.Get(11)->leechPosition, 0.0);
    // A headsail of an older file does not set the full flag from the stored value.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(details.battens.Get(i)->full, 0);
    EXPECT_EQ(details.reefs.inUse, 1);
    EXPECT_EQ(details.reefs.Get(0)->reefPoints, 4);
    EXPECT_EQ(details.reefs.Get(1)->reefPoints, -1);
    EXPECT_EQ(details.reefs.Get(2)->luffHeight, 0);
    EXPECT_EQ(details.windows.inUse, 2);
    EXPECT_DOUBLE_EQ(details.windows.Get(3)->height, 0.3);
    EXPECT_EQ(details.windows.Get(4)->position, -1.0);
    EXPECT_EQ(details.draftStripes.inUse, 3);
    EXPECT_EQ(details.CountDetails(), 2 + 1 + 2 + 3);

    details.newFormat = 1;
    Record written;
    written.W(2).W(1).W(0).W(0).D(-0.0075);
    for (int i = 9; i >= 0; --i)
        written.D({0.0, 0.1 * (i + 1), 20.0 + i, 0.05});
    written.Repeat(2 * 4, 0.0);
    written.W(1).D({30, 28}).W(4).D(2.5);
    for (int i = 1; i < 3; ++i)
        written.D({0, 0}).W(0xFFFF).D(0);
    written.W(2);
    for (int i = 0; i < 4; ++i)
        written.D({0.1 * i, 0.5});
    for (int i = 4; i < 12; ++i)
        written.D({0.0, -1.0});
    written.W(3).D({0.25, 0.5, 0.75, 0}).W(0).D({0.0, -1.0});
    EXPECT_EQ(StoreDetails(details, 0), written.Bytes());
}

TEST(CDetailsTest, BattenSettingsFollowTheVersion)
{
    struct Case {
        int version;
        int settingA;
        int settingB;
        double ratio;
    };
    // Version 7 stores A alone, 8 stores both but they are cleared, 9 keeps both.
    const Case cases[] = {{6, 0, 0, -0.0075}, {7, 5, 0, -0.0075}, {8, 0, 0, 0.02}, {9, 5, 6, 0.02}};
    for (const Case& c : cases) {
        Record r;
        r.W(0).W(0);
        if (c.version >= 7)
            r.W(5);
        if (c.version >= 8)
            r.W(6).D(0.02);
        r.Repeat(12 * 4, 0.0).W(0);
        for (int i = 0; i < 3; ++i)
            r.D({0, 0}).W(0xFFFF).D(0);
        r.W(0).Repeat(12 * 2, 0.0).W(0).Repeat(4, 0).W(0).D({0, 0});
        CDetails details;
        details.fileVersion = c.version;
        LoadDetails(details, 1, r);
        EXPECT_EQ(details.battens.leechSettingA, c.settingA) << c.version;
        EXPECT_EQ(details.battens.leechSettingB, c.settingB) << c.version;
        EXPECT_EQ(details.battens.leechRatio, c.ratio) << c.version;
    }
}

TEST(CDetailsTest, CountsAboveRangeAreNotStoredAndBattensAreSortedHighestFirst)
{
    CDetails details;
    details.battens.inUse = 3;
    details.reefs.inUse = 2;
    details.windows.inUse = 1;
    details.draftStripes.inUse = 4;
    details.makerMark.inUse = 1;
    Record r;
    r.W(13).W(0).W(0).W(0).D(-0.0075);
    const double positions[] = {0.2, 0.8, 0.5};
    for (int i = 0; i < 12; ++i)
        r.D({i == 1 ? 2.0 : 0.0, i < 3 ? positions[i] : 0.0, 1.0 * i, 0});
    r.W(4);
    for (int i = 0; i < 3; ++i)
        r.D({1, 1}).W(2).D(0.5);
    r.W(13).Repeat(12 * 2, 0.0).W(5).Repeat(4, 0.1).W(2).D({0.3, 0.4});
    LoadDetails(details, 1, r);
    EXPECT_EQ(details.battens.inUse, 3);
    EXPECT_EQ(details.reefs.inUse, 2);
    EXPECT_EQ(details.windows.inUse, 1);
    EXPECT_EQ(details.draftStripes.inUse, 4);
    EXPECT_EQ(details.makerMark.inUse, 1);
    EXPECT_EQ(details.battens.Get(0)->leechPosition, 0.8);
    EXPECT_EQ(details.battens.Get(1)->leechPosition, 0.5);
    EXPECT_EQ(details.battens.Get(2)->leechPosition, 0.2);
    // The full flag follows the stored value in the current format.
    EXPECT_EQ(details.battens.Get(0)->full, 1);
    EXPECT_EQ(details.battens.Get(1)->full, 0);
    EXPECT_EQ(details.reefs.Get(2)->reefPoints, -1);
    EXPECT_EQ(details.reefs.Get(1)->reefPoints, 2);

    // Counts set out of range are written as 0 and count for nothing.
    details.battens.inUse = 20;
    details.reefs.inUse = -1;
    details.windows.inUse = 13;
    details.draftStripes.inUse = 5;
    details.makerMark.inUse = 2;
    EXPECT_EQ(details.CountDetails(), 0);
    const std::vector<BYTE> bytes = StoreDetails(details, 1);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
}

TEST(CDetailsTest, PartialBattenWritesNoFullValueAndUnusedReefPointsAreAllOnes)
{
    CDetails details;
    details.battens.Get(0)->fullValue = 3.0;
    details.battens.Get(0)->leechPosition = 0.5;
    details.battens.Get(1)->fullValue = 4.0;
    details.battens.Get(1)->full = 1;
    details.reefs.inUse = 3;
    const std::vector<BYTE> bytes = StoreDetails(details, 1);
    Record head;
    head.W(0).W(0).W(0).W(0).D(-0.0075).D({0.0, 0.5, 0, 0}).D({4.0, 0, 0, 0});
    EXPECT_TRUE(std::equal(head.Bytes().begin(), head.Bytes().end(), bytes.begin()));

    CDetails read;
    LoadDetails(read, 1, bytes);
    // The partial batten (0.5) sorts first and reads back partial.
    EXPECT_EQ(read.battens.Get(0)->leechPosition, 0.5);
    EXPECT_EQ(read.battens.Get(0)->full, 0);
    EXPECT_EQ(read.battens.Get(1)->full, 1);
    // The reefs are in use, so their stored 0xFFFF reads back zero-extended.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read.reefs.Get(i)->reefPoints, 65535) << i;
}

TEST(CDetailsTest, OlderMainsailMarksFullBattensByStyle)
{
    Record r;
    r.W(1).W(3);
    r.Repeat(12 * 4, 0.0).W(0);
    for (int i = 0; i < 3; ++i)
        r.D({0, 0}).W(0xFFFF).D(0);
    r.W(0).Repeat(4 * 2, 0.0).W(0).Repeat(4, 0);
    CDetails details;
    details.newFormat = 0;
    LoadDetails(details, 1, r);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(details.battens.Get(i)->full, 1) << i;
    EXPECT_EQ(details.windows.Get(4)->position, -1.0);
}
