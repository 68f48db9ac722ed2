/*
 * Checks the byte layout in which a sail analysis is stored and read back. Store turns an object
 * into bytes, which are compared with a golden file or a record built by hand, and Load reads such
 * bytes into an object that may already hold values or sails. Damaged records must raise
 * CArchiveException.
 */
#include "analysis/aero/AeroMultiSail.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A 3 x 2 sail of the name, placed in the flow.
CAeroSailData* MultiArchive_Sail(const char* name, double x0)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            nodes.emplace_back(x0 + c, 0, 1 + r);
    auto* sail = new CAeroSailData(nodes.data(), 3, 2, nullptr, 0, 0, nullptr);
    sail->SetSailName(name);
    sail->SetWindSpeed(6);
    sail->Initalise(Point3d(), false);
    return sail;
}

TEST(AeroMultiSailArchiveTest, AnEmptyAnalysisIsStoredFieldByField)
{
    AeroMultiSail empty;
    EXPECT_EQ(testsupport::Store(empty), testsupport::Golden("analysis/aero/AeroMultiSail_default.bin"));
}

TEST(AeroMultiSailArchiveTest, SchemaOneReadsWithoutTheLateralResistanceAndStoresAsTwo)
{
    testsupport::LittleEndianBytes one;
    // Schema one holds the sail count and the heel, and nothing after them for the two CLR values.
    one.NewClass("AeroMultiSail", 1).I32(0).F64(12.5);
    AeroMultiSail read;
    read.SetCLRLateral(3); // a value of the reading object stays where the record has none
    testsupport::Load(read, one.b);
    EXPECT_EQ(read.GetHeel(), 12.5);
    EXPECT_EQ(read.GetCLRLateral(), 3.0);

    AeroMultiSail fresh;
    testsupport::Load(fresh, one.b);
    EXPECT_EQ(fresh.GetCLRLateral(), 0.0);
    EXPECT_EQ(fresh.GetCLRVertical(), 0.0);
    testsupport::LittleEndianBytes two;
    two.NewClass("AeroMultiSail", 2);
    const size_t recordBytes = two.b.size();
    // After the class header come a 4-byte count and three doubles for heel, lateral and vertical:
    // 4 + 3 x 8 = 28 bytes.
    two.I32(0).F64(12.5).F64(0).F64(0);
    const std::vector<BYTE> stored = testsupport::Store(fresh);
    EXPECT_EQ(stored, two.b);
    EXPECT_EQ(stored.size() - recordBytes, 28u);
}

TEST(AeroMultiSailArchiveTest, SailsReadBackInOrderAndAreAppendedToTheList)
{
    AeroMultiSail two;
    two.AddSail(MultiArchive_Sail("Main", 0));
    two.AddSail(MultiArchive_Sail("Jib", 4));
    two.SetHeel(15);
    two.SetCLRLateral(0.4);
    two.SetCLRVertical(-0.6);
    const std::vector<BYTE> bytes = testsupport::Store(two);

    AeroMultiSail read;
    read.AddSail(MultiArchive_Sail("Already there", 9));
    testsupport::Load(read, bytes);
    ASSERT_EQ(read.GetNumSails(), 3);
    EXPECT_EQ(read.GetSail(0)->GetSailName(), "Already there");
    EXPECT_EQ(read.GetSail(1)->GetSailName(), "Main");
    EXPECT_EQ(read.GetSail(2)->GetSailName(), "Jib");
    // Three by two nodes enclose 2 x 1 = 2 cells.
    EXPECT_EQ(read.GetSail(2)->GetCells().size(), 2u);
    EXPECT_EQ(read.GetSail(3), nullptr);
    EXPECT_EQ(read.GetCLRVertical(), -0.6);

    // The round trip needs a fresh object, because the one above now holds three sails and would
    // store a longer record.
    AeroMultiSail again;
    testsupport::Load(again, bytes);
    EXPECT_EQ(testsupport::Store(again), bytes);
}

TEST(AeroMultiSailArchiveTest, ADamagedSailIsNotAppended)
{
    AeroMultiSail one;
    one.AddSail(MultiArchive_Sail("Main", 0));
    std::vector<BYTE> bytes = testsupport::Store(one);
    bytes.resize(bytes.size() - 60); // into the sail's record
    AeroMultiSail read;
    EXPECT_THROW(testsupport::Load(read, bytes), CArchiveException);
    // The record announces one sail, but a sail joins the list only after its own data has been
    // read to the end.
    EXPECT_EQ(read.GetNumSails(), 0);

    testsupport::LittleEndianBytes negative;
    // A count of -1 is refused rather than taken as an empty list.
    negative.NewClass("AeroMultiSail", 2).I32(-1).F64(0).F64(0).F64(0);
    EXPECT_THROW(testsupport::Load(read, negative.b), CArchiveException);
}

} // namespace
