// Fibre machines: their library line, the fields each older version carries,
// rejected lines, and their record in the X7MP machine archive.
#include "fibres/library/CFiberMachine.h"

#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

// Takes a fibre machine through its text line, its full archive record and the shorter X7MP
// record. Lines and records both carry a version, and fields newer than that version must keep
// their defaults. ToStr also serves as the yardstick for whole objects: two machines count as
// equal when their lines match. The id appears in neither form, so it is compared separately after
// reading.
TEST(CFiberMachineTest, WritesItsLineAndReadsItBackWhole)
{
    CFiberMachine machine;
    CString line;
    machine.ToStr(line);
    // The numbers are, in order: most strings, width, origin, even distribution, turn, curved
    // loops, top, bottom and side allowance, turn radius, straight paths.
    EXPECT_STREQ(line, "Ver6 New Machine:10 30000 0 1 0 0 30000 30000 30000 300 0");

    machine.SetName("Laydown 2");
    machine.SetMaxStrings(14);
    machine.SetOriginPosition(CFiberMachine::ORIGIN_LAST);
    machine.SetEvenDistribution(false);
    machine.SetUseTurn(true);
    machine.SetCurvedLoops(true);
    // The three allowances and the radius get different values, 1 to 4, so that two fields swapped
    // in the line would show.
    machine.SetTopAllowance(1);
    machine.SetBottomAllowance(2);
    machine.SetSideAllowance(3);
    machine.SetTurnRadius(4);
    machine.SetStraightPaths(true);
    machine.ToStr(line);
    EXPECT_STREQ(line, "Ver6 Laydown 2:14 30000 2 0 1 1 1 2 3 4 1");

    CFiberMachine read;
    ASSERT_TRUE(read.FromStr(line));
    CString again;
    read.ToStr(again);
    EXPECT_EQ(again, line);
    EXPECT_EQ(read.GetId(), machine.GetId());
}

TEST(CFiberMachineTest, OlderLinesKeepTheDefaultsOfLaterFields)
{
    CFiberMachine v1;
    // Version 1 stops after the even flag; the turn, the allowances and the radius come from the
    // constructor.
    ASSERT_TRUE(v1.FromStr("Ver1 M:12 40000 1 0"));
    EXPECT_EQ(v1.GetMaxStrings(), 12);
    EXPECT_EQ(v1.GetWidth(), 40000);
    EXPECT_EQ(v1.GetOriginPosition(), CFiberMachine::ORIGIN_MIDDLE);
    EXPECT_FALSE(v1.GetEvenDistribution());
    EXPECT_FALSE(v1.GetUseTurn());
    EXPECT_EQ(v1.GetTopAllowance(), 30000);
    EXPECT_EQ(v1.GetTurnRadius(), 300);

    // Version 2 has no curved-loops flag, version 3 no straight paths.
    CFiberMachine v2;
    // The 100 after the turn flag is already the top allowance. Reading a curved-loops flag here
    // would swallow it and shift the remaining numbers by one place.
    ASSERT_TRUE(v2.FromStr("Ver2 M:12 40000 2 1 1 100 200 300 400"));
    EXPECT_TRUE(v2.GetUseTurn());
    EXPECT_FALSE(v2.GetCurvedLoops());
    EXPECT_EQ(v2.GetTopAllowance(), 100);
    EXPECT_EQ(v2.GetTurnRadius(), 400);

    CFiberMachine v3;
    // The closing 1 lies beyond version 3's fields and must not be taken for the straight-paths
    // flag.
    ASSERT_TRUE(v3.FromStr("Ver3 M:12 40000 2 1 1 1 100 200 300 400 1"));
    EXPECT_TRUE(v3.GetCurvedLoops());
    EXPECT_EQ(v3.GetSideAllowance(), 300);
    EXPECT_FALSE(v3.GetStraightPaths());
}

TEST(CFiberMachineTest, RejectsNewerVersionsAndLinesWithoutNameOrNumbers)
{
    // In turn: a version above 6, a version of 0, an empty name, no numbers, and no version at
    // all.
    for (const char* line : {"Ver7 M:1 2 3 4", "Ver0 M:1 2 3 4", "Ver6 :1 2 3 4", "Ver6 M:x y", "M:1 2 3 4"}) {
        CFiberMachine machine;
        EXPECT_FALSE(machine.FromStr(line)) << line;
    }
}

TEST(CFiberMachineTest, SameNameSumGivesSameIdAndUpdateMovesIt)
{
    CFiberMachine a;
    CFiberMachine b;
    a.SetName("AB");
    b.SetName("BA");
    // The id is built from a sum that ignores letter order: A and B give 65 + 66 = 131 either way.
    EXPECT_EQ(a.GetId(), b.GetId());
    b.update_id();
    // update_id steps the id by one, which is enough to part two machines whose names collide.
    EXPECT_EQ(b.GetId(), a.GetId() + 1);
}

