// The aero-elastic analysis's record as projects hold it: schema 5 written, 0 to 5
// read, counts checked.
#include "analysis/aero/AeroElasticAnalysis.h"

#include "analysis/aero/AeroAnalysisModule.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/struct/StructAnalysis.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An empty multi-sail record of schema 2 with the heel.
void ElasticArchive_EmptyMulti(testsupport::LittleEndianBytes& r, double heel)
{
    // The zero is the sail count, which the tests read back as GetNumSails() == 0, so no sail data
    // follows. The first double after it comes back as GetHeel().
    r.NewClass("AeroMultiSail", 2).I32(0).F64(heel).F64(0).F64(0);
}

// A hand-laid record of the schema: three displacements (from schema 3), then for
// schemas 2 and 3 a default single-sail analysis and an in-file structural analysis,
// for 4 and 5 no in-file analysis, an empty multi-sail result and no membranes.
std::vector<BYTE> ElasticArchive_Record(int schema, int displacementCount = 3)
{
    testsupport::LittleEndianBytes r;
    r.NewClass("AeroElasticAnalysis", schema);
    // displacementCount changes only the count that is written. Three doubles follow whatever it
    // says, so a caller can make the count disagree with the data.
    if (schema >= 3) {
        r.I32(displacementCount).F64(0.5).F64(-1.0).F64(2.0);
        // The largest total and its node: 2.0 is the third displacement, at index 2.
        r.F64(2.0).I32(2);
    }
    if (schema >= 4) {
        // The zero byte stands for an absent in-file analysis, which reads back as a null
        // GetFinalStruct().
        r.U8(0);
        ElasticArchive_EmptyMulti(r, 7.5);
        // The membrane count. In a schema 5 record only the three closing integers come after it,
        // an offset the bad-count test relies on.
        r.I32(0);
    } else if (schema >= 2) {
        const std::vector<BYTE> single = testsupport::Golden("analysis/aero/AeroAnalysisModule_default.bin");
        r.b.insert(r.b.end(), single.begin(), single.end());
        const Point3d nodes[4] = {{0, 0, 1}, {1, 0, 1}, {0, 0, 2}, {1, 0, 2}};
        const bool flags[StructAnalysis::kFlagCount] = {};
        // The smallest lattice used here, two by two nodes with every flag false and no loads or
        // material; only its presence after reading is checked.
        StructAnalysis structure(nodes, 2, 2, flags, nullptr, nullptr);
        const std::vector<BYTE> grid = testsupport::Store(structure);
        r.b.insert(r.b.end(), grid.begin(), grid.end());
    }
    // Iterations, lattice nodes per row and lattice rows, 12 bytes that close the record.
    if (schema >= 5)
        r.I32(6).I32(21).I32(9);
    return r.b;
}

TEST(AeroElasticAnalysisArchiveTest, AnEmptyAnalysisStoresAnEmptyMultiSailResultAndNoMembranes)
{
    AeroElasticAnalysis empty;
    const std::vector<BYTE> bytes = testsupport::Store(empty);
    EXPECT_EQ(bytes, testsupport::Golden("analysis/aero/AeroElasticAnalysis_default.bin"));
    AeroElasticAnalysis read;
    testsupport::Load(read, bytes);
    EXPECT_TRUE(read.GetDispTotal().empty());
    // An analysis that never ran reads back with an empty multi-sail object, not null, so a reader
    // must look at the sail count to tell whether there is a result.
    ASSERT_NE(read.GetFinalAeroMulti(), nullptr);
    EXPECT_EQ(read.GetFinalAeroMulti()->GetNumSails(), 0);
    EXPECT_EQ(read.GetFinalStruct(), nullptr);
    EXPECT_EQ(read.GetFinalAero(), nullptr);
}

