#include "analysis/aero/CBatchEntryParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<double> EntryValues(const char* entry)
{
    const CBatchEntryParser parser(entry);
    std::vector<double> values;
    for (int i = 0; i < parser.GetNumEntries(); ++i)
        values.push_back(parser.GetData(i));
    return values;
}

TEST(CBatchEntryParserTest, ExpandsValuesListsAndRanges)
{
    const struct {
        const char* entry;
        std::vector<double> values;
    } cases[] = {
        {"25:45:5", {25, 30, 35, 40, 45}},
        {"10", {10}},
        {" 7.5", {7.5}},
        {"30, 40,50", {30, 40, 50}},
        {"5,abc,7", {5}},   // the list stops at the first entry that is no number
        {"-5:5:5", {-5, 0, 5}},
        {"10:20", {}},      // a range needs its step
        {"45:25:5", {}},    // an end below the start
        {"", {}},
        {"  ", {}},
        {",5", {}},         // a separator in first place makes no list
        {":5:1", {}},
        {"abc", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryValues(c.entry), c.values) << '"' << c.entry << '"';
}

TEST(CBatchEntryParserTest, ARangeAccumulatesTheSinglePrecisionStepInDouble)
{
    const std::vector<double> values = EntryValues("0:1:0.1");
    ASSERT_EQ(values.size(), 10u);
    EXPECT_NEAR(values.back(), 0.9, 1e-6);
    EXPECT_EQ(values[1], static_cast<double>(0.1f)); // read as a float, widened
    EXPECT_EQ(EntryValues("0.1")[0], static_cast<double>(0.1f));
}

TEST(CBatchEntryParserTest, ARangeThatNeverReachesItsEndYieldsNothing)
{
    // Each of these once looped for ever, growing memory.
    for (const char* entry : {"0:10:0", "0:10:-1", "5:5:0", "1e17:2e17:1"})
        EXPECT_TRUE(EntryValues(entry).empty()) << entry;
    // So does one too long for any batch.
    EXPECT_TRUE(EntryValues("0:1000000:1").empty());
    EXPECT_EQ(EntryValues("1:1:0.5"), std::vector<double>({1}));
}

TEST(CBatchEntryParserTest, IndexesOutsideTheValuesGiveZeroAndTheArrayIsACopy)
{
    const CBatchEntryParser parser("3,4");
    EXPECT_EQ(parser.GetData(-1), 0);
    EXPECT_EQ(parser.GetData(parser.GetNumEntries()), 0);
    const std::unique_ptr<double[]> values(parser.GetDataEntries());
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], 4);
}

} // namespace
