// UD-tape machines: their library line in the stream's number form, the versions it
// is read in, damaged lines and the tow list edits.
#include "fibres/CUDTapeMachine.h"

#include <gtest/gtest.h>

namespace {
CString Line(const CUDTapeMachine& m)
{
    CString line;
    m.ToStr(line);
    return line;
}
} // namespace

TEST(CUDTapeMachineTest, WritesTheDefaultMachineAndReadsItBack)
{
    const CUDTapeMachine machine("Test");
    EXPECT_STREQ(Line(machine),
                 "3 Test: 16 8 5080 4630 4630 4630 4630 5080 5080 5080 5080 5080 5080 5080 4630 4630 4630 4630"
                 " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 50000 0.0872665 5000 5000");

    CUDTapeMachine edited("MTorres 4-8-4");
    edited.SetNumTows(4);
    edited.SetSpacing(4000, 1);
    edited.SetMaterial(17, 3);
    edited.SetNumInnerTows(2);
    edited.SetFiberSegmentDepthLimit(2500.5);
    CUDTapeMachine read;
    ASSERT_TRUE(read.FromStr(Line(edited)));
    EXPECT_EQ(Line(read), Line(edited));
    EXPECT_EQ(read.GetId(), edited.GetId());
    EXPECT_EQ(read.GetNumTows(), 4);
    EXPECT_EQ(read.GetSpacing(1), 4000);
}

TEST(CUDTapeMachineTest, IdIsTheSumOfTheNameAsSignedBytes)
{
    EXPECT_EQ(CUDTapeMachine().GetId(), 0);
    EXPECT_EQ(CUDTapeMachine("A").GetId(), 65);
    EXPECT_EQ(CUDTapeMachine("\xC8").GetId(), -56);
}

TEST(CUDTapeMachineTest, ReadsEachVersionsNumbersAndKeepsTheRest)
{
    CUDTapeMachine v1;
    ASSERT_TRUE(v1.FromStr("1 M: 2 0 5080 4630 7 7"));
    EXPECT_EQ(v1.GetName(), "M");
    EXPECT_EQ(v1.GetNumTows(), 2);
    EXPECT_EQ(v1.GetSpacing(0), 4630);
    EXPECT_EQ(v1.GetSpacing(1), 0);
    EXPECT_EQ(v1.GetFiberSegmentLength(), 50000.0);
    EXPECT_EQ(v1.GetFiberSegmentDepthLimit(), 5000.0);

    // Version 2 needs three doubles that this line lacks.
    CUDTapeMachine v2;
    EXPECT_FALSE(v2.FromStr("2 M: 2 0 5080 4630 7 7"));

    CUDTapeMachine v2full;
    ASSERT_TRUE(v2full.FromStr("2 M: 2 0 5080 4630 7 7 1000 0.5 20"));
    EXPECT_EQ(v2full.GetFiberSegmentAngle(), 0.5);
    EXPECT_EQ(v2full.GetFiberOverlap(), 20.0);
    EXPECT_EQ(v2full.GetFiberSegmentDepthLimit(), 5000.0);

    // The version word is converted as std::stoi converts it.
    CUDTapeMachine trailing;
    EXPECT_TRUE(trailing.FromStr("3x M: 2 0 5080 4630 7 7 1000 0.5 20 30"));
}

TEST(CUDTapeMachineTest, RejectsLinesThatAreNoMachineWithoutThrowing)
{
    const char* bad[] = {
        "4 M: 2 0 5080 4630 7 7 1 2 3 4",     // newer version
        "-1 M: 2 0 5080 4630 7 7 1 2 3 4",    // negative versions compare as large
        "abc M: 2 0 5080",                    // no number
        "99999999999 M: 2 0 5080",            // beyond int
        "",                                   // empty
        "3 M: 2000000000 0 5080 1 2 3 4 5 6", // a tow count the line cannot hold
        "3 A:B: 16 8 5080",                   // a colon in the name ends it there
        "3 M: 1 0 5080 7 1000 0.5 20 30",     // no head has fewer than two tows
        "3 M: -3 0 5080 1000 0.5 20 30",
    };
    for (const char* line : bad) {
        CUDTapeMachine m;
        bool ok = true;
        EXPECT_NO_THROW(ok = m.FromStr(line)) << line;
        EXPECT_FALSE(ok) << line;
    }
}

TEST(CUDTapeMachineTest, TowEditsKeepTheListsSized)
{
    CUDTapeMachine m("T");
    m.SetNumTows(1);
    EXPECT_EQ(m.GetNumTows(), 16);
    m.SetNumTows(18);
    EXPECT_EQ(m.GetSpacing(14), 4630);
    EXPECT_EQ(m.GetSpacing(15), 5080);
    EXPECT_EQ(m.GetSpacing(16), 5080);
    EXPECT_EQ(m.GetSpacing(17), 0);
    EXPECT_EQ(m.GetNumInnerTows(), 8);

    m.SetSpacing(1, 17); // one past the spacing list
    EXPECT_EQ(m.GetSpacing(17), 0);
    EXPECT_EQ(m.GetSpacing(-1), 0);
}
