// The tow configuration's stored block: the form written now and the older blocks,
// mirrored custom sets and surplus flags read back.
#include "fibres/library/CUDTapeConfig.h"

#include "platform/Archive.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::LittleEndianBytes;

// Loads one block and expects it to be used up to the last byte, so a block whose length is
// misjudged fails here even if its values look right. An exception from Serialize passes through
// to the caller.
CUDTapeConfig Read(const std::vector<BYTE>& bytes)
{
    CUDTapeConfig config;
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    config.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
    return config;
}

// Flags 0 and 1 of count set, the others clear.
LittleEndianBytes Flags(int count)
{
    // A 32-bit count, then one byte for each flag. Setting just the two lowest flags makes a
    // mirrored set easy to spot, as they turn up at 15 and 14.
    LittleEndianBytes f;
    f.I32(count);
    for (int i = 0; i < count; ++i)
        f.U8(i < 2 ? 1 : 0);
    return f;
}

TEST(CUDTapeConfigTest, WritesVersionThreeWithAHundredFlagsAndAClearMirrorByte)
{
    CUDTapeConfig config;
    config.SetMode(CUDTapeConfig::TOWS_CUSTOM);
    config.SetLayupAngle(135);
    for (int i = 2; i < 100; ++i)
        config.SetTowFlag(i, false);

    LittleEndianBytes expected;
    // The fields are version 3, mode 2 for TOWS_CUSTOM, the angle, the counted flags and the
    // mirror byte.
    expected.I32(3).I32(2).I32(135).Append(Flags(100)).U8(0);
    const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) { config.Serialize(ar); });
    EXPECT_EQ(bytes, expected.b);

    const CUDTapeConfig back = Read(bytes);
    EXPECT_TRUE(back.GetTowFlag(0));
    EXPECT_TRUE(back.GetTowFlag(1));
    EXPECT_FALSE(back.GetTowFlag(14)) << "a block written now is not mirrored";
    EXPECT_EQ(back.GetLayupAngle(), 135);
}

TEST(CUDTapeConfigTest, OlderCustomBlocksNumberTheFirstSixteenTowsFromTheOtherSide)
{
    LittleEndianBytes v2;
    // A version 2 block has the angle but no mirror byte. Its custom flags are read with tow i
    // taken to 15 - i, so the set flags 0 and 1 become 15 and 14.
    v2.I32(2).I32(2).I32(45).Append(Flags(100));
    const CUDTapeConfig mirrored = Read(v2.b);
    EXPECT_FALSE(mirrored.GetTowFlag(0));
    EXPECT_FALSE(mirrored.GetTowFlag(1));
    EXPECT_TRUE(mirrored.GetTowFlag(15));
    EXPECT_TRUE(mirrored.GetTowFlag(14));
    EXPECT_EQ(mirrored.GetLayupAngle(), 45);

    LittleEndianBytes v1AllTows; // no angle; mirroring touches custom sets only
    v1AllTows.I32(1).I32(0).Append(Flags(100));
    const CUDTapeConfig all = Read(v1AllTows.b);
    EXPECT_TRUE(all.GetTowFlag(0));
    EXPECT_FALSE(all.GetTowFlag(15));
    EXPECT_EQ(all.GetLayupAngle(), 0);
}

TEST(CUDTapeConfigTest, SurplusFlagsAreReadAndDroppedAndAnImpossibleCountRefused)
{
    LittleEndianBytes surplus;
    // The 20 flags beyond the hundred must still be read past. Otherwise the mirror byte would be
    // taken from among them and Read would find bytes left over.
    surplus.I32(3).I32(2).I32(0).Append(Flags(120)).U8(0);
    const CUDTapeConfig config = Read(surplus.b);
    EXPECT_TRUE(config.GetTowFlag(1));
    EXPECT_FALSE(config.GetTowFlag(99));

    LittleEndianBytes impossible;
    // The count claims 2^30 flags with two bytes behind it. It has to be refused as an archive
    // error, not used to size or fill anything.
    impossible.I32(3).I32(2).I32(0).I32(1 << 30).U8(1).U8(0);
    EXPECT_THROW(Read(impossible.b), CArchiveException);
}

} // namespace
