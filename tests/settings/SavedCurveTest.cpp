// Saved curves: the library line of both versions, its refusals, and copies.
#include "settings/SavedCurve.h"

#include "platform/Archive.h"
#include "platform/File.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CSavedCurve roach()
{
    CSavedCurve c;
    c.SetName("Main roach");
    c.SetComment("First line\r\nsecond line");
    c.SetType(CSavedCurve::ROACH);
    c.SetSailType(0);
    const Point2d points[] = {{0.0, 0.0}, {0.5, 0.125}, {1.0, 0.0}};
    // The array ends with this function, so the curve must hold its own copy of the points.
    c.SetData(points, 3, 1);
    return c;
}

// A line of `points` x `curves` pairs "i 0.5", after the given header.
CString lineWithPairs(const char* head, int pairs)
{
    CString line = head;
    // One pair more or less than the header promises gives a surplus or a short line, as in the
    // cases with 49, 7 and 5 pairs.
    for (int i = 0; i < pairs; ++i)
        line.AppendFormat(" %d 0.5", i);
    return line;
}

TEST(SavedCurveTest, WritesCommentLineBreaksAsAtSignsAndReadsThemBackAsCrLf)
{
    CSavedCurve c = roach();
    CString line;
    c.ToStr(line);
    // After the comments come type, sail type, points per curve and curve count, here 1 0 3 1,
    // then the x y pairs with seven decimals.
    EXPECT_EQ(line, "Ver2 Main roach: First line@second line: 1 0 3 1 0.0000000 0.0000000 0.5000000 0.1250000 "
                    "1.0000000 0.0000000");
    // Turning the line break into an at sign happens in the written line, not in the curve's own
    // comments.
    EXPECT_EQ(c.GetComments(), "First line\r\nsecond line");

    CSavedCurve back;
    ASSERT_TRUE(back.FromStr(line));
    EXPECT_EQ(back.GetName(), "Main roach");
    EXPECT_EQ(back.GetComments(), "First line\r\nsecond line");
    EXPECT_EQ(back.GetType(), CSavedCurve::ROACH);
    EXPECT_EQ(back.GetId(), c.GetId());
    int points = 0;
    int curves = 0;
    const Point2d* data = back.GetData(points, curves);
    ASSERT_EQ(points, 3);
    EXPECT_EQ(curves, 1);
    EXPECT_EQ(data[1].y, 0.125);

    // A typed "@", and a lone line feed, come back as line breaks.
    back.SetComment("a@b\nc");
    back.ToStr(line);
    CSavedCurve again;
    ASSERT_TRUE(again.FromStr(line));
    EXPECT_EQ(again.GetComments(), "a\r\nb\r\nc");
}

