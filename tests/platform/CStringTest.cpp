// The byte string: formatting in the C locale, slicing, searching and byte order.
#include "platform/CString.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

// Builds, edits and compares byte strings and matches each result against a literal worked out by
// hand. Bytes above 0x7F run through the cases, since they must sort as unsigned values and stay
// out of case changes and trimming. Positions count from 0, and -1 reports a failed search or the
// end of tokenizing. Slices and edits clamp positions that are out of range. The last test covers
// dates kept as a count of days.
TEST(CStringText, FormatUsesAPointWhateverTheHostLocale)
{
    // setlocale returns null when the host lacks this locale; the numeric locale is then unchanged
    // and the checks run all the same. Where it is present, its decimal comma would show up in
    // output that followed the locale.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    CString s;
    // 2.25 is exact in binary, so one decimal is a true tie and rounds to the even digit, 2.2;
    // width 4 adds the leading space.
    s.Format("%4.1f|%d|%s", 2.25, -3, "x");
    EXPECT_EQ(s, CString(" 2.2|-3|x"));
    s.AppendFormat("%.3e", 12345.678);
    EXPECT_EQ(s, CString(" 2.2|-3|x1.235e+04"));
    CString big;
    big.Format("%s", std::string(1000, 'q').c_str());
    EXPECT_EQ(big.GetLength(), 1000);
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(CStringText, SlicingClampsAndSearchingFindsBytes)
{
    CString s("Mainsail \xB0 leech");
    EXPECT_EQ(s.Left(4), CString("Main"));
    EXPECT_EQ(s.Right(5), CString("leech"));
    EXPECT_EQ(s.Mid(9, 1), CString("\xB0"));
    EXPECT_EQ(s.Mid(100), CString());
    EXPECT_EQ(s.Left(-1), CString());
    EXPECT_EQ(s.Find('\xB0'), 9);
    EXPECT_EQ(s.Find("sail"), 4);
    EXPECT_EQ(s.Find("sail", 5), -1);
    EXPECT_EQ(s.ReverseFind('e'), 13);
    EXPECT_EQ(s.FindOneOf("xyz "), 8);

    CString t("  a\\b\\c  ");
    t.Trim();
    EXPECT_EQ(t, CString("a\\b\\c"));
    EXPECT_EQ(t.Replace("\\", "/"), 2);
    EXPECT_EQ(t, CString("a/b/c"));
    CString u("\xE9t\xE9 Abc");
    u.MakeUpper();
    EXPECT_EQ(u, CString("\xE9T\xE9 ABC")) << "only ASCII letters change case";

    int pos = 0;
    // A run of separators counts as one, so ';;' yields no empty token. The call that finds
    // nothing more returns an empty string and sets pos to -1, which tells a loop to stop.
    CString line("12.5, 3;;7");
    EXPECT_EQ(line.Tokenize(",; ", pos), CString("12.5"));
    EXPECT_EQ(line.Tokenize(",; ", pos), CString("3"));
    EXPECT_EQ(line.Tokenize(",; ", pos), CString("7"));
    EXPECT_EQ(line.Tokenize(",; ", pos), CString());
    EXPECT_EQ(pos, -1);
}

TEST(CStringText, OrdersByUnsignedBytes)
{
    EXPECT_LT(CString("Z"), CString("a"));
    EXPECT_LT(CString("a"), CString("\xB2"));
    EXPECT_LT(CString("ab").Compare("b"), 0);
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);

    // Each comparison gives -1, 0 or 1; bytes above 0x7F sort after every ASCII byte,
    // with or without case.
    struct Case {
        const char* a;
        const char* b;
        int compare;
        int compareNoCase;
    };
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"ABC", "abc", -1, 0},
        {"abd", "ABC", 1, 1},
        {"ab", "abc", -1, -1},          // a prefix first
        {"", "a", -1, -1},
        {"\xB0", "a", 1, 1},            // 0xB0 is above 'a' as an unsigned byte
        {"z", "\xE9", -1, -1},
        {"\xFF", "\x80", 1, 1},
        {"_", "a", -1, -1},             // case folds to lower: '_' (0x5F) stays below 'a'
        {"_", "A", 1, -1},
        {"Mast\xB2", "mast\xB2", -1, 0}, // bytes above 0x7F compare equal only to themselves
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.a).Compare(c.b), c.compare) << c.a << " vs " << c.b;
        EXPECT_EQ(CString(c.a).CompareNoCase(c.b), c.compareNoCase) << c.a << " vs " << c.b;
        EXPECT_EQ(CString(c.b).CompareNoCase(c.a), -c.compareNoCase) << c.b << " vs " << c.a;
        EXPECT_EQ(CString(c.a) < CString(c.b), c.compare < 0) << c.a << " vs " << c.b;
        EXPECT_EQ(CString(c.a) > CString(c.b), c.compare > 0) << c.a << " vs " << c.b;
    }
    // A null argument compares as the empty string, so 'x' is greater and an empty string is
    // equal.
    EXPECT_EQ(CString("x").Compare(nullptr), 1);
    EXPECT_EQ(CString().CompareNoCase(nullptr), 0);
}