TEST(CFiberMachineTest, X7MPRecordHoldsTheLayingFieldsAndNamesItsClassOncePerArchive)
{
    CFiberMachine machine;
    machine.SetName("FM");
    machine.SetMaxStrings(12);
    machine.SetWidth(25000);
    machine.SetOriginPosition(CFiberMachine::ORIGIN_MIDDLE);
    machine.SetEvenDistribution(false);
    machine.SetUseTurn(true);
    machine.SetCurvedLoops(false);
    machine.SetTopAllowance(100);
    machine.SetBottomAllowance(200);
    machine.SetSideAllowance(300);
    machine.SetTurnRadius(400);
    machine.SetStraightPaths(true); // not part of the record

    // Builds the same field bytes afresh for each of the two expected records.
    auto fields = [] {
        testsupport::LittleEndianBytes f;
        f.I32(1).Str("FM").I32(12).I32(25000).I32(1).U8(0).U8(1).U8(0).I32(100).I32(200).I32(300).I32(400);
        return f;
    };
    testsupport::LittleEndianBytes expected;
    // The first record spells out the class name and schema. The second refers back to it as class
    // 1, because an archive names each class in full only once.
    expected.NewClass("CFiberMachine", 6).Append(fields()).ClassRef(1).Append(fields());

    const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) {
        machine.WriteX7MP(ar);
        machine.WriteX7MP(ar);
    });
    EXPECT_EQ(bytes, expected.b);

    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive loading(&mem, CArchive::load);
    machine.WriteX7MP(loading); // a loading archive is neither written nor read
    // Every byte is still there to be read, so the call took nothing from the archive.
    EXPECT_EQ(loading.BytesLeft(), bytes.size());
}

TEST(CFiberMachineTest, DefaultRecordMatchesTheGoldenBytesAndReadsBack)
{
    CFiberMachine machine;
    testsupport::LittleEndianBytes expected;
    expected.NewClass("CFiberMachine", 6).Str("New Machine").I32(10).I32(30000).I32(0);
    // The last byte is the straight-paths flag, which the X7MP record does not have.
    expected.U8(1).U8(0).U8(0).I32(30000).I32(30000).I32(30000).I32(300).U8(0);
    const std::vector<BYTE> bytes = testsupport::Store(machine);
    EXPECT_EQ(bytes, expected.b);
    EXPECT_EQ(bytes, testsupport::Golden("fibres/CFiberMachine_default.bin"));

    machine.SetName("Rec");
    machine.SetOriginPosition(CFiberMachine::ORIGIN_LAST);
    machine.SetCurvedLoops(true);
    machine.SetTurnRadius(55);
    machine.SetStraightPaths(true);
    CFiberMachine read;
    testsupport::Load(read, testsupport::Store(machine));
    CString a, b;
    // Comparing the lines checks all the fields at once, the ones left at their defaults included.
    machine.ToStr(a);
    read.ToStr(b);
    EXPECT_EQ(b, a);
    EXPECT_EQ(read.GetId(), machine.GetId());
}

TEST(CFiberMachineTest, OlderRecordsReadOnlyTheFieldsTheirSchemaHolds)
{
    // Schema 1: name, the three ints and the even flag.
    testsupport::LittleEndianBytes v1;
    v1.NewClass("CFiberMachine", 1).Str("Old").I32(4).I32(20000).I32(1).U8(0);
    CFiberMachine a;
    testsupport::Load(a, v1.b);
    EXPECT_EQ(a.GetName(), CString("Old"));
    EXPECT_EQ(a.GetMaxStrings(), 4);
    EXPECT_EQ(a.GetOriginPosition(), CFiberMachine::ORIGIN_MIDDLE);
    EXPECT_FALSE(a.GetEvenDistribution());
    EXPECT_EQ(a.GetTurnRadius(), 300);

    // Schema 2: no curved-loops byte; schema 3: no straight paths.
    testsupport::LittleEndianBytes v2;
    // The two bytes are the even flag and the turn flag; the allowances start right after them.
    v2.NewClass("CFiberMachine", 2).Str("Old").I32(4).I32(20000).I32(1).U8(0).U8(1);
    v2.I32(1).I32(2).I32(3).I32(4);
    CFiberMachine b;
    testsupport::Load(b, v2.b);
    EXPECT_TRUE(b.GetUseTurn());
    EXPECT_FALSE(b.GetCurvedLoops());
    EXPECT_EQ(b.GetSideAllowance(), 3);
    EXPECT_EQ(b.GetTurnRadius(), 4);

    testsupport::LittleEndianBytes v3;
    // Here a third byte, the curved-loops flag, stands before the allowances. Turn is 0 and curved
    // loops 1, so mixing up the two would show.
    v3.NewClass("CFiberMachine", 3).Str("Old").I32(4).I32(20000).I32(1).U8(0).U8(0).U8(1);
    v3.I32(1).I32(2).I32(3).I32(4);
    CFiberMachine c;
    testsupport::Load(c, v3.b);
    EXPECT_TRUE(c.GetCurvedLoops());
    EXPECT_FALSE(c.GetStraightPaths());
    // Cutting two bytes leaves half of the last int, the turn radius. The read must throw there
    // rather than accept a partial number.
    EXPECT_THROW(testsupport::Load(c, std::vector<BYTE>(v3.b.begin(), v3.b.end() - 2)), CArchiveException);
}