TEST(SavedCurveTest, ChecksThePointListAgainstItsCounts)
{
    struct Case {
        CString line;
        bool accepted;
        int points;
        int curves;
    };
    // The pairs needed are points times curves: 10 x 5 = 50, so 49 are too few, while 5 where 2
    // are needed leaves the rest unused. The product alone is not a sufficient test: -4 times -2
    // is 8, and 65536 times 65536 is 2^32, which wraps to 0 in 32 bits.
    const Case cases[] = {
        // Version 1 lines carry no curve count: a mold has five curves, others one.
        {lineWithPairs("Ver1 Mold: : 0 0 10", 50), true, 10, 5},
        {lineWithPairs("Ver1 Mold: : 0 0 10", 49), false, 0, 0},
        {lineWithPairs("Ver1 Luff: : 5 0 10", 10), true, 10, 1},
        {lineWithPairs("Ver2 Sets: : 0 1 4 2", 8), true, 4, 2},
        {lineWithPairs("Ver2 Sets: : 0 1 4 2", 7), false, 0, 0},
        {lineWithPairs("Ver2 Surplus: : 4 1 2 1", 5), true, 2, 1},
        {"Ver2 Empty: : 4 1 0 1", false, 0, 0},
        {"Ver2 Half: : 4 1 1 1 3", false, 0, 0},
        {"Ver3 Later: : 4 1 1 1 0 0", false, 0, 0},
        {"Ver2 No comments 4 1 1 1 0 0", false, 0, 0},
        {"Ver2 Short: : 4 1", false, 0, 0},
        // Counts larger than any line could hold are refused, not allocated.
        {"Ver2 Huge: : 0 0 2000000000 2000000000 1 2", false, 0, 0},
        {"Ver2 Negative: : 0 0 -4 -2 1 2", false, 0, 0},
        {"Ver2 Overflow: : 0 0 65536 65536 1 2", false, 0, 0},
        // The kind must be one of the listed curves.
        {"Ver1 a: : 12 0 1 0 0", false, 0, 0},
        {"Ver2 a: : 8 0 1 1 0 0", false, 0, 0},
        {"Ver2 a: : -1 0 1 1 0 0", false, 0, 0},
        {"Ver2 a: : 7 0 1 1 0 0", true, 1, 1},
        // A number beyond int is refused, not wrapped (2^32 would read as 0, 2^32 + 1 as 1).
        {"Ver2 Wide: : 4 4294967296 1 1 0.25 0.5", false, 0, 0},
        {"Ver2 Wide: : 4 1 4294967297 1 0.25 0.5", false, 0, 0},
        {"Ver2 Wide: : 4 2147483648 1 1 0.25 0.5", false, 0, 0},
        {"Ver2 Wide: : 4 -2147483649 1 1 0.25 0.5", false, 0, 0},
        {"Ver2 Edge: : 4 2147483647 1 1 0.25 0.5", true, 1, 1},
        {"Ver2 Edge: : 4 -2147483648 1 1 0.25 0.5", true, 1, 1},
    };
    for (const Case& c : cases) {
        CSavedCurve curve;
        ASSERT_EQ(curve.FromStr(c.line), c.accepted) << c.line.GetString();
        if (!c.accepted)
            continue;
        int points = 0;
        int curves = 0;
        curve.GetData(points, curves);
        EXPECT_EQ(points, c.points) << c.line.GetString();
        EXPECT_EQ(curves, c.curves) << c.line.GetString();
    }
}

TEST(SavedCurveTest, RefusedLineLeavesTheCurveAsItWas)
{
    CSavedCurve c;
    ASSERT_TRUE(c.FromStr("Ver2 Kept: Note: 5 3 1 1 0.25 0.5"));
    // The first line fails on its kind, 12; the second has a good header but one pair where 2 are
    // promised. So nothing may be stored in the curve before the whole line has been checked.
    for (const char* line : {"Ver2 Lost: Other: 12 0 1 1 0.75 1", "Ver2 Lost: Other: 1 0 2 1 0.75 1"})
        EXPECT_FALSE(c.FromStr(line)) << line;
    EXPECT_EQ(c.GetName(), "Kept");
    EXPECT_EQ(c.GetComments(), "Note");
    EXPECT_EQ(c.GetType(), CSavedCurve::LUFF);
    EXPECT_EQ(c.GetSailType(), 3);
    int points = 0;
    ASSERT_EQ(c.GetData(points)[0].x, 0.25);
    EXPECT_EQ(points, 1);
    CString line;
    c.ToStr(line);
    EXPECT_EQ(line, "Ver2 Kept: Note: 5 3 1 1 0.2500000 0.5000000");
}

TEST(SavedCurveTest, LineWithoutVersionHeadIsReadAsTheLastVersion)
{
    CSavedCurve c;
    EXPECT_EQ(c.GetVersion(), 2);
    // Without "Ver" the first blank still ends the head: here "Plain".
    ASSERT_TRUE(c.FromStr("Plain Name: : 1 0 1 1 0.25 0.5"));
    EXPECT_EQ(c.GetName(), "Name");
    ASSERT_TRUE(c.FromStr("Ver1 V1: : 1 0 1 0.25 0.5"));
    // Reading a version 1 line changes the curve's version, and that governs how later lines
    // without a head are split.
    EXPECT_EQ(c.GetVersion(), 1);
    // Now read as version 1: three header numbers, so the fourth is the first x.
    ASSERT_TRUE(c.FromStr("Plain Name: : 1 0 1 1 0.25 0.5"));
    int points = 0;
    // The pair is 1 and 0.25, and the last number, 0.5, is surplus.
    EXPECT_EQ(c.GetData(points)[0].x, 1.0);
    EXPECT_EQ(c.GetData(points)[0].y, 0.25);
}

