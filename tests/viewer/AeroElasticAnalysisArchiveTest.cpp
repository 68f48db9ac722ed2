// The aero-elastic analysis's record as projects hold it: schema 5 written, 4 and 5
// read, counts checked, and the single-sail schemas refused plainly.
#include "analysis/aero/AeroElasticAnalysis.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

namespace {

// A record of the schema with three displacements, no in-file analysis, an empty
// multi-sail result and no membrane analyses.
std::vector<BYTE> CoupledRecord(UINT schema, int displacementCount = 3)
{
    return testsupport::StoreWith([&](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "AeroElasticAnalysis", schema);
        // The count is written as given, but three values always follow, so a count other than 3
        // contradicts the data behind it. After them come the maximum, 2.0, and its node, 2.
        ar << displacementCount << 0.5 << -1.0 << 2.0 << 2.0 << 2;
        ar << false;
        AeroMultiSail aero;
        aero.Serialize(ar);
        ar << 0;
        // Schema 5 only appends these three numbers; up to here a record differs from a schema 4
        // one in its schema number alone.
        if (schema >= 5)
            ar << 6 << 21 << 9;
    });
}

} // namespace

TEST(AeroElasticAnalysisArchiveTest, SchemaFourReadsWithoutTheLoopSizesAndStoresAsFive)
{
    AeroElasticAnalysis read;
    testsupport::Load(read, CoupledRecord(4));
    EXPECT_EQ(read.GetDispTotal(), (std::vector<double>{0.5, -1.0, 2.0}));
    EXPECT_EQ(read.GetMaxDispTotal(), 2.0);
    EXPECT_EQ(read.GetMaxDispTotalNode(), 2);
    EXPECT_EQ(read.GetNIters(), 0);
    EXPECT_EQ(read.GetLatticeRows(), 0);
    ASSERT_NE(read.GetFinalAeroMulti(), nullptr);
    // A fatal check, because the next line dereferences the pointer. The list must exist even
    // though the record holds no membrane analyses.
    ASSERT_NE(read.GetFinalStructFEM(), nullptr);
    EXPECT_TRUE(read.GetFinalStructFEM()->empty());

    AeroElasticAnalysis five;
    testsupport::Load(five, CoupledRecord(5));
    EXPECT_EQ(five.GetNIters(), 6);
    EXPECT_EQ(five.GetLatticeNodesPerRow(), 21);
    // Comparing whole records also covers the trailing 9, which no getter is asked for here.
    EXPECT_EQ(testsupport::Store(five), CoupledRecord(5));
}

TEST(AeroElasticAnalysisArchiveTest, AnEmptyAnalysisStoresAnEmptyMultiSailResultAndNoMembranes)
{
    AeroElasticAnalysis empty;
    const std::vector<BYTE> bytes = testsupport::Store(empty);
    AeroElasticAnalysis read;
    testsupport::Load(read, bytes);
    EXPECT_TRUE(read.GetDispTotal().empty());
    ASSERT_NE(read.GetFinalAeroMulti(), nullptr);
    EXPECT_EQ(read.GetFinalAeroMulti()->GetNumSails(), 0);
    EXPECT_EQ(read.GetFinalStruct(), nullptr);
}

TEST(AeroElasticAnalysisArchiveTest, BadCountsAndSingleSailSchemasRaiseTheArchiveException)
{
    // A count of -1 is refused as an index, while 1 << 28 (268,435,456) values run past the end of
    // a record holding three. The last two records have the layout of schema 4, so only their
    // schema number can cause the refusal.
    const struct {
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {CoupledRecord(5, -1), CArchiveException::badIndex},
        {CoupledRecord(5, 1 << 28), CArchiveException::endOfFile},
        {CoupledRecord(3), CArchiveException::badSchema},
        {CoupledRecord(2), CArchiveException::badSchema},
    };
    for (const auto& c : cases) {
        AeroElasticAnalysis read;
        try {
            testsupport::Load(read, c.bytes);
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "read without complaint";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    }
}
