// Head configurations: their library line, older lines, damaged lines and the
// string list edits.
#include "fibres/library/CFiberHeadConfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Covers a head configuration's text line and the resizing of its string list. FromStr and ToStr
// must agree on name, spacings, material ids and colour, and a refused line must leave the default
// name in place. SetNumStrings fills new places from the first entry and cuts from the end.
// Spacings copies the raw array into a vector so that lists can be compared whole.
std::vector<int> Spacings(const CFiberHeadConfig& c)
{
    // n strings have n - 1 gaps; without the test a count of 0 would give -1.
    const int n = c.GetNumStrings() > 1 ? c.GetNumStrings() - 1 : 0;
    return n ? std::vector<int>(c.GetSpacings(), c.GetSpacings() + n) : std::vector<int>();
}
} // namespace

TEST(CFiberHeadConfigTest, WritesItsLineAndReadsItBackWhole)
{
    CFiberHeadConfig head;
    head.SetName("Head A");
    head.SetNumStrings(3);
    head.SetSpacing(500, 0);
    head.SetMaterials({7, 7, 9});
    head.SetColour(1.0f, 0.5f, 0.0f, 1.0f);

    CString line;
    head.ToStr(line);
    // Each channel as a byte, 0.5 rounding up to 128.
    EXPECT_STREQ(line, "Ver3 Head A:3 500 1000 7 7 9 255, 128, 0");

    CFiberHeadConfig read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Head A");
    EXPECT_EQ(read.GetNumStrings(), 3);
    EXPECT_EQ(Spacings(read), (std::vector<int>{500, 1000}));
    EXPECT_EQ(read.GetMaterials(), (std::vector<int>{7, 7, 9}));
    // The id is the sum of the name's character codes, here 467, so names with the same letters
    // share one.
    EXPECT_EQ(read.GetId(), 'H' + 'e' + 'a' + 'd' + ' ' + 'A');
    CString again;
    read.ToStr(again);
    EXPECT_EQ(again, line);
}

TEST(CFiberHeadConfigTest, VersionOneLineHasNoColourAndKeepsBlack)
{
    CFiberHeadConfig head;
    ASSERT_TRUE(head.FromStr("Ver1 Old:2 800 4 5"));
    EXPECT_EQ(Spacings(head), std::vector<int>{800});
    EXPECT_EQ(head.GetMaterials(), (std::vector<int>{4, 5}));
    EXPECT_EQ(head.GetColour().r, 0.0f);
    EXPECT_EQ(head.GetColour().g, 0.0f);
    EXPECT_EQ(head.GetColour().b, 0.0f);
    EXPECT_EQ(head.GetColour().a, 1.0f);
}

TEST(CFiberHeadConfigTest, LineWithFewerNumbersThanStringsIsTakenWithZeros)
{
    CFiberHeadConfig head;
    ASSERT_TRUE(head.FromStr("Ver3 Short:3 500"));
    // The numbers fill the spacings first. What the line lacks becomes 0, not the default 1000.
    EXPECT_EQ(Spacings(head), (std::vector<int>{500, 0}));
    EXPECT_EQ(head.GetMaterials(), (std::vector<int>{0, 0, 0}));
}

TEST(CFiberHeadConfigTest, RejectsLinesThatAreNoConfiguration)
{
    const char* bad[] = {
        "Ver4 X:1 0",       // newer than this system
        "Ver0 X:1 0",       //
        "X:1 0",            // no version
        "Ver3 :1 0",        // no name
        "Ver3 X 1 0",       // no colon
        "Ver3 X:-1",        // negative string count
        "Ver3 X:99999999 1" // a count no line could hold
    };
    for (const char* line : bad) {
        CFiberHeadConfig head;
        EXPECT_FALSE(head.FromStr(line)) << line;
        EXPECT_EQ(head.GetName(), "New Config") << line;
    }
}

TEST(CFiberHeadConfigTest, NewStringsRepeatTheFirstSpacingAndMaterial)
{
    CFiberHeadConfig fresh;
    fresh.SetNumStrings(4);
    EXPECT_EQ(Spacings(fresh), (std::vector<int>{1000, 1000, 1000}));
    EXPECT_EQ(fresh.GetMaterials(), (std::vector<int>{0, 0, 0, 0}));

    CFiberHeadConfig grown;
    ASSERT_TRUE(grown.FromStr("Ver3 G:3 500 700 6 8 9 0, 0, 0"));
    grown.SetNumStrings(5);
    // The added gaps repeat the first spacing, 500, not the neighbouring 700; the new materials
    // likewise take 6, not 9.
    EXPECT_EQ(Spacings(grown), (std::vector<int>{500, 700, 500, 500}));
    EXPECT_EQ(grown.GetMaterials(), (std::vector<int>{6, 8, 9, 6, 6}));
    grown.SetNumStrings(2);
    EXPECT_EQ(Spacings(grown), std::vector<int>{500});
    EXPECT_EQ(grown.GetMaterials(), (std::vector<int>{6, 8}));
}
