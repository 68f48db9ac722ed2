// Numbers for people: fixed decimals rounded as asked, the "C" locale's point under any
// locale, and no minus sign on a value that prints as zero; counts singular for one.
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

TEST(NumberTextTest, FixedDecimalsWithoutANegativeZero)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {-0.0, 2, "0.00"},     {-0.004, 2, "0.00"},  {-0.006, 2, "-0.01"},      {-0.4, 0, "0"},
        {-0.6, 0, "-1"},       {0.0, 0, "0"},        {-20167.4, 0, "-20167"},   {12.345, 1, "12.3"},
        {0.2, 4, "0.2000"},    {-0.0025, 4, "-0.0025"}, {-1e-30, 3, "0.000"},   {7.0, -1, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FixedText(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
    // The largest magnitudes print whole.
    EXPECT_EQ(platform::FixedText(-1e300, 0).size(), 302u);
}

TEST(NumberTextTest, ThePointIsThePointUnderADecimalCommaLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    const std::string text = platform::FixedText(-1.25, 2);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(text, "-1.25");
}

TEST(NumberTextTest, ACountIsSingularForOneAndPluralOtherwise)
{
    const struct {
        long long count;
        const char* noun;
        const char* plural;
        const char* text;
    } cases[] = {
        {1, "batten", nullptr, "1 batten"},         {0, "batten", nullptr, "0 battens"},
        {2, "operating set", nullptr, "2 operating sets"}, {1, "operating set", nullptr, "1 operating set"},
        {3, "batch", "batches", "3 batches"},
        {1, "batch", "batches", "1 batch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::CountText(c.count, c.noun, c.plural), c.text) << c.count << " " << c.noun;
}

// A scale's ticks and bars go by 1, 2 and 5 times a power of ten, written with just the
// decimals a multiple of the step needs.
TEST(NumberTextTest, RoundStepsOfOneTwoAndFiveWithTheirDecimals)
{
    const struct {
        double atMost;
        double step;
        int decimals;
    } cases[] = {
        {7.0, 5.0, 0},     {10.0, 10.0, 0},  {1000.0, 1000.0, 0}, {0.3, 0.2, 1},  {0.0999, 0.05, 2},
        {1.9999, 1.0, 0},  {4.2e-3, 2e-3, 3}, {250.0, 200.0, 0},  {0.0, 0.0, 0},  {-3.0, 0.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(platform::RoundStep(c.atMost), c.step) << c.atMost;
        EXPECT_EQ(platform::StepDecimals(c.step), c.decimals) << c.step;
    }
    EXPECT_EQ(platform::RoundStep(std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(platform::FixedText(3 * platform::RoundStep(0.03), platform::StepDecimals(0.02)), "0.06");
}

// A figure printed beside the limit it is judged by never reads as reaching the limit
// when it does not, nor as short of it when it passes it: a force change of 0.46 %
// against a 0.5 % rule once read "0.5 %" beside "the loop settled".
TEST(NumberTextTest, AFigureBesideItsLimitIsWrittenOnItsOwnSideOfIt)
{
    const struct {
        double value;
        double limit;
        int decimals;
        const char* text;
    } cases[] = {
        {0.46, 0.5, 1, "0.46"},    {0.46, 0.5, 2, "0.46"},  {6.8, 0.5, 2, "6.80"},   {0.4996, 0.5, 2, "0.4996"},
        {0.5004, 0.5, 2, "0.5004"}, {0.5, 0.5, 1, "0.5"},   {0.0499, 0.05, 3, "0.0499"}, {0.059, 0.05, 3, "0.059"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FixedTextBeside(c.value, c.limit, c.decimals), c.text) << c.value << " beside " << c.limit;
}
