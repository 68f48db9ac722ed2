// Result records and their ranges, and the named set that owns them.
#include "analysis/struct/AnalysisResults.h"
#include "analysis/struct/ResultRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One row of the range table. The record is built in place by the constructor under test, and the
// four expected numbers are compared exactly, so new rows need values a double holds without
// rounding. A record without values is expected to answer index -1 and value 0.0 at both ends.
struct ResultRangeCase {
    const char* name;
    ResultRecord record;
    int maxIndex;
    double maxVal;
    int minIndex;
    double minVal;
};

} // namespace

TEST(ResultRecord, RangeOfEachConstructor)
{
    // The count passed with this array is in vectors, not doubles: 2 makes (3, 4, 0) and (0, 0,
    // 0), whose lengths 5 and 0 give the maximum at index 0 and the minimum at index 1.
    const double vectors[] = {3.0, 4.0, 0.0, 0.0, 0.0, 0.0};
    const double scalars[] = {2.0, 7.0, 7.0, 1.0};
    // These values are exact in binary, so widening them to double loses nothing and the strict
    // comparisons hold.
    const float floats[] = {2.5f, -1.5f, 2.5f};
    const ResultRangeCase cases[] = {
        {"no values", ResultRecord(ResultRecord::SCALAR, ResultRecord::UNDEFINED, scalars, 0), -1, 0.0, -1, 0.0},
        {"no vectors", ResultRecord(ResultRecord::UNDEFINED, std::vector<Point3d>()), -1, 0.0, -1, 0.0},
        {"vectors from doubles are lengths", ResultRecord(ResultRecord::VECTOR, ResultRecord::UNDEFINED, vectors, 2),
         0, 5.0, 1, 0.0},
        {"first of equal values keeps the index",
         ResultRecord(ResultRecord::SCALAR, ResultRecord::UNDEFINED, scalars, 4), 1, 7.0, 3, 1.0},
        {"floats widened", ResultRecord(ResultRecord::SCALAR, ResultRecord::UNDEFINED, floats, 3), 0, 2.5, 1, -1.5},
        {"vector list", ResultRecord(ResultRecord::UNDEFINED, std::vector<Point3d>{{0, 0, 2}, {1, 0, 0}}), 0, 2.0, 1,
         1.0},
        {"scalar list", ResultRecord(ResultRecord::UNDEFINED, std::vector<double>{-3.0, -4.0}), 0, -3.0, 1, -4.0},
    };
    for (const ResultRangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.GetMaxIndex(), c.maxIndex);
        EXPECT_EQ(c.record.GetMaxVal(), c.maxVal);
        EXPECT_EQ(c.record.GetMinIndex(), c.minIndex);
        EXPECT_EQ(c.record.GetMinVal(), c.minVal);
        // Nothing here sets a user maximum, so it must start out equal to the maximum found in the
        // data.
        EXPECT_EQ(c.record.GetUserMax(), c.maxVal);
    }
    const ResultRecord fromDoubles(ResultRecord::VECTOR, ResultRecord::UNDEFINED, vectors, 2);
    ASSERT_EQ(fromDoubles.GetVectorValues().size(), 2u);
    EXPECT_EQ(fromDoubles.GetVectorValues()[0], Point3d(3.0, 4.0, 0.0));
    EXPECT_TRUE(fromDoubles.GetScalarValues().empty());
}

TEST(AnalysisResults, NamesAreCaseSensitiveAndANewRecordReplacesTheOld)
{
    AnalysisResults results;
    const double first[] = {1.0, 2.0};
    const double second[] = {5.0};
    results.AddResult("Stress", ResultRecord::SCALAR, ResultRecord::UNDEFINED, first, 2);
    results.AddResult("stress", ResultRecord::SCALAR, ResultRecord::UNDEFINED, second, 1);
    ASSERT_NE(results.GetResult("Stress"), nullptr);
    EXPECT_EQ(results.GetResult("Stress")->GetMaxVal(), 2.0);
    EXPECT_EQ(results.GetResult("stress")->GetMaxVal(), 5.0);
    EXPECT_EQ(results.GetResult("STRESS"), nullptr);

    // "Stress" and "stress" are two entries, so replacing one of them leaves the count at 2.
    results.AddResult("Stress", ResultRecord(ResultRecord::UNDEFINED, std::vector<double>{9.0}));
    EXPECT_EQ(results.GetCount(), 2);
    EXPECT_EQ(results.GetResult("Stress")->GetMaxVal(), 9.0);
}

TEST(AnalysisResults, CopiesOwnTheirRecords)
{
    auto original = std::make_unique<AnalysisResults>();
    const float values[] = {1.0f, 3.0f};
    original->AddResult("Strain", ResultRecord::SCALAR, ResultRecord::UNDEFINED, values, 2);
    AnalysisResults copy(*original);
    AnalysisResults assigned;
    // This entry must be gone after the assignment: assigning replaces the set and does not merge
    // into it.
    assigned.AddResult("Old", ResultRecord());
    assigned = *original;
    // Self-assignment through a reference. An operator that dropped its own records before copying
    // would lose "Strain" here.
    const AnalysisResults& itself = assigned;
    assigned = itself;
    original.reset();
    // Under the sanitizers a shared record would be read here after it was freed.
    ASSERT_NE(copy.GetResult("Strain"), nullptr);
    EXPECT_EQ(copy.GetResult("Strain")->GetMaxVal(), 3.0);
    ASSERT_NE(assigned.GetResult("Strain"), nullptr);
    EXPECT_EQ(assigned.GetResult("Strain")->GetMaxIndex(), 1);
    EXPECT_EQ(assigned.GetResult("Old"), nullptr);
}