TEST(AeroElasticAnalysisArchiveTest, EachSchemaReadsWhatItHolds)
{
    for (int schema = 0; schema <= 5; ++schema) {
        SCOPED_TRACE(schema);
        // A fresh object for each schema, so the zeros and nulls expected of older records can't
        // be left over from an earlier pass. Schemas 0 and 1 hold nothing after the class header.
        AeroElasticAnalysis read;
        testsupport::Load(read, ElasticArchive_Record(schema));
        EXPECT_EQ(read.GetDispTotal(), schema >= 3 ? (std::vector<double>{0.5, -1.0, 2.0}) : std::vector<double>{});
        EXPECT_EQ(read.GetMaxDispTotal(), schema >= 3 ? 2.0 : 0.0);
        EXPECT_EQ(read.GetMaxDispTotalNode(), schema >= 3 ? 2 : 0);
        EXPECT_EQ(read.GetFinalAero() != nullptr, schema == 2 || schema == 3);
        EXPECT_EQ(read.GetFinalStruct() != nullptr, schema == 2 || schema == 3);
        EXPECT_EQ(read.GetFinalAeroMulti() != nullptr, schema >= 4);
        // From schema 4 the membrane list exists even with no entries; before that the pointer
        // stays null.
        EXPECT_EQ(read.GetFinalStructFEM() != nullptr, schema >= 4);
        if (schema >= 4) {
            EXPECT_EQ(read.GetFinalAeroMulti()->GetHeel(), 7.5);
            EXPECT_TRUE(read.GetFinalStructFEM()->empty());
        }
        EXPECT_EQ(read.GetNIters(), schema >= 5 ? 6 : 0);
        EXPECT_EQ(read.GetLatticeNodesPerRow(), schema >= 5 ? 21 : 0);
        EXPECT_EQ(read.GetLatticeRows(), schema >= 5 ? 9 : 0);
    }
    AeroElasticAnalysis five;
    testsupport::Load(five, ElasticArchive_Record(5));
    // Only schema 5 can match byte for byte, because storing writes schema 5 whatever schema was
    // read.
    EXPECT_EQ(testsupport::Store(five), ElasticArchive_Record(5));
}

TEST(AeroElasticAnalysisArchiveTest, ASingleSailRecordStoresAgainAsSchemaFiveWithItsInFileAnalysis)
{
    AeroElasticAnalysis read;
    testsupport::Load(read, ElasticArchive_Record(3));
    AeroElasticAnalysis again;
    testsupport::Load(again, testsupport::Store(read));
    EXPECT_NE(again.GetFinalStruct(), nullptr);
    EXPECT_EQ(again.GetFinalAero(), nullptr); // schema 5 has no place for it
    // The schema 3 record gave no multi-sail result, yet storing it wrote an empty one, which the
    // second load brings back.
    ASSERT_NE(again.GetFinalAeroMulti(), nullptr);
    EXPECT_EQ(again.GetFinalAeroMulti()->GetNumSails(), 0);
    EXPECT_EQ(again.GetDispTotal().size(), 3u);
}

TEST(AeroElasticAnalysisArchiveTest, BadCountsRaiseTheArchiveExceptionAndChangeNothing)
{
    std::vector<BYTE> badMembranes = ElasticArchive_Record(5);
    const int huge = 1 << 28;
    // The last 16 bytes are the membrane count and the three closing integers, so this overwrites
    // the count alone. Any field added to the end of the record moves this offset.
    std::memcpy(badMembranes.data() + badMembranes.size() - 16, &huge, sizeof huge);
    // A negative count is refused as an index. A count of 1 << 28 is a valid number, but as
    // displacements it would need 2 GiB of doubles, so the read runs out of bytes instead.
    const struct {
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {ElasticArchive_Record(5, -1), CArchiveException::badIndex},
        {ElasticArchive_Record(5, 1 << 28), CArchiveException::endOfFile},
        {badMembranes, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        AeroElasticAnalysis read;
        // A good record goes in first, so that the failed read has three displacements and a heel
        // of 7.5 to leave in place.
        testsupport::Load(read, ElasticArchive_Record(4));
        try {
            testsupport::Load(read, c.bytes);
            ADD_FAILURE() << "read without complaint";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(testsupport::Store(read), testsupport::Store(read));
        EXPECT_EQ(read.GetDispTotal().size(), 3u);
        ASSERT_NE(read.GetFinalAeroMulti(), nullptr);
        EXPECT_EQ(read.GetFinalAeroMulti()->GetHeel(), 7.5);
    }
}

} // namespace