TEST(SavedCurveTest, CurveWithoutPointsIsWrittenButNotReadBack)
{
    CSavedCurve c;
    c.SetName("Nothing");
    CString line;
    c.ToStr(line);
    // A new curve counts as one curve of no points, with type 0 and sail type 0; a point count of
    // 0 is refused on reading.
    EXPECT_EQ(line, "Ver2 Nothing: : 0 0 0 1");
    CSavedCurve back;
    EXPECT_FALSE(back.FromStr(line));
}

TEST(SavedCurveTest, TypeNamesRoundTripAndUnknownValuesHaveNone)
{
    // The loop needs the enum values to run without gaps from MOLD to FOOT.
    for (int t = CSavedCurve::MOLD; t <= CSavedCurve::FOOT; ++t)
        EXPECT_EQ(CSavedCurve::TypeFromStr(CSavedCurve::TypeToStr(static_cast<CSavedCurve::curvetype_t>(t))), t);
    EXPECT_EQ(CSavedCurve::TypeToStr(CSavedCurve::LUFF_OFFSET), "Luff Offset");
    EXPECT_EQ(CSavedCurve::TypeToStr(static_cast<CSavedCurve::curvetype_t>(8)), "");
    // An unmatched name falls back to MOLD, so that result does not prove the name was known.
    EXPECT_EQ(CSavedCurve::TypeFromStr("luff"), CSavedCurve::MOLD);
}

TEST(SavedCurveTest, CopyOwnsItsPointsAndTakesTheIdOfItsName)
{
    CSavedCurve original = roach();
    original.update_id();
    const CSavedCurve copy(original);
    // The copy works its id out from the name again, so the raise made by update_id is lost and
    // the copy is one lower.
    EXPECT_EQ(copy.GetId(), original.GetId() - 1);
    int n = 0;
    EXPECT_NE(copy.GetData(n), original.GetData(n));
    EXPECT_EQ(copy.GetData(n)[1].x, 0.5);
    EXPECT_EQ(copy.GetComments(), original.GetComments());
}

TEST(SavedCurveTest, ArchiveHoldsTheNameOnly)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CSavedCurve c = roach();
        c.Serialize(ar);
    }
    // Class tag, schema and name length take 2 bytes each, "CSavedCurve" takes 11, then come a
    // length byte and the 10 characters of "Main roach".
    EXPECT_EQ(file.GetLength(), 2u + 2 + 2 + 11 + 1 + 10);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CSavedCurve back;
    back.Serialize(ar);
    EXPECT_EQ(back.GetName(), "Main roach");
    // Loading sets the name without deriving the id from it.
    EXPECT_EQ(back.GetId(), 0);
}

TEST(SavedCurveTest, FitsAHumpToItsEndsPeakAndQuarterPoints)
{
    // A single hump from (0, 0) to (10, 0), highest at x = 5.
    std::vector<Point2d> hump;
    // Gives 21 points at steps of 0.5 on y = x * (10 - x) / 10, which peaks at 2.5 for x = 5.
    for (int i = 0; i <= 20; ++i) {
        const double x = i * 0.5;
        hump.emplace_back(x, x * (10.0 - x) / 10.0);
    }
    CSavedCurve c;
    c.FitCurveToPoints(hump.data(), static_cast<int>(hump.size()));
    int points = 0;
    int curves = 0;
    const Point2d* fit = c.GetData(points, curves);
    ASSERT_EQ(points, 5);
    EXPECT_EQ(curves, 1);
    const double xs[] = {0.0, 2.5, 5.0, 7.5, 10.0};
    for (int i = 0; i < 5; ++i) {
        // The fitted stations need not fall exactly on the quarter points, so x is allowed 0.3,
        // while y must be within 0.05 of the hump's height at the expected station, for example
        // 1.875 at 2.5.
        EXPECT_NEAR(fit[i].x, xs[i], 0.3) << i;
        EXPECT_NEAR(fit[i].y, xs[i] * (10.0 - xs[i]) / 10.0, 0.05) << i;
    }

    // Two points have no turn: the middle station is half the last x.
    const Point2d line[] = {{0.0, 0.0}, {8.0, 0.0}};
    c.FitCurveToPoints(line, 2);
    EXPECT_DOUBLE_EQ(c.GetData(points)[2].x, 4.0);
}

} // namespace