TEST(CStringText, CaseChangesStopAtTheEndsOfTheAsciiLetters)
{
    // The neighbours of each range: '@' before 'A', '[' after 'Z', '`' before 'a', '{' after 'z'.
    CString upper("@AZ[`az{\xE0\xFF");
    upper.MakeUpper();
    EXPECT_EQ(upper, CString("@AZ[`AZ{\xE0\xFF"));
    CString lower("@AZ[`az{\xC0\xDE");
    lower.MakeLower();
    EXPECT_EQ(lower, CString("@az[`az{\xC0\xDE"));
    EXPECT_EQ(CString("Jib").MakeUpper().MakeLower(), CString("jib")) << "both return the string for chaining";
}

TEST(CStringText, FormatKeepsEveryByteAroundTheShortBuffer)
{
    // 256 bytes is the first length that does not fit the 256-byte first attempt with
    // its terminator: the last byte must still be there.
    for (int length : {1, 254, 255, 256, 257, 511, 4096}) {
        std::string expected(static_cast<size_t>(length), 'q');
        // A different last byte makes a cut or overwritten end visible.
        expected.back() = 'Z';
        CString s;
        s.Format("%s", expected.c_str());
        EXPECT_EQ(s.GetLength(), length);
        EXPECT_EQ(s.str(), expected) << "length " << length;

        CString appended("ab");
        appended.AppendFormat("%s", expected.c_str());
        EXPECT_EQ(appended.str(), "ab" + expected) << "length " << length;
    }
    CString empty("old");
    empty.Format("%s", "");
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CStringText, EditsReportCountsAndClampTheirPositions)
{
    CString s("sail,sail,jib");
    EXPECT_EQ(s.Replace("sail", "main"), 2);
    EXPECT_EQ(s, CString("main,main,jib"));
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace("main", "mainmain"), 2) << "replaced text is not searched again";
    EXPECT_EQ(s, CString("mainmain,mainmain,jib"));
    EXPECT_EQ(s.Replace(',', ';'), 2);
    EXPECT_EQ(s.Remove('m'), 4);
    EXPECT_EQ(s, CString("ainain;ainain;jib"));

    CString t("ac");
    // Insert and Delete return the new length. Position -5 clamps to the front and 99 to the end,
    // so 'ac' grows through 'abc' and '<abc' to '<abc>'.
    EXPECT_EQ(t.Insert(1, 'b'), 3);
    EXPECT_EQ(t.Insert(-5, "<"), 4);
    EXPECT_EQ(t.Insert(99, '>'), 5);
    EXPECT_EQ(t, CString("<abc>"));
    EXPECT_EQ(t.Delete(1, 2), 3);
    EXPECT_EQ(t, CString("<c>"));
    EXPECT_EQ(t.Delete(2, 99), 2);
    // Position 5 is past the end of the two characters left, so nothing is removed.
    EXPECT_EQ(t.Delete(5), 2);
    EXPECT_EQ(t, CString("<c"));

    CString r("abc");
    EXPECT_EQ(r.MakeReverse(), CString("cba"));
}

