// The byte string: formatting in the C locale, slicing, searching and byte order.
#include "platform/CString.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(CStringText, FormatUsesAPointWhateverTheHostLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    CString s;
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
}

TEST(DateTimes, DayCountsFollowTheEpochOf1899)
{
    COleDateTime d(1900, 1, 1, 12, 0, 0);
    EXPECT_DOUBLE_EQ(d.m_dt, 2.5);
    COleDateTime bad(2023, 2, 29, 0, 0, 0);
    EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(bad.GetDay(), -1);
    COleDateTime back(45000.75);
    EXPECT_EQ(back.Format("%Y-%m-%d %H:%M"), CString("2023-03-15 18:00"));
}