TEST(CStringText, SearchesAndSlicesAtTheirLimits)
{
    const CString s("a,b;c");
    const int n = s.GetLength();
    EXPECT_EQ(s.Find('a'), 0);
    EXPECT_EQ(s.Find('c', n - 1), n - 1);
    // A start equal to the length is accepted: no character can be found there, but empty text
    // can. One further on, the search fails.
    EXPECT_EQ(s.Find('c', n), -1);
    EXPECT_EQ(s.Find('a', -1), -1);
    EXPECT_EQ(s.Find("", n), n) << "the empty text is found at the end";
    EXPECT_EQ(s.Find("c", n + 1), -1);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(s.ReverseFind('a'), 0);
    EXPECT_EQ(s.ReverseFind('x'), -1);
    // The result is the earliest position in the string, whatever the order of the set: ',' at 1
    // wins over ';' at 3.
    EXPECT_EQ(s.FindOneOf(";,"), 1);
    EXPECT_EQ(s.FindOneOf("xyz"), -1);

    EXPECT_EQ(s.Left(n), s);
    EXPECT_EQ(s.Left(n + 1), s);
    EXPECT_EQ(s.Right(n + 1), s);
    EXPECT_EQ(s.Right(-1), CString());
    // A negative start moves to 0 without shortening the count, so two characters come back.
    EXPECT_EQ(s.Mid(-2, 2), CString("a,"));
    EXPECT_EQ(s.Mid(n - 1), CString("c"));
    EXPECT_EQ(s.Mid(n), CString());
    EXPECT_EQ(s.Mid(2, -1), CString());
    EXPECT_EQ(s.SpanIncluding("a,"), CString("a,"));
    EXPECT_EQ(s.SpanIncluding("x"), CString());
    EXPECT_EQ(s.SpanExcluding(";"), CString("a,b"));
    EXPECT_EQ(s.SpanExcluding("x"), s);

    int pos = 0;
    const CString line(";;x;");
    EXPECT_EQ(line.Tokenize(";", pos), CString("x"));
    // The token ends at 3 and pos steps over its separator to 4, the length of the line; the next
    // call has nothing left and reports -1.
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(line.Tokenize(";", pos), CString());
    EXPECT_EQ(pos, -1);
    pos = 0;
    EXPECT_EQ(CString(";;").Tokenize(";", pos), CString());
    EXPECT_EQ(pos, -1);
}

TEST(CStringText, TrimmingTakesWhiteSpaceOrTheGivenSet)
{
    CString s(" \t\r\n\v\fmid dle \t\r\n\v\f");
    EXPECT_EQ(s.Trim(), CString("mid dle"));
    CString left("  x  ");
    EXPECT_EQ(left.TrimLeft(), CString("x  "));
    CString right("  x  ");
    EXPECT_EQ(right.TrimRight(), CString("  x"));
    CString zeros("00120.500");
    // Trimming edits the string in place, so the next call starts from '00120.5'. Both calls keep
    // the zero inside the number.
    EXPECT_EQ(zeros.TrimRight('0'), CString("00120.5"));
    EXPECT_EQ(zeros.TrimLeft("0"), CString("120.5"));
    CString all("xxx");
    EXPECT_EQ(all.Trim('x'), CString());
    CString both("-+x+-");
    EXPECT_EQ(both.Trim("+-"), CString("x"));
    CString degree("\xB0 5 \xB0");
    EXPECT_EQ(degree.Trim(), CString("\xB0 5 \xB0")) << "bytes above 0x7F are not white space";
}

TEST(CStringText, BuffersKeepTheTextAndCutAtTheTerminator)
{
    CString s("abc");
    // The buffer has room for ten characters and starts with the old text. Writing through the
    // pointer does not update the length, so ReleaseBuffer must follow to find the terminator.
    char* b = s.GetBuffer(10);
    EXPECT_EQ(std::string(b, 3), "abc");
    std::strcpy(b, "wxyz");
    s.ReleaseBuffer();
    EXPECT_EQ(s, CString("wxyz"));
    s.GetBuffer(0);
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, CString("wx"));
    s.ReleaseBuffer(10);
    EXPECT_EQ(s, CString("wx")) << "a release never grows the string";
    // The length is fixed at 3, so the zero byte counts as content until ReleaseBuffer without a
    // length cuts there and leaves 'a'.
    std::memcpy(s.GetBufferSetLength(3), "a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3);
    s.ReleaseBuffer();
    EXPECT_EQ(s, CString("a"));
    EXPECT_EQ(CString("q").GetBufferSetLength(-1), std::string());
    EXPECT_EQ(CString(nullptr, 3), CString());
    EXPECT_EQ(CString("abc", -1), CString());
    EXPECT_EQ(CString('-', 3), CString("---"));
    EXPECT_EQ(CString('-', 0), CString());
}

TEST(DateTimes, DayCountsFollowTheEpochOf1899)
{
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2 and noon adds one half.
    COleDateTime d(1900, 1, 1, 12, 0, 0);
    EXPECT_DOUBLE_EQ(d.m_dt, 2.5);
    // 2023 has no 29 February: the date is marked invalid instead of rolling over to 1 March, and
    // its day reads as -1.
    COleDateTime bad(2023, 2, 29, 0, 0, 0);
    EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(bad.GetDay(), -1);
    COleDateTime back(45000.75);
    EXPECT_EQ(back.Format("%Y-%m-%d %H:%M"), CString("2023-03-15 18:00"));
}
